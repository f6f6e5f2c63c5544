// The deck-level records: their keys in declaration order, what is left out,
// and defaults that are not the type's zero.
#include <gtest/gtest.h>

#include "base/json/parse.h"
#include "base/json/write.h"
#include "model/animation.h"
#include "model/deck.h"
#include "model/deck_json.h"
#include "model/json_read.h"
#include "model/json_write.h"
#include "model/slide.h"
#include "model/theme.h"

namespace slides::model {
namespace {

// Walks the field description of T, so no instance is needed and the result shows the described
// order, including fields that the writer would leave out of a given record.
template <class T>
std::vector<std::string> keys_of() {
  std::vector<std::string> out;
  for_each_field(description<T>(), [&](const auto& f) { out.emplace_back(f.key); });
  return out;
}

using Keys = std::vector<std::string>;

// The order is part of the format, not just style: a record may also be read from a JSON array,
// where the position decides which field a value goes to. Moving or inserting a field therefore
// changes how existing arrays are read, and a new field also changes the element counts in the
// refusal messages tested below. Written objects do not follow this order; their keys come out in
// byte order.
TEST(ModelDeckRecords, KeyListsInDeclarationOrder) {
  EXPECT_EQ(keys_of<PageSize>(), (Keys{"width", "height"}));
  EXPECT_EQ(keys_of<Section>(), (Keys{"id", "name", "slideIds"}));
  EXPECT_EQ(keys_of<CustomShow>(), (Keys{"id", "name", "slideIds"}));
  EXPECT_EQ(keys_of<ShowRange>(), (Keys{"from", "to"}));
  EXPECT_EQ(keys_of<ShowSettings>(), (Keys{"useTimings", "loop", "showNarration", "showAnimation",
                                           "showMediaControls", "range", "customShow"}));
  EXPECT_EQ(keys_of<FooterDate>(), (Keys{"text", "field"}));
  EXPECT_EQ(keys_of<NotesHeaderFooter>(), (Keys{"header", "footer", "date", "pageNumber"}));
  EXPECT_EQ(keys_of<ColorMapping>(), (Keys{"bg1", "tx1", "bg2", "tx2"}));
  EXPECT_EQ(keys_of<Transition>(), (Keys{"kind", "option", "duration", "sound", "soundLoop", "advanceOnClick",
                                         "advanceAfter", "spokes"}));
  EXPECT_EQ(keys_of<ParagraphRange>(), (Keys{"start", "end"}));
  EXPECT_EQ(keys_of<SlideShare>(), (Keys{"x", "y"}));
  EXPECT_EQ(keys_of<CommentReply>(), (Keys{"id", "author", "created", "text"}));
  EXPECT_EQ(keys_of<ThemeColors>(), (Keys{"dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4",
                                          "accent5", "accent6", "hlink", "folHlink"}));
  EXPECT_EQ(keys_of<ScriptFont>(), (Keys{"script", "typeface"}));
  EXPECT_EQ(keys_of<ScriptFonts>(), (Keys{"eastAsian", "complex", "scripts"}));
  EXPECT_EQ(keys_of<ThemeFonts>(), (Keys{"major", "minor", "majorScripts", "minorScripts"}));
  EXPECT_EQ(keys_of<Deck>(), (Keys{"id", "title", "pageSize", "firstSlideNumber", "notesSize", "slides", "theme",
                                   "masterThemes", "masters", "layouts", "show", "notesHeaderFooter", "notesMaster",
                                   "handoutMaster", "sections", "customShows", "tableStyles", "readOnlyRecommended",
                                   "rev"}));
  // colorMap comes first in Slide, Layout and Master, which is why the array forms of a master or
  // layout below begin with null before the id.
  EXPECT_EQ(keys_of<Slide>(), (Keys{"colorMap", "id", "layoutId", "elements", "notes", "hidden", "transition",
                                    "background", "backgroundGradient", "backgroundAlpha", "backgroundPicture",
                                    "animations", "comments", "hidesMasterShapes"}));
  EXPECT_EQ(keys_of<Layout>(), (Keys{"colorMap", "id", "name", "masterId", "layoutType", "placeholders", "background",
                                     "backgroundGradient", "backgroundPicture", "elements", "hidesMasterShapes"}));
  EXPECT_EQ(keys_of<Master>(), (Keys{"colorMap", "id", "name", "themeId", "background", "backgroundGradient",
                                     "backgroundPicture", "backgroundStyle", "placeholders", "textStyles", "elements",
                                     "preserve"}));
  EXPECT_EQ(keys_of<Placeholder>(), (Keys{"idx", "kind", "transform", "fontSize", "align", "anchor", "levels"}));
  EXPECT_EQ(keys_of<MasterTextStyles>(), (Keys{"title", "body", "other"}));
  EXPECT_EQ(keys_of<LevelStyle>(),
            (Keys{"level", "bullet", "marginLeft", "indent", "align", "lineSpacing", "spaceBefore", "spaceAfter",
                  "bulletColor", "bulletSize", "tabs", "size", "font", "color", "bold", "italic", "caps"}));
  EXPECT_EQ(keys_of<Theme>(),
            (Keys{"id", "name", "colors", "fonts", "colorsId", "fontsId", "variant", "formats"}));
  EXPECT_EQ(keys_of<ThemeFormats>(), (Keys{"fills", "lines", "effects"}));
  // The list has no "kind": that key is the tag of the enclosing ThemeFillStyle and is added when
  // the variant is written, as the fill cases further down show.
  EXPECT_EQ(keys_of<ThemeFillGradient>(), (Keys{"angle", "scaled", "path", "stops"}));
  EXPECT_EQ(keys_of<ThemeFillSolid>(), (Keys{"color"}));
  EXPECT_EQ(keys_of<ThemeStop>(), (Keys{"position", "color"}));
  EXPECT_EQ(keys_of<ThemeLineStyle>(), (Keys{"width", "dash", "color"}));
  EXPECT_EQ(keys_of<ThemeEffectStyle>(), (Keys{"shadow", "glow", "softEdges", "reflection"}));
  EXPECT_EQ(keys_of<ThemeShadow>(), (Keys{"kind", "blur", "distance", "direction", "color"}));
  EXPECT_EQ(keys_of<ThemeGlow>(), (Keys{"radius", "color"}));
  EXPECT_EQ(keys_of<Animation>(), (Keys{"id", "elementId", "effect", "trigger", "duration", "direction",
                                        "paragraphs", "motion", "triggeredBy"}));
  EXPECT_EQ(keys_of<MotionPath>(),
            (Keys{"commands", "editMode", "angle", "pointTypes", "center", "accelerate", "decelerate"}));
  EXPECT_EQ(keys_of<Comment>(),
            (Keys{"id", "author", "created", "text", "elementId", "position", "resolved", "replies"}));
  EXPECT_EQ(keys_of<NotesMaster>(), (Keys{"placeholders"}));
  EXPECT_EQ(keys_of<NotesPlaceholder>(), (Keys{"kind", "transform"}));
}

// A deck as deck_new makes it: one master, one layout, one slide.
Deck small_deck() {
  // The ids link the records: the slide names layout "title", the layout names "master1", and the
  // master names theme "office", which is the deck's own theme. Change one of them together with
  // its partner. The revision of 7 makes the written value differ from a zero default.
  Deck d;
  d.id = "deck1";
  d.title = "Presentation1";
  d.pageSize = {12192000, 6858000};
  d.theme.id = "office";
  d.theme.name = "Office Theme";
  Master m;
  m.id = "master1";
  m.name = "Office Theme";
  m.themeId = "office";
  d.masters.push_back(m);
  Layout l;
  l.id = "title";
  l.name = "Title Slide";
  l.masterId = "master1";
  d.layouts.push_back(l);
  Slide s;
  s.id = "slide1";
  s.layoutId = "title";
  d.slides.push_back(s);
  d.rev = 7;
  return d;
}

// Returns the keys in the order in which the object yields them, so comparing the list checks both
// which keys exist and how they are sorted. The value must be an object.
std::vector<std::string> value_keys(const json::Value& v) {
  std::vector<std::string> out;
  for (const auto& [k, _] : v.as_object()) out.push_back(k);
  return out;
}

TEST(ModelDeckRecords, WhatTheWriterLeavesOut) {
  Deck d = small_deck();
  json::Value v = serialize_deck(d);
  // Eight of the deck's nineteen keys remain. Lists such as sections and masterThemes are dropped
  // when empty, and so are unset values such as notesSize and show.
  EXPECT_EQ(value_keys(v), (Keys{"id", "layouts", "masters", "pageSize", "rev", "slides", "theme", "title"}));
  EXPECT_EQ(json::to_compact(*v.get("rev")), "7");

  // A slide always has elements, notes and hidden; never an absent flag.
  const json::Value& slide = v.get("slides")->as_array()[0];
  EXPECT_EQ(value_keys(slide), (Keys{"elements", "hidden", "id", "layoutId", "notes", "transition"}));
  // A layout without elements has no "elements"; a master an empty "background".
  EXPECT_EQ(value_keys(v.get("layouts")->as_array()[0]), (Keys{"id", "masterId", "name", "placeholders"}));
  const json::Value& master = v.get("masters")->as_array()[0];
  // Within one record the rule differs by field: the empty background and placeholders are
  // written, while the empty text styles, the missing gradient and the unset preserve flag are
  // not.
  EXPECT_EQ(value_keys(master), (Keys{"background", "id", "name", "placeholders", "themeId"}));
  EXPECT_EQ(json::to_compact(*master.get("background")), R"("")");

  // A flag set to false is not the same as an unset one: the key was missing from the first output
  // and now appears as false.
  d.readOnlyRecommended = false;
  // A default LevelStyle writes nothing but its level, and the empty title and body lists beside
  // it are left out.
  d.masters[0].textStyles.other.push_back(LevelStyle{});
  d.slides[0].hidesMasterShapes = true;
  // The writer passes a negative alpha through as it is; it neither clamps nor drops it.
  d.slides[0].backgroundAlpha = -5;
  d.notesSize = PageSize{6858000, 9144000};
  v = serialize_deck(d);
  EXPECT_EQ(json::to_compact(*v.get("readOnlyRecommended")), "false");
  EXPECT_EQ(json::to_compact(*v.get("masters")->as_array()[0].get("textStyles")), R"({"other":[{"level":0}]})");
  EXPECT_EQ(json::to_compact(*v.get("slides")->as_array()[0].get("backgroundAlpha")), "-5");
  EXPECT_TRUE(v.get("slides")->as_array()[0].get("hidesMasterShapes")->as_bool());

  // Every key of a full slide, in byte order.
  Slide full = d.slides[0];
  // This copy already has backgroundAlpha and hidesMasterShapes from the edits above. The fields
  // set here supply the remaining optional keys, so all fourteen appear.
  full.colorMap = ColorMapping{};
  full.background = "#FF0000";
  full.backgroundGradient = BackgroundGradient{};
  full.backgroundPicture = PictureFill{};
  // The values follow the declared order: id, elementId, effect, trigger, duration. The four empty
  // ones are direction, paragraphs, motion and triggeredBy, and none of them reaches the JSON.
  full.animations.push_back(Animation{"a", "e", "fly", "on-click", 500, {}, {}, {}, {}});
  Comment comment;
  comment.id = "c";
  comment.author = "A";
  comment.created = "2024-01-01T00:00:00Z";
  comment.text = "x";
  full.comments.push_back(comment);
  EXPECT_EQ(value_keys(serialize_slide(full)),
            (Keys{"animations", "background", "backgroundAlpha", "backgroundGradient", "backgroundPicture",
                  "colorMap", "comments", "elements", "hidden", "hidesMasterShapes", "id", "layoutId", "notes",
                  "transition"}));
  EXPECT_EQ(json::to_compact(serialize_slide(full).get("animations")->as_array()[0]),
            R"({"duration":500,"effect":"fly","elementId":"e","id":"a","trigger":"on-click"})");
  // The empty replies list is written because the reader requires that key, while the unset
  // elementId, position and resolved are left out.
  EXPECT_EQ(json::to_compact(serialize_comment(full.comments[0])),
            R"({"author":"A","created":"2024-01-01T00:00:00Z","id":"c","replies":[],"text":"x"})");

  MotionPath path;
  path.decelerate = 0.25;
  // Negative zero compares equal to zero, so accelerate is left out like a plain 0, while
  // decelerate at 0.25 is kept. The empty commands list is still written.
  path.accelerate = -0.0;
  EXPECT_EQ(json::to_compact(to_json(path)), R"({"commands":[],"decelerate":0.25})");

  ThemeEffectStyle none;
  EXPECT_EQ(json::to_compact(to_json(none)), "{}");
  // A line's missing colour is written as null instead of being dropped, unlike the missing
  // effects just above.
  ThemeLineStyle line{6350, "solid", std::nullopt};
  EXPECT_EQ(json::to_compact(to_json(line)), R"({"color":null,"dash":"solid","width":6350})");
  // The value has to be wrapped in ThemeFillStyle first, since it is the variant that writes the
  // "kind" tag.
  EXPECT_EQ(json::to_compact(to_json(ThemeFillStyle(ThemeFillNone{}))), R"({"kind":"none"})");
  ThemeFillGradient gradient;
  // The angle is a floating-point field, so 90 is written as 90.0; integer fields such as the line
  // width have no decimal point.
  gradient.angle = 90;
  EXPECT_EQ(json::to_compact(to_json(ThemeFillStyle(gradient))),
            R"({"angle":90.0,"kind":"gradient","scaled":false,"stops":[]})");
}

// The input is JSON text, and the message is the exact text of the refusal, or "(read)" where the
// input must be accepted.
struct Refusal {
  const char* input;
  const char* message;
};

// The refusals of the deck records themselves, read through the deck door or
// as one record of a slide.
TEST(ModelDeckRecords, RefusalsOfTheDeckDoor) {
  // For an array that is too short, the length in the message is the index of the first required
  // element that is missing, not the number given. The first deck array has ten elements, yet the
  // message says 18: the elements from index 10 to 17 may be missing, and rev at index 18 may not.
  // For an array that is too long, it is the real length, as with [1,2,3] for a page size. A wrong
  // type is reported before a missing field: {"theme":"x"} also lacks an id, but the theme is
  // named.
  const Refusal cases[] = {
      {R"("x")", R"(invalid type: string "x", expected struct Deck)"},
      {R"({})", "missing field `id`"},
      {R"({"theme":"x"})", R"(invalid type: string "x", expected struct Theme)"},
      {R"({"sections":null})", "invalid type: null, expected a sequence"},
      {R"({"rev":-1})", "invalid value: integer `-1`, expected u64"},
      {R"({"rev":1.0})", "invalid type: floating point `1.0`, expected u64"},
      {R"({"firstSlideNumber":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"title":null})", "invalid type: null, expected a string"},
      {R"(["d","t",[1,2],null,null,[],["o","O",["1","2","3","4","5","6","7","8","9","10","11","12"],["a","b"],"o","o",1],[],[],[]])",
       "invalid length 18, expected struct Deck with 19 elements"},
      {R"(["d","t",[1,2],null,null,[],["o","O",["1","2","3","4","5","6","7","8","9","10","11","12"],["a","b"],"o","o",1],[],[],[],null,null,null,null,[],[],[],null])",
       "invalid length 18, expected struct Deck with 19 elements"},
      {R"(["d","t",[1,2],null,null,[],["o","O",["1","2","3","4","5","6","7","8","9","10","11","12"],["a","b"],"o","o",1],[],[],[],null,null,null,null,[],[],[],null,0])",
       "(read)"},
      {R"(["d","t",[1]])", "invalid length 1, expected struct PageSize with 2 elements"},
      {R"(["d","t",[1,2,3]])", "invalid length 3, expected fewer elements in array"},
      // Master: null never means a default; 9 elements are enough.
      {R"({"masters":[{"id":"m","name":"n","themeId":"t","background":"lt1","placeholders":[],"textStyles":null}]})",
       "invalid type: null, expected struct MasterTextStyles"},
      {R"({"masters":[[null,"m","n","t","lt1",null,null,null]]})", "invalid length 8, expected struct Master with 12 elements"},
      {R"({"masters":[[null,"m","n","t",null]]})", "invalid type: null, expected a string"},
      {R"({"layouts":[[null,"l","n","m",null]]})", "invalid length 5, expected struct Layout with 11 elements"},
      {R"({"notesMaster":[]})", "invalid length 0, expected struct NotesMaster with 1 element"},
      // A placeholder always has a kind: neither absent nor null is read.
      {R"({"layouts":[{"placeholders":[{"idx":0}]}]})", "missing field `kind`"},
      {R"({"layouts":[{"placeholders":[{}]}]})", "missing field `idx`"},
      {R"({"layouts":[{"placeholders":[{"idx":0,"kind":null}]}]})", "invalid type: null, expected string or map"},
      {R"({"layouts":[{"placeholders":[[0,null,null,null]]}]})", "invalid type: null, expected string or map"},
      {R"({"layouts":[{"placeholders":[[0]]}]})", "invalid length 1, expected struct Placeholder with 7 elements"},
      {R"({"notesHeaderFooter":[null,null,null]})",
       "invalid length 3, expected struct NotesHeaderFooter with 4 elements"},
      {R"({"show":{"useTimings":true,"loop":false,"showNarration":false,"showAnimation":false,"range":{"from":1.0,"to":2}}})",
       "invalid type: floating point `1.0`, expected usize"},
      {R"({"theme":{"id":"o","name":"O","colors":null}})", "invalid type: null, expected struct ThemeColors"},
      {R"({"theme":{"formats":{"fills":["solid"]}}})",
       R"(invalid type: string "solid", expected internally tagged enum ThemeFillStyle)"},
      {R"({"theme":{"formats":{"fills":[["gradient",45,true]]}}})",
       "invalid length 3, expected struct variant ThemeFillStyle::Gradient with 4 elements"},
      {R"({"theme":{"formats":{"fills":[{"kind":"pattern"}]}}})",
       "unknown variant `pattern`, expected one of `solid`, `gradient`, `none`, `other`"},
      {R"({"theme":{"formats":{"lines":[[6350,"solid"]]}}})", "invalid length 2, expected struct ThemeLineStyle with 3 elements"},
      {R"({"theme":{"formats":{"effects":[{"shadow":{"kind":"outer","blur":57150.0}}]}}})",
       "invalid type: floating point `57150.0`, expected i64"},
  };
  for (const auto& c : cases) {
    // Calling value() on the parse result relies on the input being well-formed JSON, so the cases
    // can test refusals of the record reader but not of the parser.
    auto r = deck_from_json_value(json::parse(c.input).value());
    EXPECT_EQ(r.ok() ? std::string("(read)") : r.error().message, c.message) << c.input;
  }
}

// One slide, as slide_paste hands it over: S and T as in the sessions.
TEST(ModelDeckRecords, RefusalsOfASlide) {
  // T, S and A are member lists without their outer braces, so that more members can be appended.
  // S holds what a slide must have, T what its transition must have, and A what an animation must
  // have.
  const std::string T = R"("kind":"fade","duration":700,"soundLoop":false,"advanceOnClick":true)";
  const std::string S = R"("id":"s1","layoutId":"L","elements":[],"notes":"","hidden":false,"transition":{)" + T + "}";
  const std::string A = R"("id":"a1","elementId":"e1","effect":"fly","trigger":"onClick","duration":500)";
  // Appends members after the complete set in S. An extra member may repeat a key from S, and the
  // later one then counts: that is how the cases below replace the valid transition with a faulty
  // one.
  auto with = [&](const std::string& extra) { return "{" + S + extra + "}"; };
  // Puts one path command into an otherwise valid slide, so a refusal can come only from that
  // command.
  auto motion = [&](const std::string& command) {
    return with(R"(,"animations":[{)" + A + R"(,"motion":{"commands":[)" + command + "]}}]");
  };
  // Leaves out the required replies on purpose: the case with no extra text expects that refusal,
  // and the other cases add replies themselves.
  auto comment = [&](const std::string& extra) {
    return with(R"(,"comments":[{"id":"c","author":"a","created":"t","text":"x")" + extra + "}]");
  };
  // Numbers are judged by how they are written: 1e3 is refused for an integer field although its
  // value is whole, and 9223372036854775808 is one more than an i64 can hold. Unknown slide keys
  // are ignored and keys are case-sensitive, so "Hidden" does no harm while "ID" leaves id
  // missing. Path commands are stricter: a line refuses an extra "z", though a close command in
  // object form accepts an "x". An animation array may stop after its fifth element, and a
  // gradient refuses the array form altogether.
  const std::pair<std::string, std::string> cases[] = {
      {with(""), "(read)"},
      {R"({"layoutId":"L","elements":[],"notes":"","hidden":false,"transition":{)" + T + "}}", "missing field `id`"},
      {with(R"(,"transition":{"kind":"fade","advanceOnClick":true})"), "missing field `duration`"},
      {with(R"(,"animations":5,"colorMap":"x")"), "invalid type: integer `5`, expected a sequence"},
      {R"({"hidesMasterShapes":null,"layoutId":"L"})", "invalid type: null, expected a boolean"},
      {with(R"(,"backgroundAlpha":40.5)"), "invalid type: floating point `40.5`, expected i64"},
      {with(R"(,"backgroundAlpha":1e3)"), "invalid type: floating point `1000.0`, expected i64"},
      {with(R"(,"backgroundAlpha":9223372036854775808)"),
       "invalid value: integer `9223372036854775808`, expected i64"},
      {with(R"(,"backgroundAlpha":-5)"), "(read)"},
      {with(R"(,"transition":{"kind":"fade","duration":-1,"soundLoop":false,"advanceOnClick":true})"),
       "invalid value: integer `-1`, expected u32"},
      {with(R"(,"transition":{"kind":"fade","duration":"700","soundLoop":false,"advanceOnClick":true})"),
       R"(invalid type: string "700", expected u32)"},
      {with(R"(,"colorMap":{"bg1":"lt1","tx1":"dk1","bg2":"lt2"})"), "missing field `tx2`"},
      {with(R"(,"colorMap":["dk1"])"), "invalid length 1, expected struct ColorMapping with 4 elements"},
      {with(R"(,"colorMap":["dk1","lt1","dk2","lt2","x"])"), "invalid length 5, expected fewer elements in array"},
      {with(R"(,"colorMap":"default")"), R"(invalid type: string "default", expected struct ColorMapping)"},
      {with(R"(,"colorMap":["dk1","lt1","dk2","lt2"])"), "(read)"},
      {with(R"(,"animations":[["a1","e1","fly","onClick"]])"), "invalid length 4, expected struct Animation with 9 elements"},
      {with(R"(,"animations":[["a1","e1","fly","onClick",500]])"), "(read)"},
      {with(R"(,"animations":[["a1","e1","fly","onClick",500,null,null,null,null,1]])"),
       "invalid length 10, expected fewer elements in array"},
      {motion(R"({"op":"line","x":1,"y":2,"z":3})"), "unknown field `z`, expected `x` or `y`"},
      {motion(R"({"op":"curve","x":1,"y":1})"), "missing field `x1`"},
      {motion(R"({"op":"arc","x":1,"y":1})"), "unknown variant `arc`, expected one of `move`, `line`, `curve`, `close`"},
      {motion(R"({"op":0,"x":1,"y":2})"), "invalid type: integer `0`, expected variant identifier"},
      {motion(R"({"x":1,"y":2})"), "missing field `op`"},
      {motion(R"("move")"), R"(invalid type: string "move", expected internally tagged enum PathCommand)"},
      {motion(R"(["move",1])"), "invalid length 1, expected struct variant PathCommand::Move with 2 elements"},
      {motion(R"(["move",1,2,3])"), "invalid length 3, expected 2 elements in sequence"},
      {motion(R"(["close",1])"), "invalid length 1, expected 0 elements in sequence"},
      {motion(R"({"op":"close","x":1})"), "(read)"},
      {with(R"(,"backgroundGradient":[90,false,[]])"), "invalid type: sequence, expected struct BackgroundGradient"},
      {with(R"(,"backgroundGradient":{"angle":"x","path":5,"scaled":false,"stops":[]})"),
       "invalid type: integer `5`, expected struct GradientPath"},
      {with(R"(,"backgroundGradient":{"angle":90,"scaled":false})"), "missing field `stops`"},
      {with(R"(,"backgroundGradient":{"angle":0,"scaled":false,"stops":[[0,"#FF0000",null,1]]})"),
       "invalid length 4, expected 3 elements in sequence"},
      {with(R"(,"backgroundGradient":{"angle":0,"scaled":true,"stops":[],"kind":"circle","left":50})"), "(read)"},
      {comment(""), "missing field `replies`"},
      {comment(R"(,"replies":[],"position":[1])"), "invalid length 1, expected struct SlidePoint with 2 elements"},
      {comment(R"(,"replies":[],"position":{"x":1.5,"y":0})"), "invalid type: floating point `1.5`, expected i64"},
      {comment(R"(,"replies":[],"resolved":null)"), "invalid type: null, expected a boolean"},
      {R"(["c","a","t","x",null,null,false])", "(comment)"},
      {with(R"(,"Hidden":"x","title":5)"), "(read)"},
      {R"({"ID":"s1","layoutId":"L","elements":[],"notes":"","hidden":false,"transition":{)" + T + "}}",
       "missing field `id`"},
  };
  for (const auto& [input, message] : cases) {
    // This marker selects the one input that is a bare comment and not a slide. It has seven
    // elements and lacks the eighth, replies, which is required. Without the continue the same
    // input would also be read as a slide and compared with the marker text.
    if (message == "(comment)") {
      auto c = from_json<Comment>(json::parse(input).value());
      EXPECT_EQ(c.error().message, "invalid length 7, expected struct Comment with 8 elements");
      continue;
    }
    auto r = from_json<Slide>(json::parse(input).value());
    // The error is fetched only when reading failed. An input that is unexpectedly accepted shows
    // up as "(read)" against the expected message.
    EXPECT_EQ(r.ok() ? std::string("(read)") : r.error().message, message) << input;
  }
}

TEST(ModelDeckRecords, DefaultTransitionForm) {
  // The unset option, sound and advanceAfter are written as null here, while the unset spokes is
  // left out.
  EXPECT_EQ(json::to_compact(to_json(default_transition())),
            R"({"advanceAfter":null,"advanceOnClick":true,"duration":2000,"kind":"none","option":null,)"
            R"("sound":null,"soundLoop":false})");
  // The first seven values must be given in the array form.
  auto r = from_json<Transition>(json::parse(R"(["fade",null,700,null,false,true])").value());
  // The next line reads the error, so the test must stop here if the array was accepted. Its six
  // values end with advanceOnClick; index 6, advanceAfter, is the first one missing.
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "invalid length 6, expected struct Transition with 8 elements");
  // The object form is more lenient than the array form: option, sound and advanceAfter are left
  // out here and the record is still read, although the array form needs a place for each of them.
  auto t = from_json<Transition>(json::parse(R"({"kind":"fade","duration":700,"soundLoop":false,"advanceOnClick":true})").value());
  ASSERT_TRUE(t.ok()) << t.error().message;
  EXPECT_EQ(t->duration, 700u);
  auto missing = from_json<Transition>(json::parse(R"({"kind":"fade","advanceOnClick":true})").value());
  EXPECT_EQ(missing.error().message, "missing field `duration`");
}

TEST(ModelDeckRecords, ShowSettingsAndFonts) {
  // showMediaControls is missing from the input and must come out as true, so a zero-initialised
  // default would be wrong. The other four flags are required. When written back, the default
  // appears explicitly, while the unset range and customShow do not.
  auto s = from_json<ShowSettings>(json::parse(R"({"useTimings":true,"loop":false,"showNarration":false,"showAnimation":true})").value());
  ASSERT_TRUE(s.ok()) << s.error().message;
  EXPECT_TRUE(s->showMediaControls);
  EXPECT_EQ(json::to_compact(to_json(*s)),
            R"({"loop":false,"showAnimation":true,"showMediaControls":true,"showNarration":false,"useTimings":true})");
  // The range is the sixth element, after the five flags, so those must be given to reach it. Its
  // bounds are unsigned, and -1 is refused instead of wrapping to a huge number.
  auto range = from_json<ShowSettings>(json::parse(R"([false,false,false,false,true,{"from":-1,"to":2}])").value());
  EXPECT_EQ(range.error().message, "invalid value: integer `-1`, expected usize");

  ThemeFonts f;
  f.major = "Calibri Light";
  f.minor = "Calibri";
  EXPECT_EQ(json::to_compact(to_json(f)), R"({"major":"Calibri Light","minor":"Calibri"})");
  // One entry is enough to make minorScripts appear, but inside it the empty eastAsian and complex
  // stay out, and so does the still empty majorScripts. The typeface is written as plain
  // characters, not as escapes.
  f.minorScripts.scripts.push_back({"Jpan", "游ゴシック"});
  EXPECT_EQ(json::to_compact(to_json(f)),
            R"({"major":"Calibri Light","minor":"Calibri","minorScripts":{"scripts":[{"script":"Jpan","typeface":"游ゴシック"}]}})");
  // The round trip shows that dropping the empty fields loses nothing: a missing majorScripts is
  // read back as an empty one, equal to the original.
  auto back = from_json<ThemeFonts>(to_json(f));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value(), f);
}

}  // namespace
}  // namespace slides::model
