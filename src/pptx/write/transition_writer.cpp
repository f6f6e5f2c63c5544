// The transition writer: a slide's p:transition from its model transition,
// wrapped in markup compatibility when its kind element lives in a namespace
// newer than PresentationML's own, with a plain fade as the fallback.
#include "pptx/write/timing_writer.h"

#include "model/transition_vocabulary.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/text_pieces.h"

namespace slides::pptx {

namespace {

using pieces::append;

constexpr std::string_view kP14Declaration = " xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\"";

std::string_view prefix_uri(std::string_view prefix) {
  if (prefix == "p14") return opc::ns::kP14;
  if (prefix == "p15") return opc::ns::kP15;
  if (prefix == "p159") return opc::ns::kP159;
  return opc::ns::kPresentationML;
}

const model::TransitionVariant* find_transition_row(const model::Transition& transition) {
  const std::string_view option = transition.option ? std::string_view(*transition.option) : std::string_view();
  for (const model::TransitionVariant& row : model::transition_variants()) {
    if (row.kind != transition.kind) continue;
    if (transition.option ? row.option == option : row.option.empty()) return &row;
  }
  return nullptr;
}

std::string kind_element(const model::TransitionVariant& row, const model::Transition& transition) {
  std::string out = "<" + std::string(row.element);
  const bool wheel = row.element == "p:wheel" || row.element == "p14:wheelReverse";
  for (const model::TransitionAttribute& attribute : model::used_attributes(row.attributes)) {
    const bool spokes = wheel && attribute.name == "spokes" && transition.spokes;
    append(out, " ", attribute.name, "=\"", spokes ? std::to_string(*transition.spokes) : std::string(attribute.value),
           "\"");
  }
  return out + "/>";
}

std::string transition_attributes(const model::Transition& transition, bool with_duration) {
  std::string out = transition.duration <= 500 ? " spd=\"fast\"" : transition.duration <= 750 ? " spd=\"med\"" : " spd=\"slow\"";
  if (with_duration) append(out, " p14:dur=\"", transition.duration, "\"");
  if (!transition.advanceOnClick) out += " advClick=\"0\"";
  if (transition.advanceAfter) append(out, " advTm=\"", *transition.advanceAfter, "\"");
  return out;
}

// The first p:transition of the slide and the node that stands for it: the
// mc:AlternateContent around it when it sits in an mc:Choice.
struct CurrentTransition {
  opc::XmlNode transition;
  opc::XmlNode node;
};

CurrentTransition find_current_transition(opc::XmlNode root) {
  for (opc::XmlNode node : root.descendants()) {
    if (!node.has_name(opc::ns::kPresentationML, "transition")) continue;
    opc::XmlNode choice = node.parent();
    if (choice.has_name(opc::ns::kMarkupCompatibility, "Choice") &&
        choice.parent().has_name(opc::ns::kMarkupCompatibility, "AlternateContent")) {
      return {node, choice.parent()};
    }
    return {node, node};
  }
  return {};
}

// The p:snd element of the current transition that plays the sound, or empty.
std::string_view kept_sound(std::string_view text, opc::XmlNode current, std::string_view sound) {
  opc::XmlNode action = opc::find_child(current, opc::ns::kPresentationML, "sndAc");
  opc::XmlNode start = opc::find_child(action, opc::ns::kPresentationML, "stSnd");
  opc::XmlNode snd = opc::find_child(start, opc::ns::kPresentationML, "snd");
  if (!snd) return {};
  std::string_view name = snd.attribute("name").value_or("");
  if (name.ends_with(".wav")) name.remove_suffix(4);
  if (name != sound) return {};
  return text.substr(snd.start(), snd.end() - snd.start());
}

// The sndAc markup of the transition's sound; a sound the source does not
// already play cannot be written and is noted. The loop stands on a sound that
// starts: without one it cannot be written and is noted.
std::string sound_text(SaveContext& context, std::string_view slide_id, const model::Transition& transition,
                       std::string_view text, opc::XmlNode current) {
  const bool starts = transition.sound && *transition.sound != "stop-previous-sound";
  if (transition.soundLoop && !starts) record_fallback_note(context, slide_id, "transition", "soundLoop");
  if (!transition.sound) return {};
  if (*transition.sound == "stop-previous-sound") return "<p:sndAc><p:endSnd/></p:sndAc>";
  const std::string_view snd = current ? kept_sound(text, current, *transition.sound) : std::string_view();
  if (snd.empty()) {
    record_fallback_note(context, slide_id, "transition-sound", *transition.sound);
    return {};
  }
  std::string out;
  append(out, "<p:sndAc><p:stSnd", transition.soundLoop ? " loop=\"1\"" : "", ">", snd, "</p:stSnd></p:sndAc>");
  return out;
}

// The p:transition markup; none when there is nothing to write (or the kind
// has no markup, which `known` tells).
std::optional<std::string> write_transition_element(const model::Transition& transition, std::string_view sound,
                                                    bool& known) {
  known = true;
  std::string element;
  std::string_view prefix = "p";
  if (transition.kind != "none") {
    const model::TransitionVariant* row = find_transition_row(transition);
    if (row == nullptr) {
      known = false;
      return std::nullopt;
    }
    element = kind_element(*row, transition);
    prefix = row->element.substr(0, row->element.find(':'));
  }
  if (element.empty() && sound.empty() && transition.advanceOnClick && !transition.advanceAfter) return std::nullopt;
  std::string out;
  if (prefix == "p") {
    append(out, "<p:transition", kP14Declaration, transition_attributes(transition, true), ">", element, sound,
           "</p:transition>");
    return out;
  }
  append(out, "<mc:AlternateContent xmlns:mc=\"", opc::ns::kMarkupCompatibility, "\"><mc:Choice xmlns:", prefix, "=\"",
         prefix_uri(prefix), "\" Requires=\"", prefix, "\"><p:transition", transition_attributes(transition, true),
         prefix == "p14" ? std::string_view() : kP14Declaration, ">", element, sound,
         "</p:transition></mc:Choice><mc:Fallback><p:transition", transition_attributes(transition, false),
         "><p:fade/>", sound, "</p:transition></mc:Fallback></mc:AlternateContent>");
  return out;
}

// A transition without markup reads back with the default duration: any other
// duration is noted as unsaved.
void note_lost_duration(SaveContext& context, std::string_view slide_id, const model::Transition& transition,
                        const std::optional<std::string>& element) {
  if (element || transition.duration == model::default_transition().duration) return;
  record_fallback_note(context, std::string(slide_id), "transition", "duration");
}

}  // namespace

SaveResult<std::optional<std::string>> write_transition(SaveContext& context, std::string_view slide_id,
                                                        std::string_view part, std::string_view text,
                                                        const model::Transition& transition) {
  const opc::XmlDocument document = SLIDES_TRY(parse_part_xml(part, text));
  const opc::XmlNode root = document.root_element();
  const CurrentTransition current = find_current_transition(root);
  const std::string sound = sound_text(context, slide_id, transition, text, current.transition);
  bool known = true;
  const std::optional<std::string> element = write_transition_element(transition, sound, known);
  // A kind without markup keeps the slide's transition as it stands; the
  // caller notes it as unsaved.
  if (!known) return std::optional<std::string>();
  note_lost_duration(context, slide_id, transition, element);
  opc::XmlPatch patch(text);
  // Written with "p:", the transition takes the part's own prefix.
  const std::optional<std::string> fitted =
      element ? std::optional<std::string>(markup::fit_to_part_prefixes(*element, root)) : std::nullopt;
  if (current.node) {
    if (fitted) {
      opc::patch_replace(patch, current.node.start(), current.node.end(), *fitted);
    } else {
      opc::patch_delete(patch, current.node.start(), current.node.end());
    }
  } else if (fitted) {
    opc::XmlNode before = opc::find_child(root, opc::ns::kPresentationML, "timing");
    if (!before) before = opc::find_child(root, opc::ns::kPresentationML, "extLst");
    if (before) {
      opc::patch_insert(patch, before.start(), *fitted);
    } else if (!root.is_self_closing()) {
      opc::patch_insert(patch, root.close_start(), *fitted);
    } else {
      opc::patch_append_child(patch, root, *fitted);
    }
  }
  return std::optional<std::string>(opc::finish_patch(std::move(patch)));
}

std::optional<std::string> write_new_slide_transition(SaveContext& context, std::string_view slide_id,
                                                      const model::Transition& transition) {
  const std::string sound = sound_text(context, slide_id, transition, {}, opc::XmlNode());
  bool known = true;
  std::optional<std::string> element = write_transition_element(transition, sound, known);
  if (!known) return std::nullopt;
  note_lost_duration(context, slide_id, transition, element);
  return element.value_or(std::string());
}

}  // namespace slides::pptx
