/*
 * Checks how colour elements are read from XML and turned into final "#RRGGBB" text. A Snippet
 * parses a fragment, read_color yields a Color made of a base and an ordered modifier list,
 * split_alpha takes opacity out of that list, and apply_color_transforms runs modifiers over a
 * base text. Many tests walk a table of inputs and expected strings, so a new case is often one
 * more row. The later tests pin the helpers: byte rounding, transfer functions, HSL conversion,
 * preset names and attribute lookup. The repeated-transform test also notices results that depend
 * on earlier calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "color_fixture.h"
#include "drawingml/color.h"
#include "drawingml/preset_colors.h"

namespace slides::drawingml {
namespace {

using fixture::shown;
using fixture::Snippet;

// Flattens the variant to a kind word plus its text, so one string comparison checks both the
// alternative and its content. The last line uses std::get, which throws if the base holds
// something other than the three kinds handled here.
std::string describe_base(const ColorBase& base) {
  if (const auto* rgb = std::get_if<RgbBase>(&base)) return "rgb " + rgb->text;
  if (const auto* scheme = std::get_if<SchemeBase>(&base)) return "scheme " + scheme->name;
  return "unsupported " + std::get<UnsupportedBase>(base).name;
}

struct ReadCase {
  const char* xml;
  const char* base;
};

TEST(ReadColor, EveryColourKind) {
  // Hex text loses its leading hash signs and is upper-cased, but its length is not checked:
  // "##abc" gives "#ABC". For sysClr a lastClr wins over the name, so "highlight" is readable with
  // one and unsupported without. Hue counts 60000ths of a degree, so 7200000 is 120 degrees,
  // green. The scrgbClr parts are linear light: 50000 is 0.5, which encodes to about 0.7354 and,
  // times 255, rounds to 188, hex BC.
  const ReadCase cases[] = {
      {"<a:srgbClr val=\"ff0000\"/>", "rgb #FF0000"},
      {"<a:srgbClr val=\"##abc\"/>", "rgb #ABC"},
      {"<a:srgbClr/>", "unsupported srgbClr"},
      {"<a:sysClr val=\"windowText\" lastClr=\"1F1F1F\"/>", "rgb #1F1F1F"},
      {"<a:sysClr val=\"windowText\"/>", "rgb #000000"},
      {"<a:sysClr val=\"captionText\"/>", "rgb #000000"},
      {"<a:sysClr val=\"window\"/>", "rgb #FFFFFF"},
      {"<a:sysClr val=\"btnHighlight\"/>", "rgb #FFFFFF"},
      {"<a:sysClr val=\"highlight\"/>", "unsupported sysClr"},
      {"<a:sysClr val=\"highlight\" lastClr=\"abcdef\"/>", "rgb #ABCDEF"},
      {"<a:sysClr/>", "unsupported sysClr"},
      {"<a:prstClr val=\"dkSlateGray\"/>", "rgb #2F4F4F"},
      {"<a:prstClr val=\"ltGray\"/>", "rgb #D3D3D3"},
      {"<a:prstClr val=\"medPurple\"/>", "rgb #9370DB"},
      {"<a:prstClr val=\"DarkBlue\"/>", "rgb #00008B"},
      {"<a:prstClr val=\"rebeccaPurple\"/>", "unsupported prstClr"},
      {"<a:prstClr/>", "unsupported prstClr"},
      {"<a:scrgbClr r=\"100000\" g=\"0\" b=\"0\"/>", "rgb #FF0000"},
      {"<a:scrgbClr r=\"50000\" g=\"0\" b=\"0\"/>", "rgb #BC0000"},
      {"<a:scrgbClr r=\"250000\" g=\"-4000\" b=\"+0\"/>", "rgb #FF0000"},
      {"<a:scrgbClr r=\"0\" g=\"1.5\" b=\"0\"/>", "unsupported scrgbClr"},
      {"<a:scrgbClr r=\"0\" g=\"0\"/>", "unsupported scrgbClr"},
      {"<a:hslClr hue=\"0\" sat=\"100000\" lum=\"50000\"/>", "rgb #FF0000"},
      {"<a:hslClr hue=\"7200000\" sat=\"100000\" lum=\"50000\"/>", "rgb #00FF00"},
      {"<a:hslClr hue=\"-7200000\" sat=\"100000\" lum=\"50000\"/>", "rgb #0000FF"},
      {"<a:hslClr hue=\"3600000\" sat=\"100000\" lum=\"100000\"/>", "rgb #FFFFFF"},
      {"<a:hslClr hue=\"0\" sat=\"0\" lum=\"50000\"/>", "rgb #7F7F7F"},
      {"<a:hslClr hue=\"0\" sat=\"900000\" lum=\"-1\"/>", "rgb #000000"},
      {"<a:hslClr hue=\"0\" lum=\"50000\"/>", "unsupported hslClr"},
      {"<a:schemeClr val=\"accent1\"/>", "scheme accent1"},
      {"<a:schemeClr val=\"phClr\"/>", "scheme phClr"},
      {"<a:schemeClr/>", "unsupported schemeClr"},
      {"<x:srgbClr val=\"00ff00\"/>", "rgb #00FF00"},
      {"<srgbClr val=\"0000ff\"/>", "rgb #0000FF"},
      {"<a:lumMod val=\"5\"/>", "unsupported lumMod"},
  };
  for (const ReadCase& c : cases) {
    Snippet s(c.xml);
    EXPECT_EQ(describe_base(read_color(s.node()).base), c.base) << c.xml;
  }
}

TEST(ReadColor, ModifiersInDocumentOrderForEveryBase) {
  // The comment node between the modifiers must be skipped, and the x: prefix on shade makes no
  // difference. A missing val (alpha) and one that is not a whole number (shade) both become 0, so
  // the modifier keeps its place in the list.
  Snippet s(
      "<a:schemeClr val=\"accent1\"><a:lumMod val=\"75000\"/><!-- note --><a:lumOff val=\"25000\"/>"
      "<a:alpha/><x:shade val=\"1.5\"/><a:hueOff val=\"-60000\"/></a:schemeClr>");
  Color c = read_color(s.node());
  EXPECT_EQ(c.base, ColorBase(SchemeBase{"accent1"}));
  std::vector<ColorModifier> expected = {
      {"lumMod", 75000}, {"lumOff", 25000}, {"alpha", 0}, {"shade", 0}, {"hueOff", -60000}};
  EXPECT_EQ(c.modifiers, expected);

  // An unreadable base does not stop the modifiers from being collected.
  Snippet unsupported("<a:prstClr val=\"nope\"><a:tint val=\"40000\"/></a:prstClr>");
  Color u = read_color(unsupported.node());
  EXPECT_EQ(u.base, ColorBase(UnsupportedBase{"prstClr"}));
  EXPECT_EQ(u.modifiers, (std::vector<ColorModifier>{{"tint", 40000}}));
}

// A text node and a default-constructed node both have no element name to report, so the
// unsupported base carries an empty one.
TEST(ReadColor, NonElementGivesUnsupportedWithEmptyName) {
  Snippet s("text only");
  Color c = read_color(s.wrapper().first_child());
  EXPECT_EQ(c.base, ColorBase(UnsupportedBase{""}));
  EXPECT_TRUE(c.modifiers.empty());
  EXPECT_EQ(read_color(opc::XmlNode()).base, ColorBase(UnsupportedBase{""}));
}

TEST(ReadChildColor, FirstChildEndingInClr) {
  // The match is on the end of the local name: extLst is passed over, and srgbClr wins over
  // schemeClr because it comes first.
  Snippet s("<a:solidFill><a:extLst/><a:srgbClr val=\"123456\"/><a:schemeClr val=\"tx1\"/></a:solidFill>");
  auto c = read_child_color(s.node());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->base, ColorBase(RgbBase{"#123456"}));

  // Names around the length of the suffix: "lr" is shorter than "Clr" and must not match, while
  // "Clr" itself matches and is then reported as an unsupported colour.
  Snippet short_name("<a:solidFill><a:lr/><a:Clr val=\"x\"/></a:solidFill>");
  auto odd = read_child_color(short_name.node());
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->base, ColorBase(UnsupportedBase{"Clr"}));

  // With no colour child the result is empty, which callers can tell apart from a colour that was
  // found but is unsupported.
  Snippet none("<a:solidFill><a:extLst/></a:solidFill>");
  EXPECT_FALSE(read_child_color(none.node()));
}

TEST(SplitAlpha, TakesTheFirstAlphaAsWholePercent) {
  struct Case {
    std::vector<ColorModifier> modifiers;
    std::optional<int64_t> alpha;
    std::vector<ColorModifier> left;
  };
  // Values are thousandths of a percent, clamped to 0..100 and cut down, not rounded: 99999 gives
  // 99. Full opacity comes back as no alpha at all, so 100000 and 250000 both give nullopt. With
  // two alphas the first one counts (30000 gives 30) and both leave the list, while alphaMod and
  // alphaOff stay in it.
  const Case cases[] = {
      {{{"alpha", 50000}}, 50, {}},
      {{{"alpha", 999}}, 0, {}},
      {{{"alpha", 99999}}, 99, {}},
      {{{"alpha", 100000}}, std::nullopt, {}},
      {{{"alpha", 250000}}, std::nullopt, {}},
      {{{"alpha", -5000}}, 0, {}},
      {{{"lumMod", 1}, {"alpha", 30000}, {"alphaMod", 2}, {"alpha", 80000}}, 30, {{"lumMod", 1}, {"alphaMod", 2}}},
      {{{"alphaOff", 5}}, std::nullopt, {{"alphaOff", 5}}},
  };
  for (const Case& c : cases) {
    AlphaSplit split = split_alpha(Color{RgbBase{"#010203"}, c.modifiers});
    EXPECT_EQ(split.alpha, c.alpha) << c.modifiers.size();
    ASSERT_TRUE(split.color);
    EXPECT_EQ(split.color->base, ColorBase(RgbBase{"#010203"}));
    EXPECT_EQ(split.color->modifiers, c.left);
  }
  // No colour in means neither a colour nor an alpha out.
  AlphaSplit none = split_alpha(std::nullopt);
  EXPECT_FALSE(none.color);
  EXPECT_FALSE(none.alpha);
}

// The expected text is either a colour or "error:" followed by the error code, the form in which
// shown() renders the result.
struct TransformCase {
  const char* base;
  std::vector<ColorModifier> modifiers;
  const char* expected;
};

TEST(ApplyColorTransforms, BaseTextRules) {
  // Leading hash signs are optional and digits after the sixth are dropped, so an eight-digit
  // value loses its last pair. Fewer than six digits, or a non-hex digit among them, is an error
  // even when there is nothing to apply.
  const TransformCase cases[] = {
      {"#4472C4", {}, "#4472C4"},
      {"4472c4", {}, "#4472C4"},
      {"##4472c4", {}, "#4472C4"},
      {"#4472C4FF", {}, "#4472C4"},
      {"#12345", {}, "error:color-rgb"},
      {"#GG0000", {}, "error:color-rgb"},
      {"", {}, "error:color-rgb"},
      {"###", {}, "error:color-rgb"},
  };
  for (const TransformCase& c : cases) {
    EXPECT_EQ(shown(apply_color_transforms(c.base, c.modifiers)), c.expected) << c.base;
  }
}

TEST(ApplyColorTransforms, EveryModifier) {
  // The groups name the space each modifier works in. HSL: #4472C4 has lightness 264/510, about
  // 0.518, and lumMod 75000 brings it to 0.388, giving #2F5597. Linear: tint 50000 keeps half of a
  // channel and adds 0.5, so 0x80 goes from 0.216 to 0.608 and encodes to CD. comp, inv, gray,
  // gamma and invGamma take effect although their value is 0, so a zero must not be treated as
  // "nothing to do" for them.
  const TransformCase cases[] = {
      // HSL group
      {"#4472C4", {{"lumMod", 75000}}, "#2F5597"},
      {"#4472C4", {{"lumMod", 60000}, {"lumOff", 40000}}, "#8FAADC"},
      {"#FF0000", {{"lumMod", 0}}, "#000000"},
      {"#FF0000", {{"lum", 100000}}, "#FFFFFF"},
      {"#FF0000", {{"satMod", 50000}}, "#BF4040"},
      {"#FF0000", {{"sat", 0}}, "#7F7F7F"},
      {"#808080", {{"satOff", 100000}}, "#FF0101"},
      {"#FF0000", {{"hue", 7200000}}, "#00FF00"},
      {"#FF0000", {{"hueOff", 7200000}}, "#00FF00"},
      {"#FF0000", {{"hueOff", -3600000}}, "#FF00FF"},
      {"#00FF00", {{"hueMod", 200000}}, "#0000FF"},
      {"#FF0000", {{"comp", 0}}, "#00FFFF"},
      // linear group
      {"#000000", {{"red", 100000}}, "#FF0000"},
      {"#000000", {{"green", 50000}}, "#00BC00"},
      {"#000000", {{"blue", 100000}}, "#0000FF"},
      {"#00FF00", {{"greenMod", 50000}}, "#00BC00"},
      {"#FF00FF", {{"redMod", 0}, {"blueMod", 100000}}, "#0000FF"},
      {"#000000", {{"blueOff", 50000}}, "#0000BC"},
      {"#808080", {{"tint", 50000}}, "#CDCDCD"},
      {"#000000", {{"tint", 50000}}, "#BCBCBC"},
      {"#FFFFFF", {{"shade", 50000}}, "#BCBCBC"},
      {"#FF0000", {{"inv", 0}}, "#00FFFF"},
      // sRGB group
      {"#FF0000", {{"gray", 0}}, "#383838"},
      {"#808080", {{"gamma", 0}}, "#BCBCBC"},
      {"#808080", {{"invGamma", 0}}, "#373737"},
  };
  // The failure message calls front(), which is undefined on an empty vector, so rows here need at
  // least one modifier.
  for (const TransformCase& c : cases) {
    EXPECT_EQ(shown(apply_color_transforms(c.base, c.modifiers)), c.expected)
        << c.base << " " << c.modifiers.front().name;
  }
}

TEST(ApplyColorTransforms, ClampsEveryResult) {
  // Clamping happens after each step, not just at the end: red 300000 is held at 1.0, then redMod
  // 50000 halves it to 0.5, which encodes to BC. Left at 3.0, it would halve to 1.5 and end as FF.
  // A hue of 21600000 is a full turn and lands back on red.
  const TransformCase cases[] = {
      {"#808080", {{"lumOff", 200000}}, "#FFFFFF"},
      {"#808080", {{"lumMod", -50000}}, "#000000"},
      {"#FF0000", {{"satOff", -200000}}, "#7F7F7F"},
      {"#FF0000", {{"satMod", 900000}}, "#FF0000"},
      {"#000000", {{"redOff", 200000}}, "#FF0000"},
      {"#FFFFFF", {{"greenOff", -200000}}, "#FF00FF"},
      {"#FF0000", {{"red", 300000}, {"redMod", 50000}}, "#BC0000"},
      {"#808080", {{"tint", -100000}}, "#FFFFFF"},
      {"#808080", {{"shade", 500000}}, "#FFFFFF"},
      {"#FF0000", {{"hue", 21600000}}, "#FF0000"},
      {"#FF0000", {{"lumMod", std::numeric_limits<int64_t>::min()}}, "#000000"},
  };
  for (const TransformCase& c : cases) {
    EXPECT_EQ(shown(apply_color_transforms(c.base, c.modifiers)), c.expected)
        << c.base << " " << c.modifiers.front().name;
  }
  // Extreme values stay finite arithmetic and still give a colour.
  for (int64_t v : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
    for (const char* name : {"hue", "hueOff", "hueMod", "tint", "shade", "redOff", "satMod"}) {
      // The exact colour is left open here; what counts is success and a hash sign with six
      // digits.
      auto r = apply_color_transforms("#336699", {{name, v}});
      ASSERT_TRUE(r.ok()) << name << " " << v;
      EXPECT_EQ(r.value().size(), 7u);
    }
  }
}

TEST(ApplyColorTransforms, ZeroOffsetsAreSkippedAndUnknownNamesRefused) {
  // An alphaOff of 0 is skipped, but alphaMod 100000 is refused although it would change nothing.
  // Names are case-sensitive, the first unknown one is reported, and a bad base is reported before
  // any modifier. Because alpha itself is refused, a caller has to run split_alpha first.
  const TransformCase cases[] = {
      {"#FF0000", {{"lumOff", 0}}, "#FF0000"},
      {"#FF0000", {{"alphaOff", 0}}, "#FF0000"},
      {"#FF0000", {{"alphaOff", 1000}}, "error:color-alphaOff"},
      {"#FF0000", {{"alpha", 50000}}, "error:color-alpha"},
      {"#FF0000", {{"alphaMod", 100000}}, "error:color-alphaMod"},
      {"#FF0000", {{"lumMod", 50000}, {"LumMod", 50000}}, "error:color-LumMod"},
      {"#FF0000", {{"lumMod", 50000}, {"alpha", 1}, {"nope", 1}}, "error:color-alpha"},
      {"#12", {{"nope", 1}}, "error:color-rgb"},
  };
  for (const TransformCase& c : cases) {
    EXPECT_EQ(shown(apply_color_transforms(c.base, c.modifiers)), c.expected) << c.modifiers.back().name;
  }
}

// Transformations that differ in one respect only (the base, a value, a
// name, the order, a modifier more) give their own colours however often and
// in whatever order they come, as a deck's shapes repeat them.
TEST(ApplyColorTransforms, RepeatedTransformsGiveTheirOwnColours) {
  const std::vector<ColorModifier> six = {{"hueOff", 0}, {"satOff", 0}, {"lumOff", 0},
                                          {"alphaOff", 0}, {"shade", 51000}, {"satMod", 130000}};
  std::vector<ColorModifier> lighter = six;
  // Index 4 is the shade entry, so reordering the list above would change a different modifier.
  lighter[4].val = 93000;
  std::vector<ColorModifier> eight = six;
  eight.insert(eight.end(), {{"tint", 90000}, {"lumMod", 90000}});
  std::vector<ColorModifier> nine = eight;
  nine.push_back({"satMod", 90000});
  // Neighbouring rows are near twins. Order matters in the first two: lightness 0.518 * 0.6 + 0.4
  // is about 0.711, while (0.518 + 0.4) * 0.6 is about 0.551. #C47244 is the same base with its
  // channels reversed, and lumModulations merely begins like a known name.
  const TransformCase cases[] = {
      {"#4472C4", {{"lumMod", 60000}, {"lumOff", 40000}}, "#8FAADC"},
      {"#4472C4", {{"lumOff", 40000}, {"lumMod", 60000}}, "#517CC8"},
      {"#4472C4", {{"satMod", 60000}, {"lumOff", 40000}}, "#E3E8F1"},
      {"#4472C4", {{"lumMod", 60000}}, "#264478"},
      {"#C47244", {{"lumMod", 60000}}, "#784426"},
      {"#4472C4", {{"lumMod", 75000}}, "#2F5597"},
      {"#4472C4", six, "#214F9F"},
      {"#4472C4", lighter, "#2F69D0"},
      {"#4472C4", eight, "#52659E"},
      {"#4472C4", nine, "#56679A"},
      {"#4472C4", {{"lumModulations", 75000}}, "error:color-lumModulations"},
  };
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      // The middle round runs backwards, so each row is also met after different predecessors.
      const TransformCase& c = cases[round == 1 ? std::size(cases) - 1 - i : i];
      EXPECT_EQ(shown(apply_color_transforms(c.base, c.modifiers)), c.expected)
          << c.base << " " << c.modifiers.size() << " round " << round;
    }
  }
}

TEST(ColorSpaces, ChannelByteRoundsHalvesDown) {
  EXPECT_EQ(channel_byte(127.5 / 255.0), 127);
  EXPECT_EQ(channel_byte(127.6 / 255.0), 128);
  EXPECT_EQ(channel_byte(0.0), 0);
  EXPECT_EQ(channel_byte(1.0), 255);
  EXPECT_EQ(channel_byte(-3.0), 0);
  EXPECT_EQ(channel_byte(7.0), 255);
  // NaN needs its own rule, since it fails ordinary range comparisons and converting it to an
  // integer is undefined.
  EXPECT_EQ(channel_byte(std::nan("")), 0);
  EXPECT_EQ(hex_color(0x7F, 0x0A, 0xFF), "#7F0AFF");
}

TEST(ColorSpaces, TransferFunctionsAndHsl) {
  EXPECT_NEAR(srgb_to_linear(128.0 / 255.0), 0.2159, 1e-4);
  // 0.04 and, further down, 0.002 lie on the straight part of the sRGB curve near black, where the
  // factor is 12.92 instead of a power.
  EXPECT_DOUBLE_EQ(srgb_to_linear(0.04), 0.04 / 12.92);
  EXPECT_NEAR(linear_to_srgb(0.5), 0.7354, 1e-4);
  EXPECT_DOUBLE_EQ(linear_to_srgb(0.002), 12.92 * 0.002);
  EXPECT_DOUBLE_EQ(linear_to_srgb(2.0), 1.0);
  EXPECT_DOUBLE_EQ(linear_to_srgb(-1.0), 0.0);

  // Hue wraps in both directions: 720 is the same as 0, and -120 below is the same as 240.
  Rgb red = hsl_to_rgb(720.0, 1.0, 0.5);
  EXPECT_DOUBLE_EQ(red.r, 1.0);
  EXPECT_DOUBLE_EQ(red.g, 0.0);
  Rgb dark_green = hsl_to_rgb(120.0, 1.0, 0.25);
  EXPECT_DOUBLE_EQ(dark_green.r, 0.0);
  EXPECT_DOUBLE_EQ(dark_green.g, 0.5);
  EXPECT_DOUBLE_EQ(dark_green.b, 0.0);
  Rgb blue = hsl_to_rgb(-120.0, 1.0, 0.5);
  EXPECT_DOUBLE_EQ(blue.b, 1.0);
  EXPECT_DOUBLE_EQ(blue.r, 0.0);

  // This helper normalises without validating: non-hex letters pass through, and empty text gives
  // a lone hash sign. apply_color_transforms is where such text is refused.
  EXPECT_EQ(rgb_color_from_hex("#a1b2zz"), "#A1B2ZZ");
  EXPECT_EQ(rgb_color_from_hex(""), "#");
}

TEST(PresetColors, NamesWithShortFormsAndAnyCase) {
  // The short forms dk, lt and med stand for dark, light and medium, grey equals gray, and case is
  // ignored.
  const std::pair<const char*, const char*> found[] = {
      {"aliceBlue", "#F0F8FF"},       {"yellowGreen", "#9ACD32"},   {"dkSlateGray", "#2F4F4F"},
      {"DKSLATEGREY", "#2F4F4F"},     {"ltGoldenrodYellow", "#FAFAD2"}, {"medSeaGreen", "#3CB371"},
      {"mediumSeaGreen", "#3CB371"},  {"darkGray", "#A9A9A9"},      {"grey", "#808080"},
      {"green", "#008000"},           {"lightGrey", "#D3D3D3"},     {"ltGrey", "#D3D3D3"},
  };
  for (const auto& [name, hex] : found) EXPECT_EQ(preset_color_rgb(name), std::optional<std::string>(hex)) << name;
  // A short form is expanded once, at the start of the name, so "ltdkblue" and "darkdkred" find
  // nothing. A bare prefix and a trailing space fail as well.
  for (const char* name : {"rebeccaPurple", "", "dk", "darkdkred", "medium", "red ", "ltdkblue"}) {
    EXPECT_FALSE(preset_color_rgb(name)) << name;
  }
}

TEST(Attributes, PlainAndNamespacedLookups) {
  // Two attributes share the local name val, so the plain lookup must return the one without a
  // prefix. The namespaced lookup goes by URI, and an empty URI does not stand for "no namespace".
  Snippet s("<a:blip val=\"1\" x:val=\"2\" r:embed=\"rId3\"/>");
  EXPECT_EQ(attribute_value(s.node(), "val"), std::optional<std::string_view>("1"));
  EXPECT_FALSE(attribute_value(s.node(), "Val"));
  EXPECT_FALSE(attribute_value(s.node(), "embed"));
  EXPECT_EQ(attribute_value_ns(s.node(), "urn:example:other", "val"), std::optional<std::string_view>("2"));
  EXPECT_EQ(attribute_value_ns(s.node(), "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
                               "embed"),
            std::optional<std::string_view>("rId3"));
  EXPECT_FALSE(attribute_value_ns(s.node(), "", "val"));
  EXPECT_FALSE(attribute_value(opc::XmlNode(), "val"));
}

}  // namespace
}  // namespace slides::drawingml
