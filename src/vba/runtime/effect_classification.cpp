// What a call would do outside the deck, read from its member path: the effect's
// name is the last root or member name, its arguments the run of argument lists
// right after it. Names are compared ignoring ASCII case.
#include <cmath>

#include "base/text.h"
#include "vba/runtime/capability.h"
#include "vba/runtime/coerce.h"

namespace slides::vba {

namespace {

using Kind = PathSegment::Kind;

// The result of looking for a target: a text, a value that is not text, or nothing.
struct Lookup {
  enum class State : uint8_t { Absent, NotText, Text } state = State::Absent;
  std::string text;

  static Lookup absent() { return {}; }
  static Lookup not_text() { return {State::NotText, {}}; }
  static Lookup of(const VbaValue& value) {
    if (!value.is(ValueKind::String)) return not_text();
    return {State::Text, std::string(value.text())};
  }
  bool is_text() const { return state == State::Text; }
  bool non_empty_text() const { return is_text() && !text.empty(); }
};

// The names under which a call's target may be passed by name. A named argument of
// any other name is never taken for the target, but a call that passes only such
// arguments has a target the classifier cannot read.
constexpr std::string_view kTargetNames[] = {
    "url",      "path",       "class",      "source",     "address",        "filename", "pathname",
    "filespec", "folderspec", "filepath",   "folderpath", "outputfilename", "template",
};

bool is_target_name(std::string_view name) {
  for (std::string_view target : kTargetNames) {
    if (text::ascii_iequals(name, target)) return true;
  }
  return false;
}

// The call: its name and the argument lists that follow it.
struct Call {
  const MemberPath& path;
  size_t name_at = 0;
  std::string_view name;
  std::vector<const PathSegment*> run;

  bool has_named_arguments() const {
    for (const PathSegment* segment : run) {
      if (segment->kind == Kind::NamedArguments && !segment->named.empty()) return true;
    }
    return false;
  }

  const PathSegment* first_arguments() const {
    for (const PathSegment* segment : run) {
      if (segment->kind == Kind::Arguments) return segment;
    }
    return nullptr;
  }

  // The first positional value, or the first named target; "not text" also when the
  // call passes named arguments none of which names the target.
  Lookup target_argument() const {
    bool offered = false;
    for (const PathSegment* segment : run) {
      if (segment->kind == Kind::Arguments) {
        if (segment->arguments.empty()) continue;
        offered = true;
        if (segment->arguments.front().is(ValueKind::String)) return Lookup::of(segment->arguments.front());
      } else {
        for (const NamedArgument& argument : segment->named) {
          if (!is_target_name(argument.name)) continue;
          offered = true;
          if (argument.value.is(ValueKind::String)) return Lookup::of(argument.value);
        }
      }
    }
    if (offered || has_named_arguments()) return Lookup::not_text();
    return Lookup::absent();
  }

  // The second positional value, or else the named argument `name`; "not text" also
  // when named arguments are passed and none is `name`.
  Lookup second_argument(std::string_view name) const {
    const PathSegment* arguments = first_arguments();
    if (arguments != nullptr && arguments->arguments.size() >= 2) return Lookup::of(arguments->arguments[1]);
    if (const VbaValue* value = named(name)) return Lookup::of(*value);
    if (has_named_arguments()) return Lookup::not_text();
    return Lookup::absent();
  }

  // The second positional value, else the first named argument `name`.
  Lookup argument_by_name(std::string_view name) const {
    const PathSegment* arguments = first_arguments();
    if (arguments != nullptr && arguments->arguments.size() >= 2) return Lookup::of(arguments->arguments[1]);
    if (const VbaValue* value = named(name)) return Lookup::of(*value);
    return Lookup::absent();
  }

  const VbaValue* named(std::string_view name) const {
    for (const PathSegment* segment : run) {
      if (segment->kind != Kind::NamedArguments) continue;
      for (const NamedArgument& argument : segment->named) {
        if (text::ascii_iequals(argument.name, name)) return &argument.value;
      }
    }
    return nullptr;
  }

  // The argument at `position` or named `name`: absent when neither is given
  // (an omitted positional argument counts as not given).
  const VbaValue* positional_or_named(size_t position, std::string_view name) const {
    const PathSegment* arguments = first_arguments();
    if (arguments != nullptr && position < arguments->arguments.size() &&
        !arguments->arguments[position].is(ValueKind::Missing)) {
      return &arguments->arguments[position];
    }
    return named(name);
  }

  bool preceded_by(std::string_view other) const {
    for (size_t i = name_at; i-- > 0;) {
      const PathSegment& segment = path[i];
      if (segment.kind == Kind::Root || segment.kind == Kind::Member) return text::ascii_iequals(segment.name, other);
    }
    return false;
  }
};

std::optional<Call> read_call(const MemberPath& path) {
  size_t name_at = path.size();
  for (size_t i = path.size(); i-- > 0;) {
    if (path[i].kind == Kind::Root || path[i].kind == Kind::Member) {
      name_at = i;
      break;
    }
  }
  if (name_at == path.size()) return std::nullopt;
  Call call{path, name_at, path[name_at].name, {}};
  for (size_t i = name_at + 1; i < path.size(); ++i) {
    if (path[i].kind != Kind::Arguments && path[i].kind != Kind::NamedArguments) break;
    call.run.push_back(&path[i]);
  }
  return call;
}

RequestedEffect effect_on(Effect effect, std::string target) { return RequestedEffect{effect, std::move(target)}; }

// Form A: a text is the target; anything else is unreadable.
RequestedEffect target_or_unreadable(Effect effect, const Lookup& lookup) {
  return effect_on(effect, lookup.is_text() ? lookup.text : std::string(kUnreadableTarget));
}

// Form B: a text is the target, a value that is not text unreadable, nothing no effect.
std::optional<RequestedEffect> target_or_none(Effect effect, const Lookup& lookup) {
  if (lookup.state == Lookup::State::Absent) return std::nullopt;
  return target_or_unreadable(effect, lookup);
}

bool name_is_one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view candidate : names) {
    if (text::ascii_iequals(name, candidate)) return true;
  }
  return false;
}

// Whether a value counts as the number `expected` for the mode arguments of
// OpenTextFile; a value that cannot be read as a number does not.
bool reads_as(const VbaValue& value, double expected) {
  auto number = coerce_to_double(value, LocaleSettings{});
  return number.ok() && *number == expected;
}

// OpenTextFile reads only with the mode ForReading (1) and without Create; any other
// mode, or a mode the classifier cannot read as a number, may write.
Effect open_text_file_effect(const Call& call) {
  const VbaValue* mode = call.positional_or_named(1, "iomode");
  const VbaValue* create = call.positional_or_named(2, "create");
  const bool reads = (mode == nullptr || reads_as(*mode, 1)) && (create == nullptr || reads_as(*create, 0));
  return reads ? Effect::FileRead : Effect::FileWrite;
}

bool is_blank(std::string_view text_value) { return text::trim(text_value).empty(); }

// A copy's or a move's source: a non-empty text, else unreadable; nothing when absent.
std::optional<RequestedEffect> source_of(Effect effect, const Lookup& lookup) {
  if (lookup.state == Lookup::State::Absent) return std::nullopt;
  return effect_on(effect, lookup.non_empty_text() ? lookup.text : std::string(kUnreadableTarget));
}

}  // namespace

std::optional<RequestedEffect> classify_effect(const MemberPath& path) {
  const std::optional<Call> found = read_call(path);
  if (!found) return std::nullopt;
  const Call& call = *found;
  const std::string_view name = call.name;

  if (name_is_one_of(name, {"FileCopy", "CopyFile", "MoveFile", "CopyFolder", "MoveFolder"})) {
    return target_or_none(Effect::FileWrite, call.second_argument("destination"));
  }
  if (name_is_one_of(name, {"OpenTextFile"})) {
    return target_or_none(open_text_file_effect(call), call.target_argument());
  }
  if (name_is_one_of(name, {"SaveAs", "ProtectSharing"})) {
    return target_or_unreadable(Effect::FileWrite, call.target_argument());
  }
  if (name_is_one_of(name, {"ExportAsFixedFormat"})) {
    return target_or_unreadable(Effect::FileWrite, call.argument_by_name("Filename"));
  }
  if (name_is_one_of(name, {"Kill", "RmDir", "DeleteFile", "DeleteFolder"})) {
    return target_or_none(Effect::FileDelete, call.target_argument());
  }
  if (name_is_one_of(name, {"SaveCopyAs", "Export", "Publish", "MkDir", "SetAttr", "SaveChartTemplate",
                            "CreateNewDocument", "CreateFolder", "CreateTextFile", "SaveAsXMLData"})) {
    return target_or_none(Effect::FileWrite, call.target_argument());
  }
  if (name_is_one_of(name, {"FileExists", "FolderExists"})) {
    const Lookup target = call.target_argument();
    if (target.is_text() && is_blank(target.text)) return std::nullopt;
    return target_or_none(Effect::FileRead, target);
  }
  if (name_is_one_of(name, {"OpenText", "LoadFromFile", "OpenXML", "AddPicture", "AddPicture2", "SetBackgroundPicture",
                            "ApplyChartTemplate", "ApplyTheme", "AddFromFile", "MergeWorkbook", "GetFile",
                            "GetFolder", "Import"})) {
    return target_or_none(Effect::FileRead, call.target_argument());
  }
  if (name_is_one_of(name, {"Open"})) {
    if (call.preceded_by("Workbooks")) return target_or_none(Effect::FileRead, call.target_argument());
    if (call.preceded_by("RecentFiles")) return effect_on(Effect::FileRead, std::string(kUnreadableTarget));
    return std::nullopt;
  }
  if (name_is_one_of(name, {"Add"})) {
    if (call.preceded_by("XmlMaps") || call.preceded_by("AddIns")) {
      return target_or_none(Effect::FileRead, call.target_argument());
    }
    if (call.preceded_by("Workbooks")) {
      const Lookup target = call.target_argument();
      if (target.non_empty_text()) return effect_on(Effect::FileRead, target.text);
    }
    return std::nullopt;
  }
  if (name_is_one_of(name, {"Insert"})) {
    if (call.preceded_by("Pictures")) return target_or_none(Effect::FileRead, call.target_argument());
    return std::nullopt;
  }
  if (name_is_one_of(name, {"AddOLEObject"})) {
    return target_or_none(Effect::FileRead, call.argument_by_name("Filename"));
  }
  if (name_is_one_of(name, {"Refresh"})) return effect_on(Effect::FileRead, std::string(kUnreadableTarget));
  if (name_is_one_of(name, {"Follow"})) return effect_on(Effect::Network, std::string(kUnreadableTarget));
  if (name_is_one_of(name, {"FollowHyperlink", "RefreshAll", "WebService", "SharePointURL"})) {
    return target_or_unreadable(Effect::Network, call.target_argument());
  }
  if (name_is_one_of(name, {"Shell", "SendKeys", "AppActivate", "ExecuteExcel4Macro", "Run", "AltStartupPath",
                            "AddFromString"})) {
    return target_or_unreadable(Effect::ProcessSpawn, call.target_argument());
  }
  if (name_is_one_of(name, {"OnTime"})) {
    return target_or_unreadable(Effect::ProcessSpawn, call.argument_by_name("Procedure"));
  }
  if (name_is_one_of(name, {"InsertLines", "ReplaceLine"})) {
    return target_or_unreadable(Effect::ProcessSpawn, call.argument_by_name("String"));
  }
  if (name_is_one_of(name, {"Installed", "AutomationSecurity", "RunAutoMacros"})) {
    return effect_on(Effect::ProcessSpawn, std::string(kUnreadableTarget));
  }
  if (name_is_one_of(name, {"GetObject"})) {
    const Lookup object_class = call.second_argument("class");
    if (object_class.non_empty_text()) return effect_on(Effect::ExternalObject, object_class.text);
    return target_or_unreadable(Effect::ExternalObject, call.target_argument());
  }
  if (name_is_one_of(name, {"CreateObject", "DDEInitiate", "DDEExecute", "DDEPoke", "RegisterXLL", "AddFromGuid"})) {
    return target_or_unreadable(Effect::ExternalObject, call.target_argument());
  }
  return std::nullopt;
}

std::optional<RequestedEffect> classify_source_effect(const MemberPath& path) {
  const std::optional<Call> found = read_call(path);
  if (!found) return std::nullopt;
  const Call& call = *found;
  const std::string_view name = call.name;
  if (name_is_one_of(name, {"MoveFile", "MoveFolder"})) return source_of(Effect::FileDelete, call.target_argument());
  if (name_is_one_of(name, {"CopyFile", "CopyFolder", "FileCopy"})) {
    return source_of(Effect::FileRead, call.target_argument());
  }
  if (name_is_one_of(name, {"GetObject"})) {
    const Lookup object_class = call.second_argument("class");
    const VbaValue* path_argument = call.positional_or_named(0, "pathname");
    if (path_argument == nullptr || !object_class.non_empty_text()) return std::nullopt;
    const Lookup file = Lookup::of(*path_argument);
    if (file.non_empty_text()) return effect_on(Effect::FileRead, file.text);
  }
  return std::nullopt;
}

}  // namespace slides::vba
