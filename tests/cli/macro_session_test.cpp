#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "support/macro_deck.h"

namespace slides::cli {
namespace {

using testing::macro_deck;
using testing::macro_module;

TEST(MacroDeckFixture, OpensWithOneSlideOneShapeAndABlankLayout) {
  Session session = new_session();
  json::Object params{{"name", json::Value("macros.pptm")},
                      {"data", json::Value(base64::encode(macro_deck({macro_module("Tools", "Sub Main()\nEnd Sub\n")})))}};
  auto reply = handle_session_operation(session, "deck_open", json::Value(std::move(params)));
  ASSERT_TRUE(reply.ok()) << reply.error().code << " " << reply.error().reason;
  const json::Value& deck = *reply.value().find("deck");
  ASSERT_EQ(deck.get("slides")->as_array().size(), 1u);
  const json::Value& shape = deck.get("slides")->as_array()[0].get("elements")->as_array().at(0);
  EXPECT_EQ(shape.get("text")->as_string(), testing::kShapeText) << json::to_compact(shape);
  bool blank = false;
  for (const json::Value& layout : deck.get("layouts")->as_array()) {
    const json::Value* type = layout.get("layoutType");
    blank = blank || (type != nullptr && type->is_string() && type->as_string() == "blank");
  }
  EXPECT_TRUE(blank);
}

}  // namespace
}  // namespace slides::cli
