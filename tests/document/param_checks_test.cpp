/*
 * Feeds small JSON texts to the checks and parsers for colours, transforms, lines, times, fills,
 * effects and text bodies, and mostly compares the exact refusal text, so rewording a message
 * breaks a row here. Most tests are tables: a row is parsed, handed to one or two checks, and its
 * input is streamed into the failure message. Checks that give back an optional message go through
 * one helper that turns a pass into "ok"; parsers are read through ok(), value() and error(). No
 * document is built and no state is shared, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "document/look_params.h"
#include "document/param_checks.h"
#include "model/picture_params.h"
#include "document_fixture.h"

namespace slides::document {
namespace {

using testing::parse;

// An empty Check means the value passed, a filled one carries the refusal. Turning empty into "ok"
// lets one table column hold both outcomes.
std::string check_text(const Check& check) { return check ? *check : "ok"; }

TEST(ColorParam, TakesHexSlotsAndNullOnly) {
  for (std::string_view good : {"null", R"("#abc")", R"("#A0B1C2")", R"("accent6")", R"("folHlink")"}) {
    const json::Value value = parse(good);
    EXPECT_TRUE(is_color_param(&value)) << good;
  }
  // Each value misses in its own way: four hex digits, no leading #, a slot number above 6, an
  // unknown slot name, a capital in a slot name, and JSON that is neither a string nor null.
  for (std::string_view bad : {R"("#abcd")", R"("A0B1C2")", R"("accent7")", R"("bg1")", R"("Dk1")", "5", "[]"}) {
    const json::Value value = parse(bad);
    EXPECT_FALSE(is_color_param(&value)) << bad;
  }
  // A null pointer stands for a parameter that was not given. It is refused, although JSON null is
  // accepted above.
  EXPECT_FALSE(is_color_param(nullptr));
  // Each short digit is doubled and upper-cased, so a, B, c become AA, BB, CC.
  EXPECT_EQ(normalize_hex_color("#aBc"), "#AABBCC");
}

TEST(TransformParam, ChecksPresenceSizeWholenessAndRange) {
  // With required set, a missing field is refused; with line set, one of width and height may be
  // zero, but not both. The two results belong to two separate checks: the first looks at
  // presence, type and size, the second at whole numbers and ranges.
  struct Case {
    std::string_view value;
    bool required, line;
    std::string_view parse_result, range_result;
  };
  const Case cases[] = {
      {"5", false, false, "transform must be an object", "ok"},
      {R"({"x":0,"y":0,"width":1,"height":1})", true, false, "transform.rotation is missing", "ok"},
      {R"({"x":"0"})", false, false, "transform.x must be a finite number", "ok"},
      {R"({"x":0,"y":0,"width":0,"height":10,"rotation":0})", true, false, "width and height must be positive", "ok"},
      {R"({"x":0,"y":0,"width":0,"height":10,"rotation":0})", true, true, "ok", "ok"},
      {R"({"x":0,"y":0,"width":0,"height":0,"rotation":0})", true, true, "a line needs a width or a height", "ok"},
      {R"({"x":1.5})", false, false, "ok", "transform.x must be a whole number of EMU"},
      {R"({"x":-27273042329600})", false, false, "ok", "ok"},
      {R"({"y":27273042316901})", false, false, "ok", "transform.y is outside the EMU range"},
      // The rotation is written in 60,000ths of a degree as a signed 32-bit number.
      {R"({"rotation":-35791})", false, false, "ok", "ok"},
      {R"({"rotation":359.5})", false, false, "ok", "ok"},
      {R"({"rotation":35791.5})", false, false, "ok", "transform.rotation must be a number of degrees from -35791 to 35791"},
      {R"({"rotation":40000})", false, false, "ok", "transform.rotation must be a number of degrees from -35791 to 35791"},
      {R"({"rotation":-1e20})", false, false, "ok", "transform.rotation must be a number of degrees from -35791 to 35791"},
      {R"({"rotation":1e300})", false, false, "ok", "transform.rotation must be a number of degrees from -35791 to 35791"},
  };
  for (const Case& c : cases) {
    const json::Value value = parse(c.value);
    // Both checks run on every row, even when the first refuses. The range check therefore has to
    // cope with a value that is no object and with an x that is a string, and it answers "ok" for
    // both, leaving the refusal to the other check.
    EXPECT_EQ(check_text(parse_transform_param(&value, c.required, c.line)), c.parse_result) << c.value;
    EXPECT_EQ(check_text(check_transform_param(&value)), c.range_result) << c.value;
  }
  const json::Value partial = parse(R"({"x":-3.9,"rotation":45,"width":1e300})");
  // Fields that the parameter leaves out keep their old values, here y 2 and height 4. Fractions
  // are cut toward zero, so -3.9 gives -3 and not -4, and a width of 1e300, too large for 64 bits,
  // stops at INT64_MAX instead of overflowing.
  const model::Transform merged = merge_transform_param(model::Transform{1, 2, 3, 4, 5.0}, &partial);
  EXPECT_EQ(merged, (model::Transform{-3, 2, INT64_MAX, 4, 45.0}));
}

TEST(LineAndBorderParams, KnowTheirOwnDashLists) {
  struct Case {
    std::string_view value, expected;
  };
  // An unknown key such as head is answered with the same text as an empty object. A width written
  // 12700.0 is refused for its decimal point although its value is whole, and 20116800 itself is
  // still allowed.
  const Case lines[] = {
      {"null", "line must be an object"},
      {"{}", "line must name color, width or dash"},
      {R"({"color":"#000","head":1})", "line must name color, width or dash"},
      {R"({"color":"tx1"})", "line.color must be a #RRGGBB colour, a theme colour slot or null"},
      {R"({"width":12700.0})", "line.width must be a whole number of EMU from 1 to 20116800"},
      {R"({"width":20116800})", "ok"},
      {R"({"dash":"dot"})",
       "line.dash must be one of solid, sysDot, sysDash, dash, dashDot, lgDash, lgDashDot, lgDashDotDot"},
  };
  for (const Case& c : lines) {
    const json::Value value = parse(c.value);
    EXPECT_EQ(check_text(check_line_param(&value)), c.expected) << c.value;
  }
  // An empty object is refused for a line but accepted for borders.
  const json::Value empty = parse("{}");
  EXPECT_EQ(check_text(check_borders_param(&empty)), "ok");
  // The dash dot, refused for a line above, is valid on a border side.
  const json::Value dot = parse(R"({"left":{"color":"#000","width":1,"dash":"dot"}})");
  EXPECT_EQ(check_text(check_borders_param(&dot)), "ok");
  // What passes under left fails under inside, and a key beyond those accepted above fails within
  // a side. Only the refusal is checked here, not its wording.
  for (std::string_view bad : {R"({"inside":{"color":"#000","width":1,"dash":"dot"}})",
                               R"({"left":{"color":"#000","width":1,"dash":"dot","x":1}})"}) {
    const json::Value value = parse(bad);
    EXPECT_NE(check_text(check_borders_param(&value)), "ok") << bad;
  }
}

TEST(MillisParam, NamesTheValueAndItsBounds) {
  struct Case {
    std::string_view value, expected;
  };
  // Unlike a line width, a time written 86400000.0 counts as whole: it gets as far as the range
  // check and is quoted without its fraction. The upper bound is inclusive, and large values are
  // quoted in full digits, not in exponent form.
  const Case cases[] = {
      {R"("5")", "invalid-params: after must be a number of milliseconds"},
      {"1.5", "invalid-params: after must be a whole number of milliseconds"},
      {"86400000", "time-out-of-range: after 86400000 is outside 0..=86399000"},
      {"86400000.0", "time-out-of-range: after 86400000 is outside 0..=86399000"},
      // A number past 2^63 is quoted with the digits the request gave.
      {"18446744073709551615", "time-out-of-range: after 18446744073709551615 is outside 0..=86399000"},
      {"1e20", "time-out-of-range: after 100000000000000000000 is outside 0..=86399000"},
      {"0", "0"},
  };
  for (const Case& c : cases) {
    const json::Value value = parse(c.value);
    auto read = parse_millis_param(&value, "after", 0, 86399000);
    // A value that was read becomes its digits and an error becomes "code: reason", so both fit
    // the one expected column.
    EXPECT_EQ(read.ok() ? std::to_string(read.value()) : fill("{}: {}", read.error().code, read.error().reason), c.expected)
        << c.value;
  }
}

TEST(LookParams, PatternCropTileAndOutlineRefuseWithOneMessageEach) {
  // An unknown preset, a background of none, an alpha written 50.0, an extra key and a bare string
  // all get the same reason, so a caller cannot tell from the text which field was wrong.
  for (std::string_view bad : {R"({"preset":"pct15","foreground":"#000","background":"lt1"})",
                               R"({"preset":"dkDnDiag","foreground":"#000","background":"none"})",
                               R"({"preset":"dkDnDiag","foreground":"#000","background":"lt1","foregroundAlpha":50.0})",
                               R"({"preset":"dkDnDiag","foreground":"#000","background":"lt1","fill":1})", R"("x")"}) {
    auto read = parse_pattern_fill_param(parse(bad));
    ASSERT_FALSE(read.ok()) << bad;
    EXPECT_EQ(read.error(), kPatternFillReason);
  }
  EXPECT_TRUE(parse_pattern_fill_param(parse(R"({"preset":"dkDnDiag","foreground":"#000","background":"lt1"})")).ok());
  // Shares of 0.5 from the left and 0.5 from the right add up to the whole width, which leaves
  // nothing to show.
  const json::Value half = parse(R"({"left":0.5,"top":0,"right":0.5,"bottom":0})");
  EXPECT_EQ(parse_crop_param(&half).error(), "crop must leave a visible part of the picture");
  // Four zeros cut nothing away. The parse succeeds, but the value it holds is empty, which is
  // different from an error.
  const json::Value zeros = parse(R"({"left":0,"top":0,"right":0,"bottom":0})");
  EXPECT_FALSE(parse_crop_param(&zeros).value());
  EXPECT_EQ(parse_crop_param(nullptr).error(), "crop must be null or { left, top, right, bottom } finite shares");
  EXPECT_TRUE(model::parse_tile_param(parse(R"({"x":-914400,"y":0,"scaleX":50,"scaleY":12.5,"flip":"xy","align":"ctr"})")).ok());
  // Four rows each spoil one field of a valid tile: a fractional offset, a zero scale, an unknown
  // flip and an unknown alignment. Scales may be fractional, as 12.5 is in the accepted tile, and
  // offsets may be negative.
  for (std::string_view bad : {R"({"x":1.5,"y":0,"scaleX":50,"scaleY":12.5,"flip":"xy","align":"ctr"})",
                               R"({"x":0,"y":0,"scaleX":0,"scaleY":12.5,"flip":"xy","align":"ctr"})",
                               R"({"x":0,"y":0,"scaleX":50,"scaleY":12.5,"flip":"z","align":"ctr"})",
                               R"({"x":0,"y":0,"scaleX":50,"scaleY":12.5,"flip":"xy","align":"middle"})", "[]"}) {
    EXPECT_EQ(model::parse_tile_param(parse(bad)).error(), model::kTileReason) << bad;
  }
  // Fields the parameter does not name come from the current outline, so only the width changes.
  // Without a current outline they come from the default one, which is why an empty object gives
  // exactly default_outline().
  const model::ShapeLine current{std::string("accent2"), 9525, "lgDash"};
  EXPECT_EQ(parse_outline_param(current, parse(R"({"width":12700})")).value(),
            (model::ShapeLine{std::string("accent2"), 12700, "lgDash"}));
  EXPECT_EQ(parse_outline_param(std::nullopt, parse("{}")).value(), model::default_outline());
  EXPECT_EQ(parse_outline_param(std::nullopt, parse(R"({"color":5})")).error(), "colour must be #RRGGBB, a theme slot or null");
  EXPECT_EQ(parse_outline_param(std::nullopt, parse(R"({"dash":null})")).error(), "dash must be one of the preset dashes");
}

TEST(EffectsParam, ChecksEachEffectAndMergesByName) {
  // param_result is for a change to existing effects, where null takes an effect away.
  // snapshot_result is for a complete set of effects, where null has no meaning and is refused.
  struct Case {
    std::string_view value, param_result, snapshot_result;
  };
  // The columns differ in the first two rows alone; the other rows must give the same text from
  // both checks. A direction of 359.5 gets past the direction check, since that row fails on its
  // scale, while 360 is refused.
  const Case cases[] = {
      {"{}", "effects names no effect: shadow, reflection, glow, softEdges, fillOverlay",
       "effects of a snapshot must carry at least one effect"},
      {R"({"glow":null})", "ok", "glow must be an object"},
      {R"({"glow":{"color":"#fff","alpha":50,"radius":5.0}})", "glow.radius must be a whole non-negative EMU",
       "glow.radius must be a whole non-negative EMU"},
      {R"({"shadow":{"kind":"preset","preset":3,"color":"#000","alpha":1,"blur":10,"distance":0,"direction":0}})",
       "shadow.blur of a preset shadow must be 0", "shadow.blur of a preset shadow must be 0"},
      {R"({"shadow":{"kind":"inner","color":"#000","alpha":1,"blur":0,"distance":0,"direction":359.5,"scaleX":5}})",
       "shadow scale (scaleX, scaleY) belongs to an outer shadow only", "shadow scale (scaleX, scaleY) belongs to an outer shadow only"},
      {R"({"shadow":{"kind":"outer","color":"#000","alpha":1,"blur":0,"distance":0,"direction":360}})",
       "shadow.direction must be degrees from 0 to 360 (exclusive)", "shadow.direction must be degrees from 0 to 360 (exclusive)"},
      {R"({"reflection":{"alpha":1,"size":1,"blur":0,"distance":0,"direction":45}})",
       "reflection.direction must be one of 0, 90, 180, 270", "reflection.direction must be one of 0, 90, 180, 270"},
      {R"({"fillOverlay":{"blend":"over","color":"#FFF"}})", "fillOverlay must name blend and either color and alpha, or a gradient",
       "fillOverlay must name blend and either color and alpha, or a gradient"},
      {R"({"fillOverlay":{"blend":"multiply","color":"#FFF","alpha":30}})",
       "fillOverlay.blend must be one of over, mult, screen, darken, lighten",
       "fillOverlay.blend must be one of over, mult, screen, darken, lighten"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(check_text(parse_effects_param(parse(c.value))), c.param_result) << c.value;
    EXPECT_EQ(check_text(check_snapshot_effects(parse(c.value))), c.snapshot_result) << c.value;
  }
  model::ShapeEffects shadow_only;
  shadow_only.shadow = model::ShapeShadow{};
  // Taking away the last effect gives an empty optional, not a ShapeEffects with nothing in it.
  EXPECT_FALSE(merge_effects_param(shadow_only, parse(R"({"shadow":null})").as_object()));
  // The shadow is not named in this change, so it has to survive beside the new glow.
  auto both = merge_effects_param(shadow_only, parse(R"({"glow":{"color":"#fff","alpha":50,"radius":5}})").as_object());
  ASSERT_TRUE(both);
  EXPECT_TRUE(both->shadow && both->glow);
}

TEST(TextBodyParam, MergesIntoTheShortestBody) {
  model::TextBody shrunk;
  shrunk.autofit = model::TextAutofit::Shrink;
  shrunk.fontScale = 62500;
  // The address of a temporary cannot be taken directly, so the cast binds it to a const reference
  // first. The temporary ends with this statement, so the patch must not point into it.
  auto patch = parse_text_body_param(&static_cast<const json::Value&>(parse(R"({"wrap":false})")));
  ASSERT_TRUE(patch.ok());
  auto body = effective_text_body(shrunk, patch.value());
  ASSERT_TRUE(body);
  EXPECT_EQ(body->autofit, model::TextAutofit::Shrink);
  EXPECT_EQ(body->wrap, false);
  // The patch names only wrap. Autofit stays at Shrink, yet the stored scale of 62500 is dropped
  // by the merge.
  EXPECT_FALSE(body->fontScale);
  auto wrap = parse_text_body_param(&static_cast<const json::Value&>(parse(R"({"wrap":true})")));
  // Setting wrap to true on top of no body gives no body at all, rather than one that spells the
  // setting out.
  EXPECT_FALSE(effective_text_body(std::nullopt, wrap.value()));
  // The rows are a column count without a spacing, a spacing one above the largest signed 32-bit
  // number, a negative inset, and an autofit name with a capital letter.
  for (std::string_view bad : {R"({"columns":{"count":2}})", R"({"columns":{"count":1,"spacing":2147483648}})",
                               R"({"insets":{"left":-1,"top":0,"right":0,"bottom":0}})", R"({"autofit":"Shrink"})"}) {
    const json::Value value = parse(bad);
    EXPECT_FALSE(parse_text_body_param(&value).ok()) << bad;
  }
}

}  // namespace
}  // namespace slides::document
