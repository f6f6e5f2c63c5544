/*
 * Checks how markup gets the namespace prefixes of the part it will sit in, and how numbers are
 * rounded for it. For markup yet to be written, the root's declarations are read into a
 * MarkupPrefixes that the writers use, and whatever the root lacks is kept as pending
 * declarations. For markup already written with p: and a:, the tags are renamed and missing
 * namespaces declared on the outermost one. The last test covers the number helpers and their
 * limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../write/markup_support.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {
namespace {

using testing::parse;

constexpr std::string_view kP = "http://schemas.openxmlformats.org/presentationml/2006/main";
constexpr std::string_view kA = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr std::string_view kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A root element with what should be read from it. Prefixes include their colon, and each pending
// declaration starts with a space so it can follow a tag name directly.
struct RootCase {
  std::string root;
  std::string p, a, r;
  std::string pending;
};

TEST(MarkupPrefixes, PrefixesOfRootFollowTheRootsDeclarations) {
  const std::string p(kP), a(kA), r(kR);
  // Any prefix the root binds is taken, such as d: in the second row. In the third the p namespace
  // is bound only as the default, which gives no prefix to write, so p: is used and stays pending.
  // The last root binds nothing, so all three are pending, in the order p, a, r.
  const RootCase cases[] = {
      {"<p:sld xmlns:p=\"" + p + "\" xmlns:a=\"" + a + "\" xmlns:r=\"" + r + "\"/>", "p:", "a:", "r:", ""},
      {"<p:sld xmlns:p=\"" + p + "\" xmlns:d=\"" + a + "\" xmlns:r=\"" + r + "\"/>", "p:", "d:", "r:", ""},
      {"<sld xmlns=\"" + p + "\" xmlns:a=\"" + a + "\" xmlns:r=\"" + r + "\"/>", "p:", "a:", "r:",
       " xmlns:p=\"" + p + "\""},
      {"<x/>", "p:", "a:", "r:", " xmlns:p=\"" + p + "\" xmlns:a=\"" + a + "\" xmlns:r=\"" + r + "\""},
  };
  for (const RootCase& c : cases) {
    testing::Parsed doc = parse(c.root);
    MarkupPrefixes prefixes = prefixes_of_root(doc.root());
    EXPECT_EQ(prefixes.p, c.p) << c.root;
    EXPECT_EQ(prefixes.a, c.a) << c.root;
    EXPECT_EQ(prefixes.r, c.r) << c.root;
    EXPECT_EQ(prefixes.pending_declarations, c.pending) << c.root;
    EXPECT_TRUE(prefixes.link_bindings.empty());
  }
}

TEST(MarkupPrefixes, AForeignDrawingPrefixReachesTheFragments) {
  testing::Parsed doc = parse("<p:sld xmlns:p=\"" + std::string(kP) + "\" xmlns:d=\"" + std::string(kA) + "\" xmlns:r=\"" +
                              std::string(kR) + "\"/>");
  EXPECT_EQ(write_solid_fill(prefixes_of_root(doc.root()), std::string("#FF0000")),
            R"(<d:solidFill><d:srgbClr val="FF0000"/></d:solidFill>)");
}

TEST(MarkupPrefixes, NestedPrefixesDropOnlyThePendingDeclarations) {
  // This root binds nothing, so the pending declarations start out non-empty and the check that
  // nesting clears them means something.
  testing::Parsed doc = parse("<x/>");
  MarkupPrefixes prefixes = prefixes_of_root(doc.root());
  prefixes.link_bindings.push_back({LinkKind::Url, "https://example.com/", "rId4"});
  // Markup nested inside an element that carries the declarations need not repeat them, but links
  // inside it still need their bindings.
  MarkupPrefixes nested = nested_prefixes(prefixes);
  EXPECT_TRUE(nested.pending_declarations.empty());
  EXPECT_EQ(nested.link_bindings, prefixes.link_bindings);
  EXPECT_EQ(nested.a, prefixes.a);
  EXPECT_EQ(default_prefixes(), MarkupPrefixes{});
}

TEST(MarkupPrefixes, RenamingTagPrefixesLeavesEverythingElse) {
  // A prefix is renamed only directly after "<" or "</". The attribute value p:b, the text p:d and
  // the longer prefix p14: must stay as they are.
  EXPECT_EQ(rename_tag_prefix(R"(<p:a x="p:b"><p14:c/>p:d<p:e/></p:a>)", "p:", "pml:"),
            R"(<pml:a x="p:b"><p14:c/>p:d<pml:e/></pml:a>)");
  // An empty replacement removes the prefix.
  EXPECT_EQ(rename_tag_prefix("<p14:a><p14:b/></p14:a>", "p14:", ""), "<a><b/></a>");
  EXPECT_EQ(rename_tag_prefix("", "p:", "x:"), "");
}

// Markup written with "p:" and "a:" fits any part: another prefix the part
// binds is taken, a namespace bound to no prefix is declared.
TEST(MarkupPrefixes, MarkupTakesThePrefixesThePartBinds) {
  const std::string p(kP), a(kA);
  const std::string markup = R"(<p:timing><p:par><a:srgbClr val="FF0000"/></p:par></p:timing>)";
  struct Case {
    std::string root;
    std::string expected;
  };
  // In the fourth row p: belongs to another namespace, so x: has to be used. The fifth binds a:
  // and p: the other way round: renaming p: to a: and then a: to p: in two passes would turn the
  // timing tag back into p:. In the last row just the a namespace is missing, so it alone is
  // declared, on the outermost tag.
  const Case cases[] = {
      {"<p:sld xmlns:p=\"" + p + "\" xmlns:a=\"" + a + "\"/>", markup},
      {"<pml:sld xmlns:pml=\"" + p + "\" xmlns:a=\"" + a + "\"/>",
       R"(<pml:timing><pml:par><a:srgbClr val="FF0000"/></pml:par></pml:timing>)"},
      {"<sld xmlns=\"" + p + "\" xmlns:a=\"" + a + "\"/>",
       "<p:timing xmlns:p=\"" + p + R"("><p:par><a:srgbClr val="FF0000"/></p:par></p:timing>)"},
      {"<p:sld xmlns:p=\"urn:other\" xmlns:x=\"" + p + "\" xmlns:d=\"" + a + "\"/>",
       R"(<x:timing><x:par><d:srgbClr val="FF0000"/></x:par></x:timing>)"},
      {"<a:sld xmlns:a=\"" + p + "\" xmlns:p=\"" + a + "\"/>",
       R"(<a:timing><a:par><p:srgbClr val="FF0000"/></a:par></a:timing>)"},
      {"<x:sld xmlns:x=\"" + p + "\"/>",
       "<x:timing xmlns:a=\"" + a + R"("><x:par><a:srgbClr val="FF0000"/></x:par></x:timing>)"},
  };
  for (const Case& c : cases) {
    testing::Parsed doc = parse(c.root);
    const std::string fitted = fit_to_part_prefixes(markup, doc.root());
    EXPECT_EQ(fitted, c.expected) << c.root;
    // The fitted markup reads inside the part as PresentationML and DrawingML.
    std::string root = c.root;
    // Opens the self-closed root by replacing its final "/>", puts the fitted markup inside and
    // closes it with the root's own name. That name runs from after "<" to the first space, as in
    // "pml:sld", so every root in the table needs at least one attribute.
    root.replace(root.size() - 2, 2, ">" + fitted + "</" + root.substr(1, root.find(' ') - 1) + ">");
    testing::Parsed inside = parse(root);
    // Compares the namespace rather than the prefix, so a wrongly bound prefix fails here even if
    // the text looks right.
    EXPECT_TRUE(inside.find("par").has_name(kP, "par")) << root;
    EXPECT_TRUE(inside.find("srgbClr").has_name(kA, "srgbClr")) << root;
  }
}

TEST(MarkupPrefixes, NumbersRoundHalfAwayAndSaturate) {
  // Halves round away from zero, and NaN becomes 0. Values beyond int64_t are clamped, because
  // converting such a double directly is undefined behaviour.
  const std::pair<double, int64_t> cases[] = {
      {0.5, 1},
      {-0.5, -1},
      {2.4999, 2},
      {std::nan(""), 0},
      {1e300, std::numeric_limits<int64_t>::max()},
      {-1e300, std::numeric_limits<int64_t>::min()},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(nearest(value), expected) << value;
  EXPECT_EQ(scaled(40, 1000), 40000);
  // Half the maximum times 1000 does not fit, so the product must stop at the limit instead of
  // wrapping to another sign.
  EXPECT_EQ(scaled(std::numeric_limits<int64_t>::max() / 2, 1000), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(scaled(std::numeric_limits<int64_t>::min() / 2, 1000), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(i64_to_string(-42), "-42");
}

}  // namespace
}  // namespace slides::pptx::markup
