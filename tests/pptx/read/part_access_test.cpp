/*
 * Looks up parts of packages built in memory and checks both what is found and how a failure is
 * reported. Part lookups return a result that holds either the value or an error with a kind or
 * message. The title reader instead returns an optional and records trouble as a load note, so a
 * bad properties part needn't stop a load. Most packages are filled directly with put_part, while
 * the image lookups use the deck fixture because they depend on content types.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "pptx/read/core_properties.h"
#include "pptx/read/part_access.h"

namespace slides::pptx {
namespace {

// The name runs from the last slash to the first dot after it, so both extensions of "a.xml.xml"
// go, and a path that ends in a slash gives an empty name.
TEST(PartAccess, BaseName) {
  EXPECT_EQ(part_base_name("/ppt/slideLayouts/slideLayout12.xml"), "slideLayout12");
  EXPECT_EQ(part_base_name("notes"), "notes");
  EXPECT_EQ(part_base_name("a.xml.xml"), "a");
  EXPECT_EQ(part_base_name("/ppt/"), "");
}

TEST(PartAccess, ReadPartXmlErrors) {
  opc::Package package;
  opc::put_part(package, "/ok.xml", "<a/>");
  // This is well-formed XML, but a document type declaration is refused all the same.
  opc::put_part(package, "/dtd.xml", "<!DOCTYPE a><a/>");
  // The lone byte E9 is not valid UTF-8. Further down this comes back as a package failure and not
  // as an XML error, unlike the other two bad documents.
  opc::put_part(package, "/latin1.xml", "<a>\xE9</a>");
  // The tags balance, so nesting alone makes this part fail: 600 levels are more than the reader
  // accepts.
  std::string deep;
  for (int i = 0; i < 600; ++i) deep += "<a>";
  for (int i = 0; i < 600; ++i) deep += "</a>";
  opc::put_part(package, "/deep.xml", deep);

  EXPECT_TRUE(read_part_xml(package, "/ok.xml").ok());
  auto dtd = read_part_xml(package, "/dtd.xml");
  ASSERT_FALSE(dtd.ok());
  EXPECT_EQ(dtd.error().kind, ReadError::Kind::Xml);
  // Just the fixed start of the message is compared; the reason after the colon is left free to
  // change.
  EXPECT_TRUE(display_read_error(dtd.error()).starts_with("часть /dtd.xml не XML: ")) << display_read_error(dtd.error());
  auto deep_result = read_part_xml(package, "/deep.xml");
  ASSERT_FALSE(deep_result.ok());
  EXPECT_EQ(deep_result.error().kind, ReadError::Kind::Xml);
  auto missing = read_part_xml(package, "/none.xml");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(display_read_error(missing.error()), "части /none.xml в пакете нет");
  auto latin1 = read_part_xml(package, "/latin1.xml");
  ASSERT_FALSE(latin1.ok());
  // For this kind the cause sits in the nested package error, so the outer kind is checked before
  // the inner one.
  EXPECT_EQ(latin1.error().kind, ReadError::Kind::PackageFailure);
  EXPECT_EQ(latin1.error().package.kind, opc::PackageError::Kind::BadPart);
}

// Both prefixes are declared on the root so that the bodies can use dc:title. No default namespace
// is set, which is what makes the bare title element in the cases a different element.
std::string core(std::string_view body) {
  return std::string(R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/">)") +
         std::string(body) + "</cp:coreProperties>";
}

TEST(CoreProperties, Title) {
  struct Case {
    std::optional<std::string> part;
    std::optional<std::string> title;
    size_t notes;
  };
  // An absent part is normal and leaves no note; just the unparsable one does. Blanks are trimmed
  // at the ends but kept inside, so the double space in "Quarterly  review" survives. The first
  // dc:title decides even when it is blank, and text inside a child element doesn't count as the
  // title.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 0},
      {"<not xml", std::nullopt, 1},
      {core("<dc:title> \n\t </dc:title>"), std::nullopt, 0},
      {core("<dc:title>  Quarterly  review \n</dc:title>"), "Quarterly  review", 0},
      {core("<dc:title> </dc:title><dc:title>Second</dc:title>"), std::nullopt, 0},
      {core("<title>Plain</title>"), std::nullopt, 0},
      {core("<dc:title/>"), std::nullopt, 0},
      {core("<dc:title><b>x</b></dc:title>"), std::nullopt, 0},
      {core("<dc:title>A &amp; B</dc:title>"), "A & B", 0},
  };
  for (const Case& c : cases) {
    opc::Package package;
    if (c.part) opc::put_part(package, "/docProps/core.xml", *c.part);
    LoadNotes notes;
    EXPECT_EQ(read_core_title(package, notes), c.title) << c.part.value_or("(none)");
    ASSERT_EQ(notes.approximated.size(), c.notes);
    if (c.notes) {
      EXPECT_EQ(notes.approximated[0], (LoadNote{"/docProps/core.xml", "title-unreadable", ""}));
    }
    EXPECT_TRUE(notes.skipped.empty());
  }
}

}  // namespace
}  // namespace slides::pptx

namespace slides::pptx {
namespace {

TEST(PartAccess, PackagePart) {
  testing::DeckFixture f;
  // The two media parts differ in their extension: the .png gets a content type in the fixture's
  // package, the .bin gets none.
  f.parts["/ppt/media/image1.png"] = "PNGDATA";
  f.parts["/ppt/media/clip.bin"] = "x";
  opc::Package package = f.package();
  auto image = package_part(package, "/ppt/media/image1.png");
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(*image, (MediaPart{"image/png", "PNGDATA"}));
  auto missing = package_part(package, "/ppt/media/none.png");
  ASSERT_FALSE(missing.ok());
  // The flag separates the two ways to fail: false when there is no such part, true when the part
  // exists but can't be served as an image.
  EXPECT_EQ(missing.error(), (PartLookupError{"the package has no part /ppt/media/none.png", false}));
  auto untyped = package_part(package, "/ppt/media/clip.bin");
  ASSERT_FALSE(untyped.ok());
  EXPECT_EQ(untyped.error(), (PartLookupError{"/ppt/media/clip.bin is not an image: no content type", true}));
  auto slide = package_part(package, "/ppt/slides/slide1.xml");
  ASSERT_FALSE(slide.ok());
  EXPECT_TRUE(slide.error().not_media);
  // The slide does have a content type, just not an image one, so it fails with the same flag as
  // the untyped part but another reason after the colon.
  EXPECT_TRUE(slide.error().message.starts_with("/ppt/slides/slide1.xml is not an image: ")) << slide.error().message;
}

}  // namespace
}  // namespace slides::pptx
