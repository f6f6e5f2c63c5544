#include "model/placeholder_binding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace slides::model {
namespace {

struct Item {
  std::string kind;
  std::optional<uint32_t> idx;
};

// The position the binding gives, -1 for none, -2 for ambiguous.
int bound_position(const std::vector<Item>& list, std::optional<uint32_t> idx, const std::string& kind) {
  const ListBinding<Item> binding = bind_in_list(
      list, idx, [](const Item& item) { return item.idx; }, [&](const Item& item) { return item.kind == kind; });
  if (binding.ambiguous) return binding.bound == nullptr ? -2 : -3;
  return binding.bound == nullptr ? -1 : static_cast<int>(binding.bound - list.data());
}

TEST(PlaceholderBinding, BindsByIdxThenByKindAndNeverToOneOfSeveralEqualOnes) {
  const std::vector<Item> two_indexed{{"title", {}}, {"body", 1}, {"body", 2}};
  const std::vector<Item> two_unindexed{{"title", {}}, {"body", {}}, {"body", {}}};
  const std::vector<Item> one_unindexed{{"body", 1}, {"body", {}}, {"pic", 3}};
  // A layout whose body repeats the idx of its slide number, before it.
  const std::vector<Item> shared_idx{{"obj", 12}, {"sldNum", 12}, {"body", 1}};
  struct Case {
    const char* what;
    const std::vector<Item>* list;
    std::optional<uint32_t> idx;
    std::string kind;
    int expected;
  };
  const Case cases[] = {
      {"the idx whatever the kind", &one_unindexed, 3, "body", 2},
      {"the idx among several of the kind", &two_indexed, 2, "body", 2},
      {"the only one of the kind", &two_indexed, std::nullopt, "title", 0},
      {"the only one of the kind, of another idx", &two_indexed, 7, "title", 0},
      {"none of the kind", &two_indexed, std::nullopt, "pic", -1},
      {"several, none of the idx", &two_indexed, 13, "body", -2},
      {"several with idx, none wanted", &two_indexed, std::nullopt, "body", -2},
      {"several without idx", &two_unindexed, std::nullopt, "body", -2},
      {"several, the single one without idx", &one_unindexed, std::nullopt, "body", 1},
      {"an empty list", nullptr, 1, "body", -1},
      {"of several sharing the idx, the one of the kind", &shared_idx, 12, "sldNum", 1},
      {"of several sharing the idx, none of the kind: the first", &shared_idx, 12, "dt", 0},
  };
  const std::vector<Item> empty;
  for (const Case& c : cases) {
    EXPECT_EQ(bound_position(c.list != nullptr ? *c.list : empty, c.idx, c.kind), c.expected) << c.what;
  }
}

// A slide placeholder binds on its layout by idx and kind, on its master by
// kind alone, and to neither where either list is ambiguous. On a master that
// holds none of its kind it binds the one placeholder of the kind standing in
// for it there; of several of that kind, none (the binding is not ambiguous).
TEST(PlaceholderBinding, BindsOnTheLayoutThenTheMasterAndToNeitherWhereEitherIsAmbiguous) {
  const std::vector<Item> layout{{"title", {}}, {"body", 1}, {"body", 2}};
  const std::vector<Item> master{{"title", {}}, {"body", 1}, {"pic", {}}, {"pic", {}}};
  struct Case {
    const char* what;
    const std::vector<Item>* layout;
    std::optional<uint32_t> idx;
    std::string kind;
    std::string stand_in;  // the kind standing in for it on the master, "" for none
    int on_layout;  // position, -1 for none, -2 for ambiguous
    int on_master;
  };
  const Case cases[] = {
      {"both by kind", &layout, std::nullopt, "title", "", 0, 0},
      {"the layout by idx, the master by kind alone", &layout, 2, "body", "", 2, 1},
      {"ambiguous on the layout", &layout, 13, "body", "", -2, -2},
      {"ambiguous on the master", &layout, std::nullopt, "pic", "", -2, -2},
      {"no layout list", nullptr, 2, "body", "", -1, 1},
      {"none of the kind on the master, none standing in", &layout, std::nullopt, "subTitle", "", -1, -1},
      {"none of the kind on the master: the one standing in", &layout, std::nullopt, "subTitle", "body", -1, 1},
      {"the layout by idx, the master by the one standing in", &layout, 2, "subTitle", "body", 2, 1},
      {"one of its own kind on the master before the one standing in", &layout, std::nullopt, "title", "body", 0, 0},
      {"several standing in: none", &layout, std::nullopt, "clipArt", "pic", -1, -1},
  };
  for (const Case& c : cases) {
    const PartsBinding<Item> binding = bind_on_parts(
        c.layout, &master, c.idx, [](const Item& item) { return item.idx; },
        [&](const Item& item) { return item.kind == c.kind; },
        [&](const Item& item) { return !c.stand_in.empty() && item.kind == c.stand_in; });
    const auto position = [&](const Item* item, const std::vector<Item>* list) {
      if (binding.ambiguous) return -2;
      return item == nullptr ? -1 : static_cast<int>(item - list->data());
    };
    EXPECT_EQ(position(binding.layout, c.layout), c.on_layout) << c.what;
    EXPECT_EQ(position(binding.master, &master), c.on_master) << c.what;
  }
}

// The lists a placeholder inherits come nearest first, the links that are
// not there left out: what a reader and the session take in the same order.
TEST(PlaceholderBinding, TheLevelChainGivesItsListsNearestFirstWithoutTheMissingOnes) {
  const std::vector<int> own{1}, layout{2}, master{3}, text_style{4}, presentation{5};
  struct Case {
    const char* what;
    LevelChain<std::vector<int>> chain;
    std::vector<int> bound;  // the first value of each list, in order
    std::vector<int> all;
  };
  const Case cases[] = {
      {"every link", {&own, &layout, &master, &text_style, &presentation}, {2, 3, 4}, {1, 2, 3, 4, 5}},
      {"no layout placeholder", {&own, nullptr, &master, &text_style, &presentation}, {3, 4}, {1, 3, 4, 5}},
      {"the binding alone", {nullptr, &layout, nullptr, &text_style, nullptr}, {2, 4}, {2, 4}},
      {"nothing bound", {&own, nullptr, nullptr, nullptr, &presentation}, {}, {1, 5}},
  };
  const auto firsts = [](const LevelChain<std::vector<int>>::Links& lists) {
    std::vector<int> out;
    for (const std::vector<int>* list : lists) out.push_back(list->front());
    return out;
  };
  for (const Case& c : cases) {
    EXPECT_EQ(firsts(c.chain.bound()), c.bound) << c.what;
    EXPECT_EQ(firsts(c.chain.nearest_first()), c.all) << c.what;
  }
}

}  // namespace
}  // namespace slides::model
