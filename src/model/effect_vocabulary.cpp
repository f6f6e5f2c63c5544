/*
 * Answers questions about animation effects from constant tables: which class a name belongs to,
 * whether it can be added, how long it lasts by default and which text describes its behaviours. A
 * preset row is found by name or by class and id; a direction row, found by effect and direction,
 * then replaces part of it. A behaviour text may name a keyframe list, which is looked up on its
 * own. Searches run front to back and compare names exactly, with case. The tables are constant,
 * so the views, spans and pointers handed out stay valid while the program runs.
 */
#include "model/effect_vocabulary.h"

#include <algorithm>
#include <iterator>

namespace slides::model {

namespace {

// The class has to be stored because a name alone does not give it: fade is an entrance and spin
// an emphasis, and only the exit effects carry a marker, the exit- prefix.
struct VocabularyRow {
  std::string_view name;
  EffectClass effect_class;
};

// Short local names for the three classes the main table uses. Path and Media have none here,
// since their names sit in kPathPresets and kMediaCommands, where being in the table is what
// decides the class.
constexpr EffectClass kEntrance = EffectClass::Entrance;
constexpr EffectClass kEmphasis = EffectClass::Emphasis;
constexpr EffectClass kExit = EffectClass::Exit;

// The main table: the entrance, emphasis and exit effects that animation_add offers.
constexpr VocabularyRow kMainEffects[] = {
    {"appear", kEntrance}, {"blinds", kEntrance}, {"checkerboard", kEntrance}, {"dissolve-in", kEntrance},
    {"fly-in", kEntrance}, {"peek-in", kEntrance}, {"random-bars", kEntrance}, {"shape", kEntrance},
    {"split", kEntrance}, {"strips", kEntrance}, {"wedge", kEntrance}, {"wheel", kEntrance},
    {"wipe", kEntrance}, {"expand", kEntrance}, {"fade", kEntrance}, {"bounce", kEntrance},
    {"credits", kEntrance}, {"curve-up", kEntrance}, {"drop", kEntrance}, {"flip", kEntrance},
    {"float", kEntrance}, {"pinwheel", kEntrance}, {"spiral-in", kEntrance}, {"basic-swivel", kEntrance},
    {"whip", kEntrance},
    {"fill-color", kEmphasis}, {"font-color", kEmphasis}, {"grow-shrink", kEmphasis}, {"line-color", kEmphasis},
    {"spin", kEmphasis}, {"transparency", kEmphasis}, {"bold-flash", kEmphasis}, {"brush-color", kEmphasis},
    {"complementary-color", kEmphasis}, {"complementary-color-2", kEmphasis}, {"contrasting-color", kEmphasis},
    {"darken", kEmphasis}, {"desaturate", kEmphasis}, {"lighten", kEmphasis}, {"object-color", kEmphasis},
    {"pulse", kEmphasis}, {"underline", kEmphasis}, {"color-pulse", kEmphasis}, {"grow-with-color", kEmphasis},
    {"shimmer", kEmphasis}, {"teeter", kEmphasis}, {"blink", kEmphasis}, {"bold-reveal", kEmphasis},
    {"wave", kEmphasis},
    {"exit-blinds", kExit}, {"exit-checkerboard", kExit}, {"exit-disappear", kExit},
    {"exit-dissolve-out", kExit}, {"exit-fly-out", kExit}, {"exit-peek-out", kExit},
    {"exit-random-bars", kExit}, {"exit-shape", kExit}, {"exit-split", kExit}, {"exit-strips", kExit},
    {"exit-wedge", kExit}, {"exit-wheel", kExit}, {"exit-wipe", kExit}, {"exit-contract", kExit},
    {"exit-fade", kExit}, {"exit-swivel", kExit}, {"exit-zoom", kExit}, {"exit-center-revolve", kExit},
    {"exit-collapse", kExit}, {"exit-float-out", kExit}, {"exit-shrink-turn", kExit}, {"exit-sink-down", kExit},
    {"exit-spinner", kExit}, {"exit-basic-zoom", kExit}, {"exit-stretchy", kExit}, {"exit-boomerang", kExit},
    {"exit-bounce", kExit}, {"exit-credits", kExit}, {"exit-curve-down", kExit}, {"exit-drop", kExit},
    {"exit-flip", kExit}, {"exit-float", kExit}, {"exit-pinwheel", kExit}, {"exit-spiral-out", kExit},
    {"exit-basic-swivel", kExit}, {"exit-whip", kExit},
};
// Fixes the count at 25 entrance, 24 emphasis and 36 exit effects, so a row lost or added by
// accident stops the build. It does not notice a misspelt name, or one that replaces another; with
// a duplicate the first row wins, as effect_class stops at the first match. A name added here is
// at once accepted by is_addable_effect, even before it has a row in kPresets or kDurations.
static_assert(std::size(kMainEffects) == 85);

// The further entrance effects, met when timing is read.
constexpr std::string_view kFurtherEntrances[] = {
    "box", "circle", "crawl", "diamond", "flash-once", "plus", "stretch",
    "swivel", "zoom", "boomerang", "color-reveal", "ease-in", "grow-and-turn",
    "light-speed", "rise-up", "swish", "thin-line", "unfold", "ascend",
    "center-revolve", "faded-swivel", "descend", "sling", "spinner", "stretchy",
    "zip", "glide", "fold",
};
// These names do not occur in kMainEffects, and that is what tells the two tables apart:
// effect_class reports both crawl and fade as entrances, but is_addable_effect refuses crawl. All
// 28 have a row in kPresets, so each can be found from its preset class and id. Moving a name to
// the main table makes it addable and means changing both counts.
static_assert(std::size(kFurtherEntrances) == 28);

// An exception to kUsualDuration. The name is matched whole, so an entrance and its exit twin need
// a row each: wedge and exit-wedge both stand in the table with 2000.
struct DurationRow {
  std::string_view name;
  // In milliseconds. This is the length default_effect_duration reports, kept apart from the
  // duration column of kPresets: appear has 1 here and 0 there.
  uint32_t duration = 0;
};

// The effects whose default duration is not 500 ms.
constexpr DurationRow kDurations[] = {
    {"appear", 1}, {"exit-disappear", 1}, {"expand", 1000}, {"curve-up", 1000}, {"flip", 1000}, {"float", 1000},
    {"spiral-in", 1000}, {"teeter", 1000}, {"exit-contract", 1000}, {"exit-center-revolve", 1000},
    {"exit-sink-down", 1000}, {"exit-stretchy", 1000}, {"exit-boomerang", 1000}, {"exit-curve-down", 1000},
    {"exit-flip", 1000}, {"exit-float", 1000}, {"exit-spiral-out", 1000}, {"wedge", 2000}, {"wheel", 2000},
    {"bounce", 2000}, {"pinwheel", 2000}, {"fill-color", 2000}, {"font-color", 2000}, {"grow-shrink", 2000},
    {"line-color", 2000}, {"spin", 2000}, {"bold-flash", 2000}, {"exit-wedge", 2000}, {"exit-wheel", 2000},
    {"exit-bounce", 2000}, {"exit-pinwheel", 2000}, {"exit-swivel", 5000}, {"credits", 15000},
    {"exit-credits", 15000},
};
// Only names from the main table occur here; the further entrances, the paths and the media
// commands all get kUsualDuration. A missing row raises no error, the effect just falls back to
// 500. The values run from 1 for appear and exit-disappear to 15000 for credits and exit-credits.
static_assert(std::size(kDurations) == 34);

// Also the answer for names that no table knows, so a duration of 500 says nothing about whether
// the effect exists; effect_class tells that.
constexpr uint32_t kUsualDuration = 500;

// A row gives the effect name, preset class, id, subtype, markup duration and the behaviours as
// text. Ids are unique only within a class: 1 is appear under entr, fill-color under emph and
// exit-disappear under exit. The separator between steps, a semicolon and a space, is written
// inside the literals, because adjacent literals are joined with nothing between them and two
// steps would otherwise fuse. The raw strings carry the delimiter ~ because texts such as
// "blinds(horizontal)" contain a bracket followed by a quote, which would end a raw string without
// a delimiter.
constexpr EffectPreset kPresets[] = {
    {"appear", "entr", 1, 0, 0,
     "show"},
    {"blinds", "entr", 3, 10, 500,
     "show; "
     R"~(in "blinds(horizontal)" [dur 0+500] repl)~"},
    {"checkerboard", "entr", 5, 10, 500,
     "show; "
     R"~(in "checkerboard(across)" [dur 0+500] repl)~"},
    {"dissolve-in", "entr", 9, 0, 500,
     "show; "
     R"~(in "dissolve" [dur 0+500] repl)~"},
    {"fly-in", "entr", 2, 4, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(1+#ppt_h/2 ; 100000:#ppt_y)"},
    {"peek-in", "entr", 12, 4, 500,
     "show; "
     R"~(in "slide(fromBottom)" [dur 0+500] repl)~"},
    {"random-bars", "entr", 14, 10, 500,
     "show; "
     R"~(in "randombar(horizontal)" [dur 0+500] repl)~"},
    {"split", "entr", 16, 21, 500,
     "show; "
     R"~(in "barn(inVertical)" [dur 0+500] repl)~"},
    {"wedge", "entr", 20, 0, 2000,
     "show; "
     R"~(in "wedge" [dur 0+2000] repl)~"},
    {"wheel", "entr", 21, 1, 2000,
     "show; "
     R"~(in "wheel(1)" [dur 0+2000] repl)~"},
    {"wipe", "entr", 22, 4, 500,
     "show; "
     R"~(in "wipe(down)" [dur 0+500] repl)~"},
    {"expand", "entr", 55, 0, 1000,
     "show; "
     "lin [dur 0+1000, hold] repl ppt_w tav(#ppt_w*0.70 ; 100000:#ppt_w); "
     "lin [dur 0+1000, hold] repl ppt_h tav(#ppt_h ; 100000:#ppt_h); "
     R"~(in "fade" [dur 0+1000] repl)~"},
    {"fade", "entr", 10, 0, 2000,
     "show; "
     R"~(in "fade" [dur 0+2000] repl)~"},
    {"bounce", "entr", 26, 0, 2000,
     "show; "
     R"~(in "wipe(up)" [dur 0+580, at 0] repl; )~"
     "lin [dur 0+1822, at 0] repl ppt_x tav(#ppt_x-0.25 ; 100000:#ppt_x); "
     "lin [dur 0+664, at 0] repl ppt_y tav({fmla y-sin(pi*$)/3}0.5 ; 100000:{fmla y-sin(pi*$)/3}1); "
     "lin [dur 664+664, at 664] repl ppt_y tav({fmla y-sin(pi*$)/9}0 ; 100000:{fmla y-sin(pi*$)/9}1); "
     "lin [dur 1324+332, at 1324] repl ppt_y tav({fmla y-sin(pi*$)/27}0 ; 100000:{fmla y-sin(pi*$)/27}1); "
     "lin [dur 1656+164, at 1656] repl ppt_y tav({fmla y-sin(pi*$)/81}0 ; 100000:{fmla y-sin(pi*$)/81}1); "
     "animScale [dur 650+26, hold, at 650] to(x=100000 y=60000); "
     "animScale [dur 676+166, hold, at 676] to(x=100000 y=100000); "
     "animScale [dur 1312+26, hold, at 1312] to(x=100000 y=80000); "
     "animScale [dur 1338+166, hold, at 1338] to(x=100000 y=100000); "
     "animScale [dur 1642+26, hold, at 1642] to(x=100000 y=90000); "
     "animScale [dur 1668+166, hold, at 1668] to(x=100000 y=100000); "
     "animScale [dur 1808+26, hold, at 1808] to(x=100000 y=95000); "
     "animScale [dur 1834+166, hold, at 1834] to(x=100000 y=100000)"},
    {"credits", "entr", 28, 0, 15000,
     "show; "
     "lin [dur 0+15000, hold] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+15000, hold] repl ppt_y tav(#ppt_y+1 ; 100000:#ppt_y-1)"},
    {"curve-up", "entr", 52, 0, 1000,
     "show; "
     "animScale [dur 0+1000, hold, at 0] from(x=250000 y=250000) to(x=100000 y=100000); "
     R"~(animMotion origin="layout" path="M -0.46736 0.92887 C -0.37517 0.88508 -0.02552 0.75279 0.0908 0.66613 C 0.20747 0.57948 0.21649 0.50394 0.23177 0.40825 C 0.24705 0.31256 0.22118 0.15964 0.18264 0.09152 C 0.1441 0.02341 0.03802 0 0 0 E" [dur 0+1000, hold, at 0]; )~"
     R"~(in "fade" [dur 0+1000] repl)~"},
    {"flip", "entr", 56, 0, 1000,
     "show; "
     R"~(lin by="(-#ppt_w*2)" [dur 0+500, hold, autoRev, at 0] repl ppt_w; )~"
     R"~(lin by="(#ppt_w*0.50)" [dur 0+500, hold, autoRev, at 0] repl ppt_x; )~"
     R"~(lin from="(-#ppt_h/2)" to="(#ppt_y)" [dur 0+1000, hold, at 0] repl ppt_y; )~"
     R"~(animRot by="21600000" [dur 0+1000, hold, at 0] r)~"},
    {"float", "entr", 30, 0, 1000,
     "show; "
     R"~(in "fade" [dur 0+800] repl; )~"
     "lin [dur 0+800, hold] repl r tav(-90 ; 100000:0); "
     "lin [dur 0+800, hold] repl ppt_x tav(#ppt_x+0.4 ; 100000:#ppt_x-0.05); "
     "lin [dur 0+800, hold] repl ppt_y tav(#ppt_y-0.4 ; 100000:#ppt_y+0.1); "
     "lin [dur 800+200, hold, at 800] repl ppt_x tav(#ppt_x-0.05 ; 100000:#ppt_x); "
     "lin [dur 800+200, hold, at 800] repl ppt_y tav(#ppt_y+0.1 ; 100000:#ppt_y)"},
    {"pinwheel", "entr", 35, 0, 2000,
     "show; "
     R"~(in "fade" [dur 0+2000] repl; )~"
     "lin [dur 0+2000, hold] repl r tav(720 ; 100000:0); "
     "lin [dur 0+2000, hold] repl ppt_h tav(0 ; 100000:#ppt_h); "
     "lin [dur 0+2000, hold] repl ppt_w tav(0 ; 100000:#ppt_w)"},
    {"spiral-in", "entr", 15, 0, 1000,
     "show; "
     "lin [dur 0+1000, hold] repl ppt_w tav(0 ; 100000:#ppt_w); "
     "lin [dur 0+1000, hold] repl ppt_h tav(0 ; 100000:#ppt_h); "
     "lin [dur 0+1000, hold] repl ppt_x tav({fmla x+(cos(-2*pi*(1-$))*-x-sin(-2*pi*(1-$))*(1-y))*(1-$)}0 ; 100000:{fmla x+(cos(-2*pi*(1-$))*-x-sin(-2*pi*(1-$))*(1-y))*(1-$)}1); "
     "lin [dur 0+1000, hold] repl ppt_y tav({fmla y+(sin(-2*pi*(1-$))*-x+cos(-2*pi*(1-$))*(1-y))*(1-$)}0 ; 100000:{fmla y+(sin(-2*pi*(1-$))*-x+cos(-2*pi*(1-$))*(1-y))*(1-$)}1)"},
    {"whip", "entr", 41, 0, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(#ppt_x ; 50000:#ppt_x+.1 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(#ppt_y ; 100000:#ppt_y); "
     "lin [dur 0+500, hold] repl ppt_h tav(#ppt_h/10 ; 50000:#ppt_h+.01 ; 100000:#ppt_h); "
     "lin [dur 0+500, hold] repl ppt_w tav(#ppt_w/10 ; 50000:#ppt_w+.01 ; 100000:#ppt_w); "
     R"~(in "fade" [dur 0+500] repl)~"},
    {"fill-color", "emph", 1, 2, 2000,
     R"~(animClr clrSpc="rgb" [dur 0+2000, hold] fillcolor to srgb 333399; )~"
     R"~(set [dur 0+2000, hold] fill.type to "solid")~"},
    {"font-color", "emph", 3, 2, 2000,
     R"~(animClr clrSpc="rgb" [dur 0+2000, hold] style.color to srgb 333399)~"},
    {"grow-shrink", "emph", 6, 0, 2000,
     "animScale [dur 0+2000, hold] by(x=250000 y=250000)"},
    {"line-color", "emph", 7, 2, 2000,
     R"~(animClr clrSpc="rgb" [dur 0+2000, hold] stroke.color to srgb 333399; )~"
     R"~(set [dur 0+2000, hold] stroke.on to "true")~"},
    {"spin", "emph", 8, 0, 2000,
     R"~(animRot by="21600000" [dur 0+2000, hold] r)~"},
    {"transparency", "emph", 9, 0, 0,
     R"~(set [dur indefinite] style.opacity to "0.5")~"},
    {"bold-flash", "emph", 10, 0, 2000,
     R"~(anim calcmode="discrete" valueType="str" [dur 0+2000, hold] repl style.fontWeight tav(normal ; 50000:bold ; 60000:normal ; 100000:normal))~"},
    {"complementary-color", "emph", 21, 0, 500,
     R"~(animClr clrSpc="hsl" dir="cw" [dur 0+500, hold] style.color by hsl(7200000,0,0); )~"
     R"~(animClr clrSpc="hsl" dir="cw" [dur 0+500, hold] fillcolor by hsl(7200000,0,0); )~"
     R"~(animClr clrSpc="hsl" dir="cw" [dur 0+500, hold] stroke.color by hsl(7200000,0,0); )~"
     R"~(set [dur 0+500, hold] fill.type to "solid")~"},
    {"complementary-color-2", "emph", 22, 0, 500,
     R"~(animClr clrSpc="hsl" dir="cw" [dur 0+500, hold] style.color by hsl(-7200000,0,0); )~"
     R"~(animClr clrSpc="hsl" dir="cw" [dur 0+500, hold] fillcolor by hsl(-7200000,0,0); )~"
     R"~(animClr clrSpc="hsl" dir="cw" [dur 0+500, hold] stroke.color by hsl(-7200000,0,0); )~"
     R"~(set [dur 0+500, hold] fill.type to "solid")~"},
    {"contrasting-color", "emph", 23, 0, 500,
     R"~(animClr clrSpc="hsl" dir="cw" [dur 0+500, hold] style.color by hsl(10800000,0,0); )~"
     R"~(animClr clrSpc="hsl" dir="cw" [dur 0+500, hold] fillcolor by hsl(10800000,0,0); )~"
     R"~(animClr clrSpc="hsl" dir="cw" [dur 0+500, hold] stroke.color by hsl(10800000,0,0); )~"
     R"~(set [dur 0+500, hold] fill.type to "solid")~"},
    {"darken", "emph", 24, 0, 500,
     R"~(animClr clrSpc="hsl" dir="ccw" [dur 0+500, hold] style.color by hsl(0,-12000,-25000); )~"
     R"~(animClr clrSpc="hsl" dir="ccw" [dur 0+500, hold] fillcolor by hsl(0,-12000,-25000); )~"
     R"~(animClr clrSpc="hsl" dir="ccw" [dur 0+500, hold] stroke.color by hsl(0,-12000,-25000); )~"
     R"~(set [dur 0+500, hold] fill.type to "solid")~"},
    {"desaturate", "emph", 25, 0, 500,
     R"~(animClr clrSpc="hsl" dir="cw" [dur 0+500, hold] style.color by hsl(0,-70000,0); )~"
     R"~(animClr clrSpc="hsl" dir="cw" [dur 0+500, hold] fillcolor by hsl(0,-70000,0); )~"
     R"~(animClr clrSpc="hsl" dir="cw" [dur 0+500, hold] stroke.color by hsl(0,-70000,0); )~"
     R"~(set [dur 0+500, hold] fill.type to "solid")~"},
    {"lighten", "emph", 30, 0, 500,
     R"~(animClr clrSpc="hsl" dir="ccw" [dur 0+500, hold] style.color by hsl(0,12000,25000); )~"
     R"~(animClr clrSpc="hsl" dir="ccw" [dur 0+500, hold] fillcolor by hsl(0,12000,25000); )~"
     R"~(animClr clrSpc="hsl" dir="ccw" [dur 0+500, hold] stroke.color by hsl(0,12000,25000); )~"
     R"~(set [dur 0+500, hold] fill.type to "solid")~"},
    {"underline", "emph", 18, 0, 500,
     R"~(set [dur 0+500, hold] style.textDecorationUnderline to "true")~"},
    {"grow-with-color", "emph", 28, 0, 500,
     R"~(animClr clrSpc="rgb" [dur 0+500, hold] style.color to srgb 333399; )~"
     R"~(animClr clrSpc="rgb" [dur 0+500, hold] fillcolor to srgb 333399; )~"
     R"~(set [dur 0+500, hold] fill.type to "solid"; )~"
     R"~(lin to="1.5" [dur 0+500, hold] repl style.fontSize)~"},
    {"shimmer", "emph", 36, 0, 250,
     "animScale [dur 0+250, hold, autoRev, at 0] to(x=80000 y=100000); "
     R"~(lin by="(#ppt_w*0.10)" [dur 0+250, hold, autoRev, at 0] repl ppt_x; )~"
     R"~(lin by="(-#ppt_w*0.10)" [dur 0+250, hold, autoRev, at 0] repl ppt_y; )~"
     R"~(animRot by="-480000" [dur 0+250, hold, autoRev, at 0] r)~"},
    {"teeter", "emph", 32, 0, 1000,
     R"~(animClr clrSpc="rgb" [dur 0+100, hold] style.color to srgb 333399; )~"
     R"~(animClr clrSpc="rgb" [dur 0+100, hold] fillcolor to srgb 333399; )~"
     R"~(set [dur 0+100, hold] fill.type to "solid"; )~"
     R"~(animRot by="120000" [dur 0+100, hold, at 0] r; )~"
     R"~(animRot by="-240000" [dur 200+200, hold, at 200] r; )~"
     R"~(animRot by="240000" [dur 400+200, hold, at 400] r; )~"
     R"~(animRot by="-240000" [dur 600+200, hold, at 600] r; )~"
     R"~(animRot by="120000" [dur 800+200, hold, at 800] r)~"},
    {"blink", "emph", 35, 0, 1000,
     R"~(anim calcmode="discrete" valueType="num" [dur 0+1000, hold] repl style.visibility tav(hidden ; 50000:visible))~"},
    {"bold-reveal", "emph", 15, 0, 0,
     R"~(set [dur indefinite] style.fontWeight to "bold")~"},
    {"wave", "emph", 34, 0, 500,
     R"~(animMotion origin="layout" path="M 0 0 L 0 -0.07213 E" [dur 0+250, hold, autoRev, at 0]; )~"
     R"~(animRot by="1500000" [dur 0+125, hold, at 0] r; )~"
     R"~(animRot by="-1500000" [dur 125+125, hold, at 125] r; )~"
     R"~(animRot by="-1500000" [dur 250+125, hold, at 250] r; )~"
     R"~(animRot by="1500000" [dur 375+125, hold, at 375] r)~"},
    {"exit-blinds", "exit", 3, 10, 500,
     R"~(out "blinds(horizontal)" [dur 0+500] repl; )~"
     "hide at 499"},
    {"exit-checkerboard", "exit", 5, 10, 500,
     R"~(out "checkerboard(across)" [dur 0+500] repl; )~"
     "hide at 499"},
    {"exit-disappear", "exit", 1, 0, 0,
     "hide at 0"},
    {"exit-dissolve-out", "exit", 9, 0, 500,
     R"~(out "dissolve" [dur 0+500] repl; )~"
     "hide at 499"},
    {"exit-fly-out", "exit", 2, 0, 500,
     "lin [dur 0+500] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+500] repl ppt_y tav(#ppt_y ; 100000:1+#ppt_h/2); "
     "hide at 499"},
    {"exit-peek-out", "exit", 12, 4, 500,
     R"~(out "slide(fromBottom)" [dur 0+500] repl; )~"
     "hide at 499"},
    {"exit-random-bars", "exit", 14, 10, 500,
     R"~(out "randombar(horizontal)" [dur 0+500] repl; )~"
     "hide at 499"},
    {"exit-split", "exit", 16, 21, 500,
     R"~(out "barn(inVertical)" [dur 0+500] repl; )~"
     "hide at 499"},
    {"exit-wedge", "exit", 20, 0, 2000,
     R"~(out "wedge" [dur 0+2000] repl; )~"
     "hide at 1999"},
    {"exit-wheel", "exit", 21, 1, 2000,
     R"~(out "wheel(1)" [dur 0+2000] repl; )~"
     "hide at 1999"},
    {"exit-wipe", "exit", 22, 4, 500,
     R"~(out "wipe(down)" [dur 0+500] repl; )~"
     "hide at 499"},
    {"exit-contract", "exit", 55, 0, 1000,
     "lin [dur 0+1000] repl ppt_w tav(#ppt_w ; 100000:#ppt_w*0.70); "
     "lin [dur 0+1000] repl ppt_h tav(#ppt_h ; 100000:#ppt_h); "
     R"~(out "fade" [dur 0+1000] repl; )~"
     "hide at 999"},
    {"exit-fade", "exit", 10, 0, 2000,
     R"~(out "fade" [dur 0+2000] repl; )~"
     "hide at 1999"},
    {"exit-swivel", "exit", 19, 10, 5000,
     "lin [dur 0+5000] repl ppt_h tav(#ppt_h ; 100000:#ppt_h); "
     "lin [dur 0+5000] repl ppt_w tav(#ppt_w ; 5000:0.92*#ppt_w ; 10000:0.71*#ppt_w ; 15000:0.38*#ppt_w ; 20000:0 ; 25000:-0.38*#ppt_w ; 30000:-0.71*#ppt_w ; 35000:-0.92*#ppt_w ; 40000:-#ppt_w ; 45000:-0.92*#ppt_w ; 50000:-0.71*#ppt_w ; 55000:-0.38*#ppt_w ; 60000:0 ; 65000:0.38*#ppt_w ; 70000:0.71*#ppt_w ; 75000:0.92*#ppt_w ; 80000:#ppt_w ; 85000:0.92*#ppt_w ; 90000:0.71*#ppt_w ; 95000:0.38*#ppt_w ; 100000:0); "
     "hide at 4999"},
    {"exit-zoom", "exit", 23, 32, 500,
     "lin [dur 0+500] repl ppt_w tav(#ppt_w ; 100000:0); "
     "lin [dur 0+500] repl ppt_h tav(#ppt_h ; 100000:0); "
     "hide at 499"},
    {"exit-center-revolve", "exit", 43, 0, 1000,
     "lin [dur 0+600, at 0] repl ppt_x tav(K1); "
     "lin [dur 600+400, at 600] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+600, at 0] repl ppt_y tav(K2); "
     "lin [dur 600+400, at 600] repl ppt_y tav(#ppt_y ; 100000:#ppt_y); "
     R"~(out "fade" [dur 900+100, at 900] repl; )~"
     "hide at 999"},
    {"exit-collapse", "exit", 17, 10, 500,
     "lin [dur 0+500] repl ppt_w tav(#ppt_w ; 100000:0); "
     "lin [dur 0+500] repl ppt_h tav(#ppt_h ; 100000:#ppt_h); "
     "hide at 499"},
    {"exit-sink-down", "exit", 37, 0, 1000,
     R"~(out "fade" [dur 0+1000] repl; )~"
     "lin [dur 0+1000] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+100] repl ppt_y tav(#ppt_y ; 100000:#ppt_y-.03); "
     "lin [dur 100+900, at 100] repl ppt_y tav(#ppt_y ; 100000:#ppt_y+1); "
     "hide at 999"},
    {"exit-stretchy", "exit", 50, 0, 1000,
     "lin [dur 0+1000] repl ppt_w tav(#ppt_w ; 100000:#ppt_w+.3); "
     "lin [dur 0+1000] repl ppt_h tav(#ppt_h ; 100000:#ppt_h); "
     R"~(out "fade" [dur 0+1000] repl; )~"
     "hide at 999"},
    {"exit-boomerang", "exit", 25, 0, 1000,
     R"~(out "fade" [dur 0+1000, at 0] repl; )~"
     "lin [dur 0+500, at 0] repl ppt_y tav(#ppt_y ; 100000:#ppt_y+.1); "
     "lin [dur 500+500, at 500] repl ppt_y tav(#ppt_y ; 100000:#ppt_y-.1); "
     "lin [dur 500+500, at 500] repl ppt_x tav(#ppt_x ; 100000:#ppt_x+.4); "
     "lin [dur 0+1000] repl ppt_h tav(#ppt_h ; 100000:#ppt_h); "
     "lin [dur 0+500, at 0] repl ppt_w tav(#ppt_w ; 100000:#ppt_w*.05); "
     "lin [dur 500+500, at 500] repl ppt_w tav(#ppt_w ; 100000:#ppt_w/.05); "
     "lin [dur 500+500, at 500] repl r tav(0 ; 100000:-90); "
     "hide at 999"},
    {"exit-bounce", "exit", 26, 0, 2000,
     R"~(out "wipe(up)" [dur 1820+180, at 1820] repl; )~"
     "lin [dur 0+1822, at 0] repl ppt_x tav(#ppt_x ; 100000:#ppt_x+0.25); "
     "lin [dur 1822+178, at 1822] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+664, at 0] repl ppt_y tav(K3); "
     "lin [dur 664+664, at 664] repl ppt_y tav(K4); "
     "lin [dur 1324+332, at 1324] repl ppt_y tav(K5); "
     "lin [dur 1656+164, at 1656] repl ppt_y tav(K6); "
     "lin [dur 1820+180, at 1820] repl ppt_y tav(#ppt_y ; 100000:#ppt_y+#ppt_h); "
     "animScale [dur 620+26, hold, at 620] to(x=100000 y=60000); "
     "animScale [dur 646+166, hold, at 646] to(x=100000 y=100000); "
     "animScale [dur 1312+26, hold, at 1312] to(x=100000 y=80000); "
     "animScale [dur 1338+166, hold, at 1338] to(x=100000 y=100000); "
     "animScale [dur 1642+26, hold, at 1642] to(x=100000 y=90000); "
     "animScale [dur 1668+166, hold, at 1668] to(x=100000 y=100000); "
     "animScale [dur 1808+26, hold, at 1808] to(x=100000 y=95000); "
     "animScale [dur 1834+166, hold, at 1834] to(x=100000 y=100000); "
     "hide at 1999"},
    {"exit-credits", "exit", 28, 0, 15000,
     "lin [dur 0+15000] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+15000] repl ppt_y tav(#ppt_y-1 ; 100000:#ppt_y+1); "
     "hide at 14999"},
    {"exit-curve-down", "exit", 52, 0, 1000,
     "animScale [dur 0+1000, hold, at 0] from(x=100000 y=100000) to(x=250000 y=250000); "
     R"~(animMotion origin="layout" path="M 0 0 C 0.03802 0 0.1441 0.02341 0.1826 0.0915 C 0.22118 0.15964 0.24705 0.31256 0.2318 0.4083 C 0.21649 0.50394 0.20747 0.57948 0.0908 0.6661 C -0.02552 0.75279 -0.37517 0.88508 -0.4674 0.9289 E" [dur 0+1000, hold, at 0]; )~"
     R"~(out "fade" [dur 0+1000] repl; )~"
     "hide at 999"},
    {"exit-flip", "exit", 56, 0, 1000,
     R"~(lin from="(#ppt_w)" to="(-#ppt_w*2)" [dur 0+500, autoRev, at 0] repl ppt_w; )~"
     R"~(lin by="(#ppt_w*0.50)" [dur 0+500, autoRev, at 0] repl ppt_x; )~"
     R"~(lin from="(#ppt_y)" to="(1+#ppt_h/2)" [dur 0+1000, at 0] repl ppt_y; )~"
     R"~(animRot by="21600000" [dur 0+1000, hold, at 0] r; )~"
     "hide at 999"},
    {"exit-float", "exit", 30, 0, 1000,
     R"~(out "fade" [dur 200+800, at 200] repl; )~"
     "lin [dur 200+800, at 200] repl r tav(0 ; 100000:-90); "
     "lin [dur 0+200] repl ppt_x tav(#ppt_x ; 100000:#ppt_x-0.05); "
     "lin [dur 0+200] repl ppt_y tav(#ppt_y ; 100000:#ppt_y+0.1); "
     "lin [dur 200+800, at 200] repl ppt_x tav(#ppt_x ; 100000:#ppt_x+0.4+0.05); "
     "lin [dur 200+800, at 200] repl ppt_y tav(#ppt_y ; 100000:#ppt_y-0.4-0.1); "
     "hide at 999"},
    {"exit-pinwheel", "exit", 35, 0, 2000,
     R"~(out "fade" [dur 0+2000] repl; )~"
     "lin [dur 0+2000] repl r tav(0 ; 100000:720); "
     "lin [dur 0+2000] repl ppt_h tav(#ppt_h ; 100000:0); "
     "lin [dur 0+2000] repl ppt_w tav(#ppt_w ; 100000:0); "
     "hide at 1999"},
    {"exit-spiral-out", "exit", 15, 0, 1000,
     "lin [dur 0+1000] repl ppt_w tav(#ppt_w ; 100000:0); "
     "lin [dur 0+1000] repl ppt_h tav(#ppt_h ; 100000:0); "
     "lin [dur 0+1000] repl ppt_x tav(K7); "
     "lin [dur 0+1000] repl ppt_y tav(K8); "
     "hide at 999"},
    {"exit-whip", "exit", 41, 0, 500,
     "lin [dur 0+500] repl ppt_x tav(#ppt_x ; 50000:#ppt_x+.1 ; 100000:#ppt_x); "
     "lin [dur 0+500] repl ppt_y tav(#ppt_y ; 100000:#ppt_y); "
     "lin [dur 0+500] repl ppt_h tav(#ppt_h ; 50000:#ppt_h+.01 ; 100000:#ppt_h/10); "
     "lin [dur 0+500] repl ppt_w tav(#ppt_w ; 50000:#ppt_w+.01 ; 100000:#ppt_w/10); "
     R"~(out "fade" [dur 0+500] repl; )~"
     "hide at 499"},
    {"box", "entr", 4, 16, 500,
     "show; "
     R"~(in "box(in)" [dur 0+500] repl)~"},
    {"circle", "entr", 6, 16, 2000,
     "show; "
     R"~(in "circle(in)" [dur 0+2000] repl)~"},
    {"crawl", "entr", 7, 4, 5000,
     "show; "
     "lin [dur 0+5000, hold] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+5000, hold] repl ppt_y tav(1+#ppt_h/2 ; 100000:#ppt_y)"},
    {"diamond", "entr", 8, 16, 2000,
     "show; "
     R"~(in "diamond(in)" [dur 0+2000] repl)~"},
    {"flash-once", "entr", 11, 0, 1000,
     R"~(set [dur 0+1000, at 0] style.visibility to "visible")~"},
    {"plus", "entr", 13, 16, 2000,
     "show; "
     R"~(in "plus(in)" [dur 0+2000] repl)~"},
    {"stretch", "entr", 17, 10, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_w tav(0 ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_h tav(#ppt_h ; 100000:#ppt_h)"},
    {"swivel", "entr", 19, 10, 5000,
     "show; "
     "lin [dur 0+5000, hold] repl ppt_w tav({fmla width*sin(2.5*pi*$)}0 ; 100000:{fmla width*sin(2.5*pi*$)}1); "
     "lin [dur 0+5000, hold] repl ppt_h tav(#ppt_h ; 100000:#ppt_h)"},
    {"zoom", "entr", 23, 16, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_w tav(0 ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_h tav(0 ; 100000:#ppt_h)"},
    {"boomerang", "entr", 25, 0, 1000,
     "show; "
     "lin [dur 0+500, hold, at 0] repl r tav(-90 ; 100000:0); "
     "lin [dur 0+500, hold, at 0] repl ppt_w tav(#ppt_w ; 100000:#ppt_w*.05); "
     "lin [dur 500+500, hold, at 500] repl ppt_w tav(#ppt_w*.05 ; 100000:#ppt_w); "
     "lin [dur 0+1000, hold] repl ppt_h tav(#ppt_h ; 100000:#ppt_h); "
     "lin [dur 0+500, hold, at 0] repl ppt_x tav(#ppt_x+.4 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold, at 0] repl ppt_y tav(#ppt_y-.2 ; 100000:#ppt_y+.1); "
     "lin [dur 500+500, hold, at 500] repl ppt_y tav(#ppt_y+.1 ; 100000:#ppt_y); "
     R"~(in "fade" [dur 0+1000, at 0] repl)~"},
    {"color-reveal", "entr", 27, 0, 80,
     "show; "
     R"~(anim calcmode="discrete" valueType="clr" [dur 0+80] repl style.color tav(rgb(-103,51,51) ; 50000:rgb(-103,-103,0)); )~"
     R"~(anim calcmode="discrete" valueType="clr" [dur 0+80] repl fillcolor tav(rgb(-103,51,51) ; 50000:rgb(-103,-103,0)); )~"
     R"~(set [dur 0+80] fill.type to "solid")~"},
    {"ease-in", "entr", 29, 0, 1000,
     "show; "
     "lin [dur 0+1000, hold] repl ppt_x tav(#ppt_x-.2 ; 100000:#ppt_x); "
     "lin [dur 0+1000, hold] repl ppt_y tav(#ppt_y ; 100000:#ppt_y); "
     R"~(in "wipe(right)" [dur 0+1000] repl)~"},
    {"grow-and-turn", "entr", 31, 0, 1000,
     "show; "
     "lin [dur 0+1000, hold] repl ppt_w tav(0 ; 100000:#ppt_w); "
     "lin [dur 0+1000, hold] repl ppt_h tav(0 ; 100000:#ppt_h); "
     "lin [dur 0+1000, hold] repl r tav(90 ; 100000:0); "
     R"~(in "fade" [dur 0+1000] repl)~"},
    {"light-speed", "entr", 34, 0, 800,
     "show; "
     R"~(lin from="(-#ppt_w/2)" to="(#ppt_x)" [dur 0+600, hold, at 0] repl ppt_x; )~"
     R"~(lin from="0" to="-1" [dur 600+200, hold, autoRev, at 600] repl xshear; )~"
     "animScale [dur 600+200, hold, autoRev, at 600] from(x=100000 y=100000) to(x=80000 y=100000); "
     R"~(lin by="(#ppt_h/3+#ppt_w*0.1)" [dur 600+200, hold, autoRev, at 600] sum ppt_x)~"},
    {"rise-up", "entr", 37, 0, 1000,
     "show; "
     R"~(in "fade" [dur 0+1000] repl; )~"
     "lin [dur 0+1000, hold] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+900, hold] repl ppt_y tav(#ppt_y+1 ; 100000:#ppt_y-.03); "
     "lin [dur 900+100, hold, at 900] repl ppt_y tav(#ppt_y-.03 ; 100000:#ppt_y)"},
    {"swish", "entr", 38, 0, 1000,
     "show; "
     R"~(set [dur 0+455, hold, at 0] r to "-45"; )~"
     "lin [dur 455+455, hold, at 455] repl r tav(-45 ; 69900:45 ; 100000:0); "
     "lin [dur 0+455, hold, at 0] repl ppt_y tav(#ppt_y-1 ; 100000:#ppt_y-(0.354*#ppt_w-0.172*#ppt_h)); "
     "lin [dur 455+156, hold, autoRev, at 455] repl ppt_y tav(#ppt_y-(0.354*#ppt_w-0.172*#ppt_h) ; 100000:#ppt_y-(0.354*#ppt_w-0.172*#ppt_h)-#ppt_h/2); "
     "lin [dur 864+136, hold, at 864] repl ppt_y tav(#ppt_y-(0.354*#ppt_w-0.172*#ppt_h) ; 100000:#ppt_y)"},
    {"thin-line", "entr", 39, 0, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_h tav(#ppt_h/20 ; 50000:#ppt_h/20 ; 100000:#ppt_h); "
     "lin [dur 0+500, hold] repl ppt_w tav(#ppt_w+.3 ; 50000:#ppt_w+.3 ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_x tav(#ppt_x-.3 ; 50000:#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(#ppt_y ; 100000:#ppt_y)"},
    {"unfold", "entr", 40, 0, 1000,
     "show; "
     R"~(in "fade" [dur 0+1000] repl; )~"
     "lin [dur 0+1000, hold] repl ppt_x tav(#ppt_x-.1 ; 100000:#ppt_x); "
     "lin [dur 0+1000, hold] repl ppt_y tav(#ppt_y ; 100000:#ppt_y)"},
    {"ascend", "entr", 42, 0, 1000,
     "show; "
     R"~(in "fade" [dur 0+1000] repl; )~"
     "lin [dur 0+1000, hold] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+1000, hold] repl ppt_y tav(#ppt_y+.1 ; 100000:#ppt_y)"},
    {"center-revolve", "entr", 43, 0, 1000,
     "show; "
     R"~(in "fade" [dur 0+100] repl; )~"
     "lin [dur 0+400, hold] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+400, hold] repl ppt_y tav(#ppt_y+0.31 ; 100000:#ppt_y+0.31); "
     "lin [dur 400+600, hold, at 400] repl ppt_x tav(K9); "
     "lin [dur 400+600, hold, at 400] repl ppt_y tav(K10)"},
    {"faded-swivel", "entr", 45, 0, 2000,
     "show; "
     R"~(in "fade" [dur 0+2000] repl; )~"
     "lin [dur 0+2000, hold] repl ppt_w tav({fmla width*sin(2.5*pi*$)}0 ; 100000:{fmla width*sin(2.5*pi*$)}1); "
     "lin [dur 0+2000, hold] repl ppt_h tav(#ppt_h ; 100000:#ppt_h)"},
    {"descend", "entr", 47, 0, 1000,
     "show; "
     R"~(in "fade" [dur 0+1000] repl; )~"
     "lin [dur 0+1000, hold] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+1000, hold] repl ppt_y tav(#ppt_y-.1 ; 100000:#ppt_y)"},
    {"sling", "entr", 48, 0, 1000,
     "show; "
     "lin [dur 0+1000, hold] repl r tav(90 ; 80000:90 ; 80000:90 ; 100000:0); "
     "lin [dur 0+1000, hold] repl ppt_x tav(-1 ; 50000:0.949999988079071 ; 100000:#ppt_x); "
     "lin [dur 0+1000, hold] repl ppt_y tav(#ppt_y ; 100000:#ppt_y); "
     R"~(in "fade" [dur 0+1000] repl)~"},
    {"spinner", "entr", 49, 0, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_w tav(0 ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_h tav(0 ; 100000:#ppt_h); "
     "lin [dur 0+500, hold] repl r tav(360 ; 100000:0); "
     R"~(in "fade" [dur 0+500] repl)~"},
    {"stretchy", "entr", 50, 0, 1000,
     "show; "
     "lin [dur 0+1000, hold] repl ppt_w tav(#ppt_w+.3 ; 100000:#ppt_w); "
     "lin [dur 0+1000, hold] repl ppt_h tav(#ppt_h ; 100000:#ppt_h); "
     R"~(in "fade" [dur 0+1000] repl)~"},
    {"zip", "entr", 51, 0, 2000,
     "show; "
     R"~(in "fade" [dur 0+770] repl; )~"
     "animScale [dur 0+770, hold] from(x=10000 y=10000) to(x=200000 y=450000); "
     "animScale [dur 770+1230, hold, at 770] from(x=200000 y=450000) to(x=100000 y=100000); "
     R"~(set [dur 0+770, hold] ppt_x to "(0.5)"; )~"
     R"~(lin from="(0.5)" to="(#ppt_x)" [dur 770+1230, hold, at 770] repl ppt_x; )~"
     R"~(set [dur 0+770, hold] ppt_y to "(#ppt_y+0.4)"; )~"
     R"~(lin from="(#ppt_y+0.4)" to="(#ppt_y)" [dur 770+1230, hold, at 770] repl ppt_y)~"},
    {"glide", "entr", 54, 0, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_w tav(#ppt_w*0.05 ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_h tav(#ppt_h ; 100000:#ppt_h); "
     "lin [dur 0+500, hold] repl ppt_x tav(#ppt_x-.2 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(#ppt_y ; 100000:#ppt_y); "
     R"~(in "fade" [dur 0+500] repl)~"},
    {"fold", "entr", 58, 0, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_w tav(#ppt_w*2.5 ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_h tav(#ppt_h*0.01 ; 100000:#ppt_h); "
     "lin [dur 0+500, hold] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(#ppt_h+1 ; 100000:#ppt_y); "
     R"~(in "fade" [dur 0+500] repl)~"},
};
// Covers 21 entrance, 20 emphasis and 28 exit effects of the main table and the 28 further
// entrances; 16 main effects, such as shape, pulse and exit-drop, have no row. The duration equals
// the latest start plus length among the steps (bounce ends with 1834+166, so 2000) and is 0 when
// no step has a length. Where a step has an at, it repeats the number before the plus. Entrance
// texts begin with show, except flash-once, which sets the visibility itself. Exit texts end with
// hide one millisecond before the duration, or at 0 for exit-disappear.
static_assert(std::size(kPresets) == 97);

// A direction's row replaces the subtype, the markup duration and the
// behaviours of its effect's row. The exit fly-out rows carry the subtypes of
// the fly-in directions, so that a written exit fly-out reads back with its
// direction.
constexpr EffectDirection kDirections[] = {
    {"fly-in", "from-left", 8, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(0-#ppt_w/2 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(#ppt_y ; 100000:#ppt_y)"},
    {"fly-in", "from-right", 2, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(1+#ppt_w/2 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(#ppt_y ; 100000:#ppt_y)"},
    {"fly-in", "from-top", 1, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(0-#ppt_h/2 ; 100000:#ppt_y)"},
    {"fly-in", "from-bottom-left", 12, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(0-#ppt_w/2 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(1+#ppt_h/2 ; 100000:#ppt_y)"},
    {"fly-in", "from-bottom-right", 6, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(1+#ppt_w/2 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(1+#ppt_h/2 ; 100000:#ppt_y)"},
    {"fly-in", "from-top-left", 9, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(0-#ppt_w/2 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(0-#ppt_h/2 ; 100000:#ppt_y)"},
    {"fly-in", "from-top-right", 3, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(1+#ppt_w/2 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(0-#ppt_h/2 ; 100000:#ppt_y)"},
    {"peek-in", "from-left", 8, 500,
     "show; "
     R"~(in "slide(fromLeft)" [dur 0+500] repl)~"},
    {"peek-in", "from-right", 2, 500,
     "show; "
     R"~(in "slide(fromRight)" [dur 0+500] repl)~"},
    {"peek-in", "from-top", 1, 500,
     "show; "
     R"~(in "slide(fromTop)" [dur 0+500] repl)~"},
    {"wipe", "from-left", 8, 500,
     "show; "
     R"~(in "wipe(left)" [dur 0+500] repl)~"},
    {"wipe", "from-right", 2, 500,
     "show; "
     R"~(in "wipe(right)" [dur 0+500] repl)~"},
    {"wipe", "from-top", 1, 500,
     "show; "
     R"~(in "wipe(up)" [dur 0+500] repl)~"},
    {"exit-fly-out", "to-left", 8, 500,
     "lin [dur 0+500] repl ppt_x tav(#ppt_x ; 100000:0-#ppt_w/2); "
     "lin [dur 0+500] repl ppt_y tav(#ppt_y ; 100000:#ppt_y); "
     "hide at 499"},
    {"exit-fly-out", "to-right", 2, 500,
     "lin [dur 0+500] repl ppt_x tav(#ppt_x ; 100000:1+#ppt_w/2); "
     "lin [dur 0+500] repl ppt_y tav(#ppt_y ; 100000:#ppt_y); "
     "hide at 499"},
    {"exit-fly-out", "to-top", 1, 500,
     "lin [dur 0+500] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+500] repl ppt_y tav(#ppt_y ; 100000:0-#ppt_h/2); "
     "hide at 499"},
    {"exit-fly-out", "to-bottom-left", 12, 500,
     "lin [dur 0+500] repl ppt_x tav(#ppt_x ; 100000:0-#ppt_w/2); "
     "lin [dur 0+500] repl ppt_y tav(#ppt_y ; 100000:1+#ppt_h/2); "
     "hide at 499"},
    {"exit-fly-out", "to-bottom-right", 6, 500,
     "lin [dur 0+500] repl ppt_x tav(#ppt_x ; 100000:1+#ppt_w/2); "
     "lin [dur 0+500] repl ppt_y tav(#ppt_y ; 100000:1+#ppt_h/2); "
     "hide at 499"},
    {"exit-fly-out", "to-top-left", 9, 500,
     "lin [dur 0+500] repl ppt_x tav(#ppt_x ; 100000:0-#ppt_w/2); "
     "lin [dur 0+500] repl ppt_y tav(#ppt_y ; 100000:0-#ppt_h/2); "
     "hide at 499"},
    {"exit-fly-out", "to-top-right", 3, 500,
     "lin [dur 0+500] repl ppt_x tav(#ppt_x ; 100000:1+#ppt_w/2); "
     "lin [dur 0+500] repl ppt_y tav(#ppt_y ; 100000:0-#ppt_h/2); "
     "hide at 499"},
    {"exit-peek-out", "from-left", 8, 500,
     R"~(out "slide(fromLeft)" [dur 0+500] repl; )~"
     "hide at 499"},
    {"exit-peek-out", "from-right", 2, 500,
     R"~(out "slide(fromRight)" [dur 0+500] repl; )~"
     "hide at 499"},
    {"exit-peek-out", "from-top", 1, 500,
     R"~(out "slide(fromTop)" [dur 0+500] repl; )~"
     "hide at 499"},
    {"exit-wipe", "from-left", 8, 500,
     R"~(out "wipe(left)" [dur 0+500] repl; )~"
     "hide at 499"},
    {"exit-wipe", "from-right", 2, 500,
     R"~(out "wipe(right)" [dur 0+500] repl; )~"
     "hide at 499"},
    {"exit-wipe", "from-top", 1, 500,
     R"~(out "wipe(up)" [dur 0+500] repl; )~"
     "hide at 499"},
    {"box", "out", 32, 500,
     "show; "
     R"~(in "box(out)" [dur 0+500] repl)~"},
    {"circle", "out", 32, 2000,
     "show; "
     R"~(in "circle(out)" [dur 0+2000] repl)~"},
    {"crawl", "from-left", 8, 5000,
     "show; "
     "lin [dur 0+5000, hold] repl ppt_x tav(0-#ppt_w/2 ; 100000:#ppt_x); "
     "lin [dur 0+5000, hold] repl ppt_y tav(#ppt_y ; 100000:#ppt_y)"},
    {"crawl", "from-right", 2, 5000,
     "show; "
     "lin [dur 0+5000, hold] repl ppt_x tav(1+#ppt_w/2 ; 100000:#ppt_x); "
     "lin [dur 0+5000, hold] repl ppt_y tav(#ppt_y ; 100000:#ppt_y)"},
    {"crawl", "from-top", 1, 5000,
     "show; "
     "lin [dur 0+5000, hold] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+5000, hold] repl ppt_y tav(0-#ppt_h/2 ; 100000:#ppt_y)"},
    {"diamond", "out", 32, 2000,
     "show; "
     R"~(in "diamond(out)" [dur 0+2000] repl)~"},
    {"plus", "out", 32, 2000,
     "show; "
     R"~(in "plus(out)" [dur 0+2000] repl)~"},
    {"stretch", "from-bottom", 4, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(#ppt_y+#ppt_h/2 ; 100000:#ppt_y); "
     "lin [dur 0+500, hold] repl ppt_w tav(#ppt_w ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_h tav(0 ; 100000:#ppt_h)"},
    {"stretch", "from-left", 8, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(#ppt_x-#ppt_w/2 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(#ppt_y ; 100000:#ppt_y); "
     "lin [dur 0+500, hold] repl ppt_w tav(0 ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_h tav(#ppt_h ; 100000:#ppt_h)"},
    {"stretch", "from-right", 2, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(#ppt_x+#ppt_w/2 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(#ppt_y ; 100000:#ppt_y); "
     "lin [dur 0+500, hold] repl ppt_w tav(0 ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_h tav(#ppt_h ; 100000:#ppt_h)"},
    {"stretch", "from-top", 1, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(#ppt_x ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(#ppt_y-#ppt_h/2 ; 100000:#ppt_y); "
     "lin [dur 0+500, hold] repl ppt_w tav(#ppt_w ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_h tav(0 ; 100000:#ppt_h)"},
    {"stretch", "from-top-right", 3, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(#ppt_x+#ppt_w/2 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(#ppt_y-#ppt_h/2 ; 100000:#ppt_y); "
     "lin [dur 0+500, hold] repl ppt_w tav(0 ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_h tav(0 ; 100000:#ppt_h)"},
    {"stretch", "from-bottom-right", 6, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(#ppt_x+#ppt_w/2 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(#ppt_y+#ppt_h/2 ; 100000:#ppt_y); "
     "lin [dur 0+500, hold] repl ppt_w tav(0 ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_h tav(0 ; 100000:#ppt_h)"},
    {"stretch", "from-top-left", 9, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(#ppt_x-#ppt_w/2 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(#ppt_y-#ppt_h/2 ; 100000:#ppt_y); "
     "lin [dur 0+500, hold] repl ppt_w tav(0 ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_h tav(0 ; 100000:#ppt_h)"},
    {"stretch", "from-bottom-left", 12, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_x tav(#ppt_x-#ppt_w/2 ; 100000:#ppt_x); "
     "lin [dur 0+500, hold] repl ppt_y tav(#ppt_y+#ppt_h/2 ; 100000:#ppt_y); "
     "lin [dur 0+500, hold] repl ppt_w tav(0 ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_h tav(0 ; 100000:#ppt_h)"},
    {"zoom", "out", 32, 500,
     "show; "
     "lin [dur 0+500, hold] repl ppt_w tav(4*#ppt_w ; 100000:#ppt_w); "
     "lin [dur 0+500, hold] repl ppt_h tav(4*#ppt_h ; 100000:#ppt_h)"},
};
// Subtypes of the sides add up for the corners: top 1, right 2, bottom 4 and left 8, so
// from-top-left is 9 and from-bottom-right is 6. The direction that an effect's own row already
// describes has no row here: fly-in has subtype 4 in kPresets and moves in from below, so fly-in
// with from-bottom finds nothing. stretch does list from-bottom, because its own row, subtype 10,
// only widens the shape in place. Each duration here equals the one in the effect's own row, so a
// direction does not change the length.
static_assert(std::size(kDirections) == 42);

// The keyframe lists that behaviours name as "tav(K1)" … "tav(K10)".
constexpr KeyframeList kKeyframeLists[] = {
    {"K1",  // exit-center-revolve
     "#ppt_x ; 5000:#ppt_x+0.0242 ; 10000:#ppt_x+0.0479 ; 15000:#ppt_x+0.0704 ; 20000:#ppt_x+0.0911 ; "
     "25000:#ppt_x+0.1096 ; 30000:#ppt_x+0.1254 ; 35000:#ppt_x+0.1381 ; 40000:#ppt_x+0.1474 ; "
     "45000:#ppt_x+0.1531 ; 50000:#ppt_x+0.155 ; 55000:#ppt_x+0.1531 ; 60000:#ppt_x+0.1474 ; "
     "65000:#ppt_x+0.1381 ; 70000:#ppt_x+0.1254 ; 75000:#ppt_x+0.1096 ; 80000:#ppt_x+0.0911 ; "
     "85000:#ppt_x+0.0704 ; 90000:#ppt_x+0.0479 ; 95000:#ppt_x+0.0242 ; 100000:#ppt_x"},
    {"K2",  // exit-center-revolve
     "#ppt_y ; 5000:#ppt_y+0.0019 ; 10000:#ppt_y+0.0076 ; 15000:#ppt_y+0.0169 ; 20000:#ppt_y+0.0296 ; "
     "25000:#ppt_y+0.0454 ; 30000:#ppt_y+0.0639 ; 35000:#ppt_y+0.0846 ; 40000:#ppt_y+0.1071 ; "
     "45000:#ppt_y+0.1307 ; 50000:#ppt_y+0.155 ; 55000:#ppt_y+0.1792 ; 60000:#ppt_y+0.2029 ; "
     "65000:#ppt_y+0.2253 ; 70000:#ppt_y+0.2461 ; 75000:#ppt_y+0.2646 ; 80000:#ppt_y+0.2804 ; "
     "85000:#ppt_y+0.2931 ; 90000:#ppt_y+0.3024 ; 95000:#ppt_y+0.308 ; 100000:#ppt_y+0.31"},
    {"K3",  // exit-bounce
     "#ppt_y ; 5000:#ppt_y+0.026 ; 10000:#ppt_y+0.052 ; 15000:#ppt_y+0.078 ; 20000:#ppt_y+0.103 ; "
     "30000:#ppt_y+0.151 ; 40000:#ppt_y+0.196 ; 50000:#ppt_y+0.236 ; 60000:#ppt_y+0.270 ; "
     "70000:#ppt_y+0.297 ; 80000:#ppt_y+0.317 ; 90000:#ppt_y+0.329 ; 100000:#ppt_y+0.333"},
    {"K4",  // exit-bounce
     "#ppt_y ; 10000:#ppt_y-0.034 ; 20000:#ppt_y-0.065 ; 30000:#ppt_y-0.090 ; 40000:#ppt_y-0.106 ; "
     "50000:#ppt_y-0.111 ; 60000:#ppt_y-0.106 ; 70000:#ppt_y-0.090 ; 80000:#ppt_y-0.065 ; "
     "90000:#ppt_y-0.034 ; 100000:#ppt_y"},
    {"K5",  // exit-bounce
     "#ppt_y ; 10000:#ppt_y-0.011 ; 20000:#ppt_y-0.022 ; 30000:#ppt_y-0.030 ; 40000:#ppt_y-0.035 ; "
     "50000:#ppt_y-0.037 ; 60000:#ppt_y-0.035 ; 70000:#ppt_y-0.030 ; 80000:#ppt_y-0.022 ; "
     "90000:#ppt_y-0.011 ; 100000:#ppt_y"},
    {"K6",  // exit-bounce
     "#ppt_y ; 10000:#ppt_y-0.004 ; 20000:#ppt_y-0.007 ; 30000:#ppt_y-0.010 ; 40000:#ppt_y-0.012 ; "
     "50000:#ppt_y-0.0123 ; 60000:#ppt_y-0.012 ; 70000:#ppt_y-0.010 ; 80000:#ppt_y-0.007 ; "
     "90000:#ppt_y-0.004 ; 100000:#ppt_y"},
    {"K7",  // exit-spiral-out
     "#ppt_x ; 5000:#ppt_x+-0.0500*(#ppt_x*0.9511+(1-#ppt_y)*0.3090) ; "
     "10000:#ppt_x+-0.1000*(#ppt_x*0.8090+(1-#ppt_y)*0.5878) ; "
     "15000:#ppt_x+-0.1500*(#ppt_x*0.5878+(1-#ppt_y)*0.8090) ; "
     "20000:#ppt_x+-0.2000*(#ppt_x*0.3090+(1-#ppt_y)*0.9511) ; "
     "25000:#ppt_x+-0.2500*(#ppt_x*-0.0000+(1-#ppt_y)*1.0000) ; "
     "30000:#ppt_x+-0.3000*(#ppt_x*-0.3090+(1-#ppt_y)*0.9511) ; "
     "35000:#ppt_x+-0.3500*(#ppt_x*-0.5878+(1-#ppt_y)*0.8090) ; "
     "40000:#ppt_x+-0.4000*(#ppt_x*-0.8090+(1-#ppt_y)*0.5878) ; "
     "45000:#ppt_x+-0.4500*(#ppt_x*-0.9511+(1-#ppt_y)*0.3090) ; "
     "50000:#ppt_x+-0.5000*(#ppt_x*-1.0000+(1-#ppt_y)*-0.0000) ; "
     "55000:#ppt_x+-0.5500*(#ppt_x*-0.9511+(1-#ppt_y)*-0.3090) ; "
     "60000:#ppt_x+-0.6000*(#ppt_x*-0.8090+(1-#ppt_y)*-0.5878) ; "
     "65000:#ppt_x+-0.6500*(#ppt_x*-0.5878+(1-#ppt_y)*-0.8090) ; "
     "70000:#ppt_x+-0.7000*(#ppt_x*-0.3090+(1-#ppt_y)*-0.9511) ; "
     "75000:#ppt_x+-0.7500*(#ppt_x*0.0000+(1-#ppt_y)*-1.0000) ; "
     "80000:#ppt_x+-0.8000*(#ppt_x*0.3090+(1-#ppt_y)*-0.9511) ; "
     "85000:#ppt_x+-0.8500*(#ppt_x*0.5878+(1-#ppt_y)*-0.8090) ; "
     "90000:#ppt_x+-0.9000*(#ppt_x*0.8090+(1-#ppt_y)*-0.5878) ; "
     "95000:#ppt_x+-0.9500*(#ppt_x*0.9511+(1-#ppt_y)*-0.3090) ; "
     "100000:#ppt_x+-1.0000*(#ppt_x*1.0000+(1-#ppt_y)*0.0000)"},
    {"K8",  // exit-spiral-out
     "#ppt_y ; 5000:#ppt_y+-0.0500*(#ppt_x*0.3090-(1-#ppt_y)*0.9511) ; "
     "10000:#ppt_y+-0.1000*(#ppt_x*0.5878-(1-#ppt_y)*0.8090) ; "
     "15000:#ppt_y+-0.1500*(#ppt_x*0.8090-(1-#ppt_y)*0.5878) ; "
     "20000:#ppt_y+-0.2000*(#ppt_x*0.9511-(1-#ppt_y)*0.3090) ; "
     "25000:#ppt_y+-0.2500*(#ppt_x*1.0000-(1-#ppt_y)*-0.0000) ; "
     "30000:#ppt_y+-0.3000*(#ppt_x*0.9511-(1-#ppt_y)*-0.3090) ; "
     "35000:#ppt_y+-0.3500*(#ppt_x*0.8090-(1-#ppt_y)*-0.5878) ; "
     "40000:#ppt_y+-0.4000*(#ppt_x*0.5878-(1-#ppt_y)*-0.8090) ; "
     "45000:#ppt_y+-0.4500*(#ppt_x*0.3090-(1-#ppt_y)*-0.9511) ; "
     "50000:#ppt_y+-0.5000*(#ppt_x*-0.0000-(1-#ppt_y)*-1.0000) ; "
     "55000:#ppt_y+-0.5500*(#ppt_x*-0.3090-(1-#ppt_y)*-0.9511) ; "
     "60000:#ppt_y+-0.6000*(#ppt_x*-0.5878-(1-#ppt_y)*-0.8090) ; "
     "65000:#ppt_y+-0.6500*(#ppt_x*-0.8090-(1-#ppt_y)*-0.5878) ; "
     "70000:#ppt_y+-0.7000*(#ppt_x*-0.9511-(1-#ppt_y)*-0.3090) ; "
     "75000:#ppt_y+-0.7500*(#ppt_x*-1.0000-(1-#ppt_y)*0.0000) ; "
     "80000:#ppt_y+-0.8000*(#ppt_x*-0.9511-(1-#ppt_y)*0.3090) ; "
     "85000:#ppt_y+-0.8500*(#ppt_x*-0.8090-(1-#ppt_y)*0.5878) ; "
     "90000:#ppt_y+-0.9000*(#ppt_x*-0.5878-(1-#ppt_y)*0.8090) ; "
     "95000:#ppt_y+-0.9500*(#ppt_x*-0.3090-(1-#ppt_y)*0.9511) ; "
     "100000:#ppt_y+-1.0000*(#ppt_x*0.0000-(1-#ppt_y)*1.0000)"},
    {"K9",  // center-revolve
     "#ppt_x ; 5000:#ppt_x+0.0242 ; 10000:#ppt_x+0.0479 ; 15000:#ppt_x+0.0704 ; 20000:#ppt_x+0.0911 ; "
     "25000:#ppt_x+0.1096 ; 30000:#ppt_x+0.1254 ; 35000:#ppt_x+0.1381 ; 40000:#ppt_x+0.1474 ; "
     "45000:#ppt_x+0.1531 ; 50000:#ppt_x+0.1550 ; 55000:#ppt_x+0.1531 ; 60000:#ppt_x+0.1474 ; "
     "65000:#ppt_x+0.1381 ; 70000:#ppt_x+0.1254 ; 75000:#ppt_x+0.1096 ; 80000:#ppt_x+0.0911 ; "
     "85000:#ppt_x+0.0704 ; 90000:#ppt_x+0.0479 ; 95000:#ppt_x+0.0242 ; 100000:#ppt_x"},
    {"K10",  // center-revolve
     "#ppt_y+0.31 ; 5000:#ppt_y+0.308 ; 10000:#ppt_y+0.3024 ; 15000:#ppt_y+0.2931 ; 20000:#ppt_y+0.2804 ; "
     "25000:#ppt_y+0.2646 ; 30000:#ppt_y+0.2461 ; 35000:#ppt_y+0.2253 ; 40000:#ppt_y+0.2029 ; "
     "45000:#ppt_y+0.1792 ; 50000:#ppt_y+0.155 ; 55000:#ppt_y+0.1307 ; 60000:#ppt_y+0.1071 ; "
     "65000:#ppt_y+0.0846 ; 70000:#ppt_y+0.0639 ; 75000:#ppt_y+0.0454 ; 80000:#ppt_y+0.0296 ; "
     "85000:#ppt_y+0.0169 ; 90000:#ppt_y+0.0076 ; 95000:#ppt_y+0.0019 ; 100000:#ppt_y"},
};
// K1 with K2 traces a half circle of radius 0.155: at 50000 both offsets are 0.155, at 100000 x is
// back and y is 0.31 further. K9 repeats the values of K1, and K10 is K2 read backwards. K3 drops
// by 0.333, then K4 to K6 rise by 0.111, 0.037 and 0.0123, each a third of the one before. K7 and
// K8 wind through one full turn with growing weight; at 100000 they reach x-x, which is 0, and
// y+(1-y), which is 1. The first keyframe of each list is written without a position.
static_assert(std::size(kKeyframeLists) == 10);

// The motion path names. They have no row in kPresets, kDirections or kDurations, so a path gets
// its class from being listed here and its default duration from kUsualDuration. All of them start
// with path-, which keeps them apart from entrances with a like name: path-circle and circle are
// different effects.
constexpr std::string_view kPathPresets[] = {
    "path-custom",         "path-circle",          "path-right-triangle",   "path-diamond",
    "path-hexagon",        "path-5-point-star",    "path-crescent-moon",    "path-square",
    "path-trapezoid",      "path-heart",           "path-octagon",          "path-6-point-star",
    "path-football",       "path-equal-triangle",  "path-parallelogram",    "path-pentagon",
    "path-4-point-star",   "path-8-point-star",    "path-teardrop",         "path-pointy-star",
    "path-curved-square",  "path-curved-x",        "path-vertical-figure8", "path-curvy-star",
    "path-loopde-loop",    "path-buzzsaw",         "path-horizontal-figure8", "path-peanut",
    "path-figure8-four",   "path-neutron",         "path-swoosh",           "path-bean",
    "path-plus",           "path-inverted-triangle", "path-inverted-square", "path-left",
    "path-turn-right",     "path-arc-down",        "path-zigzag",           "path-scurve2",
    "path-sine-wave",      "path-bounce-left",     "path-down",             "path-turn-up",
    "path-arc-up",         "path-heartbeat",       "path-spiral-right",     "path-wave",
    "path-curvy-left",     "path-diagonal-down-right", "path-turn-down",    "path-arc-left",
    "path-funnel",         "path-spring",          "path-bounce-right",     "path-spiral-left",
    "path-diagonal-up-right", "path-turn-up-right", "path-arc-right",       "path-scurve1",
    "path-decaying-wave",  "path-curvy-right",     "path-stairs-down",      "path-right",
    "path-up",
};
// Guards the count only. It also catches a comma forgotten between two names, which is otherwise
// legal: the two literals would join into one string and the list would come out one entry short.
static_assert(std::size(kPathPresets) == 65);

// The opening bracket at the end marks a prefix for media_command_for_text: playFrom( accepts
// playFrom(0.0) and playFrom(12.5) alike. play has no bracket and must match whole. The array has
// to stand before kMediaCommands, which names it.
constexpr std::string_view kPlayTexts[] = {"playFrom(", "play"};
// Both texts lead to the pause row and both are compared whole, since neither ends in a bracket;
// togglePause() written with brackets is therefore not recognised.
constexpr std::string_view kPauseTexts[] = {"togglePause", "pause"};
// An array even for a single text, so that stop has the same shape as the other two and the match
// loop needs no special case.
constexpr std::string_view kStopTexts[] = {"stop"};
// A row gives the command's name, its command text, a number and the texts recognised as that
// command. Each command text is accepted by its own row's match texts: playFrom(0.0) by the
// prefix, togglePause and stop by equality. Keep that when changing a row, so that
// media_command_for_text still leads from the text back to the row. No text fits two rows, so
// their order does not affect a result.
const MediaCommand kMediaCommands[] = {
    {"play", "playFrom(0.0)", 1, kPlayTexts},
    {"pause", "togglePause", 2, kPauseTexts},
    {"stop", "stop", 3, kStopTexts},
};

}  // namespace

// Gives the class as a lower-case word. These words are not the preset classes of kPresets:
// Entrance gives entrance where the rows say entr, and Emphasis gives emphasis where they say
// emph. Only exit is spelt the same in both, so the result must not be passed to the lookup by
// class and id.
std::string_view effect_class_name(EffectClass effect_class) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point here
  // when EffectClass gains one.
  switch (effect_class) {
    case EffectClass::Entrance:
      return "entrance";
    case EffectClass::Emphasis:
      return "emphasis";
    case EffectClass::Exit:
      return "exit";
    case EffectClass::Path:
      return "path";
    case EffectClass::Media:
      // Leaves the switch instead of returning, so the function ends in a return on every path and
      // needs no extra statement for a value that no case names.
      break;
  }
  // Reached for Media, and also for any value without a case above, which is thus reported as
  // media.
  return "media";
}

// Finds the class by looking for the name in the main table, the further entrances, the paths and
// the media commands in turn. The four sets share no name, so the order affects only how long the
// search takes, not its result. For example, exit-fade comes out of the first loop as Exit, zoom
// out of the second list as Entrance, path-heart as Path and stop as Media.
std::optional<EffectClass> effect_class(std::string_view name) {
  // The one table of the four with a class in each row; a name found further down gets the fixed
  // class of its list.
  for (const VocabularyRow& row : kMainEffects) {
    if (row.name == name) return row.effect_class;
  }
  // std::find returns the end iterator when nothing matches, so being unequal to the end means the
  // name is listed. The class can be a constant because that list holds entrances only.
  if (std::find(std::begin(kFurtherEntrances), std::end(kFurtherEntrances), name) != std::end(kFurtherEntrances)) {
    return EffectClass::Entrance;
  }
  // Being listed decides, not the path- prefix: a name such as path-foo goes on to the media check
  // and ends with no value.
  if (std::find(std::begin(kPathPresets), std::end(kPathPresets), name) != std::end(kPathPresets)) {
    return EffectClass::Path;
  }
  // Only command names count here, not command texts: play gives Media, while playFrom(0.0) gives
  // no value, as such texts are the business of media_command_for_text.
  if (media_command_by_name(name) != nullptr) return EffectClass::Media;
  // No value means that the name is in none of the tables. The empty name ends here too, since no
  // table holds one.
  return std::nullopt;
}

// Accepts the main effects and the media commands. This is narrower than having a class:
// effect_class knows crawl and path-circle, but both are refused here. It also promises no preset
// row: shape is accepted although find_effect_preset returns null for it, so a caller still has to
// handle that null.
bool is_addable_effect(std::string_view name) {
  // The three command names are tried first, and the || skips the walk through the 85 main rows
  // when one of them fits.
  return media_command_by_name(name) != nullptr ||
         std::any_of(std::begin(kMainEffects), std::end(kMainEffects),
                     [&](const VocabularyRow& row) { return row.name == name; });
}

// Gives 1000 for expand, 15000 for credits and 500 for whatever is not listed. It has no failure
// result, so an unknown name looks like an ordinary effect. The value is independent of the
// duration in the effect's kPresets row: fade gives 500 here, while its row carries 2000, so a
// caller has to know which of the two it wants.
uint32_t default_effect_duration(std::string_view name) {
  for (const DurationRow& row : kDurations) {
    // The first row with the name ends the search, so a second row for the same effect would never
    // be read.
    if (row.name == name) return row.duration;
  }
  // The usual outcome for main effects: 34 of the 85 are listed, which leaves 51 that get 500
  // here.
  return kUsualDuration;
}

// The whole table in its written order, viewed in place without copying. Main effects without a
// preset row do not show up in it, so it is not a list of all effects.
std::span<const EffectPreset> effect_presets() { return kPresets; }
// Holds just the directions that have a row. The one an effect has from its own preset row, such
// as fly-in from below, is absent, so a list of choices built from this span alone would lack it.
std::span<const EffectDirection> effect_directions() { return kDirections; }

// Looks a row up by effect name. Null is an ordinary answer and not only the sign of a wrong name:
// the 16 main effects without a row, the paths and the media commands give it too. The pointer
// leads into the constant table, so the caller must not free it.
const EffectPreset* find_effect_preset(std::string_view name) {
  for (const EffectPreset& row : kPresets) {
    // The address of the table's own row, which works because the loop variable is a reference;
    // the address of a copy would dangle as soon as the function returned.
    if (row.name == name) return &row;
  }
  return nullptr;
}

// Goes from a preset class and id back to the effect. Both are needed: id 10 is fade under entr,
// bold-flash under emph and exit-fade under exit. The subtype plays no part, so entr with 2 gives
// the fly-in row whatever the direction, and the caller has to settle the direction from
// kDirections.
const EffectPreset* find_effect_preset(std::string_view preset_class, uint32_t preset_id) {
  for (const EffectPreset& row : kPresets) {
    // The class is compared as the exact text entr, emph or exit. No id occurs twice within a
    // class, so at most one row fits and the row order does not matter. A new row must keep to
    // that, or the later of the two could no longer be reached by its id.
    if (row.preset_class == preset_class && row.preset_id == preset_id) return &row;
  }
  // The ids have gaps, for instance 18 and 24 under entr, and a pair without a row ends here.
  return nullptr;
}

// Finds the row whose subtype, duration and behaviours take the place of those in the effect's
// preset row. Null does not tell a mistaken direction from the one the preset row already
// describes: fly-in with from-bottom and fly-in with sideways both give null.
const EffectDirection* find_effect_direction(std::string_view effect, std::string_view direction) {
  for (const EffectDirection& row : kDirections) {
    // Both names must match, as neither is unique: from-left occurs with peek-in, wipe, crawl and
    // others. The wording differs between effects too, since exit-fly-out has to-left where
    // exit-peek-out has from-left.
    if (row.effect == effect && row.direction == direction) return &row;
  }
  // An effect without any direction rows, such as fade, ends here for every direction.
  return nullptr;
}

// Resolves a name that stands in a behaviour text, as in tav(K1). The name is passed bare, K1,
// without tav and the brackets. The result is the text that belongs between the brackets, with the
// keyframes parted by a semicolon between spaces, the same form that the other behaviour texts
// write out in place.
std::string_view keyframe_list(std::string_view name) {
  for (const KeyframeList& list : kKeyframeLists) {
    // Comparing the whole name matters here: K1 is also the beginning of K10, and since K1 stands
    // first, a prefix test would return its list for K10.
    if (list.name == name) return list.items;
  }
  // An empty view marks an unknown name and cannot be confused with a real list, because each list
  // in the table has text. Keyframes written out in place, such as #ppt_x ; 100000:#ppt_x, are not
  // a name and end here as well, so a caller can try this lookup and keep its own text when
  // nothing comes back.
  return {};
}

// is_addable_effect refuses path names, so code that offers or checks paths has to use this span
// or ask effect_class for Path.
std::span<const std::string_view> path_presets() { return kPathPresets; }

// The rows for play, pause and stop, viewed in place. The match texts they refer to are constants
// of this file as well and live just as long.
std::span<const MediaCommand> media_commands() { return kMediaCommands; }

// Matches the command's name and not its text: pause is found, togglePause is not. effect_class
// and is_addable_effect both rely on it, so a row added to kMediaCommands becomes a known and
// addable effect without a change to either.
const MediaCommand* media_command_by_name(std::string_view name) {
  for (const MediaCommand& row : kMediaCommands) {
    if (row.name == name) return &row;
  }
  // Both of those callers test for null, so each name that is not a media command has to end here.
  return nullptr;
}

// Finds the command that a text such as playFrom(0.0) stands for. The match texts of each row are
// tried in order, as a prefix when they end in an opening bracket and as a whole otherwise.
// playFrom(3.5) gives the play row, togglePause the pause row and stop() nothing. What follows the
// bracket is neither checked nor reported, so a caller that needs the argument has to read it from
// the text itself.
const MediaCommand* media_command_for_text(std::string_view text) {
  for (const MediaCommand& row : kMediaCommands) {
    for (std::string_view match : row.match_texts) {
      // The bracket at the end of the table entry picks the test. If every entry were a prefix,
      // play would claim any text that begins with it, such as playlist. Neither test trims or
      // ignores case, so Play, or stop with a space after it, does not match.
      if (match.ends_with("(") ? text.starts_with(match) : text == match) return &row;
    }
  }
  // An empty text ends here too, since no match text is empty.
  return nullptr;
}

}  // namespace slides::model
