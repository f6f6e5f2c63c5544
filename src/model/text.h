// Formatted text: runs with their character properties, paragraph formats with
// bullets, spacings and tab stops, text body properties, the text look of a
// text element and the click action of runs and elements.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/box.h"
#include "model/describe.h"
#include "model/fill.h"
#include "model/provenance.h"

namespace slides::model {

// The theme's major or minor font.
enum class ThemeFontSlot { Major, Minor };

enum class TextCap { None, All, Small };

enum class ParagraphAlign { Left, Center, Right, Justify };

enum class TabAlign { Left, Center, Right, Decimal };

enum class TextVertical { Horz, Vert, Vert270, WordArtVert, EaVert, MongolianVert, WordArtVertRtl };

enum class TextAutofit { None, Shrink, Resize };

enum class TextAnchor { Top, Middle, Bottom };

// The click action of elements and runs, tagged on "kind".
struct UrlLink {
  std::string url;
  bool operator==(const UrlLink&) const = default;
};
struct SlideLink {
  std::string slideId;
  bool operator==(const SlideLink&) const = default;
};
// "next", "previous", "first" or "last".
struct JumpLink {
  std::string jump;
  bool operator==(const JumpLink&) const = default;
};
struct MacroLink {
  std::string name;
  bool operator==(const MacroLink&) const = default;
};
using Hyperlink = std::variant<UrlLink, SlideLink, JumpLink, MacroLink>;

// The provenance of a text run, set by the package reader.
struct RunProvenance {
  // The theme font the run names where its typeface is the text's own (so
  // that it states no font): read by theme changes, so that the run follows
  // the theme's fonts when they part, and by the writer.
  std::optional<ThemeFontSlot> sameFontTheme;
  // The theme colour the highlight was read as: read by theme changes, which
  // give the highlight the new theme's colour.
  std::optional<ThemeColorRef> highlightTheme;
  bool operator==(const RunProvenance&) const = default;
};

// The looks a run states. The rarely stated (the typefaces of other scripts,
// highlight, line styles, link, field) are held apart, on the heap: a deck
// holds runs by the ten thousand and most state none of them.
struct TextRun {
  std::string text;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<bool> strike;
  std::optional<double> size;
  std::optional<std::string> font;
  std::optional<ThemeFontSlot> fontTheme;
  Box<std::string> eastAsianFont;
  Box<std::string> complexFont;
  std::optional<std::string> color;
  std::optional<ThemeColorRef> colorTheme;
  std::optional<double> baseline;
  Box<std::string> highlight;
  std::optional<double> spacing;
  Box<Hyperlink> link;
  Box<std::string> field;
  std::optional<std::string> lang;
  std::optional<int64_t> colorAlpha;
  std::optional<TextCap> cap;
  std::optional<bool> fillNone;
  Box<std::string> underlineStyle;
  Box<std::string> strikeStyle;
  Provenance<RunProvenance> provenance;
  bool operator==(const TextRun&) const = default;
};

// Where the characters of a text stand in the text as read from its package.
// A text is one string in which a paragraph break and a line break are both
// "\n": an alignment of the text as read with the text as it is now cannot
// tell two of them apart, nor two paragraphs of the same words, but the edits
// that changed it know what each replaced. They keep this record, and a save
// carries each character's markup over from the character of the text as
// read that it is.
//
// In bytes of the UTF-8 texts, the pieces in order, each: `inserted` bytes
// the session put in, then `removed` bytes of the text as read that it took
// out, then `kept` bytes that stand as read. No pieces with `unknown` unset:
// the text is the text as read (or an element's the session made, which has
// none). `unknown`: an edit changed the text without saying where, and
// nothing is known of where its characters came from.
struct TextOrigin {
  size_t inserted = 0;
  size_t removed = 0;
  size_t kept = 0;
  bool operator==(const TextOrigin&) const = default;
};
// Bytes [first, end] of a text as read: a paragraph from its first byte to
// the line feed that ends it (or the end of the text).
struct ReadParagraphSpan {
  size_t first = 0;
  size_t end = 0;
  bool operator==(const ReadParagraphSpan&) const = default;
};
struct TextOrigins {
  std::vector<TextOrigin> pieces;
  bool unknown = false;
  // The bytes of the text as read that hold a line feed standing for a line
  // break within a paragraph (an a:br), ascending; every other line feed of
  // it ends a paragraph. Set by the reader.
  std::vector<size_t> lineBreaks;
  // The paragraphs of the text as read whose markup states their direction
  // (an rtl of their own), in order: what they show of it is theirs, not
  // their level's, and stays where their level or binding changes. Set by
  // the reader.
  std::vector<ReadParagraphSpan> statedDirections;
  // The same for the paragraphs whose markup states their alignment (an algn
  // of their own): they keep it where their level or binding changes.
  std::vector<ReadParagraphSpan> statedAligns;
  bool operator==(const TextOrigins&) const = default;
};

// What one list level of a text style states of its letters' size, typeface
// and colour, each where it states one: the typeface as named (a theme font
// with its slot, to follow the theme), the colour with the theme colour it is
// (to follow the theme and the colour map in force). A run that states none
// draws what the first level of its paragraph's chain that states each gives.
struct LevelLook {
  std::optional<double> size;
  std::optional<std::string> font;
  std::optional<ThemeFontSlot> fontTheme;
  std::optional<std::string> color;
  std::optional<ThemeColorRef> colorTheme;
  // The colour's opacity in percent, where it is less than whole.
  std::optional<int64_t> colorAlpha;
  bool operator==(const LevelLook&) const = default;
};
// One per list level, the first level first; empty where no level states any.
using LevelLooks = std::vector<LevelLook>;

// The bullet of a paragraph, tagged on "kind".
struct BulletNone {
  bool operator==(const BulletNone&) const = default;
};
struct BulletChar {
  std::string char_;  // the "char" key
  std::optional<std::string> font;
  bool operator==(const BulletChar&) const = default;
};
struct BulletNumber {
  std::string scheme;
  std::optional<uint32_t> startAt;
  bool operator==(const BulletNumber&) const = default;
};
// A picture as the bullet (a:buBlip). The record holds no picture: a
// paragraph keeps the one its markup names, and one written anew (pasted
// from another deck, say) has none to draw.
struct BulletPicture {
  bool operator==(const BulletPicture&) const = default;
};
using ParagraphBullet = std::variant<BulletNone, BulletChar, BulletNumber, BulletPicture>;

// Line or paragraph spacing, untagged: a bare number (the double alternative) is
// a multiple of the single line (1.0 is 100 %), {"points": n} an exact spacing.
struct SpacingPoints {
  double points = 0.0;
  bool operator==(const SpacingPoints&) const = default;
};
using TextSpacing = std::variant<double, SpacingPoints>;

// Bullet size, untagged: a bare number (the double alternative) is a share of the
// text size (1.0 is 100 %), {"points": n} a size in points.
struct BulletPoints {
  double points = 0.0;
  bool operator==(const BulletPoints&) const = default;
};
using BulletSize = std::variant<double, BulletPoints>;

struct TabStop {
  int64_t position = 0;
  TabAlign align = TabAlign::Left;
  bool operator==(const TabStop&) const = default;
};

// The direction the list levels of a list style state (bit i for level i,
// the first level at bit 0): `stated` where a level states one,
// `rightToLeft` where it states right to left.
struct LevelDirections {
  uint16_t stated = 0;
  uint16_t rightToLeft = 0;
  bool empty() const { return stated == 0; }
  // These over what lies beneath: each level's own where it states one,
  // else beneath's.
  LevelDirections over(const LevelDirections& beneath) const {
    const uint16_t own = static_cast<uint16_t>(rightToLeft & stated);
    const uint16_t below = static_cast<uint16_t>(beneath.rightToLeft & beneath.stated & ~stated);
    return {static_cast<uint16_t>(stated | beneath.stated), static_cast<uint16_t>(own | below)};
  }
  bool operator==(const LevelDirections&) const = default;
};

// The alignment the list levels of a list style state (level i at bit i of
// `stated`, its alignment in bits 2i and 2i+1 of `aligns`), where they state
// one.
struct LevelAligns {
  uint16_t stated = 0;
  uint32_t aligns = 0;
  bool empty() const { return stated == 0; }
  std::optional<ParagraphAlign> at(uint8_t level) const {
    if (level >= 16 || (stated & (1u << level)) == 0) return std::nullopt;
    return static_cast<ParagraphAlign>((aligns >> (2u * level)) & 3u);
  }
  void set(uint8_t level, ParagraphAlign align) {
    if (level >= 16) return;
    stated = static_cast<uint16_t>(stated | (1u << level));
    aligns = (aligns & ~(3u << (2u * level))) | (static_cast<uint32_t>(align) << (2u * level));
  }
  // These over what lies beneath: each level's own where it states one,
  // else beneath's.
  LevelAligns over(const LevelAligns& beneath) const {
    uint32_t own = 0;
    for (unsigned level = 0; level < 16; ++level) {
      if ((stated & (1u << level)) != 0) own |= 3u << (2u * level);
    }
    return {static_cast<uint16_t>(stated | beneath.stated), (aligns & own) | (beneath.aligns & ~own)};
  }
  bool operator==(const LevelAligns&) const = default;
};

// The alignment a paragraph that states none draws by the levels of its
// text's chain: its level's, else left.
inline ParagraphAlign level_align(const LevelAligns& levels, uint8_t level) {
  return levels.at(level).value_or(ParagraphAlign::Left);
}

// Whether a level draws right to left, by the levels (bit i for level i) that do.
inline bool level_right_to_left(uint16_t levels, uint8_t level) {
  return level < 16 && (levels & (1u << level)) != 0;
}

// The format of one paragraph; a default-constructed format is the default
// paragraph. Its direction (`rtl`) is the one it draws: its markup's where it
// states one, else what its list level gives.
struct ParagraphFormat {
  uint8_t level = 0;
  std::optional<ParagraphBullet> bullet;
  std::optional<TextSpacing> lineSpacing;
  std::optional<TextSpacing> spaceBefore;
  std::optional<TextSpacing> spaceAfter;
  std::optional<ParagraphAlign> align;
  bool rtl = false;
  std::optional<int64_t> marginLeft;
  std::optional<int64_t> indent;
  std::optional<std::string> bulletColor;
  std::optional<BulletSize> bulletSize;
  std::vector<TabStop> tabs;
  bool operator==(const ParagraphFormat&) const = default;
};

// Distances between a box's edges and its text, EMU; also the margins of table cells.
struct TextInsets {
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = 0;
  int64_t bottom = 0;
  bool operator==(const TextInsets&) const = default;
};

struct TextColumns {
  uint8_t count = 0;
  int64_t spacing = 0;
  bool operator==(const TextColumns&) const = default;
};

// Body properties of a text (bodyPr); a default-constructed body sets nothing.
struct TextBody {
  std::optional<TextInsets> insets;
  std::optional<TextColumns> columns;
  std::optional<TextVertical> vertical;
  std::optional<TextAutofit> autofit;
  std::optional<bool> wrap;
  std::optional<uint32_t> fontScale;
  std::optional<uint32_t> lineSpacingReduction;
  bool operator==(const TextBody&) const = default;
};

// The text look that a text element carries. Its outline and gradient are
// held apart, on the heap: few texts set either, and every text element holds
// a style.
struct TextStyle {
  std::string fontFamily;
  double fontSize = 0.0;
  std::string color;
  std::optional<ThemeColorRef> colorTheme;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> caps;
  Box<ShapeLine> outline;
  Box<BackgroundGradient> gradient;
  std::optional<ShapeEffects> effects;
  bool operator==(const TextStyle&) const = default;
};

// ---- JSON descriptions ------------------------------------------------------

inline auto describe(Tag<ThemeFontSlot>) {
  return enumeration<ThemeFontSlot>("ThemeFontSlot", {"major", "minor"});
}
inline auto describe(Tag<TextCap>) {
  return enumeration<TextCap>("TextCap", {"none", "all", "small"});
}
inline auto describe(Tag<ParagraphAlign>) {
  return enumeration<ParagraphAlign>("ParagraphAlign", {"left", "center", "right", "justify"});
}
inline auto describe(Tag<TabAlign>) {
  return enumeration<TabAlign>("TabAlign", {"left", "center", "right", "decimal"});
}
inline auto describe(Tag<TextVertical>) {
  return enumeration<TextVertical>("TextVertical", {"horz", "vert", "vert270", "wordArtVert", "eaVert",
                                                    "mongolianVert", "wordArtVertRtl"});
}
inline auto describe(Tag<TextAutofit>) {
  return enumeration<TextAutofit>("TextAutofit", {"none", "shrink", "resize"});
}
inline auto describe(Tag<TextAnchor>) {
  return enumeration<TextAnchor>("TextAnchor", {"top", "middle", "bottom"});
}

inline auto describe(Tag<UrlLink>) { return record<UrlLink>("Url", field("url", &UrlLink::url)); }
inline auto describe(Tag<SlideLink>) {
  return record<SlideLink>("Slide", field("slideId", &SlideLink::slideId));
}
inline auto describe(Tag<JumpLink>) { return record<JumpLink>("Jump", field("jump", &JumpLink::jump)); }
inline auto describe(Tag<MacroLink>) {
  return record<MacroLink>("Macro", field("name", &MacroLink::name));
}
inline auto describe(Tag<Hyperlink>) {
  return internally_tagged<Hyperlink>("Hyperlink", "kind", {"url", "slide", "jump", "macro"},
                                      {"Url", "Slide", "Jump", "Macro"});
}

inline auto describe(Tag<TextRun>) {
  return record<TextRun>(
      "TextRun", field("text", &TextRun::text), field("bold", &TextRun::bold).omit_none(),
      field("italic", &TextRun::italic).omit_none(),
      field("underline", &TextRun::underline).omit_none(),
      field("strike", &TextRun::strike).omit_none(), field("size", &TextRun::size).omit_none(),
      field("font", &TextRun::font).omit_none(), field("fontTheme", &TextRun::fontTheme).omit_none(),
      field("eastAsianFont", &TextRun::eastAsianFont).omit_none(),
      field("complexFont", &TextRun::complexFont).omit_none(),
      field("color", &TextRun::color).omit_none(),
      field("colorTheme", &TextRun::colorTheme).omit_none(),
      field("baseline", &TextRun::baseline).omit_none(),
      field("highlight", &TextRun::highlight).omit_none(),
      field("spacing", &TextRun::spacing).omit_none(), field("link", &TextRun::link).omit_none(),
      field("field", &TextRun::field).omit_none(), field("lang", &TextRun::lang).omit_none(),
      field("colorAlpha", &TextRun::colorAlpha).omit_none(), field("cap", &TextRun::cap).omit_none(),
      field("fillNone", &TextRun::fillNone).omit_none(),
      field("underlineStyle", &TextRun::underlineStyle).omit_none(),
      field("strikeStyle", &TextRun::strikeStyle).omit_none());
}

inline auto describe(Tag<BulletChar>) {
  return record<BulletChar>("Char", field("char", &BulletChar::char_),
                            field("font", &BulletChar::font).omit_none());
}
inline auto describe(Tag<BulletNumber>) {
  return record<BulletNumber>("Number", field("scheme", &BulletNumber::scheme),
                              field("startAt", &BulletNumber::startAt).omit_none());
}
inline auto describe(Tag<ParagraphBullet>) {
  return internally_tagged<ParagraphBullet>("ParagraphBullet", "kind", {"none", "char", "number", "picture"},
                                            {"None", "Char", "Number", "Picture"});
}

inline auto describe(Tag<SpacingPoints>) {
  return record<SpacingPoints>("Points", field("points", &SpacingPoints::points));
}
inline auto describe(Tag<TextSpacing>) { return untagged<TextSpacing>("TextSpacing"); }
inline auto describe(Tag<BulletPoints>) {
  return record<BulletPoints>("Points", field("points", &BulletPoints::points));
}
inline auto describe(Tag<BulletSize>) { return untagged<BulletSize>("BulletSize"); }

inline auto describe(Tag<TabStop>) {
  return record<TabStop>("TabStop", field("position", &TabStop::position),
                         field("align", &TabStop::align).omit_if(TabAlign::Left));
}

inline auto describe(Tag<ParagraphFormat>) {
  return record<ParagraphFormat>(
      "ParagraphFormat", field("level", &ParagraphFormat::level).omit_if(0),
      field("bullet", &ParagraphFormat::bullet).omit_none(),
      field("lineSpacing", &ParagraphFormat::lineSpacing).omit_none(),
      field("spaceBefore", &ParagraphFormat::spaceBefore).omit_none(),
      field("spaceAfter", &ParagraphFormat::spaceAfter).omit_none(),
      field("align", &ParagraphFormat::align).omit_none(),
      field("rtl", &ParagraphFormat::rtl).omit_false(),
      field("marginLeft", &ParagraphFormat::marginLeft).omit_none(),
      field("indent", &ParagraphFormat::indent).omit_none(),
      field("bulletColor", &ParagraphFormat::bulletColor).omit_none(),
      field("bulletSize", &ParagraphFormat::bulletSize).omit_none(),
      field("tabs", &ParagraphFormat::tabs).omit_empty());
}

inline auto describe(Tag<TextInsets>) {
  return record<TextInsets>("TextInsets", field("left", &TextInsets::left),
                            field("top", &TextInsets::top), field("right", &TextInsets::right),
                            field("bottom", &TextInsets::bottom));
}
inline auto describe(Tag<TextColumns>) {
  return record<TextColumns>("TextColumns", field("count", &TextColumns::count),
                             field("spacing", &TextColumns::spacing));
}
inline auto describe(Tag<TextBody>) {
  return record<TextBody>("TextBody", field("insets", &TextBody::insets).omit_none(),
                          field("columns", &TextBody::columns).omit_none(),
                          field("vertical", &TextBody::vertical).omit_none(),
                          field("autofit", &TextBody::autofit).omit_none(),
                          field("wrap", &TextBody::wrap).omit_none(),
                          field("fontScale", &TextBody::fontScale).omit_none(),
                          field("lineSpacingReduction", &TextBody::lineSpacingReduction).omit_none());
}

inline auto describe(Tag<TextStyle>) {
  return record<TextStyle>("TextStyle", field("fontFamily", &TextStyle::fontFamily),
                           field("fontSize", &TextStyle::fontSize), field("color", &TextStyle::color),
                           field("colorTheme", &TextStyle::colorTheme).omit_none(),
                           field("bold", &TextStyle::bold).omit_none(),
                           field("italic", &TextStyle::italic).omit_none(),
                           field("caps", &TextStyle::caps).omit_none(),
                           field("outline", &TextStyle::outline).omit_none(),
                           field("gradient", &TextStyle::gradient).omit_none(),
                           field("effects", &TextStyle::effects).omit_none());
}

}  // namespace slides::model
