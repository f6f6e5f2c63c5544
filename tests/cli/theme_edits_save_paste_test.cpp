// Elements pasted from a slide of one master onto a slide of another master on
// another theme, on a deck built here (theme_edit_fixtures.h): the session shows
// them as pasted and the saved file draws them so, their theme links written
// out where they would give other looks there.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "cli/theme_edit_fixtures.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::ok;
using roundtrip::take;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::session_of;
using theme_edits::box;
using theme_edits::slide_part;
using theme_edits::two_theme_deck;
using theme_edits::linked_shape;

// A shape and a text box pasted from a slide of the first master onto one of
// the second, whose theme has other accents and fonts and whose colour map
// turns the text colour light, onto a slide it has or a new one: the session
// shows them as pasted, and the file draws them so, the shape's fill and
// outline and the runs' colours and typefaces written as they are where the
// theme links would give others there (reported unsaved as "theme-link" under
// each element). Pasted onto a new slide of their own master, their links give
// what they show and stay links.
TEST(ThemeEditsSave, ElementsPastedOntoAnotherThemesSlideKeepTheLooksTheyShow) {
  struct Case {
    const char* name;
    const char* slide;   // an existing slide, or none for a new one
    const char* layout;  // the new slide's layout
    bool kept;
  };
  const Case cases[] = {
      {"onto the second master's slide", "slide2", "", false},
      {"onto a new slide of the second master", nullptr, "slideLayout2", false},
      {"onto a new slide of its own master", nullptr, "slideLayout1", true},
  };
  DeckFixture fixture = two_theme_deck();
  // A text box whose first run takes a darkened accent and the major font.
  const std::string box_text =
      R"(<a:p><a:r><a:rPr lang="en-US"><a:solidFill><a:schemeClr val="accent1"><a:lumMod val="50000"/></a:schemeClr>)"
      R"(</a:solidFill><a:latin typeface="+mj-lt"/></a:rPr><a:t>Boxed</a:t></a:r><a:r><a:rPr lang="en-US"/><a:t> plain</a:t>)"
      R"(</a:r></a:p>)";
  fixture.parts["/ppt/slides/slide1.xml"] = slide_part(
      "First title",
      linked_shape(10) + pptx::testing::placeholder_sp("11", "", box_text, "<p:spPr>" + box(0, 4000000) + "</p:spPr>"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session = session_of(fixture);
    const json::Value deck = roundtrip::snapshot_deck(session);
    json::Array copied;
    for (const json::Value& e : deck.get("slides")->as_array()[0].get("elements")->as_array()) {
      if (e.get("id")->as_string() == "slide1-10" || e.get("id")->as_string() == "slide1-11") copied.push_back(e);
    }
    ASSERT_EQ(copied.size(), 2u);
    const std::string slide =
        c.slide != nullptr ? std::string(c.slide)
                           : take(session, "slide_add", std::string(R"({"layoutId":")") + c.layout + "\"}")
                                 .get("slide")->get("id")->as_string();
    json::Object params{{"slideId", json::Value(slide)}, {"elements", json::Value(std::move(copied))}};
    const json::Value pasted = reply(session, request("element_paste", std::move(params)));
    ASSERT_TRUE(ok(pasted)) << json::to_compact(pasted);
    const json::Array& shown = pasted.get("elements")->as_array();
    ASSERT_EQ(shown.size(), 2u);
    const json::Value& shape_run = shown[0].get("runs")->as_array().front();
    const json::Value& box_run = shown[1].get("runs")->as_array().front();
    EXPECT_EQ(shape_run.get("font")->as_string(), "Calibri");
    EXPECT_EQ(shape_run.get("color")->as_string(), "#000000");
    EXPECT_EQ(shown[0].get("fill")->as_string(), "#2F5597");
    EXPECT_EQ(shown[0].get("line")->get("color")->as_string(), "#C55A11");
    EXPECT_EQ(box_run.get("font")->as_string(), "Calibri Light");
    EXPECT_EQ(box_run.get("color")->as_string(), "#203864");

    const json::Value saved = reply(session, request("deck_save", {}));
    ASSERT_TRUE(ok(saved));
    std::string notes;
    for (const json::Value& e : shown) {
      notes += std::string(notes.empty() ? "" : ",") + R"({"kind":"theme-link","location":")" + slide +
               R"(","name":")" + e.get("id")->as_string() + R"("})";
    }
    EXPECT_EQ(json::to_compact(*saved.get("unsaved")), c.kept ? "[]" : "[" + notes + "]");
    auto bytes = base64::decode(saved.get("data")->as_string());
    ASSERT_TRUE(bytes.ok());
    auto package = opc::open_package(bytes.value());
    ASSERT_TRUE(package.ok());
    std::string markup;
    for (const auto& [name, part_bytes] : package.value().parts) {
      // The pasted shapes, from the first's start to the second's end.
      const std::string& text = part_bytes.str();
      const size_t first = text.find(">Linked<");
      if (name == "/ppt/slides/slide1.xml" || !name.starts_with("/ppt/slides/slide") || first == std::string::npos) {
        continue;
      }
      const size_t from = text.rfind("<p:sp>", first);
      markup = text.substr(from, text.find("</p:sp>", text.find(">Boxed<", first)) - from);
    }
    ASSERT_FALSE(markup.empty());
    for (const char* linked : {R"(<a:schemeClr val="accent1">)", R"(<a:schemeClr val="accent2">)",
                               R"(<a:schemeClr val="tx1"/>)", R"(typeface="+mn-lt")", R"(typeface="+mj-lt")"}) {
      EXPECT_EQ(markup.find(linked) != std::string::npos, c.kept) << linked;
    }

    auto reopened = open_session(bytes.value(), "corpus", std::nullopt);
    ASSERT_TRUE(reopened.ok());
    const model::ShapeElement* shape = nullptr;
    const model::TextElement* box = nullptr;
    for (const model::Slide& s : reopened.value().document.deck->slides) {
      if (s.id == "slide1") continue;
      for (const model::Element& e : s.elements) {
        if (const auto* found = std::get_if<model::ShapeElement>(&e); found && found->text == "Linked") shape = found;
        if (const auto* found = std::get_if<model::TextElement>(&e); found && found->text == "Boxed plain") box = found;
      }
    }
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(shape->runs.size(), 1u);
    EXPECT_EQ(shape->runs[0].font, "Calibri");
    EXPECT_EQ(shape->runs[0].color, "#000000");
    EXPECT_EQ(shape->fill, "#2F5597");
    ASSERT_TRUE(shape->line.has_value());
    EXPECT_EQ(shape->line->color, "#C55A11");
    ASSERT_FALSE(box->runs.empty());
    EXPECT_EQ(box->runs[0].font, "Calibri Light");
    EXPECT_EQ(box->runs[0].color, "#203864");
    expect_save_keeps_deck(session, c.name);
  }
}

}  // namespace
}  // namespace slides::cli
