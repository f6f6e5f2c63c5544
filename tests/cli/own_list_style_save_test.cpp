// Slide placeholders that carry looks of their own beside their binding: a
// list style of their own (its first level bold) or a style reference whose
// fontRef gives their text a colour and a theme font. Edits that rewrite
// their text, put them on another layout, reset or duplicate them, or change
// the theme or its fonts save as the session shows them.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "model/deck.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::take;

const std::string kTitlePh = R"(<p:ph type="title"/>)";
const std::string kBodyPh = R"(<p:ph type="body" idx="1"/>)";
const std::string kListStyleTitleBox =
    R"(<p:spPr><a:xfrm><a:off x="457200" y="274638"/><a:ext cx="8229600" cy="1143000"/></a:xfrm></p:spPr>)";
const std::string kListStyleBodyBox =
    R"(<p:spPr><a:xfrm><a:off x="457200" y="1600200"/><a:ext cx="8229600" cy="4525963"/></a:xfrm></p:spPr>)";
const std::string kBoldList = R"(<a:lstStyle><a:lvl1pPr><a:defRPr b="1"/></a:lvl1pPr></a:lstStyle>)";
const std::string kFontReference =
    R"(<p:style><a:lnRef idx="0"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="0"><a:schemeClr val="accent1"/></a:fillRef>)"
    R"(<a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor"><a:schemeClr val="accent2"/>)"
    R"(</a:fontRef></p:style>)";

// A slide placeholder whose shape properties are followed by `after_sp_pr`
// (a style reference, say) and whose text body holds `body`.
std::string slide_placeholder(const std::string& id, const std::string& ph, const std::string& after_sp_pr,
                              const std::string& body) {
  return placeholder_sp(id, ph, body, "<p:spPr/>" + after_sp_pr);
}

// One master with a title and a body, three layouts holding both (the second
// a large title, the third a bold one), and one slide on the first holding
// `tree`; with `one_typeface` the theme's major and minor fonts are one
// typeface.
DeckFixture deck_of(const std::string& tree, bool one_typeface = false) {
  DeckFixture fixture;
  const std::string master_tree =
      placeholder_sp("2", kTitlePh, "", kListStyleTitleBox) + placeholder_sp("3", kBodyPh, "", kListStyleBodyBox);
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] = pptx::testing::master_xml(master_tree);
  const std::string layout_tree = placeholder_sp("2", kTitlePh) + placeholder_sp("3", kBodyPh);
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml("First", layout_tree);
  const std::string large_title =
      placeholder_sp("2", kTitlePh, R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="4000"/></a:lvl1pPr></a:lstStyle><a:p/>)");
  fixture.add_layout(2, pptx::testing::layout_xml("Second", large_title + placeholder_sp("3", kBodyPh)));
  const std::string bold_title =
      placeholder_sp("2", kTitlePh, R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="3600" b="1"/></a:lvl1pPr></a:lstStyle><a:p/>)");
  fixture.add_layout(3, pptx::testing::layout_xml("Third", bold_title + placeholder_sp("3", kBodyPh)));
  if (one_typeface) fixture.replace("/ppt/theme/theme1.xml", "Calibri Light", "Calibri");
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
  return fixture;
}

const model::TextElement& text_at(const Session& session, size_t element) {
  return std::get<model::TextElement>(session.document.deck->slides.front().elements.at(element));
}

struct ListStyleEdit {
  std::string op;
  std::string params;
};

struct Case {
  std::string name;
  std::string tree;
  std::vector<ListStyleEdit> edits;
  bool one_typeface = false;
};

// Each deck and its edits: after every edit the save reads back as the
// session shows it.
TEST(OwnListStyleSave, EditsOfPlaceholdersWithLooksOfTheirOwnSaveAsShown) {
  const std::string stated_off = R"(<a:p><a:r><a:rPr lang="en-US" b="0"/><a:t>Head</a:t></a:r><a:br><a:rPr lang="en-US"/>)"
                                 R"(</a:br><a:r><a:rPr lang="en-US" b="0"/><a:t>Second line</a:t></a:r></a:p>)";
  const std::vector<Case> cases = {
      // A line break starts a line of the same paragraph: a run after it
      // that states bold off keeps saying so on another layout.
      {"a run after a line break, relaid",
       slide_placeholder("2", kTitlePh, "", kBoldList + stated_off) + slide_placeholder("3", kBodyPh, "", "<a:p/>"),
       {{"slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})"}}},
      // What its own list style gives stays with it from layout to layout,
      // whatever bold the layouts' titles give.
      {"a title bold by its own list style, relaid onto a bold title and off it",
       slide_placeholder("2", kTitlePh, "", kBoldList + R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Head</a:t></a:r></a:p>)") +
           slide_placeholder("3", kBodyPh, "", "<a:p/>"),
       {{"slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout3"})"},
        {"slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})"}}},
      // A placeholder put on another layout in its layout's place keeps its
      // own list style (its alignment and bold), which its saved part keeps.
      {"a body placed by its layout with a list style of its own, relaid",
       slide_placeholder("2", kTitlePh, "", "<a:p/>") +
           slide_placeholder("3", kBodyPh, "",
                             R"(<a:lstStyle><a:lvl1pPr algn="ctr"><a:defRPr b="1"/></a:lvl1pPr></a:lstStyle><a:p><a:r>)"
                             R"(<a:rPr lang="en-US"/><a:t>Centred</a:t></a:r></a:p><a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/>)"
                             R"(<a:t>Second level</a:t></a:r></a:p>)"),
       {{"text_format", R"({"slideId":"slide1","elementId":"slide1-3","format":{"italic":true},"range":{"start":0,"end":3}})"},
        {"slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout3"})"}}},
      // Paragraphs typed past those the read saw get what their level gives.
      {"paragraphs typed into an empty placeholder",
       slide_placeholder("2", kTitlePh, "", kBoldList + R"(<a:p><a:endParaRPr lang="en-US" b="0"/></a:p>)") +
           slide_placeholder("3", kBodyPh, "", "<a:p/>"),
       {{"text_splice", R"({"slideId":"slide1","elementId":"slide1-2","at":0,"insert":"Typed\nSecond typed"})"}}},
      // A rewritten text whose second paragraph comes to another level gets
      // what that level gives there.
      {"a text rewritten over a paragraph of another level",
       slide_placeholder("2", kTitlePh, "", "<a:p/>") +
           slide_placeholder("3", kBodyPh, "",
                             R"(<a:lstStyle><a:lvl1pPr><a:defRPr b="1"/></a:lvl1pPr><a:lvl2pPr><a:defRPr i="1"/>)"
                             R"(</a:lvl2pPr></a:lstStyle><a:p><a:endParaRPr lang="en-US" b="0"/></a:p><a:p><a:pPr lvl="1"/>)"
                             R"(<a:r><a:rPr lang="en-US"/><a:t>Second level</a:t></a:r></a:p>)"),
       {{"element_update", R"({"slideId":"slide1","elementId":"slide1-3","text":"Rewritten\nSecond line"})"}}},
      // A reset gives up the list style of its own with the rest of its look.
      {"a reset of a placeholder with a list style of its own",
       slide_placeholder("2", kTitlePh, "", kBoldList + R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Head</a:t></a:r></a:p>)") +
           slide_placeholder("3", kBodyPh, "", kBoldList + R"(<a:p><a:endParaRPr lang="en-US" b="0"/></a:p>)"),
       {{"slide_reset", R"({"slideIds":["slide1"]})"}}},
      // The colour a style reference gives is a read's before the binding's,
      // also where the runs stated the colour the binding gives.
      {"a reset of placeholders coloured by their style reference",
       slide_placeholder("2", kTitlePh, kFontReference,
                         R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"><a:solidFill><a:srgbClr val="000000"/></a:solidFill>)"
                         R"(</a:rPr><a:t>Head</a:t></a:r></a:p>)") +
           slide_placeholder("3", kBodyPh, kFontReference,
                             R"(<a:lstStyle/><a:p><a:endParaRPr lang="en-US"><a:solidFill><a:srgbClr val="000000"/>)"
                             R"(</a:solidFill></a:endParaRPr></a:p>)"),
       {{"slide_reset", R"({"slideIds":["slide1"]})"}}},
      // The theme font a style reference names is the text's, though it
      // shares its typeface with the one the binding gives.
      {"new theme fonts for a title whose style reference names the minor font",
       slide_placeholder("2", kTitlePh, kFontReference, R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Head</a:t></a:r></a:p>)") +
           slide_placeholder("3", kBodyPh, kFontReference, "<a:lstStyle/><a:p/>"),
       {{"theme_fonts", R"({"fontsId":"office"})"}},
       true},
      // A duplicate's title keeps following the theme font its style
      // reference names, which is not its binding's.
      {"a design over a duplicate of a title whose style reference names the minor font",
       slide_placeholder("2", kTitlePh, kFontReference, R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Head</a:t></a:r></a:p>)"),
       {{"slide_duplicate", R"({"slideId":"slide1"})"}, {"theme_apply", R"({"themeId":"savon"})"}}},
      // So does a title put on another layout in its layout's place.
      {"a design over a relaid title whose style reference names the minor font",
       slide_placeholder("2", kTitlePh, kFontReference, R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Head</a:t></a:r></a:p>)"),
       {{"slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})"},
        {"theme_apply", R"({"themeId":"savon"})"}}},
      // So it is where the save writes the slide afresh (its source gone),
      // without the style reference.
      {"new theme fonts for a duplicate, written afresh, of such a title",
       slide_placeholder("2", kTitlePh, kFontReference, R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Head</a:t></a:r></a:p>)"),
       {{"slide_duplicate", R"({"slideId":"slide1"})"},
        {"slide_remove", R"({"slideId":"slide1"})"},
        {"theme_fonts", R"({"fontsId":"office"})"}},
       true},
  };
  for (const Case& c : cases) {
    Session session = roundtrip::session_of(deck_of(c.tree, c.one_typeface));
    std::string trail = c.name;
    for (const ListStyleEdit& edit : c.edits) {
      take(session, edit.op, edit.params);
      trail += ", " + edit.op;
      expect_save_keeps_deck(session, trail);
    }
  }
}

// A reset title shows its layout's look: neither the bold of the list style
// it had of its own nor the colour of its style reference.
TEST(OwnListStyleSave, AResetTitleShowsItsLayoutsLook) {
  Session session = roundtrip::session_of(deck_of(
      slide_placeholder("2", kTitlePh, kFontReference,
                        kBoldList + R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Head</a:t></a:r></a:p>)") +
      slide_placeholder("3", kBodyPh, "", "<a:p/>")));
  ASSERT_EQ(text_at(session, 0).style.colorTheme->slot, "accent2");
  take(session, "slide_reset", R"({"slideIds":["slide1"]})");
  const model::TextElement& title = text_at(session, 0);
  EXPECT_NE(title.style.color, "#ED7D31");
  for (const model::TextRun& run : title.runs) EXPECT_NE(run.bold, std::optional<bool>(true)) << run.text;
  expect_save_keeps_deck(session, "reset");
}

// New theme fonts: the title follows the minor font its style reference
// names, not the major one its binding gives, where the two were one
// typeface.
TEST(OwnListStyleSave, AStyleReferenceFontFollowsItsThemeFont) {
  Session session = roundtrip::session_of(deck_of(
      slide_placeholder("2", kTitlePh, kFontReference, R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Head</a:t></a:r></a:p>)"),
      true));
  ASSERT_EQ(text_at(session, 0).style.fontFamily, "Calibri");
  take(session, "theme_fonts", R"({"fontsId":"office"})");
  EXPECT_EQ(text_at(session, 0).style.fontFamily, "Aptos");
  expect_save_keeps_deck(session, "theme fonts");
}

// A title whose run states the colour it inherits and a spacing of its own,
// as other programs write it, takes a design's colour; cleared, its empty
// paragraph end carries that colour, not the one its run stated.
TEST(OwnListStyleSave, AClearedTitleKeepsTheColourADesignGaveIt) {
  Session session = roundtrip::session_of(deck_of(slide_placeholder(
      "2", kTitlePh, "",
      R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US" spc="-1"><a:solidFill><a:srgbClr val="000000"/></a:solidFill>)"
      R"(</a:rPr><a:t>Head</a:t></a:r></a:p>)")));
  take(session, "theme_apply", R"({"themeId":"graphite"})");
  const std::string designed = text_at(session, 0).style.color;
  take(session, "text_splice", R"({"slideId":"slide1","elementId":"slide1-2","at":0,"remove":4})");
  EXPECT_EQ(text_at(session, 0).style.color, designed);
  expect_save_keeps_deck(session, "design, then the title cleared");
}

}  // namespace
}  // namespace slides::cli
