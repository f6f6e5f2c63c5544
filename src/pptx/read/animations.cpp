#include "pptx/read/animations.h"

#include <limits>

#include "base/format.h"
#include "opc/xml_lookup.h"
#include "pptx/read/motion.h"
#include "pptx/read/node_helpers.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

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

bool is_p(opc::XmlNode node, std::string_view local) { return node.has_name(ns::kPresentationML, local); }

std::optional<uint32_t> u32_attribute(opc::XmlNode node, std::string_view name) {
  std::optional<std::string_view> v = node.attribute(name);
  return v ? parse_unsigned_u32(*v) : std::nullopt;
}

// The first descendant element of `node` with that PresentationML local name.
opc::XmlNode first_descendant(opc::XmlNode node, std::string_view local) {
  for (opc::XmlNode d : node.descendants()) {
    if (is_p(d, local)) return d;
  }
  return {};
}

// The media command records: the effect, its canonical command, and whether a
// cmd value names it.
struct MediaCommand {
  std::string_view effect;
  std::string_view canonical;
};

std::optional<MediaCommand> media_command_for(std::string_view cmd) {
  if (cmd == "play" || cmd.starts_with("playFrom(")) return MediaCommand{"play", "playFrom(0.0)"};
  if (cmd == "togglePause" || cmd == "pause") return MediaCommand{"pause", "togglePause"};
  if (cmd == "stop") return MediaCommand{"stop", "stop"};
  return std::nullopt;
}

// The number of paragraphs of a shape's or text element's text; none for the
// other kinds.
std::optional<uint64_t> paragraph_count(const model::Element& element) {
  const std::string* text = nullptr;
  if (const auto* shape = std::get_if<model::ShapeElement>(&element)) text = &shape->text;
  if (const auto* box = std::get_if<model::TextElement>(&element)) text = &box->text;
  if (!text) return std::nullopt;
  uint64_t lines = 1;
  for (char c : *text) lines += c == '\n';
  return lines;
}

bool has_media(const model::Element& element) {
  const auto* picture = std::get_if<model::PictureElement>(&element);
  return picture && picture->media.has_value();
}

struct Target {
  std::string element_id;
  std::optional<model::ParagraphRange> paragraphs;
};

std::optional<Target> read_target(opc::XmlNode effect, std::string_view slide_id, const ElementIndex& elements,
                                  bool needs_media) {
  opc::XmlNode target = first_descendant(effect, "spTgt");
  if (!target) return std::nullopt;
  std::optional<std::string_view> spid = target.attribute("spid");
  if (!spid) return std::nullopt;

  bool whole = true;
  std::optional<model::ParagraphRange> range;
  opc::XmlNode only = target.first_element_child();
  if (only) {
    whole = false;
    if (!only.next_element_sibling() && is_p(only, "txEl")) {
      opc::XmlNode p_rg = only.first_element_child();
      if (p_rg && !p_rg.next_element_sibling() && is_p(p_rg, "pRg")) {
        std::optional<uint32_t> st = u32_attribute(p_rg, "st");
        std::optional<uint32_t> end = u32_attribute(p_rg, "end");
        if (st && end) range = model::ParagraphRange{*st, *end};
      }
    }
  }

  std::string id = fill("{}-{}", slide_id, *spid);
  if (const model::Element* element = elements.find(id)) {
    if (needs_media && !has_media(*element)) return std::nullopt;
    if (whole) return Target{id, std::nullopt};
    if (!range) return std::nullopt;
    std::optional<uint64_t> count = paragraph_count(*element);
    if (!count || range->start > range->end || range->end >= *count) return std::nullopt;
    return Target{id, range};
  }
  std::string group = fill("{}-g{}", slide_id, *spid);
  if (whole && elements.has_group(group)) return Target{group, std::nullopt};
  return std::nullopt;
}

std::string trigger_of(opc::XmlNode effect) {
  std::optional<std::string_view> type = effect.attribute("nodeType");
  if (type == "afterEffect") return "after-previous";
  if (type == "withEffect") return "with-previous";
  return "on-click";
}

void read_effect(opc::XmlNode effect, const std::optional<std::string>& triggered_by, std::string_view slide_id,
                 const ElementIndex& elements, LoadNotes& notes, std::vector<model::Animation>& animations) {
  std::string_view preset_class = effect.attribute("presetClass").value_or("");
  uint32_t preset_id = u32_attribute(effect, "presetID").value_or(0);
  uint32_t subtype = u32_attribute(effect, "presetSubtype").value_or(0);

  model::Animation animation;
  std::optional<MotionReading> motion;
  std::optional<uint32_t> media_duration;
  bool media = false;

  if (preset_class == "mediacall") {
    opc::XmlNode cmd = first_descendant(effect, "cmd");
    std::optional<std::string_view> value = cmd.attribute("cmd");
    std::optional<MediaCommand> command = value ? media_command_for(*value) : std::nullopt;
    if (!command) {
      record_fallback_note(notes, slide_id, "animation", fill("{}:{}", preset_class, preset_id));
      return;
    }
    media = true;
    animation.effect = std::string(command->effect);
    media_duration = u32_attribute(first_descendant(cmd, "cTn"), "dur").value_or(500);
    if (*value != command->canonical && value->ends_with(")") && command->canonical.ends_with(")")) {
      record_fidelity_note(notes, slide_id, "animation-media-command", command->effect);
    }
  } else if (preset_class == "path") {
    motion = read_motion_path(effect, preset_id);
    if (!motion) {
      record_fallback_note(notes, slide_id, "animation", fill("path:{}", preset_id));
      return;
    }
    animation.effect = motion->effect;
  } else {
    std::vector<const EffectPreset*> candidates = preset_candidates(preset_class, preset_id);
    if (candidates.empty()) {
      record_fallback_note(notes, slide_id, "animation", fill("{}:{}", preset_class, preset_id));
      return;
    }
    const EffectPreset& row = *candidates.front();
    animation.effect = std::string(row.name);
    if (row.preset_subtype != subtype) {
      const EffectDirection* direction = nullptr;
      for (const EffectDirection& d : kDirections) {
        if (d.effect == row.name && d.preset_subtype == subtype) {
          direction = &d;
          break;
        }
      }
      if (direction) {
        animation.direction = std::string(direction->direction);
      } else {
        record_fidelity_note(notes, slide_id, "animation-subtype", row.name);
      }
    }
  }

  std::optional<Target> target = read_target(effect, slide_id, elements, media);
  if (!target) {
    record_fallback_note(notes, slide_id, "animation-target", animation.effect);
    return;
  }
  if (motion) {
    if (motion->preset_unknown) {
      record_fidelity_note(notes, slide_id, "animation-path-preset", fill("path:{}", preset_id));
    }
    if (motion->origin_not_layout) record_fidelity_note(notes, slide_id, "animation-path-origin", motion->effect);
    animation.motion = std::move(motion->motion);
  }

  animation.trigger = trigger_of(effect);
  if (media_duration) {
    animation.duration = *media_duration;
  } else {
    std::optional<uint32_t> longest;
    for (opc::XmlNode node : effect.descendants()) {
      if (!is_p(node, "cTn")) continue;
      std::optional<uint32_t> end = ctn_end_time(node);
      if (end && (!longest || *end > *longest)) longest = end;
    }
    animation.duration = longest.value_or(500);
  }
  animation.id = fill("{}-anim{}", slide_id, animations.size() + 1);
  animation.elementId = std::move(target->element_id);
  animation.paragraphs = target->paragraphs;
  animation.triggeredBy = triggered_by;
  animations.push_back(std::move(animation));
}

}  // namespace

std::span<const EffectPreset> effect_presets() { return kPresets; }
std::span<const EffectDirection> effect_directions() { return kDirections; }

std::vector<const EffectPreset*> preset_candidates(std::string_view preset_class, uint32_t preset_id) {
  std::vector<const EffectPreset*> out;
  for (const EffectPreset& row : kPresets) {
    if (row.preset_class == preset_class && row.preset_id == preset_id) out.push_back(&row);
  }
  return out;
}

std::optional<uint32_t> ctn_end_time(opc::XmlNode ctn) {
  std::optional<uint32_t> dur = u32_attribute(ctn, "dur");
  if (!dur || *dur < 2) return std::nullopt;
  opc::XmlNode conditions = opc::find_child(ctn, ns::kPresentationML, "stCondLst");
  opc::XmlNode first = opc::find_child(conditions, ns::kPresentationML, "cond");
  std::optional<uint32_t> delay = u32_attribute(first, "delay");
  if (!delay) return dur;
  uint64_t sum = uint64_t{*dur} + *delay;
  return static_cast<uint32_t>(std::min<uint64_t>(sum, std::numeric_limits<uint32_t>::max()));
}

ElementIndex::ElementIndex(const std::vector<model::Element>& elements) {
  for (const model::Element& element : elements) {
    by_id_.emplace(model::element_id(element), &element);
    if (const auto& group = model::element_group_id(element)) groups_.emplace(*group, true);
  }
}

const model::Element* ElementIndex::find(std::string_view id) const {
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second;
}

bool ElementIndex::has_group(std::string_view group_id) const { return groups_.find(group_id) != groups_.end(); }

void read_sequence_effects(opc::XmlNode sequence, const std::optional<std::string>& triggered_by,
                           std::string_view slide_id, const ElementIndex& elements, LoadNotes& notes,
                           std::vector<model::Animation>& animations) {
  auto visit = [&](opc::XmlNode node) {
    if (is_p(node, "cTn") && node.attribute("presetClass")) {
      read_effect(node, triggered_by, slide_id, elements, notes, animations);
    }
  };
  visit(sequence);
  for (opc::XmlNode node : sequence.descendants()) visit(node);
}

}  // namespace slides::pptx
