/*
 * Checks the helpers a save leans on: choosing free part names, listing the parts that differ
 * between two packages, wording errors, and refusing changes to parts no writer claimed. Packages
 * are built in memory from names alone, so the outcomes depend on which parts exist on the source
 * side and which on the output side. The expected error texts are compared in Russian, as they are
 * displayed, so rewording a message means changing it here too.
 */
#include <gtest/gtest.h>

#include "opc/package.h"
#include "pptx/write/save_context.h"
#include "save_fixture.h"

namespace slides::pptx {
namespace {

using testing::context_of;

opc::Package package_with(std::initializer_list<std::string> names) {
  opc::Package package;
  for (const std::string& name : names) opc::put_part(package, name, "<x/>");
  return package;
}

TEST(PartNames, NextFreeNameLooksAtBothPackagesAndRemembersNothing) {
  SaveContext context = context_of(package_with({"/ppt/slides/slide1.xml", "/ppt/slides/slide2.xml"}));
  EXPECT_EQ(next_free_part_name(context, "/ppt/slides/slide"), "/ppt/slides/slide3.xml");
  // The same answer twice: asking reserves nothing, so a caller has to store the part before it
  // asks for another name.
  EXPECT_EQ(next_free_part_name(context, "/ppt/slides/slide"), "/ppt/slides/slide3.xml");
  opc::put_part(context.output, "/ppt/slides/slide3.xml", "<x/>");
  EXPECT_EQ(next_free_part_name(context, "/ppt/slides/slide"), "/ppt/slides/slide4.xml");
  // A part only the source still has is not free either.
  opc::remove_part(context.output, "/ppt/slides/slide1.xml");
  // Number 1 is held by the source alone, 2 by both packages and 3 by the output alone, which
  // leaves 4.
  EXPECT_EQ(next_free_part_name(context, "/ppt/slides/slide"), "/ppt/slides/slide4.xml");

  SaveContext gap = context_of(package_with({"/ppt/slides/slide2.xml"}));
  // Counting begins at 1 and not after the highest number in use, so a gap is filled.
  EXPECT_EQ(next_free_part_name(gap, "/ppt/slides/slide"), "/ppt/slides/slide1.xml");
}

TEST(PartNames, NewSlidePartsSkipNamesGivenEarlierInTheSameSave) {
  opc::Package package = package_with({"/ppt/slides/slide1.xml", "/ppt/slides/slide3.xml"});
  std::set<std::string, std::less<>> given;
  uint32_t from = 1;
  EXPECT_EQ(new_slide_part_name(package, package, given, from), "/ppt/slides/slide2.xml");
  // The search leaves its position in `from`. The next one starts at 2, finds it in `given`, finds
  // 3 in the package and settles on 4.
  EXPECT_EQ(from, 2u);
  given.insert("/ppt/slides/slide2.xml");
  EXPECT_EQ(new_slide_part_name(package, package, given, from), "/ppt/slides/slide4.xml");
  // Searched from the start again, a name no longer given is found again.
  given.erase("/ppt/slides/slide2.xml");
  from = 1;
  EXPECT_EQ(new_slide_part_name(package, package, given, from), "/ppt/slides/slide2.xml");
}

TEST(ChangedParts, ListsNewAndChangedPartsInNameOrderButNotRemovedOnes) {
  opc::Package source = package_with({"/a.xml", "/b.xml", "/c.xml"});
  EXPECT_TRUE(changed_parts(source, source).empty());
  opc::Package output = source;
  opc::put_part(output, "/c.xml", "<x/>");  // stored again with the same bytes
  opc::put_part(output, "/b.xml", "<y/>");
  opc::put_part(output, "/0.xml", "<new/>");
  opc::put_part(output, "/bb.xml", "<x/>");
  opc::put_part(output, "/d.xml", "<x/>");
  opc::remove_part(output, "/a.xml");
  // "/b.xml" comes before "/bb.xml" because '.' sorts below 'b'.
  EXPECT_EQ(changed_parts(source, output), (std::vector<std::string>{"/0.xml", "/b.xml", "/bb.xml", "/d.xml"}));
  // With the sides swapped, /a.xml is the new part, and the three parts only `output` has count as
  // removed.
  EXPECT_EQ(changed_parts(output, source), (std::vector<std::string>{"/a.xml", "/b.xml"}));
}

TEST(SaveErrors, TextsOfEveryKind) {
  auto parsed = parse_part_xml("/ppt/presentation.xml", "<p:presentation");
  ASSERT_FALSE(parsed.ok());
  // Only the beginning is compared, since the rest is the XML parser's own wording.
  EXPECT_EQ(display_save_error(parsed.error()).rfind("часть /ppt/presentation.xml не XML: ", 0), 0u);

  struct Case {
    SaveError error;
    std::string text;
  };
  const Case cases[] = {
      {SaveError::from_package(opc::PackageError::missing_part("/x.xml")), "части /x.xml в пакете нет"},
      {SaveError::source(ReadError::not_presentation("нет связи officeDocument")),
       "исходный пакет не читается: пакет не презентация: нет связи officeDocument"},
      {SaveError::would_lose_part("/a.xml", "части нет"), "сохранение потеряло бы часть /a.xml: части нет"},
      {SaveError::would_lose_part("", "пакет не читается как zip: x"),
       "сохранение потеряло бы часть : пакет не читается как zip: x"},
      {SaveError::refused("как есть"), "как есть"},
  };
  for (const Case& c : cases) EXPECT_EQ(display_save_error(c.error), c.text);
}

}  // namespace
}  // namespace slides::pptx

namespace slides::pptx {
namespace {

TEST(Claims, EveryTouchedPartMustBeClaimed) {
  EXPECT_TRUE(check_claims({"/a.xml", "/b.xml"}, {"/a.xml", "/b.xml", "/c.xml"}).ok());
  auto unclaimed = check_claims({"/a.xml", "/b.xml", "/c.xml"}, {"/a.xml"});
  ASSERT_FALSE(unclaimed.ok());
  // Both /b.xml and /c.xml are unclaimed, but the error names just the first.
  EXPECT_EQ(display_save_error(unclaimed.error()),
            "сохранение потеряло бы часть /b.xml: писатель изменил часть, которой не заявлял");
}

}  // namespace
}  // namespace slides::pptx
