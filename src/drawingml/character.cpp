/*
 * Reads the character properties of DrawingML text and tells whether its runs agree. One reader
 * takes size, colour and Latin typeface, and the full reader builds on it with outline, weight,
 * underline and capitals. The summaries walk the nodes in document order and compare each run with
 * the first, keeping no list of them. `DisagreementWalk` does a narrower comparison that also
 * weighs fields and a leading empty paragraph, and is fed either alongside the summary or on its
 * own.
 */
#include "drawingml/character.h"

#include "opc/xml_lookup.h"

namespace slides::drawingml {

using opc::XmlNode;

namespace {

XmlNode dml_child(XmlNode node, std::string_view name) { return opc::find_child(node, opc::ns::kDrawingML, name); }

// Absent and unrecognised values both give none, which keeps "not stated" apart from an explicit
// false.
std::optional<bool> three_state(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  if (*value == "true" || *value == "1") return true;
  if (*value == "false" || *value == "0") return false;
  return std::nullopt;
}

// The modifiers compare as ordered lists, so the same ones in another order make a different
// colour.
bool same_color(const Color& a, const Color& b) {
  return a.base == b.base && modifiers_equal(a.modifiers, b.modifiers);
}

// None equals only none: a run that states a colour differs from one that leaves it open, even if
// both would show alike.
bool same_optional_color(const std::optional<Color>& a, const std::optional<Color>& b) {
  if (!a || !b) return !a && !b;
  return same_color(*a, *b);
}

bool same_fill(const std::optional<DrawingFill>& a, const std::optional<DrawingFill>& b) {
  if (!a || !b) return !a && !b;
  // Once the alternatives match, the `std::get` calls on `b` below cannot throw.
  if (a->index() != b->index()) return false;
  if (const auto* sa = std::get_if<SolidFill>(&*a)) return same_color(sa->color, std::get<SolidFill>(*b).color);
  if (const auto* ua = std::get_if<UnsupportedFill>(&*a)) return ua->name == std::get<UnsupportedFill>(*b).name;
  // For the remaining alternatives, such as two `NoFill` values, the kind alone decides.
  return true;
}

bool same_optional_line(const std::optional<LineProps>& a, const std::optional<LineProps>& b) {
  if (!a || !b) return !a && !b;
  return line_props_equal(*a, *b);
}

bool same_size(const std::optional<double>& a, const std::optional<double>& b) {
  if (!a || !b) return !a && !b;
  return *a == *b;
}

// The underline style is compared besides the flag, because single and double underlines both set
// the flag to true.
bool same_run(const CharacterProperties& a, const CharacterProperties& b) {
  return a.fill_none == b.fill_none && same_size(a.size, b.size) && same_optional_color(a.color, b.color) &&
         a.latin == b.latin && same_optional_line(a.line, b.line) && a.bold == b.bold && a.italic == b.italic &&
         a.underline == b.underline && a.underline_style == b.underline_style && a.cap == b.cap;
}


// A gradient whose stops all have one colour stands for that colour, wherever the stops lie; one
// differing stop, or no stops at all, gives none.
std::optional<Color> uniform_gradient_color(XmlNode grad_fill) {
  auto grad = read_gradient_fill(grad_fill);
  if (!grad || grad->stops.empty()) return std::nullopt;
  const Color& first = grad->stops.front().color;
  for (const GradStop& stop : grad->stops) {
    if (!same_color(stop.color, first)) return std::nullopt;
  }
  return first;
}

}  // namespace

// A line that states no fill still counts as drawn; only a missing line or an explicit `NoFill`
// does not.
bool draws(const std::optional<LineProps>& line) {
  return line && !(line->fill && std::holds_alternative<NoFill>(*line->fill));
}

bool modifiers_equal(const std::vector<ColorModifier>& a, const std::vector<ColorModifier>& b) { return a == b; }

bool line_props_equal(const LineProps& a, const LineProps& b) {
  return a.width == b.width && same_fill(a.fill, b.fill) && a.dash == b.dash;
}

CharacterProperties read_letter_looks(XmlNode node) {
  CharacterProperties out;
  // `sz` is in hundredths of a point: 1850 becomes 18.5.
  if (auto sz = int_attribute(node, "sz")) out.size = static_cast<double>(*sz) / 100.0;

  if (XmlNode solid = dml_child(node, "solidFill")) out.color = read_child_color(solid);
  // The gradient is consulted only where no solid fill gave a colour.
  if (!out.color) {
    if (XmlNode grad = dml_child(node, "gradFill")) out.color = uniform_gradient_color(grad);
  }

  if (auto typeface = attribute_value(dml_child(node, "latin"), "typeface")) out.latin = std::string(*typeface);
  return out;
}

CharacterProperties read_character_properties(XmlNode node) {
  CharacterProperties out = read_letter_looks(node);
  out.line = read_line_child(node);
  out.bold = three_state(attribute_value(node, "b"));
  out.italic = three_state(attribute_value(node, "i"));
  if (auto u = attribute_value(node, "u")) {
    // Any value but "none" counts as underlined. The text itself is kept too, so u="none" gives
    // false with style "none", while a missing attribute leaves both unset.
    out.underline = *u != "none";
    out.underline_style = std::string(*u);
  }
  if (auto cap = attribute_value(node, "cap")) {
    // An unknown value is dropped and reads as if the attribute were absent.
    if (*cap == "all" || *cap == "small" || *cap == "none") out.cap = std::string(*cap);
  }
  auto fill = find_fill(node);
  // True only for an explicit `NoFill`; stating no fill at all gives false.
  out.fill_none = fill && std::holds_alternative<NoFill>(*fill);
  return out;
}

namespace {

// Calls `visit` with the properties of every run among the node and its
// descendants, in document order (see collect_run_properties).
template <class Visit>
void for_each_run_properties(XmlNode node, bool fields, const Visit& visit) {
  auto add = [&](XmlNode n) {
    if (!n.has_name(opc::ns::kDrawingML, "r") && !(fields && n.has_name(opc::ns::kDrawingML, "fld"))) return;
    XmlNode rpr = dml_child(n, "rPr");
    // A run without properties is still visited, with everything unset, so it can disagree with a
    // run that states some.
    visit(rpr ? read_character_properties(rpr) : CharacterProperties{});
  };
  // The node is offered first, apart from its descendants, so a caller may pass a single run.
  add(node);
  for (XmlNode n : node.descendants()) add(n);
}

}  // namespace

std::vector<CharacterProperties> collect_run_properties(XmlNode node, bool fields) {
  std::vector<CharacterProperties> out;
  for_each_run_properties(node, fields, [&](CharacterProperties run) { out.push_back(std::move(run)); });
  return out;
}

namespace {

// Takes one run's properties into the summary: the first is kept, each later
// one compared with it.
void summarize_run(RunPropertiesSummary& out, bool& first_seen, CharacterProperties run) {
  // Tested before the early return below, so that the first run's outline counts as well.
  if (draws(run.line)) out.has_outline = true;
  if (!first_seen) {
    out.first = std::move(run);
    first_seen = true;
    return;
  }
  const CharacterProperties& first = out.first;
  // Comparing with the first run is enough: runs that all equal it equal each other. The outline
  // gets its own flag because `mixed` is also set by any other difference.
  if (!same_run(first, run)) out.mixed = true;
  if (!first.line) {
    if (run.line) out.outline_mixed = true;
  } else if (!run.line || !line_props_equal(*first.line, *run.line)) {
    out.outline_mixed = true;
  }
}

// The disagreement of runs and fields, taken one at a time in document order
// (only the size, typeface and colour of each count).
class DisagreementWalk {
 public:
  // A field only records what it leaves unstated, since it may come before the first run and is
  // judged in `result`. Beside a first run of size 18, a field without a size disagrees, but one
  // of size 24 does not.
  void take(const CharacterProperties& run, bool field) {
    if (field) {
      field_without_size_ = field_without_size_ || !run.size;
      field_without_typeface_ = field_without_typeface_ || !run.latin;
      field_without_color_ = field_without_color_ || !run.color;
    } else if (!first_) {
      // Filled before the call below, so that the call takes the comparing branch instead of
      // coming back here.
      first_.emplace();
      const CharacterProperties& lead = mark_ ? *mark_ : run;
      first_->size = lead.size;
      first_->latin = lead.latin;
      first_->color = lead.color;
      // With a mark to lead, the first real run is compared like a later one: a mark of size 18
      // before a run of size 24 sets `sizes`.
      if (mark_) take(run, false);
    } else {
      out_.sizes = out_.sizes || run.size != first_->size;
      out_.typefaces = out_.typefaces || run.latin != first_->latin;
      out_.colors = out_.colors || run.color != first_->color;
    }
  }
  // The end mark of an empty first paragraph, which counts as the first run
  // once a run follows it.
  void lead_with(XmlNode mark) {
    if (mark) mark_ = read_letter_looks(mark);
  }
  RunLooksDisagreement result() const {
    // Without a run there is nothing to disagree with, however many fields were taken.
    if (!first_) return {};
    RunLooksDisagreement out = out_;
    // A field lacking a size matters only where the first run states one; if neither does, they
    // agree.
    out.sizes = out.sizes || (first_->size && field_without_size_);
    out.typefaces = out.typefaces || (first_->latin && field_without_typeface_);
    out.colors = out.colors || (first_->color && field_without_color_);
    return out;
  }

 private:
  RunLooksDisagreement out_;
  std::optional<CharacterProperties> first_;
  std::optional<CharacterProperties> mark_;
  bool field_without_size_ = false;
  bool field_without_typeface_ = false;
  bool field_without_color_ = false;
};

// The end mark of a text's first paragraph where that paragraph holds
// nothing else: the empty line it starts with draws in the mark's size,
// typeface and colour, which a read gives that line as its own run.
XmlNode leading_empty_mark(XmlNode body) {
  XmlNode first;
  // Only the first paragraph directly below the body is looked at. Without one, `first` stays an
  // empty node and the result is empty too.
  for (XmlNode child : body.element_children()) {
    if (child.has_name(opc::ns::kDrawingML, "p")) {
      first = child;
      break;
    }
  }
  XmlNode mark;
  for (XmlNode child : first.element_children()) {
    if (child.has_name(opc::ns::kDrawingML, "endParaRPr")) {
      mark = child;
    } else if (!child.has_name(opc::ns::kDrawingML, "pPr")) {
      // Any child besides paragraph properties and the end mark, such as a run, a field or a
      // break, means the line is not empty, so the mark does not lead.
      return XmlNode{};
    }
  }
  return mark;
}

}  // namespace

// Each run is compared with the first as it is read: a text of millions of
// runs holds the properties of two at a time.
RunPropertiesSummary summarize_run_properties(XmlNode node) {
  RunPropertiesSummary out;
  bool first_seen = false;
  // Fields are left out, so a text made only of fields gives the default summary.
  for_each_run_properties(node, false, [&](CharacterProperties run) { summarize_run(out, first_seen, std::move(run)); });
  return out;
}

RunPropertiesSummary summarize_run_properties(XmlNode node, RunLooksDisagreement& disagreement) {
  RunPropertiesSummary out;
  bool first_seen = false;
  DisagreementWalk walk;
  // The mark must be in place before the walk below meets its first run.
  walk.lead_with(leading_empty_mark(node));
  // The node itself counts for the summary, not for the disagreement, which
  // looks at what is below it.
  const auto visit = [&](XmlNode n, bool below) {
    const bool run = n.has_name(opc::ns::kDrawingML, "r");
    const bool field = below && !run && n.has_name(opc::ns::kDrawingML, "fld");
    if (!run && !field) return;
    XmlNode rpr = dml_child(n, "rPr");
    if (field) {
      // Fields need just the size, typeface and colour here, and stay out of the summary.
      walk.take(rpr ? read_letter_looks(rpr) : CharacterProperties{}, true);
      return;
    }
    CharacterProperties properties = rpr ? read_character_properties(rpr) : CharacterProperties{};
    // Has to come before the summary, which moves the properties away.
    if (below) walk.take(properties, false);
    summarize_run(out, first_seen, std::move(properties));
  };
  visit(node, false);
  for (XmlNode n : node.descendants()) visit(n, true);
  disagreement = walk.result();
  return out;
}

// Gives the same disagreement as the summary overload, but reads only the three looks of each run,
// which is less work when no summary is needed.
RunLooksDisagreement run_looks_disagreement(XmlNode node) {
  DisagreementWalk walk;
  walk.lead_with(leading_empty_mark(node));
  for (XmlNode n : node.descendants()) {
    const bool field = n.has_name(opc::ns::kDrawingML, "fld");
    if (!field && !n.has_name(opc::ns::kDrawingML, "r")) continue;
    XmlNode rpr = dml_child(n, "rPr");
    walk.take(rpr ? read_letter_looks(rpr) : CharacterProperties{}, field);
  }
  return walk.result();
}

// A font reference names a theme font by role: "major" becomes `+mj-lt` and "minor" `+mn-lt`, the
// theme's Latin heading and body fonts. Any other index leaves the typeface unset, while the
// colour is still read from the node's child.
CharacterProperties read_font_ref(XmlNode node) {
  CharacterProperties out;
  if (auto idx = attribute_value(node, "idx")) {
    if (*idx == "major") {
      out.latin = "+mj-lt";
    } else if (*idx == "minor") {
      out.latin = "+mn-lt";
    }
  }
  out.color = read_child_color(node);
  return out;
}

}  // namespace slides::drawingml
