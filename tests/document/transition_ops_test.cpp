/*
 * Drives the slide transition operations by name with JSON parameters and checks what each one
 * reports and leaves in the deck. Most tests feed a table of steps to run_look_steps, where the
 * third string is an error text, a fragment of the resulting transition as JSON, or "same" when
 * the step changes nothing. Steps in one table share a document, so later expectations build on
 * earlier steps. The last test walks the vocabulary itself and compares the deck and the snapshot
 * with it.
 */
#include <gtest/gtest.h>

#include "base/format.h"
#include "document_fixture.h"
#include "looks_fixture.h"
#include "model/json_write.h"
#include "model/transition_vocabulary.h"

namespace slides::document {
namespace {

using testing::LookStep;
using testing::run;
using testing::run_look_steps;

// Slide ids start at slide2, so a two-slide document holds slide2 and slide3. A missing parameter
// is reported as "undefined" in the message.
TEST(TransitionOps, RefusalsNameWhatIsWrong) {
  CoreDocument document = testing::slides_document(2);
  // The rows also fix the order of checks: the slide is looked up before the option, and the sound
  // is judged before the loop, so sound 3 with loop "yes" reports the sound. Kind names are
  // case-sensitive. Options are matched against the slide's current kind, here none. The durations
  // 9 and 86399001 sit one millisecond outside the accepted range.
  run_look_steps(document, {
      {"transition_set", R"({"slideId":"nope","kind":"fade"})", "slide-not-found: no slide nope"},
      {"transition_set", R"({"slideId":"slide2"})", "unknown-transition: no transition undefined"},
      {"transition_set", R"({"slideId":"slide2","kind":"wheel"})", "unknown-transition: no transition wheel"},
      {"transition_set", R"({"slideId":"slide2","kind":"Fade"})", "unknown-transition: no transition Fade"},
      {"transition_options", R"({"slideId":"slide2","option":"from-left"})",
       "unknown-transition-option: no option from-left for none"},
      {"transition_options", R"({"option":"x"})", "slide-not-found: no slide undefined"},
      {"transition_duration", R"({"slideId":"slide2","duration":"1500"})",
       "invalid-params: duration must be a number of milliseconds"},
      {"transition_duration", R"({"slideId":"slide2","duration":1500.5})",
       "invalid-params: duration must be a whole number of milliseconds"},
      {"transition_duration", R"({"slideId":"slide2","duration":9})",
       "time-out-of-range: duration 9 is outside 10..=86399000"},
      {"transition_duration", R"({"slideId":"slide2","duration":86399001})",
       "time-out-of-range: duration 86399001 is outside 10..=86399000"},
      {"transition_sound", R"({"slideId":"slide2","sound":"Applause"})", "unknown-sound: no sound Applause"},
      {"transition_sound", R"({"slideId":"slide2","sound":3,"loop":"yes"})", "unknown-sound: no sound 3"},
      {"transition_sound", R"({"slideId":"slide2","sound":"chime","loop":"yes"})",
       "invalid-params: loop must be true or false"},
      {"transition_apply_all", "{}", "slide-not-found: no slide undefined"},
  });
}

TEST(TransitionOps, KindOptionDurationAndSoundAreOneStepEach) {
  CoreDocument document = testing::slides_document(2);
  // Row order matters. Changing the kind brings in that kind's default option and duration but
  // keeps the sound. Picking the option or kind already in use is "same" and leaves a custom
  // duration alone: push stays at 3000 after from-left is chosen again. A new option brings its
  // own duration, so blinds goes from 1600 to 1400 with horizontal. 3000.0 counts as a whole
  // number, and the upper bound 86399000 is itself accepted.
  run_look_steps(document, {
      {"transition_set", R"({"slideId":"slide2","kind":"none"})", "same"},
      {"transition_sound", R"({"slideId":"slide2","sound":"chime"})", R"("sound":"chime")"},
      {"transition_set", R"({"slideId":"slide2","kind":"fade"})",
       R"("duration":700,"kind":"fade","option":"smoothly","sound":"chime")"},
      {"transition_set", R"({"slideId":"slide2","kind":"cut"})", R"("duration":100,"kind":"cut","option":"none")"},
      {"transition_set", R"({"slideId":"slide2","kind":"push"})", R"("duration":1000,"kind":"push","option":"from-bottom")"},
      {"transition_options", R"({"slideId":"slide2","option":"from-left"})", R"("duration":1000,"kind":"push","option":"from-left")"},
      {"transition_duration", R"({"slideId":"slide2","duration":3000})", R"("duration":3000)"},
      {"transition_options", R"({"slideId":"slide2","option":"from-left"})", "same"},
      {"transition_set", R"({"slideId":"slide2","kind":"push"})", "same"},
      {"transition_duration", R"({"slideId":"slide2","duration":3000.0})", "same"},
      {"transition_duration", R"({"slideId":"slide2","duration":86399000})", R"("duration":86399000)"},
      {"transition_set", R"({"slideId":"slide2","kind":"blinds"})", R"("duration":1600,"kind":"blinds","option":"vertical")"},
      {"transition_options", R"({"slideId":"slide2","option":"horizontal"})", R"("duration":1400)"},
      {"transition_sound", R"({"slideId":"slide2","loop":true})", R"("sound":"chime","soundLoop":true)"},
      // The loop stays as asked, with a sound or without one.
      {"transition_sound", R"({"slideId":"slide2","sound":null})", R"("sound":null,"soundLoop":true)"},
      {"transition_sound", R"({"slideId":"slide2","loop":true})", "same"},
      {"transition_sound", R"({"slideId":"slide2","loop":false})", R"("sound":null,"soundLoop":false)"},
      {"transition_sound", R"({"slideId":"slide2","sound":"stop-previous-sound","loop":true})",
       R"("sound":"stop-previous-sound","soundLoop":true)"},
      {"transition_sound", R"({"slideId":"slide2","sound":"chime"})", R"("sound":"chime","soundLoop":true)"},
      {"transition_set", R"({"slideId":"slide2","kind":"none"})", R"("duration":0,"kind":"none","option":null)"},
  });
}

// Spokes alter the rule that choosing the current kind or option is "same". With 4 spokes set,
// choosing from-left again counts as a change and the duration falls from 4000 to 1000.
TEST(TransitionOps, AChosenKindOrOptionDropsTheSpokesOfTheCurrentOne) {
  CoreDocument document = testing::slides_document(1);
  model::Transition wheel{"push", "from-left", 4000};
  wheel.spokes = 4;
  // The transition is written straight into the deck, as slides[0], which is slide2.
  document.deck->slides[0].transition = wheel;
  run_look_steps(document, {
      {"transition_options", R"({"slideId":"slide2","option":"from-left"})", R"("duration":1000,"kind":"push","option":"from-left")"},
  });
  // The spokes and the 4000 duration are put back so that the second case starts from the same
  // state as the first. Choosing push again then returns to its default option, from-bottom,
  // instead of keeping from-left.
  document.deck->slides[0].transition = wheel;
  run_look_steps(document, {
      {"transition_set", R"({"slideId":"slide2","kind":"push"})", R"("duration":1000,"kind":"push","option":"from-bottom")"},
  });
}

TEST(TransitionOps, ApplyAllCopiesOneTransitionAndUndoGivesEachSlideItsOwn) {
  CoreDocument document = testing::slides_document(3);
  run(document, "transition_set", R"({"slideId":"slide2","kind":"wipe"})");
  run(document, "transition_set", R"({"slideId":"slide3","kind":"fade"})");
  run(document, "transition_sound", R"({"slideId":"slide3","sound":"bomb"})");
  // After the first step slide2, slide3 and slide4 all carry the wipe, so applying from slide4 has
  // nothing left to change.
  run_look_steps(document, {
      {"transition_apply_all", R"({"slideId":"slide2"})",
       R"("duration":1000,"kind":"wipe","option":"from-right")"},
      {"transition_apply_all", R"({"slideId":"slide4"})", "same"},
  });
  run(document, "transition_apply_all", R"({"slideId":"slide2"})");
  // Slide3 began with fade and the bomb sound. Once slide2's wipe has been copied over it, using
  // slide3 as the source is "same" too.
  run_look_steps(document, {{"transition_apply_all", R"({"slideId":"slide3"})", "same"}});
  // With a single slide there is no other slide to receive the transition, so the result is "same"
  // even though one is set.
  CoreDocument single = testing::slides_document(1);
  run(single, "transition_set", R"({"slideId":"slide2","kind":"wipe"})");
  run_look_steps(single, {{"transition_apply_all", R"({"slideId":"slide2"})", "same"}});
}

// Every kind of the vocabulary can be chosen and shows in the snapshot with the
// option and duration it starts with; every listed option of it can be picked.
TEST(TransitionOps, EveryKindAndOptionOfTheVocabularyReachesTheSnapshot) {
  CoreDocument document = testing::slides_document(1);
  // Moves the slide off its initial none, so that a none entry in the vocabulary would be a real
  // change too.
  run(document, "transition_set", R"({"slideId":"slide2","kind":"fade"})");
  for (const model::TransitionKind& kind : model::transition_kinds()) {
    SCOPED_TRACE(std::string(kind.name));
    run(document, "transition_set", fill(R"({"slideId":"slide2","kind":"{}"})", kind.name));
    // Fields not listed here keep their defaults, so the expected transition has no sound chosen.
    model::Transition expected{std::string(kind.name), model::default_transition_option(kind.name), kind.duration};
    EXPECT_EQ(document.deck->slides[0].transition, expected);
    const std::string snapshot = run(document, "deck_snapshot");
    // The match is on text, so the snapshot must contain the transition in exactly the compact
    // form that to_json and to_compact give.
    EXPECT_NE(snapshot.find(json::to_compact(model::to_json(expected))), std::string::npos);
  }
  for (const model::TransitionOption& option : model::transition_options()) {
    SCOPED_TRACE(std::string(option.kind) + " " + std::string(option.name));
    // The kind has to be set first because an option is only accepted for the slide's current
    // kind.
    run(document, "transition_set", fill(R"({"slideId":"slide2","kind":"{}"})", option.kind));
    run(document, "transition_options", fill(R"({"slideId":"slide2","option":"{}"})", option.name));
    const model::Transition& transition = document.deck->slides[0].transition;
    EXPECT_EQ(transition.option, std::string(option.name));
    // Duration is checked per option, not per kind, since options of one kind can differ, as the
    // two blinds options do.
    EXPECT_EQ(transition.duration, option.duration);
  }
}

}  // namespace
}  // namespace slides::document
