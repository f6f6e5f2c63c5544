/*
 * Carries out the edits of layouts, of a master's preserve flag and of placeholders. A handler
 * checks its params against the open deck and returns an error before anything is committed. It
 * then copies the deck's whole layout or master list, changes the copy and hands it to
 * commit_layouts_edit, with std::nullopt standing for the list that stays as it is. The answer
 * carries the revision after the edit, and handlers that report lists open the deck again, so that
 * these show the committed state. Renaming, the preserve flag and the placeholder update skip the
 * commit when nothing changes.
 */
#include "document/layout_ops.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/format.h"
#include "base/json/write.h"
#include "document/element_snapshot.h"
#include "document/history.h"
#include "document/binding.h"
#include "document/layout_commit.h"
#include "document/number_params.h"
#include "document/param_checks.h"
#include "document/record_reads.h"
#include "model/deck_lookups.h"
#include "model/element_owner.h"
#include "document/shared.h"
#include "model/json_write.h"
#include "pptx/read/text_style.h"

namespace slides::document {

namespace {

using model::PlaceholderKind;

// Serves only as the wording of kind_param's error. What is accepted is decided by
// placeholder_kind_from_value, so the two have to be kept in step by hand.
constexpr std::string_view kKindList = "title, subtitle, body, date, footer, number";

std::string kind_text(PlaceholderKind kind) { return std::string(describe(model::Tag<PlaceholderKind>{}).name_of(kind)); }

// The ids come in deck order. Handlers pass a deck opened after the commit, so the caller sees
// where an inserted layout landed or that a removed one is gone.
json::Value layout_ids_value(const model::Deck& deck) {
  json::Array ids;
  ids.reserve(deck.layouts.size());
  for (const model::Layout& layout : deck.layouts) ids.emplace_back(layout.id);
  return json::Value(std::move(ids));
}

// Gives a position rather than a pointer, because a position can still be used on the copied list
// and on the deck opened after a commit, as long as the edit leaves the order before it alone.
std::optional<size_t> layout_index(const model::Deck& deck, std::string_view id) {
  for (size_t i = 0; i < deck.layouts.size(); ++i) {
    if (deck.layouts[i].id == id) return i;
  }
  return std::nullopt;
}

DocumentError no_layout(std::string_view id) { return document_error("layout-not-found", fill("no layout {}", id)); }

DocResult<PlaceholderKind> kind_param(const json::Value* value) {
  if (auto kind = placeholder_kind_from_value(value)) return *kind;
  return err(document_error("invalid-params", fill("kind must be one of {}", kKindList)));
}

// Sets only the idx and the kind. The frame and the text look stay at their defaults until the
// caller fills them in.
model::Placeholder bare_placeholder(uint32_t idx, PlaceholderKind kind) {
  model::Placeholder placeholder;
  placeholder.idx = idx;
  placeholder.kind = kind;
  return placeholder;
}

// The answer of an edit: the revision after it and the keys given.
json::Object answer_with(uint64_t rev, std::initializer_list<std::pair<std::string_view, json::Value>> keys) {
  json::Object answer;
  // The elements of an initializer_list are const, so each value is copied into the answer. If a
  // key were given twice, the later value would win.
  for (const auto& [key, value] : keys) answer.insert_or_assign(std::string(key), value);
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// The name of a copy: k, "_" and the base name, where the base drops a leading
// run of digits and "_" and k counts the layouts already named after that base.
std::string copy_name(const model::Deck& deck, const std::string& name) {
  // Finds the "_" that ends a leading number: 1 for "3_Title", none for "Title", for "_Title"
  // (nothing before the "_") and for "Title_2" (the part before it is not all digits).
  auto digits_then_underscore = [](std::string_view text) -> std::optional<size_t> {
    const size_t cut = text.find('_');
    if (cut == std::string_view::npos || cut == 0) return std::nullopt;
    const bool digits = std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(cut),
                                    [](char c) { return c >= '0' && c <= '9'; });
    return digits ? std::optional<size_t>(cut) : std::nullopt;
  };
  std::string base = name;
  // Only one number is dropped, so "1_2_Title" has the base "2_Title".
  if (auto cut = digits_then_underscore(name)) base = name.substr(*cut + 1);
  uint64_t count = 0;
  for (const model::Layout& layout : deck.layouts) {
    auto cut = digits_then_underscore(layout.name);
    // A layout that bears the plain base name is not counted. With "Title" and "1_Title" in the
    // deck, copying either one finds a count of 1 and gives "2_Title".
    if (cut && std::string_view(layout.name).substr(*cut + 1) == base) ++count;
  }
  return fill("{}_{}", count + 1, base);
}

}  // namespace

// Adds a layout behind the one named by after, or at the end when none is named. The neighbour it
// lands behind also lends it its master, so a layout put after one of the second master joins that
// master.
DocResult<json::Object> handle_layout_insert(CoreDocument& document, const LayoutInsertParams& params) {
  const json::Value* name = given(params.name);
  if (name != nullptr && !name->is_string()) return err(document_error("invalid-params", "name must be a string"));
  const model::Deck& deck = open_deck(document);
  size_t position = deck.layouts.size();
  const model::Layout* anchor = deck.layouts.empty() ? nullptr : &deck.layouts.back();
  if (const json::Value* after = given(params.after)) {
    auto index = layout_index(deck, value_as_text(after));
    if (!index) return err(no_layout(value_as_text(after)));
    // The new layout goes right behind its anchor: after the layout at index 1 of four it gets
    // position 2, and the two later ones move up by one.
    position = *index + 1;
    anchor = &deck.layouts[*index];
  }
  model::Layout layout;
  layout.name = name != nullptr ? name->as_string() : "Custom Layout";
  if (anchor != nullptr) layout.masterId = anchor->masterId;
  else if (!deck.masters.empty()) layout.masterId = deck.masters.front().id;
  // Asked for after the checks of name and after, so a request refused by them never draws an id.
  auto id = take_next_id(document, "layout");
  if (!id.ok()) return err(std::move(id).error());
  layout.id = std::move(id).value();
  // A new layout starts with a title and the date, footer and number placeholders. Their idx
  // values are distinct, which lets a placeholder be told apart by idx within the layout.
  layout.placeholders = {bare_placeholder(0, PlaceholderKind::Title), bare_placeholder(10, PlaceholderKind::Date),
                         bare_placeholder(11, PlaceholderKind::Footer), bare_placeholder(12, PlaceholderKind::Number)};
  // The placeholders show their master's text look, as the layout reads back once saved.
  if (const model::Master* master = model::master_of_layout(deck, layout)) {
    for (model::Placeholder& placeholder : layout.placeholders) fill_master_text_look(placeholder, *master);
  }
  std::vector<model::Layout> layouts = deck.layouts;
  layouts.insert(layouts.begin() + static_cast<std::ptrdiff_t>(position), layout);
  const uint64_t rev = commit_layouts_edit(document, std::move(layouts), std::nullopt);
  return answer_with(rev, {{"layout", model::to_json(layout)}, {"layoutIds", layout_ids_value(open_deck(document))}});
}

// Removes a layout only when its master keeps at least one other and no slide refers to it. The
// two refusals have their own error codes, and the last-layout check comes first, so it is the one
// reported when both apply.
DocResult<json::Object> handle_layout_remove(CoreDocument& document, const LayoutIdParams& params) {
  const std::string id = value_as_text(given(params.layoutId));
  const model::Deck& deck = open_deck(document);
  auto index = layout_index(deck, id);
  if (!index) return err(no_layout(id));
  const std::string& master = deck.layouts[*index].masterId;
  // The count includes the layout itself, so 1 means that the master has no other.
  const auto siblings = std::count_if(deck.layouts.begin(), deck.layouts.end(),
                                      [&](const model::Layout& l) { return l.masterId == master; });
  if (siblings == 1) {
    return err(document_error("last-layout", fill("layout {} is the last one of master {}", id, master)));
  }
  if (std::any_of(deck.slides.begin(), deck.slides.end(), [&](const model::Slide& s) { return s.layoutId == id; })) {
    return err(document_error("layout-in-use", fill("slides use layout {}", id)));
  }
  std::vector<model::Layout> layouts;
  // Filtering into a new list keeps the order of the layouts that remain.
  std::copy_if(deck.layouts.begin(), deck.layouts.end(), std::back_inserter(layouts),
               [&](const model::Layout& l) { return l.id != id; });
  const uint64_t rev = commit_layouts_edit(document, std::move(layouts), std::nullopt);
  return answer_with(rev, {{"layoutIds", layout_ids_value(open_deck(document))}});
}

// Changes a layout's name. Names are not compared with those of other layouts, since layouts are
// found by id.
DocResult<json::Object> handle_layout_rename(CoreDocument& document, const LayoutRenameParams& params) {
  const json::Value* name = given(params.name);
  if (name == nullptr || !name->is_string()) return err(document_error("invalid-params", "name must be a string"));
  const std::string id = value_as_text(given(params.layoutId));
  const model::Deck& deck = open_deck(document);
  auto index = layout_index(deck, id);
  if (!index) return err(no_layout(id));
  // Starts as the current revision, which is the answer when the name is already the one asked
  // for. In that case no commit is made.
  uint64_t rev = deck.rev;
  if (deck.layouts[*index].name != name->as_string()) {
    std::vector<model::Layout> layouts = deck.layouts;
    for (model::Layout& layout : layouts) {
      if (layout.id == id) layout.name = name->as_string();
    }
    rev = commit_layouts_edit(document, std::move(layouts), std::nullopt);
  }
  // A rename neither adds nor moves a layout, so the index found before the commit still points at
  // the same one in the deck opened again.
  return answer_with(rev, {{"layout", model::to_json(open_deck(document).layouts[*index])}});
}

// Puts a copy right behind its original, with a new id and a numbered name. The placeholders and
// the master come over unchanged with the copied layout.
DocResult<json::Object> handle_layout_duplicate(CoreDocument& document, const LayoutIdParams& params) {
  const std::string id = value_as_text(given(params.layoutId));
  const model::Deck& deck = open_deck(document);
  auto index = layout_index(deck, id);
  if (!index) return err(no_layout(id));
  auto new_id = take_next_id(document, "layout");
  if (!new_id.ok()) return err(std::move(new_id).error());
  model::Layout copy = deck.layouts[*index];
  copy.id = std::move(new_id).value();
  // The copied elements still belong to the original layout. This call needs both the old id and
  // the new one, so it has to follow the change of copy.id.
  model::move_elements_to_owner(copy.elements, id, copy.id);
  // The deck does not hold the copy yet, so copy_name counts only layouts that were there before:
  // duplicating "Title" when no numbered one exists gives "1_Title".
  copy.name = copy_name(deck, copy.name);
  std::vector<model::Layout> layouts = deck.layouts;
  layouts.insert(layouts.begin() + static_cast<std::ptrdiff_t>(*index + 1), copy);
  const uint64_t rev = commit_layouts_edit(document, std::move(layouts), std::nullopt);
  return answer_with(rev, {{"layout", model::to_json(copy)}, {"layoutIds", layout_ids_value(open_deck(document))}});
}

// Sets a master's preserve flag. The value must be a real boolean; a missing one is an error and
// is not read as false.
DocResult<json::Object> handle_master_preserve(CoreDocument& document, const MasterPreserveParams& params) {
  const std::string id = value_as_text(given(params.masterId));
  const model::Deck& deck = open_deck(document);
  const model::Master* found = model::master_by_id(deck, id);
  if (found == nullptr) return err(document_error("master-not-found", fill("no master {}", id)));
  const json::Value* preserve = given(params.preserve);
  if (preserve == nullptr || !preserve->is_bool()) {
    return err(document_error("invalid-params", "preserve must be true or false"));
  }
  // The subtraction is valid because found points into deck.masters. The index it gives serves
  // both the copied list and the deck opened after the commit, where the pointer would not do.
  const size_t index = static_cast<size_t>(found - deck.masters.data());
  uint64_t rev = deck.rev;
  if (found->preserve != preserve->as_bool()) {
    std::vector<model::Master> masters = deck.masters;
    masters[index].preserve = preserve->as_bool();
    rev = commit_layouts_edit(document, std::nullopt, std::move(masters));
  }
  return answer_with(rev, {{"master", model::to_json(open_deck(document).masters[index])}});
}

// ---- placeholders ---------------------------------------------------------------------

namespace {

// Multiplies and rounds to the nearest whole number, with halves going away from zero, and clamps
// to the range of int64_t.
int64_t scaled(int64_t size, double factor) {
  const double value = std::round(static_cast<double>(size) * factor);
  if (std::isnan(value)) return 0;
  // As a double this constant rounds up to 2^63, one above the largest int64_t. The test needs >=
  // because converting 2^63 itself would already be undefined behaviour, as it would for NaN.
  if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// The frame of a new layout placeholder, none to take the master's, or the
// complaint about a given transform.
DocResult<std::optional<model::Transform>> new_placeholder_frame(const model::Deck& deck, const model::Layout& layout,
                                                                 PlaceholderKind kind, const Param& transform) {
  // A given transform wins over the master's frame. It is laid over an empty Transform, since a
  // new placeholder has no earlier frame that could supply values.
  if (transform) {
    Check problem = parse_transform_param(given(transform), true, false);
    if (!problem) problem = check_transform_param(given(transform));
    if (problem) return err(document_error("invalid-element", std::move(*problem)));
    return std::optional<model::Transform>(merge_transform_param(model::Transform{}, given(transform)));
  }
  if (const model::Master* master = model::master_of_layout(deck, layout)) {
    const bool has_kind = std::any_of(master->placeholders.begin(), master->placeholders.end(),
                                      [&](const model::Placeholder& p) { return p.kind == kind; });
    // An empty optional inside a successful result means that the placeholder has no frame of its
    // own. It is not an error, and the caller stores it as it is.
    if (has_kind) return std::optional<model::Transform>();
  }
  // With no frame to inherit, the placeholder is centred on the page at two thirds of its size. On
  // a page 1200 wide, x is 200 and the width 800, which leaves 200 on the right.
  const int64_t w = deck.pageSize.width, h = deck.pageSize.height;
  return std::optional<model::Transform>(
      model::Transform{scaled(w, 1.0 / 6.0), scaled(h, 1.0 / 6.0), scaled(w, 2.0 / 3.0), scaled(h, 2.0 / 3.0), 0.0});
}

// The first idx that neither a placeholder of the layout nor another
// placeholder shape of its part holds.
uint32_t free_idx(const model::Layout& layout) {
  const std::vector<model::HeldPlaceholder>& held = layout.provenance->held;
  // The search starts at 1, so 0 is never given out here. With 1 and 2 on the layout and 3 held by
  // another shape, the result is 4.
  for (uint32_t idx = 1;; ++idx) {
    const bool used = std::any_of(layout.placeholders.begin(), layout.placeholders.end(),
                                  [&](const model::Placeholder& p) { return p.idx == idx; });
    const bool held_here =
        std::any_of(held.begin(), held.end(), [&](const model::HeldPlaceholder& h) { return h.idx == idx; });
    if (!used && !held_here) return idx;
  }
}

}  // namespace

// Adds a placeholder to a layout that has none of that kind yet. The existing kinds are checked
// before the transform, so a duplicate is reported even when the transform is bad too.
DocResult<json::Object> handle_placeholder_insert(CoreDocument& document, const PlaceholderInsertParams& params) {
  const std::string id = value_as_text(given(params.layoutId));
  const model::Deck& deck = open_deck(document);
  auto index = layout_index(deck, id);
  if (!index) return err(no_layout(id));
  auto kind = kind_param(given(params.kind));
  if (!kind.ok()) return err(std::move(kind).error());
  const model::Layout& layout = deck.layouts[*index];
  if (std::any_of(layout.placeholders.begin(), layout.placeholders.end(),
                  [&](const model::Placeholder& p) { return p.kind == kind.value(); })) {
    return err(document_error("placeholder-exists",
                              fill("layout {} already has a {} placeholder", id, kind_text(kind.value()))));
  }
  auto frame = new_placeholder_frame(deck, layout, kind.value(), params.transform);
  if (!frame.ok()) return err(std::move(frame).error());
  // The idx is worked out from the layout as it stands before the insertion. The same value goes
  // into the copied list and into the answer.
  model::Placeholder placeholder = bare_placeholder(free_idx(layout), kind.value());
  placeholder.transform = frame.value();
  // Without a size or alignment of its own it shows its master's text style's;
  // a subtitle that binds to nothing on its master, the size its slides show.
  if (const model::Master* master = model::master_of_layout(deck, layout)) {
    fill_master_text_look(placeholder, *master);
    fill_unbound_subtitle_size(placeholder, *master);
  }
  std::vector<model::Layout> layouts = deck.layouts;
  for (model::Layout& each : layouts) {
    if (each.id == id) each.placeholders.push_back(placeholder);
  }
  const uint64_t rev = commit_layouts_edit(document, std::move(layouts), std::nullopt);
  // The single placeholder is the one built here, while the list is read from the deck after the
  // commit.
  return answer_with(rev, {{"placeholder", model::to_json(placeholder)},
                           {"placeholders", model::to_json(open_deck(document).layouts[*index].placeholders)}});
}

// Looks the placeholder up by kind alone, as a layout takes only one of each kind through the
// insert above. If a layout holds several, the first in its order decides.
DocResult<json::Object> handle_placeholder_remove(CoreDocument& document, const PlaceholderRemoveParams& params) {
  const std::string id = value_as_text(given(params.layoutId));
  const model::Deck& deck = open_deck(document);
  auto index = layout_index(deck, id);
  if (!index) return err(no_layout(id));
  auto kind = kind_param(given(params.kind));
  if (!kind.ok()) return err(std::move(kind).error());
  const auto& placeholders = deck.layouts[*index].placeholders;
  auto found = std::find_if(placeholders.begin(), placeholders.end(),
                            [&](const model::Placeholder& p) { return p.kind == kind.value(); });
  if (found == placeholders.end()) {
    return err(document_error("placeholder-not-found",
                              fill("no {} placeholder on layout {}", kind_text(kind.value()), id)));
  }
  const uint32_t idx = found->idx;
  std::vector<model::Layout> layouts = deck.layouts;
  for (model::Layout& each : layouts) {
    if (each.id == id) std::erase_if(each.placeholders, [&](const model::Placeholder& p) { return p.idx == idx; });
  }
  const uint64_t rev = commit_layouts_edit(document, std::move(layouts), std::nullopt);
  return answer_with(rev, {{"placeholders", model::to_json(open_deck(document).layouts[*index].placeholders)}});
}

namespace {

// A null pointer means that the key was not given, which leaves the property alone. A key given as
// JSON null yields a pointer to that null, which asks for the property to be cleared, so callers
// must keep the two apart.
const json::Value* key_of(const PlaceholderUpdateParams& params, std::string_view key) {
  auto found = params.find(std::string(key));
  return found != params.end() ? &found->second : nullptr;
}

// Which record an update is aimed at: the master with this id when the flag is set, otherwise the
// layout with this id.
struct UpdateTarget {
  bool master = false;
  std::string id;
};

// Reads the target object. Its kind must be exactly "layout" or "master" and its id a string;
// whether such a record exists is left to the handler.
DocResult<UpdateTarget> update_target(const json::Value* value) {
  const json::Value* kind = value != nullptr ? value->get("kind") : nullptr;
  const json::Value* id = value != nullptr ? value->get("id") : nullptr;
  const bool named = kind != nullptr && kind->is_string() &&
                     (kind->as_string() == "layout" || kind->as_string() == "master") && id != nullptr &&
                     id->is_string();
  if (value == nullptr || !value->is_object() || !named) {
    return err(document_error("invalid-params", "target must name a layout or a master"));
  }
  return UpdateTarget{kind->as_string() == "master", id->as_string()};
}

// Reads the optional idx. Whole numbers may also come as floats, so 3.0 counts as 3, while 2.5 or
// a negative number gives none, which the handler takes as no idx given.
std::optional<uint32_t> idx_param(const json::Value* value) {
  if (value == nullptr) return std::nullopt;
  if (value->is_uint()) return static_cast<uint32_t>(value->as_uint());
  // The bound is 2^64, the first value too large for uint64_t. Testing it before the cast keeps
  // the conversion defined, and NaN fails the comparisons as well.
  if (value->is_float() && value->as_float() >= 0 && value->as_float() < 18446744073709551616.0 &&
      value->as_float() == std::trunc(value->as_float())) {
    return static_cast<uint32_t>(static_cast<uint64_t>(value->as_float()));
  }
  return std::nullopt;
}

// The checks of the change keys, in their order; none when they pass.
std::optional<DocumentError> check_changes(const PlaceholderUpdateParams& params) {
  auto is_change = [](const std::string& key) {
    return std::find(std::begin(kPlaceholderChangeKeys), std::end(kPlaceholderChangeKeys), key) !=
           std::end(kPlaceholderChangeKeys);
  };
  // Counts the keys that ask for a change. A request with only target, kind and idx has none and
  // is refused, as is one with a key that is not known.
  const auto named = std::count_if(params.begin(), params.end(), [&](const auto& entry) { return is_change(entry.first); });
  const bool only_changes = std::all_of(params.begin(), params.end(), [&](const auto& entry) {
    const std::string& key = entry.first;
    return key == "target" || key == "kind" || key == "idx" || is_change(key);
  });
  if (!only_changes || named == 0) {
    return document_error("invalid-params", "name transform, fontSize, align or anchor");
  }
  // In this and the following checks null passes, since it stands for clearing the property.
  // Whether a frame may be cleared depends on the target and is decided in updated_placeholder.
  if (const json::Value* transform = key_of(params, "transform"); transform != nullptr && !transform->is_null()) {
    Check problem = parse_transform_param(transform, false, false);
    if (!problem) problem = check_transform_param(transform);
    if (problem) return document_error("invalid-element", std::move(*problem));
  }
  if (const json::Value* size = key_of(params, "fontSize"); size != nullptr && !size->is_null()) {
    const std::optional<double> points = json_number(size);
    if (!points || !std::isfinite(*points)) {
      return document_error("invalid-params", "fontSize must be a number of points or null");
    }
    // Both ends are allowed: 1 and 4000 pass, 0.5 and 4000.5 do not.
    if (*points < 1 || *points > 4000) {
      return document_error("font-size-out-of-range", fill("fontSize {} is outside {}..{}", quoted_number(*size), 1, 4000));
    }
  }
  if (const json::Value* align = key_of(params, "align"); align != nullptr && !align->is_null()) {
    // The value is parsed only to see that it can be. updated_placeholder parses it again and
    // relies on this check, because there a failed parse would look the same as a cleared
    // alignment.
    if (!record_from_value<model::ParagraphAlign>(*align)) {
      return document_error("invalid-params", "align must be one of left, center, right, justify or null");
    }
  }
  if (const json::Value* anchor = key_of(params, "anchor"); anchor != nullptr && !anchor->is_null()) {
    if (!record_from_value<model::TextAnchor>(*anchor)) {
      return document_error("invalid-params", "anchor must be one of top, middle, bottom or null");
    }
  }
  return std::nullopt;
}

// The frame a partial transform is laid over on a layout placeholder without
// one: the master's placeholder of the kind (the one without idx first).
std::optional<model::Transform> master_frame(const model::Deck& deck, const std::string& layout_id,
                                             PlaceholderKind kind) {
  const model::Layout* layout = model::layout_by_id(deck, layout_id);
  if (layout == nullptr) return std::nullopt;
  const model::Master* master = model::master_of_layout(deck, *layout);
  if (master == nullptr) return std::nullopt;
  // The entry without an idx wins wherever it stands: with a body of idx 1 followed by one with
  // kNoIdx, the second is chosen. If there is none, the first of the kind stays.
  const model::Placeholder* chosen = nullptr;
  for (const model::Placeholder& p : master->placeholders) {
    if (p.kind != kind) continue;
    if (p.idx == kNoIdx) {
      chosen = &p;
      break;
    }
    if (chosen == nullptr) chosen = &p;
  }
  // The chosen placeholder may itself have no transform, which gives the same result as finding no
  // placeholder.
  return chosen != nullptr ? chosen->transform : std::nullopt;
}

// Tests only that the five keys are present. Their values have been through check_changes by then.
bool names_whole_transform(const json::Value& transform) {
  for (std::string_view key : {"x", "y", "width", "height", "rotation"}) {
    if (transform.get(key) == nullptr) return false;
  }
  return true;
}

// Works on its own copy of the placeholder and returns it, so the deck's one stays as it was for
// the comparison that follows. Properties whose key is not given keep their values.
DocResult<model::Placeholder> updated_placeholder(const model::Deck& deck, const UpdateTarget& target,
                                                  model::Placeholder placeholder,
                                                  const PlaceholderUpdateParams& params) {
  if (const json::Value* transform = key_of(params, "transform")) {
    if (transform->is_null()) {
      if (target.master) return err(document_error("invalid-params", "a master placeholder keeps its own frame"));
      placeholder.transform.reset();
    } else if (placeholder.transform) {
      placeholder.transform = merge_transform_param(*placeholder.transform, transform);
    } else if (auto base = target.master ? std::nullopt : master_frame(deck, target.id, *placeholder.kind)) {
      placeholder.transform = merge_transform_param(*base, transform);
    } else if (names_whole_transform(*transform)) {
      placeholder.transform = merge_transform_param(model::Transform{}, transform);
    } else {
      return err(document_error("invalid-element", "no frame to change: give a whole transform"));
    }
  }
  // A size, alignment or anchor given is the placeholder's own; a cleared one
  // is none, which it inherits (where its slides show a size a read of the
  // saved layout would not give them, the layout's part states it).
  if (const json::Value* size = key_of(params, "fontSize")) {
    placeholder.fontSize = json_number(size);
    // The flag follows the value, so a size that was merely inherited becomes the placeholder's
    // own once it is given. The same goes for the alignment and the anchor below.
    placeholder.provenance->sizeStated = placeholder.fontSize.has_value();
  }
  if (const json::Value* align = key_of(params, "align")) {
    placeholder.align = align->is_null() ? std::nullopt : record_from_value<model::ParagraphAlign>(*align);
    placeholder.provenance->alignStated = placeholder.align.has_value();
  }
  if (const json::Value* anchor = key_of(params, "anchor")) {
    placeholder.anchor = anchor->is_null() ? std::nullopt : record_from_value<model::TextAnchor>(*anchor);
    placeholder.provenance->anchorStated = placeholder.anchor.has_value();
  }
  // What the placeholder passes on follows its own size, alignment and
  // anchor: the reader works it out again when the edit is committed.
  return placeholder;
}

// Every placeholder of that idx and kind in the named records' lists becomes the replacement.
template <class Records>
Records with_placeholder_replaced(Records records, const std::string& id, const model::Placeholder& found,
                                  const model::Placeholder& replacement) {
  // The records are a copy, while found refers to the deck's own list. Its idx and kind therefore
  // stay put while entries of the copy are overwritten. The template serves layouts and masters
  // alike.
  for (auto& record : records) {
    if (record.id != id) continue;
    for (model::Placeholder& p : record.placeholders) {
      if (p.idx == found.idx && p.kind == found.kind) p = replacement;
    }
  }
  return records;
}

}  // namespace

// Changes the frame, size, alignment or anchor of one placeholder on a layout or a master. Target,
// kind and placeholder are settled before the changes are checked, so a placeholder that is not
// there is reported ahead of a bad fontSize.
DocResult<json::Object> handle_placeholder_update(CoreDocument& document, const PlaceholderUpdateParams& params) {
  auto target = update_target(key_of(params, "target"));
  if (!target.ok()) return err(std::move(target).error());
  auto kind = kind_param(key_of(params, "kind"));
  if (!kind.ok()) return err(std::move(kind).error());
  const std::optional<uint32_t> idx = idx_param(key_of(params, "idx"));
  const model::Deck& deck = open_deck(document);
  // Points into the open deck, either to the master's list or to the layout's, so that the search
  // below is written once. It is not used after the commit.
  const std::vector<model::Placeholder>* placeholders = nullptr;
  if (target.value().master) {
    if (const model::Master* master = model::master_by_id(deck, target.value().id)) {
      placeholders = &master->placeholders;
    }
    if (placeholders == nullptr) {
      return err(document_error("master-not-found", fill("no master {}", target.value().id)));
    }
  } else {
    const model::Layout* layout = model::layout_by_id(deck, target.value().id);
    if (layout == nullptr) return err(no_layout(target.value().id));
    placeholders = &layout->placeholders;
  }
  const model::Placeholder* found = nullptr;
  for (const model::Placeholder& p : *placeholders) {
    // Without an idx the first placeholder of the kind is taken. With one, both must agree: body
    // and idx 2 does not fall back to a body of idx 1.
    if (p.kind == kind.value() && (!idx || p.idx == *idx)) {
      found = &p;
      break;
    }
  }
  if (found == nullptr) {
    return err(document_error("placeholder-not-found",
                              fill("no {} placeholder on {} {}", kind_text(kind.value()),
                                   target.value().master ? "master" : "layout", target.value().id)));
  }
  // Has to come before updated_placeholder, which merges and parses the same values without
  // reporting a malformed one.
  if (auto problem = check_changes(params)) return err(std::move(*problem));
  auto updated = updated_placeholder(deck, target.value(), *found, params);
  if (!updated.ok()) return err(std::move(updated).error());
  uint64_t rev = deck.rev;
  // An update that leaves the placeholder equal to what it was makes no commit and answers with
  // the current revision.
  if (!(updated.value() == *found)) {
    if (target.value().master) {
      rev = commit_layouts_edit(document, std::nullopt,
                                with_placeholder_replaced(deck.masters, target.value().id, *found, updated.value()));
    } else {
      rev = commit_layouts_edit(document,
                                with_placeholder_replaced(deck.layouts, target.value().id, *found, updated.value()),
                                std::nullopt);
    }
  }
  // This is the placeholder as it was handed to the commit, not one read back from the deck.
  return answer_with(rev, {{"placeholder", model::to_json(updated.value())}});
}

// Binds each operation name to its handler. The handler is a template argument, so the binding is
// fixed at compile time.
void register_layout_ops(OperationTable& table) {
  table.add<handle_layout_insert>("layout_insert");
  table.add<handle_layout_remove>("layout_remove");
  table.add<handle_layout_rename>("layout_rename");
  table.add<handle_layout_duplicate>("layout_duplicate");
  table.add<handle_master_preserve>("master_preserve");
  table.add<handle_placeholder_insert>("placeholder_insert");
  table.add<handle_placeholder_remove>("placeholder_remove");
  table.add<handle_placeholder_update>("placeholder_update");
}

}  // namespace slides::document
