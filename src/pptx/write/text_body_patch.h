// The text of a shape, text element, table cell or notes placeholder written
// back into its source text body. The new a:txBody keeps the source's opening
// tag, a:bodyPr (edited only where the model changed it) and a:lstStyle; its
// paragraphs are written anew from the model. Each keeps the a:pPr of the
// source paragraph it was carried over from (as the model carries paragraph
// formats over an edit: a paragraph the user typed takes the one it was split
// from, two joined take the first's) as it stands where its format did not
// change, and with what the model holds written over the rest where it did.
// The run markup and typefaces of the characters that did not change stay,
// and each line break (a:br) whose line feed the edit left in place, with the
// properties its line feed was given where they changed: only a line feed the
// user typed starts a paragraph.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "model/text.h"
#include "model/theme.h"
#include "opc/xml.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/markup_shapes.h"
#include "pptx/write/run_matching.h"
#include "pptx/write/shape_patch_input.h"

namespace slides::pptx {

// What the text body patcher writes: the model text with its runs, its
// paragraph formats (none for shapes and notes) and its text style (text
// elements only).
struct BodyText {
  std::string_view text;
  std::span<const model::TextRun> runs;
  std::optional<std::span<const model::ParagraphFormat>> formats;
  const model::TextStyle* style = nullptr;
  // An empty text whose style colour changed states that colour in its last
  // paragraph end, where a read takes an empty text's style from.
  bool endColor = false;
  // A style without an outline, on a text that would inherit one, is stated
  // by the runs as no outline.
  bool cancelOutline = false;
  // The bold, italic and capitals that the source runs' own setting of
  // gives way to what the runs state (the runs then say all there is to say
  // of them).
  markup::RunFlags restated;
  // A typeface the list style states at its first level (a text box whose
  // runs name several shows it as its own).
  std::optional<std::string_view> listFont;
  // An empty text that no longer has the run its paragraph end gave it (a
  // read takes an empty text's run from there): the end states no look or
  // language of its own.
  bool endLookDropped = false;
  // The body's own list style goes: the text shows none of it.
  bool listDropped = false;
  // The style's colour is stated at the list style's first level (a text box
  // without letters, whose style a read takes from its list levels).
  bool listColor = false;
  // The style's outline is the one the text's binding draws where its markup
  // states none: a text of breaks alone leaves it to the binding, as its
  // source does, rather than stating it on its breaks.
  bool outlineInherited = false;
  // What the edit left alone stays as it stands in the source: a paragraph it
  // did not touch byte for byte, and in one it touched the run properties of
  // each character that shows what it showed (a character typed into a run
  // taking its neighbours'). False where the look around the text changed in
  // a way its source markup no longer shows (the text is then written whole
  // from the model).
  bool keepUntouched = true;
  // What each line's list level draws of size, typeface and colour where its
  // runs state none (one entry per line of the source as read: none where
  // every level draws the style's), against which a run whose size,
  // typeface or colour changed states it.
  std::span<const model::LevelLook> levelLooks;
  // Where the look around the text changed (keepUntouched false): the theme
  // and colour map of the saved slide. A character whose source run
  // properties state a size, typeface or colour that, read so, shows what the
  // text shows keeps them as they stand; what it shows anew of what they do
  // not state is stated on it, its markup kept around that. None: the text is
  // written whole.
  const struct SourceRedraw* redraw = nullptr;
  // The fonts of the theme the saved slide draws with, where known: a
  // source's theme font reference that names the style's typeface there
  // already shows it, and keeps following the theme.
  const model::ThemeFonts* themeFonts = nullptr;
};

struct SourceRedraw {
  const model::Theme* theme = nullptr;
  model::ColorMapping mapping;
  // Which of the style's size, typeface and colour the text shows otherwise
  // than its source was read as showing: a run that states none of them shows
  // the new one, which is stated on it.
  bool size = false;
  bool font = false;
  bool color = false;
  // The text's runs as the session shows them, before the style's looks are
  // stated on them: a run whose source fills its letters otherwise than with
  // a colour (a gradient) and that shows no colour of its own keeps that fill
  // where only the style's colour moved.
  std::span<const model::TextRun> shownRuns;
  // What a source run that states no size, typeface or colour draws on each
  // line of the saved slide (one entry per line; none where that is not
  // known): a run showing the style's look that its source leaves to what it
  // inherits keeps leaving it so where that draws what the text shows,
  // following the theme font and colour it inherits rather than naming
  // their values.
  std::span<const model::LevelLook> unstated;
  // The theme font the style's typeface follows, where it follows one: a run
  // that states the style's typeface anew names that font, which a later
  // design or font set moves as it moves the text.
  std::optional<model::ThemeFontSlot> fontTheme;
};

// Replaces the container's (p:sp or a:tc) text body, or gives it one (unless
// there is no text, no paragraph format and no style outline, effects or
// gradient to say). Never fails and records no note. A source paragraph the
// new text holds whole and as it was (its characters standing on its own, in
// order, between line feeds or the text's ends, each showing the run
// properties it showed, its paragraph end too, its lines given its own
// paragraph properties) is written as it stands, where `keepUntouched` (or
// `redraw`, each character showing its source's properties as they stand)
// allows.
void patch_text_body(opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes, opc::XmlNode container,
                     const BodyText& body, const markup::TextBodyChange& change, const CharacterAlignment& alignment);

// The anchor, body properties and paragraph alignment of an unchanged text,
// edited in place; a shape without a text body gets an empty one that carries
// them, a connector (which cannot have one) a note ("text-body").
void patch_text_properties(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                           opc::XmlNode shape, const markup::TextBodyChange& change, const NoteTarget& target);

}  // namespace slides::pptx
