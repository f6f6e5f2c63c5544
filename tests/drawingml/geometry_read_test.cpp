/*
 * Parses small DrawingML snippets and checks the definitions, paths, text rectangles and adjust
 * values read from them. Preset markup makes a round trip: it is rendered, parsed, read back and
 * compared with the built-in table. The custom geometry and shape tests wrap a snippet in a root
 * element that declares the prefixes it needs, then compare the result with text written by hand.
 * Coordinates come out in percent of the box, so expected numbers depend on the width and height
 * passed in.
 */
#include "drawingml/geometry_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "opc/xml.h"

namespace slides::drawingml {
namespace {

// Each snippet is parsed as a document of its own, so its root must bind the prefix a. Elements
// bound to urn:other in the cases below show where the namespace counts.
constexpr const char* kA = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";

using Adjust = std::vector<model::ShapeAdjust>;

// A parsed document that stays alive with its text.
struct Parsed {
  std::string text;
  opc::XmlDocument doc;
  opc::XmlNode root() const { return doc.root_element(); }
};

Parsed parse(std::string text) {
  auto doc = opc::parse_xml(text);
  if (!doc) ADD_FAILURE() << doc.error().text() << " in " << text;
  return Parsed{std::move(text), std::move(doc).value()};
}

// A custGeom element with the given inner markup.
std::string cust_geom(const std::string& inner) {
  return std::string("<a:custGeom ") + kA + ">" + inner + "</a:custGeom>";
}

// Flattens the paths into one string so that a single comparison covers them. Switches appear only
// when off, so a bare "Z" means fill and stroke are both on.
std::string joined(const std::optional<std::vector<model::ShapePath>>& paths) {
  if (!paths) return "<none>";
  std::string out;
  for (const model::ShapePath& p : *paths) {
    out += out.empty() ? "" : " | ";
    out += p.d;
    if (!p.fill) out += " [no fill]";
    if (!p.stroke) out += " [no stroke]";
  }
  return out;
}

// NaN edges count as equal here, because a plain == would reject two rectangles that agree on
// having no value. Two absent rectangles match as well.
bool same_rect(const std::optional<TextRect>& a, const std::optional<TextRect>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  auto same = [](double x, double y) { return (std::isnan(x) && std::isnan(y)) || x == y; };
  return same(a->left, b->left) && same(a->top, b->top) && same(a->right, b->right) &&
         same(a->bottom, b->bottom);
}

// The rendered markup of every preset, read back, evaluates as the table does.
TEST(GeometryRead, RenderedPresetsReadBackAsTheTable) {
  // The last set tests escaping. Written out raw, its second name would close the gd element and
  // open another one, so the definition read back would hold a different list of guides.
  const Adjust adjusts[] = {
      {},
      {{"adj", "val 0"}, {"adj1", "val 12345"}, {"adj2", "val 99999"}},
      {{"adj1", "val \"<&>'"}, {"adj\"/><gd name=\"adj2", "val 1"}},
  };
  for (const PresetGeometry& row : preset_geometries()) {
    for (const Adjust& adjust : adjusts) {
      const std::optional<std::string> text = render_preset_definition(row.name, adjust);
      ASSERT_TRUE(text.has_value());
      const Parsed geom = parse(*text);
      ASSERT_EQ(geom.root().local_name(), "geom");
      EXPECT_EQ(read_geometry_definition(geom.root()), preset_definition(row.name, adjust)) << row.name;
      // In a square box w, h, ss and ls are all 100, so mixing them up would go unnoticed. The
      // 300x100 box tells them apart.
      for (const auto& [w, h] : {std::pair{100.0, 100.0}, std::pair{300.0, 100.0}}) {
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(w) + "x" + std::to_string(h));
        EXPECT_EQ(joined(read_geometry_paths(geom.root(), w, h)),
                  joined(preset_paths(row.name, adjust, w, h)));
        EXPECT_TRUE(same_rect(read_text_rect(geom.root(), w, h), preset_text_rect(row.name, adjust, w, h)));
      }
    }
  }
}

TEST(GeometryRead, CustomGeometryPaths) {
  struct Case {
    const char* what;
    std::string inner;
    const char* paths;
  };
  // The box is 200x100, so without a path box x is halved and y stays. In the guides case x1 is
  // 200 * 20000 / 100000 = 40, which gives x 20 and y 40; taking the foreign gd would give 0 for
  // both. A path width of 0 falls back to the shape's 200 while the height of 100 still holds. The
  // arc starts at (200, 50) on angle 0, so its centre is (100, 50) and a quarter turn ends at
  // (100, 100), written "50 100".
  const Case cases[] = {
      {"own path box",
       "<a:pathLst><a:path w=\"21600\" h=\"21600\"><a:lnTo><a:pt x=\"21600\" y=\"10800\"/></a:lnTo></a:path>"
       "</a:pathLst>",
       "L100 50"},
      {"path box of zero",
       "<a:pathLst><a:path w=\"0\" h=\"100\"><a:lnTo><a:pt x=\"100\" "
       "y=\"50\"/></a:lnTo></a:path></a:pathLst>",
       "L50 50"},
      {"guides, and a gd without fmla or of another namespace skipped",
       "<a:avLst><a:gd name=\"adj\" fmla=\"val 20000\"/><a:gd name=\"adj\"/></a:avLst>"
       "<a:gdLst><a:gd name=\"x1\" fmla=\"*/ w adj 100000\"/><b:gd xmlns:b=\"urn:other\" name=\"x1\" "
       "fmla=\"val 0\"/>"
       "<a:gd fmla=\"val 0\"/></a:gdLst>"
       "<a:pathLst><a:path><a:moveTo><a:pt x=\"x1\" y=\"x1\"/></a:moveTo></a:path></a:pathLst>",
       "M20 40"},
      {"steps of any namespace, points only of DrawingML",
       "<a:pathLst><a:path><b:moveTo xmlns:b=\"urn:other\"><a:pt x=\"10\" y=\"20\"/></b:moveTo>"
       "<a:lnTo><b:pt xmlns:b=\"urn:other\" x=\"1\" y=\"1\"/><a:pt x=\"30\" y=\"40\"/></a:lnTo>"
       "<a:unknown/><a:close/></a:path></a:pathLst>",
       "M5 20 L15 40 Z"},
      {"absent coordinates are zero",
       "<a:pathLst><a:path><a:moveTo><a:pt y=\"50\"/></a:moveTo><a:lnTo><a:pt x=\"100\"/></a:lnTo></a:path>"
       "</a:pathLst>",
       "M0 50 L50 0"},
      {"arc",
       "<a:pathLst><a:path><a:moveTo><a:pt x=\"200\" y=\"50\"/></a:moveTo>"
       "<a:arcTo wR=\"100\" hR=\"50\" stAng=\"0\" swAng=\"cd4\"/></a:path></a:pathLst>",
       "M100 50 C100 77.614 77.614 100 50 100"},
      {"arc without sweep",
       "<a:pathLst><a:path><a:moveTo><a:pt x=\"200\" y=\"50\"/></a:moveTo>"
       "<a:arcTo wR=\"100\" hR=\"50\" stAng=\"0\"/></a:path></a:pathLst>",
       "M100 50"},
      {"switches",
       "<a:pathLst><a:path fill=\"none\" stroke=\"0\"><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo></a:path>"
       "<a:path fill=\"darken\" stroke=\"true\"><a:close/></a:path>"
       "<a:path stroke=\"false\"><a:close/></a:path></a:pathLst>",
       "M0 0 [no fill] [no stroke] | Z | Z [no stroke]"},
      {"a path without commands is dropped", "<a:pathLst><a:path/><a:path><a:close/></a:path></a:pathLst>",
       "Z"},
      {"only empty paths", "<a:pathLst><a:path><a:moveTo/></a:path></a:pathLst>", "<none>"},
      {"no pathLst", "<a:gdLst/>", "<none>"},
      {"pathLst of another namespace",
       "<b:pathLst xmlns:b=\"urn:other\"><a:path><a:close/></a:path></b:pathLst>", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Parsed geom = parse(cust_geom(c.inner));
    EXPECT_EQ(joined(read_geometry_paths(geom.root(), 200, 100)), c.paths);
  }
}

TEST(GeometryRead, CustomGeometryTextRect) {
  struct Case {
    const char* rect;
    std::optional<TextRect> expected;
  };
  // A rectangle equal to the whole box reads as absent, just like a missing one or one that lacks
  // an edge. With x1 at 25, the left edge is 25 / 200 = 12.5 percent.
  const Case cases[] = {
      {"<a:rect l=\"l\" t=\"t\" r=\"r\" b=\"b\"/>", std::nullopt},
      {"<a:rect l=\"x1\" t=\"t\" r=\"r\" b=\"b\"/>", TextRect{12.5, 0, 100, 100}},
      {"<a:rect l=\"x1\" t=\"t\" r=\"r\"/>", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rect);
    const Parsed geom =
        parse(cust_geom(std::string("<a:gdLst><a:gd name=\"x1\" fmla=\"val 25\"/></a:gdLst>") + c.rect));
    EXPECT_TRUE(same_rect(read_text_rect(geom.root(), 200, 100), c.expected));
  }
}

TEST(GeometryRead, GuidesOfAListElement) {
  const Parsed list =
      parse(std::string("<a:gdLst ") + kA +
            "><a:gd name=\"g1\" fmla=\"val 3\"/><a:gd name=\"g2\" fmla=\"+- g1 w 0\"/></a:gdLst>");
  // g1 is 3 and w is 10, so g2 is 3 + 10 - 0 = 13.
  GuideTable table = builtin_guides(10, 10);
  evaluate_guides(table, list.root());
  EXPECT_EQ(table.find("g2"), 13);
  evaluate_guides(table, opc::XmlNode());
  // The 47 built-ins plus g1 and g2; the null node added nothing and removed nothing.
  EXPECT_EQ(table.size(), 49u);
}

// The prefix p is bound to a made-up namespace, so the readers have to work whatever namespace the
// wrapper is in.
std::string sp_pr(const std::string& inner) {
  return std::string("<p:spPr xmlns:p=\"urn:p\" ") + kA + ">" + inner + "</p:spPr>";
}

TEST(GeometryRead, ShapeGeometry) {
  const std::string rect_path = "M0 0 L100 0 L100 100 L0 100 Z";
  const std::string custom =
      "<a:custGeom><a:pathLst><a:path w=\"2\" h=\"2\"><a:moveTo><a:pt x=\"1\" y=\"1\"/></a:moveTo></a:path>"
      "</a:pathLst></a:custGeom>";
  struct Case {
    const char* what;
    std::string inner;
    Adjust adjust;
    int64_t w, h;
    std::optional<std::string> preset;
    std::string paths;
  };
  // A plain rect yields only its name until an adjust value is passed, while rightArrow yields
  // paths without one. A name the table lacks is kept, with no paths. Custom geometry wins over a
  // prstGeom beside it and reports "custGeom"; if none of its paths draws anything, the whole
  // result is absent.
  const Case cases[] = {
      {"preset by name alone", "<a:prstGeom prst=\"rect\"/>", {}, 300, 100, "rect", ""},
      {"preset with adjust values",
       "<a:prstGeom prst=\"rect\"/>",
       {{"adj", "val 1"}},
       300,
       100,
       "rect",
       rect_path},
      {"flagged preset in a wide box",
       "<a:prstGeom prst=\"rightArrow\"/>",
       {},
       200,
       100,
       "rightArrow",
       "M0 25 L75 25 L75 0 L100 50 L75 100 L75 75 L0 75 Z"},
      {"name outside the table",
       "<a:prstGeom prst=\"textBox\"/>",
       {{"adj", "val 1"}},
       300,
       100,
       "textBox",
       ""},
      {"custom geometry", custom, {{"adj", "val 1"}}, 300, 100, "custGeom", "M50 50"},
      {"custom geometry before a preset",
       custom + "<a:prstGeom prst=\"rect\"/>",
       {},
       300,
       100,
       "custGeom",
       "M50 50"},
      {"custom geometry without a path",
       "<a:custGeom><a:pathLst><a:path/></a:pathLst></a:custGeom>",
       {},
       300,
       100,
       std::nullopt,
       ""},
      {"prstGeom without prst", "<a:prstGeom/>", {}, 300, 100, std::nullopt, ""},
      {"no geometry", "<a:xfrm/>", {}, 300, 100, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Parsed props = parse(sp_pr(c.inner));
    const std::optional<ShapeGeometry> g = read_geometry(props.root(), c.adjust, c.w, c.h);
    // A mismatch ends the whole test here, so past this line both sides are present or both are
    // absent.
    ASSERT_EQ(g.has_value(), c.preset.has_value());
    if (!g) continue;
    EXPECT_EQ(g->preset, *c.preset);
    EXPECT_EQ(g->paths.empty() ? std::string() : joined(g->paths), c.paths);
  }
}

TEST(GeometryRead, ShapeLookups) {
  const Parsed props = parse(
      sp_pr("<a:prstGeom prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"val 1\"/><a:gd name=\"adj2\"/>"
            "<a:gd fmla=\"val 3\"/><a:gd name=\"adj\" fmla=\"val 2\"/><b:gd xmlns:b=\"urn:other\" name=\"x\" "
            "fmla=\"val 0\"/>"
            "</a:avLst></a:prstGeom>"));
  EXPECT_FALSE(has_custom_geometry(props.root()));
  EXPECT_EQ(preset_geometry_name(props.root()), "roundRect");
  // Repeated names are kept in document order, not merged. Entries without a name or a formula,
  // and those of another namespace, are left out.
  EXPECT_EQ(read_adjust_values(props.root()), (Adjust{{"adj", "val 1"}, {"adj", "val 2"}}));

  // The avLst of a custom geometry is not the shape's adjust values.
  const Parsed custom =
      parse(sp_pr("<a:custGeom><a:avLst><a:gd name=\"adj\" fmla=\"val 1\"/></a:avLst></a:custGeom>"));
  EXPECT_TRUE(has_custom_geometry(custom.root()));
  EXPECT_EQ(preset_geometry_name(custom.root()), std::nullopt);
  EXPECT_TRUE(read_adjust_values(custom.root()).empty());
  // The element exists, so has_custom_geometry is true, but without a pathLst there is nothing to
  // draw and the result is absent.
  EXPECT_EQ(read_custom_geometry(custom.root(), 100, 100), std::nullopt);
}

}  // namespace
}  // namespace slides::drawingml
