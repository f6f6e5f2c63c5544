/*
 * Exercises the readers of sections, slide numbers and custom shows on small presentation
 * documents built from strings. The helpers turn digit strings into section markup and produce
 * matching slide names, so a test passes a parsed root and a deck to a reader, then compares the
 * model and the notes it left. Sections are accepted or dropped as a whole, whereas a custom show
 * keeps the slides it can resolve.
 */
#include "pptx/read/sections.h"

#include <gtest/gtest.h>

#include "shape_markup.h"

namespace slides::pptx {
namespace {

using testing::document;

// Position links this list to deck_slides: 256 is slide1, 257 is slide2 and 258 is slide3.
constexpr std::string_view kSlides =
    R"(<p:sldIdLst><p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId3"/><p:sldId id="258" r:id="rId4"/></p:sldIdLst>)";

std::vector<std::string> deck_slides(size_t n) {
  std::vector<std::string> ids(n);
  for (size_t i = 0; i < n; ++i) ids[i] = "slide" + std::to_string(i + 1);
  return ids;
}

// The first extension has a different uri and no content, so the reader must look past it to reach
// the section list.
std::string section_list(std::string sections) {
  return R"(<p:extLst><p:ext uri="{BB962C8B-B14F-4D97-AF65-F5344CB8AC3E}"/><p:ext uri="{521415D9-36F7-43E2-AB2F-B90AF26B5E84}"><p14:sectionLst>)" +
         sections + "</p14:sectionLst></p:ext></p:extLst>";
}

std::string section(std::string attrs, std::string ids) {
  std::string entries;
  // Each character is a one-based slide position: '1' gives 256 and '3' gives 258, so "213" lists
  // 257, 256, 258.
  for (char c : ids) entries += R"(<p14:sldId id=")" + std::to_string(256 + (c - '1')) + R"("/>)";
  return "<p14:section " + attrs + "><p14:sldIdLst>" + entries + "</p14:sldIdLst></p14:section>";
}

TEST(Sections, ListedInDeckOrder) {
  auto m = document("p:presentation", std::string(kSlides) + section_list(section(R"(name="Intro" id="{A}")", "12") +
                                                                           section("", "3")));
  LoadNotes notes;
  std::vector<model::Section> sections = read_sections(m.root(), deck_slides(3), notes);
  // The second section has neither name nor id; both come back as empty strings and no note is
  // made.
  EXPECT_EQ(sections, (std::vector<model::Section>{{"{A}", "Intro", {"slide1", "slide2"}}, {"", "", {"slide3"}}}));
  EXPECT_TRUE(notes.approximated.empty());
}

TEST(Sections, AnyMismatchDropsThemAllWithOneNote) {
  // With three slides in the deck, these repeat slide 1, swap the first two, leave out slide 2,
  // use a non-numeric id, and list no sections at all.
  const std::string bad[] = {section("", "1123"), section("", "213"), section("", "13"),
                             section("", "12") + "<p14:section><p14:sldIdLst><p14:sldId id=\"x\"/></p14:sldIdLst></p14:section>",
                             ""};
  for (const std::string& sections : bad) {
    auto m = document("p:presentation", std::string(kSlides) + section_list(sections));
    // Fresh notes per case make the comparison prove exactly one note, however many entries
    // mismatch.
    LoadNotes notes;
    EXPECT_TRUE(read_sections(m.root(), deck_slides(3), notes).empty()) << sections;
    EXPECT_EQ(notes.approximated, (std::vector<LoadNote>{{"presentation", "sections", ""}})) << sections;
  }
  // Without slides an empty list is exact; without the extension there is nothing to say.
  LoadNotes notes;
  auto empty = document("p:presentation", section_list(""));
  EXPECT_TRUE(read_sections(empty.root(), {}, notes).empty());
  auto none = document("p:presentation", std::string(kSlides));
  EXPECT_TRUE(read_sections(none.root(), deck_slides(3), notes).empty());
  EXPECT_TRUE(notes.approximated.empty());
}

TEST(Sections, TwoIdListsInOneSectionBothCount) {
  // The entries of both lists join in document order, and "+257" with its leading plus still
  // matches slide 257.
  auto m = document("p:presentation",
                    std::string(kSlides) + section_list(R"(<p14:section name="All"><p14:sldIdLst><p14:sldId id="256"/></p14:sldIdLst>)"
                                                        R"(<p14:sldIdLst><p14:sldId id="+257"/><p14:sldId id="258"/></p14:sldIdLst></p14:section>)"));
  LoadNotes notes;
  auto sections = read_sections(m.root(), deck_slides(3), notes);
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].slideIds, (std::vector<std::string>{"slide1", "slide2", "slide3"}));
}

// A section's entry names the slide of the first list entry with its number,
// and only a slide the deck holds: one whose part was not read is passed over.
TEST(Sections, EntriesNameTheFirstListedSlideOfTheirNumberThatTheDeckHolds) {
  auto m = document("p:presentation",
                    R"(<p:sldIdLst><p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId3"/><p:sldId id="258" r:id="rId4"/>)"
                    R"(<p:sldId id="256" r:id="rId5"/></p:sldIdLst>)" +
                        section_list(section(R"(name="A")", "1") + section(R"(name="B")", "23")));
  LoadNotes notes;
  // Number 256 occurs first and fourth in the list and resolves to slide1. The deck has two
  // slides, so 258, in third place, is left out of section B without a note.
  auto sections = read_sections(m.root(), deck_slides(2), notes);
  EXPECT_EQ(sections, (std::vector<model::Section>{{"", "A", {"slide1"}}, {"", "B", {"slide2"}}}));
  EXPECT_TRUE(notes.approximated.empty());
}

TEST(Sections, SlideNumbers) {
  auto m = document("p:presentation", R"(<p:sldIdLst><p:sldId id="256"/><p:sldId id="abc"/><p:other/><p:sldId id="258"/></p:sldIdLst>)");
  // An unparsable id keeps its place as nullopt, so later numbers stay aligned with their
  // positions; the foreign element takes no place.
  EXPECT_EQ(read_sld_id_numbers(m.root()), (std::vector<std::optional<uint64_t>>{256, std::nullopt, 258}));
}

TEST(CustomShows, SlidesByRelationshipId) {
  auto m = document("p:presentation",
                    R"(<p:custShowLst><p:custShow name="Short" id="+7"><p:sldLst><p:sld r:id="rId3"/><p:sld r:id="rId9"/><p:other/><p:sld/><p:sld r:id="rId2"/></p:sldLst></p:custShow>)"
                    R"(<p:custShow id="-7"/><p:custShow id=" 1" name="B"><p:sldLst/></p:custShow></p:custShowLst>)");
  LoadNotes notes;
  // rId2 appears twice, and the first pair wins: the show gets slide1, not slide9.
  std::vector<SlideRelationship> pairs = {{"rId2", "slide1"}, {"rId3", "slide2"}, {"rId2", "slide9"}};
  auto shows = read_custom_shows(m.root(), pairs, notes);
  // Slides follow the show's own order, rId3 before rId2. "+7" parses as 7, while "-7" and " 1"
  // fall back to 0, and shows without slides are kept.
  EXPECT_EQ(shows, (std::vector<model::CustomShow>{{7, "Short", {"slide2", "slide1"}}, {0, "", {}}, {0, "B", {}}}));
  // One note comes from the unknown rId9 and one from the entry without a relationship id; the
  // foreign element adds none.
  EXPECT_EQ(notes.approximated, (std::vector<LoadNote>{{"presentation", "custom-show-slide", "Short"},
                                                       {"presentation", "custom-show-slide", "Short"}}));
}

}  // namespace
}  // namespace slides::pptx
