// Elements copied and pasted on slides of small decks: copies keep their
// languages, theme links and typefaces, and a pasted chart keeps its colours
// and title look, as the saved package reads them back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "base/json/write.h"
#include "support/deck_forms.h"
#include "support/save_checks.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::take;
using roundtrip::snapshot_deck;
using layout_reopen::text_body;
using layout_reopen::deck_of;
using layout_reopen::open;
using layout_reopen::saved_deck;
using layout_reopen::elements_of;
using layout_reopen::field;
using layout_reopen::kContentTree;

// A slide and elements copied within the deck keep their runs' language, the
// theme colour their outline takes from its style, and a title's own
// typeface where its layout gives another.
TEST(LayoutSaveReopen, CopiesKeepLanguagesThemeLinksAndTypefaces) {
  const std::string title = placeholder_sp(
      "2", R"(<p:ph type="title"/>)", text_body("Titel", R"(<a:rPr lang="de-DE"><a:latin typeface="Calibri"/></a:rPr>)"));
  const std::string shape =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="5" name="Rect 4"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>)"
      R"(<a:xfrm><a:off x="5000000" y="2000000"/><a:ext cx="3000000" cy="1000000"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:style><a:lnRef idx="2"><a:schemeClr val="accent1">)"
      R"(<a:shade val="50000"/></a:schemeClr></a:lnRef><a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef>)"
      R"(<a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/>)"
      R"(</a:fontRef></p:style><p:txBody><a:bodyPr rtlCol="0" anchor="ctr"/><a:lstStyle/><a:p><a:pPr algn="ctr"/><a:r>)"
      R"(<a:rPr lang="fr-FR"/><a:t>Salut</a:t></a:r></a:p></p:txBody></p:sp>)";
  const std::string text_styles =
      R"(<p:titleStyle><a:lvl1pPr><a:defRPr sz="4400"><a:latin typeface="Arial"/></a:defRPr></a:lvl1pPr></p:titleStyle>)"
      "<p:bodyStyle/><p:otherStyle/>";
  Session session = open(deck_of({{"Title and Content", kContentTree}}, title + shape, text_styles));
  const json::Value before = snapshot_deck(session);
  ASSERT_EQ(field(before, 0, 1, "lineTheme"), R"({"ops":[{"op":"shade","value":50000}],"slot":"accent1"})");
  take(session, "slide_duplicate", R"({"slideId":"slide1"})");
  const std::string pasted = json::to_compact(json::Value(elements_of(before, 0)));
  take(session, "element_paste", R"({"slideId":"slide1","elements":)" + pasted + "}");
  // Compared in the normal form: a look may sit in the runs or in the style.
  const json::Value shown = roundtrip::normal_form(snapshot_deck(session));
  const json::Value saved = roundtrip::normal_form(saved_deck(session));
  ASSERT_TRUE(saved.is_object());
  for (const auto& [slide, element] : {std::pair<size_t, size_t>{1, 0}, {1, 1}, {0, 2}, {0, 3}}) {
    for (std::string_view key : {"runs", "style", "lineTheme", "fillTheme", "anchor"}) {
      EXPECT_EQ(field(shown, slide, element, key), field(saved, slide, element, key))
          << slide << " " << element << " " << key;
    }
  }
  // The copied title keeps its typeface and language.
  EXPECT_EQ(field(saved, 1, 0, "runs"), R"([{"lang":"de-DE","text":"Titel"}])");
  EXPECT_NE(field(saved, 1, 0, "style").find(R"("fontFamily":"Calibri")"), std::string::npos);
  expect_save_keeps_deck(session, "copies");
}

// A chart pasted from elsewhere is written from its model: its series
// colours, the rotation of its category labels and the size of each title
// line read back.
TEST(LayoutSaveReopen, APastedChartKeepsSeriesColoursLabelRotationAndTitleLook) {
  // The read back names the value axis's General format, which the session's
  // chart leaves unstated (see below); the check of every save would count it.
  const slides::testing::ReadBackChecksOff known;
  Session session = open(deck_of({{"Title and Content", kContentTree}}, ""));
  const std::string chart =
      R"({"kind":"column","categories":["A","B","C"],"axis":{"min":0,"max":4,"unit":1},"legend":"right",)"
      R"("series":[{"name":"S1","values":[1,2,3],"color":"#FF6600","lineWidth":25400},{"name":"S2","values":[3,2,1]}],)"
      R"("title":"Sales\nby month","titleSizes":[20.0,14.0],"categoryRotation":-45.0,)"
      R"("text":{"title":{"size":20.0,"bold":true,"color":"#1F4E79","family":"Georgia"},"catAx":{"size":9.0}}})";
  take(session, "element_paste",
       R"({"slideId":"slide1","elements":[{"kind":"opaque","part":"chart","chart":)" + chart +
           R"(,"transform":{"x":1000000,"y":1000000,"width":6000000,"height":4000000,"rotation":0}}]})");
  const json::Value shown = snapshot_deck(session);
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  const std::string chart_shown = field(shown, 0, 0, "chart");
  for (std::string_view look : {R"("color":"#FF6600")", R"("categoryRotation":-45)", R"("family":"Georgia")"}) {
    EXPECT_NE(chart_shown.find(look), std::string::npos) << look << "\n" << chart_shown;
  }
  // The value axis is written linked to the data's General format, which a
  // read names; the session's chart states none.
  json::Value chart_saved = *elements_of(saved, 0).at(0).get("chart");
  if (json::Value* axis = chart_saved.as_object().find("axis"); axis && axis->get("format") &&
                                                              *axis->get("format") == json::Value("General")) {
    axis->as_object().erase("format");
  }
  EXPECT_EQ(json::to_compact(chart_saved), chart_shown);
}

}  // namespace
}  // namespace slides::cli
