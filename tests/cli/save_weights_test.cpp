// The weights a session keeps of what a save will write: kept up as requests
// put and take out elements and slides, and put back as they were when a
// request is taken back.
#include "cli/save_weights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "base/json/parse.h"

namespace slides::cli {
namespace {

json::Object weight_changes(const std::string& text) {
  auto parsed = json::parse(text);
  EXPECT_TRUE(parsed.ok()) << text;
  return parsed.ok() && parsed.value().is_object() ? parsed.value().as_object() : json::Object{};
}

// Elements put on slide s1, by id, each with a text of `letters` letters.
std::string elements_put(std::initializer_list<int> ids, int letters) {
  std::string out = R"({"elements":[{"slideId":"s1","put":[)";
  bool first = true;
  for (int id : ids) {
    if (!first) out += ",";
    first = false;
    out +=
        R"({"id":"e)" + std::to_string(id) + R"(","text":")" + std::string(static_cast<size_t>(letters), 'x') + R"("})";
  }
  return out + R"(],"removed":[]}]})";
}

std::string elements_removed(std::initializer_list<int> ids) {
  std::string out = R"({"elements":[{"slideId":"s1","put":[],"removed":[)";
  bool first = true;
  for (int id : ids) {
    if (!first) out += ",";
    first = false;
    out += "\"e" + std::to_string(id) + "\"";
  }
  return out + "]}]}";
}

// What the weights say of the save and of each dirty slide.
struct WeighedSave {
  SaveEstimate estimate;
  std::vector<std::tuple<std::string, uint64_t, uint64_t, size_t>> slides;
  bool operator==(const WeighedSave&) const = default;
};

WeighedSave weighed_save(const SaveWeights& weights) {
  WeighedSave out{estimate_save(weights, 0), {}};
  for (const auto& [id, slide] : weights.dirty)
    out.slides.emplace_back(id, slide.weight, slide.base, slide.elements.size());
  std::sort(out.slides.begin(), out.slides.end());
  return out;
}

TEST(SaveWeights, ElementsPutAndTakenOutWeighWhatTheSlideNowHolds) {
  const document::CoreDocument document;
  SaveWeights steps;
  for (const std::string& change : {elements_put({1, 2, 3}, 40), elements_put({2}, 400), elements_removed({1}),
                                    elements_put({4}, 10), elements_removed({9})}) {
    weigh_changes(steps, document, nullptr, weight_changes(change), nullptr);
  }
  // The same slide weighed at once as it ends: e2 as put last, e3, e4.
  SaveWeights at_once;
  weigh_changes(at_once, document, nullptr, weight_changes(elements_put({3}, 40)), nullptr);
  weigh_changes(at_once, document, nullptr, weight_changes(elements_put({2}, 400)), nullptr);
  weigh_changes(at_once, document, nullptr, weight_changes(elements_put({4}, 10)), nullptr);
  EXPECT_EQ(steps.dirty.at("s1").weight, at_once.dirty.at("s1").weight);
  EXPECT_EQ(steps.dirty_sum, at_once.dirty_sum);
  EXPECT_EQ(steps.dirty.at("s1").elements.size(), 3u);
}

TEST(SaveWeights, ARequestTakenBackLeavesTheWeightsAsTheyWere) {
  const document::CoreDocument document;
  const std::vector<std::string> requests = {
      elements_put({5, 6, 7}, 30),                       // new elements
      elements_put({1}, 900),                            // an element weighed anew
      elements_removed({1, 2}),                          // elements taken out
      R"({"slides":[{"id":"s1","elements":[]}]})",       // the slide put whole
      R"({"slides":[{"id":"s2","elements":[]}]})",       // a slide not touched before
      R"({"deck":{"title":"t"},"revisions":{"s3":4}})",  // the deck's own parts, a slide's revision
  };
  for (const std::string& request : requests) {
    SCOPED_TRACE(request);
    SaveWeights weights;
    weigh_changes(weights, document, nullptr, weight_changes(elements_put({1, 2, 3}, 50)), nullptr);
    const WeighedSave before = weighed_save(weights);
    UndoLog log;
    weigh_changes(weights, document, nullptr, weight_changes(request), &log);
    EXPECT_NE(weighed_save(weights), before);
    log.undo();
    EXPECT_EQ(weighed_save(weights), before);
    EXPECT_EQ(weights.dirty.at("s1").elements.size(), 3u);
  }
}

// A request that put many elements on a slide the weights held already, taken
// back, leaves no room for them behind: the slide's record takes what it took
// before, the buckets of its elements as well.
TEST(SaveWeights, ARequestTakenBackLeavesNoRoomForTheElementsItPut) {
  const document::CoreDocument document;
  SaveWeights weights;
  weigh_changes(weights, document, nullptr, weight_changes(elements_put({1, 2, 3}, 50)), nullptr);
  const size_t buckets = weights.dirty.at("s1").elements.bucket_count();
  std::string many = R"({"elements":[{"slideId":"s1","put":[)";
  for (int id = 10; id < 5010; ++id) {
    if (id != 10) many += ",";
    many += R"({"id":"e)" + std::to_string(id) + R"(","text":"x"})";
  }
  many += R"(],"removed":[]}]})";
  UndoLog log;
  weigh_changes(weights, document, nullptr, weight_changes(many), &log);
  ASSERT_GT(weights.dirty.at("s1").elements.bucket_count(), buckets);
  log.undo();
  EXPECT_EQ(weights.dirty.at("s1").elements.size(), 3u);
  EXPECT_EQ(weights.dirty.at("s1").elements.bucket_count(), buckets);
}

}  // namespace
}  // namespace slides::cli
