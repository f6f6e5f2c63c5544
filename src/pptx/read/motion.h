// Motion paths of animation effects: the path text of a p:animMotion parsed
// into absolute path commands, and the effect's preset name and settings.
#pragma once

#include <cstdint>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

#include "model/animation.h"
#include "opc/xml.h"

namespace slides::pptx {

// The commands of a path text ("M 0 0 L 0.25 0 E"), every point absolute;
// none when the text is not a path.
std::optional<std::vector<model::PathCommand>> parse_motion_path(std::string_view text);

// A motion-path effect as read. The two flags say which approximation notes
// apply ("animation-path-preset" for a preset id past the table,
// "animation-path-origin" for an origin other than the layout); the effect
// reader records them once the effect's target is good.
struct MotionReading {
  std::string effect;
  model::MotionPath motion;
  bool preset_unknown = false;
  bool origin_not_layout = false;
};

// The motion path of an effect node (a p:cTn of class "path"); none when it has
// no p:animMotion with a path that parses.
std::optional<MotionReading> read_motion_path(opc::XmlNode effect, uint32_t preset_id);

}  // namespace slides::pptx
