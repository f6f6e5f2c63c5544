// The harness of the save round trips: a session is edited, saved, and the
// saved package reopened; the deck it shows must be the deck the session
// showed before the save, apart from what the save reports as unsaved.
#include "cli/save_roundtrip_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include "base/base64.h"
#include "base/guids.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "base/utf16.h"
#include "catalogue/color_maps.h"
#include "support/deck_forms.h"
#include "cli/envelope.h"
#include "model/deck_json.h"
#include "model/json_read.h"
#include "support/test_support.h"

namespace slides::cli::roundtrip {

json::Value reply(Session& session, const json::Value& request) {
  auto answer = reply_to_raw_line(json::to_compact(request) + "\n", session);
  return answer ? json::Value(*answer) : json::Value(nullptr);
}

bool ok(const json::Value& answer) {
  const json::Value* value = answer.get("ok");
  return value != nullptr && value->is_bool() && value->as_bool();
}

json::Value request(std::string op, json::Object params) {
  return json::Value(json::Object{{"op", json::Value(std::move(op))}, {"params", json::Value(std::move(params))}});
}

json::Object params(std::string_view text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value.ok()) << text;
  return value.ok() && value.value().is_object() ? value.value().as_object() : json::Object{};
}

json::Value take(Session& session, std::string op, std::string_view params_text) {
  const json::Value answer = reply(session, request(op, params(params_text)));
  EXPECT_TRUE(ok(answer)) << op << " " << params_text << "\n" << json::to_compact(answer).substr(0, 600);
  return answer;
}

// The element's text when it has one the text operations edit.
const model::TextElement* placeholder_text(const model::Slide& slide, model::PlaceholderKind kind) {
  const model::TextElement* found = nullptr;
  for (const model::Element& element : slide.elements) {
    const auto* text = std::get_if<model::TextElement>(&element);
    if (text != nullptr && text->placeholder == kind) found = text;
  }
  return found;
}

const std::string* editable_text(const model::Element& element) {
  if (const auto* shape = std::get_if<model::ShapeElement>(&element)) return &shape->text;
  if (const auto* text = std::get_if<model::TextElement>(&element)) return &text->text;
  return nullptr;
}

// The UTF-16 offsets of the character boundaries of a text.
std::vector<uint64_t> boundaries(const std::string& text) {
  std::vector<uint64_t> out{0};
  for (size_t at = 0; at < text.size();) {
    size_t next = at + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    out.push_back(out.back() + utf16::length(std::string_view(text).substr(at, next - at)));
    at = next;
  }
  return out;
}

json::Value snapshot_deck(Session& session) {
  json::Value answer = reply(session, request("deck_snapshot", {}));
  EXPECT_TRUE(ok(answer)) << json::to_compact(answer);
  const json::Value* deck = answer.get("deck");
  return deck ? *deck : json::Value(nullptr);
}

json::Value paste_first_slide_across(Session& session, const json::Value& from) {
  json::Array descriptors;
  for (const json::Value& layout : from.get("layouts")->as_array()) {
    descriptors.emplace_back(json::Object{{"id", *layout.get("id")}, {"name", *layout.get("name")}});
  }
  json::Object params{{"slides", json::Value(json::Array{from.get("slides")->as_array().front()})},
                      {"layouts", json::Value(std::move(descriptors))}};
  const json::Value pasted = reply(session, request("slide_paste", std::move(params)));
  EXPECT_TRUE(ok(pasted)) << json::to_compact(pasted).substr(0, 600);
  return pasted;
}

Session session_of(const pptx::testing::DeckFixture& fixture) {
  auto zip = opc::package_to_zip(fixture.package());
  EXPECT_TRUE(zip.ok());
  auto session = open_session(zip.value(), "corpus", std::nullopt);
  EXPECT_TRUE(session.ok());
  return std::move(session).value();
}

opc::Package saved_package(Session& session, json::Value* unsaved) {
  const json::Value saved = reply(session, request("deck_save", {}));
  EXPECT_TRUE(ok(saved)) << json::to_compact(saved).substr(0, 600);
  const json::Value* data = saved.get("data");
  if (data == nullptr || !data->is_string()) return {};
  if (unsaved != nullptr) *unsaved = *saved.get("unsaved");
  auto bytes = base64::decode(data->as_string());
  EXPECT_TRUE(bytes.ok());
  if (!bytes.ok()) return {};
  auto package = opc::open_package(bytes.value());
  EXPECT_TRUE(package.ok());
  return package.ok() ? std::move(package).value() : opc::Package{};
}

namespace {


// The unsaved notes of a slide: their names, and whether one of them names no
// element of the slide (then the whole slide may differ).
struct SlideNotes {
  std::set<std::string> elements;
  bool whole = false;
};

std::map<std::string, SlideNotes> unsaved_by_slide(const json::Value& unsaved, const json::Value& deck) {
  std::map<std::string, SlideNotes> out;
  std::set<std::string> element_ids;
  for (const json::Value& slide : deck.get("slides")->as_array()) {
    for (const json::Value& element : slide.get("elements")->as_array()) element_ids.insert(element.get("id")->as_string());
  }
  for (const json::Value& note : unsaved.as_array()) {
    SlideNotes& notes = out[note.get("location")->as_string()];
    const std::string& name = note.get("name")->as_string();
    if (element_ids.contains(name)) {
      notes.elements.insert(name);
    } else {
      notes.whole = true;
    }
  }
  return out;
}

// Enough lines to show every difference of a failing deck, few enough to keep
// a failure readable.
constexpr size_t kMaxDifferences = 60;

// The paths where two values differ, each with both sides (at most
// kMaxDifferences, the last line saying that more were left out).
void differences(const json::Value& a, const json::Value& b, const std::string& path, std::vector<std::string>& out) {
  if (out.size() > kMaxDifferences || a == b) return;
  if (out.size() == kMaxDifferences) {
    out.push_back("(further differences left out)");
    return;
  }
  const json::Object* oa = a.if_object();
  const json::Object* ob = b.if_object();
  if (oa && ob) {
    std::set<std::string> keys;
    for (const auto& [k, v] : *oa) keys.insert(k);
    for (const auto& [k, v] : *ob) keys.insert(k);
    for (const std::string& k : keys) {
      const json::Value* va = oa->find(k);
      const json::Value* vb = ob->find(k);
      if (!va || !vb) {
        out.push_back(path + "." + k + ": " + (va ? json::to_compact(*va) : "-") + " | " + (vb ? json::to_compact(*vb) : "-"));
      } else {
        differences(*va, *vb, path + "." + k, out);
      }
    }
    return;
  }
  if (a.is_array() && b.is_array() && a.as_array().size() == b.as_array().size()) {
    for (size_t i = 0; i < a.as_array().size(); ++i) {
      differences(a.as_array()[i], b.as_array()[i], path + "[" + std::to_string(i) + "]", out);
    }
    return;
  }
  out.push_back(path + ": " + json::to_compact(a).substr(0, 400) + " | " + json::to_compact(b).substr(0, 400));
}

std::string diff_text(const json::Value& a, const json::Value& b) {
  std::vector<std::string> out;
  differences(a, b, "", out);
  std::string text;
  for (const std::string& line : out) text += line + "\n";
  return text;
}

json::Value without(json::Value value, std::initializer_list<std::string_view> keys) {
  if (json::Object* object = value.if_object()) {
    for (std::string_view key : keys) object->erase(key);
  }
  return value;
}

// Sections are saved under the GUIDs of their ids.
json::Value with_section_guids(json::Value deck) {
  json::Object* object = deck.if_object();
  json::Value* sections = object ? object->find("sections") : nullptr;
  if (!sections || !sections->is_array()) return deck;
  for (json::Value& section : sections->as_array()) {
    json::Object* fields = section.if_object();
    json::Value* id = fields ? fields->find("id") : nullptr;
    if (id && id->is_string()) *id = json::Value(guids::guid_from_id(id->as_string()));
  }
  return deck;
}

// Whether the save noted a note of the location and kind (and name, when given).
bool has_note(const json::Value& unsaved, std::string_view location, std::string_view kind,
              std::optional<std::string_view> name) {
  return std::any_of(unsaved.as_array().begin(), unsaved.as_array().end(), [&](const json::Value& note) {
    return note.get("location")->as_string() == location && note.get("kind")->as_string() == kind &&
           (!name || note.get("name")->as_string() == *name);
  });
}

json::Value color_mapping_value(const model::ColorMapping& map) {
  return json::Value(json::Object{{"bg1", json::Value(map.bg1)},
                                  {"tx1", json::Value(map.tx1)},
                                  {"bg2", json::Value(map.bg2)},
                                  {"tx2", json::Value(map.tx2)}});
}

// The deck's theme, master themes and masters as records: what a master's
// colour map is worked out from.
model::Deck looks_of(const json::Value& deck) {
  model::Deck out;
  if (const json::Value* theme = deck.get("theme")) {
    if (auto read = model::from_json<model::Theme>(*theme); read.ok()) out.theme = std::move(read).value();
  }
  if (const json::Value* themes = deck.get("masterThemes"); themes && themes->is_array()) {
    for (const json::Value& theme : themes->as_array()) {
      if (auto read = model::from_json<model::Theme>(theme); read.ok()) out.masterThemes.push_back(std::move(read).value());
    }
  }
  if (const json::Value* masters = deck.get("masters"); masters && masters->is_array()) {
    for (const json::Value& master : masters->as_array()) {
      auto read = model::from_json<model::Master>(master);
      EXPECT_TRUE(read.ok()) << json::to_compact(master).substr(0, 400);
      out.masters.push_back(read.ok() ? std::move(read).value() : model::Master{});
    }
  }
  return out;
}

// A master's background style is the session's name for the colour and the
// colour map it gave the master; the reader does not name it back. The
// package keeps the colour and, where it differs from the design's, the
// colour map: those are compared instead. The fills of styles 5 to 12 are
// not written, so those must be reported unsaved.
// The looks are read from the deck as the session gave it: its normal form
// leaves out fields a theme record needs.
json::Value with_background_styles_resolved(json::Value deck, const json::Value& as_given, const json::Value& unsaved) {
  json::Value* masters = deck.if_object() ? deck.if_object()->find("masters") : nullptr;
  if (!masters || !masters->is_array()) return deck;
  const model::Deck shown = looks_of(as_given);
  for (size_t i = 0; i < masters->as_array().size() && i < shown.masters.size(); ++i) {
    json::Object* fields = masters->as_array()[i].if_object();
    const model::Master& master = shown.masters[i];
    if (!fields || !master.backgroundStyle) continue;
    const int style = *master.backgroundStyle;
    if (style >= 5 && !has_note(unsaved, master.id, "background-style", std::to_string(style))) continue;
    model::Master unstyled = master;
    unstyled.backgroundStyle.reset();
    const model::ColorMapping map = catalogue::master_color_map(shown, &master);
    fields->erase("backgroundStyle");
    if (!(map == catalogue::master_color_map(shown, &unstyled))) fields->insert_or_assign("colorMap", color_mapping_value(map));
  }
  return deck;
}

// How the text of a text element or shape looks, character by character.
//
// A run states only what differs from what it inherits, and the reader writes
// down what a text inherits as the element's style; an edit may state what is
// already inherited (a false flag, the style's own font). So runs and style
// are compared by the look each character gets: the run's value, else the
// style's, where a flag's default is off, and a colour by its value and the
// theme colour it follows (a style's link stands for every character without
// a colour of its own).

const json::Value* member(const json::Value* object, std::string_view key) {
  return object && object->is_object() ? object->get(key) : nullptr;
}

json::Value look_of(const json::Value* run, const json::Value* style) {
  json::Object look;
  if (run && run->is_object()) {
    for (const auto& [key, value] : run->as_object()) {
      if (key != "text") look.insert_or_assign(key, value);
    }
  }
  struct Inherited {
    std::string_view run_key;
    std::string_view style_key;
    bool flag;
  };
  static constexpr Inherited kInherited[] = {{"bold", "bold", true},       {"italic", "italic", true},
                                             {"underline", "", true},      {"strike", "", true},
                                             {"size", "fontSize", false},  {"font", "fontFamily", false},
                                             {"color", "color", false},    {"cap", "caps", false}};
  // The style states capitals as a flag, a run as "all": a style's capitals
  // are the run's "all".
  const json::Value all_caps("all");
  for (const Inherited& field : kInherited) {
    const json::Value* own = member(run, field.run_key);
    if (own && !own->is_null()) continue;
    const json::Value* inherited = field.style_key.empty() ? nullptr : member(style, field.style_key);
    if (field.run_key == "cap" && inherited) inherited = inherited->is_bool() && inherited->as_bool() ? &all_caps : nullptr;
    if (inherited && !inherited->is_null()) {
      look.insert_or_assign(std::string(field.run_key), *inherited);
    } else if (field.flag) {
      look.insert_or_assign(std::string(field.run_key), json::Value(false));
    } else {
      look.erase(std::string(field.run_key));
    }
  }
  // Capitals stated off draw as none stated: a read states them off on runs
  // whose style a level in capitals gives, where the text shows none.
  if (const json::Value* cap = look.find("cap"); cap != nullptr && *cap == json::Value("none")) look.erase("cap");
  // A character without a colour of its own shows the style's colour and the
  // theme colour it follows; one with its own colour, its run's link or none.
  const json::Value* own_color = member(run, "color");
  if (own_color == nullptr || own_color->is_null()) {
    const json::Value* link = member(style, "colorTheme");
    if (link && !link->is_null()) {
      look.insert_or_assign("colorTheme", *link);
    } else {
      look.erase("colorTheme");
    }
  }
  return json::Value(std::move(look));
}

std::vector<json::Value> character_looks(const json::Value& element) {
  const json::Value* style = element.get("style");
  const json::Value* runs = element.get("runs");
  std::vector<json::Value> out;
  const auto add = [&](const json::Value* run, const std::string& text) {
    const json::Value look = look_of(run, style);
    for (size_t at = 0; at < text.size(); ++at) {
      if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
      if (text[at] != '\n') {
        out.push_back(look);
        continue;
      }
      // A break's own look does not show: it carries the look of the
      // character before it, and no link.
      json::Value line_feed = out.empty() ? look : out.back();
      line_feed.as_object().erase("link");
      out.push_back(std::move(line_feed));
    }
  };
  if (!runs || runs->as_array().empty()) {
    add(nullptr, element.get("text")->as_string());
  } else {
    for (const json::Value& run : runs->as_array()) add(&run, run.get("text")->as_string());
  }
  // An empty text shows the look its first typed character will take.
  if (out.empty()) out.push_back(look_of(nullptr, style));
  return out;
}

// Where the shown and the saved text element differ in what they show.
std::string text_difference(const json::Value& shown, const json::Value& saved) {
  const json::Value* style = shown.get("style");
  const json::Value rest_shown = without(shown, {"runs", "style", "body"});
  const json::Value rest_saved = without(saved, {"runs", "style", "body"});
  std::string out = diff_text(rest_shown, rest_saved);
  const std::vector<json::Value> a = character_looks(shown);
  const std::vector<json::Value> b = character_looks(saved);
  if (a.size() != b.size()) return out + "characters: " + std::to_string(a.size()) + " | " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i])) return out + "character " + std::to_string(i) + ": " + diff_text(a[i], b[i]);
  }
  // A run with a colour of its own shows that colour; a style gradient that
  // every run overrides shows nowhere, and a run's properties hold one fill.
  const json::Value* runs = shown.get("runs");
  const bool gradient_overridden =
      runs != nullptr && runs->is_array() && !runs->as_array().empty() &&
      std::all_of(runs->as_array().begin(), runs->as_array().end(), [](const json::Value& run) {
        const json::Value* color = run.get("color");
        return color != nullptr && !color->is_null();
      });
  for (std::string_view key : {"outline", "gradient", "effects"}) {
    if (key == "gradient" && gradient_overridden) continue;
    const json::Value* x = member(style, key);
    const json::Value* y = member(saved.get("style"), key);
    if ((x == nullptr) != (y == nullptr) || (x && !(*x == *y))) out += "style." + std::string(key) + "\n";
  }
  const json::Value* x = shown.get("body");
  const json::Value* y = saved.get("body");
  if ((x == nullptr) != (y == nullptr) || (x && !(*x == *y))) {
    out += "body: " + (x ? json::to_compact(*x) : std::string("-")) + " | " + (y ? json::to_compact(*y) : "-") + "\n";
  }
  return out;
}

// What shows nothing: a fill transparency without a solid fill of the
// element's own (it is the solid colour's opacity; a gradient's stops carry
// their own). A line transparency that the saved outline cannot carry is not
// among them: the save reports it unsaved.
json::Value without_inert_fields(json::Value element) {
  const json::Value* fill = element.get("fill");
  if (fill == nullptr || fill->is_null()) element = without(std::move(element), {"fillAlpha"});
  return element;
}

// A picture background hides the colour under it: the markup's background
// holds one fill, and the reader gives a picture background the colour that
// bg1 stands for.
json::Value without_colour_under_picture(json::Value slide) {
  const json::Value* picture = slide.get("backgroundPicture");
  if (picture == nullptr || picture->is_null()) return slide;
  return without(std::move(slide), {"background"});
}

// The timing markup keeps the slide's own sequence and each sequence a click
// on a shape starts apart, the slide's own first and the others in the order
// of their first animation; the reader lists the animations sequence by
// sequence.
json::Value with_animations_by_sequence(json::Value slide) {
  json::Value* animations = slide.if_object() ? slide.if_object()->find("animations") : nullptr;
  if (animations == nullptr || !animations->is_array()) return slide;
  const auto trigger_of = [](const json::Value& animation) {
    const json::Value* by = animation.get("triggeredBy");
    return by != nullptr && by->is_string() ? by->as_string() : std::string();
  };
  std::vector<std::string> triggers{std::string()};
  for (const json::Value& animation : animations->as_array()) {
    const std::string trigger = trigger_of(animation);
    if (std::find(triggers.begin(), triggers.end(), trigger) == triggers.end()) triggers.push_back(trigger);
  }
  json::Array ordered;
  for (const std::string& trigger : triggers) {
    for (const json::Value& animation : animations->as_array()) {
      if (trigger_of(animation) == trigger) ordered.push_back(animation);
    }
  }
  *animations = json::Value(std::move(ordered));
  return slide;
}

bool has_text(const json::Value& element) {
  const json::Value* kind = element.get("kind");
  return kind && (kind->as_string() == "text" || kind->as_string() == "shape");
}

// The deck's theme and master themes as one list "themes", in order of id.
json::Value with_themes_by_id(json::Value deck) {
  json::Object& fields = deck.as_object();
  json::Array themes;
  if (const json::Value* theme = fields.find("theme")) themes.push_back(*theme);
  if (const json::Value* more = fields.find("masterThemes"); more && more->is_array()) {
    for (const json::Value& theme : more->as_array()) themes.push_back(theme);
  }
  std::sort(themes.begin(), themes.end(), [](const json::Value& a, const json::Value& b) {
    return a.get("id")->as_string() < b.get("id")->as_string();
  });
  fields.erase("theme");
  fields.erase("masterThemes");
  fields.insert_or_assign("themes", json::Value(std::move(themes)));
  return deck;
}

// Every difference between the deck shown and the deck saved that no unsaved
// note accounts for.
}  // namespace

void expect_same_decks(const json::Value& shown_form, const json::Value& saved_form, const json::Value& unsaved,
                       const std::string& trail) {
  // Both decks are compared in one normal form: what it absorbs is form, not a difference.
  const json::Value shown = normal_form(shown_form);
  const json::Value saved = normal_form(saved_form);
  // Show settings a deck without a properties part cannot keep are noted.
  const bool show_noted = std::any_of(unsaved.as_array().begin(), unsaved.as_array().end(), [](const json::Value& note) {
    return note.get("kind")->as_string() == "show-settings";
  });
  // A design's format scheme with a fill the markup written cannot describe
  // is noted; the theme's other fields still compare.
  const bool formats_noted = has_note(unsaved, "presentation", "theme-format-scheme", std::nullopt);
  // A deck whose first master shows another theme than the deck's is noted:
  // read back, the first master's theme is the deck's, so the themes are
  // compared as one list by id.
  const bool main_theme_noted = has_note(unsaved, "presentation", "theme", "first-master");
  const auto deck_level = [&](const json::Value& deck) {
    json::Value out = without(deck, {"slides", "rev", "slideRevisions"});
    if (formats_noted) {
      if (json::Value* theme = out.if_object()->find("theme")) *theme = without(std::move(*theme), {"formats"});
    }
    return show_noted ? without(std::move(out), {"show"}) : out;
  };
  const auto themes_compared = [&](json::Value deck) {
    return main_theme_noted ? with_themes_by_id(std::move(deck)) : deck;
  };
  const json::Value deck_shown = themes_compared(
      with_background_styles_resolved(with_section_guids(deck_level(shown)), shown_form, unsaved));
  const json::Value deck_saved = themes_compared(deck_level(saved));
  EXPECT_TRUE(deck_shown == deck_saved) << trail << "\n" << diff_text(deck_shown, deck_saved);
  const json::Array& before = shown.get("slides")->as_array();
  const json::Array& after = saved.get("slides")->as_array();
  ASSERT_EQ(before.size(), after.size()) << trail;
  const auto notes = unsaved_by_slide(unsaved, shown);
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    const std::string id = before[i].get("id")->as_string();
    auto noted = notes.find(id);
    if (noted != notes.end() && noted->second.whole) continue;
    const json::Value slide_shown = without_colour_under_picture(
        with_animations_by_sequence(without(before[i], {"elements"})));
    const json::Value slide_saved = without_colour_under_picture(without(after[i], {"elements"}));
    EXPECT_TRUE(slide_shown == slide_saved) << trail << "\n" << diff_text(slide_shown, slide_saved);
    // An element the save left out must be noted; the others are compared in order.
    const auto is_noted = [&](const json::Value& element) {
      return noted != notes.end() && noted->second.elements.contains(element.get("id")->as_string());
    };
    std::vector<json::Value> elements;
    for (const json::Value& element : before[i].get("elements")->as_array()) elements.push_back(element);
    const json::Array& saved_elements = after[i].get("elements")->as_array();
    if (elements.size() > saved_elements.size()) {
      std::set<std::string> saved_ids;
      for (const json::Value& element : saved_elements) saved_ids.insert(element.get("id")->as_string());
      std::erase_if(elements, [&](const json::Value& e) { return !saved_ids.contains(e.get("id")->as_string()) && is_noted(e); });
    }
    if (elements.size() != saved_elements.size()) {
      ADD_FAILURE() << trail << "\n" << id << ": " << elements.size() << " elements shown, " << saved_elements.size()
                    << " saved";
      continue;
    }
    for (size_t k = 0; k < elements.size(); ++k) {
      if (elements[k] == saved_elements[k] || is_noted(elements[k])) continue;
      const std::string& element_id = elements[k].get("id")->as_string();
      const json::Value shown_element = without_inert_fields(elements[k]);
      const json::Value saved_element = without_inert_fields(saved_elements[k]);
      const std::string difference = has_text(shown_element) && has_text(saved_element)
                                         ? text_difference(shown_element, saved_element)
                                         : diff_text(shown_element, saved_element);
      if (!difference.empty()) ADD_FAILURE() << trail << " " << element_id << "\n" << difference;
    }
  }
}

void expect_save_keeps_deck(Session& session, const std::string& trail, DeckFilter prepare) {
  const auto prepared = [prepare](json::Value deck) { return prepare ? prepare(std::move(deck)) : deck; };
  const json::Value shown = prepared(snapshot_deck(session));
  const json::Value saved_answer = reply(session, request("deck_save", {}));
  ASSERT_TRUE(ok(saved_answer)) << trail << " " << json::to_compact(saved_answer);
  auto saved_bytes = base64::decode(saved_answer.get("data")->as_string());
  ASSERT_TRUE(saved_bytes.ok());
  auto reopened = open_session(saved_bytes.value(), "corpus", std::nullopt);
  ASSERT_TRUE(reopened.ok()) << trail;
  Session saved_session = std::move(reopened).value();
  expect_same_decks(shown, prepared(snapshot_deck(saved_session)), *saved_answer.get("unsaved"), trail);
}

size_t rounds() {
  const char* value = std::getenv("SLIDES_SAVE_ROUNDS");
  const long n = value ? std::strtol(value, nullptr, 10) : 0;
  return n > 0 ? static_cast<size_t>(n) : 1;
}

std::vector<std::string> corpus_or_nothing() {
  std::vector<std::string> decks = slides::testing::corpus_decks();
  return decks.empty() ? std::vector<std::string>{""} : decks;
}


std::string deck_test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param.substr(info.param.rfind('/') + 1);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name.empty() ? std::string("absent") : name;
}

}  // namespace slides::cli::roundtrip
