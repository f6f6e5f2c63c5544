// The table-style part: which styles are read, their parts, borders, fills and
// backgrounds with the note kinds they leave for tables, and what a broken
// part or style costs the load.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "fixture.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "pptx/read/presentation.h"
#include "pptx/read/run_props.h"
#include "pptx/read/table_styles.h"
#include "support/memory_budget_room.h"

namespace slides::pptx {
namespace {

// Builds table-style parts from nested string helpers, puts them in a small package and checks
// what the reader makes of them. Markup passes through the fixture's read methods into the styles
// it yields, and what could not be kept goes two ways: a skipped style or part is noted on the
// load, while losses inside a style are filed under its id for the tables that use it. The closing
// tests go through the whole deck reader, to check that those filed notes reach a table and that
// an oversized part is refused under the memory budget.
const std::string kGuid = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";
const std::string kGuid2 = "{073A0DAA-6AF3-43AB-8588-CEC1D06C72B9}";
// The relationship's target "tableStyles.xml" is relative to the presentation part in /ppt, so it
// has to resolve to this path.
const std::string kStylesPart = "/ppt/tableStyles.xml";

// The texts go in unescaped. The id is not checked either, which lets a case pass one that the
// reader should refuse.
std::string style(const std::string& inner, const std::string& id = kGuid, const std::string& name = "Medium Style 2") {
  return "<a:tblStyle styleId=\"" + id + "\" styleName=\"" + name + "\">" + inner + "</a:tblStyle>";
}

// The list declares the prefix that the inner markup uses; a style outside it would not parse.
std::string style_list(const std::string& styles) {
  return "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" def=\"" + kGuid + "\">" +
         styles + "</a:tblStyleLst>";
}

std::string whole_table(const std::string& inner) { return "<a:wholeTbl>" + inner + "</a:wholeTbl>"; }
std::string cell_style(const std::string& inner) { return whole_table("<a:tcStyle>" + inner + "</a:tcStyle>"); }
// The border goes on the left side, so its result is found in borders.left of the wholeTbl part.
std::string border(const std::string& inner) { return cell_style("<a:tcBdr><a:left>" + inner + "</a:left></a:tcBdr>"); }

// The context the presentation reader gives table styles: the theme with its
// effect styles, the default colour map, theme slots kept.
struct StyleFixture {
  // The effect styles given to the context are nodes taken from this document, so it has to live
  // as long as the context does.
  testing::Parsed theme_doc = testing::parse(testing::theme_xml());
  drawingml::ParsedTheme theme;
  drawingml::ColorMap map = drawingml::default_color_map();
  ReadContext context;
  LoadNotes notes;
  opc::Package package;

  StyleFixture() {
    theme = drawingml::parse_theme(testing::theme_xml()).value();
    context.owner_id = "tableStyles";
    // These pointers lead to the fixture's own members, so a copied fixture would go on using the
    // original's theme and map.
    context.theme = &theme;
    context.theme_colors = &theme.colors;
    context.color_map = &map;
    // With slots kept, a plain scheme colour comes back as its slot name, such as "accent1", and
    // not as the theme's hex value. The expected colours in the tests below depend on this.
    context.keep_slots = true;
    for (opc::XmlNode n : theme_doc.doc.root().descendants()) {
      // The nodes are gathered in document order, and a style's effect reference picks one by its
      // place in that order.
      if (n.has_name(opc::ns::kDrawingML, "effectStyle")) context.theme_effect_styles.push_back(n);
    }
  }

  // An empty part text leaves the relationship without its part, and switching the relationship
  // off leaves the deck without table styles; the reader treats the two differently. The package
  // starts anew on each call, but the notes do not, so a test that checks the load's notes uses a
  // fixture for one read or counts on them adding up.
  TableStylesReading read_part(const std::optional<std::string>& part_text, bool with_relationship = true) {
    package = opc::Package{};
    opc::put_part(package, "/ppt/presentation.xml", "<p:presentation" + testing::kNs + "/>");
    if (with_relationship) {
      opc::put_part(package, "/ppt/_rels/presentation.xml.rels",
                    testing::rels({{"rId9", "tableStyles", "tableStyles.xml"}}));
    }
    if (part_text) opc::put_part(package, kStylesPart, *part_text);
    auto relationships = opc::read_relationships(package, "/ppt/presentation.xml");
    // A failure to read the relationships is recorded here and gives an empty reading, so the
    // caller goes on to its own checks.
    EXPECT_TRUE(relationships.ok());
    return relationships.ok() ? read_table_styles(package, relationships.value(), context, notes)
                              : TableStylesReading{};
  }

  TableStylesReading read(const std::string& styles) { return read_part(style_list(styles)); }

  // The wholeTbl part of the only style, and its kinds.
  model::TableStylePart whole(const std::string& inner, std::vector<std::string>* kinds = nullptr) {
    TableStylesReading r = read(style(inner));
    // The checks are plain conditions with ADD_FAILURE because gtest's ASSERT macros need a
    // function that returns nothing. The default part returned then lets the test run on to its
    // next case.
    if (r.styles.size() != 1 || !r.styles[0].parts.wholeTbl) {
      ADD_FAILURE() << "no wholeTbl in " << inner;
      return {};
    }
    if (kinds) {
      // The style's own entry is taken to exist even when nothing was noted. The entry for the
      // part may be missing, which means no kinds.
      auto entry = r.notes.styles.find(kGuid);
      auto part = entry->second.parts.find("wholeTbl");
      *kinds = part == entry->second.parts.end() ? std::vector<std::string>{} : part->second;
    }
    return *r.styles[0].parts.wholeTbl;
  }
};

TEST(TableStyles, BracedGuids) {
  struct Case {
    std::string id;
    bool valid;
  };
  // The groups must have 8, 4, 4, 4 and 12 hex digits in either case, with braces around them. The
  // last id has the right length and its dashes in the right places, but an extra dash stands
  // where the first digit of the final group belongs, so checking length and dashes alone would
  // let it pass.
  const Case cases[] = {
      {kGuid, true},
      {"{5c22544a-7ee6-4342-b048-85bdc9fd1c3a}", true},
      {"5C22544A-7EE6-4342-B048-85BDC9FD1C3A", false},
      {"{}", false},
      {"{", false},
      {"{5C22544A-7EE6-4342-B048}", false},
      {"{5C22544AA-7EE6-4342-B048-85BDC9FD1C3A}", false},
      {"{5C22544G-7EE6-4342-B048-85BDC9FD1C3A}", false},
      {"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A-}", false},
      {"{5C22544A-7EE6-4342-B048--85BDC9FD1C3}", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_braced_guid(c.id), c.valid) << c.id;
}

TEST(TableStyles, BrokenStylesAndPartsAreSkipped) {
  // A style without a GUID or a name is skipped with a note; the others are read.
  StyleFixture f;
  // Four styles: one with an empty name, one with a bad id, one with no name attribute and a good
  // one. The third and the last share an id, so a skipped style must not block a later one that
  // uses the same id.
  TableStylesReading r = f.read(style(whole_table(""), kGuid, "") + style("", "no-guid") +
                                "<a:tblStyle styleId=\"" + kGuid2 + "\"/>" + style(cell_style(""), kGuid2, "Last"));
  ASSERT_EQ(r.styles.size(), 2u);
  EXPECT_EQ(r.styles[0].id, kGuid);
  // An empty name is still a name; it is the missing attribute that makes a style invalid.
  EXPECT_EQ(r.styles[0].name, "");
  EXPECT_EQ(r.styles[1].name, "Last");
  // The note is labelled with the id as written, even where the id is what is wrong.
  EXPECT_EQ(f.notes.skipped, (std::vector<LoadNote>{{"tableStyles", "table-style-invalid", "no-guid"},
                                                    {"tableStyles", "table-style-invalid", kGuid2}}));

  // No relationship: nothing and no note. A missing or broken part: a note and no styles.
  StyleFixture none;
  EXPECT_TRUE(none.read_part(std::nullopt, false).styles.empty());
  EXPECT_TRUE(none.notes.skipped.empty());
  // The first text is absent, so the relationship leads nowhere; the second breaks off inside its
  // start tag. Both end in the same note with the part's path.
  for (const std::optional<std::string>& text : {std::optional<std::string>(), std::optional<std::string>("<a:tblStyleLst")}) {
    StyleFixture broken;
    EXPECT_TRUE(broken.read_part(text).styles.empty());
    EXPECT_EQ(broken.notes.skipped, (std::vector<LoadNote>{{"tableStyles", "table-styles-unreadable", kStylesPart}}));
  }
}

TEST(TableStyles, DuplicatesAndAlternateContent) {
  StyleFixture f;
  // Both styles with one id stay; the notes are the later one's.
  TableStylesReading r = f.read(style(whole_table("<a:tcTxStyle><a:font/></a:tcTxStyle>")) + style(whole_table("")));
  ASSERT_EQ(r.styles.size(), 2u);
  ASSERT_EQ(r.notes.styles.count(kGuid), 1u);
  // The later style replaces the entry as a whole. Merging would have kept the first one's font
  // note.
  EXPECT_TRUE(r.notes.styles.at(kGuid).parts.empty());

  const std::string mc = " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
  struct Case {
    std::string choice_attributes;
    std::string read;
  };
  // A choice is taken when every prefix it requires is bound to a namespace the reader knows: one
  // unknown prefix beside a known one is enough to refuse it. An empty list has nothing unmet and
  // is taken, while a missing attribute is refused.
  const Case cases[] = {
      {" Requires=\"a\"", "Choice"},
      {" Requires=\"x\" xmlns:x=\"urn:other\"", "Fallback"},
      {" Requires=\"a x\" xmlns:x=\"urn:other\"", "Fallback"},
      {" Requires=\"\"", "Choice"},
      {"", "Fallback"},
  };
  for (const Case& c : cases) {
    StyleFixture g;
    // The last style stands outside the alternatives. It shows that reading goes on after them,
    // and it shares the choice's id, which does not cost either style its place.
    TableStylesReading read = g.read_part(
        "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"" + mc +
        "><mc:AlternateContent><mc:Choice" + c.choice_attributes + ">" + style("", kGuid, "Choice") +
        "</mc:Choice><mc:Fallback>" + style("", kGuid2, "Fallback") + "</mc:Fallback></mc:AlternateContent>" +
        style("", kGuid, "After") + "</a:tblStyleLst>");
    // Two styles means that one branch was read and not both; the name then tells which.
    ASSERT_EQ(read.styles.size(), 2u) << c.choice_attributes;
    EXPECT_EQ(read.styles[0].name, c.read) << c.choice_attributes;
    EXPECT_EQ(read.styles[1].name, "After");
  }
}

TEST(TableStyles, TextStyleOfAPart) {
  StyleFixture f;
  struct Case {
    std::string attributes;
    std::optional<bool> bold;
    std::optional<bool> italic;
  };
  // Only "on" switches a property on. Any other stated value, even "1" or "def", reads as false,
  // and an absent attribute leaves it unset.
  const Case cases[] = {
      {" b=\"on\" i=\"on\"", true, true},
      {" b=\"1\" i=\"off\"", false, false},
      {" b=\"def\"", false, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    model::TableStylePart part = f.whole(whole_table("<a:tcTxStyle" + c.attributes + "/>"));
    EXPECT_EQ(part.bold, c.bold) << c.attributes;
    EXPECT_EQ(part.italic, c.italic) << c.attributes;
  }
  std::vector<std::string> kinds;
  // A colour child wins over the font reference's; scheme colours keep their slot.
  EXPECT_EQ(f.whole(whole_table(R"(<a:tcTxStyle><a:fontRef idx="minor"><a:srgbClr val="00FF00"/></a:fontRef><a:schemeClr val="accent2"/></a:tcTxStyle>)")).ink,
            "accent2");
  EXPECT_EQ(f.whole(whole_table(R"(<a:tcTxStyle><a:fontRef idx="minor"><a:srgbClr val="00FF00"/></a:fontRef></a:tcTxStyle>)")).ink,
            "#00FF00");
  model::TableStylePart font =
      f.whole(whole_table(R"(<a:tcTxStyle><a:font><a:latin typeface="Arial"/></a:font></a:tcTxStyle>)"), &kinds);
  // A font set in the style is not kept: the part gets no ink from it and the loss is noted as
  // "table-style".
  EXPECT_FALSE(font.ink);
  EXPECT_EQ(kinds, std::vector<std::string>{"table-style"});
  // An empty part element is a part with nothing set; an absent one no part.
  TableStylesReading r = f.read(style("<a:band1H/>"));
  // The two results differ in kind: a default part is present for the empty element, and the
  // optional is unset for the one that is absent.
  EXPECT_EQ(r.styles[0].parts.band1H, model::TableStylePart{});
  EXPECT_FALSE(r.styles[0].parts.wholeTbl);
}

TEST(TableStyles, Borders) {
  using Kinds = std::vector<std::string>;
  struct Case {
    std::string border;
    std::optional<model::ShapeLine> line;
    Kinds kinds;
  };
  // What a border has when nothing usable is stated about its looks: no colour, 9525 wide, solid.
  const model::ShapeLine default_line{std::nullopt, 9525, "solid"};
  // A width of 0, a negative one or a word falls back to 9525, while "+12700" is read as a number.
  // A line without fill keeps its width and has no colour, unlike a border stated on a table's own
  // cell, which would be dropped. Partial alpha, gradients, unknown dashes and compound lines
  // cannot be kept, so the border stays unset with a note. An index past the theme's lines is
  // named in its kind, as in "line-style-9".
  const Case cases[] = {
      {R"(<a:lnRef idx="0"/>)", default_line, {}},
      {R"(<a:lnRef idx="2"><a:schemeClr val="accent1"/></a:lnRef>)", model::ShapeLine{"accent1", 12700, "solid"}, {}},
      {R"(<a:lnRef idx="9"><a:schemeClr val="accent1"/></a:lnRef>)", std::nullopt, {"line-style-9"}},
      {R"(<a:ln w="0"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln>)",
       model::ShapeLine{"#FF0000", 9525, "solid"}, {}},
      {R"(<a:ln w="-5"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:ln>)",
       model::ShapeLine{"dk1", 9525, "solid"}, {}},
      {R"(<a:ln w="wide"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:prstDash val="sysDot"/></a:ln>)",
       model::ShapeLine{"#FF0000", 9525, "sysDot"}, {}},
      {R"(<a:ln w="+12700"><a:solidFill><a:srgbClr val="FF0000"><a:alpha val="100000"/></a:srgbClr></a:solidFill></a:ln>)",
       model::ShapeLine{"#FF0000", 12700, "solid"}, {}},
      {R"(<a:ln w="12700"><a:noFill/></a:ln>)", model::ShapeLine{std::nullopt, 12700, "solid"}, {}},
      {R"(<a:ln><a:solidFill><a:srgbClr val="FF0000"><a:alpha val="50000"/></a:srgbClr></a:solidFill></a:ln>)",
       std::nullopt, {"table-style"}},
      {R"(<a:ln><a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs></a:gsLst></a:gradFill></a:ln>)",
       std::nullopt, {"table-style"}},
      {R"(<a:ln><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:prstDash val="wavy"/></a:ln>)", std::nullopt,
       {"table-style"}},
      {R"(<a:ln cmpd="dbl"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln>)", std::nullopt,
       {"table-style"}},
      {"", std::nullopt, {"table-style"}},
  };
  for (const Case& c : cases) {
    // A new fixture per case keeps the case's result clear of earlier reads.
    StyleFixture f;
    Kinds kinds;
    model::TableStylePart part = f.whole(border(c.border), &kinds);
    EXPECT_EQ(part.borders.left, c.line) << c.border;
    EXPECT_EQ(kinds, c.kinds) << c.border;
  }

  // Other border names are noted; a later border of one name replaces the earlier.
  StyleFixture f;
  Kinds kinds;
  // The top border is stated twice, with a diagonal in between that has no field in the part. The
  // inner horizontal border stands in a foreign namespace and is still read, so the names are
  // matched without their namespace.
  model::TableStylePart part = f.whole(
      cell_style(R"(<a:tcBdr><a:top><a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef></a:top><a:tl2br/>)"
                 R"(<a:top><a:ln w="300"><a:noFill/></a:ln></a:top><x:insideH xmlns:x="urn:any"><a:lnRef idx="0"/></x:insideH></a:tcBdr>)"),
      &kinds);
  // Nothing of the first top border remains: the accent colour is gone along with its width, and
  // the later line's 300 stands alone.
  EXPECT_EQ(part.borders.top, (model::ShapeLine{std::nullopt, 300, "solid"}));
  EXPECT_EQ(part.borders.insideH, default_line);
  EXPECT_EQ(kinds, Kinds{"table-style"});
}

TEST(TableStyles, CellFills) {
  using Kinds = std::vector<std::string>;
  struct Case {
    std::string fill;
    std::optional<model::StyleFill> result;
    Kinds kinds;
  };
  // Alpha of 50000 is stored as 50 percent and full alpha as unset. An explicit none and a
  // reference with index 0 both give a fill with no colour, which is not the same as no fill at
  // all, the result when the element is missing. A reference wins over a fill beside it, and an
  // index the theme lacks gives no fill and a kind naming the index.
  const Case cases[] = {
      {R"(<a:fill><a:solidFill><a:schemeClr val="accent1"><a:alpha val="50000"/></a:schemeClr></a:solidFill></a:fill>)",
       model::StyleFill{"accent1", 50, {}}, {}},
      {R"(<a:fill><a:solidFill><a:srgbClr val="123456"><a:alpha val="100000"/></a:srgbClr></a:solidFill></a:fill>)",
       model::StyleFill{"#123456", std::nullopt, {}}, {}},
      {"<a:fill><a:noFill/></a:fill>", model::StyleFill{}, {}},
      {R"(<a:fill><a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs></a:gsLst></a:gradFill></a:fill>)",
       std::nullopt, {"fill-gradFill"}},
      {"<a:fill><a:solidFill/></a:fill>", std::nullopt, {"fill-solidFill-empty"}},
      {"<a:fill/>", std::nullopt, {"table-style"}},
      {R"(<a:fillRef idx="1"><a:schemeClr val="accent2"/></a:fillRef><a:fill><a:noFill/></a:fill>)",
       model::StyleFill{"accent2", std::nullopt, {}}, {}},
      {R"(<a:fillRef idx="0"/>)", model::StyleFill{}, {}},
      {R"(<a:fillRef idx="7"><a:schemeClr val="accent2"/></a:fillRef>)", std::nullopt, {"fill-style-7"}},
      {"", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    StyleFixture f;
    Kinds kinds;
    // The 3-D cell is added to every case, so each read leaves at least one kind, even where the
    // fill is read in full.
    model::TableStylePart part = f.whole(cell_style(c.fill + "<a:cell3D/>"), &kinds);
    EXPECT_EQ(part.fill, c.result) << c.fill;
    // The 3-D cell is noted after the fill.
    Kinds expected = c.kinds;
    // For the empty fill this makes the expected list "table-style" twice: a part's kinds keep
    // their repeats, and merging them is left to the lookup a table makes.
    expected.push_back("table-style");
    EXPECT_EQ(kinds, expected) << c.fill;
  }
}

// A fill read from a theme colour keeps the colour it came from (slot after
// the colour map, modifiers, scheme name), so that a new theme can resolve it
// again; other colours and fills through the theme's fill styles keep none.
TEST(TableStyles, FillsKeepTheThemeColourTheyCameFrom) {
  using Ref = model::ThemeColorRef;
  // The link holds the slot, the modifiers in order and the scheme name. The name is set where it
  // differs from the slot it maps to, as with "tx1" for "dk1", and left out for "accent1".
  struct Case {
    std::string fill;
    std::optional<Ref> link;
    bool resolved;  // the colour is the link resolved, else its slot name
  };
  const auto solid = [](const std::string& color) { return "<a:fill><a:solidFill>" + color + "</a:solidFill></a:fill>"; };
  // Alpha does not join the modifiers of the link: the second case has a lumMod and an alpha, and
  // the link lists the lumMod alone. The last case goes through the theme's fill styles, so it has
  // no link although its colour began as a scheme colour with a tint.
  const Case cases[] = {
      {solid(R"(<a:schemeClr val="accent1"><a:tint val="20000"/></a:schemeClr>)"),
       Ref{"accent1", {{"tint", 20000}}, std::nullopt}, true},
      {solid(R"(<a:schemeClr val="tx1"><a:lumMod val="50000"/><a:alpha val="40000"/></a:schemeClr>)"),
       Ref{"dk1", {{"lumMod", 50000}}, "tx1"}, true},
      {solid(R"(<a:schemeClr val="accent2"/>)"), Ref{"accent2", {}, std::nullopt}, false},
      {solid(R"(<a:schemeClr val="bg1"/>)"), Ref{"lt1", {}, "bg1"}, false},
      {solid(R"(<a:srgbClr val="123456"/>)"), std::nullopt, false},
      {R"(<a:fillRef idx="1"><a:schemeClr val="accent2"><a:tint val="50000"/></a:schemeClr></a:fillRef>)", std::nullopt,
       false},
  };
  for (const Case& c : cases) {
    StyleFixture f;
    model::TableStylePart part = f.whole(cell_style(c.fill));
    // The lines below reach into the fill and its colour, so a missing one must end the test here.
    ASSERT_TRUE(part.fill && part.fill->color) << c.fill;
    EXPECT_EQ(part.fill->provenance->colorTheme, c.link) << c.fill;
    // Without a link there is nothing to resolve the colour from, so the check of its value is
    // left out.
    if (!c.link) continue;
    // With a modifier the colour has been worked out, so it must equal what the link resolves to
    // in the same theme. Without one the slot name itself was kept: "bg1" gives "lt1".
    const std::optional<std::string> expected =
        c.resolved ? resolve_theme_color_ref(*c.link, f.theme.colors) : std::optional<std::string>(c.link->slot);
    EXPECT_EQ(part.fill->color, expected) << c.fill;
  }
  // The background's fill keeps its link too.
  StyleFixture f;
  TableStylesReading r = f.read(style("<a:tblBg>" + solid(R"(<a:schemeClr val="accent1"><a:shade val="50000"/></a:schemeClr>)") +
                                      "</a:tblBg>"));
  ASSERT_TRUE(r.styles.at(0).background);
  EXPECT_EQ(r.styles[0].background->provenance->colorTheme, (Ref{"accent1", {{"shade", 50000}}, std::nullopt}));
}

TEST(TableStyles, Backgrounds) {
  using Kinds = std::vector<std::string>;
  // Each call reads one style with a new fixture and overwrites the kinds, so a check after a call
  // sees that call's notes and no earlier ones.
  auto read_background = [](const std::string& background, Kinds& kinds) {
    StyleFixture f;
    TableStylesReading r = f.read(style("<a:tblBg>" + background + "</a:tblBg>"));
    kinds = r.notes.styles.at(kGuid).style;
    // What a background loses is filed with the style and not on the load, because it matters to
    // the deck only where a table uses the style.
    EXPECT_TRUE(f.notes.skipped.empty() && f.notes.approximated.empty());
    return r.styles.at(0);
  };
  Kinds kinds;
  // A path gradient keeps its stops and angle without the path.
  model::TableStyle s = read_background(
      R"(<a:fill><a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="accent1"/></a:gs><a:gs pos="100000"><a:srgbClr val="FFFFFF"/></a:gs></a:gsLst><a:path path="circle"/></a:gradFill></a:fill>)",
      kinds);
  ASSERT_TRUE(s.backgroundGradient);
  // Both stops survive and the first keeps its slot name; the circular path is the part that is
  // lost and noted.
  EXPECT_EQ(s.backgroundGradient->stops.size(), 2u);
  EXPECT_EQ(s.backgroundGradient->stops[0].color, "accent1");
  EXPECT_FALSE(s.background);
  EXPECT_EQ(kinds, Kinds{"fill-gradient-path"});

  // The fill reference wins over the fill; a theme gradient becomes the background gradient.
  s = read_background(R"(<a:fill><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:fill><a:fillRef idx="2"><a:schemeClr val="accent3"/></a:fillRef>)",
                      kinds);
  EXPECT_EQ(s.background, (model::StyleFill{"accent3", std::nullopt, {}}));
  EXPECT_TRUE(kinds.empty());
  // Indexes above 1000 pick from the theme's background fills, here the third. It is a gradient,
  // and the reference's own colour takes the place of the placeholder in its stops.
  s = read_background(R"(<a:fillRef idx="1003"><a:schemeClr val="accent3"/></a:fillRef>)", kinds);
  ASSERT_TRUE(s.backgroundGradient);
  EXPECT_EQ(s.backgroundGradient->stops[0].color, "accent3");
  s = read_background("<a:fill/>", kinds);
  EXPECT_EQ(kinds, Kinds{"table-style"});

  // Effects: a reference past the theme's effect styles is noted and the own effect ignored.
  const std::string own_effect =
      R"(<a:effect><a:effectLst><a:glow rad="1000"><a:srgbClr val="FF0000"/></a:glow></a:effectLst></a:effect>)";
  // Index 4 lies past the effect styles the fixture gathered from the theme. The reference still
  // counts as stated, so the glow is not used in its place.
  s = read_background(R"(<a:effectRef idx="4"/>)" + own_effect, kinds);
  EXPECT_FALSE(s.backgroundEffects);
  EXPECT_EQ(kinds, Kinds{"table-background-effect"});
  // Index 0 refers to no effect style, so the style's own glow is read and nothing is lost.
  s = read_background(R"(<a:effectRef idx="0"/>)" + own_effect, kinds);
  EXPECT_TRUE(s.backgroundEffects);
  EXPECT_TRUE(kinds.empty());
  // A 3-D scene is noted and the other effects still read.
  s = read_background(
      R"(<a:effect><a:effectLst><a:glow rad="1000"><a:srgbClr val="FF0000"/></a:glow></a:effectLst><a:scene3d/></a:effect>)",
      kinds);
  EXPECT_TRUE(s.backgroundEffects);
  EXPECT_EQ(kinds, Kinds{"table-background-effect"});
}

TEST(TableStyles, TheDeckReadsThemAndTablesReportTheirNotes) {
  testing::DeckFixture deck;
  // The relationship is added on its own, separate from the part, so that the part can be taken
  // away further down while the relationship stays.
  deck.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId9", "tableStyles", "tableStyles.xml"}});
  // The first style has a font that cannot be kept, which a table using it should report. The
  // second has an id that is no GUID, which the load itself should report.
  deck.parts[kStylesPart] =
      style_list(style(whole_table("<a:tcTxStyle><a:font/></a:tcTxStyle>")) + style("", "broken"));
  // The table is put in right after the slide's group properties and refers to the good style by
  // its id.
  deck.replace("/ppt/slides/slide1.xml", "<p:grpSpPr/>",
               "<p:grpSpPr/>" + std::string(R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="Table 3"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="100"/></p:xfrm><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblPr firstRow="1"><a:tableStyleId>)") +
                   kGuid + R"(</a:tableStyleId></a:tblPr><a:tblGrid><a:gridCol w="100"/></a:tblGrid><a:tr h="100"><a:tc><a:txBody><a:bodyPr/><a:p/></a:txBody></a:tc></a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>)");
  opc::Package package = deck.package();
  auto result = read_presentation(package, "deck");
  ASSERT_TRUE(result.ok()) << display_read_error(result.error());
  ASSERT_EQ(result->deck.tableStyles.size(), 1u);
  EXPECT_EQ(result->deck.tableStyles[0].id, kGuid);
  // The bad style is reported once for the deck, under the styles' owner and not under a slide.
  EXPECT_EQ(result->skipped, (std::vector<LoadNote>{{"tableStyles", "table-style-invalid", "broken"}}));
  // The font's kind travelled from the style's whole-table part to the table on the slide, and the
  // note names that slide and table. The first-row option adds nothing, as the style has no such
  // part.
  EXPECT_EQ(result->approximated, (std::vector<LoadNote>{{"slide1", "table-style", "Table 3"}}));

  // A dangling table-style relationship costs the styles, not the deck.
  deck.parts.erase(kStylesPart);
  opc::Package dangling = deck.package();
  auto without = read_presentation(dangling, "deck");
  ASSERT_TRUE(without.ok()) << display_read_error(without.error());
  EXPECT_TRUE(without->deck.tableStyles.empty());
  EXPECT_EQ(without->skipped.front(), (LoadNote{"tableStyles", "table-styles-unreadable", kStylesPart}));
}

// A table-styles part is held to the memory budget by the styles it holds
// before it is read: each style, however little markup it takes (an empty
// one, some seventy bytes), makes a record of several kilobytes. Past the
// budget the part is left unread and the load refused for the budget, the
// heap holding next to nothing more meanwhile; with room the part reads.
TEST(TableStyles, APartWhoseStylesWouldPassTheBudgetIsRefusedBeforeItIsRead) {
  if (!slides::testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  // Numbers chosen together: 5000 records must take more than the room of 16 MiB, or 16777216
  // bytes, which needs records of over 3355 bytes. The assertion further down checks this, so a
  // smaller record type fails there and not in a puzzling way later.
  constexpr int kStyles = 5000;
  constexpr uint64_t kRoom = uint64_t{16} << 20;
  std::string styles;
  for (int i = 0; i < kStyles; ++i) {
    char id[40];
    // The counter fills the first group as eight hex digits, so each id is distinct and valid:
    // 4999 gives 00001387. The text is 38 characters and the terminator, which fits the buffer of
    // 40.
    std::snprintf(id, sizeof id, "{%08X-0000-0000-0000-000000000000}", static_cast<unsigned>(i));
    styles += std::string("<a:tblStyle styleId=\"") + id + "\" styleName=\"x\"/>";
  }
  testing::DeckFixture deck;
  deck.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId9", "tableStyles", "tableStyles.xml"}});
  deck.parts[kStylesPart] = style_list(styles);
  ASSERT_GT(uint64_t{kStyles} * sizeof(model::TableStyle), kRoom);
  // The file is packed before the budget is narrowed, so its memory is not part of the rise
  // measured below.
  const std::string zip = opc::package_to_zip(deck.package()).value();
  {
    // The count of stops runs on over the life of the process, so it is compared with its value
    // from before and not with a fixed number.
    const uint64_t stops = memory_budget_stops();
    // The narrow budget lasts until the end of this block. The peak is created after it, so the
    // rise covers the opening of the deck alone.
    slides::testing::MemoryBudgetRoom room(kRoom);
    HeapPeak peak;
    auto opened = open_deck(zip, "deck");
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().kind, ReadError::Kind::OverBudget) << display_read_error(opened.error());
    EXPECT_NE(display_read_error(opened.error()).find("(VELLUMARK_MEMORY_BUDGET)"), std::string::npos);
    EXPECT_EQ(memory_budget_stops(), stops + 1);
    // The amount recorded at the stop covers the records of all 5000 styles, so the refusal rests
    // on the estimate for the whole part.
    EXPECT_GT(memory_budget_stop_held(), uint64_t{kStyles} * sizeof(model::TableStyle));
    // Building the records would have taken more than the room, so a rise below it shows that the
    // refusal came first.
    EXPECT_LT(peak.rise(), kRoom);
  }
  // The same bytes open once the block has ended and the budget is wide again, which shows that
  // the part was refused for its size and not for its content.
  auto read = open_deck(zip, "deck");
  ASSERT_TRUE(read.ok()) << display_read_error(read.error());
  EXPECT_EQ(read->result.deck.tableStyles.size(), size_t{kStyles});
}

}  // namespace
}  // namespace slides::pptx
