// The states that the history's steps keep: every state gives back its exact
// value, whichever state was asked for before, and whatever differs between
// two states (text, runs in place or replaced, paragraph formats, a table's
// rows, an ink's points, an opaque element's shapes and chart, other fields,
// fields that records' equality passes over, the kind).
#include <gtest/gtest.h>

#include <random>

#include "document/element_versions.h"

namespace slides::document {
namespace {

model::TextRun run_of(std::string text, bool bold = false) {
  model::TextRun r;
  r.text = std::move(text);
  if (bold) r.bold = true;
  return r;
}

model::Element versioned_shape(std::string text, std::vector<model::TextRun> runs = {}, std::string fill = "") {
  model::ShapeElement e;
  e.id = "sh";
  e.preset = "rect";
  e.text = std::move(text);
  e.runs = std::move(runs);
  if (!fill.empty()) e.fill = std::move(fill);
  // A field equality passes over: a state must give it back all the same.
  e.provenance->themeLooks.lineColor = e.text.size() % 2 == 0;
  return e;
}

model::Element versioned_text_box(std::string text, std::vector<model::ParagraphFormat> paragraphs = {}) {
  model::TextElement e;
  e.id = "tx";
  e.text = std::move(text);
  e.paragraphs = std::move(paragraphs);
  return e;
}

model::ParagraphFormat level(uint8_t n) {
  model::ParagraphFormat p;
  p.level = n;
  return p;
}

model::Element table(size_t rows, size_t columns, int64_t x = 0) {
  model::TableElement e;
  e.id = "tb";
  e.transform.x = x;
  e.columns.assign(columns, 100);
  for (size_t r = 0; r < rows; ++r) {
    model::TableRow row;
    row.height = 50;
    for (size_t c = 0; c < columns; ++c) {
      model::TableCell cell;
      cell.text = "r" + std::to_string(r) + "c" + std::to_string(c);
      row.cells.push_back(std::move(cell));
    }
    e.rows.push_back(std::move(row));
  }
  return e;
}

model::Element with_cell(model::Element e, size_t r, size_t c, std::string text) {
  std::get<model::TableElement>(e).rows[r].cells[c].text = std::move(text);
  return e;
}

model::Element ink(std::vector<model::SlidePoint> points, std::string color = "#000000") {
  model::InkElement e;
  e.id = "ik";
  e.points = std::move(points);
  e.color = std::move(color);
  return e;
}

model::Element chart_frame(std::vector<std::string> categories, std::optional<uint32_t> palette = std::nullopt,
                           std::vector<std::string> shape_texts = {}) {
  model::OpaqueElement e;
  e.id = "op";
  model::ChartView chart;
  chart.categories = std::move(categories);
  chart.provenance->paletteStyle = palette;
  e.chart = std::move(chart);
  for (std::string& text : shape_texts) e.shapes.push_back(std::get<model::ShapeElement>(versioned_shape(std::move(text))));
  return e;
}

// A gradient fill whose stop keeps the theme colour it was read as (a field
// that equality passes over).
model::Element gradient_shape(std::string text, std::optional<std::string> slot) {
  model::Element e = versioned_shape(std::move(text));
  model::GradientStop stop;
  stop.color = "#112233";
  if (slot) stop.provenance->colorTheme = model::ThemeColorRef{*slot, {}, std::nullopt};
  model::BackgroundGradient gradient;
  gradient.gradient.stops.push_back(stop);
  std::get<model::ShapeElement>(e).gradient = gradient;
  return e;
}

// Exact equality, the fields equality passes over included.
// A text of `size` bytes in which no byte equals its neighbours.
std::string varied(size_t size) {
  std::string text(size, ' ');
  for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7) % 26);
  return text;
}

std::string replaced(std::string text, size_t at) {
  text[at] = '!';
  return text;
}

// The element with its record of where its text's characters stand in the
// text as read.
model::Element with_origins(model::Element element, std::vector<model::TextOrigin> pieces, bool unknown = false) {
  std::visit(
      [&](auto& e) {
        if constexpr (requires { e.provenance->origins; }) {
          e.provenance->origins->pieces = pieces;
          e.provenance->origins->unknown = unknown;
        }
      },
      element);
  return element;
}

void expect_same(const model::Element& a, const model::Element& b) {
  const model::StrictEquality strict;
  EXPECT_TRUE(a == b);
}

TEST(ElementVersions, EachStateGivesBackItsValueWhateverWasAskedBefore) {
  struct Case {
    const char* name;
    model::Element before;
    model::Element after;
  };
  const Case cases[] = {
      {"insert into one run", versioned_shape("abc", {run_of("abc")}), versioned_shape("xabc", {run_of("xabc")})},
      {"remove across runs", versioned_shape("abcdef", {run_of("abc", true), run_of("def")}), versioned_shape("aef", {run_of("aef")})},
      {"format of a run", versioned_shape("abc", {run_of("abc")}), versioned_shape("abc", {run_of("abc", true)})},
      {"other fields", versioned_shape("abc", {}, "#FF0000"), versioned_shape("abcd", {}, "#00FF00")},
      {"paragraphs", versioned_text_box("a\nb", {level(0), level(1)}), versioned_text_box("a\nx\nb", {level(0), level(2), level(1)})},
      {"another kind", versioned_shape("abc"), versioned_text_box("abc")},
      {"no text", model::Element(model::PictureElement{}), versioned_shape("abc")},
      {"nothing", versioned_shape("same"), versioned_shape("same")},
      {"table moved", table(6, 5), table(6, 5, 7000)},
      {"table cell", table(6, 5), with_cell(table(6, 5), 3, 2, "changed")},
      {"table row added", table(6, 5), table(7, 5)},
      {"table moved and cell", table(6, 5), with_cell(table(6, 5, 10), 0, 4, "")},
      {"ink points", ink({{1, 2}, {3, 4}, {5, 6}}), ink({{1, 2}, {9, 9}, {5, 6}, {7, 8}}, "#FF0000")},
      {"chart", chart_frame({"a", "b"}), chart_frame({"a", "c"})},
      {"opaque shapes", chart_frame({"a"}, std::nullopt, {"x", "y"}), chart_frame({"a"}, std::nullopt, {"x", "z"})},
      {"passed over in a chart", chart_frame({"a"}, 3, {"x"}), chart_frame({"a"}, 5, {"y"})},
      {"passed over in a fill", gradient_shape("abc", "accent1"), gradient_shape("abcd", std::nullopt)},
      // Where the characters stand in the text as read, alone or beside other changes.
      {"origins begun", versioned_shape("abc"), with_origins(versioned_shape("xabc"), {{1, 0, 3}})},
      {"origins grown", with_origins(versioned_text_box("abc"), {{1, 0, 3}}),
       with_origins(versioned_text_box("xab\nc"), {{1, 0, 2}, {1, 0, 1}})},
      {"origins alone", with_origins(versioned_text_box("ab"), {{0, 1, 2}}),
       with_origins(versioned_text_box("ab"), {{2, 1, 0}})},
      {"origins given up", with_origins(versioned_shape("abc", {}, "#FF0000"), {{0, 1, 3}}),
       with_origins(versioned_shape("abc", {}, "#00FF00"), {}, true)},
      {"origins of another kind", with_origins(versioned_shape("abc"), {{0, 0, 1}, {2, 0, 2}}),
       versioned_text_box("abc")},
      // Long texts whose common ends stop at, before and past whole blocks of
      // their comparison, or overlap in a run of one letter.
      {"long text, first byte", versioned_shape(varied(1000)), versioned_shape(replaced(varied(1000), 0))},
      {"long text, last byte", versioned_shape(varied(1000)), versioned_shape(replaced(varied(1000), 999))},
      {"long text, byte 255", versioned_shape(varied(1000)), versioned_shape(replaced(varied(1000), 255))},
      {"long text, byte 256", versioned_shape(varied(1000)), versioned_shape(replaced(varied(1000), 256))},
      {"long text, byte 257", versioned_shape(varied(1000)), versioned_shape(replaced(varied(1000), 257))},
      {"long text, 256 from the end", versioned_shape(varied(1000)), versioned_shape(replaced(varied(1000), 743))},
      {"long text, inserted at the front", versioned_shape(varied(1000)), versioned_shape("!" + varied(1000))},
      {"long text, cut at the end", versioned_shape(varied(700)), versioned_shape(varied(256))},
      {"long text grown in a run of one letter", versioned_shape(std::string(1000, 'a')), versioned_shape(std::string(1001, 'a'))},
      {"long text, middle replaced", versioned_shape(varied(600) + "xyz" + varied(600)),
       versioned_shape(varied(600) + "long middle" + varied(600))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ElementVersion before = ElementVersion::of(c.before);
    ElementVersion after = ElementVersion::after(before, c.after);
    expect_same(before.value(), c.before);
    expect_same(after.value(), c.after);
    expect_same(before.value(), c.before);
    EXPECT_TRUE(after.equals(c.after));
    EXPECT_TRUE(after.holds_exactly(c.after));
    EXPECT_EQ(before.equals(c.after), c.before == c.after);
  }
}

TEST(ElementVersions, ALineOfTableEditsGivesEveryStateBack) {
  // Moves, cell edits and a row insertion of one table, one state each, as a
  // run of table edits keeps them.
  std::vector<model::Element> values{table(20, 10)};
  std::vector<ElementVersion> states{ElementVersion::of(values.back())};
  for (int i = 1; i <= 60; ++i) {
    model::Element next = values.back();
    auto& t = std::get<model::TableElement>(next);
    if (i % 3 == 0) t.rows[static_cast<size_t>(i) % t.rows.size()].cells[2].text += "!";
    else t.transform.x += 1000;
    if (i == 30) t.rows.insert(t.rows.begin() + 4, t.rows[0]);
    values.push_back(next);
    states.push_back(ElementVersion::after(states.back(), std::move(next)));
  }
  for (size_t i = states.size(); i-- > 0;) expect_same(states[i].value(), values[i]);
  for (size_t i = 0; i < states.size(); i += 7) expect_same(states[i].value(), values[i]);
  EXPECT_FALSE(states[5].holds_exactly(values[6]));
}

TEST(ElementVersions, ALongLineOfEditsIsWalkedBothWaysAndSharedByCopies) {
  // Letters typed at the start, one state each, with a format change now and then.
  std::vector<model::Element> values;
  std::vector<ElementVersion> states;
  std::string text = "end";
  values.push_back(versioned_shape(text, {run_of(text)}));
  states.push_back(ElementVersion::of(values.back()));
  for (int i = 0; i < 300; ++i) {
    text.insert(text.begin(), static_cast<char>('a' + i % 26));
    values.push_back(versioned_shape(text, {run_of(text, i % 50 == 0)}, i % 70 == 0 ? "#123456" : ""));
    states.push_back(ElementVersion::after(states.back(), values.back()));
  }
  // Backwards, forwards, and then in a random order.
  for (size_t i = states.size(); i-- > 0;) expect_same(states[i].value(), values[i]);
  for (size_t i = 0; i < states.size(); ++i) expect_same(states[i].value(), values[i]);
  std::vector<ElementVersion> shared = states;  // as a copied document holds them
  std::mt19937 random(7);
  for (int n = 0; n < 200; ++n) {
    size_t i = random() % states.size();
    expect_same((n % 2 == 0 ? states : shared)[i].value(), values[i]);
  }
  // States nothing holds any more go; the others keep their values.
  shared.clear();
  for (size_t i = 0; i < states.size(); i += 3) states[i] = ElementVersion();
  for (size_t i = states.size(); i-- > 0;) {
    if (states[i]) expect_same(states[i].value(), values[i]);
  }
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i]) expect_same(states[i].value(), values[i]);
  }
}

}  // namespace
}  // namespace slides::document
