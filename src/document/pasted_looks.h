// What a text pasted from another deck keeps of the looks it drew there, and
// what it cannot keep, look by look: the names a paste's "level-looks"
// warning gives (docs/unsaved.md).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/deck.h"
#include "model/element.h"

namespace slides::document {

// The looks a pasted text may not keep, in the order a warning names them:
// its paragraphs' bullets, a picture bullet's picture, their margins and
// indents, their spacing, alignment and direction, its line breaks within a
// paragraph, its letters' size, typefaces, colour and flags, their effects
// and their outline, and the list levels of its paragraphs.
enum class PastedLook : uint16_t {
  Bullets = 1 << 0,
  PictureBullets = 1 << 1,
  Margins = 1 << 2,
  Spacing = 1 << 3,
  Alignment = 1 << 4,
  Direction = 1 << 5,
  Breaks = 1 << 6,
  Letters = 1 << 7,
  Effects = 1 << 8,
  Outline = 1 << 9,
  Levels = 1 << 10,
};

// A set of those looks.
struct PastedLooks {
  uint16_t bits = 0;
  bool empty() const { return bits == 0; }
  bool has(PastedLook look) const { return (bits & static_cast<uint16_t>(look)) != 0; }
  void add(PastedLook look) { bits = static_cast<uint16_t>(bits | static_cast<uint16_t>(look)); }
  // "bullets,margins", in the order of the looks.
  std::string names() const;
};

// The looks of a text of another deck (its snapshot names an element of a
// deck and it copies none of this document's elements), pasted onto this
// deck, that it may draw otherwise here than it drew there: a look its
// paragraphs or runs leave to list levels (state none of), where its snapshot
// shows nothing of what those levels drew there (a paragraph's bullets,
// margins and spacing; a drawn shape's or table cell's letters; a cell's
// alignment, and that of a text's paragraph of a level deeper than the first,
// which the text's alignment, its first level's, does not show); a cell's
// direction, left to levels, only where this deck's default text style may
// draw right to left or the text may have drawn so (a text element's
// paragraphs show the direction they drew, which the paste keeps); and what
// its snapshot does not carry (a picture bullet's picture, a line break
// within a paragraph, a drawn shape's paragraph formats, their directions
// among them, and levels and its runs' outlines and effects, the
// outline of a cell's letters without fill, the colour of an outline its
// style shows by a theme slot or not at all; the effects and outline of runs
// after the first, which the style shows of the first; the typefaces of
// other scripts; an empty paragraph's end). A look the text states it keeps, and is not
// named; nor is one its snapshot shows as drawn and the paste states (a text
// box's alignment and letters). None for an element without characters.
// `layout_id`: the layout of the slide it goes onto.
PastedLooks unkept_looks_of_pasted(const model::Deck& deck, const model::Element& element, std::string_view layout_id);

// A text written anew from its snapshot holds no picture for a picture
// bullet: its paragraphs show the bullet their level gives, as its save
// draws them (the paste names the picture bullets it drops).
void drop_picture_bullets(model::Element& element);

// The looks a copy of this deck's placeholder takes otherwise from the
// layout it goes onto than from its own, where its paragraphs state none:
// what the placeholder of its index there gives at each list level against
// what the one of its own layout gives.
PastedLooks looks_of_other_levels(const std::vector<model::LevelStyle>& before,
                                  const std::vector<model::LevelStyle>& after);

}  // namespace slides::document
