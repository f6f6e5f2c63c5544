// A Box stands in for an optional in the records that hold one: it compares
// with an optional, a value, a literal and none as the optional it holds would,
// whichever side it stands on, and gives its value back as one.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/box.h"

namespace slides::model {
namespace {

struct BoxComparisonCase {
  const char* name;
  std::optional<std::string> held;
  std::optional<std::string> other;
};

TEST(Box, ComparesAsTheOptionalItHolds) {
  const BoxComparisonCase cases[] = {
      {"both none", std::nullopt, std::nullopt},
      {"a value against none", std::string("sng"), std::nullopt},
      {"none against a value", std::nullopt, std::string("sng")},
      {"the same value", std::string("sng"), std::string("sng")},
      {"another value", std::string("sng"), std::string("dbl")},
      {"an empty value against none", std::string(), std::nullopt},
  };
  for (const BoxComparisonCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Box<std::string> box(c.held);
    const bool same = c.held == c.other;
    EXPECT_EQ(box == c.other, same);
    EXPECT_EQ(c.other == box, same);
    EXPECT_EQ(box != c.other, !same);
    EXPECT_EQ(c.other != box, !same);
    EXPECT_EQ(box == Box<std::string>(c.other), same);
    EXPECT_EQ(box == std::nullopt, !c.held);
    EXPECT_EQ(std::nullopt == box, !c.held);
    if (c.other) {
      EXPECT_EQ(box == *c.other, c.held == *c.other);
      EXPECT_EQ(*c.other == box, c.held == *c.other);
      EXPECT_EQ(box == c.other->c_str(), c.held == c.other->c_str());
    }
    EXPECT_EQ(box.as_optional(), c.held);
    EXPECT_EQ(box.value_or("unset"), c.held.value_or("unset"));
  }
}

TEST(Box, TakesAnOptionalAndCopiesDeeply) {
  Box<std::string> box = std::optional<std::string>("dash");
  Box<std::string> copy = box;
  *copy = "dot";
  EXPECT_EQ(*box, "dash");
  box = std::optional<std::string>();
  EXPECT_FALSE(box.has_value());
  EXPECT_EQ(*copy, "dot");
}

}  // namespace
}  // namespace slides::model
