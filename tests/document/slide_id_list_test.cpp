#include "document/slide_id_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slides::document {
namespace {

std::vector<std::string> listed_ids(const SlideIdList& list) {
  std::vector<std::string> out;
  for (size_t i = 0; i < list.size(); ++i) out.push_back(list[i]);
  return out;
}

// A list that reads as another with one id put in or taken out reads, is
// iterated and compares as the list it stands for, and becomes that list
// when applied to its base.
TEST(SlideIdList, AListReadingAnotherWithOneIdPutInOrTakenOutIsThatList) {
  struct IdEditCase {
    const char* name;
    bool put;
    size_t at;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> ids = {"slide1", "slide2", "slide3"};
  const IdEditCase cases[] = {
      {"put first", true, 0, {"new", "slide1", "slide2", "slide3"}},
      {"put between", true, 2, {"slide1", "slide2", "new", "slide3"}},
      {"put last", true, 3, {"slide1", "slide2", "slide3", "new"}},
      {"taken first", false, 0, {"slide2", "slide3"}},
      {"taken between", false, 1, {"slide1", "slide3"}},
      {"taken last", false, 2, {"slide1", "slide2"}},
  };
  const std::string put_id = "new";
  for (const IdEditCase& c : cases) {
    SCOPED_TRACE(c.name);
    SlideIdList base(ids);
    SlideIdList edited = c.put ? SlideIdList::put_into(base, c.at, put_id) : SlideIdList::taken_from(base, c.at);
    EXPECT_EQ(listed_ids(edited), c.expected);
    EXPECT_EQ(edited.strings(), c.expected);
    EXPECT_EQ(edited.size(), c.expected.size());
    EXPECT_EQ(edited.front(), c.expected.front());
    EXPECT_EQ(edited.back(), c.expected.back());
    EXPECT_TRUE(edited == SlideIdList(c.expected));
    EXPECT_FALSE(edited == base);
    // The base reads as it did.
    EXPECT_EQ(base.strings(), ids);
    SlideIdList own = std::move(edited).applied_to(std::move(base));
    EXPECT_EQ(own.strings(), c.expected);
  }
}

// Ids put in and taken out many times over, by the list and by copies that
// share its store, read as a plain list of texts would: the store a list
// leaves for one of its own keeps the texts its copies still read.
TEST(SlideIdList, CopiesSharingAStoreReadTheirOwnIdsThroughManyEdits) {
  SlideIdList list;
  std::vector<std::string> model;
  for (int i = 0; i < 20; ++i) {
    list.push_back("slide" + std::to_string(i));
    model.push_back("slide" + std::to_string(i));
  }
  std::vector<std::pair<SlideIdList, std::vector<std::string>>> copies;
  for (int round = 0; round < 2000; ++round) {
    const std::string id = "added" + std::to_string(round);
    const size_t at = static_cast<size_t>(round * 7) % (model.size() + 1);
    list.insert(at, id);
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), id);
    const size_t gone = static_cast<size_t>(round * 13) % model.size();
    list.erase(gone);
    model.erase(model.begin() + static_cast<std::ptrdiff_t>(gone));
    if (round % 500 == 0) copies.emplace_back(list, model);
  }
  EXPECT_EQ(list.strings(), model);
  for (const auto& [copy, expected] : copies) EXPECT_EQ(copy.strings(), expected);
  SlideIdList swapped;
  swapped.swap(list);
  EXPECT_EQ(swapped.strings(), model);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace slides::document
