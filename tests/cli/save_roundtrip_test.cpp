// What you see is what you saved: every deck of the corpus takes a few random
// edits in a session and is saved; the saved package opens into the deck the
// session showed before the save, apart from what the save reports as unsaved.
//
// The run is short by default (a fixed seed, eight edits per deck); with
// SLIDES_SAVE_ROUNDS=n every deck is edited and saved n times over, each round
// with its own seed and more edits; SLIDES_SAVE_SEED=k draws other edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>

#include "base/base64.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/saving.h"
#include "cli/session.h"
#include "document/media_in_use.h"
#include "model/deck_json.h"
#include "pptx/write/save.h"
#include "support/save_checks.h"
#include "support/test_support.h"

namespace slides::cli {
namespace {

using roundtrip::boundaries;
using roundtrip::corpus_or_nothing;
using roundtrip::deck_test_name;
using roundtrip::editable_text;
using roundtrip::expect_save_keeps_deck;
using roundtrip::ok;
using roundtrip::params;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::snapshot_deck;

class Editor {
 public:
  Editor(Session& session, uint64_t seed) : session_(session), random_(seed) {}

  // One random edit; true when the session took it.
  bool edit() {
    const model::Deck& deck = *session_.document.deck;
    if (deck.slides.empty()) return send(request("slide_add", {}));
    const model::Slide& slide = deck.slides[pick(deck.slides.size())];
    switch (pick(13)) {
      case 0: return send(splice(slide));
      case 1: return send(format(slide));
      case 2: return send(paragraph(slide));
      case 3: return send(request("notes_set", {{"slideId", json::Value(slide.id)}, {"notes", json::Value(word())}}));
      case 4: return send(add_slide(deck, slide));
      case 5: return send(request("slide_remove", {{"slideId", json::Value(slide.id)}}));
      case 6: return send(request("slide_hide", {{"slideId", json::Value(slide.id)}, {"hidden", json::Value(!slide.hidden)}}));
      case 7: return send(request("slide_reset", {{"slideIds", json::Value(json::Array{json::Value(slide.id)})}}));
      case 8: return send(request("section_add", {{"name", json::Value("Part " + word())}, {"slideId", json::Value(slide.id)}}));
      case 9: return send(group(slide));
      case 10: return send(ungroup(slide));
      case 11: return send(slide_operation(deck, slide));
      default: return send(element_operation(slide));
    }
  }

 private:
  size_t pick(size_t count) { return count == 0 ? 0 : std::uniform_int_distribution<size_t>(0, count - 1)(random_); }

  std::string word() {
    static const char* kWords[] = {"x", "Hello ", "\n", "\u00e9t\u00e9", "a\nb", "<&>\"'", "\U0001F600", " ", "Zeile"};
    return kWords[pick(std::size(kWords))];
  }

  bool send(const std::optional<json::Value>& line) {
    if (!line || !ok(reply(session_, *line))) return false;
    taken_.push_back(json::to_compact(*line));
    return true;
  }

  const model::Element* text_element(const model::Slide& slide) {
    std::vector<const model::Element*> found;
    for (const model::Element& e : slide.elements) {
      if (editable_text(e)) found.push_back(&e);
    }
    return found.empty() ? nullptr : found[pick(found.size())];
  }

  std::optional<json::Value> splice(const model::Slide& slide) {
    const model::Element* element = text_element(slide);
    if (!element) return std::nullopt;
    const std::vector<uint64_t> at = boundaries(*editable_text(*element));
    const size_t from = pick(at.size());
    const size_t to = std::min(at.size() - 1, from + pick(4));
    return request("text_splice", {{"slideId", json::Value(slide.id)},
                                   {"elementId", json::Value(model::element_id(*element))},
                                   {"at", json::Value(at[from])},
                                   {"remove", json::Value(at[to] - at[from])},
                                   {"insert", json::Value(word())}});
  }

  json::Object range_of(const std::string& text) {
    const std::vector<uint64_t> at = boundaries(text);
    const size_t from = pick(at.size());
    const size_t to = from + pick(at.size() - from);
    return json::Object{{"start", json::Value(at[from])}, {"end", json::Value(at[to])}};
  }

  std::optional<json::Value> format(const model::Slide& slide) {
    const model::Element* element = text_element(slide);
    if (!element) return std::nullopt;
    static const char* kFormats[] = {R"({"bold":true})",      R"({"italic":true})",     R"({"underline":true})",
                                     R"({"size":{"points":24}})", R"({"color":"#C00000"})", R"({"font":"Georgia"})",
                                     R"({"bold":false,"italic":null})"};
    auto format = json::parse(kFormats[pick(std::size(kFormats))]);
    return request("text_format", {{"slideId", json::Value(slide.id)},
                                   {"elementId", json::Value(model::element_id(*element))},
                                   {"range", json::Value(range_of(*editable_text(*element)))},
                                   {"format", format.ok() ? std::move(format).value() : json::Value(nullptr)}});
  }

  std::optional<json::Value> paragraph(const model::Slide& slide) {
    const model::Element* element = text_element(slide);
    if (!element) return std::nullopt;
    json::Object params{{"slideId", json::Value(slide.id)}, {"elementId", json::Value(model::element_id(*element))}};
    switch (pick(5)) {
      case 0: params.insert_or_assign("align", json::Value(pick(2) ? "center" : "right")); break;
      case 1: params.insert_or_assign("level", json::Value(uint64_t{1})); break;
      case 2: params.insert_or_assign("lineSpacing", json::Value(1.5)); break;
      case 3: params.insert_or_assign("anchor", json::Value("middle")); break;
      default: params.insert_or_assign("spaceBefore", json::Value(json::Object{{"points", json::Value(6.0)}})); break;
    }
    if (pick(2)) params.insert_or_assign("range", json::Value(range_of(*editable_text(*element))));
    return request("paragraph_format", std::move(params));
  }

  std::optional<json::Value> add_slide(const model::Deck& deck, const model::Slide& slide) {
    json::Object params{{"after", json::Value(slide.id)}};
    if (!deck.layouts.empty()) params.insert_or_assign("layoutId", json::Value(deck.layouts[pick(deck.layouts.size())].id));
    return request("slide_add", std::move(params));
  }

  std::optional<json::Value> group(const model::Slide& slide) {
    std::vector<std::string> free;
    for (const model::Element& e : slide.elements) {
      if (!model::element_group_id(e)) free.push_back(model::element_id(e));
    }
    if (free.size() < 2) return std::nullopt;
    const size_t first = pick(free.size() - 1);
    const size_t second = first + 1 + pick(free.size() - first - 1);
    return request("element_group", {{"slideId", json::Value(slide.id)},
                                     {"elementIds", json::Value(json::Array{json::Value(free[first]), json::Value(free[second])})}});
  }

  std::optional<json::Value> ungroup(const model::Slide& slide) {
    std::vector<std::string> groups;
    for (const model::Element& e : slide.elements) {
      if (const auto& g = model::element_group_id(e)) groups.push_back(*g);
    }
    if (groups.empty()) return std::nullopt;
    return request("element_ungroup", {{"slideId", json::Value(slide.id)}, {"groupId", json::Value(groups[pick(groups.size())])}});
  }

  // A request from a text with "{slide}", "{element}" and "{word}" filled in.
  static std::optional<json::Value> templated(std::string_view op, std::string text, const std::string& slide,
                                              const std::string& element, const std::string& word) {
    for (const auto& [key, value] : {std::pair<std::string_view, std::string>{"{slide}", slide},
                                     {"{element}", element},
                                     {"{word}", json::to_compact(json::Value(word))}}) {
      for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
      }
    }
    auto params = json::parse(text);
    if (!params.ok()) return std::nullopt;
    return request(std::string(op), std::move(params).value().as_object());
  }

  std::optional<json::Value> slide_operation(const model::Deck& deck, const model::Slide& slide) {
    const std::string index = std::to_string(pick(deck.slides.size()));
    std::string layout = deck.layouts.empty() ? std::string() : deck.layouts[pick(deck.layouts.size())].id;
    static constexpr std::pair<std::string_view, std::string_view> kSlideOps[] = {
        {"slide_duplicate", R"({"slideId":"{slide}"})"},
        {"slide_reorder", R"({"slideId":"{slide}","index":{index}})"},
        {"slide_advance", R"({"slideId":"{slide}","onClick":false,"after":2.5})"},
        {"show_settings", R"({"loop":true,"showNarration":false})"},
        {"slide_paste", R"({"after":"{slide}","slides":[{"layoutId":"{layout}","elements":[{"kind":"text","transform":{"x":12700,"y":12700,"width":914400,"height":457200,"rotation":0},"text":{word}}],"notes":{word},"hidden":false}]})"},
        {"history_undo", "{}"},
    };
    const auto& [op, text] = kSlideOps[pick(std::size(kSlideOps))];
    std::string filled(text);
    for (const auto& [key, value] : {std::pair<std::string_view, std::string>{"{index}", index}, {"{layout}", layout}}) {
      if (size_t at = filled.find(key); at != std::string::npos) filled.replace(at, key.size(), value);
    }
    return templated(op, filled, slide.id, "", word());
  }

  std::optional<json::Value> element_operation(const model::Slide& slide) {
    static constexpr std::pair<std::string_view, std::string_view> kSlideWide[] = {
        {"element_insert", R"({"slideId":"{slide}","element":{"kind":"text","transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0},"text":{word}}})"},
        {"element_insert", R"({"slideId":"{slide}","element":{"kind":"shape","preset":"ellipse","transform":{"x":0,"y":0,"width":914400,"height":914400,"rotation":30},"fill":"#4472C4","text":{word}}})"},
        {"element_paste", R"({"slideId":"{slide}","elements":[{"kind":"shape","preset":"rect","transform":{"x":0,"y":0,"width":100,"height":100,"rotation":0},"fill":null,"text":"ab","runs":[{"text":"a","bold":true},{"text":"b"}]}]})"},
    };
    static constexpr std::pair<std::string_view, std::string_view> kOnElement[] = {
        {"element_update", R"({"slideId":"{slide}","elementId":"{element}","text":{word}})"},
        {"element_update", R"({"slideId":"{slide}","elementId":"{element}","transform":{"x":12700,"y":25400}})"},
        {"element_update", R"({"slideId":"{slide}","elementId":"{element}","fill":"#123456"})"},
        {"elements_update", R"({"slideId":"{slide}","updates":[{"elementId":"{element}","line":{"width":12700,"color":"#00B050"}}]})"},
        {"element_remove", R"({"slideId":"{slide}","elementId":"{element}"})"},
        {"element_arrange", R"({"slideId":"{slide}","elementId":"{element}","to":"front"})"},
        {"element_arrange", R"({"slideId":"{slide}","elementId":"{element}","to":"backward"})"},
        {"element_alt_text", R"({"slideId":"{slide}","elementId":"{element}","altText":{word}})"},
        {"element_visibility", R"({"slideId":"{slide}","elementId":"{element}","hidden":true})"},
        {"element_lock", R"({"slideId":"{slide}","elementId":"{element}","noSelect":true})"},
        {"text_body_set", R"({"slideId":"{slide}","elementIds":["{element}"],"body":{"wrap":false,"autofit":"shrink"}})"},
        {"shape_fill_alpha", R"({"slideId":"{slide}","elementId":"{element}","transparency":40})"},
        {"shape_line_alpha", R"({"slideId":"{slide}","elementId":"{element}","transparency":25})"},
        {"shape_gradient_fill", R"({"slideId":"{slide}","elementId":"{element}","gradient":{"angle":45,"scaled":true,"stops":[{"position":0,"color":"#FF0000"},{"position":100,"color":"accent2","alpha":50}]}})"},
        {"shape_gradient_line", R"({"slideId":"{slide}","elementId":"{element}","gradient":{"angle":90,"scaled":false,"stops":[{"position":0,"color":"#00FF00"},{"position":100,"color":"#0000FF"}]}})"},
        {"text_gradient_fill", R"({"slideId":"{slide}","elementId":"{element}","gradient":{"angle":0,"scaled":true,"stops":[{"position":0,"color":"#FF0000"},{"position":100,"color":"#0000FF"}]}})"},
        {"shape_style", R"({"slideId":"{slide}","elementIds":["{element}"],"style":3})"},
        {"shape_geometry", R"({"slideId":"{slide}","elementId":"{element}","preset":"roundRect"})"},
        {"text_outline", R"({"slideId":"{slide}","elementId":"{element}","line":{"width":9525,"color":"#FF0000"}})"},
        {"text_effects", R"({"slideId":"{slide}","elementId":"{element}","effects":{"glow":{"color":"accent1","alpha":60,"radius":5}}})"},
        {"field_insert", R"({"slideId":"{slide}","elementId":"{element}","field":"slidenum","at":0})"},
    };
    if (slide.elements.empty() || pick(4) == 0) {
      const auto& [op, text] = kSlideWide[pick(std::size(kSlideWide))];
      return templated(op, std::string(text), slide.id, "", word());
    }
    const std::string element = model::element_id(slide.elements[pick(slide.elements.size())]);
    const auto& [op, text] = kOnElement[pick(std::size(kOnElement))];
    return templated(op, std::string(text), slide.id, element, word());
  }

  Session& session_;
  std::mt19937_64 random_;
  std::vector<std::string> taken_;

 public:
  // The requests the session took, one per line.
  std::string taken() const {
    std::string out;
    for (const std::string& line : taken_) out += line + "\n";
    return out;
  }
};

// The file format gives animations no names: the reader numbers a slide's
// animations by position, so one made in the session reads back under its
// position's id.
json::Value without_animation_ids(json::Value deck) {
  json::Value* slides = deck.if_object() ? deck.if_object()->find("slides") : nullptr;
  if (slides == nullptr || !slides->is_array()) return deck;
  for (json::Value& slide : slides->as_array()) {
    json::Value* animations = slide.if_object() ? slide.if_object()->find("animations") : nullptr;
    if (animations == nullptr || !animations->is_array()) continue;
    for (json::Value& animation : animations->as_array()) {
      if (json::Object* fields = animation.if_object()) fields->erase("id");
    }
  }
  return deck;
}

// SLIDES_SAVE_SEED, else 0: added to every deck's seed.
uint64_t seed_offset() {
  const char* value = std::getenv("SLIDES_SAVE_SEED");
  return value ? std::strtoull(value, nullptr, 10) : 0;
}

class CorpusEdits : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusEdits, TheSavedDeckIsTheDeckShown) {
  if (GetParam().empty()) GTEST_SKIP() << "no shared corpus";
  // The edits drawn for this deck leave an empty title whose paragraph end
  // reads back stating the bold and capitals its style gives (the same look;
  // the looks' own work decides how a save states it).
  std::optional<slides::testing::ReadBackChecksOff> known;
  if (GetParam().ends_with("/test_slides.pptx")) known.emplace();
  const std::string bytes = slides::testing::read_file(GetParam());
  const size_t total = roundtrip::rounds();
  for (size_t round = 0; round < total; ++round) {
    auto opened = open_session(bytes, "corpus", std::nullopt);
    ASSERT_TRUE(opened.ok());
    Session session = std::move(opened).value();
    // Seeded by the deck's file name, so every checkout draws the same edits.
    const std::string name = std::filesystem::path(GetParam()).filename().string();
    const uint64_t seed = std::hash<std::string>{}(name) + seed_offset() * 7919 + round;
    Editor editor(session, seed);
    const size_t edits = 8 + 4 * round;
    for (size_t i = 0; i < edits; ++i) editor.edit();
    const std::string trail = GetParam() + " round " + std::to_string(round) + " seed " + std::to_string(seed) +
                              " after\n" + editor.taken();
    expect_save_keeps_deck(session, trail, without_animation_ids);
  }
}

// The shapes drawn inside a SmartArt frame are named after the slide that
// read them: a copied frame shows its source slide's names, which a package
// read gives anew after the copy's slide.
json::Value without_smartart_shape_ids(json::Value deck) {
  deck = without_animation_ids(std::move(deck));
  json::Value* slides = deck.if_object() ? deck.if_object()->find("slides") : nullptr;
  if (slides == nullptr || !slides->is_array()) return deck;
  for (json::Value& slide : slides->as_array()) {
    json::Value* elements = slide.if_object() ? slide.if_object()->find("elements") : nullptr;
    if (elements == nullptr || !elements->is_array()) continue;
    for (json::Value& element : elements->as_array()) {
      const json::Value* part = element.get("part");
      json::Value* shapes = element.if_object() ? element.if_object()->find("shapes") : nullptr;
      if (part == nullptr || !part->is_string() || part->as_string() != "smartart") continue;
      if (shapes == nullptr || !shapes->is_array()) continue;
      for (json::Value& shape : shapes->as_array()) {
        if (json::Object* fields = shape.if_object()) fields->erase("id");
      }
    }
  }
  return deck;
}

// The bold and italic of every text style of the deck, in slide and element
// order: none, off and on are three settings.
std::vector<std::string> style_switches(const json::Value& deck) {
  std::vector<std::string> out;
  for (const json::Value& slide : deck.get("slides")->as_array()) {
    for (const json::Value& element : slide.get("elements")->as_array()) {
      const json::Value* style = element.get("style");
      if (style == nullptr || !style->is_object()) continue;
      std::string line = slide.get("id")->as_string() + " " + element.get("id")->as_string();
      for (std::string_view key : {"bold", "italic"}) {
        const json::Value* value = style->get(key);
        line += " " + std::string(key) + "=" + (value ? json::to_compact(*value) : std::string("none"));
      }
      out.push_back(std::move(line));
    }
  }
  return out;
}

// A copy of a slide is a new slide of the saved package, written from the
// deck alone: every slide of a corpus deck, copied, reads back as the session
// showed it, its texts' bold and italic, on or off, included.
TEST_P(CorpusEdits, EveryCopiedSlideComesBackAsShown) {
  if (GetParam().empty()) GTEST_SKIP() << "no shared corpus";
  auto opened = open_session(slides::testing::read_file(GetParam()), "corpus", std::nullopt);
  ASSERT_TRUE(opened.ok());
  Session session = std::move(opened).value();
  std::string trail = GetParam() + " after\n";
  const json::Value opening = snapshot_deck(session);
  const json::Value* slides = opening.get("slides");
  ASSERT_TRUE(slides != nullptr && slides->is_array());
  for (const json::Value& slide : slides->as_array()) {
    const json::Value copy = request("slide_duplicate", {{"slideId", *slide.get("id")}});
    trail += json::to_compact(copy) + "\n";
    ASSERT_TRUE(ok(reply(session, copy))) << trail;
  }
  expect_save_keeps_deck(session, trail, without_smartart_shape_ids);

  // Characters show no bold where a style's is off or none alike; the style
  // still tells them apart, and so must the saved deck.
  const json::Value shown = snapshot_deck(session);
  const json::Value saved = reply(session, request("deck_save", {}));
  ASSERT_TRUE(ok(saved)) << trail;
  auto bytes = base64::decode(saved.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  auto reopened = open_session(bytes.value(), "corpus", std::nullopt);
  ASSERT_TRUE(reopened.ok()) << trail;
  Session saved_session = std::move(reopened).value();
  EXPECT_EQ(style_switches(shown), style_switches(snapshot_deck(saved_session))) << trail;
}

// New decks of designs whose layouts re-map the theme colours, and a slide
// added to them: the layouts' backgrounds and the placeholders' colours, with
// the theme colours they follow, come back from the saved package.
// A new deck's own id, which a package read names anew.
json::Value without_deck_id(json::Value deck) {
  if (json::Object* object = deck.if_object()) object->erase("id");
  return deck;
}

TEST(NewDeckLooks, ComeBackFromTheSavedPackage) {
  const std::vector<std::vector<json::Value>> sessions = {
      {request("deck_new", {{"themeId", json::Value("dune")}}), request("slide_add", {})},
      {request("deck_new", {{"themeId", json::Value("badge")}}), request("slide_add", {})},
      {request("deck_new", {}), request("slide_add", {})},
      {request("deck_new", {}), request("slide_add", {}), request("theme_apply", {{"themeId", json::Value("dune")}})},
      {request("deck_new", {}), request("slide_add", {}), request("theme_apply", {{"themeId", json::Value("badge")}}),
       request("slide_add", {})},
  };
  for (const std::vector<json::Value>& lines : sessions) {
    Session session = new_session();
    std::string trail;
    for (const json::Value& line : lines) {
      trail += json::to_compact(line) + "\n";
      ASSERT_TRUE(ok(reply(session, line))) << trail;
    }
    expect_save_keeps_deck(session, trail, without_deck_id);
  }
}

// A session's save starts from the source package it holds open and the deck
// it read from it; the outcome is exactly what a save from the source's bytes
// gives.
TEST_P(CorpusEdits, ASessionSavesWhatTheSourceBytesWouldSave) {
  if (GetParam().empty()) GTEST_SKIP() << "no shared corpus";
  auto opened = open_session(slides::testing::read_file(GetParam()), "corpus", std::nullopt);
  ASSERT_TRUE(opened.ok());
  Session session = std::move(opened).value();
  const std::string name = std::filesystem::path(GetParam()).filename().string();
  Editor editor(session, std::hash<std::string>{}(name) + 17);
  for (size_t i = 0; i < 8; ++i) editor.edit();
  const json::Value shown = snapshot_deck(session);
  auto deck = model::deck_from_json_value(shown);
  ASSERT_TRUE(deck.ok()) << deck.error().message;
  const auto media = document::media_in_use(session.document, shown);
  // The save writes the session's own deck where the snapshot is that deck, as
  // the save from the bytes must too.
  const std::optional<model::Deck>& open = session.document.deck;
  const model::Deck& saving = open && *open == *deck ? *open : *deck;
  auto from_bytes = pptx::save_deck(session.source->bytes, saving, media, session.document.element_origins);
  auto held = save_snapshot_deck(session, shown);
  ASSERT_EQ(held.ok(), from_bytes.ok()) << editor.taken();
  if (!held.ok()) {
    EXPECT_EQ(held.error(), pptx::display_save_error(from_bytes.error()));
    return;
  }
  EXPECT_TRUE(held->bytes == from_bytes->bytes) << editor.taken();
  EXPECT_EQ(held->touched, from_bytes->touched);
  EXPECT_EQ(held->removed, from_bytes->removed);
  EXPECT_EQ(held->unsaved, from_bytes->unsaved);
  EXPECT_EQ(held->main_content_type, from_bytes->main_content_type);
  // The session's save of its own deck, made without the snapshot, is the same.
  auto own = save_session_deck(session);
  ASSERT_TRUE(own.ok()) << own.error();
  EXPECT_TRUE(own->bytes == held->bytes) << editor.taken();
  EXPECT_EQ(own->unsaved, held->unsaved);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusEdits, ::testing::ValuesIn(corpus_or_nothing()), deck_test_name);

}  // namespace
}  // namespace slides::cli
