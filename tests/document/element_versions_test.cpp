// The states that text steps keep: every state gives back its exact value,
// whichever state was asked for before, and whatever differs between two states
// (text, runs in place or replaced, paragraph formats, other fields, the kind).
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

model::Element shape(std::string text, std::vector<model::TextRun> runs = {}, std::string fill = "") {
  model::ShapeElement e;
  e.id = "sh";
  e.preset = "rect";
  e.text = std::move(text);
  e.runs = std::move(runs);
  if (!fill.empty()) e.fill = std::move(fill);
  // A field equality passes over: a state must give it back all the same.
  e.themeLooks.value.lineColor = e.text.size() % 2 == 0;
  return e;
}

model::Element text_box(std::string text, std::vector<model::ParagraphFormat> paragraphs = {}) {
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

// Exact equality, the fields equality passes over included.
void expect_same(const model::Element& a, const model::Element& b) {
  EXPECT_TRUE(a == b);
  if (const auto* x = std::get_if<model::ShapeElement>(&a)) {
    const auto* y = std::get_if<model::ShapeElement>(&b);
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(x->themeLooks.value == y->themeLooks.value);
  }
}

TEST(ElementVersions, EachStateGivesBackItsValueWhateverWasAskedBefore) {
  struct Case {
    const char* name;
    model::Element before;
    model::Element after;
  };
  const Case cases[] = {
      {"insert into one run", shape("abc", {run_of("abc")}), shape("xabc", {run_of("xabc")})},
      {"remove across runs", shape("abcdef", {run_of("abc", true), run_of("def")}), shape("aef", {run_of("aef")})},
      {"format of a run", shape("abc", {run_of("abc")}), shape("abc", {run_of("abc", true)})},
      {"other fields", shape("abc", {}, "#FF0000"), shape("abcd", {}, "#00FF00")},
      {"paragraphs", text_box("a\nb", {level(0), level(1)}), text_box("a\nx\nb", {level(0), level(2), level(1)})},
      {"another kind", shape("abc"), text_box("abc")},
      {"no text", model::Element(model::PictureElement{}), shape("abc")},
      {"nothing", shape("same"), shape("same")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ElementVersion before = ElementVersion::of(c.before);
    ElementVersion after = ElementVersion::after(before, c.after);
    expect_same(before.value(), c.before);
    expect_same(after.value(), c.after);
    expect_same(before.value(), c.before);
    EXPECT_TRUE(after.equals(c.after));
    EXPECT_EQ(before.equals(c.after), c.before == c.after);
  }
}

TEST(ElementVersions, ALongLineOfEditsIsWalkedBothWaysAndSharedByCopies) {
  // Letters typed at the start, one state each, with a format change now and then.
  std::vector<model::Element> values;
  std::vector<ElementVersion> states;
  std::string text = "end";
  values.push_back(shape(text, {run_of(text)}));
  states.push_back(ElementVersion::of(values.back()));
  for (int i = 0; i < 300; ++i) {
    text.insert(text.begin(), static_cast<char>('a' + i % 26));
    values.push_back(shape(text, {run_of(text, i % 50 == 0)}, i % 70 == 0 ? "#123456" : ""));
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
