// Theme-wide edits and outline edits on small decks built here, each saved and
// opened again: the reopened deck must be the deck the session showed. The
// decks hold what the corpus lacks: two masters on two theme parts with other
// colours, fonts and colour maps; shapes of layouts and masters in theme
// colours; text boxes whose font comes from the presentation's default text
// style; text outlines inherited from a master and with a compound line;
// elements pasted onto a slide of a master on another theme.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "catalogue/color_maps.h"
#include "catalogue/format_schemes.h"
#include "catalogue/theme_layouts.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "support/media_bytes.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using pptx::testing::kNs;
using pptx::testing::rels;
using roundtrip::expect_save_keeps_deck;
using roundtrip::ok;
using roundtrip::take;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::saved_package;
using roundtrip::session_of;

// ---- deck parts ------------------------------------------------------------

std::string theme_part(std::string_view name, const std::vector<std::string>& colors, std::string_view major,
                       std::string_view minor) {
  static const char* const kSlots[] = {"dk1",     "lt1",     "dk2",     "lt2",     "accent1", "accent2",
                                       "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
  std::string scheme;
  for (size_t i = 0; i < 12; ++i) {
    scheme += "<a:" + std::string(kSlots[i]) + "><a:srgbClr val=\"" + colors[i] + "\"/></a:" + kSlots[i] + ">";
  }
  std::string out = pptx::testing::theme_xml(name);
  const size_t from = out.find("<a:dk1>");
  out.replace(from, out.find("</a:clrScheme>") - from, scheme);
  const auto set_font = [&out](std::string_view collection, std::string_view face) {
    const size_t at = out.find("<a:latin typeface=\"", out.find(collection));
    const size_t start = at + 19;
    out.replace(start, out.find('"', start) - start, face);
  };
  set_font("<a:majorFont>", major);
  set_font("<a:minorFont>", minor);
  // The third effect style glows in the placeholder colour.
  const std::string plain = "<a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst>";
  out.replace(out.find(plain), plain.size(),
              R"(<a:effectStyle><a:effectLst><a:glow rad="63500"><a:schemeClr val="phClr"/></a:glow></a:effectLst></a:effectStyle></a:effectStyleLst>)");
  return out;
}

const std::vector<std::string> kFirstColors = {"000000", "FFFFFF", "44546A", "E7E6E6", "4472C4", "ED7D31",
                                               "A5A5A5", "FFC000", "5B9BD5", "70AD47", "0563C1", "954F72"};
const std::vector<std::string> kSecondColors = {"101010", "F0F0F0", "203040", "D0D0C0", "C82323", "23C823",
                                                "2323C8", "888800", "008888", "880088", "0000EE", "551A8B"};

const std::string kDarkMap =
    R"(<p:clrMap bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>)";

std::string box(int x, int y) {
  return "<a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\"/><a:ext cx=\"3000000\" cy=\"500000\"/></a:xfrm>";
}

std::string paragraph(std::string_view text, std::string_view run_props = "") {
  return "<a:p><a:r><a:rPr lang=\"en-US\">" + std::string(run_props) + "</a:rPr><a:t>" + std::string(text) +
         "</a:t></a:r></a:p>";
}

// A shape filled with a scheme colour, with a line of its own after the fill.
std::string filled_shape(int id, std::string_view scheme, std::string_view line = "", std::string_view text = "") {
  return pptx::testing::placeholder_sp(
      std::to_string(id), "", text.empty() ? "" : paragraph(text),
      "<p:spPr>" + box(0, 100000 * id) + R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val=")" +
          std::string(scheme) + "\"/></a:solidFill>" + std::string(line) + "</p:spPr>");
}

std::string text_box(int id, std::string_view text, std::string_view run_props = "") {
  return pptx::testing::placeholder_sp(std::to_string(id), "", paragraph(text, run_props),
                                       "<p:spPr>" + box(100000, 600000 * id) + "</p:spPr>");
}

const std::string kMasterTitleBody =
    pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:p><a:endParaRPr/></a:p>",
                                  "<p:spPr>" + box(838200, 365125) + "</p:spPr>") +
    pptx::testing::placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "<a:p><a:endParaRPr/></a:p>",
                                  "<p:spPr>" + box(838200, 1825625) + "</p:spPr>");

// Text styles whose fonts and colours name the theme's.
std::string text_styles(std::string_view title_extra = "") {
  const auto level = [](std::string_view size, std::string_view font, std::string_view extra) {
    return "<a:lvl1pPr><a:defRPr sz=\"" + std::string(size) + "\">" + std::string(extra) +
           "<a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill><a:latin typeface=\"" + std::string(font) +
           "\"/></a:defRPr></a:lvl1pPr>";
  };
  return "<p:txStyles><p:titleStyle>" + level("4400", "+mj-lt", title_extra) + "</p:titleStyle><p:bodyStyle>" +
         level("2800", "+mn-lt", "") + "</p:bodyStyle><p:otherStyle>" + level("1800", "+mn-lt", "") +
         "</p:otherStyle></p:txStyles>";
}

std::string master_part(std::string_view tree, std::string_view map = pptx::testing::kClrMap,
                        std::string_view title_extra = "") {
  std::string out = pptx::testing::master_xml(std::string(kMasterTitleBody) + std::string(tree));
  const size_t map_at = out.find("<p:clrMap ");
  out.replace(map_at, out.find("/>", map_at) + 2 - map_at, map);
  const size_t styles_at = out.find("<p:txStyles>");
  out.replace(styles_at, out.find("</p:txStyles>") + 13 - styles_at, text_styles(title_extra));
  return out;
}

std::string layout_part(std::string_view name, std::string_view tree) {
  return pptx::testing::layout_xml(
      name, pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:p><a:endParaRPr/></a:p>") +
                pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", "<a:p><a:endParaRPr/></a:p>") +
                std::string(tree));
}

// A shape that takes its fill, outline, effects and font from the theme
// through style references.
std::string styled_shape(int id) {
  return pptx::testing::placeholder_sp(
      std::to_string(id), "", paragraph("Styled"),
      "<p:spPr>" + box(5000000, 100000) + R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>)"
      R"(<p:style><a:lnRef idx="2"><a:schemeClr val="accent2"><a:shade val="50000"/></a:schemeClr></a:lnRef>)"
      R"(<a:fillRef idx="3"><a:schemeClr val="accent2"/></a:fillRef><a:effectRef idx="3"><a:schemeClr val="accent2"/></a:effectRef>)"
      R"(<a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style>)");
}

std::string slide_part(std::string_view title, std::string_view tree = "") {
  return pptx::testing::slide_xml(
      pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", paragraph(title)) +
      pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", paragraph("Body text")) + text_box(4, "A text box") +
      filled_shape(5, "bg2", "", "In a shape") + styled_shape(6) + std::string(tree));
}

// One master on its own theme with a layout and a slide on it: its shapes and
// its layout's are filled with theme colours, and its slide holds a title, a
// body, a text box and a shape filled bg2.
DeckFixture one_theme_deck() {
  DeckFixture fixture;
  fixture.parts["/ppt/theme/theme1.xml"] = theme_part("First", kFirstColors, "Calibri Light", "Calibri");
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] = master_part(filled_shape(9, "accent1"));
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      layout_part("First layout", filled_shape(7, "tx2", "", "layout text") +
                                      text_box(8, "layout box", R"(<a:latin typeface="+mn-lt"/>)"));
  fixture.parts["/ppt/slides/slide1.xml"] = slide_part("First title");
  return fixture;
}

// The deck above with a second master on a theme part of its own (other
// colours, fonts and a dark colour map), its layout and a slide on it.
DeckFixture two_theme_deck() {
  DeckFixture fixture = one_theme_deck();
  fixture.replace("/ppt/presentation.xml", "</p:sldMasterIdLst>",
                  R"(<p:sldMasterId id="2147483660" r:id="rId7"/></p:sldMasterIdLst>)");
  fixture.replace("/ppt/presentation.xml", "</p:sldIdLst>", R"(<p:sldId id="257" r:id="rId8"/></p:sldIdLst>)");
  fixture.add_rels("/ppt/_rels/presentation.xml.rels",
                   {{"rId7", "slideMaster", "slideMasters/slideMaster2.xml"}, {"rId8", "slide", "slides/slide2.xml"}});
  fixture.parts["/ppt/theme/theme2.xml"] = theme_part("Second", kSecondColors, "Georgia", "Verdana");
  fixture.parts["/ppt/slideMasters/slideMaster2.xml"] = master_part(filled_shape(9, "accent1"), kDarkMap);
  fixture.parts["/ppt/slideMasters/_rels/slideMaster2.xml.rels"] =
      rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout2.xml"}, {"rId2", "theme", "../theme/theme2.xml"}});
  fixture.parts["/ppt/slideLayouts/slideLayout2.xml"] = layout_part("Second layout", filled_shape(7, "accent1"));
  fixture.parts["/ppt/slideLayouts/_rels/slideLayout2.xml.rels"] =
      rels({{"rId1", "slideMaster", "../slideMasters/slideMaster2.xml"}});
  fixture.parts["/ppt/slides/slide2.xml"] = slide_part("Second title");
  fixture.parts["/ppt/slides/_rels/slide2.xml.rels"] =
      rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout2.xml"}});
  return fixture;
}

// Masters each on a theme part of their own: master n (of the master list)
// follows the theme part numbered `theme_of[n - 1]`, the presentation's theme
// relationship names theme1.xml, and the presentation's relationships list the
// masters in the order `listed` gives. Each master has a layout and a slide;
// theme 3 is green and set in Century Gothic.
DeckFixture several_masters_deck(const std::vector<int>& theme_of, const std::vector<int>& listed) {
  const std::vector<std::string> green = {"000000", "FFFFFF", "3E3D2D", "CAF278", "94C954", "A3B2C1",
                                          "A5A5A5", "F7C200", "5B9BD5", "70AD47", "E68200", "FFA94A"};
  DeckFixture fixture;
  std::string masters;
  std::string slides;
  std::vector<pptx::testing::Rel> relationships;
  for (int n : listed) {
    relationships.push_back({"rId" + std::to_string(n), "slideMaster", "slideMasters/slideMaster" + std::to_string(n) + ".xml"});
  }
  for (size_t i = 0; i < theme_of.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string theme = std::to_string(theme_of[i]);
    masters += "<p:sldMasterId id=\"" + std::to_string(2147483648 + 100 * (i + 1)) + "\" r:id=\"rId" + n + "\"/>";
    slides += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"rId1" + n + "\"/>";
    relationships.push_back({"rId1" + n, "slide", "slides/slide" + n + ".xml"});
    fixture.parts["/ppt/theme/theme" + n + ".xml"] =
        i == 0   ? theme_part("First", kFirstColors, "Calibri Light", "Calibri")
        : i == 2 ? theme_part("Austin", green, "Century Gothic", "Century Gothic")
                 : theme_part("Other " + n, kSecondColors, "Georgia", "Verdana");
    fixture.parts["/ppt/slideMasters/slideMaster" + n + ".xml"] = master_part(filled_shape(9, "accent1"));
    fixture.parts["/ppt/slideMasters/_rels/slideMaster" + n + ".xml.rels"] =
        rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout" + n + ".xml"},
              {"rId2", "theme", "../theme/theme" + theme + ".xml"}});
    fixture.parts["/ppt/slideLayouts/slideLayout" + n + ".xml"] = layout_part("Layout " + n, "");
    fixture.parts["/ppt/slideLayouts/_rels/slideLayout" + n + ".xml.rels"] =
        rels({{"rId1", "slideMaster", "../slideMasters/slideMaster" + n + ".xml"}});
    fixture.parts["/ppt/slides/slide" + n + ".xml"] = slide_part("Title " + n);
    fixture.parts["/ppt/slides/_rels/slide" + n + ".xml.rels"] =
        rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout" + n + ".xml"}});
  }
  relationships.push_back({"rId200", "theme", "theme/theme1.xml"});
  fixture.parts["/ppt/presentation.xml"] = pptx::testing::presentation_xml(slides);
  fixture.replace("/ppt/presentation.xml", R"(<p:sldMasterId id="2147483648" r:id="rId1"/>)", masters);
  fixture.parts["/ppt/_rels/presentation.xml.rels"] = rels(relationships);
  return fixture;
}

// A table style that takes its background, borders and fills from the theme's
// format scheme (fillRef, lnRef, effectRef), and its header fill from a tinted
// theme colour.
const std::string kThemedTableStyles =
    R"(<a:tblStyleLst xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" def="{3C2FFA5D-87B4-456A-9821-1D502468CF0F}">)"
    R"(<a:tblStyle styleId="{3C2FFA5D-87B4-456A-9821-1D502468CF0F}" styleName="Themed Style 1 - Accent 1">)"
    R"(<a:tblBg><a:fillRef idx="2"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="3"><a:schemeClr val="accent1"/></a:effectRef></a:tblBg>)"
    R"(<a:wholeTbl><a:tcTxStyle><a:fontRef idx="minor"/><a:schemeClr val="dk1"/></a:tcTxStyle><a:tcStyle><a:tcBdr>)"
    R"(<a:left><a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef></a:left><a:right><a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef></a:right>)"
    R"(<a:insideH><a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef></a:insideH></a:tcBdr><a:fill><a:noFill/></a:fill></a:tcStyle></a:wholeTbl>)"
    R"(<a:band1H><a:tcStyle><a:tcBdr/><a:fill><a:solidFill><a:schemeClr val="accent1"><a:tint val="40000"/></a:schemeClr></a:solidFill></a:fill></a:tcStyle></a:band1H>)"
    R"(<a:firstRow><a:tcTxStyle b="on"/><a:tcStyle><a:tcBdr><a:bottom><a:lnRef idx="2"><a:schemeClr val="accent1"/></a:lnRef></a:bottom></a:tcBdr>)"
    R"(<a:fillRef idx="3"><a:schemeClr val="accent1"/></a:fillRef></a:tcStyle></a:firstRow></a:tblStyle></a:tblStyleLst>)";

std::string themed_table(int id) {
  std::string rows;
  for (int r = 0; r < 3; ++r) {
    rows += R"(<a:tr h="370840">)";
    for (int c = 0; c < 2; ++c) {
      rows += R"(<a:tc><a:txBody><a:bodyPr/><a:lstStyle/>)" + paragraph("cell") + "</a:txBody><a:tcPr/></a:tc>";
    }
    rows += "</a:tr>";
  }
  return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=")" + std::to_string(id) +
         R"(" name="Table"/><p:cNvGraphicFramePr><a:graphicFrameLocks noGrp="1"/></p:cNvGraphicFramePr><p:nvPr/></p:nvGraphicFramePr>)"
         R"(<p:xfrm><a:off x="300000" y="3000000"/><a:ext cx="4000000" cy="1112520"/></p:xfrm><a:graphic>)"
         R"(<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblPr firstRow="1" bandRow="1">)"
         R"(<a:tableStyleId>{3C2FFA5D-87B4-456A-9821-1D502468CF0F}</a:tableStyleId></a:tblPr><a:tblGrid><a:gridCol w="2000000"/>)"
         R"(<a:gridCol w="2000000"/></a:tblGrid>)" +
         rows + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

// The one-theme deck whose looks come from the theme in every way a design
// change moves: its layout, "Title Slide", takes its background from the
// theme's background fills (bgRef), its slide holds a table whose style takes
// its borders, fills and background from the theme's format scheme, and its
// styled shape glows in the theme's third effect style.
DeckFixture theme_looks_deck() {
  DeckFixture fixture = one_theme_deck();
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = layout_part("Title Slide", filled_shape(7, "tx2"));
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"(<p:cSld name="Title Slide">)",
                  R"(<p:cSld name="Title Slide"><p:bg><p:bgRef idx="1002"><a:schemeClr val="bg2"/></p:bgRef></p:bg>)");
  fixture.parts["/ppt/slides/slide1.xml"] = slide_part("First title", themed_table(20));
  fixture.parts["/ppt/tableStyles.xml"] = kThemedTableStyles;
  fixture.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId9", "tableStyles", "tableStyles.xml"}});
  return fixture;
}

// The one-theme deck whose layout title is a rounded box filled with a tinted
// theme colour, which the slide's title, stating no fill or geometry, shows.
DeckFixture filled_layout_title_deck() {
  DeckFixture fixture = one_theme_deck();
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"(<p:ph type="title"/></p:nvPr></p:nvSpPr><p:spPr/>)",
                  R"(<p:ph type="title"/></p:nvPr></p:nvSpPr><p:spPr><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom>)"
                  R"(<a:solidFill><a:schemeClr val="accent1"><a:lumMod val="20000"/><a:lumOff val="80000"/></a:schemeClr></a:solidFill></p:spPr>)");
  return fixture;
}

// The deck above whose layout is "Title Slide", which a design of the built-in
// Office layouts replaces by one of its own, passing on no fill or geometry;
// with `own_fill`, the slide's title states a fill of its own.
DeckFixture replaced_filled_layout_title_deck(bool own_fill) {
  DeckFixture fixture = filled_layout_title_deck();
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"(<p:cSld name="First layout">)",
                  R"(<p:cSld name="Title Slide">)");
  if (own_fill) {
    fixture.replace("/ppt/slides/slide1.xml", R"(<p:ph type="title"/></p:nvPr></p:nvSpPr><p:spPr/>)",
                    R"(<p:ph type="title"/></p:nvPr></p:nvSpPr><p:spPr><a:solidFill><a:srgbClr val="C00000"/></a:solidFill></p:spPr>)");
  }
  return fixture;
}

const std::string kDarkOverride =
    R"(<a:overrideClrMapping bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>)";

// The one-theme deck whose master has no title placeholder and whose layout,
// "Blank", has one and the dark colour map; its slide states that map too (a
// read leaves it out) and its title a box of its own. A design of the
// built-in Office layouts puts the slide on its own "Blank", where the title
// binds to nothing and takes the master's title style, tx1, through the
// slide's map.
DeckFixture dark_blank_layout_deck() {
  DeckFixture fixture = one_theme_deck();
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", R"(<p:ph type="title"/>)", R"(<p:ph type="dt" idx="10"/>)");
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"(<p:cSld name="First layout">)", R"(<p:cSld name="Blank">)");
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", "<a:masterClrMapping/>", kDarkOverride);
  fixture.replace("/ppt/slides/slide1.xml", R"(<p:ph type="title"/></p:nvPr></p:nvSpPr><p:spPr/>)",
                  R"(<p:ph type="title"/></p:nvPr></p:nvSpPr><p:spPr>)" + box(838200, 365125) + "</p:spPr>");
  fixture.replace("/ppt/slides/slide1.xml", "<a:masterClrMapping/>", kDarkOverride);
  return fixture;
}

// The one-theme deck whose presentation's default text style names a font:
// "+mn-lt" (the theme's body font) or a font by name.
DeckFixture default_text_style_deck(std::string_view face) {
  DeckFixture fixture = one_theme_deck();
  fixture.replace("/ppt/presentation.xml", "</p:presentation>",
                  R"(<p:defaultTextStyle><a:lvl1pPr><a:defRPr sz="1800"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill><a:latin typeface=")" +
                      std::string(face) + R"("/></a:defRPr></a:lvl1pPr></p:defaultTextStyle></p:presentation>)");
  return fixture;
}

const std::string kDoubleLine = R"(<a:ln w="3175" cmpd="dbl" cap="rnd"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:prstDash val="dash"/><a:round/></a:ln>)";

// A master whose title style gives titles an outline without colour, a slide
// title that inherits it, a text box outlined with a double line and a shape
// with a double outline.
DeckFixture outline_deck() {
  DeckFixture fixture = one_theme_deck();
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] =
      master_part("", pptx::testing::kClrMap, R"(<a:ln w="3175"><a:noFill/></a:ln>)");
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", paragraph("Title")) +
      text_box(4, "Outlined", kDoubleLine) + filled_shape(5, "accent1", kDoubleLine));
  return fixture;
}

// A shape filled and outlined in darkened accent colours through its style
// references, whose text takes the text colour and the theme's minor font.
std::string linked_shape(int id) {
  return pptx::testing::placeholder_sp(
      std::to_string(id), "",
      paragraph("Linked", R"(<a:solidFill><a:schemeClr val="tx1"/></a:solidFill><a:latin typeface="+mn-lt"/>)"),
      "<p:spPr>" + box(0, 3000000) + R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>)"
      R"(<p:style><a:lnRef idx="1"><a:schemeClr val="accent2"><a:lumMod val="75000"/></a:schemeClr></a:lnRef>)"
      R"(<a:fillRef idx="1"><a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor">)"
      R"(<a:schemeClr val="lt1"/></a:fontRef></p:style>)");
}

// A shape filled, outlined, glowing, shadowed and overlaid in theme colours of
// its own (no style references).
std::string effect_shape(int id) {
  return pptx::testing::placeholder_sp(
      std::to_string(id), "", paragraph("Effects"),
      "<p:spPr>" + box(6000000, 200000 * id) + R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom>)"
      R"(<a:solidFill><a:schemeClr val="accent1"/></a:solidFill>)"
      R"(<a:ln w="12700"><a:solidFill><a:schemeClr val="accent2"><a:lumMod val="75000"/></a:schemeClr></a:solidFill></a:ln>)"
      R"(<a:effectLst><a:fillOverlay blend="mult"><a:solidFill><a:schemeClr val="accent5"/></a:solidFill></a:fillOverlay>)"
      R"(<a:glow rad="63500"><a:schemeClr val="accent3"><a:alpha val="40000"/></a:schemeClr></a:glow>)"
      R"(<a:outerShdw blurRad="40000" dist="20000" dir="5400000" rotWithShape="0"><a:schemeClr val="accent4"/></a:outerShdw>)"
      R"(</a:effectLst></p:spPr>)");
}

// A picture recoloured in two tones, the first a theme colour.
std::string duotone_picture(int id) {
  return "<p:pic><p:nvPicPr><p:cNvPr id=\"" + std::to_string(id) +
         R"(" name="Picture"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed="rId7"><a:duotone>)"
         R"(<a:schemeClr val="accent1"><a:shade val="45000"/></a:schemeClr><a:srgbClr val="FFFFFF"/></a:duotone></a:blip>)"
         R"(<a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>)" +
         box(300000, 4000000) + R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>)";
}

// The one-theme deck with the looks a theme-wide edit moves on every level:
// shapes of the master, the layout and the slide with fill, outline, glow,
// shadow and fill overlay in theme colours of their own; a layout body whose
// list style names the theme's heading font and a theme colour for its first
// two levels, which the slide's body uses; a text box of the heading font; a
// slide background of a theme colour and a layout background of a gradient of
// theme colours; a picture recoloured in a theme colour.
DeckFixture theme_classes_deck() {
  DeckFixture fixture = one_theme_deck();
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "</p:spTree>", effect_shape(11) + "</p:spTree>");
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", "</p:spTree>", effect_shape(12) + "</p:spTree>");
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml",
                  R"(<p:ph idx="1"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>)",
                  R"(<p:ph idx="1"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle>)"
                  R"(<a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="accent2"/></a:solidFill><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr>)"
                  R"(<a:lvl2pPr><a:defRPr><a:solidFill><a:schemeClr val="accent3"/></a:solidFill><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl2pPr></a:lstStyle>)");
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"(<p:cSld name="First layout">)",
                  R"(<p:cSld name="First layout"><p:bg><p:bgPr><a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="accent1"/></a:gs>)"
                  R"(<a:gs pos="100000"><a:schemeClr val="accent2"><a:lumMod val="50000"/></a:schemeClr></a:gs></a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill><a:effectLst/></p:bgPr></p:bg>)");
  std::string slide = slide_part("First title", effect_shape(21) + text_box(22, "Heading font", R"(<a:latin typeface="+mj-lt"/>)") +
                                                    duotone_picture(23));
  const std::string body = paragraph("Body text");
  slide.replace(slide.find(body), body.size(),
                body + R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>Second level</a:t></a:r></a:p>)");
  fixture.parts["/ppt/slides/slide1.xml"] = slide;
  fixture.replace("/ppt/slides/slide1.xml", "<p:cSld>",
                  R"(<p:cSld><p:bg><p:bgPr><a:solidFill><a:schemeClr val="accent6"/></a:solidFill><a:effectLst/></p:bgPr></p:bg>)");
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId7", "image", "../media/image1.png"}});
  fixture.parts["/ppt/media/image1.png"] = slides::testing::png_bytes(4, 4);
  return fixture;
}

// A theme whose heading and body fonts are one, and a text box whose runs
// name the body font and the heading font: both are the text's typeface.
DeckFixture one_font_deck() {
  DeckFixture fixture = one_theme_deck();
  fixture.parts["/ppt/theme/theme1.xml"] = theme_part("First", kFirstColors, "Calibri", "Calibri");
  const std::string runs = R"(<a:p><a:r><a:rPr lang="en-US"><a:latin typeface="+mn-lt"/></a:rPr><a:t>Body font </a:t></a:r>)"
                           R"(<a:r><a:rPr lang="en-US"><a:latin typeface="+mj-lt"/></a:rPr><a:t>heading font</a:t></a:r></a:p>)";
  fixture.parts["/ppt/slides/slide1.xml"] = slide_part(
      "First title", pptx::testing::placeholder_sp("21", "", runs, "<p:spPr>" + box(100000, 5000000) + "</p:spPr>"));
  return fixture;
}

// A layout whose background is a picture: the colour under it is bg1's.
DeckFixture picture_background_deck() {
  DeckFixture fixture = one_theme_deck();
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"(<p:cSld name="First layout">)",
                  R"(<p:cSld name="First layout"><p:bg><p:bgPr><a:blipFill><a:blip r:embed="rId9"/><a:stretch><a:fillRect/></a:stretch></a:blipFill><a:effectLst/></p:bgPr></p:bg>)");
  fixture.add_rels("/ppt/slideLayouts/_rels/slideLayout1.xml.rels", {{"rId9", "image", "../media/image1.png"}});
  fixture.parts["/ppt/media/image1.png"] = slides::testing::png_bytes(4, 4);
  return fixture;
}

// ---- sessions --------------------------------------------------------------

struct Edit {
  std::string op;
  std::string params;
};

const Edit kThemeEdits[] = {
    {"theme_fonts", R"({"fontsId":"arial"})"},
    {"theme_colors", R"({"colorsId":"blue"})"},
    {"fonts_replace", R"({"from":"Calibri","to":"Tahoma"})"},
    {"fonts_replace", R"({"from":"Verdana","to":"Tahoma"})"},
    {"theme_apply", R"({"themeId":"dark-gradient"})"},
    {"theme_apply", R"({"themeId":"office-theme"})"},
    {"theme_apply", R"({"themeId":"berlin"})"},
    {"theme_apply", R"({"themeId":"dune"})"},
    {"theme_apply", R"({"themeId":"archway"})"},
};

// Every theme-wide edit, on each deck: what the session shows is what the
// saved deck reads back, the shapes of layouts and masters and the text boxes
// of the second master included.
TEST(ThemeEditsSave, TheSavedDeckIsTheDeckShown) {
  const std::pair<std::string, DeckFixture> decks[] = {
      {"one theme", one_theme_deck()},
      {"two themes", two_theme_deck()},
      {"default text font by name", default_text_style_deck("Calibri")},
      {"default text font of the theme", default_text_style_deck("+mn-lt")},
      {"looks from the theme", theme_looks_deck()},
      {"layout title filled", filled_layout_title_deck()},
      {"theme colours and fonts on every level", theme_classes_deck()},
      {"one font for headings and body", one_font_deck()},
      {"a layout's picture background", picture_background_deck()},
  };
  for (const auto& [name, fixture] : decks) {
    for (const Edit& edit : kThemeEdits) {
      const std::string trail = name + ": " + edit.op + " " + edit.params;
      Session session = session_of(fixture);
      take(session, edit.op, edit.params);
      expect_save_keeps_deck(session, trail);
    }
  }
}

// Runs naming the heading font of a theme whose fonts were one part from the
// body text when the fonts part and keep naming the heading font through a
// save: the reopened deck's runs are apart, and join again when the fonts are
// one again.
TEST(ThemeEditsSave, RunsKeepTheThemeFontTheyNameThroughFontEditsAndASave) {
  const auto heading_run = [](const model::Deck& deck) -> std::optional<std::string> {
    const auto& text = std::get<model::TextElement>(deck.slides[0].elements.at(5));
    if (text.runs.size() != 2) return std::nullopt;
    return text.runs[1].font;
  };
  Session session = session_of(one_font_deck());
  take(session, "theme_fonts", R"({"fontsId":"office-2013-2022"})");
  EXPECT_EQ(heading_run(*session.document.deck), "Calibri Light");
  expect_save_keeps_deck(session, "theme fonts parted");
  auto zip = opc::package_to_zip(saved_package(session));
  ASSERT_TRUE(zip.ok());
  auto reopened = open_session(zip.value(), "corpus", std::nullopt);
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ(heading_run(*reopened.value().document.deck), "Calibri Light");
  take(reopened.value(), "theme_fonts", R"({"fontsId":"arial"})");
  EXPECT_TRUE(std::get<model::TextElement>(reopened.value().document.deck->slides[0].elements.at(5)).runs.empty());
  expect_save_keeps_deck(reopened.value(), "theme fonts one again after a save");

  // Parted and one again in the session, then saved: the reopened deck's
  // runs still name the heading font, which parts them again.
  Session joined = session_of(one_font_deck());
  take(joined, "theme_fonts", R"({"fontsId":"office-2013-2022"})");
  take(joined, "theme_fonts", R"({"fontsId":"arial"})");
  expect_save_keeps_deck(joined, "theme fonts parted and one again");
  auto joined_zip = opc::package_to_zip(saved_package(joined));
  ASSERT_TRUE(joined_zip.ok());
  auto joined_again = open_session(joined_zip.value(), "corpus", std::nullopt);
  ASSERT_TRUE(joined_again.ok());
  take(joined_again.value(), "theme_fonts", R"({"fontsId":"office-2013-2022"})");
  EXPECT_EQ(heading_run(*joined_again.value().document.deck), "Calibri Light");
}

// A colour or font edit of the deck's theme reaches the masters on it alone:
// the second master keeps its theme part, theme, dark colour map and looks,
// and its slide is drawn as before; the first master keeps its colour map.
TEST(ThemeEditsSave, FontAndColourEditsKeepEachMastersOwnTheme) {
  const Edit edits[] = {{"theme_fonts", R"({"fontsId":"arial"})"},
                        {"theme_colors", R"({"colorsId":"blue"})"},
                        {"fonts_replace", R"({"from":"Calibri","to":"Tahoma"})"}};
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.op);
    Session session = session_of(two_theme_deck());
    const model::Deck before = *session.document.deck;
    ASSERT_EQ(before.masterThemes.size(), 1u);
    take(session, edit.op, edit.params);
    const model::Deck& after = *session.document.deck;
    ASSERT_EQ(after.masters.size(), 2u);
    EXPECT_EQ(after.masterThemes, before.masterThemes);
    EXPECT_EQ(after.masters[1], before.masters[1]);
    EXPECT_EQ(after.masters[0].colorMap, before.masters[0].colorMap);
    EXPECT_EQ(after.layouts[1], before.layouts[1]);
    EXPECT_EQ(after.slides[1], before.slides[1]);
    const opc::Package saved = saved_package(session);
    EXPECT_TRUE(saved.parts.contains("/ppt/theme/theme2.xml"));
    EXPECT_EQ(saved.parts.at("/ppt/slideMasters/_rels/slideMaster2.xml.rels"),
              two_theme_deck().parts.at("/ppt/slideMasters/_rels/slideMaster2.xml.rels"));
  }
}

// On a deck of several masters each on a theme part of its own, an edit of
// the deck theme's fonts or colours reaches the deck theme's part alone,
// whichever master the presentation's relationships list first and whichever
// part each master follows: every other theme part and every master's
// relationships stay as they were, and the session's master themes too.
TEST(ThemeEditsSave, DeckThemeEditsWriteEachThemeIntoItsOwnPart) {
  struct Layout {
    const char* name;
    std::vector<int> theme_of;
    std::vector<int> listed;
  };
  const Layout layouts[] = {
      {"in order", {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}},
      {"master 3 listed first", {1, 2, 3, 4, 5, 6, 7}, {3, 1, 2, 4, 5, 6, 7}},
      {"themes 3 and 5 swapped, listed backwards", {1, 2, 5, 4, 3, 6, 7}, {7, 6, 5, 4, 3, 2, 1}},
      {"themes shared, master 2 listed first", {1, 2, 2, 1, 5, 6, 7}, {2, 1, 3, 4, 5, 6, 7}},
  };
  const Edit edits[] = {{"fonts_replace", R"({"from":"Calibri","to":"Verdana"})"},
                        {"theme_fonts", R"({"fontsId":"arial"})"},
                        {"theme_colors", R"({"colorsId":"blue"})"}};
  for (const Layout& layout : layouts) {
    const DeckFixture fixture = several_masters_deck(layout.theme_of, layout.listed);
    for (const Edit& edit : edits) {
      const std::string trail = std::string(layout.name) + ": " + edit.op;
      SCOPED_TRACE(trail);
      Session session = session_of(fixture);
      const model::Deck before = *session.document.deck;
      ASSERT_EQ(before.theme.id, "theme1");
      take(session, edit.op, edit.params);
      const model::Deck& after = *session.document.deck;
      EXPECT_EQ(after.masterThemes, before.masterThemes);
      EXPECT_NE(after.theme, before.theme);
      const opc::Package saved = saved_package(session);
      EXPECT_NE(saved.parts.at("/ppt/theme/theme1.xml"), fixture.parts.at("/ppt/theme/theme1.xml"));
      for (size_t n = 2; n <= layout.theme_of.size(); ++n) {
        const std::string theme = "/ppt/theme/theme" + std::to_string(n) + ".xml";
        // A part no master follows any more leaves the package.
        if (saved.parts.contains(theme)) {
          EXPECT_EQ(saved.parts.at(theme), fixture.parts.at(theme)) << theme;
        }
      }
      for (size_t n = 1; n <= layout.theme_of.size(); ++n) {
        const std::string master_rels = "/ppt/slideMasters/_rels/slideMaster" + std::to_string(n) + ".xml.rels";
        EXPECT_EQ(saved.parts.at(master_rels), fixture.parts.at(master_rels)) << master_rels;
      }
      expect_save_keeps_deck(session, trail);
    }
  }
}

// What the session shows after a theme-wide edit is what the new theme gives
// (the saved deck reads the same, TheSavedDeckIsTheDeckShown checks that):
// the effects, fill and outline a shape takes through its style references,
// the background a layout takes from the theme's background fills, the table
// style's borders and fills from its format scheme, the text colours of a
// design's title slide, and a font replaced in runs that followed a theme of
// their master's own.
TEST(ThemeEditsSave, ThemeWideEditsShowTheNewThemesLooks) {
  const auto styled = [](const model::Deck& deck, size_t slide) -> const model::ShapeElement& {
    return std::get<model::ShapeElement>(deck.slides[slide].elements[4]);
  };
  struct Case {
    const char* what;
    DeckFixture deck;
    Edit edit;
    std::function<void(const model::Deck&)> check;
  };
  const Case cases[] = {
      {"the design's third effect style, not the old glow", theme_looks_deck(),
       {"theme_apply", R"({"themeId":"archway"})"},
       [&](const model::Deck& deck) {
         const std::optional<model::ShapeEffects> effects = styled(deck, 0).effects;
         ASSERT_TRUE(effects.has_value());
         EXPECT_FALSE(effects->glow.has_value());
         EXPECT_TRUE(effects->shadow.has_value());
       }},
      {"the layout's background of the theme's bg2", theme_looks_deck(), {"theme_colors", R"({"colorsId":"blue"})"},
       [](const model::Deck& deck) { EXPECT_EQ(deck.layouts[0].background, "#DBEFF9"); }},
      {"the table style's borders of the design's lines", theme_looks_deck(),
       {"theme_apply", R"({"themeId":"berlin"})"},
       [](const model::Deck& deck) {
         const std::optional<model::ThemeFormats> formats = catalogue::master_format_scheme(deck.theme);
         ASSERT_TRUE(formats.has_value());
         const std::optional<model::TableStylePart>& whole = deck.tableStyles.at(0).parts.wholeTbl;
         ASSERT_TRUE(whole.has_value() && whole->borders.left.has_value());
         EXPECT_EQ(whole->borders.left->width, formats->lines.at(0).width);
       }},
      {"the design's title slide text colours", theme_looks_deck(), {"theme_apply", R"({"themeId":"dune"})"},
       [](const model::Deck& deck) {
         EXPECT_EQ(std::get<model::TextElement>(deck.slides[0].elements[0]).style.color, "#F0EDE6");
       }},
      {"the layout title's fill in the new theme's colour", filled_layout_title_deck(),
       {"theme_colors", R"({"colorsId":"blue"})"},
       [](const model::Deck& deck) {
         const auto& title = std::get<model::TextElement>(deck.slides[0].elements[0]);
         EXPECT_EQ(title.fill, catalogue::resolve_slot_color(
                                   "accent1", {{"lumMod", 20000}, {"lumOff", 80000}}, deck.theme.colors));
       }},
      {"a run naming the heading font of a theme whose fonts were one", one_font_deck(),
       {"theme_fonts", R"({"fontsId":"office-2013-2022"})"},
       [](const model::Deck& deck) {
         const model::TextElement& text = std::get<model::TextElement>(deck.slides[0].elements.at(5));
         ASSERT_EQ(text.runs.size(), 2u);
         EXPECT_FALSE(text.runs[0].font.has_value());
         EXPECT_EQ(text.runs[1].font, "Calibri Light");
         EXPECT_EQ(text.runs[1].fontTheme, model::ThemeFontSlot::Major);
       }},
      {"a replaced font named in runs that followed their own master's theme", two_theme_deck(),
       {"fonts_replace", R"({"from":"Verdana","to":"Tahoma"})"},
       [&](const model::Deck& deck) {
         const model::TextRun& run = styled(deck, 1).runs.at(0);
         EXPECT_EQ(run.font, "Tahoma");
         EXPECT_FALSE(run.fontTheme.has_value());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session session = session_of(c.deck);
    take(session, c.edit.op, c.edit.params);
    c.check(*session.document.deck);
  }
}

// A fill or outline set over what a shape's style references give is its own:
// set back to what the shape showed as read after a design gave it another
// look, or set before a design, it stays through the design and a save.
TEST(ThemeEditsSave, AFillOrOutlineSetOverAStyleReferenceStaysTheElementsOwn) {
  const Edit design{"theme_apply", R"({"themeId":"archway"})"};
  Session probe = session_of(one_theme_deck());
  const json::Value read = roundtrip::snapshot_deck(probe);
  const json::Value& styled = read.get("slides")->as_array().at(0).get("elements")->as_array().at(4);
  const std::string target = R"({"slideId":"slide1","elementId":")" + styled.get("id")->as_string() + R"(",)";
  const json::Value* gradient = styled.get("gradient");
  const json::Value* line = styled.get("line");
  ASSERT_TRUE(line != nullptr && line->get("color") != nullptr);
  const std::string read_fill = gradient != nullptr && gradient->is_object()
                                    ? target + R"("gradient":)" + json::to_compact(*gradient) + "}"
                                    : target + R"("fill":)" + json::to_compact(*styled.get("fill")) + "}";
  const std::string fill_op = gradient != nullptr && gradient->is_object() ? "shape_gradient_fill" : "element_update";
  const std::string read_line = target + R"("line":{"color":)" + json::to_compact(*line->get("color")) + "}}";
  struct Case {
    const char* what;
    std::vector<Edit> edits;
    std::string key;
  };
  const Case cases[] = {
      {"the fill as read, set after a design", {design, {fill_op, read_fill}}, fill_op == "element_update" ? "fill" : "gradient"},
      {"the outline's colour as read, set after a design", {design, {"element_update", read_line}}, "line"},
      {"a fill of its own, set before a design", {{"element_update", target + R"("fill":"#123456"})"}, design}, "fill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session session = session_of(one_theme_deck());
    for (const Edit& edit : c.edits) take(session, edit.op, edit.params);
    const json::Value shown = roundtrip::snapshot_deck(session);
    const json::Value& element = shown.get("slides")->as_array().at(0).get("elements")->as_array().at(4);
    const json::Value* value = element.get(c.key);
    ASSERT_NE(value, nullptr);
    if (c.key == "fill" && c.edits.front().op == "element_update") {
      EXPECT_EQ(json::to_compact(*value), R"("#123456")");
    } else if (c.key == "line") {
      EXPECT_EQ(json::to_compact(*value->get("color")), json::to_compact(*line->get("color")));
    } else {
      EXPECT_EQ(json::to_compact(*value), json::to_compact(*styled.get(c.key)));
    }
    expect_save_keeps_deck(session, c.what);
  }
}

// A slide whose part states the colour map it inherits (the read leaves it
// out) keeps stating it when a design gives its master another map: the
// session shows the slide's map, and its title in the colour that map gives,
// as the saved slide reads back.
TEST(ThemeEditsSave, ASlidesStatedColourMapOutlivesItsMastersNewMap) {
  const std::string light = R"(<a:overrideClrMapping bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>)";
  for (const char* design : {"berlin", "office-theme"}) {
    SCOPED_TRACE(design);
    DeckFixture fixture = one_theme_deck();
    fixture.replace("/ppt/slides/slide1.xml", "<a:masterClrMapping/>", light);
    Session session = session_of(fixture);
    ASSERT_FALSE(session.document.deck->slides[0].colorMap.has_value());
    take(session, "theme_apply", std::string(R"({"themeId":")") + design + R"("})");
    const model::Deck& deck = *session.document.deck;
    const model::ColorMapping stated{"lt1", "dk1", "lt2", "dk2"};
    if (!(catalogue::master_color_map(deck, &deck.masters[0]) == stated)) {
      EXPECT_EQ(deck.slides[0].colorMap, stated);
    }
    EXPECT_EQ(std::get<model::TextElement>(deck.slides[0].elements[0]).style.color, deck.theme.colors.dk1);
    expect_save_keeps_deck(session, design);
  }
}

// A layout or slide with a dark colour map of its own, under a design whose
// master gives that map, shows no map of its own, as its part reads back; a
// light design then shows it again, as does an undo. The slide's part keeps
// its override.
TEST(ThemeEditsSave, AnOwnColourMapADesignMakesInheritedShowsNoneAndComesBack) {
  const model::ColorMapping dark{"dk1", "lt1", "dk2", "lt2"};
  for (const bool layout : {true, false}) {
    const std::string part = layout ? "/ppt/slideLayouts/slideLayout1.xml" : "/ppt/slides/slide1.xml";
    SCOPED_TRACE(part);
    DeckFixture fixture = one_theme_deck();
    fixture.replace(part, "<a:masterClrMapping/>", kDarkOverride);
    Session session = session_of(fixture);
    const auto own = [&]() {
      const model::Deck& deck = *session.document.deck;
      return layout ? catalogue::layout_by_id(deck, "slideLayout1")->colorMap : deck.slides[0].colorMap;
    };
    ASSERT_EQ(own(), dark);
    take(session, "theme_apply", R"({"themeId":"berlin"})");
    const model::Deck& deck = *session.document.deck;
    ASSERT_EQ(catalogue::master_color_map(deck, &deck.masters[0]), dark);
    EXPECT_FALSE(own().has_value());
    expect_save_keeps_deck(session, "berlin");
    if (!layout) {
      EXPECT_NE(std::string(saved_package(session).parts.at(part)).find(kDarkOverride), std::string::npos);
    }
    take(session, "history_undo", "{}");
    EXPECT_EQ(own(), dark);
    take(session, "history_redo", "{}");
    EXPECT_FALSE(own().has_value());
    take(session, "theme_apply", R"({"themeId":"office-theme"})");
    EXPECT_EQ(own(), dark);
    expect_save_keeps_deck(session, "office-theme");
  }
}

// A slide whose part states the dark map its dark "Title Slide" layout gives:
// a design rebuilds that layout light, the slide shows its stated map, and
// its subtitle, which shows what its binding passes on, shows it through
// that map, as the saved slide reads back.
TEST(ThemeEditsSave, ASubtitleShowsItsBindingThroughTheSlidesStatedMapAfterADesign) {
  DeckFixture fixture = one_theme_deck();
  const std::string layout = "/ppt/slideLayouts/slideLayout1.xml";
  fixture.replace(layout, R"(<p:cSld name="First layout">)", R"(<p:cSld name="Title Slide">)");
  fixture.replace(layout, "<a:masterClrMapping/>", kDarkOverride);
  fixture.replace(layout, R"(<p:ph idx="1"/></p:nvPr></p:nvSpPr><p:spPr/>)",
                  R"(<p:ph type="subTitle" idx="1"/></p:nvPr></p:nvSpPr><p:spPr>)" + box(1371600, 3886200) + "</p:spPr>");
  fixture.replace("/ppt/slides/slide1.xml", R"(<p:ph idx="1"/>)", R"(<p:ph type="subTitle" idx="1"/>)");
  fixture.replace("/ppt/slides/slide1.xml", "<a:masterClrMapping/>", kDarkOverride);
  Session session = session_of(fixture);
  take(session, "theme_apply", R"({"themeId":"office-2013-2022-theme"})");
  const model::Deck& deck = *session.document.deck;
  ASSERT_EQ(deck.slides[0].colorMap, (model::ColorMapping{"dk1", "lt1", "dk2", "lt2"}));
  const model::TextElement* subtitle = nullptr;
  for (const model::Element& element : deck.slides[0].elements) {
    const auto* text = std::get_if<model::TextElement>(&element);
    if (text != nullptr && text->placeholder == model::PlaceholderKind::Subtitle) subtitle = text;
  }
  ASSERT_NE(subtitle, nullptr);
  EXPECT_EQ(subtitle->style.color, deck.theme.colors.lt1);
  expect_save_keeps_deck(session, "office-2013-2022-theme");
}

// A design that puts a slide on a new layout: the slide's title showed the
// rounded box and fill its old layout passed on and shows what the new one
// passes on, nothing; a fill the title states itself stays. The saved slide
// reads back so.
TEST(ThemeEditsSave, ASlideTitleShowsTheGeometryAndFillOfItsNewLayout) {
  for (const bool own_fill : {false, true}) {
    for (const char* design : {"office-theme", "office-2013-2022-theme"}) {
      const std::string trail = std::string(design) + (own_fill ? ", title filled itself" : "");
      SCOPED_TRACE(trail);
      Session session = session_of(replaced_filled_layout_title_deck(own_fill));
      const auto title = [&]() -> const model::TextElement& {
        return std::get<model::TextElement>(session.document.deck->slides[0].elements[0]);
      };
      ASSERT_EQ(title().preset, own_fill ? "" : "roundRect");
      take(session, "theme_apply", std::string(R"({"themeId":")") + design + R"("})");
      ASSERT_EQ(session.document.deck->layouts.front().name, "Title Slide");
      EXPECT_EQ(title().preset, "");
      EXPECT_TRUE(title().paths.empty());
      EXPECT_EQ(title().fill, own_fill ? std::optional<std::string>("#C00000") : std::nullopt);
      expect_save_keeps_deck(session, trail);
    }
  }
}

// A design that leaves a slide's title bound to nothing, on a slide with a
// colour map of its own: the title shows the master's title colour tx1
// through the slide's map, the theme's lt1, as the saved slide reads back.
TEST(ThemeEditsSave, ATitleLeftUnboundByADesignShowsItsSlidesColourMap) {
  for (const char* design : {"office-theme", "office-2013-2022-theme"}) {
    SCOPED_TRACE(design);
    Session session = session_of(dark_blank_layout_deck());
    const auto title = [&]() -> const model::TextElement& {
      return std::get<model::TextElement>(session.document.deck->slides[0].elements[0]);
    };
    ASSERT_EQ(title().placeholder, model::PlaceholderKind::Title);
    ASSERT_EQ(title().style.color, "#FFFFFF");
    take(session, "theme_apply", std::string(R"({"themeId":")") + design + R"("})");
    const model::Deck& deck = *session.document.deck;
    ASSERT_EQ(title().placeholder, model::PlaceholderKind::Title);
    EXPECT_EQ(title().style.color, deck.theme.colors.lt1);
    EXPECT_EQ(title().style.colorTheme, (model::ThemeColorRef{"lt1", {}, std::string("tx1")}));
    expect_save_keeps_deck(session, design);
  }
}

// A theme design applied to a deck whose two masters are both in use puts
// every slide on a layout the deck has.
TEST(ThemeEditsSave, ADesignOverTwoMastersInUseLeavesNoSlideWithoutItsLayout) {
  Session session = session_of(two_theme_deck());
  take(session, "theme_apply", R"({"themeId":"office-theme"})");
  const model::Deck& deck = *session.document.deck;
  for (const model::Slide& slide : deck.slides) {
    const bool found = std::any_of(deck.layouts.begin(), deck.layouts.end(),
                                   [&](const model::Layout& layout) { return layout.id == slide.layoutId; });
    EXPECT_TRUE(found) << slide.id << " names " << slide.layoutId;
  }
}

// A design over two masters moves the second master's layout, whose slide
// number states no look of its own, onto the first master: the layout is
// written into a part of its own, and the slide number on its slide shows and
// reads back the alignment, size and colour of the master's slide number, not
// those of the master's text style (left, 18 pt, tx1) that the layout's
// answer shows. The saved layout states none of them.
TEST(ThemeEditsSave, ALayoutMovedToAnotherMasterLeavesItsSlideNumberToTheMasters) {
  DeckFixture fixture = two_theme_deck();
  const std::string master_number = pptx::testing::placeholder_sp(
      "12", R"(<p:ph type="sldNum" sz="quarter" idx="4"/>)",
      R"(<a:lstStyle><a:lvl1pPr algn="r"><a:defRPr sz="1000"><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></a:defRPr></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)",
      "<p:spPr>" + box(6553200, 6356350) + "</p:spPr>");
  for (const char* master : {"/ppt/slideMasters/slideMaster1.xml", "/ppt/slideMasters/slideMaster2.xml"}) {
    fixture.replace(master, "</p:spTree>", master_number + "</p:spTree>");
    fixture.replace(master, "<p:otherStyle><a:lvl1pPr>", R"(<p:otherStyle><a:lvl1pPr algn="l">)");
  }
  // A layout of no type, so that the design keeps it apart from the first master's.
  fixture.replace("/ppt/slideLayouts/slideLayout2.xml", R"( type="title"><p:cSld name="Second layout">)",
                  R"(><p:cSld name="Second layout">)");
  const std::string number_field = R"(<a:p><a:fld id="{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}" type="slidenum"><a:rPr lang="en-US"/><a:t>2</a:t></a:fld></a:p>)";
  fixture.replace("/ppt/slideLayouts/slideLayout2.xml", "</p:spTree>",
                  pptx::testing::placeholder_sp("12", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)",
                                                "<a:lstStyle/>" + number_field) +
                      "</p:spTree>");
  fixture.replace("/ppt/slides/slide2.xml", "</p:spTree>",
                  pptx::testing::placeholder_sp("12", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)",
                                                "<a:lstStyle/>" + number_field) +
                      "</p:spTree>");
  Session session = session_of(fixture);
  take(session, "theme_apply", R"({"themeId":"office-2013-2022-theme"})");
  const model::Deck& deck = *session.document.deck;
  ASSERT_EQ(deck.masters.size(), 1u);
  const model::TextElement* number = nullptr;
  for (const model::Element& element : deck.slides[1].elements) {
    const auto* text = std::get_if<model::TextElement>(&element);
    if (text != nullptr && text->placeholder == model::PlaceholderKind::Number) number = text;
  }
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->align, model::ParagraphAlign::Right);
  EXPECT_EQ(number->style.colorTheme, (model::ThemeColorRef{"accent1", {}, std::nullopt}));
  // The kept layout is saved under a new id, as the save declares.
  expect_save_keeps_deck(session, "office-2013-2022-theme", [](json::Value deck) {
    deck.as_object().erase("layouts");
    for (json::Value& slide : deck.as_object()["slides"].as_array()) slide.as_object().erase("layoutId");
    return deck;
  });
  const opc::Package package = saved_package(session);
  bool found = false;
  for (const auto& [name, part] : package.parts) {
    const std::string text = part.str();
    if (name.rfind("/ppt/slideLayouts/slideLayout", 0) != 0 || text.find("Second layout") == std::string::npos) continue;
    found = true;
    const size_t number_at = text.find(R"(type="sldNum")");
    ASSERT_NE(number_at, std::string::npos);
    const std::string shape = text.substr(number_at, text.find("</p:sp>", number_at) - number_at);
    EXPECT_EQ(shape.find("lvl1pPr"), std::string::npos) << shape;
  }
  EXPECT_TRUE(found);
}

// fonts_replace reaches a text box whose font the presentation's default text
// style names: the saved text states the new font. A change of the theme's
// fonts leaves that text box as it is.
TEST(ThemeEditsSave, TextBoxesOfTheDefaultTextStyleKeepOrTakeTheirFont) {
  const auto text_box_font = [](const model::Deck& deck) {
    return std::get<model::TextElement>(deck.slides[0].elements[2]).style.fontFamily;
  };
  Session replaced = session_of(default_text_style_deck("Calibri"));
  take(replaced, "fonts_replace", R"({"from":"Calibri","to":"Tahoma"})");
  EXPECT_EQ(text_box_font(*replaced.document.deck), "Tahoma");
  Session refonted = session_of(default_text_style_deck("Calibri"));
  take(refonted, "theme_fonts", R"({"fontsId":"arial"})");
  EXPECT_EQ(text_box_font(*refonted.document.deck), "Calibri");
  EXPECT_NE(refonted.document.deck->theme.fonts.minor, "Calibri");
}

// Outlines: one cleared where the master's title style gives one reads back
// as none; one rewritten keeps what the model does not hold of it (the
// compound line, cap and join), on a text and on a shape.
TEST(ThemeEditsSave, OutlinesReadBackAsShownAndKeepWhatTheModelDoesNotHold) {
  const Edit edits[] = {
      {"text_outline", R"({"slideId":"slide1","elementId":"slide1-2","line":null})"},
      {"text_outline", R"({"slideId":"slide1","elementId":"slide1-4","line":null})"},
      {"text_outline", R"({"slideId":"slide1","elementId":"slide1-4","line":{"width":12700}})"},
      {"text_outline", R"({"slideId":"slide1","elementId":"slide1-4","line":{"color":null}})"},
      {"element_update", R"({"slideId":"slide1","elementId":"slide1-5","line":{"width":12700}})"},
  };
  for (const Edit& edit : edits) {
    const std::string trail = edit.op + " " + edit.params;
    Session session = session_of(outline_deck());
    take(session, edit.op, edit.params);
    expect_save_keeps_deck(session, trail);
  }
  for (const Edit& edit : {edits[2], edits[4]}) {
    SCOPED_TRACE(edit.params);
    Session session = session_of(outline_deck());
    take(session, edit.op, edit.params);
    const std::string slide = saved_package(session).parts.at("/ppt/slides/slide1.xml");
    EXPECT_NE(slide.find(R"(<a:ln w="12700" cap="rnd" cmpd="dbl">)"), std::string::npos) << slide;
    EXPECT_NE(slide.find(R"(<a:prstDash val="dash"/><a:round/></a:ln>)"), std::string::npos) << slide;
  }
}

// A run outline without a colour is an outline 9525 EMU wide that draws
// nothing: a text reads it as its outline, and a fonts_replace that rewrites
// the run keeps it.
TEST(ThemeEditsSave, AnOutlineWithoutColourIsReadAndKept) {
  for (const std::string outline : {"<a:ln><a:noFill/></a:ln>", R"(<a:ln w="9525"><a:noFill/></a:ln>)"}) {
    SCOPED_TRACE(outline);
    DeckFixture fixture = one_theme_deck();
    fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
        text_box(4, "Outlined", outline + R"(<a:latin typeface="Calibri"/>)"));
    Session session = session_of(fixture);
    const auto style = [&] { return std::get<model::TextElement>(session.document.deck->slides[0].elements[0]).style; };
    EXPECT_EQ(style().outline, (model::ShapeLine{std::nullopt, 9525, "solid"}));
    take(session, "fonts_replace", R"({"from":"Calibri","to":"Tahoma"})");
    EXPECT_EQ(style().fontFamily, "Tahoma");
    EXPECT_EQ(style().outline, (model::ShapeLine{std::nullopt, 9525, "solid"}));
    const std::string slide = saved_package(session).parts.at("/ppt/slides/slide1.xml");
    EXPECT_NE(slide.find(R"(<a:ln w="9525"><a:noFill/></a:ln><a:latin typeface="Tahoma"/>)"), std::string::npos) << slide;
    expect_save_keeps_deck(session, outline);
  }
}

// A slide put on a layout of another master: its text box takes the typeface
// and text colour of that master's theme and colour map, in the session as in
// the file, and so do its placeholders.
TEST(ThemeEditsSave, ATextBoxOnALayoutOfAnotherMasterTakesItsTheme) {
  Session session = session_of(two_theme_deck());
  const json::Value moved = take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})");
  const json::Array& elements = moved.get("slide")->get("elements")->as_array();
  const auto box = std::find_if(elements.begin(), elements.end(),
                                [](const json::Value& e) { return e.get("id")->as_string() == "slide1-4"; });
  ASSERT_NE(box, elements.end());
  EXPECT_EQ(box->get("style")->get("fontFamily")->as_string(), "Verdana");
  EXPECT_EQ(box->get("style")->get("color")->as_string(), "#F0F0F0");
  expect_save_keeps_deck(session, "slide on the second master's layout");
}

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
// fonts_replace rewrites runs whose flags stand against what their level
// gives: a title or body run stated regular under a bold level stays regular,
// one stating nothing under it stays bold, in the session as in the file.
TEST(ThemeEditsSave, FontsReplaceKeepsEachRunsBoldness) {
  struct Case {
    std::string name;
    std::string level;     // the master's level that becomes bold
    std::string title;     // the run properties of the slide's title
    std::string body;      // the run properties of the slide's body
  };
  const std::string calibri = R"(<a:latin typeface="Calibri"/>)";
  const std::vector<Case> cases = {
      {"a regular title under a bold title style", R"(<a:defRPr sz="4400">)", R"(b="0">)" + calibri, ">" + calibri},
      {"a regular body under a bold body style", R"(<a:defRPr sz="2800">)", ">" + calibri, R"(b="0">)" + calibri},
      {"runs stating nothing under a bold body style", R"(<a:defRPr sz="2800">)", ">" + calibri, ">" + calibri},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeckFixture fixture = one_theme_deck();
    std::string bold = c.level;
    bold.insert(bold.size() - 1, R"( b="1")");
    fixture.replace("/ppt/slideMasters/slideMaster1.xml", c.level, bold);
    fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
        pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)",
                                      R"(<a:p><a:r><a:rPr lang="en-US" )" + c.title + "</a:rPr><a:t>Title</a:t></a:r></a:p>") +
        pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)",
                                      R"(<a:p><a:r><a:rPr lang="en-US" )" + c.body + "</a:rPr><a:t>Body</a:t></a:r></a:p>"));
    Session session = session_of(fixture);
    const json::Value before = roundtrip::snapshot_deck(session);
    take(session, "fonts_replace", R"({"from":"Calibri","to":"Tahoma"})");
    const json::Value after = roundtrip::snapshot_deck(session);
    const auto bold_of = [](const json::Value& deck, size_t element) {
      const json::Value& e = deck.get("slides")->as_array().at(0).get("elements")->as_array().at(element);
      const json::Value* runs = e.get("runs");
      const json::Value* run_bold = runs != nullptr ? runs->as_array().at(0).get("bold") : nullptr;
      const json::Value* style_bold = e.get("style")->get("bold");
      if (run_bold != nullptr) return run_bold->as_bool();
      return style_bold != nullptr && style_bold->as_bool();
    };
    for (size_t element : {0u, 1u}) {
      EXPECT_EQ(bold_of(after, element), bold_of(before, element)) << element;
      const json::Value& e = after.get("slides")->as_array().at(0).get("elements")->as_array().at(element);
      EXPECT_NE(json::to_compact(e).find("Tahoma"), std::string::npos) << json::to_compact(e);
    }
    expect_save_keeps_deck(session, c.name);
  }
}

}  // namespace slides::cli
