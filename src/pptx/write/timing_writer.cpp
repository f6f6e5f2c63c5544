// The timing writer: the whole p:timing of a slide from its animations and
// the media nodes of its videos and sounds.
#include "pptx/write/timing_writer.h"

#include <algorithm>
#include <set>

#include "base/fatal.h"
#include "base/text.h"
#include "model/effect_vocabulary.h"
#include "opc/xml_patch.h"
#include "pptx/write/media_nodes.h"
#include "pptx/write/text_pieces.h"
#include "pptx/write/timing_behaviours.h"

namespace slides::pptx {

namespace {

using pieces::append;
using EffectKind = EffectClassification::Kind;

// The pointer refers into the caller's animations vector, so an item is valid only while that
// vector lives and does not reallocate. The spid is already resolved, and the kind is never
// Unwritable, because prepare_items sets those animations aside.
struct TimingItem {
  EffectClassification classification;
  const model::Animation* animation = nullptr;
  uint32_t spid = 0;
};

// One sequence per trigger shape: all animations started by a click on that shape share it, in the
// order of the animation list.
struct InteractiveSequence {
  uint32_t trigger = 0;
  std::vector<TimingItem> items;
};

// Each animation lands in exactly one of main, interactive or unwritten. durations_unwritten is an
// extra list of copies: an animation in it is also in main or interactive. The two unwritten lists
// own their copies, so they can be handed to the caller after the items are gone.
struct PreparedItems {
  std::vector<TimingItem> main;
  std::vector<InteractiveSequence> interactive;
  std::vector<UnwrittenAnimation> unwritten;
  std::vector<model::Animation> durations_unwritten;
};

// Whether the written effect leaves the animation's duration out: a preset
// whose behaviours take no time reads back with the effect's default.
bool duration_unwritten(const EffectClassification& classification, const model::Animation& animation) {
  // If an effect without markup time had a default of 500, an animation of 500 would lose nothing
  // and one of 800 would be listed.
  return classification.kind == EffectKind::Preset && classification.markup_duration == 0 &&
         animation.duration != model::default_effect_duration(animation.effect);
}

// Sorts the animations for writing. Resolve maps an element id to an optional shape id, which lets
// patched and new slides share this code with different id sources.
template <class Resolve>
PreparedItems prepare_items(const std::vector<model::Animation>& animations, const model::Slide& slide,
                            Resolve resolve) {
  PreparedItems out;
  for (const model::Animation& animation : animations) {
    // Stays empty both without a trigger and with one that does not resolve; the test of
    // triggeredBy further down tells the two apart.
    std::optional<uint32_t> trigger;
    if (animation.triggeredBy) trigger = resolve(*animation.triggeredBy);
    EffectClassification classification = classify_animation_effect(animation);
    bool usable = true;
    // A paragraph range is only usable when the element exists on the slide and its text contains
    // the range.
    if (animation.paragraphs) {
      const model::Element* element = model::find_element(slide.elements, animation.elementId);
      usable = element != nullptr &&
               model::paragraph_range_in_text(*element, animation.paragraphs->start, animation.paragraphs->end);
    }
    const std::optional<uint32_t> spid = resolve(animation.elementId);
    // Tested before the targets, so an animation that is both unwritable and without a shape is
    // reported with the flag false.
    if (classification.kind == EffectKind::Unwritable) {
      out.unwritten.push_back(UnwrittenAnimation{animation, false});
    } else if (!spid || !usable || (animation.triggeredBy && !trigger)) {
      // The flag is also true for a paragraph range outside the text and for a trigger that does
      // not resolve.
      out.unwritten.push_back(UnwrittenAnimation{animation, true});
    } else {
      if (duration_unwritten(classification, animation)) out.durations_unwritten.push_back(animation);
      if (!animation.triggeredBy) {
        out.main.push_back(TimingItem{classification, &animation, *spid});
        continue;
      }
      // A linear search keeps the sequences in the order their triggers first appear: triggers 7,
      // 4, 7 give a sequence for 7 with two items, then one for 4.
      auto sequence = std::find_if(out.interactive.begin(), out.interactive.end(),
                                   [&](const InteractiveSequence& s) { return s.trigger == *trigger; });
      if (sequence == out.interactive.end()) {
        out.interactive.push_back(InteractiveSequence{*trigger, {}});
        // push_back can invalidate the iterator, so it is taken afresh from the new end.
        sequence = out.interactive.end() - 1;
      }
      sequence->items.push_back(TimingItem{classification, &animation, *spid});
    }
  }
  return out;
}

// Every time node must have its own id, so all writers of one p:timing share a single counter.
// Callers store the id of a parent before they write its children, which makes ids ascend in
// document order.
std::string next_id(int32_t& counter) { return std::to_string(counter++); }

// Any trigger other than the two named ones, not just "on-click", is written as a click effect.
std::string_view node_type(std::string_view trigger) {
  if (trigger == "with-previous") return "withEffect";
  if (trigger == "after-previous") return "afterEffect";
  return "clickEffect";
}

// The length an item adds to the running end of its click group.
uint64_t item_length(const TimingItem& item) {
  // A preset without markup time takes no time on the slide, whatever duration the animation
  // carries, so it must not push back the step after it.
  if (item.classification.kind == EffectKind::Preset && item.classification.markup_duration == 0) return 0;
  return item.animation->duration;
}

// Narrows the targets from the whole shape to the animation's paragraphs by replacing text. Only
// the long spelling with a separate closing tag is matched, so the behaviours must use exactly
// that form. The self-closing target of a media command does not match and keeps pointing at the
// whole shape.
std::string paragraph_targets(std::string behaviours, const TimingItem& item) {
  const model::Animation& animation = *item.animation;
  if (!animation.paragraphs) return behaviours;
  const std::string plain = fill("<p:spTgt spid=\"{}\"></p:spTgt>", item.spid);
  const std::string ranged = fill("<p:spTgt spid=\"{}\"><p:txEl><p:pRg st=\"{}\" end=\"{}\"/></p:txEl></p:spTgt>",
                                  item.spid, animation.paragraphs->start, animation.paragraphs->end);
  std::string out;
  size_t from = 0;
  // The search resumes behind the match in the source text, so inserted markup is never scanned
  // again.
  for (size_t at = behaviours.find(plain); at != std::string::npos; at = behaviours.find(plain, from)) {
    append(out, std::string_view(behaviours).substr(from, at - from), ranged);
    from = at + plain.size();
  }
  // Copies the tail after the last match, or the whole text when nothing matched.
  out.append(behaviours, from);
  return out;
}

// Takes its own id before those of the behaviours: with the counter at 5, a media command gets 5
// for the effect node and 6 for the inner p:cTn, leaving 7 for the next node.
std::string effect_node(const TimingItem& item, int32_t& counter) {
  const model::Animation& animation = *item.animation;
  const EffectClassification& c = item.classification;
  const std::string id = next_id(counter);
  std::string behaviours;
  std::string timing_attributes;
  switch (c.kind) {
    case EffectKind::Preset:
      behaviours = expand_behaviours(c.behaviours, counter, item.spid, animation.duration, c.markup_duration);
      break;
    case EffectKind::Path: {
      MotionMarkup motion = write_motion_path(animation, counter, item.spid);
      behaviours = std::move(motion.element);
      timing_attributes = std::move(motion.timing_attributes);
      break;
    }
    case EffectKind::MediaCommand:
      behaviours = fill("<p:cmd type=\"call\" cmd=\"{}\"><p:cBhvr><p:cTn id=\"{}\" dur=\"{}\" fill=\"hold\"/><p:tgtEl>"
                        "<p:spTgt spid=\"{}\"/></p:tgtEl></p:cBhvr></p:cmd>",
                        opc::escape_xml(c.command), next_id(counter), animation.duration, item.spid);
      break;
    case EffectKind::Unwritable:
      // Not reached from prepare_items, which never makes an item of an unwritable animation.
      fatal("неизвестная метка");
  }
  behaviours = paragraph_targets(std::move(behaviours), item);
  std::string out;
  // The grpId of a paragraph animation must equal the one in the shape's p:bldP entry, which
  // write_build_list also sets to 0.
  append(out, "<p:par><p:cTn id=\"", id, "\" presetID=\"", c.preset_id, "\" presetClass=\"", c.preset_class,
         "\" presetSubtype=\"", c.preset_subtype, "\"", timing_attributes, " fill=\"hold\"",
         animation.paragraphs ? " grpId=\"0\"" : "", " nodeType=\"", node_type(animation.trigger),
         "\"><p:stCondLst><p:cond delay=\"0\"/></p:stCondLst><p:childTnLst>", behaviours,
         "</p:childTnLst></p:cTn></p:par>");
  return out;
}

// The click groups of one sequence.
std::string write_timing(const std::vector<TimingItem>& items, bool interactive, int32_t& counter) {
  // Nests three levels: a group per click, steps that follow one another inside it, and effects
  // that start together in a step. The triggers on-click, with-previous, after-previous, on-click
  // give two groups; the first has a step of two effects and a step of one.
  std::string out;
  size_t at = 0;
  bool first_group = true;
  while (at < items.size()) {
    // The first item joins whatever its trigger is, so the loop always advances and a list need
    // not begin with a click.
    size_t group_end = at + 1;
    while (group_end < items.size() && items[group_end].animation->trigger != "on-click") ++group_end;
    const std::string group_id = next_id(counter);
    std::string conditions;
    if (interactive) {
      // The click on the trigger shape already starts the sequence, so its first group runs at
      // once; later groups wait for further clicks.
      conditions = first_group ? "<p:cond delay=\"0\"/>" : "<p:cond delay=\"indefinite\"/>";
    } else if (items[at].animation->trigger == "on-click") {
      conditions = "<p:cond delay=\"indefinite\"/>";
    } else {
      // Only the first group can get here, since later ones begin at an on-click item. It starts
      // with the main sequence itself, whose node has the fixed id 2 in assemble; the two numbers
      // must change together.
      conditions = "<p:cond delay=\"indefinite\"/><p:cond evt=\"onBegin\" delay=\"0\"><p:tn val=\"2\"/></p:cond>";
    }
    std::string steps;
    uint64_t running_end = 0;
    size_t step = at;
    while (step < group_end) {
      // The step's first item is taken regardless of its trigger, and the with-previous items
      // after it join the step.
      size_t step_end = step + 1;
      while (step_end < group_end && items[step_end].animation->trigger == "with-previous") ++step_end;
      const uint64_t delay = running_end;
      const std::string step_id = next_id(counter);
      std::string effects;
      for (size_t i = step; i < step_end; ++i) {
        effects += effect_node(items[i], counter);
        running_end = delay + item_length(items[i]);
      }
      append(steps, "<p:par><p:cTn id=\"", step_id, "\" fill=\"hold\"><p:stCondLst><p:cond delay=\"",
             std::to_string(delay), "\"/></p:stCondLst><p:childTnLst>", effects, "</p:childTnLst></p:cTn></p:par>");
      step = step_end;
    }
    append(out, "<p:par><p:cTn id=\"", group_id, "\" fill=\"hold\"><p:stCondLst>", conditions,
           "</p:stCondLst><p:childTnLst>", steps, "</p:childTnLst></p:cTn></p:par>");
    first_group = false;
    at = group_end;
  }
  return out;
}

std::string write_build_list(const PreparedItems& prepared) {
  // The set leaves one entry per shape, in ascending order: paragraph animations on shapes 9, 4, 9
  // give entries for 4 and 9.
  std::set<uint32_t> ids;
  auto collect = [&](const std::vector<TimingItem>& items) {
    for (const TimingItem& item : items) {
      if (item.animation->paragraphs) ids.insert(item.spid);
    }
  };
  collect(prepared.main);
  for (const InteractiveSequence& sequence : prepared.interactive) collect(sequence.items);
  // Without paragraph animations the p:bldLst element is left out altogether.
  if (ids.empty()) return {};
  std::string out = "<p:bldLst>";
  for (uint32_t id : ids) append(out, "<p:bldP spid=\"", id, "\" grpId=\"0\" build=\"p\"/>");
  out += "</p:bldLst>";
  return out;
}

// Numbers and joins the parts. The root is 1 and the main sequence 2, so counting goes on at 3, or
// at 2 when there is no main sequence. Main, media and interactive parts are built in the order
// they are joined; building them in another order would break the ascending ids.
std::optional<std::string> assemble(const PreparedItems& prepared, const std::vector<MediaTimingEntry>& media) {
  if (prepared.main.empty() && prepared.interactive.empty() && media.empty()) return std::nullopt;
  int32_t counter = prepared.main.empty() ? 2 : 3;
  std::string main;
  if (!prepared.main.empty()) {
    main = "<p:seq concurrent=\"1\" nextAc=\"seek\"><p:cTn id=\"2\" dur=\"indefinite\" nodeType=\"mainSeq\"><p:childTnLst>" +
           write_timing(prepared.main, false, counter) +
           "</p:childTnLst></p:cTn><p:prevCondLst><p:cond evt=\"onPrev\" delay=\"0\"><p:tgtEl><p:sldTgt/></p:tgtEl>"
           "</p:cond></p:prevCondLst><p:nextCondLst><p:cond evt=\"onNext\" delay=\"0\"><p:tgtEl><p:sldTgt/></p:tgtEl>"
           "</p:cond></p:nextCondLst></p:seq>";
  }
  std::string media_text;
  append_media_nodes(media, counter, media_text);
  std::string sequences;
  for (const InteractiveSequence& sequence : prepared.interactive) {
    const std::string id = next_id(counter);
    const std::string groups = write_timing(sequence.items, true, counter);
    // The same click condition starts the sequence and moves it to its next group.
    const std::string condition = fill(
        "<p:cond evt=\"onClick\" delay=\"0\"><p:tgtEl><p:spTgt spid=\"{}\"/></p:tgtEl></p:cond>", sequence.trigger);
    append(sequences, "<p:seq concurrent=\"1\" nextAc=\"seek\"><p:cTn id=\"", id,
           "\" restart=\"whenNotActive\" fill=\"hold\" evtFilter=\"cancelBubble\" nodeType=\"interactiveSeq\">"
           "<p:stCondLst>",
           condition, "</p:stCondLst><p:endSync evt=\"end\" delay=\"0\"><p:rtn val=\"all\"/></p:endSync><p:childTnLst>",
           groups, "</p:childTnLst></p:cTn><p:nextCondLst>", condition, "</p:nextCondLst></p:seq>");
  }
  std::string out;
  // The schema wants the build list after p:tnLst.
  append(out,
         "<p:timing><p:tnLst><p:par><p:cTn id=\"1\" dur=\"indefinite\" restart=\"never\" nodeType=\"tmRoot\">"
         "<p:childTnLst>",
         main, media_text, sequences, "</p:childTnLst></p:cTn></p:par></p:tnLst>", write_build_list(prepared),
         "</p:timing>");
  return out;
}

std::optional<uint32_t> lookup(const ShapeIdMap& ids, std::string_view id) {
  auto found = ids.find(id);
  return found == ids.end() ? std::nullopt : std::optional<uint32_t>(found->second);
}

// The media nodes in timing order: kept nodes first, then the new nodes of
// pictures that no kept node plays.
std::vector<MediaTimingEntry> without_doubles(const std::vector<MediaTimingEntry>& media) {
  // Kept shapes are gathered in a first pass, so a kept node wins wherever it stands in the list.
  // The second pass preserves the input order: kept 4, new 4, new 6 becomes kept 4, new 6.
  std::set<uint32_t> kept;
  for (const MediaTimingEntry& entry : media) {
    if (entry.kept) kept.insert(entry.shape_id);
  }
  std::vector<MediaTimingEntry> out;
  for (const MediaTimingEntry& entry : media) {
    if (entry.kept || !kept.contains(entry.shape_id)) out.push_back(entry);
  }
  return out;
}

template <class Resolve>
std::vector<MediaTimingEntry> new_media_entries(const std::vector<model::Element>& elements, Resolve resolve) {
  std::vector<MediaTimingEntry> out;
  std::set<uint32_t> seen;
  for (const model::Element& element : elements) {
    const auto* picture = std::get_if<model::PictureElement>(&element);
    if (picture == nullptr || !picture->media) continue;
    const std::optional<uint32_t> id = resolve(picture->id);
    // Pictures that resolve to the same shape id yield one node, from the first of them.
    if (!id || !seen.insert(*id).second) continue;
    if (std::optional<MediaTimingEntry> node = new_media_node(picture->media->kind, *id)) {
      apply_media_options(*node, *picture->media);
      out.push_back(std::move(*node));
    }
  }
  return out;
}

}  // namespace

// The returned optional always holds a value here; a slide with nothing to time shows as an empty
// markup inside it.
std::optional<TimingMarkup> write_timing_for_patch(const std::vector<model::Animation>& animations,
                                                   const model::Slide& slide, const ShapeIdResolver& resolver,
                                                   const std::vector<MediaTimingEntry>& media) {
  PreparedItems prepared =
      prepare_items(animations, slide, [&](std::string_view id) { return resolve_shape_id(resolver, id); });
  TimingMarkup out;
  out.markup = assemble(prepared, without_doubles(media));
  // The lists are moved out only after assemble has read the prepared items.
  out.unwritten = std::move(prepared.unwritten);
  out.durations_unwritten = std::move(prepared.durations_unwritten);
  return out;
}

std::optional<TimingMarkup> write_timing_for_new_slide(const std::vector<model::Animation>& animations,
                                                       const model::Slide& slide, const ShapeIdMap& ids,
                                                       const std::vector<MediaTimingEntry>& media) {
  PreparedItems prepared = prepare_items(animations, slide, [&](std::string_view id) { return lookup(ids, id); });
  TimingMarkup out;
  out.markup = assemble(prepared, without_doubles(media));
  out.unwritten = std::move(prepared.unwritten);
  out.durations_unwritten = std::move(prepared.durations_unwritten);
  return out;
}

void note_unwritten_durations(SaveContext& context, std::string_view slide_id, const TimingMarkup& timing) {
  for (const model::Animation& animation : timing.durations_unwritten) {
    record_fallback_note(context, slide_id, "animation-duration", animation.id);
  }
}

std::vector<MediaTimingEntry> collect_media_pictures(const std::vector<model::Element>& elements,
                                                     const ShapeIdResolver& resolver) {
  return new_media_entries(elements, [&](std::string_view id) { return resolve_shape_id(resolver, id); });
}

std::vector<MediaTimingEntry> collect_new_slide_media(const std::vector<model::Element>& elements,
                                                      const ShapeIdMap& ids) {
  return new_media_entries(elements, [&](std::string_view id) { return lookup(ids, id); });
}

void update_kept_media_nodes(std::vector<MediaTimingEntry>& entries, const model::Slide& slide,
                             const ShapeIdResolver& resolver) {
  for (MediaTimingEntry& entry : entries) {
    for (const model::Element& element : slide.elements) {
      const auto* picture = std::get_if<model::PictureElement>(&element);
      if (picture == nullptr || !picture->media) continue;
      // An unresolved picture compares unequal to every shape id and is passed over. The first
      // match wins, and an entry without a match stays as it was.
      if (resolve_shape_id(resolver, picture->id) != entry.shape_id) continue;
      apply_media_options(entry, *picture->media);
      break;
    }
  }
}

}  // namespace slides::pptx
