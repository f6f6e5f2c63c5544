// The small decks of the theme edit tests: see theme_edit_fixtures.h.
#include "cli/theme_edit_fixtures.h"

#include <gtest/gtest.h>

#include "support/media_bytes.h"

namespace slides::cli::theme_edits {

using pptx::testing::DeckFixture;
using pptx::testing::rels;

namespace {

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

// A picture outlined and glowing through its style references: the theme's
// second line in accent3 and its third effect style.
std::string styled_picture(int id, std::string_view image) {
  return "<p:pic><p:nvPicPr><p:cNvPr id=\"" + std::to_string(id) +
         R"(" name="Styled picture"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed=")" +
         std::string(image) + R"("/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>)" + box(6000000, 3000000) +
         R"(<a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom></p:spPr><p:style><a:lnRef idx="2"><a:schemeClr val="accent3"/></a:lnRef>)"
         R"(<a:fillRef idx="1"><a:schemeClr val="accent3"/></a:fillRef><a:effectRef idx="3"><a:schemeClr val="accent3"/></a:effectRef>)"
         R"(<a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style></p:pic>)";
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

const std::string kDoubleLine = R"(<a:ln w="3175" cmpd="dbl" cap="rnd"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:prstDash val="dash"/><a:round/></a:ln>)";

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

}  // namespace

std::string box(int x, int y) {
  return "<a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\"/><a:ext cx=\"3000000\" cy=\"500000\"/></a:xfrm>";
}

std::string text_box(int id, std::string_view text, std::string_view run_props) {
  return pptx::testing::placeholder_sp(std::to_string(id), "", paragraph(text, run_props),
                                       "<p:spPr>" + box(100000, 600000 * id) + "</p:spPr>");
}

std::string slide_part(std::string_view title, std::string_view tree) {
  return pptx::testing::slide_xml(
      pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", paragraph(title)) +
      pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", paragraph("Body text")) + text_box(4, "A text box") +
      filled_shape(5, "bg2", "", "In a shape") + styled_shape(6) + std::string(tree));
}

// One master on its own theme with a layout and a slide on it: its shapes and
// its layout's are filled with theme colours, and its slide holds a title, a
// body, a text box and a shape filled bg2.
std::string saved_shape_markup(const std::string& part, std::string_view id) {
  const size_t named = part.find("<p:cNvPr id=\"" + std::string(id) + "\"");
  if (named == std::string::npos) return {};
  const size_t start = part.rfind("<p:sp>", named);
  return part.substr(start, part.find("</p:sp>", named) + 7 - start);
}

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

DeckFixture stated_looks_deck() {
  DeckFixture fixture = one_theme_deck();
  const auto stated = [](std::string_view face) {
    return R"(<a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:latin typeface=")" + std::string(face) + "\"/>";
  };
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", paragraph("Stated title", stated("Calibri Light"))) +
      pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", paragraph("Stated body", stated("Calibri"))) +
      text_box(4, "Stated box", stated("Calibri")) + text_box(5, "Plain box"));
  return fixture;
}

DeckFixture theme_stated_looks_deck(bool dark_second) {
  DeckFixture fixture = dark_second ? two_theme_deck() : one_theme_deck();
  if (dark_second) fixture.replace("/ppt/presentation.xml", R"(<p:sldId id="257" r:id="rId8"/>)", "");
  std::string& master = fixture.parts["/ppt/slideMasters/slideMaster1.xml"];
  master.replace(master.find("tx1", master.find("<p:titleStyle>")), 3, "accent2");
  const auto stated = [](std::string_view scheme, std::string_view face) {
    return R"(<a:solidFill><a:schemeClr val=")" + std::string(scheme) + R"("/></a:solidFill><a:latin typeface=")" +
           std::string(face) + "\"/>";
  };
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", paragraph("Stated title", stated("tx1", "+mn-lt"))) +
      pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", paragraph("Stated body", stated("accent1", "+mj-lt"))) +
      text_box(4, "Stated box", stated("tx2", "+mj-lt")) + text_box(5, "Plain box"));
  return fixture;
}

DeckFixture themed_cells_deck() {
  DeckFixture fixture = one_theme_deck();
  const auto line = [](std::string_view side, std::string_view color) {
    return "<a:" + std::string(side) + R"( w="12700"><a:solidFill>)" + std::string(color) + "</a:solidFill></a:" +
           std::string(side) + ">";
  };
  const std::string first =
      line("lnL", R"(<a:schemeClr val="accent3"/>)") + line("lnB", R"(<a:schemeClr val="tx2"/>)") +
      R"(<a:solidFill><a:schemeClr val="accent1"><a:lumMod val="40000"/><a:lumOff val="60000"/></a:schemeClr></a:solidFill>)";
  const std::string second =
      line("lnR", R"(<a:srgbClr val="FF0000"/>)") + R"(<a:solidFill><a:schemeClr val="bg2"/></a:solidFill>)";
  std::string table = themed_table(20);
  const std::string plain = "<a:tcPr/>";
  table.replace(table.find(plain), plain.size(), "<a:tcPr>" + first + "</a:tcPr>");
  table.replace(table.find(plain), plain.size(), "<a:tcPr>" + second + "</a:tcPr>");
  fixture.parts["/ppt/slides/slide1.xml"] = slide_part("First title", table);
  return fixture;
}

DeckFixture patterned_shapes_deck() {
  DeckFixture fixture = one_theme_deck();
  const auto patterned = [](int id, std::string_view foreground, std::string_view background) {
    return pptx::testing::placeholder_sp(
        std::to_string(id), "", paragraph("Pattern"),
        "<p:spPr>" + box(4000000, 100000 * id) +
            R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:pattFill prst="ltUpDiag"><a:fgClr>)" +
            std::string(foreground) + "</a:fgClr><a:bgClr>" + std::string(background) + "</a:bgClr></a:pattFill></p:spPr>");
  };
  const std::string tinted = R"(<a:schemeClr val="accent1"><a:lumMod val="60000"/><a:lumOff val="40000"/></a:schemeClr>)";
  const std::string themed = patterned(31, tinted, R"(<a:schemeClr val="bg1"/>)");
  const std::string fixed = patterned(32, R"(<a:srgbClr val="FF0000"/>)", R"(<a:schemeClr val="tx2"/>)");
  for (const char* part : {"/ppt/slideMasters/slideMaster1.xml", "/ppt/slideLayouts/slideLayout1.xml"}) {
    fixture.replace(part, "</p:spTree>", themed + fixed + "</p:spTree>");
  }
  fixture.parts["/ppt/slides/slide1.xml"] = slide_part("First title", themed + fixed);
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

// The two-theme deck with the themed table style and a table of it on the
// first slide; the second master holds no slide.
DeckFixture two_theme_table_deck() {
  DeckFixture fixture = two_theme_deck();
  fixture.replace("/ppt/presentation.xml", R"(<p:sldId id="257" r:id="rId8"/>)", "");
  fixture.parts["/ppt/slides/slide1.xml"] = slide_part("First title", themed_table(20));
  fixture.parts["/ppt/tableStyles.xml"] = kThemedTableStyles;
  fixture.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId9", "tableStyles", "tableStyles.xml"}});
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

// The one-theme deck whose looks come from the theme in every way a design
// change moves: its layout, "Title Slide", takes its background from the
// theme's background fills (bgRef), its slide holds a table whose style takes
// its borders, fills and background from the theme's format scheme, and its
// styled shape glows in the theme's third effect style.
DeckFixture theme_looks_deck() {
  DeckFixture fixture = one_theme_deck();
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      layout_part("Title Slide", filled_shape(7, "tx2") + styled_picture(8, "rId8"));
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"(<p:cSld name="Title Slide">)",
                  R"(<p:cSld name="Title Slide"><p:bg><p:bgRef idx="1002"><a:schemeClr val="bg2"/></p:bgRef></p:bg>)");
  fixture.add_rels("/ppt/slideLayouts/_rels/slideLayout1.xml.rels", {{"rId8", "image", "../media/image1.png"}});
  fixture.parts["/ppt/slides/slide1.xml"] = slide_part("First title", themed_table(20) + styled_picture(21, "rId7"));
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId7", "image", "../media/image1.png"}});
  fixture.parts["/ppt/media/image1.png"] = slides::testing::png_bytes(4, 4);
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

}  // namespace slides::cli::theme_edits
