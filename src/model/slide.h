// Slides, layouts and masters, and the records they share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/describe.h"

namespace slides::model {

// The theme slots that play background 1, text 1, background 2 and text 2.
struct ColorMapping {
  std::string bg1 = "lt1";
  std::string tx1 = "dk1";
  std::string bg2 = "lt2";
  std::string tx2 = "dk2";
  bool operator==(const ColorMapping&) const = default;
};
inline auto describe(Tag<ColorMapping>) {
  return record<ColorMapping>("ColorMapping", field("bg1", &ColorMapping::bg1), field("tx1", &ColorMapping::tx1),
                              field("bg2", &ColorMapping::bg2), field("tx2", &ColorMapping::tx2));
}

}  // namespace slides::model
