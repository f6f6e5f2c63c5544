#include "document/animation_ops.h"

#include <algorithm>
#include <utility>

#include "base/format.h"
#include "base/fatal.h"
#include "document/grouping.h"
#include "document/history.h"
#include "document/media_store.h"
#include "document/param_checks.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "model/effect_vocabulary.h"
#include "model/json_write.h"

namespace slides::document {

namespace {

constexpr std::string_view kEffectWithoutClass = "эффект из каталога несёт семью";
constexpr uint32_t kFallbackMediaDuration = 500;
constexpr int64_t kShortestAnimation = 10;
constexpr int64_t kLongestAnimation = 59000;

bool is_start_condition(const json::Value* value) {
  if (value == nullptr || !value->is_string()) return false;
  const std::string& text = value->as_string();
  return text == "on-click" || text == "with-previous" || text == "after-previous";
}

DocumentError unknown_trigger(const json::Value* value) {
  return document_error("unknown-animation-trigger", fill("no animation trigger {}", value_as_text(value)));
}

json::Object animations_answer(uint64_t rev, const model::Animation* animation, const model::Slide& slide) {
  json::Object answer;
  if (animation != nullptr) answer.insert_or_assign("animation", model::to_json(*animation));
  answer.insert_or_assign("animations", model::to_json(slide.animations));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// Commits the slide with the animation at `place` replaced when it differs, and answers.
json::Object commit_animation(CoreDocument& document, size_t slide_index, size_t place, model::Animation edited) {
  const model::Slide& slide = open_deck(document).slides[slide_index];
  if (slide.animations[place] == edited) return animations_answer(open_deck(document).rev, &edited, slide);
  model::Slide copy = slide;
  copy.animations[place] = edited;
  const uint64_t rev = commit_slide_edit(document, slide_index, std::move(copy));
  return animations_answer(rev, &edited, open_deck(document).slides[slide_index]);
}

// The place of the animation the value names on the slide.
DocResult<size_t> find_animation(const model::Slide& slide, const json::Value* value) {
  if (value != nullptr && value->is_string()) {
    for (size_t i = 0; i < slide.animations.size(); ++i) {
      if (slide.animations[i].id == value->as_string()) return i;
    }
  }
  return err(document_error("animation-not-found", fill("no animation {} on slide {}", value_as_text(value), slide.id)));
}

struct AnimationAt {
  size_t slide = 0;
  size_t place = 0;
};

DocResult<AnimationAt> locate(const CoreDocument& document, const AnimationEditParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  auto place = find_animation(open_deck(document).slides[index.value()], given(params.animationId));
  if (!place.ok()) return err(std::move(place).error());
  return AnimationAt{index.value(), place.value()};
}

// The length of the media a picture plays, as far as the document knows it:
// measured from the store's bytes (a medium inserted in this session), else
// the length the session recorded.
uint32_t media_play_length(const CoreDocument& document, const std::string& media_id) {
  return media_length_of(document, media_id).value_or(kFallbackMediaDuration);
}

const model::PictureElement* media_picture(const model::Slide& slide, const std::string& id) {
  for (const model::Element& element : slide.elements) {
    const auto* picture = std::get_if<model::PictureElement>(&element);
    if (picture != nullptr && picture->id == id) return picture->media ? picture : nullptr;
    if (model::element_id(element) == id) return nullptr;
  }
  return nullptr;
}

std::string_view class_text(std::string_view effect) {
  const auto effect_class = model::effect_class(effect);
  if (!effect_class) fatal(kEffectWithoutClass);
  return model::effect_class_name(*effect_class);
}

}  // namespace

DocResult<json::Object> handle_animation_add(CoreDocument& document, const AnimationAddParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  const model::Slide& slide = open_deck(document).slides[index.value()];
  const json::Value* element = given(params.elementId);
  if (element == nullptr || !element->is_string() || !slide_has_element(slide, element->as_string())) {
    return err(document_error("element-not-found", fill("no element {}", value_as_text(element))));
  }
  const json::Value* effect = given(params.effect);
  if (effect == nullptr || !effect->is_string() || !model::is_addable_effect(effect->as_string())) {
    return err(document_error("unknown-animation-effect", fill("no animation effect {}", value_as_text(effect))));
  }
  const std::string& element_id = element->as_string();
  const std::string& effect_name = effect->as_string();
  const model::MediaCommand* command = model::media_command_by_name(effect_name);
  const model::PictureElement* picture = media_picture(slide, element_id);
  if (command != nullptr && picture == nullptr) {
    return err(document_error("animation-not-applicable", fill("{} applies only to video or audio", effect_name)));
  }
  const json::Value* trigger = given(params.trigger);
  if (trigger != nullptr && !trigger->is_null() && !is_start_condition(trigger)) return err(unknown_trigger(trigger));
  uint32_t duration = 0;
  if (const json::Value* value = given(params.duration); value != nullptr && !value->is_null()) {
    auto whole = integer_value(*value);
    if (!whole || *whole < 1 || *whole > 4294967295LL) {
      return err(document_error("invalid-params", "duration must be a whole positive number of milliseconds"));
    }
    duration = static_cast<uint32_t>(*whole);
  } else if (effect_name == "play") {
    duration = media_play_length(document, picture->media->mediaId);
  } else {
    duration = model::default_effect_duration(effect_name);
  }

  const std::string_view effect_class = class_text(effect_name);
  std::optional<size_t> found;
  for (size_t i = 0; i < slide.animations.size() && !found; ++i) {
    const model::Animation& animation = slide.animations[i];
    if (animation.elementId == element_id && !animation.triggeredBy && model::effect_class(animation.effect) &&
        class_text(animation.effect) == effect_class) {
      found = i;
    }
  }
  model::Animation added;
  added.elementId = element_id;
  added.effect = effect_name;
  added.trigger = trigger != nullptr && trigger->is_string() ? trigger->as_string() : std::string("on-click");
  added.duration = duration;
  if (found) {
    added.id = slide.animations[*found].id;
    return commit_animation(document, index.value(), *found, std::move(added));
  }
  auto id = take_next_id(document, "anim");
  if (!id.ok()) return err(std::move(id).error());
  added.id = std::move(id).value();
  model::Slide copy = open_deck(document).slides[index.value()];
  copy.animations.push_back(added);
  const uint64_t rev = commit_slide_edit(document, index.value(), std::move(copy));
  return animations_answer(rev, &added, open_deck(document).slides[index.value()]);
}

DocResult<json::Object> handle_animation_start(CoreDocument& document, const AnimationEditParams& params) {
  const json::Value* trigger = given(params.trigger);
  if (!is_start_condition(trigger)) return err(unknown_trigger(trigger));
  auto at = locate(document, params);
  if (!at.ok()) return err(std::move(at).error());
  model::Animation edited = open_deck(document).slides[at.value().slide].animations[at.value().place];
  edited.trigger = trigger->as_string();
  return commit_animation(document, at.value().slide, at.value().place, std::move(edited));
}

DocResult<json::Object> handle_animation_duration(CoreDocument& document, const AnimationEditParams& params) {
  const json::Value* value = given(params.duration);
  const auto duration = value != nullptr ? integer_value(*value) : std::nullopt;
  if (!duration || *duration < kShortestAnimation || *duration > kLongestAnimation) {
    return err(document_error("invalid-params", fill("duration must be a whole number of milliseconds from {} to {}",
                                                     kShortestAnimation, kLongestAnimation)));
  }
  auto at = locate(document, params);
  if (!at.ok()) return err(std::move(at).error());
  model::Animation edited = open_deck(document).slides[at.value().slide].animations[at.value().place];
  edited.duration = static_cast<uint32_t>(*duration);
  return commit_animation(document, at.value().slide, at.value().place, std::move(edited));
}

DocResult<json::Object> handle_animation_options(CoreDocument& document, const AnimationEditParams& params) {
  auto at = locate(document, params);
  if (!at.ok()) return err(std::move(at).error());
  model::Animation edited = open_deck(document).slides[at.value().slide].animations[at.value().place];
  const json::Value* direction = given(params.direction);
  if (direction == nullptr || direction->is_null()) {
    edited.direction.reset();
  } else if (direction->is_string() && model::find_effect_direction(edited.effect, direction->as_string()) != nullptr) {
    edited.direction = direction->as_string();
  } else {
    return err(document_error("unknown-animation-direction",
                              fill("no direction {} for {}", value_as_text(direction), edited.effect)));
  }
  return commit_animation(document, at.value().slide, at.value().place, std::move(edited));
}

DocResult<json::Object> handle_animation_trigger(CoreDocument& document, const AnimationEditParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  const model::Slide& slide = open_deck(document).slides[index.value()];
  const json::Value* element = given(params.elementId);
  if (element == nullptr || !(element->is_null() || element->is_string())) {
    return err(document_error("invalid-params",
                              fill("elementId must name an element or be null, got {}", value_as_text(element))));
  }
  if (element->is_string()) {
    const bool on_slide = std::any_of(slide.elements.begin(), slide.elements.end(), [&](const model::Element& e) {
      return model::element_id(e) == element->as_string();
    });
    if (!on_slide) {
      return err(document_error("invalid-element", fill("no element {} on slide {}", element->as_string(), slide.id)));
    }
  }
  auto place = find_animation(slide, given(params.animationId));
  if (!place.ok()) return err(std::move(place).error());
  model::Animation edited = slide.animations[place.value()];
  if (element->is_null()) edited.triggeredBy.reset();
  else edited.triggeredBy = element->as_string();
  return commit_animation(document, index.value(), place.value(), std::move(edited));
}

DocResult<json::Object> handle_animation_reorder(CoreDocument& document, const AnimationEditParams& params) {
  auto at = locate(document, params);
  if (!at.ok()) return err(std::move(at).error());
  const model::Slide& slide = open_deck(document).slides[at.value().slide];
  const size_t count = slide.animations.size();
  const json::Value* value = given(params.index);
  const auto target = value != nullptr ? integer_value(*value) : std::nullopt;
  if (!target || *target < 0 || static_cast<uint64_t>(*target) >= count) {
    return err(document_error("invalid-params", fill("index must be a whole place from 0 to {}", count - 1)));
  }
  const size_t from = at.value().place;
  const auto to = static_cast<size_t>(*target);
  const model::Animation moved = slide.animations[from];
  if (to == from) return animations_answer(open_deck(document).rev, &moved, slide);
  model::Slide copy = slide;
  copy.animations.erase(copy.animations.begin() + static_cast<std::ptrdiff_t>(from));
  copy.animations.insert(copy.animations.begin() + static_cast<std::ptrdiff_t>(to), moved);
  const uint64_t rev = commit_slide_edit(document, at.value().slide, std::move(copy));
  return animations_answer(rev, &moved, open_deck(document).slides[at.value().slide]);
}

DocResult<json::Object> handle_animation_remove(CoreDocument& document, const AnimationEditParams& params) {
  auto at = locate(document, params);
  if (!at.ok()) return err(std::move(at).error());
  model::Slide copy = open_deck(document).slides[at.value().slide];
  copy.animations.erase(copy.animations.begin() + static_cast<std::ptrdiff_t>(at.value().place));
  const uint64_t rev = commit_slide_edit(document, at.value().slide, std::move(copy));
  return animations_answer(rev, nullptr, open_deck(document).slides[at.value().slide]);
}

void register_animation_ops(OperationTable& table) {
  table.add<handle_animation_add>("animation_add");
  table.add<handle_animation_remove>("animation_remove");
  table.add<handle_animation_start>("animation_start");
  table.add<handle_animation_duration>("animation_duration");
  table.add<handle_animation_reorder>("animation_reorder");
  table.add<handle_animation_options>("animation_options");
  table.add<handle_animation_trigger>("animation_trigger");
}

}  // namespace slides::document
