#include <gtest/gtest.h>

#include <string>

#include "model/json_write.h"
#include "opc/xml.h"
#include "pptx/read/shape_tree_services.h"
#include "pptx/read/theme_formats.h"

namespace slides::pptx {
namespace {

const std::string kNs = R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")";

std::string compact(const auto& record) { return json::to_compact(model::to_json(record)); }

// Parses one element written with the a: prefix and hands its root to the reader.
template <class F>
std::string read_one(const std::string& element, F reader) {
  std::string text = element;
  text.insert(text.find_first_of(" />", 1), kNs);
  auto doc = opc::parse_xml(text);
  EXPECT_TRUE(doc.ok()) << text;
  if (!doc.ok()) return "";
  return compact(reader(doc->root_element()));
}

TEST(ThemeFormats, FillStyles) {
  struct Case {
    std::string markup;
    std::string json;
  };
  const Case cases[] = {
      {R"(<a:noFill/>)", R"({"kind":"none"})"},
      {R"(<a:solidFill><a:schemeClr val="phClr"><a:tint val="50000"/><a:satMod val="300000"/></a:schemeClr></a:solidFill>)",
       R"({"color":{"ops":[{"op":"tint","value":50000},{"op":"satMod","value":300000}]},"kind":"solid"})"},
      {R"(<a:solidFill><a:srgbClr val="ab12cd"><a:alpha val="50500"/></a:srgbClr></a:solidFill>)",
       R"({"color":{"alpha":50,"color":"#AB12CD","ops":[]},"kind":"solid"})"},
      {R"(<a:solidFill><a:sysClr val="windowText" lastClr="000000"/></a:solidFill>)",
       R"({"color":{"color":"#000000","ops":[]},"kind":"solid"})"},
      {R"(<a:solidFill><a:prstClr val="white"/></a:solidFill>)", R"({"color":{"color":"#FFFFFF","ops":[]},"kind":"solid"})"},
      {R"(<a:solidFill><a:prstClr val="red"/></a:solidFill>)", R"({"kind":"other"})"},
      {R"(<a:solidFill><a:schemeClr val="accent1"><a:satOff val="1"/></a:schemeClr></a:solidFill>)", R"({"kind":"other"})"},
      {R"(<a:solidFill><a:schemeClr val="accent1"><a:tint val="x"/></a:schemeClr></a:solidFill>)", R"({"kind":"other"})"},
      {R"(<a:solidFill><a:scrgbClr r="0" g="0" b="0"/></a:solidFill>)", R"({"kind":"other"})"},
      {R"(<a:pattFill/>)", R"({"kind":"other"})"},
      {R"(<a:gradFill><a:gsLst><a:gs pos="100000"><a:schemeClr val="phClr"/></a:gs><a:gs pos="0"><a:schemeClr val="accent2"/></a:gs></a:gsLst><a:lin ang="16200000" scaled="1"/></a:gradFill>)",
       R"({"angle":270.0,"kind":"gradient","scaled":true,"stops":[{"color":{"ops":[]},"position":100.0},{"color":{"color":"accent2","ops":[]},"position":0.0}]})"},
      {R"(<a:gradFill><a:lin ang="5400000" scaled="true"/></a:gradFill>)",
       R"({"angle":90.0,"kind":"gradient","scaled":false,"stops":[]})"},
      {R"(<a:gradFill><a:gsLst/><a:path><a:fillToRect l="50000" t="25000"/></a:path></a:gradFill>)",
       R"({"angle":0.0,"kind":"gradient","path":{"bottom":0.0,"kind":"circle","left":50.0,"right":0.0,"top":25.0},"scaled":false,"stops":[]})"},
      {R"(<a:gradFill><a:gsLst><a:gs pos="0"><a:hslClr hue="0" sat="0" lum="0"/></a:gs></a:gsLst></a:gradFill>)",
       R"({"kind":"other"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_one(c.markup, read_theme_fill_style), c.json) << c.markup;
}

TEST(ThemeFormats, LineAndEffectStyles) {
  EXPECT_EQ(read_one(R"(<a:ln w="6350"><a:prstDash val="dot"/></a:ln>)", read_theme_line_style),
            R"({"color":null,"dash":"solid","width":6350})");
  EXPECT_EQ(read_one(R"(<a:ln><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:prstDash val="sysDash"/></a:ln>)",
                     read_theme_line_style),
            R"({"color":{"ops":[]},"dash":"sysDash","width":0})");
  EXPECT_EQ(read_one(R"(<a:effectStyle><a:effectLst><a:reflection blurRad="6350" endPos="35000"/></a:effectLst></a:effectStyle>)",
                     read_theme_effect_style),
            R"({"reflection":{"alpha":0,"blur":6350,"distance":0,"size":35}})");
  EXPECT_EQ(read_one(R"(<a:effectStyle><a:effectLst><a:outerShdw blurRad="1" dist="2" dir="2700000"><a:srgbClr val="000000"/></a:outerShdw><a:softEdge rad="7"/></a:effectLst></a:effectStyle>)",
                     read_theme_effect_style),
            R"({"shadow":{"blur":1,"color":{"color":"#000000","ops":[]},"direction":45.0,"distance":2,"kind":"outer"},"softEdges":{"radius":7}})");
  // A later effect of one kind replaces the earlier one, even by nothing.
  EXPECT_EQ(read_one(R"(<a:effectStyle><a:effectLst><a:glow rad="5"><a:srgbClr val="FF0000"/></a:glow><a:glow rad="6"><a:hslClr/></a:glow><a:innerShdw dir="21600000"><a:schemeClr val="phClr"/></a:innerShdw></a:effectLst></a:effectStyle>)",
                     read_theme_effect_style),
            R"({"shadow":{"blur":0,"color":{"ops":[]},"direction":360.0,"distance":0,"kind":"inner"}})");
}

TEST(ThemeFormats, ThemeRecordKeepsTheSchemeOfAPart) {
  const std::string theme = std::string("<a:theme") + kNs +
                            R"( name="T"><a:themeElements><a:fmtScheme name="x"><a:fillStyleLst><a:noFill/></a:fillStyleLst>)"
                            R"(<a:effectStyleLst><a:effectStyle/></a:effectStyleLst></a:fmtScheme></a:themeElements></a:theme>)";
  auto doc = opc::parse_xml(theme);
  ASSERT_TRUE(doc.ok());
  drawingml::ParsedTheme parsed;
  parsed.name = "T";
  model::Theme record = theme_from_parsed("/ppt/theme/theme1.xml", parsed, *doc);
  EXPECT_EQ(record.id, "theme1");
  EXPECT_EQ(record.colorsId, "theme1");
  EXPECT_EQ(record.fontsId, "theme1");
  EXPECT_EQ(record.variant, 1u);
  ASSERT_TRUE(record.formats.has_value());
  EXPECT_EQ(compact(*record.formats), R"({"effects":[{}],"fills":[{"kind":"none"}],"lines":[]})");

  auto bare = opc::parse_xml(std::string("<a:theme") + kNs + "/>");
  ASSERT_TRUE(bare.ok());
  EXPECT_FALSE(theme_from_parsed("/ppt/theme/theme2.xml", parsed, *bare).formats.has_value());
}

}  // namespace
}  // namespace slides::pptx
