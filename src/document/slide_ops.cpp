#include "document/slide_ops.h"

#include <algorithm>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <unordered_map>

#include "base/format.h"
#include "document/grouping.h"
#include "document/history.h"
#include "document/binding.h"
#include "document/placeholder_ink.h"
#include "document/resolved_binding.h"
#include "document/run_level_flags.h"
#include "document/stated_looks.h"
#include "document/layout_keys.h"
#include "document/level_looks.h"
#include "document/paragraph_formats.h"
#include "document/request.h"
#include "document/section_edits.h"
#include "document/sections.h"
#include "document/shared.h"
#include "document/text_runs.h"
#include "model/deck_lookups.h"
#include "model/json_write.h"

namespace slides::document {

void register_slide_ops(OperationTable& table) {
  table.add<handle_slide_hide>("slide_hide");
  table.add<handle_slide_reset>("slide_reset");
  table.add<handle_slide_remove>("slide_remove");
}

DocResult<size_t> find_slide_index(const CoreDocument& document, const json::Value* value) {
  auto index = slide_index_of_value(open_deck(document), value);
  if (!index) return err(document_error("slide-not-found", fill("no slide {}", value_as_text(value))));
  return *index;
}

// ---- the slide list and what follows it ------------------------------------------

namespace {

bool holds(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::vector<model::Section> regroup_sections(const std::vector<model::Section>& sections,
                                             const std::vector<std::string>& order,
                                             const std::vector<Placement>& placements) {
  std::vector<model::Section> out;
  if (sections.empty()) return out;
  out.reserve(sections.size());
  for (const model::Section& section : sections) out.push_back(model::Section{section.id, section.name, {}});
  // With one section, every slide goes to it.
  if (sections.size() == 1) {
    out.front().slideIds = order;
    return out;
  }
  // The first section that holds each id, and the first placement of each.
  // The look-up is made again for every change of a long deck's slide list:
  // its entries come from one growing buffer, not one allocation each.
  size_t held = 0;
  for (const model::Section& section : sections) held += section.slideIds.size();
  std::pmr::monotonic_buffer_resource arena;
  std::pmr::unordered_map<std::string_view, size_t> holders(&arena);
  holders.reserve(held);
  for (size_t i = 0; i < sections.size(); ++i) {
    for (const std::string& id : sections[i].slideIds) holders.try_emplace(id, i);
  }
  std::pmr::unordered_map<std::string_view, const Placement*> placed(&arena);
  for (const Placement& placement : placements) placed.try_emplace(placement.slideId, &placement);
  auto holder_of = [&holders](const std::string& id) -> size_t {
    auto found = holders.find(id);
    return found != holders.end() ? found->second : 0;
  };
  for (const std::string& id : order) {
    auto found = placed.find(id);
    size_t target = 0;
    if (found == placed.end()) target = holder_of(id);
    else if (found->second->anchor) target = holder_of(*found->second->anchor);
    out[target].slideIds.push_back(id);
  }
  return out;
}

std::vector<model::CustomShow> filter_custom_shows(const std::vector<model::CustomShow>& shows,
                                                   const std::vector<std::string>& order) {
  std::vector<model::CustomShow> out;
  out.reserve(shows.size());
  for (const model::CustomShow& show : shows) {
    model::CustomShow kept{show.id, show.name, {}};
    for (const std::string& id : show.slideIds) {
      if (holds(order, id)) kept.slideIds.push_back(id);
    }
    out.push_back(std::move(kept));
  }
  return out;
}

namespace {

// The slide ids once the change is applied: worked out on the ids for one slide
// inserted or removed, on a copy of the slide list for other changes.
std::vector<std::string> order_after(const model::Deck& deck, const DeckChange& change) {
  std::vector<std::string> order = slide_ids_of(deck.slides);
  if (const auto* insert = std::get_if<change::InsertSlide>(&change.kind)) {
    if (insert->slide && insert->index <= order.size()) {
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(insert->index), insert->slide->id);
      return order;
    }
  } else if (const auto* remove = std::get_if<change::RemoveSlide>(&change.kind)) {
    if (remove->index < order.size()) {
      order.erase(order.begin() + static_cast<std::ptrdiff_t>(remove->index));
      return order;
    }
  }
  model::Deck scratch;
  scratch.slides = deck.slides;
  apply_change(change, scratch, true);
  return slide_ids_of(scratch.slides);
}

// Where the slide at `index` of the deck stands in the sections, found from
// the lengths of the sections: the section and the place in its list; none
// when that place does not hold the slide's id.
struct SectionPlace {
  size_t section = 0, at = 0;
};
std::optional<SectionPlace> section_place(const model::Deck& deck, size_t index) {
  if (index >= deck.slides.size()) return std::nullopt;
  size_t start = 0;
  for (size_t s = 0; s < deck.sections.size(); ++s) {
    const std::vector<std::string>& ids = deck.sections[s].slideIds;
    if (index - start < ids.size()) {
      if (ids[index - start] != deck.slides[index].id) return std::nullopt;
      return SectionPlace{s, index - start};
    }
    start += ids.size();
  }
  return std::nullopt;
}

using SectionEdits = std::vector<change::SectionSlidesEdit>;

// The edits of slides put in at `index`, each placed after the slide before
// them (or at the very start): they join that slide's section right after it.
std::optional<SectionEdits> inserted_edits(const model::Deck& deck, size_t index, std::vector<std::string> ids,
                                           const std::vector<Placement>& placements) {
  if (index > deck.slides.size() || ids.empty() || placements.size() != ids.size()) return std::nullopt;
  std::optional<std::string_view> anchor;
  if (index > 0) anchor = deck.slides[index - 1].id;
  for (size_t i = 0; i < ids.size(); ++i) {
    const Placement& placement = placements[i];
    if (placement.slideId != ids[i] || placement.anchor.has_value() != anchor.has_value() ||
        (anchor && *placement.anchor != *anchor)) {
      return std::nullopt;
    }
  }
  SectionPlace place;
  if (index > 0) {
    const std::optional<SectionPlace> before = section_place(deck, index - 1);
    if (!before) return std::nullopt;
    place = SectionPlace{before->section, before->at + 1};
  }
  const size_t length = deck.sections[place.section].slideIds.size();
  return SectionEdits{{place.section, length, place.at, {}, std::move(ids)}};
}

// The edits of one slide taken out of the list.
std::optional<SectionEdits> removed_edits(const model::Deck& deck, size_t index) {
  const std::optional<SectionPlace> place = section_place(deck, index);
  if (!place) return std::nullopt;
  const std::vector<std::string>& ids = deck.sections[place->section].slideIds;
  return SectionEdits{{place->section, ids.size(), place->at, {ids[place->at]}, {}}};
}

// The edits of the slide at `from` moved to `to`, placed by the slide that
// stood at `to`: it joins that slide's section, after it when it moved
// forward, before it when it moved back. Within one section a move is told
// as the regrouping tells it: a slide moved by one place forward or back is
// the first slide of the pair gone to its end.
std::optional<SectionEdits> moved_edits(const model::Deck& deck, size_t from, size_t to,
                                        const std::vector<Placement>& placements) {
  if (from == to) return placements.empty() ? std::optional<SectionEdits>(SectionEdits{}) : std::nullopt;
  if (from >= deck.slides.size() || to >= deck.slides.size() || placements.size() != 1 ||
      placements[0].slideId != deck.slides[from].id || placements[0].anchor != deck.slides[to].id) {
    return std::nullopt;
  }
  const std::optional<SectionPlace> leaving = section_place(deck, from);
  const std::optional<SectionPlace> anchor = section_place(deck, to);
  if (!leaving || !anchor) return std::nullopt;
  const std::string& id = deck.slides[from].id;
  const size_t left_length = deck.sections[leaving->section].slideIds.size();
  const size_t length = deck.sections[anchor->section].slideIds.size();
  if (leaving->section != anchor->section) {
    const size_t at = from < to ? anchor->at + 1 : anchor->at;
    change::SectionSlidesEdit out{leaving->section, left_length, leaving->at, {id}, {}};
    change::SectionSlidesEdit in{anchor->section, length, at, {}, {id}};
    if (from < to) return SectionEdits{std::move(out), std::move(in)};
    return SectionEdits{std::move(in), std::move(out)};
  }
  const size_t section = anchor->section;
  const std::vector<std::string>& ids = deck.sections[section].slideIds;
  size_t first = std::min(leaving->at, anchor->at);
  size_t last = std::max(leaving->at, anchor->at);
  if (from < to || last - first == 1) {
    return SectionEdits{{section, length, first, {ids[first]}, {}}, {section, length, last + 1, {}, {ids[first]}}};
  }
  return SectionEdits{{section, length, first, {}, {id}}, {section, length, last, {id}, {}}};
}

// The edits of the sections for a change that inserts, removes or moves
// slides, worked out on the runs of ids it changes alone, as the regrouping
// of every section would give them; none for another change, or when the
// sections do not hold the slide list in order where the change is, which
// the regrouping of every section then sorts out.
std::optional<SectionEdits> local_section_edits(const model::Deck& deck, const DeckChange& change,
                                                const std::vector<Placement>& placements) {
  // Sections that together hold as many ids as there are slides.
  size_t held = 0;
  for (const model::Section& section : deck.sections) held += section.slideIds.size();
  if (held != deck.slides.size()) return std::nullopt;
  if (const auto* insert = std::get_if<change::InsertSlide>(&change.kind)) {
    if (!insert->slide) return std::nullopt;
    return inserted_edits(deck, insert->index, {insert->slide->id}, placements);
  }
  if (const auto* inserts = std::get_if<change::InsertSlides>(&change.kind)) {
    std::vector<std::string> ids;
    ids.reserve(inserts->slides.size());
    for (const SlidePtr& slide : inserts->slides) {
      if (!slide) return std::nullopt;
      ids.push_back(slide->id);
    }
    return inserted_edits(deck, inserts->index, std::move(ids), placements);
  }
  if (const auto* remove = std::get_if<change::RemoveSlide>(&change.kind)) {
    if (!placements.empty()) return std::nullopt;
    return removed_edits(deck, remove->index);
  }
  if (const auto* move = std::get_if<change::MoveSlide>(&change.kind)) {
    return moved_edits(deck, move->from, move->to, placements);
  }
  return std::nullopt;
}

}  // namespace

uint64_t commit_slide_list_change(CoreDocument& document, DeckChange change, const std::vector<Placement>& placements) {
  const model::Deck& deck = open_deck(document);
  // Without sections or custom shows there is nothing to keep in step with the new order.
  if (deck.sections.empty() && deck.customShows.empty()) return commit_change(document, std::move(change));
  // The whole new order only where the change's own places do not tell it.
  std::optional<std::vector<std::string>> order;
  if (!deck.customShows.empty()) order = order_after(deck, change);
  if (!deck.sections.empty()) {
    std::optional<SectionEdits> edits = local_section_edits(deck, change, placements);
    if (!edits) {
      if (!order) order = order_after(deck, change);
      edits = section_slide_edits(deck.sections, regroup_sections(deck.sections, *order, placements));
    }
    auto inner = std::make_shared<const DeckChange>(std::move(change));
    change = DeckChange{change::SetSections{std::move(inner), deck.sections.size(), std::move(*edits)}};
  }
  if (deck.customShows.empty()) return commit_change(document, std::move(change));
  std::vector<model::CustomShow> shows = filter_custom_shows(deck.customShows, *order);
  if (shows == deck.customShows) return commit_change(document, std::move(change));
  change::Batch batch;
  batch.changes.push_back(std::move(change));
  batch.changes.push_back(DeckChange{change::SetCustomShows{deck.customShows, std::move(shows)}});
  return commit_change(document, DeckChange{std::move(batch)});
}

// ---- slide_hide and slide_remove ----------------------------------------------------

DocResult<json::Object> handle_slide_hide(CoreDocument& document, const SlideHideParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  const json::Value* hidden = given(params.hidden);
  if (hidden == nullptr || !hidden->is_bool()) {
    return err(document_error("hidden-not-a-boolean", "hidden must be true or false"));
  }
  const model::Deck& deck = open_deck(document);
  const model::Slide& slide = deck.slides[index.value()];
  uint64_t rev = deck.rev;
  if (slide.hidden != hidden->as_bool()) {
    model::Slide edited = slide;
    edited.hidden = hidden->as_bool();
    rev = commit_slide_edit(document, index.value(), std::move(edited));
  }
  json::Object answer;
  answer.insert_or_assign("slide", model::to_json(open_deck(document).slides[index.value()]));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

DocResult<json::Object> handle_slide_remove(CoreDocument& document, const SlideRemoveParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  const model::Deck& deck = open_deck(document);
  if (deck.slides.size() == 1) return err(document_error("last-slide", "a deck keeps at least one slide"));
  auto removed = std::make_shared<const model::Slide>(deck.slides[index.value()]);
  uint64_t rev = commit_slide_list_change(document, DeckChange{change::RemoveSlide{index.value(), std::move(removed)}}, {});
  json::Object answer;
  answer.insert_or_assign("slideIds", model::to_json(document_slide_ids(document)));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// ---- slide_reset ----------------------------------------------------------------------

namespace {

using model::PlaceholderKind;

// The runs with nothing but their text, link and field.
std::vector<model::TextRun> bare_runs(const std::string& text, const std::vector<model::TextRun>& runs) {
  std::vector<model::TextRun> out;
  out.reserve(runs.size());
  for (const model::TextRun& run : runs) {
    model::TextRun bare{run.text};
    bare.link = run.link;
    bare.field = run.field;
    out.push_back(std::move(bare));
  }
  return normalize_runs(text, std::move(out));
}

// The paragraph formats with nothing but their level.
std::vector<model::ParagraphFormat> bare_paragraphs(const std::string& text,
                                                    const std::vector<model::ParagraphFormat>& formats) {
  std::vector<model::ParagraphFormat> out(formats.size());
  for (size_t i = 0; i < formats.size(); ++i) out[i].level = formats[i].level;
  return normalize_paragraph_formats(text, out);
}

// The run size a list level below the first inherits on a layout placeholder:
// the layout placeholder's level, its master placeholder's, the master's text
// style's; none for the first level, whose size is the element's own.
std::optional<double> level_run_size(const LevelLists& lists, uint8_t level) {
  if (level == 0) return std::nullopt;
  for (const std::vector<model::LevelStyle>* list : lists.bound()) {
    for (const model::LevelStyle& each : *list) {
      if (each.level == level && each.size) return each.size;
    }
  }
  return std::nullopt;
}

// The runs with the size of each paragraph's list level stated where it
// differs from the element's, the paragraph break going with its paragraph,
// as the text reads back from a package.
std::vector<model::TextRun> with_level_sizes(const ResolvedBinding& at, const model::TextElement& element) {
  const LevelLists lists = binding_level_lists(at);
  std::vector<model::TextRun> out;
  size_t paragraph = 0;
  for (const model::TextRun& run : runs_of_text(element.text, element.runs)) {
    for (size_t at = 0; at < run.text.size();) {
      const size_t end = std::min(run.text.find('\n', at), run.text.size() - 1) + 1;
      model::TextRun piece = run;
      piece.text = run.text.substr(at, end - at);
      const uint8_t level = paragraph < element.paragraphs.size() ? element.paragraphs[paragraph].level : 0;
      const std::optional<double> size = level_run_size(lists, level);
      if (!piece.size && size && *size != element.style.fontSize) piece.size = size;
      if (piece.text.back() == '\n') ++paragraph;
      out.push_back(std::move(piece));
      at = end;
    }
  }
  return normalize_runs(element.text, std::move(out));
}

// The element a slide placeholder becomes when its slide is reset, or none when it stays as it is.
std::optional<model::Element> reset_placeholder(const model::Deck& deck, const model::Slide& slide,
                                                const std::vector<PlaceholderKey>& keys, std::vector<uint32_t>& used,
                                                const model::TextElement& old) {
  const std::string& layout_id = slide.layoutId;
  const PlaceholderKind kind = *old.placeholder;
  uint32_t idx = 0;
  if (is_matched_kind(kind)) {
    auto key = match_layout_placeholder(keys, used, kind, old.placeholderIdx);
    if (!key) return std::nullopt;
    idx = key->idx;
  } else {
    idx = kind == PlaceholderKind::Date ? 10 : kind == PlaceholderKind::Footer ? 11 : 12;
  }
  auto built = new_placeholder_element(deck, layout_id, idx, kind, old.id, old.text);
  if (!built) return std::nullopt;
  auto* element = std::get_if<model::TextElement>(&*built);
  if (element == nullptr) return std::nullopt;
  element->link = old.link;
  // The style reference its shape keeps names the font a read gives it,
  // ahead of the layout's.
  if (const std::optional<model::ThemeFontSlot> slot = std::as_const(old.provenance)->stated.referenceFont) {
    element->provenance->stated.referenceFont = slot;
    element->style.fontFamily = *referenced_font(deck, layout_id, *element);
  }
  element->runs = bare_runs(old.text, old.runs);
  element->paragraphs = bare_paragraphs(old.text, old.paragraphs);
  const ResolvedBinding at = resolve_binding(deck, PlaceholderRef{layout_id, idx, kind});
  show_level_directions(*element, binding_right_to_left(at));
  show_level_aligns(*element, binding_level_aligns(at));
  element->runs = with_level_sizes(at, *element);
  follow_slide_color_map(*element, deck, layout_id, slide.colorMap);
  // What the levels of a master a read worked out draw; the sizes of a
  // deck's records' levels otherwise.
  if (at.master != nullptr && at.master->provenance->textStyleLooks.source != nullptr) {
    show_level_looks(*element, deck, layout_id, slide.colorMap);
  } else {
    show_level_opacity(*element, deck, layout_id, slide.colorMap);
  }
  pin_level_flags(*element, binding_flags(at));
  // Runs that all show one colour their levels draw show it as the text's,
  // as a read of the saved slide does.
  show_runs_color_in_style(*element, false);
  return built;
}

// The slide's elements with its placeholders reset to its layout, and the
// layout's missing placeholders added at the end.
DocResult<std::vector<model::Element>> reset_elements(CoreDocument& document, const model::Slide& slide) {
  const model::Deck& deck = open_deck(document);
  const model::Layout* layout = model::layout_by_id(deck, slide.layoutId);
  const std::vector<PlaceholderKey> keys = layout ? collect_placeholder_keys(layout->placeholders)
                                                  : std::vector<PlaceholderKey>{};
  std::vector<uint32_t> used;
  std::vector<model::Element> out;
  out.reserve(slide.elements.size());
  for (const model::Element& element : slide.elements) {
    const auto* text = std::get_if<model::TextElement>(&element);
    std::optional<model::Element> reset;
    if (text != nullptr && text->placeholder) reset = reset_placeholder(deck, slide, keys, used, *text);
    out.push_back(reset ? std::move(*reset) : element);
  }
  for (const PlaceholderKey& key : keys) {
    if (std::find(used.begin(), used.end(), key.idx) != used.end()) continue;
    // Built before the id is taken, so that a layout without a box uses up no number.
    auto added = new_placeholder_element(deck, slide.layoutId, key.idx, key.kind, std::string(), std::string());
    if (!added) continue;
    if (auto* text = std::get_if<model::TextElement>(&*added)) {
      follow_slide_color_map(*text, deck, slide.layoutId, slide.colorMap);
      pin_level_flags(*text, deck, PlaceholderRef{slide.layoutId, key.idx, key.kind});
    }
    auto id = new_element_id(document, slide.id, false);
    if (!id.ok()) return err(std::move(id).error());
    model::element_id(*added) = std::move(id).value();
    out.push_back(std::move(*added));
  }
  return out;
}

}  // namespace

DocResult<json::Object> handle_slide_reset(CoreDocument& document, const SlideResetParams& params) {
  static constexpr std::string_view kNames = "slideIds must be a non-empty list of names";
  const json::Value* ids = given(params.slideIds);
  if (ids == nullptr || !ids->is_array() || ids->as_array().empty()) {
    return err(document_error("invalid-params", std::string(kNames)));
  }
  const json::Array& list = ids->as_array();
  if (!std::all_of(list.begin(), list.end(), [](const json::Value& v) { return v.is_string(); })) {
    return err(document_error("invalid-params", std::string(kNames)));
  }
  const model::Deck& deck = open_deck(document);
  std::vector<std::string> named;
  for (const json::Value& id : list) {
    if (!slide_index_of_value(deck, &id)) {
      return err(document_error("slide-not-found", fill("no slide {}", id.as_string())));
    }
    named.push_back(id.as_string());
  }
  // New placeholders take element numbers; a refusal half-way gives them back.
  const std::map<std::string, uint64_t> counters = document.element_counters;
  std::vector<SlidePtr> before, after;
  std::vector<std::string> changed;
  for (const model::Slide& slide : deck.slides) {
    auto old = std::make_shared<const model::Slide>(slide);
    before.push_back(old);
    if (!holds(named, slide.id)) {
      after.push_back(std::move(old));
      continue;
    }
    auto elements = reset_elements(document, slide);
    if (!elements.ok()) {
      document.element_counters = counters;
      return err(std::move(elements).error());
    }
    if (elements.value() == slide.elements) {
      after.push_back(std::move(old));
      continue;
    }
    model::Slide edited = slide;
    edited.elements = std::move(elements).value();
    after.push_back(std::make_shared<const model::Slide>(std::move(edited)));
    changed.push_back(slide.id);
  }
  uint64_t rev = deck.rev;
  if (!changed.empty()) {
    rev = commit_change(document, DeckChange{change::ReplaceSlideList{std::move(before), std::move(after)}});
  }
  json::Object answer;
  answer.insert_or_assign("slideIds", model::to_json(changed));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

}  // namespace slides::document
