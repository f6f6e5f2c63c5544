#include "document/page_rescale.h"

#include <limits>

#include "document/binding.h"
#include "document/passed_on_look.h"
#include "document/stated_looks.h"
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

void rescale_boxes(std::vector<model::Placeholder>& placeholders, model::PageSize from, model::PageSize to) {
  for (model::Placeholder& placeholder : placeholders) {
    if (placeholder.transform) placeholder.transform = rescale_box(*placeholder.transform, from, to);
  }
}

// Slide placeholders that show the outline their binding passes on show it
// as the rescaled layouts pass it on; one showing a preset outline of its own,
// drawn for the box it inherited, is drawn again for the box it now inherits,
// as a read of the slide draws it. `slides` are the deck's, with their
// inherited boxes rescaled.
void refit_shown_outlines(const model::Deck& deck, const model::Deck& scaled, model::SlideList& slides) {
  for (size_t s = 0; s < slides.size() && s < deck.slides.size(); ++s) {
    model::Slide& slide = slides[s];
    for (size_t e = 0; e < slide.elements.size() && e < deck.slides[s].elements.size(); ++e) {
      auto* text = std::get_if<model::TextElement>(&slide.elements[e]);
      const auto* was = std::get_if<model::TextElement>(&deck.slides[s].elements[e]);
      if (text == nullptr || was == nullptr || !text->placeholder || text->preset.empty()) continue;
      const PlaceholderRef ref{slide.layoutId, text->placeholderIdx.value_or(0), text->placeholder};
      const std::optional<model::PassedOnLook> passed = passed_on_look(deck, ref);
      const model::StatedLooks stated = stated_looks(*text);
      // Without a record, an outline equal to the binding's is taken for the one it passes on.
      const bool shows_passed = stated.frameKnown
                                    ? !stated.has(model::TextLook::Drawn)
                                    : passed && passed->drawn && model::visual_of(*text) == passed->drawn;
      if (shows_passed) {
        rebase_visual(*text, passed, passed_on_look(scaled, ref), stated);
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
  scaled.provenance = deck.provenance;
  for (model::Layout& layout : scaled.layouts) rescale_boxes(layout.placeholders, from, to);
  for (model::Master& master : scaled.masters) rescale_boxes(master.placeholders, from, to);
  if (scaled.layouts == deck.layouts && scaled.masters == deck.masters) return std::nullopt;
  // The reader works out again what the rescaled parts pass on, outlines
  // drawn for their new boxes, as a read of them gives it.
  follow_master_placeholders(scaled, deck);
  scaled.slides = refresh_placeholder_boxes(deck.slides, scaled);
  refit_shown_outlines(deck, scaled, scaled.slides);
  return layouts_change(deck, scaled);
}

}  // namespace slides::document
