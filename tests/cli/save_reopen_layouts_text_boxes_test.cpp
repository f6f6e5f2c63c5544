// New text boxes and shapes on a presentation whose default text style gives
// another alignment or look: they keep their alignment and show none of that
// look, as the saved package reads them back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/json/write.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::take;
using roundtrip::snapshot_deck;
using layout_reopen::box;
using layout_reopen::text_body;
using layout_reopen::deck_of;
using layout_reopen::open;
using layout_reopen::saved_deck;
using layout_reopen::elements_of;
using layout_reopen::field;
using layout_reopen::kContentTree;

// On a presentation whose text is right-aligned by default, an inserted text
// box and a pasted title read back with the alignment the session shows.
TEST(LayoutSaveReopen, TextBoxesKeepTheirAlignmentWhateverThePresentationsDefault) {
  for (std::string_view align : {"r", "ctr"}) {
    auto source = opc::open_package(deck_of(
        {{"Title and Content", kContentTree}}, placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title"))));
    ASSERT_TRUE(source.ok());
    std::string presentation = source.value().parts.at("/ppt/presentation.xml");
    presentation.replace(presentation.find("</p:presentation>"), 17,
                         R"(<p:defaultTextStyle><a:lvl1pPr algn=")" + std::string(align) +
                             R"("><a:defRPr sz="1800"/></a:lvl1pPr></p:defaultTextStyle></p:presentation>)");
    opc::put_part(source.value(), "/ppt/presentation.xml", presentation);
    Session session = open(opc::package_to_zip(source.value()).value());
    const json::Value before = snapshot_deck(session);
    take(session, "element_insert",
         R"({"slideId":"slide1","element":{"kind":"text","text":"typed","align":"right",)"
         R"("transform":{"x":100000,"y":100000,"width":2000000,"height":500000,"rotation":0}}})");
    take(session, "element_paste",
         R"({"slideId":"slide1","elements":[)" + json::to_compact(elements_of(before, 0).front()) + "]}");
    const json::Value shown = snapshot_deck(session);
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    for (size_t element = 1; element < 3; ++element) {
      EXPECT_EQ(field(shown, 0, element, "align"), field(saved, 0, element, "align")) << align << " " << element;
      EXPECT_EQ(field(shown, 0, element, "paragraphs"), field(saved, 0, element, "paragraphs")) << align;
    }
  }
}

// A text style's bold or italic stated off draws as one not stated: dropped
// from every element's style.
json::Value without_flags_off(json::Value deck) {
  for (json::Value& slide : deck.as_object().find("slides")->as_array()) {
    for (json::Value& element : slide.as_object().find("elements")->as_array()) {
      json::Value* style = element.as_object().find("style");
      if (style == nullptr || !style->is_object()) continue;
      for (std::string_view flag : {"bold", "italic"}) {
        const json::Value* value = style->as_object().find(flag);
        if (value != nullptr && value->is_bool() && !value->as_bool()) style->as_object().erase(flag);
      }
    }
  }
  return deck;
}

// On a presentation whose default text style names another typeface and
// colour, is bold, italic, underlined, in capitals or outlined, at the first
// level or another, a new text box shows the look of a new text box (the
// theme's body font, 18 points, the theme's text colour, upright and
// regular: its style, as element_insert answers it, names no bold or
// italic), a new shape's text shows none of those flags, and
// the saved package draws them so: its text box and shape state off what the
// presentation's default would add.
TEST(LayoutSaveReopen, NewTextBoxesAndShapesShowNoneOfThePresentationsDefaultLook) {
  const std::string arial = R"(<a:solidFill><a:schemeClr val="accent2"/></a:solidFill><a:latin typeface="Arial"/>)";
  const std::string outline = R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln>)";
  struct Case {
    std::string name;
    std::string levels;  // the inside of p:defaultTextStyle
  };
  const std::vector<Case> cases = {
      {"Arial, italic, centred", R"(<a:lvl1pPr algn="ctr"><a:defRPr sz="2400" i="1">)" + arial + "</a:defRPr></a:lvl1pPr>"},
      {"Arial, bold, underlined, capitals",
       R"(<a:lvl1pPr><a:defRPr sz="1800" b="1" u="sng" cap="all">)" + arial + "</a:defRPr></a:lvl1pPr>"},
      {"the major font, bold and italic, outlined",
       R"(<a:lvl1pPr algn="r"><a:defRPr b="1" i="1">)" + outline + R"(<a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr>)"},
      {"bold at the second level", R"(<a:lvl1pPr><a:defRPr sz="1800"/></a:lvl1pPr><a:lvl2pPr><a:defRPr b="1"/></a:lvl2pPr>)"},
  };
  const std::string box = R"("transform":{"x":100000,"y":100000,"width":2000000,"height":500000,"rotation":0})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = opc::open_package(deck_of(
        {{"Title and Content", kContentTree}}, placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title"))));
    ASSERT_TRUE(source.ok());
    std::string presentation = source.value().parts.at("/ppt/presentation.xml");
    presentation.replace(presentation.find("</p:presentation>"), 17,
                         "<p:defaultTextStyle>" + c.levels + "</p:defaultTextStyle></p:presentation>");
    opc::put_part(source.value(), "/ppt/presentation.xml", presentation);
    Session session = open(opc::package_to_zip(source.value()).value());
    const json::Value inserted = take(session, "element_insert",
                                      R"({"slideId":"slide1","element":{"kind":"text","text":"typed",)" + box + "}}");
    EXPECT_EQ(json::to_compact(*inserted.get("element")->get("style")),
              R"({"color":"#000000","fontFamily":"Calibri","fontSize":18.0})");
    take(session, "element_insert", R"({"slideId":"slide1","element":{"kind":"text","text":"",)" + box + "}}");
    take(session, "element_insert",
         R"({"slideId":"slide1","element":{"kind":"shape","preset":"rect","fill":"#4472C4","text":"shape",)" + box +
             "}}");
    take(session, "paragraph_format",
         R"({"slideId":"slide1","elementId":"slide1-3","level":1})");
    const json::Value shown = snapshot_deck(session);
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    // An outline without a colour draws nothing, so only a coloured one counts.
    for (size_t element = 1; element < 4; ++element) {
      for (std::string_view key : {"runs", "style"}) {
        const std::string look = field(saved, 0, element, key);
        for (std::string_view on : {R"("bold":true)", R"("italic":true)", R"("underline":true)", R"("caps":true)",
                                    R"("cap":"all")", R"("outline":{"color":")", "Arial"}) {
          EXPECT_EQ(look.find(on), std::string::npos) << element << " " << key << " " << look;
        }
      }
    }
    expect_save_keeps_deck(session, c.name, without_flags_off);
  }
}

}  // namespace
}  // namespace slides::cli
