// Single edits whose result a saved package must read back exactly as the
// session shows it: the name of a layout, the colour of a gradient line, a
// comment whose element is gone, the names of new frames, the look of an
// empty text, the style of a pasted text, the duration of an instant effect,
// the colour of a date field, the text size a new design's layouts give, the
// look of a text formatted over its line breaks, the colour of a text box on
// a dark design, the look of a text of fields alone (formatted in a group
// too), a date field without text, the ids of new caption tracks, the look of
// a placeholder added to a layout on the slides that take it and the size of a
// cleared one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/guids.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "support/media_bytes.h"
#include "support/test_support.h"

namespace slides::cli {
namespace {

using roundtrip::expect_save_keeps_deck;
using roundtrip::ok;
using roundtrip::params;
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
std::optional<Session> saved_session(Session& session, std::string_view unsaved_notes = "[]") {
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
json::Value saved_and_reopened(Session& session, std::string_view unsaved_notes = "[]") {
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

// A layout given an empty name keeps it: the session answers it, and the saved
// layout part states it. A read names a layout without a name by its id.
TEST(SaveReopen, ALayoutInsertedOrRenamedWithAnEmptyNameKeepsItEmpty) {
  Session session = new_deck();
  const json::Value inserted = take(session, "layout_insert", R"({"name":""})");
  EXPECT_EQ(field(*inserted.get("layout"), "name"), R"("")");
  const std::string added = inserted.get("layout")->get("id")->as_string();
  const std::string renamed = snapshot_deck(session).get("layouts")->as_array().front().get("id")->as_string();
  const json::Value rename = take(session, "layout_rename", R"({"layoutId":")" + renamed + R"(","name":""})");
  EXPECT_EQ(field(*rename.get("layout"), "name"), R"("")");
  const json::Value shown = snapshot_deck(session);
  for (const json::Value& layout : shown.get("layouts")->as_array()) {
    const std::string id = layout.get("id")->as_string();
    if (id == added || id == renamed) {
      EXPECT_EQ(field(layout, "name"), R"("")") << id;
    }
  }
  const json::Value saved = take(session, "deck_save", "{}");
  auto bytes = base64::decode(saved.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  auto package = opc::open_package(bytes.value());
  ASSERT_TRUE(package.ok());
  size_t unnamed = 0;
  for (const auto& [name, part] : package.value().parts) {
    if (!name.starts_with("/ppt/slideLayouts/") || name.find("/_rels/") != std::string::npos) continue;
    if (part.str().find(R"(<p:cSld name="">)") != std::string::npos) ++unnamed;
  }
  EXPECT_EQ(unnamed, 2u);
  auto reopened = open_session(bytes.value(), "saved", std::nullopt);
  ASSERT_TRUE(reopened.ok());
  size_t named_by_id = 0;
  const json::Value read = snapshot_deck(reopened.value());
  for (const json::Value& layout : read.get("layouts")->as_array()) {
    if (layout.get("name")->as_string() == layout.get("id")->as_string()) ++named_by_id;
  }
  EXPECT_EQ(named_by_id, 2u);
}

// A theme part's schemes read back under the part's name, though they carry a
// catalogue scheme's name and contents; choosing that catalogue scheme again
// is then a change of the theme's scheme id.
TEST(SaveReopen, CatalogueSchemesReadBackUnderTheThemePartsName) {
  Session session = new_deck();
  EXPECT_NE(json::to_compact(take(session, "theme_colors", R"({"colorsId":"office"})")).find(R"("colorsId":"office")"),
            std::string::npos);
  EXPECT_NE(json::to_compact(take(session, "theme_fonts", R"({"fontsId":"office"})")).find(R"("fontsId":"office")"),
            std::string::npos);
  std::optional<Session> again = saved_session(session);
  ASSERT_TRUE(again.has_value());
  const json::Value read = snapshot_deck(*again);
  const json::Value& theme = *read.get("theme");
  EXPECT_EQ(field(theme, "colorsId"), field(theme, "id"));
  EXPECT_EQ(field(theme, "fontsId"), field(theme, "id"));
  const std::string rev = field(read, "rev");
  const json::Value chosen = take(*again, "theme_colors", R"({"colorsId":"office"})");
  EXPECT_NE(json::to_compact(chosen).find(R"("colorsId":"office")"), std::string::npos) << json::to_compact(chosen);
  EXPECT_NE(field(chosen, "rev"), rev);
  const json::Value fonts = take(*again, "theme_fonts", R"({"fontsId":"office"})");
  EXPECT_NE(json::to_compact(fonts).find(R"("fontsId":"office")"), std::string::npos) << json::to_compact(fonts);
}

TEST(SaveReopen, AGradientLineOverASolidOneReadsBackWithItsFirstStop) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string id = insert_element(
      session, slide,
      R"({"kind":"shape","preset":"rect","transform":{"x":914400,"y":914400,"width":1828800,"height":914400,"rotation":0},"fill":"#4472C4","text":"x"})");
  take(session, "element_update",
       R"({"slideId":")" + slide + R"(","elementId":")" + id + R"(","line":{"width":25400,"color":"#FF0000"}})");
  take(session, "shape_gradient_line",
       R"({"slideId":")" + slide + R"(","elementId":")" + id +
           R"(","gradient":{"angle":90,"scaled":false,"stops":[{"position":0,"color":"#00FF00"},{"position":100,"color":"#0000FF"}]}})");
  const json::Value shown = element_of(snapshot_deck(session), id);
  EXPECT_EQ(field(shown, "line"), R"({"color":"#00FF00","dash":"solid","width":25400})");
  const json::Value read = saved_and_reopened(session);
  ASSERT_TRUE(read.is_object());
  const json::Value back = element_of(read, id);
  for (std::string_view key : {"line", "lineTheme", "lineGradient"}) EXPECT_EQ(field(shown, key), field(back, key)) << key;
}

TEST(SaveReopen, ACommentOfARemovedElementStaysOnTheSlide) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string id = insert_element(
      session, slide,
      R"({"kind":"text","transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0},"text":"x"})");
  take(session, "comment_add",
       R"({"slideId":")" + slide + R"(","text":"On it","author":"Bo","created":"2024-03-05T14:30","elementId":")" + id +
           R"("})");
  take(session, "element_remove", R"({"slideId":")" + slide + R"(","elementId":")" + id + R"("})");
  const json::Value shown = snapshot_deck(session);
  const json::Value& comment = first_slide(shown).get("comments")->as_array().front();
  EXPECT_EQ(field(comment, "elementId"), "-");
  const json::Value read = saved_and_reopened(session);
  ASSERT_TRUE(read.is_object());
  const json::Value& back = first_slide(read).get("comments")->as_array().front();
  for (std::string_view key : {"elementId", "position", "text", "author"}) {
    EXPECT_EQ(field(comment, key), field(back, key)) << key;
  }
}

// A text turned into a diagram keeps the comments pinned to it, pinned to the
// diagram in its place: the session shows them so, with no point of their
// own, the saved deck reads them back so, and an undo pins them to the text
// again. A comment on another element and one on a point of the slide stay
// as they were.
TEST(SaveReopen, ACommentOfATextTurnedIntoADiagramStaysPinned) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string lines = R"({"kind":"text","text":"First\nSecond","transform":{"x":914400,"y":914400,)"
                            R"("width":6000000,"height":1000000,"rotation":0}})";
  const std::string box = R"({"kind":"text","text":"a","transform":{"x":0,"y":2500000,"width":900000,)"
                          R"("height":300000,"rotation":0}})";
  const std::string text = insert_element(session, slide, lines);
  const std::string other = insert_element(session, slide, box);
  const std::string on = R"({"slideId":")" + slide + R"(","text":"On it","author":"Bo","created":"2024-03-05T14:30",)";
  take(session, "comment_add", on + R"("elementId":")" + text + R"("})");
  take(session, "comment_add", on + R"("elementId":")" + other + R"("})");
  take(session, "comment_add", on + R"("position":{"x":120,"y":340}})");
  const json::Array before = first_slide(snapshot_deck(session)).get("comments")->as_array();
  const json::Value converted =
      take(session, "smartart_convert", R"({"slideId":")" + slide + R"(","elementId":")" + text + R"("})");
  const std::string diagram = converted.get("element")->get("id")->as_string();
  const json::Value shown = snapshot_deck(session);
  const json::Array& comments = first_slide(shown).get("comments")->as_array();
  ASSERT_EQ(comments.size(), 3u);
  EXPECT_EQ(field(comments[0], "elementId"), "\"" + diagram + "\"");
  EXPECT_EQ(field(comments[0], "position"), "-");
  EXPECT_EQ(field(comments[1], "elementId"), "\"" + other + "\"");
  EXPECT_EQ(field(comments[2], "position"), field(before[2], "position"));
  const json::Value read = saved_and_reopened(session);
  ASSERT_TRUE(read.is_object());
  const json::Array& back = first_slide(read).get("comments")->as_array();
  ASSERT_EQ(back.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    for (std::string_view key : {"elementId", "position", "text"}) {
      EXPECT_EQ(field(comments[i], key), field(back[i], key)) << i << " " << key;
    }
  }
  take(session, "history_undo", "{}");
  EXPECT_EQ(json::to_compact(*first_slide(snapshot_deck(session)).get("comments")), json::to_compact(json::Value(before)));
}

// New frames are named "Chart {shape id}", "Diagram {shape id}" or
// "Equation {shape id}", which read back as their titles, and a frame with a
// title is named by it: an inserted chart, equation and diagram read back with
// their default names, their pasted copies with the title they were given; a
// chart title the chart markup cannot show (blank) is none in the session too.
// The diagram's inner shapes read back numbered under the diagram's name.
TEST(SaveReopen, FramesKeepTheirTitlesOrTheirDefaultNames) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  take(session, "chart_insert", R"({"slideId":")" + slide + R"("})");
  take(session, "equation_insert", R"({"slideId":")" + slide + R"(","text":"x^2"})");
  take(session, "smartart_insert", R"({"slideId":")" + slide + R"("})");
  json::Array copies;
  const json::Value inserted = snapshot_deck(session);
  for (const json::Value& element : first_slide(inserted).get("elements")->as_array()) {
    const json::Value* kind = element.get("kind");
    if (kind == nullptr || kind->as_string() != "opaque") continue;
    json::Value copy = element;
    copy.as_object().insert_or_assign("title", json::Value("Named " + element.get("part")->as_string()));
    copies.push_back(std::move(copy));
  }
  ASSERT_EQ(copies.size(), 3u);
  json::Value blank = copies.front();
  ASSERT_TRUE(blank.get("chart") != nullptr && blank.get("chart")->is_object());
  blank.as_object().find("chart")->as_object().insert_or_assign("title", json::Value(" \t"));
  copies.push_back(std::move(blank));
  json::Object paste{{"slideId", json::Value(slide)}, {"elements", json::Value(std::move(copies))}};
  ASSERT_TRUE(ok(reply(session, request("element_paste", std::move(paste)))));
  const auto [before, after] = first_slide_elements_shown_and_saved(session);
  ASSERT_EQ(before.size(), after.size());
  const std::map<std::string, std::string> words = {{"chart", "Chart "}, {"equation", "Equation "}, {"smartart", "Diagram "}};
  size_t titled = 0;
  size_t named = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const json::Value* part = before[i].get("part");
    if (part == nullptr) continue;
    if (field(before[i], "title").find("Named") != std::string::npos) {
      ++titled;
      EXPECT_EQ(field(before[i], "title"), field(after[i], "title")) << i;
      continue;
    }
    EXPECT_EQ(field(before[i], "title"), "-") << i;
    const json::Value* title = after[i].get("title");
    ASSERT_TRUE(title != nullptr && title->is_string()) << i;
    const std::string& word = words.at(part->as_string());
    ASSERT_TRUE(title->as_string().starts_with(word)) << title->as_string();
    const std::string number = title->as_string().substr(word.size());
    EXPECT_TRUE(!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) << title->as_string();
    ++named;
    if (part->as_string() != "smartart") continue;
    const json::Value* shapes = after[i].get("shapes");
    ASSERT_TRUE(shapes != nullptr && !shapes->as_array().empty());
    for (const json::Value& shape : shapes->as_array()) {
      EXPECT_TRUE(shape.get("id")->as_string().starts_with(slide + "-" + title->as_string() + "-")) << field(shape, "id");
    }
  }
  EXPECT_EQ(titled, 4u);
  EXPECT_EQ(named, 3u);
  EXPECT_EQ(field(*before.back().get("chart"), "title"), "-");
  EXPECT_EQ(field(*before.back().get("chart"), "title"), field(*after.back().get("chart"), "title"));
}

// An empty text keeps the look of its one formatting run (the colour and
// flags its first typed character will take), and every character of a
// pasted text reads back with the look it shows, runs that restate their
// text's style included.
TEST(SaveReopen, APastedEmptyTextKeepsItsRunsLook) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string box = R"("transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0})";
  const std::string paste = R"({"slideId":")" + slide + R"(","elements":[)" +
                            R"({"kind":"shape","preset":"rect",)" + box +
                            R"(,"fill":null,"text":"","runs":[{"text":"","color":"#FF0000","bold":true}]},)" +
                            R"({"kind":"text",)" + box + R"(,"text":"","runs":[{"text":"","color":"#00FF00","size":30}]},)" +
                            R"({"kind":"shape","preset":"rect",)" + box +
                            R"(,"fill":null,"text":"ab","runs":[{"text":"ab","italic":true},{"text":"","color":"#0000FF"}]},)" +
                            // Runs that restate the text's style: its colour, size and font.
                            R"({"kind":"text",)" + box + R"(,"text":"","runs":[{"text":"","color":"#000000"}]},)" +
                            R"({"kind":"text",)" + box + R"(,"text":"","runs":[{"text":"","color":"#000000","bold":true}]},)" +
                            R"({"kind":"text",)" + box + R"(,"text":"","runs":[{"text":"","size":18,"font":"Calibri"}]},)" +
                            R"({"kind":"text",)" + box +
                            R"(,"text":"ab","runs":[{"text":"a","color":"#000000"},{"text":"b","color":"#FF0000"}]}]})";
  take(session, "element_paste", paste);
  const auto [before, after] = first_slide_elements_shown_and_saved(session);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(field(before[i], "text"), field(after[i], "text")) << i;
    if (before[i].get("style") == nullptr) {
      EXPECT_EQ(field(before[i], "runs"), field(after[i], "runs")) << i;
    } else {
      EXPECT_EQ(character_looks(before[i]), character_looks(after[i])) << i;
    }
  }
}

// Every character of a pasted text reads back with the look the session
// shows it in, whether its runs or its style state it.
TEST(SaveReopen, APastedTextReadsBackWithItsLooks) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string box = R"("transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0})";
  const std::string placeholder =
      R"("placeholder":"subtitle","style":{"color":"#FF0000","fontFamily":"Georgia","fontSize":24.0},)";
  const std::string texts[] = {
      placeholder + R"("text":"Hello")",
      placeholder + R"("text":"one\ntwo")",
      placeholder + R"("text":"Hello","runs":[{"text":"Hel","size":30},{"text":"lo","bold":true}])",
      R"("text":"ab","runs":[{"text":"a","size":30,"color":"#00FF00"},{"text":"b","size":12,"color":"#00FF00"}])",
      R"("text":"ab","runs":[{"text":"a","color":"#00FF00"},{"text":"b","color":"#0000FF"}])",
      R"("text":"ab","runs":[{"text":"a","bold":true,"font":"Georgia"},{"text":"b","font":"Georgia"}])",
      R"("text":"ab","runs":[{"text":"a","cap":"all"},{"text":"b","italic":true}])",
  };
  std::string elements;
  for (const std::string& text : texts) {
    elements += std::string(elements.empty() ? "" : ",") + R"({"kind":"text",)" + box + "," + text + "}";
  }
  take(session, "element_paste", R"({"slideId":")" + slide + R"(","elements":[)" + elements + "]}");
  const auto [before, after] = first_slide_elements_shown_and_saved(session);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = before.size() - std::size(texts); i < before.size(); ++i) {
    const std::string& given = texts[i + std::size(texts) - before.size()];
    EXPECT_EQ(field(before[i], "text"), field(after[i], "text")) << given;
    EXPECT_EQ(character_looks(before[i]), character_looks(after[i])) << given;
  }
}

// A text box whose text nothing of its own colours reads back in the text
// colour of its slide's map: the dark title slide of a light design, every
// slide of a dark design, and a design applied later. The session shows that
// colour for inserted and pasted text boxes alike.
TEST(SaveReopen, TextBoxesOnDarkDesignsKeepTheirColour) {
  struct Case {
    std::string_view name;
    std::string_view make;   // deck_new params
    std::string_view apply;  // theme_apply params, or none
  };
  const Case cases[] = {
      {"dune", R"({"themeId":"dune"})", ""},
      {"graphite", R"({"themeId":"graphite"})", ""},
      {"midnight applied", "{}", R"({"themeId":"midnight"})"},
  };
  const std::string box = R"("transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session = new_session();
    take(session, "deck_new", c.make);
    if (!c.apply.empty()) take(session, "theme_apply", c.apply);
    take(session, "slide_add", R"({"layoutId":"title-and-content"})");
    const json::Value made = snapshot_deck(session);
    for (const json::Value& slide : made.get("slides")->as_array()) {
      const std::string id = slide.get("id")->as_string();
      insert_element(session, id, R"({"kind":"text","text":"",)" + box + "}");
      insert_element(session, id, R"({"kind":"text","text":"Hello",)" + box + "}");
      take(session, "element_paste",
           R"({"slideId":")" + id + R"(","elements":[{"kind":"text",)" + box +
               R"(,"text":"","runs":[{"text":"","size":24}]},{"kind":"text",)" + box +
               R"(,"text":"","runs":[{"text":"","size":24,"color":"#123456"}]}]})");
    }
    // A new deck's id is made up afresh when its package is read.
    expect_save_keeps_deck(session, std::string(c.name) + ": text boxes inserted and pasted on every slide",
                           [](json::Value deck) {
                             deck.as_object().erase("id");
                             return deck;
                           });
  }
}

// A placeholder added to a layout of a new deck, and the placeholder a new
// slide on that layout takes from it, read back with the size and colour the
// session shows, whether the theme changes before the placeholder is added,
// after it, or not at all. Helena's master holds a body placeholder of 28
// points and no subtitle, and its text styles state no size.
TEST(SaveReopen, APlaceholderAddedToALayoutShowsOnANewSlideAsItReadsBack) {
  struct Case {
    std::string_view kind;
    std::string_view layout;
  };
  const Case cases[] = {
      {"title", "blank"},          {"subtitle", "section-header"}, {"subtitle", "blank"}, {"body", "title-only"},
      {"picture", "title-only"}, {"date", "blank"},              {"footer", "blank"},   {"number", "section-header"},
  };
  enum class Theme { Unchanged, Before, After };
  for (const Case& c : cases) {
    for (const Theme theme : {Theme::Unchanged, Theme::Before, Theme::After}) {
      const std::string trail = std::string(c.kind) + " on " + std::string(c.layout) +
                                (theme == Theme::Before  ? ", archway applied before"
                                 : theme == Theme::After ? ", archway applied after"
                                                         : "");
      SCOPED_TRACE(trail);
      Session session = new_session();
      take(session, "deck_new", R"({"themeId":"helena"})");
      if (theme == Theme::Before) take(session, "theme_apply", R"({"themeId":"archway"})");
      take(session, "placeholder_insert",
           R"({"layoutId":")" + std::string(c.layout) + R"(","kind":")" + std::string(c.kind) + R"("})");
      if (theme == Theme::After) take(session, "theme_apply", R"({"themeId":"archway"})");
      take(session, "slide_add", R"({"layoutId":")" + std::string(c.layout) + R"("})");
      take(session, "header_footer_set", R"({"date":{"text":"d"},"footer":"F","number":true})");
      const json::Value shown = snapshot_deck(session);
      const json::Value read = saved_and_reopened(session);
      ASSERT_TRUE(read.is_object());
      // The new slide's placeholder of the kind, as shown and as read back.
      const auto style_of = [&](const json::Value& deck) {
        const json::Value& slide = deck.get("slides")->as_array().back();
        for (const json::Value& element : slide.get("elements")->as_array()) {
          if (field(element, "placeholder") == "\"" + std::string(c.kind) + "\"") return field(element, "style");
        }
        return std::string("-");
      };
      ASSERT_NE(style_of(shown), "-");
      EXPECT_EQ(style_of(read), style_of(shown));
      // A new deck's id is made up afresh when its package is read.
      const auto without_id = [](json::Value deck) {
        deck.as_object().erase("id");
        return deck;
      };
      roundtrip::expect_same_decks(without_id(shown), without_id(read), json::Value(json::Array{}), trail);
    }
  }
}

// A layout placeholder whose size is cleared shows, on the layout and on a
// new slide, the size its saved part reads back with: in default.pptx the
// master's text styles state sizes; a new Helena deck's master states none and
// passes its body placeholder's size on to the title layout's subtitle.
TEST(SaveReopen, AClearedLayoutPlaceholderSizeReadsBackAsShown) {
  std::vector<std::pair<std::string, std::optional<std::string>>> decks = {{"helena", std::nullopt}};
  if (std::optional<std::string> bytes = corpus_deck("default.pptx")) decks.emplace_back("default.pptx", *bytes);
  for (const auto& [name, bytes] : decks) {
    SCOPED_TRACE(name);
    Session session = new_session();
    if (bytes) {
      auto opened = open_session(*bytes, "corpus", std::nullopt);
      ASSERT_TRUE(opened.ok());
      session = std::move(opened).value();
    } else {
      take(session, "deck_new", R"({"themeId":"helena"})");
    }
    std::string trail = name + ", sizes cleared and a slide added on";
    const json::Value before = snapshot_deck(session);
    for (const json::Value& layout : before.get("layouts")->as_array()) {
      const std::string id = layout.get("id")->as_string();
      for (const json::Value& placeholder : layout.get("placeholders")->as_array()) {
        take(session, "placeholder_update",
             R"({"target":{"kind":"layout","id":")" + id + R"("},"kind":)" + field(placeholder, "kind") +
                 R"(,"idx":)" + field(placeholder, "idx") + R"(,"fontSize":null})");
      }
      take(session, "slide_add", R"({"layoutId":")" + id + R"("})");
      trail += " " + id;
    }
    // A new deck's id is made up afresh when its package is read.
    expect_save_keeps_deck(session, trail, [](json::Value deck) {
      deck.as_object().erase("id");
      return deck;
    });
  }
}

// An appear or a disappear keeps the duration the user gives it in the
// session, while the saved markup holds it instant (1 ms).
TEST(SaveReopen, AnInstantEffectIsSavedInstantAndItsDurationNoted) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string box = R"({"kind":"text","text":"a","transform":{"x":0,"y":0,"width":100000,"height":100000,"rotation":0}})";
  const std::string element = insert_element(session, slide, box);
  const std::string target = R"({"slideId":")" + slide + R"(","elementId":")" + element + R"(",)";
  take(session, "animation_add", target + R"("effect":"appear"})");
  take(session, "animation_add", target + R"("effect":"exit-disappear","duration":900})");
  const std::string other = insert_element(session, slide, box);
  take(session, "animation_add", R"({"slideId":")" + slide + R"(","elementId":")" + other + R"(","effect":"appear"})");
  const json::Value shown = snapshot_deck(session);
  const json::Array& added = first_slide(shown).get("animations")->as_array();
  ASSERT_EQ(added.size(), 3u);
  const std::string first = added[0].get("id")->as_string();
  const std::string second = added[1].get("id")->as_string();
  take(session, "animation_duration", R"({"slideId":")" + slide + R"(","animationId":")" + first + R"(","duration":52950})");
  const json::Value changed = snapshot_deck(session);
  const json::Value& animations = *first_slide(changed).get("animations");
  EXPECT_EQ(field(animations.as_array()[0], "duration"), "52950");
  EXPECT_EQ(field(animations.as_array()[1], "duration"), "900");
  // The session keeps the durations given; the saved deck holds every
  // visibility switch instant and reports the two durations it leaves out.
  const std::string noted = R"({"kind":"animation-duration","location":")" + slide + R"(","name":")";
  const json::Value read =
      saved_and_reopened(session, "[" + noted + first + R"("},)" + noted + second + R"("}])");
  ASSERT_TRUE(read.is_object());
  const json::Value& back = *first_slide(read).get("animations");
  ASSERT_EQ(back.as_array().size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(field(back.as_array()[i], "duration"), "1") << i;
}

// A text turned into a diagram takes its animations with it, those it
// triggers too, as its removal would: the session shows the others alone,
// and so does the saved deck.
TEST(SaveReopen, ATextTurnedIntoADiagramTakesItsAnimationsAway) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string lines =
      R"({"kind":"text","text":"First\nSecond","transform":{"x":0,"y":0,"width":6000000,"height":1000000,"rotation":0}})";
  const std::string box = R"({"kind":"text","text":"a","transform":{"x":0,"y":1500000,"width":100000,"height":100000,"rotation":0}})";
  const std::string text = insert_element(session, slide, lines);
  const std::string other = insert_element(session, slide, box);
  const std::string on = R"({"slideId":")" + slide + R"(","elementId":")";
  take(session, "animation_add", on + text + R"(","effect":"appear"})");
  take(session, "animation_add", on + other + R"(","effect":"fade"})");
  take(session, "animation_add", on + other + R"(","effect":"spin"})");
  const json::Array added = first_slide(snapshot_deck(session)).get("animations")->as_array();
  ASSERT_EQ(added.size(), 3u);
  take(session, "animation_trigger",
       R"({"slideId":")" + slide + R"(","animationId":")" + added[1].get("id")->as_string() + R"(","elementId":")" + text + R"("})");
  take(session, "smartart_convert", on + text + R"("})");
  const json::Value shown = snapshot_deck(session);
  const json::Array& left = first_slide(shown).get("animations")->as_array();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(field(left[0], "id"), field(added[2], "id"));
  EXPECT_EQ(field(left[0], "elementId"), "\"" + other + "\"");
  expect_save_keeps_deck(session, "a text with animations turned into a diagram");
}

// An animation started by a click on an element keeps its place in the
// session's list; the saved timing holds it in that element's sequence, after
// the click sequence, and each sequence reads back in its own order.
TEST(SaveReopen, ATriggeredAnimationKeepsItsPlaceAndItsSequence) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string box = R"({"kind":"text","text":"a","transform":{"x":0,"y":0,"width":100000,"height":100000,"rotation":0}})";
  const std::string first = insert_element(session, slide, box);
  const std::string second = insert_element(session, slide, box);
  const std::string on = R"({"slideId":")" + slide + R"(","elementId":")";
  take(session, "animation_add", on + first + R"(","effect":"credits"})");
  take(session, "animation_add", on + second + R"(","effect":"fade"})");
  take(session, "animation_add", on + first + R"(","effect":"spin"})");
  const json::Value added = snapshot_deck(session);
  const std::string id = first_slide(added).get("animations")->as_array().front().get("id")->as_string();
  take(session, "animation_trigger", R"({"slideId":")" + slide + R"(","animationId":")" + id + R"(","elementId":")" + second + R"("})");
  const json::Value shown = snapshot_deck(session);
  const json::Value read = saved_and_reopened(session);
  ASSERT_TRUE(read.is_object());
  // The effects in list order, and the same per sequence: the click sequence, then the trigger's.
  const auto orders = [](const json::Value& deck) {
    std::string listed, clicks, triggered;
    for (const json::Value& a : first_slide(deck).get("animations")->as_array()) {
      listed += field(a, "effect") + " ";
      (a.get("triggeredBy") != nullptr && !a.get("triggeredBy")->is_null() ? triggered : clicks) += field(a, "effect") + " ";
    }
    return std::pair(listed, clicks + "| " + triggered);
  };
  EXPECT_EQ(orders(shown).first, R"("credits" "fade" "spin" )");
  EXPECT_EQ(orders(read).first, R"("fade" "spin" "credits" )");
  EXPECT_EQ(orders(read).second, orders(shown).second);
}

// The colour each character shows and the theme colour it follows: the run's
// own, else the style's.
std::vector<std::string> character_colours(const json::Value& element) {
  const json::Value* style = element.get("style");
  std::vector<std::string> out;
  for (const json::Value& run : element.get("runs")->as_array()) {
    const bool own = run.get("color") != nullptr;
    const json::Value& from = own ? run : *style;
    for (size_t i = 0; i < run.get("text")->as_string().size(); ++i) {
      out.push_back(field(from, "color") + " " + field(from, "colorTheme"));
    }
  }
  return out;
}

// A date whose field the user gave a fixed white, on a master whose colour
// map shows tx1 as white too, stays a fixed white: the saved field carries
// the colour, and the reopened deck does not link it to the theme.
TEST(SaveReopen, ADateFieldKeepsItsOwnColourBesideAThemeColourOfTheSameValue) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  take(session, "background_apply", R"({"style":4})");
  take(session, "header_footer_set", R"({"date":{"text":"today","field":"datetime4"},"slideIds":[")" + slide + R"("]})");
  std::string date;
  const json::Value dated = snapshot_deck(session);
  for (const json::Value& element : first_slide(dated).get("elements")->as_array()) {
    if (field(element, "placeholder") == R"("date")") date = element.get("id")->as_string();
  }
  ASSERT_FALSE(date.empty());
  take(session, "shape_style", R"({"slideId":")" + slide + R"(","elementIds":[")" + date + R"("],"style":10})");
  const json::Value shown = element_of(snapshot_deck(session), date);
  // The field takes the tile's colour, as the style does.
  ASSERT_EQ(field(shown, "runs"), R"([{"color":"#FFFFFF","field":"datetime4","text":"today"}])");
  ASSERT_EQ(field(*shown.get("style"), "color"), R"("#FFFFFF")");
  ASSERT_EQ(shown.get("style")->get("colorTheme"), nullptr);

  // The background style's name is not saved (its colour map is); nothing else is noted.
  const json::Value saved = reply(session, request("deck_save", {}));
  ASSERT_TRUE(ok(saved));
  for (const json::Value& note : saved.get("unsaved")->as_array()) {
    EXPECT_EQ(field(note, "kind"), R"("background-style")") << json::to_compact(note);
  }
  auto bytes = base64::decode(saved.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  auto reopened = open_session(bytes.value(), "saved", std::nullopt);
  ASSERT_TRUE(reopened.ok());
  Session again = std::move(reopened).value();
  const json::Value back = element_of(snapshot_deck(again), date);
  EXPECT_EQ(character_colours(shown), character_colours(back)) << json::to_compact(back);
  EXPECT_EQ(character_colours(back).front(), R"("#FFFFFF" -)");
}

// A gallery style on the texts of a read deck gives every run and the style
// the tile's colour, and each character reads back in it: a title whose
// layout gives the tile's colour and a subtitle whose layout gives another.
TEST(SaveReopen, AGalleryStyleOnReadTextsReadsBackInTheTilesColour) {
  const std::optional<std::string> bytes = corpus_deck("test.pptx");
  if (!bytes) GTEST_SKIP() << "no test.pptx in the corpus";
  auto opened = open_session(*bytes, "corpus", std::nullopt);
  ASSERT_TRUE(opened.ok());
  Session session = std::move(opened).value();
  const json::Value before = snapshot_deck(session);
  std::vector<std::string> texts;
  for (const json::Value& element : first_slide(before).get("elements")->as_array()) {
    if (field(element, "kind") == R"("text")" && !element.get("text")->as_string().empty()) {
      texts.push_back(element.get("id")->as_string());
    }
  }
  ASSERT_EQ(texts.size(), 2u);
  take(session, "shape_style",
       R"({"slideId":")" + slide_id(before) + R"(","elementIds":[")" + texts[0] + R"(",")" + texts[1] + R"("],"style":50})");
  const json::Value shown = snapshot_deck(session);
  const json::Value read = saved_and_reopened(session);
  ASSERT_TRUE(read.is_object());
  for (const std::string& id : texts) {
    const json::Value now = element_of(shown, id);
    EXPECT_EQ(field(*now.get("style"), "color"), R"("#000000")");
    for (const json::Value& run : now.get("runs")->as_array()) EXPECT_EQ(field(run, "color"), R"("#000000")") << id;
    const json::Value back = element_of(read, id);
    EXPECT_EQ(character_looks(now), character_looks(back)) << id;
  }
}

// A design's layout placeholder without a size of its own shows what a slide
// placeholder bound to it reads back once saved: its master placeholder's size
// before its master text style's. In test_slides.pptx the master's body
// placeholder states 28 points and its body text style 32; a new slide on each
// layout after a theme change keeps the look the session showed.
TEST(SaveReopen, SlidesOnLayoutsOfANewDesignKeepTheSizesTheirMasterPlaceholdersGive) {
  const std::optional<std::string> bytes = corpus_deck("test_slides.pptx");
  if (!bytes) GTEST_SKIP() << "no test_slides.pptx in the corpus";
  auto opened = open_session(*bytes, "corpus", std::nullopt);
  ASSERT_TRUE(opened.ok());
  Session session = std::move(opened).value();
  take(session, "theme_apply", R"({"themeId":"office-2013-2022-theme"})");
  std::string trail = "test_slides.pptx, theme_apply office-2013-2022-theme, slide_add on";
  const json::Value shown = snapshot_deck(session);
  for (const json::Value& layout : shown.get("layouts")->as_array()) {
    const std::string id = layout.get("id")->as_string();
    take(session, "slide_add", R"({"layoutId":")" + id + R"("})");
    trail += " " + id;
  }
  expect_save_keeps_deck(session, trail);
}

// A text with line breaks (a:br) formatted over a break and what stands before
// it reads back as the session shows it: in
// txt-text.pptx the first text box holds " Foo Bar ", a break, " Baz Zoo ", a
// break and a slide number in its first paragraph.
TEST(SaveReopen, ATextFormattedOverItsLineBreaksReadsBackAsShown) {
  const std::optional<std::string> bytes = corpus_deck("txt-text.pptx");
  if (!bytes) GTEST_SKIP() << "no txt-text.pptx in the corpus";
  const std::vector<std::vector<std::pair<std::string, std::string>>> edits = {
      {{"text_format", R"({"slideId":"slide1","elementId":"slide1-2","format":{"bold":true}})"}},
      {{"text_format", R"({"slideId":"slide1","elementId":"slide1-2","format":{"size":30},"range":{"start":0,"end":10}})"}},
      {{"text_format", R"({"slideId":"slide1","elementId":"slide1-2","format":{"italic":true},"range":{"start":0,"end":10}})"},
       {"text_splice", R"({"slideId":"slide1","elementId":"slide1-2","at":11,"remove":3,"insert":"QUX"})"}},
  };
  for (const auto& steps : edits) {
    auto opened = open_session(*bytes, "corpus", std::nullopt);
    ASSERT_TRUE(opened.ok());
    Session session = std::move(opened).value();
    std::string trail = "txt-text.pptx:";
    for (const auto& [op, text] : steps) {
      take(session, op, text);
      trail += " " + op + " " + text;
    }
    expect_save_keeps_deck(session, trail);
  }
}

// A text of fields alone reads back with the look it shows: a pasted slide
// number, a pasted date that shows no value yet, and a slide number put into
// empty texts that keep a look of their own (a bold colour, a size, a font).
TEST(SaveReopen, ATextOfFieldsAloneReadsBackAsShown) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string box = R"("transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0})";
  const std::string texts[] = {
      R"("placeholder":"number","style":{"color":"#000000","fontFamily":"Segoe UI","fontSize":12.0},)"
      R"("text":"1","runs":[{"field":"slidenum","text":"1"}])",
      R"("text":"12","runs":[{"field":"slidenum","text":"1","size":30},{"text":"2","size":30}])",
      R"("text":"","runs":[{"field":"datetime1","text":"","size":12,"color":"#898989"}])",
      R"("text":"","runs":[{"text":"","color":"#00FF00","size":44,"bold":true}])",
      R"("text":"","runs":[{"text":"","size":44,"font":"Georgia"}])",
  };
  std::string elements;
  for (const std::string& text : texts) {
    elements += std::string(elements.empty() ? "" : ",") + R"({"kind":"text",)" + box + "," + text + "}";
  }
  take(session, "element_paste", R"({"slideId":")" + slide + R"(","elements":[)" + elements + "]}");
  const json::Value pasted = snapshot_deck(session);
  const json::Array& all = first_slide(pasted).get("elements")->as_array();
  ASSERT_GE(all.size(), std::size(texts));
  for (size_t i = all.size() - 2; i < all.size(); ++i) {
    take(session, "field_insert",
         R"({"slideId":")" + slide + R"(","elementId":")" + all[i].get("id")->as_string() +
             R"(","field":"slidenum","at":0})");
  }
  const auto [before, after] = first_slide_elements_shown_and_saved(session);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = before.size() - std::size(texts); i < before.size(); ++i) {
    const std::string& given = texts[i + std::size(texts) - before.size()];
    EXPECT_EQ(field(before[i], "text"), field(after[i], "text")) << given;
    EXPECT_EQ(character_looks(before[i]), character_looks(after[i])) << given;
  }
}

// Pasted copies of a slide-number placeholder are text boxes of fields alone;
// grouped with another text and given a size (a set one, a grown one), each
// reads back with the look it shows.
TEST(SaveReopen, AFormattedTextOfFieldsAloneInAGroupReadsBackAsShown) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string copy =
      R"({"kind":"text","placeholder":"number","style":{"color":"#000000","fontFamily":"Segoe UI","fontSize":12.0},)"
      R"("transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0},)"
      R"("text":"11","runs":[{"field":"slidenum","text":"1"},{"field":"slidenum","text":"1"}]})";
  const std::string formats[] = {
      R"("format":{"size":24})",
      R"("format":{"size":"grow"})",
  };
  const json::Value pasted = take(session, "element_paste",
                                  R"({"slideId":")" + slide + R"(","elements":[)" + copy + "," + copy + "]}");
  std::vector<std::string> ids;
  for (const json::Value& element : pasted.get("elements")->as_array()) ids.push_back(element.get("id")->as_string());
  ASSERT_EQ(ids.size(), std::size(formats));
  const std::string other = insert_element(
      session, slide, R"({"kind":"text","text":"Page","transform":{"x":0,"y":600000,"width":900000,"height":300000,"rotation":0}})");
  take(session, "element_group",
       R"({"slideId":")" + slide + R"(","elementIds":[")" + ids[0] + R"(",")" + ids[1] + R"(",")" + other + R"("]})");
  for (size_t i = 0; i < ids.size(); ++i) {
    take(session, "text_format", R"({"slideId":")" + slide + R"(","elementId":")" + ids[i] + R"(",)" + formats[i] + "}");
  }
  const json::Value shown = snapshot_deck(session);
  const json::Value read = saved_and_reopened(session);
  ASSERT_TRUE(read.is_object());
  for (size_t i = 0; i < ids.size(); ++i) {
    const json::Value before = element_of(shown, ids[i]);
    const json::Value after = element_of(read, ids[i]);
    for (std::string_view key : {"text", "groupId"}) EXPECT_EQ(field(before, key), field(after, key)) << formats[i];
    EXPECT_EQ(character_looks(before), character_looks(after)) << formats[i];
  }
}

// New caption tracks are named "track" and the counter in the session, and a
// save keeps them under the GUIDs of those names: the tracks read back with
// them, keep them through a second save, and a track added after reopening
// (the counter starts afresh, so its name may be one the first session gave)
// is saved under a GUID of its own beside them.
TEST(SaveReopen, NewCaptionTracksAreCountedAndSavedUnderDistinctGuids) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string video = base64::encode(slides::testing::mp4_bytes("isom", ""));
  const std::string poster = base64::encode(slides::testing::png_bytes(16, 9));
  const json::Value inserted = take(session, "media_insert",
                                    R"({"slideId":")" + slide + R"(","name":"clip","kind":"video","data":")" + video +
                                        R"(","poster":")" + poster + R"("})");
  const std::string media = inserted.get("element")->get("id")->as_string();
  const std::string target = R"({"slideId":")" + slide + R"(","elementId":")" + media + R"(",)";
  take(session, "media_captions",
       target + R"("tracks":[{"label":"English","lang":"en","vtt":"WEBVTT\n\n00:00.000 --> 00:01.000\nhi"},)"
                R"({"label":"Deutsch","lang":"de","vtt":"WEBVTT\n\n00:00.000 --> 00:01.000\nhallo"}]})");
  // The tracks' ids, and each track without its id.
  struct Tracks {
    std::vector<std::string> ids;
    std::vector<std::string> rest;
  };
  auto tracks_of = [&media](const json::Value& deck) {
    Tracks out;
    if (!deck.is_object()) return out;
    const json::Value element = element_of(deck, media);
    const json::Value* link = element.is_object() ? element.get("media") : nullptr;
    const json::Value* captions = link != nullptr ? link->get("captions") : nullptr;
    if (captions == nullptr || !captions->is_array()) return out;
    for (const json::Value& track : captions->as_array()) {
      out.ids.push_back(track.get("id")->as_string());
      json::Value rest = track;
      rest.as_object().erase("id");
      out.rest.push_back(json::to_compact(rest));
    }
    return out;
  };
  const Tracks shown = tracks_of(snapshot_deck(session));
  ASSERT_EQ(shown.ids.size(), 2u);
  std::vector<std::string> guids_of_shown;
  for (const std::string& id : shown.ids) {
    EXPECT_TRUE(id.starts_with("track") && id.size() > 5 && id.find_first_not_of("0123456789", 5) == std::string::npos) << id;
    guids_of_shown.push_back(guids::guid_from_id(id));
  }
  const Tracks read = tracks_of(saved_and_reopened(session));
  EXPECT_EQ(read.ids, guids_of_shown);
  EXPECT_EQ(read.rest, shown.rest);

  take(session, "history_undo", "{}");
  take(session, "history_redo", "{}");
  EXPECT_EQ(tracks_of(snapshot_deck(session)).ids, shown.ids);
  std::optional<Session> reopened = saved_session(session);
  ASSERT_TRUE(reopened.has_value());
  EXPECT_EQ(tracks_of(snapshot_deck(*reopened)).ids, guids_of_shown);
  EXPECT_EQ(tracks_of(saved_and_reopened(*reopened)).ids, guids_of_shown);

  // The reopened deck's counter gives the new track a name the first session
  // gave too; the saved ids stay distinct.
  const json::Value again = snapshot_deck(*reopened);
  const json::Value link = *element_of(again, media).get("media");
  json::Array sent;
  for (const json::Value& track : link.get("captions")->as_array()) {
    json::Value item = track;
    item.as_object().erase("id");
    sent.push_back(std::move(item));
  }
  sent.push_back(json::parse(R"({"label":"Suomi","lang":"fi","vtt":"WEBVTT\n\n00:00.000 --> 00:01.000\nhei"})").value());
  take(*reopened, "media_captions", target + R"("tracks":)" + json::to_compact(json::Value(std::move(sent))) + "}");
  const Tracks added = tracks_of(snapshot_deck(*reopened));
  ASSERT_EQ(added.ids.size(), 3u);
  EXPECT_TRUE(std::find(shown.ids.begin(), shown.ids.end(), added.ids[2]) != shown.ids.end()) << added.ids[2];
  const Tracks saved = tracks_of(saved_and_reopened(*reopened));
  ASSERT_EQ(saved.ids.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(saved.ids.begin(), saved.ids.begin() + 2), guids_of_shown);
  EXPECT_NE(saved.ids[2], saved.ids[0]);
  EXPECT_NE(saved.ids[2], saved.ids[1]);
  EXPECT_EQ(saved.rest, added.rest);
}

// A date field whose text is empty is still a field (a viewer works the date
// out again): it reads back as the session shows it beside a field with text
// and a field that follows other text, after undo and redo, and through a
// second save.
TEST(SaveReopen, ADateFieldWithoutTextReadsBackAsAField) {
  Session session = new_session();
  take(session, "deck_new", R"({"title":"T","themeId":"plum"})");
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string page = insert_element(
      session, slide,
      R"({"kind":"text","text":"Page ","transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0}})");
  take(session, "field_insert", R"({"slideId":")" + slide + R"(","elementId":")" + page + R"(","field":"slidenum","at":5})");
  take(session, "header_footer_set",
       R"({"slideIds":[")" + slide + R"("],"date":{"text":"","field":"datetime1"},"footer":null,"number":true,"skipTitle":false})");

  // Each placeholder's runs, keyed by kind, and the runs of the page text.
  const auto runs_of_interest = [&page](const json::Value& deck) {
    std::vector<std::string> out;
    for (const json::Value& element : first_slide(deck).get("elements")->as_array()) {
      const std::string placeholder = field(element, "placeholder");
      if (placeholder == R"("date")" || placeholder == R"("number")" || element.get("id")->as_string() == page) {
        out.push_back(placeholder + " " + field(element, "text") + " " + field(element, "runs"));
      }
    }
    return out;
  };
  const std::vector<std::string> expected = {
      R"("date" "" [{"field":"datetime1","text":""}])",
      R"("number" "1" [{"field":"slidenum","text":"1"}])",
      R"(null "Page 1" [{"text":"Page "},{"field":"slidenum","text":"1"}])",
  };
  const json::Value shown = snapshot_deck(session);
  std::vector<std::string> got = runs_of_interest(shown);
  std::sort(got.begin(), got.end());
  ASSERT_EQ(got, expected);

  take(session, "history_undo", "{}");
  take(session, "history_redo", "{}");
  ASSERT_EQ(json::to_compact(*first_slide(snapshot_deck(session)).get("elements")),
            json::to_compact(*first_slide(shown).get("elements")));
  std::optional<Session> once = saved_session(session);
  ASSERT_TRUE(once);
  const json::Value read = snapshot_deck(*once);
  EXPECT_EQ(json::to_compact(*first_slide(read).get("elements")), json::to_compact(*first_slide(shown).get("elements")));
  std::optional<Session> twice = saved_session(*once);
  ASSERT_TRUE(twice);
  EXPECT_EQ(json::to_compact(*first_slide(snapshot_deck(*twice)).get("elements")),
            json::to_compact(*first_slide(read).get("elements")));
}

// Layout placeholders read back as the session shows them after a theme change
// that rewrites the layouts whole (their list levels stay) and after a master
// placeholder loses its own alignment (the layouts show what they inherit).
TEST(SaveReopen, LayoutPlaceholdersKeepTheirLevelsAndInheritedAlignment) {
  struct Case {
    const char* deck;
    const char* op;
    const char* params;
  };
  const Case cases[] = {
      {"default.pptx", "theme_apply", R"({"themeId":"office-theme"})"},
      {"shp-embedded-pptx.pptx", "placeholder_update",
       R"({"target":{"kind":"master","id":"slideMaster1"},"kind":"title","idx":0,"fontSize":1,"align":null,)"
       R"("anchor":"bottom"})"},
      {"shp-embedded-pptx.pptx", "placeholder_update",
       R"({"target":{"kind":"master","id":"slideMaster1"},"kind":"title","fontSize":null})"},
  };
  size_t ran = 0;
  for (const Case& c : cases) {
    const std::optional<std::string> bytes = corpus_deck(c.deck);
    if (!bytes) continue;
    ++ran;
    auto opened = open_session(*bytes, "corpus", std::nullopt);
    ASSERT_TRUE(opened.ok()) << c.deck;
    Session session = std::move(opened).value();
    take(session, c.op, c.params);
    expect_save_keeps_deck(session, std::string(c.deck) + " " + c.op + " " + c.params);
  }
  if (ran == 0) GTEST_SKIP() << "no corpus decks";
}

}  // namespace
}  // namespace slides::cli
