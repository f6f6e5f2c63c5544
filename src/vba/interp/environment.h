// What the caller of a macro run configures and grants: the clock, the random
// seed and the environment variables a run may read (each absent unless given),
// the settings store, the regional settings, the capability grants, the step
// budget and call-depth limit, an optional stop token, UserForm designs and the
// library tables. A run never changes its environment.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vba/interp/settings_store.h"
#include "vba/runtime/capability.h"
#include "vba/runtime/library_types.h"
#include "vba/runtime/locale_settings.h"

namespace slides::vba {

enum class StopReason : uint8_t { None = 0, UserRequest = 1, HostShutdown = 2, StepTrigger = 3 };
enum class RunPhase : uint8_t { NotStarted = 0, Running = 1, Finished = 2 };

// Shared between a run and whoever observes or stops it. The run stores its step
// count at every step and reads `stopped`; the holder may set `stopped` and a
// reason at any time. A reason is set once, from None, by compare-and-swap: the
// first reason wins.
struct StopToken {
  std::atomic<uint64_t> steps{0};
  // When `steps` reaches this value the run trips the token itself; 0 never trips.
  std::atomic<uint64_t> step_trigger{0};
  std::atomic<bool> stopped{false};
  std::atomic<uint8_t> reason{0};
  std::atomic<uint8_t> phase{0};

  // Sets the reason unless one is set already, then asks the run to stop.
  void request_stop(StopReason why);
};

// One capability decision of a run, in the order taken.
struct CapabilityDecision {
  std::string effect;
  std::string target;
  std::string member;
  bool allowed = false;
  std::string reason;
};

// The decisions of the runs that share a policy; guarded by its own lock.
class DecisionLog {
 public:
  void record(CapabilityDecision decision);
  std::vector<CapabilityDecision> snapshot() const;

 private:
  mutable std::mutex mutex_;
  std::vector<CapabilityDecision> decisions_;
};

// One control of a UserForm design.
struct FormControlLayout {
  std::string name;
  std::optional<std::string> caption;
  std::optional<std::string> value;
  std::optional<std::string> control_tip_text;
  std::optional<std::string> tag;
  std::optional<std::string> parent;  // the container control it sits in
  uint16_t class_code = 0;
  std::optional<bool> visible;
  std::optional<bool> enabled;
};

struct FormLayout {
  std::optional<double> width;
  std::optional<double> height;
  std::optional<double> font_size;
  std::vector<FormControlLayout> controls;  // the order of the Controls collection
  std::optional<std::string> caption;
  std::optional<std::string> font_name;
  std::optional<std::string> tag;
  std::optional<int32_t> start_up_position;
};

struct RunEnvironment {
  // The current date and time as a Date serial, for Now, Date, Time and Timer.
  std::optional<double> now;
  // The seed of Rnd and Randomize (its low 24 bits).
  std::optional<uint32_t> random_seed;
  // The environment Environ reads, keyed by upper-case names.
  std::optional<std::map<std::string, std::string>> environment_variables;
  // The map is the whole environment: Environ(index) answers from it.
  bool environment_complete = false;
  SettingsStore settings;
  LocaleSettings locale;
  CapabilityPolicy capability_policy;
  std::shared_ptr<DecisionLog> decisions = std::make_shared<DecisionLog>();
  uint64_t instruction_budget = 1000000;
  std::shared_ptr<StopToken> stop_token;
  // Form module name to its control names as declared.
  std::map<std::string, std::vector<std::string>> form_control_lists;
  std::map<std::string, FormLayout> form_layouts;
  std::shared_ptr<const LibraryView> library;
  uint32_t call_depth_limit = 64;
  // CreateObject of the natively made Scripting.Dictionary and VBScript.RegExp
  // also asks for the external-object grant.
  bool checks_native_objects = false;
};

// Every default: no clock, seed, environment variables or settings store, the
// default locale and grants, a budget of 1,000,000 steps, a call depth of 64.
RunEnvironment default_environment();

}  // namespace slides::vba
