// The host that a macro run of a presentation talks to: it answers the
// members of the presentation object model from the run's working copy of the
// deck (or from deck snapshots when it was given none), turns every change into
// a deck operation sent through the session's callback, records the accepted
// operations as steps and the MsgBox prompts as messages, and answers every
// dialog at once without showing it.
//
// What a run records goes into the reply of the request that ran it, which is
// bounded like every payload of a session: a step or a message that would take
// the reply past its limit is refused with error 7 "Out of memory", as when the
// run's size budget runs out. The answer the document gave each step counts
// too, since a committed run reports what its steps changed.
//
// What a run holds through the host takes its bytes from the run's size
// budget, as its own texts and arrays do: the texts it reads (held while the
// values live), and for every step it records, the step, the message, and
// what the working copy keeps of the step's result, about the size of the
// document's answer (held for the run).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/json/value.h"
#include "vba/host/macros.h"
#include "vba/interp/host.h"
#include "vba/runtime/size_budget.h"

namespace slides::vba {

class WorkingDeck;

// The most bytes the steps, messages and outcome of a run may take in its
// reply: the bound of every payload of a session (64 MiB).
inline constexpr uint64_t kReplyLimit = uint64_t{1} << 26;
// What a reply keeps back from the steps and messages a run records, for its
// other keys and the outcome: an eighth of its bound, at most 64 KiB.
inline constexpr uint64_t kReplyReserve = uint64_t{64} << 10;

// The objects of the presentation that a macro can hold.
enum class HostObjectKind : uint8_t {
  ActivePresentation = 0,
  Slides = 1,
  Slide = 2,      // carries its slide id
  Shapes = 3,     // carries the id of the slide whose shapes they are
  Shape = 4,      // carries the slide id and the element id
  TextFrame = 5,  // carries the ids of its shape
  TextRange = 6,  // carries the ids of its shape
};

struct HostObjectDescriptor {
  HostObjectKind kind = HostObjectKind::ActivePresentation;
  std::string slide_id;
  std::string element_id;
  bool operator==(const HostObjectDescriptor&) const = default;
};

// The answer of MsgBox for its Buttons argument: the default button's value
// within the row of buttons that the low four bits choose.
int16_t msgbox_answer(int32_t buttons);

class SlidesHost final : public MacroHost {
 public:
  // The callback must outlive the host. Every recorded step takes its bytes
  // from `budget` first. With `working`, the copy the callback changes, reads
  // look at the one slide or element they need there instead of asking for a
  // snapshot of the whole deck; it too must outlive the host. The steps and
  // messages recorded take at most `reply_room` bytes of reply text.
  SlidesHost(const OpCallback& callback, SizeBudget budget, WorkingDeck* working = nullptr,
             uint64_t reply_room = kReplyLimit - kReplyReserve);

  Result<VbaValue, VbaError> get_member(const MemberPath& path) override;
  Result<void, VbaError> let_member(const MemberPath& path, const VbaValue& value, bool is_set) override;
  Result<VbaValue, VbaError> call_member(const MemberPath& path) override;
  Result<HostCallResult, VbaError> get_member_with_arguments(const MemberPath& path,
                                                             std::span<const bool> by_reference) override;
  std::optional<std::string> get_error_source(const VbaError& error, std::string_view procedure) override;
  Result<VbaValue, VbaError> get_default_member(const VbaValue& object) override;
  void debug_print(std::string_view text) override;
  Result<void, VbaError> schedule_on_time(const OnTimeRequest& request) override;
  Result<std::optional<std::vector<VbaValue>>, VbaError> enumerate_member(const MemberPath& path) override;
  std::optional<std::string> get_host_type_name(const VbaValue& object) override;
  Result<std::optional<FormActions>, VbaError> get_form_actions(std::string_view form) override;
  Result<std::optional<VbaValue>, VbaError> show_msg_box(const MsgBoxArguments& request) override;
  Result<std::optional<VbaValue>, VbaError> show_input_box(const InputBoxArguments& request) override;
  Result<void, VbaError> enter_module(std::string_view module, bool is_document_module) override;

  // The host-object value of the descriptor: an equal descriptor already
  // handed out keeps its index; a new one is appended.
  VbaValue intern(const HostObjectDescriptor& object);
  // The descriptor behind a host-object value; none for any other value and
  // for an index outside the table.
  const HostObjectDescriptor* object_of(const VbaValue& value) const;

  // Sends one deck operation: the reply when the document accepted it (and
  // the step is recorded), else error 438 naming `cause`, the reason and the code.
  Result<json::Object, VbaError> send_host_op(const MemberPath& cause, std::string_view op, json::Object params);
  // The "deck" of a fresh snapshot; none when the reply has none.
  std::optional<json::Value> read_deck();
  // The copy the callback changes, when the host was given it.
  WorkingDeck* working() const { return working_; }
  // The run's size budget.
  const SizeBudget& budget() const { return budget_; }

  const std::vector<json::Value>& steps() const { return steps_; }
  const std::vector<std::string>& messages() const { return messages_; }
  std::vector<json::Value> take_steps() { return std::move(steps_); }
  std::vector<std::string> take_messages() { return std::move(messages_); }

 private:
  // Takes `bytes` of the reply's room: error 7 when they do not fit.
  Result<void, VbaError> take_reply_room(uint64_t bytes);

  const OpCallback& callback_;
  WorkingDeck* working_;
  SizeBudget budget_;
  std::vector<HostObjectDescriptor> objects_;
  // The index of each descriptor handed out, by kind and ids.
  std::map<std::tuple<HostObjectKind, std::string, std::string>, uint64_t> object_index_;
  std::vector<json::Value> steps_;
  std::vector<std::string> messages_;
  SizeCharge record_charge_;
  uint64_t reply_room_;
};

}  // namespace slides::vba
