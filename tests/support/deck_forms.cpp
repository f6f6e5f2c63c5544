#include "support/deck_forms.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>


namespace slides::cli::roundtrip {
namespace {

// The lists whose records a reopened deck numbers afresh: their ids are not
// compared.
constexpr std::array<std::string_view, 6> kMadeUpIdLists = {"sections", "comments", "replies",
                                                            "shapes",   "animations", "captions"};

// A run's look key and the text style's key for the same look.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kRunStyleLooks = {
    {{"size", "fontSize"}, {"font", "fontFamily"}, {"bold", "bold"}, {"italic", "italic"}}};

const json::Value kNull;

// The member, or null when missing (a null member counts as missing too).
const json::Value& member(const json::Object& object, std::string_view key) {
  const json::Value* value = object.find(key);
  return value != nullptr ? *value : kNull;
}

bool made_up_list(std::string_view key) {
  return std::find(kMadeUpIdLists.begin(), kMadeUpIdLists.end(), key) != kMadeUpIdLists.end();
}

// Drops "id" from every record held under one of the made-up id lists, at any
// depth; `key` is the member name the value is held under.
void drop_made_up_ids(json::Value& value, std::string_view key) {
  if (json::Object* object = value.if_object()) {
    if (made_up_list(key)) object->erase("id");
    for (auto& [k, v] : *object) drop_made_up_ids(v, k);
  } else if (json::Array* items = value.if_array()) {
    for (json::Value& item : *items) drop_made_up_ids(item, key);
  }
}

// "Chart 4", "Diagram 12", "Equation 3": the name a writer gives a frame.
bool default_frame_name(const std::string& title) {
  for (std::string_view word : {"Chart ", "Diagram ", "Equation "}) {
    if (!title.starts_with(word) || title.size() == word.size()) continue;
    return std::all_of(title.begin() + static_cast<std::ptrdiff_t>(word.size()), title.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  }
  return false;
}

// Numbers compare by value (12 is 12.0), as the snapshot may write either.
bool same_value(const json::Value& a, const json::Value& b) {
  if (a.is_number() && b.is_number()) return a.to_f64() == b.to_f64();
  return a == b;
}

// The look a run shows for one key: its own, else the style's.
const json::Value& run_look(const json::Object& run, const json::Object& style, std::string_view run_key,
                            std::string_view style_key) {
  const json::Value& own = member(run, run_key);
  return own.is_null() ? member(style, style_key) : own;
}

// A run's colour with the theme colour it follows, the style's when the run has none.
std::pair<json::Value, json::Value> run_colour(const json::Object& run, const json::Object& style) {
  const json::Object& from = member(run, "color").is_null() ? style : run;
  return {member(from, "color"), member(from, "colorTheme")};
}

// A look that every run shows sits in the style; a run states only what
// differs from the style; a line break carries the look of the run before
// it; neighbouring runs with one look are one run.
void normal_text_looks(json::Object& element) {
  json::Object& style = element["style"].as_object();
  std::vector<json::Object> runs;
  if (const json::Array* items = member(element, "runs").if_array()) {
    for (const json::Value& item : *items) {
      if (const json::Object* run = item.if_object()) runs.push_back(*run);
    }
  }
  // A paragraph mark's own look does not show.
  for (size_t i = 1; i < runs.size(); ++i) {
    json::Object& run = runs[i];
    const json::Value* text = run.find("text");
    if (text == nullptr || !(*text == json::Value("\n")) || run.contains("field")) continue;
    json::Object look{{"text", *text}};
    for (const auto& [k, v] : runs[i - 1]) {
      if (k != "text" && k != "field" && k != "link") look.insert_or_assign(k, v);
    }
    run = std::move(look);
  }
  if (!runs.empty()) {
    for (const auto& looks : kRunStyleLooks) {
      const auto run_key = looks.first;
      const auto style_key = looks.second;
      const json::Value first = run_look(runs.front(), style, run_key, style_key);
      const bool shared = std::all_of(runs.begin(), runs.end(), [&](const json::Object& run) {
        return run_look(run, style, run_key, style_key) == first;
      });
      if (shared) {
        if (!first.is_null()) style.insert_or_assign(std::string(style_key), first);
        for (json::Object& run : runs) run.erase(run_key);
        continue;
      }
      for (json::Object& run : runs) {
        const json::Value& own = member(run, run_key);
        if (!own.is_null() && same_value(own, member(style, style_key))) run.erase(run_key);
      }
    }
    const auto first_colour = run_colour(runs.front(), style);
    const bool one_colour = std::all_of(runs.begin(), runs.end(),
                                        [&](const json::Object& run) { return run_colour(run, style) == first_colour; });
    if (one_colour) {
      if (!first_colour.first.is_null()) {
        style.insert_or_assign("color", first_colour.first);
        if (!first_colour.second.is_null()) {
          style.insert_or_assign("colorTheme", first_colour.second);
        } else {
          style.erase("colorTheme");
        }
      }
      for (json::Object& run : runs) {
        run.erase("color");
        run.erase("colorTheme");
      }
    } else {
      const std::pair<json::Value, json::Value> style_colour{member(style, "color"), member(style, "colorTheme")};
      for (json::Object& run : runs) {
        if (!member(run, "color").is_null() && run_colour(run, style) == style_colour) {
          run.erase("color");
          run.erase("colorTheme");
        }
      }
    }
  }
  const auto look_only = [](json::Object run) {
    run.erase("text");
    return run;
  };
  std::vector<json::Object> merged;
  for (json::Object& run : runs) {
    if (!merged.empty() && !run.contains("field") && !merged.back().contains("field") &&
        look_only(run) == look_only(merged.back())) {
      const json::Value& more = member(run, "text");
      json::Value& text = merged.back()["text"];
      text = json::Value((text.is_string() ? text.as_string() : std::string()) +
                         (more.is_string() ? more.as_string() : std::string()));
    } else {
      merged.push_back(std::move(run));
    }
  }
  const bool plain = std::all_of(merged.begin(), merged.end(), [](const json::Object& run) {
    return std::all_of(run.begin(), run.end(), [](const json::Object::Member& m) { return m.first == "text"; });
  });
  if (plain) {
    // Plain runs say no more than the element's text.
    element.erase("runs");
    return;
  }
  json::Array out;
  for (json::Object& run : merged) out.push_back(json::Value(std::move(run)));
  element.insert_or_assign("runs", json::Value(std::move(out)));
}

// Elements, and the elements of groups inside them, depth first.
void for_each_element(json::Value& elements, void (*visit)(json::Object&)) {
  json::Array* items = elements.if_array();
  if (items == nullptr) return;
  for (json::Value& item : *items) {
    json::Object* element = item.if_object();
    if (element == nullptr) continue;
    visit(*element);
    if (json::Value* inner = element->find("elements")) for_each_element(*inner, visit);
  }
}

json::Array* array_member(json::Object& object, std::string_view key) {
  json::Value* value = object.find(key);
  return value != nullptr ? value->if_array() : nullptr;
}

// An outline without a colour draws nothing: it equals no outline.
void drop_colourless_outline(json::Value* look) {
  json::Object* fields = look != nullptr ? look->if_object() : nullptr;
  const json::Value* outline = fields != nullptr ? fields->find("outline") : nullptr;
  if (outline != nullptr && outline->is_object() && member(outline->as_object(), "color").is_null()) {
    fields->erase("outline");
  }
}

// The index a file may state for a placeholder without one, which reads back as 0.
constexpr uint64_t kNoIndex = 4294967295;

void normal_element(json::Object& element) {
  if (const json::Value* idx = element.find("placeholderIdx"); idx && idx->to_u64() == kNoIndex) {
    element.insert_or_assign("placeholderIdx", json::Value(0));
  }
  if (const json::Value* title = element.find("title"); title && title->is_string() && default_frame_name(title->as_string())) {
    element.erase("title");
  }
  drop_colourless_outline(element.find("style"));
  if (json::Array* runs = array_member(element, "runs")) {
    for (json::Value& run : *runs) drop_colourless_outline(&run);
  }
  const json::Value* style = element.find("style");
  if (style != nullptr && style->is_object() && element.contains("runs")) normal_text_looks(element);
  // A resolved style's flag left out is off.
  if (json::Value* look = element.find("style"); look != nullptr && look->is_object()) {
    for (std::string_view flag : {"bold", "italic"}) {
      if (member(look->as_object(), flag) == json::Value(false)) look->as_object().erase(flag);
    }
  }
}

// Animations in play order per sequence: the click sequence first, then each
// trigger's, each in its own order.
void by_sequence(json::Array& animations) {
  const auto key = [](const json::Value& animation) {
    const json::Value* by = animation.get("triggeredBy");
    const bool triggered = by != nullptr && !by->is_null();
    return std::make_pair(triggered, by != nullptr && by->is_string() ? by->as_string() : std::string());
  };
  std::stable_sort(animations.begin(), animations.end(),
                   [&](const json::Value& a, const json::Value& b) { return key(a) < key(b); });
}

}  // namespace

json::Value normal_form(json::Value deck) {
  json::Value out = deck.is_object() ? std::move(deck) : json::Value(json::Object{});
  json::Object& d = out.as_object();
  for (std::string_view key : {"rev", "slideRevisions", "id"}) d.erase(key);
  drop_made_up_ids(out, "");
  if (json::Array* layouts = array_member(d, "layouts")) {
    for (json::Value& layout : *layouts) {
      json::Object* fields = layout.if_object();
      if (fields == nullptr) continue;
      if (const json::Value* name = fields->find("name"); name && *name == json::Value("")) {
        fields->insert_or_assign("name", member(*fields, "id"));
      }
    }
  }
  // Scheme ids: the catalogue's, the part's or none; the contents are compared.
  const auto without_scheme_ids = [](json::Value& theme) {
    if (!theme.is_object()) return;
    theme.as_object().erase("colorsId");
    theme.as_object().erase("fontsId");
  };
  if (json::Value* theme = d.find("theme")) without_scheme_ids(*theme);
  if (json::Array* themes = array_member(d, "masterThemes")) {
    for (json::Value& theme : *themes) without_scheme_ids(theme);
  }
  for (std::string_view list : {"layouts", "masters"}) {
    json::Array* owners = array_member(d, list);
    if (owners == nullptr) continue;
    for (json::Value& owner : *owners) {
      // A cleared size or alignment reads back as the inherited one.
      json::Array* placeholders = owner.if_object() ? array_member(owner.as_object(), "placeholders") : nullptr;
      if (placeholders == nullptr) continue;
      for (json::Value& placeholder : *placeholders) {
        if (json::Object* fields = placeholder.if_object()) {
          fields->erase("fontSize");
          fields->erase("align");
        }
      }
    }
  }
  for (std::string_view list : {"slides", "layouts", "masters"}) {
    json::Array* owners = array_member(d, list);
    if (owners == nullptr) continue;
    for (json::Value& owner : *owners) {
      json::Object* fields = owner.if_object();
      if (fields == nullptr) continue;
      if (json::Array* animations = array_member(*fields, "animations")) by_sequence(*animations);
      if (json::Value* elements = fields->find("elements")) for_each_element(*elements, normal_element);
    }
  }
  return out;
}

}  // namespace slides::cli::roundtrip
