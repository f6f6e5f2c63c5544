#include "pptx/read/text_box_looks.h"

#include <utility>

#include "drawingml/theme.h"
#include "pptx/read/level_looks.h"
#include "pptx/read/shape_text_defaults.h"
#include "pptx/read/style_sources.h"
#include "pptx/read/text_style.h"

namespace slides::pptx {

namespace {

// The style a read gives a text whose chain of character properties is
// `chain` under a theme and colour map of the model (`major`: one that falls
// back to the theme's heading font).
model::TextStyle style_under(PropertiesChain chain, const TextStyleLevels* default_text_style,
                             const model::Theme& theme, const model::ColorMapping& mapping, bool major) {
  const ReadContextUnder under(theme, mapping, default_text_style);
  LoadNotes notes;
  return text_style_from_levels(under.context, chain, nullptr, major, false, {}, notes);
}

class DefaultTextStyleLooks final : public model::TextBoxLooksSource {
 public:
  explicit DefaultTextStyleLooks(TextStyleLevels levels) : levels_(std::move(levels)) {
    const LevelList lists[] = {&levels_.levels};
    flags_ = level_flag_runs(lists);
  }

  model::TextStyle look(const model::Theme& theme, const model::ColorMapping& mapping) const override {
    // The chain of a text box whose runs, list style and style reference
    // state nothing: the default text style's first level alone.
    const drawingml::CharacterProperties* chain[] = {levels_.levels.empty() ? nullptr : &levels_.levels.front()};
    return style_under(chain, &levels_, theme, mapping, false);
  }

  model::LevelLooks level_looks(const model::Theme& theme, const model::ColorMapping& mapping) const override {
    const ReadContextUnder under(theme, mapping, &levels_);
    return default_level_looks(under.context);
  }

  const std::vector<model::TextRun>& level_flags() const override { return flags_; }

 private:
  TextStyleLevels levels_;
  std::vector<model::TextRun> flags_;
};

}  // namespace

std::shared_ptr<const model::TextBoxLooksSource> text_box_looks_source(TextStyleLevels levels) {
  return std::make_shared<const DefaultTextStyleLooks>(std::move(levels));
}

model::TextStyle unstated_text_style(const model::Theme& theme, const model::ColorMapping& mapping, bool major) {
  return style_under({}, nullptr, theme, mapping, major);
}

const model::TextBoxLooksSource& text_box_looks_of(const model::DeckProvenance& provenance) {
  static const DefaultTextStyleLooks none{TextStyleLevels{}};
  return provenance.textBoxLooks ? *provenance.textBoxLooks : none;
}

}  // namespace slides::pptx
