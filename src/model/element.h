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
#include "model/describe.h"
#include "model/fill.h"
#include "model/part_digest.h"
#include "model/provenance.h"
#include "model/record_members.h"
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

// What a graphic frame holds.
enum class OpaqueKind { Chart, Smartart, Equation, Ole, Other };

// The kind a name gives ("chart", "smartart", "equation", "ole", "other";
// exact, case-sensitive); none for any other text.
std::optional<OpaqueKind> opaque_kind_from_name(std::string_view name);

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

// A style reference of a shape (fillRef, lnRef, effectRef): the entry of the
// theme's fill, line or effect style list it names (from 1) and the colour
// that stands in for the entry's placeholder colour.
struct StyleReference {
  int64_t idx = 0;
  std::optional<StyleColor> color;
  bool operator==(const StyleReference&) const = default;
};

// The looks of a text, beside its typeface and colour, that its own markup may
// state: its letters' size, flags, underline (with its kind), gradient,
// outline and effects, its paragraphs' alignment and its body's anchor; and
// its frame: each of its body properties (an inset of each edge, the column
// count and spacing, the text direction, the wrapping and the autofit with its
// scales) and its geometry and fill together (`Drawn`: a preset or paths, a
// fill, or none stated). Besides, whether every run and field of its markup
// states one latin typeface, and one colour (`RunsTypeface`, `RunsColor`; as
// `Size` says of the size): what its runs show of its style's typeface and
// colour is then their own, and stays at any list level.
enum class TextLook : uint32_t {
  Size = 1 << 0,
  Bold = 1 << 1,
  Italic = 1 << 2,
  Caps = 1 << 3,
  Underline = 1 << 4,
  Align = 1 << 5,
  Anchor = 1 << 6,
  Gradient = 1 << 7,
  Outline = 1 << 8,
  Effects = 1 << 9,
  InsetLeft = 1 << 10,
  InsetTop = 1 << 11,
  InsetRight = 1 << 12,
  InsetBottom = 1 << 13,
  ColumnCount = 1 << 14,
  ColumnSpacing = 1 << 15,
  Vertical = 1 << 16,
  Wrap = 1 << 17,
  Autofit = 1 << 18,
  Drawn = 1 << 19,
  RunsTypeface = 1 << 20,
  RunsColor = 1 << 21,
};

// Which of those looks a text states, one bit each. The frame's bits say
// something only where `frameKnown`: the text was read, or made showing all
// its binding gives; a text made otherwise (from a snapshot) knows nothing of
// them, and what follows its binding goes by what it shows.
struct StatedLooks {
  uint32_t bits = 0;
  bool frameKnown = false;
  bool has(TextLook look) const { return (bits & static_cast<uint32_t>(look)) != 0; }
  void set(TextLook look, bool stated) {
    const auto bit = static_cast<uint32_t>(look);
    bits = stated ? bits | bit : bits & ~bit;
  }
  bool operator==(const StatedLooks&) const = default;
};

// Which of a shape's looks the package reader took from the theme's format
// scheme through the shape's style references, so that a theme change can
// take them afresh from the new theme.
struct ThemeLookSources {
  std::optional<StyleReference> fill;
  // The line's colour, width and dash, each when its flag says so.
  std::optional<StyleReference> line;
  bool lineColor = false;
  bool lineWidth = false;
  bool lineDash = false;
  std::optional<StyleReference> effects;
  // The theme colours the element's own solid fill and outline were written
  // as, where they are theme colours that the style references do not give.
  std::optional<ThemeColorRef> ownFill;
  std::optional<ThemeColorRef> ownLine;
  // The theme colour a text's outline (its style's) was written as, where
  // its markup or a level it inherits writes one: followed by theme changes,
  // and read by the writer, which keeps the markup of an outline that only
  // followed it.
  std::optional<ThemeColorRef> textOutline;
  bool operator==(const ThemeLookSources&) const = default;
};

// Where a text's runs state the size or, by value, the typeface or colour its
// style shows, so that the runs as read leave it to the style, or the size or
// typeface their list level draws, or bold, italic or underline,
// which the runs as read show alike whether they state it or take it from
// their level: the byte ranges of the text whose markup states a size,
// typeface, colour, bold, italic or underline, with what each states, and the text and
// runs they were read with (the ranges hold while the text and runs are
// still those).
struct StatedRunLooks {
  struct Range {
    size_t start = 0;
    size_t end = 0;
    std::optional<double> size;
    std::optional<std::string> font;
    std::optional<std::string> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    // A theme font the run names where its style or its list level draws
    // that typeface.
    std::optional<ThemeFontSlot> fontTheme;
    // A theme colour the run names where its style shows that colour: the
    // run's own, whatever another list level comes to draw.
    std::optional<ThemeColorRef> colorTheme;
    // An underline the run states, and the kind of line it draws where on.
    std::optional<bool> underline;
    std::optional<std::string> underlineStyle;
    bool operator==(const Range&) const = default;
  };
  std::vector<Range> ranges;
  std::string text;
  std::vector<TextRun> runs;
  bool operator==(const StatedRunLooks&) const = default;
};

// What a text's own markup states (its runs and fields, its paragraphs and
// paragraph ends, its body and shape properties, its own list style), as the
// package reader found it and edits since set it: what stays the text's own
// whatever its binding, theme or colour map come to give.
struct StatedText {
  // Of its style's typeface and colour: the first of its runs (where they
  // agree), an empty text's paragraph end, a text box's own first list level
  // and its style reference that names them. A typeface or colour stated by
  // value (`fontByValue`, `colorByValue`) stays whatever its binding, theme
  // or colour map come to give; one stated as a theme font or colour follows
  // that font or colour (`textFont` where a run or list level names the font,
  // `referenceFont` where the style reference does; `themeColor` wherever the
  // colour is stated); one the markup does not state is what the text
  // inherits, and follows that. Read by theme changes, by rebinding, by the
  // colour a slide's own map gives a placeholder, and by the writer; set
  // besides by shape_style, which states the colour by value.
  bool fontByValue = false;
  bool colorByValue = false;
  // A typeface an edit gave the text's style in place of one nothing but
  // the markup it inherits gave it (a font replaced everywhere): the text
  // states it from then on, and a later theme or binding leaves it as it
  // leaves one stated by value. The writer states it as it states the
  // style's typeface, whatever this says.
  bool fontGivenByEdit = false;
  std::optional<ThemeFontSlot> textFont;
  std::optional<ThemeFontSlot> referenceFont;
  std::optional<ThemeColorRef> themeColor;
  // Of a slide placeholder's other looks (its runs and fields where they
  // agree, an empty text's paragraph end, its own list style's first level or
  // its first paragraph for the alignment, its body properties for the
  // anchor), and what edits set on the whole text: a look stated stays
  // whatever its binding comes to give; one not stated follows what the
  // binding gives. Read by rebinding, where paragraphs change list level and
  // by the writer; set by the edits that state a look (record_stated_look).
  StatedLooks looks;
  // What each list level (level 1 first) gives runs that state no bold,
  // italic, capitals or underline of their own, as read: a placeholder's own
  // list style, a text box's own list style over the presentation's default
  // text style (a new text box, whose saved list style states those off, has
  // none). Read where paragraphs change list level and by the writer; empty
  // where no level gives any.
  std::vector<TextRun> levelFlags;
  // What the text's own list style states at each list level of its
  // letters' size, typeface and colour, as read: what its runs that state
  // none draw ahead of what its binding (or, for a text box, the
  // presentation's default text style) gives there. Read where paragraphs
  // change list level or the text is bound anew. Empty where it states none.
  LevelLooks ownLevels;
  // The direction the text's own list style states at each list level, as
  // read: what its paragraphs that state none draw ahead of what its binding
  // (or, for a text box, the presentation's default text style) gives.
  LevelDirections ownDirections;
  // The alignment it states at each list level, as the directions.
  LevelAligns ownAligns;
  // Where its runs state what its style shows: read where the style's looks,
  // or those the runs' levels draw, follow a new binding or theme while the
  // text shows its runs as read (`shows_stated_run_looks_as_read`): those ranges
  // keep theirs.
  StatedRunLooks runLooks;
  bool operator==(const StatedText&) const = default;
};

// The provenance of a shape, set by the package reader.
struct ShapeProvenance {
  // Which looks the reader took from the theme through the shape's style
  // references, and the theme colours its own fill and outline were written
  // as: read by theme changes, by the writer (which keeps the references its
  // markup states) and by edits that set one of those looks, which drop what
  // it was taken from.
  ThemeLookSources themeLooks;
  // The colour and typeface (a run's colour and font fields) that text put
  // into the shape while it holds none takes from its own list style or its
  // style's font reference, as a read of the saved shape gives them: read
  // where text is first put into the shape.
  TextRun newTextLook;
  // Where the characters of its text stand in the text as read: kept by the
  // edits of the text, read by the writer. Held apart, on the heap: a text
  // never edited holds none.
  Provenance<TextOrigins> origins;
  bool operator==(const ShapeProvenance&) const = default;
};

// The provenance of a text element (a text box or a slide placeholder), set
// by the package reader.
struct TextProvenance {
  // As a shape's.
  ThemeLookSources themeLooks;
  // What the text's own markup states, as read (`StatedText`): read by theme
  // changes, by rebinding (which keeps what is stated and follows the rest),
  // where paragraphs change list level, by edits that state a look, and by
  // the writer.
  StatedText stated;
  // The runs as read, where joining alike runs joined some that name two
  // theme fonts that were one typeface: read by theme changes, so that they
  // part when the theme's fonts do, and by the writer.
  std::vector<TextRun> runsApart;
  // As a shape's, with the line breaks of the text as read (set by the
  // reader), which the edits read to tell a line feed that goes on a
  // paragraph from one that ends it.
  Provenance<TextOrigins> origins;
  bool operator==(const TextProvenance&) const = default;
};

// The provenance of a picture, set by the package reader.
struct PictureProvenance {
  // As a shape's: the outline's own theme colour and its style references.
  ThemeLookSources themeLooks;
  bool operator==(const PictureProvenance&) const = default;
};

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
  Provenance<ShapeProvenance> provenance;
  SLIDES_RECORD_MEMBERS(ShapeElement)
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
  Provenance<TextProvenance> provenance;
  SLIDES_RECORD_MEMBERS(TextElement)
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
  Provenance<PictureProvenance> provenance;
  SLIDES_RECORD_MEMBERS(PictureElement)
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
  SLIDES_RECORD_MEMBERS(TableElement)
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
  SLIDES_RECORD_MEMBERS(InkElement)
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
  // The SHA-256 (lower-case hexadecimal) of the object part an OLE frame
  // embeds, as the package it was read from holds it; none for other frames.
  // A read leaves it to be worked out when something shows or compares it.
  std::optional<PartDigest> digest;
  SLIDES_RECORD_MEMBERS(OpaqueElement)
};

// One shape-tree item, tagged on "kind". A std::variant of the six kinds
// (std::visit, std::get_if and index() work on it as on the variant) whose
// copying, moving, destruction and equality are compiled once, in the model
// library.
struct Element : std::variant<ShapeElement, TextElement, PictureElement, TableElement, InkElement, OpaqueElement> {
  using variant::variant;
  using variant::operator=;
  SLIDES_RECORD_MEMBERS(Element)
};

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

// Whether a save can make the frame from what the model holds of it where no
// frame of the source package is its origin: a column or bar chart of its
// view, a diagram of its shapes, an equation of its text. Any other it can
// only copy from the package it was read from.
bool frame_made_from_model(const OpaqueElement& frame);

// The first element of the list with this id, or null.
const Element* find_element(const std::vector<Element>& elements, std::string_view id);
Element* find_element(std::vector<Element>& elements, std::string_view id);
// Whether two elements of the list carry one id.
bool has_repeated_ids(const std::vector<Element>& elements);

// The slide an element id names and the key after it: "slide3" and "7" of
// "slide3-7" (a group's key keeps its "g"); none without a '-'.
struct ElementIdParts {
  std::string_view slide;
  std::string_view key;
};
std::optional<ElementIdParts> split_element_id(std::string_view id);

// Whether paragraphs start to end (both included, counted from 0) lie in the
// text of a shape or text element, the text split at line feeds; false for
// the other kinds and when end is below start.
bool paragraph_range_in_text(const Element& element, uint32_t start, uint32_t end);

// ---- JSON descriptions ------------------------------------------------------

inline auto describe(Tag<Transform>) {
  return record<Transform>("Transform", field("x", &Transform::x), field("y", &Transform::y),
                           field("width", &Transform::width), field("height", &Transform::height),
                           field("rotation", &Transform::rotation));
}
inline auto describe(Tag<PathSpace>) {
  return record<PathSpace>("PathSpace", field("width", &PathSpace::width),
                           field("height", &PathSpace::height));
}
inline auto describe(Tag<SlidePoint>) {
  return record<SlidePoint>("SlidePoint", field("x", &SlidePoint::x), field("y", &SlidePoint::y));
}
inline auto describe(Tag<ShapeAdjust>) {
  return record<ShapeAdjust>("ShapeAdjust", field("name", &ShapeAdjust::name),
                             field("formula", &ShapeAdjust::formula));
}
inline auto describe(Tag<ShapePath>) {
  return record<ShapePath>("ShapePath", field("d", &ShapePath::d),
                           field("fill", &ShapePath::fill).omit_if(true),
                           field("stroke", &ShapePath::stroke).omit_if(true));
}
inline auto describe(Tag<PathMove>) {
  return record<PathMove>("Move", field("x", &PathMove::x), field("y", &PathMove::y))
      .refuse_unknown();
}
inline auto describe(Tag<PathLine>) {
  return record<PathLine>("Line", field("x", &PathLine::x), field("y", &PathLine::y))
      .refuse_unknown();
}
inline auto describe(Tag<PathCurve>) {
  return record<PathCurve>("Curve", field("x1", &PathCurve::x1), field("y1", &PathCurve::y1),
                           field("x2", &PathCurve::x2), field("y2", &PathCurve::y2),
                           field("x", &PathCurve::x), field("y", &PathCurve::y))
      .refuse_unknown();
}
inline auto describe(Tag<PathCommand>) {
  return internally_tagged<PathCommand>("PathCommand", "op", {"move", "line", "curve", "close"},
                                        {"Move", "Line", "Curve", "Close"});
}
inline auto describe(Tag<PlaceholderKind>) {
  return enumeration<PlaceholderKind>(
      "PlaceholderKind", {"title", "subtitle", "body", "picture", "date", "footer", "number"});
}
inline auto describe(Tag<OpaqueKind>) {
  return enumeration<OpaqueKind>("OpaqueKind", {"chart", "smartart", "equation", "ole", "other"});
}
inline auto describe(Tag<OpaqueReason>) {
  return adjacently_tagged<OpaqueReason>("OpaqueReason", "kind", "value",
                                         {"chartKind", "noDrawing", "noPreview"},
                                         {"ChartKind", "NoDrawing", "NoPreview"});
}

inline auto describe(Tag<ShapeElement>) {
  using E = ShapeElement;
  return record<E>(
      "ShapeElement", field("id", &E::id), field("preset", &E::preset),
      field("transform", &E::transform), field("fill", &E::fill),
      field("fillTheme", &E::fillTheme).omit_none(), field("line", &E::line).omit_none(),
      field("lineTheme", &E::lineTheme).omit_none(), field("fillAlpha", &E::fillAlpha).omit_none(),
      field("lineAlpha", &E::lineAlpha).omit_none(),
      field("lineGradient", &E::lineGradient).omit_none(),
      field("lineHead", &E::lineHead).omit_none(), field("lineTail", &E::lineTail).omit_none(),
      field("gradient", &E::gradient).omit_none(),
      field("pictureFill", &E::pictureFill).omit_none(),
      field("patternFill", &E::patternFill).omit_none(), field("link", &E::link).omit_none(),
      field("text", &E::text), field("runs", &E::runs).omit_empty(),
      field("body", &E::body).omit_none(), field("groupId", &E::groupId),
      field("altText", &E::altText).omit_none(), field("decorative", &E::decorative).omit_none(),
      field("hidden", &E::hidden).omit_none(), field("noSelect", &E::noSelect).omit_none(),
      field("flipH", &E::flipH).omit_false(), field("flipV", &E::flipV).omit_false(),
      field("lockAspect", &E::lockAspect).omit_false(), field("effects", &E::effects).omit_none(),
      field("paths", &E::paths).omit_empty(), field("adjust", &E::adjust).omit_empty(),
      field("textRect", &E::textRect).omit_none(),
      field("align", &E::align).omit_if(ParagraphAlign::Left),
      field("anchor", &E::anchor).omit_if(TextAnchor::Top));
}
inline auto describe(Tag<TextElement>) {
  using E = TextElement;
  return record<E>(
      "TextElement", field("id", &E::id), field("transform", &E::transform),
      field("link", &E::link).omit_none(), field("text", &E::text),
      field("runs", &E::runs).omit_empty(), field("paragraphs", &E::paragraphs).omit_empty(),
      field("body", &E::body).omit_none(), field("placeholder", &E::placeholder),
      field("placeholderIdx", &E::placeholderIdx).omit_none(), field("inherited", &E::inherited),
      field("style", &E::style), field("groupId", &E::groupId),
      field("altText", &E::altText).omit_none(), field("decorative", &E::decorative).omit_none(),
      field("hidden", &E::hidden).omit_none(), field("noSelect", &E::noSelect).omit_none(),
      field("line", &E::line).omit_none(), field("lineTheme", &E::lineTheme).omit_none(),
      field("lineAlpha", &E::lineAlpha).omit_none(),
      field("lineGradient", &E::lineGradient).omit_none(), field("fill", &E::fill).omit_none(),
      field("fillTheme", &E::fillTheme).omit_none(), field("fillAlpha", &E::fillAlpha).omit_none(),
      field("gradient", &E::gradient).omit_none(),
      field("pictureFill", &E::pictureFill).omit_none(), field("preset", &E::preset).omit_empty(),
      field("paths", &E::paths).omit_empty(), field("textRect", &E::textRect).omit_none(),
      field("align", &E::align).omit_if(ParagraphAlign::Left),
      field("anchor", &E::anchor).omit_if(TextAnchor::Top),
      field("lockAspect", &E::lockAspect).omit_false(), field("effects", &E::effects).omit_none());
}
inline auto describe(Tag<PictureElement>) {
  using E = PictureElement;
  return record<E>(
      "PictureElement", field("id", &E::id), field("transform", &E::transform),
      field("mediaId", &E::mediaId), field("link", &E::link).omit_none(),
      field("media", &E::media).omit_none(), field("groupId", &E::groupId),
      field("altText", &E::altText).omit_none(), field("decorative", &E::decorative).omit_none(),
      field("hidden", &E::hidden).omit_none(), field("noSelect", &E::noSelect).omit_none(),
      field("crop", &E::crop).omit_none(), field("preset", &E::preset).omit_empty(),
      field("paths", &E::paths).omit_empty(), field("alpha", &E::alpha).omit_none(),
      field("flipH", &E::flipH).omit_false(), field("flipV", &E::flipV).omit_false(),
      field("lockAspect", &E::lockAspect).omit_false(), field("line", &E::line).omit_none(),
      field("lineAlpha", &E::lineAlpha).omit_none(),
      field("lineGradient", &E::lineGradient).omit_none(),
      field("effects", &E::effects).omit_none(), field("recolor", &E::recolor).omit_none());
}
inline auto describe(Tag<TableElement>) {
  using E = TableElement;
  return record<E>(
      "TableElement", field("id", &E::id), field("transform", &E::transform),
      field("columns", &E::columns), field("rows", &E::rows), field("style", &E::style).omit_none(),
      field("firstRow", &E::firstRow), field("bandRow", &E::bandRow),
      field("firstCol", &E::firstCol).omit_false(), field("lastRow", &E::lastRow).omit_false(),
      field("lastCol", &E::lastCol).omit_false(), field("bandCol", &E::bandCol).omit_false(),
      field("groupId", &E::groupId), field("altText", &E::altText).omit_none(),
      field("decorative", &E::decorative).omit_none(), field("hidden", &E::hidden).omit_none(),
      field("noSelect", &E::noSelect).omit_none());
}
inline auto describe(Tag<InkElement>) {
  using E = InkElement;
  return record<E>("InkElement", field("id", &E::id), field("transform", &E::transform),
                   field("path", &E::path), field("points", &E::points),
                   field("color", &E::color), field("width", &E::width),
                   field("groupId", &E::groupId), field("altText", &E::altText).omit_none(),
                   field("decorative", &E::decorative).omit_none(),
                   field("hidden", &E::hidden).omit_none(),
                   field("noSelect", &E::noSelect).omit_none());
}
inline auto describe(Tag<OpaqueElement>) {
  using E = OpaqueElement;
  return record<E>(
      "OpaqueElement", field("id", &E::id), field("transform", &E::transform),
      field("part", &E::part), field("flipH", &E::flipH).omit_false(),
      field("flipV", &E::flipV).omit_false(), field("title", &E::title).omit_none(),
      field("preview", &E::preview).omit_none(), field("groupId", &E::groupId),
      field("altText", &E::altText).omit_none(), field("decorative", &E::decorative).omit_none(),
      field("hidden", &E::hidden).omit_none(), field("noSelect", &E::noSelect).omit_none(),
      // Each kept shape is written as a whole element of kind "shape"; read back,
      // the tag is an unknown key of the shape record and is passed over.
      field("shapes", &E::shapes).omit_empty().tag_items("kind", "shape"),
      field("equation", &E::equation).omit_none(), field("chart", &E::chart).omit_none(),
      field("reason", &E::reason).omit_none(), field("digest", &E::digest).omit_none());
}
inline auto describe(Tag<Element>) {
  return internally_tagged<Element>("Element", "kind",
                                    {"shape", "text", "picture", "table", "ink", "opaque"},
                                    {"", "", "", "", "", ""});
}

}  // namespace slides::model

// A slide's element list is copied, compared and grown all over the document
// layer; its members are compiled once, in the model library.
extern template class std::vector<slides::model::Element>;
