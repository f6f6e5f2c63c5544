/*
 * Checks the animation operations by sending them as JSON text to a small in-memory deck and
 * comparing the replies, and in places the deck's own animation list. Tables of steps go through
 * run_look_steps, where each row names an operation, its params and the expected outcome: "same",
 * a refusal as code and message, or a fragment of the resulting JSON. The rows of a table share
 * one document, so a row starts from what earlier rows left and cannot be moved freely. Ids are
 * predictable because each test starts from a fresh deck, where the first animation added is
 * anim4, the next anim5, and so on.
 */
#include <gtest/gtest.h>

#include "base/format.h"
#include "document_fixture.h"
#include "looks_fixture.h"
#include "model/effect_vocabulary.h"
#include "model/json_write.h"

namespace slides::document {
namespace {

using testing::LookStep;
using testing::run;
using testing::run_look_steps;

// Two slides; slide3 holds the placeholders slide3-2 and slide3-3 and a
// picture slide3-9 that plays the video media1, 12345 ms long.
CoreDocument animated_document() {
  CoreDocument document = testing::slides_document(2);
  model::PictureElement picture;
  picture.id = "slide3-9";
  picture.mediaId = "image1";
  // The media record is optional and has to exist before its fields are written through the arrow
  // below.
  picture.media.emplace();
  picture.media->kind = "video";
  picture.media->mediaId = "media1";
  // The slide receives a copy, so the picture must be complete by this point.
  document.deck->slides[1].elements.push_back(picture);
  // The length is filed under the media id, not the picture's id. An added "play" takes its
  // default duration from here.
  document.media_durations["media1"] = 12345;
  return document;
}

// Where a request has several faults, the earliest check answers. The first row has a bad slide,
// element and effect and reports the slide; the second mends only the slide and reports the
// element. Effect and trigger names are matched with their case, so "Fade" and "On-Click" are
// unknown, and a missing effect is reported as "undefined". A duration of 4294967296 is refused,
// one more than the largest value the next test adds.
TEST(AnimationAdd, RefusalsComeInTheirOrder) {
  CoreDocument document = animated_document();
  run_look_steps(document, {
      {"animation_add", R"({"slideId":"x","elementId":"nope","effect":"nope"})", "slide-not-found: no slide x"},
      {"animation_add", R"({"slideId":"slide3","elementId":"nope","effect":"nope"})",
       "element-not-found: no element nope"},
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"Fade"})",
       "unknown-animation-effect: no animation effect Fade"},
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"path-up"})",
       "unknown-animation-effect: no animation effect path-up"},
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"box"})",
       "unknown-animation-effect: no animation effect box"},
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-2"})",
       "unknown-animation-effect: no animation effect undefined"},
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"play"})",
       "animation-not-applicable: play applies only to video or audio"},
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"fade","trigger":"On-Click"})",
       "unknown-animation-trigger: no animation trigger On-Click"},
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"fade","duration":0})",
       "invalid-params: duration must be a whole positive number of milliseconds"},
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"fade","duration":1.5})",
       "invalid-params: duration must be a whole positive number of milliseconds"},
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"fade","duration":4294967296})",
       "invalid-params: duration must be a whole positive number of milliseconds"},
  });
}

TEST(AnimationAdd, OneAnimationPerClassOfTheSlidesOwnSequence) {
  CoreDocument document = animated_document();
  // With neither trigger nor duration given, a fade takes on-click and 500 ms.
  run_look_steps(document, {
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"fade"})",
       R"("animation":{"duration":500,"effect":"fade","elementId":"slide3-2","id":"anim4","trigger":"on-click"})"},
  });
  // Repeating the fade changes nothing. Fly-in is of the same class on the same element, so it
  // takes the fade's place and keeps the id anim4. Exit-fade is of another class and is appended.
  // On the video, play lasts the media's 12345 ms; pause then replaces play and falls back to 500
  // ms.
  run_look_steps(document, {
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"fade"})", "same"},
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"fly-in","trigger":null})",
       R"("animations":[{"duration":500,"effect":"fly-in","elementId":"slide3-2","id":"anim4")"},
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"exit-fade","duration":4294967295})",
       R"("duration":4294967295,"effect":"exit-fade")"},
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-9","effect":"play"})",
       R"("duration":12345,"effect":"play")"},
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-9","effect":"pause"})",
       R"("duration":500,"effect":"pause")"},
  });
  const model::Slide& slide = document.deck->slides[1];
  // Five adds leave three entries: fly-in, exit-fade and pause. The assertion stops the test
  // before index 2 is read from a shorter list.
  ASSERT_EQ(slide.animations.size(), 3u);
  EXPECT_EQ(slide.animations[2].effect, "pause");
  // An animation started by a click on another element is never replaced.
  document.deck->slides[1].animations[0].triggeredBy = "slide3-3";
  document.deck->slides[1].animations[0].direction = "from-left";
  // Appear would otherwise replace the fly-in at index 0, as fly-in replaced fade. Since that one
  // now waits for a click on slide3-3, appear gets an entry of its own, and anim4 to anim6 are
  // taken, so its id is anim7.
  run_look_steps(document, {
      {"animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"appear"})", R"("id":"anim7")"},
  });
  EXPECT_EQ(document.deck->slides[1].animations.size(), 4u);
}

// Unlike animation_add, these edits check their value before they look up the target. Start and
// duration report a bad trigger or duration even when slide x does not exist, and
// animation_trigger reports a bad elementId before the unknown animation zz.
TEST(AnimationEdits, RefusalsComeInTheirOrder) {
  CoreDocument document = animated_document();
  // Fly-in becomes anim4 and exit-fade anim5. Two entries make 0 to 1 the valid range for a
  // reorder index, and give one effect that has directions and one that refuses from-left.
  run(document, "animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"fly-in"})");
  run(document, "animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"exit-fade"})");
  // Whole numbers must also be written as such: 500.0 and 1.0 are refused. The 10 to 59000 range
  // is narrower than what animation_add accepts. For animation_trigger a missing elementId is an
  // error, while an explicit null is valid and gets as far as the animation lookup.
  run_look_steps(document, {
      {"animation_start", R"({"slideId":"x","animationId":"anim4","trigger":"On-Click"})",
       "unknown-animation-trigger: no animation trigger On-Click"},
      {"animation_start", R"({"slideId":"x","animationId":"anim4"})",
       "unknown-animation-trigger: no animation trigger undefined"},
      {"animation_start", R"({"slideId":"x","animationId":"anim4","trigger":"on-click"})", "slide-not-found: no slide x"},
      {"animation_start", R"({"slideId":"slide3","animationId":3,"trigger":"on-click"})",
       "animation-not-found: no animation 3 on slide slide3"},
      {"animation_duration", R"({"slideId":"x","animationId":"anim4","duration":9})",
       "invalid-params: duration must be a whole number of milliseconds from 10 to 59000"},
      {"animation_duration", R"({"slideId":"slide3","animationId":"anim4","duration":59001})",
       "invalid-params: duration must be a whole number of milliseconds from 10 to 59000"},
      {"animation_duration", R"({"slideId":"slide3","animationId":"anim4","duration":500.0})",
       "invalid-params: duration must be a whole number of milliseconds from 10 to 59000"},
      {"animation_duration", R"({"slideId":"slide3","animationId":"zz","duration":500})",
       "animation-not-found: no animation zz on slide slide3"},
      {"animation_options", R"({"slideId":"slide3","animationId":"anim4","direction":"from-bottom"})",
       "unknown-animation-direction: no direction from-bottom for fly-in"},
      {"animation_options", R"({"slideId":"slide3","animationId":"anim4","direction":5})",
       "unknown-animation-direction: no direction 5 for fly-in"},
      {"animation_options", R"({"slideId":"slide3","animationId":"anim5","direction":"from-left"})",
       "unknown-animation-direction: no direction from-left for exit-fade"},
      {"animation_trigger", R"({"slideId":"slide3","animationId":"zz"})",
       "invalid-params: elementId must name an element or be null, got undefined"},
      {"animation_trigger", R"({"slideId":"slide3","animationId":"zz","elementId":"nope"})",
       "invalid-element: no element nope on slide slide3"},
      {"animation_trigger", R"({"slideId":"slide3","animationId":"zz","elementId":null})",
       "animation-not-found: no animation zz on slide slide3"},
      {"animation_reorder", R"({"slideId":"slide3","animationId":"anim4","index":2})",
       "invalid-params: index must be a whole place from 0 to 1"},
      {"animation_reorder", R"({"slideId":"slide3","animationId":"anim4","index":1.0})",
       "invalid-params: index must be a whole place from 0 to 1"},
      {"animation_reorder", R"({"slideId":"slide3","animationId":"anim4","index":-1})",
       "invalid-params: index must be a whole place from 0 to 1"},
      {"animation_remove", R"({"slideId":"slide3"})", "animation-not-found: no animation undefined on slide slide3"},
  });
}

TEST(AnimationEdits, EachChangeIsOneStepAndTheSameValueIsNone) {
  CoreDocument document = animated_document();
  run(document, "animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"fly-in"})");
  run(document, "animation_add", R"({"slideId":"slide3","elementId":"slide3-2","effect":"exit-fade"})");
  // Defaults count as current values: on-click, 500 ms and a null direction are "same" on the
  // fresh fly-in. A missing direction is accepted, unlike a missing elementId. Moving anim4 to
  // index 1 puts the exit-fade first, and removing anim5 then leaves the fly-in alone.
  run_look_steps(document, {
      {"animation_start", R"({"slideId":"slide3","animationId":"anim4","trigger":"on-click"})", "same"},
      {"animation_start", R"({"slideId":"slide3","animationId":"anim4","trigger":"after-previous"})",
       R"("trigger":"after-previous")"},
      {"animation_duration", R"({"slideId":"slide3","animationId":"anim4","duration":500})", "same"},
      {"animation_duration", R"({"slideId":"slide3","animationId":"anim4","duration":59000})", R"("duration":59000)"},
      {"animation_options", R"({"slideId":"slide3","animationId":"anim4","direction":null})", "same"},
      {"animation_options", R"({"slideId":"slide3","animationId":"anim4","direction":"from-top-right"})",
       R"("direction":"from-top-right")"},
      {"animation_options", R"({"slideId":"slide3","animationId":"anim4"})", R"("effect":"fly-in")"},
      {"animation_trigger", R"({"slideId":"slide3","animationId":"anim4","elementId":"slide3-9"})",
       R"("triggeredBy":"slide3-9")"},
      {"animation_trigger", R"({"slideId":"slide3","animationId":"anim4","elementId":null})", R"("id":"anim4")"},
      {"animation_reorder", R"({"slideId":"slide3","animationId":"anim4","index":0})", "same"},
      {"animation_reorder", R"({"slideId":"slide3","animationId":"anim4","index":1})",
       R"("animations":[{"duration":500,"effect":"exit-fade")"},
      {"animation_remove", R"({"slideId":"slide3","animationId":"anim5"})", R"("effect":"fly-in")"},
  });
  const auto& list = document.deck->slides[1].animations;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, "anim4");
}

// A trigger set or cleared, and a start changed, leave every animation at its
// place in the list: the list is the build order as given, whatever sequence
// an animation belongs to.
TEST(AnimationEdits, TriggersAndStartsKeepTheListOrder) {
  struct Case {
    std::string_view what;
    // The params hold only the tail of the JSON object, starting with the animation id; the shared
    // head is put before them when the step runs.
    std::vector<std::pair<std::string_view, std::string_view>> steps;  // operation, params
    std::string order;  // id or id>trigger, in list order
  };
  // Ends inside the open animationId string, so each step must close that quote itself. With the
  // first case's tail it reads {"slideId":"slide3","animationId":"anim4","elementId":"slide3-3"}.
  const std::string on = R"({"slideId":"slide3","animationId":")";
  const Case cases[] = {
      {"the first of three fades triggered",
       {{"animation_trigger", R"(anim4","elementId":"slide3-3"})"}},
       "anim4>slide3-3 anim5 anim6"},
      {"the first of three fades triggered and released",
       {{"animation_trigger", R"(anim4","elementId":"slide3-3"})"},
        {"animation_trigger", R"(anim4","elementId":null})"}},
       "anim4 anim5 anim6"},
      {"the middle one triggered, then the first started after it",
       {{"animation_trigger", R"(anim5","elementId":"slide3-2"})"},
        {"animation_start", R"(anim4","trigger":"after-previous"})"}},
       "anim4 anim5>slide3-2 anim6"},
  };
  for (const Case& c : cases) {
    // A new document for each case restarts the ids at anim4, which the expected orders rely on.
    CoreDocument document = animated_document();
    // The fades go on three different elements, because a second fade on one element would not add
    // an entry. They become anim4, anim5 and anim6 in this order.
    for (std::string_view element : {"slide3-2", "slide3-3", "slide3-9"}) {
      testing::run_value(document, "animation_add",
                         R"({"slideId":"slide3","elementId":")" + std::string(element) + R"(","effect":"fade"})");
    }
    for (const auto& [op, params] : c.steps) testing::run_value(document, op, on + std::string(params));
    std::string order;
    for (const model::Animation& animation : document.deck->slides[1].animations) {
      // The parentheses matter: plus binds tighter than the conditional, so without them the first
      // id would be dropped. The first case builds "anim4>slide3-3 anim5 anim6".
      order += (order.empty() ? "" : " ") + animation.id;
      if (animation.triggeredBy) order += ">" + *animation.triggeredBy;
    }
    // The loop sets no trace, so the case's description is streamed here to tell which one failed.
    EXPECT_EQ(order, c.order) << c.what;
  }
}

// Every effect that animation_add takes shows in animation_list with its class's
// default duration.
TEST(AnimationAdd, EveryAddableEffectOfTheVocabularyReachesTheList) {
  for (const model::EffectPreset& preset : model::effect_presets()) {
    if (!model::is_addable_effect(preset.name)) continue;
    SCOPED_TRACE(std::string(preset.name));
    // A fresh document per effect keeps an earlier effect of the same class from being on the
    // element already.
    CoreDocument document = animated_document();
    run(document, "animation_add", fill(R"({"slideId":"slide3","elementId":"slide3-2","effect":"{}"})", preset.name));
    const std::string list = run(document, "animation_list", R"({"slideId":"slide3"})");
    // The two placeholders are filled in order, duration then name, giving for fade
    // "duration":500,"effect":"fade","elementId". Matching on through the elementId key ties both
    // values to one entry and depends on the order in which the keys are written.
    EXPECT_NE(list.find(fill(R"("duration":{},"effect":"{}","elementId")", model::default_effect_duration(preset.name),
                             preset.name)),
              std::string::npos)
        << list;
  }
}

}  // namespace
}  // namespace slides::document
