#include "pptx/write/layout_markup.h"

#include <gtest/gtest.h>

#include "opc/xml.h"

namespace slides::pptx {
namespace {

using model::PlaceholderKind;

TEST(LayoutMarkup, WholeLayoutPartsParseWithHostileNamesAndValues) {
  model::Deck deck;
  model::Layout layout;
  layout.id = "slideLayout1";
  layout.name = R"(A "quoted" <name> & more)";
  layout.layoutType = R"(x"y)";
  layout.hidesMasterShapes = true;
  layout.placeholders.emplace_back().kind = PlaceholderKind::Body;
  const model::ColorMapping override_map{"dk1", R"(l"t1)", "dk2", "lt2"};

  const std::string text = write_layout_part(layout, "", override_map, deck);
  auto parsed = opc::parse_xml(text);
  ASSERT_TRUE(parsed.ok()) << text;
  const opc::XmlNode root = parsed.value().root_element();
  EXPECT_EQ(root.attribute("showMasterSp"), std::optional<std::string_view>("0"));
  EXPECT_EQ(root.attribute("type"), std::optional<std::string_view>(R"(x"y)"));
  EXPECT_EQ(root.first_element_child().attribute("name"), std::optional<std::string_view>(layout.name));
  EXPECT_NE(text.find(R"(<a:overrideClrMapping bg1="dk1" tx1="l&quot;t1")"), std::string::npos) << text;

  layout.hidesMasterShapes = false;
  layout.layoutType.reset();
  layout.placeholders.clear();
  const std::string plain = write_layout_part(layout, "", std::nullopt, deck);
  EXPECT_NE(plain.find("\n<p:sldLayout xmlns:"), std::string::npos);
  EXPECT_NE(plain.find(R"(" preserve="1"><p:cSld)"), std::string::npos) << plain;
  EXPECT_NE(plain.find("</p:grpSpPr></p:spTree>"), std::string::npos) << plain;
  EXPECT_NE(plain.find("<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>"), std::string::npos);
}

}  // namespace
}  // namespace slides::pptx
