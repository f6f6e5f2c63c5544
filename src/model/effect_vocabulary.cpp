#include "model/effect_vocabulary.h"

#include <algorithm>
#include <iterator>

namespace slides::model {

namespace {

struct VocabularyRow {
  std::string_view name;
  EffectClass effect_class;
};

constexpr EffectClass kEntrance = EffectClass::Entrance;
constexpr EffectClass kEmphasis = EffectClass::Emphasis;
constexpr EffectClass kExit = EffectClass::Exit;

// The main table: the entrance, emphasis and exit effects that animation_add offers.
constexpr VocabularyRow kMainEffects[] = {
    {"appear", kEntrance}, {"blinds", kEntrance}, {"checkerboard", kEntrance}, {"dissolve-in", kEntrance},
    {"fly-in", kEntrance}, {"peek-in", kEntrance}, {"random-bars", kEntrance}, {"shape", kEntrance},
    {"split", kEntrance}, {"strips", kEntrance}, {"wedge", kEntrance}, {"wheel", kEntrance},
    {"wipe", kEntrance}, {"expand", kEntrance}, {"fade", kEntrance}, {"bounce", kEntrance},
    {"credits", kEntrance}, {"curve-up", kEntrance}, {"drop", kEntrance}, {"flip", kEntrance},
    {"float", kEntrance}, {"pinwheel", kEntrance}, {"spiral-in", kEntrance}, {"basic-swivel", kEntrance},
    {"whip", kEntrance},
    {"fill-color", kEmphasis}, {"font-color", kEmphasis}, {"grow-shrink", kEmphasis}, {"line-color", kEmphasis},
    {"spin", kEmphasis}, {"transparency", kEmphasis}, {"bold-flash", kEmphasis}, {"brush-color", kEmphasis},
    {"complementary-color", kEmphasis}, {"complementary-color-2", kEmphasis}, {"contrasting-color", kEmphasis},
    {"darken", kEmphasis}, {"desaturate", kEmphasis}, {"lighten", kEmphasis}, {"object-color", kEmphasis},
    {"pulse", kEmphasis}, {"underline", kEmphasis}, {"color-pulse", kEmphasis}, {"grow-with-color", kEmphasis},
    {"shimmer", kEmphasis}, {"teeter", kEmphasis}, {"blink", kEmphasis}, {"bold-reveal", kEmphasis},
    {"wave", kEmphasis},
    {"exit-blinds", kExit}, {"exit-checkerboard", kExit}, {"exit-disappear", kExit},
    {"exit-dissolve-out", kExit}, {"exit-fly-out", kExit}, {"exit-peek-out", kExit},
    {"exit-random-bars", kExit}, {"exit-shape", kExit}, {"exit-split", kExit}, {"exit-strips", kExit},
    {"exit-wedge", kExit}, {"exit-wheel", kExit}, {"exit-wipe", kExit}, {"exit-contract", kExit},
    {"exit-fade", kExit}, {"exit-swivel", kExit}, {"exit-zoom", kExit}, {"exit-center-revolve", kExit},
    {"exit-collapse", kExit}, {"exit-float-out", kExit}, {"exit-shrink-turn", kExit}, {"exit-sink-down", kExit},
    {"exit-spinner", kExit}, {"exit-basic-zoom", kExit}, {"exit-stretchy", kExit}, {"exit-boomerang", kExit},
    {"exit-bounce", kExit}, {"exit-credits", kExit}, {"exit-curve-down", kExit}, {"exit-drop", kExit},
    {"exit-flip", kExit}, {"exit-float", kExit}, {"exit-pinwheel", kExit}, {"exit-spiral-out", kExit},
    {"exit-basic-swivel", kExit}, {"exit-whip", kExit},
};
static_assert(std::size(kMainEffects) == 85);

// The further entrance effects, met when timing is read.
constexpr std::string_view kFurtherEntrances[] = {
    "box", "circle", "crawl", "diamond", "flash-once", "plus", "stretch",
    "swivel", "zoom", "boomerang", "color-reveal", "ease-in", "grow-and-turn",
    "light-speed", "rise-up", "swish", "thin-line", "unfold", "ascend",
    "center-revolve", "faded-swivel", "descend", "sling", "spinner", "stretchy",
    "zip", "glide", "fold",
};
static_assert(std::size(kFurtherEntrances) == 28);

struct DurationRow {
  std::string_view name;
  uint32_t duration = 0;
};

// The effects whose default duration is not 500 ms.
constexpr DurationRow kDurations[] = {
    {"appear", 1}, {"exit-disappear", 1}, {"expand", 1000}, {"curve-up", 1000}, {"flip", 1000}, {"float", 1000},
    {"spiral-in", 1000}, {"teeter", 1000}, {"exit-contract", 1000}, {"exit-center-revolve", 1000},
    {"exit-sink-down", 1000}, {"exit-stretchy", 1000}, {"exit-boomerang", 1000}, {"exit-curve-down", 1000},
    {"exit-flip", 1000}, {"exit-float", 1000}, {"exit-spiral-out", 1000}, {"wedge", 2000}, {"wheel", 2000},
    {"bounce", 2000}, {"pinwheel", 2000}, {"fill-color", 2000}, {"font-color", 2000}, {"grow-shrink", 2000},
    {"line-color", 2000}, {"spin", 2000}, {"bold-flash", 2000}, {"exit-wedge", 2000}, {"exit-wheel", 2000},
    {"exit-bounce", 2000}, {"exit-pinwheel", 2000}, {"exit-swivel", 5000}, {"credits", 15000},
    {"exit-credits", 15000},
};
static_assert(std::size(kDurations) == 34);

constexpr uint32_t kUsualDuration = 500;

constexpr EffectPreset kPresets[] = {
    {"appear", "entr", 1, 0},           {"blinds", "entr", 3, 10},        {"checkerboard", "entr", 5, 10},
    {"dissolve-in", "entr", 9, 0},      {"fly-in", "entr", 2, 4},         {"peek-in", "entr", 12, 4},
    {"random-bars", "entr", 14, 10},    {"split", "entr", 16, 21},        {"wedge", "entr", 20, 0},
    {"wheel", "entr", 21, 1},           {"wipe", "entr", 22, 4},          {"expand", "entr", 55, 0},
    {"fade", "entr", 10, 0},            {"bounce", "entr", 26, 0},        {"credits", "entr", 28, 0},
    {"curve-up", "entr", 52, 0},        {"flip", "entr", 56, 0},          {"float", "entr", 30, 0},
    {"pinwheel", "entr", 35, 0},        {"spiral-in", "entr", 15, 0},     {"whip", "entr", 41, 0},
    {"fill-color", "emph", 1, 2},       {"font-color", "emph", 3, 2},     {"grow-shrink", "emph", 6, 0},
    {"line-color", "emph", 7, 2},       {"spin", "emph", 8, 0},           {"transparency", "emph", 9, 0},
    {"bold-flash", "emph", 10, 0},      {"complementary-color", "emph", 21, 0},
    {"complementary-color-2", "emph", 22, 0},                             {"contrasting-color", "emph", 23, 0},
    {"darken", "emph", 24, 0},          {"desaturate", "emph", 25, 0},    {"lighten", "emph", 30, 0},
    {"underline", "emph", 18, 0},       {"grow-with-color", "emph", 28, 0}, {"shimmer", "emph", 36, 0},
    {"teeter", "emph", 32, 0},          {"blink", "emph", 35, 0},         {"bold-reveal", "emph", 15, 0},
    {"wave", "emph", 34, 0},
    {"exit-blinds", "exit", 3, 10},     {"exit-checkerboard", "exit", 5, 10}, {"exit-disappear", "exit", 1, 0},
    {"exit-dissolve-out", "exit", 9, 0}, {"exit-fly-out", "exit", 2, 0},  {"exit-peek-out", "exit", 12, 4},
    {"exit-random-bars", "exit", 14, 10}, {"exit-split", "exit", 16, 21}, {"exit-wedge", "exit", 20, 0},
    {"exit-wheel", "exit", 21, 1},      {"exit-wipe", "exit", 22, 4},     {"exit-contract", "exit", 55, 0},
    {"exit-fade", "exit", 10, 0},       {"exit-swivel", "exit", 19, 10},  {"exit-zoom", "exit", 23, 32},
    {"exit-center-revolve", "exit", 43, 0}, {"exit-collapse", "exit", 17, 10}, {"exit-sink-down", "exit", 37, 0},
    {"exit-stretchy", "exit", 50, 0},   {"exit-boomerang", "exit", 25, 0}, {"exit-bounce", "exit", 26, 0},
    {"exit-credits", "exit", 28, 0},    {"exit-curve-down", "exit", 52, 0}, {"exit-flip", "exit", 56, 0},
    {"exit-float", "exit", 30, 0},      {"exit-pinwheel", "exit", 35, 0}, {"exit-spiral-out", "exit", 15, 0},
    {"exit-whip", "exit", 41, 0},
    {"box", "entr", 4, 16},             {"circle", "entr", 6, 16},        {"crawl", "entr", 7, 4},
    {"diamond", "entr", 8, 16},         {"flash-once", "entr", 11, 0},    {"plus", "entr", 13, 16},
    {"stretch", "entr", 17, 10},        {"swivel", "entr", 19, 10},       {"zoom", "entr", 23, 16},
    {"boomerang", "entr", 25, 0},       {"color-reveal", "entr", 27, 0},  {"ease-in", "entr", 29, 0},
    {"grow-and-turn", "entr", 31, 0},   {"light-speed", "entr", 34, 0},   {"rise-up", "entr", 37, 0},
    {"swish", "entr", 38, 0},           {"thin-line", "entr", 39, 0},     {"unfold", "entr", 40, 0},
    {"ascend", "entr", 42, 0},          {"center-revolve", "entr", 43, 0}, {"faded-swivel", "entr", 45, 0},
    {"descend", "entr", 47, 0},         {"sling", "entr", 48, 0},         {"spinner", "entr", 49, 0},
    {"stretchy", "entr", 50, 0},        {"zip", "entr", 51, 0},           {"glide", "entr", 54, 0},
    {"fold", "entr", 58, 0},
};
static_assert(std::size(kPresets) == 97);

// The seven exit fly-out rows carry the subtype of the preset row: a read exit
// fly-out keeps no direction.
constexpr EffectDirection kDirections[] = {
    {"fly-in", "from-left", 8},          {"fly-in", "from-right", 2},         {"fly-in", "from-top", 1},
    {"fly-in", "from-bottom-left", 12},  {"fly-in", "from-bottom-right", 6},  {"fly-in", "from-top-left", 9},
    {"fly-in", "from-top-right", 3},
    {"peek-in", "from-left", 8},         {"peek-in", "from-right", 2},        {"peek-in", "from-top", 1},
    {"wipe", "from-left", 8},            {"wipe", "from-right", 2},           {"wipe", "from-top", 1},
    {"exit-peek-out", "from-left", 8},   {"exit-peek-out", "from-right", 2},  {"exit-peek-out", "from-top", 1},
    {"exit-wipe", "from-left", 8},       {"exit-wipe", "from-right", 2},      {"exit-wipe", "from-top", 1},
    {"box", "out", 32},                  {"circle", "out", 32},
    {"crawl", "from-left", 8},           {"crawl", "from-right", 2},          {"crawl", "from-top", 1},
    {"diamond", "out", 32},              {"plus", "out", 32},
    {"stretch", "from-bottom", 4},       {"stretch", "from-left", 8},         {"stretch", "from-right", 2},
    {"stretch", "from-top", 1},          {"stretch", "from-top-right", 3},    {"stretch", "from-bottom-right", 6},
    {"stretch", "from-top-left", 9},     {"stretch", "from-bottom-left", 12},
    {"zoom", "out", 32},
    {"exit-fly-out", "to-left", 0},      {"exit-fly-out", "to-right", 0},     {"exit-fly-out", "to-top", 0},
    {"exit-fly-out", "to-bottom-left", 0}, {"exit-fly-out", "to-bottom-right", 0},
    {"exit-fly-out", "to-top-left", 0},  {"exit-fly-out", "to-top-right", 0},
};
static_assert(std::size(kDirections) == 42);

constexpr std::string_view kPathPresets[] = {
    "path-custom",         "path-circle",          "path-right-triangle",   "path-diamond",
    "path-hexagon",        "path-5-point-star",    "path-crescent-moon",    "path-square",
    "path-trapezoid",      "path-heart",           "path-octagon",          "path-6-point-star",
    "path-football",       "path-equal-triangle",  "path-parallelogram",    "path-pentagon",
    "path-4-point-star",   "path-8-point-star",    "path-teardrop",         "path-pointy-star",
    "path-curved-square",  "path-curved-x",        "path-vertical-figure8", "path-curvy-star",
    "path-loopde-loop",    "path-buzzsaw",         "path-horizontal-figure8", "path-peanut",
    "path-figure8-four",   "path-neutron",         "path-swoosh",           "path-bean",
    "path-plus",           "path-inverted-triangle", "path-inverted-square", "path-left",
    "path-turn-right",     "path-arc-down",        "path-zigzag",           "path-scurve2",
    "path-sine-wave",      "path-bounce-left",     "path-down",             "path-turn-up",
    "path-arc-up",         "path-heartbeat",       "path-spiral-right",     "path-wave",
    "path-curvy-left",     "path-diagonal-down-right", "path-turn-down",    "path-arc-left",
    "path-funnel",         "path-spring",          "path-bounce-right",     "path-spiral-left",
    "path-diagonal-up-right", "path-turn-up-right", "path-arc-right",       "path-scurve1",
    "path-decaying-wave",  "path-curvy-right",     "path-stairs-down",      "path-right",
    "path-up",
};
static_assert(std::size(kPathPresets) == 65);

constexpr std::string_view kPlayTexts[] = {"playFrom(", "play"};
constexpr std::string_view kPauseTexts[] = {"togglePause", "pause"};
constexpr std::string_view kStopTexts[] = {"stop"};
const MediaCommand kMediaCommands[] = {
    {"play", "playFrom(0.0)", 1, kPlayTexts},
    {"pause", "togglePause", 2, kPauseTexts},
    {"stop", "stop", 3, kStopTexts},
};

}  // namespace

std::string_view effect_class_name(EffectClass effect_class) {
  switch (effect_class) {
    case EffectClass::Entrance:
      return "entrance";
    case EffectClass::Emphasis:
      return "emphasis";
    case EffectClass::Exit:
      return "exit";
    case EffectClass::Path:
      return "path";
    case EffectClass::Media:
      break;
  }
  return "media";
}

std::optional<EffectClass> effect_class(std::string_view name) {
  for (const VocabularyRow& row : kMainEffects) {
    if (row.name == name) return row.effect_class;
  }
  if (std::find(std::begin(kFurtherEntrances), std::end(kFurtherEntrances), name) != std::end(kFurtherEntrances)) {
    return EffectClass::Entrance;
  }
  if (std::find(std::begin(kPathPresets), std::end(kPathPresets), name) != std::end(kPathPresets)) {
    return EffectClass::Path;
  }
  if (media_command_by_name(name) != nullptr) return EffectClass::Media;
  return std::nullopt;
}

bool is_addable_effect(std::string_view name) {
  return media_command_by_name(name) != nullptr ||
         std::any_of(std::begin(kMainEffects), std::end(kMainEffects),
                     [&](const VocabularyRow& row) { return row.name == name; });
}

uint32_t default_effect_duration(std::string_view name) {
  for (const DurationRow& row : kDurations) {
    if (row.name == name) return row.duration;
  }
  return kUsualDuration;
}

std::span<const EffectPreset> effect_presets() { return kPresets; }
std::span<const EffectDirection> effect_directions() { return kDirections; }

const EffectPreset* find_effect_preset(std::string_view name) {
  for (const EffectPreset& row : kPresets) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

const EffectPreset* find_effect_preset(std::string_view preset_class, uint32_t preset_id) {
  for (const EffectPreset& row : kPresets) {
    if (row.preset_class == preset_class && row.preset_id == preset_id) return &row;
  }
  return nullptr;
}

const EffectDirection* find_effect_direction(std::string_view effect, std::string_view direction) {
  for (const EffectDirection& row : kDirections) {
    if (row.effect == effect && row.direction == direction) return &row;
  }
  return nullptr;
}

std::span<const std::string_view> path_presets() { return kPathPresets; }

std::span<const MediaCommand> media_commands() { return kMediaCommands; }

const MediaCommand* media_command_by_name(std::string_view name) {
  for (const MediaCommand& row : kMediaCommands) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

const MediaCommand* media_command_for_text(std::string_view text) {
  for (const MediaCommand& row : kMediaCommands) {
    for (std::string_view match : row.match_texts) {
      if (match.ends_with("(") ? text.starts_with(match) : text == match) return &row;
    }
  }
  return nullptr;
}

}  // namespace slides::model
