#include "pptx/read/text_box_looks.h"

#include <utility>

#include "drawingml/theme.h"
#include "pptx/read/style_sources.h"
#include "pptx/read/text_style.h"

namespace slides::pptx {

namespace {

class DefaultTextStyleLooks final : public model::TextBoxLooksSource {
 public:
  explicit DefaultTextStyleLooks(TextStyleLevels levels) : levels_(std::move(levels)) {}

  model::TextStyle look(const model::Theme& theme, const model::ColorMapping& mapping) const override {
    // The chain of a text box whose runs, list style and style reference
    // state nothing: the default text style's first level alone.
    drawingml::ParsedTheme parsed;
    parsed.name = theme.name;
    parsed.colors = theme.colors;
    parsed.fonts = theme.fonts;
    const drawingml::ColorMap map = color_map_of(mapping);
    ReadContext context;
    context.theme = &parsed;
    context.theme_colors = &theme.colors;
    context.main_theme_colors = &theme.colors;
    context.default_text_style = &levels_;
    context.color_map = &map;
    const drawingml::CharacterProperties* chain[] = {levels_.levels.empty() ? nullptr : &levels_.levels.front()};
    LoadNotes notes;
    return text_style_from_levels(context, chain, nullptr, false, false, {}, notes);
  }

 private:
  TextStyleLevels levels_;
};

}  // namespace

std::shared_ptr<const model::TextBoxLooksSource> text_box_looks_source(TextStyleLevels levels) {
  return std::make_shared<const DefaultTextStyleLooks>(std::move(levels));
}

const model::TextBoxLooksSource& text_box_looks_of(const model::DeckProvenance& provenance) {
  static const DefaultTextStyleLooks none{TextStyleLevels{}};
  return provenance.textBoxLooks ? *provenance.textBoxLooks : none;
}

}  // namespace slides::pptx
