#include "cli/session.h"

#include <algorithm>
#include <cstdlib>

#include "base/base64.h"
#include "base/fatal.h"
#include "base/format.h"
#include "base/keys.h"
#include "base/text.h"
#include "base/texts.h"
#include "base/undo_log.h"
#include "cli/load_report.h"
#include "cli/macro_bridge.h"
#include "cli/saving.h"
#include "cli/session_params.h"
#include "document/date_fields.h"
#include "document/history.h"
#include "document/media_store.h"
#include "document/media_in_use.h"
#include "document/media_uploads.h"
#include "document/opened_slides.h"
#include "model/media_length.h"
#include "model/picture.h"
#include "document/request.h"
#include "document/shared.h"
#include "model/element.h"
#include "opc/content_types.h"
#include "pptx/read/part_access.h"
#include "pptx/read/presentation.h"
#include "pptx/write/source_shape_numbers.h"
#include "protocol/catalogue.h"

namespace slides::cli {

namespace {

constexpr std::string_view kStaleReason = "the document is at revision {}, the request expected {}";
constexpr std::string_view kStaleTouchedReason =
    "the document is at revision {}, the request expected {}, and what it touches was changed since";
constexpr std::string_view kStaleRefusedReason =
    "the document is at revision {}, the request expected {}, and on the current document it was refused: {}: {}";

Result<json::Object, Refusal> core(Session& session, std::string_view op, const json::Value& params) {
  auto answer = document::apply_request(session.document, op, params);
  if (!answer.ok()) return err(document_refusal(std::move(answer).error()));
  return std::move(answer).value();
}

uint64_t document_revision(const Session& session) {
  return session.document.deck ? session.document.deck->rev : 0;
}

json::Value text_array(const std::vector<std::string>& texts) {
  json::Array out;
  out.reserve(texts.size());
  for (const std::string& text : texts) out.emplace_back(text);
  return json::Value(std::move(out));
}

// ---- deck_open --------------------------------------------------------------------

Refusal open_failure_refusal(std::string_view name, const pptx::ReadError& error) {
  using Kind = pptx::ReadError::Kind;
  if (error.kind == Kind::OverBudget) {
    return session_refusal("open-too-large", fill("{}: {}", name, pptx::display_read_error(error)));
  }
  const bool unreadable = (error.kind == Kind::PackageFailure && error.package.kind == opc::PackageError::Kind::NotZip) ||
                          error.kind == Kind::Corrupt;
  return session_refusal(unreadable ? "open-unreadable" : "open-not-pptx",
                         fill("{}: {}", name, pptx::display_read_error(error)));
}

// The bytes the parts of the session's source package hold.
uint64_t held_inflated_bytes(const Session& session) {
  uint64_t held = 0;
  if (session.source) {
    for (const auto& [name, bytes] : session.source->package.parts) held += bytes.size();
  }
  return held;
}

// Opens the source package again from the bytes it came from, as the first
// opening made it: the same bytes give the same parts.
void restore_source_package(Session& session) {
  auto reopened = opc::open_package(session.source->bytes);
  if (!reopened.ok()) fatal("исходный пакет сеанса открывается снова");
  session.source->package = std::move(reopened).value();
  hold_source_compressed(session);
}

// Lets go of the source package's parts, keeping the bytes they come from;
// the request's log, if any, learns to open them again.
void release_source_package(Session& session) {
  if (UndoLog* log = session.document.undo_log.get()) log->add([&session] { restore_source_package(session); });
  opc::Package().parts.swap(session.source->package.parts);
}

Result<json::Object, Refusal> open_deck_operation(Session& session, const DeckOpenParams& params) {
  const std::string* name = string_param(params.name);
  const std::string* data = string_param(params.data);
  if (name == nullptr || data == nullptr) {
    return err(session_refusal("invalid-params", "name and data must be strings"));
  }
  std::optional<document::LocalDateTime> now;
  if (params.now) {
    if (const std::string* given = string_param(params.now)) now = document::parse_local_datetime(*given);
    if (!now) return err(session_refusal("invalid-params", "now must be local time YYYY-MM-DDTHH:MM:SS"));
  }
  const std::string& name_text = *name;
  const uint64_t announced = base64::decoded_length(*data);
  if (announced > session.size_limit) {
    return err(session_refusal(
        "open-too-large", fill("{}: {} bytes, the session opens at most {}", name_text, announced, session.size_limit)));
  }
  auto bytes = base64::decode(*data);
  if (!bytes.ok()) return err(session_refusal("invalid-params", fill("data: {}", bytes.error())));
  // The old package goes before the new one inflates when the two would not
  // fit in the session together; a refused open brings it back.
  bool released = false;
  if (const std::optional<uint64_t> declared = opc::declared_inflated_bytes(bytes.value())) {
    if (*declared <= session.inflated_limit && held_inflated_bytes(session) > session.inflated_limit - *declared) {
      release_source_package(session);
      released = true;
    }
  }
  auto opened = open_session(std::move(bytes).value(), deck_name_hint(name_text), now, session_open_limits(session),
                             session.size_limit);
  if (!opened.ok()) {
    if (released) restore_source_package(session);
    return err(open_failure_refusal(name_text, opened.error()));
  }
  Session fresh = std::move(opened).value();
  fresh.macros_enabled = session.macros_enabled;
  fresh.size_limit = session.size_limit;
  fresh.inflated_limit = session.inflated_limit;
  fresh.line_limit = session.line_limit;
  fresh.value_limit = session.value_limit;
  fresh.macro_limits = session.macro_limits;
  // The answer is made on the new session before it takes the old one's place.
  auto snapshot = core(fresh, "deck_snapshot", json::Value(json::Object{}));
  if (!snapshot.ok()) return snapshot;
  json::Object answer = std::move(snapshot).value();
  answer.insert_or_assign("rev", json::Value(document_revision(fresh)));
  answer.insert_or_assign("warnings", text_array(fresh.load_warnings));
  if (UndoLog* log = session.document.undo_log.get()) {
    auto held = std::make_shared<Session>();
    log->add([&session, held] { session = std::move(*held); });
    *held = std::move(session);
  }
  session = std::move(fresh);
  return answer;
}

// ---- media answers from the source package ----------------------------------------

Result<json::Object, Refusal> media_operation(Session& session, std::string_view op, const json::Value& params) {
  auto answer = core(session, op, params);
  if (answer.ok()) return answer;
  const auto given = read_session_params<MediaAnswerParams>(params);
  const std::string* media_id = string_param(given.mediaId);
  if (media_id == nullptr || !session.source || !session.document.deck) return answer;
  const std::string& id = *media_id;
  auto part = pptx::package_part(session.source->package, id);
  if (!part.ok()) return err(session_refusal("media-not-found", part.error().message));
  const std::string& bytes = part.value().bytes;
  json::Object out;
  out.insert_or_assign("rev", json::Value(document_revision(session)));
  if (op == "media_get") {
    if (bytes.size() > session.size_limit) {
      return err(session_refusal("media-too-large", fill("{}: {} bytes, the session gives at most {}", id,
                                                         bytes.size(), session.size_limit)));
    }
    out.insert_or_assign("contentType", json::Value(part.value().content_type));
    out.insert_or_assign("data", json::Value(base64::encode(bytes)));
  } else {
    out.insert_or_assign("size", document::natural_size_value(model::picture_natural_size(bytes)));
  }
  return out;
}

// Before media_trim, media_start and animation_add: the length of a video or
// sound that only the source package holds is measured and recorded in the
// document, so that the core document can bound trims and time effects by it.
// Every failure on the way records nothing.
void measure_source_media(Session& session, const json::Value& params) {
  if (!session.source) return;
  const auto target = read_session_params<MediaTargetParams>(params);
  const auto id = document::unmeasured_picture_media(session.document, document::given(target.slideId),
                                                     document::given(target.elementId));
  if (!id) return;
  auto part = pptx::package_part(session.source->package, *id);
  if (!part.ok()) return;
  document::record_media_length(session.document, *id, model::media_duration_ms(part.value().bytes));
}

// ---- picture compression over the source package's pictures -----------------------

// The pictures of the source package go to the core document in place of any
// "media" list the host sent: every part whose content type begins with
// "image/" and that holds at most `limit` bytes, by its name. They are lent,
// not copied, so that the handler takes one picture at a time; params that
// are no object pass unchanged.
Result<json::Object, Refusal> picture_compress_operation(Session& session, const json::Value& params) {
  if (!session.source || params.if_object() == nullptr) return core(session, "picture_compress", params);
  const opc::Package& package = session.source->package;
  const uint64_t limit = session.size_limit;
  struct Lent {
    document::CoreDocument& document;
    ~Lent() { document.source_pictures = nullptr; }
  } lent{session.document};
  session.document.source_pictures = [&package, limit](std::string_view id) -> std::optional<std::string_view> {
    auto bytes = opc::part_bytes(package, id);
    if (!bytes.ok() || bytes->size() > limit) return std::nullopt;
    auto type = opc::default_content_type(package, id);
    if (!type.ok() || !*type || !text::starts_with(**type, "image/")) return std::nullopt;
    return *bytes;
  };
  return core(session, "picture_compress", params);
}

// The parts of the source package go to the core document for the length of
// a paste (or a batch, which may hold pastes): an upload that gives other
// bytes than the part of its name shows another deck's media, and what shows
// it is no copy of what this deck holds under the same ids.
Result<json::Object, Refusal> paste_operation(Session& session, std::string_view op, const json::Value& params) {
  if (!session.source) return core(session, op, params);
  const opc::Package& package = session.source->package;
  struct Lent {
    document::CoreDocument& document;
    ~Lent() { document.source_part = nullptr; }
  } lent{session.document};
  session.document.source_part = [&package](std::string_view name) -> std::optional<std::string_view> {
    auto bytes = opc::part_bytes(package, name);
    if (!bytes.ok()) return std::nullopt;
    return *bytes;
  };
  return core(session, op, params);
}

}  // namespace

Refusal session_refusal(std::string code, std::string reason) {
  return Refusal{std::move(code), std::move(reason), std::nullopt, std::nullopt};
}

Refusal document_refusal(document::DocumentError error) {
  return Refusal{std::string(error.code), std::move(error.reason), error.rev,
                 error.step ? std::optional<uint64_t>(*error.step) : std::nullopt};
}

bool macros_enabled_from_environment() {
  const char* value = std::getenv(std::string(texts::kMacroSwitchVariable).c_str());
  return value != nullptr && std::string_view(value) == "on";
}

std::optional<document::OperationFlags> catalogue_flags(std::string_view op) {
  const protocol::OperationSpec* row = protocol::find_operation(op);
  if (row == nullptr) return std::nullopt;
  return document::OperationFlags{row->writes, row->batchable};
}

opc::OpenLimits session_open_limits(const Session& session) {
  opc::OpenLimits limits;
  limits.max_inflated_bytes = session.inflated_limit;
  return limits;
}

Session new_session() {
  Session session;
  session.document = document::empty_document(catalogue_flags);
  session.macros_enabled = macros_enabled_from_environment();
  return session;
}

std::vector<std::string> format_load_warnings(const std::vector<pptx::LoadNote>& skipped,
                                              const std::vector<pptx::LoadNote>& approximated) {
  std::vector<std::string> out;
  out.reserve(skipped.size() + approximated.size());
  for (const pptx::LoadNote& note : skipped) {
    out.push_back(fill("{} {}: {} {}", "skipped", note.location, note.kind, note.name));
  }
  for (const pptx::LoadNote& note : approximated) {
    out.push_back(fill("{} {}: {} {}", "approximated", note.location, note.kind, note.name));
  }
  return out;
}

namespace {

// New elements are numbered above every shape id their slide's part already
// uses, the shapes the deck does not show included, so that a saved element
// keeps its number and reads back under the id the session showed.
void reserve_shape_numbers(document::CoreDocument& document, const pptx::SlideShapeNumbers& numbers) {
  for (const auto& [slide_id, highest] : numbers.highest()) {
    uint64_t& counter = document.element_counters[slide_id];
    counter = std::max<uint64_t>({counter, highest, 1});
  }
}

}  // namespace

void hold_source_compressed(Session& session) {
  if (session.source && session.source->zip) opc::hold_parts_compressed(session.source->package, session.source->zip);
}

void let_go_source_reads(Session& session) {
  if (session.source && session.source->zip) opc::let_go_made_parts(session.source->package, session.source->zip);
}

uint64_t slide_read_again_room(uint64_t package_bytes, uint64_t saved_limit) {
  return saved_limit - std::min(saved_limit, package_bytes);
}

Result<Session, pptx::ReadError> open_session(std::string bytes, std::string_view name_hint,
                                              const std::optional<document::LocalDateTime>& now,
                                              const opc::OpenLimits& limits, uint64_t saved_limit) {
  // The archive stays open for the saves, which copy unchanged entries from it.
  // The shape ids each slide part uses are taken while the read has it parsed.
  // So are their image relationships that the markup does not use, which saves prune.
  pptx::SlideShapeNumbers shape_numbers;
  auto unused_images = std::make_shared<pptx::UnusedImageRelationships>();
  pptx::ReadOptions options;
  options.parsed_slide = [&](std::string_view part, std::string_view slide_id, const opc::XmlDocument& parsed,
                             const std::vector<opc::Relationship>& relationships) {
    shape_numbers.add(slide_id, parsed);
    unused_images->add(part, parsed, relationships);
  };
  options.read_again_limit = slide_read_again_room(bytes.size(), saved_limit);
  auto opened = pptx::open_deck(bytes, name_hint, limits, true, options);
  if (!opened.ok()) return err(std::move(opened).error());
  pptx::OpenedDeck deck = std::move(opened).value();
  UnreadableParts unreadable = unreadable_parts(deck.result, deck.package);
  // The document edits the deck as read. The source keeps the rest of what
  // the read found and a copy of the deck without its slides; the document
  // keeps those as read, each copied before its first change.
  model::Deck edited = std::move(deck.result.deck);
  // The read slides' ids, in the order of the parts they were read from.
  std::vector<std::string> read_slide_ids;
  read_slide_ids.reserve(edited.slides.size());
  for (const model::Slide& slide : edited.slides) read_slide_ids.push_back(slide.id);
  deck.result.deck = document::without_slides(edited, [](const model::Deck& fields) { return fields; });
  auto read = std::make_shared<const pptx::LoadResult>(std::move(deck.result));
  auto opened_slides = std::make_shared<document::OpenedSlides>(edited);
  if (now) {
    for (const model::Slide& slide : edited.slides) {
      if (document::shows_fields(slide)) opened_slides->keep(edited, slide.id);
    }
    document::refresh_deck_date_fields(edited, *now);
  }
  Session session;
  session.load_warnings = format_load_warnings(read->skipped, read->approximated);
  session.document = document::open_document(std::move(edited), catalogue_flags);
  document::use_opened_slides(session.document, std::move(opened_slides));
  document::prepare_requests(session.document);
  reserve_shape_numbers(session.document, shape_numbers);
  // The media of the source package: pastes may name them, and new media names must not take theirs.
  bool elsewhere = false;
  for (const auto& [name, part] : deck.package.parts) {
    if (text::starts_with(name, "/ppt/media/")) session.document.package_parts.insert(name);
    else elsewhere = elsewhere || !(text::ends_with(name, ".xml") || text::ends_with(name, ".rels"));
  }
  // A picture or a sound may show a part the package holds elsewhere (a PDF
  // among the embeddings): pastes of the deck's own elements name those too.
  if (elsewhere && session.document.deck) {
    model::FormScan scan = document::media_name_scan();
    model::scan_json(scan, *session.document.deck);
    for (std::string_view name : scan.texts()) {
      if (deck.package.parts.contains(name)) session.document.package_parts.insert(std::string(name));
    }
  }
  MacroProjectState project = read_macro_project(deck.package);
  // The archive reads from the bytes' own buffer, which moving the string keeps.
  std::shared_ptr<const opc::PackageZip> zip;
  if (deck.zip) zip = std::make_shared<const opc::PackageZip>(std::move(*deck.zip));
  session.source = SessionSource{std::move(bytes), std::move(deck.package), std::move(project),
                                 std::move(read),  std::move(zip),          std::move(unused_images),
                                 std::nullopt,     std::move(unreadable)};
  hold_source_compressed(session);
  session.document_key = keys::new_document_key();
  session.macros_enabled = macros_enabled_from_environment();
  // What the document keeps beside the deck as read (the slides as opened,
  // their values) counts against the budget as the read did.
  if (!within_memory_budget()) return err(pptx::ReadError::over_budget());
  session.save_room = unedited_save_room(source_weights(session.source->package, session.source->bytes.size(),
                                                        read_slide_ids, session.source->read->slide_parts));
  return session;
}

namespace {

// Serves one operation; `replaced` tells whether it put a fresh document in
// place: a deck_open, or a deck_new that is no preview, that succeeded.
Result<json::Object, Refusal> serve_operation(Session& session, std::string_view op, const json::Value& params,
                                              bool& replaced) {
  replaced = false;
  if (op == "deck_open") {
    auto answer = open_deck_operation(session, read_session_params<DeckOpenParams>(params));
    replaced = answer.ok();
    return answer;
  }
  if (op == "deck_save") {
    if (!session.document.deck) return core(session, op, params);
    return save_deck_reply(session);
  }
  if (op == "media_get" || op == "media_size") return media_operation(session, op, params);
  if (op == "media_trim" || op == "media_start" || op == "animation_add") measure_source_media(session, params);
  if (op == "picture_compress") return picture_compress_operation(session, params);
  if (op == "element_paste" || op == "slide_paste" || op == "history_batch") return paste_operation(session, op, params);
  if (op == "macro_list" || op == "macro_run") return macro_operation(session, op, params);
  if (op == "deck_snapshot") {
    auto answer = core(session, op, params);
    if (answer.ok() && !session.load_warnings.empty()) {
      answer.value().insert_or_assign("warnings", text_array(session.load_warnings));
    }
    return answer;
  }
  if (op == "deck_new") {
    auto answer = core(session, op, params);
    if (answer.ok() && !is_true(read_session_params<PreviewParams>(params).preview)) {
      std::string key = keys::new_document_key();
      if (UndoLog* log = session.document.undo_log.get()) {
        struct Held {
          std::optional<SessionSource> source;
          std::vector<std::string> load_warnings;
          std::optional<std::string> document_key;
          SaveRoom save_room;
        };
        auto held = std::make_shared<Held>();
        log->add([&session, held] {
          session.source = std::move(held->source);
          session.load_warnings = std::move(held->load_warnings);
          session.document_key = std::move(held->document_key);
          session.save_room = held->save_room;
        });
        held->source = std::move(session.source);
        held->load_warnings = std::move(session.load_warnings);
        held->document_key = std::move(session.document_key);
        held->save_room = session.save_room;
      }
      session.source.reset();
      session.load_warnings.clear();
      session.document_key = std::move(key);
      session.save_room = unedited_save_room({});
      replaced = true;
    }
    return answer;
  }
  return core(session, op, params);
}

}  // namespace

Result<json::Object, Refusal> handle_session_operation(Session& session, std::string_view op,
                                                       const json::Value& params) {
  bool replaced = false;
  return serve_operation(session, op, params, replaced);
}

// ---- revision check and rebase ----------------------------------------------------

Result<void, Refusal> check_expected_revision(Session& session, std::string_view op, uint64_t expected) {
  session.rebase_pending = false;
  const protocol::OperationSpec* row = protocol::find_operation(op);
  if (row == nullptr || !session.document.deck) return {};
  if (!row->writes) {
    return err(
        session_refusal("invalid-params", fill("expectedRevision: operation {} does not write the document", op)));
  }
  const uint64_t current = session.document.deck->rev;
  if (expected == current) return {};
  if (expected > current || op == "deck_new" || op == "deck_open") {
    return err(Refusal{"stale-revision", fill(kStaleReason, current, expected), current, std::nullopt});
  }
  session.rebase_pending = true;
  session.rebase_base = expected;
  return {};
}

namespace {

// Where the element with this id stands: the slide that holds it, or else the
// opened slide that held it, and its text on the slide that holds it (none
// when it is gone or has no text).
struct ElementAt {
  std::optional<std::string> slide_id;
  std::optional<std::string> text;
};

ElementAt element_at(const Session& session, const json::Value& params) {
  const auto target = read_session_params<TextTargetParams>(params);
  const std::string* id = string_param(target.elementId);
  if (id == nullptr || !session.document.deck) return {};
  const model::Deck& deck = *session.document.deck;
  for (const model::Slide& slide : deck.slides) {
    if (const model::Element* element = model::find_element(slide.elements, *id)) {
      const std::string* text = document::element_text(*element);
      return ElementAt{slide.id, text != nullptr ? std::optional<std::string>(*text) : std::nullopt};
    }
  }
  if (const document::OpenedSlides* opened = session.document.openedSlides.get()) {
    for (const model::Slide* slide : opened->all(deck)) {
      if (model::find_element(slide->elements, *id) != nullptr) return ElementAt{slide->id, std::nullopt};
    }
  }
  return {};
}

// The text history started afresh: from the document's opened slides where it
// has them, else from the texts of its slides now. The log, when there is one,
// keeps the old history to put back.
void restart_text_history(Session& session) {
  TextHistory fresh;
  if (session.document.openedSlides) {
    start_text_history_from_opened(fresh, session.document, document_revision(session));
  } else {
    reset_text_history(fresh, element_texts(session.document), document_revision(session));
  }
  if (UndoLog* log = session.document.undo_log.get()) {
    auto held = std::make_shared<TextHistory>();
    log->add([&session, held] { session.text_history = std::move(*held); });
    *held = std::move(session.text_history);
  }
  session.text_history = std::move(fresh);
}

// Whether the request added slides and neither removed nor reordered the others.
bool only_added_slides(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  if (after.size() <= before.size()) return false;
  std::vector<std::string> kept;
  for (const std::string& id : after) {
    if (std::find(before.begin(), before.end(), id) != before.end()) kept.push_back(id);
  }
  return kept == before;
}

}  // namespace

Result<json::Object, Refusal> dispatch_with_rebase(Session& session, std::string_view op, const json::Value& params) {
  const bool pending = session.rebase_pending;
  const uint64_t base = session.rebase_base;
  session.rebase_pending = false;
  UndoLog* log = session.document.undo_log.get();
  if (!session.text_history.initialised) restart_text_history(session);
  std::optional<document::CoreDocument> rollback;
  size_t rollback_mark = 0;
  std::optional<json::Value> rewritten;
  if (pending) {
    const ElementAt at = element_at(session, params);
    TextMerge merge =
        merge_stale_text_edit(session.text_history, op, params, base, at.text, &session.document, at.slide_id);
    if (merge.outcome == TextMerge::Outcome::Unrecorded) {
      const uint64_t current = document_revision(session);
      return err(Refusal{"stale-revision", fill(kStaleTouchedReason, current, base), current, std::nullopt});
    }
    if (merge.outcome == TextMerge::Outcome::Merged) rewritten = std::move(merge.params);
    rollback = document::clone_document(session.document);
    if (log != nullptr) rollback_mark = log->size();
  }
  // Putting the copy back undoes the request's changes of the document: what
  // the log noted of them since the copy is forgotten.
  auto roll_back = [&] {
    session.document = std::move(*rollback);
    if (log != nullptr) log->forget_since(rollback_mark);
  };

  bool replaced = false;
  auto outcome = serve_operation(session, op, rewritten ? *rewritten : params, replaced);

  // A fresh document starts fresh histories; a refused open or new keeps the old ones.
  if (replaced) {
    session.replaced_document = true;
    if (log != nullptr) {
      auto held = std::make_shared<ChangeHistory>();
      log->add([&session, held] { session.change_history = std::move(*held); });
      *held = std::move(session.change_history);
    }
    session.change_history = ChangeHistory{};
    restart_text_history(session);
  }

  if (!outcome.ok()) {
    if (!pending) return outcome;
    roll_back();
    const Refusal& inner = outcome.error();
    const uint64_t restored = document_revision(session);
    return err(Refusal{"stale-revision", fill(kStaleRefusedReason, restored, base, inner.code, inner.reason),
                       restored, std::nullopt});
  }

  json::Object& reply = outcome.value();
  const json::Value* changed = reply.find("changed");
  const json::Value* rev_value = reply.find("rev");
  std::optional<uint64_t> rev;
  if (rev_value != nullptr && rev_value->is_integer()) rev = rev_value->to_u64();
  if (changed == nullptr || !rev) return outcome;

  if (pending) {
    const bool only_added =
        only_added_slides(document::document_slide_ids(*rollback), document::document_slide_ids(session.document));
    if (!rewritten && touched_since(session.change_history, *changed, base, only_added)) {
      roll_back();
      const uint64_t restored = document_revision(session);
      return err(Refusal{"stale-revision", fill(kStaleTouchedReason, restored, base), restored, std::nullopt});
    }
    reply.insert_or_assign("rebased", json::Value(true));
  }
  const json::Value& recorded = *reply.find("changed");
  record_change_keys(session.change_history, recorded, *rev, log);
  record_element_texts(session.text_history, recorded, *rev, log, &session.document);
  return outcome;
}

}  // namespace slides::cli
