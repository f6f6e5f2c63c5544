// Texts of corpus decks formatted, each saved and opened again: a gallery style
// on the texts of a read deck, and a text formatted over its line breaks:
// every character must read back with the look the session shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/save_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "model/deck.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using roundtrip::expect_save_keeps_deck;
using roundtrip::take;
using roundtrip::snapshot_deck;
using save_reopen::saved_and_reopened;
using save_reopen::corpus_deck;
using save_reopen::first_slide;
using save_reopen::slide_id;
using save_reopen::element_of;
using save_reopen::field;
using save_reopen::character_looks;
using roundtrip::session_of;

// A gallery style on the texts of a read deck gives every run and the style
// the tile's colour, and each character reads back in it: a title whose
// layout gives the tile's colour and a subtitle whose layout gives another.
TEST(SaveReopen, AGalleryStyleOnReadTextsReadsBackInTheTilesColour) {
  const std::optional<std::string> bytes = corpus_deck("test.pptx");
  if (!bytes) GTEST_SKIP() << "no test.pptx in the corpus";
  auto opened = open_session(*bytes, "corpus", std::nullopt);
  ASSERT_TRUE(opened.ok());
  Session session = std::move(opened).value();
  const json::Value before = snapshot_deck(session);
  std::vector<std::string> texts;
  for (const json::Value& element : first_slide(before).get("elements")->as_array()) {
    if (field(element, "kind") == R"("text")" && !element.get("text")->as_string().empty()) {
      texts.push_back(element.get("id")->as_string());
    }
  }
  ASSERT_EQ(texts.size(), 2u);
  take(session, "shape_style",
       R"({"slideId":")" + slide_id(before) + R"(","elementIds":[")" + texts[0] + R"(",")" + texts[1] + R"("],"style":50})");
  const json::Value shown = snapshot_deck(session);
  const json::Value read = saved_and_reopened(session);
  ASSERT_TRUE(read.is_object());
  for (const std::string& id : texts) {
    const json::Value now = element_of(shown, id);
    EXPECT_EQ(field(*now.get("style"), "color"), R"("#000000")");
    for (const json::Value& run : now.get("runs")->as_array()) EXPECT_EQ(field(run, "color"), R"("#000000")") << id;
    const json::Value back = element_of(read, id);
    EXPECT_EQ(character_looks(now), character_looks(back)) << id;
  }
}

// An empty placeholder whose paragraph end states a size, a typeface and black
// (as LibreOffice writes one) reads as a run of that size and typeface in the
// style's colour. A gallery style gives it the tile's text colour, which its
// paragraph end then states: it kept black, and the saved deck read back black.
TEST(SaveReopen, AGalleryStyleOnAnEmptyPlaceholderWhoseEndStatesBlackIsSaved) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="subTitle" idx="1"/>)",
      R"(<a:lstStyle/><a:p><a:endParaRPr lang="en-US" sz="3200"><a:solidFill><a:srgbClr val="000000"/></a:solidFill>)"
      R"(<a:latin typeface="DejaVu Sans"/></a:endParaRPr></a:p>)",
      R"(<p:spPr><a:xfrm><a:off x="100" y="100"/><a:ext cx="4000000" cy="1000000"/></a:xfrm></p:spPr>)"));
  Session session = session_of(fixture);
  const auto& before = std::get<model::TextElement>(session.document.deck->slides.front().elements.front());
  ASSERT_EQ(before.runs.size(), 1u);
  ASSERT_EQ(before.runs.front().color, std::nullopt);
  ASSERT_EQ(before.style.color, "#000000");
  take(session, "shape_style", R"({"slideId":"slide1","elementIds":["slide1-2"],"style":13})");
  const auto& styled = std::get<model::TextElement>(session.document.deck->slides.front().elements.front());
  ASSERT_NE(styled.style.color, "#000000");
  expect_save_keeps_deck(session, "gallery style on an empty placeholder");
}

// A text with line breaks (a:br) formatted over a break and what stands before
// it reads back as the session shows it, and so does one formatted from a
// break on (a break's own look does not show: it reads back with the look of
// what stands before it): in txt-text.pptx the first text box holds
// " Foo Bar ", a break, " Baz Zoo ", a break and a slide number in its first
// paragraph.
TEST(SaveReopen, ATextFormattedOverItsLineBreaksReadsBackAsShown) {
  const std::optional<std::string> bytes = corpus_deck("txt-text.pptx");
  if (!bytes) GTEST_SKIP() << "no txt-text.pptx in the corpus";
  const std::vector<std::vector<std::pair<std::string, std::string>>> edits = {
      {{"text_format", R"({"slideId":"slide1","elementId":"slide1-2","format":{"bold":true}})"}},
      {{"text_format", R"({"slideId":"slide1","elementId":"slide1-2","format":{"size":30},"range":{"start":0,"end":10}})"}},
      {{"text_format", R"({"slideId":"slide1","elementId":"slide1-2","format":{"italic":true},"range":{"start":0,"end":10}})"},
       {"text_splice", R"({"slideId":"slide1","elementId":"slide1-2","at":11,"remove":3,"insert":"QUX"})"}},
      {{"text_format", R"({"slideId":"slide1","elementId":"slide1-2","format":{"bold":true},"range":{"start":9,"end":14}})"}},
      {{"text_format", R"({"slideId":"slide1","elementId":"slide1-2","format":{"font":"Georgia"},"range":{"start":9,"end":20}})"},
       {"text_splice", R"({"slideId":"slide1","elementId":"slide1-2","at":12,"remove":0,"insert":"x"})"}},
  };
  for (const auto& steps : edits) {
    auto opened = open_session(*bytes, "corpus", std::nullopt);
    ASSERT_TRUE(opened.ok());
    Session session = std::move(opened).value();
    std::string trail = "txt-text.pptx:";
    for (const auto& [op, text] : steps) {
      take(session, op, text);
      trail += " " + op + " " + text;
    }
    expect_save_keeps_deck(session, trail);
  }
}

// A text box (slide1-2) with the list style and paragraphs given.
std::string text_box(std::string_view list_style, std::string_view paragraphs) {
  return R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="TextBox 1"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)"
         R"(<a:xfrm><a:off x="457200" y="457200"/><a:ext cx="3657600" cy="914400"/></a:xfrm>)"
         R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/>)" +
         std::string(list_style) + std::string(paragraphs) + "</p:txBody></p:sp>";
}

// A text box whose first run turns bold, italic and capitals on shows them in
// its style, and its runs state only what differs; a run whose own flags are
// cleared then shows the style's. The saved runs state those flags, which the
// text box's levels do not give.
TEST(SaveReopen, RunsClearedOfTheirFlagsShowTheStylesAsSaved) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(text_box(
      "<a:lstStyle/>",
      R"(<a:p><a:r><a:rPr lang="en-US" b="1" i="1" cap="all"/><a:t>Loud</a:t></a:r>)"
      R"(<a:r><a:rPr lang="en-US" b="0" i="0" cap="none"/><a:t> quiet words</a:t></a:r></a:p>)"));
  const std::string target = R"("slideId":"slide1","elementId":"slide1-2")";
  const std::vector<std::vector<std::pair<std::string, std::string>>> edits = {
      {{"text_format", "{" + target + R"(,"format":{"bold":null,"italic":null,"cap":null}})"}},
      {{"text_format", "{" + target + R"(,"format":{"italic":null},"range":{"start":2,"end":9}})"}},
      {{"text_format", "{" + target + R"(,"format":{"bold":null},"range":{"start":0,"end":2}})"},
       {"text_splice", "{" + target + R"(,"at":15,"insert":" more"})"}},
  };
  for (const auto& steps : edits) {
    Session session = session_of(fixture);
    const auto& read = std::get<model::TextElement>(session.document.deck->slides.front().elements.front());
    ASSERT_EQ(read.style.italic, true);
    std::string trail = "flags cleared:";
    for (const auto& [op, text] : steps) {
      take(session, op, text);
      trail += " " + op + " " + text;
    }
    const json::Value shown = snapshot_deck(session);
    const json::Value back = saved_and_reopened(session);
    ASSERT_TRUE(back.is_object()) << trail;
    EXPECT_EQ(character_looks(element_of(shown, "slide1-2")), character_looks(element_of(back, "slide1-2"))) << trail;
  }
}

// A shape (it has no style) whose text is formatted with a flag off that it
// does not inherit on shows what a shape without runs shows, and saves so: the
// saved run states the flag off, which reads back as stated by none.
TEST(SaveReopen, AShapesTextWithAFlagStatedOffSavesAsShown) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Oval 1"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>)"
      R"(<a:xfrm><a:off x="457200" y="457200"/><a:ext cx="914400" cy="914400"/></a:xfrm>)"
      R"(<a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/>)"
      R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>x</a:t></a:r></a:p></p:txBody></p:sp>)");
  const std::string target = R"("slideId":"slide1","elementId":"slide1-2")";
  for (const std::string format : {R"({"bold":false})", R"({"bold":false,"italic":null})", R"({"italic":false})"}) {
    Session session = session_of(fixture);
    const std::string params = "{" + target + R"(,"format":)" + format + R"(,"range":{"start":0,"end":1}})";
    take(session, "text_format", params);
    expect_save_keeps_deck(session, "a shape's text: text_format " + params);
  }
}

// A text emptied whole keeps its first paragraph and its first run's look,
// without the run's click action, as its saved paragraph end reads back:
// the last paragraph's level would make it bold, and a link on a paragraph
// end is not written.
TEST(SaveReopen, AnEmptiedTextKeepsWhatItsSavedParagraphEndGives) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(text_box(
      R"(<a:lstStyle><a:lvl2pPr><a:defRPr b="1"/></a:lvl2pPr></a:lstStyle>)",
      R"(<a:p><a:r><a:rPr lang="en-US" u="sng"><a:hlinkClick r:id="rId8"/></a:rPr><a:t>Linked</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>Deeper</a:t></a:r></a:p>)"));
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId8", "hyperlink", "https://example.com/", true}});
  const std::string target = R"("slideId":"slide1","elementId":"slide1-2")";
  const std::pair<std::string, std::string> edits[] = {
      {"text_splice", "{" + target + R"(,"at":0,"remove":13})"},
      {"element_update", "{" + target + R"(,"text":""})"},
  };
  for (const auto& [op, params] : edits) {
    Session session = session_of(fixture);
    take(session, op, params);
    const auto& emptied = std::get<model::TextElement>(session.document.deck->slides.front().elements.front());
    ASSERT_EQ(emptied.text, "") << op;
    for (const model::TextRun& run : emptied.runs) EXPECT_FALSE(run.link) << op;
    expect_save_keeps_deck(session, "emptied: " + op);
  }
}

// A link set over a text whose first paragraphs are empty links its
// characters alone: the empty paragraphs hold no run a save could link, so a
// read finds no link there. Over those paragraphs alone it links nothing.
TEST(SaveReopen, ALinkOverEmptyParagraphsLinksOnlyCharacters) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(text_box(
      "<a:lstStyle/>", R"(<a:p><a:endParaRPr lang="en-US" sz="2000"/></a:p><a:p><a:endParaRPr lang="en-US"/></a:p>)"
                       R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Words</a:t></a:r></a:p>)"));
  const std::string link = R"("format":{"link":{"kind":"url","url":"https://example.com/"}})";
  struct Case {
    std::string name;
    std::string range;
    bool words_linked;
  };
  const Case cases[] = {
      {"the whole text", "", true},
      {"the empty paragraphs", R"(,"range":{"start":0,"end":2})", false},
      {"the first of them", R"(,"range":{"start":0,"end":1})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session = session_of(fixture);
    take(session, "text_format", R"({"slideId":"slide1","elementId":"slide1-2",)" + link + c.range + "}");
    const auto& text = std::get<model::TextElement>(session.document.deck->slides.front().elements.front());
    bool linked = false;
    for (const model::TextRun& run : text.runs) {
      if (run.text.find_first_not_of('\n') == std::string::npos) {
        EXPECT_FALSE(run.link);
      } else {
        linked = linked || run.link.has_value();
      }
    }
    EXPECT_EQ(linked, c.words_linked);
    expect_save_keeps_deck(session, c.name);
  }
}

// A paragraph break typed into a linked run starts a new paragraph, whose
// end takes the run's look but no link, as a read of the saved text gives
// it; the characters typed with it stay linked.
TEST(SaveReopen, AParagraphBreakTypedIntoALinkIsNoPartOfIt) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      text_box("<a:lstStyle/>", R"(<a:p><a:r><a:rPr lang="en-US" b="1"/><a:t>Linked words</a:t></a:r></a:p>)"));
  const std::string target = R"("slideId":"slide1","elementId":"slide1-2")";
  Session session = session_of(fixture);
  take(session, "text_format", "{" + target + R"(,"format":{"link":{"kind":"url","url":"https://example.com/"}}})");
  take(session, "text_splice", "{" + target + R"(,"at":6,"insert":"x\ny"})");
  const auto& text = std::get<model::TextElement>(session.document.deck->slides.front().elements.front());
  ASSERT_EQ(text.text, "Linkedx\ny words");
  size_t linked = 0;
  for (const model::TextRun& run : text.runs) {
    EXPECT_FALSE(run.link && run.text.find('\n') != std::string::npos) << run.text;
    if (run.link) linked += run.text.size();
  }
  EXPECT_EQ(linked, text.text.size() - 1);
  expect_save_keeps_deck(session, "a paragraph break typed into a link");
}

// An outline set on a text of empty paragraphs, whose paragraph ends state
// looks of their own, is kept on its last paragraph end, where a read takes
// the outline of the letters to come from; cleared again, it goes.
TEST(SaveReopen, AnOutlineOnATextOfEmptyParagraphsIsSaved) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(text_box(
      "<a:lstStyle/>", R"(<a:p><a:endParaRPr lang="en-US" sz="2000"/></a:p><a:p><a:endParaRPr lang="en-US"/></a:p><a:p/>)"));
  const std::string target = R"("slideId":"slide1","elementId":"slide1-2")";
  const std::string outline = "{" + target + R"(,"line":{"color":"accent2","width":12700}})";
  const std::vector<std::vector<std::string>> steps = {{outline}, {outline, "{" + target + R"(,"line":null})"}};
  for (const std::vector<std::string>& each : steps) {
    Session session = session_of(fixture);
    for (const std::string& params : each) take(session, "text_outline", params);
    const auto& text = std::get<model::TextElement>(session.document.deck->slides.front().elements.front());
    EXPECT_EQ(text.style.outline.has_value(), each.size() == 1);
    expect_save_keeps_deck(session, each.size() == 1 ? "outlined" : "outline cleared");
  }
}

// A text put in from a snapshot whose paragraph break after a field names
// the field: the break is no part of it, as the saved text reads back.
TEST(SaveReopen, APastedBreakAfterAFieldIsNoPartOfIt) {
  pptx::testing::DeckFixture fixture;
  Session session = session_of(fixture);
  take(session, "element_paste",
       R"({"slideId":"slide1","elements":[{"kind":"text","text":"1\nnext","runs":[)"
       R"({"field":"slidenum","text":"1","bold":true},{"field":"slidenum","text":"\n","bold":true},)"
       R"({"text":"next"}],"transform":{"x":0,"y":0,"width":3000000,"height":900000,"rotation":0}}]})");
  const model::Slide& slide = session.document.deck->slides.front();
  ASSERT_FALSE(slide.elements.empty());
  const auto& text = std::get<model::TextElement>(slide.elements.back());
  for (const model::TextRun& run : text.runs) {
    EXPECT_EQ(run.field.has_value(), run.text == "1") << "[" << run.text << "]";
  }
  expect_save_keeps_deck(session, "pasted break after a field");
}

}  // namespace
}  // namespace slides::cli
