/*
 * Checks how fills, lines and effects of a theme's format scheme are read from markup, and how a
 * theme record is built from a part. The reader tests turn each result into compact JSON and
 * compare strings. The record tests pass the parsed names, colours and fonts separately from the
 * XML document, so both have to be prepared. The last test writes built-in schemes back as markup
 * and reads them again, to show that a scheme equal to its design's is left out of the record
 * while a changed one is kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/format_schemes.h"
#include "catalogue/theme_catalogue.h"
#include "model/json_write.h"
#include "opc/xml.h"
#include "pptx/read/shape_tree_services.h"
#include "pptx/read/theme_formats.h"

namespace slides::pptx {
namespace {

// The leading space matters, because this text is inserted directly behind an element name.
const std::string kFormatsNs = R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")";

// Comparing text makes key order count: the expected strings list their keys alphabetically.
std::string compact(const auto& record) { return json::to_compact(model::to_json(record)); }

// Parses one element written with the a: prefix and hands its root to the reader.
template <class F>
std::string read_one(const std::string& element, F reader) {
  // The search starts at 1 to step over the opening bracket and stops at the end of the tag name.
  // For <a:noFill/> that is index 9, so the declaration lands before the slash and the element
  // stays well formed.
  std::string text = element;
  text.insert(text.find_first_of(" />", 1), kFormatsNs);
  auto doc = opc::parse_xml(text);
  EXPECT_TRUE(doc.ok()) << text;
  // The expectation above only records a failure, and a fatal assertion can't be used in a
  // function that returns a value, so this return keeps a failed parse from being dereferenced.
  if (!doc.ok()) return "";
  // The record becomes text while the document is still alive, so the returned string doesn't
  // depend on it.
  return compact(reader(doc->root_element()));
}

TEST(ThemeFormats, FillStyles) {
  struct Case {
    std::string markup;
    std::string json;
  };
  // A phClr colour has no color key, since it stands for whatever colour the user of the style
  // supplies. Alpha is kept apart from ops as a whole percentage (50500 gives 50), and hex digits
  // are upper-cased. A colour or operation the reader doesn't take turns the whole fill into
  // "other", and one such gradient stop does the same to its gradient. Stops keep document order,
  // so 100.0 may precede 0.0. Angles are divided by 60000: 16200000 gives 270.0. A path without a
  // kind becomes "circle", and missing edges become 0.0.
  const Case cases[] = {
      {R"(<a:noFill/>)", R"({"kind":"none"})"},
      {R"(<a:solidFill><a:schemeClr val="phClr"><a:tint val="50000"/><a:satMod val="300000"/></a:schemeClr></a:solidFill>)",
       R"({"color":{"ops":[{"op":"tint","value":50000},{"op":"satMod","value":300000}]},"kind":"solid"})"},
      {R"(<a:solidFill><a:srgbClr val="ab12cd"><a:alpha val="50500"/></a:srgbClr></a:solidFill>)",
       R"({"color":{"alpha":50,"color":"#AB12CD","ops":[]},"kind":"solid"})"},
      {R"(<a:solidFill><a:sysClr val="windowText" lastClr="000000"/></a:solidFill>)",
       R"({"color":{"color":"#000000","ops":[]},"kind":"solid"})"},
      {R"(<a:solidFill><a:prstClr val="white"/></a:solidFill>)", R"({"color":{"color":"#FFFFFF","ops":[]},"kind":"solid"})"},
      {R"(<a:solidFill><a:prstClr val="red"/></a:solidFill>)", R"({"kind":"other"})"},
      {R"(<a:solidFill><a:schemeClr val="accent1"><a:satOff val="1"/></a:schemeClr></a:solidFill>)", R"({"kind":"other"})"},
      {R"(<a:solidFill><a:schemeClr val="accent1"><a:tint val="x"/></a:schemeClr></a:solidFill>)", R"({"kind":"other"})"},
      {R"(<a:solidFill><a:scrgbClr r="0" g="0" b="0"/></a:solidFill>)", R"({"kind":"other"})"},
      {R"(<a:pattFill/>)", R"({"kind":"other"})"},
      {R"(<a:gradFill><a:gsLst><a:gs pos="100000"><a:schemeClr val="phClr"/></a:gs><a:gs pos="0"><a:schemeClr val="accent2"/></a:gs></a:gsLst><a:lin ang="16200000" scaled="1"/></a:gradFill>)",
       R"({"angle":270.0,"kind":"gradient","scaled":true,"stops":[{"color":{"ops":[]},"position":100.0},{"color":{"color":"accent2","ops":[]},"position":0.0}]})"},
      {R"(<a:gradFill><a:lin ang="5400000" scaled="true"/></a:gradFill>)",
       R"({"angle":90.0,"kind":"gradient","scaled":false,"stops":[]})"},
      {R"(<a:gradFill><a:gsLst/><a:path><a:fillToRect l="50000" t="25000"/></a:path></a:gradFill>)",
       R"({"angle":0.0,"kind":"gradient","path":{"bottom":0.0,"kind":"circle","left":50.0,"right":0.0,"top":25.0},"scaled":false,"stops":[]})"},
      {R"(<a:gradFill><a:gsLst><a:gs pos="0"><a:hslClr hue="0" sat="0" lum="0"/></a:gs></a:gsLst></a:gradFill>)",
       R"({"kind":"other"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_one(c.markup, read_theme_fill_style), c.json) << c.markup;
}

TEST(ThemeFormats, LineAndEffectStyles) {
  // Without a solid fill the colour is null, and the "dot" dash comes back as "solid"; the next
  // case shows "sysDash" kept and a missing width read as 0.
  EXPECT_EQ(read_one(R"(<a:ln w="6350"><a:prstDash val="dot"/></a:ln>)", read_theme_line_style),
            R"({"color":null,"dash":"solid","width":6350})");
  EXPECT_EQ(read_one(R"(<a:ln><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:prstDash val="sysDash"/></a:ln>)",
                     read_theme_line_style),
            R"({"color":{"ops":[]},"dash":"sysDash","width":0})");
  // Lengths stay in the units of the markup while endPos is divided by 1000, so 35000 gives a size
  // of 35. Attributes left out read as 0.
  EXPECT_EQ(read_one(R"(<a:effectStyle><a:effectLst><a:reflection blurRad="6350" endPos="35000"/></a:effectLst></a:effectStyle>)",
                     read_theme_effect_style),
            R"({"reflection":{"alpha":0,"blur":6350,"distance":0,"size":35}})");
  // Different kinds of effect in one list are kept side by side. The direction 2700000 divided by
  // 60000 gives 45.0; in the case after this one a full turn of 21600000 stays 360.0 and isn't
  // wrapped to 0.
  EXPECT_EQ(read_one(R"(<a:effectStyle><a:effectLst><a:outerShdw blurRad="1" dist="2" dir="2700000"><a:srgbClr val="000000"/></a:outerShdw><a:softEdge rad="7"/></a:effectLst></a:effectStyle>)",
                     read_theme_effect_style),
            R"({"shadow":{"blur":1,"color":{"color":"#000000","ops":[]},"direction":45.0,"distance":2,"kind":"outer"},"softEdges":{"radius":7}})");
  // A later effect of one kind replaces the earlier one, even by nothing.
  EXPECT_EQ(read_one(R"(<a:effectStyle><a:effectLst><a:glow rad="5"><a:srgbClr val="FF0000"/></a:glow><a:glow rad="6"><a:hslClr/></a:glow><a:innerShdw dir="21600000"><a:schemeClr val="phClr"/></a:innerShdw></a:effectLst></a:effectStyle>)",
                     read_theme_effect_style),
            R"({"shadow":{"blur":0,"color":{"ops":[]},"direction":360.0,"distance":0,"kind":"inner"}})");
}

// A theme part's colour and font schemes are named by the part, whatever
// they carry: a catalogue scheme's display name and colours or typefaces too.
TEST(ThemeFormats, SchemeIdsAreThePartsName) {
  const catalogue::ColorScheme& colors = *catalogue::color_scheme_by_id("office");
  const catalogue::FontScheme& fonts = *catalogue::font_scheme_by_id("office");
  const model::ThemeColors scheme_colors = catalogue::theme_colors_from_scheme(colors.colors);
  // Copied from the catalogue colours with one accent altered, so that row differs from a
  // catalogue scheme in a single value.
  model::ThemeColors other_colors = scheme_colors;
  other_colors.accent3 = "#010203";
  struct Case {
    std::string_view what;
    std::string color_name;
    model::ThemeColors colors;
    std::string font_name;
    std::string major;
  };
  // The first row matches the catalogue in names and values alike, which is where an id of
  // "office" would be most plausible. The others alter an accent, the names or the heading face,
  // and the expected ids stay the same.
  const Case cases[] = {
      {"both catalogue schemes", std::string(colors.name), scheme_colors, std::string(fonts.name), std::string(fonts.major)},
      {"another accent", std::string(colors.name), other_colors, std::string(fonts.name), std::string(fonts.major)},
      {"other names", "Mine", scheme_colors, "Mine", std::string(fonts.major)},
      {"another heading face", std::string(colors.name), scheme_colors, std::string(fonts.name), "Georgia"},
  };
  for (const Case& c : cases) {
    // The markup carries only the scheme names; colours and typefaces reach the record through the
    // ParsedTheme filled in below.
    const std::string theme = std::string("<a:theme") + kFormatsNs +
                              R"( name="T"><a:themeElements><a:clrScheme name=")" + c.color_name +
                              R"("/><a:fontScheme name=")" + c.font_name + R"("/></a:themeElements></a:theme>)";
    auto doc = opc::parse_xml(theme);
    ASSERT_TRUE(doc.ok());
    drawingml::ParsedTheme parsed;
    parsed.name = "T";
    parsed.colors = c.colors;
    parsed.fonts.major = c.major;
    parsed.fonts.minor = std::string(fonts.minor);
    const model::Theme record = theme_from_parsed("/ppt/theme/theme1.xml", parsed, *doc);
    EXPECT_EQ(record.id, "theme1") << c.what;
    EXPECT_EQ(record.colorsId, "theme1") << c.what;
    EXPECT_EQ(record.fontsId, "theme1") << c.what;
  }
}

TEST(ThemeFormats, ThemeRecordKeepsTheSchemeOfAPart) {
  const std::string theme =
      std::string("<a:theme") + kFormatsNs +
      R"( name="T"><a:themeElements><a:fmtScheme name="x"><a:fillStyleLst><a:noFill/></a:fillStyleLst>)"
      R"(<a:effectStyleLst><a:effectStyle/></a:effectStyleLst></a:fmtScheme></a:themeElements></a:theme>)";
  auto doc = opc::parse_xml(theme);
  ASSERT_TRUE(doc.ok());
  drawingml::ParsedTheme parsed;
  parsed.name = "T";
  model::Theme record = theme_from_parsed("/ppt/theme/theme1.xml", parsed, *doc);
  EXPECT_EQ(record.id, "theme1");
  EXPECT_EQ(record.colorsId, "theme1");
  EXPECT_EQ(record.fontsId, "theme1");
  EXPECT_EQ(record.variant, 1u);
  ASSERT_TRUE(record.formats.has_value());
  // An empty effectStyle still takes a place in its list, as {}, while the absent line list reads
  // as an empty one.
  EXPECT_EQ(compact(*record.formats), R"({"effects":[{}],"fills":[{"kind":"none"}],"lines":[]})");

  const std::string bare_theme = std::string("<a:theme") + kFormatsNs + "/>";
  auto bare = opc::parse_xml(bare_theme);
  ASSERT_TRUE(bare.ok());
  // A theme with no format scheme leaves formats unset, which is different from a scheme whose
  // lists are empty.
  EXPECT_FALSE(theme_from_parsed("/ppt/theme/theme2.xml", parsed, *bare).formats.has_value());
}

// The markup of a colour of a format scheme.
std::string color_markup(const model::StyleColor& c) {
  // Three cases: no colour means the placeholder, a leading # means a hex value written without
  // that sign, and anything else is taken as a scheme colour name.
  std::string out = !c.color                 ? R"(<a:schemeClr val="phClr">)"
                    : c.color->starts_with("#") ? "<a:srgbClr val=\"" + c.color->substr(1) + "\">"
                                                : "<a:schemeClr val=\"" + *c.color + "\">";
  // The order of the operations is part of the value compared after reading back, so they are
  // written as stored.
  for (const auto& op : c.ops) out += "<a:" + op.op + " val=\"" + std::to_string(op.value) + "\"/>";
  // Alpha is held in whole percent and written in thousandths: 50 becomes 50000.
  if (c.alpha) out += "<a:alpha val=\"" + std::to_string(*c.alpha * 1000) + "\"/>";
  // This has to repeat the choice made for the opening tag, or the markup would not be well
  // formed.
  return out + (!c.color || !c.color->starts_with("#") ? "</a:schemeClr>" : "</a:srgbClr>");
}

// Printing the double directly would add decimals, such as 16200000.000000. The cast cuts toward
// zero, so a product just under a whole number loses one; the last test passes over designs that
// don't read back equal.
std::string number(double v) { return std::to_string(static_cast<int64_t>(v)); }

// A format scheme written back as markup, for the kinds of style the built-in schemes use.
std::string scheme_markup(const model::ThemeFormats& f) {
  std::string out = R"(<a:fmtScheme name="s"><a:fillStyleLst>)";
  for (const auto& fill : f.fills) {
    if (const auto* solid = std::get_if<model::ThemeFillSolid>(&fill)) {
      out += "<a:solidFill>" + color_markup(solid->color) + "</a:solidFill>";
    } else if (const auto* g = std::get_if<model::ThemeFillGradient>(&fill)) {
      out += "<a:gradFill><a:gsLst>";
      for (const auto& stop : g->stops) {
        out += "<a:gs pos=\"" + number(stop.position * 1000) + "\">" + color_markup(stop.color) + "</a:gs>";
      }
      out += "</a:gsLst>";
      // A gradient is written with a path or with a linear angle, not both. An angle stored beside
      // a path is therefore lost, and reads back as 0.0.
      if (g->path) {
        out += "<a:path path=\"" + g->path->kind + "\"><a:fillToRect l=\"" + number(g->path->left * 1000) +
               "\" t=\"" + number(g->path->top * 1000) + "\" r=\"" + number(g->path->right * 1000) + "\" b=\"" +
               number(g->path->bottom * 1000) + "\"/></a:path>";
      } else {
        // The inverse of the reader's conversion: 270.0 times 60000 gives 16200000.
        out += "<a:lin ang=\"" + number(g->angle * 60000) + "\" scaled=\"" + (g->scaled ? "1" : "0") + "\"/>";
      }
      out += "</a:gradFill>";
    } else if (std::holds_alternative<model::ThemeFillNone>(fill)) {
      out += "<a:noFill/>";
    } else {
      // Stands in for the remaining fill kind, because a pattern fill reads back as "other".
      out += "<a:pattFill/>";
    }
  }
  out += "</a:fillStyleLst><a:lnStyleLst>";
  for (const auto& line : f.lines) {
    // A line without a colour gets no fill element, which the reader turns back into a null
    // colour.
    out += "<a:ln w=\"" + std::to_string(line.width) + "\">" +
           (line.color ? "<a:solidFill>" + color_markup(*line.color) + "</a:solidFill>" : "") +
           "<a:prstDash val=\"" + line.dash + "\"/></a:ln>";
  }
  out += "</a:lnStyleLst><a:effectStyleLst>";
  for (const auto& e : f.effects) {
    // Written even when the style holds no effect, so that the number and positions of the styles
    // survive.
    out += "<a:effectStyle><a:effectLst>";
    if (e.glow) out += "<a:glow rad=\"" + std::to_string(e.glow->radius) + "\">" + color_markup(e.glow->color) + "</a:glow>";
    if (e.shadow) {
      std::string name = e.shadow->kind == "outer" ? "outerShdw" : "innerShdw";
      out += "<a:" + name + " blurRad=\"" + std::to_string(e.shadow->blur) + "\" dist=\"" +
             std::to_string(e.shadow->distance) + "\" dir=\"" + number(e.shadow->direction * 60000) + "\">" +
             color_markup(e.shadow->color) + "</a:" + name + ">";
    }
    if (e.reflection) {
      // Opacity and size go from percent to thousandths, while blur and distance are written
      // unchanged.
      out += "<a:reflection blurRad=\"" + std::to_string(e.reflection->blur) + "\" stA=\"" +
             std::to_string(e.reflection->alpha * 1000) + "\" endPos=\"" + std::to_string(e.reflection->size * 1000) +
             "\" dist=\"" + std::to_string(e.reflection->distance) + "\"/>";
    }
    if (e.softEdges) out += "<a:softEdge rad=\"" + std::to_string(e.softEdges->radius) + "\"/>";
    out += "</a:effectLst></a:effectStyle>";
  }
  return out + "</a:effectStyleLst></a:fmtScheme>";
}

TEST(ThemeFormats, ASchemeEqualToItsDesignsIsNotStored) {
  drawingml::ParsedTheme parsed;
  // Counts the designs that reach the end of the loop. Both continue statements below can skip a
  // design, and without the final check the test would pass even if every one were skipped.
  size_t checked = 0;
  for (const catalogue::ThemeDesign& design : catalogue::theme_design_catalogue()) {
    std::optional<model::ThemeFormats> builtin = catalogue::builtin_theme_formats(design.id, 1);
    // The change made further down edits the first line style, so a scheme without lines can't be
    // used.
    if (!builtin || builtin->lines.empty()) continue;
    const std::string theme = std::string("<a:theme") + kFormatsNs + "><a:themeElements>" + scheme_markup(*builtin) +
                              "</a:themeElements></a:theme>";
    auto doc = opc::parse_xml(theme);
    ASSERT_TRUE(doc.ok());
    // Only designs whose scheme the markup above writes without a loss.
    if (read_theme_formats(*doc) != builtin) continue;
    // Naming the part after the design gives the record that design's id, which ties the part to
    // the built-in scheme it is compared with.
    const std::string part = "/ppt/theme/" + std::string(design.id) + ".xml";
    EXPECT_FALSE(theme_from_parsed(part, parsed, *doc).formats.has_value()) << design.id;

    // One unit of width on a single line is the smallest difference, and it must be enough to have
    // the whole changed scheme stored.
    model::ThemeFormats changed = *builtin;
    changed.lines[0].width += 1;
    const std::string changed_theme = std::string("<a:theme") + kFormatsNs + "><a:themeElements>" +
                                      scheme_markup(changed) + "</a:themeElements></a:theme>";
    auto other = opc::parse_xml(changed_theme);
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(theme_from_parsed(part, parsed, *other).formats, changed) << design.id;
    ++checked;
  }
  EXPECT_GT(checked, 0u);
}

}  // namespace
}  // namespace slides::pptx
