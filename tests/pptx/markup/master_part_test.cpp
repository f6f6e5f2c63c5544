/*
 * Checks the writing of a slide master part, first its three text styles alone, compared whole,
 * then a complete part searched for the pieces that matter. The looks of placeholders and text
 * styles are handed in beside the model, as a theme colour, a colour text or nothing, and the
 * tests follow where each one ends up in the markup. The complete part is also parsed as XML,
 * since searches for substrings would not notice an element left open elsewhere.
 */
#include "pptx/markup/master_part.h"

#include <gtest/gtest.h>

#include "opc/xml.h"

namespace slides::pptx::markup {
namespace {

// The slot is dk1, but the markup expected for this look states tx1, the name held in the last
// member.
const PlaceholderLook kText = model::ThemeColorRef{"dk1", {}, std::string("tx1")};

// Gives a level both a face and the theme slot it came from. With the slot present the writer
// states +mj-lt or +mn-lt, so the face itself does not appear in the expected markup.
model::LevelStyle theme_font_level(uint8_t number, model::ThemeFontSlot slot, std::string face) {
  model::LevelStyle level{.level = number, .font = std::move(face)};
  level.provenance->fontTheme = slot;
  return level;
}

// Each text style states its levels in order, a theme font by the name the
// part gives it, the first level with the colour handed in and the others
// with their own; a style without a first level still states one, naming
// the theme's font for it.
TEST(MasterMarkup, TextStylesStateTheirLevelsWithTheFirstLevelsColour) {
  struct Case {
    const char* name;
    model::MasterTextStyles styles;
    MasterTextLooks looks;
    std::string title, body, other;
  };
  const std::string tx1_major =
      R"(<a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="tx1"/></a:solidFill><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr>)";
  const std::string tx1_minor =
      R"(<a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="tx1"/></a:solidFill><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl1pPr>)";
  // Level numbers count from 0 while the element names count from 1, so level 0 is written as
  // a:lvl1pPr. The size of 44 points becomes 4400 hundredths on a:defRPr, whereas the alignment
  // goes on the level element.
  model::LevelStyle sized = theme_font_level(0, model::ThemeFontSlot::Major, "Calibri Light");
  sized.size = 44;
  sized.align = model::ParagraphAlign::Center;
  model::LevelStyle second{.level = 1, .color = std::string("#FF0000"), .bold = true};
  model::LevelStyle named{.level = 0, .font = std::string("Georgia")};
  // In the last case the body has no first level, so one is made up with the minor theme font, and
  // as no look is given for it, it has no fill. Georgia carries no theme slot and is therefore
  // written by name, and the colour text loses its leading #.
  const Case cases[] = {
      {"nothing of their own", {}, {kText, kText, kText}, tx1_major, tx1_minor, tx1_minor},
      {"theme fonts named by value",
       {{theme_font_level(0, model::ThemeFontSlot::Major, "Aptos Display")},
        {theme_font_level(0, model::ThemeFontSlot::Minor, "Aptos")},
        {theme_font_level(0, model::ThemeFontSlot::Minor, "Aptos")}},
       {kText, kText, kText},
       tx1_major,
       tx1_minor,
       tx1_minor},
      {"sizes, alignment, later levels and a colour text",
       {{sized, second}, {second}, {named}},
       {kText, std::nullopt, std::string("#123456")},
       R"(<a:lvl1pPr algn="ctr"><a:defRPr sz="4400"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr>)"
       R"(<a:lvl2pPr><a:defRPr b="1"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:defRPr></a:lvl2pPr>)",
       R"(<a:lvl1pPr><a:defRPr><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl1pPr>)"
       R"(<a:lvl2pPr><a:defRPr b="1"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:defRPr></a:lvl2pPr>)",
       R"(<a:lvl1pPr><a:defRPr><a:solidFill><a:srgbClr val="123456"/></a:solidFill><a:latin typeface="Georgia"/></a:defRPr></a:lvl1pPr>)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write_master_text_styles(default_prefixes(), c.styles, c.looks),
              "<p:txStyles><p:titleStyle>" + c.title + "</p:titleStyle><p:bodyStyle>" + c.body +
                  "</p:bodyStyle><p:otherStyle>" + c.other + "</p:otherStyle></p:txStyles>")
        << c.name;
  }
}

// A master part holds its placeholders in order with the looks handed in
// (none past the list's end), its colour map, its layout list and its text
// styles, and parses.
TEST(MasterMarkup, PartHoldsShapesColourMapLayoutsAndTextStyles) {
  model::Master master;
  master.name = "Office <Theme>";
  master.preserve = true;
  model::Placeholder title;
  title.kind = model::PlaceholderKind::Title;
  model::Placeholder body;
  body.kind = model::PlaceholderKind::Body;
  body.idx = 1;
  master.placeholders = {title, body};
  // One look for two placeholders: the title gets blue and the body, past the end of the list,
  // gets none.
  const PlaceholderLook looks[] = {std::string("#0000FF")};
  const std::string part =
      write_master_part(master, model::ColorMapping{"dk2", "lt1", "lt2", "dk2"}, looks, {kText, kText, kText},
                        {"<p:bg/>", R"(<p:sldLayoutId id="7" r:id="rId1"/>)"});
  ASSERT_TRUE(opc::parse_xml(part).ok()) << part;
  EXPECT_NE(part.find(R"(<p:sldMaster xmlns:a=)"), std::string::npos) << part;
  EXPECT_NE(part.find(R"( preserve="1"><p:cSld name="Office &lt;Theme&gt;"><p:bg/><p:spTree>)"), std::string::npos)
      << part;
  const size_t first = part.find(R"(name="Title Placeholder 1")");
  const size_t second = part.find(R"(name="Text Placeholder 2")");
  // Both positions must be real before they are used. If `second` were npos, the later search from
  // it would find nothing, and the check that the body has no blue would pass without testing
  // anything.
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_NE(part.find(R"(<a:srgbClr val="0000FF"/>)"), std::string::npos) << part;
  // Searching from the second placeholder's name onwards shows that the title's look did not
  // spread to the body.
  EXPECT_EQ(part.find(R"(<a:srgbClr val="0000FF"/>)", second), std::string::npos) << part;
  EXPECT_NE(part.find(R"(<p:clrMap bg1="dk2" tx1="lt1" bg2="lt2" tx2="dk2" accent1="accent1")"), std::string::npos)
      << part;
  EXPECT_NE(part.find(R"(<p:sldLayoutIdLst><p:sldLayoutId id="7" r:id="rId1"/></p:sldLayoutIdLst><p:txStyles>)"),
            std::string::npos)
      << part;
  EXPECT_TRUE(part.ends_with("</p:txStyles></p:sldMaster>")) << part;
}

}  // namespace
}  // namespace slides::pptx::markup
