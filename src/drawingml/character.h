// Character properties (rPr, defRPr, endParaRPr) read as written, without
// resolving anything against a theme, and the summary of the runs of a text
// body: the first run's properties and whether the runs agree.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drawingml/color.h"
#include "drawingml/fill.h"
#include "opc/xml.h"

namespace slides::drawingml {

struct CharacterProperties {
  std::optional<double> size;             // points (sz in hundredths of a point)
  std::optional<LineProps> line;          // the text outline
  std::optional<Color> color;             // unresolved
  std::optional<std::string> latin;       // typeface as written ("+mj-lt" stays)
  std::optional<std::string> underline_style;  // the u value as written
  std::optional<std::string> cap;         // "all", "small" or "none"
  bool fill_none = false;                 // the first fill child is noFill
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;          // false only for u="none"
  bool operator==(const CharacterProperties&) const = default;
};

struct RunPropertiesSummary {
  CharacterProperties first;
  bool has_outline = false;
  bool mixed = false;
  bool outline_mixed = false;
};

// Reads one character-properties element; its own name is not looked at.
CharacterProperties read_character_properties(opc::XmlNode node);
// Only the size, colour and Latin typeface of those, the rest left unset: for
// comparing runs by what they show of their letters.
CharacterProperties read_letter_looks(opc::XmlNode node);
// The rPr of every DrawingML run among the node and its descendants, in
// document order; the empty record for a run without one. With `fields`, a
// text field (a:fld) counts as a run.
std::vector<CharacterProperties> collect_run_properties(opc::XmlNode node, bool fields = false);
RunPropertiesSummary summarize_run_properties(opc::XmlNode node);

// Whether the runs and fields below a node show more than one size, Latin
// typeface or colour: each run is compared with the first; a field shows
// what it states, and what it inherits where it states nothing, so a size,
// typeface or colour the first run states and a field does not counts as
// another. The end of an empty first paragraph, whose line draws in its
// look, counts as the first run where runs follow it. False for a node
// without runs.
struct RunLooksDisagreement {
  bool sizes = false;
  bool typefaces = false;
  bool colors = false;
};
// The summary of summarize_run_properties and, from the same walk of the
// markup (each run's properties read once), the disagreement of the runs
// and fields below the node.
RunPropertiesSummary summarize_run_properties(opc::XmlNode node, RunLooksDisagreement& disagreement);
RunLooksDisagreement run_looks_disagreement(opc::XmlNode node);

// Whether a text outline draws: unless its fill is noFill (a line without a
// fill child draws).
bool draws(const std::optional<LineProps>& line);

// A fontRef: latin "+mj-lt" for idx "major", "+mn-lt" for "minor", and its colour.
CharacterProperties read_font_ref(opc::XmlNode node);

bool modifiers_equal(const std::vector<ColorModifier>& a, const std::vector<ColorModifier>& b);
bool line_props_equal(const LineProps& a, const LineProps& b);

}  // namespace slides::drawingml
