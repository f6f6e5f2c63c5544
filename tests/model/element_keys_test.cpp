// The keys of every element, fill, text, chart, table-style and media record
// stand in their declaration order, in the descriptions and in the printout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/element.h"
#include "model/generate.h"
#include "model/json_instances.h"
#include "model/json_write.h"

namespace slides::model {
namespace {

// The model library lists each record's keys once, beside its JSON entries.
template <class T>
std::vector<std::string> element_keys_of() {
  // The expected lists are written out by hand, so a field that is moved, added or renamed has to
  // be changed here too. For the element records the kind tag is not among the keys, as it comes
  // from the Element; records such as LineEnd, ChartView and MediaLink list a kind because it is a
  // field of their own.
  return described_keys<T>();
}

using Keys = std::vector<std::string>;

// The order is more than cosmetic. Records that accept an array are read by position, so swapping
// two fields would put stored values into the wrong ones, and the lengths quoted in refusal
// messages would change.
TEST(ElementKeys, RecordsListTheirKeysInDeclarationOrder) {
  const Keys shared_tail{"groupId", "altText", "decorative", "hidden", "noSelect"};
  // There are 33 keys, the number a refused shape array quotes. The optional fields at the end,
  // such as align and anchor, can be left off an array only because nothing required follows them.
  EXPECT_EQ(element_keys_of<ShapeElement>(),
            (Keys{"id",        "preset",    "transform",  "fill",        "fillTheme",   "line",
                  "lineTheme", "fillAlpha", "lineAlpha",  "lineGradient", "lineHead",   "lineTail",
                  "gradient",  "pictureFill", "patternFill", "link",     "text",        "runs",
                  "body",      "groupId",   "altText",    "decorative",  "hidden",      "noSelect",
                  "flipH",     "flipV",     "lockAspect", "effects",     "paths",       "adjust",
                  "textRect",  "align",     "anchor"}));
  // A text element shares many keys with a shape but in another order: link and text come near the
  // front, and line, fill and preset follow noSelect. An array written for one kind therefore
  // cannot be read as the other by changing its tag.
  EXPECT_EQ(element_keys_of<TextElement>(),
            (Keys{"id",         "transform",   "link",        "text",       "runs",      "paragraphs",
                  "body",       "placeholder", "placeholderIdx", "inherited", "style",   "groupId",
                  "altText",    "decorative",  "hidden",      "noSelect",   "line",      "lineTheme",
                  "lineAlpha",  "lineGradient", "fill",       "fillTheme",  "fillAlpha", "gradient",
                  "pictureFill", "preset",     "paths",       "textRect",   "align",     "anchor",
                  "lockAspect", "effects"}));
  EXPECT_EQ(element_keys_of<PictureElement>(),
            (Keys{"id", "transform", "mediaId", "link", "media", "groupId", "altText", "decorative",
                  "hidden", "noSelect", "crop", "preset", "paths", "alpha", "flipH", "flipV",
                  "lockAspect", "line", "lineAlpha", "lineGradient", "effects", "recolor"}));
  // firstRow is at index 5, right after the optional style, which is why a table array that ends
  // at rows is refused with length 5.
  EXPECT_EQ(element_keys_of<TableElement>(),
            (Keys{"id", "transform", "columns", "rows", "style", "firstRow", "bandRow", "firstCol",
                  "lastRow", "lastCol", "bandCol", "groupId", "altText", "decorative", "hidden",
                  "noSelect"}));
  EXPECT_EQ(element_keys_of<InkElement>(), (Keys{"id", "transform", "path", "points", "color", "width", "groupId",
                                         "altText", "decorative", "hidden", "noSelect"}));
  EXPECT_EQ(element_keys_of<OpaqueElement>(),
            (Keys{"id", "transform", "part", "flipH", "flipV", "title", "preview", "groupId", "altText",
                  "decorative", "hidden", "noSelect", "shapes", "equation", "chart", "reason", "digest"}));
  // Short forms such as [1,2,3,4,0] rely on this order: x 1, y 2, width 3, height 4, rotation 0.
  EXPECT_EQ(element_keys_of<Transform>(), (Keys{"x", "y", "width", "height", "rotation"}));
  EXPECT_EQ(element_keys_of<ShapePath>(), (Keys{"d", "fill", "stroke"}));
  // x and y come last, so ["curve",0,0,1,1,2,2] puts 2 and 2 into them and the first four numbers
  // into x1 to y2.
  EXPECT_EQ(element_keys_of<PathCurve>(), (Keys{"x1", "y1", "x2", "y2", "x", "y"}));

  EXPECT_EQ(element_keys_of<TextRun>(),
            (Keys{"text", "bold", "italic", "underline", "strike", "size", "font", "fontTheme",
                  "eastAsianFont", "complexFont", "color", "colorTheme", "baseline", "highlight",
                  "spacing", "link", "field", "lang", "colorAlpha", "cap", "fillNone",
                  "underlineStyle", "strikeStyle"}));
  EXPECT_EQ(element_keys_of<ParagraphFormat>(),
            (Keys{"level", "bullet", "lineSpacing", "spaceBefore", "spaceAfter", "align", "rtl",
                  "marginLeft", "indent", "bulletColor", "bulletSize", "tabs"}));
  EXPECT_EQ(element_keys_of<TextBody>(), (Keys{"insets", "columns", "vertical", "autofit", "wrap", "fontScale",
                                       "lineSpacingReduction"}));
  EXPECT_EQ(element_keys_of<TextStyle>(), (Keys{"fontFamily", "fontSize", "color", "colorTheme", "bold", "italic",
                                        "caps", "outline", "gradient", "effects"}));
  // Insets run left, top, right, bottom, as GradientPath does, while CellBorders and StyleBorders
  // run left, right, top, bottom. Four positional values copied between these records would swap
  // the middle two.
  EXPECT_EQ(element_keys_of<TextInsets>(), (Keys{"left", "top", "right", "bottom"}));
  EXPECT_EQ(element_keys_of<BulletChar>(), (Keys{"char", "font"}));
  EXPECT_EQ(element_keys_of<BulletNumber>(), (Keys{"scheme", "startAt"}));

  EXPECT_EQ(element_keys_of<StyleColor>(), (Keys{"color", "ops", "alpha"}));
  EXPECT_EQ(element_keys_of<ThemeColorRef>(), (Keys{"slot", "ops", "scheme"}));
  EXPECT_EQ(element_keys_of<ShapeLine>(), (Keys{"color", "width", "dash"}));
  EXPECT_EQ(element_keys_of<LineEnd>(), (Keys{"kind", "width", "length"}));
  // Position and color come first and alpha last, so a stop without alpha can be given as two
  // values; a fourth value is refused.
  EXPECT_EQ(element_keys_of<GradientStop>(), (Keys{"position", "color", "alpha"}));
  EXPECT_EQ(element_keys_of<GradientPath>(), (Keys{"kind", "left", "top", "right", "bottom"}));
  // The refusal of an unknown key lists the expected names in this same order, so a change here
  // also alters that message.
  EXPECT_EQ(element_keys_of<PatternFill>(),
            (Keys{"preset", "foreground", "background", "foregroundAlpha", "backgroundAlpha"}));
  EXPECT_EQ(element_keys_of<PictureFill>(), (Keys{"mediaId", "crop", "stretch", "tile", "alpha", "duotone"}));
  EXPECT_EQ(element_keys_of<PictureTile>(), (Keys{"x", "y", "scaleX", "scaleY", "flip", "align"}));
  EXPECT_EQ(element_keys_of<PictureRecolor>(), (Keys{"grayscale", "duotone", "brightness", "contrast", "colorChange"}));
  EXPECT_EQ(element_keys_of<ColorChange>(), (Keys{"from", "to", "toAlpha", "ignoreAlpha"}));
  EXPECT_EQ(element_keys_of<ShapeEffects>(), (Keys{"shadow", "reflection", "glow", "softEdges", "fillOverlay"}));
  EXPECT_EQ(element_keys_of<ShapeShadow>(), (Keys{"kind", "preset", "color", "alpha", "blur", "distance", "direction",
                                          "scaleX", "scaleY"}));
  EXPECT_EQ(element_keys_of<ShapeReflection>(), (Keys{"alpha", "size", "blur", "distance", "direction"}));
  EXPECT_EQ(element_keys_of<ShapeGlow>(), (Keys{"color", "alpha", "radius"}));
  EXPECT_EQ(element_keys_of<FillOverlay>(), (Keys{"blend", "color", "alpha", "gradient"}));

  // axis is the ninth of the 29 keys, and the last one required. An array must therefore reach
  // index 8, while gap and what follows may be left off.
  EXPECT_EQ(element_keys_of<ChartView>(),
            (Keys{"kind", "categories", "series", "title", "titleSizes", "legend", "gridlines", "labels",
                  "axis", "gap", "grouping", "overlap", "varyColors", "firstSlice", "hole", "xAxis",
                  "palette", "gridWidth", "gridColor", "axisColor", "gridTheme", "axisTheme", "plotFill",
                  "categoriesDeleted", "layout", "labelFormat", "categoryRotation", "text", "combo"}));
  EXPECT_EQ(element_keys_of<ChartSeries>(), (Keys{"name", "color", "values", "x", "points", "noLine", "noMarkers",
                                          "symbol", "markerSize", "lineWidth", "words"}));
  // min, max and unit lead the list, so the short form [0,1,1] is a complete axis and the rest
  // take their defaults.
  EXPECT_EQ(element_keys_of<ChartAxis>(), (Keys{"min", "max", "unit", "format", "ticks", "deleted", "noLine"}));
  EXPECT_EQ(element_keys_of<ChartBox>(), (Keys{"x", "y", "width", "height", "edge", "inner"}));
  EXPECT_EQ(element_keys_of<ChartText>(), (Keys{"size", "bold", "italic", "color", "colorTheme", "family"}));
  // A layer reuses names from ChartView but not their order: grouping comes before gap here and
  // after it there, and labels and axis close the list.
  EXPECT_EQ(element_keys_of<ChartLayer>(), (Keys{"kind", "series", "grouping", "gap", "overlap", "labels", "axis"}));

  EXPECT_EQ(element_keys_of<TableCell>(), (Keys{"text", "runs", "fill", "borders", "gridSpan", "rowSpan", "hMerge",
                                        "vMerge", "anchor", "insets", "vertical", "paragraphs"}));
  EXPECT_EQ(element_keys_of<CellBorders>(), (Keys{"left", "right", "top", "bottom", "diagonalDown", "diagonalUp"}));
  EXPECT_EQ(element_keys_of<MediaLink>(),
            (Keys{"kind", "mediaId", "fullScreen", "showWhenStopped", "loopPlay", "bookmarks", "trimStart",
                  "trimEnd", "fadeIn", "fadeOut", "volume", "mute", "rewind", "captions"}));
  EXPECT_EQ(element_keys_of<CaptionTrack>(), (Keys{"id", "label", "lang", "part"}));
  EXPECT_EQ(element_keys_of<TableStyle>(),
            (Keys{"id", "name", "background", "backgroundGradient", "backgroundEffects", "parts"}));
  // The corner cells are named by compass direction and stand after the row and column parts.
  // lastCol and lastRow come before firstCol and firstRow, which is easy to reverse by accident.
  EXPECT_EQ(element_keys_of<TableStyleParts>(),
            (Keys{"wholeTbl", "band1V", "band2V", "band1H", "band2H", "lastCol", "firstCol", "lastRow",
                  "firstRow", "seCell", "swCell", "neCell", "nwCell"}));
  EXPECT_EQ(element_keys_of<TableStylePart>(), (Keys{"fill", "ink", "bold", "italic", "borders"}));
  EXPECT_EQ(element_keys_of<StyleBorders>(), (Keys{"left", "right", "top", "bottom", "insideH", "insideV"}));
  EXPECT_EQ(element_keys_of<StyleFill>(), (Keys{"color", "alpha"}));
  (void)shared_tail;
}

TEST(ElementKeys, PrettyPrintoutFollowsDeclarationOrder) {
  // A full value of each element kind prints its keys in declaration order, the tag first.
  auto check = [](const Element& e, const Keys& keys) {
    std::string pretty = to_pretty_json(e);
    size_t at = pretty.find("\"kind\"");
    // The printout opens with a brace, a newline and two spaces, which are four characters, so a
    // tag printed first has its quote at offset 4. That offset is also the starting point for the
    // order check below.
    EXPECT_EQ(at, 4u) << pretty.substr(0, 200);
    size_t written = 0;
    for (const std::string& k : keys) {
      // A newline, exactly two spaces and a quote match only keys of the outermost object, since
      // nested ones are indented further. The search starts from the beginning rather than from
      // the last hit, so a key printed too early is found and fails the comparison instead of
      // passing as left out.
      size_t next = pretty.find("\n  \"" + k + "\": ");
      if (next == std::string::npos) continue;  // left out by its rule
      ++written;
      EXPECT_GT(next, at) << k;
      at = next;
    }
    // Skipped keys alone would let an almost empty printout pass, so more than half must be
    // present. With integer division, the 33 keys of a shape need at least 17 hits and the 11 of
    // an ink element at least 6.
    EXPECT_GT(written, keys.size() / 2);
  };
  using testing::Fill;
  // Fully filled values are needed because unset fields are often left out, and a key that is not
  // printed cannot be checked for its place. The six calls cover the six kinds an Element can
  // hold; a new kind needs its own call.
  check(Element{testing::generated<ShapeElement>(Fill::Full)}, element_keys_of<ShapeElement>());
  check(Element{testing::generated<TextElement>(Fill::Full)}, element_keys_of<TextElement>());
  check(Element{testing::generated<PictureElement>(Fill::Full)}, element_keys_of<PictureElement>());
  check(Element{testing::generated<TableElement>(Fill::Full)}, element_keys_of<TableElement>());
  check(Element{testing::generated<InkElement>(Fill::Full)}, element_keys_of<InkElement>());
  check(Element{testing::generated<OpaqueElement>(Fill::Full)}, element_keys_of<OpaqueElement>());
}

}  // namespace
}  // namespace slides::model
