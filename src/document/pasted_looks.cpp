#include "document/pasted_looks.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "base/utf8.h"
#include "document/binding.h"
#include "document/paragraph_formats.h"
#include "document/text_runs.h"
#include "model/deck_lookups.h"

namespace slides::document {

namespace {

constexpr std::array<std::pair<PastedLook, std::string_view>, 11> kLookNames = {{
    {PastedLook::Bullets, "bullets"},
    {PastedLook::PictureBullets, "picture-bullets"},
    {PastedLook::Margins, "margins"},
    {PastedLook::Spacing, "spacing"},
    {PastedLook::Alignment, "alignment"},
    {PastedLook::Direction, "direction"},
    {PastedLook::Breaks, "breaks"},
    {PastedLook::Letters, "letters"},
    {PastedLook::Effects, "effects"},
    {PastedLook::Outline, "outline"},
    {PastedLook::Levels, "levels"},
}};

const model::LevelStyle* level_of(const std::vector<model::LevelStyle>* levels, uint8_t level) {
  for (const model::LevelStyle& entry : *levels) {
    if (entry.level == level) return &entry;
  }
  return nullptr;
}

bool has_characters(std::string_view text) { return !only_line_feeds(text); }

// Whether this deck's presentation default text style, which a text box's,
// drawn shape's or table cell's paragraphs draw from where they state nothing
// (their own list style a paste carries none of), draws the level right to
// left.
bool default_level_right_to_left(const model::Deck& deck, uint8_t level) {
  return level < 16 && (deck.provenance->textDefaultsRightToLeft & (1u << level)) != 0;
}

// The scripts a text's letters are written in, as far as the looks of its
// runs part on them.
struct Scripts {
  bool right_to_left = false;  // Hebrew, Arabic, Syriac, Thaana, N'Ko
  bool complex = false;        // those, and the scripts of South and South-East Asia
  bool east_asian = false;
};

Scripts scripts_of(std::string_view text) {
  Scripts out;
  for (size_t at = 0; at < text.size();) {
    const char32_t code = utf8::decode_at(text, at);
    const bool rtl = (code >= 0x0590 && code <= 0x08FF) || (code >= 0xFB1D && code <= 0xFDFF) ||
                     (code >= 0xFE70 && code <= 0xFEFF);
    out.right_to_left = out.right_to_left || rtl;
    out.complex = out.complex || rtl || (code >= 0x0900 && code <= 0x109F) || (code >= 0x1780 && code <= 0x17FF);
    out.east_asian = out.east_asian || (code >= 0x1100 && code <= 0x11FF) || (code >= 0x2E80 && code <= 0x9FFF) ||
                     (code >= 0xA960 && code <= 0xA97F) || (code >= 0xAC00 && code <= 0xD7FF) ||
                     (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFE30 && code <= 0xFE4F) ||
                     (code >= 0xFF00 && code <= 0xFFEF) || code >= 0x20000;
  }
  return out;
}

// Whether the typefaces of other scripts a text's letters draw are left to
// its levels or its theme: letters of an East Asian or a complex script where
// no run names that script's typeface (a snapshot's style shows the Latin one
// alone), or one names it as a theme font ("+mn-cs"), which the snapshot
// shows by its slot alone: the face the deck's theme gave it there is not
// carried, and this deck's theme may give another.
bool other_scripts_left_to_levels(std::string_view text, const std::vector<model::TextRun>& runs) {
  const Scripts scripts = scripts_of(text);
  const auto names = [&](model::Box<std::string> model::TextRun::*font) {
    return !runs.empty() && std::all_of(runs.begin(), runs.end(), [&](const model::TextRun& run) {
      return !has_characters(run.text) || ((run.*font).has_value() && !(run.*font)->starts_with('+'));
    });
  };
  return (scripts.east_asian && !names(&model::TextRun::eastAsianFont)) ||
         (scripts.complex && !names(&model::TextRun::complexFont));
}

// Whether the direction of a paragraph of a table cell that states none may
// differ here from what it drew in its deck: where this deck's default text
// style may draw right to left, or the text may have drawn so there.
struct DirectionSides {
  const model::Deck& deck;
  bool source_may_be_right_to_left = false;
  bool may_differ(uint8_t level) const {
    return source_may_be_right_to_left || default_level_right_to_left(deck, level);
  }
};

// Whether a bullet the paragraph states leaves nothing of it to its level:
// none at all, or a character or number with its typeface (a character's),
// colour and size. A picture bullet is named apart.
bool states_whole_bullet(const model::ParagraphFormat& p) {
  if (!p.bullet) return false;
  if (std::holds_alternative<model::BulletNone>(*p.bullet)) return true;
  if (std::holds_alternative<model::BulletPicture>(*p.bullet)) return true;
  const auto* c = std::get_if<model::BulletChar>(&*p.bullet);
  return p.bulletColor && p.bulletSize && (c == nullptr || c->font);
}

// The looks each paragraph (one format per line of the text) leaves to its
// list level, or whose snapshot does not carry them; its direction where
// `direction` says what a paragraph that shows none may draw (a text
// element's paragraphs show the one they draw, which the paste keeps).
// `alignment_shown`: the text's alignment is the one its paragraphs of the
// first level drew; one of a deeper level that shows none of its own drew
// what its level gave, which may have been another.
void add_paragraph_looks(PastedLooks& out, const std::vector<model::ParagraphFormat>& formats,
                         const DirectionSides* direction, bool alignment_shown) {
  for (const model::ParagraphFormat& p : formats) {
    if (p.bullet && std::holds_alternative<model::BulletPicture>(*p.bullet)) out.add(PastedLook::PictureBullets);
    if (!states_whole_bullet(p)) out.add(PastedLook::Bullets);
    if (!p.marginLeft || !p.indent) out.add(PastedLook::Margins);
    if (!p.lineSpacing || !p.spaceBefore || !p.spaceAfter) out.add(PastedLook::Spacing);
    if ((!alignment_shown || p.level > 0) && !p.align) out.add(PastedLook::Alignment);
    if (direction != nullptr && !p.rtl && direction->may_differ(p.level)) out.add(PastedLook::Direction);
  }
}

// Whether a line feed of the text may stand for a line break within a
// paragraph, which the snapshot shows as a paragraph break: the lines of a
// paragraph share its format, so one between lines of other formats is none.
bool may_hold_line_break(const std::vector<model::ParagraphFormat>& formats) {
  for (size_t i = 1; i < formats.size(); ++i) {
    if (formats[i] == formats[i - 1]) return true;
  }
  return false;
}

// Whether a text with characters holds a paragraph without any.
bool has_empty_paragraph(std::string_view text) {
  return text.starts_with('\n') || text.ends_with('\n') || text.find("\n\n") != std::string_view::npos;
}

bool any_run_without_fill(const std::vector<model::TextRun>& runs) {
  return std::any_of(runs.begin(), runs.end(), [](const model::TextRun& r) { return r.fillNone.value_or(false); });
}

// Whether a run with characters leaves its size, typeface or colour to its
// list level (`runs` empty: the whole text states none).
bool letters_left_to_levels(const std::string& text, const std::vector<model::TextRun>& runs) {
  if (runs.empty()) return has_characters(text);
  return std::any_of(runs.begin(), runs.end(), [](const model::TextRun& run) {
    if (!has_characters(run.text)) return false;
    const bool colour_left = !run.color && !run.colorTheme && !run.fillNone.value_or(false);
    return colour_left || !run.size || (!run.font && !run.fontTheme);
  });
}

// Whether a text's style shows an outline whose colour the snapshot does not
// give by value: one named by a theme slot, which this deck's theme fills
// with its own colour, or one without a colour, which a line of a fill the
// snapshot cannot show (a gradient) shows as; an outline of no fill draws
// alike, and may be what it was.
bool outline_colour_unshown(const model::TextStyle& style) {
  return style.outline && !(style.outline->color && style.outline->color->starts_with('#'));
}

// Whether a placeholder goes onto a layout that holds no placeholder of its
// index and kind: what binds it there is a reading's guess (by kind, by
// index), and readers part on the alignment its paragraphs state none of.
bool binding_guessed(const model::Deck& deck, const model::TextElement& text, std::string_view layout_id) {
  const model::Layout* layout = model::layout_by_id(deck, layout_id);
  if (layout == nullptr || !text.placeholder) return true;
  const uint32_t idx = text.placeholderIdx.value_or(0);
  return std::none_of(layout->placeholders.begin(), layout->placeholders.end(), [&](const model::Placeholder& p) {
    return p.idx == idx && p.kind == text.placeholder;
  });
}

// Whether a placeholder goes onto a layout where a read binds it to none of
// several placeholders it could bind to (its layout's, or its master's of its
// kind, none of them more than the others): the levels it then draws from are
// a reader's guess, whatever the paste states against this deck's.
bool bound_ambiguously(const model::Deck& deck, const model::TextElement& text, std::string_view layout_id) {
  return text.placeholder &&
         read_placement(deck, layout_id, text.placeholderIdx.value_or(0), *text.placeholder).ambiguous;
}

PastedLooks text_element_looks(const model::Deck& deck, const model::TextElement& text, std::string_view layout_id) {
  PastedLooks out;
  const std::vector<model::ParagraphFormat> formats = paragraph_formats_for_text(text.text, text.paragraphs);
  // The alignment a text shows is the one its first level draws (its
  // paragraphs' where they part), which the paste states where this deck's
  // levels draw another (but for a placeholder whose binding here is a
  // guess, and for paragraphs of deeper levels that show none); so are
  // its paragraphs' directions and its letters, by its style. Where a read
  // binds it ambiguously, the levels readers draw it from part: what its
  // paragraphs and runs leave to them (its alignment, direction, letters
  // and outline) may draw otherwise.
  const bool ambiguous = bound_ambiguously(deck, text, layout_id);
  const DirectionSides guessed{deck, true};
  add_paragraph_looks(out, formats, ambiguous ? &guessed : nullptr,
                      !(text.placeholder && (ambiguous || binding_guessed(deck, text, layout_id))));
  if (ambiguous) {
    out.add(PastedLook::Letters);
    if (!text.style.outline) out.add(PastedLook::Outline);
  }
  if (may_hold_line_break(formats)) out.add(PastedLook::Breaks);
  // Its letters in other scripts, and the end of an empty paragraph, draw
  // what its levels give: the snapshot shows no look of them (nor the
  // effects and outline of that end).
  const bool empty_paragraph = has_empty_paragraph(text.text);
  if (other_scripts_left_to_levels(text.text, text.runs) || empty_paragraph) {
    out.add(PastedLook::Letters);
  }
  // Its style shows the effects and outline of its first letters, which the
  // paste gives all of them: runs after the first may have drawn others.
  // Effects a placeholder's levels draw here it states none against.
  const bool several_runs = text.runs.size() > 1;
  if ((text.placeholder && !text.style.effects) || (text.style.effects && several_runs) || empty_paragraph) {
    out.add(PastedLook::Effects);
  }
  if ((!text.style.outline && any_run_without_fill(text.runs)) || (text.style.outline && several_runs) ||
      outline_colour_unshown(text.style) || empty_paragraph) {
    out.add(PastedLook::Outline);
  }
  return out;
}

PastedLooks shape_looks(const model::ShapeElement& shape) {
  // A drawn shape's snapshot shows none of its paragraphs' formats nor its
  // runs' outlines and effects: those its markup stated are not carried.
  // Nor the direction its paragraphs drew: what they state of it, or where
  // they state none what its deck's default text style gave them, which may
  // be right to left whatever its letters, languages and alignment show.
  PastedLooks out;
  for (PastedLook look : {PastedLook::Bullets, PastedLook::Margins, PastedLook::Spacing, PastedLook::Alignment,
                          PastedLook::Direction, PastedLook::Effects, PastedLook::Outline}) {
    out.add(look);
  }
  if (shape.text.find('\n') != std::string::npos) out.add(PastedLook::Breaks);
  if (letters_left_to_levels(shape.text, shape.runs) || other_scripts_left_to_levels(shape.text, shape.runs) ||
      has_empty_paragraph(shape.text)) {
    out.add(PastedLook::Letters);
  }
  // Nor the list level of each paragraph: all are of the first here.
  out.add(PastedLook::Levels);
  return out;
}

PastedLooks table_looks(const model::Deck& deck, const model::TableElement& table) {
  PastedLooks out;
  const bool drawn = std::any_of(table.rows.begin(), table.rows.end(), [](const model::TableRow& row) {
    return std::any_of(row.cells.begin(), row.cells.end(),
                       [](const model::TableCell& c) { return has_characters(c.text); });
  });
  if (!drawn) return out;
  // An empty cell's paragraph draws its end where the others hold letters.
  // A cell's paragraph that states no direction shows none in the snapshot,
  // whatever its deck's default text style drew (right to left, say, under
  // English letters): the paste names it for its direction.
  for (const model::TableRow& row : table.rows) {
    for (const model::TableCell& cell : row.cells) {
      const DirectionSides direction{deck, true};
      const std::vector<model::ParagraphFormat> formats = paragraph_formats_for_text(cell.text, cell.paragraphs);
      add_paragraph_looks(out, formats, &direction, false);
      if (may_hold_line_break(formats)) out.add(PastedLook::Breaks);
      if (letters_left_to_levels(cell.text, cell.runs) || other_scripts_left_to_levels(cell.text, cell.runs) ||
          has_empty_paragraph(cell.text)) {
        out.add(PastedLook::Letters);
      }
      if (any_run_without_fill(cell.runs)) out.add(PastedLook::Outline);
    }
  }
  return out;
}

}  // namespace

std::string PastedLooks::names() const {
  std::string out;
  for (const auto& [look, name] : kLookNames) {
    if (!has(look)) continue;
    if (!out.empty()) out += ',';
    out += name;
  }
  return out;
}

PastedLooks unkept_looks_of_pasted(const model::Deck& deck, const model::Element& element, std::string_view layout_id) {
  if (const auto* text = std::get_if<model::TextElement>(&element)) {
    return has_characters(text->text) ? text_element_looks(deck, *text, layout_id) : PastedLooks{};
  }
  if (const auto* shape = std::get_if<model::ShapeElement>(&element)) {
    return has_characters(shape->text) ? shape_looks(*shape) : PastedLooks{};
  }
  if (const auto* table = std::get_if<model::TableElement>(&element)) return table_looks(deck, *table);
  return {};
}

PastedLooks looks_of_other_levels(const std::vector<model::LevelStyle>& before,
                                  const std::vector<model::LevelStyle>& after) {
  PastedLooks out;
  const model::LevelStyle none;
  for (uint8_t level = 0; level < 9; ++level) {
    const model::LevelStyle* b = level_of(&before, level);
    const model::LevelStyle* a = level_of(&after, level);
    const model::LevelStyle& was = b != nullptr ? *b : none;
    const model::LevelStyle& now = a != nullptr ? *a : none;
    if (was.bullet != now.bullet || was.bulletColor != now.bulletColor || was.bulletSize != now.bulletSize) {
      out.add(PastedLook::Bullets);
    }
    if (was.marginLeft != now.marginLeft || was.indent != now.indent) out.add(PastedLook::Margins);
    if (was.lineSpacing != now.lineSpacing || was.spaceBefore != now.spaceBefore || was.spaceAfter != now.spaceAfter) {
      out.add(PastedLook::Spacing);
    }
    if (was.align != now.align) out.add(PastedLook::Alignment);
    // The letters' flags: small capitals and the underline with its kind of
    // line are kept beside the others.
    const model::LevelProvenance& was_flags = *was.provenance;
    const model::LevelProvenance& now_flags = *now.provenance;
    if (was.size != now.size || was.font != now.font || was.color != now.color || was.bold != now.bold ||
        was.italic != now.italic || was.caps != now.caps || was_flags.smallCaps != now_flags.smallCaps ||
        was_flags.underline != now_flags.underline || was_flags.underlineStyle != now_flags.underlineStyle) {
      out.add(PastedLook::Letters);
    }
  }
  return out;
}

void drop_picture_bullets(model::Element& element) {
  const auto drop = [](const std::string& text, std::vector<model::ParagraphFormat>& paragraphs) {
    bool dropped = false;
    for (model::ParagraphFormat& p : paragraphs) {
      if (p.bullet && std::holds_alternative<model::BulletPicture>(*p.bullet)) {
        p.bullet.reset();
        dropped = true;
      }
    }
    if (dropped) paragraphs = normalize_paragraph_formats(text, std::move(paragraphs));
  };
  if (auto* text = std::get_if<model::TextElement>(&element)) drop(text->text, text->paragraphs);
  if (auto* table = std::get_if<model::TableElement>(&element)) {
    for (model::TableRow& row : table->rows) {
      for (model::TableCell& cell : row.cells) drop(cell.text, cell.paragraphs);
    }
  }
}

}  // namespace slides::document
