#include "cli/saving.h"

#include <memory>
#include <new>
#include <stdexcept>

#include "base/base64.h"
#include "base/format.h"
#include "base/memory_budget.h"
#include "base/texts.h"
#include "base/undo_log.h"
#include "cli/envelope.h"
#include "cli/load_report.h"
#include "document/media_in_use.h"
#include "document/opened_slides.h"
#include "model/deck_json.h"
#include "pptx/read/presentation.h"
#include "pptx/write/relationship_lookups.h"
#include "protocol/catalogue.h"

namespace slides::cli {

namespace {

std::string text_member(const json::Object& object, std::string_view key) {
  const json::Value* value = object.find(key);
  return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

// The lines of a conversation: cut at each line feed (a carriage return before
// it goes with the line end, which trimming takes care of); nothing after a
// final line feed is a line.
std::vector<std::string_view> conversation_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The "deck" of a deck_snapshot answer; null when it has none, which the deck
// reader then refuses.
const json::Value& deck_of(const json::Object& snapshot) {
  static const json::Value kNull;
  const json::Value* deck = snapshot.find("deck");
  return deck != nullptr ? *deck : kNull;
}

Result<pptx::SaveOutcome, std::string> finish(pptx::SaveResult<pptx::SaveOutcome> saved) {
  if (!saved.ok()) return err(pptx::display_save_error(saved.error()));
  return std::move(saved).value();
}

// Saves the deck with the media, for opens within `limits`: over the
// session's source package, or into a new package when it has none.
Result<pptx::SaveOutcome, std::string> save_given_deck(const Session& session, const model::Deck& saving,
                                                       const std::vector<document::MediaItem>& media,
                                                       const opc::OpenLimits& limits) {
  const pptx::ElementOrigins& origins = session.document.element_origins;
  if (!session.source) return finish(pptx::save_new_deck(saving, media, origins, limits));
  // The session holds its source open and read, the slides as read with the
  // document; a save starts from those. (Without them, the source is read again.)
  const document::OpenedSlides* opened = session.document.openedSlides.get();
  if (!session.source->read || opened == nullptr || !session.document.deck) {
    return finish(
        pptx::save_deck(session.source->bytes, saving, media, origins, session.document.slide_origins, limits));
  }
  const std::vector<const model::Slide*> read_slides = opened->all(*session.document.deck);
  pptx::OpenSource source{session.source->package,  *session.source->read, session.source->bytes,
                          session.source->zip.get(), &read_slides,          session.source->unused_images.get(),
                          limits};
  return finish(pptx::save_deck(source, saving, media, origins, session.document.slide_origins));
}

// Saves the deck read back from the snapshot, with the media the snapshot names.
Result<pptx::SaveOutcome, std::string> save_read_deck(const Session& session, model::Deck read,
                                                      const std::vector<document::MediaItem>& media,
                                                      const opc::OpenLimits& limits) {
  // The JSON form leaves out what the session keeps beside the deck's fields:
  // the theme colours its colours were resolved from and the looks its layouts
  // and masters pass on. Where the snapshot is the session's own deck, that
  // deck is saved, so the saved markup keeps the links the session follows
  // (and the copy read back goes before the save).
  const std::optional<model::Deck>& open = session.document.deck;
  std::optional<model::Deck> read_back;
  if (!open || !(*open == read)) read_back.emplace(std::move(read));
  read = model::Deck();
  return save_given_deck(session, read_back ? *read_back : *open, media, limits);
}

// The same, owning the deck's JSON form: the form goes once read, before the save.
Result<pptx::SaveOutcome, std::string> save_owned_snapshot_deck(const Session& session, json::Value deck_value,
                                                                const opc::OpenLimits& limits) {
  auto deck = model::deck_from_json_value(deck_value);
  if (!deck.ok()) return err(std::move(deck).error().message);
  const std::vector<document::MediaItem> media = document::media_in_use(session.document, deck_value);
  deck_value = json::Value();
  return save_read_deck(session, std::move(deck).value(), media, limits);
}

// A save with no requests before it: what a session opened on the bytes would
// save at once (its document holds the deck as read, no media of its own and no
// pasted origins), saved from the read itself rather than from the copy a
// session makes for its edits. None when the deck's JSON form would not read
// back as the deck: the session's save then decides.
std::optional<Result<pptx::SaveOutcome, std::string>> save_as_read(std::string_view source,
                                                                    std::string_view name_hint) {
  // What the save prunes of the slide parts' image relationships is taken while the read has them parsed.
  pptx::UnusedImageRelationships unused_images;
  pptx::ReadOptions options;
  options.parsed_slide = [&unused_images](std::string_view part, std::string_view, const opc::XmlDocument& parsed,
                                          const std::vector<opc::Relationship>& relationships) {
    unused_images.add(part, parsed, relationships);
  };
  options.read_again_limit = slide_read_again_room(source.size());
  auto opened = pptx::open_deck(source, name_hint, {}, true, options);
  if (!opened.ok()) return err(pptx::display_read_error(opened.error()));
  pptx::OpenedDeck& deck = opened.value();
  model::FormScan scan = document::media_name_scan();
  model::scan_json(scan, deck.result.deck);
  if (!scan.reads_back()) return std::nullopt;
  // The parts stay in the archive, as a session's do, until the save reads them.
  std::shared_ptr<const opc::PackageZip> zip;
  if (deck.zip) {
    zip = std::make_shared<const opc::PackageZip>(std::move(*deck.zip));
    opc::hold_parts_compressed(deck.package, zip);
  }
  return finish(pptx::save_deck(pptx::OpenSource{deck.package, deck.result, source, zip.get(), nullptr, &unused_images},
                                deck.result.deck, {}, {}));
}

}  // namespace

Result<pptx::SaveOutcome, std::string> save_snapshot_deck(const Session& session, const json::Value& deck_value) {
  auto deck = model::deck_from_json_value(deck_value);
  if (!deck.ok()) return err(std::move(deck).error().message);
  return save_read_deck(session, std::move(deck).value(), document::media_in_use(session.document, deck_value),
                        session_open_limits(session));
}

Result<pptx::SaveOutcome, std::string> save_session_deck(const Session& session) {
  return save_session_deck(session, session_open_limits(session));
}

Result<pptx::SaveOutcome, std::string> save_session_deck(const Session& session, const opc::OpenLimits& limits) {
  const model::Deck& deck = *session.document.deck;
  model::FormScan scan = document::media_name_scan();
  model::scan_json(scan, deck);
  // Where the deck's JSON form reads back as the deck itself, the deck of a
  // snapshot answer is the session's own and is saved as the session holds
  // it. Where it does not (a float that is not finite is null there), what
  // reads back from the form is saved, or refused: only then is it made.
  if (!scan.reads_back()) return save_owned_snapshot_deck(session, model::serialize_deck(deck), limits);
  return save_given_deck(session, deck, document::media_in_use(session.document, scan), limits);
}

Result<json::Object, Refusal> save_deck_reply(const Session& session) {
  const uint64_t rev = session.document.deck ? session.document.deck->rev : 0;
  auto saved = save_session_deck(session);
  if (!saved.ok()) return err(Refusal{"save-failed", std::move(saved).error(), std::nullopt, std::nullopt});
  const pptx::SaveOutcome& outcome = saved.value();
  if (outcome.bytes.size() > session.size_limit) {
    return err(Refusal{"save-too-large",
                       fill("the saved package is {} bytes, the session gives at most {}", outcome.bytes.size(),
                            session.size_limit),
                       std::nullopt, std::nullopt});
  }
  const protocol::PackageKind& kind = protocol::package_kind_for_content_type(
      outcome.main_content_type ? std::optional<std::string_view>(*outcome.main_content_type) : std::nullopt);
  json::Object reply;
  reply.insert_or_assign("rev", json::Value(rev));
  reply.insert_or_assign("contentType", json::Value(std::string(kind.mime_type)));
  reply.insert_or_assign("extension", json::Value(std::string(kind.extension)));
  reply.insert_or_assign("data", json::Value(base64::encode(outcome.bytes)));
  reply.insert_or_assign("unsaved", load_notes_to_value(outcome.unsaved));
  return reply;
}

Result<pptx::SaveOutcome, std::string> replay_conversation(std::string source, std::string_view name_hint,
                                                           std::string_view conversation) {
  if (conversation.empty()) {
    if (auto saved = save_as_read(source, name_hint)) return std::move(*saved);
  }
  auto opened = open_session(std::move(source), name_hint, std::nullopt, {}, kSessionSizeLimit);
  if (!opened.ok()) return err(pptx::display_read_error(opened.error()));
  Session session = std::move(opened).value();
  const std::vector<std::string_view> lines = conversation_lines(conversation);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::optional<json::Object> reply = reply_to_raw_line(lines[i], session);
    if (!reply) continue;
    const json::Value* ok = reply->find("ok");
    if (ok != nullptr && ok->is_bool() && ok->as_bool()) continue;
    return err(fill("строка {}: {} {}", i + 1, text_member(*reply, "code"), text_member(*reply, "reason")));
  }
  // The deck of a deck_snapshot answer is the open deck's JSON form (its
  // "slideRevisions" beside, which the deck reader passes over), so the deck is
  // saved here without the answer and the revision bookkeeping the request
  // would do for a session that ends now. Without a deck the request gives the
  // refusal.
  if (!session.document.deck) {
    auto snapshot = dispatch_with_rebase(session, "deck_snapshot", json::Value(json::Object{}));
    if (!snapshot.ok()) return err(fill("{} {}", snapshot.error().code, snapshot.error().reason));
    return save_snapshot_deck(session, deck_of(snapshot.value()));
  }
  return save_session_deck(session);
}

namespace {

constexpr std::string_view kNoRoomToSave =
    "the request leaves no room to save the document: a save of it would take more than the {} bytes that the "
    "memory budget of {} bytes ({}) leaves beside the {} the session holds; it was undone and the document is as "
    "it was before it";
constexpr std::string_view kSaveTooLarge =
    "the request would make the saved package {} bytes, the session gives at most {}; it was undone and the "
    "document is as it was before it";
constexpr std::string_view kLittleRoomToSave =
    "a save of the document now takes {} bytes of the {} that the memory budget ({}) leaves beside what the session "
    "holds: an edit after which a save would no longer fit is refused";
constexpr std::string_view kPackageNearLimit =
    "the saved package is now {} bytes, of the {} the session gives: an edit that would take it past is refused";
constexpr std::string_view kInflatedTooLarge =
    "the request would make the parts of the saved package hold {} bytes, a session opens at most {}; it was undone "
    "and the document is as it was before it";
constexpr std::string_view kInflatedNearLimit =
    "the parts of the saved package now hold {} bytes, of the {} a session opens: an edit that would take them past "
    "is refused";
constexpr std::string_view kSaveWouldFail =
    "a save of the document would fail after the request: {}; it was undone and the document is as it was before it";

uint64_t sum_of(uint64_t a, uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

// Whether `copies` times the room fits in the budget beside what is held.
bool fits(uint64_t held, uint64_t room, uint64_t copies, uint64_t budget) {
  const uint64_t wanted = room > UINT64_MAX / copies ? UINT64_MAX : room * copies;
  return held <= budget && wanted <= budget - held;
}

// The room deck_save's reply takes beyond the save itself: the package in
// base64 twice, as the answer's text and in the reply line.
uint64_t reply_room(uint64_t package) { return package / 3 * 8 + 8; }

// A save of the session's deck as deck_save would make it, measured: the room
// it took beyond what the program held before it, or why it stopped.
struct SaveTrial {
  enum class Outcome { Saved, OutOfRoom, Failed } outcome = Outcome::Saved;
  uint64_t room = 0;
  uint64_t package = 0;
  uint64_t inflated = 0;
  std::string failure;
};

SaveTrial try_save(const Session& session, uint64_t transient) {
  SaveTrial trial;
  // The save is tried as deck_save makes it, but for the bound of what its
  // parts may inflate to, which is measured instead: the largest any open
  // takes, so that one past the session's bound is told from a failure.
  opc::OpenLimits limits = session_open_limits(session);
  limits.max_inflated_bytes = std::max(limits.max_inflated_bytes, opc::MAX_INFLATED_PACKAGE_BYTES);
  HeapPeak peak;
  const uint64_t stops = memory_budget_stops();
  {
    // What the request holds for itself is not the save's to fit beside: not
    // beside its line, nor beside the budget the save's own checks ask (a
    // part's tree, say).
    const uint64_t budget = memory_budget();
    AllocationLine line(sum_of(budget, transient));
    struct BudgetBack {
      uint64_t kept;
      ~BudgetBack() { set_memory_budget(kept); }
    } budget_back{budget};
    set_memory_budget(sum_of(budget, transient));
    try {
      auto saved = save_session_deck(session, limits);
      if (saved.ok()) {
        trial.package = saved->bytes.size();
        trial.inflated = saved->inflated;
      } else {
        trial.outcome = SaveTrial::Outcome::Failed;
        trial.failure = std::move(saved).error();
      }
    } catch (const std::bad_alloc&) {
      trial.outcome = SaveTrial::Outcome::OutOfRoom;
    } catch (const std::length_error&) {
      trial.outcome = SaveTrial::Outcome::OutOfRoom;
    }
  }
  if (memory_budget_stops() != stops) trial.outcome = SaveTrial::Outcome::OutOfRoom;
  trial.room = std::max(peak.rise(), reply_room(trial.package));
  // The save was let go: what it took goes back to the system.
  give_back_free_memory();
  return trial;
}

}  // namespace

SaveRoom unedited_save_room(SaveWeights weights) {
  const SaveEstimate estimate = estimate_save(weights, 0);
  return SaveRoom{heap_bytes_held(),  estimate.room, estimate.package, estimate.inflated, false,
                  std::move(weights), std::nullopt};
}

Result<std::optional<std::string>, Refusal> room_to_save(Session& session, uint64_t transient,
                                                         const json::Object* changed) {
  if (!session.document.deck) return std::optional<std::string>();
  SaveRoom& last = session.save_room;
  if (changed != nullptr) {
    weigh_changes(last.weights, session.document, session.source ? &session.source->package : nullptr, *changed,
                  session.document.undo_log.get());
  }
  const uint64_t budget = memory_budget();
  // The redo entries the request let go are the request's to hold, as its
  // line and reply are.
  transient += session.document.redoLetGo;
  const uint64_t now = heap_bytes_held();
  const uint64_t held = now > transient ? now - transient : 0;
  // A session past its budget is judged by what it holds (a request that
  // holds more is refused for that; one that lets memory go passes).
  if (held > budget) return std::optional<std::string>();
  // What a save will write is estimated from the parts the edits made dirty:
  // before a save was tried, whole; after, as what a save took then and as
  // much more as the estimate asks now beyond what it asked then.
  const SaveEstimate estimate = estimate_save(last.weights, new_media_bytes(session.document));
  const auto beyond_tried = [&last](uint64_t measured, uint64_t estimated, uint64_t estimated_then) {
    if (!last.tried) return estimated;
    return sum_of(measured, estimated - std::min(estimated, estimated_then));
  };
  const uint64_t room_guess = beyond_tried(last.room, estimate.room, last.tried ? last.tried->room : 0);
  const uint64_t package_guess = beyond_tried(last.package, estimate.package, last.tried ? last.tried->package : 0);
  const uint64_t inflated_guess = beyond_tried(last.inflated, estimate.inflated, last.tried ? last.tried->inflated : 0);
  const bool may_not_fit = !fits(held, room_guess, 1, budget) || package_guess > session.size_limit ||
                           inflated_guess > session.inflated_limit;
  const bool may_be_near = !fits(held, room_guess, 2, budget) || package_guess > session.size_limit / 4 * 3 ||
                           inflated_guess > session.inflated_limit / 4 * 3;
  if (!may_not_fit && (!may_be_near || last.warned)) return std::optional<std::string>();

  const SaveTrial trial = try_save(session, transient);
  // A request undone after all leaves the measure as it was.
  if (UndoLog* log = session.document.undo_log.get()) log->add([&session, kept = last] { session.save_room = kept; });
  if (trial.outcome == SaveTrial::Outcome::OutOfRoom || !fits(held, trial.room, 1, budget)) {
    return err(session_refusal(std::string(texts::kOutOfMemoryCode),
                               fill(kNoRoomToSave, budget - std::min(budget, held), budget,
                                    texts::kMemoryBudgetVariable, held)));
  }
  // An edit after which the document cannot be saved is refused, as one
  // after which a save would not fit is: it would be lost with the session.
  if (trial.outcome == SaveTrial::Outcome::Failed) {
    return err(session_refusal("save-failed", fill(kSaveWouldFail, trial.failure)));
  }
  // A package past the limit already (a source larger than it) may not grow.
  if (trial.package > session.size_limit && (last.package <= session.size_limit || trial.package > last.package)) {
    return err(session_refusal("save-too-large", fill(kSaveTooLarge, trial.package, session.size_limit)));
  }
  // So may what its parts hold.
  if (trial.inflated > session.inflated_limit &&
      (last.inflated <= session.inflated_limit || trial.inflated > last.inflated)) {
    return err(session_refusal("save-too-large", fill(kInflatedTooLarge, trial.inflated, session.inflated_limit)));
  }
  const bool little_room = !fits(held, trial.room, 2, budget);
  const bool large_package = trial.package > session.size_limit / 4 * 3;
  const bool large_inflated = trial.inflated > session.inflated_limit / 4 * 3;
  const bool near = little_room || large_package || large_inflated;
  const bool warn = near && !last.warned;
  last = SaveRoom{held, trial.room, trial.package, trial.inflated, near, std::move(last.weights), estimate};
  if (!warn) return std::optional<std::string>();
  if (little_room) {
    return std::optional<std::string>(
        fill(kLittleRoomToSave, trial.room, budget - std::min(budget, held), texts::kMemoryBudgetVariable));
  }
  if (large_package) return std::optional<std::string>(fill(kPackageNearLimit, trial.package, session.size_limit));
  return std::optional<std::string>(fill(kInflatedNearLimit, trial.inflated, session.inflated_limit));
}

json::Value save_report(const pptx::SaveOutcome& outcome) {
  json::Object report;
  report.insert_or_assign("removed", part_names_to_value(outcome.removed));
  report.insert_or_assign("touched", part_names_to_value(outcome.touched));
  report.insert_or_assign("unsaved", load_notes_to_value(outcome.unsaved));
  return json::Value(std::move(report));
}

}  // namespace slides::cli
