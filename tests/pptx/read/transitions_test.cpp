/*
 * Checks how a slide's transition markup is read into a kind, an option, a duration, advance
 * settings and a sound, and what is noted when that fails. Tests hand their markup to one helper,
 * which wraps it in a slide and returns the transition with its notes. Markup that sets nothing of
 * weight gives the default transition silently. A kind element that cannot be matched gives the
 * same default with a note, and the timing beside it is lost.
 */
#include "pptx/read/transitions.h"

#include <gtest/gtest.h>

#include <set>

#include "shape_markup.h"

namespace slides::pptx {
namespace {

using testing::document;

// Markup using an undeclared prefix would not be namespace-well-formed, so the later extensions
// are declared on the slide root. The x prefix plays an extension the reader does not know.
constexpr std::string_view kMoreNs =
    R"( xmlns:p15="http://schemas.microsoft.com/office/powerpoint/2012/main")"
    R"( xmlns:p159="http://schemas.microsoft.com/office/powerpoint/2015/09/main")"
    R"( xmlns:x="urn:later")";

struct TransitionRead {
  model::Transition transition;
  LoadNotes notes;
};

TransitionRead read(std::string_view inner) {
  auto m = document("p:sld", inner, kMoreNs);
  TransitionRead r;
  r.transition = read_transition(m.root(), "slide1", r.notes);
  return r;
}

struct TransitionCase {
  std::string markup;
  std::string kind;
  std::optional<std::string> option;
  uint32_t duration;
};

TEST(Transitions, KindElementsMapToKindsAndOptions) {
  // Omitted attributes take their defaults, so a bare push is from-right. Element names need not
  // match kinds: p:zoom is a shape transition and p14:warp is the zoom. The prism shows attributes
  // choosing the kind: isContent alone gives rotate, and isInverted added gives orbit. Speeds give
  // 500 when absent, 750 for med and 1000 for slow; a valid p14:dur of 1250 overrides slow, while
  // -5 falls back to it.
  const TransitionCase cases[] = {
      {R"(<p:transition spd="med"><p:fade/></p:transition>)", "fade", "smoothly", 750},
      {R"(<p:transition><p:fade thruBlk="true"/></p:transition>)", "fade", "through-black", 500},
      {R"(<p:transition><p:push/></p:transition>)", "push", "from-right", 500},
      {R"(<p:transition><p:strips/></p:transition>)", "wipe", "from-bottom-right", 500},
      {R"(<p:transition><p14:pan/></p:transition>)", "pan", "from-top", 500},
      {R"(<p:transition><p:zoom/></p:transition>)", "shape", "out", 500},
      {R"(<p:transition><p14:warp/></p:transition>)", "zoom", "in", 500},
      {R"(<p:transition><p14:prism isContent="true"/></p:transition>)", "rotate", "from-right", 500},
      {R"(<p:transition><p14:prism isContent="true" isInverted="1"/></p:transition>)", "orbit", "from-right", 500},
      {R"(<p:transition><p15:prstTrans prst="wind" invX="1"/></p:transition>)", "wind", "left", 500},
      {R"(<p:transition><p15:prstTrans prst="curtains"/></p:transition>)", "curtains", std::nullopt, 500},
      {R"(<p:transition><p159:morph option="byChar"/></p:transition>)", "morph", "characters", 500},
      {R"(<p:transition spd="slow" p14:dur="1250"><p:dissolve/></p:transition>)", "dissolve", std::nullopt, 1250},
      {R"(<p:transition spd="slow" p14:dur="-5"><p:dissolve/></p:transition>)", "dissolve", std::nullopt, 1000},
  };
  for (const TransitionCase& c : cases) {
    TransitionRead r = read(c.markup);
    EXPECT_EQ(r.transition.kind, c.kind) << c.markup;
    EXPECT_EQ(r.transition.option, c.option) << c.markup;
    EXPECT_EQ(r.transition.duration, c.duration) << c.markup;
    EXPECT_TRUE(r.notes.approximated.empty()) << c.markup;
  }
}

TEST(Transitions, TablesHaveNoTwoEqualRowsAfterCompletion) {
  // Two rows that differ only in a spelled-out default become equal once defaults are filled in,
  // and an element read from a slide would then fit both. The set holds each element with its
  // completed attributes, so a failed insert exposes such a pair.
  std::set<std::pair<std::string, TransitionAttributes>> seen;
  for (const model::TransitionVariant& row : model::transition_variants()) {
    auto key = std::make_pair(std::string(row.element),
                              normalized_transition_attributes(
                                  row.element, transition_attributes_from_pairs(model::used_attributes(row.attributes))));
    EXPECT_TRUE(seen.insert(key).second) << row.kind << " " << row.option;
  }
}

TEST(Transitions, WithoutQualifyingElementTheDefaultHolds) {
  // Speed alone does not make a transition count, so even slow leaves the default's own duration.
  // The capitalised FALSE is not taken as a false value either.
  for (std::string markup : {std::string(""), std::string(R"(<p:transition spd="slow"/>)"),
                             std::string(R"(<p:transition advClick="FALSE" spd="fast"/>)")}) {
    TransitionRead r = read(markup);
    EXPECT_EQ(r.transition, model::default_transition()) << markup;
  }
  // An advance time does count: the transition has no kind, but its other fields are read, with
  // 500 for the missing speed.
  TransitionRead timed = read(R"(<p:transition advTm="3000"/>)");
  EXPECT_EQ(timed.transition.kind, "none");
  EXPECT_EQ(timed.transition.option, std::nullopt);
  EXPECT_EQ(timed.transition.duration, 500u);
  EXPECT_TRUE(timed.transition.advanceOnClick);
  EXPECT_EQ(timed.transition.advanceAfter, 3000u);
  EXPECT_FALSE(read(R"(<p:transition advClick="0"/>)").transition.advanceOnClick);
}

TEST(Transitions, ChoiceBranchSpeaksBeforeFallback) {
  // Both branches hold a usable transition, so a result of fade would mean the fallback had been
  // taken.
  TransitionRead r = read(
      R"(<mc:AlternateContent><mc:Choice Requires="p14"><p:transition p14:dur="1600"><p14:vortex dir="r"/></p:transition></mc:Choice>)"
      R"(<mc:Fallback><p:transition><p:fade/></p:transition></mc:Fallback></mc:AlternateContent>)");
  EXPECT_EQ(r.transition.kind, "vortex");
  EXPECT_EQ(r.transition.option, "from-right");
  EXPECT_EQ(r.transition.duration, 1600u);
}

TEST(Transitions, WheelSpokes) {
  EXPECT_EQ(read(R"(<p:transition><p:wheel spokes="8"/></p:transition>)").transition.spokes, 8u);
  EXPECT_EQ(read(R"(<p:transition><p:wheel/></p:transition>)").transition.spokes, 4u);
  // A single spoke is a clock wipe, not a wheel, and then no spoke count is kept. Without the
  // attribute the count is 4.
  TransitionRead one = read(R"(<p:transition><p:wheel spokes="1"/></p:transition>)");
  EXPECT_EQ(one.transition.kind, "clock");
  EXPECT_EQ(one.transition.option, "clockwise");
  EXPECT_EQ(one.transition.spokes, std::nullopt);
  for (std::string spokes : {"0", "many", "-3"}) {
    // The advance time is there to show that a bad spoke count discards the whole transition, not
    // just the spokes.
    TransitionRead bad = read(R"(<p:transition advTm="10"><p:wheel spokes=")" + spokes + R"("/></p:transition>)");
    EXPECT_EQ(bad.transition, model::default_transition()) << spokes;
    ASSERT_EQ(bad.notes.approximated.size(), 1u);
    EXPECT_EQ(bad.notes.approximated[0], (LoadNote{"slide1", "transition", "wheel"}));
  }
}

TEST(Transitions, UnmatchedKindElementsGiveTheDefaultWithANote) {
  // One unknown attribute is enough to stop the fade from matching, and the advance time of 900
  // goes with it.
  TransitionRead extra = read(R"(<p:transition advTm="900"><p:fade thruBlk="0" bogus="1"/></p:transition>)");
  EXPECT_EQ(extra.transition, model::default_transition());
  EXPECT_EQ(extra.notes.approximated, (std::vector<LoadNote>{{"slide1", "transition", "fade"}}));
  TransitionRead later = read(R"(<p:transition><x:sparkle/></p:transition>)");
  // The note carries the local name, without the prefix.
  EXPECT_EQ(later.notes.approximated, (std::vector<LoadNote>{{"slide1", "transition", "sparkle"}}));
}

TEST(Transitions, Sounds) {
  auto sound = [](std::string_view snd) {
    return read(R"(<p:transition><p:fade/><p:sndAc>)" + std::string(snd) + "</p:sndAc></p:transition>");
  };
  // A known sound is found by its name with or without the .wav ending.
  for (std::string name : {"chime", "chime.wav"}) {
    TransitionRead r = sound(R"(<p:stSnd loop="1"><p:snd r:embed="rId9" name=")" + name + R"("/></p:stSnd>)");
    EXPECT_EQ(r.transition.sound, "chime");
    EXPECT_TRUE(r.transition.soundLoop);
    EXPECT_TRUE(r.notes.approximated.empty());
  }
  // Matching is case-sensitive, in the name as well as the ending. The sound is dropped and noted
  // as written, but the loop flag is still read.
  for (std::string name : {"Chime", "chimes.WAV"}) {
    TransitionRead r = sound(R"(<p:stSnd loop="true"><p:snd name=")" + name + R"("/></p:stSnd>)");
    EXPECT_EQ(r.transition.sound, std::nullopt);
    EXPECT_TRUE(r.transition.soundLoop);
    EXPECT_EQ(r.notes.approximated, (std::vector<LoadNote>{{"slide1", "transition-sound", name}}));
  }
  TransitionRead unnamed = sound(R"(<p:stSnd><p:snd/></p:stSnd>)");
  // A sound without a name is still noted, with an empty detail.
  EXPECT_EQ(unnamed.notes.approximated, (std::vector<LoadNote>{{"slide1", "transition-sound", ""}}));
  // Ending a sound is held in the same field as playing one, under a reserved name.
  EXPECT_EQ(sound("<p:endSnd/>").transition.sound, "stop-previous-sound");
  // A sound alone makes the transition count.
  TransitionRead alone = read(R"(<p:transition><p:sndAc><p:endSnd/></p:sndAc></p:transition>)");
  EXPECT_EQ(alone.transition.kind, "none");
  EXPECT_EQ(alone.transition.sound, "stop-previous-sound");
}

}  // namespace
}  // namespace slides::pptx
