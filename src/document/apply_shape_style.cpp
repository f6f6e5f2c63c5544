#include "document/apply_shape_style.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/stated_looks.h"
#include "document/text_runs.h"

namespace slides::document {

namespace {

// The parts that shapes and text boxes share. The runs take the run colour;
// none leaves them the colour of the element's style.
template <class E>
void apply_common(E& element, const catalogue::ShapeStyleLook& look, std::optional<std::string_view> run_color) {
  element.provenance->themeLooks.fill.reset();
  element.fill = look.fill_color;
  element.fillAlpha = look.fill_alpha;
  element.fillTheme.reset();
  element.provenance->themeLooks.ownFill.reset();
  element.pictureFill.reset();
  element.gradient = look.gradient;
  if (look.line && look.line->color) {
    element.line = look.line;
  } else {
    element.line.reset();
  }
  element.lineTheme.reset();
  element.provenance->themeLooks.line.reset();
  element.provenance->themeLooks.ownLine.reset();
  element.lineAlpha.reset();
  element.lineGradient.reset();
  element.effects = catalogue::style_effects_or_none(catalogue::shape_effects_from_look(look));
  element.provenance->themeLooks.effects.reset();

  std::vector<model::TextRun> runs = runs_of_text(element.text, std::move(element.runs));
  for (model::TextRun& run : runs) {
    run.color = run_color ? std::optional<std::string>(*run_color) : std::nullopt;
    run.colorTheme.reset();
  }
  element.runs = normalize_runs(element.text, std::move(runs));
}

}  // namespace

void apply_shape_style(model::Element& element, const catalogue::ShapeStyleLook& look,
                       std::string_view text_color, const model::TextStyle* inherited) {
  if (auto* shape = std::get_if<model::ShapeElement>(&element)) {
    apply_common(*shape, look, text_color);
    shape->patternFill.reset();
  } else if (auto* text = std::get_if<model::TextElement>(&element)) {
    // An empty text shows its style alone: a run of its own would keep the
    // colour in its end-of-paragraph properties, which a package read does
    // not take the element's style from, and leave the style's outline and
    // effects without a run to carry them.
    apply_common(*text, look, text->text.empty() ? std::nullopt : std::optional<std::string_view>(text_color));
    // A placeholder's fill is its own from now on, whatever its binding gives.
    record_stated_look(*text, model::TextLook::Drawn, true);
    text->style.color = std::string(text_color);
    text->style.colorTheme.reset();
    // The style's colour is stated by value from now on, but where an empty
    // text takes the one it inherits: its saved paragraph end states none,
    // and a read gives it what it inherits, with its theme link.
    model::StatedText& stated = text->provenance->stated;
    stated.themeColor.reset();
    stated.colorByValue = true;
    if (inherited != nullptr && text->text.empty() && inherited->color == text->style.color) {
      text->style.colorTheme = inherited->colorTheme;
      stated.colorByValue = false;
    }
  }
}

}  // namespace slides::document
