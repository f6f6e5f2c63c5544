/*
 * Checks the markup written for objects that have no source element: tables, groups, ink and
 * equations. Each writer takes the namespace prefixes, a shape id and a model element and returns
 * a complete element, with the id also supplying the default name. Ink is split in two: a content
 * part on the slide refers by relationship id to a separate ink part that holds the strokes. Full
 * comparisons fix the plain form, and searches then check the pieces that flags add.
 */
#include <gtest/gtest.h>

#include "markup_support.h"
#include "pptx/write/markup_equation.h"
#include "pptx/write/markup_group.h"
#include "pptx/write/markup_ink.h"

namespace slides::pptx::markup {
namespace {

// Without flags the frame carries just the noGrp lock and a self-closing cNvPr. The decorative
// flag goes into an extLst, which forces cNvPr open, and noSelect adds locks to the same
// graphicFrameLocks element.
TEST(MarkupGroup, NewTables) {
  model::TableElement table;
  table.transform = {1, 2, 3, 4, 0};
  table.columns = {3};
  const std::string plain = write_new_table(MarkupPrefixes{}, 5, table);
  EXPECT_EQ(plain,
            R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="5" name="Table 5"/><p:cNvGraphicFramePr><a:graphicFrameLocks noGrp="1"/></p:cNvGraphicFramePr>)"
            R"(<p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></p:xfrm><a:graphic>)"
            R"(<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblPr></a:tblPr><a:tblGrid><a:gridCol w="3"/></a:tblGrid></a:tbl>)"
            R"(</a:graphicData></a:graphic></p:graphicFrame>)");
  table.decorative = true;
  table.altText = "t<1>";
  table.hidden = true;
  table.noSelect = true;
  const std::string decorated = write_new_table(MarkupPrefixes{}, 5, table);
  EXPECT_NE(decorated.find(R"(<p:cNvPr id="5" name="Table 5" descr="t&lt;1&gt;" hidden="1"><a:extLst>)"), std::string::npos);
  EXPECT_NE(decorated.find(R"(</a:extLst></p:cNvPr><p:cNvGraphicFramePr><a:graphicFrameLocks noGrp="1" noDrilldown="1" noMove="1" noResize="1"/>)"),
            std::string::npos);
  // The searches see only pieces, so this confirms that the whole output is still well formed.
  EXPECT_TRUE(testing::reads_as_xml(decorated));
}

// chOff and chExt equal off and ext, which makes the group's scale 1 and its offset zero: children
// keep the slide coordinates they already have. A different child box would move or resize them.
TEST(MarkupGroup, NewGroupsRepeatTheirBoxAsChildSpace) {
  EXPECT_EQ(write_new_group(MarkupPrefixes{}, 8, {10, 20, 30, 40}, "<C/>", false),
            R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="8" name="Group 8"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr><a:xfrm>)"
            R"(<a:off x="10" y="20"/><a:ext cx="30" cy="40"/><a:chOff x="10" y="20"/><a:chExt cx="30" cy="40"/></a:xfrm></p:grpSpPr><C/></p:grpSp>)");
  EXPECT_NE(write_new_group(MarkupPrefixes{}, 8, {}, "", true)
                .find(R"(<p:cNvGrpSpPr><a:grpSpLocks noGrp="1" noUngrp="1" noRot="1" noMove="1" noResize="1"/></p:cNvGrpSpPr>)"),
            std::string::npos);
}

// Of the three flags and texts set here only hidden reaches the markup; alt text and the
// decorative mark are left out for ink. The 45 degree rotation becomes 45 * 60000 = 2700000.
TEST(MarkupGroup, InkContentParts) {
  model::InkElement ink;
  ink.transform = {1, 2, 3, 4, 45};
  ink.hidden = true;
  ink.decorative = true;
  ink.altText = "never";
  MarkupPrefixes prefixes;
  // Declarations still owed to the output go on the outermost element, so they are in scope for
  // everything within the block.
  prefixes.pending_declarations = R"( xmlns:p="urn:p")";
  const std::string markup = write_ink_content_part(prefixes, 7, ink, "rId3");
  EXPECT_EQ(markup,
            R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:p="urn:p">)"
            R"(<mc:Choice xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" Requires="p14"><p:contentPart p14:bwMode="auto" r:id="rId3">)"
            R"(<p14:nvContentPartPr><p14:cNvPr id="7" name="Ink 7" hidden="1"/><p14:cNvContentPartPr/><p14:nvPr/></p14:nvContentPartPr>)"
            R"(<p14:xfrm rot="2700000"><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></p14:xfrm></p:contentPart></mc:Choice></mc:AlternateContent>)");
}

// Channel maxima come from the path size, and the brush width is converted from EMU to centimetres
// at 360000 per cm: 25400 / 360000 = 0.0705556. The short colour #abc is expanded to #AABBCC.
TEST(MarkupInk, InkParts) {
  model::InkElement ink;
  ink.path = {1000, 2000};
  ink.points = {{0, 0}, {100, -5}};
  ink.width = 25400;
  const std::string part = write_ink_part(ink, "#abc", std::string("accent1"));
  // If the part had no newline, npos + 1 would wrap to 0 and give an empty string, so the check
  // would still fail.
  EXPECT_EQ(part.substr(0, part.find('\n') + 1), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
  EXPECT_NE(part.find(R"(<inkml:channel name="X" type="integer" min="0" max="1000" units="cm"/><inkml:channel name="Y" type="integer" min="0" max="2000" units="cm"/>)"),
            std::string::npos);
  EXPECT_NE(part.find(R"(<inkml:brush xml:id="br0"><inkml:annotation type="themeColor">accent1</inkml:annotation>)"
                      R"(<inkml:brushProperty name="width" value="0.0705556" units="cm"/><inkml:brushProperty name="height" value="0.0705556" units="cm"/>)"
                      R"(<inkml:brushProperty name="color" value="#AABBCC"/></inkml:brush>)"),
            std::string::npos);
  EXPECT_NE(part.find(R"(<inkml:trace contextRef="#ctx0" brushRef="#br0">0 0, 100 -5</inkml:trace>)"), std::string::npos);
  EXPECT_TRUE(testing::parse(part).root());

  ink.points.clear();
  // A colour that isn't hex passes through with escaping, a missing theme colour leaves out the
  // annotation, and no points give an empty trace.
  const std::string odd = write_ink_part(ink, "red&blue", std::nullopt);
  EXPECT_NE(odd.find(R"(brushRef="#br0"></inkml:trace>)"), std::string::npos);
  EXPECT_NE(odd.find(R"(value="red&amp;blue")"), std::string::npos);
  EXPECT_EQ(odd.find("annotation"), std::string::npos);

  // Widths are written with six significant digits and no trailing zeros: 12700 / 360000 =
  // 0.03527777... becomes 0.0352778. Zero and negative widths are converted like the others.
  const std::pair<int64_t, std::string> widths[] = {{360000, "1"}, {12700, "0.0352778"}, {0, "0"}, {-360000, "-1"}};
  for (const auto& [width, text] : widths) EXPECT_EQ(ink_brush_width(width), text);
}

model::OpaqueElement equation() {
  model::OpaqueElement e;
  e.part = model::OpaqueKind::Equation;
  e.transform = {1, 2, 3, 4, 0};
  e.equation = "a<b & c";
  return e;
}

// A consumer that understands a14 reads the Choice with the math markup; others take the Fallback,
// which shows the same text as an italic run. Both shapes share id, name and geometry because they
// stand for one object, and the pending declaration is written once, on the outer element.
TEST(MarkupEquation, EquationsAreWrittenTwiceInOneBlock) {
  MarkupPrefixes prefixes;
  prefixes.pending_declarations = R"( xmlns:p="urn:p")";
  const std::string markup = write_equation_shape(prefixes, 7, equation());
  const std::string nv = R"(<p:nvSpPr><p:cNvPr id="7" name="Equation 7"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)";
  const std::string sp_pr =
      R"(<p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>)";
  EXPECT_EQ(markup,
            R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:p="urn:p">)"
            R"(<mc:Choice xmlns:a14="http://schemas.microsoft.com/office/drawing/2010/main" Requires="a14"><p:sp>)" + nv + sp_pr +
            R"(<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a14:m><m:oMathPara xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math">)"
            R"(<m:oMath><m:r><m:t>a&lt;b &amp; c</m:t></m:r></m:oMath></m:oMathPara></a14:m></a:p></p:txBody></p:sp></mc:Choice>)"
            R"(<mc:Fallback><p:sp>)" + nv + sp_pr +
            R"(<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US" i="1"/><a:t>a&lt;b &amp; c</a:t></a:r></a:p></p:txBody></p:sp></mc:Fallback></mc:AlternateContent>)");
}

// An empty equation keeps an empty m:oMath in the Choice and a paragraph without a run in the
// Fallback. The title replaces the default name, and unlike ink, a decorative equation keeps its
// alt text as descr.
TEST(MarkupEquation, EquationNamesFlagsAndLocks) {
  model::OpaqueElement e = equation();
  e.equation = "";
  e.title = "Quadratic \"formula\"";
  e.altText = "x";
  e.hidden = true;
  e.decorative = true;
  e.noSelect = true;
  e.flipV = true;
  const std::string markup = write_equation_shape(MarkupPrefixes{}, 7, e);
  EXPECT_NE(markup.find("<m:oMath></m:oMath>"), std::string::npos);
  EXPECT_NE(markup.find("<a:lstStyle/><a:p></a:p></p:txBody>"), std::string::npos);
  const std::string nv = equation_shape_nv_props(MarkupPrefixes{}, 7, e);
  EXPECT_NE(nv.find(R"(<p:cNvPr id="7" name="Quadratic &quot;formula&quot;" descr="x" hidden="1"><a:extLst>)"), std::string::npos);
  EXPECT_NE(nv.find(R"(<p:cNvSpPr txBox="1"><a:spLocks noGrp="1" noRot="1" noMove="1" noResize="1" noEditPoints="1" noAdjustHandles="1" noChangeArrowheads="1" noChangeShapeType="1"/></p:cNvSpPr>)"),
            std::string::npos);
  // Both branches carry the same non-visual properties.
  EXPECT_NE(markup.find(nv), markup.rfind(nv));
  EXPECT_NE(equation_shape_props(MarkupPrefixes{}, e).find(R"(<a:xfrm flipV="1">)"), std::string::npos);
  EXPECT_TRUE(testing::reads_as_xml(markup));
}

}  // namespace
}  // namespace slides::pptx::markup
