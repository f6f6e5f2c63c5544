/*
 * Checks how a slide's timing markup becomes animations, motion paths and media settings, and
 * which notes are left for what could not be carried over. Small builders join XML strings: effect
 * nodes go into a main sequence, the sequence into a slide document, and the animations and notes
 * come back together. Shape ids tie the two sides: spid 2 in the markup stands for the element
 * slide1-2, so a test's markup and its element list have to agree. Media settings take two steps,
 * first read from the markup and then applied to the elements.
 */
#include "pptx/read/timing.h"

#include <gtest/gtest.h>

#include "pptx/read/animations.h"
#include "pptx/read/motion.h"
#include "shape_markup.h"

namespace slides::pptx {
namespace {

using testing::document;

// Paragraph targets are checked against this text, one paragraph to a line, so three lines give
// the indices 0 to 2. A group has no element of its own here: it exists through the groupId its
// members carry.
model::Element timed_shape(std::string id, std::string text = "", std::optional<std::string> group = std::nullopt) {
  model::ShapeElement s;
  s.id = std::move(id);
  s.text = std::move(text);
  s.groupId = std::move(group);
  return s;
}

// The media link is empty but present. The media tests compare settings through it, and without it
// there would be nothing to dereference.
model::Element movie(std::string id) {
  model::PictureElement p;
  p.id = std::move(id);
  p.media = model::MediaLink{};
  return p;
}

// One effect node: class, id, subtype, node type, target markup and inner timing.
std::string effect(std::string cls, std::string id, std::string subtype, std::string target = R"(<p:spTgt spid="2"/>)",
                   std::string node_type = "clickEffect", std::string inner = R"(dur="500")") {
  // The inner text lands in an open tag that the next literal ends with a slash, so it must leave
  // a tag unfinished. Plain attributes give one behaviour timing; text that closes the tag and
  // opens a second p:cTn gives two.
  return R"(<p:par><p:cTn presetClass=")" + cls + R"(" presetID=")" + id + R"(" presetSubtype=")" + subtype +
         R"(" nodeType=")" + node_type + R"("><p:childTnLst><p:set><p:cBhvr><p:cTn )" + inner +
         R"(/><p:tgtEl>)" + target + R"(</p:tgtEl></p:cBhvr></p:set></p:childTnLst></p:cTn></p:par>)";
}

// The argument may be several effect nodes joined together, or nodes wrapped in further p:par
// levels; it is placed as it stands in the child list of the main sequence.
std::string main_seq(std::string effects) {
  return R"(<p:timing><p:tnLst><p:par><p:cTn nodeType="tmRoot"><p:childTnLst><p:seq><p:cTn nodeType="mainSeq"><p:childTnLst>)" +
         effects + "</p:childTnLst></p:cTn></p:seq></p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>";
}

// The reader returns the animations but reports through an out parameter; holding both lets a test
// check that a dropped effect also left its note.
struct TimingRead {
  std::vector<model::Animation> animations;
  LoadNotes notes;
};

// The default element answers the default target of an effect node: spid 2 on slide1 is slide1-2.
// An effect whose target has no element is skipped, so a test that passes its own list must
// include the shapes it names.
TimingRead timing_of(const std::string& timing, const std::vector<model::Element>& elements = {timed_shape("slide1-2", "a\nb\nc")}) {
  // The document stays in a named local so that the parsed tree outlives the read of its root.
  auto m = document("p:sld", timing);
  TimingRead r;
  r.animations = read_timing(m.root(), "slide1", elements, r.notes);
  return r;
}

TEST(Timing, PresetsDirectionsAndSubtypeNotes) {
  struct Case {
    std::string cls, id, subtype, effect;
    std::optional<std::string> direction;
    bool note;
  };
  // On an entrance fly-in, subtype 4 leaves the direction empty, 8 gives from-left, and 5 is not
  // carried over, so the effect is kept with a note. What a subtype gives depends on class and
  // preset: 32 is "out" on an entrance zoom but no direction on an exit zoom, and 4, quiet on the
  // entrance, is noted on the exit.
  const Case cases[] = {
      {"entr", "2", "4", "fly-in", std::nullopt, false},   {"entr", "2", "8", "fly-in", "from-left", false},
      {"entr", "2", "5", "fly-in", std::nullopt, true},    {"entr", "23", "32", "zoom", "out", false},
      {"exit", "23", "32", "exit-zoom", std::nullopt, false}, {"exit", "2", "4", "exit-fly-out", std::nullopt, true},
  };
  for (const Case& c : cases) {
    TimingRead r = timing_of(main_seq(effect(c.cls, c.id, c.subtype)));
    ASSERT_EQ(r.animations.size(), 1u) << c.effect;
    EXPECT_EQ(r.animations[0].effect, c.effect);
    EXPECT_EQ(r.animations[0].direction, c.direction) << c.effect;
    // The zero counts matter as well: a subtype that is fully understood must not raise a note.
    EXPECT_EQ(r.notes.approximated.size(), c.note ? 1u : 0u) << c.effect;
    if (c.note) {
      EXPECT_EQ(r.notes.approximated[0], (LoadNote{"slide1", "animation-subtype", c.effect}));
    }
  }
}

TEST(Timing, UnknownPresetsAreDroppedWithTheirClassAndId) {
  // The first three nodes fail in different ways: an id unknown in its class, an unknown class,
  // and an empty id, which appears as 0 in the note.
  TimingRead r = timing_of(main_seq(effect("emph", "99", "0") + effect("verb", "3", "0") + effect("entr", "", "0") +
                         effect("entr", "1", "0")));
  ASSERT_EQ(r.animations.size(), 1u);
  // Numbers go to the effects that are kept, so the fourth node in the markup becomes anim1.
  EXPECT_EQ(r.animations[0].id, "slide1-anim1");
  EXPECT_EQ(r.notes.skipped, (std::vector<LoadNote>{{"slide1", "animation", "emph:99"},
                                                    {"slide1", "animation", "verb:3"},
                                                    {"slide1", "animation", "entr:0"}}));
}

TEST(Timing, TargetsShapesGroupsAndParagraphs) {
  std::vector<model::Element> elements = {timed_shape("slide1-2", "a\nb\nc"), timed_shape("slide1-7", "x", "slide1-g5"),
                                          movie("slide1-9")};
  auto one = [&](std::string target, std::string cls = "entr", std::string id = "1") {
    return timing_of(main_seq(effect(cls, id, "0", target)), elements);
  };
  // Paragraph bounds count from zero and include the end: 1 to 2 names the last two of three
  // paragraphs.
  TimingRead range = one(R"(<p:spTgt spid="2"><p:txEl><p:pRg st="1" end="2"/></p:txEl></p:spTgt>)");
  ASSERT_EQ(range.animations.size(), 1u);
  EXPECT_EQ(range.animations[0].elementId, "slide1-2");
  EXPECT_EQ(range.animations[0].paragraphs, (model::ParagraphRange{1, 2}));

  // No element is called slide1-5, but slide1-7 belongs to slide1-g5, so spid 5 resolves to the
  // group.
  TimingRead group = one(R"(<p:spTgt spid="5"/>)");
  ASSERT_EQ(group.animations.size(), 1u);
  EXPECT_EQ(group.animations[0].elementId, "slide1-g5");

  // Each target fails for its own reason: an end past the last index 2, a range running backwards,
  // a character range, paragraphs of a group, an id with no element, a missing id, and something
  // other than a shape target.
  for (std::string bad : {std::string(R"(<p:spTgt spid="2"><p:txEl><p:pRg st="1" end="3"/></p:txEl></p:spTgt>)"),
                          std::string(R"(<p:spTgt spid="2"><p:txEl><p:pRg st="2" end="1"/></p:txEl></p:spTgt>)"),
                          std::string(R"(<p:spTgt spid="2"><p:txEl><p:charRg st="0" end="1"/></p:txEl></p:spTgt>)"),
                          std::string(R"(<p:spTgt spid="5"><p:txEl><p:pRg st="0" end="0"/></p:txEl></p:spTgt>)"),
                          std::string(R"(<p:spTgt spid="44"/>)"), std::string(R"(<p:spTgt/>)"),
                          std::string(R"(<p:bldSub/>)")}) {
    TimingRead r = one(bad);
    EXPECT_TRUE(r.animations.empty()) << bad;
    // The note names the effect, not its class and id, because the preset was recognised and the
    // target alone failed.
    EXPECT_EQ(r.notes.skipped, (std::vector<LoadNote>{{"slide1", "animation-target", "appear"}})) << bad;
  }
}

TEST(Timing, TriggersAndDurations) {
  // The first and third nodes put two timings into one behaviour. In the third, a delay of 10
  // pushes 4294967295 past what 32 bits hold, while the indefinite timing beside it adds no end
  // time.
  TimingRead r = timing_of(main_seq(
      effect("entr", "1", "0", R"(<p:spTgt spid="2"/>)", "afterEffect",
             R"(dur="500"><p:stCondLst><p:cond delay="250"/></p:stCondLst></p:cTn><p:cTn dur="1")") +
      effect("entr", "1", "0", R"(<p:spTgt spid="2"/>)", "withEffect", R"(dur="1")") +
      effect("entr", "1", "0", R"(<p:spTgt spid="2"/>)", "afterGroup",
             R"(dur="4294967295"><p:stCondLst><p:cond delay="10"/></p:stCondLst></p:cTn><p:cTn dur="indefinite")") +
      effect("entr", "1", "0", R"(<p:spTgt spid="2"/>)", "withEffect", R"(dur="indefinite")")));
  ASSERT_EQ(r.animations.size(), 4u);
  EXPECT_EQ(r.animations[0].trigger, "after-previous");
  // A timing ends at its delay plus its duration, and the latest end counts: 250 + 500 = 750,
  // against 1 for the second timing.
  EXPECT_EQ(r.animations[0].duration, 750u);
  // Instant behaviours alone (an appear) last 1 ms, as animation_add gives an appear.
  EXPECT_EQ(r.animations[1].trigger, "with-previous");
  EXPECT_EQ(r.animations[1].duration, 1u);
  // A node type that is neither the after nor the with effect form, such as afterGroup, reads as a
  // click.
  EXPECT_EQ(r.animations[2].trigger, "on-click");
  // The end time saturates instead of wrapping round.
  EXPECT_EQ(r.animations[2].duration, 4294967295u);
  // No timed behaviour at all: the default half second.
  EXPECT_EQ(r.animations[3].duration, 500u);
}

TEST(Timing, MediaCommands) {
  std::vector<model::Element> elements = {timed_shape("slide1-2", "t"), movie("slide1-9")};
  // By default the command acts on the movie; passing 2 aims it at a plain shape instead.
  auto call = [&](std::string cmd, std::string spid = "9") {
    return timing_of(main_seq(R"(<p:par><p:cTn presetClass="mediacall" presetID="1" nodeType="clickEffect"><p:childTnLst><p:cmd type="call" cmd=")" +
                         cmd + R"("><p:cBhvr><p:cTn dur="3000"/><p:tgtEl><p:spTgt spid=")" + spid +
                         R"("/></p:tgtEl></p:cBhvr></p:cmd></p:childTnLst></p:cTn></p:par>)"),
                elements);
  };
  TimingRead play = call("playFrom(3.5)");
  ASSERT_EQ(play.animations.size(), 1u);
  EXPECT_EQ(play.animations[0].effect, "play");
  EXPECT_EQ(play.animations[0].duration, 3000u);
  // A start offset of 3.5 is reported as an approximation. An offset of 0.0, or none, loses
  // nothing and stays quiet.
  EXPECT_EQ(play.notes.approximated, (std::vector<LoadNote>{{"slide1", "animation-media-command", "play"}}));
  for (std::string quiet : {"playFrom(0.0)", "play"}) EXPECT_TRUE(call(quiet).notes.approximated.empty());
  EXPECT_EQ(call("togglePause").animations[0].effect, "pause");
  // The command picks the effect, so an unknown one is skipped by class and id like an unknown
  // preset. Below, stop is a known effect, but its target is a shape without media, so the target
  // is what gets noted.
  EXPECT_EQ(call("seek").notes.skipped, (std::vector<LoadNote>{{"slide1", "animation", "mediacall:1"}}));
  EXPECT_EQ(call("stop", "2").notes.skipped, (std::vector<LoadNote>{{"slide1", "animation-target", "stop"}}));
}

TEST(Timing, InteractiveSequencesAndNumbering) {
  // The spid given here is the shape whose event starts the sequence; the spin inside still acts
  // on shape 2.
  auto interactive = [](std::string evt, std::string spid) {
    return R"(<p:seq><p:cTn nodeType="interactiveSeq"><p:stCondLst><p:cond evt=")" + evt +
           R"("><p:tgtEl><p:spTgt spid=")" + spid + R"("/></p:tgtEl></p:cond></p:stCondLst><p:childTnLst>)" +
           effect("emph", "8", "0") + "</p:childTnLst></p:cTn></p:seq>";
  };
  // The member slide1-7 makes spid 5 a group, so the last sequence tests a group as trigger and
  // not an unknown id.
  std::vector<model::Element> elements = {timed_shape("slide1-2", "t"), timed_shape("slide1-3"), timed_shape("slide1-7", "", "slide1-g5")};
  std::string timing;
  // A second timing element is never read; interactive sequences sit in the first.
  timing = R"(<p:timing><p:tnLst><p:par><p:cTn nodeType="tmRoot"><p:childTnLst><p:seq><p:cTn nodeType="mainSeq"><p:childTnLst>)" +
           effect("entr", "1", "0") + effect("entr", "10", "0") + R"(</p:childTnLst></p:cTn></p:seq>)" +
           R"(<p:seq><p:cTn nodeType="mainSeq"><p:childTnLst>)" + effect("entr", "1", "0") +
           R"(</p:childTnLst></p:cTn></p:seq>)" + interactive("onClick", "3") + interactive("onBegin", "3") +
           interactive("onClick", "5") + "</p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>";
  TimingRead r = timing_of(timing, elements);
  // Six effect nodes give three animations: two from the first main sequence and the spin started
  // by a click on shape 3. The second main sequence adds neither an animation nor a skipped note.
  ASSERT_EQ(r.animations.size(), 3u);
  EXPECT_EQ(r.animations[0].id, "slide1-anim1");
  EXPECT_EQ(r.animations[1].id, "slide1-anim2");
  EXPECT_EQ(r.animations[1].effect, "fade");
  // Numbering runs on from the main sequence into the interactive ones.
  EXPECT_EQ(r.animations[2].id, "slide1-anim3");
  EXPECT_EQ(r.animations[2].effect, "spin");
  EXPECT_EQ(r.animations[2].triggeredBy, "slide1-3");
  EXPECT_EQ(r.animations[0].triggeredBy, std::nullopt);
  // One note is for the onBegin event, the other for the click on group 5: a group can be the
  // target of an effect, but not the trigger of a sequence.
  EXPECT_EQ(r.notes.skipped, (std::vector<LoadNote>{{"slide1", "animation", "interactiveSeq"},
                                                    {"slide1", "animation", "interactiveSeq"}}));
  EXPECT_TRUE(timing_of("").animations.empty());
}

TEST(Timing, DeeplyNestedTreesReadWithoutRecursion) {
  std::string open, close;
  // Two elements a round put 400 levels between the main sequence and the effect, which must still
  // be found.
  for (int i = 0; i < 200; ++i) {
    open += "<p:par><p:cTn>";
    close = "</p:cTn></p:par>" + close;
  }
  TimingRead r = timing_of(main_seq(open + effect("entr", "1", "0") + close));
  EXPECT_EQ(r.animations.size(), 1u);
}

// Lower-case commands are relative to the current point, while the parsed commands hold absolute
// coordinates. A path that breaks the grammar anywhere gives no result at all, not the part read
// so far.
TEST(MotionPaths, Parsing) {
  using model::PathClose, model::PathCurve, model::PathLine, model::PathMove;
  using Commands = std::vector<model::PathCommand>;
  EXPECT_EQ(parse_motion_path("M 0 0 L 0.25 0 E"), (Commands{PathMove{0, 0}, PathLine{0.25, 0}}));
  // Number pairs that follow a move are lines. From (0.5, 0.5), adding (0.25, 0) gives (0.75,
  // 0.5), and adding (0, 0.25) to that gives (0.75, 0.75).
  EXPECT_EQ(parse_motion_path("m 0.5 0.5 0.25 0 0 0.25 z"),
            (Commands{PathMove{0.5, 0.5}, PathLine{0.75, 0.5}, PathLine{0.75, 0.75}, PathClose{}}));
  // All three points of a relative curve are measured from the point before it, here (1, 1), and
  // not from one another: the end is (1 + 0.3, 1 + 0.1).
  EXPECT_EQ(parse_motion_path("M 1 1 c 0.1 0 0.2 0.1 0.3 0.1"), (Commands{PathMove{1, 1}, PathCurve{1.1, 1, 1.2, 1.1, 1.3, 1.1}}));
  // An e with no digits after it is the end command, not an exponent; in 1e1 and 2E-1 below it is
  // an exponent.
  EXPECT_EQ(parse_motion_path("M 0 0 L 1 1e"), (Commands{PathMove{0, 0}, PathLine{1, 1}}));
  EXPECT_EQ(parse_motion_path("M 0,0 L +1,-.5"), (Commands{PathMove{0, 0}, PathLine{1, -0.5}}));
  // A no-break space separates tokens like an ordinary one.
  EXPECT_EQ(parse_motion_path("M\u00a00 0 l 1e1 2E-1 Z"), (Commands{PathMove{0, 0}, PathLine{10, 0.2}, PathClose{}}));
  // The failures include a path not opened by a move, numbers after a close, an unknown command,
  // an incomplete pair, a path with no commands, malformed numbers, a stray character, and eight
  // numbers where curves take six at a time.
  for (std::string_view bad : {"L 0 0", "M 0 0 Z 1 1", "M 0 0 Q 1 1", "M 0 0 L 1", "", "E", "M 0 0 L 1.2.3 0",
                               "M . 0", "M 0 0 L 1 # 1", "M 0 0 c 1 2 3 4 5 6 7 8"}) {
    EXPECT_EQ(parse_motion_path(bad), std::nullopt) << bad;
  }
}

TEST(MotionPaths, EffectsWithPaths) {
  // The extra attributes go on the effect's own p:cTn, which is where acceleration is read from,
  // while the duration of 2000 sits on the behaviour inside.
  auto path = [](std::string id, std::string motion_attrs, std::string ctn_attrs = "") {
    return R"(<p:par><p:cTn presetClass="path" presetID=")" + id + R"(" nodeType="clickEffect" )" + ctn_attrs +
           R"(><p:childTnLst><p:animMotion )" + motion_attrs +
           R"(><p:cBhvr><p:cTn dur="2000"/><p:tgtEl><p:spTgt spid="2"/></p:tgtEl></p:cBhvr><p:rCtr x="50000" y="-25000"/></p:animMotion></p:childTnLst></p:cTn></p:par>)";
  };
  TimingRead circle = timing_of(main_seq(path("1", R"(path="M 0 0 L 1 0 E" origin="layout" rAng="5400000" pathEditMode="relative")",
                                   R"(accel="50000")")));
  ASSERT_EQ(circle.animations.size(), 1u);
  const model::Animation& a = circle.animations[0];
  EXPECT_EQ(a.effect, "path-circle");
  EXPECT_EQ(a.duration, 2000u);
  ASSERT_TRUE(a.motion);
  // Angles are in 60000ths of a degree and shares in 100000ths: 5400000 / 60000 = 90, 50000 /
  // 100000 = 0.5, and -25000 / 100000 = -0.25 for the centre.
  EXPECT_EQ(a.motion->angle, 90.0);
  EXPECT_EQ(a.motion->accelerate, 0.5);
  EXPECT_EQ(a.motion->editMode, "relative");
  EXPECT_EQ(a.motion->center, (model::SlideShare{0.5, -0.25}));
  EXPECT_TRUE(circle.notes.approximated.empty());

  TimingRead custom = timing_of(main_seq(path("65", R"(path="M 0 0 L 1 0" origin="parent")")));
  ASSERT_EQ(custom.animations.size(), 1u);
  EXPECT_EQ(custom.animations[0].effect, "path-custom");
  // Preset 65 becomes a custom path with a note, where an unknown preset of another class is
  // dropped, since the path itself still describes the motion. The parent origin is noted
  // separately, under the effect's name.
  EXPECT_EQ(custom.notes.approximated, (std::vector<LoadNote>{{"slide1", "animation-path-preset", "path:65"},
                                                              {"slide1", "animation-path-origin", "path-custom"}}));
  TimingRead broken = timing_of(main_seq(path("4", R"(path="L 0 0")")));
  EXPECT_TRUE(broken.animations.empty());
  // Without a readable path there is no motion to keep, so even a path effect is skipped.
  EXPECT_EQ(broken.notes.skipped, (std::vector<LoadNote>{{"slide1", "animation", "path:4"}}));
}

TEST(MediaTiming, ReadAndApplied) {
  auto m = document("p:sld", R"(<p:timing><p:tnLst><p:par><p:cTn><p:childTnLst>)"
                             R"(<p:video fullScrn="1"><p:cMediaNode vol="80000" mute="true" showWhenStopped="0"><p:cTn repeatCount="indefinite" fill="remove"/><p:tgtEl><p:spTgt spid="+09"/></p:tgtEl></p:cMediaNode></p:video>)"
                             R"(<p:audio><p:cMediaNode showWhenStopped="1"><p:cTn/><p:tgtEl><p:spTgt spid="2"/></p:tgtEl></p:cMediaNode></p:audio>)"
                             R"(<p:video fullScrn="0"><p:cMediaNode><p:tgtEl><p:spTgt spid="x"/></p:tgtEl></p:cMediaNode></p:video>)"
                             R"(</p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>)");
  std::vector<MediaTiming> timings = read_media_timing(m.root());
  // The third node's id is not a number, so it is left out; "+09" parses as 9.
  ASSERT_EQ(timings.size(), 2u);
  // Looping comes from the indefinite repeat count and rewinding from the fill value "remove"; the
  // single false is showWhenStopped.
  EXPECT_EQ(timings[0], (MediaTiming{9, 80000u, true, false, true, true, true}));
  // The explicit showWhenStopped="1" reads as unset, just like the attributes that are absent.
  EXPECT_EQ(timings[1], (MediaTiming{2, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));

  std::vector<model::Element> elements = {movie("slide1-9"), timed_shape("slide1-2")};
  std::vector<model::Element> before = elements;
  apply_media_timing(timings, "slide1", elements);
  const auto& link = *std::get<model::PictureElement>(elements[0]).media;
  EXPECT_EQ(link.volume, 80000u);
  EXPECT_EQ(link.fullScreen, true);
  EXPECT_EQ(link.showWhenStopped, false);
  EXPECT_EQ(link.loopPlay, true);
  EXPECT_EQ(link.mute, true);
  EXPECT_EQ(link.rewind, true);
  // The second timing names a shape, which has no media to set and must come through unchanged.
  EXPECT_EQ(elements[1], before[1]);
}

// Where several elements share an id, a media node's settings go to the first
// of them, and only when it is a movie: a later movie of the same id is left
// as it is. Two nodes for one movie apply in document order, the last winning.
TEST(MediaTiming, TheFirstElementOfAnIdTakesTheSettings) {
  auto node = [](std::string_view vol, std::string_view spid) {
    return "<p:video><p:cMediaNode vol=\"" + std::string(vol) + "\"><p:cTn/><p:tgtEl><p:spTgt spid=\"" +
           std::string(spid) + "\"/></p:tgtEl></p:cMediaNode></p:video>";
  };
  auto m = document("p:sld", "<p:timing><p:tnLst><p:par><p:cTn><p:childTnLst>" + node("10", "3") + node("20", "3") +
                                 node("30", "4") + "</p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>");
  const std::vector<MediaTiming> timings = read_media_timing(m.root());
  ASSERT_EQ(timings.size(), 3u);
  std::vector<model::Element> elements = {movie("slide1-3"), movie("slide1-3"), timed_shape("slide1-4"), movie("slide1-4")};
  const std::vector<model::Element> before = elements;
  apply_media_timing(timings, "slide1", elements);
  // Volumes 10 and 20 both go to the first slide1-3, so 20 remains. The 30 meets the shape
  // slide1-4 first and stops there, so the movie behind it keeps its old state.
  EXPECT_EQ(std::get<model::PictureElement>(elements[0]).media->volume, 20u);
  EXPECT_EQ(elements[1], before[1]);
  EXPECT_EQ(elements[2], before[2]);
  EXPECT_EQ(elements[3], before[3]);
}

}  // namespace
}  // namespace slides::pptx
