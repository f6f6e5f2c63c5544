#include "vba/interp/objects.h"

#include "base/format.h"
#include "vba/interp/calls.h"
#include "vba/interp/capability_gate.h"
#include "vba/interp/program_setup.h"
#include "vba/runtime/collection.h"
#include "vba/runtime/dictionary.h"
#include "vba/runtime/regexp.h"

namespace slides::vba {

namespace {

struct ProgIdSpelling {
  std::string_view spelling;
  std::string_view canonical;
};

constexpr ProgIdSpelling kProgIds[] = {
    {"regexp", "VBScript.RegExp"},
    {"vbscript.regexp", "VBScript.RegExp"},
    {"dictionary", "Scripting.Dictionary"},
    {"scripting.dictionary", "Scripting.Dictionary"},
    {"filesystemobject", "Scripting.FileSystemObject"},
    {"scripting.filesystemobject", "Scripting.FileSystemObject"},
    {"arraylist", "System.Collections.ArrayList"},
    {"mscorlib.arraylist", "System.Collections.ArrayList"},
    {"system.collections.arraylist", "System.Collections.ArrayList"},
    {"stringbuilder", "System.Text.StringBuilder"},
    {"mscorlib.stringbuilder", "System.Text.StringBuilder"},
    {"system.text.stringbuilder", "System.Text.StringBuilder"},
    {"domdocument60", "MSXML2.DOMDocument.6.0"},
    {"msxml2.domdocument60", "MSXML2.DOMDocument.6.0"},
    {"msxml2.domdocument.6.0", "MSXML2.DOMDocument.6.0"},
    {"msxml2.domdocument", "MSXML2.DOMDocument"},
    {"msxml2.xmlhttp", "MSXML2.XMLHTTP"},
    {"msxml2.serverxmlhttp", "MSXML2.ServerXMLHTTP"},
    {"adodb.stream", "ADODB.Stream"},
    {"adodb.recordset", "ADODB.Recordset"},
    {"adodb.connection", "ADODB.Connection"},
    {"wscript.shell", "WScript.Shell"},
    {"wscript.network", "WScript.Network"},
    {"scriptlet.typelib", "Scriptlet.TypeLib"},
    {"word.application", "Word.Application"},
    {"excel.application", "Excel.Application"},
    {"outlook.application", "Outlook.Application"},
};

std::optional<size_t> class_or_form_module(const RunState& state, std::string_view name) {
  for (size_t m = 0; m < state.program.modules.size(); ++m) {
    if (!same_name(state.module_entry(m).name, name)) continue;
    const ModuleKind kind = state.module_kind(m);
    if (kind == ModuleKind::Class || kind == ModuleKind::Form) return m;
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<InstanceContext> form_context(const FormKey& form) {
  if (!form.instance) return std::nullopt;
  return InstanceContext{form.module, *form.instance};
}

}  // namespace

Flow<std::optional<VbaValue>> create_class_instance(RunState& state, std::string_view class_name) {
  const auto module = class_or_form_module(state, class_name);
  if (!module) return std::optional<VbaValue>();
  const uint64_t id = state.next_instance_id++;
  ClassInstance instance;
  instance.module = *module;
  instance.members = build_instance_members(state, *module);
  state.class_instances.emplace(id, std::move(instance));
  const InstanceContext context{*module, id};
  const auto& procedures = state.module(*module).procedures;
  for (size_t p = 0; p < procedures.size(); ++p) {
    if (procedures[p].name.size() == 16 && same_name(procedures[p].name, "Class_Initialize")) {
      SLIDES_TRY(call_in_instance(state, context, *module, p, {}));
      break;
    }
  }
  if (state.module_kind(*module) == ModuleKind::Form) {
    const FormKey key{*module, id};
    if (state.loaded_forms.insert(key).second) {
      SLIDES_TRY(run_event_procedure(state, "UserForm_Initialize", *module, context));
    }
  }
  return std::optional<VbaValue>(VbaValue::class_instance(ClassInstanceRef{*module, id, std::nullopt}));
}

std::optional<std::string_view> canonical_prog_id(std::string_view name) {
  for (const ProgIdSpelling& entry : kProgIds) {
    if (same_name(entry.spelling, name)) return entry.canonical;
  }
  return std::nullopt;
}

Flow<std::optional<VbaValue>> new_native_object(RunState& state, std::string_view type_name) {
  const auto canonical = canonical_prog_id(type_name);
  if (!canonical) return std::optional<VbaValue>();
  if (*canonical == "VBScript.RegExp") return std::optional<VbaValue>(create_regexp());
  if (*canonical == "Scripting.Dictionary") return std::optional<VbaValue>(new_dictionary(state.locale.size_budget));
  if (state.host == nullptr) return std::optional<VbaValue>();
  const MemberPath path{PathSegment::root("CreateObject"),
                        PathSegment::with_arguments({VbaValue::from_string(std::string(*canonical))})};
  SLIDES_TRY(check_capability(state, path));
  return std::optional<VbaValue>(SLIDES_TRY(as_flow(state.host->call_member(path))));
}

Flow<VbaValue> new_builtin_object(RunState& state, std::string_view type_name) {
  if (same_name(type_name, "collection") || same_name(type_name, "vba.collection")) {
    return new_collection(state.locale.size_budget);
  }
  return err(Stop(Fault::language_feature_pending(fill("new-class:{}", type_name))));
}

Flow<VbaValue> make_new_object(RunState& state, std::string_view type_name) {
  if (auto instance = SLIDES_TRY(create_class_instance(state, type_name))) return std::move(*instance);
  if (auto native = SLIDES_TRY(new_native_object(state, type_name))) return std::move(*native);
  return new_builtin_object(state, type_name);
}

Status check_create_object_grant(RunState& state, std::string_view prog_id) {
  const RequestedEffect effect{Effect::ExternalObject, std::string(prog_id)};
  return check_effect(state, effect, fill("CreateObject(\"{}\")", prog_id));
}

Status load_or_unload_form(RunState& state, const FormKey& form, bool unload) {
  if (!unload) {
    if (!state.loaded_forms.insert(form).second) return go_on();
    return run_event_procedure(state, "UserForm_Initialize", form.module, form_context(form));
  }
  if (state.loaded_forms.erase(form) == 0) return go_on();
  SLIDES_TRY(run_event_procedure(state, "UserForm_Terminate", form.module, form_context(form)));
  for (auto it = state.control_lists.begin(); it != state.control_lists.end();) {
    it = it->first.first == form ? state.control_lists.erase(it) : std::next(it);
  }
  VariableMap fresh = build_instance_members(state, form.module);
  if (form.instance) {
    state.class_instances[*form.instance] = ClassInstance{form.module, std::move(fresh)};
  } else {
    state.module_variables[form.module] = std::move(fresh);
  }
  return go_on();
}

}  // namespace slides::vba
