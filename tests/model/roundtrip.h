// The round-trip check shared by the record test programs: generated values
// (empty, full, extreme) of a described type read back equal from the value
// tree, from the printed text, on both roads, and from the array form.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/json/parse.h"
#include "base/json/write.h"
#include "model/generate.h"
#include "model/json_read.h"
#include "model/json_write.h"

namespace slides::model::testing {

template <class T>
void check_generated_round_trips() {
  for (Fill fill : {Fill::Empty, Fill::Full, Fill::Extreme}) {
    size_t arrays = 0;
    for (size_t turn = 0; turn < 7; ++turn) {
      T x = testing::generated<T>(fill, turn);
      json::Value tree = to_json(x);
      std::string text = json::to_compact(tree);
      SCOPED_TRACE(text.substr(0, 2000));

      auto from_tree = from_json<T>(tree);
      ASSERT_TRUE(from_tree.ok()) << from_tree.error().message;
      EXPECT_EQ(from_tree.value(), x);

      // The printed forms are the same value: compact text and the pretty stream.
      auto reparsed = json::parse(text);
      ASSERT_TRUE(reparsed.ok());
      EXPECT_EQ(reparsed.value(), tree);
      auto pretty = json::parse(to_pretty_json(x));
      ASSERT_TRUE(pretty.ok());
      EXPECT_EQ(pretty.value(), tree);

      // Inside an element everything after the tag is met on the buffered road.
      auto buffered = from_json<T>(tree, Road::Buffered);
      ASSERT_TRUE(buffered.ok()) << buffered.error().message;
      EXPECT_EQ(buffered.value(), x);

      bool representable = true;
      json::Value array = testing::array_form(x, representable);
      if (!representable) continue;
      ++arrays;
      auto from_array = from_json<T>(array);
      ASSERT_TRUE(from_array.ok()) << from_array.error().message << "\n" << json::to_compact(array);
      EXPECT_EQ(from_array.value(), x) << json::to_compact(array);
    }
    EXPECT_GT(arrays, 0u) << "no value of this fill had an array form";
  }
}

}  // namespace slides::model::testing
