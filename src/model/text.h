// Formatted text: runs with their character properties, paragraph formats with
// bullets, spacings and tab stops, text body properties, the text look of a
// text element and the click action of runs and elements.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/fill.h"

namespace slides::model {

// The theme's major or minor font.
enum class ThemeFontSlot { Major, Minor };
inline constexpr std::array<std::string_view, 2> theme_font_slot_names{"major", "minor"};

enum class TextCap { None, All, Small };
inline constexpr std::array<std::string_view, 3> text_cap_names{"none", "all", "small"};

enum class ParagraphAlign { Left, Center, Right, Justify };
inline constexpr std::array<std::string_view, 4> paragraph_align_names{"left", "center", "right",
                                                                        "justify"};

enum class TabAlign { Left, Center, Right, Decimal };
inline constexpr std::array<std::string_view, 4> tab_align_names{"left", "center", "right",
                                                                  "decimal"};

enum class TextVertical { Horz, Vert, Vert270, WordArtVert, EaVert, MongolianVert, WordArtVertRtl };
inline constexpr std::array<std::string_view, 7> text_vertical_names{
    "horz", "vert", "vert270", "wordArtVert", "eaVert", "mongolianVert", "wordArtVertRtl"};

enum class TextAutofit { None, Shrink, Resize };
inline constexpr std::array<std::string_view, 3> text_autofit_names{"none", "shrink", "resize"};

enum class TextAnchor { Top, Middle, Bottom };
inline constexpr std::array<std::string_view, 3> text_anchor_names{"top", "middle", "bottom"};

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

struct TextRun {
  std::string text;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<bool> strike;
  std::optional<double> size;
  std::optional<std::string> font;
  std::optional<ThemeFontSlot> fontTheme;
  std::optional<std::string> eastAsianFont;
  std::optional<std::string> complexFont;
  std::optional<std::string> color;
  std::optional<ThemeColorRef> colorTheme;
  std::optional<double> baseline;
  std::optional<std::string> highlight;
  std::optional<double> spacing;
  std::optional<Hyperlink> link;
  std::optional<std::string> field;
  std::optional<std::string> lang;
  std::optional<int64_t> colorAlpha;
  std::optional<TextCap> cap;
  std::optional<bool> fillNone;
  std::optional<std::string> underlineStyle;
  std::optional<std::string> strikeStyle;
  bool operator==(const TextRun&) const = default;
};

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
using ParagraphBullet = std::variant<BulletNone, BulletChar, BulletNumber>;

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

// The format of one paragraph; a default-constructed format is the default paragraph.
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

// The text look that a text element carries.
struct TextStyle {
  std::string fontFamily;
  double fontSize = 0.0;
  std::string color;
  std::optional<ThemeColorRef> colorTheme;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> caps;
  std::optional<ShapeLine> outline;
  std::optional<BackgroundGradient> gradient;
  std::optional<ShapeEffects> effects;
  bool operator==(const TextStyle&) const = default;
};

}  // namespace slides::model
