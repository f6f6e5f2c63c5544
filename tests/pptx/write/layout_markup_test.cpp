#include "pptx/write/layout_markup.h"

#include <gtest/gtest.h>

#include "opc/xml.h"
#include "pptx/write/layout_patches.h"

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

// The writer writes a placeholder as read only where a package's part held
// its markup: one a design or the session made is written from its record
// whatever looks it passes on, and replacing a read one that drew a geometry
// of its own by one made here drops that geometry, looks or none.
TEST(LayoutMarkup, OnlyPlaceholdersFromAPackageAreWrittenAsRead) {
  model::PassedOnLook drawn;
  drawn.drawn = model::PlaceholderVisual{};
  enum class From { Nothing, Design, Package };
  const auto placeholder = [&drawn](From from) {
    model::Placeholder out;
    out.kind = PlaceholderKind::Body;
    if (from != From::Nothing) out.provenance->passedOn = drawn;
    out.provenance->markupFromPackage = from == From::Package;
    return out;
  };
  struct Case {
    From before, now;
    bool read_before, dropped;
  };
  const Case cases[] = {
      {From::Package, From::Nothing, true, true},
      {From::Package, From::Design, true, true},
      {From::Package, From::Package, true, false},
      {From::Design, From::Nothing, false, false},
      {From::Design, From::Design, false, false},
      {From::Nothing, From::Nothing, false, false},
  };
  for (const Case& c : cases) {
    const model::Placeholder before = placeholder(c.before);
    const model::Placeholder now = placeholder(c.now);
    const int at = static_cast<int>(&c - cases);
    EXPECT_EQ(look_as_read(before) != nullptr, c.read_before) << at;
    EXPECT_EQ(drops_read_visual(before, now), c.dropped) << at;
  }
}

}  // namespace
}  // namespace slides::pptx
