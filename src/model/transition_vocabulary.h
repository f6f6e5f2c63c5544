// The transition vocabulary of the model: the 49 transition kinds with their
// durations and options, the transition sounds, and the markup that stands for
// each kind and option (the kind element and the attributes that pick the
// option). Shared by the transition reader, the transition operations and the
// transition writer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace slides::model {

// One option of a transition kind and the duration that choosing it sets.
struct TransitionOption {
  std::string_view kind;
  std::string_view name;
  uint32_t duration = 0;
};

// One transition kind and the duration that choosing it sets.
struct TransitionKind {
  std::string_view name;
  uint32_t duration = 0;
};

// The 49 kinds in their fixed order, and every option of every kind, grouped by
// kind in the same order; the first option of a kind is its default option.
std::span<const TransitionKind> transition_kinds();
std::span<const TransitionOption> transition_options();

// The kind of that exact name, or null.
const TransitionKind* find_transition_kind(std::string_view kind);
// The option of that kind and exact name, or null.
const TransitionOption* find_transition_option(std::string_view kind, std::string_view option);
// The kind's default option; none for a kind without options or outside the table.
std::optional<std::string> default_transition_option(std::string_view kind);

// The 20 sounds a transition can play, the last one "stop-previous-sound".
std::span<const std::string_view> transition_sounds();
bool is_transition_sound(std::string_view name);

// The spoke counts a wheel transition may have.
std::span<const uint32_t> wheel_spoke_counts();

struct TransitionAttribute {
  std::string_view name;
  std::string_view value;
};

// One row of the markup table: a model kind and option (empty for kinds
// without options), the qualified kind element ("p:wipe", "p14:vortex" …) and
// the attributes that pick the option (unlisted ones take the element's
// defaults; an empty name ends the list).
struct TransitionVariant {
  std::string_view kind;
  std::string_view option;
  std::string_view element;
  std::array<TransitionAttribute, 3> attributes{};
};

// The defaults of a kind element's attributes.
struct TransitionElementDefaults {
  std::string_view element;
  std::array<TransitionAttribute, 3> defaults{};
};

std::span<const TransitionVariant> transition_variants();
std::span<const TransitionElementDefaults> transition_element_defaults();

// The attributes of a row, up to the first empty name.
std::span<const TransitionAttribute> used_attributes(const std::array<TransitionAttribute, 3>& pairs);

}  // namespace slides::model
