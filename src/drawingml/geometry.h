// Geometry guides and path evaluation: a DrawingML geometry (its adjust values,
// its guides, its text rectangle and its paths) evaluated at a box size into path
// texts and a text rectangle in percent of the box.
//
// The evaluator works on GeometryDefinition, the geometry's markup broken down
// into plain texts: the preset table fills it from fixed data, the geometry
// reader from a custGeom element. Every operand stays the word it was in the
// markup until evaluation, because guide names shadow numbers.
//
// Nothing here fails: unknown operators and names, divisions by zero and
// malformed steps give 0 or are skipped. Values from files may be anything a
// double holds, NaN and infinities included; no step has undefined behaviour
// for them, and conversions to integers saturate.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/element.h"

namespace slides::drawingml {

// One guide (a `gd` of an avLst or gdLst): its name and its formula, such as
// "*/ w adj 100000". Adjust values of a shape have the same form.
struct GuideFormula {
  std::string name;
  std::string formula;
  bool operator==(const GuideFormula&) const = default;
};

enum class PathStepKind : uint8_t { move_to, line_to, cubic_bezier_to, quad_bezier_to, arc_to, close };

// One child of a `path`. `args` holds its operands as written: for move_to,
// line_to, cubic_bezier_to and quad_bezier_to the x and y of each `pt` in order;
// for arc_to wR, hR, stAng and swAng; nothing for close. An attribute missing
// from the markup is the word "0".
struct PathStep {
  PathStepKind kind = PathStepKind::close;
  std::vector<std::string> args;
  bool operator==(const PathStep&) const = default;
};

// One `path`: its own box (`w` and `h` as written, empty when absent), whether
// it is filled (false only for fill "none") and stroked (false only for stroke
// "false" or "0"), and its steps in document order.
struct PathDefinition {
  std::string w;
  std::string h;
  bool fill = true;
  bool stroke = true;
  std::vector<PathStep> steps;
  bool operator==(const PathDefinition&) const = default;
};

// The four edges of a `rect`, as written.
struct TextRectDefinition {
  std::string l, t, r, b;
  bool operator==(const TextRectDefinition&) const = default;
};

struct GeometryDefinition {
  std::vector<GuideFormula> adjust;        // avLst, in order
  std::vector<GuideFormula> guides;        // gdLst, in order
  std::optional<TextRectDefinition> rect;  // none when absent or missing an edge
  std::vector<PathDefinition> paths;       // pathLst, in order
  bool operator==(const GeometryDefinition&) const = default;
};

// The text rectangle in percent of the box's width and height.
struct TextRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// Guide values by name (names compared byte for byte). An ordered map: the names
// come from files, and a tree keeps lookups logarithmic whatever they are.
class GuideTable {
 public:
  // Sets the guide, replacing a value of the same name.
  void set(std::string_view name, double value);
  std::optional<double> find(std::string_view name) const;
  size_t size() const { return values_.size(); }

 private:
  // A few dozen short names per shape, most looked up many times and most
  // operands of a path numbers, which no name matches: the names in a flat
  // list, found through a small open-addressed table of their positions.
  size_t slot_of(std::string_view name) const;
  void grow_slots();
  std::vector<std::pair<std::string, double>> values_;
  // Each slot holds a position in values_ plus one, or 0 for none; the table
  // is at most half full.
  std::vector<uint32_t> slots_;
};

// The 47 built-in guides of a box: w, h, l, t, r, b, hc, vc, ss, ls, the angle
// constants cd2 to 7cd8 and wdN, hdN, ssdN for N in 2, 3, 4, 5, 6, 8, 10, 12, 16, 32.
GuideTable builtin_guides(double w, double h);

// Evaluates the guides in order into the table; each sees the ones before it.
void evaluate_guides(GuideTable& table, std::span<const GuideFormula> guides);

// The value of a formula: an operator and up to three operands separated by
// white space. Unknown operators, an empty formula and divisions by zero give 0.
double evaluate_formula(const GuideTable& table, std::string_view formula);

// The value of a guide of that name, else the word as a number, else 0.
double resolve_operand(const GuideTable& table, std::string_view word);

// A decimal number: optional sign, digits with optional fraction (".5" and "5."
// included) and optional exponent, or inf, infinity and nan in any case. Nothing
// else parses, surrounding spaces included. Magnitudes beyond the range of a
// double read as infinity, those below it as zero.
std::optional<double> parse_number(std::string_view word);

// A coordinate as written in a path text: rounded to three decimals, halves away
// from zero; whole values as integers (saturated to the signed 64-bit range),
// others in the shortest decimal form that reads back the same; NaN as "NaN".
std::string coordinate_text(double v);

// A sweep of more whole turns than this draws the same outline as this many:
// arcs stop there so that a huge sweep angle cannot make a huge path.
inline constexpr int kMaxArcTurns = 100;

// The paths of the geometry at a box of width w and height h; none when no path
// yields a command. Each path text is a sequence of "M", "L", "C", "Q" and "Z"
// commands with coordinates in percent of the box ("M0 0 L100 0 L100 100 L0 100 Z").
std::optional<std::vector<model::ShapePath>> evaluate_paths(const GeometryDefinition& geometry, double w,
                                                            double h);

// The text rectangle at a box of width w and height h; none when the geometry
// has no complete rect or the rectangle is the whole box.
std::optional<TextRect> evaluate_text_rect(const GeometryDefinition& geometry, double w, double h);

}  // namespace slides::drawingml
