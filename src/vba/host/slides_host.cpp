#include "vba/host/slides_host.h"

#include <algorithm>

#include "base/format.h"
#include "base/json/write.h"
#include "vba/runtime/run_error.h"
#include "vba/host/host_texts.h"
#include "vba/host/object_model.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// What a recorded step holds beyond its JSON text: the object, the vector
// slot and the tree nodes.
constexpr uint64_t kStepOverhead = 256;
// What a recorded message holds beyond its text.
constexpr uint64_t kMessageOverhead = 64;

VbaError refusal(std::string description) { return VbaError{host_texts::kRefusalNumber, std::move(description)}; }

std::string reply_text(const json::Object& reply, std::string_view key) {
  const json::Value* value = reply.find(key);
  return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

bool accepted(const json::Object& reply) {
  const json::Value* ok = reply.find("ok");
  return ok != nullptr && ok->is_bool() && ok->as_bool();
}

}  // namespace

int16_t msgbox_answer(int32_t buttons) {
  struct Row {
    int16_t answers[3];
    int count;
  };
  static constexpr Row kRows[] = {
      {{1}, 1},        // 0: OK
      {{1, 2}, 2},     // 1: OK, Cancel
      {{3, 4, 5}, 3},  // 2: Abort, Retry, Ignore
      {{6, 7, 2}, 3},  // 3: Yes, No, Cancel
      {{6, 7}, 2},     // 4: Yes, No
      {{4, 2}, 2},     // 5: Retry, Cancel
  };
  const uint32_t bits = static_cast<uint32_t>(buttons);
  const uint32_t style = bits & 15;
  const Row& row = style < std::size(kRows) ? kRows[style] : kRows[0];
  const uint32_t default_button = (bits >> 8) & 3;
  return default_button < static_cast<uint32_t>(row.count) ? row.answers[default_button] : row.answers[0];
}

SlidesHost::SlidesHost(const OpCallback& callback, SizeBudget budget, WorkingDeck* working, uint64_t reply_room)
    : callback_(callback),
      working_(working),
      budget_(budget),
      record_charge_(budget.empty_charge()),
      reply_room_(reply_room) {}

Result<void, VbaError> SlidesHost::take_reply_room(uint64_t bytes) {
  if (bytes > reply_room_) return err(make_runtime_error(7));
  reply_room_ -= bytes;
  return {};
}

VbaValue SlidesHost::intern(const HostObjectDescriptor& object) {
  auto [entry, added] =
      object_index_.try_emplace(std::make_tuple(object.kind, object.slide_id, object.element_id), objects_.size());
  if (added) objects_.push_back(object);
  return VbaValue::host_object(entry->second);
}

const HostObjectDescriptor* SlidesHost::object_of(const VbaValue& value) const {
  if (!value.is(ValueKind::HostObject)) return nullptr;
  const uint64_t index = value.host_handle();
  return index < objects_.size() ? &objects_[index] : nullptr;
}

Result<json::Object, VbaError> SlidesHost::send_host_op(const MemberPath& cause, std::string_view op,
                                                        json::Object params) {
  // The step is paid for before the document sees the operation, so that an
  // accepted operation is always recorded.
  json::Value step(json::Object{{"op", op}, {"params", std::move(params)}});
  // In the reply's list of steps, with the comma before it.
  const uint64_t text = json::compact_size(step) + 1;
  const uint64_t cost = kStepOverhead + text;
  if (auto room = record_charge_.grow(cost); !room.ok()) return err(std::move(room).error());
  if (text > reply_room_) {
    record_charge_.shrink(cost);
    return err(make_runtime_error(7));
  }
  json::Object reply = callback_(op, *step.get("params"));
  if (!accepted(reply)) {
    record_charge_.shrink(cost);
    return err(refusal(fill(host_texts::kOperationRefused, render_member_path(cause), reply_text(reply, "reason"),
                            reply_text(reply, "code"))));
  }
  // A committed run's reply also reports what its steps changed, about what
  // the document answered them: that takes room too, once it is known. So
  // does what the working copy keeps of the step's result, about that size,
  // from the budget: spent already, it may overdraw the budget, whose next
  // charge then fails.
  const uint64_t answered = json::compact_size(reply);
  reply_room_ -= text;
  reply_room_ -= std::min(reply_room_, answered);
  record_charge_.overdraw(answered);
  steps_.push_back(std::move(step));
  return reply;
}

std::optional<json::Value> SlidesHost::read_deck() {
  json::Object reply = callback_(host_texts::kDeckSnapshot, json::Value(json::Object{}));
  std::optional<json::Value> deck = reply.take("deck");
  return deck;
}

Result<VbaValue, VbaError> SlidesHost::get_member(const MemberPath& path) { return read_host_member(*this, path); }

Result<void, VbaError> SlidesHost::let_member(const MemberPath& path, const VbaValue& value, bool) {
  return assign_host_member(*this, path, value);
}

Result<VbaValue, VbaError> SlidesHost::call_member(const MemberPath& path) { return get_member(path); }

Result<HostCallResult, VbaError> SlidesHost::get_member_with_arguments(const MemberPath& path,
                                                                       std::span<const bool>) {
  VbaValue value = SLIDES_TRY(get_member(path));
  return HostCallResult{std::move(value), {}};
}

std::optional<std::string> SlidesHost::get_error_source(const VbaError&, std::string_view) { return std::nullopt; }

Result<VbaValue, VbaError> SlidesHost::get_default_member(const VbaValue& object) {
  return err(refusal(fill(host_texts::kNoDefaultMember, describe_value(object))));
}

void SlidesHost::debug_print(std::string_view) {}

Result<void, VbaError> SlidesHost::schedule_on_time(const OnTimeRequest&) {
  return err(refusal(std::string(host_texts::kNoOnTime)));
}

Result<std::optional<std::vector<VbaValue>>, VbaError> SlidesHost::enumerate_member(const MemberPath&) {
  return std::optional<std::vector<VbaValue>>();
}

std::optional<std::string> SlidesHost::get_host_type_name(const VbaValue&) { return std::nullopt; }

Result<std::optional<FormActions>, VbaError> SlidesHost::get_form_actions(std::string_view) {
  return std::optional<FormActions>();
}

Result<std::optional<VbaValue>, VbaError> SlidesHost::show_msg_box(const MsgBoxArguments& request) {
  const uint64_t text = json::string_size(request.prompt) + 1;
  SLIDES_TRY(record_charge_.grow(kMessageOverhead + request.prompt.size()));
  if (auto room = take_reply_room(text); !room.ok()) {
    record_charge_.shrink(kMessageOverhead + request.prompt.size());
    return err(std::move(room).error());
  }
  messages_.push_back(request.prompt);
  return std::optional<VbaValue>(VbaValue::from_integer(msgbox_answer(request.buttons)));
}

Result<std::optional<VbaValue>, VbaError> SlidesHost::show_input_box(const InputBoxArguments&) {
  return std::optional<VbaValue>();
}

Result<void, VbaError> SlidesHost::enter_module(std::string_view, bool) { return {}; }

}  // namespace slides::vba
