// Texts an edit leaves without letters, and texts retyped whole: the look the
// session shows for the letters to come, or for the new letters, is what the
// saved package reads back.
#include <gtest/gtest.h>

#include <string>

#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"

namespace slides::cli {
namespace {

using layout_reopen::deck_of;
using layout_reopen::open;
using roundtrip::expect_save_keeps_deck;
using roundtrip::take;

const std::string kBigBold = R"(lang="en-AU" sz="6000" b="1"><a:latin typeface="Arial"/>)";

// A text box of one letter and two line breaks in 60 pt bold Arial, emptied
// to a line break: the break and the paragraph end keep the letters' look,
// which the session shows and a read of the saved box takes.
TEST(LetterlessTextSaveReopen, AnEmptiedTextShowsWhatItsBreaksAndEndKeep) {
  const std::string tree = R"(<p:sp><p:nvSpPr><p:cNvPr id="5" name="TextBox 4"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
                           R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="900000" cy="500000"/></a:xfrm>)"
                           R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/>)"
                           "<a:p><a:r><a:rPr " + kBigBold + "</a:rPr><a:t> </a:t></a:r><a:br><a:rPr " + kBigBold +
                           "</a:rPr></a:br><a:br><a:rPr " + kBigBold + "</a:rPr></a:br><a:endParaRPr " + kBigBold +
                           "</a:endParaRPr></a:p></p:txBody></p:sp>";
  Session session = open(deck_of({{"Plain", ""}}, tree));
  take(session, "text_splice", R"({"slideId":"slide1","elementId":"slide1-5","at":0,"remove":2})");
  expect_save_keeps_deck(session, "emptied to a line break");
}

// A text of one line break, an empty run before it, given an outline: the
// session shows it, and so does the saved text, whose read takes its look from
// its paragraph end once no run stands before the break.
TEST(LetterlessTextSaveReopen, AnOutlineGivenToALineBreakAfterAnEmptyRunReadsBack) {
  const std::string body = R"(<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="fr-FR" dirty="0"/><a:t/></a:r>)"
                           R"(<a:br><a:rPr lang="fr-FR" dirty="0"/></a:br><a:endParaRPr lang="fr-FR" dirty="0"/></a:p>)"
                           R"(</p:txBody>)";
  const std::string shapes[] = {
      R"(<p:sp><p:nvSpPr><p:cNvPr id="7" name="TextBox 6"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="900000" cy="500000"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>)" + body + "</p:sp>",
      R"(<p:sp><p:nvSpPr><p:cNvPr id="7" name="Title 6"/><p:cNvSpPr><a:spLocks noGrp="1"/></p:cNvSpPr>)"
      R"(<p:nvPr><p:ph type="title"/></p:nvPr></p:nvSpPr><p:spPr/>)" + body + "</p:sp>",
  };
  for (const std::string& shape : shapes) {
    Session session = open(deck_of({{"Title Only", layout_reopen::styled_title("<a:defRPr/>")}}, shape));
    take(session, "text_outline", R"({"slideId":"slide1","elementId":"slide1-7","line":{"color":"dk2","width":12700}})");
    expect_save_keeps_deck(session, "an outlined line break: " + shape.substr(40, 40));
  }
}

// A title of one line break, an empty run before it, whose layout draws its
// letters with a gradient outline, its look written anew (its size changed):
// the outline stays the layout's, which the break leaves it to, rather
// than being stated on the break without its gradient, which draws none.
TEST(LetterlessTextSaveReopen, ALineBreakLeavesTheOutlineItsLayoutDrawsToTheLayout) {
  const std::string outline = R"(<a:defRPr sz="3600"><a:ln w="12700"><a:gradFill><a:gsLst>)"
                              R"(<a:gs pos="0"><a:schemeClr val="accent1"/></a:gs>)"
                              R"(<a:gs pos="100000"><a:schemeClr val="tx2"/></a:gs></a:gsLst></a:gradFill>)"
                              R"(<a:prstDash val="sysDash"/></a:ln></a:defRPr>)";
  const std::string tree =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="7" name="Title 6"/><p:cNvSpPr><a:spLocks noGrp="1"/></p:cNvSpPr>)"
      R"(<p:nvPr><p:ph type="title"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle>)"
      R"(<a:lvl1pPr><a:defRPr sz="2600"/></a:lvl1pPr></a:lstStyle><a:p><a:r><a:rPr lang="fr-FR" dirty="0"/>)"
      R"(<a:t/></a:r><a:br><a:rPr lang="fr-FR" dirty="0"/></a:br><a:endParaRPr lang="fr-FR" dirty="0"/></a:p>)"
      R"(</p:txBody></p:sp>)";
  Session session = open(deck_of({{"Title Only", layout_reopen::styled_title(outline)}}, tree));
  take(session, "text_format", R"({"slideId":"slide1","elementId":"slide1-7","format":{"size":30}})");
  const std::string slide = layout_reopen::saved_part(session, "/ppt/slides/slide1.xml");
  EXPECT_EQ(slide.find("<a:ln"), std::string::npos) << slide;
  expect_save_keeps_deck(session, "a line break under an outlined layout, its size changed");
}

// A text whose letters state one language and whose paragraph end another,
// emptied whole: what is typed next takes the letters' language in the
// session, and the saved end states it, where a read of a text without
// letters takes it from; so does a paragraph end stating none.
TEST(LetterlessTextSaveReopen, AnEmptiedTextKeepsItsLettersLanguage) {
  const std::string ends[] = {R"(<a:endParaRPr lang="ru-RU" dirty="0"/>)", R"(<a:endParaRPr dirty="0"/>)"};
  for (const std::string& end : ends) {
    for (const std::string letters : {R"(lang="en-US")", R"(lang="de-DE")", ""}) {
      const std::string tree =
          R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="TextBox 3"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
          R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="900000" cy="500000"/></a:xfrm>)"
          R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/>)"
          "<a:p><a:r><a:rPr " + letters + R"( smtClean="0"/><a:t>My </a:t></a:r><a:r><a:rPr )" + letters +
          R"( smtClean="0"/><a:t>Chart</a:t></a:r>)" + end + "</a:p></p:txBody></p:sp>";
      Session session = open(deck_of({{"Plain", ""}}, tree));
      take(session, "text_splice", R"({"slideId":"slide1","elementId":"slide1-4","at":0,"remove":8})");
      expect_save_keeps_deck(session, "emptied, letters " + letters + ", end " + end);
    }
  }
}

// A shape and a text box whose letters state white (bg1) and whose paragraph
// end states yellow, emptied whole: what is typed next is white in the
// session, and the saved paragraph end, where a read of a text without
// letters takes its colour, says white too.
TEST(LetterlessTextSaveReopen, AnEmptiedTextsEndStatesTheColourOfItsLetters) {
  for (const std::string kind : {"<p:cNvSpPr/>", R"(<p:cNvSpPr txBox="1"/>)"}) {
    const std::string tree =
        R"(<p:sp><p:nvSpPr><p:cNvPr id="6" name="Shape 5"/>)" + kind + R"(<p:nvPr/></p:nvSpPr>)"
        R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="900000" cy="500000"/></a:xfrm>)"
        R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="accent1"/></a:solidFill>)"
        R"(</p:spPr><p:txBody><a:bodyPr anchor="ctr"/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US" sz="4400">)"
        R"(<a:solidFill><a:schemeClr val="bg1"/></a:solidFill></a:rPr><a:t>Instructional Strategies</a:t></a:r>)"
        R"(<a:endParaRPr lang="en-US" sz="4400"><a:solidFill><a:srgbClr val="FFFF00"/></a:solidFill></a:endParaRPr>)"
        R"(</a:p></p:txBody></p:sp>)";
    Session session = open(deck_of({{"Plain", ""}}, tree));
    take(session, "text_splice", R"({"slideId":"slide1","elementId":"slide1-6","at":0,"remove":24})");
    expect_save_keeps_deck(session, "emptied " + kind);
  }
}

// A shape whose first paragraph is empty and whose letters state 28 pt Times,
// its text replaced whole: the session shows the new letters plain, and so do
// the saved ones, whether the edit paired them with old letters or not.
TEST(LetterlessTextSaveReopen, AShapeRetypedWholeShowsItsNewLettersAsTheSessionDoes) {
  const std::string times = R"(<a:rPr lang="en-US" sz="2800"><a:solidFill><a:srgbClr val="000000"/></a:solidFill>)"
                            R"(<a:latin typeface="Times New Roman"/></a:rPr>)";
  const std::string tree = R"(<p:sp><p:nvSpPr><p:cNvPr id="6" name="Shape 5"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>)"
                           R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="900000" cy="500000"/></a:xfrm>)"
                           R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="DDDDDD"/></a:solidFill>)"
                           R"(</p:spPr><p:txBody><a:bodyPr/><a:p><a:endParaRPr/></a:p><a:p><a:r>)" +
                           times + "<a:t>Rosemary will most likely not be the only user</a:t></a:r></a:p><a:p><a:r>" +
                           times + "<a:t>Safety</a:t></a:r></a:p></p:txBody></p:sp>";
  Session session = open(deck_of({{"Plain", ""}}, tree));
  take(session, "element_update",
       R"({"slideId":"slide1","elementId":"slide1-6","text":"Swept title\nSecond swept line"})");
  expect_save_keeps_deck(session, "retyped whole");
}

}  // namespace
}  // namespace slides::cli
