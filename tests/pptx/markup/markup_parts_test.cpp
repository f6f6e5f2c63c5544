/*
 * Checks the writers that build whole parts, or large pieces of them: backgrounds, new slide and
 * notes roots, and notes or handout masters with their placeholders. Placeholder shapes are tested
 * alone first, then as a numbered run inside a master. Short results are compared whole, while
 * longer ones are searched for a fragment that spans the joint between two pieces. Several roots
 * are also parsed, since a matching fragment does not show that the whole document is well formed.
 */
#include <gtest/gtest.h>

#include "../write/markup_support.h"
#include "pptx/markup/markup_parts.h"

namespace slides::pptx::markup {
namespace {

using Kind = model::NotesPlaceholderKind;

// Written without spaces at either end, so the expectations add their own. The order a, r, p
// matters because the roots are compared as text.
constexpr std::string_view kRootNs =
    R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main")";

// The group properties that open the shape tree of a new slide. They take id 1, which is why the
// placeholder shapes further down are numbered from 2.
const std::string kGroup =
    R"(<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr><a:xfrm><a:off x="0" y="0"/>)"
    R"(<a:ext cx="0" cy="0"/><a:chOff x="0" y="0"/><a:chExt cx="0" cy="0"/></a:xfrm></p:grpSpPr>)";

// The same Background gains a colour, then a gradient, then a picture, and nothing is cleared in
// between. Each later check therefore shows the new fill winning over those still set.
TEST(MarkupParts, BackgroundsTakePictureThenGradientThenColour) {
  model::PictureFill picture;
  model::BackgroundGradient gradient;
  Background bg;
  bg.color = "#FF0000";
  // Alpha is a percentage written in thousandths, so 50 becomes 50000.
  bg.alpha = 50;
  EXPECT_EQ(write_background(MarkupPrefixes{}, bg),
            R"(<p:bg><p:bgPr><a:solidFill><a:srgbClr val="FF0000"><a:alpha val="50000"/></a:srgbClr></a:solidFill><a:effectLst/></p:bgPr></p:bg>)");
  // The background holds plain pointers to its gradient, picture and theme colour, so those
  // objects must outlive the call that writes it.
  bg.gradient = &gradient;
  EXPECT_NE(write_background(MarkupPrefixes{}, bg).find("<p:bgPr><a:gradFill"), std::string::npos);
  bg.picture = &picture;
  bg.picture_relationship_id = "rId3";
  EXPECT_NE(write_background(MarkupPrefixes{}, bg).find(R"(<p:bgPr><a:blipFill rotWithShape="1"><a:blip r:embed="rId3">)"),
            std::string::npos);
  // With no fill set, the element is still written, with an explicit noFill.
  EXPECT_EQ(write_background(MarkupPrefixes{}, Background{}),
            "<p:bg><p:bgPr><a:noFill/><a:effectLst/></p:bgPr></p:bg>");
  // Pending declarations are not written by the background writer, so they have to reach the
  // document on some other tag.
  MarkupPrefixes pending;
  pending.pending_declarations = R"( xmlns:a="urn:a")";
  EXPECT_EQ(write_background(pending, Background{}).find("xmlns"), std::string::npos);
  // A colour given with the theme colour it follows is written as that colour.
  const model::ThemeColorRef tinted{"accent2", {model::ColorOp{"lumMod", 40000}}, std::nullopt};
  Background linked;
  linked.color = "#F4B183";
  linked.theme = &tinted;
  EXPECT_EQ(write_background(MarkupPrefixes{}, linked),
            R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="accent2"><a:lumMod val="40000"/></a:schemeClr></a:solidFill><a:effectLst/></p:bgPr></p:bg>)");
}

TEST(MarkupParts, NewSlideRoots) {
  // The first flag hides the slide, which gives show="0". An empty Background writes no p:bg at
  // all here, unlike the direct call above that gives noFill. The shape markup goes inside the
  // tree after the group, while the other two strings follow the colour map override in the order
  // passed.
  EXPECT_EQ(write_new_slide_root({true}, Background{}, "<S/>", "<T/>", "<M/>"),
            std::string(kXmlDeclaration) + "<p:sld " + std::string(kRootNs) + R"( show="0"><p:cSld><p:spTree>)" + kGroup +
                "<S/></p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr><T/><M/></p:sld>");
  model::BackgroundGradient gradient;
  Background graded;
  graded.gradient = &gradient;
  // A gradient alone leaves p:bg out of the new root, whereas the plain colour below is written
  // into it. A visible slide has no show attribute.
  const std::string visible = write_new_slide_root({false}, graded, "", "", "");
  EXPECT_EQ(visible.find("show="), std::string::npos);
  EXPECT_EQ(visible.find("<p:bg>"), std::string::npos);
  Background coloured;
  // A colour without a leading "#" is taken as a theme slot name and becomes a schemeClr.
  coloured.color = "lt1";
  EXPECT_NE(write_new_slide_root({false}, coloured, "", "", "").find(R"(<p:cSld><p:bg><p:bgPr><a:solidFill><a:schemeClr val="lt1"/>)"),
            std::string::npos);
  EXPECT_TRUE(testing::parse(visible).root());
  EXPECT_NE(write_new_slide_root({false, true}, Background{}, "", "", "").find(R"(<p:sld )" + std::string(kRootNs) + R"( showMasterSp="0">)"),
            std::string::npos);
}

TEST(MarkupParts, NewNotesSlideRoot) {
  // The newline ends the first paragraph and opens a second, empty one, so this text gives two a:p
  // elements. The "<" must be escaped.
  const std::string notes = write_new_notes_slide_root("a<b\n");
  EXPECT_EQ(notes.substr(0, kXmlDeclaration.size()), kXmlDeclaration);
  EXPECT_NE(notes.find(R"(<p:cNvPr id="2" name="Slide Image Placeholder 1"/><p:cNvSpPr><a:spLocks noGrp="1" noRot="1" noChangeAspect="1"/>)"),
            std::string::npos);
  EXPECT_NE(notes.find(R"(<p:ph type="body" idx="1"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/>)"
                       R"(<a:p><a:r><a:t>a&lt;b</a:t></a:r></a:p><a:p></a:p></p:txBody></p:sp></p:spTree>)"),
            std::string::npos);
  // Empty text still gives one paragraph, because the schema requires at least one in a text body.
  EXPECT_NE(write_new_notes_slide_root("").find("<a:lstStyle/><a:p></a:p></p:txBody>"), std::string::npos);
  EXPECT_TRUE(testing::parse(notes).root());
}

// Cuts the p:ph tag out of a full placeholder shape so that the table below can compare it alone.
// The + 2 takes in the closing "/>". The shape must contain such a tag, since substr throws when
// the start was not found.
std::string ph_of(bool handout, Kind kind, uint32_t id = 2) {
  const std::string shape = write_notes_placeholder_shape(MarkupPrefixes{}, handout, kind, id, {1, 2, 3, 4, 0}, "");
  const size_t from = shape.find("<p:ph ");
  return shape.substr(from, shape.find("/>", from) + 2 - from);
}

TEST(MarkupParts, NotesPlaceholdersByKind) {
  // The index depends on the master as well as the kind. A handout numbers date, footer and page
  // number 1, 2 and 3; on a notes master the slide image and body take 2 and 3, which moves the
  // footer to 4. The header writes no idx on either, which the schema reads as 0. The date has
  // sz="quarter" on the handout but not on the notes master.
  const std::tuple<bool, Kind, std::string> cases[] = {
      {false, Kind::Header, R"(<p:ph type="hdr" sz="quarter"/>)"},
      {true, Kind::Header, R"(<p:ph type="hdr" sz="quarter"/>)"},
      {false, Kind::Date, R"(<p:ph type="dt" idx="1"/>)"},
      {true, Kind::Date, R"(<p:ph type="dt" sz="quarter" idx="1"/>)"},
      {false, Kind::SlideImage, R"(<p:ph type="sldImg" idx="2"/>)"},
      {true, Kind::SlideImage, R"(<p:ph type="sldImg"/>)"},
      {false, Kind::Body, R"(<p:ph type="body" sz="quarter" idx="3"/>)"},
      {false, Kind::Footer, R"(<p:ph type="ftr" sz="quarter" idx="4"/>)"},
      {true, Kind::Footer, R"(<p:ph type="ftr" sz="quarter" idx="2"/>)"},
      {true, Kind::PageNumber, R"(<p:ph type="sldNum" sz="quarter" idx="3"/>)"},
  };
  for (const auto& [handout, kind, expected] : cases) EXPECT_EQ(ph_of(handout, kind), expected);

  // The slide image has no text body, so the shape ends right after its properties. The number in
  // the name is the id less one: id 4 gives "Placeholder 3".
  EXPECT_EQ(write_notes_placeholder_shape(MarkupPrefixes{}, false, Kind::SlideImage, 4, {1, 2, 3, 4, 0}, ""),
            R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Slide Image Placeholder 3"/><p:cNvSpPr><a:spLocks noGrp="1" noRot="1" noChangeAspect="1"/></p:cNvSpPr>)"
            R"(<p:nvPr><p:ph type="sldImg" idx="2"/></p:nvPr></p:nvSpPr><p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm>)"
            R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:sp>)");
  const std::string number = write_notes_placeholder_shape(MarkupPrefixes{}, false, Kind::PageNumber, 7, {}, "");
  EXPECT_NE(number.find(R"(name="Slide Number Placeholder 6")"), std::string::npos);
  EXPECT_NE(number.find("<a:p><a:fld id=\"{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}\" type=\"slidenum\"><a:rPr lang=\"en-US\"/>"
                        "<a:t>\u2039#\u203A</a:t></a:fld><a:endParaRPr lang=\"en-US\"/></a:p>"),
            std::string::npos);
  // Text that is passed goes in unescaped after lstStyle, so it must already be finished paragraph
  // markup.
  EXPECT_NE(write_notes_placeholder_shape(MarkupPrefixes{}, false, Kind::Header, 2, {}, "<a:p>X</a:p>")
                .find("<a:lstStyle/><a:p>X</a:p></p:txBody>"),
            std::string::npos);
}

TEST(MarkupParts, NewNotesMastersNumberTheirShapesFromTwo) {
  // Ids follow the position in this list, starting at 2: the header gets 2 and the body 3, with
  // names numbered 1 and 2.
  const model::NotesPlaceholder placeholders[] = {{Kind::Header, {}}, {Kind::Body, {}}};
  const std::string master = write_new_notes_master_root(false, placeholders);
  EXPECT_NE(master.find(R"(<p:notesMaster xmlns:a=)"), std::string::npos);
  EXPECT_NE(master.find(R"(<p:cNvPr id="2" name="Header Placeholder 1"/>)"), std::string::npos);
  EXPECT_NE(master.find(R"(<p:cNvPr id="3" name="Notes Placeholder 2"/>)"), std::string::npos);
  EXPECT_NE(master.find(R"(</p:spTree></p:cSld><p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1")"),
            std::string::npos);
  // An empty list must still give a complete root with its closing tag.
  const std::string handout = write_new_notes_master_root(true, {});
  EXPECT_NE(handout.find(R"(<p:handoutMaster xmlns:a=)"), std::string::npos);
  EXPECT_NE(handout.find("</p:handoutMaster>"), std::string::npos);
  EXPECT_TRUE(testing::parse(master).root());
  // The last argument is the id of the first shape, so the header takes 3 and the body 4.
  EXPECT_NE(write_notes_placeholders(MarkupPrefixes{}, true, placeholders, 3).find(R"(<p:cNvPr id="4" name="Notes Placeholder 3"/>)"),
            std::string::npos);
}

}  // namespace
}  // namespace slides::pptx::markup
