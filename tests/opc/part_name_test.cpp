/*
 * Checks how part names map to the names of their relationships parts and back, how a
 * relationship's target text resolves against its source part and is written relative to it, and
 * how names are looked up ignoring ASCII case. Each test runs inputs through one function and
 * compares exact text. Two of them also feed the result into the inverse function, so a change to
 * one side of such a pair has to keep the other in step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "opc/part_name.h"

namespace slides::opc {
namespace {

// The name splits at its last slash, and "_rels/" goes between folder and file name. The root "/"
// has an empty file name, which leaves just ".rels", and a name without a slash counts as lying in
// the root.
TEST(PartName, RelsPartName) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/", "/_rels/.rels"},
      {"/ppt/presentation.xml", "/ppt/_rels/presentation.xml.rels"},
      {"/ppt/slides/slide1.xml", "/ppt/slides/_rels/slide1.xml.rels"},
      {"/a.xml", "/_rels/a.xml.rels"},
      {"a.xml", "/_rels/a.xml.rels"},
  };
  for (const auto& [name, rels] : cases) EXPECT_EQ(rels_part_name(name), rels) << name;
}

TEST(PartName, PartOfRelationships) {
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {"/_rels/.rels", "/"},
      {"/ppt/_rels/presentation.xml.rels", "/ppt/presentation.xml"},
      {"/ppt/slides/_rels/slide1.xml.rels", "/ppt/slides/slide1.xml"},
      {"/_rels/a.xml.rels", "/a.xml"},
      {"/ppt/_rels/.rels", std::nullopt},  // no file name
      {"/ppt/slides/slide1.xml", std::nullopt},
      {"/ppt/_rels/sub/x.rels", std::nullopt},  // not directly in the _rels folder
      {"/ppt/_rels/x.rel", std::nullopt},
  };
  for (const auto& [rels, part] : cases) {
    EXPECT_EQ(part_of_relationships(rels), part) << rels;
    // The round trip starts from the relationships name because the other direction is not unique:
    // "a.xml" and "/a.xml" share one relationships part.
    if (part) {
      EXPECT_EQ(rels_part_name(*part), rels);
    }
  }
}

// Escapes are decoded before the path is split, so "%2F" separates segments and "%2e%2e" climbs
// like "..". Incomplete escapes such as "%4" stay as written, and so does "%FF", which alone would
// not be valid UTF-8.
TEST(PartName, ResolveTarget) {
  struct Case {
    std::string_view source;
    std::string_view target;
    std::optional<std::string> resolved;
  };
  // The source's file name is dropped and the target's segments are applied to the folder. For
  // "../media/image1.png", ppt/slides loses slides and gains media/image1.png. A leading slash
  // starts from the root instead, and climbing above the root gives nullopt rather than stopping
  // there.
  const Case cases[] = {
      {"/ppt/slides/slide1.xml", "../media/image1.png", "/ppt/media/image1.png"},
      {"/ppt/slides/slide1.xml", "slideLayouts\\slideLayout2.xml",
       "/ppt/slides/slideLayouts/slideLayout2.xml"},
      {"/ppt/slides/slide1.xml", "/ppt/theme/theme1.xml", "/ppt/theme/theme1.xml"},
      {"/ppt/slides/slide1.xml", "../../x.xml", "/x.xml"},
      {"/ppt/slides/slide1.xml", "../../../x.xml", std::nullopt},
      {"/ppt/slides/slide1.xml", "", "/ppt/slides"},
      {"/ppt/slides/slide1.xml", "./a//b/./c.xml", "/ppt/slides/a/b/c.xml"},
      {"/ppt/slides/slide1.xml", "my%20image.png", "/ppt/slides/my image.png"},
      {"/ppt/slides/slide1.xml", "%c3%a9.png", "/ppt/slides/é.png"},
      {"/ppt/slides/slide1.xml", "a%2Fb.xml", "/ppt/slides/a/b.xml"},
      {"/ppt/slides/slide1.xml", "%FF.xml", "/ppt/slides/%FF.xml"},
      {"/ppt/slides/slide1.xml", "100%.xml", "/ppt/slides/100%.xml"},
      {"/ppt/slides/slide1.xml", "%4", "/ppt/slides/%4"},
      {"/ppt/slides/slide1.xml", "..", "/ppt"},
      {"/", "ppt/presentation.xml", "/ppt/presentation.xml"},
      {"/", "..", std::nullopt},
      {"/a.xml", "b.xml", "/b.xml"},
      {"noslash", "b.xml", "/b.xml"},
      {"/x/y.xml", "../..", std::nullopt},
      {"/x/y.xml", "/..", std::nullopt},
      {"/x/y.xml", "/", "/"},
      {"/ppt/slides/slide1.xml", ".a/b..c/d.", "/ppt/slides/.a/b..c/d."},
      {"/ppt/slides/slide1.xml", "\xFF.xml", "/ppt/slides/\xFF.xml"},
      // ".." takes back segments of the source's folder and of the target alike.
      {"/ppt/slides/slide1.xml", "../slides/../charts/./chart1.xml", "/ppt/charts/chart1.xml"},
      {"/a/b/c.xml", "x/../../y/../../z.xml", "/z.xml"},
      {"/a/b/c.xml", "x/../../../../z.xml", std::nullopt},
      {"/ppt/slides/slide1.xml", "..\\media\\a.png", "/ppt/media/a.png"},
      {"/ppt/slides/slide1.xml", "../%2e%2e/x.xml", "/x.xml"},
      {"/ppt/slides/slide1.xml", "../..", "/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolve_target(c.source, c.target), c.resolved) << c.source << " + " << c.target;
  }
}

TEST(PartName, RelativeTarget) {
  struct Case {
    std::string_view source;
    std::string_view target;
    std::string_view relative;
  };
  // Folders shared at the start are skipped and each remaining source folder costs one "..": from
  // /ppt/slides to /docProps nothing is shared, hence "../../docProps/app.xml". Folders compare
  // with case, so b and B differ.
  const Case cases[] = {
      {"/ppt/slides/slide1.xml", "/ppt/media/image1.png", "../media/image1.png"},
      {"/", "/ppt/presentation.xml", "ppt/presentation.xml"},
      {"/ppt/presentation.xml", "/ppt/slides/slide2.xml", "slides/slide2.xml"},
      {"/ppt/slides/slide1.xml", "/ppt/notesSlides/notesSlide1.xml",
       "../notesSlides/notesSlide1.xml"},
      {"/ppt/slides/slide1.xml", "/ppt/media/my image.png", "../media/my%20image.png"},
      {"/ppt/slides/slide1.xml", "/ppt/slides/slide2.xml", "slide2.xml"},
      {"/ppt/slides/slide1.xml", "/docProps/app.xml", "../../docProps/app.xml"},
      {"/a/b/c.xml", "/a/B/c.xml", "../B/c.xml"},
      {"/a.xml", "/é/100%.png", "%C3%A9/100%25.png"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(relative_target(c.source, c.target), c.relative) << c.source << " -> " << c.target;
    // What is written resolves back to the target.
    EXPECT_EQ(resolve_target(c.source, relative_target(c.source, c.target)),
              std::optional<std::string>(std::string(c.target)));
  }
}

TEST(PartName, PercentEncodeSegment) {
  EXPECT_EQ(percent_encode_segment("aZ09-._~!$&'()*+,;=:@"), "aZ09-._~!$&'()*+,;=:@");
  EXPECT_EQ(percent_encode_segment("a b/c%d"), "a%20b%2Fc%25d");
  EXPECT_EQ(percent_encode_segment("é"), "%C3%A9");
  // The explicit length keeps the NUL byte, at which a plain C string would end.
  EXPECT_EQ(percent_encode_segment(std::string("\x00\x7F", 2)), "%00%7F");
}

TEST(PartName, CanonicalPartNameFoldsAsciiCaseOnly) {
  Package package;
  put_part(package, "/ppt/media/image1.png", "");
  put_part(package, "/ppt/media/Image1.PNG", "");
  put_part(package, "/ppt/é.xml", "");
  EXPECT_EQ(canonical_part_name(package, "/ppt/media/Image1.PNG"), "/ppt/media/Image1.PNG");
  // Both images match when case is ignored. Image1.PNG is the answer although it was put in
  // second; 'I' comes before 'i' in byte order.
  EXPECT_EQ(canonical_part_name(package, "/PPT/MEDIA/IMAGE1.png"), "/ppt/media/Image1.PNG");
  EXPECT_EQ(canonical_part_name(package, "/ppt/Media/none.png"), "/ppt/Media/none.png");
  // É and é differ in bytes that are not folded, so nothing matches and the name comes back as
  // asked, "/PPT" included.
  EXPECT_EQ(canonical_part_name(package, "/PPT/É.xml"), "/PPT/É.xml");
  EXPECT_EQ(canonical_part_name(package, "/PPT/é.XML"), "/ppt/é.xml");
}

TEST(PartName, Extension) {
  EXPECT_EQ(part_name_extension("/ppt/media/image1.PNG"), "PNG");
  EXPECT_EQ(part_name_extension("/ppt.d/media/image"), "d/media/image");
  EXPECT_EQ(part_name_extension("/ppt/media/image"), "");
  EXPECT_EQ(part_name_extension("/ppt/x."), "");
}

}  // namespace
}  // namespace slides::opc
