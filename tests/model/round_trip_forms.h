// The round trip of the deck records through their two JSON forms, shared by
// the record tests (round_trip_*_test.cpp): generated values (empty, full and
// extreme) are written in the object form and in the array form and read back
// equal; the pretty stream holds the same value as the value tree.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/write.h"
#include "model/generate.h"
#include "model/json_read.h"
#include "model/json_write.h"

namespace slides::model::testing {

// The texts under "mediaId" or "part" anywhere in a value tree.
void media_names(const json::Value& v, std::set<std::string>& out);

// Generated values of the record, in turn empty, full and extreme, read back
// equal from the object form and, where they have one, from the array form.
template <class T>
void check_object_and_array_forms() {
  using testing::Fill;
  for (Fill fill : {Fill::Empty, Fill::Full, Fill::Extreme}) {
    for (size_t turn = 0; turn < 6; ++turn) {
      T value = testing::generated<T>(fill, turn);
      ASSERT_TRUE(value == value) << "a generated value must equal itself";

      json::Value object = to_json(value);
      auto from_object = from_json<T>(object);
      ASSERT_TRUE(from_object.ok()) << from_object.error().message << "\n" << json::to_compact(object);
      EXPECT_TRUE(from_object.value() == value) << json::to_compact(object);
      // A scan of the form finds that it reads back, and the media it names
      // (texts under "mediaId" and "part") as the value tree names them.
      FormScan scan({"mediaId", "part"});
      scan_json(scan, value);
      EXPECT_TRUE(scan.reads_back());
      std::set<std::string> named;
      media_names(object, named);
      EXPECT_EQ(std::set<std::string>(scan.texts().begin(), scan.texts().end()), named);
      // Writing what was read gives the same value tree.
      EXPECT_EQ(to_json(from_object.value()), object);

      // The pretty stream in declaration order parses to the same tree.
      auto streamed = json::parse(to_pretty_json(value));
      ASSERT_TRUE(streamed.ok());
      EXPECT_EQ(streamed.value(), object);

      bool representable = true;
      json::Value array = testing::array_form(value, representable);
      if (!representable) continue;
      auto from_array = from_json<T>(array);
      ASSERT_TRUE(from_array.ok()) << from_array.error().message << "\n" << json::to_compact(array);
      EXPECT_TRUE(from_array.value() == value) << json::to_compact(array);
      // The buffered road reads the same values.
      auto buffered = from_json<T>(array, Road::Buffered);
      ASSERT_TRUE(buffered.ok()) << buffered.error().message;
      EXPECT_TRUE(buffered.value() == value);
    }
  }
}

}  // namespace slides::model::testing
