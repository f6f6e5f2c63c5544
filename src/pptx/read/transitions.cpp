#include "pptx/read/transitions.h"

#include "opc/xml_lookup.h"
#include "pptx/read/node_helpers.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

using V = TransitionVariant;

// Rows grouped by kind; within a kind its options in vocabulary order.
constexpr V kVariants[] = {
    {"morph", "objects", "p159:morph", {{{"option", "byObject"}}}},
    {"morph", "words", "p159:morph", {{{"option", "byWord"}}}},
    {"morph", "characters", "p159:morph", {{{"option", "byChar"}}}},
    {"fade", "smoothly", "p:fade", {}},
    {"fade", "through-black", "p:fade", {{{"thruBlk", "1"}}}},
    {"push", "from-bottom", "p:push", {{{"dir", "u"}}}},
    {"push", "from-left", "p:push", {{{"dir", "r"}}}},
    {"push", "from-right", "p:push", {{{"dir", "l"}}}},
    {"push", "from-top", "p:push", {{{"dir", "d"}}}},
    {"wipe", "from-right", "p:wipe", {{{"dir", "l"}}}},
    {"wipe", "from-top", "p:wipe", {{{"dir", "d"}}}},
    {"wipe", "from-left", "p:wipe", {{{"dir", "r"}}}},
    {"wipe", "from-bottom", "p:wipe", {{{"dir", "u"}}}},
    {"wipe", "from-top-right", "p:strips", {{{"dir", "ld"}}}},
    {"wipe", "from-bottom-right", "p:strips", {{{"dir", "lu"}}}},
    {"wipe", "from-top-left", "p:strips", {{{"dir", "rd"}}}},
    {"wipe", "from-bottom-left", "p:strips", {{{"dir", "ru"}}}},
    {"split", "vertical-out", "p:split", {{{"orient", "vert"}, {"dir", "out"}}}},
    {"split", "horizontal-in", "p:split", {{{"orient", "horz"}, {"dir", "in"}}}},
    {"split", "horizontal-out", "p:split", {{{"orient", "horz"}, {"dir", "out"}}}},
    {"split", "vertical-in", "p:split", {{{"orient", "vert"}, {"dir", "in"}}}},
    {"reveal", "smoothly-from-right", "p14:reveal", {{{"dir", "l"}}}},
    {"reveal", "smoothly-from-left", "p14:reveal", {{{"dir", "r"}}}},
    {"reveal", "through-black-from-right", "p14:reveal", {{{"thruBlk", "1"}, {"dir", "l"}}}},
    {"reveal", "through-black-from-left", "p14:reveal", {{{"thruBlk", "1"}, {"dir", "r"}}}},
    {"cut", "none", "p:cut", {}},
    {"cut", "through-black", "p:cut", {{{"thruBlk", "1"}}}},
    {"random-bars", "vertical", "p:randomBar", {{{"dir", "vert"}}}},
    {"random-bars", "horizontal", "p:randomBar", {{{"dir", "horz"}}}},
    {"shape", "circle", "p:circle", {}},
    {"shape", "diamond", "p:diamond", {}},
    {"shape", "plus", "p:plus", {}},
    {"shape", "in", "p:zoom", {{{"dir", "in"}}}},
    {"shape", "out", "p:zoom", {{{"dir", "out"}}}},
    {"uncover", "from-right", "p:pull", {{{"dir", "l"}}}},
    {"uncover", "from-top", "p:pull", {{{"dir", "d"}}}},
    {"uncover", "from-left", "p:pull", {{{"dir", "r"}}}},
    {"uncover", "from-bottom", "p:pull", {{{"dir", "u"}}}},
    {"uncover", "from-top-right", "p:pull", {{{"dir", "ld"}}}},
    {"uncover", "from-bottom-right", "p:pull", {{{"dir", "lu"}}}},
    {"uncover", "from-top-left", "p:pull", {{{"dir", "rd"}}}},
    {"uncover", "from-bottom-left", "p:pull", {{{"dir", "ru"}}}},
    {"cover", "from-right", "p:cover", {{{"dir", "l"}}}},
    {"cover", "from-top", "p:cover", {{{"dir", "d"}}}},
    {"cover", "from-left", "p:cover", {{{"dir", "r"}}}},
    {"cover", "from-bottom", "p:cover", {{{"dir", "u"}}}},
    {"cover", "from-top-right", "p:cover", {{{"dir", "ld"}}}},
    {"cover", "from-bottom-right", "p:cover", {{{"dir", "lu"}}}},
    {"cover", "from-top-left", "p:cover", {{{"dir", "rd"}}}},
    {"cover", "from-bottom-left", "p:cover", {{{"dir", "ru"}}}},
    {"flash", "", "p14:flash", {}},
    {"fall-over", "left", "p15:prstTrans", {{{"prst", "fallOver"}}}},
    {"fall-over", "right", "p15:prstTrans", {{{"prst", "fallOver"}, {"invX", "1"}}}},
    {"drape", "left", "p15:prstTrans", {{{"prst", "drape"}}}},
    {"drape", "right", "p15:prstTrans", {{{"prst", "drape"}, {"invX", "1"}}}},
    {"curtains", "", "p15:prstTrans", {{{"prst", "curtains"}}}},
    {"wind", "right", "p15:prstTrans", {{{"prst", "wind"}}}},
    {"wind", "left", "p15:prstTrans", {{{"prst", "wind"}, {"invX", "1"}}}},
    {"prestige", "", "p15:prstTrans", {{{"prst", "prestige"}}}},
    {"fracture", "", "p15:prstTrans", {{{"prst", "fracture"}}}},
    {"crush", "", "p15:prstTrans", {{{"prst", "crush"}}}},
    {"peel-off", "left", "p15:prstTrans", {{{"prst", "peelOff"}}}},
    {"peel-off", "right", "p15:prstTrans", {{{"prst", "peelOff"}, {"invX", "1"}}}},
    {"page-curl", "double-left", "p15:prstTrans", {{{"prst", "pageCurlDouble"}}}},
    {"page-curl", "double-right", "p15:prstTrans", {{{"prst", "pageCurlDouble"}, {"invX", "1"}}}},
    {"page-curl", "single-left", "p15:prstTrans", {{{"prst", "pageCurlSingle"}}}},
    {"page-curl", "single-right", "p15:prstTrans", {{{"prst", "pageCurlSingle"}, {"invX", "1"}}}},
    {"airplane", "right", "p15:prstTrans", {{{"prst", "airplane"}}}},
    {"airplane", "left", "p15:prstTrans", {{{"prst", "airplane"}, {"invX", "1"}}}},
    {"origami", "right", "p15:prstTrans", {{{"prst", "origami"}}}},
    {"origami", "left", "p15:prstTrans", {{{"prst", "origami"}, {"invX", "1"}}}},
    {"dissolve", "", "p:dissolve", {}},
    {"checkerboard", "from-left", "p:checker", {{{"dir", "horz"}}}},
    {"checkerboard", "from-top", "p:checker", {{{"dir", "vert"}}}},
    {"blinds", "vertical", "p:blinds", {{{"dir", "vert"}}}},
    {"blinds", "horizontal", "p:blinds", {{{"dir", "horz"}}}},
    {"clock", "clockwise", "p:wheel", {{{"spokes", "1"}}}},
    {"clock", "counterclockwise", "p14:wheelReverse", {{{"spokes", "1"}}}},
    {"clock", "wedge", "p:wedge", {}},
    {"ripple", "center", "p14:ripple", {{{"dir", "center"}}}},
    {"ripple", "from-bottom-left", "p14:ripple", {{{"dir", "ld"}}}},
    {"ripple", "from-bottom-right", "p14:ripple", {{{"dir", "rd"}}}},
    {"ripple", "from-top-right", "p14:ripple", {{{"dir", "ru"}}}},
    {"ripple", "from-top-left", "p14:ripple", {{{"dir", "lu"}}}},
    {"honeycomb", "", "p14:honeycomb", {}},
    {"glitter", "hexagons-from-left", "p14:glitter", {{{"dir", "l"}, {"pattern", "hexagon"}}}},
    {"glitter", "hexagons-from-top", "p14:glitter", {{{"dir", "u"}, {"pattern", "hexagon"}}}},
    {"glitter", "hexagons-from-right", "p14:glitter", {{{"dir", "r"}, {"pattern", "hexagon"}}}},
    {"glitter", "hexagons-from-bottom", "p14:glitter", {{{"dir", "d"}, {"pattern", "hexagon"}}}},
    {"glitter", "diamonds-from-left", "p14:glitter", {{{"dir", "l"}, {"pattern", "diamond"}}}},
    {"glitter", "diamonds-from-top", "p14:glitter", {{{"dir", "u"}, {"pattern", "diamond"}}}},
    {"glitter", "diamonds-from-right", "p14:glitter", {{{"dir", "r"}, {"pattern", "diamond"}}}},
    {"glitter", "diamonds-from-bottom", "p14:glitter", {{{"dir", "d"}, {"pattern", "diamond"}}}},
    {"vortex", "from-left", "p14:vortex", {{{"dir", "l"}}}},
    {"vortex", "from-top", "p14:vortex", {{{"dir", "u"}}}},
    {"vortex", "from-right", "p14:vortex", {{{"dir", "r"}}}},
    {"vortex", "from-bottom", "p14:vortex", {{{"dir", "d"}}}},
    {"shred", "strips-in", "p14:shred", {{{"pattern", "strip"}, {"dir", "in"}}}},
    {"shred", "strips-out", "p14:shred", {{{"pattern", "strip"}, {"dir", "out"}}}},
    {"shred", "particles-in", "p14:shred", {{{"pattern", "rectangle"}, {"dir", "in"}}}},
    {"shred", "particles-out", "p14:shred", {{{"pattern", "rectangle"}, {"dir", "out"}}}},
    {"switch", "right", "p14:switch", {{{"dir", "r"}}}},
    {"switch", "left", "p14:switch", {{{"dir", "l"}}}},
    {"flip", "right", "p14:flip", {{{"dir", "r"}}}},
    {"flip", "left", "p14:flip", {{{"dir", "l"}}}},
    {"gallery", "from-right", "p14:gallery", {{{"dir", "l"}}}},
    {"gallery", "from-left", "p14:gallery", {{{"dir", "r"}}}},
    {"cube", "from-right", "p14:prism", {{{"dir", "l"}}}},
    {"cube", "from-bottom", "p14:prism", {{{"dir", "u"}}}},
    {"cube", "from-left", "p14:prism", {{{"dir", "r"}}}},
    {"cube", "from-top", "p14:prism", {{{"dir", "d"}}}},
    {"doors", "vertical", "p14:doors", {{{"dir", "vert"}}}},
    {"doors", "horizontal", "p14:doors", {{{"dir", "horz"}}}},
    {"box", "from-right", "p14:prism", {{{"dir", "l"}, {"isInverted", "1"}}}},
    {"box", "from-bottom", "p14:prism", {{{"dir", "u"}, {"isInverted", "1"}}}},
    {"box", "from-left", "p14:prism", {{{"dir", "r"}, {"isInverted", "1"}}}},
    {"box", "from-top", "p14:prism", {{{"dir", "d"}, {"isInverted", "1"}}}},
    {"comb", "horizontal", "p:comb", {{{"dir", "horz"}}}},
    {"comb", "vertical", "p:comb", {{{"dir", "vert"}}}},
    {"zoom", "in", "p14:warp", {{{"dir", "in"}}}},
    {"zoom", "out", "p14:warp", {{{"dir", "out"}}}},
    {"zoom", "zoom-and-rotate", "p:newsflash", {}},
    {"random", "", "p:random", {}},
    {"pan", "from-bottom", "p14:pan", {{{"dir", "u"}}}},
    {"pan", "from-left", "p14:pan", {{{"dir", "r"}}}},
    {"pan", "from-right", "p14:pan", {{{"dir", "l"}}}},
    {"pan", "from-top", "p14:pan", {{{"dir", "d"}}}},
    {"ferris-wheel", "from-right", "p14:ferris", {{{"dir", "l"}}}},
    {"ferris-wheel", "from-left", "p14:ferris", {{{"dir", "r"}}}},
    {"conveyor", "from-right", "p14:conveyor", {{{"dir", "l"}}}},
    {"conveyor", "from-left", "p14:conveyor", {{{"dir", "r"}}}},
    {"rotate", "from-right", "p14:prism", {{{"dir", "l"}, {"isContent", "1"}}}},
    {"rotate", "from-bottom", "p14:prism", {{{"dir", "u"}, {"isContent", "1"}}}},
    {"rotate", "from-left", "p14:prism", {{{"dir", "r"}, {"isContent", "1"}}}},
    {"rotate", "from-top", "p14:prism", {{{"dir", "d"}, {"isContent", "1"}}}},
    {"window", "vertical", "p14:window", {{{"dir", "vert"}}}},
    {"window", "horizontal", "p14:window", {{{"dir", "horz"}}}},
    {"orbit", "from-right", "p14:prism", {{{"dir", "l"}, {"isContent", "1"}, {"isInverted", "1"}}}},
    {"orbit", "from-bottom", "p14:prism", {{{"dir", "u"}, {"isContent", "1"}, {"isInverted", "1"}}}},
    {"orbit", "from-left", "p14:prism", {{{"dir", "r"}, {"isContent", "1"}, {"isInverted", "1"}}}},
    {"orbit", "from-top", "p14:prism", {{{"dir", "d"}, {"isContent", "1"}, {"isInverted", "1"}}}},
    {"fly-through", "in", "p14:flythrough", {{{"dir", "in"}}}},
    {"fly-through", "out", "p14:flythrough", {{{"dir", "out"}}}},
    {"fly-through", "in-with-bounce", "p14:flythrough", {{{"dir", "in"}, {"hasBounce", "1"}}}},
    {"fly-through", "out-with-bounce", "p14:flythrough", {{{"dir", "out"}, {"hasBounce", "1"}}}},
};
static_assert(std::size(kVariants) == 145);

using D = TransitionElementDefaults;
constexpr D kDefaults[] = {
    {"p:blinds", {{{"dir", "horz"}}}},
    {"p:checker", {{{"dir", "horz"}}}},
    {"p:comb", {{{"dir", "horz"}}}},
    {"p:cover", {{{"dir", "l"}}}},
    {"p:cut", {{{"thruBlk", "0"}}}},
    {"p:fade", {{{"thruBlk", "0"}}}},
    {"p:pull", {{{"dir", "l"}}}},
    {"p:push", {{{"dir", "l"}}}},
    {"p:randomBar", {{{"dir", "horz"}}}},
    {"p:split", {{{"orient", "horz"}, {"dir", "out"}}}},
    {"p:strips", {{{"dir", "lu"}}}},
    {"p:wheel", {{{"spokes", "4"}}}},
    {"p:wipe", {{{"dir", "l"}}}},
    {"p:zoom", {{{"dir", "out"}}}},
    {"p14:conveyor", {{{"dir", "l"}}}},
    {"p14:doors", {{{"dir", "horz"}}}},
    {"p14:ferris", {{{"dir", "l"}}}},
    {"p14:flip", {{{"dir", "r"}}}},
    {"p14:flythrough", {{{"dir", "in"}, {"hasBounce", "0"}}}},
    {"p14:gallery", {{{"dir", "l"}}}},
    {"p14:glitter", {{{"dir", "l"}, {"pattern", "diamond"}}}},
    {"p14:pan", {{{"dir", "d"}}}},
    {"p14:prism", {{{"dir", "l"}, {"isContent", "0"}, {"isInverted", "0"}}}},
    {"p14:reveal", {{{"thruBlk", "0"}, {"dir", "l"}}}},
    {"p14:ripple", {{{"dir", "center"}}}},
    {"p14:shred", {{{"pattern", "strip"}, {"dir", "in"}}}},
    {"p14:switch", {{{"dir", "r"}}}},
    {"p14:vortex", {{{"dir", "l"}}}},
    {"p14:warp", {{{"dir", "in"}}}},
    {"p14:wheelReverse", {{{"spokes", "4"}}}},
    {"p14:window", {{{"dir", "horz"}}}},
    {"p15:prstTrans", {{{"prst", "fallOver"}, {"invX", "0"}, {"invY", "0"}}}},
    {"p159:morph", {{{"option", "byObject"}}}},
    {"p:circle", {}},
    {"p:diamond", {}},
    {"p:dissolve", {}},
    {"p:newsflash", {}},
    {"p:plus", {}},
    {"p:random", {}},
    {"p:wedge", {}},
    {"p14:flash", {}},
    {"p14:honeycomb", {}},
};
static_assert(std::size(kDefaults) == 42);

constexpr std::string_view kSounds[] = {"applause", "arrow",      "bomb",   "breeze", "camera",
                                        "cash-register", "chime", "click",  "coin",   "drum-roll",
                                        "explosion", "hammer",   "laser",  "push",   "suction",
                                        "typewriter", "voltage", "whoosh", "wind"};

std::span<const TransitionAttribute> used(const std::array<TransitionAttribute, 3>& pairs) {
  size_t n = 0;
  while (n < pairs.size() && !pairs[n].name.empty()) ++n;
  return std::span<const TransitionAttribute>(pairs.data(), n);
}

// The prefix of a kind element's namespace; empty for any other namespace.
std::string_view transition_prefix(std::string_view uri) {
  if (uri == ns::kPresentationML) return "p";
  if (uri == ns::kP14) return "p14";
  if (uri == ns::kP15) return "p15";
  if (uri == ns::kP159) return "p159";
  return {};
}

bool is_p(opc::XmlNode node, std::string_view local) { return node.has_name(ns::kPresentationML, local); }

uint32_t speed_duration(opc::XmlNode transition) {
  std::optional<std::string_view> spd = transition.attribute("spd");
  if (spd == "med") return 750;
  if (spd == "slow") return 1000;
  return 500;
}

}  // namespace

std::span<const TransitionVariant> transition_variants() { return kVariants; }
std::span<const TransitionElementDefaults> transition_element_defaults() { return kDefaults; }

TransitionAttributes transition_attributes_from_pairs(std::span<const TransitionAttribute> pairs) {
  TransitionAttributes out;
  for (const TransitionAttribute& pair : pairs) out[std::string(pair.name)] = std::string(pair.value);
  return out;
}

TransitionAttributes transition_attributes_of(opc::XmlNode element) {
  TransitionAttributes out;
  for (const opc::XmlAttribute& attribute : element.attributes()) {
    if (attribute.has_namespace()) continue;
    out[std::string(attribute.local_name)] = std::string(attribute.value);
  }
  return out;
}

TransitionAttributes normalized_transition_attributes(std::string_view element, const TransitionAttributes& given) {
  TransitionAttributes out;
  for (const TransitionElementDefaults& row : kDefaults) {
    if (row.element == element) {
      out = transition_attributes_from_pairs(used(row.defaults));
      break;
    }
  }
  for (const auto& entry : given) {
    std::string value = entry.second == "true" ? "1" : entry.second == "false" ? "0" : entry.second;
    out[entry.first] = std::move(value);
  }
  return out;
}

opc::XmlNode find_effective_transition(opc::XmlNode slide_root) {
  for (opc::XmlNode node : slide_root.descendants()) {
    if (!is_p(node, "transition")) continue;
    for (opc::XmlNode child : node.element_children()) {
      if (!is_p(child, "extLst")) return node;
    }
    if (node.attribute("advTm")) return node;
    std::optional<std::string_view> click = node.attribute("advClick");
    if (click == "false" || click == "0") return node;
  }
  return {};
}

model::Transition read_transition(opc::XmlNode slide_root, std::string_view slide_id, LoadNotes& notes) {
  opc::XmlNode transition = find_effective_transition(slide_root);
  model::Transition out = model::default_transition();
  if (!transition) return out;

  opc::XmlNode kind_element;
  for (opc::XmlNode child : transition.element_children()) {
    if (!is_p(child, "sndAc") && !is_p(child, "extLst")) {
      kind_element = child;
      break;
    }
  }

  if (kind_element) {
    std::string_view prefix = transition_prefix(kind_element.namespace_uri());
    const TransitionVariant* match = nullptr;
    std::optional<uint32_t> spokes;
    if (!prefix.empty()) {
      std::string qualified = std::string(prefix) + ":" + std::string(kind_element.local_name());
      TransitionAttributes given = transition_attributes_of(kind_element);
      if (qualified == "p:wheel" || qualified == "p14:wheelReverse") {
        auto it = given.find("spokes");
        std::string_view text = it != given.end() ? std::string_view(it->second) : std::string_view("4");
        std::optional<uint32_t> n = parse_unsigned_u32(text);
        if (n && *n != 0) {
          given["spokes"] = "1";
          if (*n != 1) spokes = *n;
        }
      }
      TransitionAttributes wanted = normalized_transition_attributes(qualified, given);
      for (const TransitionVariant& row : kVariants) {
        if (row.element != qualified) continue;
        if (normalized_transition_attributes(row.element, transition_attributes_from_pairs(used(row.attributes))) ==
            wanted) {
          match = &row;
          break;
        }
      }
    }
    if (!match) {
      record_fidelity_note(notes, slide_id, "transition", kind_element.local_name());
      return out;
    }
    out.kind = std::string(match->kind);
    if (!match->option.empty()) out.option = std::string(match->option);
    out.spokes = spokes;
  }

  if (opc::XmlNode sound = opc::find_child(transition, ns::kPresentationML, "sndAc")) {
    if (opc::find_child(sound, ns::kPresentationML, "endSnd")) {
      out.sound = "stop-previous-sound";
    } else if (opc::XmlNode start = opc::find_child(sound, ns::kPresentationML, "stSnd")) {
      out.soundLoop = opc::bool_attribute(start, "loop");
      opc::XmlNode snd = opc::find_child(start, ns::kPresentationML, "snd");
      std::string_view name = snd.attribute("name").value_or("");
      std::string_view base = name;
      if (base.size() >= 4 && base.substr(base.size() - 4) == ".wav") base.remove_suffix(4);
      bool known = false;
      if (snd.attribute("name")) {
        for (std::string_view builtin : kSounds) known = known || builtin == base;
      }
      if (known) {
        out.sound = std::string(base);
      } else {
        record_fidelity_note(notes, slide_id, "transition-sound", name);
      }
    }
  }

  std::optional<uint32_t> duration;
  if (std::optional<std::string_view> dur = transition.attribute(ns::kP14, "dur")) duration = parse_unsigned_u32(*dur);
  out.duration = duration ? *duration : speed_duration(transition);

  std::optional<std::string_view> click = transition.attribute("advClick");
  out.advanceOnClick = !(click == "false" || click == "0");
  if (std::optional<std::string_view> after = transition.attribute("advTm")) out.advanceAfter = parse_unsigned_u32(*after);
  return out;
}

}  // namespace slides::pptx
