// The order of a layout's placeholders, saved and opened again: a design's
// layout that takes over a part whose shapes list the placeholders in another
// order (the title last, say) must read back in the order the session shows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/json/write.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::snapshot_deck;
using roundtrip::take;
using layout_reopen::deck_of;
using layout_reopen::open;
using layout_reopen::saved_deck;
using layout_reopen::text_body;

// The kind and idx of each placeholder of each layout, as compact JSON.
std::string placeholder_order(const json::Value& deck) {
  json::Array layouts;
  for (const json::Value& layout : deck.get("layouts")->as_array()) {
    json::Array list;
    for (const json::Value& placeholder : layout.get("placeholders")->as_array()) {
      json::Array pair;
      pair.push_back(*placeholder.get("kind"));
      pair.push_back(*placeholder.get("idx"));
      list.push_back(json::Value(std::move(pair)));
    }
    layouts.push_back(json::Value(std::move(list)));
  }
  return json::to_compact(json::Value(std::move(layouts)));
}

// The package with each layout part typed as given (the fixture types them
// all "title"), so that the design's layouts of those names and types take
// the parts over.
std::string with_layout_types(const std::string& bytes, const std::vector<std::string>& types) {
  auto package = opc::open_package(bytes);
  EXPECT_TRUE(package.ok());
  if (!package.ok()) return bytes;
  for (size_t n = 0; n < types.size(); ++n) {
    const std::string part = "/ppt/slideLayouts/slideLayout" + std::to_string(n + 1) + ".xml";
    std::string xml = package.value().parts.at(part);
    xml.replace(xml.find(R"(type="title")"), 12, "type=\"" + types[n] + "\"");
    opc::put_part(package.value(), part, xml);
  }
  return opc::package_to_zip(package.value()).value();
}

TEST(LayoutSaveReopen, ADesignsLayoutReadsBackWithItsPlaceholdersInTheSessionsOrder) {
  const std::string title = placeholder_sp("7", R"(<p:ph type="title"/>)");
  const std::string body = placeholder_sp("3", R"(<p:ph idx="1"/>)");
  const std::string second_body = placeholder_sp("4", R"(<p:ph sz="half" idx="2"/>)");
  const std::string footers = placeholder_sp("4", R"(<p:ph type="dt" sz="half" idx="10"/>)") +
                              placeholder_sp("5", R"(<p:ph type="ftr" sz="quarter" idx="11"/>)") +
                              placeholder_sp("6", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)");
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Body"));
  struct Case {
    std::string name;
    std::vector<layout_reopen::Layout> layouts;
    std::vector<std::string> types;
    std::string design;
  };
  const Case cases[] = {
      {"the title after the footers",
       {{"Title and Content", body + footers + title}},
       {"obj"},
       "office-2013-2022-theme"},
      {"the title after two bodies, and a layout no slide uses",
       {{"Title and Content", body + title}, {"Two Content", body + second_body + title}},
       {"obj", "twoObj"},
       "office-2013-2022-theme"},
      {"a design of the catalogue", {{"Title and Content", body + footers + title}}, {"obj"}, "office-theme"},
  };
  for (const Case& c : cases) {
    Session session = open(with_layout_types(deck_of(c.layouts, slide), c.types));
    take(session, "theme_apply", R"({"themeId":")" + c.design + R"("})");
    const json::Value shown = snapshot_deck(session);
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object()) << c.name;
    EXPECT_EQ(placeholder_order(saved), placeholder_order(shown)) << c.name;
    expect_save_keeps_deck(session, c.name);
  }
}

}  // namespace
}  // namespace slides::cli
