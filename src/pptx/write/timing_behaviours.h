// What an animation becomes inside its effect node: the preset, path or media
// command it is written as, the time-node markup of a preset's behaviours and
// the p:animMotion of a motion path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/animation.h"

namespace slides::pptx {

struct EffectClassification {
  enum class Kind { Preset, Path, MediaCommand, Unwritable };
  Kind kind = Kind::Unwritable;
  std::string_view preset_class;  // "entr", "emph", "exit", "path" or "mediacall"
  uint32_t preset_id = 0;
  uint32_t preset_subtype = 0;
  uint32_t markup_duration = 0;   // the duration the behaviours are written for
  std::string_view behaviours;    // a preset's behaviours
  std::string_view command;       // a media command's text
};

// The classification of an animation by its effect, direction and motion.
EffectClassification classify_animation_effect(const model::Animation& animation);

// The time-node markup of a preset's behaviours for the target shape; each
// p:cTn takes the counter's value and increments it. Times are scaled from the
// markup duration to the animation's duration.
std::string expand_behaviours(std::string_view behaviours, int32_t& counter, uint32_t spid, uint32_t duration,
                              uint32_t markup_duration);

// The shortest plain decimal that reads back to the same number; 0 for -0.
std::string format_path_number(double value);
// "M x y", "L x y", "C x1 y1 x2 y2 x y" and "Z", joined by single spaces.
std::string format_path_commands(const std::vector<model::PathCommand>& commands);

// The p:animMotion of a path animation and the accel and decel attributes of
// its effect node.
struct MotionMarkup {
  std::string element;
  std::string timing_attributes;
};
MotionMarkup write_motion_path(const model::Animation& animation, int32_t& counter, uint32_t spid);

}  // namespace slides::pptx
