// The shape-tree items of slides, layouts and masters, kept in z-order from
// back to front, and the small records that only elements use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/box.h"
#include "model/chart.h"
#include "model/fill.h"
#include "model/table.h"
#include "model/text.h"

namespace slides::model {

// The box of an element or placeholder: EMU, and degrees clockwise about the centre.
struct Transform {
  int64_t x = 0;
  int64_t y = 0;
  int64_t width = 0;
  int64_t height = 0;
  double rotation = 0.0;
  bool operator==(const Transform&) const = default;
};

// The coordinate space of an ink stroke, EMU.
struct PathSpace {
  int64_t width = 0;
  int64_t height = 0;
  bool operator==(const PathSpace&) const = default;
};

// A point in whole EMU.
struct SlidePoint {
  int64_t x = 0;
  int64_t y = 0;
  bool operator==(const SlidePoint&) const = default;
};

// One adjust value of a preset geometry (avLst gd: name and formula).
struct ShapeAdjust {
  std::string name;
  std::string formula;
  bool operator==(const ShapeAdjust&) const = default;
};

// One path of an element's evaluated geometry, in percent of the element's box.
struct ShapePath {
  std::string d;
  bool fill = true;
  bool stroke = true;
  bool operator==(const ShapePath&) const = default;
};

// One step of a motion path, tagged on "op".
struct PathMove {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const PathMove&) const = default;
};
struct PathLine {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const PathLine&) const = default;
};
struct PathCurve {
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  double x = 0.0;
  double y = 0.0;
  bool operator==(const PathCurve&) const = default;
};
struct PathClose {
  bool operator==(const PathClose&) const = default;
};
using PathCommand = std::variant<PathMove, PathLine, PathCurve, PathClose>;

// The placeholder roles that text elements and placeholders share.
enum class PlaceholderKind { Title, Subtitle, Body, Picture, Date, Footer, Number };
inline constexpr std::array<std::string_view, 7> placeholder_kind_names{
    "title", "subtitle", "body", "picture", "date", "footer", "number"};

// What a graphic frame holds.
enum class OpaqueKind { Chart, Smartart, Equation, Ole, Other };
inline constexpr std::array<std::string_view, 5> opaque_kind_names{"chart", "smartart", "equation",
                                                                    "ole", "other"};

// Why a graphic frame has nothing to show: tagged on "kind", content under "value".
// The text alternative is "chartKind": a chart of a kind the model does not hold,
// named as its chart part names it.
struct NoDrawingReason {
  bool operator==(const NoDrawingReason&) const = default;
};
struct NoPreviewReason {
  bool operator==(const NoPreviewReason&) const = default;
};
using OpaqueReason = std::variant<std::string, NoDrawingReason, NoPreviewReason>;

// The four edges of a text rectangle as shares of the box: left, top, right, bottom.
using TextRect = std::array<double, 4>;

struct ShapeElement {
  std::string id;
  std::string preset;
  Transform transform;
  std::optional<std::string> fill;
  std::optional<ThemeColorRef> fillTheme;
  std::optional<ShapeLine> line;
  std::optional<ThemeColorRef> lineTheme;
  std::optional<int64_t> fillAlpha;
  std::optional<int64_t> lineAlpha;
  std::optional<ShapeGradient> lineGradient;
  Box<LineEnd> lineHead;
  Box<LineEnd> lineTail;
  std::optional<BackgroundGradient> gradient;
  Box<PictureFill> pictureFill;
  std::optional<PatternFill> patternFill;
  std::optional<Hyperlink> link;
  std::string text;
  std::vector<TextRun> runs;
  std::optional<TextBody> body;
  std::optional<std::string> groupId;
  std::optional<std::string> altText;
  std::optional<bool> decorative;
  std::optional<bool> hidden;
  std::optional<bool> noSelect;
  bool flipH = false;
  bool flipV = false;
  bool lockAspect = false;
  std::optional<ShapeEffects> effects;
  std::vector<ShapePath> paths;
  std::vector<ShapeAdjust> adjust;
  std::optional<TextRect> textRect;
  ParagraphAlign align = ParagraphAlign::Left;
  TextAnchor anchor = TextAnchor::Top;
  bool operator==(const ShapeElement&) const = default;
};

struct TextElement {
  std::string id;
  Transform transform;
  std::optional<Hyperlink> link;
  std::string text;
  std::vector<TextRun> runs;
  std::vector<ParagraphFormat> paragraphs;
  std::optional<TextBody> body;
  std::optional<PlaceholderKind> placeholder;
  std::optional<uint32_t> placeholderIdx;
  bool inherited = false;
  TextStyle style;
  std::optional<std::string> groupId;
  std::optional<std::string> altText;
  std::optional<bool> decorative;
  std::optional<bool> hidden;
  std::optional<bool> noSelect;
  std::optional<ShapeLine> line;
  std::optional<ThemeColorRef> lineTheme;
  std::optional<int64_t> lineAlpha;
  std::optional<ShapeGradient> lineGradient;
  std::optional<std::string> fill;
  std::optional<ThemeColorRef> fillTheme;
  std::optional<int64_t> fillAlpha;
  std::optional<BackgroundGradient> gradient;
  Box<PictureFill> pictureFill;
  std::string preset;
  std::vector<ShapePath> paths;
  std::optional<TextRect> textRect;
  ParagraphAlign align = ParagraphAlign::Left;
  TextAnchor anchor = TextAnchor::Top;
  bool lockAspect = false;
  std::optional<ShapeEffects> effects;
  bool operator==(const TextElement&) const = default;
};

struct PictureElement {
  std::string id;
  Transform transform;
  std::string mediaId;
  std::optional<Hyperlink> link;
  std::optional<MediaLink> media;
  std::optional<std::string> groupId;
  std::optional<std::string> altText;
  std::optional<bool> decorative;
  std::optional<bool> hidden;
  std::optional<bool> noSelect;
  std::optional<Crop> crop;
  std::string preset;
  std::vector<ShapePath> paths;
  std::optional<int64_t> alpha;
  bool flipH = false;
  bool flipV = false;
  bool lockAspect = false;
  std::optional<ShapeLine> line;
  std::optional<int64_t> lineAlpha;
  std::optional<ShapeGradient> lineGradient;
  std::optional<ShapeEffects> effects;
  std::optional<PictureRecolor> recolor;
  bool operator==(const PictureElement&) const = default;
};

struct TableElement {
  std::string id;
  Transform transform;
  std::vector<int64_t> columns;
  std::vector<TableRow> rows;
  std::optional<std::string> style;
  bool firstRow = false;
  bool bandRow = false;
  bool firstCol = false;
  bool lastRow = false;
  bool lastCol = false;
  bool bandCol = false;
  std::optional<std::string> groupId;
  std::optional<std::string> altText;
  std::optional<bool> decorative;
  std::optional<bool> hidden;
  std::optional<bool> noSelect;
  bool operator==(const TableElement&) const = default;
};

// One pen stroke.
struct InkElement {
  std::string id;
  Transform transform;
  PathSpace path;
  std::vector<SlidePoint> points;
  std::string color;
  int64_t width = 0;
  std::optional<std::string> groupId;
  std::optional<std::string> altText;
  std::optional<bool> decorative;
  std::optional<bool> hidden;
  std::optional<bool> noSelect;
  bool operator==(const InkElement&) const = default;
};

// A graphic frame whose parts are saved unchanged.
struct OpaqueElement {
  std::string id;
  Transform transform;
  OpaqueKind part = OpaqueKind::Other;
  bool flipH = false;
  bool flipV = false;
  std::optional<std::string> title;
  std::optional<std::string> preview;
  std::optional<std::string> groupId;
  std::optional<std::string> altText;
  std::optional<bool> decorative;
  std::optional<bool> hidden;
  std::optional<bool> noSelect;
  std::vector<ShapeElement> shapes;
  std::optional<std::string> equation;
  Box<ChartView> chart;
  std::optional<OpaqueReason> reason;
  bool operator==(const OpaqueElement&) const = default;
};

// One shape-tree item, tagged on "kind".
using Element =
    std::variant<ShapeElement, TextElement, PictureElement, TableElement, InkElement, OpaqueElement>;

inline constexpr std::array<std::string_view, 6> element_kind_names{"shape", "text",  "picture",
                                                                     "table", "ink",   "opaque"};

// The tag value of the element's kind.
std::string_view element_kind(const Element& element);

// The seven fields every kind shares, whatever the kind.
const std::string& element_id(const Element& element);
std::string& element_id(Element& element);
const Transform& element_transform(const Element& element);
Transform& element_transform(Element& element);
const std::optional<std::string>& element_group_id(const Element& element);
std::optional<std::string>& element_group_id(Element& element);
const std::optional<std::string>& element_alt_text(const Element& element);
std::optional<std::string>& element_alt_text(Element& element);
const std::optional<bool>& element_decorative(const Element& element);
std::optional<bool>& element_decorative(Element& element);
const std::optional<bool>& element_hidden(const Element& element);
std::optional<bool>& element_hidden(Element& element);
const std::optional<bool>& element_no_select(const Element& element);
std::optional<bool>& element_no_select(Element& element);

// The first element of the list with this id, or null.
const Element* find_element(const std::vector<Element>& elements, std::string_view id);
Element* find_element(std::vector<Element>& elements, std::string_view id);

}  // namespace slides::model
