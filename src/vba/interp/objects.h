// Objects that macros create: class instances with their Initialize events,
// forms loaded and unloaded, the natively made Dictionary and RegExp, objects
// the host makes for a ProgID, and New Collection.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"

namespace slides::vba {

// A new instance of the class or form module of that name (Class_Initialize,
// and for a form UserForm_Initialize, run first); none when no class or form
// module has the name.
Flow<std::optional<VbaValue>> create_class_instance(RunState& state, std::string_view class_name);

// The canonical ProgID of a known spelling (Scripting.Dictionary for
// "dictionary"), or none.
std::optional<std::string_view> canonical_prog_id(std::string_view name);

// New of a ProgID: a native Dictionary or RegExp, or what the host creates for
// another known ProgID (after the capability check); none for other names or
// without a host.
Flow<std::optional<VbaValue>> new_native_object(RunState& state, std::string_view type_name);

// New Collection or New VBA.Collection; any other name stops the run
// (language-feature-pending "new-class:{}").
Flow<VbaValue> new_builtin_object(RunState& state, std::string_view type_name);

// The object of a New expression or As New variable: a class, a native or host
// object, or a Collection, in that order.
Flow<VbaValue> make_new_object(RunState& state, std::string_view type_name);

// The external-object grant for CreateObject of a native ProgID.
Status check_create_object_grant(RunState& state, std::string_view prog_id);

// Load (fires UserForm_Initialize once per load) or Unload (fires
// UserForm_Terminate and resets the form's state) of a form instance.
Status load_or_unload_form(RunState& state, const FormKey& form, bool unload);

}  // namespace slides::vba
