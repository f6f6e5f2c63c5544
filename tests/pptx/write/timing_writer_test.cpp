// The timing writer: every effect preset, direction and motion path written
// into a saved slide reads back as the same animation; the click groups, steps
// and sequences of the timing tree; the media time nodes.
#include <gtest/gtest.h>

#include "base/format.h"
#include "interop_keep.h"
#include "model/effect_vocabulary.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/media_nodes.h"
#include "pptx/write/timing_behaviours.h"
#include "save_fixture.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::Saved;

// Builds one `p:sp` whose id also appears in its name. `paragraphs` is pasted in as raw markup, so
// it has to be well-formed `a:p` elements. The id matters beyond the XML: a shape with id 2 on the
// first slide is the element "slide1-2" that the animations here target.
std::string text_shape(std::string_view id, std::string_view paragraphs) {
  return std::string(R"(<p:sp><p:nvSpPr><p:cNvPr id=")") + std::string(id) + R"(" name="Box )" + std::string(id) +
         R"("/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="100"/></a:xfrm>)"
         R"(</p:spPr><p:txBody><a:bodyPr/>)" +
         std::string(paragraphs) + "</p:txBody></p:sp>";
}

// One slide with two text shapes (ids 2 and 3), the first with two paragraphs.
DeckFixture two_shapes() {
  DeckFixture fixture;
  // The paragraph counts are relied on below: shape 2 has paragraphs 0 and 1, so a range ending at
  // 1 fits and one ending at 2 does not. Shape 3 serves as the trigger of interactive sequences
  // and as a second target.
  fixture.parts["/ppt/slides/slide1.xml"] = testing::slide_xml(
      text_shape("2", "<a:p><a:r><a:t>one</a:t></a:r></a:p><a:p><a:r><a:t>two</a:t></a:r></a:p>") +
      text_shape("3", "<a:p><a:r><a:t>go</a:t></a:r></a:p>"));
  return fixture;
}

// Targets the two-paragraph shape and leaves id, direction, paragraphs, motion and trigger shape
// unset. A test that compares whole animations after reading must fill in the id itself, since the
// reader hands out ids of its own.
model::Animation animation(std::string_view effect, uint32_t duration, std::string_view trigger = "on-click") {
  model::Animation a;
  a.elementId = "slide1-2";
  a.effect = std::string(effect);
  a.trigger = std::string(trigger);
  a.duration = duration;
  return a;
}

// The readable duration of a row: its own; for behaviours without time, 1 ms
// for the instant ones (appear, disappear), else the default half second.
uint32_t readable_duration(std::string_view effect, uint32_t markup_duration) {
  // A nonzero markup duration wins. With zero, "appear" gives 1 and an effect such as
  // "transparency" gives 500; any other value would not survive the round trip, because the writer
  // does not store it.
  if (markup_duration != 0) return markup_duration;
  return effect == "appear" || effect == "exit-disappear" ? 1 : 500;
}

// Collects one animation per preset, then one per effect and direction pair, then one per path
// preset. Rows come from the model's own tables, so an entry added there is covered without
// touching this test.
std::vector<model::Animation> every_table_row() {
  std::vector<model::Animation> out;
  for (const model::EffectPreset& preset : model::effect_presets()) {
    out.push_back(animation(preset.name, readable_duration(preset.name, preset.markup_duration)));
  }
  for (const model::EffectDirection& direction : model::effect_directions()) {
    model::Animation a = animation(direction.effect, readable_duration(direction.effect, direction.markup_duration));
    a.direction = std::string(direction.direction);
    out.push_back(a);
  }
  for (std::string_view path : model::path_presets()) {
    model::Animation a = animation(path, 2000);
    model::MotionPath motion;
    // Uses one command of each kind, with a negative coordinate among them, so that a path reads
    // back equal only if move, line, curve and close all survive. The easing, angle and centre
    // below are likewise nonzero, so losing one shows up as a difference.
    motion.commands = {model::PathMove{0, 0}, model::PathLine{0.25, -0.5}, model::PathCurve{0.1, 0.2, 0.3, 0.4, 0.5, 0.6},
                       model::PathClose{}};
    motion.accelerate = 0.5;
    motion.decelerate = 0.25;
    motion.angle = 90;
    motion.center = model::SlideShare{0.5, 0.25};
    a.motion = motion;
    out.push_back(a);
  }
  // Ids are given last because they follow the position in the finished list: the first row
  // becomes "slide1-anim1", as the reader numbers them. Numbering before the list is complete
  // would make the equality check fail.
  for (size_t i = 0; i < out.size(); ++i) out[i].id = fill("slide1-anim{}", i + 1);
  return out;
}

// Replaces the whole animation list of the first slide and saves. Problems do not stop the save;
// they come back in `outcome.unsaved`, which the callers compare with the notes they expect.
Saved save_animations(const std::vector<model::Animation>& animations) {
  return testing::save_with(two_shapes(), [&](model::Deck& deck) { deck.slides[0].animations = animations; });
}

TEST(TimingWriter, EveryPresetDirectionAndPathReadsBackAsWritten) {
  const std::vector<model::Animation> written = every_table_row();
  const Saved saved = save_animations(written);
  testing::keep_saved_deck("animations-every-row", saved.outcome.bytes);
  EXPECT_TRUE(saved.outcome.unsaved.empty());
  const model::Deck deck = testing::read_deck_of(saved.outcome.bytes);
  ASSERT_EQ(deck.slides.size(), 1u);
  const std::vector<model::Animation>& read = deck.slides[0].animations;
  // This has to be fatal: the loop below indexes both lists by the same position and would run
  // past the end of a shorter one. Comparing row by row lets a failure name the effect and
  // direction concerned.
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < written.size(); ++i) {
    EXPECT_TRUE(read[i] == written[i]) << written[i].effect << " " << written[i].direction.value_or("") << ": read "
                                       << read[i].effect << " " << read[i].direction.value_or("") << " "
                                       << read[i].duration << " ms on " << read[i].elementId;
  }
}

// An effect whose behaviours take no time writes none of the animation's
// duration: an appear's or a disappear's visibility switch lasts 1 ms, and the
// effect reads back with its default duration. Another duration is reported
// unsaved, by the animation's id; the default is not.
TEST(TimingWriter, TheDurationOfAnEffectWithoutTimeIsNotWrittenButNoted) {
  for (std::string_view effect : {"appear", "exit-disappear", "transparency"}) {
    const uint32_t usual = model::default_effect_duration(effect);
    // The first duration is the effect's default and must leave no note. The other three differ
    // from it, both below and far above, and must each be noted while the effect still reads back
    // with `usual`.
    for (uint32_t duration : {usual, 10u, 900u, 52950u}) {
      model::Animation written = animation(effect, duration);
      // An id unlike the reader's "slide1-anim1" pattern shows that the note repeats the id held
      // in the deck rather than one derived from the position.
      written.id = "anim7";
      const Saved saved = save_animations({written});
      const std::string slide = saved.part("/ppt/slides/slide1.xml");
      // The visibility switch is looked for only in the two instant effects. Its node id is 6
      // because the group, step and effect before it take 3, 4 and 5. The checks on notes and the
      // duration read back apply to "transparency" too.
      if (effect != "transparency") {
        EXPECT_NE(slide.find(R"(<p:set><p:cBhvr><p:cTn id="6" dur="1" fill="hold">)"), std::string::npos)
            << effect << " " << duration;
      }
      const std::vector<LoadNote> noted =
          duration == usual ? std::vector<LoadNote>{} : std::vector<LoadNote>{{"slide1", "animation-duration", "anim7"}};
      EXPECT_EQ(saved.outcome.unsaved, noted) << effect << " " << duration;
      const model::Deck back = testing::read_deck_of(saved.outcome.bytes);
      ASSERT_EQ(back.slides[0].animations.size(), 1u);
      EXPECT_EQ(back.slides[0].animations[0].duration, usual) << effect;
    }
  }
}

TEST(TimingWriter, TriggersParagraphsAndInteractiveSequencesReadBack) {
  // The first two entries belong to the main sequence, the later two to one sequence triggered by
  // shape 3. The list opens with "after-previous" on purpose: no click precedes it, so its group
  // needs a way to start by itself, which the `onBegin` condition checked below provides.
  std::vector<model::Animation> written = {animation("fade", 1000, "after-previous"),
                                           animation("wipe", 700, "with-previous"), animation("zoom", 500)};
  // Both ends of a range are inclusive and count from zero, so {1, 1} is just the second
  // paragraph, "two", and {0, 1} further down is the whole text of the shape.
  written[1].paragraphs = model::ParagraphRange{1, 1};
  written[2].triggeredBy = "slide1-3";
  model::Animation second_in_sequence = animation("fly-in", 400);
  second_in_sequence.direction = "from-left";
  second_in_sequence.paragraphs = model::ParagraphRange{0, 1};
  second_in_sequence.triggeredBy = "slide1-3";
  written.push_back(second_in_sequence);
  for (size_t i = 0; i < written.size(); ++i) written[i].id = fill("slide1-anim{}", i + 1);

  const Saved saved = save_animations(written);
  testing::keep_saved_deck("animations-sequences", saved.outcome.bytes);
  const std::string slide = saved.part("/ppt/slides/slide1.xml");
  // One build entry for the shape animated by paragraph in both sequences.
  EXPECT_NE(slide.find(R"(<p:bldLst><p:bldP spid="2" grpId="0" build="p"/></p:bldLst>)"), std::string::npos);
  // The group keeps its indefinite delay but gets a second condition that fires when time node 2
  // begins, so the opening "after-previous" effect runs without a click.
  EXPECT_NE(slide.find(R"(<p:cond delay="indefinite"/><p:cond evt="onBegin" delay="0"><p:tn val="2"/></p:cond>)"),
            std::string::npos);
  EXPECT_EQ(testing::read_deck_of(saved.outcome.bytes).slides[0].animations, written);
}

// A slide part that binds PresentationML to another prefix, or to none, takes
// new timing and transition markup in its own terms, and a media node it
// keeps survives.
TEST(TimingWriter, TimingAndTransitionFitAPartsOwnPrefix) {
  struct Case {
    std::string name;
    std::string prefix;      // the part's prefix for PresentationML, with its colon
    std::string declaration; // how the root declares it
    std::string written;     // the opening of the timing written into the part
  };
  // The two cases expect different results: a part with its own prefix gets the timing under that
  // prefix, while a part using the default namespace gets a `p:timing` element that declares `p`
  // itself.
  const Case cases[] = {
      {"another prefix", "pml:", "xmlns:pml=", "<pml:timing>"},
      {"the default namespace", "", "xmlns=",
       R"(<p:timing xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main">)"},
  };
  for (const Case& c : cases) {
    DeckFixture fixture = two_shapes();
    std::string slide = fixture.parts["/ppt/slides/slide1.xml"];
    slide = markup::rename_tag_prefix(slide, "p:", c.prefix);
    // Renaming the tags leaves the namespace declaration as it was, so it is replaced separately;
    // 8 is the length of `xmlns:p=`. If the text were not found, `replace` would throw for a
    // position past the end.
    slide.replace(slide.find("xmlns:p="), 8, c.declaration);
    fixture.parts["/ppt/slides/slide1.xml"] = slide;
    model::Transition push;
    push.kind = "push";
    push.option = "from-left";
    push.duration = 1000;
    const std::vector<model::Animation> animations = {animation("fade", 500)};
    const Saved saved = testing::save_with(fixture, [&](model::Deck& deck) {
      deck.slides[0].animations = animations;
      deck.slides[0].animations[0].id = "slide1-anim1";
      deck.slides[0].transition = push;
    });
    const std::string written = saved.part("/ppt/slides/slide1.xml");
    EXPECT_NE(written.find(c.written), std::string::npos) << c.name << "\n" << written;
    EXPECT_TRUE(saved.outcome.unsaved.empty()) << c.name;
    const model::Deck back = testing::read_deck_of(saved.outcome.bytes);
    ASSERT_EQ(back.slides.size(), 1u) << c.name;
    EXPECT_EQ(back.slides[0].transition, push) << c.name;
    ASSERT_EQ(back.slides[0].animations.size(), 1u) << c.name;
    EXPECT_EQ(back.slides[0].animations[0].effect, "fade") << c.name;
  }
}

// The end of a step is that of its last listed effect, not of its longest. The second step starts
// at 500 and holds fades of 1000 and `c_duration`. With 2000 the third step starts at 500 + 2000 =
// 2500; with 500 it starts at 500 + 500 = 1000, although the 1000 ms fade runs until 1500.
TEST(TimingWriter, StepsStartWhenTheLastEffectOfTheStepBeforeEnds) {
  struct Case {
    uint32_t c_duration;
    std::string delays;
  };
  for (const Case& c : {Case{2000, "0 500 2500"}, Case{500, "0 500 1000"}}) {
    const std::vector<model::Animation> animations = {animation("fade", 500), animation("fade", 1000, "after-previous"),
                                                      animation("fade", c.c_duration, "with-previous"),
                                                      animation("fade", 500, "after-previous")};
    const Saved saved = save_animations(animations);
    const std::string slide = saved.part("/ppt/slides/slide1.xml");
    std::string delays;
    const std::string open = R"(<p:par><p:cTn id=")";
    // Walks through the `p:par` nodes in document order and gathers the start delays of the steps.
    // Advancing by one character rather than past the element lets the search enter nested nodes.
    for (size_t at = slide.find(open); at != std::string::npos; at = slide.find(open, at + 1)) {
      const size_t tag_end = slide.find('>', at + open.size());
      const std::string tag = slide.substr(at, tag_end - at);
      // Nodes with a `presetID` are the effects themselves, whose delays would mix with those of
      // the steps; nodes without the hold fill are passed over as well.
      if (tag.find("presetID") != std::string::npos || tag.find("fill=\"hold\"") == std::string::npos) continue;
      const std::string cond = R"(<p:stCondLst><p:cond delay=")";
      if (slide.compare(tag_end + 1, cond.size(), cond) != 0) continue;
      const size_t start = tag_end + 1 + cond.size();
      const std::string delay = slide.substr(start, slide.find('"', start) - start);
      // A click group waits with an indefinite delay, so dropping that value leaves the numeric
      // delays of the steps inside it.
      if (delay == "indefinite") continue;
      delays += (delays.empty() ? "" : " ") + delay;
    }
    EXPECT_EQ(delays, c.delays) << c.c_duration;
  }
}

// The 900 ms asked for must not push the next step back, because the writer does not store it. The
// 1 ms of the visibility switch does not count either: the following step starts at 0.
TEST(TimingWriter, AnEffectWithoutTimeGivesTheNextStepItsOwnStart) {
  const Saved saved = save_animations({animation("appear", 900), animation("fade", 500, "after-previous")});
  const std::string slide = saved.part("/ppt/slides/slide1.xml");
  // Group 3, step 4, effect 5 and its visibility 6; the next step is 7.
  EXPECT_NE(slide.find(R"(<p:cTn id="6" dur="1" fill="hold"><p:stCondLst><p:cond delay="0"/>)"), std::string::npos);
  EXPECT_NE(slide.find(R"(<p:cTn id="7" fill="hold"><p:stCondLst><p:cond delay="0"/>)"), std::string::npos);
}

TEST(TimingWriter, WhatCannotBeWrittenIsReportedAndTheRestIsSaved) {
  // Only the first animation can be written. The others fail in turn: a fade with a direction, a
  // path effect without a motion path, "shape" without a direction, a target not on the slide, and
  // a paragraph range reaching index 2 in a shape with two paragraphs.
  std::vector<model::Animation> animations = {animation("fade", 500), animation("fade", 500), animation("path-circle", 500),
                                              animation("shape", 500), animation("fade", 500), animation("fade", 500)};
  animations[1].direction = "from-left";
  animations[4].elementId = "slide1-99";
  animations[5].paragraphs = model::ParagraphRange{0, 2};
  const Saved saved = save_animations(animations);
  // Notes follow the order of the animations. An effect that cannot be expressed is noted by its
  // effect name, a target that cannot be resolved by its element id, even when just the paragraph
  // range is at fault.
  const std::vector<LoadNote> expected = {{"slide1", "animation", "fade"},
                                          {"slide1", "animation", "path-circle"},
                                          {"slide1", "animation", "shape"},
                                          {"slide1", "animation-target", "slide1-99"},
                                          {"slide1", "animation-target", "slide1-2"}};
  EXPECT_EQ(saved.outcome.unsaved, expected);
  EXPECT_EQ(testing::read_deck_of(saved.outcome.bytes).slides[0].animations.size(), 1u);
}

// An element replaced by another keeps its animations in the deck, but the
// saved slide has no shape of its id left to animate.
TEST(TimingWriter, AnAnimationOfAnElementNoLongerOnTheSlideIsReported) {
  const Saved saved = testing::save_with(two_shapes(), [&](model::Deck& deck) {
    model::Slide& slide = deck.slides[0];
    std::erase_if(slide.elements, [](const model::Element& e) { return model::element_id(e) == "slide1-2"; });
    // The first animation targets the element just removed and the second one that remains, so the
    // save must drop one and keep the other. A duration of 1 is the default of "appear" and
    // therefore adds no duration note.
    slide.animations = {animation("fade", 500), animation("appear", 1)};
    slide.animations[1].elementId = "slide1-3";
  });
  EXPECT_EQ(saved.outcome.unsaved, (std::vector<LoadNote>{{"slide1", "animation-target", "slide1-2"}}));
  const model::Deck back = testing::read_deck_of(saved.outcome.bytes);
  ASSERT_EQ(back.slides[0].animations.size(), 1u);
  EXPECT_EQ(back.slides[0].animations[0].elementId, "slide1-3");
}

TEST(TimingBehaviours, DurationsScaleFromTheMarkupDuration) {
  struct Case {
    std::string_view behaviours;
    uint32_t duration, markup_duration;
    std::string_view expected;
  };
  // Times scale by duration / markup duration. At 1000 of 2000, a length of 26 becomes 13 and a
  // start of 650 becomes 325. At 10 of 2000, the length 0.13 is raised to 1 and the start 3.25
  // becomes 3. A markup duration of 0 must not be divided by; "show" keeps its 1 ms at any
  // duration.
  const Case cases[] = {
      {R"(in "fade" [dur 0+2000] repl)", 1000, 2000, R"(dur="1000")"},
      {R"(in "fade" [dur 0+2000] repl)", 500, 2000, R"(dur="500")"},
      {"lin [dur 650+26, hold, at 650] repl ppt_y tav(0 ; 100000:1)", 1000, 2000,
       R"(dur="13" fill="hold"><p:stCondLst><p:cond delay="325"/>)"},
      {"lin [dur 650+26, hold, at 650] repl ppt_y tav(0 ; 100000:1)", 10, 2000,
       R"(dur="1" fill="hold"><p:stCondLst><p:cond delay="3"/>)"},
      {"hide at 499", 1000, 500, R"(<p:cond delay="998"/>)"},
      {"show", 700, 0, R"(dur="1" fill="hold"><p:stCondLst><p:cond delay="0"/>)"},
      {"show", 1, 0, R"(dur="1" fill="hold"><p:stCondLst><p:cond delay="0"/>)"},
      {"show", 0, 0, R"(dur="1" fill="hold"><p:stCondLst><p:cond delay="0"/>)"},
      {"show", 700, 500, R"(dur="1" fill="hold"><p:stCondLst><p:cond delay="0"/>)"},
  };
  for (const Case& c : cases) {
    int32_t counter = 7;
    const std::string out = expand_behaviours(c.behaviours, counter, 4, c.duration, c.markup_duration);
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.behaviours << "\n" << out;
    // Each notation here holds one behaviour, which takes the id 7 and leaves the counter at the
    // next free one. Callers depend on this to keep node ids unique across the tree.
    EXPECT_EQ(counter, 8) << c.behaviours;
  }
}

TEST(TimingBehaviours, NotationBecomesTimeNodeMarkup) {
  // The same counter runs through all the calls below, so the expected ids 5, 6 and 7 depend on
  // their order; inserting or moving a call changes them.
  int32_t counter = 5;
  // A `tav` entry without a time in front, like the first one here, is written without a `tm`
  // attribute, while `100000:` becomes `tm="100000"`. The word `hold` turns into the fill
  // attribute; the scale case below omits it and gets none.
  EXPECT_EQ(expand_behaviours("lin [dur 0+500, hold] repl ppt_x tav(#ppt_x ; 100000:#ppt_x)", counter, 9, 500, 500),
            R"(<p:anim calcmode="lin" valueType="num"><p:cBhvr additive="repl"><p:cTn id="5" dur="500" fill="hold">)"
            R"(</p:cTn><p:tgtEl><p:spTgt spid="9"></p:spTgt></p:tgtEl><p:attrNameLst><p:attrName>ppt_x</p:attrName>)"
            R"(</p:attrNameLst></p:cBhvr><p:tavLst><p:tav><p:val><p:strVal val="#ppt_x"/></p:val></p:tav>)"
            R"(<p:tav tm="100000"><p:val><p:strVal val="#ppt_x"/></p:val></p:tav></p:tavLst></p:anim>)");
  EXPECT_EQ(
      expand_behaviours(R"(animClr clrSpc="hsl" dir="cw" [dur 0+500, hold] fillcolor by hsl(0,0,-10))", counter, 9, 500, 500),
      R"(<p:animClr clrSpc="hsl" dir="cw"><p:cBhvr><p:cTn id="6" dur="500" fill="hold"></p:cTn><p:tgtEl>)"
      R"(<p:spTgt spid="9"></p:spTgt></p:tgtEl><p:attrNameLst><p:attrName>fillcolor</p:attrName></p:attrNameLst>)"
      R"(</p:cBhvr><p:by><p:hsl h="0" s="0" l="-10"/></p:by></p:animClr>)");
  const std::string scale = expand_behaviours("animScale [dur 0+500, autoRev] from(x=1 y=2) to(x=3 y=4)", counter, 9, 500, 500);
  EXPECT_NE(scale.find(R"(<p:cTn id="7" dur="500" autoRev="1">)"), std::string::npos);
  EXPECT_NE(scale.find(R"(</p:cBhvr><p:from x="1" y="2"/><p:to x="3" y="4"/></p:animScale>)"), std::string::npos);
  // The text in braces becomes the `fmla` attribute and what follows the closing brace is the
  // value. The formula contains parentheses of its own, so the list cannot simply end at the first
  // closing one.
  const std::string formula =
      expand_behaviours("lin [dur 0+500] repl ppt_y tav({fmla y-sin(pi*$)/3}0 ; 100000:{fmla y-sin(pi*$)/3}1)", counter,
                        9, 500, 500);
  EXPECT_NE(formula.find(R"(<p:tav tm="100000" fmla="y-sin(pi*$)/3"><p:val><p:strVal val="1"/>)"), std::string::npos);
}

TEST(TimingBehaviours, MotionPathsAreWrittenInPlainNumbers) {
  struct Case {
    double value;
    std::string_view text;
  };
  // Negative zero must lose its sign, and a value as small as 1e-7 must be written out in digits,
  // not in exponent form. Whole numbers carry no decimal point.
  for (const Case& c : {Case{0.0, "0"}, Case{-0.0, "0"}, Case{0.25, "0.25"}, Case{-0.5, "-0.5"}, Case{1e-7, "0.0000001"},
                        Case{3.0, "3"}, Case{0.1, "0.1"}}) {
    EXPECT_EQ(format_path_number(c.value), c.text) << c.value;
  }
  model::Animation a = animation("path-custom", 750);
  model::MotionPath motion;
  motion.commands = {model::PathMove{0, 0}, model::PathLine{0.25, -0.5}, model::PathClose{}};
  motion.accelerate = 0.5;
  motion.angle = 90;
  // The quote, `<` and `&` would break the attribute if copied as they are; the expected markup
  // has them escaped.
  motion.editMode = R"(re"<&lative)";
  a.motion = motion;
  int32_t counter = 4;
  const MotionMarkup out = write_motion_path(a, counter, 3);
  // Easing is returned apart from the element, as a fraction of 100000: 0.5 becomes 50000. The
  // comparison is exact, so it also proves that an unset deceleration writes no attribute. The
  // angle below is in 60000ths of a degree: 90 becomes 5400000.
  EXPECT_EQ(out.timing_attributes, R"( accel="50000")");
  EXPECT_NE(out.element.find(R"(path="M 0 0 L 0.25 -0.5 Z" pathEditMode="re&quot;&lt;&amp;lative" rAng="5400000">)"),
            std::string::npos);
  EXPECT_NE(out.element.find(R"(<p:cTn id="4" dur="750" fill="hold"/>)"), std::string::npos);
}

TEST(TimingBehaviours, ClassificationFollowsNameDirectionAndMotion) {
  struct Case {
    std::string_view effect;
    std::optional<std::string> direction;
    bool motion;
    EffectClassification::Kind kind;
    uint32_t subtype;
  };
  using K = EffectClassification::Kind;
  // A missing direction falls back to a default, as "fly-in" with subtype 4 shows, but a direction
  // the effect does not have makes it unwritable. Motion and a path name need each other: either
  // one alone is unwritable. Kinds other than Preset report subtype 0.
  const Case cases[] = {
      {"fly-in", std::nullopt, false, K::Preset, 4},   {"fly-in", "from-left", false, K::Preset, 8},
      {"fade", "from-left", false, K::Unwritable, 0},  {"path-circle", std::nullopt, false, K::Unwritable, 0},
      {"path-circle", std::nullopt, true, K::Path, 0}, {"fade", std::nullopt, true, K::Unwritable, 0},
      {"play", std::nullopt, false, K::MediaCommand, 0}, {"exit-spinner", std::nullopt, false, K::Unwritable, 0},
  };
  for (const Case& c : cases) {
    model::Animation a = animation(c.effect, 500);
    a.direction = c.direction;
    // An empty motion path is enough, since classification looks at whether one is present and not
    // at its commands.
    if (c.motion) a.motion = model::MotionPath{};
    const EffectClassification got = classify_animation_effect(a);
    EXPECT_EQ(got.kind, c.kind) << c.effect;
    EXPECT_EQ(got.preset_subtype, c.subtype) << c.effect;
  }
  const EffectClassification play = classify_animation_effect(animation("play", 500));
  EXPECT_EQ(play.command, "playFrom(0.0)");
  EXPECT_EQ(play.preset_id, 1u);
}

// Sets nothing but the kind, so every playback option keeps its default and a test turns on just
// those it is about.
model::MediaLink link(std::string kind) {
  model::MediaLink out;
  out.kind = std::move(kind);
  return out;
}

TEST(MediaNodes, NewNodesCarryThePlaybackSettings) {
  // A new node is created with the id 0, which is not final: the real one is put in by
  // `renumber_node_ids` when the position in the tree is known. A kind that is neither video nor
  // audio, such as "picture", yields no node.
  std::optional<MediaTimingEntry> video = new_media_node("video", 4);
  ASSERT_TRUE(video);
  EXPECT_EQ(video->markup,
            R"(<p:video><p:cMediaNode><p:cTn id="0" fill="hold" display="0"><p:stCondLst><p:cond delay="indefinite"/>)"
            R"(</p:stCondLst></p:cTn><p:tgtEl><p:spTgt spid="4"/></p:tgtEl></p:cMediaNode></p:video>)");
  int32_t counter = 8;
  // Renumbering returns new text and leaves the entry alone, which is why the markup checked
  // further down still has the id 0.
  EXPECT_NE(renumber_node_ids(*video, counter).find(R"(<p:cTn id="8")"), std::string::npos);
  EXPECT_FALSE(new_media_node("picture", 4));

  model::MediaLink all = link("video");
  all.volume = 50000;
  all.mute = true;
  all.fullScreen = true;
  all.loopPlay = true;
  all.rewind = true;
  all.showWhenStopped = false;
  apply_media_options(*video, all);
  // Looping becomes an indefinite `repeatCount` and rewinding turns the fill from `hold` to
  // `remove`. Since the check is on literal text, it fixes the order of the attributes too.
  EXPECT_TRUE(video->markup.starts_with(R"(<p:video fullScrn="1"><p:cMediaNode showWhenStopped="0" mute="1" vol="50000">)"
                                        R"(<p:cTn id="0" repeatCount="indefinite" fill="remove" display="0">)"))
      << video->markup;
  counter = 3;
  // Inserting attributes in front of the id shifts it within the text, so the recorded id position
  // has to move along. Renumbering after the options were applied would otherwise overwrite the
  // wrong characters.
  EXPECT_NE(renumber_node_ids(*video, counter).find(R"(<p:cTn id="3" repeatCount)"), std::string::npos);

  std::optional<MediaTimingEntry> audio = new_media_node("audio", 5);
  ASSERT_TRUE(audio);
  EXPECT_NE(audio->markup.find(R"(</p:stCondLst><p:endCondLst><p:cond evt="onStopAudio" delay="0">)"), std::string::npos);
}

TEST(MediaNodes, SettingsAlreadyOnAKeptNodeAreReplacedNotRepeated) {
  MediaTimingEntry kept;
  kept.markup =
      R"(<p:video fullScrn="1"><p:cMediaNode vol="80000" showWhenStopped="0"><p:cTn id="11" repeatCount="indefinite" )"
      R"(fill="remove" display="0"></p:cTn><p:tgtEl><p:spTgt spid="4"/></p:tgtEl></p:cMediaNode></p:video>)";
  const size_t id = kept.markup.find("11");
  // A half-open range covering the two digits of "11". The search hits the id because no earlier
  // attribute value contains that pair of digits.
  kept.id_positions = {{id, id + 2}};
  kept.kept = true;
  kept.shape_id = 4;

  model::MediaLink same = link("video");
  same.fullScreen = true;
  same.showWhenStopped = false;
  same.loopPlay = true;
  same.rewind = true;
  MediaTimingEntry again = kept;
  apply_media_options(again, same);
  for (std::string_view name : {"fullScrn=", "showWhenStopped=", "repeatCount="}) {
    const size_t first = again.markup.find(name);
    EXPECT_NE(first, std::string::npos) << name;
    EXPECT_EQ(again.markup.find(name, first + 1), std::string::npos) << name << " twice: " << again.markup;
  }
  // `same` states no volume, so the one on the kept node is removed rather than preserved: the
  // options describe the whole state, not a change to it. The removal also moves the id to the
  // left, which the renumbering below has to cope with.
  EXPECT_EQ(again.markup.find("vol="), std::string::npos);
  int32_t counter = 20;
  EXPECT_NE(renumber_node_ids(again, counter).find(R"(<p:cTn id="20")"), std::string::npos);

  MediaTimingEntry plain = kept;
  apply_media_options(plain, link("video"));
  // Default options clear every setting and return the fill to `hold`, while the id 11, the target
  // and the display attribute stay as they were.
  EXPECT_EQ(plain.markup,
            R"(<p:video><p:cMediaNode><p:cTn id="11" fill="hold" display="0"></p:cTn><p:tgtEl><p:spTgt spid="4"/>)"
            R"(</p:tgtEl></p:cMediaNode></p:video>)");
}

// A kept node whose timing states no fill (as LibreOffice writes it) gains one
// to loop and rewind by; with neither it stays as it was.
TEST(MediaNodes, AKeptNodeWithoutAFillLoopsAndRewinds) {
  MediaTimingEntry kept;
  kept.markup =
      R"(<p:video><p:cMediaNode><p:cTn><p:stCondLst><p:cond delay="indefinite"/></p:stCondLst></p:cTn>)"
      R"(<p:tgtEl><p:spTgt spid="36"/></p:tgtEl></p:cMediaNode></p:video>)";
  kept.kept = true;
  kept.shape_id = 36;
  struct Case {
    bool loop, rewind;
    std::string_view timing;
  };
  // Looping alone states `hold`, and rewinding decides for `remove` whether or not the node loops.
  // The last case shows that a fill is not added when there is nothing to express with it.
  const Case cases[] = {{false, true, R"(<p:cTn fill="remove">)"},
                        {true, false, R"(<p:cTn repeatCount="indefinite" fill="hold">)"},
                        {true, true, R"(<p:cTn repeatCount="indefinite" fill="remove">)"},
                        {false, false, "<p:cTn>"}};
  for (const Case& c : cases) {
    model::MediaLink options = link("video");
    options.loopPlay = c.loop;
    options.rewind = c.rewind;
    // Works on a copy, so that the attributes added for one case are not already present in the
    // next.
    MediaTimingEntry node = kept;
    apply_media_options(node, options);
    EXPECT_NE(node.markup.find(c.timing), std::string::npos) << node.markup;
  }
}

}  // namespace
}  // namespace slides::pptx
