// What runs state themselves through a design or a font set and a save: a
// run naming the text colour tx1 beside runs of other colours, which a read
// leaves to the text's style, and a run naming the body font at a level that
// names the heading font, which a read joins to its neighbours while the two
// fonts are one typeface. Each keeps its own link in the saved part and reads
// back as the session shows it.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "model/deck.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::saved_package;
using roundtrip::session_of;
using roundtrip::take;

std::string stated_runs_box(std::string_view list_style, std::string_view paragraphs) {
  return R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Runs"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
         R"(<p:spPr><a:xfrm><a:off x="100000" y="100000"/><a:ext cx="4000000" cy="900000"/></a:xfrm>)"
         R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:lstStyle>)" +
         std::string(list_style) + "</a:lstStyle>" + std::string(paragraphs) + "</p:txBody></p:sp>";
}

std::string colored_run(std::string_view scheme, std::string_view text) {
  const std::string fill =
      scheme.empty() ? "" : R"(<a:solidFill><a:schemeClr val=")" + std::string(scheme) + R"("/></a:solidFill>)";
  return R"(<a:r><a:rPr lang="en-US">)" + fill + "</a:rPr><a:t>" + std::string(text) + "</a:t></a:r>";
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// A text box whose runs name tx1, accent1 and nothing, on a theme whose dk1
// no design gives: after a design of the light map, where tx1 is the plain
// text colour the style leaves unlinked, the run naming tx1 still names it in the
// saved slide, not the colour it now gives by value, so that a later design
// moves it as it moves the text in the session.
TEST(DesignStatedRunsSave, ARunNamingTheTextColourKeepsItsLinkThroughADesign) {
  for (const std::string design : {"badge", "organic"}) {
    SCOPED_TRACE(design);
    DeckFixture fixture;
    fixture.replace("/ppt/theme/theme1.xml", R"(<a:dk1><a:srgbClr val="000000"/>)",
                    R"(<a:dk1><a:srgbClr val="1F2F3F"/>)");
    fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
        stated_runs_box("", "<a:p>" + colored_run("tx1", "text ") + colored_run("accent1", "accent") +
                                "</a:p><a:p>" + colored_run("", "plain") + "</a:p>"));
    Session session = session_of(fixture);
    take(session, "theme_apply", R"({"themeId":")" + design + R"("})");
    const auto& text = std::get<model::TextElement>(session.document.deck->slides.front().elements.back());
    ASSERT_NE(text.style.color, "#1F2F3F");
    expect_save_keeps_deck(session, "after " + design);
    const opc::Package saved = saved_package(session);
    const std::string slide(opc::part_text(saved, "/ppt/slides/slide1.xml").value());
    EXPECT_GE(count_of(slide, R"(<a:schemeClr val="tx1"/>)"), 1u) << slide;
    EXPECT_EQ(count_of(slide, "srgbClr"), 0u) << slide;
  }
}

// A text box whose second list level names the heading font, its runs at
// that level one naming nothing and one the body font, on a theme whose
// heading and body fonts are one typeface (the read joins the runs): once a
// design or a font set parts the fonts, the run naming the body font shows
// the body font, the other the heading font, in the session and the save.
TEST(DesignStatedRunsSave, ARunNamingTheBodyFontAtAHeadingLevelKeepsItThroughADesign) {
  struct Case {
    std::string op;
    std::string params;
  };
  const Case cases[] = {
      {"theme_apply", R"({"themeId":"badge"})"},
      {"theme_fonts", R"({"fontsId":"consolas-verdana"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op + " " + c.params);
    DeckFixture fixture;
    fixture.replace("/ppt/theme/theme1.xml", R"(<a:latin typeface="Calibri Light"/>)",
                    R"(<a:latin typeface="Calibri"/>)");
    const std::string level = R"(<a:pPr lvl="1"/>)";
    fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(stated_runs_box(
        R"(<a:lvl2pPr><a:defRPr><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl2pPr>)",
        "<a:p>" + level + R"(<a:r><a:rPr lang="en-US"/><a:t>Heading level</a:t></a:r></a:p><a:p>)" + level +
            R"(<a:r><a:rPr lang="en-US"><a:latin typeface="+mn-lt"/></a:rPr><a:t>Body named</a:t></a:r></a:p>)"));
    Session session = session_of(fixture);
    take(session, c.op, c.params);
    const model::Deck& deck = *session.document.deck;
    ASSERT_NE(deck.theme.fonts.major, deck.theme.fonts.minor);
    const auto& text = std::get<model::TextElement>(deck.slides.front().elements.back());
    const auto font_at = [&](std::string_view word) {
      size_t start = 0;
      const size_t at = text.text.find(word);
      for (const model::TextRun& run : text.runs) {
        if (at < start + run.text.size()) return run.font.value_or(text.style.fontFamily);
        start += run.text.size();
      }
      return text.style.fontFamily;
    };
    EXPECT_EQ(font_at("Heading"), deck.theme.fonts.major);
    EXPECT_EQ(font_at("Body"), deck.theme.fonts.minor);
    expect_save_keeps_deck(session, c.op);
    const opc::Package saved = saved_package(session);
    const std::string slide(opc::part_text(saved, "/ppt/slides/slide1.xml").value());
    EXPECT_EQ(count_of(slide, R"(typeface="+mn-lt")"), 1u) << slide;
  }
}

// A text box whose first paragraph's run and the line break after it state by
// value the typeface the theme's body font is, beside a paragraph stating
// none: once a design or a font set gives the text another typeface, as read
// or typed into since, the line break keeps the run's typeface before it, in
// the session as in the saved markup, which still states it there.
TEST(DesignStatedRunsSave, ALineBreakAfterARunStatingItsTypefaceByValueKeepsItThroughADesign) {
  struct Case {
    std::string op;
    std::string params;
    bool typed = false;
  };
  const Case cases[] = {
      {"theme_apply", R"({"themeId":"lines"})"},
      {"theme_apply", R"({"themeId":"badge"})"},
      {"theme_fonts", R"({"fontsId":"consolas-verdana"})"},
      {"theme_apply", R"({"themeId":"lines"})", true},
  };
  const std::string calibri = R"(<a:rPr lang="en-US" u="sng"><a:latin typeface="Calibri"/></a:rPr>)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op + " " + c.params + (c.typed ? " typed into" : ""));
    DeckFixture fixture;
    fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(stated_runs_box(
        "", "<a:p><a:r>" + calibri + "<a:t>Stated</a:t></a:r><a:br>" + calibri +
                R"(</a:br><a:endParaRPr lang="en-US" u="sng"><a:latin typeface="Calibri"/></a:endParaRPr></a:p>)"
                R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Plain</a:t></a:r></a:p>)"));
    Session session = session_of(fixture);
    ASSERT_EQ(std::get<model::TextElement>(session.document.deck->slides.front().elements.back()).style.fontFamily,
              "Calibri");
    if (c.typed) {
      const std::string id =
          std::get<model::TextElement>(session.document.deck->slides.front().elements.back()).id;
      take(session, "text_splice", R"({"slideId":"slide1","elementId":")" + id + R"(","at":13,"insert":"!"})");
    }
    take(session, c.op, c.params);
    const auto& text = std::get<model::TextElement>(session.document.deck->slides.front().elements.back());
    ASSERT_NE(text.style.fontFamily, "Calibri");
    const auto font_at = [&](size_t at) {
      size_t start = 0;
      for (const model::TextRun& run : text.runs) {
        if (at < start + run.text.size()) return run.font.value_or(text.style.fontFamily);
        start += run.text.size();
      }
      return text.style.fontFamily;
    };
    ASSERT_EQ(text.text, c.typed ? "Stated\n\nPlain!" : "Stated\n\nPlain");
    EXPECT_EQ(font_at(0), "Calibri");
    EXPECT_EQ(font_at(6), "Calibri") << "the line break";
    EXPECT_EQ(font_at(8), text.style.fontFamily);
    expect_save_keeps_deck(session, c.op);
    const opc::Package saved = saved_package(session);
    const std::string slide(opc::part_text(saved, "/ppt/slides/slide1.xml").value());
    const size_t br = slide.find("<a:br>");
    ASSERT_NE(br, std::string::npos) << slide;
    EXPECT_NE(slide.substr(br, slide.find("</a:br>", br) - br).find(R"(typeface="Calibri")"), std::string::npos)
        << slide;
  }
}

}  // namespace
}  // namespace slides::cli
