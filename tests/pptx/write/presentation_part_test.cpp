// The presentation part written by a save: sizes, first slide number and the
// slide list, each changed directly on the deck value.
#include <gtest/gtest.h>

#include <algorithm>

#include "opc/relationships.h"
#include "pptx/write/presentation_part.h"
#include "save_fixture.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::expect_only_changed;
using testing::presentation_xml;
using testing::save_with;
using testing::three_slides;

constexpr std::string_view kPartPresentation = "/ppt/presentation.xml";
constexpr std::string_view kPartPresentationRels = "/ppt/_rels/presentation.xml.rels";
constexpr std::string_view kPartContentTypes = "/[Content_Types].xml";

std::string between(const std::string& text, std::string_view from, std::string_view to) {
  size_t start = text.find(from);
  if (start == std::string::npos) return "<none>";
  size_t end = text.find(to, start);
  return end == std::string::npos ? "<none>" : text.substr(start, end + to.size() - start);
}

// The callback leaves the deck alone, so the save must report no touched, removed or unsaved
// entries, and the set of parts allowed to differ is empty.
TEST(PresentationPart, UnchangedDeckTouchesNothing) {
  DeckFixture fixture = three_slides();
  auto saved = save_with(fixture, [](model::Deck&) {});
  EXPECT_TRUE(saved.outcome.touched.empty());
  EXPECT_TRUE(saved.outcome.removed.empty());
  EXPECT_TRUE(saved.outcome.unsaved.empty());
  expect_only_changed(fixture.package(), saved, {});
}

TEST(PresentationPart, PageSizeReplacesTheValuesAndDropsTheType) {
  DeckFixture fixture;
  // The source is given another width and a type first, because the deck value set below equals
  // the fixture's usual size and would otherwise be no change.
  fixture.replace(std::string(kPartPresentation), R"(<p:sldSz cx="12192000" cy="6858000"/>)",
                  R"(<p:sldSz cx="9144000" cy="6858000" type="screen4x3"/>)");
  auto saved = save_with(fixture, [](model::Deck& deck) { deck.pageSize = {12192000, 6858000}; });
  // The searched text closes right after cy, so a type attribute left on the element would make
  // this fail as well as a wrong number.
  EXPECT_NE(saved.part(std::string(kPartPresentation)).find(R"(<p:sldSz cx="12192000" cy="6858000"/>)"),
            std::string::npos);
  EXPECT_EQ(saved.outcome.touched, std::vector<std::string>{std::string(kPartPresentation)});
  expect_only_changed(fixture.package(), saved, {std::string(kPartPresentation)});
}

TEST(PresentationPart, FirstSlideNumberIsSetAndRemoved) {
  DeckFixture fixture;
  auto set = save_with(fixture, [](model::Deck& deck) { deck.firstSlideNumber = 5; });
  // rfind with position 0 matches only at the very start of the text: the part must open with the
  // root tag, and the new attribute must come before the namespace declarations.
  EXPECT_EQ(set.part(std::string(kPartPresentation)).rfind("<p:presentation firstSlideNum=\"5\" xmlns:a=", 0), 0u);
  // The attribute goes into the source only after the first save, which needed a part without it.
  // Removing it again must give the plain fixture text exactly, with no space left behind.
  fixture.replace(std::string(kPartPresentation), "<p:presentation ", "<p:presentation firstSlideNum=\"5\" ");
  auto removed = save_with(fixture, [](model::Deck& deck) { deck.firstSlideNumber.reset(); });
  EXPECT_EQ(removed.part(std::string(kPartPresentation)), presentation_xml());
}

TEST(PresentationPart, NotesSizeIsReplacedOrInsertedAfterTheSlideSize) {
  DeckFixture fixture;
  // A negative height is written as it stands, neither clamped nor refused. This save has to run
  // before the element is cut from the fixture, since it covers the replacing case.
  auto replaced = save_with(fixture, [](model::Deck& deck) { deck.notesSize = model::PageSize{100, -5}; });
  EXPECT_NE(replaced.part(std::string(kPartPresentation)).find(R"(<p:notesSz cx="100" cy="-5"/>)"), std::string::npos);
  fixture.replace(std::string(kPartPresentation), R"(<p:notesSz cx="6858000" cy="9144000"/>)", "");
  auto inserted = save_with(fixture, [](model::Deck& deck) { deck.notesSize = model::PageSize{100, 200}; });
  EXPECT_NE(inserted.part(std::string(kPartPresentation))
                .find(R"(<p:sldSz cx="12192000" cy="6858000"/><p:notesSz cx="100" cy="200"/>)"),
            std::string::npos);
}

// Each entry moves whole: slide3 keeps id 258 with rId5 although it is now first. As no
// relationship id changes, the presentation part is the only one allowed to differ, and reading
// the saved bytes back must give the new order.
TEST(PresentationPart, ReorderingSlidesMovesTheirEntriesAndKeepsTheRelationships) {
  DeckFixture fixture = three_slides();
  auto saved = save_with(fixture, [](model::Deck& deck) { std::reverse(deck.slides.begin(), deck.slides.end()); });
  EXPECT_EQ(between(saved.part(std::string(kPartPresentation)), "<p:sldIdLst>", "</p:sldIdLst>"),
            R"(<p:sldIdLst><p:sldId id="258" r:id="rId5"/><p:sldId id="257" r:id="rId4"/>)"
            R"(<p:sldId id="256" r:id="rId2"/></p:sldIdLst>)");
  expect_only_changed(fixture.package(), saved, {std::string(kPartPresentation)});
  EXPECT_EQ(testing::slide_ids_of(testing::read_deck_of(saved.outcome.bytes)),
            (std::vector<std::string>{"slide3", "slide2", "slide1"}));
}

TEST(PresentationPart, RemovingASlideSweepsItsPartsAndNothingElse) {
  DeckFixture fixture = three_slides();
  auto saved = save_with(fixture, [](model::Deck& deck) { deck.slides.erase(deck.slides.begin() + 1); });
  // The order counts in this comparison: the notes page that goes with the slide comes before the
  // slide, and each part is followed by its own relationships part.
  EXPECT_EQ(saved.outcome.removed,
            (std::vector<std::string>{"/ppt/notesSlides/notesSlide1.xml", "/ppt/notesSlides/_rels/notesSlide1.xml.rels",
                                      "/ppt/slides/slide2.xml", "/ppt/slides/_rels/slide2.xml.rels"}));
  EXPECT_EQ(between(saved.part(std::string(kPartPresentation)), "<p:sldIdLst>", "</p:sldIdLst>"),
            R"(<p:sldIdLst><p:sldId id="256" r:id="rId2"/><p:sldId id="258" r:id="rId5"/></p:sldIdLst>)");
  EXPECT_EQ(saved.part(std::string(kPartPresentationRels)).find("rId4"), std::string::npos);
  EXPECT_EQ(saved.part(std::string(kPartContentTypes)).find("slide2.xml"), std::string::npos);
  EXPECT_EQ(saved.part(std::string(kPartContentTypes)).find("notesSlide1.xml"), std::string::npos);
  std::set<std::string> changed = {std::string(kPartPresentation), std::string(kPartPresentationRels),
                                   std::string(kPartContentTypes)};
  // Removed parts differ from the source package too, so they join the three rewritten ones in the
  // allowed set; `touched` below lists just those three.
  for (const std::string& part : saved.outcome.removed) changed.insert(part);
  expect_only_changed(fixture.package(), saved, changed);
  EXPECT_EQ(saved.outcome.touched, (std::vector<std::string>{std::string(kPartContentTypes),
                                                             std::string(kPartPresentationRels),
                                                             std::string(kPartPresentation)}));
}

// `entry` is an index into the source entries, not a slide id: kept(0) keeps the first entry
// whatever its number.
SlideListItem kept(size_t entry) { return SlideListItem{SlideListItem::Kept{entry}}; }
// The relationship id is fixed, which is why new entries in the expected texts below carry rId9.
SlideListItem added(std::optional<uint64_t> requested) {
  return SlideListItem{SlideListItem::New{requested, "rId9"}};
}

// Entries of a slide list: ids and whether their relationship resolves.
std::vector<markup::SourceSlideEntry> entries(std::initializer_list<std::pair<std::optional<uint64_t>, bool>> list) {
  std::vector<markup::SourceSlideEntry> out;
  for (auto [id, resolvable] : list) {
    markup::SourceSlideEntry entry;
    entry.id = id;
    // One path serves for all resolvable entries, as only the presence of a target matters to
    // these cases; without one the entry points nowhere.
    if (resolvable) entry.target = "/ppt/slides/slide.xml";
    out.push_back(entry);
  }
  return out;
}

// The result holds one id per item, in item order. Numbers are given out in that order too: in the
// last case the first new slide takes 256, so the second, which asks for 256, gets 257.
TEST(SlideIds, NewSlidesTakeTheirRequestOrTheNextNumberAboveEveryIdInUse) {
  struct Case {
    std::vector<markup::SourceSlideEntry> entries;
    std::vector<SlideListItem> items;
    std::vector<uint64_t> ids;
  };
  // In the first case 264 is granted and then counts as used, so the next slide gets 265. With
  // 2147483647 in use nothing higher is allowed, so the search restarts at 256, finds it taken and
  // gives 257, then 258.
  const Case cases[] = {
      // A new slide asks for 264; one without a request gets the next number.
      {entries({{256, true}, {257, true}}), {kept(0), kept(1), added(264), added(std::nullopt)}, {256, 257, 264, 265}},
      {entries({}), {added(std::nullopt), added(std::nullopt)}, {256, 257}},
      {entries({{300, true}}), {kept(0), added(std::nullopt)}, {300, 301}},
      // A request that an entry carries (also one that is dropped) is not usable.
      {entries({{256, true}, {257, true}}), {kept(0), added(257)}, {256, 258}},
      // Entries that point nowhere still count as used; an entry without id keeps 0.
      {entries({{std::nullopt, true}, {400, false}}), {kept(0), added(std::nullopt)}, {0, 401}},
      // Two new slides asking for one number: the second gets the next one.
      {entries({}), {added(260), added(260)}, {260, 261}},
      // Past the largest allowed number the lowest free ones are used.
      {entries({{2147483647, true}, {256, true}}), {kept(0), kept(1), added(std::nullopt), added(std::nullopt)},
       {2147483647, 256, 257, 258}},
      {entries({{5000000000, false}}), {added(std::nullopt), added(256)}, {256, 257}},
  };
  for (const Case& c : cases) {
    auto ids = slide_list_numbers(c.entries, c.items);
    ASSERT_TRUE(ids.ok());
    EXPECT_EQ(ids.value(), c.ids);
  }
}

// Writes the presentation part of the fixture with the given text directly.
struct DirectWrite {
  SaveContext context;
  // Filled only when the entries could be read; write() dereferences it, so a test needs a
  // presentation text that parses.
  std::optional<SlideList> list;

  explicit DirectWrite(std::string presentation) {
    DeckFixture fixture;
    fixture.parts[std::string(kPartPresentation)] = std::move(presentation);
    context = testing::context_of(fixture.package());
    // The context must be set up before this, as the read takes both the output and the
    // relationships from it. EXPECT is used because gtest's ASSERT macros return from the function
    // and cannot stand in a constructor.
    auto read = read_slide_list_entries(context.output, context.relationships_read, kPartPresentation);
    EXPECT_TRUE(read.ok());
    if (read.ok()) list.emplace(std::move(read).value());
  }

  std::string write(const std::vector<SlideListItem>& items) {
    // Each size is passed as an equal pair, meaning no change, so the size elements in the text
    // stay untouched: a sldSz of 1 by 2 further down survives although `page` is far larger.
    const model::PageSize page{12192000, 6858000}, notes{6858000, 9144000};
    auto ids = write_presentation_part(context, kPartPresentation, *list, items, {page, page}, {}, {notes, notes});
    EXPECT_TRUE(ids.ok());
    return std::string(opc::part_text(context.output, kPartPresentation).value());
  }
};

TEST(SlideList, AnEmptySelfClosingListIsOpenedForANewSlide) {
  // 25 is the length of the empty open and close tags together (12 + 13). The position comes from
  // a second, identical copy of the text.
  DirectWrite w(presentation_xml("", "").replace(presentation_xml("", "").find("<p:sldIdLst></p:sldIdLst>"), 25,
                                                "<p:sldIdLst/>"));
  std::string text = w.write({added(std::nullopt)});
  EXPECT_NE(text.find(R"(<p:sldIdLst><p:sldId id="256" r:id="rId9"/></p:sldIdLst>)"), std::string::npos) << text;
  EXPECT_TRUE(w.context.claimed.contains(std::string(kPartPresentation)));
  // The relationships part is claimed as well, although the items already supply the relationship
  // id.
  EXPECT_TRUE(w.context.claimed.contains(std::string(kPartPresentationRels)));
}

TEST(SlideList, AMissingListGoesAfterTheMasterListsAndUsesTheRootsPrefixes) {
  std::string text = "<x:presentation xmlns:x=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
                     "<x:sldMasterIdLst/><x:sldSz cx=\"1\" cy=\"2\"/></x:presentation>";
  DirectWrite w(text);
  std::string written = w.write({added(std::nullopt)});
  // The root declares neither prefix, so the list and the entry inside it each carry both
  // declarations, while the element names reuse the root's own prefix x.
  const std::string decls =
      " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
      " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  EXPECT_EQ(written, "<x:presentation xmlns:x=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
                     "<x:sldMasterIdLst/><x:sldIdLst" + decls + "><x:sldId" + decls +
                         " id=\"256\" r:id=\"rId9\"/></x:sldIdLst><x:sldSz cx=\"1\" cy=\"2\"/></x:presentation>");
}

// The entry with id 300 is never named by an item, yet it is kept behind the slides rather than
// dropped. Its number still counts as used, so the new slide gets 301 and not 257.
TEST(SlideList, EntriesThatPointNowhereStayAfterTheSlides) {
  DirectWrite w(presentation_xml(R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="300" r:id="rId77"/>)"));
  // ASSERT stops the test here when the count is wrong, so that the index below stays within the
  // list.
  ASSERT_EQ(w.list->entries.size(), 2u);
  EXPECT_FALSE(w.list->entries[1].target);
  std::string text = w.write({added(std::nullopt), kept(0)});
  EXPECT_NE(text.find(R"(<p:sldIdLst><p:sldId id="301" r:id="rId9"/><p:sldId id="256" r:id="rId2"/>)"
                      R"(<p:sldId id="300" r:id="rId77"/></p:sldIdLst>)"),
            std::string::npos)
      << text;
}

TEST(SlideList, MastersCreatedBySaveAreListedInSchemaOrder) {
  DirectWrite w(presentation_xml());
  // The handout master is put first on purpose: the output must follow the schema, notes before
  // handout, and not the order of this list. It has to be set before write(), which reads it from
  // the context.
  w.context.added_masters = {{MasterKind::Handout, "rId20"}, {MasterKind::Notes, "rId21"}};
  std::string text = w.write({kept(0)});
  // The searched text runs without a gap from the end of the slide master list to the start of the
  // slide list, so it checks the place of both new lists as well as their content.
  EXPECT_NE(text.find("</p:sldMasterIdLst><p:notesMasterIdLst><p:notesMasterId r:id=\"rId21\"/></p:notesMasterIdLst>"
                      "<p:handoutMasterIdLst><p:handoutMasterId r:id=\"rId20\"/></p:handoutMasterIdLst><p:sldIdLst>"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace slides::pptx
