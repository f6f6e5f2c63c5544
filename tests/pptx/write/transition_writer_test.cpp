// The transition writer: every kind and option of the transition table written
// into a saved slide reads back as the same transition; speeds, advance
// settings, sounds and where the element goes in the slide.
#include <gtest/gtest.h>

#include "model/transition_vocabulary.h"
#include "interop_keep.h"
#include "save_fixture.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::Saved;

// Saves the fixture's deck with the first slide's transition swapped for the given one. Nothing
// else in the deck is edited, so slide1.xml is the part whose markup the tests look at.
Saved save_transition(const DeckFixture& fixture, const model::Transition& transition) {
  return testing::save_with(fixture, [&](model::Deck& deck) { deck.slides[0].transition = transition; });
}

// The rows come from the model's own table, so a row added there is tested without a change here.
// A kind or option that the writer or the reader lacks fails with its name in the message.
TEST(TransitionWriter, EveryKindAndOptionReadsBackAsWritten) {
  const DeckFixture fixture;
  for (const model::TransitionVariant& row : model::transition_variants()) {
    model::Transition transition;
    transition.kind = std::string(row.kind);
    // An empty option in the table means that the kind has none. The field is then left unset,
    // since an optional holding an empty string would not equal an unset one in the comparison
    // below.
    if (!row.option.empty()) transition.option = std::string(row.option);
    // The spd attribute has three steps and cannot tell 1250 from other slow durations, so this
    // value reads back only if the exact duration is carried as well.
    transition.duration = 1250;
    transition.advanceAfter = 4000;
    transition.advanceOnClick = false;
    const Saved saved = save_transition(fixture, transition);
    EXPECT_TRUE(saved.outcome.unsaved.empty()) << row.kind << " " << row.option;
    const model::Deck deck = testing::read_deck_of(saved.outcome.bytes);
    ASSERT_EQ(deck.slides.size(), 1u);
    EXPECT_EQ(deck.slides[0].transition, transition) << row.kind << " " << row.option;
  }
}

TEST(TransitionWriter, MarkupOfSpeedsAdvanceSpokesAndNewerNamespaces) {
  struct Case {
    std::string kind;
    std::optional<std::string> option;
    uint32_t duration;
    std::optional<uint32_t> spokes;
    // Looked for as a substring of the slide, so a case can leave out the markup it does not test.
    std::string expected;
  };
  // Begins with a space because it is spliced in right after an element name or an attribute. The
  // fade case expects the declaration before spd and the fall-over case after p14:dur, so its
  // place counts in the match.
  const std::string p14 = R"( xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main")";
  // The durations sit on both sides of the speed steps: 500 is fast, 501 and 750 are med, 751 is
  // slow, while p14:dur keeps the exact number. A clock without spokes becomes a wheel with one.
  // Options that name the side of origin turn round in the markup, so from the left is written as
  // dir="r". An effect from a newer namespace goes into a Choice, with a plain fade as the
  // Fallback for readers that do not know it.
  const Case cases[] = {
      {"fade", "smoothly", 500, {}, "<p:transition" + p14 + R"( spd="fast" p14:dur="500"><p:fade/></p:transition>)"},
      {"fade", "through-black", 501, {}, R"( spd="med" p14:dur="501"><p:fade thruBlk="1"/>)"},
      {"cut", "none", 750, {}, R"( spd="med" p14:dur="750"><p:cut/>)"},
      {"cut", "none", 751, {}, R"( spd="slow" p14:dur="751"><p:cut/>)"},
      {"clock", "clockwise", 1000, 4, R"(<p:wheel spokes="4"/>)"},
      {"clock", "clockwise", 1000, {}, R"(<p:wheel spokes="1"/>)"},
      {"reveal", "smoothly-from-left", 1000, {},
       R"(<mc:Choice xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" Requires="p14">)"
       R"(<p:transition spd="slow" p14:dur="1000"><p14:reveal dir="r"/></p:transition></mc:Choice>)"
       R"(<mc:Fallback><p:transition spd="slow"><p:fade/></p:transition></mc:Fallback>)"},
      {"fall-over", "right", 1000, {},
       R"(Requires="p15"><p:transition spd="slow" p14:dur="1000")" + p14 +
           R"(><p15:prstTrans prst="fallOver" invX="1"/></p:transition>)"},
  };
  for (const Case& c : cases) {
    model::Transition transition;
    transition.kind = c.kind;
    transition.option = c.option;
    transition.duration = c.duration;
    transition.spokes = c.spokes;
    const Saved saved = save_transition(DeckFixture(), transition);
    testing::keep_saved_deck("transition-" + c.kind + "-" + std::to_string(c.duration), saved.outcome.bytes);
    const std::string slide = saved.part("/ppt/slides/slide1.xml");
    EXPECT_NE(slide.find(c.expected), std::string::npos) << c.kind << " " << c.duration << "\n" << slide;
  }

  // With no kind set, the element is still written to carry the advance delay: it has its speed,
  // duration and advTm but no effect child.
  model::Transition none;
  none.duration = 2000;
  none.advanceAfter = 3000;
  EXPECT_NE(save_transition(DeckFixture(), none)
                .part("/ppt/slides/slide1.xml")
                .find("<p:transition" + p14 + R"( spd="slow" p14:dur="2000" advTm="3000"></p:transition>)"),
            std::string::npos);
}

TEST(TransitionWriter, ThePatchedSlideGetsItsTransitionInPlace) {
  DeckFixture with_timing;
  // The timing element is put last in the slide, so a transition merely appended before the
  // closing tag would land after it. The schema wants the transition first, and the search below
  // matches only if the two elements touch in that order.
  with_timing.replace("/ppt/slides/slide1.xml", "</p:sld>",
                      R"(<p:timing><p:tnLst><p:par><p:cTn id="1" dur="indefinite" restart="never" nodeType="tmRoot"/>)"
                      R"(</p:par></p:tnLst></p:timing></p:sld>)");
  model::Transition push;
  push.kind = "push";
  push.option = "from-left";
  push.duration = 1000;
  const Saved inserted = save_transition(with_timing, push);
  EXPECT_NE(inserted.part("/ppt/slides/slide1.xml").find(R"(<p:push dir="r"/></p:transition><p:timing>)"),
            std::string::npos);

  // An existing transition in alternate content is replaced as a whole, and a
  // transition back to none removes it.
  DeckFixture with_transition;
  // Here the source transition sits in both branches of an AlternateContent block. Replacing only
  // the inner element would leave the wrapper or the fallback fade behind.
  with_transition.replace(
      "/ppt/slides/slide1.xml", "</p:sld>",
      R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)"
      R"(<mc:Choice xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" Requires="p14">)"
      R"(<p:transition spd="slow" p14:dur="2000"><p14:vortex dir="r"/></p:transition></mc:Choice><mc:Fallback>)"
      R"(<p:transition spd="slow"><p:fade/></p:transition></mc:Fallback></mc:AlternateContent></p:sld>)");
  const Saved replaced = save_transition(with_transition, push);
  testing::keep_saved_deck("transition-replaced", replaced.outcome.bytes);
  testing::keep_saved_deck("transition-before-timing", inserted.outcome.bytes);
  const std::string slide = replaced.part("/ppt/slides/slide1.xml");
  EXPECT_EQ(slide.find("vortex"), std::string::npos);
  // A push needs no newer namespace, so the wrapper has to go together with the vortex it held.
  EXPECT_EQ(slide.find("mc:AlternateContent"), std::string::npos);
  EXPECT_EQ(testing::read_deck_of(replaced.outcome.bytes).slides[0].transition, push);
  const Saved removed = save_transition(with_transition, model::default_transition());
  // The bare word matches the element in either branch, so this also fails if only one of them was
  // removed.
  EXPECT_EQ(removed.part("/ppt/slides/slide1.xml").find("transition"), std::string::npos);
}

// What the transition markup cannot carry is reported as unsaved: a duration
// other than the default without an effect, and a loop without a sound that
// starts (it stands on the start sound). The defaults are not.
TEST(TransitionWriter, WhatTheMarkupCannotCarryIsNoted) {
  struct Case {
    std::string_view what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*set)(model::Transition&);
    // The exact notes expected, compared as a whole list, so a surplus note fails as well as a
    // lacking one.
    std::vector<LoadNote> unsaved;
  };
  const Case cases[] = {
      {"default", [](model::Transition&) {}, {}},
      {"duration without effect", [](model::Transition& t) { t.duration = 1500; }, {{"slide1", "transition", "duration"}}},
      {"loop without sound", [](model::Transition& t) { t.soundLoop = true; }, {{"slide1", "transition", "soundLoop"}}},
      {"loop on the stop sound",
       [](model::Transition& t) {
         t.kind = "cut";
         t.option = "none";
         // The stop sound itself can be written. Only the loop has no place in the markup, so it
         // alone is reported.
         t.sound = "stop-previous-sound";
         t.soundLoop = true;
       },
       {{"slide1", "transition", "soundLoop"}}},
  };
  for (const Case& c : cases) {
    model::Transition transition = model::default_transition();
    c.set(transition);
    const Saved saved = save_transition(DeckFixture(), transition);
    EXPECT_EQ(saved.outcome.unsaved, c.unsaved) << c.what;
    // Everything else reads back as it was.
    model::Transition back = testing::read_deck_of(saved.outcome.bytes).slides[0].transition;
    // The field reported as lost is copied over from the input, so that the comparison of whole
    // transitions still checks the remaining fields. With a duration of 1500 and no effect, for
    // instance, only the duration is excused.
    if (!c.unsaved.empty() && c.unsaved[0].name == "duration") back.duration = transition.duration;
    if (!c.unsaved.empty() && c.unsaved[0].name == "soundLoop") back.soundLoop = transition.soundLoop;
    EXPECT_EQ(back, transition) << c.what;
  }
  // A default transition leaves no element at all, not an empty one.
  const Saved plain = save_transition(DeckFixture(), model::default_transition());
  EXPECT_EQ(plain.part("/ppt/slides/slide1.xml").find("transition"), std::string::npos);
}

TEST(TransitionWriter, SoundsTheSourceDoesNotPlayAndUnknownKindsAreReported) {
  DeckFixture with_sound;
  with_sound.replace("/ppt/slides/slide1.xml", "</p:sld>",
                     R"(<p:transition spd="slow"><p:fade/><p:sndAc><p:stSnd><p:snd r:embed="rId9" name="chime.wav"/>)"
                     R"(</p:stSnd></p:sndAc></p:transition></p:sld>)");
  // The effect differs from the source's fade and the loop is new, yet the sound is one the source
  // slide plays. The save must therefore change the markup around the sound and keep its
  // reference, rId9, as it was.
  model::Transition chime;
  chime.kind = "cut";
  chime.option = "none";
  chime.sound = "chime";
  chime.soundLoop = true;
  const Saved kept = save_transition(with_sound, chime);
  EXPECT_NE(kept.part("/ppt/slides/slide1.xml")
                .find(R"(<p:cut/><p:sndAc><p:stSnd loop="1"><p:snd r:embed="rId9" name="chime.wav"/></p:stSnd>)"),
            std::string::npos);

  // No sound of this name is in the source slide to refer to. The note names the sound, and it is
  // the only note although the loop is still set.
  chime.sound = "applause";
  const Saved unknown_sound = save_transition(with_sound, chime);
  EXPECT_EQ(unknown_sound.outcome.unsaved, (std::vector<LoadNote>{{"slide1", "transition-sound", "applause"}}));

  // Stopping a sound needs no media, so it can be saved into a slide that has no sound of its own.
  model::Transition stop;
  stop.kind = "cut";
  stop.option = "none";
  stop.sound = "stop-previous-sound";
  const Saved stopped = save_transition(DeckFixture(), stop);
  EXPECT_EQ(testing::read_deck_of(stopped.outcome.bytes).slides[0].transition, stop);

  // A kind is written together with its option. A fade that lacks one matches no known form and is
  // reported under the name of the kind.
  model::Transition fade_without_option;
  fade_without_option.kind = "fade";
  const Saved unknown = save_transition(DeckFixture(), fade_without_option);
  EXPECT_EQ(unknown.outcome.unsaved, (std::vector<LoadNote>{{"slide1", "transition", "fade"}}));
}

}  // namespace
}  // namespace slides::pptx
