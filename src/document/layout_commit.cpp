#include "document/layout_commit.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/color_maps.h"
#include "document/designed_parts.h"
#include "document/follow.h"
#include "document/history.h"
#include "document/binding.h"
#include "document/passed_on_look.h"
#include "document/placeholder_boxes.h"
#include "document/resolved_style.h"
#include "document/run_level_flags.h"
#include "document/stated_looks.h"
#include "document/level_looks.h"
#include "document/paragraph_formats.h"
#include "document/shared.h"
#include "model/deck_lookups.h"

namespace slides::document {

namespace {

bool is_content_kind(model::PlaceholderKind kind) {
  using K = model::PlaceholderKind;
  return kind == K::Title || kind == K::Subtitle || kind == K::Body || kind == K::Picture;
}

const model::Placeholder* same_placeholder(const std::vector<model::Placeholder>& list, const model::Placeholder& p) {
  for (const model::Placeholder& each : list) {
    if (each.idx == p.idx && each.kind == p.kind) return &each;
  }
  return nullptr;
}

// What of a layout's own first list level outweighs its master's: a size or
// an alignment it states.
struct OwnLevel {
  bool size = false;
  bool align = false;
};

OwnLevel own_level(const std::vector<model::LevelStyle>& levels) {
  const std::optional<model::LevelStyle> level = first_level_style(levels);
  return {level && level->size, level && level->align};
}

using LooksSource = std::shared_ptr<const model::KindLooksSource>;

// The changes of one master placeholder, from `was` to `now`, reach the
// fields of the layout placeholders bound to it that state none of their own:
// wherever one still shows the old size, alignment or anchor (a read layout
// shows the size and alignment it inherits), it shows the new value. What a
// layout placeholder states stays, as its part keeps stating it: what its
// read part or an edit gave it, or its own first list level states. The
// reader then works out again what they pass on (rederive_layouts), as it
// does for the shapes a layout's list leaves out: their markup is saved as it
// was read, so what they pass on is what a read of it over the edited master
// gives.
void pass_on_to_layouts(model::Deck& deck, const model::Master& master, const model::Placeholder& now,
                        const model::Placeholder& was) {
  for (model::Layout& layout : deck.layouts) {
    if (layout.masterId != master.id) continue;
    for (model::Placeholder& placeholder : layout.placeholders) {
      if (!placeholder.kind || master_placeholder_of_kind(master, *placeholder.kind) != &now) continue;
      const OwnLevel level = own_level(placeholder.levels);
      const model::PlaceholderProvenance& stated = *std::as_const(placeholder.provenance);
      if (!level.size && !stated.sizeStated) follow_change(placeholder.fontSize, was.fontSize, now.fontSize);
      if (!level.align && !stated.alignStated) follow_change(placeholder.align, was.align, now.align);
      if (!stated.anchorStated) follow_change(placeholder.anchor, was.anchor, now.anchor);
    }
  }
}

bool settings_differ(const model::Placeholder& a, const model::Placeholder& b) {
  return a.fontSize != b.fontSize || a.align != b.align || a.anchor != b.anchor;
}

// Whether the placeholder changed in what its part states that the looks it
// passes on are worked out from: its size, alignment, anchor or box.
bool restated(const model::Placeholder& was, const model::Placeholder& now) {
  return settings_differ(was, now) || was.transform != now.transform;
}

// The sources of parts' looks as they were, each with the source the reader
// works the part's looks out from now.
class RenewedSources {
 public:
  // The renewed source of `was`: first asked, `was` over the renewed
  // sources of its master (`masters`, none for a master's own).
  LooksSource& of(const LooksSource& was, const RenewedSources* masters) {
    for (auto& [old, now] : entries_) {
      if (old == was.get()) return now;
    }
    LooksSource now = was;
    if (masters != nullptr) {
      for (const auto& [old, master] : masters->entries_) {
        if (master.get() == old) continue;
        if (LooksSource over = was->over_master(*old, *master)) {
          now = std::move(over);
          break;
        }
      }
    }
    return entries_.emplace_back(was.get(), std::move(now)).second;
  }
  // The renewed source of `was` where it was asked for; else `was`.
  const LooksSource& renewed(const LooksSource& was) const {
    for (const auto& [old, now] : entries_) {
      if (old == was.get()) return now;
    }
    return was;
  }
  bool changed() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& entry) { return entry.first != entry.second.get(); });
  }

 private:
  std::vector<std::pair<const model::KindLooksSource*, LooksSource>> entries_;
};

// The looks a part's placeholders pass on, where the reader works them out,
// worked out again by the reader: over the master's renewed sources
// (`masters`) and with each size, alignment, anchor and box that differs from
// the same placeholder of `before` stated in the part, as the saved part
// states them. A placeholder that passes on other looks than its source
// gives takes the source's; one without a source is left alone.
RenewedSources rederive_part(std::vector<model::Placeholder>& placeholders, const std::vector<model::Placeholder>& before,
                             const RenewedSources* masters) {
  RenewedSources out;
  std::vector<model::Placeholder*> as_read;
  for (model::Placeholder& placeholder : placeholders) {
    if (!placeholder.provenance->passedOn || !placeholder.provenance->passedOnAs.source) continue;
    as_read.push_back(&placeholder);
    const model::PassedOnAs& as = placeholder.provenance->passedOnAs;
    LooksSource& now = out.of(as.source, masters);
    const model::Placeholder* was = same_placeholder(before, placeholder);
    if (was == nullptr || !restated(*was, placeholder)) continue;
    if (LooksSource again = now->restated(as.index, *was, placeholder)) now = std::move(again);
  }
  for (model::Placeholder* placeholder : as_read) {
    model::PassedOnAs& as = placeholder->provenance->passedOnAs;
    as.source = out.renewed(as.source);
    placeholder->provenance->passedOn = as.source->own_look(as.index);
  }
  return out;
}

// Whether the placeholder changed from the same one of `before` in what its
// part states.
bool restated_since(const std::vector<model::Placeholder>& before, const model::Placeholder& placeholder) {
  const model::Placeholder* was = same_placeholder(before, placeholder);
  return was != nullptr && restated(*was, placeholder);
}

bool any_restated(const std::vector<model::Placeholder>& placeholders, const std::vector<model::Placeholder>& before) {
  return std::any_of(placeholders.begin(), placeholders.end(),
                     [&](const model::Placeholder& placeholder) { return restated_since(before, placeholder); });
}

using MasterRenewals = std::vector<std::pair<std::string, RenewedSources>>;

// The masters' looks worked out again where their placeholders changed
// (rederive_part); answers each master's renewed sources by id.
MasterRenewals rederive_masters(model::Deck& deck, const model::Deck& before) {
  MasterRenewals out;
  for (model::Master& master : deck.masters) {
    const model::Master* old = model::master_by_id(before, master.id);
    if (old == nullptr || master_made_by_design(master) || !any_restated(master.placeholders, old->placeholders)) {
      continue;
    }
    RenewedSources renewed = rederive_part(master.placeholders, old->placeholders, nullptr);
    if (!renewed.changed()) continue;
    // What its text styles pass on shares its placeholders' source.
    model::TextStyleLooks& styles = master.provenance->textStyleLooks;
    if (styles.source) styles.source = renewed.renewed(styles.source);
    out.emplace_back(master.id, std::move(renewed));
  }
  return out;
}

const RenewedSources* renewals_of(const MasterRenewals& masters, std::string_view master_id) {
  const auto found =
      std::find_if(masters.begin(), masters.end(), [&](const auto& entry) { return entry.first == master_id; });
  return found != masters.end() ? &found->second : nullptr;
}

// A layout a design moved from one master whose looks the reader works out
// to another: the sources of the master it left and of the one it is on.
struct MovedLayout {
  std::string id;
  LooksSource from;
  LooksSource to;
};

using MovedLayouts = std::vector<MovedLayout>;

// The layouts whose looks the reader works out again: those still on the
// master they were read under, whose looks the reader works out as well (as
// read, or worked out again after its edit), and those a design moved from
// one such master to another (`moved`), whose parts the reader reads over
// the master they are on.
std::vector<std::string> reader_layouts(const model::Deck& deck, const model::Deck& before,
                                        const MasterRenewals& masters, MovedLayouts& moved) {
  std::vector<std::string> out;
  for (const model::Layout& layout : deck.layouts) {
    const model::Layout* old = model::layout_by_id(before, layout.id);
    if (old == nullptr) continue;
    if (old->masterId != layout.masterId) {
      const model::Master* left = model::master_by_id(before, old->masterId);
      const model::Master* now_master = model::master_by_id(deck, layout.masterId);
      if (left == nullptr || now_master == nullptr) continue;
      const LooksSource& from = left->provenance->textStyleLooks.source;
      const LooksSource& to = now_master->provenance->textStyleLooks.source;
      if (!from || !to) continue;
      moved.push_back({layout.id, from, to});
      out.push_back(layout.id);
      continue;
    }
    const model::Master* was_master = model::master_by_id(before, layout.masterId);
    const model::Master* now_master = model::master_by_id(deck, layout.masterId);
    if (was_master == nullptr || now_master == nullptr) continue;
    const RenewedSources* over = renewals_of(masters, layout.masterId);
    if (over == nullptr && any_restated(now_master->placeholders, was_master->placeholders)) continue;
    const LooksSource& read_source = was_master->provenance->textStyleLooks.source;
    const LooksSource& expected = over != nullptr && read_source ? over->renewed(read_source) : read_source;
    if (now_master->provenance->textStyleLooks.source != expected) continue;
    out.push_back(layout.id);
  }
  return out;
}

// A layout a design moved onto another master passes on what the reader
// reads of its part over the master it is on (`moved_onto`), the shapes its
// list leaves out with it.
void move_onto_master(model::Layout& layout, const MovedLayout& move) {
  std::vector<std::pair<const model::KindLooksSource*, LooksSource>> done;
  const auto onto = [&](const LooksSource& was) -> LooksSource {
    for (const auto& [old, now] : done) {
      if (old == was.get()) return now;
    }
    LooksSource now = was->moved_onto(*move.from, *move.to);
    return done.emplace_back(was.get(), now ? std::move(now) : was).second;
  };
  for (model::Placeholder& placeholder : layout.placeholders) {
    if (!passes_on_its_source_look(placeholder)) continue;
    model::PassedOnAs& as = placeholder.provenance->passedOnAs;
    as.source = onto(as.source);
    placeholder.provenance->passedOn = as.source->own_look(as.index);
  }
  for (model::HeldPlaceholder& held : layout.provenance->held) {
    model::PassedOnAs& as = held.passedOnAs;
    if (as.source) as.source = onto(as.source);
  }
}

// The looks of those layouts worked out again over their masters' renewed
// sources and where their placeholders changed; what the shapes their lists
// leave out pass on with them.
void rederive_layouts(model::Deck& deck, const model::Deck& before, const MasterRenewals& masters,
                      const std::vector<std::string>& layouts, const MovedLayouts& moved) {
  for (model::Layout& layout : deck.layouts) {
    if (std::find(layouts.begin(), layouts.end(), layout.id) == layouts.end()) continue;
    const model::Layout* old = model::layout_by_id(before, layout.id);
    const auto move = std::find_if(moved.begin(), moved.end(), [&](const MovedLayout& m) { return m.id == layout.id; });
    if (move != moved.end()) {
      move_onto_master(layout, *move);
      if (any_restated(layout.placeholders, old->placeholders)) {
        rederive_part(layout.placeholders, old->placeholders, nullptr);
      }
      continue;
    }
    const RenewedSources* over = renewals_of(masters, layout.masterId);
    if (over == nullptr && !any_restated(layout.placeholders, old->placeholders)) continue;
    RenewedSources renewed = rederive_part(layout.placeholders, old->placeholders, over);
    for (model::HeldPlaceholder& held : layout.provenance->held) {
      model::PassedOnAs& as = held.passedOnAs;
      if (as.source) as.source = renewed.of(as.source, over);
    }
  }
}

// The layouts a design did not make on a master a design made, once that
// master is read again (read_designed_masters): what they pass on the reader
// works out again over the master as it now reads, with each size,
// alignment, anchor and box that changed in their parts stated, as for the
// layouts of any other master; what the shapes their lists leave out pass on
// with them. Those read again whole (`designed`) are left alone.
void rederive_over_designed_masters(model::Deck& deck, const model::Deck& before,
                                    const std::vector<std::string>& designed) {
  for (const model::Master& master : deck.masters) {
    const model::Master* old = model::master_by_id(before, master.id);
    if (old == nullptr || !master_made_by_design(master)) continue;
    const LooksSource& was = old->provenance->textStyleLooks.source;
    const LooksSource& now = master.provenance->textStyleLooks.source;
    if (!was || !now || was == now) continue;
    RenewedSources over;
    over.of(was, nullptr) = now;
    for (model::Layout& layout : deck.layouts) {
      const model::Layout* old_layout = model::layout_by_id(before, layout.id);
      if (layout.masterId != master.id || old_layout == nullptr || old_layout->masterId != master.id ||
          std::find(designed.begin(), designed.end(), layout.id) != designed.end()) {
        continue;
      }
      RenewedSources renewed = rederive_part(layout.placeholders, old_layout->placeholders, &over);
      for (model::HeldPlaceholder& held : layout.provenance->held) {
        if (held.passedOnAs.source) held.passedOnAs.source = renewed.of(held.passedOnAs.source, &over);
      }
    }
  }
}

}  // namespace

void rederive_layout_looks(model::Layout& layout, const std::vector<model::Placeholder>& before) {
  RenewedSources renewed = rederive_part(layout.placeholders, before, nullptr);
  for (model::HeldPlaceholder& held : layout.provenance->held) {
    if (held.passedOnAs.source) held.passedOnAs.source = renewed.renewed(held.passedOnAs.source);
  }
}

void reinherit_placeholder(model::TextElement& element, const model::Deck& old_deck, std::string_view old_layout,
                           const model::Deck& new_deck, std::string_view new_layout,
                           const std::optional<model::ColorMapping>& slide_map) {
  const PlaceholderRef old_ref{old_layout, element.placeholderIdx.value_or(kNoIdx), *element.placeholder};
  reinherit_placeholder(element, binding_look(old_deck, old_ref, slide_map),
                        model::theme_of_layout(old_deck, old_layout),
                        catalogue::effective_color_map(old_deck, old_layout, slide_map), new_deck, new_layout, slide_map);
}

void reinherit_placeholder(model::TextElement& element, const BindingLook& old_binding, const model::Theme& was_theme,
                           const model::ColorMapping& was_mapping, const model::Deck& new_deck,
                           std::string_view new_layout, const std::optional<model::ColorMapping>& slide_map) {
  const model::PlaceholderKind kind = *element.placeholder;
  const uint32_t idx = element.placeholderIdx.value_or(kNoIdx);
  const PlaceholderRef new_ref{new_layout, idx, kind};
  // What the new binding gives, asked once, as the old binding's was.
  const BindingLook new_binding = binding_look(new_deck, new_ref, slide_map);
  const model::Transform box_before = element.transform;
  if (element.inherited) {
    if (new_binding.box) element.transform = *new_binding.box;
    if (!new_binding.answered && is_content_kind(kind)) element.inherited = false;
    // Bound to nothing that gives it a box, it keeps the one it has as its
    // own: a read finds it stated on the slide.
    if (!new_binding.placed && !new_binding.ambiguous) element.inherited = false;
  }
  // What the element states of its style stays, and so does what it shows
  // other than the old binding gave; the rest is what the new binding gives.
  const model::TextStyle& was = old_binding.style;
  const model::TextStyle& now = new_binding.style;
  const model::TextStyle before = element.style;
  const model::StatedLooks stated = stated_looks(element);
  const bool looks_as_read = shows_stated_run_looks_as_read(element);
  // Edited since the read, what its runs still show by value of what their
  // markup states is taken before the new binding moves the style.
  const StatedRunValues run_values = looks_as_read ? StatedRunValues{} : stated_run_values(element);
  model::TextStyle& style = element.style;
  if (style.fontFamily == was.fontFamily) {
    style.fontFamily = keep_own_font_family(new_deck, element, new_layout, now.fontFamily);
  }
  // The colour's theme link goes with the colour, as the slide's colour map
  // shows both.
  if (style.color == was.color || old_binding.ink == style.color) {
    keep_own_style_color_link(new_deck, element, new_ref, now, slide_map, style);
  }
  follow_letter_looks(style, before, was, now, stated, !element.text.empty());
  // So do the flags a read pins on its runs, and the sizes, typefaces and
  // colours they show of what their levels draw.
  rebase_pinned_run_flags(element, before, old_binding.levelFlags, new_binding.levelFlags);
  if (!(old_binding.levelLooks == new_binding.levelLooks) || !(before == element.style)) {
    follow_level_looks(
        element,
        shown_level_looks(element_level_looks(element, old_binding.levelLooks, was_theme, was_mapping), element,
                          before),
        shown_level_looks(element_level_looks(element, new_binding.levelLooks, new_deck, new_layout, slide_map),
                          element, element.style),
        before);
  }
  // A size runs stated, which the style showed, stays theirs.
  if (looks_as_read) {
    keep_stated_run_looks(element, &model::theme_of_layout(new_deck, new_layout).fonts);
  } else {
    keep_stated_run_values(element, run_values);
  }
  pin_recoloured_paragraph_end(element, before, new_deck, new_ref);
  // Body properties, geometry and fill it does not state follow the new
  // binding.
  element.body = rebased_body(element.body, old_binding.passedOn, new_binding.passedOn, stated);
  rebase_visual(element, old_binding.passedOn, new_binding.passedOn, stated);
  // A preset geometry it states is drawn for the box it now inherits, as a
  // read of its part draws it.
  if (stated.frameKnown && stated.has(model::TextLook::Drawn) && !(element.transform == box_before)) {
    refit_preset_outline(element);
  }
  const model::ParagraphAlign align_before = element.align;
  follow_unstated(element.align, old_binding.align, new_binding.align, stated.has(model::TextLook::Align));
  follow_unstated(element.anchor, old_binding.anchor, new_binding.anchor, stated.has(model::TextLook::Anchor));
  hoist_element_paragraph_align(element);
  // The alignments its deeper paragraphs showed of their levels follow them.
  follow_level_aligns(element, align_before, element_level_aligns(element, old_binding.levelAligns),
                      element_level_aligns(element, new_binding.levelAligns));
  // So do the directions its paragraphs showed of their levels.
  follow_level_directions(element, element_right_to_left(element, old_binding.rightToLeft),
                          element_right_to_left(element, new_binding.rightToLeft));
}

void follow_master_placeholders(model::Deck& deck, const model::Deck& before) {
  // The reader works out again what the masters' placeholders pass on, then
  // the layouts' fields follow them, then the reader works out the layouts'.
  const MasterRenewals masters = rederive_masters(deck, before);
  MovedLayouts moved;
  const std::vector<std::string> by_reader = reader_layouts(deck, before, masters, moved);
  bool designed_restated = false;
  for (model::Master& master : deck.masters) {
    const model::Master* old = model::master_by_id(before, master.id);
    if (old == nullptr) continue;
    // A master a design made is written whole from its record: the reader
    // reads its part again, and its layouts' over it, once the rest follow.
    if (master_made_by_design(master)) {
      designed_restated = designed_restated || any_restated(master.placeholders, old->placeholders);
      continue;
    }
    for (model::Placeholder& placeholder : master.placeholders) {
      const model::Placeholder* was = same_placeholder(old->placeholders, placeholder);
      std::optional<model::PassedOnLook>& look = placeholder.provenance->passedOn;
      if (was == nullptr || !look || !settings_differ(*was, placeholder)) continue;
      pass_on_to_layouts(deck, master, placeholder, *was);
    }
  }
  rederive_layouts(deck, before, masters, by_reader, moved);
  // So is a layout on such a master.
  for (const model::Layout& layout : deck.layouts) {
    const model::Master* master = model::master_by_id(deck, layout.masterId);
    const model::Layout* old = model::layout_by_id(before, layout.id);
    if (master != nullptr && old != nullptr && master_made_by_design(*master) &&
        any_restated(layout.placeholders, old->placeholders)) {
      designed_restated = true;
    }
  }
  if (designed_restated) {
    read_designed_masters(deck);
    rederive_over_designed_masters(deck, before, read_designed_layouts(deck, true));
  }
}

model::SlideList reinherit_slide_placeholders(const model::Deck& old_deck,
                                                       const model::SlideList& new_slides,
                                                       const model::Deck& new_deck) {
  const size_t count = std::min(old_deck.slides.size(), new_slides.size());
  model::SlideList out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    model::Slide slide = old_deck.slides[i];
    const std::string& new_layout = new_slides[i].layoutId;
    for (model::Element& element : slide.elements) {
      auto* text = std::get_if<model::TextElement>(&element);
      if (text != nullptr && text->placeholder) {
        reinherit_placeholder(*text, old_deck, slide.layoutId, new_deck, new_layout, slide.colorMap);
      }
    }
    slide.layoutId = new_layout;
    out.push_back(std::move(slide));
  }
  return out;
}

model::SlideList refresh_placeholder_boxes(const model::SlideList& slides, const model::Deck& deck) {
  model::SlideList out = slides;
  for (model::Slide& slide : out) {
    for (model::Element& element : slide.elements) {
      auto* text = std::get_if<model::TextElement>(&element);
      if (text == nullptr || !text->placeholder || !text->inherited) continue;
      const uint32_t idx = text->placeholderIdx.value_or(kNoIdx);
      if (auto box = inherited_placeholder_box(deck, slide.layoutId, idx, *text->placeholder)) text->transform = *box;
    }
  }
  return out;
}

namespace {

// The layouts state a change of the history leaves, the newest of a batch's.
const LayoutsState* layouts_state_left(const DeckChange& change) {
  if (const auto* set = std::get_if<change::SetLayoutsState>(&change.kind)) return set->after.get();
  if (const auto* batch = std::get_if<change::Batch>(&change.kind)) {
    for (auto step = batch->changes.rbegin(); step != batch->changes.rend(); ++step) {
      if (const LayoutsState* left = layouts_state_left(*step)) return left;
    }
  }
  return nullptr;
}

}  // namespace

const LayoutsState* newest_layouts_state(const CoreDocument& document) {
  for (auto entry = document.undo.rbegin(); entry != document.undo.rend(); ++entry) {
    if (const LayoutsState* left = layouts_state_left(entry->change)) return left;
  }
  return nullptr;
}

DeckChange layouts_change(const model::Deck& before, const model::Deck& after, const LayoutsState* held) {
  auto old_state = std::make_shared<const LayoutsState>(capture_layouts_state(before, held));
  auto new_state = std::make_shared<const LayoutsState>(capture_layouts_state(after, old_state.get()));
  return DeckChange{change::SetLayoutsState{std::move(old_state), std::move(new_state)}};
}

DeckChange layouts_change(const model::Deck& before, model::Deck&& after, const LayoutsState* held) {
  auto old_state = std::make_shared<const LayoutsState>(capture_layouts_state(before, held));
  auto new_state = std::make_shared<const LayoutsState>(capture_layouts_state(std::move(after), old_state.get()));
  return DeckChange{change::SetLayoutsState{std::move(old_state), std::move(new_state)}};
}

uint64_t commit_layouts_edit(CoreDocument& document, std::optional<std::vector<model::Layout>> layouts,
                             std::optional<std::vector<model::Master>> masters) {
  const model::Deck& deck = open_deck(document);
  model::Deck edited;
  edited.pageSize = deck.pageSize;
  edited.theme = deck.theme;
  edited.masterThemes = deck.masterThemes;
  // The presentation's default text style, which the levels of every
  // placeholder draw beneath their bindings'.
  edited.provenance = deck.provenance;
  edited.layouts = layouts ? std::move(*layouts) : deck.layouts;
  edited.masters = masters ? std::move(*masters) : deck.masters;
  follow_master_placeholders(edited, deck);
  edited.slides = reinherit_slide_placeholders(deck, deck.slides, edited);
  return commit_change(document, layouts_change(deck, edited, newest_layouts_state(document)));
}

}  // namespace slides::document
