// The state of one session and the road of a request through it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "base/result.h"
#include "cli/macro_project.h"
#include "cli/rebase.h"
#include "cli/save_weights.h"
#include "cli/unreadable_parts.h"
#include "document/core_document.h"
#include "document/date_fields.h"
#include "opc/package.h"
#include "pptx/read/reader_types.h"
#include "pptx/write/relationship_lookups.h"

namespace slides::cli {

// The engine name every success reply carries as "backendUsed".
inline constexpr std::string_view kEngineName = "slides-native";

// The most bytes a session takes in (an opened package) or hands out (a saved
// package, one media part); the limit itself is allowed.
inline constexpr uint64_t kSessionSizeLimit = uint64_t{1} << 26;

// The most bytes the parts of a package that deck_open takes may inflate to,
// all together, and the most the packages of a session hold inflated at once:
// an old package is let go before a new one would take the session past it.
// Real decks of kSessionSizeLimit bytes inflate to a few times that (media
// hardly at all, XML about tenfold).
inline constexpr uint64_t kSessionInflatedLimit = uint64_t{1} << 30;

// The longest request line a session reads, in bytes before its line feed: room
// for the largest payload it takes (a package of kSessionSizeLimit bytes is
// 89,478,488 letters of base64) and the JSON around it. A longer line is
// refused without being held.
inline constexpr size_t kMaxRequestLine = size_t{1} << 27;
// The most bytes of a conversation the save command replays: it holds the
// conversation whole while it replays it, and gives it the room of a request
// line at its longest and as much again. A stream is read no further.
inline constexpr uint64_t kMaxConversationBytes = uint64_t{2} * kMaxRequestLine;
// The most JSON values (object keys included) one request line may hold: a
// value costs some forty bytes however short its text, so the budget bounds
// what a line of many small values costs.
inline constexpr size_t kMaxRequestValues = size_t{1} << 22;

// The failure of one request.
struct Refusal {
  std::string code;
  std::string reason;
  std::optional<uint64_t> rev;
  std::optional<uint64_t> step;
};

// The package a document was opened from, kept whole for media answers and
// saves, with the VBA project it carries and what the read found in it, the
// deck without its slides: with the slides as read, which the document keeps
// (document::OpenedSlides), what a save compares the deck with.
struct SessionSource {
  std::string bytes;
  opc::Package package;
  MacroProjectState macro_project;
  std::shared_ptr<const pptx::LoadResult> read;
  // The archive of `bytes`, held open.
  std::shared_ptr<const opc::PackageZip> zip;
  // What the read found of the slide parts' image relationships, for the saves.
  std::shared_ptr<const pptx::UnusedImageRelationships> unused_images;
  // The runnable macros of the project, listed by the first macro operation
  // that needs them and kept, as the project never changes.
  std::optional<std::vector<std::string>> macro_names;
  // The parts the read could not read, which a save keeps as they are.
  UnreadableParts unreadable;
};

// What one macro run may spend, where it differs from the interpreter's
// defaults: its instruction budget and the bytes of its size budget, from which
// its texts, arrays, recorded steps and messages are taken (so that the reply
// of a run is bounded too).
struct MacroRunLimits {
  std::optional<uint64_t> instruction_budget;
  std::optional<uint64_t> size_budget;
};

// What a save of the document took the last time one was tried for an edit
// (see room_to_save in cli/saving.h), from which a later edit is judged
// without trying one while it leaves a save clearly in reach: the heap the
// session held then, the room a save took beyond it (its reply included),
// the bytes of the package it gave and what its parts inflate to; with what
// the save will write as the edits made it dirty, and what that was estimated
// to take when the save was tried (none before one was).
struct SaveRoom {
  uint64_t held = 0;
  uint64_t room = 0;
  uint64_t package = 0;
  uint64_t inflated = 0;
  // An edit's reply has warned that a save now takes most of what is left.
  bool warned = false;
  SaveWeights weights;
  std::optional<SaveEstimate> tried;
};

struct Session {
  // The open document; its author is the author of the request being served.
  document::CoreDocument document;
  // Set by the revision check for a stale request, taken by the dispatch of the same request.
  bool rebase_pending = false;
  uint64_t rebase_base = 0;
  // One text per note of the read that opened the document.
  std::vector<std::string> load_warnings;
  std::optional<SessionSource> source;
  // Present while a document is open or created.
  std::optional<std::string> document_key;
  TextHistory text_history;
  ChangeHistory change_history;
  uint64_t size_limit = kSessionSizeLimit;
  uint64_t inflated_limit = kSessionInflatedLimit;
  size_t line_limit = kMaxRequestLine;
  size_t value_limit = kMaxRequestValues;
  bool macros_enabled = false;
  MacroRunLimits macro_limits;
  // Set by the request being served when it put a fresh document in place (a
  // deck_open, or a deck_new that is no preview).
  bool replaced_document = false;
  // Set by the request being served when it is a way out of a session near
  // its memory budget: an operation that changes nothing (deck_save,
  // deck_snapshot, history_state, ...), or an undo or a redo, which moves
  // the document between states its history holds. None is refused for
  // the budget once it has run.
  bool way_out = false;
  // Set by the request being served when it is refused after it changed the
  // document (an edit whose save would not fit): what it changed is undone.
  std::optional<Refusal> refused_after_change;
  SaveRoom save_room;
};

// Leaves the session's source parts that hold what their archive entries
// hold in the archive, compressed, until something reads them again (a save,
// a media answer); what a request inflated of them goes again once it is
// served. The bytes of the file stay with the source for that.
void hold_source_compressed(Session& session);
// After a request: lets go of what it inflated of the source's parts, looking
// at the parts only when it inflated any.
void let_go_source_reads(Session& session);

// The limits deck_open opens a package within; a save of the session's deck
// hands out only what opens within them.
opc::OpenLimits session_open_limits(const Session& session);

// A refusal of the session's own: a code and a reason, no rev and no step.
Refusal session_refusal(std::string code, std::string reason);
// A refusal of the core document, passed on with its rev and step.
Refusal document_refusal(document::DocumentError error);

// Whether the macro switch is on: the variable exists and is exactly "on".
bool macros_enabled_from_environment();

// The catalogue as the core document sees it.
std::optional<document::OperationFlags> catalogue_flags(std::string_view op);

Session new_session();

// What the slide list of a package of `package_bytes` may read again when the
// saves of its deck hand out at most `saved_limit` bytes: the room they have
// beside the package. The commands that read or save a file take the bound a
// session opening it takes.
uint64_t slide_read_again_room(uint64_t package_bytes, uint64_t saved_limit = kSessionSizeLimit);

// A session holding the document read from the package bytes, which it keeps,
// opened within the limits and the memory budget (ReadError::over_budget);
// with `now` the date and time fields of the slides show that time.
// `saved_limit` is the most bytes its saves may hand out: the slides that the
// slide list reads again from a part it named before, each saved in a part of
// its own once it changes, must fit beside the package.
Result<Session, pptx::ReadError> open_session(std::string bytes, std::string_view name_hint,
                                              const std::optional<document::LocalDateTime>& now,
                                              const opc::OpenLimits& limits = {},
                                              uint64_t saved_limit = UINT64_MAX);

// "skipped {location}: {kind} {name}" for each skipped note, then the same with
// "approximated" for each approximated one.
std::vector<std::string> format_load_warnings(const std::vector<pptx::LoadNote>& skipped,
                                              const std::vector<pptx::LoadNote>& approximated);

// Serves one operation: the session's own (deck_open, deck_save, media answers
// from the source package, its pictures for picture_compress, load warnings,
// deck_new's reset) or the core document's.
Result<json::Object, Refusal> handle_session_operation(Session& session, std::string_view op,
                                                       const json::Value& params);

// Checks a request's expected revision before it runs; may mark it for a rebase.
Result<void, Refusal> check_expected_revision(Session& session, std::string_view op, uint64_t expected);

// Hands a checked request to the operation that serves it, rebasing a stale one.
Result<json::Object, Refusal> dispatch_with_rebase(Session& session, std::string_view op, const json::Value& params);

}  // namespace slides::cli
