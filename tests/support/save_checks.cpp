#include "support/save_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "base/base64.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "base/utf8.h"
#include "document/core_document.h"
#include "document/request.h"
#include "document/shown_table_styles.h"
#include "model/deck_json.h"
#include "pptx/read/presentation.h"
#include "pptx/write/save_context.h"
#include "support/deck_forms.h"
#include "support/package_faults.h"

namespace slides::testing {

namespace {

// The forms below are the sweep's own (tools/sweep/sweep.py), function for
// function: what a read gives back in another form than the session showed
// it is no difference there, so it is none here.

const json::Value kNull;

// The member, or null when the value is no object or lacks it (a null member
// is none either, as a look-up gives it in the sweep).
const json::Value& at(const json::Value& value, std::string_view key) {
  const json::Value* member = value.get(key);
  return member != nullptr ? *member : kNull;
}
const json::Value& at(const json::Object& object, std::string_view key) {
  const json::Value* member = object.find(key);
  return member != nullptr ? *member : kNull;
}

// Whether a value counts as set: not null, false, zero, an empty text, list or object.
bool truthy(const json::Value& value) {
  switch (value.kind()) {
    case json::Kind::Null:
      return false;
    case json::Kind::Bool:
      return value.as_bool();
    case json::Kind::String:
      return !value.as_string().empty();
    case json::Kind::Array:
      return !value.as_array().empty();
    case json::Kind::Object:
      return !value.as_object().empty();
    default:
      return value.to_f64().value_or(0) != 0;
  }
}

bool same(const json::Object& a, const json::Object& b);

// Equal values; numbers by value whatever their kind.
bool same(const json::Value& a, const json::Value& b) {
  if (a.is_number() && b.is_number()) return a.to_f64() == b.to_f64();
  if (a.kind() != b.kind()) return false;
  if (const json::Array* x = a.if_array()) {
    const json::Array& y = b.as_array();
    if (x->size() != y.size()) return false;
    for (size_t i = 0; i < x->size(); ++i) {
      if (!same((*x)[i], y[i])) return false;
    }
    return true;
  }
  if (const json::Object* x = a.if_object()) return same(*x, b.as_object());
  return a == b;
}

bool same(const json::Object& a, const json::Object& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || !same(i->second, j->second)) return false;
  }
  return true;
}

// The value without the keys a session counts and a read does not: at any depth.
void strip(json::Value& value) {
  if (json::Object* object = value.if_object()) {
    object->erase("rev");
    object->erase("slideRevisions");
    for (auto& [key, member] : *object) strip(member);
  } else if (json::Array* items = value.if_array()) {
    for (json::Value& item : *items) strip(item);
  }
}

// ---- text per drawn character ---------------------------------------------

constexpr std::pair<std::string_view, std::string_view> kStyleFallback[] = {
    {"size", "fontSize"}, {"font", "fontFamily"}, {"bold", "bold"}, {"italic", "italic"}};
constexpr std::string_view kFlagsOff[] = {"bold", "italic", "underline", "strike", "fillNone"};

bool not_drawn(char32_t c) { return c == U'\n' || c == U'\r' || c == U'\v' || c == 0x2028 || c == 0x2029; }

bool is_east_asian(char32_t c) {
  return (0x1100 <= c && c <= 0x11FF) || (0x2E80 <= c && c <= 0x9FFF) || (0xA960 <= c && c <= 0xA97F) ||
         (0xAC00 <= c && c <= 0xD7FF) || (0xF900 <= c && c <= 0xFAFF) || (0xFE30 <= c && c <= 0xFE4F) ||
         (0xFF00 <= c && c <= 0xFFEF) || c >= 0x20000;
}

bool is_complex_script(char32_t c) {
  return (0x0590 <= c && c <= 0x08FF) || (0x0900 <= c && c <= 0x0DFF) || (0x0E00 <= c && c <= 0x0FFF) ||
         (0x1000 <= c && c <= 0x109F) || (0x1780 <= c && c <= 0x17FF) || (0xFB1D <= c && c <= 0xFDFF) ||
         (0xFE70 <= c && c <= 0xFEFF);
}

// A theme colour link to tx1 without modifiers.
bool plain_tx1(const json::Value& link) {
  return link.is_object() && at(link, "scheme") == json::Value("tx1") && !truthy(at(link, "ops"));
}

// A run's look with what it does not state taken from the text's style.
json::Object run_look(const json::Object& run, const json::Object& style) {
  json::Object look;
  for (const auto& [key, value] : run) {
    if (key != "text" && !value.is_null()) look.insert_or_assign(key, value);
  }
  // A run in its text's own colour linked to the text colour tx1 is that
  // colour as the style shows it: a read leaves the usual text colour to the
  // style, which states no link for it.
  if (plain_tx1(at(look, "colorTheme")) && same(at(look, "color"), at(style, "color")) &&
      at(style, "colorTheme").is_null()) {
    look.erase("colorTheme");
  }
  for (const auto& [key, style_key] : kStyleFallback) {
    if (!look.contains(key) && !at(style, style_key).is_null()) {
      look.insert_or_assign(std::string(key), at(style, style_key));
    }
  }
  if (!look.contains("color") && !at(style, "color").is_null()) {
    look.insert_or_assign("color", at(style, "color"));
    if (!at(style, "colorTheme").is_null()) look.insert_or_assign("colorTheme", at(style, "colorTheme"));
  }
  if (!look.contains("cap") && truthy(at(style, "caps"))) look.insert_or_assign("cap", json::Value("all"));
  if (at(look, "cap") == json::Value("none")) look.erase("cap");
  for (std::string_view flag : kFlagsOff) {
    if (at(look, flag) == json::Value(false)) look.erase(flag);
  }
  // The theme font a run names is drawn as the typeface beside it.
  if (look.contains("fontTheme") && !at(look, "font").is_null()) look.erase("fontTheme");
  return look;
}

const json::Object kNoStyle;

const json::Object& style_of(const json::Object& element) {
  const json::Value& style = at(element, "style");
  return style.is_object() ? style.as_object() : kNoStyle;
}

// Whether the text holds no drawn character.
bool draws_nothing(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    if (!not_drawn(utf8::decode_at(text, at))) return false;
  }
  return true;
}

const std::string& text_of(const json::Object& record) {
  static const std::string kEmpty;
  const json::Value& text = at(record, "text");
  return text.is_string() ? text.as_string() : kEmpty;
}

// A text that draws no character: runs that show only what its style shows
// say nothing; a shape's (it has no style) give only the look of its end of
// paragraph, which draws nothing.
void without_undrawn_runs(json::Object& element) {
  const json::Value* runs = element.find("runs");
  if (runs == nullptr || !runs->is_array()) return;
  if (!at(element, "style").is_object()) {
    element.erase("runs");
    return;
  }
  const json::Object& style = style_of(element);
  const json::Object blank = run_look(json::Object{{"text", json::Value("")}}, style);
  json::Array kept;
  for (const json::Value& run : runs->as_array()) {
    if (run.is_object() && draws_nothing(text_of(run.as_object())) && same(run_look(run.as_object(), style), blank)) continue;
    kept.push_back(run);
  }
  if (kept.empty()) {
    element.erase("runs");
  } else {
    element.insert_or_assign("runs", json::Value(std::move(kept)));
  }
}

// The look of each drawn character of a text element or shape.
std::vector<json::Object> character_looks(const json::Object& element) {
  const json::Object& style = style_of(element);
  std::vector<const json::Object*> runs;
  if (const json::Array* items = at(element, "runs").if_array()) {
    for (const json::Value& run : *items) {
      if (const json::Object* fields = run.if_object()) runs.push_back(fields);
    }
  }
  const json::Object text_only{{"text", json::Value(text_of(element))}};
  if (runs.empty()) runs.push_back(&text_only);
  std::vector<json::Object> out;
  for (const json::Object* run : runs) {
    const json::Object look = run_look(*run, style);
    const std::string& text = text_of(*run);
    for (size_t pos = 0; pos < text.size();) {
      const char32_t c = utf8::decode_at(text, pos);
      if (not_drawn(c)) continue;
      json::Object mine = look;
      if (!is_east_asian(c)) mine.erase("eastAsianFont");
      if (!is_complex_script(c)) mine.erase("complexFont");
      out.push_back(std::move(mine));
    }
  }
  return out;
}

void per_character_elements(json::Value& elements) {
  json::Array* items = elements.if_array();
  if (items == nullptr) return;
  for (json::Value& item : *items) {
    json::Object* e = item.if_object();
    if (e == nullptr) continue;
    if (json::Value* inner = e->find("elements")) per_character_elements(*inner);
    json::Object* style = e->find("style") != nullptr ? e->find("style")->if_object() : nullptr;
    if (!e->contains("runs") && style == nullptr) continue;
    // Capitals stated off are none.
    if (style != nullptr && at(*style, "caps") == json::Value(false)) style->erase("caps");
    // A text box's colour linked to the text colour tx1 is the colour it inherits.
    if (style != nullptr && at(*e, "placeholder").is_null() && plain_tx1(at(*style, "colorTheme"))) {
      style->erase("colorTheme");
    }
    const std::vector<json::Object> chars = character_looks(*e);
    if (chars.empty()) {
      without_undrawn_runs(*e);
      style = e->find("style") != nullptr ? e->find("style")->if_object() : nullptr;
      if (style != nullptr) {
        for (std::string_view key : {"bold", "italic"}) {
          if (at(*style, key) == json::Value(false)) style->erase(key);
        }
      }
      continue;
    }
    std::set<std::string> keys;
    for (const json::Object& look : chars) {
      for (const auto& [key, value] : look) keys.insert(key);
    }
    // Runs of a shape (it has no style) whose characters all show what no run
    // states (a flag stated off draws as one left out) say no more than its
    // text.
    if (keys.empty() && style == nullptr) {
      e->erase("runs");
      continue;
    }
    json::Object looks;
    for (const std::string& key : keys) {
      json::Array ranges;
      for (size_t i = 0; i < chars.size(); ++i) {
        const json::Value& value = at(chars[i], key);
        if (!ranges.empty() && same(ranges.back().as_array()[2], value)) {
          ranges.back().as_array()[1] = json::Value(static_cast<uint64_t>(i + 1));
        } else {
          ranges.push_back(json::Value(json::Array{json::Value(static_cast<uint64_t>(i)),
                                                   json::Value(static_cast<uint64_t>(i + 1)), value}));
        }
      }
      looks.insert_or_assign(key, json::Value(std::move(ranges)));
    }
    e->erase("runs");
    // Taking the runs out moved the members after them.
    style = e->find("style") != nullptr ? e->find("style")->if_object() : nullptr;
    if (style != nullptr) {
      for (std::string_view key : {"fontSize", "fontFamily", "bold", "italic", "color", "colorTheme", "caps"}) {
        style->erase(key);
      }
    }
    e->insert_or_assign("looks", json::Value(std::move(looks)));
  }
}

json::Array* array_member(json::Value& deck, std::string_view key) {
  json::Value* value = deck.is_object() ? deck.as_object().find(key) : nullptr;
  return value != nullptr ? value->if_array() : nullptr;
}

void per_character(json::Value& deck) {
  for (std::string_view list : {"slides", "layouts", "masters"}) {
    json::Array* owners = array_member(deck, list);
    if (owners == nullptr) continue;
    for (json::Value& owner : *owners) {
      if (json::Object* fields = owner.if_object()) {
        if (json::Value* elements = fields->find("elements")) per_character_elements(*elements);
      }
    }
  }
}

// ---- the sweep's other forms ------------------------------------------------

// The records of a list by id, the last of an id winning.
std::map<std::string, const json::Value*> by_id(const json::Value& deck, std::string_view list) {
  std::map<std::string, const json::Value*> out;
  if (const json::Array* items = at(deck, list).if_array()) {
    for (const json::Value& item : *items) {
      if (item.is_object()) out[json::to_compact(at(item, "id"))] = &item;
    }
  }
  return out;
}

// A slide's colour map that equals the one its layout puts in force is the
// same look as none.
void inherited_maps_form(json::Value& deck) {
  // Only the slides change: the layouts and masters are looked at where they stand.
  json::Array* slides = array_member(deck, "slides");
  if (slides == nullptr) return;
  const json::Value& fixed = deck;
  const auto masters = by_id(fixed, "masters");
  const auto layouts = by_id(fixed, "layouts");
  for (json::Value& slide : *slides) {
    json::Object* fields = slide.if_object();
    if (fields == nullptr) continue;
    auto layout_at = layouts.find(json::to_compact(at(slide, "layoutId")));
    const json::Value& layout = layout_at != layouts.end() ? *layout_at->second : kNull;
    const json::Value* in_force = &at(layout, "colorMap");
    if (!truthy(*in_force)) {
      auto master = masters.find(json::to_compact(at(layout, "masterId")));
      in_force = master != masters.end() ? &at(*master->second, "colorMap") : &kNull;
    }
    if (!at(slide, "colorMap").is_null() && same(at(slide, "colorMap"), *in_force)) fields->erase("colorMap");
  }
}

// A variant of a built-in design is the session's own record.
void variant_form(json::Value& shown, json::Value& read) {
  const json::Value& theme = at(shown, "theme");
  if (!theme.is_object() || at(theme, "variant").is_null() || same(at(theme, "variant"), json::Value(1))) return;
  std::set<std::string> derived;
  if (const json::Array* masters = at(shown, "masters").if_array()) {
    for (const json::Value& master : *masters) {
      if (master.is_object() && at(master, "colorMap").is_null()) derived.insert(json::to_compact(at(master, "id")));
    }
  }
  for (json::Value* deck : {&shown, &read}) {
    if (json::Value* t = deck->is_object() ? deck->as_object().find("theme") : nullptr; t && t->is_object()) {
      t->as_object().erase("variant");
    }
  }
  if (json::Array* masters = array_member(read, "masters")) {
    for (json::Value& master : *masters) {
      if (master.is_object() && derived.contains(json::to_compact(at(master, "id")))) {
        master.as_object().erase("colorMap");
      }
    }
  }
}

// Whether saves are checked at all (not while a design's formats are made
// here), and how many ReadBackChecksOff live.
bool g_checks_on = true;
int g_read_back_off = 0;

// The format scheme that a deck the program makes of the built-in design (in
// its variant) reads back with once saved; null where none is made.
const json::Value& design_formats(const json::Value& theme) {
  static std::map<std::pair<std::string, std::string>, json::Value> made;
  const json::Value& variant = at(theme, "variant");
  const std::pair<std::string, std::string> key{json::to_compact(at(theme, "id")),
                                                variant.is_null() ? "1" : json::to_compact(variant)};
  if (auto found = made.find(key); found != made.end()) return found->second;
  json::Value formats;
  document::CoreDocument document = document::empty_document(
      [](std::string_view) { return std::optional<document::OperationFlags>(document::OperationFlags{true, false}); });
  const bool new_deck = document::apply_request(document, "deck_new",
                                                json::Value(json::Object{{"themeId", at(theme, "id")}}))
                            .ok();
  const bool varied = key.second == "1" ||
                      document::apply_request(document, "theme_variant_apply",
                                              json::Value(json::Object{{"variant", variant}}))
                          .ok();
  if (new_deck && varied && document.deck) {
    // The deck made here is no save of the test's to check.
    const bool on = std::exchange(g_checks_on, false);
    auto saved = pptx::save_new_deck(*document.deck, {}, {});
    g_checks_on = on;
    if (saved.ok()) {
      auto read = pptx::read_deck(saved->bytes, "design");
      if (read.ok()) formats = at(at(model::serialize_deck(read->deck), "theme"), "formats");
    }
  }
  return made.emplace(key, std::move(formats)).first->second;
}

// A built-in design's format scheme is the session's own record, which the
// design gives; the scheme a file written for the design reads back with is
// the design's.
void design_formats_form(const json::Value& shown, json::Value& read) {
  const json::Value& a = at(shown, "theme");
  json::Value* b = read.is_object() ? read.as_object().find("theme") : nullptr;
  if (!a.is_object() || b == nullptr || !b->is_object() || a.as_object().contains("formats") ||
      !b->as_object().contains("formats")) {
    return;
  }
  if (same(at(*b, "formats"), design_formats(a))) b->as_object().erase("formats");
}

std::string id_text(const json::Value& record) {
  const json::Value& id = at(record, "id");
  if (id.is_string()) return id.as_string();
  return id.is_null() ? (record.get("id") != nullptr ? "None" : "") : json::to_compact(id);
}

// The deck without the slides, layouts and masters a declared loss names
// ("presentation": the deck-level keys).
json::Value without_places(const json::Value& deck, const std::set<std::string>& places) {
  const auto named = [&](const json::Value& record) {
    const std::string id = id_text(record);
    return std::any_of(places.begin(), places.end(), [&](const std::string& p) {
      std::string slide_form = "slide";
      if (!p.empty()) {
        slide_form += static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
        slide_form += p.substr(1);
      }
      return id == p || id == slide_form;
    });
  };
  json::Object out;
  if (!deck.is_object()) return json::Value(std::move(out));
  const bool deck_level = places.contains("presentation");
  for (const auto& [key, value] : deck.as_object()) {
    const bool list = key == "slides" || key == "layouts" || key == "masters";
    if (deck_level && !list) continue;
    if (list && value.is_array()) {
      json::Array kept;
      for (const json::Value& record : value.as_array()) {
        if (!named(record)) kept.push_back(record);
      }
      out.insert_or_assign(key, json::Value(std::move(kept)));
    } else {
      out.insert_or_assign(key, value);
    }
  }
  return json::Value(std::move(out));
}

// Layouts a save declares it kept under other ids: as many of the reopened
// deck's layouts that the session does not have are those, and a slide on a
// declared layout may read back on another id. `full` is the session's deck
// before the declared places went.
std::pair<json::Value, json::Value> layouts_saved_apart(const json::Value& full, json::Value a, json::Value b,
                                                        const std::set<std::string>& places) {
  std::set<std::string> renamed;
  if (const json::Array* layouts = at(full, "layouts").if_array()) {
    for (const json::Value& layout : *layouts) {
      if (layout.is_object() && places.contains(id_text(layout))) renamed.insert(id_text(layout));
    }
  }
  if (renamed.empty()) return {std::move(a), std::move(b)};
  std::set<std::string> kept;
  if (const json::Array* layouts = at(a, "layouts").if_array()) {
    for (const json::Value& layout : *layouts) {
      if (layout.is_object()) kept.insert(id_text(layout));
    }
  }
  if (json::Array* layouts = array_member(b, "layouts")) {
    size_t extra = 0;
    for (const json::Value& layout : *layouts) extra += layout.is_object() && !kept.contains(id_text(layout));
    if (extra <= renamed.size()) {
      std::erase_if(*layouts, [&](const json::Value& l) { return l.is_object() && !kept.contains(id_text(l)); });
    }
  }
  std::set<std::string> moved;
  if (const json::Array* slides = at(full, "slides").if_array()) {
    for (const json::Value& slide : *slides) {
      const json::Value& layout = at(slide, "layoutId");
      if (slide.is_object() && layout.is_string() && renamed.contains(layout.as_string())) moved.insert(id_text(slide));
    }
  }
  for (json::Value* deck : {&a, &b}) {
    if (json::Array* slides = array_member(*deck, "slides")) {
      for (json::Value& slide : *slides) {
        if (slide.is_object() && moved.contains(id_text(slide))) slide.as_object().erase("layoutId");
      }
    }
  }
  return {std::move(a), std::move(b)};
}

// Every difference between two values, as "place: first | second"; lists by
// position. `path` is the place of the two values, restored on return.
void differences(const json::Value& a, const json::Value& b, std::string& path, std::vector<std::string>& out,
                 size_t limit = 40) {
  if (out.size() >= limit) return;
  const auto put = [&](std::string_view more, const std::string& x, const std::string& y) {
    out.push_back(path + std::string(more) + ": " + x + " | " + y);
  };
  const size_t length = path.size();
  if (a.kind() != b.kind() && !(a.is_number() && b.is_number())) {
    put("", json::to_compact(a), json::to_compact(b));
  } else if (const json::Object* x = a.if_object()) {
    const json::Object& y = b.as_object();
    std::set<std::string_view> keys;
    for (const auto& [key, value] : *x) keys.insert(key);
    for (const auto& [key, value] : y) keys.insert(key);
    for (std::string_view key : keys) {
      const json::Value* first = x->find(key);
      const json::Value* second = y.find(key);
      if (first == nullptr || second == nullptr) {
        put("." + std::string(key), first ? json::to_compact(*first) : "<absent>",
            second ? json::to_compact(*second) : "<absent>");
      } else {
        path.append(".").append(key);
        differences(*first, *second, path, out, limit);
        path.resize(length);
      }
    }
  } else if (const json::Array* x = a.if_array()) {
    const json::Array& y = b.as_array();
    if (x->size() != y.size()) {
      const auto ids = [](const json::Array& items) {
        std::string text;
        for (size_t i = 0; i < items.size() && i < 12; ++i) text += (i ? " " : "") + id_text(items[i]);
        return text;
      };
      put(".length", std::to_string(x->size()) + " [" + ids(*x) + "]", std::to_string(y.size()) + " [" + ids(y) + "]");
    } else {
      for (size_t i = 0; i < x->size(); ++i) {
        const json::Value& id = at((*x)[i], "id");
        path.append("[").append(id.is_string() ? id.as_string() : std::to_string(i)).append("]");
        differences((*x)[i], y[i], path, out, limit);
        path.resize(length);
      }
    }
  } else if (!same(a, b)) {
    put("", json::to_compact(a), json::to_compact(b));
  }
}

std::vector<std::string> differences(const json::Value& a, const json::Value& b) {
  std::vector<std::string> out;
  std::string path;
  differences(a, b, path, out);
  return out;
}

json::Value compared_form(json::Value deck) {
  strip(deck);
  json::Value out = cli::roundtrip::normal_form(std::move(deck));
  per_character(out);
  inherited_maps_form(out);
  return out;
}

}  // namespace

std::vector<std::string> read_back_differences(json::Value shown, json::Value read_back,
                                               const std::vector<pptx::LoadNote>& unsaved) {
  json::Value a = compared_form(std::move(shown));
  json::Value b = compared_form(std::move(read_back));
  design_formats_form(a, b);
  variant_form(a, b);
  std::vector<std::string> found = differences(a, b);
  if (found.empty() || unsaved.empty()) return found;
  std::set<std::string> places;
  for (const pptx::LoadNote& note : unsaved) places.insert(note.location);
  auto [rest_a, rest_b] = layouts_saved_apart(a, without_places(a, places), without_places(b, places), places);
  return differences(rest_a, rest_b);
}

void check_saved_package(const pptx::VerifiedSave& save) {
  if (!g_checks_on) return;
  for (const std::string& fault : new_package_faults(save.source, save.saved)) {
    ADD_FAILURE() << "the saved package: " << fault;
  }
  // The save's account of the parts it changed, which it tells from the
  // steps it made, is the one the packages give.
  const std::vector<std::string> changed = pptx::changed_parts(save.source, save.saved);
  if (save.outcome.touched != changed) {
    std::string text;
    for (const std::string& name : save.outcome.touched) text += " " + name;
    text += " |";
    for (const std::string& name : changed) text += " " + name;
    ADD_FAILURE() << "the save tells other parts changed than the packages show (told | shown):" << text;
  }
}

void check_save(const pptx::VerifiedSave& save) {
  if (!g_checks_on) return;
  check_saved_package(save);
  if (g_read_back_off > 0) return;
  // The deck as the session shows it, with the built-in table styles the
  // save gives the package.
  const std::vector<std::string> found =
      read_back_differences(document::deck_shown_value(save.deck, save.tables_as_read),
                            model::serialize_deck(save.read_back.deck), save.outcome.unsaved);
  if (found.empty()) return;
  std::string text;
  for (size_t i = 0; i < found.size() && i < 12; ++i) text += "\n  " + found[i];
  ADD_FAILURE() << "the saved deck reads back otherwise than it was saved (shown | read back):" << text;
}

namespace {

// The bytes of a regular file that can hold a package; none for anything
// else (a device, a pipe the run has read already, a folder).
std::optional<std::string> package_file_bytes(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > opc::MAX_PACKAGE_FILE_BYTES) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The package of a line's "data" (of its "params" too): what a deck_open
// sends and a deck_save answers; none where the line holds no package.
std::optional<opc::Package> package_of_line(std::string_view line) {
  if (line.find("\"data\"") == std::string_view::npos) return std::nullopt;
  auto value = json::parse(line);
  if (!value.ok() || !value.value().is_object()) return std::nullopt;
  const json::Value* data = value.value().get("data");
  if (data == nullptr || !data->is_string()) {
    const json::Value* params = value.value().get("params");
    data = params != nullptr ? params->get("data") : nullptr;
  }
  if (data == nullptr || !data->is_string() || !data->as_string().starts_with("UEsD")) return std::nullopt;
  auto bytes = base64::decode(data->as_string());
  if (!bytes.ok()) return std::nullopt;
  auto package = opc::open_package(bytes.value());
  if (!package.ok()) return std::nullopt;
  return std::move(package).value();
}

std::vector<opc::Package> packages_of_lines(std::string_view text) {
  std::vector<opc::Package> packages;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    if (auto package = package_of_line(text.substr(0, end))) packages.push_back(std::move(*package));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return packages;
}

}  // namespace

void check_program_saves(const std::vector<std::string>& args, const std::string& input, const ProgramRun& run) {
  if (!g_checks_on) return;
  std::vector<opc::Package> sources = packages_of_lines(input);
  std::vector<opc::Package> saved = packages_of_lines(run.out);
  const auto add_file = [](std::vector<opc::Package>& to, const std::string& path) {
    const std::optional<std::string> bytes = package_file_bytes(path);
    if (!bytes) return;
    auto package = opc::open_package(*bytes);
    if (package.ok()) to.push_back(std::move(package).value());
  };
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--open") add_file(sources, args[i + 1]);
  }
  if (args.size() >= 3 && args[0] == "save") {
    add_file(sources, args[1]);
    if (run.exit_code == 0) add_file(saved, args[2]);
  }
  for (const opc::Package& package : saved) {
    std::vector<std::string> faults = package_faults(package);
    for (const opc::Package& source : sources) {
      const std::vector<std::string> made = new_package_faults(source, package);
      std::erase_if(faults, [&made](const std::string& fault) {
        return std::find(made.begin(), made.end(), fault) == made.end();
      });
    }
    for (const std::string& fault : faults) ADD_FAILURE() << "a package the program saved: " << fault;
  }
}

ReadBackChecksOff::ReadBackChecksOff() { ++g_read_back_off; }
ReadBackChecksOff::~ReadBackChecksOff() { --g_read_back_off; }

}  // namespace slides::testing
