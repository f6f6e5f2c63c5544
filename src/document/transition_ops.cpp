/*
 * Answers the requests that change slide transitions. The handlers for kind, option, duration and
 * sound find the slide, check the parameters against a copy of its transition or the vocabulary,
 * and hand the edited copy to `commit_transition`, so a refused request leaves the deck as it was.
 * Applying to all instead commits one change that holds every slide's earlier transition.
 * `register_transition_ops` binds the handlers to their operation names.
 */
#include "document/transition_ops.h"

#include <algorithm>
#include <utility>

#include "base/format.h"
#include "document/history.h"
#include "document/param_checks.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "document/slide_order_ops.h"
#include "model/json_write.h"
#include "model/transition_vocabulary.h"

namespace slides::document {

namespace {

// Limits in milliseconds for a requested duration: 10 is a hundredth of a second, and 86399000 is
// 86399 seconds, one second short of a day.
constexpr uint32_t kShortestTransition = 10;
constexpr uint32_t kLongestTransition = 86399000;

// The index is not checked here, so it must come from `find_slide_index` on the same document. The
// result refers into the open deck; the handlers copy it before editing.
const model::Transition& transition_at(const CoreDocument& document, size_t index) {
  return open_deck(document).slides[index].transition;
}

}  // namespace

DocResult<json::Object> handle_transition_set(CoreDocument& document, const TransitionSetParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  const json::Value* kind = given(params.kind);
  // A missing kind, one that is not a string and an unknown name all end as a null row and get the
  // same error.
  const model::TransitionKind* row = kind != nullptr && kind->is_string() ? model::find_transition_kind(kind->as_string())
                                                                          : nullptr;
  if (row == nullptr) return err(document_error("unknown-transition", fill("no transition {}", value_as_text(kind))));
  model::Transition transition = transition_at(document, index.value());
  // Choosing the kind the slide already has keeps its option and duration, so a duration set by
  // hand survives. A transition with `spokes` set counts as different even under the same name,
  // and is reset to the row's defaults.
  if (transition.kind != row->name || transition.spokes) {
    transition.kind = std::string(row->name);
    // The old option belongs to the old kind, so the new kind brings its own default. Sound and
    // looping are left as they were.
    transition.option = model::default_transition_option(row->name);
    transition.duration = row->duration;
    transition.spokes.reset();
  }
  return commit_transition(document, index.value(), std::move(transition));
}

DocResult<json::Object> handle_transition_options(CoreDocument& document, const TransitionOptionsParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  model::Transition transition = transition_at(document, index.value());
  const json::Value* option = given(params.option);
  // The option is looked up among those of the slide's current kind, so a name valid for one kind
  // can be refused for another.
  const model::TransitionOption* row =
      option != nullptr && option->is_string() ? model::find_transition_option(transition.kind, option->as_string())
                                               : nullptr;
  if (row == nullptr) {
    return err(document_error("unknown-transition-option",
                              fill("no option {} for {}", value_as_text(option), transition.kind)));
  }
  if (transition.option != row->name || transition.spokes) {
    transition.option = std::string(row->name);
    // A newly chosen option replaces the duration with its own, even one set by hand; choosing the
    // current option again does not.
    transition.duration = row->duration;
    transition.spokes.reset();
  }
  return commit_transition(document, index.value(), std::move(transition));
}

DocResult<json::Object> handle_transition_duration(CoreDocument& document, const TransitionDurationParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  auto duration = parse_millis_param(given(params.duration), "duration", kShortestTransition, kLongestTransition);
  if (!duration.ok()) return err(std::move(duration).error());
  model::Transition transition = transition_at(document, index.value());
  transition.duration = duration.value();
  return commit_transition(document, index.value(), std::move(transition));
}

DocResult<json::Object> handle_transition_sound(CoreDocument& document, const TransitionSoundParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  // Edits go to a copy, so a valid sound sent with a bad `loop` is not kept when the error
  // returns.
  model::Transition transition = transition_at(document, index.value());
  if (const json::Value* sound = given(params.sound)) {
    // A null sound clears it, while a parameter not given leaves it alone. Clearing does not touch
    // `soundLoop`.
    if (sound->is_null()) {
      transition.sound.reset();
    } else if (sound->is_string() && model::is_transition_sound(sound->as_string())) {
      transition.sound = sound->as_string();
    } else {
      return err(document_error("unknown-sound", fill("no sound {}", value_as_text(sound))));
    }
  }
  if (const json::Value* loop = given(params.loop)) {
    if (!loop->is_bool()) return err(document_error("invalid-params", "loop must be true or false"));
    transition.soundLoop = loop->as_bool();
  }
  return commit_transition(document, index.value(), std::move(transition));
}

DocResult<json::Object> handle_transition_apply_all(CoreDocument& document, const TransitionApplyAllParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  const model::Deck& deck = open_deck(document);
  // Copied, because the answer still needs it after the commit has changed the deck.
  model::Transition transition = deck.slides[index.value()].transition;
  // The current revision is the answer when every slide already has this transition, as no step is
  // then committed.
  uint64_t rev = deck.rev;
  const bool all_equal = std::all_of(deck.slides.begin(), deck.slides.end(),
                                     [&](const model::Slide& slide) { return slide.transition == transition; });
  if (!all_equal) {
    change::ApplyTransitionToAll apply;
    apply.before.reserve(deck.slides.size());
    // One entry for each slide in deck order, the source slide included, so each earlier value can
    // be matched to its slide by place.
    for (const model::Slide& slide : deck.slides) apply.before.push_back(slide.transition);
    apply.after = transition;
    rev = commit_change(document, DeckChange{std::move(apply)});
  }
  json::Object answer;
  answer.insert_or_assign("transition", model::to_json(transition));
  // The deck is fetched again, since the commit may have changed what the earlier reference was
  // read from.
  answer.insert_or_assign("slideIds", slide_ids_value(open_deck(document)));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

void register_transition_ops(OperationTable& table) {
  table.add<handle_transition_set>("transition_set");
  table.add<handle_transition_options>("transition_options");
  table.add<handle_transition_duration>("transition_duration");
  table.add<handle_transition_sound>("transition_sound");
  table.add<handle_transition_apply_all>("transition_apply_all");
}

}  // namespace slides::document
