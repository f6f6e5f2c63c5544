// The embedded type-library tables. Each table is UTF-8 text with CRLF lines: a
// header, then one row per type (name, kind, flags) or per constant (name, value,
// value type, owner), TAB-separated. The rows held here are those the project has
// measured so far; names of other library types and constants are unknown.
#include <array>

#include "vba/runtime/library_types.h"

namespace slides::vba {

namespace {

using namespace std::string_view_literals;

// The sv suffix takes the length from the literal instead of stopping at a NUL, which the constant
// table below relies on because its vbNullChar row contains one. The types figure in the header
// equals the number of rows, here 8. LONG_PTR is an alias by VarType number, and the module rows
// have a kind for which LibraryTypeKind has no tag of its own.
constexpr std::string_view kVbaTypeRows =
    "# library=VBA file=VBE7.DLL types=8 measured=2026-09-15\r\n"
    "Collection\tobject\t\r\n"
    "_Collection\tobject\thidden\r\n"
    "VbMsgBoxStyle\tenum\t\r\n"
    "VbMsgBoxResult\tenum\t\r\n"
    "KeyCodeConstants\tenum\t\r\n"
    "LONG_PTR\talias:20\t\r\n"
    "Strings\tmodule\t\r\n"
    "Constants\tmodule\t\r\n"sv;

// vbBack and vbNullChar hold their control characters as they are.
constexpr std::string_view kVbaConstantRows =
    "# library=VBA file=VBE7.DLL constants=12 measured=2026-09-15 columns=name,value,valuetype,owner\r\n"
    "vbKeyF1\t112\tInt16\tKeyCodeConstants\r\n"
    "vbAbort\t3\tInt32\tVbMsgBoxResult\r\n"
    "vbCr\t\\r\tString\tConstants\r\n"
    "vbLf\t\\n\tString\tConstants\r\n"
    "vbCrLf\t\\r\\n\tString\tConstants\r\n"
    "vbNewLine\t\\r\\n\tString\tConstants\r\n"
    "vbTab\t\\t\tString\tConstants\r\n"
    "vbBack\t\b\tString\tConstants\r\n"
    "vbFormFeed\t\f\tString\tConstants\r\n"
    "vbVerticalTab\t\v\tString\tConstants\r\n"
    "vbNullChar\t\0\tString\tConstants\r\n"
    "vbNullString\t\tEmpty\tConstants\r\n"sv;

// Excel's table has a Range row too. Under the bare key "range" the first library loaded wins, so
// the host application comes before the references, while "word.range" and "excel.range" stay
// distinct.
constexpr std::string_view kWordTypeRows =
    "# library=Word file=MSWORD.OLB types=1 measured=2026-09-15\r\n"
    "Range\tobject\t\r\n"sv;
// A table without rows still carries its header line, so the text is not empty and has the same
// shape as a filled one.
constexpr std::string_view kWordConstantRows =
    "# library=Word file=MSWORD.OLB constants=0 measured=2026-09-15 columns=name,value,valuetype,owner\r\n"sv;

constexpr std::string_view kExcelTypeRows =
    "# library=Excel file=EXCEL.EXE types=1 measured=2026-09-15\r\n"
    "Range\tobject\t\r\n"sv;
constexpr std::string_view kExcelConstantRows =
    "# library=Excel file=EXCEL.EXE constants=0 measured=2026-09-15 columns=name,value,valuetype,owner\r\n"sv;

constexpr std::string_view kOfficeTypeRows = "# library=Office file=MSO.DLL types=0 measured=2026-09-15\r\n"sv;
constexpr std::string_view kOfficeConstantRows =
    "# library=Office file=MSO.DLL constants=0 measured=2026-09-15 columns=name,value,valuetype,owner\r\n"sv;

// Both alias forms occur here: OLE_COLOR points to a VarType number, IFontDisp to the type name
// Font, which has no row in this table. GUID is a record, again a kind without a tag in
// LibraryTypeKind.
constexpr std::string_view kStdoleTypeRows =
    "# library=stdole file=stdole2.tlb types=3 measured=2026-09-15\r\n"
    "OLE_COLOR\talias:19\t\r\n"
    "IFontDisp\talias:Font\t\r\n"
    "GUID\trecord\t\r\n"sv;
constexpr std::string_view kStdoleConstantRows =
    "# library=stdole file=stdole2.tlb constants=0 measured=2026-09-15 columns=name,value,valuetype,owner\r\n"sv;

constexpr std::string_view kMsFormsTypeRows = "# library=MSForms file=FM20.DLL types=0 measured=2026-09-15\r\n"sv;
constexpr std::string_view kMsFormsConstantRows =
    "# library=MSForms file=FM20.DLL constants=0 measured=2026-09-15 columns=name,value,valuetype,owner\r\n"sv;

constexpr std::string_view kScriptingTypeRows =
    "# library=Scripting file=scrrun.dll types=2 measured=2026-09-15\r\n"
    "IOMode\tenum\t\r\n"
    "Tristate\tenum\t\r\n"sv;
// The owner column repeats an enum name from the type rows above, such as IOMode for ForReading.
// Values can be negative, as TristateMixed shows.
constexpr std::string_view kScriptingConstantRows =
    "# library=Scripting file=scrrun.dll constants=2 measured=2026-09-15 columns=name,value,valuetype,owner\r\n"
    "ForReading\t1\tInt32\tIOMode\r\n"
    "TristateMixed\t-2\tInt32\tTristate\r\n"sv;

constexpr std::string_view kVbideTypeRows = "# library=VBIDE file=VBE6EXT.OLB types=0 measured=2026-09-15\r\n"sv;
constexpr std::string_view kVbideConstantRows =
    "# library=VBIDE file=VBE6EXT.OLB constants=0 measured=2026-09-15 columns=name,value,valuetype,owner\r\n"sv;

// Names are in lower case, as EmbeddedLibrary requires. The position here does not decide which
// entry wins under a shared key: that follows the order VBA, host, references. The array size has
// to grow with a new library.
constexpr std::array<EmbeddedLibrary, 8> kLibraries{{
    {"vba", kVbaTypeRows, kVbaConstantRows},
    {"word", kWordTypeRows, kWordConstantRows},
    {"excel", kExcelTypeRows, kExcelConstantRows},
    {"office", kOfficeTypeRows, kOfficeConstantRows},
    {"stdole", kStdoleTypeRows, kStdoleConstantRows},
    {"msforms", kMsFormsTypeRows, kMsFormsConstantRows},
    {"scripting", kScriptingTypeRows, kScriptingConstantRows},
    {"vbide", kVbideTypeRows, kVbideConstantRows},
}};

}  // namespace

// The span refers to a constant with static storage, so it and the views inside it stay valid for
// the whole run of the program.
std::span<const EmbeddedLibrary> embedded_libraries() { return kLibraries; }

}  // namespace slides::vba
