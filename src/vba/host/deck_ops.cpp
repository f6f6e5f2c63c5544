/*
 * Turns the object model's requests into deck operations and answers its questions about slides,
 * elements and layouts. Reads take one of two routes: straight into the host's WorkingDeck when
 * there is one, otherwise through the JSON of a snapshot that is dropped when the function
 * returns. Writes have a single route, send_host_op, with params built here and the macro's member
 * path as the cause; a failed send comes back as its error. No result is kept between calls, so
 * add_blank_slide can send an operation and then read the order it produced.
 */
#include "vba/host/deck_ops.h"

#include <cmath>
#include <limits>

#include "base/format.h"
#include "document/core_document.h"
#include "model/json_instances.h"
#include "vba/host/host_texts.h"
#include "vba/host/working_deck.h"

namespace slides::vba {

namespace {

// A null or non-array list finds nothing, and items whose id is absent or not text are passed
// over. With duplicate ids the first in list order wins. The result points into the list, so the
// deck value that owns it must outlive the pointer.
const json::Value* find_by_id(const json::Value* list, std::string_view id) {
  const json::Array* items = list ? list->if_array() : nullptr;
  if (items == nullptr) return nullptr;
  for (const json::Value& item : *items) {
    const json::Value* item_id = item.get("id");
    if (item_id != nullptr && item_id->is_string() && item_id->as_string() == id) return &item;
  }
  return nullptr;
}

const json::Value* find_slide(const json::Value& deck, std::string_view slide_id) {
  return find_by_id(deck.get("slides"), slide_id);
}

// The text at `key` of a reply's object member, or the empty text.
std::string reply_id(const json::Object& reply, std::string_view member) {
  const json::Value* object = reply.find(member);
  const json::Value* id = object ? object->get("id") : nullptr;
  return id != nullptr && id->is_string() ? id->as_string() : std::string();
}

// Takes the first layout in deck order whose type is exactly "blank". When there is none,
// add_blank_slide refuses before it sends anything.
std::optional<std::string> first_blank_layout(SlidesHost& host) {
  if (WorkingDeck* working = host.working()) {
    for (const model::Layout& layout : working->layouts()) {
      if (layout.layoutType == "blank") return layout.id;
    }
    return std::nullopt;
  }
  const std::optional<json::Value> deck = host.read_deck();
  const json::Value* layouts = deck ? deck->get("layouts") : nullptr;
  if (layouts == nullptr || !layouts->is_array()) return std::nullopt;
  for (const json::Value& layout : layouts->as_array()) {
    const json::Value* type = layout.get("layoutType");
    if (type == nullptr || !type->is_string() || type->as_string() != "blank") continue;
    const json::Value* id = layout.get("id");
    if (id != nullptr && id->is_string()) return id->as_string();
    // The first blank layout decides: when its id is not text the answer is none, and later blank
    // layouts are not tried.
    return std::nullopt;
  }
  return std::nullopt;
}

// The 0-based place of a 1-based index among `count` slides.
int64_t target_position(double index, size_t count) {
  // Both the count and the index must be at least 1, or the result is negative and useless as a
  // subscript. Among 4 slides, index 2.7 truncates to 2 and gives place 1, while index 9 gives
  // place 3, the last.
  const double last = static_cast<double>(count) - 1;
  const double wanted = std::trunc(index) - 1;
  // The comparison is made in double before the cast, so an index too large for int64_t, such as
  // 1e300, still ends at the last place.
  return static_cast<int64_t>(wanted < last ? wanted : last);
}

}  // namespace

VbaError not_measured(const MemberPath& path) {
  return VbaError{host_texts::kRefusalNumber, fill(host_texts::kNotMeasured, render_member_path(path))};
}

int64_t points_to_emu(double points) {
  // NaN has to go first: it fails both range comparisons below, and converting it to an integer is
  // undefined.
  if (std::isnan(points)) return 0;
  // 72 points give 914400 EMU, and 0.25 points give 3175.
  const double emu = std::round(points * kEmuPerPoint);
  // 2^63 is the first double beyond the range.
  if (emu >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  // -2^63 is itself a double and fits int64_t, so this bound is strict where the upper one is not.
  // Without the two bounds the cast of a larger value would be undefined.
  if (emu < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(emu);
}

std::optional<json::Value> read_element(SlidesHost& host, std::string_view slide_id, std::string_view element_id) {
  if (WorkingDeck* working = host.working()) {
    const model::Element* element = working->find_element(slide_id, element_id);
    if (element == nullptr) return std::nullopt;
    return model::to_json(*element);
  }
  const std::optional<json::Value> deck = host.read_deck();
  if (!deck) return std::nullopt;
  const json::Value* slide = find_slide(*deck, slide_id);
  const json::Value* element = slide ? find_by_id(slide->get("elements"), element_id) : nullptr;
  if (element == nullptr) return std::nullopt;
  // The element is copied out because the pointer leads into the snapshot, which ends with this
  // function.
  return *element;
}

std::vector<std::string> read_element_ids(SlidesHost& host, std::string_view slide_id) {
  std::vector<std::string> ids;
  if (WorkingDeck* working = host.working()) {
    const model::Slide* slide = working->find_slide(slide_id);
    if (slide == nullptr) return ids;
    ids.reserve(slide->elements.size());
    for (const model::Element& element : slide->elements) ids.push_back(model::element_id(element));
    return ids;
  }
  const std::optional<json::Value> deck = host.read_deck();
  const json::Value* slide = deck ? find_slide(*deck, slide_id) : nullptr;
  const json::Value* elements = slide ? slide->get("elements") : nullptr;
  if (elements == nullptr || !elements->is_array()) return ids;
  for (const json::Value& element : elements->as_array()) {
    const json::Value* id = element.get("id");
    // An element without a text id keeps its place as an empty string, so that positions and the
    // count match the element list. With the ids "a", none, "b", position 2 still gives "b";
    // dropping the gap would shift it to 1.
    ids.push_back(id != nullptr && id->is_string() ? id->as_string() : std::string());
  }
  return ids;
}

size_t read_element_count(SlidesHost& host, std::string_view slide_id) {
  if (WorkingDeck* working = host.working()) {
    const model::Slide* slide = working->find_slide(slide_id);
    return slide != nullptr ? slide->elements.size() : 0;
  }
  // The gaps that read_element_ids fills with empty strings are counted too, so this bounds the
  // same positions that read_element_id_at accepts.
  return read_element_ids(host, slide_id).size();
}

std::optional<std::string> read_element_id_at(SlidesHost& host, std::string_view slide_id, size_t position) {
  if (WorkingDeck* working = host.working()) {
    const model::Slide* slide = working->find_slide(slide_id);
    if (slide == nullptr || position >= slide->elements.size()) return std::nullopt;
    return model::element_id(slide->elements[position]);
  }
  // Each call on this route reads a whole snapshot. A caller that also needs the count should take
  // the list once, as the object model does.
  std::vector<std::string> ids = read_element_ids(host, slide_id);
  return position < ids.size() ? std::optional<std::string>(std::move(ids[position])) : std::nullopt;
}

std::vector<std::string> read_slide_ids(SlidesHost& host) {
  std::vector<std::string> ids;
  if (WorkingDeck* working = host.working()) {
    const size_t count = working->slide_count();
    ids.reserve(count);
    // The result of slide_at is used unchecked because i stays below slide_count; read_slide_id_at
    // takes any position and so tests for null.
    for (size_t i = 0; i < count; ++i) ids.push_back(working->slide_at(i)->id);
    return ids;
  }
  const std::optional<json::Value> deck = host.read_deck();
  const json::Value* slides = deck ? deck->get("slides") : nullptr;
  if (slides == nullptr || !slides->is_array()) return ids;
  for (const json::Value& slide : slides->as_array()) {
    const json::Value* id = slide.get("id");
    // Unlike elements, slides without a text id leave no gap, so on this route a position counts
    // only the slides that have one.
    if (id != nullptr && id->is_string()) ids.push_back(id->as_string());
  }
  return ids;
}

size_t read_slide_count(SlidesHost& host) {
  if (WorkingDeck* working = host.working()) return working->slide_count();
  return read_slide_ids(host).size();
}

std::optional<std::string> read_slide_id_at(SlidesHost& host, size_t position) {
  if (WorkingDeck* working = host.working()) {
    const model::Slide* slide = working->slide_at(position);
    return slide != nullptr ? std::optional<std::string>(slide->id) : std::nullopt;
  }
  std::vector<std::string> ids = read_slide_ids(host);
  return position < ids.size() ? std::optional<std::string>(std::move(ids[position])) : std::nullopt;
}

// The order of steps matters: the add goes first, the slide order is read back, and a reorder
// follows only when the new slide is not yet at its target. With three slides and index 2, the add
// makes four and the target is place 1, so a reorder goes out if ids[1] is another slide. With
// index 9 the target is place 3, and a slide that was appended there needs no second operation.
Result<std::string, VbaError> add_blank_slide(SlidesHost& host, const MemberPath& cause, double index) {
  const std::optional<std::string> layout = first_blank_layout(host);
  if (!layout) return err(not_measured(cause));
  auto added = host.send_host_op(cause, host_texts::kSlideAdd, json::Object{{"layoutId", *layout}});
  if (!added.ok()) return err(std::move(added).error());
  std::string id = reply_id(added.value(), "slide");
  const std::vector<std::string> ids = read_slide_ids(host);
  // With no slides listed, target_position would give -1, which must not reach the subscript
  // below.
  if (ids.empty()) return id;
  const int64_t target = target_position(index, ids.size());
  if (ids[static_cast<size_t>(target)] == id) return id;
  json::Object params{{"slideId", id}, {"index", json::Value::from_int(target)}};
  auto moved = host.send_host_op(cause, host_texts::kSlideReorder, std::move(params));
  if (!moved.ok()) return err(std::move(moved).error());
  return id;
}

// The box holds left, top, width and height in that order, each converted to EMU on its own. The
// shape starts unrotated, with the "accent1" fill and empty text. The id in the result is empty
// when the reply carries none.
Result<std::string, VbaError> add_shape(SlidesHost& host, const MemberPath& cause, const std::string& slide_id,
                                        std::string_view preset, const double (&box)[4]) {
  json::Object transform{{"x", json::Value::from_int(points_to_emu(box[0]))},
                         {"y", json::Value::from_int(points_to_emu(box[1]))},
                         {"width", json::Value::from_int(points_to_emu(box[2]))},
                         {"height", json::Value::from_int(points_to_emu(box[3]))},
                         {"rotation", 0}};
  json::Object element{{"kind", "shape"}, {"preset", preset}, {"transform", std::move(transform)},
                       {"fill", "accent1"}, {"text", ""}};
  json::Object params{{"slideId", slide_id}, {"element", std::move(element)}};
  auto inserted = host.send_host_op(cause, host_texts::kElementInsert, std::move(params));
  if (!inserted.ok()) return err(std::move(inserted).error());
  return reply_id(inserted.value(), "element");
}

// Success has no value to give: the reply's content is dropped and only a failed send is passed
// on.
Result<void, VbaError> remove_slide(SlidesHost& host, const MemberPath& cause, const std::string& slide_id) {
  auto removed = host.send_host_op(cause, host_texts::kSlideRemove, json::Object{{"slideId", slide_id}});
  if (!removed.ok()) return err(std::move(removed).error());
  return {};
}

Result<void, VbaError> remove_element(SlidesHost& host, const MemberPath& cause, const std::string& slide_id,
                                      const std::string& element_id) {
  json::Object params{{"slideId", slide_id}, {"elementId", element_id}};
  auto removed = host.send_host_op(cause, host_texts::kElementRemove, std::move(params));
  if (!removed.ok()) return err(std::move(removed).error());
  return {};
}

// The transform sent holds the one given key, so a change of width, for example, says nothing
// about x, y or height. The key must already be a transform key; the object model maps "left" and
// "top" before it calls.
Result<void, VbaError> update_transform(SlidesHost& host, const MemberPath& cause, const std::string& slide_id,
                                        const std::string& element_id, std::string_view key, int64_t emu) {
  json::Object transform;
  transform.insert_or_assign(std::string(key), json::Value::from_int(emu));
  json::Object params{{"slideId", slide_id}, {"elementId", element_id}, {"transform", std::move(transform)}};
  auto updated = host.send_host_op(cause, host_texts::kElementUpdate, std::move(params));
  if (!updated.ok()) return err(std::move(updated).error());
  return {};
}

// Uses the same operation name as update_transform; what sets the two apart is the params member,
// "text" here and "transform" there.
Result<void, VbaError> update_text(SlidesHost& host, const MemberPath& cause, const std::string& slide_id,
                                   const std::string& element_id, std::string text) {
  json::Object params{{"slideId", slide_id}, {"elementId", element_id}, {"text", std::move(text)}};
  auto updated = host.send_host_op(cause, host_texts::kElementUpdate, std::move(params));
  if (!updated.ok()) return err(std::move(updated).error());
  return {};
}

}  // namespace slides::vba
