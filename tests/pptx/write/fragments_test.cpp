/*
 * Pins the exact text that small markup builders return for comment replies, theme pieces, chart
 * points and colour maps. The tests build their input in place and compare strings, with no
 * package, save or read back between. Inputs carry markup characters, empty texts and odd numbers,
 * so escaping and edge cases show in the expected strings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/guids.h"
#include "pptx/markup/theme_part.h"
#include "pptx/write/fragments.h"

namespace slides::pptx {
namespace {

TEST(Fragments, CommentRepliesWithTheirParagraphs) {
  model::Slide slide;
  slide.id = "slide3";
  std::vector<model::CommentReply> replies = {{"r1", "Ann", "2025-01-02T03:04:05 <z>", "a\n\nb"}};
  std::string markup = comment_replies_markup(replies, slide, [](std::string_view author) {
    return "{id of " + std::string(author) + "}";
  });
  // The id is hashed from the slide id, the reply id and the unescaped time, joined by colons;
  // only the created attribute is escaped. The text "a\n\nb" splits into three paragraphs, the
  // middle one without a run.
  EXPECT_EQ(markup,
            "<p188:reply id=\"" + guids::hashed_guid("slide3:r1:2025-01-02T03:04:05 <z>") +
                "\" authorId=\"{id of Ann}\" created=\"2025-01-02T03:04:05 &lt;z&gt;\"><p188:txBody><a:bodyPr/>"
                "<a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\"/><a:t>a</a:t></a:r></a:p><a:p><a:endParaRPr "
                "lang=\"en-US\"/></a:p><a:p><a:r><a:rPr lang=\"en-US\"/><a:t>b</a:t></a:r></a:p></p188:txBody>"
                "</p188:reply>");
  // Without replies the author lookup, null here, has nothing to look up.
  EXPECT_EQ(comment_replies_markup({}, slide, nullptr), "");
  // A trailing line feed gives an empty last paragraph; an empty text one empty paragraph.
  EXPECT_EQ(comment_text_paragraphs(""), "<a:p><a:endParaRPr lang=\"en-US\"/></a:p>");
  EXPECT_EQ(comment_text_paragraphs("x\n"),
            "<a:p><a:r><a:rPr lang=\"en-US\"/><a:t>x</a:t></a:r></a:p><a:p><a:endParaRPr lang=\"en-US\"/></a:p>");
}

TEST(Fragments, ThemePieces) {
  model::ThemeColors colors;
  colors.accent1 = "#4472C4";
  // Both leading signs must go: "##112233" is written as 112233.
  colors.dk1 = "##112233";
  const std::string scheme = markup::theme_color_scheme_markup(colors);
  // Finding the text at 0 makes this a prefix check; lt1 was not set and comes out as 000000.
  EXPECT_EQ(scheme.rfind("<a:dk1><a:srgbClr val=\"112233\"/></a:dk1><a:lt1><a:srgbClr val=\"000000\"/></a:lt1>", 0),
            0u);
  EXPECT_NE(scheme.find("<a:accent1><a:srgbClr val=\"4472C4\"/></a:accent1>"), std::string::npos);
  EXPECT_TRUE(scheme.ends_with("<a:folHlink><a:srgbClr val=\"000000\"/></a:folHlink>"));

  // Positions are written times 1000, so 12.5 gives 12500. A negative one is not clamped, NaN
  // becomes 0, and the stops keep their order.
  std::vector<model::ThemeStop> stops = {{12.5, {}}, {-1.0, {}}, {std::nan(""), {}}, {50.0, {}}};
  EXPECT_EQ(markup::gradient_stops_markup(stops, [](const model::StyleColor&) { return std::string("<c/>"); }),
            R"(<a:gs pos="12500"><c/></a:gs><a:gs pos="-1000"><c/></a:gs><a:gs pos="0"><c/></a:gs>)"
            R"(<a:gs pos="50000"><c/></a:gs>)");
  EXPECT_EQ(markup::script_fonts_markup({{"Jpan", "MS <Gothic>"}, {"Hang", "Gulim"}}, "a:"),
            R"(<a:font script="Jpan" typeface="MS &lt;Gothic&gt;"/><a:font script="Hang" typeface="Gulim"/>)");
  EXPECT_EQ(markup::script_fonts_markup({}, "a:"), "");
}

TEST(Fragments, ChartPointsAndColourMaps) {
  EXPECT_EQ(chart_category_points({"a<b", "c"}, 0), "<c:pt idx=\"0\"><c:v>a&lt;b</c:v></c:pt><c:pt idx=\"1\"><c:v>c</c:v></c:pt>");
  // The second argument numbers the first point.
  EXPECT_EQ(chart_category_points({"x"}, 7), "<c:pt idx=\"7\"><c:v>x</c:v></c:pt>");
  EXPECT_EQ(attribute_pairs_markup(color_map_pairs(model::ColorMapping{"dk1", "lt1", "lt2", "dk2"})),
            R"( bg1="dk1" tx1="lt1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3")"
            R"( accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink")");
  // Without a mapping bg1 falls back to lt1, unlike the dk1 given above.
  EXPECT_EQ(color_map_pairs(std::nullopt).front(), (std::pair<std::string, std::string>{"bg1", "lt1"}));
}

}  // namespace
}  // namespace slides::pptx
