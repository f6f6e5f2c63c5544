// The error texts of the lowering. A failure inside a procedure is recorded
// with its text in the procedure's error list and as the Fail terminator of the
// block it lands in; a refused construct is reported by its keyword instead
// (see `collect_unsupported_features`).
#pragma once

#include <string_view>

namespace slides::vba::lowering_errors {

// "syntax-error: " followed by the front end's message.
inline constexpr std::string_view kSyntaxErrorPrefix = "syntax-error: ";

inline constexpr std::string_view kArrayElementTypeUnsupported = "array-element-type-unsupported";
inline constexpr std::string_view kExitForOutsideFor = "exit-for-outside-for";
inline constexpr std::string_view kExitDoOutsideDo = "exit-do-outside-do";
inline constexpr std::string_view kForEachControlVariableNotAName =
    "for-each-control-variable-not-a-name";
inline constexpr std::string_view kForControlVariableNotAName = "for-control-variable-not-a-name";
inline constexpr std::string_view kLabelNotFound = "label-not-found-in-procedure";
inline constexpr std::string_view kErrMemberUnsupported = "err-member-unsupported";
inline constexpr std::string_view kExpressionShapeUnsupported = "expression-shape-unsupported";
inline constexpr std::string_view kMidStatementWithoutStart = "mid-statement-without-start";
inline constexpr std::string_view kMidStatementTargetNotAVariable =
    "mid-statement-target-not-a-variable";
inline constexpr std::string_view kErrPropertyWriteUnsupported = "err-property-write-unsupported";
inline constexpr std::string_view kWithRelativeMemberOutsideWith =
    "with-relative-member-outside-with";
inline constexpr std::string_view kErrClearTakesNoArguments = "err-clear-takes-no-arguments";
inline constexpr std::string_view kErrRaiseArgumentShapeUnsupported =
    "err-raise-argument-shape-unsupported";
// Two labels of one name in one procedure: the code after the second could not
// tell where a jump to the name should go.
inline constexpr std::string_view kDuplicateLabel = "Duplicate label";

// The texts of refused constructs, which carry the line of the front end's note.
inline constexpr std::string_view kWithEvents = "WithEvents";
inline constexpr std::string_view kDeclare = "Declare";
inline constexpr std::string_view kEvent = "Event";
inline constexpr std::string_view kRaiseEvent = "RaiseEvent";
inline constexpr std::string_view kImplements = "Implements";

}  // namespace slides::vba::lowering_errors
