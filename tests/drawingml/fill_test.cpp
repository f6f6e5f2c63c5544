/*
 * Checks how fill, line and style elements are read from XML into values. read_fill_element and
 * find_fill sort a fill into solid, none or unsupported, and separate readers take gradients,
 * patterns and picture fills apart in detail. Each test parses fragments with Snippet and compares
 * the result with hand-built values or a short description string. The tests are independent of
 * one another and mostly probe the edges: missing attributes, bad numbers, foreign namespaces and
 * which of several children counts.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "color_fixture.h"
#include "drawingml/fill.h"

namespace slides::drawingml {
namespace {

using fixture::Snippet;

// Gives each outcome its own text, so an absent fill ("none") cannot be confused with an explicit
// noFill. Gradients, patterns and pictures show up here as unsupported with their element name;
// their content is reached through the dedicated readers tested further down.
std::string describe(const std::optional<DrawingFill>& fill) {
  if (!fill) return "none";
  // std::get_if takes a pointer to the variant, hence the address of the optional's content.
  // Dereferencing is fine because the empty case has already returned.
  if (const auto* solid = std::get_if<SolidFill>(&*fill)) {
    const Color& c = solid->color;
    if (c.rgb()) return "solid " + c.rgb()->text;
    if (c.scheme()) return "solid scheme " + c.scheme()->name;
    return "solid unsupported " + c.unsupported()->name;
  }
  if (std::holds_alternative<NoFill>(*fill)) return "noFill";
  return "unsupported " + std::get<UnsupportedFill>(*fill).name;
}

// The text is compared as it stands, so it must be written in the form the reader stores: a hash
// sign and upper-case digits.
Color fill_rgb(const char* text) { return Color{RgbBase{text}, {}}; }

TEST(IntAttribute, SignedWholeNumbersOnly) {
  // The whole text must be one number: a space, fraction, exponent or second sign makes it absent
  // instead of giving the digits before it. The int64_t limits are accepted, and one step beyond
  // either of them is absent, not clamped.
  const std::pair<const char*, std::optional<int64_t>> cases[] = {
      {"12", 12},
      {"+12", 12},
      {"-0", 0},
      {"-42", -42},
      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"12 ", std::nullopt},
      {" 12", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    Snippet s(std::string("<a:e v=\"") + text + "\"/>");
    EXPECT_EQ(int_attribute(s.node(), "v"), expected) << '"' << text << '"';
  }
  // A prefixed attribute does not answer for the plain name, and a null node has no attributes.
  Snippet s("<a:e x:v=\"1\"/>");
  EXPECT_FALSE(int_attribute(s.node(), "v"));
  EXPECT_FALSE(int_attribute(opc::XmlNode(), "v"));
}

TEST(ReadFillElement, ClassifiesByLocalName) {
  // The prefix is ignored but the case of the local name is not. A solidFill without a colour
  // child becomes "solidFill-empty", while one whose colour cannot be read stays solid and carries
  // the unsupported base. An element that is no fill at all gives none.
  const std::pair<const char*, const char*> cases[] = {
      {"<a:noFill/>", "noFill"},
      {"<a:solidFill><a:srgbClr val=\"00ff00\"/></a:solidFill>", "solid #00FF00"},
      {"<a:solidFill><a:prstClr val=\"nope\"/></a:solidFill>", "solid unsupported prstClr"},
      {"<a:solidFill/>", "unsupported solidFill-empty"},
      {"<a:solidFill><a:extLst/></a:solidFill>", "unsupported solidFill-empty"},
      {"<a:gradFill/>", "unsupported gradFill"},
      {"<a:pattFill prst=\"cross\"/>", "unsupported pattFill"},
      {"<p:blipFill/>", "unsupported blipFill"},
      {"<a:grpFill/>", "unsupported grpFill"},
      {"<x:solidFill><a:schemeClr val=\"tx1\"/></x:solidFill>", "solid scheme tx1"},
      {"<a:ln/>", "none"},
      {"<a:effectLst/>", "none"},
      {"<a:NoFill/>", "none"},
  };
  for (const auto& [xml, expected] : cases) {
    Snippet s(xml);
    EXPECT_EQ(describe(read_fill_element(s.node())), expected) << xml;
  }
  Snippet text("text");
  EXPECT_FALSE(read_fill_element(text.wrapper().first_child()));
}

TEST(FindFill, FirstFillAmongDirectChildren) {
  // The line's own solid fill sits one level deeper and must not be taken for the fill of the
  // shape. The second fragment has nothing but that nested fill, so the answer there is none.
  Snippet sp(
      "<p:spPr><a:xfrm/><a:prstGeom prst=\"rect\"/><a:gradFill/>"
      "<a:ln><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></p:spPr>");
  EXPECT_EQ(describe(find_fill(sp.node())), "unsupported gradFill");
  Snippet only_line("<p:spPr><a:ln><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></p:spPr>");
  EXPECT_EQ(describe(find_fill(only_line.node())), "none");
}

TEST(GradientFill, StopsLinearAndPath) {
  // Two of the four stops survive. The one at 50000 has no colour and the x:gs one is in a foreign
  // namespace, which counts here although read_fill_element ignores it. The last stop has an
  // unreadable position but a colour, so it is kept at position 0.
  Snippet three(
      "<a:gradFill><a:gsLst>"
      "<a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs>"
      "<a:gs pos=\"50000\"/>"
      "<x:gs pos=\"60000\"><a:srgbClr val=\"00FF00\"/></x:gs>"
      "<a:gs pos=\"1.5\"><a:schemeClr val=\"accent1\"><a:lumMod val=\"50000\"/></a:schemeClr></a:gs>"
      "</a:gsLst><a:lin ang=\"5400000\" scaled=\"1\"/></a:gradFill>");
  auto g = read_gradient_fill(three.node());
  ASSERT_TRUE(g);
  ASSERT_EQ(g->stops.size(), 2u);
  EXPECT_EQ(g->stops[0], (GradStop{0, fill_rgb("#FF0000")}));
  EXPECT_EQ(g->stops[1].pos, 0);
  EXPECT_EQ(g->stops[1].color, (Color{SchemeBase{"accent1"}, {{"lumMod", 50000}}}));
  // Angles are in 60000ths of a degree, so 5400000 is 90 degrees.
  EXPECT_EQ(g->angle, 5400000);
  EXPECT_TRUE(g->scaled);
  EXPECT_FALSE(g->path);

  struct Case {
    const char* inner;
    int64_t angle;
    bool scaled;
    std::optional<GradPath> path;
  };
  const char* stops = "<a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs></a:gsLst>";
  // For scaled, "1" and "true" switch it on and "TRUE" does not. A path without a type falls back
  // to "circle", and missing or unreadable insets are 0. In the last row both a path and an angle
  // are present and both are reported, so neither rules out the other.
  const Case cases[] = {
      {"", 0, false, std::nullopt},
      {"<a:lin ang=\"2700000\" scaled=\"TRUE\"/>", 2700000, false, std::nullopt},
      {"<a:lin ang=\"x\" scaled=\"true\"/>", 0, true, std::nullopt},
      {"<a:path/>", 0, false, GradPath{"circle", 0, 0, 0, 0}},
      {"<a:path path=\"rect\"><a:fillToRect l=\"50000\"/></a:path>", 0, false, GradPath{"rect", 50000, 0, 0, 0}},
      {"<a:path path=\"shape\"><a:fillToRect l=\"1\" t=\"2\" r=\"3\" b=\"x\"/></a:path><a:lin ang=\"60000\"/>", 60000,
       false, GradPath{"shape", 1, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    Snippet s(std::string("<a:gradFill>") + stops + c.inner + "</a:gradFill>");
    auto read = read_gradient_fill(s.node());
    ASSERT_TRUE(read) << c.inner;
    EXPECT_EQ(read->angle, c.angle) << c.inner;
    EXPECT_EQ(read->scaled, c.scaled) << c.inner;
    EXPECT_EQ(read->path, c.path) << c.inner;
  }
}

TEST(GradientFill, NoneWithoutUsableStops) {
  // A gradient without a single coloured stop is treated as no gradient, whether the list is
  // missing, empty or holds just bare stops. The fourth fragment is complete but its root is in
  // the wrong namespace.
  for (const char* xml : {
           "<a:gradFill><a:lin ang=\"0\"/></a:gradFill>",
           "<a:gradFill><a:gsLst><a:gs pos=\"0\"/><a:gs pos=\"1\"/></a:gsLst></a:gradFill>",
           "<a:gradFill><a:gsLst/></a:gradFill>",
           "<x:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs></a:gsLst></x:gradFill>",
           "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>",
       }) {
    Snippet s(xml);
    EXPECT_FALSE(read_gradient_fill(s.node())) << xml;
  }
}

TEST(FillChildren, OnlyTheFirstFillChildCounts) {
  // Each of these fills is readable on its own, so a failed read below comes from its place among
  // the children and not from its content.
  const char* grad = "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs></a:gsLst></a:gradFill>";
  const char* patt =
      "<a:pattFill prst=\"cross\"><a:fgClr><a:srgbClr val=\"000000\"/></a:fgClr>"
      "<a:bgClr><a:srgbClr val=\"FFFFFF\"/></a:bgClr></a:pattFill>";
  const char* blip = "<a:blipFill><a:blip r:embed=\"rId1\"/></a:blipFill>";

  Snippet first_grad(std::string("<p:spPr><a:xfrm/>") + grad + "</p:spPr>");
  EXPECT_TRUE(read_gradient_child(first_grad.node()));
  // The child readers look at the first fill element and stop there: noFill hides the gradient
  // behind it, while xfrm in the case above is no fill and is passed over.
  Snippet no_fill_first(std::string("<p:spPr><a:noFill/>") + grad + "</p:spPr>");
  EXPECT_FALSE(read_gradient_child(no_fill_first.node()));
  Snippet solid_first(std::string("<p:spPr><a:solidFill><a:srgbClr val=\"1\"/></a:solidFill>") + grad + "</p:spPr>");
  EXPECT_FALSE(read_gradient_child(solid_first.node()));

  Snippet with_pattern(std::string("<p:spPr><a:prstGeom/>") + patt + "</p:spPr>");
  EXPECT_TRUE(read_pattern_child(with_pattern.node()));
  EXPECT_FALSE(read_gradient_child(with_pattern.node()));
  // The picture comes before the gradient, so just the picture reader finds something.
  Snippet with_blip(std::string("<p:spPr>") + blip + grad + "</p:spPr>");
  EXPECT_TRUE(read_blip_fill_child(with_blip.node()));
  EXPECT_FALSE(read_gradient_child(with_blip.node()));
  Snippet empty("<p:spPr/>");
  EXPECT_FALSE(read_blip_fill_child(empty.node()));
}

TEST(PatternFill, PresetAndBothColoursRequired) {
  auto pattern = [](const std::string& attrs, const std::string& inner) {
    return "<a:pattFill" + attrs + ">" + inner + "</a:pattFill>";
  };
  const std::string both =
      "<a:fgClr><a:schemeClr val=\"tx1\"/></a:fgClr><a:bgClr><a:srgbClr val=\"ffffff\"/></a:bgClr>";
  Snippet good(pattern(" prst=\"dkDnDiag\"", both));
  auto p = read_pattern_fill(good.node());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->preset, "dkDnDiag");
  EXPECT_EQ(p->fg, (Color{SchemeBase{"tx1"}, {}}));
  EXPECT_EQ(p->bg, fill_rgb("#FFFFFF"));

  for (const char* name : {"pct5", "zigZag", "trellis", "openDmnd"}) {
    Snippet s(pattern(std::string(" prst=\"") + name + "\"", both));
    EXPECT_TRUE(read_pattern_fill(s.node())) << name;
  }
  // Each fragment breaks one requirement: a preset in the wrong case, no preset, a name outside
  // the accepted set, no background, and a background element without a colour.
  for (const std::string& xml : {
           pattern(" prst=\"DkDnDiag\"", both),
           pattern("", both),
           pattern(" prst=\"pct15\"", both),
           pattern(" prst=\"cross\"", "<a:fgClr><a:srgbClr val=\"000000\"/></a:fgClr>"),
           pattern(" prst=\"cross\"", "<a:fgClr><a:srgbClr val=\"000000\"/></a:fgClr><a:bgClr/>"),
       }) {
    Snippet s(xml);
    EXPECT_FALSE(read_pattern_fill(s.node())) << xml;
  }
}

// Without a stretch or tile child the mode is a stretch with zero insets, and a missing crop is
// all zeros. Effects that are not present stay absent instead of taking neutral values.
TEST(BlipFill, DefaultsWithOnlyAnEmbeddedBlip) {
  Snippet s("<a:blipFill><a:blip r:embed=\"rId7\"/></a:blipFill>");
  auto b = read_blip_fill(s.node());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->embed, std::optional<std::string>("rId7"));
  EXPECT_FALSE(b->link);
  EXPECT_EQ(b->mode, (std::variant<BlipStretch, BlipTile>(BlipStretch{})));
  EXPECT_EQ(b->src_rect, SrcRect{});
  EXPECT_FALSE(b->alpha_mod);
  EXPECT_FALSE(b->lum);
  EXPECT_FALSE(b->duotone);
  EXPECT_FALSE(b->color_change);
  EXPECT_FALSE(b->grayscale);
  EXPECT_TRUE(b->unsupported.empty());
}

TEST(BlipFill, ModesCropAndLinks) {
  // An empty r:embed is kept as an empty string, distinct from a missing one. Crop values are
  // ordered left, top, right, bottom; a negative one is kept, and the missing r and unreadable b
  // become 0.
  Snippet pml(
      "<p:blipFill><a:blip r:link=\"rId2\" r:embed=\"\"/><a:srcRect l=\"-1000\" t=\"2000\" b=\"z\"/>"
      "<a:stretch><a:fillRect l=\"1\" t=\"2\" r=\"3\" b=\"4\"/></a:stretch></p:blipFill>");
  auto b = read_blip_fill(pml.node());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->link, std::optional<std::string>("rId2"));
  EXPECT_EQ(b->embed, std::optional<std::string>(""));
  EXPECT_EQ(b->src_rect, (SrcRect{-1000, 2000, 0, 0}));
  EXPECT_EQ(b->mode, (std::variant<BlipStretch, BlipTile>(BlipStretch{1, 2, 3, 4})));

  // Tile wins when both modes are present, even though stretch comes first. With no blip child
  // embed is absent.
  Snippet tile("<a:blipFill><a:stretch><a:fillRect l=\"9\"/></a:stretch><a:tile/></a:blipFill>");
  auto t = read_blip_fill(tile.node());
  ASSERT_TRUE(t);
  EXPECT_EQ(t->mode, (std::variant<BlipStretch, BlipTile>(BlipTile{0, 0, 100000, 100000, "none", "tl"})));
  EXPECT_FALSE(t->embed);

  // An unreadable scale falls back to 100000, full size, and not to 0 as the offsets do when
  // missing.
  Snippet tile2("<a:blipFill><a:tile tx=\"5\" ty=\"-6\" sx=\"50000\" sy=\"x\" flip=\"xy\" algn=\"ctr\"/></a:blipFill>");
  auto t2 = read_blip_fill(tile2.node());
  ASSERT_TRUE(t2);
  EXPECT_EQ(t2->mode, (std::variant<BlipStretch, BlipTile>(BlipTile{5, -6, 50000, 100000, "xy", "ctr"})));

  Snippet not_blip("<a:gradFill/>");
  EXPECT_FALSE(read_blip_fill(not_blip.node()));
}

TEST(BlipFill, Effects) {
  // Wraps the effects in a blip and reads them back. It uses EXPECT_TRUE because the ASSERT macros
  // return without a value, which a lambda returning BlipFill cannot do; value_or then lets the
  // test go on with a default fill.
  auto read = [](const std::string& effects) {
    Snippet s("<a:blipFill><a:blip>" + effects + "</a:blip></a:blipFill>");
    auto b = read_blip_fill(s.node());
    EXPECT_TRUE(b) << effects;
    return b.value_or(BlipFill{});
  };
  EXPECT_EQ(read("<a:alphaModFix/>").alpha_mod, 100000);
  // A repeated effect replaces the earlier one: 40000 gives way to 30000.
  EXPECT_EQ(read("<a:alphaModFix amt=\"40000\"/><a:alphaModFix amt=\"30000\"/>").alpha_mod, 30000);
  // Zero brightness and contrast count as no effect, so further down an empty lum after a real one
  // clears it.
  EXPECT_FALSE(read("<a:lum bright=\"0\" contrast=\"0\"/>").lum);
  EXPECT_EQ(read("<a:lum bright=\"20000\"/>").lum, (BlipLum{20000, 0}));
  EXPECT_FALSE(read("<a:lum bright=\"20000\"/><a:lum/>").lum);
  EXPECT_TRUE(read("<a:grayscl/>").grayscale);

  BlipFill duo = read("<a:duotone><a:prstClr val=\"black\"/><a:schemeClr val=\"phClr\"/></a:duotone>");
  ASSERT_TRUE(duo.duotone);
  EXPECT_EQ(duo.duotone->first, fill_rgb("#000000"));
  EXPECT_EQ(duo.duotone->second, (Color{SchemeBase{"phClr"}, {}}));
  // A duotone needs two colours. The second element has one, so its name is noted as unsupported
  // while the colours of the good one before it remain.
  BlipFill duo_bad = read(
      "<a:duotone><a:srgbClr val=\"000000\"/><a:srgbClr val=\"111111\"/></a:duotone>"
      "<a:duotone><a:srgbClr val=\"222222\"/></a:duotone>");
  EXPECT_EQ(duo_bad.unsupported, std::vector<std::string>{"duotone"});
  ASSERT_TRUE(duo_bad.duotone);
  EXPECT_EQ(duo_bad.duotone->second, fill_rgb("#111111"));

  // Both colours are white, so the alpha modifier alone tells them apart and has to survive the
  // reading.
  BlipFill change = read(
      "<a:clrChange useA=\"0\"><a:clrFrom><a:srgbClr val=\"FFFFFF\"/></a:clrFrom>"
      "<a:clrTo><a:srgbClr val=\"FFFFFF\"><a:alpha val=\"0\"/></a:srgbClr></a:clrTo></a:clrChange>");
  ASSERT_TRUE(change.color_change);
  EXPECT_FALSE(change.color_change->use_alpha);
  EXPECT_EQ(change.color_change->to.modifiers, (std::vector<ColorModifier>{{"alpha", 0}}));
  // Of the values tried, "0" is the one that turns alpha use off; a missing attribute and an
  // unknown word leave it on.
  for (const char* use_a : {"", " useA=\"1\"", " useA=\"no\""}) {
    BlipFill c = read(std::string("<a:clrChange") + use_a +
                      "><a:clrFrom><a:srgbClr val=\"1\"/></a:clrFrom><a:clrTo><a:srgbClr val=\"2\"/></a:clrTo>"
                      "</a:clrChange>");
    ASSERT_TRUE(c.color_change) << use_a;
    EXPECT_TRUE(c.color_change->use_alpha) << use_a;
  }
  BlipFill change_bad = read("<a:clrChange><a:clrFrom><a:srgbClr val=\"1\"/></a:clrFrom><a:clrTo/></a:clrChange>");
  EXPECT_FALSE(change_bad.color_change);
  EXPECT_EQ(change_bad.unsupported, std::vector<std::string>{"clrChange"});

  // Extensions are reported by the children of each ext: imgProps is listed once though it occurs
  // twice, its nested imgLayer is not listed, and useLocalDpi is passed over. An ext without
  // children adds nothing.
  BlipFill ext = read(
      "<a:extLst><a:ext uri=\"{1}\"><x:imgProps><x:imgLayer/></x:imgProps><x:imgProps/></a:ext>"
      "<a:ext uri=\"{2}\"><x:useLocalDpi/></a:ext></a:extLst><a:extLst><a:ext/></a:extLst>");
  EXPECT_EQ(ext.unsupported, std::vector<std::string>{"imgProps"});

  // Unknown effects are listed in document order by local name and, unlike extensions, with
  // repeats.
  BlipFill others = read("<a:tint amt=\"1\"/><a:blur/><x:blur/><a:alphaMod/>");
  EXPECT_EQ(others.unsupported, (std::vector<std::string>{"tint", "blur", "blur", "alphaMod"}));
}

TEST(StyleRefs, IndexAndColour) {
  Snippet s("<a:fillRef idx=\"2\"><a:schemeClr val=\"accent1\"/></a:fillRef>");
  StyleRef r = read_style_ref(s.node());
  EXPECT_EQ(r.idx, 2);
  EXPECT_EQ(r.color, std::optional<Color>(Color{SchemeBase{"accent1"}, {}}));
  // "1.0" is not a whole number, so the index falls back to 0, and the colour is absent because
  // there is no child.
  Snippet bad("<a:lnRef idx=\"1.0\"/>");
  StyleRef b = read_style_ref(bad.node());
  EXPECT_EQ(b.idx, 0);
  EXPECT_FALSE(b.color);
}

TEST(LineChild, WidthFillAndDash) {
  // The x:ln comes first but is in a foreign namespace, so the width is 12700 and not 1. That is
  // one point, at 12700 EMU each.
  Snippet s(
      "<a:rPr><x:ln w=\"1\"/><a:ln w=\"12700\"><a:noFill/><a:prstDash val=\"sysDot\"/></a:ln></a:rPr>");
  auto line = read_line_child(s.node());
  ASSERT_TRUE(line);
  EXPECT_EQ(line->width, 12700);
  EXPECT_EQ(line->fill, std::optional<DrawingFill>(NoFill{}));
  EXPECT_EQ(line->dash, std::optional<std::string>("sysDot"));

  // An unreadable width is absent rather than 0, so it cannot pass for a line of zero width. A
  // prstDash without val leaves the dash absent too.
  Snippet bare("<a:rPr><a:ln w=\"wide\"><a:prstDash/><a:custDash/></a:ln></a:rPr>");
  auto b = read_line_child(bare.node());
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->width);
  EXPECT_FALSE(b->fill);
  EXPECT_FALSE(b->dash);

  Snippet none("<a:rPr><a:solidFill/></a:rPr>");
  EXPECT_FALSE(read_line_child(none.node()));
}

TEST(PlainBorderLine, WhatACellBorderCarries) {
  const char* black = "<a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>";
  // A plain line has an explicit noFill or a solid colour, a single or unstated compound type, and
  // a known or unstated preset dash. Partial alpha rules it out, while 100000 does not, in keeping
  // with split_alpha reporting full opacity as none. An alphaMod is not looked at. Dash names are
  // case-sensitive, so "Solid" fails, and custDash fails whatever the fill.
  const std::pair<std::string, bool> cases[] = {
      {std::string("<a:lnL w=\"12700\">") + black + "</a:lnL>", true},
      {"<a:lnL><a:noFill/></a:lnL>", true},
      {"<a:lnL/>", false},
      {"<a:lnL><a:gradFill/></a:lnL>", false},
      {"<a:lnL><a:solidFill/></a:lnL>", false},
      {"<a:lnL><a:solidFill><a:srgbClr val=\"000000\"><a:alpha val=\"50000\"/></a:srgbClr></a:solidFill></a:lnL>",
       false},
      {"<a:lnL><a:solidFill><a:srgbClr val=\"000000\"><a:alpha val=\"100000\"/></a:srgbClr></a:solidFill></a:lnL>",
       true},
      {"<a:lnL><a:solidFill><a:srgbClr val=\"000000\"><a:alphaMod val=\"5\"/></a:srgbClr></a:solidFill></a:lnL>",
       true},
      {std::string("<a:lnL cmpd=\"sng\">") + black + "</a:lnL>", true},
      {std::string("<a:lnL cmpd=\"dbl\">") + black + "</a:lnL>", false},
      {std::string("<a:lnL>") + black + "<a:custDash/></a:lnL>", false},
      {std::string("<a:lnL>") + black + "<a:prstDash val=\"lgDashDotDot\"/></a:lnL>", true},
      {std::string("<a:lnL>") + black + "<a:prstDash/></a:lnL>", true},
      {std::string("<a:lnL>") + black + "<a:prstDash val=\"squiggle\"/></a:lnL>", false},
      {std::string("<a:lnL>") + black + "<a:prstDash val=\"Solid\"/></a:lnL>", false},
  };
  for (const auto& [xml, plain] : cases) {
    Snippet s(xml);
    EXPECT_EQ(is_plain_border_line(s.node()), plain) << xml;
  }
}

}  // namespace
}  // namespace slides::drawingml
