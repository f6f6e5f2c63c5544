// The helpers of the single-edit save tests: see save_reopen_fixtures.h.
#include "cli/save_reopen_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "support/test_support.h"

namespace slides::cli::save_reopen {

using roundtrip::ok;
using roundtrip::take;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::snapshot_deck;

// Inserts the element (its JSON) on the slide; the id it was given.
std::string insert_element(Session& session, const std::string& slide, std::string_view element) {
  const json::Value inserted =
      take(session, "element_insert", R"({"slideId":")" + slide + R"(","element":)" + std::string(element) + "}");
  const json::Value* made = inserted.get("element");
  return made != nullptr && made->get("id") != nullptr ? made->get("id")->as_string() : std::string();
}

// A session on the package a save of the session writes; the save must note
// nothing, or the unsaved notes given (their compact JSON). None when the
// saved deck does not reopen.
std::optional<Session> saved_session(Session& session, std::string_view unsaved_notes) {
  const json::Value saved = reply(session, request("deck_save", {}));
  EXPECT_TRUE(ok(saved)) << json::to_compact(saved).substr(0, 600);
  const json::Value* unsaved = saved.get("unsaved");
  EXPECT_EQ(unsaved != nullptr ? json::to_compact(*unsaved) : std::string("[]"), unsaved_notes);
  const json::Value* data = saved.get("data");
  if (data == nullptr || !data->is_string()) return std::nullopt;
  auto bytes = base64::decode(data->as_string());
  EXPECT_TRUE(bytes.ok());
  if (!bytes.ok()) return std::nullopt;
  auto reopened = open_session(bytes.value(), "saved", std::nullopt);
  EXPECT_TRUE(reopened.ok());
  if (!reopened.ok()) return std::nullopt;
  return std::move(reopened).value();
}

// The deck a save of the session reads back as; the save must note nothing,
// or the unsaved notes given.
json::Value saved_and_reopened(Session& session, std::string_view unsaved_notes) {
  std::optional<Session> again = saved_session(session, unsaved_notes);
  return again ? snapshot_deck(*again) : json::Value(nullptr);
}

Session new_deck() {
  Session session = new_session();
  EXPECT_TRUE(ok(reply(session, request("deck_new", {}))));
  EXPECT_TRUE(ok(reply(session, request("slide_add", {}))));
  return session;
}

// The bytes of a deck of the shared corpus; none where the corpus is absent.
std::optional<std::string> corpus_deck(const std::string& name) {
  const std::optional<std::string> shared = slides::testing::shared_dir();
  if (!shared) return std::nullopt;
  const std::string path = *shared + "/corpus/decks/" + name;
  if (!std::filesystem::is_regular_file(path)) return std::nullopt;
  return slides::testing::read_file(path);
}

const json::Value& first_slide(const json::Value& deck) { return deck.get("slides")->as_array().front(); }

// The first slide's elements as the session shows them and as the deck it
// saves reads them back; none when the saved deck does not reopen.
std::pair<json::Array, json::Array> first_slide_elements_shown_and_saved(Session& session) {
  const json::Value shown = snapshot_deck(session);
  const json::Value read = saved_and_reopened(session);
  if (!read.is_object()) {
    ADD_FAILURE() << "the saved deck does not reopen";
    return {};
  }
  return {first_slide(shown).get("elements")->as_array(), first_slide(read).get("elements")->as_array()};
}

std::string slide_id(const json::Value& deck) { return first_slide(deck).get("id")->as_string(); }

// The slide's element with that id; null when it has none.
json::Value element_of(const json::Value& deck, const std::string& id) {
  for (const json::Value& element : first_slide(deck).get("elements")->as_array()) {
    if (element.get("id")->as_string() == id) return element;
  }
  ADD_FAILURE() << "no element " << id;
  return json::Value(nullptr);
}

std::string field(const json::Value& value, std::string_view key) {
  const json::Value* member = value.is_object() ? value.get(key) : nullptr;
  return member ? json::to_compact(*member) : "-";
}

// What each character of a text shows, whichever of its runs and its style
// states it: size, font, colour with the theme colour it follows, bold,
// italic and capitals. An empty text shows the look its first run keeps for
// what is typed into it.
std::vector<std::string> character_looks(const json::Value& element) {
  const json::Value& style = *element.get("style");
  json::Array runs;
  if (const json::Value* given = element.get("runs"); given != nullptr && given->is_array()) runs = given->as_array();
  if (runs.empty()) runs.push_back(json::Value(json::Object{{"text", *element.get("text")}}));
  const auto own = [](const json::Value& run, std::string_view key) {
    const json::Value* value = run.get(key);
    return value != nullptr && !value->is_null() ? value : nullptr;
  };
  std::vector<std::string> out;
  for (const json::Value& run : runs) {
    const auto look = [&](std::string_view run_key, std::string_view style_key, std::string_view none) {
      if (const json::Value* value = own(run, run_key)) return json::to_compact(*value);
      const json::Value* value = own(style, style_key);
      return value != nullptr ? json::to_compact(*value) : std::string(none);
    };
    const json::Value& coloured = own(run, "color") != nullptr ? run : style;
    const json::Value* own_cap = own(run, "cap");
    const std::string cap = own_cap != nullptr              ? json::to_compact(*own_cap)
                            : field(style, "caps") == "true" ? R"("all")"
                                                             : R"("none")";
    const std::string shown = look("size", "fontSize", "-") + " " + look("font", "fontFamily", "-") + " " +
                              field(coloured, "color") + " " + field(coloured, "colorTheme") + " bold " +
                              look("bold", "bold", "false") + " italic " + look("italic", "italic", "false") + " " + cap;
    if (element.get("text")->as_string().empty()) {
      out.push_back(shown);
      break;
    }
    out.insert(out.end(), run.get("text")->as_string().size(), shown);
  }
  return out;
}

}  // namespace slides::cli::save_reopen
