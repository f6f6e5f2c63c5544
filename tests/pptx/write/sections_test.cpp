// Sections and custom shows written into the presentation part by a save.
#include <gtest/gtest.h>

#include "base/guids.h"
#include "pptx/write/sections.h"
#include "save_fixture.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::expect_only_changed;
using testing::presentation_xml;
using testing::save_with;
using testing::three_slides;

// Each test here compares or searches this one part, since both section lists and custom shows
// live in it.
const std::string kSectionsPresentation = "/ppt/presentation.xml";

// The sections string is inserted as it stands, so callers pass finished section elements. An
// empty string would still give a wrapped, empty list.
std::string sections_ext(std::string_view sections) {
  return "<p:ext uri=\"{521415D9-36F7-43E2-AB2F-B90AF26B5E84}\"><p14:sectionLst xmlns:p14=\"" + testing::kP14 +
         "\">" + std::string(sections) + "</p14:sectionLst></p:ext>";
}

// Nothing is escaped here: expected names must already be in XML form, as with "A &amp;amp; B" for
// the model name "A & B".
std::string section(std::string_view name, std::string_view guid, std::string_view ids) {
  return "<p14:section name=\"" + std::string(name) + "\" id=\"" + std::string(guid) + "\"><p14:sldIdLst>" +
         std::string(ids) + "</p14:sldIdLst></p14:section>";
}

TEST(Sections, AddedToADeckWithoutAnyGoIntoANewExtensionList) {
  DeckFixture fixture = three_slides();
  auto saved = save_with(fixture, [](model::Deck& deck) {
    // One id is not a GUID and the other is. The first must be written as the GUID derived from
    // it, the second unchanged.
    deck.sections = {{"sec-1", "A & B", {"slide1", "slide2"}}, {"{1A2B3C4D-0000-4000-8000-00000000ABCD}", "C", {"slide3"}}};
  });
  // Sections refer to slides by the numeric id of the slide list, so slide1, slide2 and slide3
  // become 256, 257 and 258.
  const std::string ext = sections_ext(
      section("A &amp; B", guids::guid_from_id("sec-1"), R"(<p14:sldId id="256"/><p14:sldId id="257"/>)") +
      section("C", "{1A2B3C4D-0000-4000-8000-00000000ABCD}", R"(<p14:sldId id="258"/>)"));
  EXPECT_EQ(saved.part(kSectionsPresentation),
            presentation_xml(
                R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId4"/><p:sldId id="258" r:id="rId5"/>)",
                "<p:extLst>" + ext + "</p:extLst>"));
  expect_only_changed(fixture.package(), saved, {kSectionsPresentation});
  // The reader finds them again, the derived GUID in place of the id it came from.
  model::Deck back = testing::read_deck_of(saved.outcome.bytes);
  // A fatal check, because the lines below index into the vector.
  ASSERT_EQ(back.sections.size(), 2u);
  EXPECT_EQ(back.sections[0].id, guids::guid_from_id("sec-1"));
  // The number 258 in the markup is resolved back to the model's slide id.
  EXPECT_EQ(back.sections[1].slideIds, std::vector<std::string>{"slide3"});
}

TEST(Sections, RenamingReplacesOnlyTheSectionsExtension) {
  DeckFixture fixture;
  const std::string other = R"(<p:ext uri="{OTHER}"><x:y xmlns:x="urn:x"/></p:ext>)";
  // The comment inside the old section is absent from the expected result: the extension is
  // rebuilt from the model, not patched at the name attribute.
  fixture.parts[kSectionsPresentation] = presentation_xml(
      R"(<p:sldId id="256" r:id="rId2"/>)",
      "<p:extLst>" + other + sections_ext(section("Old", "{5EC7AAAA-0000-4000-8000-000000000000}",
                                                  R"(<p14:sldId id="256"/><!-- kept? -->)")) +
          "</p:extLst>");
  auto renamed = save_with(fixture, [](model::Deck& deck) { deck.sections.at(0).name = "New"; });
  EXPECT_EQ(renamed.part(kSectionsPresentation),
            presentation_xml(R"(<p:sldId id="256" r:id="rId2"/>)",
                             "<p:extLst>" + other +
                                 sections_ext(section("New", "{5EC7AAAA-0000-4000-8000-000000000000}",
                                                      R"(<p14:sldId id="256"/>)")) +
                                 "</p:extLst>"));
  // Without sections the whole extension goes, while the list around it stays for the other
  // extension.
  auto emptied = save_with(fixture, [](model::Deck& deck) { deck.sections.clear(); });
  EXPECT_EQ(emptied.part(kSectionsPresentation),
            presentation_xml(R"(<p:sldId id="256" r:id="rId2"/>)", "<p:extLst>" + other + "</p:extLst>"));
}

TEST(Sections, MarkupLeavesOutSlidesTheListDoesNotKnow) {
  // With slide1 listed twice the first number counts, 256 and not 999. Output follows the order of
  // the section's slides, so 300 comes before 256.
  const SlideIdMap ids = {{"slide1", 256}, {"slide4", 300}, {"slide1", 999}};
  EXPECT_EQ(section_slide_ids_markup({"slide4", "gone", "slide1"}, ids),
            R"(<p14:sldId id="300"/><p14:sldId id="256"/>)");
  // A section whose slides are all unknown is still written, with an empty slide list, so its name
  // and id survive.
  EXPECT_EQ(section_list_markup({{"{5EC7AAAA-0000-4000-8000-000000000000}", "S", {"gone"}}}, ids),
            section("S", "{5EC7AAAA-0000-4000-8000-000000000000}", ""));
  EXPECT_EQ(section_list_markup({}, ids), "");
}

TEST(CustomShows, AddedBeforeTheExtensionListOrAfterTheSizes) {
  DeckFixture fixture = three_slides();
  auto change = [](model::Deck& deck) {
    // Shows keep their own slide order and refer to slides by relationship id: slide3 then slide1
    // gives rId5 then rId2. The unknown slide is left out, but its show remains.
    deck.customShows = {{7, "Short <cut>", {"slide3", "slide1"}}, {8, "Empty", {"gone"}}};
  };
  const std::string list =
      R"(<p:custShowLst><p:custShow name="Short &lt;cut&gt;" id="7"><p:sldLst><p:sld r:id="rId5"/>)"
      R"(<p:sld r:id="rId2"/></p:sldLst></p:custShow><p:custShow name="Empty" id="8"><p:sldLst/></p:custShow>)"
      R"(</p:custShowLst>)";
  auto after_sizes = save_with(fixture, change);
  // Searching for both pieces joined proves that the list directly follows the sizes.
  EXPECT_NE(after_sizes.part(kSectionsPresentation).find(R"(<p:notesSz cx="6858000" cy="9144000"/>)" + list),
            std::string::npos)
      << after_sizes.part(kSectionsPresentation);
  expect_only_changed(fixture.package(), after_sizes, {kSectionsPresentation});

  // The schema wants the extension list last, so the shows must now go in front of it.
  fixture.replace(kSectionsPresentation, "</p:presentation>", "<p:extLst/></p:presentation>");
  auto before_ext = save_with(fixture, change);
  EXPECT_NE(before_ext.part(kSectionsPresentation).find(list + "<p:extLst/>"), std::string::npos);

  // The fixture now starts with the shows in place. Clearing them must remove the enclosing list
  // too, as its tag also contains the searched text.
  fixture.replace(kSectionsPresentation, "<p:extLst/>", list);
  auto deleted = save_with(fixture, [](model::Deck& deck) { deck.customShows.clear(); });
  EXPECT_EQ(deleted.part(kSectionsPresentation).find("custShow"), std::string::npos);
}

}  // namespace
}  // namespace slides::pptx
