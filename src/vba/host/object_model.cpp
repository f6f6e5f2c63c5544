/*
 * Resolves a macro's member path, such as ActivePresentation.Slides(2).Shapes(1).Left, against the
 * deck. Walk starts from a root name or an object the host already knows and goes through the path
 * step by step, each step turning one object descriptor into the next or ending in a value, a
 * target or a refusal. Geometry and text end as targets, because the same path may be read or
 * assigned; read_host_member and assign_host_member then do the one or the other through the deck
 * operations. Add, AddShape and Delete send their operation during the walk itself, so a path must
 * be resolved once per access.
 */
#include "vba/host/object_model.h"

#include <cmath>

#include "base/text.h"
#include "vba/host/deck_ops.h"
#include "vba/runtime/builtins_common.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

using Kind = HostObjectKind;

// The numbers an index, a position or a size may be given as: Integer, Long,
// Currency, Single and Double.
bool is_number(const VbaValue& value) { return is_numeric_kind(value.kind()); }

// Expects a value that is_number accepts, since the default branch reads whatever is left as a
// Double. Currency is kept as a scaled whole count and has to be divided back to its amount.
double number_of(const VbaValue& value) {
  switch (value.kind()) {
    case ValueKind::Integer: return value.as_integer();
    case ValueKind::Long: return value.as_long();
    case ValueKind::Currency: return static_cast<double>(value.as_currency().count) / kCurrencyScale;
    case ValueKind::Single: return value.as_single();
    default: return value.as_double();
  }
}

// Text that looks like a number does not count, so a String "1" makes the whole argument list
// fail. An empty list passes; the callers have fixed the number of arguments beforehand.
bool all_numbers(const std::vector<VbaValue>& values) {
  for (const VbaValue& value : values) {
    if (!is_number(value)) return false;
  }
  return true;
}

// VBA names ignore case, so "slides" and "Slides" must match alike.
bool is_name(std::string_view name, std::string_view expected) { return text::ascii_iequals(name, expected); }

// The text a value puts into a shape: a value that VBA can write as a String
// (Empty, numbers, Currency, dates, Booleans) as CStr writes it, so a sum of
// 0.1 three times reads 0.3 and a Currency 12.5 reads 12.5, as in PowerPoint;
// any other value keeps its display text. Runs are made with the default
// locale, so the host converts with it too.
std::string text_to_assign(const VbaValue& value) {
  if (value.is(ValueKind::String)) return std::string(value.text());
  if (auto text = coerce_to_string(value, LocaleSettings{}); text.ok()) return std::move(text).value();
  return describe_value(value);
}

// One step of the walk: a member name with the argument list that directly
// follows Add, AddShape or Item, or a bare argument list.
struct Step {
  // Both pointers lead into the path being walked, which must outlive the step. At least one of
  // them is set in a step made by make_step.
  const PathSegment* member = nullptr;           // none for a bare list
  const std::vector<VbaValue>* list = nullptr;  // none for a plain member
  bool last = false;

  bool is(std::string_view name) const { return member != nullptr && is_name(member->name, name); }
  bool is_plain(std::string_view name) const { return list == nullptr && is(name); }
  // The argument count is part of the match: Add with one or three arguments is not this call and
  // ends in a refusal.
  bool is_call(std::string_view name, size_t count) const { return list != nullptr && is(name) && list->size() == count; }
  // Accepts both spellings of an index, Slides(2) as a bare list and Slides.Item(2) as a member
  // with its list.
  bool is_item() const { return list != nullptr && list->size() == 1 && (member == nullptr || is("Item")); }
};

// The number of segments the step at `at` takes, or 0 when the segment starts none.
size_t step_length(const MemberPath& path, size_t at) {
  // ActivePresentation.Slides(2).Shapes.AddShape(1, 10, 20, 30, 40) has six segments. After the
  // root come Slides, the list (2) and Shapes with length 1 each, then AddShape with its list as
  // one step of length 2.
  const PathSegment& segment = path[at];
  if (segment.kind == PathSegment::Kind::Arguments) return 1;
  if (segment.kind != PathSegment::Kind::Member) return 0;
  const bool takes_list = is_name(segment.name, "Add") || is_name(segment.name, "AddShape") ||
                          is_name(segment.name, "Item");
  // Other members leave a following list to the next step, which is how the list in Slides(2)
  // becomes an index into the collection. Add, AddShape or Item without a list is a step of length
  // 1, and the is_call and is_item tests then fail on it.
  if (takes_list && at + 1 < path.size() && path[at + 1].kind == PathSegment::Kind::Arguments) return 2;
  return 1;
}

// The length must come from step_length for the same place: a length of 2 promises that the next
// segment exists and holds arguments.
Step make_step(const MemberPath& path, size_t at, size_t length) {
  Step step;
  const PathSegment& first = path[at];
  if (first.kind == PathSegment::Kind::Member) step.member = &first;
  if (first.kind == PathSegment::Kind::Arguments) step.list = &first.arguments;
  if (length == 2) step.list = &path[at + 1].arguments;
  // Marks the step that uses up the path. Members that give no object are accepted only here, so
  // Slides.Count.Shapes is refused at Count.
  step.last = at + length == path.size();
  return step;
}

// The 1-based position of an Item index among `count` items, or none.
std::optional<size_t> item_position(const std::vector<VbaValue>& list, size_t count) {
  if (list.size() != 1 || !is_number(list[0])) return std::nullopt;
  const double n = number_of(list[0]);
  // Written as !(n >= 1) so that NaN is refused too. Fractions are refused rather than rounded:
  // among 3 items, 3 gives 3, while 0, 2.5 and 4 give none. The bound is tested before the cast,
  // which keeps the conversion in range.
  if (!(n >= 1) || std::trunc(n) != n || n > static_cast<double>(count)) return std::nullopt;
  return static_cast<size_t>(n);
}

// Keeps references to the host and the path, so both must outlive it; resolve_host_member uses it
// as a temporary within one call.
class Walk {
 public:
  Walk(SlidesHost& host, const MemberPath& path) : host_(host), path_(path) {}

  // Carries one current object along the path and replaces it after each step. A path that ends on
  // an object gives its descriptor; a refusal at any step ends the walk at once and names the
  // whole path, not just the failing part.
  HostResolution run() {
    if (path_.empty()) return refusal();
    std::optional<HostObjectDescriptor> start = start_object();
    if (!start) {
      // The constant is known only as a path of its own. Its value 12 is the layout number that
      // add_slide asks for.
      if (path_.size() == 1 && path_[0].kind == PathSegment::Kind::Root && is_name(path_[0].name, "ppLayoutBlank")) {
        return VbaValue::from_long(12);
      }
      return refusal();
    }
    HostObjectDescriptor current = std::move(*start);
    // Segment 0 was used up by start_object.
    size_t at = 1;
    while (at < path_.size()) {
      const size_t length = step_length(path_, at);
      if (length == 0) return refusal();
      HostResolution next = apply(current, make_step(path_, at, length));
      at += length;
      if (!std::holds_alternative<HostObjectDescriptor>(next)) {
        // Only rows that end the path give anything but an object.
        return next;
      }
      current = std::get<HostObjectDescriptor>(std::move(next));
    }
    return current;
  }

 private:
  VbaError refusal() const { return not_measured(path_); }

  std::optional<HostObjectDescriptor> start_object() const {
    const PathSegment& first = path_[0];
    if (first.kind == PathSegment::Kind::Value) {
      // A path may start at a value held by the macro, such as a variable set to a shape. A value
      // the host has no descriptor for gives no start, and run then refuses.
      if (const HostObjectDescriptor* object = host_.object_of(first.value)) return *object;
      return std::nullopt;
    }
    if (first.kind == PathSegment::Kind::Root && is_name(first.name, "ActivePresentation")) {
      return HostObjectDescriptor{Kind::ActivePresentation, {}, {}};
    }
    return std::nullopt;
  }

  // The kind of the current object decides which members exist. A member that matches no row falls
  // out of the switch into the refusal, so a new member needs a row here or in the on_ method of
  // its kind.
  HostResolution apply(const HostObjectDescriptor& object, const Step& step) {
    switch (object.kind) {
      case Kind::ActivePresentation:
        if (step.is_plain("Slides")) return HostObjectDescriptor{Kind::Slides, {}, {}};
        break;
      case Kind::Slides: return on_slides(step);
      case Kind::Slide: return on_slide(object, step);
      case Kind::Shapes: return on_shapes(object, step);
      case Kind::Shape: return on_shape(object, step);
      case Kind::TextFrame:
        if (step.is_plain("TextRange")) return HostObjectDescriptor{Kind::TextRange, object.slide_id, object.element_id};
        break;
      case Kind::TextRange:
        // The target is made from ids alone, without looking at the element. Whether the element
        // still exists shows when the text is read or the update is sent.
        if (step.last && step.is_plain("Text")) return TextTarget{object.slide_id, object.element_id};
        break;
    }
    return refusal();
  }

  HostResolution on_slides(const Step& step) {
    if (step.last && step.is_plain("Count")) {
      return VbaValue::from_long(static_cast<int32_t>(read_slide_count(host_)));
    }
    if (step.is_item()) {
      std::optional<std::string> id;
      // The two branches give the same kind of answer at different cost. A working deck is asked
      // directly for the count and for one id.
      if (host_.working() != nullptr) {
        const std::optional<size_t> n = item_position(*step.list, read_slide_count(host_));
        if (n) id = read_slide_id_at(host_, *n - 1);
      } else {
        // Here each read takes a snapshot of the deck, so the list is fetched once and serves for
        // both the count and the id.
        std::vector<std::string> ids = read_slide_ids(host_);
        const std::optional<size_t> n = item_position(*step.list, ids.size());
        if (n) id = std::move(ids[*n - 1]);
      }
      if (!id) return refusal();
      return HostObjectDescriptor{Kind::Slide, std::move(*id), {}};
    }
    if (step.is_call("Add", 2)) return add_slide(*step.list);
    return refusal();
  }

  // Answers the new slide as an object, so the path may go on from it, as in Slides.Add(1,
  // 12).Shapes.
  HostResolution add_slide(const std::vector<VbaValue>& list) {
    if (!all_numbers(list)) return refusal();
    const double index = number_of(list[0]);
    // The index needs only a lower bound, because add_blank_slide clamps a large one to the last
    // place; NaN is refused with it. The second argument is truncated before the comparison and
    // must give 12.
    if (!(index >= 1) || std::trunc(number_of(list[1])) != 12) return refusal();
    auto added = add_blank_slide(host_, path_, index);
    if (!added.ok()) return std::move(added).error();
    return HostObjectDescriptor{Kind::Slide, std::move(added).value(), {}};
  }

  HostResolution on_slide(const HostObjectDescriptor& slide, const Step& step) {
    if (step.is_plain("Shapes")) return HostObjectDescriptor{Kind::Shapes, slide.slide_id, {}};
    if (step.last && step.is_plain("Delete")) {
      auto removed = remove_slide(host_, path_, slide.slide_id);
      if (!removed.ok()) return std::move(removed).error();
      // Delete has no result of its own, so the macro gets Empty.
      return VbaValue::empty();
    }
    return refusal();
  }

  HostResolution on_shapes(const HostObjectDescriptor& shapes, const Step& step) {
    if (step.last && step.is_plain("Count")) {
      return VbaValue::from_long(static_cast<int32_t>(read_element_count(host_, shapes.slide_id)));
    }
    if (step.is_item()) {
      std::optional<std::string> id;
      if (host_.working() != nullptr) {
        const std::optional<size_t> n = item_position(*step.list, read_element_count(host_, shapes.slide_id));
        if (n) id = read_element_id_at(host_, shapes.slide_id, *n - 1);
      } else {
        std::vector<std::string> ids = read_element_ids(host_, shapes.slide_id);
        const std::optional<size_t> n = item_position(*step.list, ids.size());
        if (n) id = std::move(ids[*n - 1]);
      }
      // An element without a text id still counts as a position but arrives here as an empty
      // string. Later operations address elements by id, so such a one cannot become a Shape.
      if (!id || id->empty()) return refusal();
      return HostObjectDescriptor{Kind::Shape, shapes.slide_id, std::move(*id)};
    }
    if (step.is_call("AddShape", 5)) return add_shape_on(shapes, *step.list);
    return refusal();
  }

  // The arguments are type, left, top, width and height. The type is compared exactly, without
  // truncation, so 1 gives a rectangle and 9 an ellipse while 1.5 is refused.
  HostResolution add_shape_on(const HostObjectDescriptor& shapes, const std::vector<VbaValue>& list) {
    if (!all_numbers(list)) return refusal();
    const double type = number_of(list[0]);
    std::string_view preset;
    if (type == 1) {
      preset = "rect";
    } else if (type == 9) {
      preset = "ellipse";
    } else {
      return refusal();
    }
    const double box[4] = {number_of(list[1]), number_of(list[2]), number_of(list[3]), number_of(list[4])};
    auto added = add_shape(host_, path_, shapes.slide_id, preset, box);
    if (!added.ok()) return std::move(added).error();
    return HostObjectDescriptor{Kind::Shape, shapes.slide_id, std::move(added).value()};
  }

  HostResolution on_shape(const HostObjectDescriptor& shape, const Step& step) {
    if (step.is_plain("TextFrame")) return HostObjectDescriptor{Kind::TextFrame, shape.slide_id, shape.element_id};
    // TextFrame is tested above because the path goes on after it; everything below must be the
    // last step and take no arguments.
    if (!step.last || step.list != nullptr || step.member == nullptr) return refusal();
    if (step.is("Delete")) {
      auto removed = remove_element(host_, path_, shape.slide_id, shape.element_id);
      if (!removed.ok()) return std::move(removed).error();
      return VbaValue::empty();
    }
    for (std::string_view member : {"left", "top", "width", "height"}) {
      // Stores the lower-case spelling from the list, not the macro's own. transform_key compares
      // exactly and depends on this.
      if (step.is(member)) return GeometryTarget{shape.slide_id, shape.element_id, std::string(member)};
    }
    return refusal();
  }

  SlidesHost& host_;
  const MemberPath& path_;
};

// The transform key of a geometry member.
std::string_view transform_key(std::string_view member) {
  // Left and top have other names in the transform; width and height pass through unchanged. The
  // result may view the argument's characters, so it must not outlive them.
  if (member == "left") return "x";
  if (member == "top") return "y";
  return member;
}

// Refuses when the slide or element is gone, which the walk does not check for a geometry target.
Result<VbaValue, VbaError> read_geometry(SlidesHost& host, const MemberPath& path, const GeometryTarget& target) {
  const std::optional<json::Value> element = read_element(host, target.slide_id, target.element_id);
  if (!element) return err(not_measured(path));
  const json::Value* transform = element->get("transform");
  const json::Value* number = transform ? transform->get(transform_key(target.member)) : nullptr;
  // A missing transform or number reads as 0 rather than as an error. 914400 EMU divided by 12700
  // gives 72 points, returned as a Single.
  const double emu = number ? number->to_f64().value_or(0) : 0;
  return VbaValue::from_single(static_cast<float>(emu / kEmuPerPoint));
}

Result<VbaValue, VbaError> read_text(SlidesHost& host, const MemberPath& path, const TextTarget& target) {
  const std::optional<json::Value> element = read_element(host, target.slide_id, target.element_id);
  if (!element) return err(not_measured(path));
  // An element without a text member reads as the empty string; only a missing element is refused.
  const json::Value* text = element->get("text");
  // The text the run holds takes its bytes from the run's budget.
  return budgeted_string(text != nullptr && text->is_string() ? text->as_string() : std::string(), host.budget());
}

}  // namespace

HostResolution resolve_host_member(SlidesHost& host, const MemberPath& path) { return Walk(host, path).run(); }

// An object at the end of the path is interned by the host and handed out as a value; a target is
// read from the deck only now, after the walk.
Result<VbaValue, VbaError> read_host_member(SlidesHost& host, const MemberPath& full_path) {
  const MemberPath path = split_call_arguments(full_path).first;
  HostResolution resolution = resolve_host_member(host, path);
  if (auto* object = std::get_if<HostObjectDescriptor>(&resolution)) return host.intern(*object);
  if (auto* value = std::get_if<VbaValue>(&resolution)) return std::move(*value);
  if (auto* geometry = std::get_if<GeometryTarget>(&resolution)) return read_geometry(host, path, *geometry);
  if (auto* target = std::get_if<TextTarget>(&resolution)) return read_text(host, path, *target);
  // The error must be the only alternative left at this point, since std::get throws on another
  // one. A new kind of resolution needs its own line above.
  return err(std::get<VbaError>(std::move(resolution)));
}

// Just the two target kinds can be assigned. A path that ends on an object or a plain value, as in
// Slides.Count = 3, resolves without error and is refused at the end.
Result<void, VbaError> assign_host_member(SlidesHost& host, const MemberPath& full_path, const VbaValue& value) {
  const MemberPath path = split_call_arguments(full_path).first;
  HostResolution resolution = resolve_host_member(host, path);
  if (auto* failed = std::get_if<VbaError>(&resolution)) return err(std::move(*failed));
  if (auto* geometry = std::get_if<GeometryTarget>(&resolution)) {
    // The value is checked before anything is sent, so a String such as "10" for Left is refused
    // and the shape stays where it is. A Left of 72.5 goes out as key "x" with 920750 EMU.
    if (!is_number(value)) return err(not_measured(path));
    return update_transform(host, path, geometry->slide_id, geometry->element_id, transform_key(geometry->member),
                            points_to_emu(number_of(value)));
  }
  if (auto* target = std::get_if<TextTarget>(&resolution)) {
    return update_text(host, path, target->slide_id, target->element_id, text_to_assign(value));
  }
  return err(not_measured(path));
}

}  // namespace slides::vba
