#include "document/page_rescale.h"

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
  const std::optional<model::PassedOnLook>& own = placeholder.passedOn.value;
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

// `master`: for a layout's placeholders, its master as it was, whose
// placeholders' boxes the outlines they pass on may be drawn for.
void rescale_placeholders(std::vector<model::Placeholder>& placeholders, model::PageSize from, model::PageSize to,
                          const model::Master* master = nullptr) {
  for (model::Placeholder& placeholder : placeholders) {
    std::vector<Rescaled> boxes;
    if (placeholder.transform) {
      const model::Transform was = *placeholder.transform;
      placeholder.transform = rescale_box(was, from, to);
      boxes.push_back({was, *placeholder.transform});
    }
    const model::Placeholder* parent =
        master != nullptr && placeholder.kind ? master_placeholder_of_kind(*master, *placeholder.kind) : nullptr;
    if (parent != nullptr && parent->transform) {
      boxes.push_back({*parent->transform, rescale_box(*parent->transform, from, to)});
    }
    refit_passed_on(placeholder, boxes);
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
  for (model::Layout& layout : scaled.layouts) {
    rescale_placeholders(layout.placeholders, from, to, catalogue::master_of_layout(deck, layout));
  }
  for (model::Master& master : scaled.masters) rescale_placeholders(master.placeholders, from, to);
  if (scaled.layouts == deck.layouts && scaled.masters == deck.masters) return std::nullopt;
  scaled.slides = refresh_placeholder_boxes(deck.slides, scaled);
  scaled.theme = deck.theme;
  scaled.masterThemes = deck.masterThemes;
  refit_shown_outlines(deck, scaled, scaled.slides);
  return layouts_change(deck, scaled);
}

}  // namespace slides::document
