// New decks, new slides and speaker notes.
#include <algorithm>
#include <tuple>

#include "base/fatal.h"
#include "base/format.h"
#include "catalogue/builtin_layouts.h"
#include "catalogue/builtin_themes.h"
#include "catalogue/theme_catalogue.h"
#include "document/shown_table_styles.h"
#include "document/designed_parts.h"
#include "document/element_index.h"
#include "document/slide_values.h"
#include "document/history.h"
#include "document/binding.h"
#include "document/passed_on_look.h"
#include "document/placeholder_boxes.h"
#include "document/resolved_style.h"
#include "document/run_level_flags.h"
#include "document/request.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "document/theme_ops.h"
#include "model/deck_lookups.h"
#include "model/json_write.h"
#include "model/wide_math.h"
#include "pptx/read/run_props.h"

namespace slides::document {

namespace {

int64_t clamp64(int64_t v, int64_t lo, int64_t hi) { return std::max(lo, std::min(v, hi)); }

// Fits a box that leaves the page into it, scaling by the extent of the design's boxes.
std::pair<model::Transform, bool> fit_box(const model::Deck& deck, const model::Layout& layout,
                                          model::Transform box) {
  // At least 1, so the page sizes can serve as limits below even for a page without extent.
  const int64_t pw = std::max<int64_t>(deck.pageSize.width, 1);
  const int64_t ph = std::max<int64_t>(deck.pageSize.height, 1);
  // Compares against `pw - box.x` rather than adding, so a huge width cannot overflow; the tests
  // for negative x and y come first for the same reason. The flag tells the caller that the box is
  // unchanged.
  if (box.x >= 0 && box.y >= 0 && box.width <= pw - box.x && box.height <= ph - box.y) return {box, true};
  std::vector<model::Transform> boxes;
  // The master's boxes show how large a page the design was drawn for. The layout's own are used
  // where the master gives none, and the box itself as a last resort, so the list is not empty
  // when its first entry is read.
  if (const model::Master* master = model::master_of_layout(deck, layout)) {
    for (const auto& p : master->placeholders) {
      if (p.transform) boxes.push_back(*p.transform);
    }
  }
  if (boxes.empty()) {
    for (const auto& p : layout.placeholders) {
      if (p.transform) boxes.push_back(*p.transform);
    }
  }
  if (boxes.empty()) boxes.push_back(box);
  int64_t left = boxes[0].x, top = boxes[0].y, right = boxes[0].x + boxes[0].width,
          bottom = boxes[0].y + boxes[0].height;
  for (const auto& b : boxes) {
    left = std::min(left, b.x);
    top = std::min(top, b.y);
    right = std::max(right, b.x + b.width);
    bottom = std::max(bottom, b.y + b.height);
  }
  // Estimates the width the design was drawn for. If its boxes fit, that is the page width and the
  // scale is 1; otherwise it is the right edge plus a right margin equal to the left one. On a
  // page 1000 wide, boxes from 100 to 1500 give 1600, so a box at 100 of width 1400 becomes 875
  // wide at 62. The height works alike.
  int64_t dw = right <= pw ? pw : (left >= 1 ? right + left : right);
  int64_t dh = bottom <= ph ? ph : (top >= 1 ? bottom + top : bottom);
  dw = std::max<int64_t>(dw, 1);
  dh = std::max<int64_t>(dh, 1);
  auto scale = [](int64_t v, int64_t num, int64_t den) {
    using model::Wide;
    // Multiplied in the wide type, since two 64-bit factors can overflow, and held to the 64-bit
    // limits afterwards. The divisor is at least 1 by the lines above.
    Wide r = static_cast<Wide>(v) * num / den;
    if (r > INT64_MAX) return INT64_MAX;
    if (r < INT64_MIN) return INT64_MIN;
    return static_cast<int64_t>(r);
  };
  model::Transform out = box;
  // The sizes come before the positions, whose upper limits depend on them: with a width between 1
  // and the page's, `pw - out.width` is not negative and the box ends on the page.
  out.width = clamp64(scale(box.width, pw, dw), 1, pw);
  out.height = clamp64(scale(box.height, ph, dh), 1, ph);
  out.x = clamp64(scale(box.x, pw, dw), 0, pw - out.width);
  out.y = clamp64(scale(box.y, ph, dh), 0, ph - out.height);
  return {out, false};
}

std::optional<model::Element> new_placeholder_element(const model::Deck& deck, const model::Layout& layout,
                                                      uint32_t idx, model::PlaceholderKind kind, std::string id) {
  // Builds an empty text element that looks as its binding does: the box first, then alignment,
  // anchor and style, the level directions, and last the body and visual passed on. Where the
  // binding gives no box there is nothing to place, and the result is none.
  const ResolvedBinding at = resolve_binding(deck, PlaceholderRef{layout.id, idx, kind});
  auto box = inherited_box(at, read_placement(at));
  if (!box) return std::nullopt;
  auto [fitted, inside] = fit_box(deck, layout, *box);
  model::TextElement element;
  element.id = std::move(id);
  element.transform = fitted;
  element.placeholder = kind;
  element.placeholderIdx = idx;
  // A box that had to be fitted differs from the one the binding gives, so the element no longer
  // counts as inheriting it.
  element.inherited = inside;
  BoundLook bound = bound_look(at);
  element.align = bound.align;
  element.anchor = bound.anchor;
  element.style = std::move(bound.style);
  show_level_directions(element, binding_right_to_left(at));
  // It states nothing of its frame: all of it is its binding's.
  element.provenance->stated.looks.frameKnown = true;
  if (std::optional<model::PassedOnLook>& passed = bound.passedOn) {
    element.body = std::move(passed->body);
    // Stating no geometry or fill of its own, it shows what it binds to has.
    if (passed->drawn) model::show_visual(element, std::move(*passed->drawn));
  }
  return model::Element(std::move(element));
}

bool is_title_slide_layout(const model::Layout& layout) {
  // Judged by a subtitle placeholder, not by the layout's id or name. A placeholder without a kind
  // does not match.
  return std::any_of(layout.placeholders.begin(), layout.placeholders.end(),
                     [](const model::Placeholder& p) { return p.kind == model::PlaceholderKind::Subtitle; });
}

bool is_title_and_body(const model::Layout& layout) {
  // Exactly two placeholders, in either order; a title and body beside a third one does not
  // qualify.
  if (layout.placeholders.size() != 2) return false;
  auto a = layout.placeholders[0].kind;
  auto b = layout.placeholders[1].kind;
  using K = model::PlaceholderKind;
  return (a == K::Title && b == K::Body) || (a == K::Body && b == K::Title);
}

}  // namespace

std::optional<model::Element> new_placeholder_element(const model::Deck& deck, std::string_view layout_id,
                                                      uint32_t idx, model::PlaceholderKind kind, std::string id,
                                                      std::string text) {
  const model::Layout* layout = model::layout_by_id(deck, layout_id);
  // An unknown layout and a placeholder without a box both come back as none, so the caller cannot
  // tell them apart.
  if (layout == nullptr) return std::nullopt;
  auto element = new_placeholder_element(deck, *layout, idx, kind, std::move(id));
  if (element) {
    if (auto* text_element = std::get_if<model::TextElement>(&*element)) {
      text_element->text = std::move(text);
      // Worked out a second time because the first pass ran before the text was set and looked at
      // the binding alone; this one asks the element itself.
      show_level_directions(*text_element, element_right_to_left(deck, layout_id, *text_element));
    }
  }
  return element;
}

// Makes the slide without adding it to the deck; the caller does that. The document must already
// hold the deck, since the layout is looked up there, and ids are taken from the document as the
// elements are made.
DocResult<model::Slide> new_slide_from_layout(CoreDocument& document, const std::string& layout_id) {
  const model::Deck& deck = open_deck(document);
  const model::Layout* layout = model::layout_by_id(deck, layout_id);
  auto id = take_next_id(document, "slide");
  if (!id.ok()) return err(std::move(id).error());
  model::Slide slide;
  slide.id = std::move(id).value();
  slide.layoutId = layout_id;
  // An unknown layout is no error here: the slide comes back with the layout id asked for and no
  // elements. handle_slide_add rules this out by looking the layout up first.
  if (layout == nullptr) return slide;
  for (const model::Placeholder& placeholder : layout->placeholders) {
    if (!placeholder.kind) continue;
    using K = model::PlaceholderKind;
    K kind = *placeholder.kind;
    // Placeholders of other kinds, and those without a kind, get no element on the new slide.
    if (kind != K::Title && kind != K::Subtitle && kind != K::Body && kind != K::Picture) continue;
    // Asked before an id is taken, so a placeholder without a box does not use one up.
    if (!inherited_placeholder_box(deck, layout->id, placeholder.idx, kind)) continue;
    auto element_id = new_element_id(document, slide.id, false, true);
    // The slide built so far is dropped with the error; the deck has not been given any of it.
    if (!element_id.ok()) return err(std::move(element_id).error());
    if (auto element = new_placeholder_element(deck, *layout, placeholder.idx, kind, std::move(element_id).value())) {
      // Its paragraph end shows the flags its levels give where a save
      // states it, as a read of the saved slide gives them.
      if (auto* text = std::get_if<model::TextElement>(&*element)) {
        pin_level_flags(*text, deck, PlaceholderRef{layout->id, placeholder.idx, kind});
      }
      slide.elements.push_back(std::move(*element));
    }
  }
  return slide;
}

namespace {

// A level of a master's text styles that names one of the theme's fonts, and
// so follows the theme when its fonts change.
model::LevelStyle theme_font_level(const model::ThemeFonts& fonts, model::ThemeFontSlot slot) {
  // Holds both the font the slot stands for now and the slot itself.
  model::LevelStyle level{.level = 0, .font = pptx::theme_font(fonts, slot)};
  level.provenance->fontTheme = slot;
  return level;
}

// A new package gives its masters text styles that name the theme's fonts,
// headings for titles and body for the rest; a master without text styles
// of its own shows them as the package reads back, following the theme's
// fonts as they change.
void name_theme_fonts(model::Deck& deck) {
  for (model::Master& master : deck.masters) {
    // Masters that differ in any way from the default text styles are left alone, so running this
    // again does not replace styles already set.
    if (!(master.textStyles == model::MasterTextStyles{})) continue;
    // Looked up for each master, as masters may stand on different themes.
    const model::ThemeFonts& fonts = model::theme_of(deck, &master).fonts;
    master.textStyles.title = {theme_font_level(fonts, model::ThemeFontSlot::Major)};
    master.textStyles.body = {theme_font_level(fonts, model::ThemeFontSlot::Minor)};
    master.textStyles.other = master.textStyles.body;
  }
}

}  // namespace

// Replaces the document's deck by a new one with a single slide. What can be refused is checked
// before the document changes; after that, a failure to make the slide is treated as fatal, since
// there is no old deck to go back to.
DocResult<json::Object> create_deck(CoreDocument& document, const DeckNewParams& params) {
  const json::Value* title = given(params.title);
  const json::Value* theme_id = given(params.themeId);
  const catalogue::ThemeDesign* design = nullptr;
  if (theme_id != nullptr) {
    // A theme id of the wrong type or unknown to the catalogue is refused, while a title that is
    // not a string is quietly replaced by the default one.
    if (!theme_id->is_string()) return err(document_error("invalid-params", "themeId must be a string"));
    design = catalogue::find_theme_design(theme_id->as_string());
    if (design == nullptr) {
      return err(document_error("unknown-theme", fill("no theme {} in the built-in catalog", theme_id->as_string())));
    }
  }
  // Both ids are taken from the counter up front, so a spent counter refuses before anything changes.
  if (document.next_id >= UINT64_MAX - 1) {
    return err(document_error("invalid-params", "the document has used up its numbers for new ids"));
  }
  model::Deck deck;
  // Taken without a test for failure because the check above leaves numbers for both ids, the
  // deck's here and the first slide's later.
  deck.id = take_next_id(document, "deck").value();
  deck.title = title != nullptr && title->is_string() ? title->as_string() : "Presentation1";
  // A page of 16 to 9.
  deck.pageSize = model::PageSize{12192000, 6858000};
  deck.theme = catalogue::office_theme();
  deck.masters.push_back(catalogue::office_master());
  deck.layouts = catalogue::builtin_layouts();
  // What the new master and layouts pass on is what the reader reads of
  // their parts as a save writes them.
  read_designed_masters(deck);
  read_designed_layouts(deck);
  // The local deck is moved from here on, so what follows works on `document.deck`. The slide is
  // made after this because new_slide_from_layout reads the deck from the document.
  document.deck = std::move(deck);
  // An index of the element ids held for the deck replaced describes nothing now.
  if (ElementIndex* index = element_index_of(document)) index->clear();
  // The steps kept were made on the deck just replaced and cannot be applied to the new one. The
  // opened slides, media and package parts below go for the same reason.
  document.undo.clear();
  document.redo.clear();
  document.openedSlides.reset();
  document.media.clear();
  document.package_parts.clear();
  document.media_durations.clear();
  if (!document.deck) fatal("колода только что заведена");
  auto slide = new_slide_from_layout(document, "title");
  if (!slide.ok()) fatal("колода только что заведена");
  document.deck->slides.push_back(std::move(slide).value());
  name_theme_fonts(*document.deck);
  // Applied after the masters name their fonts by theme slot, and before the answer is made, so
  // the answer shows the deck with its design.
  if (design != nullptr) apply_design(*document.deck, *design);
  json::Object answer;
  answer.insert_or_assign("deck", deck_shown_value(document));
  return reply_with_rev(document.deck->rev, json::Value(std::move(answer)));
}

DocResult<json::Object> handle_slide_add(CoreDocument& document, const SlideAddParams& params) {
  const json::Value* after = given(params.after);
  const json::Value* layout_id = given(params.layoutId);
  const model::Deck& deck = open_deck(document);
  // Without `after` the slide goes to the end. With it, the position is one past the slide named:
  // after the slide at index 1, the new one stands at 2.
  size_t position = deck.slides.size();
  if (after != nullptr) {
    auto index = slide_index_of_value(deck, after);
    if (!index) return err(document_error("slide-not-found", fill("no slide {}", value_as_text(after))));
    position = *index + 1;
  }
  const model::Layout* layout = nullptr;
  // An explicit null counts as no choice, whereas a layout named but not found is an error.
  if (layout_id != nullptr && !layout_id->is_null()) {
    layout = model::layout_by_id(deck, value_as_text(layout_id));
    if (layout == nullptr) {
      return err(document_error("layout-not-found", fill("no layout {}", value_as_text(layout_id))));
    }
  } else {
    // With no layout named, the slide before lends its own unless that is a title-slide layout, so
    // a slide added after the opening one does not become a second title slide. Next comes the
    // first layout with just a title and a body, then the deck's first layout. A new slide at
    // position 0 skips the first choice.
    if (position > 0) {
      const model::Layout* previous = model::layout_by_id(deck, deck.slides[position - 1].layoutId);
      if (previous != nullptr && !is_title_slide_layout(*previous)) layout = previous;
    }
    if (layout == nullptr) {
      for (const auto& candidate : deck.layouts) {
        if (is_title_and_body(candidate)) {
          layout = &candidate;
          break;
        }
      }
    }
    if (layout == nullptr && !deck.layouts.empty()) layout = &deck.layouts.front();
    if (layout == nullptr) return err(document_error("layout-not-found", "the deck has no layouts"));
  }
  // Copied, so that the id does not depend on a pointer into the deck while the slide is built.
  std::string chosen = layout->id;
  auto built = new_slide_from_layout(document, chosen);
  if (!built.ok()) return err(std::move(built).error());
  // One constant record serves both the kept answer value and the change committed, so the report
  // can recognise the slide and reuse its value.
  auto slide = std::make_shared<const model::Slide>(std::move(built).value());
  // Has to come before the commit: the value kept here is what new_slide_value looks for.
  json::Value slide_value = answered_slide_value(document, slide);
  // The new slide joins the section of the slide it follows.
  const model::Deck& open = open_deck(document);
  Placement placement{slide->id, std::nullopt};
  // Read before the commit, while `position - 1` still indexes the list as it was. At position 0
  // there is no slide to follow and the anchor stays empty.
  if (position > 0) placement.anchor = open.slides[position - 1].id;
  uint64_t rev = commit_slide_list_change(document, DeckChange{change::InsertSlide{position, slide}}, {placement});
  json::Object answer;
  answer.insert_or_assign("slide", std::move(slide_value));
  answer.insert_or_assign("slideIds", slide_id_list_after_insert(document, position));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

DocResult<json::Object> handle_notes_set(CoreDocument& document, const NotesSetParams& params) {
  const json::Value* slide_id = given(params.slideId);
  const json::Value* notes = given(params.notes);
  const model::Deck& deck = open_deck(document);
  auto index = slide_index_of_value(deck, slide_id);
  if (!index) return err(document_error("slide-not-found", fill("no slide {}", value_as_text(slide_id))));
  // An empty string is accepted and leaves the slide with empty notes.
  if (notes == nullptr || !notes->is_string()) return err(document_error("invalid-params", "notes must be a string"));
  // The edit is made on a copy, and the deck's slide stays as it was until commit_slide_edit
  // receives the changed one.
  model::Slide edited = deck.slides[*index];
  edited.notes = notes->as_string();
  uint64_t rev = commit_slide_edit(document, *index, std::move(edited));
  json::Object answer;
  // Taken from the request, because the edited slide has been moved into the commit.
  answer.insert_or_assign("notes", json::Value(notes->as_string()));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

}  // namespace slides::document
