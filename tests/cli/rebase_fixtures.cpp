// The helpers of the rebase tests: see rebase_fixtures.h.
#include "cli/rebase_fixtures.h"

#include <gtest/gtest.h>

#include "base/json/parse.h"
#include "base/json/write.h"

namespace slides::cli::rebasing {

json::Value parse(std::string_view text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value.ok()) << text;
  return value.ok() ? value.value() : json::Value(nullptr);
}

std::string compact(const json::Value& value) { return json::to_compact(value); }

}  // namespace slides::cli::rebasing
