/*
 * Checks the preset shape table from its raw rows up to the outlines and text rectangles evaluated
 * from them, and then the separate shape gallery. A preset name is looked up in the table, the
 * shape's adjust values are merged ahead of the row's defaults, and the resulting definition is
 * evaluated for one box size. Outlines are compared as text through joined_lines, with coordinates
 * in percent of the box, so 50 is the middle at any size. Later tests cover the rule that decides
 * whether evaluation is needed, extreme and degenerate boxes, and repeated calls with the same
 * inputs.
 */
#include "drawingml/preset_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "drawingml/preset_gallery.h"

namespace slides::drawingml {
namespace {

using PresetAdjust = std::vector<model::ShapeAdjust>;

std::string joined_lines(const std::optional<std::vector<model::ShapePath>>& paths) {
  if (!paths) return "<none>";
  std::string out;
  for (const model::ShapePath& p : *paths) {
    out += out.empty() ? "" : " | ";
    out += p.d;
    // Only a switched-off flag leaves a mark; a path that is both filled and stroked prints as its
    // bare path data.
    if (!p.fill) out += " [no fill]";
    if (!p.stroke) out += " [no stroke]";
  }
  return out;
}

TEST(PresetTable, Rows) {
  const auto rows = preset_geometries();
  ASSERT_EQ(rows.size(), 187u);
  EXPECT_EQ(rows.front().name, "accentBorderCallout1");
  EXPECT_EQ(rows.back().name, "wedgeRoundRectCallout");

  // The set drops duplicates, so its size reaches 187 only if every row has a name of its own.
  std::set<std::string_view> names;
  std::vector<std::string_view> without_rect;
  size_t flagged = 0;
  size_t empty_adjust_lists = 0;
  for (const PresetGeometry& row : rows) {
    SCOPED_TRACE(row.name);
    names.insert(row.name);
    // Adding the flag itself counts the flagged rows, which holds as long as the flag is 0 or 1.
    flagged += row.aspect_dependent;
    if (row.av_list.empty()) ++empty_adjust_lists;
    if (row.rect.empty()) {
      without_rect.push_back(row.name);
    } else {
      EXPECT_TRUE(
          row.rect.starts_with("<rect xmlns=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "));
    }
    EXPECT_TRUE(row.path_list.starts_with("<path"));
    // One self-closed gd per adjust value.
    size_t closings = 0;
    // Resuming at at + 2 steps over the "/>" just found; resuming at the same position would find
    // it again and loop forever. A row with an empty list yields zero closings and so must declare
    // an adjust_count of 0.
    for (size_t at = row.av_list.find("/>"); at != std::string_view::npos;
         at = row.av_list.find("/>", at + 2)) {
      ++closings;
    }
    EXPECT_EQ(closings, row.adjust_count);
  }
  EXPECT_EQ(names.size(), 187u);
  EXPECT_EQ(flagged, 82u);
  EXPECT_EQ(empty_adjust_lists, 64u);
  EXPECT_EQ(without_rect,
            (std::vector<std::string_view>{"chartPlus", "chartStar", "chartX", "line", "lineInv"}));
}

// Lookups are exact and case-sensitive: "RECT" misses, and of the two flowchart connector
// spellings only the one with a lower-case p is in the table. An unknown name gives a null row and
// flag 0, the same flag as a known preset such as "ellipse", so the flag alone does not tell
// whether a preset exists.
TEST(PresetTable, Lookups) {
  struct Case {
    const char* name;
    bool found;
    int flag;
  };
  const Case cases[] = {
      {"roundRect", true, 1},
      {"ellipse", true, 0},
      {"rect", true, 0},
      {"rightArrow", true, 1},
      {"upArrow", true, 0},
      {"RECT", false, 0},
      {"", false, 0},
      {"textBox", false, 0},
      {"flowChartOffPageConnector", false, 0},
      {"flowChartOffpageConnector", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PresetGeometry* row = find_preset_geometry(c.name);
    ASSERT_EQ(row != nullptr, c.found);
    if (row) {
      EXPECT_EQ(row->name, c.name);
    }
    EXPECT_EQ(preset_geometry_flag(c.name), c.flag);
  }
}

// The flag marks exactly the presets whose outline at the default adjust values
// differs between a square box and a box twice as wide as tall.
TEST(PresetTable, AspectFlagMatchesTheOutlines) {
  for (const PresetGeometry& row : preset_geometries()) {
    SCOPED_TRACE(row.name);
    // For roundRect the corner ends at 16.667 across in the square box but at 8.333 in the wide
    // one, so the texts differ and the flag must be 1; a plain rect gives the same text twice.
    // Only widening is compared: a preset whose outline changed only in a tall box would have to
    // stay unflagged here.
    const bool differs =
        joined_lines(preset_paths(row.name, {}, 100, 100)) != joined_lines(preset_paths(row.name, {}, 200, 100));
    EXPECT_EQ(differs, row.aspect_dependent == 1);
  }
}

// Compares complete outlines as exact text, so the rounding to three decimals and the command
// layout are part of what is checked, not just the shape.
TEST(PresetPaths, WellKnownPresets) {
  struct Case {
    const char* name;
    PresetAdjust adjust;
    double w, h;
    const char* paths;
  };
  // Horizontal values are shares of the width and vertical ones of the height. The default
  // roundRect radius is 16.667 percent of the shorter side: at 200x100 that is 16.667 units, hence
  // 16.667 down but 8.333 across. With adj 90000 the value is held at 50000, a radius of 50 units,
  // which is 50 down and 25 across. The rightArrow head is 50 units long at both sizes, so it
  // starts at 75 in the 200 wide box and at 50 in the square one. The line of height 0 must still
  // print 0 vertically.
  const Case cases[] = {
      {"rect", {}, 300, 200, "M0 0 L100 0 L100 100 L0 100 Z"},
      {"roundRect",
       {},
       100,
       100,
       "M0 16.667 C0 7.462 7.462 0 16.667 0 L83.333 0 C92.538 0 100 7.462 100 16.667 L100 83.333 "
       "C100 92.538 92.538 100 83.333 100 L16.667 100 C7.462 100 0 92.538 0 83.333 Z"},
      {"roundRect",
       {},
       200,
       100,
       "M0 16.667 C0 7.462 3.731 0 8.333 0 L91.667 0 C96.269 0 100 7.462 100 16.667 L100 83.333 "
       "C100 92.538 96.269 100 91.667 100 L8.334 100 C3.731 100 0 92.538 0 83.333 Z"},
      {"roundRect",
       {{"adj", "val 10000"}},
       200,
       100,
       "M0 10 C0 4.477 2.239 0 5 0 L95 0 C97.761 0 100 4.477 100 10 L100 90 C100 95.523 97.761 100 95 100 "
       "L5 100 C2.239 100 0 95.523 0 90 Z"},
      // The adjust value is pinned to half the shorter side: a stadium.
      {"roundRect",
       {{"adj", "val 90000"}},
       200,
       100,
       "M0 50 C0 22.386 11.193 0 25 0 L75 0 C88.807 0 100 22.386 100 50 L100 50 C100 77.614 88.807 100 75 "
       "100 "
       "L25 100 C11.193 100 0 77.614 0 50 Z"},
      {"ellipse",
       {},
       100,
       100,
       "M0 50 C0 22.386 22.386 0 50 0 C77.614 0 100 22.386 100 50 C100 77.614 77.614 100 50 100 "
       "C22.386 100 0 77.614 0 50 Z"},
      {"ellipse",
       {},
       12192000,
       6858000,
       "M0 50 C0 22.386 22.386 0 50 0 C77.614 0 100 22.386 100 50 C100 77.614 77.614 100 50 100 "
       "C22.386 100 0 77.614 0 50 Z"},
      {"rightArrow", {}, 200, 100, "M0 25 L75 25 L75 0 L100 50 L75 100 L75 75 L0 75 Z"},
      {"rightArrow", {}, 100, 100, "M0 25 L50 25 L50 0 L100 50 L50 100 L50 75 L0 75 Z"},
      {"triangle", {{"adj", "val 50000"}}, 100, 50, "M0 100 L50 0 L100 100 Z"},
      {"triangle", {{"adj", "val 0"}}, 100, 100, "M0 100 L0 0 L100 100 Z"},
      {"star5",
       {},
       100,
       100,
       "M0 38.197 L38.197 38.197 L50 0 L61.803 38.197 L100 38.197 L69.098 61.803 L80.902 100 L50 76.393 "
       "L19.098 100 L30.902 61.803 Z"},
      // arcTo, and one filled path without stroke beside one stroked path without fill.
      {"arc",
       {},
       100,
       100,
       "M50 0 C77.614 0 100 22.386 100 50 L50 50 Z [no stroke] | M50 0 C77.614 0 100 22.386 100 50 [no "
       "fill]"},
      {"pie",
       {},
       100,
       100,
       "M100 50 C100 77.614 77.614 100 50 100 C22.386 100 0 77.614 0 50 C0 22.386 22.386 0 50 0 L50 50 Z"},
      {"line", {}, 100, 0, "M0 0 L100 0"},
  };
  for (const Case& c : cases) {
    // Several rows share a preset name, so the box size is part of the trace.
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(joined_lines(preset_paths(c.name, c.adjust, c.w, c.h)), c.paths);
  }
  // An unknown preset yields no list at all rather than an empty one.
  EXPECT_EQ(joined_lines(preset_paths("textBox", {}, 100, 100)), "<none>");
}

// The triangle suits this because its single adjust value moves only the apex: 100000 is the full
// width, so the apex x in percent is the value divided by 1000.
TEST(PresetPaths, AdjustValues) {
  struct Case {
    const char* what;
    PresetAdjust adjust;
    const char* paths;
  };
  const Case cases[] = {
      {"default", {}, "M0 100 L50 0 L100 100 Z"},
      {"set", {{"adj", "val 25000"}}, "M0 100 L25 0 L100 100 Z"},
      {"the later of two wins", {{"adj", "val 0"}, {"adj", "val 100000"}}, "M0 100 L100 0 L100 100 Z"},
      {"a name the preset does not know", {{"adj9", "val 0"}}, "M0 100 L50 0 L100 100 Z"},
      {"a formula on guides", {{"adj", "*/ 100000 1 4"}}, "M0 100 L25 0 L100 100 Z"},
      {"a formula that names nothing", {{"adj", "val nothing"}}, "M0 100 L0 0 L100 100 Z"},
      // Markup in a value stays a value: the word after val names nothing.
      {"markup in a formula",
       {{"adj", "val 0\"/><gd name=\"adj\" fmla=\"val 100000"}},
       "M0 100 L0 0 L100 100 Z"},
      {"markup in a name", {{"adj\"/><gd name=\"adj", "val 0"}}, "M0 100 L50 0 L100 100 Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(joined_lines(preset_paths("triangle", c.adjust, 100, 100)), c.paths);
  }
}

TEST(PresetDefinition, AdjustValuesComeFirstAndReplaceDefaults) {
  // The shape's entries keep their order, and adj3 stays in twice because evaluation lets the
  // later one win. Naming adj1 and adj3 suppresses just those two defaults, so adj2, adj4, adj5
  // and adj6 follow.
  const PresetAdjust adjust{{"adj3", "val 1"}, {"adj1", "val 2"}, {"adj3", "val 3"}};
  const std::optional<GeometryDefinition> def = preset_definition("accentCallout2", adjust);
  ASSERT_TRUE(def.has_value());
  const std::vector<GuideFormula> expected{
      {"adj3", "val 1"},      {"adj1", "val 2"},      {"adj3", "val 3"},      {"adj2", "val -8333"},
      {"adj4", "val -16667"}, {"adj5", "val 112500"}, {"adj6", "val -46667"},
  };
  EXPECT_EQ(def->adjust, expected);
  EXPECT_FALSE(preset_definition("nothing", {}).has_value());
}

// The rendered form is one geom element holding avLst, gdLst, the text rectangle and pathLst in
// that order. An unknown preset renders nothing.
TEST(PresetDefinition, RenderedMarkup) {
  EXPECT_FALSE(render_preset_definition("textBox", {}).has_value());

  const std::optional<std::string> triangle = render_preset_definition("triangle", PresetAdjust{{"adj", "val 25000"}});
  ASSERT_TRUE(triangle.has_value());
  const PresetGeometry& row = *find_preset_geometry("triangle");
  // Only the adjust list is built from the input; the guides, rectangle and paths must be the
  // row's own text unchanged, so they are taken from the table instead of being spelled out.
  EXPECT_EQ(*triangle,
            "<geom xmlns=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><avLst>"
            "<gd name=\"adj\" fmla=\"val 25000\"/></avLst><gdLst>" +
                std::string(row.gd_list) + "</gdLst>" + std::string(row.rect) + "<pathLst>" +
                std::string(row.path_list) + "</pathLst></geom>");

  // Defaults follow the shape's values, minus those it names.
  const std::optional<std::string> callout =
      render_preset_definition("accentCallout1", PresetAdjust{{"adj2", "val 7"}});
  ASSERT_TRUE(callout.has_value());
  // adj2 moves to the front with the shape's value, and its default must not appear again further
  // on, since the later of two entries would win and undo it.
  EXPECT_NE(
      callout->find("<avLst><gd name=\"adj2\" fmla=\"val 7\"/><gd name=\"adj1\" fmla=\"val 18750\"/>"
                    "<gd name=\"adj3\" fmla=\"val 112500\"/><gd name=\"adj4\" fmla=\"val -38333\"/></avLst>"),
      std::string::npos);

  // Names and formulas cannot add markup.
  const std::optional<std::string> escaped =
      render_preset_definition("rect", PresetAdjust{{"a\"<&>", "val\t1\"/><x y=\"\n"}});
  ASSERT_TRUE(escaped.has_value());
  // The tab and the line feed must become character references: an XML parser turns the raw
  // characters inside an attribute into spaces, so the text would not survive being read back.
  EXPECT_NE(
      escaped->find("<avLst><gd name=\"a&quot;&lt;&amp;&gt;\" fmla=\"val&#9;1&quot;/&gt;&lt;x y=&quot;&#10;\"/>"
                    "</avLst>"),
      std::string::npos);
}

// The expected rectangle is left, top, right, bottom in percent of the box. A missing value covers
// three cases: a rectangle equal to the whole box, a preset without one, and an unknown name.
TEST(PresetTextRect, WellKnownPresets) {
  struct Case {
    const char* name;
    PresetAdjust adjust;
    double w, h;
    std::optional<std::array<double, 4>> rect;
  };
  // In the 200x100 rightArrow the shaft ends at 75, and the text may run into the head as far as
  // the shaft's height fits, halfway along it: 75 + 12.5 = 87.5. For the ellipse the corners lie
  // on the curve at 45 degrees: 50 - 50 * cos(45) = 14.6447.
  const Case cases[] = {
      {"rect", {}, 100, 100, std::nullopt},  // the whole box
      {"rightArrow", {}, 200, 100, std::array<double, 4>{0, 25, 87.5, 75}},
      {"triangle", {{"adj", "val 50000"}}, 100, 50, std::array<double, 4>{25, 50, 75, 100}},
      {"ellipse", {}, 100, 100, std::array<double, 4>{14.64466094, 14.64466094, 85.35533906, 85.35533906}},
      {"line", {}, 100, 100, std::nullopt},  // no rect
      {"nothing", {}, 100, 100, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TextRect> r = preset_text_rect(c.name, c.adjust, c.w, c.h);
    // Stopping here on a mismatch matters, because past the check below c.rect is dereferenced on
    // the strength of r having a value.
    ASSERT_EQ(r.has_value(), c.rect.has_value());
    if (!r) continue;
    EXPECT_NEAR(r->left, (*c.rect)[0], 1e-6);
    EXPECT_NEAR(r->top, (*c.rect)[1], 1e-6);
    EXPECT_NEAR(r->right, (*c.rect)[2], 1e-6);
    EXPECT_NEAR(r->bottom, (*c.rect)[3], 1e-6);
  }
}

// Evaluation happens when the shape has adjust values or when a flagged preset sits in a box that
// is not square; otherwise paths stay empty and the name is enough.
TEST(ShapeGeometry, EvaluatedOnlyWhenTheNameAloneDoesNotDescribeTheOutline) {
  struct Case {
    const char* name;
    PresetAdjust adjust;
    int64_t w, h;
    const char* paths;
    bool has_text_rect;
  };
  // An adjust value triggers evaluation even if the preset ignores it, as "adj" on rect and
  // ellipse shows. The rect is then evaluated but still has no text rectangle, because its
  // rectangle is the whole box. The 100x200 upArrow is not evaluated, since its flag is 0 whatever
  // the box.
  const Case cases[] = {
      {"rect", {}, 100, 100, "", false},
      {"rect", {}, 300, 100, "", false},
      {"rect", {{"adj", "val 0"}}, 300, 100, "M0 0 L100 0 L100 100 L0 100 Z", false},
      {"rightArrow", {}, 200, 100, "M0 25 L75 25 L75 0 L100 50 L75 100 L75 75 L0 75 Z", true},
      {"rightArrow", {}, 100, 100, "", false},
      {"upArrow", {}, 100, 200, "", false},
      {"ellipse",
       {{"adj", "val 1"}},
       100,
       100,
       "M0 50 C0 22.386 22.386 0 50 0 C77.614 0 100 22.386 100 50 C100 77.614 77.614 100 50 100 "
       "C22.386 100 0 77.614 0 50 Z",
       true},
      // A name outside the table keeps its name and has no paths.
      {"textBox", {}, 300, 100, "", false},
      {"textBox", {{"adj", "val 1"}}, 300, 100, "", false},
      {"flowChartOffPageConnector", {{"adj", "val 1"}}, 300, 100, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    const ShapeGeometry g = preset_shape_geometry(c.name, c.adjust, c.w, c.h);
    EXPECT_EQ(g.preset, c.name);
    EXPECT_EQ(g.paths.empty() ? std::string() : joined_lines(g.paths), c.paths);
    EXPECT_EQ(preset_shape_text_rect(c.name, c.adjust, c.w, c.h).has_value(), c.has_text_rect);
  }
}

// The digit strings are the magnitudes of the int64_t limits, 2^63 - 1 and 2^63, so a coordinate
// stuck at either end is caught. They are searched without a sign, which makes the negative limit
// match as well.
bool finite_path_text(const std::string& d) {
  return d.find("NaN") == std::string::npos && d.find("9223372036854775807") == std::string::npos &&
         d.find("9223372036854775808") == std::string::npos;
}

// Every preset, at its defaults and with extreme adjust values, gives finite
// outlines and text rectangles at ordinary and extreme box sizes.
TEST(PresetPaths, EveryPresetStaysFinite) {
  // The sizes include a ratio of 1 to 9144000 and a side of 9.2e18, just below 2^63 (about
  // 9.223e18).
  const std::pair<double, double> sizes[] = {
      {100, 100}, {200, 100}, {100, 300}, {12192000, 6858000}, {1, 1}, {1, 9144000}, {9.2e18, 9.2e18},
  };
  // One list serves presets with a single "adj" and presets with numbered values, because names a
  // preset does not know have no effect. Values numbered 6 and higher keep their defaults.
  const PresetAdjust extremes[] = {
      {},
      {{"adj", "val -2147483647"},
       {"adj1", "val -2147483647"},
       {"adj2", "val -2147483647"},
       {"adj3", "val -2147483647"},
       {"adj4", "val -2147483647"},
       {"adj5", "val -2147483647"}},
      {{"adj", "val 2147483647"},
       {"adj1", "val 2147483647"},
       {"adj2", "val 2147483647"},
       {"adj3", "val 2147483647"},
       {"adj4", "val 2147483647"},
       {"adj5", "val 2147483647"}},
  };
  for (const PresetGeometry& row : preset_geometries()) {
    for (const auto& [w, h] : sizes) {
      for (const PresetAdjust& adjust : extremes) {
        // The entries of one list share the same formula, so the first one identifies the list in
        // a failure message.
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(w) + "x" + std::to_string(h) + " adjust " +
                     (adjust.empty() ? "default" : adjust[0].formula));
        const std::optional<std::vector<model::ShapePath>> paths = preset_paths(row.name, adjust, w, h);
        ASSERT_TRUE(paths.has_value());
        for (const model::ShapePath& p : *paths) EXPECT_TRUE(finite_path_text(p.d)) << p.d;
        // No rectangle is an accepted outcome here; only one that is returned has to be finite.
        if (const std::optional<TextRect> r = preset_text_rect(row.name, adjust, w, h)) {
          EXPECT_TRUE(std::isfinite(r->left) && std::isfinite(r->top) && std::isfinite(r->right) &&
                      std::isfinite(r->bottom));
        }
      }
    }
  }
}

// Degenerate boxes: nothing crashes and every path still comes out.
TEST(PresetPaths, EveryPresetInDegenerateBoxes) {
  // The negative width takes part in the path check only; the rectangle rule below concerns a side
  // of exactly zero.
  const std::pair<double, double> sizes[] = {{0, 0}, {100, 0}, {0, 100}, {-100, 50}};
  for (const PresetGeometry& row : preset_geometries()) {
    for (const auto& [w, h] : sizes) {
      SCOPED_TRACE(std::string(row.name) + " " + std::to_string(w) + "x" + std::to_string(h));
      EXPECT_TRUE(preset_paths(row.name, {}, w, h).has_value());
      // A box without width or height has no text rectangle to give as shares.
      if (w == 0 || h == 0) {
        EXPECT_FALSE(preset_text_rect(row.name, {}, w, h).has_value());
      }
    }
  }
}

// What an element drawn from a preset keeps at its box: the paths and the text
// rectangle (as fractions) under the evaluation rule, as reading gives them.
TEST(PresetOutline, FollowsTheBox) {
  // The outline's rectangle is in fractions, so the 87.5 that preset_text_rect gives for this
  // arrow appears here as 0.875. Its paths stay in percent.
  const PresetOutline wide = preset_outline("rightArrow", {}, 200, 100);
  EXPECT_EQ(joined_lines(wide.paths), "M0 25 L75 25 L75 0 L100 50 L75 100 L75 75 L0 75 Z");
  ASSERT_TRUE(wide.textRect.has_value());
  EXPECT_NEAR((*wide.textRect)[0], 0.0, 1e-9);
  EXPECT_NEAR((*wide.textRect)[1], 0.25, 1e-9);
  EXPECT_NEAR((*wide.textRect)[2], 0.875, 1e-9);
  EXPECT_NEAR((*wide.textRect)[3], 0.75, 1e-9);
  // A square box without adjust values needs no evaluation, so both the paths and the rectangle
  // stay empty although the preset has them.
  const PresetOutline square = preset_outline("rightArrow", {}, 100, 100);
  EXPECT_TRUE(square.paths.empty());
  EXPECT_FALSE(square.textRect.has_value());
  // Width and height differ, so the flagged preset is evaluated and has paths, but with a height
  // of 0 there is no rectangle to express as fractions.
  const PresetOutline flat = preset_outline("roundRect", {}, 1828800, 0);
  EXPECT_FALSE(flat.paths.empty());
  EXPECT_FALSE(flat.textRect.has_value());
}

// Outlines already evaluated are given again for the same preset, adjust
// values and box only: each call, in any order and repeated, gives what the
// definition evaluates to, also for adjust lists that differ only in where one
// text ends and the next begins.
TEST(PresetPaths, RepeatedEvaluationsGiveTheOutlineOfTheirOwnInputs) {
  struct Case {
    std::string_view name;
    PresetAdjust adjust;
    double w, h;
  };
  // Neighbouring rows differ in a single respect, such as swapped sides or one adjust value. The
  // pair -0.0 and 0.0 compares equal although the bits differ, so both must match their own
  // evaluation.
  const Case cases[] = {
      {"roundRect", {}, 200, 100},
      {"roundRect", {}, 100, 200},
      {"roundRect", {{"adj", "val 5000"}}, 200, 100},
      {"roundRect", {{"adj", "val 50000"}}, 200, 100},
      {"roundRect", {{"adj", "val 5000"}, {"x", "0"}}, 200, 100},
      {"roundRect", {{"adj", "val 5000x"}, {"", "0"}}, 200, 100},
      {"wedgeRectCallout", {{"adj1", "val -20833"}, {"adj2", "val 62500"}}, 300, 100},
      {"wedgeRectCallout", {{"adj1", "val -20833"}, {"adj2", "val 62500"}}, 300, 0},
      {"rightArrow", {}, -0.0, 100},
      {"rightArrow", {}, 0.0, 100},
      {"noSuchPreset", {}, 200, 100},
  };
  // In the second round every input has been asked for before, with ten other requests in between,
  // so a result handed out again under the wrong inputs would show up here.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      const auto definition = preset_definition(c.name, c.adjust);
      const auto expected_paths = definition ? evaluate_paths(*definition, c.w, c.h) : std::nullopt;
      EXPECT_EQ(joined_lines(preset_paths(c.name, c.adjust, c.w, c.h)), joined_lines(expected_paths))
          << c.name << " " << c.w << "x" << c.h << " round " << round;
      const auto rect = preset_text_rect(c.name, c.adjust, c.w, c.h);
      const auto expected_rect = definition ? evaluate_text_rect(*definition, c.w, c.h) : std::nullopt;
      // An evaluated rectangle with an edge that is not finite must come back as no rectangle at
      // all.
      ASSERT_EQ(rect.has_value(), expected_rect.has_value() && std::isfinite(expected_rect->left) &&
                                      std::isfinite(expected_rect->top) && std::isfinite(expected_rect->right) &&
                                      std::isfinite(expected_rect->bottom))
          << c.name;
      if (rect) {
        // Exact equality is intended: a repeated result has to be the very numbers the evaluation
        // gives, not merely close ones.
        EXPECT_EQ(rect->left, expected_rect->left) << c.name;
        EXPECT_EQ(rect->top, expected_rect->top) << c.name;
        EXPECT_EQ(rect->right, expected_rect->right) << c.name;
        EXPECT_EQ(rect->bottom, expected_rect->bottom) << c.name;
      }
    }
  }
}

// The gallery has 188 rows against 187 in the preset table, but it is not a superset: it adds
// names such as "textBox", "freeform" and "scribble", and leaves out "lineInv".
TEST(ShapeGallery, Rows) {
  const auto rows = shape_gallery();
  ASSERT_EQ(rows.size(), 188u);
  EXPECT_EQ(rows.front().name, "line");
  EXPECT_EQ(rows.back().name, "actionButtonMovie");
  size_t line_like = 0;
  for (const ShapePreset& row : rows) {
    EXPECT_TRUE(row.drawable) << row.name;
    line_like += row.line_like;
  }
  EXPECT_EQ(line_like, 13u);

  struct Case {
    const char* name;
    bool found;
    bool line_like;
  };
  // The flowchart connector is spelled with a capital P here, the spelling the preset table
  // rejects, so a gallery name cannot be assumed to be a key of that table. The match is
  // case-sensitive, as "Line" shows.
  const Case cases[] = {
      {"line", true, true},
      {"scribble", true, true},
      {"freeform", true, false},
      {"textBox", true, false},
      {"rect", true, false},
      {"flowChartOffPageConnector", true, false},
      {"flowChartOffpageConnector", false, false},
      {"lineInv", false, false},
      {"Line", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ShapePreset> row = find_shape_preset(c.name);
    ASSERT_EQ(row.has_value(), c.found);
    if (row) {
      EXPECT_EQ(row->name, c.name);
      EXPECT_EQ(row->line_like, c.line_like);
    }
  }
}

}  // namespace
}  // namespace slides::drawingml
