// The cNvPr ids of written shapes and the placing of group members.
#include <gtest/gtest.h>

#include "opc/package.h"
#include "opc/relationships.h"
#include "pptx/read/fixture.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/presentation.h"
#include "pptx/write/presentation_part.h"
#include "pptx/write/shape_ids.h"
#include "pptx/write/source_shape_numbers.h"
#include "support/test_support.h"

namespace slides::pptx {
namespace {

model::Element id_shape(std::string id, std::optional<std::string> group = std::nullopt) {
  model::ShapeElement e;
  e.id = std::move(id);
  e.groupId = std::move(group);
  return e;
}

TEST(ShapeIds, ElementNumbersOfASlide) {
  struct Case {
    std::string_view id;
    std::optional<uint32_t> number;
  };
  const Case cases[] = {{"slide2-7", 7},     {"slide2-g7", 7},        {"slide2-+7", 7},        {"slide2-1", std::nullopt},
                        {"slide2-", std::nullopt}, {"slide2--3", std::nullopt}, {"slide3-7", std::nullopt},
                        {"slide2-4294967296", std::nullopt}, {"slide2-4294967295", 4294967295u}};
  for (const Case& c : cases) EXPECT_EQ(markup::parse_element_number("slide2-", c.id), c.number) << c.id;
}

TEST(ShapeIds, AnElementKeepsItsNumberWhileItIsFree) {
  ShapeIds ids;
  ids.prefix = "slide2-";
  ids.used = {1, 2, 5};
  ids.reserved = {6, 7};
  EXPECT_EQ(allocate_shape_id(ids, "slide2-3"), 3u);
  // 5 is used; 6 and 7 are reserved by other elements of the slide.
  EXPECT_EQ(allocate_shape_id(ids, "slide2-5"), 8u);
  EXPECT_EQ(allocate_shape_id(ids, "slide2-x"), 8u);
  // Allocating does not take the id: asked twice, the answer is the same.
  EXPECT_EQ(allocate_shape_id(ids, "slide2-x"), 8u);

  ShapeIds empty;
  empty.prefix = "slide2-";
  EXPECT_EQ(allocate_shape_id(empty, "slide2-x"), 2u);
  empty.reserved = {2, 3};
  EXPECT_EQ(allocate_shape_id(empty, "slide2-x"), 4u);

  // Ids above the largest one run out: the first free number from 2 is taken.
  ShapeIds full;
  full.prefix = "slide2-";
  full.used = {1, 2, 4294967295u};
  full.reserved = {3};
  EXPECT_EQ(allocate_shape_id(full, "slide2-x"), 4u);
}

TEST(ShapeIds, NewIdsReserveTheNumbersOfTheModelIds) {
  const std::vector<model::Element> elements = {id_shape("slide2-5"), id_shape("slide2-9", "slide2-g12"),
                                                id_shape("slide3-4")};
  const ShapeIds ids = new_shape_ids("slide2", {5}, elements);
  EXPECT_EQ(ids.prefix, "slide2-");
  EXPECT_EQ(ids.used, (std::set<uint32_t>{1, 5}));
  EXPECT_EQ(ids.reserved, (std::set<uint32_t>{9, 12}));
}

TEST(ShapeIds, GroupsWhoseMembersStandTogether) {
  const std::vector<model::Element> elements = {id_shape("a"),       id_shape("b", "g1"), id_shape("c", "g1"),
                                                id_shape("d", "g2"), id_shape("e"),       id_shape("f", "g2"),
                                                id_shape("g", "g3")};
  EXPECT_EQ(contiguous_groups(elements), (std::set<std::string>{"g1", "g3"}));
  EXPECT_EQ(contiguous_groups(elements, {"g1"}), (std::set<std::string>{"g3"}));
}

TEST(ShapeIds, AGroupStandsWhereItsFirstMemberWasPlaced) {
  const std::vector<model::Element> elements = {id_shape("slide1-2", "slide1-g9"), id_shape("slide1-3"),
                                                id_shape("slide1-4", "slide1-g9")};
  ShapeIds ids = new_shape_ids("slide1", {}, elements);
  std::vector<markup::TreeItem> items;
  markup::GroupMemberMap members;
  place_element_markup(items, members, std::optional<std::string>("slide1-g9"), "<A/>", elements[0], ids);
  place_element_markup(items, members, std::nullopt, "<B/>", elements[1], ids);
  place_element_markup(items, members, std::optional<std::string>("slide1-g9"), "<C/>", elements[2], ids);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(std::get<markup::GroupEntry>(items[0]), (markup::GroupEntry{"slide1-g9", 9}));
  EXPECT_EQ(std::get<std::string>(items[1]), "<B/>");
  ASSERT_EQ(members.at("slide1-g9").size(), 2u);
  EXPECT_EQ(members.at("slide1-g9")[1].markup, "<C/>");
  EXPECT_TRUE(ids.used.contains(9));
}

// Slide id to the highest cNvPr id of its part, from a parse of each part
// the presentation's slide list names, apart from any read: the first slide of
// an id whose part has one gives it.
std::map<std::string, uint32_t, std::less<>> parsed_apart(const opc::Package& package) {
  std::map<std::string, uint32_t, std::less<>> out;
  auto presentation = opc::relationship_target_by_type(package, opc::PACKAGE_ROOT, "/officeDocument");
  if (!presentation.ok() || !presentation.value()) return out;
  opc::RelationshipsMemo relationships_read;
  auto list = read_slide_list_entries(package, relationships_read, *presentation.value());
  if (!list.ok()) return out;
  const std::vector<markup::SourceSlideEntry>& entries = list.value().entries;
  std::vector<std::optional<uint64_t>> numbers;
  for (const markup::SourceSlideEntry& entry : entries) numbers.push_back(entry.id);
  const std::vector<std::string> ids = slide_id_from_sld_id(numbers);
  for (size_t i = 0; i < entries.size() && i < ids.size(); ++i) {
    if (!entries[i].target || out.contains(ids[i])) continue;
    auto part = read_parsed_part(package, *entries[i].target);
    if (!part.ok()) continue;
    if (auto highest = highest_shape_id(part.value().document.document())) out.emplace(ids[i], *highest);
  }
  return out;
}

// The id_shape ids a session takes from the read, as it parses each slide part,
// are those a separate parse of every listed slide part finds.
TEST(SourceShapeNumbers, TheReadFindsWhatAParseOfEachSlidePartFinds) {
  std::vector<std::string> sources;
  auto fixture = opc::package_to_zip(testing::DeckFixture().package());
  ASSERT_TRUE(fixture.ok());
  sources.push_back(fixture.value());
  for (const std::string& path : slides::testing::corpus_decks()) sources.push_back(slides::testing::read_file(path));
  for (const std::string& source : sources) {
    SlideShapeNumbers numbers;
    ReadOptions options;
    options.parsed_slide = [&numbers](std::string_view, std::string_view slide_id, const opc::XmlDocument& parsed,
                                      const std::vector<opc::Relationship>&) { numbers.add(slide_id, parsed); };
    auto read = open_deck(source, "deck", {}, false, options);
    if (!read.ok()) continue;
    EXPECT_EQ(numbers.highest(), parsed_apart(read->package));
  }
}

// Where slides share an id, the first whose part has a cNvPr id gives it.
TEST(SourceShapeNumbers, TheFirstSlideOfAnIdWithShapeIdsGivesIt) {
  auto without = opc::parse_xml(R"(<p:sld xmlns:p="p"><p:cSld/></p:sld>)");
  auto seven = opc::parse_xml(R"(<p:sld xmlns:p="p"><p:cNvPr id="7"/><p:cNvPr id="3"/></p:sld>)");
  auto nine = opc::parse_xml(R"(<p:sld xmlns:p="p"><p:cNvPr id="9"/></p:sld>)");
  ASSERT_TRUE(without.ok() && seven.ok() && nine.ok());
  SlideShapeNumbers numbers;
  numbers.add("slide1", *without);
  numbers.add("slide2", *without);
  EXPECT_TRUE(numbers.highest().empty());
  numbers.add("slide1", *seven);
  numbers.add("slide1", *nine);
  EXPECT_EQ(numbers.highest(), (std::map<std::string, uint32_t, std::less<>>{{"slide1", 7u}}));
}

}  // namespace
}  // namespace slides::pptx
