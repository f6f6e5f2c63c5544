// The state of one macro run (RunState) and of one procedure activation
// (CallFrame). Program binding creates the RunState and the entry frame; every
// call binds a frame of its own. Nothing of a run survives it except what its
// outcome carries.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "vba/interp/environment.h"
#include "vba/interp/host.h"
#include "vba/interp/names.h"
#include "vba/interp/program.h"
#include "vba/interp/settings_store.h"
#include "vba/runtime/builtins.h"
#include "vba/runtime/collection.h"
#include "vba/runtime/datetime.h"
#include "vba/runtime/locale_settings.h"
#include "vba/runtime/size_budget.h"
#include "vba/runtime/value.h"

namespace slides::vba {

// The Err object; cleared: number 0, both texts empty.
struct ErrObject {
  int32_t number = 0;
  std::string description;
  std::string source;
  void clear() {
    number = 0;
    description.clear();
    source.clear();
  }
  bool operator==(const ErrObject&) const = default;
};

// A constant of a module as bound for the run.
struct ConstEntry {
  std::string name;  // lower-cased
  bool is_public = false;
  VbaValue value;
};

// The class instance whose code runs.
struct InstanceContext {
  size_t module = 0;
  uint64_t id = 0;
};

// A live class (or form) instance: its module and its member variables.
struct ClassInstance {
  size_t module = 0;
  VariableMap members;
};

// The program's declared types, name tables and library, for declared-type
// resolution. `current_module` is the module whose types win a name.
struct TypeRegistry {
  std::vector<const IrTypeDecl*> record_types;  // all modules, program order
  std::vector<size_t> record_type_modules;      // the module of each record type
  std::vector<std::string> class_names;         // lower-cased, class modules only
  std::vector<std::pair<std::string, size_t>> class_modules;
  std::vector<std::string> enum_names;          // lower-cased
  std::map<size_t, std::vector<size_t>> implemented_classes;
  std::optional<size_t> current_module;
  std::shared_ptr<const LibraryView> library;
};

// One step of a path from a variable into a record or array value.
struct RecordPathStep {
  bool is_index = false;
  std::string field;             // a field step
  std::vector<int32_t> indexes;  // an index step
};

// Where a temporary's value was read from: a variable and the steps taken in it.
struct RecordOrigin {
  std::string root;  // the variable's name as written
  std::vector<RecordPathStep> steps;
};

// The static type facts of a temporary.
enum TempFact : uint8_t {
  kWholeNumberFact = 1,
  kNumericFact = 2,
  kStringFact = 4,
  kBooleanFact = 8,
};

struct TempSlot {
  VbaValue value;
  bool defined = false;
  uint8_t facts = 0;
  bool has_origin = false;
  RecordOrigin origin;  // kept when the origin goes, so its storage is reused
};

// The snapshot of a For Each over anything but a Collection.
struct ListEnumeration {
  std::vector<VbaValue> items;
  size_t position = 0;
};

// A live For Each over a Collection.
struct LiveEnumeration {
  std::shared_ptr<CollectionStore> collection;
  std::optional<CollectionCursor> cursor;
};

enum class OnErrorMode : uint32_t { GoToLabel = 0, ResumeNext = 1, GoToZero = 2 };

struct CodePosition {
  uint32_t block = 0;
  uint32_t index = 0;
};

// The name tables of a procedure's declarations, built once per run for each
// procedure and shared by its activations.
struct FrameTables {
  std::string procedure_name;                // lower-cased
  std::vector<std::string> parameter_names;  // lower-cased, in parameter order
  std::vector<const VariableSlot*> resolvable;
  NameMap<IrType> unresolved_types;
  std::vector<std::string> by_value_parameters;
  NameMap<IrType> slot_kinds;
  NameMap<IrType> declared_types;  // every resolvable declaration with a type
  NameMap<IrType> declared_classes;
  std::vector<std::string> boolean_names;
  std::vector<std::string> paramarray_names;  // sorted, no duplicates
};

struct CallFrame {
  const IrProcedure* procedure = nullptr;
  size_t module = 0;
  size_t procedure_index = 0;
  std::shared_ptr<const FrameTables> tables;

  std::optional<CodePosition> active_error;  // the failing position while a handler runs
  bool in_handler = false;
  OnErrorMode on_error = OnErrorMode::GoToZero;
  uint32_t handler_block = 0;

  std::vector<TempSlot> temporaries;
  std::optional<VbaValue> result;  // a Function's return value
  VariableMap locals;
  // Locals whose declared type the run does not model, added by Dim of arrays.
  NameMap<IrType> dim_unresolved_types;
  NameMap<std::string> auto_instance_classes;  // variables declared As New: the class name
  std::map<uint32_t, ListEnumeration> list_enumerations;
  std::map<uint32_t, LiveEnumeration> collection_enumerations;
  std::map<uint32_t, uint32_t> block_redirects;

  const std::string& procedure_name() const { return tables->procedure_name; }
};

// The module-level declarations of one module, looked up by name.
struct ModuleFacts {
  NameMap<const VariableSlot*> declarations;  // the first declaration of each name
  NameMap<IrType> slot_kinds;                 // typed declarations whose type the run models
  NameMap<std::string> unmodelled_types;      // declarations of a type the run does not model
  NameMap<std::string> auto_new_classes;      // module-level As New declarations
};

struct OpenFileEntry {
  VbaValue stream;
  uint64_t column = 1;
};

// A form instance: the form module and, for an instance made with New, its id.
struct FormKey {
  size_t module = 0;
  std::optional<uint64_t> instance;
  auto operator<=>(const FormKey&) const = default;
};

struct RunState {
  RunState(const IrProgram& program, const RunEnvironment& environment, MacroHost* host);

  const IrProgram& program;
  const RunEnvironment& environment;
  MacroHost* host = nullptr;
  // The environment's settings with a size budget of the run's own.
  LocaleSettings locale;
  SettingsStore settings;
  std::optional<InstanceContext> instance_context;
  TypeRegistry types;
  std::vector<std::pair<uint32_t, uint8_t>> event_log;
  ErrObject err;
  std::vector<VariableMap> module_variables;
  std::vector<std::vector<ConstEntry>> module_constants;
  std::optional<std::string> pending_raise_source;
  RunClock clock;
  RndState rnd_state;
  std::optional<EnvironTable> environ;
  std::map<std::pair<size_t, size_t>, VariableMap> saved_statics;
  size_t current_module = 0;
  uint64_t virtual_clock_ms = 0;
  std::map<int32_t, OpenFileEntry> open_files;
  std::set<FormKey> loaded_forms;
  // The item lists of list controls: (form instance, lower-cased control name).
  std::map<std::pair<FormKey, std::string>, std::vector<VbaValue>> control_lists;
  uint64_t steps = 0;
  NameMap<std::optional<VbaValue>> public_constants;  // no value: ambiguous
  NameMap<size_t> public_names;
  std::map<uint64_t, ClassInstance> class_instances;
  uint64_t next_instance_id = 1;
  uint32_t call_depth = 0;
  uint32_t event_depth = 0;
  std::vector<ModuleFacts> module_facts;
  std::vector<std::vector<std::shared_ptr<const FrameTables>>> frame_tables;
  // The bytes of the MsgBox prompts handed to the host, kept for the run.
  SizeCharge message_charge;
  // The values of the program's string literals by their text, made once per run
  // and shared by every read, so reading a literal copies no text.
  std::map<std::string, VbaValue, std::less<>> string_literals;

  const ProgramModule& module_entry(size_t index) const;
  const IrModule& module(size_t index) const { return module_entry(index).module; }
  const IrModule& current() const { return module(current_module); }
  ModuleKind module_kind(size_t index) const { return module_entry(index).kind; }
  // The live instance of that id; a missing one is a broken invariant.
  ClassInstance& instance(uint64_t id);
  // The members of the running instance when its class is the current module.
  VariableMap* running_instance_members();
  // The running instance's members, else the current module's variables.
  VariableMap& own_variables();
};

}  // namespace slides::vba
