/*
 * Carries out operations that change deck settings, page sizes, backgrounds, sections, custom
 * shows and an element's decorative mark. A handler checks its parameters and works out the new
 * value from the open deck before it commits, so an error leaves the deck as it was. A request
 * that would change nothing commits nothing and answers with the current revision. Otherwise the
 * commit gives the new revision, and answers that show stored state read the deck again
 * afterwards. The registration at the end ties the handlers to their operation names.
 */
#include "document/deck_setting_ops.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "base/format.h"
#include "document/history.h"
#include "document/number_params.h"
#include "document/page_rescale.h"
#include "document/param_checks.h"
#include "document/sections.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "model/json_write.h"
#include "pptx/read/notes_masters.h"

namespace slides::document {

namespace {

// Starts an answer with one key; a handler with more to report inserts further keys before
// replying.
json::Object answer_of(std::string_view key, json::Value value) {
  json::Object answer;
  answer.insert_or_assign(std::string(key), std::move(value));
  return answer;
}

json::Object reply(uint64_t rev, json::Object answer) { return reply_with_rev(rev, json::Value(std::move(answer))); }

// Several changes are wrapped in one batch so that they reach the document as a single commit with
// one revision. The list must not be empty, since that would commit an empty batch; callers check
// this or always add a change first.
uint64_t commit_changes(CoreDocument& document, std::vector<DeckChange> changes) {
  if (changes.size() == 1) return commit_change(document, std::move(changes.front()));
  change::Batch batch;
  batch.changes = std::move(changes);
  return commit_change(document, DeckChange{std::move(batch)});
}

}  // namespace

// ---- element_decorative, slide_number_start, document_protect ------------------------------

DocResult<json::Object> handle_element_decorative(CoreDocument& document, const ElementDecorativeParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  const model::Slide& slide = open_deck(document).slides[index.value()];
  const json::Value* element_id = given(params.elementId);
  // Starting at the end makes a missing or non-string id take the same not-found path as an
  // unknown one.
  auto found = slide.elements.end();
  if (element_id != nullptr && element_id->is_string()) {
    found = std::find_if(slide.elements.begin(), slide.elements.end(),
                         [&](const model::Element& e) { return model::element_id(e) == element_id->as_string(); });
  }
  if (found == slide.elements.end()) {
    return err(document_error("element-not-found", fill("no element {}", value_as_text(element_id))));
  }
  const json::Value* decorative = given(params.decorative);
  if (decorative == nullptr || !decorative->is_bool()) {
    return err(document_error("invalid-params", "decorative must be a boolean"));
  }
  // Kept as an index because the iterator points into the deck's own slide, while the place is
  // needed in the edited copy and again in the deck after the commit.
  const size_t place = static_cast<size_t>(found - slide.elements.begin());
  // False is stored as no value, so asking for false on an element that has no value changes
  // nothing.
  const std::optional<bool> wanted = decorative->as_bool() ? std::optional<bool>(true) : std::nullopt;
  uint64_t rev = open_deck(document).rev;
  if (model::element_decorative(*found) != wanted) {
    // The edit is made on a copy, which leaves the deck's slide untouched until the commit
    // replaces it.
    model::Slide copy = slide;
    model::element_decorative(copy.elements[place]) = wanted;
    rev = commit_slide_edit(document, index.value(), std::move(copy));
  }
  const model::Element& element = open_deck(document).slides[index.value()].elements[place];
  return reply(rev, answer_of("element", model::to_json(element)));
}

DocResult<json::Object> handle_slide_number_start(CoreDocument& document, const SlideNumberStartParams& params) {
  const std::optional<double> from = json_number(given(params.from));
  // The range has to be settled before the cast below, as converting a double that does not fit
  // the integer type is undefined. NaN fails the comparison with its own truncation, and infinity
  // fails the upper limit.
  if (!from || *from != std::trunc(*from) || *from < 0 || *from > 65535) {
    return err(document_error("invalid-params", "from must be a whole slide number of zero or more"));
  }
  const auto number = static_cast<uint32_t>(*from);
  // A start of 1 is stored as no value, so setting 1 on a deck without a start is no change. The
  // answer still reports 1, and 0 is stored as 0.
  const std::optional<uint32_t> wanted = number == 1 ? std::nullopt : std::optional<uint32_t>(number);
  const model::Deck& deck = open_deck(document);
  uint64_t rev = deck.rev;
  if (deck.firstSlideNumber != wanted) {
    rev = commit_change(document, DeckChange{change::SetFirstSlideNumber{deck.firstSlideNumber, wanted}});
  }
  return reply(rev, answer_of("firstSlideNumber", json::Value(static_cast<uint64_t>(number))));
}

DocResult<json::Object> handle_document_protect(CoreDocument& document, const DocumentProtectParams& params) {
  const json::Value* flag = given(params.readOnlyRecommended);
  if (flag == nullptr || !flag->is_bool()) {
    return err(document_error("invalid-params", "readOnlyRecommended must be true or false"));
  }
  // Only true is stored; false clears the value. The answer repeats the flag as asked, not the
  // stored form.
  const std::optional<bool> wanted = flag->as_bool() ? std::optional<bool>(true) : std::nullopt;
  const model::Deck& deck = open_deck(document);
  uint64_t rev = deck.rev;
  if (deck.readOnlyRecommended != wanted) {
    rev = commit_change(document, DeckChange{change::SetReadOnlyRecommended{deck.readOnlyRecommended, wanted}});
  }
  return reply(rev, answer_of("readOnlyRecommended", json::Value(flag->as_bool())));
}

// ---- page size and orientation -------------------------------------------------------------

DocResult<json::Object> handle_page_size_set(CoreDocument& document, const PageSizeParams& params) {
  const std::optional<double> width = json_number(given(params.width));
  const std::optional<double> height = json_number(given(params.height));
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // as well.
  if (!width || !height || !(*width > 0) || !(*height > 0)) {
    return err(document_error("size-not-positive", "page size must be positive"));
  }
  for (double side : {*width, *height}) {
    // Both limits are checked before the casts to int64_t, so no fraction is silently cut off and
    // no value too large is converted.
    if (side != std::trunc(side) || side > static_cast<double>(kEmuMax)) {
      return err(document_error("invalid-params", "page size must be a whole number of EMU"));
    }
  }
  const model::PageSize size{static_cast<int64_t>(*width), static_cast<int64_t>(*height)};
  const model::Deck& deck = open_deck(document);
  uint64_t rev = deck.rev;
  if (!(size == deck.pageSize)) {
    // The layouts are rescaled from the deck as it stands before the commit, with the old and new
    // sizes passed in. Both changes go into one commit, so the page never has its new size without
    // the matching layouts. When there is nothing to rescale, the size change goes alone.
    std::vector<DeckChange> changes;
    changes.push_back(DeckChange{change::SetPageSize{deck.pageSize, size}});
    if (auto scaled = rescale_layouts_to_page(deck, deck.pageSize, size)) changes.push_back(std::move(*scaled));
    rev = commit_changes(document, std::move(changes));
  }
  return reply(rev, answer_of("pageSize", model::to_json(open_deck(document).pageSize)));
}

namespace {

enum class Orientation { Portrait, Landscape };

// An absent parameter is a success without a value, which lets the caller tell "not asked for"
// from a wrong word. The words must match exactly, in lower case.
DocResult<std::optional<Orientation>> read_orientation_param(const json::Value* value, std::string_view name) {
  if (value == nullptr) return std::optional<Orientation>();
  if (value->is_string() && value->as_string() == "portrait") return std::optional<Orientation>(Orientation::Portrait);
  if (value->is_string() && value->as_string() == "landscape") {
    return std::optional<Orientation>(Orientation::Landscape);
  }
  return err(document_error("invalid-params", fill("{} must be one of {}", name, "portrait, landscape")));
}

// Turns a page by swapping its sides, so 400 by 300 asked for as portrait becomes 300 by 400. A
// square page counts as portrait, and swapping it for landscape gives the same size back, so it
// never causes a change.
model::PageSize oriented(model::PageSize size, Orientation orientation) {
  const Orientation current = size.height < size.width ? Orientation::Landscape : Orientation::Portrait;
  return current == orientation ? size : model::PageSize{size.height, size.width};
}

// A deck without a notes size is treated as having this one, and this size is in turn stored as no
// value.
constexpr model::PageSize kDefaultNotesSize{pptx::NOTES_PAGE_WIDTH, pptx::NOTES_PAGE_HEIGHT};

// Gives the placeholders a notes or handout page has by default at this size, in the order of
// notes_page_kinds. The order matters because the list is compared as a whole.
std::vector<model::NotesPlaceholder> default_notes_list(bool handout, model::PageSize size) {
  std::vector<model::NotesPlaceholder> list;
  for (model::NotesPlaceholderKind kind : pptx::notes_page_kinds(handout ? pptx::NotesPage::Handout
                                                                         : pptx::NotesPage::Notes)) {
    list.push_back(model::NotesPlaceholder{kind, pptx::default_notes_box(kind, size.width, size.height)});
  }
  return list;
}

// The master's own list rescaled to a new notes page: default boxes become the
// new defaults, other boxes scale; none when the result is the default list.
std::optional<model::NotesMaster> rescale_notes_master(const model::NotesMaster& master, bool handout,
                                                       model::PageSize from, model::PageSize to) {
  model::NotesMaster scaled = master;
  for (model::NotesPlaceholder& placeholder : scaled.placeholders) {
    // The test uses the default box for the old size, so it tells a box left at its default from
    // one that was moved or resized.
    const model::Transform old_default = pptx::default_notes_box(placeholder.kind, from.width, from.height);
    if (placeholder.transform == old_default) {
      placeholder.transform = pptx::default_notes_box(placeholder.kind, to.width, to.height);
    } else if (from.width > 0 && from.height > 0) {
      // Reached only when both old sides are positive. With a side of zero or less there is no
      // ratio to scale by, and the box stays as it is.
      placeholder.transform = rescale_box(placeholder.transform, from, to);
    }
  }
  // The comparison covers which placeholders are present and their order as well as their boxes. A
  // master that lacks one of the defaults is therefore kept even if its other boxes are all at
  // their defaults.
  if (scaled.placeholders == default_notes_list(handout, to)) return std::nullopt;
  return scaled;
}

}  // namespace

// Either orientation may be given alone, but not neither. The changes for slides and notes are
// gathered first and committed together, so one request gives one revision.
DocResult<json::Object> handle_page_orientation_set(CoreDocument& document, const PageOrientationParams& params) {
  auto slides = read_orientation_param(given(params.slides), "slides");
  if (!slides.ok()) return err(std::move(slides).error());
  auto notes = read_orientation_param(given(params.notes), "notes");
  if (!notes.ok()) return err(std::move(notes).error());
  if (!slides.value() && !notes.value()) {
    return err(document_error("invalid-params", "name slides or notes orientation"));
  }
  const model::Deck& deck = open_deck(document);
  std::vector<DeckChange> changes;
  if (slides.value()) {
    const model::PageSize size = oriented(deck.pageSize, *slides.value());
    if (!(size == deck.pageSize)) {
      changes.push_back(DeckChange{change::SetPageSize{deck.pageSize, size}});
      if (auto scaled = rescale_layouts_to_page(deck, deck.pageSize, size)) changes.push_back(std::move(*scaled));
    }
  }
  if (notes.value()) {
    const model::PageSize from = deck.notesSize.value_or(kDefaultNotesSize);
    const model::PageSize to = oriented(from, *notes.value());
    // The default size is turned into no value before the comparison with the deck. A deck without
    // a notes size that already has the wanted orientation therefore compares equal and gets no
    // change.
    const std::optional<model::PageSize> stored = to == kDefaultNotesSize ? std::nullopt : std::optional(to);
    if (stored != deck.notesSize) {
      changes.push_back(DeckChange{change::SetNotesSize{deck.notesSize, stored}});
      // The notes master and the handout master share the notes page size, so a new size affects
      // both. A master the deck does not have has no boxes of its own to rescale.
      for (bool handout : {false, true}) {
        const std::optional<model::NotesMaster>& own = handout ? deck.handoutMaster : deck.notesMaster;
        if (!own) continue;
        changes.push_back(
            DeckChange{change::SetMasterPlaceholders{handout, own, rescale_notes_master(*own, handout, from, to)}});
      }
    }
  }
  uint64_t rev = deck.rev;
  if (!changes.empty()) rev = commit_changes(document, std::move(changes));
  // Read after the commit so that the answer shows the sizes now in force. A notes size stored as
  // no value is answered as the default size.
  const model::Deck& after = open_deck(document);
  json::Object answer = answer_of("pageSize", model::to_json(after.pageSize));
  answer.insert_or_assign("notesSize", model::to_json(after.notesSize.value_or(kDefaultNotesSize)));
  return reply(rev, std::move(answer));
}

// ---- slide_set_background ------------------------------------------------------------------

DocResult<json::Object> handle_slide_set_background(CoreDocument& document, const SlideSetBackgroundParams& params) {
  const model::Deck& deck = open_deck(document);
  auto ids = resolve_slide_ids(given(params.slideIds), deck);
  if (!ids.ok()) return err(std::move(ids).error());
  // The set makes an id that was given twice count once, and the deck's order, not the request's,
  // decides the order of the answer.
  const std::set<std::string> wanted(ids.value().begin(), ids.value().end());
  const json::Value* background = given(params.background);
  // Leaving the background out is an error, while an explicit null is accepted and clears the
  // colour.
  if (background == nullptr || !is_color_param(background)) {
    return err(document_error("invalid-params", "background must be a #RRGGBB colour, a theme colour slot or null"));
  }
  const std::optional<std::string> value =
      background->is_null() ? std::nullopt : std::optional<std::string>(background->as_string());
  change::ReplaceSlideList replace;
  json::Array changed;
  // A slide that shows the colour already stays as it is, theme link and all,
  // as it does when it is the only one asked for.
  const auto reaches = [&](const model::Slide& slide) {
    const bool plain_already = slide.background == value && !slide.backgroundGradient && !slide.backgroundPicture;
    return wanted.count(slide.id) != 0 && !plain_already;
  };
  // The changed slides are listed before anything is built, so that a request which reaches none
  // commits nothing. Slides that were asked for but already show the colour are left out of the
  // answer.
  for (const model::Slide& slide : deck.slides) {
    if (reaches(slide)) changed.emplace_back(slide.id);
  }
  uint64_t rev = deck.rev;
  if (!changed.empty()) {
    for (const model::Slide& slide : deck.slides) {
      // The change holds the whole slide list before and after. A slide that is not reached shares
      // one pointer in both lists, so only edited slides are stored twice.
      replace.before.push_back(std::make_shared<const model::Slide>(slide));
      if (!reaches(slide)) {
        replace.after.push_back(replace.before.back());
        continue;
      }
      model::Slide edited = slide;
      edited.background = value;
      edited.provenance->backgroundTheme.reset();
      edited.provenance->backgroundRef.reset();
      // With the gradient and the picture gone, the slide counts as plain, and the same request
      // made again finds nothing to change.
      edited.backgroundGradient.reset();
      edited.backgroundPicture.reset();
      replace.after.push_back(std::make_shared<const model::Slide>(std::move(edited)));
    }
    rev = commit_change(document, DeckChange{std::move(replace)});
  }
  return reply(rev, answer_of("slideIds", json::Value(std::move(changed))));
}

// ---- sections and custom shows -------------------------------------------------------------

DocResult<json::Object> handle_section_remove(CoreDocument& document, const SectionRemoveParams& params) {
  const json::Value* all = given(params.all);
  if (all != nullptr && !all->is_bool()) return err(document_error("invalid-params", "all must be true or false"));
  const model::Deck& deck = open_deck(document);
  // A true "all" wins over a section id, which is then not even checked. On a deck without
  // sections it succeeds without a commit, and false falls through to the single section below.
  if (all != nullptr && all->as_bool()) {
    uint64_t rev = deck.rev;
    if (!deck.sections.empty()) rev = commit_sections_edit(document, {}, std::nullopt);
    return reply(rev, answer_of("sections", json::Value(json::Array{})));
  }
  const json::Value* id = given(params.sectionId);
  if (id == nullptr || !id->is_string()) return err(document_error("invalid-params", "name a section or all"));
  auto found = std::find_if(deck.sections.begin(), deck.sections.end(),
                            [&](const model::Section& s) { return s.id == id->as_string(); });
  if (found == deck.sections.end()) return err(document_error("section-not-found", fill("no section {}", id->as_string())));
  const auto place = static_cast<size_t>(found - deck.sections.begin());
  std::vector<model::Section> sections = deck.sections;
  // Copied before the erase, which destroys the section and its list of ids.
  const std::vector<std::string> orphans = sections[place].slideIds;
  sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(place));
  // The slides of the removed section join a neighbour at the end that keeps them in order. With
  // sections A [1, 2], B [3] and C [4], removing B gives A [1, 2, 3], and removing A gives B [1,
  // 2, 3]. If it was the only section, the slides end up in none.
  if (place > 0) {
    auto& before = sections[place - 1].slideIds;
    before.insert(before.end(), orphans.begin(), orphans.end());
  } else if (!sections.empty()) {
    // After the erase, the front is the section that used to come second.
    auto& next = sections.front().slideIds;
    next.insert(next.begin(), orphans.begin(), orphans.end());
  }
  const uint64_t rev = commit_sections_edit(document, std::move(sections), std::nullopt);
  return reply(rev, answer_of("sections", model::to_json(open_deck(document).sections)));
}

DocResult<json::Object> handle_section_rename(CoreDocument& document, const SectionRenameParams& params) {
  const json::Value* name = given(params.name);
  // Any string is accepted here, the empty one included.
  if (name == nullptr || !name->is_string()) return err(document_error("invalid-params", "name must be a string"));
  const json::Value* id = given(params.sectionId);
  const model::Deck& deck = open_deck(document);
  auto found = deck.sections.end();
  if (id != nullptr && id->is_string()) {
    found = std::find_if(deck.sections.begin(), deck.sections.end(),
                         [&](const model::Section& s) { return s.id == id->as_string(); });
  }
  if (found == deck.sections.end()) {
    return err(document_error("section-not-found", fill("no section {}", value_as_text(id))));
  }
  // The index is used again after the commit to find the section for the answer, which relies on a
  // rename leaving the order of the sections alone.
  const auto place = static_cast<size_t>(found - deck.sections.begin());
  uint64_t rev = deck.rev;
  if (found->name != name->as_string()) {
    std::vector<model::Section> sections = deck.sections;
    sections[place].name = name->as_string();
    rev = commit_sections_edit(document, std::move(sections), std::nullopt);
  }
  return reply(rev, answer_of("section", model::to_json(open_deck(document).sections[place])));
}

namespace {

// A show as read from the request. The optional id is the one the caller asked for; without it,
// the id inside the show is filled in once every item has been read.
struct ShowItem {
  std::optional<uint64_t> id;
  model::CustomShow show;
};

// Works in two passes: the first checks the items and collects the ids the caller chose, the
// second numbers the rest. Numbering during the first pass could hand out an id that a later item
// asks for. The first bad item ends the reading with an error, so no partial list is returned.
DocResult<std::vector<ShowItem>> read_show_items(const json::Array& items, const model::Deck& deck) {
  std::vector<ShowItem> read;
  std::set<uint64_t> used;
  for (const json::Value& item : items) {
    // An item that is not an object leaves all three pointers null and is then refused by the name
    // check.
    const json::Value* id = item.is_object() ? item.get("id") : nullptr;
    const json::Value* name = item.is_object() ? item.get("name") : nullptr;
    const json::Value* slide_ids = item.is_object() ? item.get("slideIds") : nullptr;
    ShowItem show;
    // A null id means the same as a missing one: the show gets a free number later.
    if (id != nullptr && !id->is_null()) {
      if (!id->is_uint()) return err(document_error("invalid-params", "id must be a whole non-negative number"));
      if (!used.insert(id->as_uint()).second) {
        return err(document_error("invalid-params", fill("show id {} named twice", id->as_uint())));
      }
      show.id = id->as_uint();
    }
    if (name == nullptr || !name->is_string() || name->as_string().empty()) {
      return err(document_error("invalid-params", "name must be a non-empty string"));
    }
    show.show.name = name->as_string();
    // An empty array passes, so a show may have no slides.
    const bool strings = slide_ids != nullptr && slide_ids->is_array() &&
                         std::all_of(slide_ids->as_array().begin(), slide_ids->as_array().end(),
                                     [](const json::Value& v) { return v.is_string(); });
    if (!strings) return err(document_error("invalid-params", "slideIds must be an array of slide ids"));
    for (const json::Value& slide_id : slide_ids->as_array()) {
      // Each id must name a slide of the deck, but the same slide may appear in a show more than
      // once.
      if (!slide_index_of_value(deck, &slide_id)) {
        return err(document_error("slide-not-found", fill("no slide {}", slide_id.as_string())));
      }
      show.show.slideIds.push_back(slide_id.as_string());
    }
    read.push_back(std::move(show));
  }
  // Items without an id take the lowest free numbers in request order. For the ids none, 0, none,
  // 2 the result is 1, 0, 3, 2: the counter skips 0, gives out 1, then skips 1 and 2 and gives out
  // 3.
  uint64_t counter = 0;
  for (ShowItem& item : read) {
    if (item.id) {
      item.show.id = *item.id;
      continue;
    }
    while (used.count(counter)) ++counter;
    item.show.id = counter;
    used.insert(counter);
  }
  return read;
}

}  // namespace

// Replaces the whole list of shows, so a show that the request leaves out is removed, and an empty
// array removes them all.
DocResult<json::Object> handle_custom_shows_set(CoreDocument& document, const CustomShowsParams& params) {
  const json::Value* shows = given(params.shows);
  if (shows == nullptr || !shows->is_array()) return err(document_error("invalid-params", "shows must be an array"));
  const model::Deck& deck = open_deck(document);
  auto items = read_show_items(shows->as_array(), deck);
  if (!items.ok()) return err(std::move(items).error());
  std::vector<model::CustomShow> list;
  for (ShowItem& item : items.value()) list.push_back(std::move(item.show));
  uint64_t rev = deck.rev;
  // The order of the shows counts in this comparison, so the same shows in another order are a
  // change.
  if (list != deck.customShows) rev = commit_change(document, DeckChange{change::SetCustomShows{deck.customShows, list}});
  // The answer includes the ids given to shows that came without one, which is how the caller
  // learns them.
  return reply(rev, answer_of("customShows", model::to_json(list)));
}

// Each handler is passed as a template argument, so it is bound to its name at compile time. A new
// handler needs a line here to be found in the table.
void register_deck_setting_ops(OperationTable& table) {
  table.add<handle_element_decorative>("element_decorative");
  table.add<handle_slide_number_start>("slide_number_start");
  table.add<handle_document_protect>("document_protect");
  table.add<handle_page_size_set>("page_size_set");
  table.add<handle_page_orientation_set>("page_orientation_set");
  table.add<handle_slide_set_background>("slide_set_background");
  table.add<handle_section_rename>("section_rename");
  table.add<handle_section_remove>("section_remove");
  table.add<handle_custom_shows_set>("custom_shows_set");
}

}  // namespace slides::document
