#include "document/page_rescale.h"

#include <algorithm>
#include <limits>

#include "document/inheritance.h"
#include "document/layout_commit.h"
#include "document/shared.h"
#include "drawingml/preset_geometry.h"
#include "model/wide_math.h"

namespace slides::document {

namespace {

using model::Wide;

// value × to ÷ from in whole numbers, truncating toward zero, saturated.
int64_t rescale(int64_t value, int64_t to, int64_t from) {
  const Wide product = static_cast<Wide>(value) * to / from;
  if (product > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (product < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(product);
}

// Whether the paths are the preset's outline, without adjust values of its
// own, for the box.
bool preset_outline_of(std::string_view preset, const std::vector<model::ShapePath>& paths,
                       const model::Transform& box) {
  return drawingml::is_plain_preset_outline(preset, paths, box.width, box.height);
}

// A preset outline passed on for a box, worked out again for the box that
// box is rescaled to, as a read of the rescaled part gives it. One drawn with
// adjust values of its own (which the look does not keep) stays as it was.
bool refit_drawn(model::PlaceholderVisual& drawn, const model::Transform& was, const model::Transform& now) {
  if (!preset_outline_of(drawn.preset, drawn.paths, was)) return false;
  drawn.paths = drawingml::preset_outline(drawn.preset, {}, now.width, now.height).paths;
  return true;
}

// A box before and after the rescale.
struct Rescaled {
  model::Transform was;
  model::Transform now;
};

// A preset outline drawn at a square box has no paths of its own (its name
// describes it), which a box of another shape then needs.
bool passes_on_outline(const model::Placeholder& placeholder) {
  const std::optional<model::PassedOnLook>& own = placeholder.provenance->passedOn;
  return own && own->drawn && !own->drawn->preset.empty();
}

// The outline each look passes on is drawn for the box of the placeholder
// whose geometry it shows: the placeholder's own or its master placeholder's
// (the boxes given, in that order); worked out again for that box rescaled.
void refit_passed_on(model::Placeholder& placeholder, const std::vector<Rescaled>& boxes) {
  if (!passes_on_outline(placeholder)) return;
  edit_passed_on_looks(placeholder, [&](model::PassedOnLook& look, model::PlaceholderKind) {
    if (!look.drawn) return;
    for (const Rescaled& box : boxes) {
      if (refit_drawn(*look.drawn, box.was, box.now)) return;
    }
  });
}

// The boxes an outline a placeholder passes on may be drawn for, before and
// after the rescale: its own, then its master placeholder's (`master`, the
// layout's master as it was; none for a master's placeholders).
std::vector<Rescaled> outline_boxes(const model::Placeholder& placeholder, const model::Master* master,
                                    model::PageSize from, model::PageSize to) {
  std::vector<Rescaled> boxes;
  if (placeholder.transform) boxes.push_back({*placeholder.transform, rescale_box(*placeholder.transform, from, to)});
  const model::Placeholder* parent =
      master != nullptr && placeholder.kind ? master_placeholder_of_kind(*master, *placeholder.kind) : nullptr;
  if (parent != nullptr && parent->transform) {
    boxes.push_back({*parent->transform, rescale_box(*parent->transform, from, to)});
  }
  return boxes;
}

void rescale_boxes(std::vector<model::Placeholder>& placeholders, model::PageSize from, model::PageSize to) {
  for (model::Placeholder& placeholder : placeholders) {
    if (placeholder.transform) placeholder.transform = rescale_box(*placeholder.transform, from, to);
  }
}

// Looks edited here, which the reader does not work out again, have their
// outlines refitted here. `before` is the list as it was, in step with
// `placeholders`.
void refit_edited_here(std::vector<model::Placeholder>& placeholders, const std::vector<model::Placeholder>& before,
                       bool by_reader, const model::Master* master, model::PageSize from, model::PageSize to) {
  for (size_t i = 0; i < placeholders.size() && i < before.size(); ++i) {
    if (by_reader && passes_on_as_read(placeholders[i])) continue;
    refit_passed_on(placeholders[i], outline_boxes(before[i], master, from, to));
  }
}

// Slide placeholders that show the outline their binding passes on show it
// as the rescaled layouts pass it on; one showing a preset outline of its own,
// drawn for the box it inherited, is drawn again for the box it now inherits,
// as a read of the slide draws it. `slides` are the deck's, with their
// inherited boxes rescaled.
void refit_shown_outlines(const model::Deck& deck, const model::Deck& scaled, std::vector<model::Slide>& slides) {
  for (size_t s = 0; s < slides.size() && s < deck.slides.size(); ++s) {
    model::Slide& slide = slides[s];
    for (size_t e = 0; e < slide.elements.size() && e < deck.slides[s].elements.size(); ++e) {
      auto* text = std::get_if<model::TextElement>(&slide.elements[e]);
      const auto* was = std::get_if<model::TextElement>(&deck.slides[s].elements[e]);
      if (text == nullptr || was == nullptr || !text->placeholder || text->preset.empty()) continue;
      const PlaceholderRef ref{slide.layoutId, text->placeholderIdx.value_or(0), text->placeholder};
      const std::optional<model::PassedOnLook> passed = passed_on_look(deck, ref);
      if (passed && passed->drawn && model::visual_of(*text) == passed->drawn) {
        rebase_visual(*text, passed, passed_on_look(scaled, ref));
      } else if (!(text->transform == was->transform) && preset_outline_of(text->preset, text->paths, was->transform)) {
        refit_preset_outline(slide.elements[e]);
      }
    }
  }
}

}  // namespace

model::Transform rescale_box(model::Transform box, model::PageSize from, model::PageSize to) {
  box.x = rescale(box.x, to.width, from.width);
  box.width = rescale(box.width, to.width, from.width);
  box.y = rescale(box.y, to.height, from.height);
  box.height = rescale(box.height, to.height, from.height);
  return box;
}

std::optional<DeckChange> rescale_layouts_to_page(const model::Deck& deck, model::PageSize from, model::PageSize to) {
  if (from.width <= 0 || from.height <= 0) return std::nullopt;
  model::Deck scaled;
  scaled.layouts = deck.layouts;
  scaled.masters = deck.masters;
  scaled.theme = deck.theme;
  scaled.masterThemes = deck.masterThemes;
  for (model::Layout& layout : scaled.layouts) rescale_boxes(layout.placeholders, from, to);
  for (model::Master& master : scaled.masters) rescale_boxes(master.placeholders, from, to);
  if (scaled.layouts == deck.layouts && scaled.masters == deck.masters) return std::nullopt;
  // The reader works out again what the rescaled parts pass on, as a read of
  // them gives it; looks edited here are refitted here.
  const std::vector<std::string> by_reader = follow_master_placeholders(scaled, deck);
  for (size_t l = 0; l < scaled.layouts.size(); ++l) {
    model::Layout& layout = scaled.layouts[l];
    const bool read = std::find(by_reader.begin(), by_reader.end(), layout.id) != by_reader.end();
    refit_edited_here(layout.placeholders, deck.layouts[l].placeholders, read,
                      catalogue::master_of_layout(deck, deck.layouts[l]), from, to);
  }
  for (size_t m = 0; m < scaled.masters.size(); ++m) {
    refit_edited_here(scaled.masters[m].placeholders, deck.masters[m].placeholders, true, nullptr, from, to);
  }
  scaled.slides = refresh_placeholder_boxes(deck.slides, scaled);
  refit_shown_outlines(deck, scaled, scaled.slides);
  return layouts_change(deck, scaled);
}

}  // namespace slides::document
