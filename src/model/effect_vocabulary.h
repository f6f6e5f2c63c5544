// The animation effect vocabulary of the model: every effect name with its
// class and default duration, the markup presets that stand for the effects
// (preset class, id and subtype), the directions an effect takes, the motion
// path presets and the media commands. One table per concern, shared by the
// timing reader, the animation operations and the timing writer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace slides::model {

enum class EffectClass { Entrance, Emphasis, Exit, Path, Media };

// "entrance", "emphasis", "exit", "path" or "media".
std::string_view effect_class_name(EffectClass effect_class);

// The class of an effect name (exact, case-sensitive); none outside the vocabulary.
std::optional<EffectClass> effect_class(std::string_view name);

// Whether animation_add accepts the name: one of the entrance, emphasis and
// exit effects of the main table, or a media command. The further entrance
// effects ("box" … "fold") and the motion paths are read, never added.
bool is_addable_effect(std::string_view name);

// The default duration of an effect in milliseconds; 500 for every name the
// table of durations does not list, known or not.
uint32_t default_effect_duration(std::string_view name);

// The behaviours of a preset are written in a short notation that the timing
// writer turns into time-node markup: elements separated by "; ", each "show",
// "hide at N", or an element name with its own attributes ("lin" for a linear
// numeric anim, `in "F"` and `out "F"` for an entrance or exit filter), its
// time node in brackets ("[dur A+B, hold, autoRev, at N]"), an additive mode
// ("repl", "sum"), the animated attribute and the content ("tav(...)",
// `to "V"`, "to srgb RRGGBB", "by hsl(h,s,l)", "to(x=X y=Y)" …). Times are those
// of the markup duration; the writer scales them to an animation's duration.

// One effect preset: the effect name, the markup attributes that name it, the
// duration its behaviours are written for and the behaviours.
struct EffectPreset {
  std::string_view name;
  std::string_view preset_class;  // "entr", "emph" or "exit"
  uint32_t preset_id = 0;
  uint32_t preset_subtype = 0;
  uint32_t markup_duration = 0;  // milliseconds; 0: the behaviours take no time
  std::string_view behaviours;
};

// One direction of an effect: the preset subtype that stands for it, and the
// markup duration and behaviours that replace those of the effect's row.
struct EffectDirection {
  std::string_view effect;
  std::string_view direction;
  uint32_t preset_subtype = 0;
  uint32_t markup_duration = 0;
  std::string_view behaviours;
};

// A named list of keyframes ("K1" … "K10") that a behaviour's tav list refers
// to, its items separated by " ; " as inside "tav(...)".
struct KeyframeList {
  std::string_view name;
  std::string_view items;
};

// The 97 effect presets and the 42 directions, in table order.
std::span<const EffectPreset> effect_presets();
std::span<const EffectDirection> effect_directions();

// The items of a keyframe list by name; empty for an unknown name.
std::string_view keyframe_list(std::string_view name);

// The preset row of an effect name, or null.
const EffectPreset* find_effect_preset(std::string_view name);
// The preset rows with that class and id, in table order (at most one).
const EffectPreset* find_effect_preset(std::string_view preset_class, uint32_t preset_id);
// The direction row of an effect and a direction, or null.
const EffectDirection* find_effect_direction(std::string_view effect, std::string_view direction);

// The 65 motion path presets; a preset's id is its position ("path-custom" 0, "path-up" 64).
std::span<const std::string_view> path_presets();

// A media command: its effect name, the command text written into timing
// markup, its preset id and the command texts that stand for it when timing is
// read (a text ending in "(" matches any command that begins with it).
struct MediaCommand {
  std::string_view name;
  std::string_view command;
  uint32_t preset_id = 0;
  std::span<const std::string_view> match_texts;
};

std::span<const MediaCommand> media_commands();
// The command of a media effect name ("play", "pause", "stop"), or null.
const MediaCommand* media_command_by_name(std::string_view name);
// The command a timing command text stands for, or null.
const MediaCommand* media_command_for_text(std::string_view text);

}  // namespace slides::model
