#include "pptx/markup/theme_part.h"

#include <gtest/gtest.h>

#include <string>

#include "drawingml/theme.h"
#include "opc/xml.h"
#include "pptx/read/fixture.h"
#include "pptx/read/shape_tree_services.h"

namespace slides::pptx::markup {
namespace {

// The fixture theme with its background fill styles replaced by `styles`,
// the list written with the prefix `prefix`, declared on the format scheme.
std::string theme_part_with_backgrounds(const std::string& styles, const std::string& prefix) {
  std::string text = ::slides::pptx::testing::theme_xml();
  const size_t from = text.find("<a:bgFillStyleLst>");
  const size_t to = text.find("</a:fmtScheme>");
  std::string list = "<a:bgFillStyleLst>" + styles + "</a:bgFillStyleLst>";
  for (size_t at = 0; (at = list.find("a:", at)) != std::string::npos; at += prefix.size() + 1) {
    list.replace(at, 2, prefix + ":");
  }
  text = text.substr(0, from) + list + text.substr(to);
  const std::string scheme = R"(<a:fmtScheme name="Office">)";
  text.replace(text.find(scheme), scheme.size(),
               R"(<a:fmtScheme xmlns:)" + prefix + R"(="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office">)");
  return text;
}

// A theme read from a part is written with that part's background fill
// styles, so that a part written for it anew (a master that keeps its theme
// while the deck takes a design) draws the references of 1001 and above as
// the session does; a list that shows a picture, which the relationships of
// the part read bind, and a theme no part gave are written with three plain
// fills in the reference's colour.
TEST(ThemeMarkup, BackgroundFillStylesAreThoseOfThePartRead) {
  const std::string solid = R"(<a:solidFill><a:schemeClr val="phClr"><a:lumMod val="60000"/></a:schemeClr></a:solidFill>)";
  const std::string gradient =
      R"(<a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:tint val="40000"/></a:schemeClr></a:gs>)"
      R"(<a:gs pos="100000"><a:srgbClr val="000000"/></a:gs></a:gsLst><a:path path="circle">)"
      R"(<a:fillToRect l="50000" t="-80000" r="50000" b="180000"/></a:path></a:gradFill>)";
  const std::string picture = R"(<a:blipFill><a:blip r:embed="rId1"/><a:stretch/></a:blipFill>)";
  const std::string plain = R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)";
  const struct {
    const char* what;
    std::string part;
    std::string written;  // the part whose list the written one parses as
  } cases[] = {
      {"its own prefix", theme_part_with_backgrounds(solid + gradient + plain, "d"),
       theme_part_with_backgrounds(solid + gradient + plain, "a")},
      {"the drawing prefix", theme_part_with_backgrounds(gradient + solid, "a"),
       theme_part_with_backgrounds(gradient + solid, "a")},
      {"a picture", theme_part_with_backgrounds(solid + picture, "a"),
       theme_part_with_backgrounds(plain + plain + plain, "a")},
  };
  for (const auto& c : cases) {
    auto parsed = drawingml::parse_theme(c.part);
    ASSERT_TRUE(parsed.ok()) << c.what;
    auto document = opc::parse_xml(c.part);
    ASSERT_TRUE(document.ok()) << c.what;
    const model::Theme theme = theme_from_parsed("/ppt/theme/theme1.xml", parsed.value(), document.value());
    auto written = drawingml::parse_theme(write_theme_part(theme));
    ASSERT_TRUE(written.ok()) << c.what << "\n" << write_theme_part(theme);
    auto wanted = drawingml::parse_theme(c.written);
    ASSERT_TRUE(wanted.ok()) << c.what;
    EXPECT_EQ(written.value().background_fill_styles, wanted.value().background_fill_styles) << c.what;
    EXPECT_EQ(written.value().background_fill_gradients, wanted.value().background_fill_gradients) << c.what;
  }
  auto fixture = drawingml::parse_theme(::slides::pptx::testing::theme_xml());
  ASSERT_TRUE(fixture.ok());
  model::Theme made;
  made.name = "Made";
  made.colors = fixture.value().colors;
  made.fonts = fixture.value().fonts;
  auto unread = drawingml::parse_theme(write_theme_part(made));
  ASSERT_TRUE(unread.ok());
  EXPECT_EQ(unread.value().background_fill_styles,
            std::vector<drawingml::DrawingFill>(3, drawingml::SolidFill{drawingml::scheme_color("phClr")}));
}

}  // namespace
}  // namespace slides::pptx::markup
