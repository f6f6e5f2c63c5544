// Charts and diagrams pasted from the snapshot of a deck: the session shows
// them as they were given, and the saved deck reads back as the session shows
// them. Where the package holds the frame's parts they are copied; elsewhere
// the parts are written from what the model holds, and what they cannot hold
// is reported as unsaved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/base64.h"
#include "base/digest.h"
#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/theme_edit_fixtures.h"
#include "cli/session.h"
#include "model/table_grid.h"
#include "opc/package.h"
#include "pptx/read/chart_markup.h"
#include "pptx/read/fixture.h"
#include "pptx/read/presentation.h"
#include "support/media_bytes.h"
#include "support/test_support.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::ok;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::saved_package;
using roundtrip::session_of;
using roundtrip::snapshot_deck;
using roundtrip::take;

const std::string kDrawingShapes =
    R"(<dsp:sp modelId="{1}"><dsp:nvSpPr><dsp:cNvPr id="0" name=""/><dsp:cNvSpPr/></dsp:nvSpPr><dsp:spPr>)"
    R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="1800000" cy="2000000"/></a:xfrm>)"
    R"(<a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla="val 10000"/></a:avLst></a:prstGeom>)"
    R"(<a:gradFill rotWithShape="0"><a:gsLst><a:gs pos="0"><a:schemeClr val="accent1"><a:shade val="51000"/></a:schemeClr>)"
    R"(</a:gs><a:gs pos="100000"><a:schemeClr val="accent1"/></a:gs></a:gsLst><a:lin ang="16200000" scaled="0"/></a:gradFill>)"
    R"(<a:ln w="12700"><a:solidFill><a:schemeClr val="lt1"><a:alpha val="50000"/></a:schemeClr></a:solidFill></a:ln>)"
    R"(</dsp:spPr><dsp:style><a:lnRef idx="2"><a:scrgbClr r="0" g="0" b="0"/></a:lnRef><a:fillRef idx="1">)"
    R"(<a:scrgbClr r="0" g="0" b="0"/></a:fillRef><a:effectRef idx="0"><a:scrgbClr r="0" g="0" b="0"/></a:effectRef>)"
    R"(<a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></dsp:style><dsp:txBody><a:bodyPr lIns="60960" )"
    R"(tIns="60960" rIns="60960" bIns="60960" anchor="ctr"/><a:lstStyle/><a:p><a:pPr algn="ctr"/><a:r>)"
    R"(<a:rPr lang="en-US" sz="2400" b="1"/><a:t>First</a:t></a:r></a:p></dsp:txBody><dsp:txXfrm><a:off x="0" y="0"/>)"
    R"(<a:ext cx="1800000" cy="2000000"/></dsp:txXfrm></dsp:sp>)"
    R"(<dsp:sp modelId="{2}"><dsp:nvSpPr><dsp:cNvPr id="0" name=""/><dsp:cNvSpPr/></dsp:nvSpPr><dsp:spPr>)"
    R"(<a:xfrm><a:off x="2000000" y="800000"/><a:ext cx="400000" cy="400000"/></a:xfrm>)"
    R"(<a:prstGeom prst="rightArrow"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="A5A5A5"><a:alpha val="60000"/>)"
    R"(</a:srgbClr></a:solidFill></dsp:spPr><dsp:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US" sz="1200"/>)"
    R"(<a:t>then</a:t></a:r></a:p></dsp:txBody></dsp:sp>)"
    R"(<dsp:sp modelId="{3}"><dsp:nvSpPr><dsp:cNvPr id="0" name=""/><dsp:cNvSpPr/></dsp:nvSpPr><dsp:spPr>)"
    R"(<a:xfrm><a:off x="2600000" y="0"/><a:ext cx="1400000" cy="2000000"/></a:xfrm>)"
    R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="tx1"><a:lumMod val="50000"/>)"
    R"(<a:lumOff val="50000"/></a:schemeClr></a:solidFill></dsp:spPr><dsp:txBody><a:bodyPr/><a:lstStyle/><a:p>)"
    R"(<a:r><a:rPr lang="en-US"/><a:t>Last</a:t></a:r></a:p></dsp:txBody></dsp:sp>)";

// A slide holding a SmartArt frame "Diagram 4" (cNvPr id 5) of gradient,
// outline, transparency, text sizes and a colour made from the text colour;
// with `repeated`, a box before it has the frame's id too. A second slide
// draws with dark text colours turned light.
DeckFixture diagram_deck(bool repeated) {
  DeckFixture fixture;
  const std::string box =
      std::string(R"(<p:sp><p:nvSpPr><p:cNvPr id=")") + (repeated ? "5" : "6") +
      R"(" name="Box"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="100"/>)"
      R"(</a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:sp>)";
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      box +
      R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="5" name="Diagram 4"/><p:cNvGraphicFramePr/><p:nvPr/>)"
      R"(</p:nvGraphicFramePr><p:xfrm><a:off x="1000" y="2000"/><a:ext cx="4000000" cy="2000000"/></p:xfrm><a:graphic>)"
      R"(<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/diagram"><dgm:relIds )"
      R"(xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram" r:dm="rId10" r:lo="rId11" r:qs="rId12" )"
      R"(r:cs="rId13"/></a:graphicData></a:graphic></p:graphicFrame>)");
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels",
                   {{"rId10", "diagramData", "../diagrams/data1.xml"},
                    {"rId11", "diagramLayout", "../diagrams/layout1.xml"},
                    {"rId12", "diagramQuickStyle", "../diagrams/quickStyle1.xml"},
                    {"rId13", "diagramColors", "../diagrams/colors1.xml"},
                    {"rId14", "http://schemas.microsoft.com/office/2007/relationships/diagramDrawing",
                     "../diagrams/drawing1.xml"}});
  const std::string dgm = R"( xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram")";
  const std::string a = R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")";
  const std::string dsp = R"( xmlns:dsp="http://schemas.microsoft.com/office/drawing/2008/diagram")";
  fixture.parts["/ppt/diagrams/data1.xml"] =
      "<dgm:dataModel" + dgm + a +
      R"(><dgm:ptLst/><dgm:cxnLst/><dgm:bg/><dgm:whole/><dgm:extLst><a:ext uri="http://schemas.microsoft.com/office/drawing/2008/diagram">)"
      "<dsp:dataModelExt" + dsp + R"( relId="rId14" minVer="12.0"/></a:ext></dgm:extLst></dgm:dataModel>)";
  fixture.parts["/ppt/diagrams/layout1.xml"] = "<dgm:layoutDef" + dgm + "/>";
  fixture.parts["/ppt/diagrams/quickStyle1.xml"] = "<dgm:styleDef" + dgm + "/>";
  fixture.parts["/ppt/diagrams/colors1.xml"] = "<dgm:colorsDef" + dgm + "/>";
  fixture.parts["/ppt/diagrams/drawing1.xml"] =
      "<dsp:drawing" + dsp + a +
      R"(><dsp:spTree><dsp:nvGrpSpPr><dsp:cNvPr id="0" name=""/><dsp:cNvGrpSpPr/></dsp:nvGrpSpPr><dsp:grpSpPr/>)" +
      kDrawingShapes + "</dsp:spTree></dsp:drawing>";
  // A second slide that maps the text and background colours the other way round.
  fixture.parts["/ppt/presentation.xml"] =
      pptx::testing::presentation_xml(R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId4"/>)");
  fixture.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId4", "slide", "slides/slide2.xml"}});
  std::string dark = pptx::testing::slide_xml();
  const std::string light = "<a:masterClrMapping/>";
  dark.replace(dark.find(light), light.size(),
               R"(<a:overrideClrMapping bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2" accent1="accent1" accent2="accent2" )"
               R"(accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" )"
               R"(folHlink="folHlink"/>)");
  fixture.parts["/ppt/slides/slide2.xml"] = dark;
  fixture.parts["/ppt/slides/_rels/slide2.xml.rels"] =
      pptx::testing::rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"}});
  return fixture;
}

// A slide holding a column chart of two series (cNvPr id 4) whose title is
// the automatic one, with a box and a look of its own, and whose chart area
// is filled with a picture; with `repeated`, a second chart has its id too.
DeckFixture chart_deck(bool repeated) {
  DeckFixture fixture;
  const auto frame = [](std::string_view name, std::string_view relationship) {
    return std::string(R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name=")") + std::string(name) +
           R"("/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x="10" y="20"/><a:ext cx="3000000" )"
           R"(cy="2000000"/></p:xfrm><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart">)"
           R"(<c:chart xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id=")" +
           std::string(relationship) + R"("/></a:graphicData></a:graphic></p:graphicFrame>)";
  };
  fixture.parts["/ppt/slides/slide1.xml"] =
      pptx::testing::slide_xml(frame("Chart 3", "rId2") + (repeated ? frame("Chart 4", "rId3") : std::string()));
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels",
                   {{"rId2", "chart", "../charts/chart3.xml"}, {"rId3", "chart", "../charts/chart4.xml"}});
  const std::string title =
      R"(<c:title><c:layout><c:manualLayout><c:xMode val="edge"/><c:yMode val="edge"/><c:x val="0.3"/><c:y val="0.02"/>)"
      R"(</c:manualLayout></c:layout><c:overlay val="0"/><c:txPr><a:bodyPr/><a:lstStyle/><a:p><a:pPr>)"
      R"(<a:defRPr sz="2000" b="1"/></a:pPr><a:endParaRPr lang="en-US"/></a:p></c:txPr></c:title>)"
      R"(<c:autoTitleDeleted val="0"/>)";
  const std::string bars =
      pptx::testing::bar_group("<c:grouping val=\"clustered\"/>" + pptx::testing::series("S", {"1", "2"}) +
                               pptx::testing::series("T", {"3", "4"}) + R"(<c:axId val="1"/><c:axId val="2"/>)") +
      R"(<c:catAx><c:axId val="1"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>)"
      R"(<c:axPos val="b"/><c:crossAx val="2"/></c:catAx><c:valAx><c:axId val="2"/><c:scaling>)"
      R"(<c:orientation val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="l"/>)"
      R"(<c:numFmt formatCode="General" sourceLinked="1"/><c:crossAx val="1"/></c:valAx>)";
  fixture.parts["/ppt/charts/chart3.xml"] = pptx::testing::chart_space(
      bars, title, "",
      R"(<c:spPr><a:blipFill><a:blip r:embed="rId1"/><a:tile tx="0" ty="0" sx="100000" sy="100000" flip="none" )"
      R"(algn="tl"/></a:blipFill></c:spPr>)");
  fixture.parts["/ppt/charts/_rels/chart3.xml.rels"] = pptx::testing::rels({{"rId1", "image", "../media/image1.png"}});
  fixture.parts["/ppt/charts/chart4.xml"] = pptx::testing::chart_space(bars);
  fixture.parts["/ppt/media/image1.png"] = slides::testing::png_bytes(2, 2);
  fixture.replace("/[Content_Types].xml", "</Types>",
                  R"(<Override PartName="/ppt/charts/chart3.xml" )"
                  R"(ContentType="application/vnd.openxmlformats-officedocument.drawingml.chart+xml"/>)"
                  R"(<Override PartName="/ppt/charts/chart4.xml" )"
                  R"(ContentType="application/vnd.openxmlformats-officedocument.drawingml.chart+xml"/></Types>)");
  return fixture;
}

Session frames_blank_deck() {
  Session session = new_session();
  EXPECT_TRUE(ok(reply(session, request("deck_new", {}))));
  return session;
}

// The graphic frames of the deck's first slide, as its snapshot gives them.
std::vector<json::Value> frames_of(const json::Value& deck) {
  std::vector<json::Value> frames;
  for (const json::Value& element : deck.get("slides")->as_array().front().get("elements")->as_array()) {
    if (element.get("kind")->as_string() == "opaque") frames.push_back(element);
  }
  return frames;
}

// The element as pasted: its own id and group left out, and the digest of
// the part it embeds in its own package, which a frame written anew has not.
json::Value frames_pasted_form(json::Value element) {
  if (!element.is_object()) return element;
  element.as_object().erase("id");
  element.as_object().erase("groupId");
  element.as_object().erase("digest");
  return element;
}

// Pastes each frame onto a new slide at the end of the session's deck; the
// session must answer each as it was given.
void paste_each_on_a_new_slide(Session& session, const std::vector<json::Value>& frames, const std::string& trail) {
  for (const json::Value& frame : frames) {
    const json::Value added = take(session, "slide_add", "{}");
    const std::string slide = added.get("slide")->get("id")->as_string();
    json::Object params{{"slideId", json::Value(slide)}, {"elements", json::Value(json::Array{frame})}};
    const json::Value pasted = reply(session, request("element_paste", std::move(params)));
    ASSERT_TRUE(ok(pasted)) << trail << " " << json::to_compact(pasted).substr(0, 400);
    EXPECT_EQ(frames_pasted_form(pasted.get("elements")->as_array().front()), frames_pasted_form(frame))
        << trail << " " << json::to_compact(frame.get("id") != nullptr ? *frame.get("id") : json::Value());
  }
}

std::string part_of(const opc::Package& package, const std::string& name) {
  auto found = package.parts.find(name);
  return found == package.parts.end() ? std::string("<missing>") : std::string(found->second);
}

// A diagram pasted into a deck whose package lacks its parts is drawn from
// what the session holds of its shapes: gradient, outline, transparency and
// text sizes; the saved deck reads back as the session shows it.
TEST(PasteFrames, ADiagramPastedIntoAnotherDeckDrawsTheLooksItShows) {
  Session source = session_of(diagram_deck(false));
  const std::vector<json::Value> frames = frames_of(snapshot_deck(source));
  ASSERT_EQ(frames.size(), 1u);
  ASSERT_EQ(frames[0].get("shapes")->as_array().size(), 3u);
  Session session = frames_blank_deck();
  paste_each_on_a_new_slide(session, frames, "diagram into a new deck");
  json::Value unsaved;
  const opc::Package package = saved_package(session, &unsaved);
  EXPECT_EQ(json::to_compact(unsaved), "[]");
  const std::string drawing = part_of(package, "/ppt/diagrams/drawing1.xml");
  for (std::string_view look : {"<a:gradFill", R"(<a:ln w="12700">)", R"(<a:alpha val="50000"/>)",
                                R"(<a:alpha val="60000"/>)", R"(<a:rPr b="1" sz="2400"/>)", R"(<a:rPr sz="1200"/>)",
                                "roundRect", "rightArrow"}) {
    EXPECT_NE(drawing.find(look), std::string::npos) << look << "\n" << drawing;
  }
  expect_save_keeps_deck(session, "a diagram pasted into a new deck");
}

// A diagram whose slide gives its id to another shape as well is pasted with
// its own parts, which the package holds: its drawing is copied as it is.
TEST(PasteFrames, ADiagramWhoseSlideRepeatsItsIdIsPastedWithItsParts) {
  const DeckFixture fixture = diagram_deck(true);
  Session session = session_of(fixture);
  const std::vector<json::Value> frames = frames_of(snapshot_deck(session));
  ASSERT_EQ(frames.size(), 1u);
  paste_each_on_a_new_slide(session, frames, "diagram of a slide that repeats its id");
  json::Value unsaved;
  const opc::Package package = saved_package(session, &unsaved);
  EXPECT_EQ(json::to_compact(unsaved), "[]");
  EXPECT_EQ(part_of(package, "/ppt/diagrams/drawing11.xml"), fixture.parts.at("/ppt/diagrams/drawing1.xml"));
  expect_save_keeps_deck(session, "a diagram of a slide that repeats its id");
}

// A diagram pasted onto a slide that draws with other colours than its own
// slide is drawn with the colours the session shows it in, where a copy of
// its parts would take the other slide's; a theme colour that gives another
// colour there is reported unsaved. Onto a slide of its own colours its parts
// are copied.
TEST(PasteFrames, ADiagramPastedOntoASlideOfOtherColoursKeepsTheColoursItShows) {
  const DeckFixture fixture = diagram_deck(false);
  for (const bool dark : {true, false}) {
    Session session = session_of(fixture);
    const json::Value deck = snapshot_deck(session);
    const std::vector<json::Value> frames = frames_of(deck);
    ASSERT_EQ(frames.size(), 1u);
    const std::string slide = dark ? deck.get("slides")->as_array()[1].get("id")->as_string()
                                   : take(session, "slide_add", "{}").get("slide")->get("id")->as_string();
    json::Object params{{"slideId", json::Value(slide)}, {"elements", json::Value(json::Array{frames[0]})}};
    const json::Value pasted = reply(session, request("element_paste", std::move(params)));
    ASSERT_TRUE(ok(pasted));
    const std::string id = pasted.get("elements")->as_array().front().get("id")->as_string();
    json::Value unsaved;
    const opc::Package package = saved_package(session, &unsaved);
    // The colour made from the text colour shows as it was; the theme colour
    // it was made from gives another one here, and is not kept.
    EXPECT_EQ(json::to_compact(unsaved),
              dark ? R"([{"kind":"theme-link","location":")" + slide + R"(","name":")" + id + R"("}])" : "[]");
    EXPECT_EQ(part_of(package, "/ppt/diagrams/drawing11.xml") == fixture.parts.at("/ppt/diagrams/drawing1.xml"), !dark);
    if (dark) {
      const std::string drawing = part_of(package, "/ppt/diagrams/drawing2.xml");
      EXPECT_NE(drawing.find(R"(<a:solidFill><a:srgbClr val="7F7F7F"/></a:solidFill>)"), std::string::npos) << drawing;
    }
    expect_save_keeps_deck(session, dark ? "a diagram pasted onto a dark slide" : "a diagram pasted onto a new slide");
  }
}

// A pasted diagram's parts are copied only where the copy draws what the
// session shows: its origin as the package holds it, under the colours of the
// slide the copy goes to, has the pasted shapes. A diagram that keeps its
// colours while a theme change since turns the copy's, and another diagram
// that carries the id of the package's (one pasted from another deck), are
// written from the model; a diagram pasted after the change is still copied.
TEST(PasteFrames, ADiagramIsCopiedOnlyWhereTheCopyDrawsWhatTheSessionShows) {
  const DeckFixture fixture = diagram_deck(false);
  const std::string colours = R"({"colorsId":"blue"})";
  struct Case {
    std::string name;
    bool colours_before;
    bool colours_after;
    bool other_diagram;
    bool copied;
  };
  const Case cases[] = {
      {"colours changed after the paste", false, true, false, false},
      {"colours changed before the paste", true, false, false, true},
      {"another diagram of the same id", false, false, true, false},
  };
  for (const Case& c : cases) {
    Session session = session_of(fixture);
    if (c.colours_before) take(session, "theme_colors", colours);
    std::vector<json::Value> frames = frames_of(snapshot_deck(session));
    ASSERT_EQ(frames.size(), 1u);
    if (c.other_diagram) {
      json::Value& shape = frames[0].as_object()["shapes"].as_array().front();
      shape.as_object().insert_or_assign("fill", json::Value("#123456"));
      shape.as_object().erase("gradient");
    }
    paste_each_on_a_new_slide(session, frames, c.name);
    if (c.colours_after) take(session, "theme_colors", colours);
    const opc::Package package = saved_package(session, nullptr);
    EXPECT_EQ(part_of(package, "/ppt/diagrams/drawing11.xml") == fixture.parts.at("/ppt/diagrams/drawing1.xml"),
              c.copied)
        << c.name;
    expect_save_keeps_deck(session, c.name);
  }
}

// A deck whose first slide holds an equation (cNvPr id 4) whose file shows
// those that draw no math a picture of it.
DeckFixture equation_deck() {
  DeckFixture fixture;
  const std::string a14 = R"( xmlns:a14="http://schemas.microsoft.com/office/drawing/2010/main")";
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
      "<mc:Choice Requires=\"a14\"" + a14 +
      R"(><p:sp><p:nvSpPr><p:cNvPr id="4" name="Equation 3"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)"
      R"(<a:xfrm><a:off x="100" y="200"/><a:ext cx="2000000" cy="600000"/></a:xfrm></p:spPr><p:txBody><a:bodyPr/>)"
      R"(<a:p><a14:m><m:oMathPara xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math"><m:oMath>)"
      R"(<m:r><m:t>x=2</m:t></m:r></m:oMath></m:oMathPara></a14:m></a:p></p:txBody></p:sp></mc:Choice><mc:Fallback>)"
      R"(<p:pic><p:nvPicPr><p:cNvPr id="4" name="Equation 3"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill>)"
      R"(<a:blip r:embed="rId6"/></p:blipFill><p:spPr><a:xfrm><a:off x="100" y="200"/><a:ext cx="2000000" )"
      R"(cy="600000"/></a:xfrm></p:spPr></p:pic></mc:Fallback></mc:AlternateContent>)");
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId6", "image", "../media/image1.png"}});
  fixture.parts["/ppt/media/image1.png"] = slides::testing::png_bytes(4, 2);
  return fixture;
}

// An equation pasted into another deck is written anew from its text, whose
// fallback for those that draw no math is that text, not the picture its file
// showed them: the session shows it without the picture, and the paste says
// that the save will not write it. Pasted within its deck it is copied with
// its picture, without a warning.
TEST(PasteFrames, AnEquationPastedIntoAnotherDeckWarnsOfItsPicture) {
  const DeckFixture fixture = equation_deck();
  for (const bool elsewhere : {true, false}) {
    const std::string trail = elsewhere ? "an equation into another deck" : "an equation in its deck";
    Session source = session_of(fixture);
    const std::vector<json::Value> frames = frames_of(snapshot_deck(source));
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(*frames[0].get("preview"), json::Value("/ppt/media/image1.png"));
    Session target = frames_blank_deck();
    Session& session = elsewhere ? target : source;
    const std::string slide = take(session, "slide_add", "{}").get("slide")->get("id")->as_string();
    json::Object params{{"slideId", json::Value(slide)}, {"elements", json::Value(json::Array{frames[0]})}};
    const json::Value pasted = reply(session, request("element_paste", std::move(params)));
    ASSERT_TRUE(ok(pasted)) << trail;
    const json::Value& frame = pasted.get("elements")->as_array().front();
    EXPECT_EQ(frame.get("preview") != nullptr, !elsewhere) << trail;
    const std::string warning = "unsaved " + slide + ": equation-fallback " + frame.get("id")->as_string();
    const json::Value* warnings = pasted.get("warnings");
    EXPECT_EQ(warnings != nullptr ? json::to_compact(*warnings) : "[]", elsewhere ? "[\"" + warning + "\"]" : "[]")
        << trail;
    json::Value unsaved;
    saved_package(session, &unsaved);
    EXPECT_EQ(json::to_compact(unsaved), "[]") << trail;
    expect_save_keeps_deck(session, trail);
  }
}

// A chart pasted into another deck keeps its title: the automatic one, with
// its box and its look, stands in the saved chart. Pasted where its own parts
// cannot be told apart from another chart's, the chart is written from the
// model, and its chart area's picture, which the model does not hold, is
// reported as not kept.
TEST(PasteFrames, APastedChartKeepsItsTitleAndReportsTheChartAreaPicture) {
  const DeckFixture fixture = chart_deck(false);
  Session source = session_of(fixture);
  const std::vector<json::Value> frames = frames_of(snapshot_deck(source));
  ASSERT_EQ(frames.size(), 1u);
  const json::Value& chart = *frames[0].get("chart");
  ASSERT_TRUE(chart.get("text") != nullptr && chart.get("text")->get("title") != nullptr);
  ASSERT_TRUE(chart.get("layout") != nullptr && chart.get("layout")->get("title") != nullptr);
  Session elsewhere = frames_blank_deck();
  paste_each_on_a_new_slide(elsewhere, frames, "chart into a new deck");
  json::Value unsaved;
  const opc::Package package = saved_package(elsewhere, &unsaved);
  EXPECT_EQ(json::to_compact(unsaved), "[]");
  EXPECT_NE(part_of(package, "/ppt/charts/chart1.xml").find("<c:title><c:layout>"), std::string::npos);
  expect_save_keeps_deck(elsewhere, "a chart with an automatic title pasted into a new deck");

  Session same = session_of(chart_deck(true));
  const std::vector<json::Value> both = frames_of(snapshot_deck(same));
  ASSERT_EQ(both.size(), 2u);
  paste_each_on_a_new_slide(same, {both[0]}, "chart beside another of its id");
  json::Value notes;
  const opc::Package again = saved_package(same, &notes);
  ASSERT_EQ(notes.as_array().size(), 1u) << json::to_compact(notes);
  EXPECT_EQ(*notes.as_array()[0].get("kind"), json::Value("chart-area-fill"));
  EXPECT_NE(part_of(again, "/ppt/charts/chart1.xml"), "<missing>");
}

// A chart pasted from a slide whose colour map turns the text colour light
// (its axis names tx1, which gave lt1 there) and written from the model shows
// its axis in the colour the session shows, not the one tx1 gives on the new
// slide; the link that would turn it is reported unsaved. A link that gives
// the shown colour on the new slide is kept.
TEST(PasteFrames, APastedChartKeepsTheAxisColourItShowsUnderAnotherColourMap) {
  Session source = session_of(chart_deck(false));
  const std::vector<json::Value> frames = frames_of(snapshot_deck(source));
  ASSERT_EQ(frames.size(), 1u);
  struct Case {
    std::string color;
    std::string slot;
    bool kept;
  };
  for (const Case& c : {Case{"#FFFFFF", "lt1", false}, Case{"#000000", "dk1", true}}) {
    json::Value frame = frames[0];
    json::Object& chart = frame.as_object()["chart"].as_object();
    chart.insert_or_assign("axisColor", json::Value(c.color));
    chart.insert_or_assign("axisTheme",
                           json::Value(json::Object{{"scheme", json::Value("tx1")}, {"slot", json::Value(c.slot)}}));
    Session session = frames_blank_deck();
    paste_each_on_a_new_slide(session, {frame}, "a chart whose axis gave " + c.slot);
    json::Value unsaved;
    const opc::Package package = saved_package(session, &unsaved);
    EXPECT_EQ(json::to_compact(unsaved).find("theme-link") == std::string::npos, c.kept) << json::to_compact(unsaved);
    auto zip = opc::package_to_zip(package);
    ASSERT_TRUE(zip.ok());
    auto read = pptx::read_deck(zip.value(), "deck");
    ASSERT_TRUE(read.ok());
    const auto* pasted = std::get_if<model::OpaqueElement>(&read.value().deck.slides.back().elements.back());
    ASSERT_TRUE(pasted != nullptr && pasted->chart);
    EXPECT_EQ(pasted->chart->axisColor, c.color) << c.slot;
    expect_save_keeps_deck(session, "a chart whose axis gave " + c.slot);
  }
}

// A chart whose series is filled with the theme's first accent, pasted from
// its slide onto a slide of another master and theme: the session shows the
// colour it was pasted with, and a copy of its part would show the other
// theme's accent there, so the saved chart is written from the model. Pasted
// onto a slide of its own theme, its part is copied.
TEST(PasteFrames, AChartPastedOntoASlideOfAnotherThemeKeepsItsColours) {
  DeckFixture fixture = theme_edits::two_theme_deck();
  fixture.parts["/ppt/charts/chart1.xml"] = pptx::testing::chart_space(
      pptx::testing::bar_group(
          "<c:grouping val=\"clustered\"/>" +
          pptx::testing::series("S", {"1", "2"},
                                R"(<c:spPr><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></c:spPr>)") +
          R"(<c:axId val="1"/><c:axId val="2"/>)") +
      R"(<c:catAx><c:axId val="1"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>)"
      R"(<c:axPos val="b"/><c:crossAx val="2"/></c:catAx><c:valAx><c:axId val="2"/><c:scaling>)"
      R"(<c:orientation val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="l"/>)"
      R"(<c:numFmt formatCode="General" sourceLinked="1"/><c:crossAx val="1"/></c:valAx>)");
  fixture.replace("/[Content_Types].xml", "</Types>",
                  R"(<Override PartName="/ppt/charts/chart1.xml" )"
                  R"(ContentType="application/vnd.openxmlformats-officedocument.drawingml.chart+xml"/></Types>)");
  fixture.replace(
      "/ppt/slides/slide1.xml", "</p:spTree>",
      R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="40" name="Chart 39"/><p:cNvGraphicFramePr/><p:nvPr/>)"
      R"(</p:nvGraphicFramePr><p:xfrm><a:off x="10" y="20"/><a:ext cx="3000000" cy="2000000"/></p:xfrm><a:graphic>)"
      R"(<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart )"
      R"(xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id="rIdC1"/></a:graphicData></a:graphic>)"
      R"(</p:graphicFrame></p:spTree>)");
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rIdC1", "chart", "../charts/chart1.xml"}});
  for (const bool other_theme : {true, false}) {
    Session session = session_of(fixture);
    const json::Value deck = snapshot_deck(session);
    const std::vector<json::Value> frames = frames_of(deck);
    ASSERT_EQ(frames.size(), 1u);
    const json::Value& shown = *frames[0].get("chart")->get("series")->as_array().front().get("color");
    const std::string slide = deck.get("slides")->as_array()[other_theme ? 1 : 0].get("id")->as_string();
    json::Object params{{"slideId", json::Value(slide)}, {"elements", json::Value(json::Array{frames[0]})}};
    const json::Value pasted = reply(session, request("element_paste", std::move(params)));
    ASSERT_TRUE(ok(pasted)) << json::to_compact(pasted);
    EXPECT_EQ(*pasted.get("elements")->as_array().front().get("chart")->get("series")->as_array().front().get("color"),
              shown);
    const opc::Package package = saved_package(session, nullptr);
    EXPECT_EQ(part_of(package, "/ppt/charts/chart11.xml") == fixture.parts.at("/ppt/charts/chart1.xml"), !other_theme);
    expect_save_keeps_deck(session, other_theme ? "a chart pasted onto a slide of another theme"
                                                : "a chart pasted onto a slide of its theme");
  }
}

// A chart of four series in shades of one accent (a monochrome chart style)
// pasted into another deck is written from the model with those shades, and
// reads back with them.
TEST(PasteFrames, AChartInShadesOfOneAccentKeepsThemInAnotherDeck) {
  DeckFixture fixture = chart_deck(false);
  std::string series;
  for (const char* name : {"A", "B", "C", "D"}) series += pptx::testing::series(name, {"1", "2"});
  fixture.parts["/ppt/charts/chart3.xml"] = pptx::testing::chart_space(
      pptx::testing::bar_group("<c:grouping val=\"clustered\"/>" + series + R"(<c:axId val="1"/><c:axId val="2"/>)") +
      R"(<c:catAx><c:axId val="1"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>)"
      R"(<c:axPos val="b"/><c:crossAx val="2"/></c:catAx><c:valAx><c:axId val="2"/><c:scaling>)"
      R"(<c:orientation val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="l"/>)"
      R"(<c:numFmt formatCode="General" sourceLinked="1"/><c:crossAx val="1"/></c:valAx>)");
  fixture.replace("/ppt/charts/chart3.xml", "<c:chart>", R"(<c:style val="4"/><c:chart>)");
  fixture.parts.erase("/ppt/charts/_rels/chart3.xml.rels");
  Session source = session_of(fixture);
  const std::vector<json::Value> frames = frames_of(snapshot_deck(source));
  ASSERT_EQ(frames.size(), 1u);
  const json::Value* palette = frames[0].get("chart")->get("palette");
  ASSERT_TRUE(palette != nullptr && palette->as_array().size() == 4u) << json::to_compact(frames[0]);
  Session session = frames_blank_deck();
  paste_each_on_a_new_slide(session, frames, "a chart in shades of one accent");
  json::Value unsaved;
  const opc::Package package = saved_package(session, &unsaved);
  EXPECT_EQ(json::to_compact(unsaved), "[]");
  EXPECT_NE(part_of(package, "/ppt/charts/chart1.xml").find(R"(<c:style val="3"/>)"), std::string::npos);
  expect_save_keeps_deck(session, "a chart in shades of one accent pasted into another deck");
}

// The chart deck with a line chart of its own title and values in place of
// the column chart, under the same frame id: another deck's chart that a
// snapshot names by an id the chart deck gives to its column chart.
DeckFixture line_chart_deck() {
  DeckFixture fixture = chart_deck(false);
  const std::string title =
      R"(<c:title><c:tx><c:rich><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Rising line</a:t></a:r>)"
      R"(</a:p></c:rich></c:tx><c:overlay val="0"/></c:title><c:autoTitleDeleted val="0"/>)";
  const std::string line =
      R"(<c:lineChart><c:grouping val="standard"/><c:varyColors val="0"/>)" +
      pptx::testing::series("L", {"5", "7", "6"}) +
      R"(<c:marker val="1"/><c:axId val="1"/><c:axId val="2"/></c:lineChart>)"
      R"(<c:catAx><c:axId val="1"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>)"
      R"(<c:axPos val="b"/><c:crossAx val="2"/></c:catAx><c:valAx><c:axId val="2"/><c:scaling>)"
      R"(<c:orientation val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="l"/>)"
      R"(<c:numFmt formatCode="General" sourceLinked="1"/><c:crossAx val="1"/></c:valAx>)";
  fixture.parts["/ppt/charts/chart3.xml"] = pptx::testing::chart_space(line, title);
  fixture.parts.erase("/ppt/charts/_rels/chart3.xml.rels");
  return fixture;
}

// The chart deck with a bar chart (bars across) of its own values in place of
// the column chart, under the same frame id.
DeckFixture bar_chart_deck() {
  DeckFixture fixture = chart_deck(false);
  const std::string bars =
      pptx::testing::bar_group("<c:grouping val=\"clustered\"/>" + pptx::testing::series("B", {"9", "3", "5"}) +
                                   R"(<c:axId val="1"/><c:axId val="2"/>)",
                               "bar") +
      R"(<c:catAx><c:axId val="1"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>)"
      R"(<c:axPos val="l"/><c:crossAx val="2"/></c:catAx><c:valAx><c:axId val="2"/><c:scaling>)"
      R"(<c:orientation val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="b"/>)"
      R"(<c:numFmt formatCode="General" sourceLinked="1"/><c:crossAx val="1"/></c:valAx>)";
  fixture.parts["/ppt/charts/chart3.xml"] = pptx::testing::chart_space(bars);
  fixture.parts.erase("/ppt/charts/_rels/chart3.xml.rels");
  return fixture;
}

// A deck whose first slide holds a text box under cNvPr id 5, the id the
// diagram deck gives its diagram.
DeckFixture text_deck() {
  DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:sp><p:nvSpPr><p:cNvPr id="5" name="Words"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>)"
      R"(<a:off x="500000" y="500000"/><a:ext cx="4000000" cy="800000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>)"
      R"(</a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/>)"
      R"(<a:t>Words of the target</a:t></a:r></a:p></p:txBody></p:sp>)");
  return fixture;
}

// The layouts of a deck as a paste names them.
json::Value frames_layouts_of(const json::Value& deck) {
  json::Array layouts;
  for (const json::Value& layout : deck.get("layouts")->as_array()) {
    json::Object descriptor{{"id", *layout.get("id")}, {"name", *layout.get("name")}};
    if (const json::Value* type = layout.get("layoutType")) descriptor.insert_or_assign("layoutType", *type);
    layouts.emplace_back(std::move(descriptor));
  }
  return json::Value(std::move(layouts));
}

// Pastes the source deck's first slide into the session, its graphic frame
// onto a new slide with element_paste or the whole slide with slide_paste; the
// frame as the session answers it.
json::Value paste_first_frame(Session& session, const json::Value& source, bool whole_slide) {
  const json::Value& slide = source.get("slides")->as_array().front();
  if (whole_slide) {
    json::Object params{{"slides", json::Value(json::Array{slide})}, {"layouts", frames_layouts_of(source)}};
    const json::Value pasted = reply(session, request("slide_paste", std::move(params)));
    EXPECT_TRUE(ok(pasted)) << json::to_compact(pasted).substr(0, 400);
    if (!ok(pasted)) return json::Value();
    for (const json::Value& element : pasted.get("slides")->as_array().front().get("elements")->as_array()) {
      if (element.get("kind")->as_string() == "opaque") return element;
    }
    return json::Value();
  }
  const std::vector<json::Value> frames = frames_of(source);
  EXPECT_EQ(frames.size(), 1u);
  if (frames.empty()) return json::Value();
  const std::string added = take(session, "slide_add", "{}").get("slide")->get("id")->as_string();
  json::Object params{{"slideId", json::Value(added)}, {"elements", json::Value(json::Array{frames[0]})}};
  const json::Value pasted = reply(session, request("element_paste", std::move(params)));
  EXPECT_TRUE(ok(pasted)) << json::to_compact(pasted).substr(0, 400);
  return ok(pasted) ? pasted.get("elements")->as_array().front() : json::Value();
}

// The element of this id in a deck snapshot; null when there is none.
json::Value frame_element_of(const json::Value& deck, const std::string& id) {
  for (const json::Value& slide : deck.get("slides")->as_array()) {
    for (const json::Value& element : slide.get("elements")->as_array()) {
      if (*element.get("id") == json::Value(id)) return element;
    }
  }
  return json::Value();
}

// The graphic frame of the deck's last slide as pasted, without the ids a
// read makes up for a diagram's shapes; null when it has none.
json::Value last_frame(const json::Value& deck) {
  for (const json::Value& element : deck.get("slides")->as_array().back().get("elements")->as_array()) {
    if (element.get("kind")->as_string() != "opaque") continue;
    json::Value frame = frames_pasted_form(element);
    if (json::Value* shapes = frame.as_object().find("shapes"); shapes != nullptr && shapes->is_array()) {
      for (json::Value& shape : shapes->as_array()) shape.as_object().erase("id");
    }
    return frame;
  }
  return json::Value();
}

json::Value reopened_deck(const opc::Package& package) {
  auto zip = opc::package_to_zip(package);
  if (!zip.ok()) return json::Value();
  auto reopened = open_session(zip.value(), "saved", std::nullopt);
  if (!reopened.ok()) return json::Value();
  return snapshot_deck(reopened.value());
}

// A chart or a diagram pasted from another deck whose snapshot names it by an
// id that this deck gives to a frame of other content (a column chart where a
// bar or line chart is pasted) or to a text box is no copy of what this deck
// holds under that id: it is written from the model and reads back as the
// session shows it (a line chart, which the model does not write, is reported
// unsaved), and the deck's own element keeps its parts. Pasted from its own
// deck, the frame's parts are still copied, also after its own element was
// cut away.
TEST(PasteFrames, AFramePastedFromAnotherDeckIsNoCopyOfWhatThisDeckHoldsUnderItsId) {
  struct Case {
    std::string name;
    DeckFixture source;
    DeckFixture target;
    std::string own_part;     // the target's part that its own element refers to
    std::string copied_part;  // where a copy of the source's part would go
    bool copied;
    bool cut;
    bool written;  // whether the model can write the pasted frame (no line charts)
  };
  const DeckFixture charts = chart_deck(false);
  const DeckFixture diagrams = diagram_deck(false);
  const Case cases[] = {
      {"a bar chart onto a column chart's id", bar_chart_deck(), charts, "/ppt/charts/chart3.xml",
       "/ppt/charts/chart31.xml", false, false, true},
      {"a line chart onto a column chart's id", line_chart_deck(), charts, "/ppt/charts/chart3.xml",
       "/ppt/charts/chart31.xml", false, false, false},
      {"a diagram onto a text box's id", diagrams, text_deck(), "/ppt/slides/slide1.xml",
       "/ppt/diagrams/drawing11.xml", false, false, true},
      {"a chart of the deck itself", charts, charts, "/ppt/charts/chart3.xml", "/ppt/charts/chart31.xml", true,
       false, true},
      {"a chart of the deck itself, cut and pasted", charts, charts, "/ppt/charts/chart3.xml",
       "/ppt/charts/chart31.xml", true, true, true},
      {"a diagram of the deck itself", diagrams, diagrams, "/ppt/diagrams/drawing1.xml",
       "/ppt/diagrams/drawing11.xml", true, false, true},
  };
  for (const Case& c : cases) {
    for (const bool whole_slide : {false, true}) {
      const std::string trail = c.name + (whole_slide ? " (slide_paste)" : " (element_paste)");
      Session source = session_of(c.source);
      const json::Value source_deck = snapshot_deck(source);
      const json::Value shown_frame = frames_of(source_deck).front();
      Session session = session_of(c.target);
      const json::Value before = snapshot_deck(session);
      // The target gives the frame's id to an element of its own.
      const std::string own_id = shown_frame.get("id")->as_string();
      ASSERT_TRUE(frame_element_of(before, own_id).is_object()) << trail;
      if (c.cut) take(session, "element_remove", R"({"slideId":"slide1","elementId":")" + own_id + R"("})");
      const json::Value pasted = paste_first_frame(session, source_deck, whole_slide);
      ASSERT_TRUE(pasted.is_object()) << trail;
      EXPECT_EQ(frames_pasted_form(pasted), frames_pasted_form(shown_frame)) << trail;
      const json::Value shown = snapshot_deck(session);
      json::Value unsaved;
      const opc::Package package = saved_package(session, &unsaved);
      // The deck's own element keeps its part, and the pasted frame is a copy
      // of that part only where it is that element.
      if (!c.cut) {
        EXPECT_EQ(part_of(package, c.own_part), c.target.parts.at(c.own_part)) << trail;
        size_t alike = 0;
        for (const auto& [name, bytes] : package.parts) alike += bytes == c.target.parts.at(c.own_part) ? 1 : 0;
        EXPECT_EQ(alike, c.copied ? 2u : 1u) << trail;
      }
      const std::string source_part = c.copied_part.find("chart") != std::string::npos ? "/ppt/charts/chart3.xml"
                                                                                        : "/ppt/diagrams/drawing1.xml";
      EXPECT_EQ(part_of(package, c.copied_part) == c.source.parts.at(source_part), c.copied)
          << trail << " " << json::to_compact(unsaved);
      const json::Value reopened = reopened_deck(package);
      ASSERT_TRUE(reopened.is_object()) << trail;
      // The pasted frame, on the last slide, reads back as the session shows
      // it; a line chart, which the model cannot write, is reported unsaved.
      if (c.written) {
        EXPECT_EQ(json::to_compact(last_frame(reopened)), json::to_compact(last_frame(shown))) << trail;
      } else {
        const std::string note = R"({"kind":"opaque-origin","location":")" +
                                 shown.get("slides")->as_array().back().get("id")->as_string() + R"(","name":")" +
                                 pasted.get("id")->as_string() + R"("})";
        EXPECT_NE(json::to_compact(unsaved).find(note), std::string::npos) << trail << " " << json::to_compact(unsaved);
      }
      if (!c.cut) {
        EXPECT_EQ(json::to_compact(frame_element_of(reopened, own_id)), json::to_compact(frame_element_of(before, own_id))) << trail;
      }
      expect_save_keeps_deck(session, trail);
    }
  }
}

// A deck whose first slide holds an OLE object "Object 3" (cNvPr id 4): the
// embedded bytes, shown by a picture of the size given.
DeckFixture ole_deck(const std::string& object, uint32_t picture_size) {
  DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="Object 3"/><p:cNvGraphicFramePr/><p:nvPr/>)"
      R"(</p:nvGraphicFramePr><p:xfrm><a:off x="100" y="200"/><a:ext cx="2000000" cy="1000000"/></p:xfrm><a:graphic>)"
      R"(<a:graphicData uri="http://schemas.openxmlformats.org/presentationml/2006/ole"><p:oleObj name="Object" )"
      R"(r:id="rId5" imgW="2000000" imgH="1000000" progId="Package"><p:embed/><p:pic><p:nvPicPr><p:cNvPr id="0" )"
      R"(name=""/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed="rId6"/><a:stretch><a:fillRect/>)"
      R"(</a:stretch></p:blipFill><p:spPr><a:xfrm><a:off x="100" y="200"/><a:ext cx="2000000" cy="1000000"/>)"
      R"(</a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic></p:oleObj></a:graphicData>)"
      R"(</a:graphic></p:graphicFrame>)");
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels",
                   {{"rId5", "package", "../embeddings/object1.bin"}, {"rId6", "image", "../media/image1.png"}});
  fixture.parts["/ppt/embeddings/object1.bin"] = object;
  fixture.parts["/ppt/media/image1.png"] = slides::testing::png_bytes(picture_size, picture_size);
  fixture.replace("/[Content_Types].xml", "</Types>",
                  R"(<Default Extension="bin" ContentType="application/vnd.openxmlformats-officedocument.oleObject"/>)"
                  R"(</Types>)");
  return fixture;
}

// The "media" of a paste: the bytes of the part under the name.
json::Value media_named(const DeckFixture& fixture, const std::string& name) {
  return json::Value(json::Array{json::Value(
      json::Object{{"mediaId", json::Value(name)}, {"data", json::Value(base64::encode(fixture.parts.at(name)))}})});
}

// An OLE object pasted from another deck whose snapshot shows what this deck
// shows under the same id (the title, the picture's name, even the picture's
// bytes) is another object where it embeds other bytes, as the digest its
// snapshot shows says, or where the paste carries another picture under that
// name: it is no copy of this deck's object, which the save would write in its
// place, and as the model cannot write it the paste warns and the save reports
// it unsaved. So is a snapshot that shows no digest. The deck's own object
// pasted, with its picture or without, is copied.
TEST(PasteFrames, AnOleObjectOfAnotherDeckIsNoCopyOfThisDecksObjectOfItsId) {
  const DeckFixture target = ole_deck("the target's object", 3);
  struct Case {
    std::string name;
    DeckFixture source;
    bool upload;
    bool copied;
    bool without_digest = false;
  };
  const Case cases[] = {
      {"another deck's object, its picture sent", ole_deck("another object", 2), true, false},
      {"another deck's object of the same picture", ole_deck("another object", 3), false, false},
      {"another deck's object of the same picture, sent", ole_deck("another object", 3), true, false},
      {"the deck's own object", target, false, true},
      {"the deck's own object, its picture sent", target, true, true},
      {"the deck's own object shown without its digest", target, false, false, true},
  };
  for (const Case& c : cases) {
    for (const bool whole_slide : {false, true}) {
      const std::string trail = c.name + (whole_slide ? " (slide_paste)" : " (element_paste)");
      Session source = session_of(c.source);
      const json::Value source_deck = snapshot_deck(source);
      std::vector<json::Value> frames = frames_of(source_deck);
      ASSERT_EQ(frames.size(), 1u) << trail;
      ASSERT_EQ(*frames[0].get("preview"), json::Value("/ppt/media/image1.png")) << trail;
      ASSERT_EQ(json::to_compact(*frames[0].get("digest")),
                json::to_compact(json::Value(digest::sha256_hex(c.source.parts.at("/ppt/embeddings/object1.bin")))))
          << trail;
      json::Value shown_slide = source_deck.get("slides")->as_array().front();
      if (c.without_digest) {
        frames[0].as_object().erase("digest");
        for (json::Value& element : shown_slide.as_object()["elements"].as_array()) element.as_object().erase("digest");
      }
      Session session = session_of(target);
      json::Object params;
      if (whole_slide) {
        params = json::Object{{"slides", json::Value(json::Array{shown_slide})}};
      } else {
        const std::string added = take(session, "slide_add", "{}").get("slide")->get("id")->as_string();
        params = json::Object{{"slideId", json::Value(added)}, {"elements", json::Value(json::Array{frames[0]})}};
      }
      if (c.upload) params.insert_or_assign("media", media_named(c.source, "/ppt/media/image1.png"));
      const json::Value pasted = reply(session, request(whole_slide ? "slide_paste" : "element_paste", params));
      ASSERT_TRUE(ok(pasted)) << trail << " " << json::to_compact(pasted).substr(0, 400);
      const json::Value& frame = whole_slide ? pasted.get("slides")->as_array().front().get("elements")->as_array().front()
                                             : pasted.get("elements")->as_array().front();
      const std::string id = frame.get("id")->as_string();
      const std::string slide = id.substr(0, id.find('-'));
      const std::string warning = "unsaved " + slide + ": opaque-origin " + id;
      EXPECT_EQ(json::to_compact(pasted.get("warnings") != nullptr ? *pasted.get("warnings") : json::Value(json::Array{})),
                c.copied ? "[]" : json::to_compact(json::Value(json::Array{json::Value(warning)})))
          << trail;
      json::Value unsaved;
      const opc::Package package = saved_package(session, &unsaved);
      const std::string note = R"([{"kind":"opaque-origin","location":")" + slide + R"(","name":")" + id + R"("}])";
      EXPECT_EQ(json::to_compact(unsaved), c.copied ? "[]" : note) << trail;
      // The target's object stands once, for its own frame, and again only for a copy of it.
      size_t objects = 0;
      for (const auto& [name, bytes] : package.parts) objects += bytes == target.parts.at("/ppt/embeddings/object1.bin");
      EXPECT_EQ(objects, c.copied ? 2u : 1u) << trail;
      expect_save_keeps_deck(session, trail);
    }
  }
}

// A paste into another deck of a frame that a save of it cannot write (a pie
// chart, an OLE object, a diagram without shapes) warns that the save will
// not write it, naming it as the save's note does; a column chart, which the
// save writes from the model, pastes without a warning.
TEST(PasteFrames, APasteWarnsOfTheFramesASaveWillNotWrite) {
  const DeckFixture charts = chart_deck(false);
  Session chart_source = session_of(charts);
  const json::Value column = frames_of(snapshot_deck(chart_source)).front();
  json::Value pie = column;
  pie.as_object()["chart"].as_object().insert_or_assign("kind", json::Value("pie"));
  Session diagram_source = session_of(diagram_deck(false));
  json::Value empty_diagram = frames_of(snapshot_deck(diagram_source)).front();
  empty_diagram.as_object().insert_or_assign("shapes", json::Value(json::Array{}));
  Session ole_source = session_of(ole_deck("an object", 2));
  const json::Value ole = frames_of(snapshot_deck(ole_source)).front();
  struct Case {
    std::string name;
    json::Value frame;
    bool written;
  };
  const Case cases[] = {
      {"a column chart", column, true},
      {"a pie chart", pie, false},
      {"a diagram without shapes", empty_diagram, false},
      {"an OLE object", ole, false},
  };
  for (const Case& c : cases) {
    Session session = frames_blank_deck();
    const std::string slide = take(session, "slide_add", "{}").get("slide")->get("id")->as_string();
    json::Object params{{"slideId", json::Value(slide)}, {"elements", json::Value(json::Array{c.frame})}};
    const json::Value pasted = reply(session, request("element_paste", std::move(params)));
    ASSERT_TRUE(ok(pasted)) << c.name << " " << json::to_compact(pasted).substr(0, 400);
    const std::string id = pasted.get("elements")->as_array().front().get("id")->as_string();
    const json::Value* warnings = pasted.get("warnings");
    const std::string shown = warnings != nullptr ? json::to_compact(*warnings) : "[]";
    EXPECT_EQ(shown, c.written ? "[]" : "[\"unsaved " + slide + ": opaque-origin " + id + "\"]") << c.name;
    json::Value unsaved;
    saved_package(session, &unsaved);
    EXPECT_EQ(json::to_compact(unsaved).find("opaque-origin") == std::string::npos, c.written)
        << c.name << " " << json::to_compact(unsaved);
  }
}

// A table drawn in a style its deck defines, pasted into a deck that does not
// define it, still names the style and draws without it (a paste carries no
// deck's table styles): the paste warns and the save reports it unsaved, as it
// does the other losses of a paste. Pasted where the style is defined, or in a
// built-in style (whose definition the save writes), nothing is said.
TEST(PasteFrames, ATablePastedWhereItsStyleIsNotDefinedIsReported) {
  Session source = session_of(theme_edits::two_theme_table_deck());
  const json::Value source_deck = snapshot_deck(source);
  json::Value slide = source_deck.get("slides")->as_array().front();
  json::Value* shown_table = nullptr;
  for (json::Value& element : slide.as_object()["elements"].as_array()) {
    if (element.get("kind")->as_string() == "table") shown_table = &element;
  }
  ASSERT_NE(shown_table, nullptr);
  ASSERT_EQ(*shown_table->get("style"), json::Value("{3C2FFA5D-87B4-456A-9821-1D502468CF0F}"));
  struct Case {
    std::string name;
    DeckFixture target;
    std::optional<std::string> builtin_style;  // the built-in style the pasted table names instead
    bool reported;
  };
  const Case cases[] = {
      {"into a deck without the style", theme_edits::one_theme_deck(), std::nullopt, true},
      {"into its own deck", theme_edits::two_theme_table_deck(), std::nullopt, false},
      {"in the default style into a deck without styles", theme_edits::one_theme_deck(),
       std::string(model::kNewTableStyle), false},
      {"in another built-in style, whose definition the save writes", theme_edits::one_theme_deck(),
       "{21E4AEA4-8DFA-4A89-87EB-49C32662AFE8}", false},
  };
  for (const Case& c : cases) {
    for (const bool whole_slide : {false, true}) {
      const std::string trail = c.name + (whole_slide ? " (slide_paste)" : " (element_paste)");
      json::Value pasted_slide = slide;
      for (json::Value& element : pasted_slide.as_object()["elements"].as_array()) {
        if (c.builtin_style && element.get("kind")->as_string() == "table") {
          element.as_object().insert_or_assign("style", json::Value(*c.builtin_style));
        }
      }
      Session session = session_of(c.target);
      json::Object params;
      std::string op = "slide_paste";
      if (whole_slide) {
        params = json::Object{{"slides", json::Value(json::Array{pasted_slide})}, {"layouts", frames_layouts_of(source_deck)}};
      } else {
        op = "element_paste";
        json::Value table;
        for (const json::Value& element : pasted_slide.get("elements")->as_array()) {
          if (element.get("kind")->as_string() == "table") table = element;
        }
        const std::string added = take(session, "slide_add", "{}").get("slide")->get("id")->as_string();
        params = json::Object{{"slideId", json::Value(added)}, {"elements", json::Value(json::Array{table})}};
      }
      const json::Value pasted = reply(session, request(op, std::move(params)));
      ASSERT_TRUE(ok(pasted)) << trail << " " << json::to_compact(pasted).substr(0, 400);
      const json::Array& elements = whole_slide ? pasted.get("slides")->as_array().front().get("elements")->as_array()
                                                : pasted.get("elements")->as_array();
      std::string id;
      for (const json::Value& element : elements) {
        if (element.get("kind")->as_string() == "table") id = element.get("id")->as_string();
      }
      ASSERT_FALSE(id.empty()) << trail;
      const std::string slide_id = id.substr(0, id.find('-'));
      const std::string warning = "\"unsaved " + slide_id + ": table-style " + id + "\"";
      const std::string warnings = pasted.get("warnings") != nullptr ? json::to_compact(*pasted.get("warnings")) : "[]";
      EXPECT_EQ(warnings.find(warning) != std::string::npos, c.reported) << trail << " " << warnings;
      EXPECT_EQ(warnings.find("table-style") != std::string::npos, c.reported) << trail << " " << warnings;
      json::Value unsaved;
      const opc::Package package = saved_package(session, &unsaved);
      if (c.builtin_style) {
        // The saved package defines the built-in style the table names.
        const std::string defined = "styleId=\"" + *c.builtin_style + "\"";
        EXPECT_TRUE(std::any_of(package.parts.begin(), package.parts.end(),
                                [&](const auto& part) { return part.second.str().find(defined) != std::string::npos; }))
            << trail;
      }
      const std::string note = R"({"kind":"table-style","location":")" + slide_id + R"(","name":")" + id + R"("})";
      EXPECT_EQ(json::to_compact(unsaved).find(note) != std::string::npos, c.reported)
          << trail << " " << json::to_compact(unsaved);
      EXPECT_EQ(json::to_compact(unsaved).find("table-style") != std::string::npos, c.reported)
          << trail << " " << json::to_compact(unsaved);
      expect_save_keeps_deck(session, trail);
    }
  }
}

// A diagram whose last box is filled with a picture, pasted with that
// picture into a deck that holds another picture under the same name: the
// diagram is written from the model, with the picture pasted.
TEST(PasteFrames, ADiagramPastedWithItsPictureShowsThatPicture) {
  DeckFixture fixture = diagram_deck(false);
  fixture.replace("/ppt/diagrams/drawing1.xml",
                  R"(<a:solidFill><a:schemeClr val="tx1"><a:lumMod val="50000"/><a:lumOff val="50000"/></a:schemeClr>)"
                  R"(</a:solidFill>)",
                  R"(<a:blipFill><a:blip r:embed="rId1"/><a:stretch><a:fillRect/></a:stretch></a:blipFill>)");
  fixture.replace("/ppt/diagrams/drawing1.xml", "<dsp:drawing",
                  R"(<dsp:drawing xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")");
  fixture.parts["/ppt/diagrams/_rels/drawing1.xml.rels"] = pptx::testing::rels({{"rId1", "image", "../media/image1.png"}});
  fixture.parts["/ppt/media/image1.png"] = slides::testing::png_bytes(3, 3);
  Session source = session_of(fixture);
  const std::vector<json::Value> frames = frames_of(snapshot_deck(source));
  ASSERT_EQ(frames.size(), 1u);
  ASSERT_NE(json::to_compact(frames[0]).find(R"("mediaId":"/ppt/media/image1.png")"), std::string::npos)
      << json::to_compact(frames[0]);
  const DeckFixture target = chart_deck(false);
  ASSERT_NE(target.parts.at("/ppt/media/image1.png"), fixture.parts.at("/ppt/media/image1.png"));
  Session session = session_of(target);
  const std::string slide = take(session, "slide_add", "{}").get("slide")->get("id")->as_string();
  json::Object params{{"slideId", json::Value(slide)},
                      {"elements", json::Value(json::Array{frames[0]})},
                      {"media", media_named(fixture, "/ppt/media/image1.png")}};
  ASSERT_TRUE(ok(reply(session, request("element_paste", std::move(params)))));
  const opc::Package package = saved_package(session, nullptr);
  size_t drawings = 0;
  for (const auto& [name, bytes] : package.parts) {
    if (!name.starts_with("/ppt/diagrams/_rels/drawing")) continue;
    const std::string rels(bytes);
    const size_t at = rels.find("../media/");
    ASSERT_NE(at, std::string::npos) << rels;
    const std::string media = "/ppt/media/" + rels.substr(at + 9, rels.find('"', at) - at - 9);
    EXPECT_EQ(part_of(package, media), fixture.parts.at("/ppt/media/image1.png")) << media;
    ++drawings;
  }
  EXPECT_EQ(drawings, 1u);
  expect_save_keeps_deck(session, "a diagram pasted with its picture");
}

// Every chart and diagram of the corpus pasted into a new deck reads back as
// the session shows it, or is reported as unsaved.
TEST(PasteFrames, EveryCorpusFramePastedIntoANewDeckReadsBackAsShown) {
  const std::vector<std::string> decks = slides::testing::corpus_decks();
  if (decks.empty()) GTEST_SKIP() << "no shared corpus";
  Session session = frames_blank_deck();
  size_t pasted = 0;
  for (const std::string& path : decks) {
    auto opened = open_session(slides::testing::read_file(path), "corpus", std::nullopt);
    if (!opened.ok()) continue;
    const json::Value deck = snapshot_deck(opened.value());
    for (const json::Value& slide : deck.get("slides")->as_array()) {
      std::vector<json::Value> frames;
      for (const json::Value& element : slide.get("elements")->as_array()) {
        if (element.get("kind")->as_string() == "opaque") frames.push_back(element);
      }
      paste_each_on_a_new_slide(session, frames, path);
      pasted += frames.size();
    }
  }
  EXPECT_GT(pasted, 0u);
  expect_save_keeps_deck(session, "every corpus frame pasted into a new deck");
}

}  // namespace
}  // namespace slides::cli
