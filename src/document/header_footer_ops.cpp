/*
 * Sets the date, footer and number placeholders of slides, the header and footer texts of notes
 * pages, and the placeholder lists of the notes and handout masters. The slide operation walks the
 * whole deck, plans for each kind whether to leave, remove or show it, and commits the slide list
 * as one change. The notes operations keep two deck records in step, the master's placeholder list
 * and the header and footer record: editing one adjusts the other in the same commit. Both records
 * are stored as none while they equal the defaults, so they are read with the default as fallback.
 * A request that changes nothing commits nothing and answers the current revision.
 */
#include "document/header_footer_ops.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "base/format.h"
#include "document/grouping.h"
#include "document/history.h"
#include "document/id_counters.h"
#include "document/binding.h"
#include "document/placeholder_boxes.h"
#include "document/param_checks.h"
#include "document/request.h"
#include "document/shared.h"
#include "model/deck_lookups.h"
#include "model/json_write.h"
#include "model/text_origins.h"
#include "pptx/read/notes_masters.h"

namespace slides::document {

namespace {

using model::NotesPlaceholderKind;
using model::PlaceholderKind;

// Counted in UTF-16 units, not bytes or visible characters: a character outside the basic plane,
// such as most emoji, counts as two, so 512 of them fill the limit.
constexpr size_t kTextLimit = 1024;
// The page that default boxes are laid out on when the deck states no notes size.
constexpr model::PageSize kDesignNotesPage{pptx::NOTES_PAGE_WIDTH, pptx::NOTES_PAGE_HEIGHT};


bool short_text(const json::Value& value) { return value.is_string() && utf16_length(value.as_string()) <= kTextLimit; }

// "datetime", or "datetime" and 1…13 without a leading zero.
bool is_date_field(std::string_view field) {
  constexpr std::string_view kStem = "datetime";
  // substr stops at the end of the field, so a field shorter than the stem just compares unequal.
  if (field.substr(0, kStem.size()) != kStem) return false;
  const std::string_view number = field.substr(kStem.size());
  if (number.empty()) return true;
  static constexpr std::array<std::string_view, 13> kNumbers = {"1", "2", "3", "4",  "5",  "6", "7",
                                                                "8", "9", "10", "11", "12", "13"};
  // The whole rest must match an entry, which refuses "datetime01", "datetime14" and "datetime1x"
  // without parsing a number.
  return std::find(kNumbers.begin(), kNumbers.end(), number) != kNumbers.end();
}

// The "date" parameter: none for null, the date, or the refusal.
DocResult<std::optional<model::FooterDate>> read_date(const json::Value& value) {
  // An empty optional is a success here and means that the date is to be taken away; it is
  // distinct from the error results below.
  if (value.is_null()) return std::optional<model::FooterDate>();
  if (!value.is_object()) return err(invalid_params("date must be {text, field?} or null"));
  const json::Object& object = value.as_object();
  // Unknown keys are refused instead of ignored, so a misspelt "field" does not silently turn a
  // live date into plain text. They share the refusal of a bad text.
  const bool only_known = std::all_of(object.begin(), object.end(), [](const auto& entry) {
    return entry.first == "text" || entry.first == "field";
  });
  const json::Value* text = value.get("text");
  if (!only_known || text == nullptr || !short_text(*text)) {
    return err(invalid_params(fill("date.text must be a string of at most {} characters", kTextLimit)));
  }
  model::FooterDate date{text->as_string(), std::nullopt};
  // Leaving "field" out gives a date of fixed text. A field that is present must be a string, so a
  // null is refused here.
  if (const json::Value* field = value.get("field")) {
    if (!field->is_string() || !is_date_field(field->as_string())) {
      return err(invalid_params("date.field must be datetime or datetime1…datetime13"));
    }
    date.field = field->as_string();
  }
  return std::optional<model::FooterDate>(std::move(date));
}

model::PageSize notes_page(const model::Deck& deck) { return deck.notesSize.value_or(kDesignNotesPage); }

// The lists are static, so the returned span stays valid after the call. They are built once, on
// the first call.
std::span<const NotesPlaceholderKind> master_kinds(bool handout) {
  static const std::vector<NotesPlaceholderKind> kNotes = pptx::notes_page_kinds(pptx::NotesPage::Notes);
  static const std::vector<NotesPlaceholderKind> kHandout = pptx::notes_page_kinds(pptx::NotesPage::Handout);
  return handout ? kHandout : kNotes;
}

// The list a master has while the deck stores none: each kind of that page in its default box,
// scaled to the given page.
std::vector<model::NotesPlaceholder> default_list(bool handout, model::PageSize page) {
  std::vector<model::NotesPlaceholder> list;
  for (NotesPlaceholderKind kind : master_kinds(handout)) {
    list.push_back({kind, pptx::default_notes_box(kind, page.width, page.height)});
  }
  return list;
}

// Returns a copy that callers may edit freely. A stored list wins as a whole, even an empty one;
// it is not merged with the defaults.
std::vector<model::NotesPlaceholder> effective_list(const model::Deck& deck, bool handout) {
  const std::optional<model::NotesMaster>& own = handout ? deck.handoutMaster : deck.notesMaster;
  return own ? own->placeholders : default_list(handout, notes_page(deck));
}

// The order rebuild gives its result. A kind missing here would be dropped from a list as soon as
// it is rebuilt.
constexpr std::array<NotesPlaceholderKind, 6> kCanonicalKinds = {
    NotesPlaceholderKind::Header, NotesPlaceholderKind::Date,   NotesPlaceholderKind::SlideImage,
    NotesPlaceholderKind::Body,   NotesPlaceholderKind::Footer, NotesPlaceholderKind::PageNumber};

bool has_kind(const std::vector<model::NotesPlaceholder>& list, NotesPlaceholderKind kind) {
  return std::any_of(list.begin(), list.end(), [&](const model::NotesPlaceholder& p) { return p.kind == kind; });
}

// The list in canonical order with one entry per kind, `kind` switched on or off.
std::vector<model::NotesPlaceholder> rebuild(const std::vector<model::NotesPlaceholder>& list,
                                             NotesPlaceholderKind kind, bool on, model::PageSize page) {
  // Switching Date on in [Header, Body] gives [Header, Date, Body], with the default box for Date.
  // Walking the canonical kinds rather than the list fixes the order and, since find_if takes the
  // first match, drops repeated entries.
  std::vector<model::NotesPlaceholder> out;
  for (NotesPlaceholderKind each : kCanonicalKinds) {
    auto found = std::find_if(list.begin(), list.end(), [&](const model::NotesPlaceholder& p) { return p.kind == each; });
    if (found != list.end()) {
      // A kind that is already there keeps its own box when switched on. Switching it off drops
      // the box with it, so switching it on again later starts from the default box.
      if (each != kind || on) out.push_back(*found);
    } else if (each == kind && on) {
      out.push_back({each, pptx::default_notes_box(each, page.width, page.height)});
    }
  }
  return out;
}

// The names come from the model's own description of the kinds, so the keys a request may use
// follow it without a second list.
std::string kind_name(NotesPlaceholderKind kind) {
  return std::string(describe(model::Tag<NotesPlaceholderKind>{}).name_of(kind));
}

// None stands for the default list, and effective_list turns it back into that list. The
// comparison covers order and boxes for this page size, so callers must pass the page the list was
// made for.
std::optional<model::NotesMaster> stored_form(std::vector<model::NotesPlaceholder> list, bool handout,
                                              model::PageSize page) {
  if (list == default_list(handout, page)) return std::nullopt;
  return model::NotesMaster{std::move(list)};
}

// The record a deck has while it stores none: the page number is shown, and nothing else is set
// here.
model::NotesHeaderFooter default_notes_header_footer() {
  model::NotesHeaderFooter record;
  record.pageNumber = true;
  return record;
}

// The counterpart of stored_form for this record. Comparing stored forms then tells whether
// anything changed, without treating "none" and a written-out default as different.
std::optional<model::NotesHeaderFooter> stored_header_footer(model::NotesHeaderFooter record) {
  if (record == default_notes_header_footer()) return std::nullopt;
  return record;
}

// Several changes go into one batch and so into one commit, with one revision for all of them.
// Callers pass at least one change; a single one is committed as it is, without a batch around it.
uint64_t commit_all(CoreDocument& document, std::vector<DeckChange> changes) {
  if (changes.size() == 1) return commit_change(document, std::move(changes.front()));
  change::Batch batch;
  batch.changes = std::move(changes);
  return commit_change(document, DeckChange{std::move(batch)});
}

// Shared by both masters. All switches are checked before the list is touched, so one bad key
// refuses the whole request, and the names listed in the refusal are those of the chosen master.
DocResult<json::Object> edit_master(CoreDocument& document, const MasterEditParams& params, bool handout) {
  std::vector<std::string> names;
  for (NotesPlaceholderKind kind : master_kinds(handout)) names.push_back(kind_name(kind));
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  const json::Value* switches = given(params.placeholders);
  if (switches == nullptr || !switches->is_object()) return err(invalid_params("placeholders must be an object"));
  if (switches->as_object().empty()) return err(invalid_params(fill("name one of {}", joined)));
  for (const auto& [key, value] : switches->as_object()) {
    if (std::find(names.begin(), names.end(), key) == names.end()) {
      return err(invalid_params(fill("placeholders.{} is not one of {}", key, joined)));
    }
    if (!value.is_bool()) return err(invalid_params(fill("placeholders.{} must be a boolean", key)));
  }
  const model::Deck& deck = open_deck(document);
  const model::PageSize page = notes_page(deck);
  std::vector<model::NotesPlaceholder> list = effective_list(deck, handout);
  // Walking the kinds in a fixed order makes the result independent of the order of the keys in
  // the request.
  for (NotesPlaceholderKind kind : kCanonicalKinds) {
    const json::Value* on = switches->get(kind_name(kind));
    // A kind the request does not name has no switch and is left as it is.
    if (on != nullptr && on->is_bool()) list = rebuild(list, kind, on->as_bool(), page);
  }
  const std::optional<model::NotesMaster> stored = stored_form(list, handout, page);
  const std::optional<model::NotesMaster>& current = handout ? deck.handoutMaster : deck.notesMaster;
  // Stays the answer when the list comes out as stored, in which case no change is committed.
  uint64_t rev = deck.rev;
  if (stored != current) {
    std::vector<DeckChange> changes;
    changes.push_back(DeckChange{change::SetMasterPlaceholders{handout, current, stored}});
    // The header and footer record goes with the notes master, so a handout edit leaves it alone.
    if (!handout) {
      // Text without a placeholder to show it is dropped: switching Footer off also clears the
      // footer text. Switching the placeholder on again does not bring the text back; undoing the
      // commit does, as both changes are in it.
      model::NotesHeaderFooter pruned = deck.notesHeaderFooter.value_or(default_notes_header_footer());
      if (!has_kind(list, NotesPlaceholderKind::Header)) pruned.header.reset();
      if (!has_kind(list, NotesPlaceholderKind::Footer)) pruned.footer.reset();
      if (!has_kind(list, NotesPlaceholderKind::Date)) pruned.date.reset();
      pruned.pageNumber = pruned.pageNumber && has_kind(list, NotesPlaceholderKind::PageNumber);
      auto stored_record = stored_header_footer(pruned);
      // Pruning may leave the record as it was, for instance when Body was switched off; then the
      // list is the sole change.
      if (stored_record != deck.notesHeaderFooter) {
        changes.push_back(DeckChange{change::SetNotesHeaderFooter{deck.notesHeaderFooter, stored_record}});
      }
    }
    rev = commit_all(document, std::move(changes));
  }
  json::Object answer;
  // Answers the full list in force, also when it equals the default and the deck stores none.
  answer.insert_or_assign(handout ? "handoutMaster" : "notesMaster", model::to_json(model::NotesMaster{list}));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

}  // namespace

// The flag is all that separates the two handlers: false edits the notes master, true the handout
// master.
DocResult<json::Object> handle_notes_master_edit(CoreDocument& document, const MasterEditParams& params) {
  return edit_master(document, params, false);
}

DocResult<json::Object> handle_handout_master_edit(CoreDocument& document, const MasterEditParams& params) {
  return edit_master(document, params, true);
}

// ---- header_footer_notes ----------------------------------------------------------------

DocResult<json::Object> handle_header_footer_notes(CoreDocument& document, const HeaderFooterNotesParams& params) {
  // Two levels of "none": the outer one means that the request does not name the date and it
  // stays; the inner one means that it was given as null and goes.
  std::optional<std::optional<model::FooterDate>> date;
  if (const json::Value* value = given(params.date)) {
    auto read = read_date(*value);
    if (!read.ok()) return err(std::move(read).error());
    date = read.value();
  }
  for (const auto& [name, param] : {std::pair{"header", &params.header}, std::pair{"footer", &params.footer}}) {
    const json::Value* value = given(*param);
    // Null is allowed and clears the text, so it must not fail the length check.
    if (value != nullptr && !value->is_null() && !short_text(*value)) {
      return err(invalid_params(fill("{} must be a string of at most {} characters or null", name, kTextLimit)));
    }
  }
  const json::Value* page_number = given(params.pageNumber);
  if (page_number != nullptr && !page_number->is_bool()) return err(invalid_params("pageNumber must be a boolean"));
  if (!params.header && !params.footer && !params.date && !params.pageNumber) {
    return err(invalid_params("name header, footer, date or pageNumber"));
  }
  const model::Deck& deck = open_deck(document);
  // Starts from the record in force, so what the request leaves out keeps its value.
  model::NotesHeaderFooter record = deck.notesHeaderFooter.value_or(default_notes_header_footer());
  // Needs a non-null pointer, and is therefore called only for parameters that are given. The
  // check above has left null or a string as the possible values.
  auto text_of = [](const json::Value* value) {
    return value->is_null() ? std::nullopt : std::optional<std::string>(value->as_string());
  };
  if (params.header) record.header = text_of(given(params.header));
  if (params.footer) record.footer = text_of(given(params.footer));
  if (date) record.date = *date;
  if (page_number != nullptr) record.pageNumber = page_number->as_bool();
  const std::optional<model::NotesHeaderFooter> stored = stored_header_footer(record);
  uint64_t rev = deck.rev;
  // The comparison is between stored forms: a request that spells out the defaults on a deck that
  // stores none changes nothing.
  if (stored != deck.notesHeaderFooter) {
    const model::PageSize page = notes_page(deck);
    std::vector<model::NotesPlaceholder> list = effective_list(deck, false);
    const std::pair<bool, NotesPlaceholderKind> wanted[] = {{record.header.has_value(), NotesPlaceholderKind::Header},
                                                            {record.footer.has_value(), NotesPlaceholderKind::Footer},
                                                            {record.date.has_value(), NotesPlaceholderKind::Date},
                                                            {record.pageNumber, NotesPlaceholderKind::PageNumber}};
    for (const auto& [on, kind] : wanted) {
      // Adds the placeholder that a shown text needs and never removes one. Clearing the footer
      // text leaves its box on the master; removing boxes is the business of notes_master_edit.
      if (on && !has_kind(list, kind)) list = rebuild(list, kind, true, page);
    }
    std::optional<model::NotesMaster> master = stored_form(list, false, page);
    std::vector<DeckChange> changes;
    changes.push_back(DeckChange{change::SetNotesHeaderFooter{deck.notesHeaderFooter, stored}});
    // The list is often complete already, and then the record alone is committed. Otherwise both
    // go in one commit, so undo cannot leave a text without its placeholder.
    if (master != deck.notesMaster) {
      changes.push_back(DeckChange{change::SetMasterPlaceholders{false, deck.notesMaster, master}});
    }
    rev = commit_all(document, std::move(changes));
  }
  json::Object answer;
  answer.insert_or_assign("notes", model::to_json(record));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// ---- header_footer_set ------------------------------------------------------------------

namespace {

// What to do with one placeholder on one slide. Leave, the default, stands for a kind the request
// does not name. For Show, `text` is the whole text, and `runs` is filled only when the text is a
// field.
struct Plan {
  enum class Step { Leave, Remove, Show } step = Step::Leave;
  std::string text;
  std::vector<model::TextRun> runs;
};

// A field run carries its current text next to the field's name, so there is something to show
// without evaluating the field.
model::TextRun field_run(std::string text, std::string field) {
  model::TextRun run;
  run.text = std::move(text);
  run.field = std::move(field);
  return run;
}

// A slide counts as a title slide when its layout has a subtitle placeholder, whatever the layout
// is called. A layout that is not found gives false.
bool is_title_slide(const model::Deck& deck, const model::Slide& slide) {
  const model::Layout* layout = model::layout_by_id(deck, slide.layoutId);
  return layout != nullptr && std::any_of(layout->placeholders.begin(), layout->placeholders.end(),
                                          [](const model::Placeholder& p) { return p.kind == PlaceholderKind::Subtitle; });
}

// Anything other than Date and Footer gets 12, so it is meant for the three kinds that
// header_footer_set walks.
uint32_t footer_idx(PlaceholderKind kind) {
  return kind == PlaceholderKind::Date ? 10 : kind == PlaceholderKind::Footer ? 11 : 12;
}

// Gives the first match in stacking order, so of two footers on a slide the lower one is edited or
// removed. The index holds only until the list changes.
std::optional<size_t> placeholder_of(const std::vector<model::Element>& elements, PlaceholderKind kind) {
  for (size_t i = 0; i < elements.size(); ++i) {
    const auto* text = std::get_if<model::TextElement>(&elements[i]);
    if (text != nullptr && text->placeholder == kind) return i;
  }
  return std::nullopt;
}

// The formatting of a run without its text, field and link.
model::TextRun look_of(model::TextRun run) {
  run.text.clear();
  run.field.reset();
  run.link.reset();
  return run;
}

// New text in a shown placeholder keeps the look of its first run: a colour
// or size given to the placeholder survives a second header_footer_set.
void show(model::TextElement& element, const Plan& plan) {
  // Taken before the runs are replaced below. An element without runs, such as a fresh one, gives
  // the blank look.
  const model::TextRun look = element.runs.empty() ? model::TextRun{} : look_of(element.runs.front());
  std::vector<model::TextRun> runs = plan.runs;
  // Plain text needs a run only to carry a look. If the old first run was bold, the footer "Draft"
  // gets one empty run here, which the loop fills with the text and the bold look; with a blank
  // look the runs stay empty and the text stands alone.
  if (runs.empty() && !plan.text.empty() && !(look == model::TextRun{})) runs.push_back(model::TextRun{});
  for (model::TextRun& run : runs) {
    model::TextRun styled = look;
    // The empty run made above takes the whole text; a field run brings its own.
    styled.text = run.text.empty() ? plan.text : std::move(run.text);
    styled.field = std::move(run.field);
    run = std::move(styled);
  }
  // The text is set whole: none of its characters is one of the text before.
  model::splice_origins(element.provenance->origins, element.text.size(), 0, element.text.size(), plan.text.size());
  // Assigned after splice_origins, which needs the length of the old text: for "Draft" replaced by
  // "Final v2" it is told that 5 units go and 8 come.
  element.text = plan.text;
  element.runs = std::move(runs);
  // The paragraph formats belonged to the old text and are not carried over to the new one.
  element.paragraphs.clear();
}

}  // namespace

DocResult<json::Object> handle_header_footer_set(CoreDocument& document, const HeaderFooterSetParams& params) {
  // Leaving slideIds out means the whole deck. An empty list is refused, so it cannot be mistaken
  // for that.
  const json::Value* ids = given(params.slideIds);
  if (ids != nullptr) {
    const bool list = ids->is_array() && !ids->as_array().empty() &&
                      std::all_of(ids->as_array().begin(), ids->as_array().end(),
                                  [](const json::Value& v) { return v.is_string(); });
    if (!list) return err(invalid_params("slideIds must be a non-empty list of slide names"));
  }
  std::optional<std::optional<model::FooterDate>> date;
  if (const json::Value* value = given(params.date)) {
    auto read = read_date(*value);
    if (!read.ok()) return err(std::move(read).error());
    date = read.value();
  }
  const json::Value* number = given(params.number);
  if (number != nullptr && !number->is_bool()) return err(invalid_params("number must be a boolean"));
  const json::Value* footer = given(params.footer);
  if (footer != nullptr && !footer->is_null() && !short_text(*footer)) {
    return err(invalid_params(fill("footer must be a string of at most {} characters or null", kTextLimit)));
  }
  const json::Value* skip = given(params.skipTitle);
  if (skip != nullptr && !skip->is_bool()) return err(invalid_params("skipTitle must be a boolean"));
  // skipTitle alone is not enough: it only modifies what happens to the kinds that are named.
  if (!date && number == nullptr && footer == nullptr) return err(invalid_params("name date, number or footer"));
  const model::Deck& deck = open_deck(document);
  std::vector<std::string> wanted;
  if (ids != nullptr) {
    auto resolved = resolve_slide_ids(ids, deck);
    if (!resolved.ok()) return err(std::move(resolved).error());
    wanted = std::move(resolved).value();
  }
  const bool skip_title = skip != nullptr && skip->as_bool();
  // Remembers the id counters, so that ids drawn for new placeholders can be taken back if the
  // request fails midway or changes nothing.
  IdCountersMark saved_counters(document);
  change::ReplaceSlideList replace;
  json::Array changed;
  for (size_t index = 0; index < deck.slides.size(); ++index) {
    const model::Slide& slide = deck.slides[index];
    // Both lists get an entry for each slide before any `continue`, so they stay equal in length
    // and order. `after` starts with the same pointer as `before`: if only the second of three
    // slides changes, the first and third are shared by both lists and not copied again.
    replace.before.push_back(std::make_shared<const model::Slide>(slide));
    replace.after.push_back(replace.before.back());
    if (ids != nullptr && std::find(wanted.begin(), wanted.end(), slide.id) == wanted.end()) continue;
    const bool title = is_title_slide(deck, slide);
    // On a title slide, skipTitle turns showing into removing, so a footer already there is taken
    // away. Kinds the request does not name stay untouched even then.
    const bool hide = skip_title && title;
    std::vector<model::Element> elements = slide.elements;
    // New placeholders are appended in this order, so a fresh number lies above a fresh footer,
    // and that above a fresh date.
    for (PlaceholderKind kind : {PlaceholderKind::Date, PlaceholderKind::Footer, PlaceholderKind::Number}) {
      Plan plan;
      if (kind == PlaceholderKind::Date && date) {
        if (!*date || hide) {
          plan.step = Plan::Step::Remove;
        } else {
          plan = Plan{Plan::Step::Show, (*date)->text, {}};
          // A date with a field becomes one field run over the whole text; without one the runs
          // stay empty and the text is fixed.
          if ((*date)->field) plan.runs.push_back(field_run((*date)->text, *(*date)->field));
        }
      } else if (kind == PlaceholderKind::Footer && footer != nullptr) {
        // The condition of the choice is the whole "null or hidden" part, since || binds tighter
        // than ?:.
        plan.step = footer->is_null() || hide ? Plan::Step::Remove : Plan::Step::Show;
        if (plan.step == Plan::Step::Show) plan.text = footer->as_string();
      } else if (kind == PlaceholderKind::Number && number != nullptr) {
        plan.step = !number->as_bool() || hide ? Plan::Step::Remove : Plan::Step::Show;
        if (plan.step == Plan::Step::Show) {
          // The number is the slide's place in the deck, counted from one, and not its place in
          // slideIds: the slide at index 4 shows "5" even if it is the only one named.
          plan.text = std::to_string(index + 1);
          plan.runs.push_back(field_run(plan.text, "slidenum"));
        }
      }
      // Looked up anew for each kind, because the previous round may have erased or appended an
      // element and shifted the indices.
      const std::optional<size_t> at = placeholder_of(elements, kind);
      if (plan.step == Plan::Step::Remove && at) {
        elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(*at));
      } else if (plan.step == Plan::Step::Show && at) {
        show(std::get<model::TextElement>(elements[*at]), plan);
      } else if (plan.step == Plan::Step::Show && inherited_placeholder_box(deck, slide.layoutId, kNoIdx, kind)) {
        // Reached only when the layout gives the slide a box for this kind; without one the slide
        // is left without the placeholder, and that is no error. The mark is told of the slide
        // before an id is drawn for it.
        saved_counters.keep(document, slide.id);
        auto id = new_element_id(document, slide.id, false);
        if (!id.ok()) {
          // Slides edited so far exist only in `replace`, so taking the counters back and
          // returning leaves nothing of the request behind.
          saved_counters.restore(document);
          return err(std::move(id).error());
        }
        auto fresh = new_placeholder_element(deck, slide.layoutId, footer_idx(kind), kind, std::move(id).value(), "");
        auto* text = fresh ? std::get_if<model::TextElement>(&*fresh) : nullptr;
        if (text == nullptr) continue;
        // The element is created with empty text and filled by the same function as an existing
        // one, so both paths set text and field runs alike.
        show(*text, plan);
        elements.push_back(std::move(*fresh));
      }
    }
    // Compared by value after all three kinds: removing a footer from a slide that has none leaves
    // the list equal, and the slide is neither replaced nor listed in the answer.
    if (elements == slide.elements) continue;
    model::Slide edited = slide;
    edited.elements = std::move(elements);
    // Runs on the copy once it has its final elements, so that comments pinned to a removed
    // placeholder are found missing their element.
    unpin_comments_of_missing_elements(edited);
    // The animations of a placeholder taken away, and those it triggered, go
    // with it, as with any element removed.
    drop_orphan_animations(edited);
    // Swaps in a new slide for this entry only; `before` keeps the old one, which gives the change
    // both sides it needs.
    replace.after.back() = std::make_shared<const model::Slide>(std::move(edited));
    changed.emplace_back(slide.id);
  }
  uint64_t rev = deck.rev;
  if (!changed.empty()) {
    rev = commit_change(document, DeckChange{std::move(replace)});
  } else {
    // No slide changed, so there is nothing to commit and the counters go back to their marked
    // state. The answer is then an empty list with the revision unchanged.
    saved_counters.restore(document);
  }
  json::Object answer;
  answer.insert_or_assign("slideIds", json::Value(std::move(changed)));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// Ties the operation names to the handlers; the two master operations differ in the flag their
// handlers pass to edit_master.
void register_header_footer_ops(OperationTable& table) {
  table.add<handle_header_footer_set>("header_footer_set");
  table.add<handle_header_footer_notes>("header_footer_notes");
  table.add<handle_notes_master_edit>("notes_master_edit");
  table.add<handle_handout_master_edit>("handout_master_edit");
}

}  // namespace slides::document
