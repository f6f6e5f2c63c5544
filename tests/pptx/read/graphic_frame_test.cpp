// Graphic frames kept opaque: the frame kinds with their views, the choice of
// an alternate-content branch, the common fields, and the shapes of SmartArt
// drawings.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/digest.h"
#include "chart_markup.h"
#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "model/json_write.h"
#include "fixture.h"
#include "opc/relationships.h"
#include "pptx/read/graphic_frame.h"
#include "pptx/read/shape_tree_parts.h"
#include "shape_markup.h"

namespace slides::pptx {
namespace {

using model::OpaqueKind;
using testing::markup;

// The three kind URIs go into a:graphicData as its uri. They are compared whole: the kChartUri +
// "ex" row in KindsViewsAndReasons points at a perfectly readable chart and still expects
// OpaqueKind::Other.
const std::string kChartUri = "http://schemas.openxmlformats.org/drawingml/2006/chart";
const std::string kDiagramUri = "http://schemas.openxmlformats.org/drawingml/2006/diagram";
const std::string kOleUri = "http://schemas.openxmlformats.org/presentationml/2006/ole";
// The namespace strings start with a space so they can be appended straight after an element name.
// Parts such as the chart, data and drawing parts are documents of their own, so their builders
// must declare the prefixes they use.
const std::string kCNs = " xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"";
const std::string kDgmNs = " xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\"";
const std::string kDspNs = " xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\"";
const std::string kMathNs = " xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"";
const std::string kA14Ns = " xmlns:a14=\"http://schemas.microsoft.com/office/drawing/2010/main\"";
const std::string kANs = " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";
// Ends in a slash because FrameFixture::rel appends a short type name to it: "chart" becomes the
// full chart relationship type.
const std::string kRelsType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Position (100, 200) and size 3000 by 4000, which CommonFields expects back unchanged when there
// is no group.
const std::string kXfrm = R"(<p:xfrm><a:off x="100" y="200"/><a:ext cx="3000" cy="4000"/></p:xfrm>)";

// Everything inside a:graphic comes from data, so an empty string gives a frame without graphic
// data. cnvpr is raw attribute text, which lets a test add descr or hidden or drop the id, and an
// empty xfrm gives a frame without geometry.
std::string graphic_frame(const std::string& data, const std::string& cnvpr = R"(id="7" name="Frame 6")",
                          const std::string& xfrm = kXfrm) {
  return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr " + cnvpr +
         "/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr>" + xfrm + "<a:graphic>" + data +
         "</a:graphic></p:graphicFrame>";
}

// inner is pasted in as it stands, so it has to be well-formed and declare its own extra prefixes.
std::string graphic_data(const std::string& uri, const std::string& inner) {
  return "<a:graphicData uri=\"" + uri + "\">" + inner + "</a:graphicData>";
}

// rid is looked up among the slide's relationships. The fixture defines rId2 as a chart that can
// be read.
std::string chart_data(const std::string& rid) {
  return graphic_data(kChartUri, "<c:chart" + kCNs + " r:id=\"" + rid + "\"/>");
}

// Only the data part's id can vary. The ids rId31 to rId33 have no relationship in the fixture,
// and the frame must still be read without a note.
std::string diagram_data(const std::string& dm = "rId30") {
  return graphic_data(kDiagramUri, "<dgm:relIds" + kDgmNs + " r:dm=\"" + dm +
                                       R"(" r:lo="rId31" r:qs="rId32" r:cs="rId33"/>)");
}

// Two relationships meet here: rId40 is the embedded object, which
// OleDigestIsWorkedOutWhenAskedFor digests, and embed is the preview picture. A test that looks
// only at the preview need not define rId40.
std::string ole_data(const std::string& embed) {
  return graphic_data(kOleUri, R"(<p:oleObj r:id="rId40" progId="Excel.Sheet.12"><p:embed/><p:pic><p:nvPicPr><p:cNvPr id="0" name=""/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed=")" +
                                  embed + R"("/></p:blipFill><p:spPr/></p:pic></p:oleObj>)");
}

// A p:sp holding an Office Math paragraph, with or without a transform.
std::string equation_shape(bool with_xfrm) {
  // Without a transform p:spPr stays in place but empty, so the reader has to get the position
  // from elsewhere. The math text is split into the runs "x" and "=2", so an expected "x=2" also
  // proves that runs are joined.
  std::string xfrm = with_xfrm ? R"(<a:xfrm><a:off x="10" y="20"/><a:ext cx="30" cy="40"/></a:xfrm>)" : "";
  return R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Equation 3"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)" +
         xfrm + "</p:spPr><p:txBody><a:bodyPr/><a:p><a14:m" + kA14Ns + "><m:oMathPara" + kMathNs +
         "><m:oMath><m:r><m:t>x</m:t></m:r><m:r><m:t>=2</m:t></m:r></m:oMath></m:oMathPara></a14:m></a:p></p:txBody></p:sp>";
}

// Has the id and name of equation_shape but another box, (1, 2, 3, 4) against (10, 20, 30, 40), so
// the transform in the result tells which branch it came from.
const std::string kFallbackPicture =
    R"(<p:pic><p:nvPicPr><p:cNvPr id="4" name="Equation 3"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed="rId50"/></p:blipFill><p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm></p:spPr></p:pic>)";

// An empty argument leaves its branch out altogether instead of writing an empty element. Tests
// that need an empty mc:Choice therefore spell out the markup themselves.
std::string alternate(const std::string& choice, const std::string& fallback) {
  return "<mc:AlternateContent>" + (choice.empty() ? "" : "<mc:Choice Requires=\"a14\"" + kA14Ns + ">" + choice + "</mc:Choice>") +
         (fallback.empty() ? "" : "<mc:Fallback>" + fallback + "</mc:Fallback>") + "</mc:AlternateContent>";
}

// A chart part whose one column series is painted with accent1.
std::string chart_part(const std::string& group = "") {
  // A group passed in replaces the default column group entirely. The default takes its colour
  // from accent1 so that a test can see which theme the chart was resolved against.
  std::string g = group.empty()
                      ? testing::bar_group(testing::series(
                            "S", {"1", "2"}, "<c:spPr><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill></c:spPr>"))
                      : group;
  return testing::chart_space(g);
}

// The data part of a diagram: its dataModelExt names the drawing relationship.
std::string data_part(const std::string& rel_id = "rId34") {
  // The path to a drawing runs from the frame's r:dm to this part, then by relId to a relationship
  // of the drawing type. The default rId34 is the one the fixture defines on the slide.
  return "<dgm:dataModel" + kDgmNs + kANs + R"(><dgm:ptLst/><dgm:extLst><a:ext uri="http://schemas.microsoft.com/office/drawing/2008/diagram"><dsp:dataModelExt)" +
         kDspNs + " relId=\"" + rel_id + R"(" minVer="http://schemas.openxmlformats.org/drawingml/2006/diagram"/></a:ext></dgm:extLst></dgm:dataModel>)";
}

// An empty sp_pr gives a shape with no dsp:spPr at all. The shapes built here share id 0 and an
// empty name, so the distinct ids the tests expect cannot come from this markup.
std::string drawing_shape(const std::string& sp_pr, const std::string& rest = "") {
  return "<dsp:sp><dsp:nvSpPr><dsp:cNvPr id=\"0\" name=\"\"/><dsp:cNvSpPr/></dsp:nvSpPr>" + sp_pr + rest + "</dsp:sp>";
}

// shapes is placed after the tree's own group properties, and its order matters because the shape
// ids expected later are numbered by position.
std::string drawing_part(const std::string& shapes) {
  return "<dsp:drawing" + kDspNs + kANs + "><dsp:spTree><dsp:nvGrpSpPr><dsp:cNvPr id=\"0\" name=\"\"/><dsp:cNvGrpSpPr/></dsp:nvGrpSpPr><dsp:grpSpPr/>" +
         shapes + "</dsp:spTree></dsp:drawing>";
}

// rot counts 60000ths of a degree: 5400000 / 60000 = 90, the rotation ShapesOfTheDrawing expects.
// The shape has its own fill and line, so nothing needs to be taken from a style reference.
const std::string kRoundRect =
    R"(<dsp:spPr><a:xfrm rot="5400000"><a:off x="10" y="20"/><a:ext cx="300" cy="200"/></a:xfrm><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="accent1"/></a:solidFill><a:ln w="12700"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln></dsp:spPr>)";
// Has geometry but neither fill nor line, so any looks found on it must come from a dsp:style
// added beside it.
const std::string kPlainRect =
    R"(<dsp:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></dsp:spPr>)";

// The theme elements of the fixture theme, as a theme override holds them.
std::string theme_elements() {
  // Cuts out the text between the opening and closing themeElements tags. The search needs the
  // fixture theme to write the opening tag without attributes.
  std::string theme = testing::theme_xml();
  const std::string begin = "<a:themeElements>";
  std::string elements = theme.substr(theme.find(begin) + begin.size());
  return elements.substr(0, elements.find("</a:themeElements>"));
}

// A slide's reading context over a small package: a theme, the default colour
// map and the slide's relationships.
struct FrameFixture {
  // Part name to part text. read() copies these into a new package on every call, so a test may
  // replace or erase an entry between two reads.
  std::map<std::string, std::string> parts;
  // The order counts: FindingTheDrawingPart reaches the data relationship as rels[1] and the
  // drawing relationship as begin() + 2. Add new default relationships after those two.
  std::vector<opc::Relationship> rels;
  // context keeps pointers to theme and map, and read() adds pointers to package and rels. They
  // point into this very object, so a copied fixture would go on reading through the one it was
  // copied from.
  drawingml::ParsedTheme theme;
  drawingml::ColorMap map = drawingml::default_color_map();
  opc::Package package;
  ReadContext context;
  // Collects over all reads of one fixture and is not cleared between them. It also holds the
  // load's remaining chart slots, so a test that wants a clean start makes a new fixture.
  LoadNotes notes;

  FrameFixture() {
    theme = drawingml::parse_theme(testing::theme_xml()).value();
    // Becomes the prefix of element ids, as in "slide1-7", and the first field of the expected
    // notes.
    context.owner_id = "slide1";
    context.theme = &theme;
    // Both colour sets point at the same theme, the situation of a slide without an override of
    // its own.
    context.theme_colors = &theme.colors;
    context.main_theme_colors = &theme.colors;
    context.color_map = &map;
    rel("rId2", "chart", "/ppt/charts/chart1.xml");
    rel("rId30", "diagramData", "/ppt/diagrams/data1.xml");
    rel("rId34", std::string(kDiagramDrawingRelationship), "/ppt/diagrams/drawing1.xml");
    rel("rId50", "image", "/ppt/media/image50.png");
    // With these three parts in place a plain chart frame and a plain SmartArt frame both read in
    // full. Tests then break or replace one link at a time.
    parts["/ppt/charts/chart1.xml"] = chart_part();
    parts["/ppt/diagrams/data1.xml"] = data_part();
    parts["/ppt/diagrams/drawing1.xml"] = drawing_part(drawing_shape(kRoundRect));
  }

  // Appends without looking for an existing id, so the order of calls is the order of the list.
  void rel(const std::string& id, const std::string& type, const std::string& target,
           opc::TargetMode mode = opc::TargetMode::Internal) {
    // A type containing "://" is taken as a full type and kept. Anything else is a short name and
    // gets kRelsType in front.
    rels.push_back(opc::Relationship{mode, target, id, type.find("://") == std::string::npos ? kRelsType + type : type});
  }

  // Runs one frame through the reader as a slide would, giving back whatever elements came out,
  // possibly none. parent and group_id stand for an enclosing group.
  std::vector<model::Element> read(const std::string& text, const std::optional<opc::Xfrm>& parent = std::nullopt,
                                   const std::optional<std::string>& group_id = std::nullopt) {
    package = opc::Package{};
    // Filled anew on each call, so parts erased from the map since the last read are really gone.
    for (const auto& [name, part] : parts) opc::put_part(package, name, part);
    context.package = &package;
    context.relationships = &rels;
    auto m = markup(text);
    std::vector<model::Element> out;
    read_graphic_frame(context, m.node(), parent, group_id, out, notes);
    return out;
  }

  // For tests that expect exactly one opaque element. ADD_FAILURE is used because the fatal ASSERT
  // macros need a function returning void; the test fails but goes on with an empty element.
  model::OpaqueElement read_one(const std::string& text, const std::optional<opc::Xfrm>& parent = std::nullopt,
                                const std::optional<std::string>& group_id = std::nullopt) {
    std::vector<model::Element> out = read(text, parent, group_id);
    if (out.size() != 1 || !std::holds_alternative<model::OpaqueElement>(out.front())) {
      ADD_FAILURE() << "no opaque element for " << text;
      return {};
    }
    return std::get<model::OpaqueElement>(out.front());
  }
};

// The digest of the object part an OLE frame embeds is left to be worked out:
// the read hashes nothing, and the frames that embed one part share one
// digest, worked out once, when something first shows or compares it.
TEST(GraphicFrame, OleDigestIsWorkedOutWhenAskedFor) {
  // The two frames differ only in id and name. Each read_one builds a new package, so the digest
  // of the first frame has to remain usable after the package it was read from has been replaced.
  FrameFixture f;
  const std::string object(100000, 'o');
  f.rel("rId40", "oleObject", "/ppt/embeddings/oleObject1.bin");
  f.parts["/ppt/embeddings/oleObject1.bin"] = object;
  const model::OpaqueElement first = f.read_one(graphic_frame(ole_data("rId50")));
  const model::OpaqueElement second = f.read_one(graphic_frame(ole_data("rId50"), R"(id="8" name="Frame 7")"));
  ASSERT_TRUE(first.digest.has_value());
  // Reading the frame must not already have hashed the 100000 bytes.
  EXPECT_FALSE(first.digest->known());
  // Equal without being worked out.
  EXPECT_TRUE(*first.digest == *second.digest);
  EXPECT_FALSE(first.digest->known());
  // Asking for the text is what triggers the hashing. After it the second frame's digest is known
  // too, although only the first was asked, which shows that they share one result.
  EXPECT_EQ(first.digest->hex(), digest::sha256_hex(object));
  EXPECT_TRUE(second.digest->known());
  // Writing the model as JSON gives the digest as its hex text.
  EXPECT_EQ(*model::to_json(model::Element(second)).get("digest"), json::Value(digest::sha256_hex(object)));
  // A digest given as its text equals the one worked out from the bytes.
  EXPECT_TRUE(model::PartDigest(digest::sha256_hex(object)) == *first.digest);
  EXPECT_FALSE(model::PartDigest(std::string(64, '0')) == *first.digest);
}

TEST(GraphicFrame, KindsViewsAndReasons) {
  // NoPreviewReason is expected where neither a view nor a picture could be had, NoDrawingReason
  // only for SmartArt whose drawing did not yield shapes.
  const model::OpaqueReason no_preview = model::NoPreviewReason{};
  const model::OpaqueReason no_drawing = model::NoDrawingReason{};
  // part is the expected kind, while chart, shapes and preview are the three things that can stand
  // in for the frame. In the table a reason is given exactly in the rows where none of the three
  // is present.
  struct Case {
    std::string what;
    std::string frame;
    OpaqueKind part;
    bool chart;
    size_t shapes;
    std::optional<std::string> preview;
    std::optional<model::OpaqueReason> reason;
  };
  // The rows use ids that the loop below adds to the fixture, apart from rId99, which has no
  // relationship. The radar row expects the first alternative of OpaqueReason, which carries the
  // chart kind by name.
  const Case cases[] = {
      {"chart with its view", graphic_frame(chart_data("rId2")), OpaqueKind::Chart, true, 0, {}, {}},
      {"chart whose part is missing", graphic_frame(chart_data("rId20")), OpaqueKind::Chart, false, 0, {}, no_preview},
      {"chart whose relationship is external", graphic_frame(chart_data("rId21")), OpaqueKind::Chart, false, 0, {},
       no_preview},
      {"chart of a kind the model does not draw", graphic_frame(chart_data("rId22")), OpaqueKind::Chart, false, 0, {},
       model::OpaqueReason(std::in_place_index<0>, "radar")},
      {"newer chart family", graphic_frame(graphic_data(kChartUri + "ex", "<c:chart" + kCNs + " r:id=\"rId2\"/>")),
       OpaqueKind::Other, false, 0, {}, no_preview},
      {"SmartArt with its drawing", graphic_frame(diagram_data()), OpaqueKind::Smartart, false, 1, {}, {}},
      {"SmartArt without a drawing", graphic_frame(diagram_data("rId99")), OpaqueKind::Smartart, false, 0, {},
       no_drawing},
      {"OLE object with a preview", graphic_frame(ole_data("rId50")), OpaqueKind::Ole, false, 0,
       "/ppt/media/image50.png", {}},
      {"OLE object whose preview is linked", graphic_frame(ole_data("rId51")), OpaqueKind::Ole, false, 0, {},
       no_preview},
      {"unknown graphic data", graphic_frame(graphic_data("urn:example:widget", "<x/>")), OpaqueKind::Other, false, 0,
       {}, no_preview},
      {"no graphic data", graphic_frame(""), OpaqueKind::Other, false, 0, {}, no_preview},
      {"math wins over a chart", graphic_frame(chart_data("rId2") + "<m:oMath" + kMathNs + "/>"), OpaqueKind::Equation,
       false, 0, {}, no_preview},
      {"table inside alternate content", alternate(graphic_frame(graphic_data("http://schemas.openxmlformats.org/drawingml/2006/table", "<a:tbl/>")), ""),
       OpaqueKind::Other, false, 0, {}, no_preview},
  };
  for (const Case& c : cases) {
    // A new fixture for each row keeps notes and slot counts of one row from reaching the next.
    FrameFixture f;
    // rId20 is a valid relationship to a part that is not in the package, which is a different
    // failure from rId21, whose target is external and so cannot be a part.
    f.rel("rId20", "chart", "/ppt/charts/chart9.xml");
    f.rel("rId21", "chart", "http://example.com/chart.xml", opc::TargetMode::External);
    f.rel("rId22", "chart", "/ppt/charts/chart2.xml");
    f.rel("rId51", "image", "http://example.com/preview.png", opc::TargetMode::External);
    // The radar chart is well formed and is found, so its row fails only on the chart kind.
    f.parts["/ppt/charts/chart2.xml"] = testing::chart_space("<c:radarChart>" + testing::series("S", {"1"}) + "</c:radarChart>");
    model::OpaqueElement e = f.read_one(c.frame);
    EXPECT_EQ(e.part, c.part) << c.what;
    EXPECT_EQ(e.chart.has_value(), c.chart) << c.what;
    EXPECT_EQ(e.shapes.size(), c.shapes) << c.what;
    EXPECT_EQ(e.preview, c.preview) << c.what;
    EXPECT_EQ(e.reason, c.reason) << c.what;
    // An equation value must be there for equations and for nothing else, even when the math is an
    // empty m:oMath as in the "math wins over a chart" row.
    EXPECT_EQ(e.equation.has_value(), c.part == OpaqueKind::Equation) << c.what;
  }
}

TEST(GraphicFrame, CommonFields) {
  FrameFixture f;
  model::OpaqueElement e = f.read_one(graphic_frame(
      graphic_data("urn:x", ""), R"(id="7" name="Frame 6" descr="Sales by region" hidden="1")"));
  // The id is the owner's id, a hyphen and the id attribute of p:cNvPr.
  EXPECT_EQ(e.id, "slide1-7");
  EXPECT_EQ(e.title, "Frame 6");
  EXPECT_EQ(e.altText, "Sales by region");
  EXPECT_EQ(e.hidden, true);
  EXPECT_EQ(e.transform, (model::Transform{100, 200, 3000, 4000, 0.0}));
  EXPECT_FALSE(e.groupId);
  // An unknown kind of graphic data is kept silently: it is neither skipped nor counted as
  // approximated.
  EXPECT_TRUE(f.notes.skipped.empty() && f.notes.approximated.empty());

  // hidden "0" is absent, not false; a cNvPr without id or name leaves the hyphen and no title.
  e = f.read_one(graphic_frame(graphic_data("urn:x", ""), R"(hidden="0")"));
  EXPECT_EQ(e.id, "slide1-");
  EXPECT_FALSE(e.hidden);
  EXPECT_FALSE(e.title);

  // Inside a group: mapped through the group's transform, the group id handed in.
  opc::Xfrm group{1000, 1000, 200, 200, opc::XfrmChildBox{0, 0, 100, 100}};
  e = f.read_one(graphic_frame(graphic_data("urn:x", ""), R"(id="7" name="Frame 6")",
                               R"(<p:xfrm flipH="1"><a:off x="10" y="20"/><a:ext cx="30" cy="40"/></p:xfrm>)"),
                 group, "slide1-g3");
  // The group shows a 100 by 100 child box at 200 by 200 from (1000, 1000), a scale of 2. So x is
  // 1000 + 10 * 2 = 1020, y is 1000 + 20 * 2 = 1040, and the size 30 by 40 becomes 60 by 80.
  EXPECT_EQ(e.transform, (model::Transform{1020, 1040, 60, 80, 0.0}));
  EXPECT_EQ(e.groupId, "slide1-g3");
  EXPECT_TRUE(e.flipH);
  // The flip is kept on the element and also noted. The list can be compared whole because the two
  // earlier reads of this fixture added nothing.
  EXPECT_EQ(f.notes.approximated, (std::vector<LoadNote>{{"slide1", "flip", "Frame 6"}}));
}

TEST(GraphicFrame, WithoutGeometryOrBranchNothingIsMade) {
  FrameFixture f;
  // The chart itself could be read, so the absent transform alone is what drops the frame.
  EXPECT_TRUE(f.read(graphic_frame(chart_data("rId2"), R"(id="7" name="Frame 6")", "")).empty());
  EXPECT_TRUE(f.read("<mc:AlternateContent><mc:Choice Requires=\"a14\"/></mc:AlternateContent>").empty());
  // The notes appear in the order of the reads. The second has an empty name because with no
  // content in any branch there is no element to take a name from.
  EXPECT_EQ(f.notes.skipped, (std::vector<LoadNote>{{"slide1", "opaque-without-geometry", "Frame 6"},
                                                    {"slide1", "AlternateContent", ""}}));
}

TEST(GraphicFrame, AlternateContentBranches) {
  FrameFixture f;
  // An equation shape in the Choice, its picture in the Fallback.
  model::OpaqueElement e = f.read_one(alternate(equation_shape(true), kFallbackPicture));
  // The Choice decides kind, text and transform, while the Fallback contributes the picture. Since
  // that gives a preview, no reason is set.
  EXPECT_EQ(e.part, OpaqueKind::Equation);
  EXPECT_EQ(e.id, "slide1-4");
  EXPECT_EQ(e.title, "Equation 3");
  EXPECT_EQ(e.transform, (model::Transform{10, 20, 30, 40, 0.0}));
  EXPECT_EQ(e.equation, "x=2");
  EXPECT_EQ(e.preview, "/ppt/media/image50.png");
  EXPECT_FALSE(e.reason);

  // The Choice shape without a transform takes the Fallback picture's.
  e = f.read_one(alternate(equation_shape(false), kFallbackPicture));
  // Without this borrowing the equation would have no geometry, and a frame without geometry is
  // dropped.
  EXPECT_EQ(e.transform, (model::Transform{1, 2, 3, 4, 0.0}));

  // An empty first Choice is passed over; a Fallback alone is used.
  e = f.read_one("<mc:AlternateContent><mc:Choice Requires=\"a14\"" + kA14Ns + "/><mc:Choice Requires=\"a14\"" +
                 kA14Ns + ">" + equation_shape(true) + "</mc:Choice></mc:AlternateContent>");
  EXPECT_EQ(e.equation, "x=2");
  // There is no Fallback here, hence no picture, so the equation is kept with a reason.
  EXPECT_EQ(e.reason, model::OpaqueReason(model::NoPreviewReason{}));
  e = f.read_one(alternate("", kFallbackPicture));
  // A lone Fallback picture is no equation even though its name says so; the kind follows from the
  // content.
  EXPECT_EQ(e.part, OpaqueKind::Other);
  EXPECT_EQ(e.preview, "/ppt/media/image50.png");

  // Only the first a:blip counts: one without r:embed gives no preview.
  e = f.read_one(graphic_frame(graphic_data("urn:x", R"(<a:blip/><a:blip r:embed="rId50"/>)")));
  // The second a:blip points at a real picture, so an absent preview shows that the search stopped
  // at the first one.
  EXPECT_FALSE(e.preview);
  EXPECT_TRUE(f.notes.skipped.empty());
}

// The charts of one load, a chart part read again for every frame that shows
// it included, share one allowance of cache slots beyond their points; a
// frame whose cache ended early for want of it gets the note
// "chart-cache-cut".
TEST(GraphicFrame, ChartFramesOfOneLoadShareOneAllowanceOfCacheSlots) {
  FrameFixture f;
  // Holds before anything is read, so the full allowance belongs to the load and not to a single
  // chart.
  EXPECT_EQ(f.notes.chart_slots_left, kMaxLoadChartSpareSlots);
  // Ten slots for the point at index 9: nine beyond the one point, four of
  // them free.
  f.parts["/ppt/charts/chart1.xml"] = chart_part(testing::bar_group(
      R"(<c:ser><c:val><c:numRef><c:numCache><c:ptCount val="10"/><c:pt idx="9"><c:v>7</c:v></c:pt></c:numCache>)"
      R"(</c:numRef></c:val></c:ser>)"));
  // One read costs 9 spare slots less 4 free ones, so 5 from the allowance. Starting at 12, two
  // reads fit in full and the third has to be cut.
  f.notes.chart_slots_left = 12;
  // left and notes are the state after the step. As notes pile up in the fixture, the last step
  // lists the cut twice.
  struct Step {
    size_t slots;
    uint64_t left;
    std::vector<LoadNote> notes;
  };
  const LoadNote cut{"slide1", "chart-cache-cut", "Frame 6"};
  // The allowance goes 12 - 5 = 7, then 7 - 5 = 2. The third read has 2 + 4 free = 6 spare slots
  // plus 1 for the point, so 7. The fourth has just the 4 free ones plus 1, so 5.
  const Step steps[] = {{10, 7, {}}, {10, 2, {}}, {7, 0, {cut}}, {5, 0, {cut, cut}}};
  // The steps must run in this order on one fixture, since each spends what the one before it
  // left.
  for (const Step& step : steps) {
    model::OpaqueElement e = f.read_one(graphic_frame(chart_data("rId2")));
    // Has to be fatal, because the next line looks inside the optional chart.
    ASSERT_TRUE(e.chart);
    EXPECT_EQ(e.chart->series[0].values.size(), step.slots);
    EXPECT_EQ(f.notes.chart_slots_left, step.left);
    EXPECT_EQ(f.notes.approximated, step.notes);
  }
}

TEST(GraphicFrame, ChartViewColoursAndNotes) {
  FrameFixture f;
  // A 3-D column chart is read as a flat one: it still gets a view, and the loss of depth is
  // recorded as a note.
  f.parts["/ppt/charts/chart1.xml"] = chart_part(
      "<c:bar3DChart><c:barDir val=\"col\"/>" +
      testing::series("S", {"1"}, "<c:spPr><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill></c:spPr>") +
      "</c:bar3DChart>");
  model::OpaqueElement e = f.read_one(graphic_frame(chart_data("rId2")));
  ASSERT_TRUE(e.chart);
  ASSERT_EQ(e.chart->series.size(), 1u);
  EXPECT_EQ(e.chart->series[0].color, "#4472C4");
  // The palette is filled only when the chart has a theme override, as in the second half of this
  // test.
  EXPECT_TRUE(e.chart->palette.empty());
  EXPECT_EQ(f.notes.approximated, (std::vector<LoadNote>{{"slide1", "chart-3d-flat", "Frame 6"}}));

  // A theme override: colours and palette follow the override's accents.
  std::string elements = theme_elements();
  // Replaces the first occurrence only, which turns accent1 into 112233 and leaves the other
  // accents. The expected palette below therefore differs from the fixture theme in its first
  // entry alone.
  elements.replace(elements.find("4472C4"), 6, "112233");
  FrameFixture o;
  o.parts["/ppt/theme/themeOverride1.xml"] = "<a:themeOverride" + kANs + ">" + elements + "</a:themeOverride>";
  // The override hangs on the chart part's own relationships, not on the slide's. Its target is
  // relative to /ppt/charts, so it resolves to the part set above.
  o.parts["/ppt/charts/_rels/chart1.xml.rels"] =
      testing::rels({{"rId1", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/themeOverride",
                      "../theme/themeOverride1.xml"}});
  e = o.read_one(graphic_frame(chart_data("rId2")));
  ASSERT_TRUE(e.chart);
  EXPECT_EQ(e.chart->series[0].color, "#112233");
  EXPECT_EQ(e.chart->palette,
            (std::vector<std::string>{"#112233", "#ED7D31", "#A5A5A5", "#FFC000", "#5B9BD5", "#70AD47"}));
}

// Colours the chart takes from the theme keep their theme colour, so a new
// theme can be applied to them; a theme override's colours keep none.
TEST(GraphicFrame, ChartThemeLinks) {
  // One series colour goes through the theme with a change of luminance and one is fixed. Both
  // resolve to a plain colour, but only the first may keep a link.
  const std::string tinted = "<c:spPr><a:solidFill><a:schemeClr val=\"accent1\"><a:lumMod val=\"75000\"/></a:schemeClr></a:solidFill></c:spPr>";
  const std::string fixed = "<c:spPr><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></c:spPr>";
  FrameFixture f;
  // The bar group comes first and gives the chart's main series; the line group after it ends up
  // in combo.
  f.parts["/ppt/charts/chart1.xml"] = testing::chart_space(
      testing::bar_group(testing::series("A", {"1"}, tinted) + testing::series("B", {"2"}, fixed)) +
          "<c:lineChart>" + testing::series("C", {"3"}, "<c:spPr><a:solidFill><a:schemeClr val=\"tx2\"/></a:solidFill></c:spPr>") +
          "</c:lineChart>",
      "", "", "<c:style val=\"3\"/>");
  model::OpaqueElement e = f.read_one(graphic_frame(chart_data("rId2")));
  ASSERT_TRUE(e.chart);
  ASSERT_EQ(e.chart->series.size(), 2u);
  ASSERT_TRUE(e.chart->series[0].provenance->colorTheme);
  // The link holds the theme slot and the colour operations rather than the resolved colour, so
  // the 75000 lumMod can be applied again to another theme's accent1.
  EXPECT_EQ(*e.chart->series[0].provenance->colorTheme,
            (model::ThemeColorRef{"accent1", {model::ColorOp{"lumMod", 75000}}, std::nullopt}));
  EXPECT_EQ(e.chart->series[1].provenance->colorTheme, std::nullopt);
  ASSERT_EQ(e.chart->combo.size(), 1u);
  ASSERT_EQ(e.chart->combo[0].series.size(), 1u);
  // tx2 is a name of the colour map, which leads to the theme slot dk2. The link keeps both; for
  // accent1 above the two names are the same and the third field stays empty.
  EXPECT_EQ(e.chart->combo[0].series[0].provenance->colorTheme, (model::ThemeColorRef{"dk2", {}, "tx2"}));
  EXPECT_EQ(e.chart->provenance->paletteStyle, 3u);

  // Index 1 is the second of three points. colours and links are lists as long as the points, so
  // the entries around it must be present but empty.
  const std::string point = "<c:dPt><c:idx val=\"1\"/><c:spPr><a:solidFill><a:schemeClr val=\"accent2\"/></a:solidFill></c:spPr></c:dPt>";
  f.parts["/ppt/charts/chart1.xml"] = testing::chart_space(
      "<c:pieChart><c:varyColors val=\"1\"/>" + testing::series("P", {"1", "2", "3"}, point) + "</c:pieChart>");
  e = f.read_one(graphic_frame(chart_data("rId2")));
  ASSERT_TRUE(e.chart);
  EXPECT_EQ(e.chart->series[0].points, (std::vector<std::optional<std::string>>{std::nullopt, "#ED7D31", std::nullopt}));
  EXPECT_EQ(e.chart->series[0].provenance->pointThemes,
            (std::vector<std::optional<model::ThemeColorRef>>{
                std::nullopt, model::ThemeColorRef{"accent2", {}, std::nullopt}, std::nullopt}));
  // This chart has no c:style, so there is no style number to record.
  EXPECT_EQ(e.chart->provenance->paletteStyle, std::nullopt);

  // The override repeats the fixture theme's elements unchanged, so the colours resolve as before.
  // What differs is that the override exists, and that alone must remove the links and the palette
  // style.
  FrameFixture o;
  o.parts["/ppt/charts/chart1.xml"] = testing::chart_space(testing::bar_group(testing::series("A", {"1"}, tinted)), "", "",
                                                           "<c:style val=\"3\"/>");
  o.parts["/ppt/theme/themeOverride1.xml"] = "<a:themeOverride" + kANs + ">" + theme_elements() + "</a:themeOverride>";
  o.parts["/ppt/charts/_rels/chart1.xml.rels"] =
      testing::rels({{"rId1", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/themeOverride",
                      "../theme/themeOverride1.xml"}});
  e = o.read_one(graphic_frame(chart_data("rId2")));
  ASSERT_TRUE(e.chart);
  EXPECT_EQ(e.chart->series[0].provenance->colorTheme, std::nullopt);
  EXPECT_EQ(e.chart->provenance->paletteStyle, std::nullopt);
}

TEST(SmartArtDrawing, ShapesOfTheDrawing) {
  FrameFixture f;
  // Of the seven children four become shapes. The group, the shape without dsp:spPr and the last
  // one, which has a transform but no geometry, are left out.
  f.parts["/ppt/diagrams/drawing1.xml"] = drawing_part(
      drawing_shape(kRoundRect, R"(<dsp:txBody><a:bodyPr anchor="ctr"/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US" b="1"/><a:t>One</a:t></a:r><a:br/><a:r><a:t>Two</a:t></a:r></a:p></dsp:txBody>)") +
      "<dsp:grpSp/>" + drawing_shape("") + drawing_shape(kPlainRect) +
      drawing_shape(kPlainRect, R"(<dsp:txBody><a:bodyPr anchor="b"/><a:p><a:r><a:t>x</a:t></a:r></a:p></dsp:txBody>)") +
      drawing_shape(kPlainRect, R"(<dsp:txBody><a:bodyPr anchor="just"/></dsp:txBody>)") +
      drawing_shape(R"(<dsp:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm></dsp:spPr>)"));
  // The frame's group does not move the drawing's shapes.
  opc::Xfrm group{1000, 1000, 200, 200, opc::XfrmChildBox{0, 0, 100, 100}};
  // If the group were applied to the drawing too, the first shape would move from (10, 20) to
  // (1020, 1040). The shapes keep the drawing's own coordinates.
  model::OpaqueElement e = f.read_one(graphic_frame(diagram_data(), R"(id="5" name="Diagram 3")"), group, "slide1-g2");
  ASSERT_EQ(e.shapes.size(), 4u);
  EXPECT_FALSE(e.reason);

  const model::ShapeElement& first = e.shapes[0];
  // Built from the owner's id, the frame's name and the shape's number in the drawing, as the
  // markup's own ids are all 0.
  EXPECT_EQ(first.id, "slide1-Diagram 3-1");
  EXPECT_EQ(first.transform, (model::Transform{10, 20, 300, 200, 90.0}));
  EXPECT_EQ(first.preset, "roundRect");
  EXPECT_FALSE(first.paths.empty());
  EXPECT_EQ(first.fill, "#4472C4");
  ASSERT_TRUE(first.fillTheme);
  EXPECT_EQ(first.fillTheme->slot, "accent1");
  ASSERT_TRUE(first.line);
  EXPECT_EQ(first.line->color, "#FF0000");
  EXPECT_EQ(first.line->width, 12700);
  // The a:br between the two runs becomes a newline in the text, and the loop below checks that
  // the runs carry it as well.
  EXPECT_EQ(first.text, "One\nTwo");
  // The bold run keeps its format; joined, the runs give the text.
  ASSERT_FALSE(first.runs.empty());
  EXPECT_EQ(first.runs[0].bold, true);
  std::string joined;
  for (const model::TextRun& run : first.runs) joined += run.text;
  EXPECT_EQ(joined, first.text);
  EXPECT_EQ(first.anchor, model::TextAnchor::Middle);
  // The group id handed in belongs to the frame, not to the shapes inside it.
  EXPECT_FALSE(first.groupId);
  EXPECT_FALSE(first.lockAspect);

  // The group and the shape without spPr still count: 1, (grpSp), 2 skipped, 3, 4, 5; 6 has no geometry.
  EXPECT_EQ(e.shapes[1].id, "slide1-Diagram 3-3");
  // A shape without a text body gets empty text and the default anchor and alignment, top and
  // left.
  EXPECT_EQ(e.shapes[1].text, "");
  EXPECT_TRUE(e.shapes[1].runs.empty());
  EXPECT_EQ(e.shapes[1].anchor, model::TextAnchor::Top);
  EXPECT_EQ(e.shapes[1].align, model::ParagraphAlign::Left);
  EXPECT_EQ(e.shapes[2].id, "slide1-Diagram 3-4");
  EXPECT_EQ(e.shapes[2].anchor, model::TextAnchor::Bottom);
  // An anchor of "just" has no counterpart among the expected values and comes out as top.
  EXPECT_EQ(e.shapes[3].anchor, model::TextAnchor::Top);
  // The children left out above are dropped without a note.
  EXPECT_TRUE(f.notes.skipped.empty());
  EXPECT_TRUE(f.notes.approximated.empty());
}

// A drawn shape that takes its looks through its style references records
// them as slide shapes do, so that a theme change can take them afresh.
TEST(SmartArtDrawing, LooksTakenThroughStyleReferencesAreRecorded) {
  FrameFixture f;
  // The line takes entry 2 with accent2 and the fill entry 1 with a shaded accent1. The effect and
  // font references are there as well but are not expected among the recorded looks.
  const std::string style =
      R"(<dsp:style><a:lnRef idx="2"><a:schemeClr val="accent2"/></a:lnRef><a:fillRef idx="1"><a:schemeClr val="accent1"><a:shade val="50000"/></a:schemeClr></a:fillRef>)"
      R"(<a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor"/></dsp:style>)";
  // The first shape has no fill or line of its own and must use the style; the second has both and
  // no style, as the counter-example.
  f.parts["/ppt/diagrams/drawing1.xml"] = drawing_part(drawing_shape(kPlainRect, style) + drawing_shape(kRoundRect));
  model::OpaqueElement e = f.read_one(graphic_frame(diagram_data()));
  ASSERT_EQ(e.shapes.size(), 2u);
  model::ThemeLookSources expected;
  expected.fill = model::StyleReference{1, model::StyleColor{"accent1", {{"shade", 50000}}, {}}};
  expected.line = model::StyleReference{2, model::StyleColor{"accent2", {}, {}}};
  // kPlainRect has no a:ln, so colour and width of the line both come from the reference.
  expected.lineColor = expected.lineWidth = true;
  EXPECT_EQ(e.shapes[0].provenance->themeLooks, expected);
  // Own looks: nothing came through a reference.
  EXPECT_EQ(e.shapes[1].provenance->themeLooks, model::ThemeLookSources{});
}

// A drawn shape's picture fill names its picture by the drawing part's own
// relationships: the slide's relationship of the same id (here a picture of
// the slide) is not it, and a drawing without relationships names none.
TEST(SmartArtDrawing, PictureFillsTakeTheDrawingPartsRelationships) {
  // Declares the r prefix on the blip itself because drawing_part does not declare it on the root.
  const std::string picture_rect =
      R"(<dsp:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom>)"
      R"(<a:blipFill><a:blip xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" r:embed="rId50"/>)"
      R"(<a:stretch><a:fillRect/></a:stretch></a:blipFill></dsp:spPr>)";
  FrameFixture f;
  f.parts["/ppt/diagrams/drawing1.xml"] = drawing_part(drawing_shape(picture_rect));
  // Uses the id rId50 on purpose: the slide's rId50 leads to image50.png, this one to image9.png,
  // so the media id shows which list was consulted.
  f.parts["/ppt/diagrams/_rels/drawing1.xml.rels"] = testing::rels({{"rId50", "image", "../media/image9.png"}});
  model::OpaqueElement e = f.read_one(graphic_frame(diagram_data()));
  ASSERT_EQ(e.shapes.size(), 1u);
  ASSERT_TRUE(e.shapes[0].pictureFill);
  EXPECT_EQ(e.shapes[0].pictureFill->mediaId, "/ppt/media/image9.png");

  FrameFixture bare;
  bare.parts["/ppt/diagrams/drawing1.xml"] = drawing_part(drawing_shape(picture_rect));
  model::OpaqueElement unbound = bare.read_one(graphic_frame(diagram_data(), R"(id="5" name="Diagram 3")"));
  ASSERT_EQ(unbound.shapes.size(), 1u);
  // The shape is still made, without its picture. The slide's rId50 would have resolved, so this
  // shows that there is no falling back to it.
  EXPECT_FALSE(unbound.shapes[0].pictureFill);
  // The note names the shape by the frame's name and the shape's number, separated by a space.
  EXPECT_EQ(bare.notes.approximated,
            (std::vector<LoadNote>{{"slide1", "fill-blipFill-without-media", "Diagram 3 1"}}));
}

TEST(SmartArtDrawing, FindingTheDrawingPart) {
  const std::string frame = graphic_frame(diagram_data(), R"(id="5" name="Diagram 3")");
  // "missing" means no internal drawing part could be named; "unreadable" means one was named but
  // is absent from the package or does not parse.
  const LoadNote missing{"slide1", "smartart-drawing-missing", "Diagram 3"};
  const LoadNote unreadable{"slide1", "smartart-drawing-unreadable", "Diagram 3"};
  // change breaks or reroutes one link of a complete fixture before the read. A plain function
  // pointer is enough since the lambdas capture nothing.
  struct Case {
    std::string what;
    void (*change)(FrameFixture&);
    size_t shapes;
    std::vector<LoadNote> notes;
  };
  const Case cases[] = {
      {"through the slide's relationship", [](FrameFixture&) {}, 1, {}},
      {"through the data part's own relationship",
       [](FrameFixture& f) {
         f.rels.erase(f.rels.begin() + 2);  // the slide's drawing relationship
         // The target is relative to the data part's folder, so drawing1.xml means the part the
         // fixture already holds.
         f.parts["/ppt/diagrams/_rels/data1.xml.rels"] =
             testing::rels({{"rId34", std::string(kDiagramDrawingRelationship), "drawing1.xml"}});
       },
       1, {}},
      {"the data part's Id of another type gives way to the slide's",
       [](FrameFixture& f) {
         // The id matches but the type does not, so the search goes on to the slide's rId34 and
         // succeeds.
         f.parts["/ppt/diagrams/_rels/data1.xml.rels"] = testing::rels({{"rId34", "image", "../media/x.png"}});
       },
       1, {}},
      {"the first matching drawing relationship is external",
       [](FrameFixture& f) {
         // The external match ends the search, although the slide's own rId34 is internal and
         // would work. See RelationshipByIdAndType, where the first match is returned whatever its
         // target mode.
         f.parts["/ppt/diagrams/_rels/data1.xml.rels"] = testing::rels(
             {{"rId34", std::string(kDiagramDrawingRelationship), "http://example.com/d.xml", true}});
       },
       0, {missing}},
      {"the data relationship is external",
       [](FrameFixture& f) { f.rels[1].target_mode = opc::TargetMode::External; }, 0, {missing}},
      {"no data part", [](FrameFixture& f) { f.parts.erase("/ppt/diagrams/data1.xml"); }, 0, {missing}},
      {"a data part without dataModelExt",
       [](FrameFixture& f) { f.parts["/ppt/diagrams/data1.xml"] = "<dataModel/>"; }, 0, {missing}},
      {"a dataModelExt naming no relationship",
       [](FrameFixture& f) { f.parts["/ppt/diagrams/data1.xml"] = data_part("rId77"); }, 0, {missing}},
      {"a drawing part that is no XML",
       [](FrameFixture& f) { f.parts["/ppt/diagrams/drawing1.xml"] = "<dsp:drawing"; }, 0, {unreadable}},
      {"a drawing part that is missing",
       [](FrameFixture& f) { f.parts.erase("/ppt/diagrams/drawing1.xml"); }, 0, {unreadable}},
      {"a drawing without a shape tree",
       [](FrameFixture& f) { f.parts["/ppt/diagrams/drawing1.xml"] = "<drawing><other/></drawing>"; }, 0, {}},
  };
  for (const Case& c : cases) {
    FrameFixture f;
    c.change(f);
    model::OpaqueElement e = f.read_one(frame);
    EXPECT_EQ(e.shapes.size(), c.shapes) << c.what;
    EXPECT_EQ(f.notes.approximated, c.notes) << c.what;
    // Whatever went wrong, an empty result must carry a reason, including the drawing without a
    // shape tree, which gives no note.
    EXPECT_EQ(e.reason.has_value(), c.shapes == 0) << c.what;
  }
}

TEST(SmartArtDrawing, RelationshipByIdAndType) {
  const std::string drawing(kDiagramDrawingRelationship);
  // rId1 has the wrong type in the first list and the right one in the second; rId2 has the right
  // type in both, but is external in the first.
  std::vector<opc::Relationship> first{{opc::TargetMode::Internal, "/a", "rId1", "other"},
                                       {opc::TargetMode::External, "http://x", "rId2", drawing}};
  std::vector<opc::Relationship> second{{opc::TargetMode::Internal, "/b", "rId1", drawing},
                                        {opc::TargetMode::Internal, "/c", "rId2", drawing}};
  // Compares addresses, not contents: the result points into the caller's lists, so it is valid
  // only while those vectors stay alive and unchanged.
  EXPECT_EQ(relationship_by_id_and_type({&first, &second}, "rId1", drawing), &second[0]);
  // The earlier list wins, and being external does not rule a match out. Checking the target mode
  // is left to the caller.
  EXPECT_EQ(relationship_by_id_and_type({&first, &second}, "rId2", drawing), &first[1]);
  EXPECT_EQ(relationship_by_id_and_type({&first, &second}, "rId3", drawing), nullptr);
  // The type is compared whole.
  EXPECT_EQ(relationship_by_id_and_type({&second}, "rId1", "diagramDrawing"), nullptr);
}

}  // namespace
}  // namespace slides::pptx
