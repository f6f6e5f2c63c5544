/*
 * Pins the operation catalogue as a contract: its size, its order at both ends, the flags of its
 * operations and the JSON descriptors made from them. Lookups by operation name and by content
 * type are checked for exact matching, with a null result for an unknown name and pptx for an
 * unknown type.
 */
#include <gtest/gtest.h>

#include "base/json/write.h"
#include "protocol/catalogue.h"

namespace slides::protocol {
namespace {

TEST(Catalogue, OrderAndFlags) {
  auto ops = operation_catalogue();
  ASSERT_EQ(ops.size(), 131u);
  EXPECT_EQ(ops.front().name, "deck_new");
  EXPECT_EQ(ops.back().name, "deck_save");
  ASSERT_EQ(refusal_codes().size(), 66u);
  EXPECT_EQ(refusal_codes().front(), "unknown-operation");
  EXPECT_EQ(refusal_codes().back(), "operation-not-implemented");

  // The branches below put each operation into exactly one group, so the four totals add up to the
  // catalogue size: 11 + 5 + 1 + 114 = 131. An operation that changes its flags moves between
  // groups and fails here even if the size stays the same.
  int reads = 0, unreplicable_writes = 0, unbatchable_replicable = 0, ordinary = 0;
  for (const auto& op : ops) {
    if (!op.writes) {
      ++reads;
      // Batching presupposes replication, and replication presupposes a write.
      EXPECT_FALSE(op.replicable || op.batchable) << op.name;
    } else if (!op.replicable) {
      ++unreplicable_writes;
      EXPECT_FALSE(op.batchable) << op.name;
    } else if (!op.batchable) {
      ++unbatchable_replicable;
      EXPECT_EQ(op.name, "history_batch");
    } else {
      ++ordinary;
    }
  }
  EXPECT_EQ(reads, 11);
  EXPECT_EQ(unreplicable_writes, 5);
  EXPECT_EQ(unbatchable_replicable, 1);
  EXPECT_EQ(ordinary, 114);
}

TEST(Catalogue, Descriptors) {
  // Saving counts as a read, since it does not change the deck.
  EXPECT_EQ(json::to_compact(operation_descriptor(*find_operation("deck_save"))),
            R"({"batchable":false,"expectsRevision":false,"kind":"read","name":"deck_save","replicable":false})");
  EXPECT_EQ(json::to_compact(operation_descriptor(*find_operation("history_batch"))),
            R"({"batchable":false,"expectsRevision":true,"kind":"write","name":"history_batch","replicable":true})");
  EXPECT_EQ(json::to_compact(operation_descriptor(*find_operation("text_splice"))),
            R"({"batchable":true,"expectsRevision":true,"kind":"write","name":"text_splice","replicable":true})");
  // Differences in case, a trailing space, the empty name and a mere prefix all miss.
  for (const char* name : {"Deck_New", "deck_new ", "", "deck"}) EXPECT_EQ(find_operation(name), nullptr) << name;
  EXPECT_TRUE(is_known_operation("macro_run"));
}

TEST(Catalogue, PackageKinds) {
  EXPECT_EQ(package_kind_for_content_type(std::nullopt).extension, "pptx");
  EXPECT_EQ(package_kind_for_content_type("application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml").extension,
            "ppsm");
  // One capital letter is enough to lose the match and fall back to pptx, and so is the charset
  // parameter in the next case.
  EXPECT_EQ(package_kind_for_content_type("application/vnd.ms-powerpoint.Slideshow.macroEnabled.main+xml").extension,
            "pptx");
  EXPECT_EQ(
      package_kind_for_content_type(
          "application/vnd.openxmlformats-officedocument.presentationml.template.main+xml; charset=utf-8")
          .extension,
      "pptx");
}

}  // namespace
}  // namespace slides::protocol
