/*
 * Checks how the body properties of a text box are read into an optional text body, which exists
 * only when something differs from the defaults. Most cases go through a helper that wraps a
 * properties element in a text body; one calls the lower-level reader directly to see the autofit
 * values it fills in. The last test covers the percentage parser that accepts both plain numbers
 * and a percent sign.
 */
#include "pptx/read/body_props.h"

#include <gtest/gtest.h>

#include "shape_markup.h"

namespace slides::pptx {
namespace {

using testing::markup;

std::optional<model::TextBody> body_of(std::string_view body_pr) {
  auto m = markup("<p:txBody>" + std::string(body_pr) + "<a:p/></p:txBody>");
  return text_body_from_properties(m.node());
}

TEST(BodyProperties, DefaultsGiveNoBody) {
  EXPECT_EQ(body_of(""), std::nullopt);
  EXPECT_EQ(body_of("<a:bodyPr/>"), std::nullopt);
  // These are the default insets, 91440 at the sides and 45720 at top and bottom. Stating a
  // default reads the same as leaving it out.
  EXPECT_EQ(body_of(R"(<a:bodyPr lIns="91440" tIns="45720" rIns="91440" bIns="45720" wrap="square"/>)"), std::nullopt);
  EXPECT_EQ(body_of(R"(<a:bodyPr numCol="1" spcCol="0"><a:noAutofit/></a:bodyPr>)"), std::nullopt);
  // A null node is accepted and gives no body.
  EXPECT_EQ(text_body_from_properties(opc::XmlNode()), std::nullopt);
}

TEST(BodyProperties, KeepsWhatDiffers) {
  // One differing inset brings out all four, in the order left, top, right, bottom, with defaults
  // for those not stated.
  auto insets = body_of(R"(<a:bodyPr lIns="0"/>)");
  ASSERT_TRUE(insets && insets->insets);
  EXPECT_EQ(*insets->insets, (model::TextInsets{0, 45720, 91440, 45720}));

  auto columns = body_of(R"(<a:bodyPr numCol="2" spcCol="457200"/>)");
  ASSERT_TRUE(columns && columns->columns);
  EXPECT_EQ(*columns->columns, (model::TextColumns{2, 457200}));
  // Column counts outside the 1 to 16 the format allows, or not numeric, are dropped rather than
  // clamped, so nothing is left to make a body.
  for (std::string_view bad : {"0", "17", "x", "300", "20"}) {
    EXPECT_EQ(body_of(R"(<a:bodyPr numCol=")" + std::string(bad) + R"("/>)"), std::nullopt) << bad;
  }

  auto vert = body_of(R"(<a:bodyPr vert="vert270" wrap="none"/>)");
  ASSERT_TRUE(vert);
  EXPECT_EQ(vert->vertical, model::TextVertical::Vert270);
  EXPECT_EQ(vert->wrap, false);
  // Names are matched with their case, so "Vert" is unknown and leaves the default.
  EXPECT_EQ(body_of(R"(<a:bodyPr vert="Vert"/>)"), std::nullopt);

  // Malformed numbers read as absent.
  EXPECT_EQ(body_of(R"(<a:bodyPr lIns=" 5" tIns="1.5"/>)"), std::nullopt);
}

TEST(BodyProperties, Autofit) {
  auto shrink = body_of(R"(<a:bodyPr><a:normAutofit fontScale="62500" lnSpcReduction="20000"/></a:bodyPr>)");
  ASSERT_TRUE(shrink);
  EXPECT_EQ(shrink->autofit, model::TextAutofit::Shrink);
  EXPECT_EQ(shrink->fontScale, 62500u);
  EXPECT_EQ(shrink->lineSpacingReduction, 20000u);

  auto percent = body_of(R"(<a:bodyPr><a:normAutofit fontScale="62.5%"/></a:bodyPr>)");
  ASSERT_TRUE(percent);
  EXPECT_EQ(percent->fontScale, 62500u);

  auto bare = body_of(R"(<a:bodyPr><a:normAutofit/></a:bodyPr>)");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->autofit, model::TextAutofit::Shrink);
  EXPECT_EQ(bare->fontScale, std::nullopt);
  EXPECT_EQ(bare->lineSpacingReduction, std::nullopt);

  // The first autofit child decides; scale and reduction only count with shrink.
  auto resize = body_of(R"(<a:bodyPr><a:spAutoFit fontScale="50000"/><a:normAutofit/></a:bodyPr>)");
  ASSERT_TRUE(resize);
  EXPECT_EQ(resize->autofit, model::TextAutofit::Resize);
  EXPECT_EQ(resize->fontScale, std::nullopt);

  // This reader fills in 100000 and 0 for values it cannot use, whereas the text body above leaves
  // unstated ones unset.
  BodyProperties read = read_body_properties(
      markup(R"(<p:txBody><a:bodyPr><a:normAutofit fontScale="-5" lnSpcReduction="x"/></a:bodyPr></p:txBody>)").node());
  ASSERT_TRUE(read.autofit);
  EXPECT_EQ(read.autofit->font_scale, 100000u);
  EXPECT_EQ(read.autofit->line_spacing_reduction, 0u);
}

// A percent sign multiplies by 1000, so 62.5% becomes 62500 and 0.0005% becomes 0.5, which rounds
// to 1. Without the sign a fraction is cut off, 1234.9 giving 1234. The result must fit 32
// unsigned bits: 4294967295 passes and one more is refused. Negative values, a leading blank, a
// lone sign, nan and inf give no value.
TEST(TextPercentage, Forms) {
  EXPECT_EQ(parse_text_percentage("62500"), 62500u);
  EXPECT_EQ(parse_text_percentage("62.5%"), 62500u);
  EXPECT_EQ(parse_text_percentage("0.0005%"), 1u);  // half away from zero
  EXPECT_EQ(parse_text_percentage("1234.9"), 1234u);
  EXPECT_EQ(parse_text_percentage("4294967295"), 4294967295u);
  EXPECT_EQ(parse_text_percentage("4294967296"), std::nullopt);
  EXPECT_EQ(parse_text_percentage("-1"), std::nullopt);
  EXPECT_EQ(parse_text_percentage(" 5"), std::nullopt);
  EXPECT_EQ(parse_text_percentage("%"), std::nullopt);
  EXPECT_EQ(parse_text_percentage("nan"), std::nullopt);
  EXPECT_EQ(parse_text_percentage("inf"), std::nullopt);
}

}  // namespace
}  // namespace slides::pptx
