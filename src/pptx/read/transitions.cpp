/*
 * Turns a slide's p:transition into the model's transition by matching markup against the
 * vocabulary's table instead of coding each kind by hand. read_transition first settles which
 * element counts, then takes its kind child, and compares that child's attributes with those of
 * each table row after both have passed through normalized_transition_attributes. Sound, duration
 * and advance settings are read only once the kind has matched or when there is no kind child. An
 * unmatched kind ends the read early with the default transition.
 */
#include "pptx/read/transitions.h"

#include "opc/xml_lookup.h"
#include "pptx/read/node_helpers.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;






// The prefix of a kind element's namespace; empty for any other namespace.
std::string_view transition_prefix(std::string_view uri) {
  if (uri == ns::kPresentationML) return "p";
  if (uri == ns::kP14) return "p14";
  if (uri == ns::kP15) return "p15";
  if (uri == ns::kP159) return "p159";
  return {};
}

bool has_p_name(opc::XmlNode node, std::string_view local) { return node.has_name(ns::kPresentationML, local); }

// A missing or unrecognised spd counts as fast, giving 500.
uint32_t speed_duration(opc::XmlNode transition) {
  std::optional<std::string_view> spd = transition.attribute("spd");
  if (spd == "med") return 750;
  if (spd == "slow") return 1000;
  return 500;
}

}  // namespace

TransitionAttributes transition_attributes_from_pairs(std::span<const model::TransitionAttribute> pairs) {
  TransitionAttributes out;
  for (const model::TransitionAttribute& pair : pairs) out[std::string(pair.name)] = std::string(pair.value);
  return out;
}

TransitionAttributes transition_attributes_of(opc::XmlNode element) {
  TransitionAttributes out;
  for (const opc::XmlAttribute& attribute : element.attributes()) {
    // Namespaced attributes are left out because the map is keyed by local name alone, and one of
    // them would otherwise block the exact match against a table row.
    if (attribute.has_namespace()) continue;
    out[std::string(attribute.local_name)] = std::string(attribute.value);
  }
  return out;
}

// Given values are laid over the defaults, so an attribute left out and one written with its
// default value compare equal. An element without a defaults row yields just the given attributes.
// Only given values have "true" and "false" rewritten; defaults are copied as the table spells
// them.
TransitionAttributes normalized_transition_attributes(std::string_view element, const TransitionAttributes& given) {
  TransitionAttributes out;
  for (const model::TransitionElementDefaults& row : model::transition_element_defaults()) {
    if (row.element == element) {
      out = transition_attributes_from_pairs(model::used_attributes(row.defaults));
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
    // The local name first, compared as a constant: it tells most nodes apart.
    if (!node.is_element() || node.local_name() != "transition" || !has_p_name(node, "transition")) continue;
    for (opc::XmlNode child : node.element_children()) {
      // Any child but an extension list is enough, so a transition with only a sound qualifies.
      if (!has_p_name(child, "extLst")) return node;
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
    // The kind is the first child that is neither sound nor extension list; later candidates are
    // ignored.
    if (!has_p_name(child, "sndAc") && !has_p_name(child, "extLst")) {
      kind_element = child;
      break;
    }
  }

  if (kind_element) {
    std::string_view prefix = transition_prefix(kind_element.namespace_uri());
    const model::TransitionVariant* match = nullptr;
    std::optional<uint32_t> spokes;
    if (!prefix.empty()) {
      std::string qualified = std::string(prefix) + ":" + std::string(kind_element.local_name());
      TransitionAttributes given = transition_attributes_of(kind_element);
      // The spoke count is carried apart from the table match. With spokes="8" the map gets "1",
      // so the one-spoke row can match, and 8 goes to the result; a missing attribute counts as 4.
      // A count of 1 leaves spokes unset. Zero or unreadable text stays in the map as written and
      // is compared like any other value.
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
      for (const model::TransitionVariant& row : model::transition_variants()) {
        if (row.element != qualified) continue;
        // The maps must be equal as a whole, so one extra attribute on the element rules a row
        // out. The first equal row wins, which makes table order matter if two rows normalize
        // alike.
        if (normalized_transition_attributes(row.element, transition_attributes_from_pairs(model::used_attributes(row.attributes))) ==
            wanted) {
          match = &row;
          break;
        }
      }
    }
    if (!match) {
      record_fidelity_note(notes, slide_id, "transition", kind_element.local_name());
      // Nothing has been written to the result yet, so the slide's sound, duration and advance
      // settings are dropped along with the kind.
      return out;
    }
    out.kind = std::string(match->kind);
    if (!match->option.empty()) out.option = std::string(match->option);
    out.spokes = spokes;
  }

  if (opc::XmlNode sound = opc::find_child(transition, ns::kPresentationML, "sndAc")) {
    // endSnd is tested first and wins if a stSnd stands beside it.
    if (opc::find_child(sound, ns::kPresentationML, "endSnd")) {
      out.sound = "stop-previous-sound";
    } else if (opc::XmlNode start = opc::find_child(sound, ns::kPresentationML, "stSnd")) {
      out.soundLoop = opc::bool_attribute(start, "loop");
      opc::XmlNode snd = opc::find_child(start, ns::kPresentationML, "snd");
      std::string_view name = snd.attribute("name").value_or("");
      std::string_view base = name;
      // The suffix test is case-sensitive: "chime.wav" becomes "chime", while "chime.WAV" is
      // looked up whole.
      if (base.size() >= 4 && base.substr(base.size() - 4) == ".wav") base.remove_suffix(4);
      // The sound files are the vocabulary's sounds; stopping the previous sound is no file.
      const bool known = snd.attribute("name") && model::is_transition_sound(base) && base != "stop-previous-sound";
      if (known) {
        out.sound = std::string(base);
      } else {
        record_fidelity_note(notes, slide_id, "transition-sound", name);
      }
    }
  }

  std::optional<uint32_t> duration;
  if (std::optional<std::string_view> dur = transition.attribute(ns::kP14, "dur")) duration = parse_unsigned_u32(*dur);
  // A readable p14 duration overrides the speed: spd="slow" with dur="1200" gives 1200, and with
  // an unreadable dur gives 1000.
  out.duration = duration ? *duration : speed_duration(transition);

  std::optional<std::string_view> click = transition.attribute("advClick");
  // A missing advClick means the slide advances on click; only "false" or "0" turns that off.
  out.advanceOnClick = !(click == "false" || click == "0");
  if (std::optional<std::string_view> after = transition.attribute("advTm")) out.advanceAfter = parse_unsigned_u32(*after);
  return out;
}

}  // namespace slides::pptx
