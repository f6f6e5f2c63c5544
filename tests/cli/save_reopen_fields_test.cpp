// Texts of fields alone, each saved and opened again: a pasted slide number, a
// pasted date that shows no value yet, slide numbers put into empty texts with
// a look of their own, and such texts formatted in a group: every character
// must read back with the look the session shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/save_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using roundtrip::expect_save_keeps_deck;
using roundtrip::session_of;
using roundtrip::take;
using roundtrip::snapshot_deck;
using save_reopen::insert_element;
using save_reopen::saved_and_reopened;
using save_reopen::new_deck;
using save_reopen::first_slide;
using save_reopen::first_slide_elements_shown_and_saved;
using save_reopen::slide_id;
using save_reopen::element_of;
using save_reopen::field;
using save_reopen::character_looks;

// A text of fields alone reads back with the look it shows: a pasted slide
// number, a pasted date that shows no value yet, and a slide number put into
// empty texts that keep a look of their own (a bold colour, a size, a font).
TEST(SaveReopen, ATextOfFieldsAloneReadsBackAsShown) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string box = R"("transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0})";
  const std::string texts[] = {
      R"("placeholder":"number","style":{"color":"#000000","fontFamily":"Segoe UI","fontSize":12.0},)"
      R"("text":"1","runs":[{"field":"slidenum","text":"1"}])",
      R"("text":"12","runs":[{"field":"slidenum","text":"1","size":30},{"text":"2","size":30}])",
      R"("text":"","runs":[{"field":"datetime1","text":"","size":12,"color":"#898989"}])",
      R"("text":"","runs":[{"text":"","color":"#00FF00","size":44,"bold":true}])",
      R"("text":"","runs":[{"text":"","size":44,"font":"Georgia"}])",
  };
  std::string elements;
  for (const std::string& text : texts) {
    elements += std::string(elements.empty() ? "" : ",") + R"({"kind":"text",)" + box + "," + text + "}";
  }
  take(session, "element_paste", R"({"slideId":")" + slide + R"(","elements":[)" + elements + "]}");
  const json::Value pasted = snapshot_deck(session);
  const json::Array& all = first_slide(pasted).get("elements")->as_array();
  ASSERT_GE(all.size(), std::size(texts));
  for (size_t i = all.size() - 2; i < all.size(); ++i) {
    take(session, "field_insert",
         R"({"slideId":")" + slide + R"(","elementId":")" + all[i].get("id")->as_string() +
             R"(","field":"slidenum","at":0})");
  }
  const auto [before, after] = first_slide_elements_shown_and_saved(session);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = before.size() - std::size(texts); i < before.size(); ++i) {
    const std::string& given = texts[i + std::size(texts) - before.size()];
    EXPECT_EQ(field(before[i], "text"), field(after[i], "text")) << given;
    EXPECT_EQ(character_looks(before[i]), character_looks(after[i])) << given;
  }
}

// Pasted copies of a slide-number placeholder are text boxes of fields alone;
// grouped with another text and given a size (a set one, a grown one), each
// reads back with the look it shows.
TEST(SaveReopen, AFormattedTextOfFieldsAloneInAGroupReadsBackAsShown) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string copy =
      R"({"kind":"text","placeholder":"number","style":{"color":"#000000","fontFamily":"Segoe UI","fontSize":12.0},)"
      R"("transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0},)"
      R"("text":"11","runs":[{"field":"slidenum","text":"1"},{"field":"slidenum","text":"1"}]})";
  const std::string formats[] = {
      R"("format":{"size":24})",
      R"("format":{"size":"grow"})",
  };
  const json::Value pasted = take(session, "element_paste",
                                  R"({"slideId":")" + slide + R"(","elements":[)" + copy + "," + copy + "]}");
  std::vector<std::string> ids;
  for (const json::Value& element : pasted.get("elements")->as_array()) ids.push_back(element.get("id")->as_string());
  ASSERT_EQ(ids.size(), std::size(formats));
  const std::string other = insert_element(
      session, slide, R"({"kind":"text","text":"Page","transform":{"x":0,"y":600000,"width":900000,"height":300000,"rotation":0}})");
  take(session, "element_group",
       R"({"slideId":")" + slide + R"(","elementIds":[")" + ids[0] + R"(",")" + ids[1] + R"(",")" + other + R"("]})");
  for (size_t i = 0; i < ids.size(); ++i) {
    take(session, "text_format", R"({"slideId":")" + slide + R"(","elementId":")" + ids[i] + R"(",)" + formats[i] + "}");
  }
  const json::Value shown = snapshot_deck(session);
  const json::Value read = saved_and_reopened(session);
  ASSERT_TRUE(read.is_object());
  for (size_t i = 0; i < ids.size(); ++i) {
    const json::Value before = element_of(shown, ids[i]);
    const json::Value after = element_of(read, ids[i]);
    for (std::string_view key : {"text", "groupId"}) EXPECT_EQ(field(before, key), field(after, key)) << formats[i];
    EXPECT_EQ(character_looks(before), character_looks(after)) << formats[i];
  }
}

// A slide number put between the runs of a shape whose runs name the theme's
// body font outright (the shape's font reference names it too) names it as
// they do: left to the reference, it would follow the theme's fonts where the
// session shows it keeping its typeface.
TEST(SaveReopen, AFieldAmongRunsNamingTheThemeFontOutrightNamesItToo) {
  pptx::testing::DeckFixture fixture;
  const std::string run = R"(<a:rPr lang="en-US" sz="1800"><a:latin typeface="Calibri"/></a:rPr>)";
  fixture.replace("/ppt/slides/slide1.xml", "</p:spTree>",
                  R"(<p:sp><p:nvSpPr><p:cNvPr id="5" name="TextBox 4"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>)"
                  R"(<a:xfrm><a:off x="914400" y="914400"/><a:ext cx="2743200" cy="457200"/></a:xfrm>)"
                  R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:style><a:lnRef idx="0"/>)"
                  R"(<a:fillRef idx="0"/><a:effectRef idx="0"/><a:fontRef idx="minor"/></p:style><p:txBody>)"
                  R"(<a:bodyPr/><a:lstStyle/><a:p><a:r>)" + run + R"(<a:t>text with a number</a:t></a:r></a:p>)"
                  R"(</p:txBody></p:sp></p:spTree>)");
  Session session = session_of(fixture);
  take(session, "field_insert", R"({"slideId":"slide1","elementId":"slide1-5","field":"slidenum","at":5})");
  expect_save_keeps_deck(session, "slide number inserted");
  take(session, "theme_fonts", R"({"fontsId":"arial"})");
  expect_save_keeps_deck(session, "the theme's fonts changed");
}

}  // namespace
}  // namespace slides::cli
