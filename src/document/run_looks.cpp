#include "document/run_looks.h"

#include <algorithm>
#include <string>

#include "document/text_runs.h"

namespace slides::document {

namespace {

// The first run's bold or italic switch, as the style's; a run keeps only
// what differs from it: on, or off under a style that is on.
void hoist_first_switch(std::optional<bool>& style_flag, std::vector<model::TextRun>& runs,
                        std::optional<bool> model::TextRun::*member, const model::TextRun& first) {
  if (first.*member == true) style_flag = true;
  for (model::TextRun& run : runs) {
    if (run.*member == true) continue;
    run.*member = style_flag == true ? std::optional<bool>(false) : std::nullopt;
  }
}

// A run whose properties style the text as the saved markup reads back: one
// that draws text other than line breaks, or a text field, whose properties
// count even while it shows no value yet.
bool draws_text(const model::TextRun& run) {
  return run.field || run.text.find_first_not_of('\n') != std::string::npos;
}

// A text element's runs state only the size, font and colour that differ from
// the style it shows them in, as the runs of a saved text read back; a run
// that restated its style keeps its look.
std::vector<model::TextRun> runs_beyond_style(std::vector<model::TextRun> runs, const model::TextStyle& style) {
  for (model::TextRun& run : runs) {
    if (run.size == style.fontSize) run.size.reset();
    if (run.font == style.fontFamily) {
      run.font.reset();
      run.fontTheme.reset();
    }
    if (run.color == style.color) {
      run.color.reset();
      run.colorTheme.reset();
    }
  }
  return runs;
}

// The style takes a size, font or colour that every drawn run (text field,
// shown or empty, or plain run) states alike, and the runs drop it; the colour's theme link stays
// with the style only where the runs agree on size, font and colour alike.
// Bold, italic and capitals follow the first drawn run, and the other runs
// state only where they differ from it. A text without drawn runs is left.
void hoist_agreeing_run_looks(model::TextElement& element) {
  std::vector<const model::TextRun*> drawn;
  for (const model::TextRun& run : element.runs) {
    if (draws_text(run)) drawn.push_back(&run);
  }
  if (drawn.empty()) return;
  const model::TextRun first = *drawn.front();
  const auto agree = [&drawn](auto member) {
    return std::all_of(drawn.begin(), drawn.end(),
                       [&](const model::TextRun* run) { return run->*member == drawn.front()->*member; });
  };
  const bool size = agree(&model::TextRun::size);
  const bool font = agree(&model::TextRun::font) && agree(&model::TextRun::fontTheme);
  const bool color = agree(&model::TextRun::color) && agree(&model::TextRun::colorTheme);
  if (size && first.size) element.style.fontSize = *first.size;
  if (font && first.font) element.style.fontFamily = *first.font;
  if (color && first.color) {
    element.style.color = *first.color;
    element.style.colorTheme = first.colorTheme;
  }
  if (!size || !font || !color) element.style.colorTheme.reset();
  hoist_first_switch(element.style.bold, element.runs, &model::TextRun::bold, first);
  hoist_first_switch(element.style.italic, element.runs, &model::TextRun::italic, first);
  if (first.cap) element.style.caps = first.cap == model::TextCap::All ? std::optional<bool>(true) : std::nullopt;
  for (model::TextRun& run : element.runs) {
    if (run.cap == model::TextCap::All || run.cap == model::TextCap::Small) continue;
    run.cap = element.style.caps == true ? std::optional<model::TextCap>(model::TextCap::None) : std::nullopt;
  }
}

}  // namespace

void state_shared_run_look(model::TextElement& element) {
  element.runs = normalize_runs(element.text, runs_beyond_style(std::move(element.runs), element.style));
  hoist_agreeing_run_looks(element);
  element.runs = normalize_runs(element.text, runs_beyond_style(std::move(element.runs), element.style));
}

void hoist_field_run_looks(model::TextElement& element) {
  if (element.placeholder) return;
  if (element.style.bold == true || element.style.italic == true || element.style.caps == true) return;
  bool any_field = false;
  for (const model::TextRun& run : element.runs) {
    if (!draws_text(run)) continue;
    if (!run.field) return;
    any_field = true;
  }
  if (any_field) state_shared_run_look(element);
}

}  // namespace slides::document
