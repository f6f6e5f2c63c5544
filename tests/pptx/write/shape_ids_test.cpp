// The cNvPr ids of written shapes and the placing of group members.
#include <gtest/gtest.h>

#include "pptx/write/shape_ids.h"

namespace slides::pptx {
namespace {

model::Element shape(std::string id, std::optional<std::string> group = std::nullopt) {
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
  const std::vector<model::Element> elements = {shape("slide2-5"), shape("slide2-9", "slide2-g12"), shape("slide3-4")};
  const ShapeIds ids = new_shape_ids("slide2", {5}, elements);
  EXPECT_EQ(ids.prefix, "slide2-");
  EXPECT_EQ(ids.used, (std::set<uint32_t>{1, 5}));
  EXPECT_EQ(ids.reserved, (std::set<uint32_t>{9, 12}));
}

TEST(ShapeIds, GroupsWhoseMembersStandTogether) {
  const std::vector<model::Element> elements = {shape("a"), shape("b", "g1"), shape("c", "g1"), shape("d", "g2"),
                                                shape("e"), shape("f", "g2"), shape("g", "g3")};
  EXPECT_EQ(contiguous_groups(elements), (std::set<std::string>{"g1", "g3"}));
  EXPECT_EQ(contiguous_groups(elements, {"g1"}), (std::set<std::string>{"g3"}));
}

TEST(ShapeIds, AGroupStandsWhereItsFirstMemberWasPlaced) {
  const std::vector<model::Element> elements = {shape("slide1-2", "slide1-g9"), shape("slide1-3"),
                                                shape("slide1-4", "slide1-g9")};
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

}  // namespace
}  // namespace slides::pptx
