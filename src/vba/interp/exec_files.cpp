// Open, Print # and Close. The interpreter opens no file itself: Open asks the
// host for a FileSystemObject and a text stream (after the file-write grant),
// Print # writes through the stream and Close closes it. A host that refuses
// these objects (the presentation host does) makes the statements fail.
#include <cmath>

#include "base/format.h"
#include "base/utf8.h"
#include "vba/interp/capability_gate.h"
#include "vba/interp/instructions.h"
#include "vba/interp/operands.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// File numbers run from 1 to this value; Open enforces the range.
constexpr int32_t kLastFileNumber = 511;
// Width of a print zone in columns: zones begin at columns 1, 15, 29 and so on.
constexpr uint64_t kPrintZone = 14;

// Rounds halves to even, so 2.5 means file 2, and gives error 6 for a value that does not fit a
// Long. The range up to kLastFileNumber is not tested here: Print # and Close simply fail to find
// such a number in the table.
Flow<int32_t> file_number(RunState& state, const IrOperand& operand, CallFrame& frame) {
  const VbaValue value = SLIDES_TRY(read_operand(state, operand, frame));
  const double x = round_half_even(SLIDES_TRY(as_flow(coerce_to_double(value, state.locale))));
  if (!std::isfinite(x) || x < -2147483648.0 || x > 2147483647.0) return err(Stop(make_runtime_error(6)));
  return static_cast<int32_t>(x);
}

// Error 52 serves for a number out of range, one already in use at Open, and one that is not open
// at Print # or Close.
VbaError bad_file_number() { return make_runtime_error(52); }

// Without a host the statement ends in a fault that names the path; an error from the host itself
// is passed on.
Flow<VbaValue> ask_host(RunState& state, const MemberPath& path) {
  if (state.host == nullptr) return err(Stop(Fault::host_op_pending_excel_host(render_member_path(path))));
  return as_flow(state.host->get_member(path));
}

// Numbers get one trailing space; text, Boolean and Null do not, and Empty prints nothing. Values
// of other kinds go through the ordinary conversion to text and can fail there.
Flow<std::string> print_text(const RunState& state, const VbaValue& value) {
  switch (value.kind()) {
    case ValueKind::Empty: return std::string();
    case ValueKind::Null: return std::string("Null");
    case ValueKind::String: return std::string(value.text());
    case ValueKind::Boolean: return std::string(value.as_boolean() ? "True" : "False");
    case ValueKind::Integer: return format_integer(value.as_integer()) + " ";
    case ValueKind::Long: return format_long(value.as_long()) + " ";
    case ValueKind::Single: return shortest_decimal_text(value.as_single()) + " ";
    case ValueKind::Double: return shortest_decimal_text(value.as_double()) + " ";
    case ValueKind::Currency:
      // Currency is stored as a count of ten-thousandths: 12500 prints as "1.25 ".
      return shortest_decimal_text(static_cast<double>(value.as_currency().count) / 10000.0) + " ";
    default: return as_flow(coerce_to_string(value, state.locale));
  }
}

// Print columns count characters and not bytes, so "é" with its two UTF-8 bytes moves the column
// by one. The loop relies on decode_at to advance pos.
uint64_t character_count(std::string_view text) {
  uint64_t count = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    utf8::decode_at(text, pos);
    ++count;
  }
  return count;
}

}  // namespace

Status execute_open_file(RunState& state, const ir::OpenFile& instruction, CallFrame& frame) {
  const VbaValue path_value = SLIDES_TRY(read_operand(state, instruction.path, frame));
  const std::string path = SLIDES_TRY(as_flow(coerce_to_string(path_value, state.locale)));
  const VbaValue number_value = SLIDES_TRY(read_operand(state, instruction.file_number, frame));
  const int32_t number = SLIDES_TRY(as_flow(coerce_to_long(number_value, state.locale)));
  // Tested before the grant and before the host is asked, so a number already in use cannot cause
  // a file to be created.
  if (number < 1 || number > kLastFileNumber || state.open_files.count(number) != 0) {
    return err(Stop(bad_file_number()));
  }
  const bool append = instruction.mode == FileMode::Append;
  const std::string statement = fill("Open {} For {}", path, append ? "Append" : "Output");
  // The grant comes before the first host call; a refusal leaves no host object made and no file
  // touched.
  SLIDES_TRY(check_effect(state, RequestedEffect{Effect::FileWrite, path}, statement));
  // Opening takes two requests: this one gets the file system object, and the second calls a
  // method on the object that came back.
  const MemberPath create{PathSegment::root("CreateObject"),
                          PathSegment::with_arguments({VbaValue::from_string("Scripting.FileSystemObject")})};
  const VbaValue file_system = SLIDES_TRY(ask_host(state, create));
  MemberPath open{PathSegment::of_value(file_system)};
  if (append) {
    open.push_back(PathSegment::member("OpenTextFile"));
    // The 8 is the ForAppending mode of OpenTextFile.
    open.push_back(PathSegment::with_arguments({VbaValue::from_string(path), VbaValue::from_long(8)}));
  } else {
    open.push_back(PathSegment::member("CreateTextFile"));
    open.push_back(PathSegment::with_arguments({VbaValue::from_string(path)}));
  }
  VbaValue stream = SLIDES_TRY(ask_host(state, open));
  // The entry is stored once the host has given the stream, so a failed Open leaves the number
  // free. Printing starts in column 1.
  state.open_files[number] = OpenFileEntry{std::move(stream), 1};
  return go_on();
}

Status execute_print_to_file(RunState& state, const ir::PrintToFile& instruction, CallFrame& frame) {
  const int32_t number = SLIDES_TRY(file_number(state, instruction.file_number, frame));
  std::vector<std::pair<VbaValue, PrintSeparator>> items;
  for (const IrPrintItem& item : instruction.items) {
    // All items are read before the file is looked up, so a failing operand writes nothing and no
    // table iterator is held across the reads.
    items.emplace_back(SLIDES_TRY(read_operand(state, item.value, frame)), item.separator);
  }
  auto entry = state.open_files.find(number);
  if (entry == state.open_files.end()) return err(Stop(bad_file_number()));
  // The column is 1-based and names the next free position. It carries on from the last Print # on
  // this file, which may have ended in a separator.
  uint64_t column = entry->second.column;
  std::string text;
  for (const auto& [value, separator] : items) {
    const std::string piece = SLIDES_TRY(print_text(state, value));
    column += character_count(piece);
    text += piece;
    if (separator == PrintSeparator::Comma) {
      const uint64_t from = column == 0 ? 1 : column;
      // A comma moves to the start of the next zone. After "abc" from column 1 the column is 4,
      // next is (3 / 14) * 14 + 15 = 15, and 11 spaces are added. At a zone start, column 15, the
      // result is 29, so a whole zone is skipped.
      const uint64_t next = ((from - 1) / kPrintZone) * kPrintZone + kPrintZone + 1;
      text.append(next - column, ' ');
      column = next;
    }
  }
  // The line ends when the statement has no items or its last item has no separator. A trailing
  // comma or semicolon keeps the line open for the next Print #.
  if (items.empty() || items.back().second == PrintSeparator::NoSeparator) {
    text += "\r\n";
    column = 1;
  }
  const MemberPath write{PathSegment::of_value(entry->second.stream), PathSegment::member("Write"),
                         PathSegment::with_arguments({VbaValue::from_string(std::move(text))})};
  SLIDES_TRY(ask_host(state, write));
  // The entry is looked up again because the table may have changed during the host call. The
  // column is saved after a successful write, so a failed one leaves the old position.
  entry = state.open_files.find(number);
  if (entry != state.open_files.end()) entry->second.column = column;
  return go_on();
}

Status execute_close_files(RunState& state, const ir::CloseFiles& instruction, CallFrame& frame) {
  std::vector<int32_t> numbers;
  // All numbers are read before a file is closed, so a bad operand closes nothing.
  for (const IrOperand& operand : instruction.file_numbers) numbers.push_back(SLIDES_TRY(file_number(state, operand, frame)));
  if (instruction.file_numbers.empty()) {
    // Close without numbers means all open files. Their keys are copied first, because the loop
    // below erases entries from the same table.
    for (const auto& [number, entry] : state.open_files) numbers.push_back(number);
  }
  for (int32_t number : numbers) {
    auto entry = state.open_files.find(number);
    // Stops at the first number that is not open, and files closed before it stay closed. Close
    // #1, #1 closes the file and then gives error 52.
    if (entry == state.open_files.end()) return err(Stop(bad_file_number()));
    const VbaValue stream = std::move(entry->second.stream);
    // The entry is removed before the host is asked, so the number is free again even if closing
    // the stream fails.
    state.open_files.erase(entry);
    const MemberPath close{PathSegment::of_value(stream), PathSegment::member("Close"), PathSegment::with_arguments({})};
    SLIDES_TRY(ask_host(state, close));
  }
  return go_on();
}

}  // namespace slides::vba
