/*
 * Feeds short XML strings and lists of ids to the reading helpers and compares what comes back
 * with fixed values. The XML tests splice namespace declarations into a root start tag, parse the
 * text and pass on the root element or the whole document. Tests that loop over a table stream the
 * input into the failure message, so a failing row can be identified. Malformed or absent input is
 * expected to give an empty optional, an empty string or a default, not an error.
 */
#include <gtest/gtest.h>

#include <memory>

#include "opc/xml.h"
#include "pptx/read/node_helpers.h"
#include "fixture.h"

namespace slides::pptx {
namespace {

// Starts with a space so that it can directly follow an element name such as "<p:ph".
constexpr std::string_view kNs =
    R"( xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")";

using testing::parse;

TEST(PlaceholderType, Normalizes) {
  // A missing type and "obj" both count as body, and ctrTitle folds into title. Matching is
  // case-sensitive, so "Title" falls to "other" like an unknown word.
  const std::pair<std::string, std::string> cases[] = {
      {"<p:ph/>", "body"},           {R"(<p:ph type="obj"/>)", "body"},
      {R"(<p:ph type="body"/>)", "body"}, {R"(<p:ph type="ctrTitle"/>)", "title"},
      {R"(<p:ph type="title"/>)", "title"}, {R"(<p:ph type="Title"/>)", "other"},
      {R"(<p:ph type="sldImg"/>)", "sldImg"}, {R"(<p:ph type="subTitle"/>)", "subTitle"},
      {R"(<p:ph type="weird"/>)", "other"},
  };
  for (const auto& [xml, type] : cases) {
    // Drops the five characters of "<p:ph" and puts them back with the namespaces, keeping each
    // row's attributes and closing.
    std::string text = "<p:ph" + std::string(kNs) + xml.substr(5);
    testing::Parsed doc = parse(text);
    EXPECT_EQ(placeholder_type(doc.root_element()), type) << xml;
  }
}

TEST(PlaceholderIdx, UnsignedThirtyTwoBit) {
  // 4294967295 is the largest 32-bit value and one more is refused, not wrapped. A leading plus is
  // accepted only with digits after it; spaces and minus signs are not.
  const std::pair<std::string, std::optional<uint32_t>> cases[] = {
      {"4294967295", 4294967295u}, {"4294967296", std::nullopt}, {"-1", std::nullopt},
      {" 1", std::nullopt},        {"", std::nullopt},          {"+7", 7u},
      {"0", 0u},                   {"+", std::nullopt},
  };
  for (const auto& [idx, want] : cases) {
    testing::Parsed doc = parse("<p:ph" + std::string(kNs) + " idx=\"" + idx + "\"/>");
    EXPECT_EQ(placeholder_idx(doc.root_element()), want) << idx;
  }
  testing::Parsed none = parse("<p:ph" + std::string(kNs) + "/>");
  EXPECT_EQ(placeholder_idx(none.root_element()), std::nullopt);
}

TEST(NodeHelpers, NvChildAndNonVisualProperties) {
  // The extLst comes first to show that the search does not simply take the first child. The id
  // "3a" must survive as text, since it is not a number.
  testing::Parsed doc = parse("<p:sp" + std::string(kNs) +
                               R"(><a:extLst/><p:nvSpPr><p:cNvPr id="3a" name="Title 1"/></p:nvSpPr></p:sp>)");
  opc::XmlNode nv = find_nv_child(doc.root_element());
  ASSERT_TRUE(nv);
  EXPECT_EQ(nv.local_name(), "nvSpPr");
  EXPECT_EQ(read_non_visual_properties(doc.root_element()), (NonVisualProperties{"3a", "Title 1"}));
  testing::Parsed bare = parse("<p:sp" + std::string(kNs) + "/>");
  EXPECT_EQ(read_non_visual_properties(bare.root_element()), NonVisualProperties{});
}

TEST(NodeHelpers, SpTreeAndCsldName) {
  testing::Parsed doc =
      parse("<p:sld" + std::string(kNs) + R"(><p:cSld name="Intro"><p:spTree/></p:cSld></p:sld>)");
  EXPECT_TRUE(find_sp_tree(doc));
  EXPECT_EQ(read_csld_name(doc), "Intro");
  // An empty name attribute reads the same as no name.
  testing::Parsed empty_name = parse("<p:sld" + std::string(kNs) + R"(><p:cSld name=""/></p:sld>)");
  EXPECT_FALSE(find_sp_tree(empty_name));
  EXPECT_EQ(read_csld_name(empty_name), std::nullopt);
}

TEST(SlideIds, FromSldIds) {
  using L = std::vector<std::optional<uint64_t>>;
  using S = std::vector<std::string>;
  EXPECT_EQ(slide_id_from_sld_id(L{256, 257, 258}), (S{"slide1", "slide2", "slide3"}));
  // A valid id maps to id minus 255, so 300 gives slide45. A missing one takes the next number
  // above the largest valid id in the whole list, here 301, hence slide46.
  EXPECT_EQ(slide_id_from_sld_id(L{300, std::nullopt, 256}), (S{"slide45", "slide46", "slide1"}));
  EXPECT_EQ(slide_id_from_sld_id(L{400, 400}), (S{"slide145", "slide146"}));
  EXPECT_EQ(slide_id_from_sld_id(L{100, 2147483648u}), (S{"slide1", "slide2"}));
  // 2147483647 is the top of the range, so nothing is left for the two missing ids and they become
  // empty strings.
  EXPECT_EQ(slide_id_from_sld_id(L{2147483647u, std::nullopt, std::nullopt}),
            (S{"slide2147483392", "", ""}));
  // 255 is just below the range and is treated as missing, although the 300 that sets its
  // replacement comes later.
  EXPECT_EQ(slide_id_from_sld_id(L{255, 300}), (S{"slide46", "slide45"}));
  EXPECT_TRUE(slide_id_from_sld_id(L{}).empty());
}

TEST(SlideIds, Inverse) {
  EXPECT_EQ(sld_id_from_slide_id("slide1"), 256u);
  EXPECT_EQ(sld_id_from_slide_id("slide2147483392"), 2147483647u);
  // Only the exact spelling the forward mapping produces is accepted: no zero, leading zero, sign
  // or trailing text. slide2147483393 would need id 2147483648, one past the limit.
  for (std::string_view bad : {"slide0", "slide01", "slide+1", "Slide1", "slide2147483393", "slide", "slide1x"}) {
    EXPECT_EQ(sld_id_from_slide_id(bad), std::nullopt) << bad;
  }
}

TEST(NotesText, BodyPlaceholderAtAnyDepth) {
  const std::string head = "<p:notes" + std::string(kNs) + "><p:cSld><p:spTree>";
  const std::string tail = "</p:spTree></p:cSld></p:notes>";
  auto shape = [](const std::string& ph, const std::string& text) {
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"x\"/><p:cNvSpPr/><p:nvPr>" + ph +
           "</p:nvPr></p:nvSpPr><p:txBody><a:bodyPr/>" + text + "</p:txBody></p:sp>";
  };
  const std::string two_paras = "<a:p><a:r><a:t>a</a:t></a:r></a:p><a:p><a:r><a:t>b</a:t></a:r></a:p>";
  struct Case {
    std::string tree;
    std::string want;
  };
  // Paragraphs are joined by a newline. The slide image is passed over, an untyped placeholder
  // counts as body, and a body inside a group is still found.
  const Case cases[] = {
      {shape(R"(<p:ph type="sldImg"/>)", "") + shape(R"(<p:ph type="body" idx="1"/>)", two_paras), "a\nb"},
      {shape("<p:ph/>", two_paras), "a\nb"},
      {"<p:grpSp>" + shape(R"(<p:ph type="body"/>)", two_paras) + "</p:grpSp>", "a\nb"},
      {shape(R"(<p:ph type="sldNum"/>)", two_paras), ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    testing::Parsed doc = parse(head + c.tree + tail);
    EXPECT_EQ(read_notes_text(doc), c.want) << c.tree;
  }
}

TEST(Numbers, UnsignedAndSwitches) {
  EXPECT_EQ(parse_unsigned_u64("+18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(parse_unsigned_u64("18446744073709551616"), std::nullopt);
  EXPECT_EQ(parse_unsigned_u64("-0"), std::nullopt);
  EXPECT_EQ(parse_unsigned_u64("1 2"), std::nullopt);
  testing::Parsed doc = parse(R"(<x a="0" b="false" c="False" d="" e="no"/>)");
  EXPECT_FALSE(switch_attribute(doc.root_element(), "a"));
  EXPECT_FALSE(switch_attribute(doc.root_element(), "b"));
  // Only "0" and "false" switch off; "False", an empty value, other words and a missing attribute
  // all leave the switch on.
  for (std::string_view on : {"c", "d", "e", "absent"}) EXPECT_TRUE(switch_attribute(doc.root_element(), on)) << on;
}

}  // namespace
}  // namespace slides::pptx
