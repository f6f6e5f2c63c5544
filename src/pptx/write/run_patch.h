// A run's properties as they stand in the source, with only what changed
// written anew: an edit that sets one property of some characters keeps
// every other attribute and child of their markup (an outline, effects, an
// underline's colour, extensions) as it stands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/text.h"
#include "model/theme.h"
#include "opc/xml.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx {

// What the patched properties are to show: the run as the writer writes it
// (its flags stated against its paragraph's list level), the element's text
// style (none for a shape's text) and what the paragraph's list level draws
// of size, typeface and colour where it states none (none: the style's).
struct RunLookToWrite {
  const model::TextRun* run = nullptr;
  const model::TextStyle* style = nullptr;
  const model::LevelLook* level = nullptr;
  // The size, typeface and colour shown are stated, whatever the level draws;
  // a typeface by the theme font it is only where the theme of the saved
  // slide (its fonts) gives that font that typeface.
  bool stateShown = false;
  const model::ThemeFonts* fonts = nullptr;
  // The theme font the style's typeface follows, where it does: a run of no
  // typeface of its own states the style's as that font.
  std::optional<model::ThemeFontSlot> styleFontTheme;
  // The colour shown is stated, whatever the level draws: a paragraph end of
  // a text without letters, whose style a read takes from its ends.
  bool stateInk = false;
};

// The run properties `properties` (an a:rPr, a:endParaRPr, or the null node
// for a run that has none) of the source, as the element `tag` ("rPr" or
// "endParaRPr"), with the properties `fields` names (RunField bits) written
// from the look: a value stated where the run states it or where it shows
// another than its level draws, and taken away where it shows what its level
// draws. Every other attribute and child stays as it stands.
std::string patch_run_properties(std::string_view source, opc::XmlNode properties,
                                 const markup::MarkupPrefixes& prefixes, uint32_t fields,
                                 const RunLookToWrite& look, std::string_view tag);

}  // namespace slides::pptx
