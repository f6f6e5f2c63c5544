// Member paths whose root holds a Dictionary: its members, named arguments, and
// the paths that continue past an item (d(k).Name) or past Keys or Items.
#include "base/format.h"
#include "vba/interp/capability_gate.h"
#include "vba/interp/interp_texts.h"
#include "vba/interp/operands.h"
#include "vba/interp/paths.h"
#include "vba/interp/subscripts.h"
#include "vba/runtime/arrays.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/dictionary.h"

namespace slides::vba {

namespace {

// Default stands for an index with no member name, as in `d(k)`. Other is a name outside the table
// below, which apply_member turns into a pending-feature fault.
enum class DictionaryMember { Default, Item, Add, Exists, Remove, RemoveAll, Keys, Items, Count, CompareMode, Key, Other };

// Tries the table in order and returns on the first match, so a caller always gets a member and
// has to deal with Other itself.
DictionaryMember member_of(std::string_view name) {
  static constexpr std::pair<std::string_view, DictionaryMember> kMembers[] = {
      {"item", DictionaryMember::Item},         {"add", DictionaryMember::Add},
      {"exists", DictionaryMember::Exists},     {"remove", DictionaryMember::Remove},
      {"removeall", DictionaryMember::RemoveAll}, {"keys", DictionaryMember::Keys},
      {"items", DictionaryMember::Items},       {"count", DictionaryMember::Count},
      {"comparemode", DictionaryMember::CompareMode}, {"key", DictionaryMember::Key}};
  for (const auto& [text, member] : kMembers) {
    if (same_name(text, name)) return member;
  }
  return DictionaryMember::Other;
}

// The stop for a path shape that apply_dictionary_path does not handle; it carries the rendered
// path, so the message shows the whole expression.
Fault path_fault(const IrPath& path) {
  return Fault::language_feature_pending(fill("dictionary-path:{}", render_ir_path(path)));
}

// Wraps keys or items in a zero-based Variant array charged to the run's size budget. Three values
// give bounds 0 To 2; no values give 0 To -1, which is how an empty dictionary's Keys comes out.
Flow<VbaValue> array_from_values(const RunState& state, std::vector<VbaValue> values) {
  const int32_t upper = static_cast<int32_t>(values.size()) - 1;
  ArrayValue array = SLIDES_TRY(as_flow(
      build_array_from_values(ElementKind::Variant, {ArrayBound{0, upper}}, std::move(values), state.locale.size_budget)));
  return VbaValue::from_array(std::move(array));
}

// Places the named arguments by the member's parameter names.
Status place_named_arguments(RunState& state, DictionaryMember member, const std::vector<IrNamedArgument>& named,
                             std::vector<VbaValue>& values, CallFrame& frame) {
  // `values` already holds the positional arguments. Each named one goes to the index its
  // parameter has in the member's own order, so apply_member can count and use them without
  // knowing how they were written.
  for (const IrNamedArgument& argument : named) {
    std::optional<size_t> position;
    switch (member) {
      case DictionaryMember::Default:
      case DictionaryMember::Item:
      case DictionaryMember::Exists:
      case DictionaryMember::Remove:
      case DictionaryMember::Key:
        if (same_name(argument.name, "key")) position = 0;
        break;
      case DictionaryMember::Add:
        if (same_name(argument.name, "key")) position = 0;
        if (same_name(argument.name, "item")) position = 1;
        break;
      // Members outside the cases above accept no named argument: `position` stays empty and the
      // statement stops before the argument's value is read.
      default: break;
    }
    if (!position) {
      return err(Stop(Fault::language_feature_pending(fill("dictionary-named-argument:{}", argument.name))));
    }
    VbaValue value = SLIDES_TRY(read_operand(state, argument.value, frame));
    // Fills the gap when a later parameter is named first. In `d.Add item:=5, key:="a"`, item
    // grows the list to two slots with slot 0 missing, then key overwrites slot 0.
    if (values.size() <= *position) values.resize(*position + 1, VbaValue::missing());
    values[*position] = std::move(value);
  }
  return go_on();
}

Fault count_fault(std::string_view name, size_t given) {
  return Fault::argument_count(fill("Dictionary.{}", name), "1", given);
}

// Runs one member on arguments that are already evaluated. An engaged `assigned` means the
// statement is an assignment, which makes Item, CompareMode and Key write instead of read. Members
// that produce nothing return Empty, so the caller can complete the instruction in the same way
// for all of them.
Flow<VbaValue> apply_member(RunState& state, DictionaryStore& dictionary, DictionaryMember member,
                            std::string_view written, std::vector<VbaValue> arguments,
                            const std::optional<VbaValue>& assigned, bool is_set) {
  const size_t n = arguments.size();
  switch (member) {
    case DictionaryMember::Default:
    case DictionaryMember::Item:
      if (n != 1) return err(Stop(count_fault("Item", n)));
      if (!assigned) return as_flow(get_dictionary_item(dictionary, arguments[0]));
      // An object can be stored only through Set; `d("a") = obj` without it ends in error 450
      // before the dictionary is touched.
      if (assigned->is_object() && !is_set) return err(Stop(make_runtime_error(450)));
      SLIDES_TRY(as_flow(set_dictionary_item(dictionary, std::move(arguments[0]), *assigned)));
      return VbaValue::empty();
    case DictionaryMember::Add:
      // A wrong count for Add is a VBA run-time error, unlike the argument-count fault that the
      // one-argument members raise.
      if (n != 2) return err(Stop(make_runtime_error(450)));
      SLIDES_TRY(as_flow(dictionary_add(dictionary, std::move(arguments[0]), std::move(arguments[1]))));
      return VbaValue::empty();
    case DictionaryMember::Exists:
      if (n != 1) return err(Stop(count_fault("Exists", n)));
      return VbaValue::from_boolean(find_dictionary_key(dictionary, arguments[0]).found);
    case DictionaryMember::Remove:
      if (n != 1) return err(Stop(count_fault("Remove", n)));
      SLIDES_TRY(as_flow(dictionary_remove(dictionary, arguments[0])));
      return VbaValue::empty();
    case DictionaryMember::RemoveAll:
      dictionary_remove_all(dictionary);
      return VbaValue::empty();
    case DictionaryMember::Keys:
    case DictionaryMember::Items:
      // `d.Keys(0)` arrives here with one argument and gets error 451. `d.Keys()(0)` does not:
      // apply_dictionary_path sends it to continue_from, which indexes the finished array.
      if (n != 0) {
        return err(Stop(VbaError{451, "Property let procedure not defined and property get procedure did not return an object"}));
      }
      return array_from_values(state, member == DictionaryMember::Keys ? copy_dictionary_keys(dictionary)
                                                                       : copy_dictionary_items(dictionary));
    case DictionaryMember::Count: return VbaValue::from_long(static_cast<int32_t>(dictionary_count(dictionary)));
    case DictionaryMember::CompareMode:
      if (!assigned) return VbaValue::from_long(dictionary_compare_mode(dictionary));
      // The coercion to Long comes first, so a value that cannot be converted stops the statement
      // with the mode unchanged.
      SLIDES_TRY(as_flow(set_dictionary_compare_mode(dictionary, SLIDES_TRY(as_flow(coerce_to_long(*assigned, state.locale))))));
      return VbaValue::empty();
    case DictionaryMember::Key:
      if (n != 1) return err(Stop(count_fault("Key", n)));
      // Key only works as an assignment: `d.Key("a") = "b"` renames the key "a" to "b", and
      // reading it is a pending feature.
      if (!assigned) return err(Stop(Fault::language_feature_pending("dictionary-key-read")));
      SLIDES_TRY(as_flow(dictionary_rename_key(dictionary, arguments[0], *assigned)));
      return VbaValue::empty();
    case DictionaryMember::Other: break;
  }
  // Only Other gets this far, as every other case returns. `written` keeps the name as it stands
  // in the path for the message.
  return err(Stop(Fault::language_feature_pending(fill("dictionary-member:{}", written))));
}

// The path continues from `value` at segment `at`.
Status continue_from(RunState& state, const ir::CallMember& instruction, CallFrame& frame, VbaValue value, size_t at) {
  const IrPath& path = instruction.path;
  // No segment is left, so what remains is the instruction's own argument list, used as
  // subscripts. Only an array can take them here: with an array stored under k, `d(k)(1)` reads
  // its element 1.
  if (at >= path.size()) {
    if (!value.is(ValueKind::Array)) {
      return err(Stop(Fault::language_feature_pending(fill("dictionary-value-index:{}", render_ir_path(path)))));
    }
    IndexList indexes;
    SLIDES_TRY(indexes.read(state, instruction.args, frame));
    complete_with(instruction, frame, SLIDES_TRY(as_flow(read_array_element(value.array(), indexes.view()))));
    return go_on();
  }
  // Segments remain, as in `d(k).Name` with `at` = 2. The general path code takes over, starting
  // from the value instead of from the dictionary.
  return run_rest_of_path(state, instruction, frame, interp_texts::kDictionaryItemLocal, std::move(value), at);
}

// Segment 0 is the root, so the choice depends on the number and kinds of the segments after it. A
// path of one segment keeps the defaults below: the Default member with the instruction's own
// arguments, which is `d(k)`.
Status apply_dictionary_path(RunState& state, const VbaValue& root, const ir::CallMember& instruction,
                             CallFrame& frame) {
  DictionaryStore& dictionary = root.dictionary();
  const IrPath& path = instruction.path;
  const size_t n = path.size();
  DictionaryMember member = DictionaryMember::Default;
  std::string_view written;
  // Points into the instruction or one of its segments, whichever list holds the member's
  // arguments, so nothing is copied before the operands are read.
  const std::vector<IrOperand>* operands = &instruction.args;
  // For a path that goes on past an item. The parentheses must hold exactly one key; the item is
  // fetched first and the path resumes at segment 2.
  const auto item_continuation = [&]() -> Status {
    if (path[1].args.size() != 1) return err(Stop(path_fault(path)));
    const VbaValue key = SLIDES_TRY(read_operand(state, path[1].args[0], frame));
    VbaValue item = SLIDES_TRY(as_flow(get_dictionary_item(dictionary, key)));
    return continue_from(state, instruction, frame, std::move(item), 2);
  };
  if (n == 2) {
    // Two argument lists in a row, `d(k)(i)`: the first is the key and the second indexes the
    // item. With no second list, the segment's arguments are simply those of the Default member,
    // as the later branch arranges.
    if (path[1].kind == PathSegmentKind::CallArgs && !instruction.args.empty()) return item_continuation();
    if (path[1].kind == PathSegmentKind::DotMember) {
      written = path[1].name;
      member = member_of(written);
    } else if (path[1].kind == PathSegmentKind::CallArgs) {
      operands = &path[1].args;
    } else {
      return err(Stop(path_fault(path)));
    }
  } else if (n >= 3) {
    if (path[1].kind == PathSegmentKind::CallArgs) return item_continuation();
    // True for Keys or Items followed by empty parentheses, the form whose result can be indexed
    // or continued.
    const bool keys_or_items = path[1].kind == PathSegmentKind::DotMember &&
                               (member_of(path[1].name) == DictionaryMember::Keys ||
                                member_of(path[1].name) == DictionaryMember::Items) &&
                               path[2].kind == PathSegmentKind::CallArgs && path[2].args.empty();
    // A bare `d.Keys()` is left out because nothing follows the array; it falls to the next branch
    // and runs as an ordinary member with no arguments. `d.Keys()(0)` has the same three segments
    // but its own argument, so it continues from the array at segment 3.
    if (keys_or_items && !(n == 3 && instruction.args.empty())) {
      const bool keys = member_of(path[1].name) == DictionaryMember::Keys;
      VbaValue array =
          SLIDES_TRY(array_from_values(state, keys ? copy_dictionary_keys(dictionary) : copy_dictionary_items(dictionary)));
      return continue_from(state, instruction, frame, std::move(array), 3);
    }
    // A member whose arguments sit in their own segment, such as `d.Exists(k)`.
    if (n == 3 && path[1].kind == PathSegmentKind::DotMember && path[2].kind == PathSegmentKind::CallArgs) {
      written = path[1].name;
      member = member_of(written);
      operands = &path[2].args;
    } else {
      return err(Stop(path_fault(path)));
    }
  }
  // Positional arguments, named arguments and the assigned value are read in that order, all
  // before the member runs. A failing operand therefore stops the statement before apply_member
  // can change the dictionary.
  std::vector<VbaValue> arguments = SLIDES_TRY(read_operands(state, *operands, frame));
  SLIDES_TRY(place_named_arguments(state, member, instruction.named_args, arguments, frame));
  std::optional<VbaValue> assigned;
  if (instruction.assign) assigned = SLIDES_TRY(read_operand(state, instruction.assign->value, frame));
  VbaValue result = SLIDES_TRY(apply_member(state, dictionary, member, written, std::move(arguments), assigned,
                                            instruction.assign && instruction.assign->is_set));
  complete_with(instruction, frame, std::move(result));
  return go_on();
}

}  // namespace

// False means the root holds no Dictionary and no member was run, so the caller can try another
// reading of the path. True means the instruction has been completed; a failure travels as a stop,
// not as false.
Flow<bool> path_step_dictionary(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  auto head = SLIDES_TRY(path_head_value(state, instruction.path, frame));
  if (!head || !head->is(ValueKind::Dictionary)) return false;
  const VbaValue root = std::move(*head);
  SLIDES_TRY(apply_dictionary_path(state, root, instruction, frame));
  return true;
}

}  // namespace slides::vba
