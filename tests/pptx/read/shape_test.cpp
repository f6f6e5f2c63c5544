/*
 * Feeds small shape fragments to the shape reader and compares the elements and notes that come
 * back. Most tests build a p:sp with sp() and pass it to read(), together with placeholder
 * templates where the shape inherits; the run tests go a level lower, through runs_of() and
 * run_of(). The rule behind most expectations is that a text element holds its common look once in
 * its style, while a run states only what differs from it. Notes tell what was dropped (skipped)
 * or changed (approximated). The last tests cover hyperlink actions and the colour map a slide or
 * layout overrides.
 */
#include "pptx/read/shape.h"

#include <gtest/gtest.h>

#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "fixture.h"
#include "opc/relationships.h"
#include "pptx/read/hyperlink.h"
#include "pptx/read/run_props.h"
#include "pptx/read/text_body.h"
#include "shape_markup.h"

namespace slides::pptx {
namespace {

using testing::markup;

// Inherits the default owner "slide1" and the relationships rIdUrl and rIdSlide. The context
// points at the members beside it, so a test may change c.map after construction and the next read
// sees the change.
struct ShapeContext : testing::SlideContext {};

struct ShapeRead {
  std::vector<model::Element> elements;
  LoadNotes notes;
};

// Marks a shape that states its own box. Tests that want the box to come from a placeholder
// template pass a bare p:spPr instead.
const std::string kShapeBox = R"(<a:xfrm><a:off x="10" y="20"/><a:ext cx="200" cy="100"/></a:xfrm>)";

// The shape has id 4 and the name "Shape 4", which the expected ids and notes repeat. An empty
// body leaves out p:txBody altogether, which is not the same as a body with an empty paragraph.
// The cnv_sp_pr argument replaces the whole p:cNvSpPr element, not just its content.
std::string sp(std::string_view sp_pr, std::string_view body = "", std::string_view nv_pr = "",
               std::string_view cnv_sp_pr = "<p:cNvSpPr/>", std::string_view cnv_inner = "") {
  return R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Shape 4">)" + std::string(cnv_inner) + "</p:cNvPr>" +
         std::string(cnv_sp_pr) + "<p:nvPr>" + std::string(nv_pr) + "</p:nvPr></p:nvSpPr>" + std::string(sp_pr) +
         (body.empty() ? "" : "<p:txBody><a:bodyPr/>" + std::string(body) + "</p:txBody>") + "</p:sp>";
}

// The parsed markup is gone once this returns, so the elements must not refer into it. Each call
// starts with empty elements and notes, which lets a test share one context between reads.
ShapeRead read(const ShapeContext& c, std::string_view shape, const PlaceholderSources& sources = {}) {
  auto m = markup(shape);
  ShapeRead r;
  read_shape_with(c.context, sources, m.node(), std::nullopt, std::nullopt, r.elements, r.notes);
  return r;
}

TEST(ShapeRoads, SpPrWithOnlyAnXfrmIsATextBox) {
  ShapeContext c;
  ShapeRead r = read(c, sp("<p:spPr>" + kShapeBox + "</p:spPr>", "<a:p><a:r><a:t>Hi</a:t></a:r></a:p>"));
  ASSERT_EQ(r.elements.size(), 1u);
  const auto& e = std::get<model::TextElement>(r.elements[0]);
  // An element's id is the owner's id, a hyphen and the shape's own id.
  EXPECT_EQ(e.id, "slide1-4");
  EXPECT_EQ(e.text, "Hi");
  EXPECT_EQ(e.transform, (model::Transform{10, 20, 200, 100, 0}));
  // Nothing in the markup states a look, so these are the fallbacks: the theme's minor font, 18
  // points and black.
  EXPECT_EQ(e.style.fontFamily, "Calibri");
  EXPECT_EQ(e.style.fontSize, 18.0);
  EXPECT_EQ(e.style.color, "#000000");
  // The single run states nothing beyond the style, so no run list is kept and the text alone
  // carries the letters.
  EXPECT_TRUE(e.runs.empty());
}

TEST(ShapeRoads, PresetWithoutFillIsAShapeAndKeepsRect) {
  ShapeContext c;
  // Compared with the text box above, the preset geometry is what makes this a shape element;
  // neither a fill nor text is needed.
  ShapeRead r = read(c, sp("<p:spPr>" + kShapeBox + R"(<a:prstGeom prst="rect"/></p:spPr>)"));
  ASSERT_EQ(r.elements.size(), 1u);
  EXPECT_EQ(std::get<model::ShapeElement>(r.elements[0]).preset, "rect");
}

// The txBox flag keeps the element a text box although it has a preset. A rectangle is the plain
// form of a text box, so it is stored as an empty preset; another outline has to be remembered.
TEST(ShapeRoads, TextBoxDropsRectButKeepsOtherPresets) {
  ShapeContext c;
  const std::string tx_box = R"(<p:cNvSpPr txBox="1"/>)";
  ShapeRead rect = read(c, sp("<p:spPr>" + kShapeBox + R"(<a:prstGeom prst="rect"/></p:spPr>)", "<a:p/>", "", tx_box));
  EXPECT_EQ(std::get<model::TextElement>(rect.elements.at(0)).preset, "");
  ShapeRead round = read(c, sp("<p:spPr>" + kShapeBox + R"(<a:prstGeom prst="roundRect"/></p:spPr>)", "<a:p/>", "", tx_box));
  EXPECT_EQ(std::get<model::TextElement>(round.elements.at(0)).preset, "roundRect");
}

TEST(ShapeRoads, DroppedShapesAreNoted) {
  ShapeContext c;
  // The first shape has no p:spPr at all. The second has a fill and a geometry element, but no
  // prst to name the geometry. A table or header placeholder is dropped for its type, while the
  // body placeholder is dropped because neither it nor a template gives a box.
  const std::pair<std::string, std::string> cases[] = {
      {sp(""), "shape-without-geometry"},
      {sp("<p:spPr>" + kShapeBox + R"(<a:prstGeom/><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></p:spPr>)"),
       "shape-without-preset"},
      {sp("<p:spPr>" + kShapeBox + R"(<a:custGeom/></p:spPr>)"), "custom-geometry"},
      {sp("<p:spPr/>", "", R"(<p:ph type="tbl"/>)"), "placeholder-tbl"},
      {sp("<p:spPr/>", "", R"(<p:ph type="hdr"/>)"), "placeholder-hdr"},
      {sp("<p:spPr/>", "", R"(<p:ph type="body"/>)"), "placeholder-without-geometry"},
  };
  for (const auto& [shape, kind] : cases) {
    ShapeRead r = read(c, shape);
    EXPECT_TRUE(r.elements.empty()) << kind;
    ASSERT_EQ(r.notes.skipped.size(), 1u) << kind;
    // A note holds the owner, the kind and the shape's name, in that order. Exactly one is
    // expected per dropped shape, so a reader that noted the same loss twice would fail above.
    EXPECT_EQ(r.notes.skipped[0], (LoadNote{"slide1", kind, "Shape 4"}));
  }
}

TEST(ShapeRoads, FlipsNotedOnTextKeptOnShapes) {
  ShapeContext c;
  const std::string flipped = R"(<a:xfrm flipH="1"><a:off x="0" y="0"/><a:ext cx="10" cy="10"/></a:xfrm>)";
  // A text element cannot hold a flip, so the flip is lost with a note. The shape below has a
  // field for it and needs no note.
  ShapeRead text = read(c, sp("<p:spPr>" + flipped + "</p:spPr>", "<a:p/>"));
  ASSERT_EQ(text.elements.size(), 1u);
  ASSERT_EQ(text.notes.approximated.size(), 1u);
  EXPECT_EQ(text.notes.approximated[0].kind, "flip");
  ShapeRead shape = read(c, sp("<p:spPr>" + flipped + R"(<a:prstGeom prst="ellipse"/></p:spPr>)"));
  EXPECT_TRUE(std::get<model::ShapeElement>(shape.elements.at(0)).flipH);
  EXPECT_TRUE(shape.notes.approximated.empty());
}

TEST(ShapeRoads, NoXfrmGivesAZeroBox) {
  ShapeContext c;
  ShapeRead r = read(c, sp(R"(<p:spPr><a:prstGeom prst="ellipse"/></p:spPr>)"));
  // A missing a:xfrm does not drop a shape that has a preset; its box is simply all zeros.
  EXPECT_EQ(model::element_transform(r.elements.at(0)), model::Transform{});
}

TEST(ShapeRoads, TextRectOnlyForFlaggedPresetsOutOfSquareOrAdjusted) {
  ShapeContext c;
  // Reads a shape of the given preset and size and returns its text rectangle by value, since the
  // element dies with the lambda's local result.
  auto rect_of = [&](std::string_view prst, int64_t cx, int64_t cy) {
    std::string box = "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + std::to_string(cx) + "\" cy=\"" +
                      std::to_string(cy) + "\"/></a:xfrm>";
    ShapeRead r = read(c, sp("<p:spPr>" + box + "<a:prstGeom prst=\"" + std::string(prst) + "\"/></p:spPr>"));
    return std::get<model::ShapeElement>(r.elements.at(0)).textRect;
  };
  // The hexagon gets a stored rectangle at 200 by 100 but not at 100 by 100, so the proportions
  // matter. The ellipse gets none even out of square, because it is not one of the flagged
  // presets.
  EXPECT_TRUE(rect_of("hexagon", 200, 100));
  EXPECT_FALSE(rect_of("hexagon", 100, 100));
  EXPECT_FALSE(rect_of("ellipse", 200, 100));
}

TEST(ShapeFlags, HiddenNoSelectAltTextAndLink) {
  ShapeContext c;
  ShapeRead hidden = read(c, R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="S" hidden="0" descr="Alt"><a:hlinkClick r:id="rIdUrl"/></p:cNvPr><p:cNvSpPr><a:spLocks noSelect="1" noChangeAspect="1"/></p:cNvSpPr><p:nvPr/></p:nvSpPr><p:spPr><a:prstGeom prst="ellipse"/></p:spPr></p:sp>)");
  const auto& e = std::get<model::ShapeElement>(hidden.elements.at(0));
  // hidden="0" is stored as unset, not as false, so a visible shape looks the same whether or not
  // it wrote the attribute.
  EXPECT_EQ(e.hidden, std::nullopt);
  EXPECT_EQ(e.noSelect, true);
  EXPECT_TRUE(e.lockAspect);
  EXPECT_EQ(e.altText, "Alt");
  EXPECT_EQ(e.link, model::Hyperlink(model::UrlLink{"https://example.com/"}));
  // Without an id the element id ends at the hyphen; the shape is still read. The spelling "true"
  // counts like "1" for a flag.
  ShapeRead no_id = read(c, R"(<p:sp><p:nvSpPr><p:cNvPr name="S" hidden="true"/></p:nvSpPr><p:spPr><a:prstGeom prst="ellipse"/></p:spPr></p:sp>)");
  EXPECT_EQ(model::element_id(no_id.elements.at(0)), "slide1-");
  EXPECT_EQ(model::element_hidden(no_id.elements.at(0)), true);
}

// --- placeholders ---

PlaceholderTemplate shape_tmpl(std::string type, std::optional<uint32_t> idx, std::optional<model::Transform> box = {}) {
  PlaceholderTemplate t;
  t.type = std::move(type);
  t.idx = idx;
  t.transform = box;
  // Nine levels are made up front so that tests can write to levels[0] directly. A template built
  // without a box inherits nothing in its place: the optional stays empty.
  t.levels.resize(9);
  return t;
}

TEST(Placeholders, MatchByIdxThenType) {
  std::vector<PlaceholderTemplate> layout{shape_tmpl("title", std::nullopt), shape_tmpl("body", 1)};
  // The asked type is title, yet the body template is found, because the index 1 is compared
  // before the type.
  auto match = match_placeholder(layout, "title", 1);
  ASSERT_TRUE(std::holds_alternative<const PlaceholderTemplate*>(match));
  EXPECT_EQ(std::get<const PlaceholderTemplate*>(match)->type, "body");

  std::vector<PlaceholderTemplate> two{shape_tmpl("body", std::nullopt), shape_tmpl("body", 2)};
  // Without an index the template that has none either is preferred to the second body with index
  // 2. The result points into the caller's vector, so the vector must not be changed or moved
  // while it is in use.
  EXPECT_EQ(std::get<const PlaceholderTemplate*>(match_placeholder(two, "body", std::nullopt)), &two[0]);
  std::vector<PlaceholderTemplate> ambiguous{shape_tmpl("body", 1), shape_tmpl("body", 2)};
  // No template has index 3, and by type two bodies fit equally well. That is reported as
  // ambiguous, not settled by order, while a type that no template has gives an empty result.
  EXPECT_TRUE(std::holds_alternative<AmbiguousBinding>(match_placeholder(ambiguous, "body", 3)));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(match_placeholder(ambiguous, "subTitle", std::nullopt)));
}

TEST(Placeholders, BoxFromTheFirstTemplateWithOne) {
  ShapeContext c;
  // The layout's template has no box and the master's has one, so the box must come from the
  // second source while other values may still come from the first.
  std::vector<PlaceholderTemplate> layout{shape_tmpl("body", 1)};
  std::vector<PlaceholderTemplate> master{shape_tmpl("body", std::nullopt, model::Transform{1, 2, 3, 4, 0})};
  layout[0].body.left = 5;
  master[0].body.left = 9;
  master[0].body.top = 7;
  // The layout comes first and the master second. The sources hold plain pointers, so both vectors
  // must live until the read is done, and a null pointer means there is no such source.
  PlaceholderSources sources{&layout, &master, nullptr, nullptr, nullptr};
  ShapeRead r = read(c, sp("<p:spPr/>", "<a:p/>", R"(<p:ph idx="5"/>)"), sources);
  ASSERT_EQ(r.elements.size(), 1u);
  const auto& e = std::get<model::TextElement>(r.elements[0]);
  EXPECT_EQ(e.transform, (model::Transform{1, 2, 3, 4, 0}));
  EXPECT_TRUE(e.inherited);
  // A p:ph without a type counts as a body, which is how it binds although its index 5 matches no
  // template. The element keeps that 5, not the layout's 1.
  EXPECT_EQ(e.placeholder, model::PlaceholderKind::Body);
  EXPECT_EQ(e.placeholderIdx, 5u);
  ASSERT_TRUE(e.body && e.body->insets);
  // Each side is looked up on its own: left is 5 from the layout, ahead of the master's 9; top is
  // 7 from the master, as the layout has none; right and bottom are the defaults 91440 and 45720.
  EXPECT_EQ(*e.body->insets, (model::TextInsets{5, 7, 91440, 45720}));
}

// A layout whose content placeholder repeats the idx of its slide number
// before it: the slide's slide number of that idx binds to the layout's slide
// number and takes its box, not the content placeholder's.
TEST(Placeholders, OfTwoSharingTheIdxTheOneOfTheTypeBinds) {
  ShapeContext c;
  // The object placeholder stands first on purpose: a search that stopped at the first match of
  // index 12 would return its 500 by 400 box.
  std::vector<PlaceholderTemplate> layout{shape_tmpl("obj", 12, model::Transform{1, 1, 500, 400, 0}),
                                          shape_tmpl("sldNum", 12, model::Transform{600, 700, 80, 20, 0})};
  PlaceholderSources sources{&layout, nullptr, nullptr, nullptr, nullptr};
  ShapeRead r = read(c, sp("<p:spPr/>", "<a:p/>", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)"), sources);
  ASSERT_EQ(r.elements.size(), 1u);
  const auto& e = std::get<model::TextElement>(r.elements[0]);
  EXPECT_EQ(e.placeholder, model::PlaceholderKind::Number);
  EXPECT_EQ(e.transform, (model::Transform{600, 700, 80, 20, 0}));
  // A date of that idx, of which the layout holds none, binds the first.
  ShapeRead date = read(c, sp("<p:spPr/>", "<a:p/>", R"(<p:ph type="dt" idx="12"/>)"), sources);
  ASSERT_EQ(date.elements.size(), 1u);
  // For a date the type decides nothing, so the index alone counts and the first template of index
  // 12 gives the box.
  EXPECT_EQ(std::get<model::TextElement>(date.elements[0]).transform, (model::Transform{1, 1, 500, 400, 0}));
}

TEST(Placeholders, AmbiguousBindingDropsOrApproximates) {
  ShapeContext c;
  // Both templates have a box, though a zero one, so the first shape is dropped because of the
  // doubtful binding and not for want of geometry.
  std::vector<PlaceholderTemplate> layout{shape_tmpl("body", 1, model::Transform{}), shape_tmpl("body", 2, model::Transform{})};
  PlaceholderSources sources{&layout, nullptr, nullptr, nullptr, nullptr};
  ShapeRead dropped = read(c, sp("<p:spPr/>", "<a:p/>", R"(<p:ph idx="3"/>)"), sources);
  EXPECT_TRUE(dropped.elements.empty());
  EXPECT_EQ(dropped.notes.skipped.at(0).kind, "placeholder-ambiguous");
  // With a box of its own the shape can be placed without a template, so it is kept. What is lost
  // is the style it would have inherited, which makes this an approximation and not a skip.
  ShapeRead own = read(c, sp("<p:spPr>" + kShapeBox + "</p:spPr>", "<a:p/>", R"(<p:ph idx="3"/>)"), sources);
  ASSERT_EQ(own.elements.size(), 1u);
  EXPECT_FALSE(std::get<model::TextElement>(own.elements[0]).inherited);
  EXPECT_EQ(own.notes.approximated.at(0).kind, "placeholder-style-ambiguous");
}

TEST(Placeholders, InheritsGeometryAndFillOnlyWithoutOwn) {
  ShapeContext c;
  std::vector<PlaceholderTemplate> layout{shape_tmpl("body", std::nullopt, model::Transform{0, 0, 10, 10, 0})};
  layout[0].preset = "ellipse";
  layout[0].fill = "#FF0000";
  PlaceholderSources sources{&layout, nullptr, nullptr, nullptr, nullptr};
  // The shape states its box but neither a preset nor a fill. Having its own box must not stop it
  // from taking the other two from the template.
  ShapeRead r = read(c, sp("<p:spPr>" + kShapeBox + "</p:spPr>", "<a:p/>", "<p:ph/>"), sources);
  const auto& e = std::get<model::TextElement>(r.elements.at(0));
  EXPECT_EQ(e.preset, "ellipse");
  EXPECT_EQ(e.fill, "#FF0000");
  EXPECT_EQ(e.align, model::ParagraphAlign::Left);
}

TEST(Placeholders, CentredTitleUsesTheMajorFont) {
  ShapeContext c;
  std::vector<PlaceholderTemplate> layout{shape_tmpl("title", std::nullopt, model::Transform{0, 0, 10, 10, 0})};
  PlaceholderSources sources{&layout, nullptr, nullptr, nullptr, nullptr};
  // The centred title binds to a template of type "title", so the two types count as one when
  // matching. Its font is the theme's major one, and the missing index reads as 0.
  ShapeRead r = read(c, sp("<p:spPr/>", "<a:p><a:r><a:t>T</a:t></a:r></a:p>", R"(<p:ph type="ctrTitle"/>)"), sources);
  const auto& e = std::get<model::TextElement>(r.elements.at(0));
  EXPECT_EQ(e.placeholder, model::PlaceholderKind::Title);
  EXPECT_EQ(e.style.fontFamily, "Calibri Light");
  EXPECT_EQ(e.placeholderIdx, 0u);
}

TEST(Placeholders, EmptyTextTakesItsParagraphEndColourBeforeTheLayouts) {
  ShapeContext c;
  std::vector<PlaceholderTemplate> layout{shape_tmpl("body", 1, model::Transform{0, 0, 10, 10, 0})};
  // The layout's colour differs from both black and the white of the paragraph end, so the result
  // shows which of the three sources was used.
  layout[0].levels[0].color = drawingml::Color{drawingml::RgbBase{"#112233"}, {}};
  PlaceholderSources sources{&layout, nullptr, nullptr, nullptr, nullptr};
  const std::string white = R"(<a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill>)";
  struct Case {
    std::string body;
    std::string color;
  };
  // With no letters the paragraph end stands for the text, so its white beats the layout. An end
  // without a colour leaves #112233. Once there is a letter the end describes nothing visible and
  // is passed over.
  const Case cases[] = {
      {"<a:p><a:endParaRPr lang=\"en-US\">" + white + "</a:endParaRPr></a:p>", "#FFFFFF"},
      {"<a:p><a:endParaRPr lang=\"en-US\"/></a:p>", "#112233"},
      // Text of its own shows the colour it inherits; the end is not its style.
      {"<a:p><a:r><a:t>x</a:t></a:r><a:endParaRPr>" + white + "</a:endParaRPr></a:p>", "#112233"},
  };
  for (const Case& k : cases) {
    ShapeRead r = read(c, sp("<p:spPr/>", k.body, R"(<p:ph idx="1"/>)"), sources);
    const auto& e = std::get<model::TextElement>(r.elements.at(0));
    EXPECT_EQ(e.style.color, k.color) << k.body;
    // The end's colour is the style's, not a run of its own.
    if (e.text.empty()) {
      // An empty body may have no run at all, or one for other properties; what must not happen is
      // the colour being stored twice.
      EXPECT_TRUE(e.runs.empty() || !e.runs[0].color) << k.body;
    }
  }
  // An empty text box keeps the colour as the look of its empty run.
  ShapeRead box = read(c, sp("<p:spPr>" + kShapeBox + "</p:spPr>", cases[0].body));
  // The text box has no layout to compete with, so its style stays at the default black and the
  // white lives on the one empty run. The placeholder above put the same colour in the style.
  const auto& e = std::get<model::TextElement>(box.elements.at(0));
  EXPECT_EQ(e.style.color, "#000000");
  ASSERT_EQ(e.runs.size(), 1u);
  EXPECT_EQ(e.runs[0].color, "#FFFFFF");
}

// The outline of a text's letters, as its runs or, in an empty body, its
// paragraph end carry it. On a slide (where the context keeps slot names) a
// plain theme colour stays the slot it names.
TEST(TextOutline, FromTheRunsOrTheEndOfAnEmptyBody) {
  ShapeContext c;
  std::vector<PlaceholderTemplate> layout{shape_tmpl("body", 1, model::Transform{0, 0, 10, 10, 0})};
  PlaceholderSources sources{&layout, nullptr, nullptr, nullptr, nullptr};
  const std::string accent1 = R"(<a:ln w="25400"><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></a:ln>)";
  const std::string tx1_dashed =
      R"(<a:ln><a:solidFill><a:schemeClr val="tx1"/></a:solidFill><a:prstDash val="sysDot"/></a:ln>)";
  const std::string shaded =
      R"(<a:ln w="12700"><a:solidFill><a:schemeClr val="accent1"><a:lumMod val="50000"/></a:schemeClr></a:solidFill></a:ln>)";
  const std::string green = R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill></a:ln>)";
  const std::string bare = R"(<a:ln w="12700"><a:noFill/></a:ln>)";
  auto run = [](const std::string& ln) { return "<a:p><a:r><a:rPr>" + ln + "</a:rPr><a:t>x</a:t></a:r></a:p>"; };
  auto end = [](const std::string& ln) { return "<a:p><a:endParaRPr lang=\"en-US\">" + ln + "</a:endParaRPr></a:p>"; };
  struct Case {
    std::string body;
    bool keep_slots;
    std::optional<model::ShapeLine> want;
  };
  // A kept slot is stored by name, accent1, and otherwise as its value, #4472C4. With lumMod 50000
  // the luminance is halved, giving #203864, which no slot name can express, so the value is
  // stored even when slots are kept.
  const Case cases[] = {
      {run(accent1), true, model::ShapeLine{"accent1", 25400, "solid"}},
      {run(accent1), false, model::ShapeLine{"#4472C4", 25400, "solid"}},
      // tx1 names dk1 through the colour map.
      {run(tx1_dashed), true, model::ShapeLine{"dk1", 9525, "sysDot"}},
      {run(tx1_dashed), false, model::ShapeLine{"#000000", 9525, "sysDot"}},
      // A shaded theme colour is no slot: it is resolved either way.
      {run(shaded), true, model::ShapeLine{"#203864", 12700, "solid"}},
      {run(bare), true, model::ShapeLine{std::nullopt, 12700, "solid"}},
      // An outline without width is 9525 EMU wide, whatever its fill.
      {run("<a:ln><a:noFill/></a:ln>"), true, model::ShapeLine{std::nullopt, 9525, "solid"}},
      {end(green), true, model::ShapeLine{"#00FF00", 12700, "solid"}},
      {end(accent1), true, model::ShapeLine{"accent1", 25400, "solid"}},
      {end(""), true, std::nullopt},
      // Text of its own shows its runs' look; the end is not its style.
      {"<a:p><a:r><a:t>x</a:t></a:r><a:endParaRPr>" + green + "</a:endParaRPr></a:p>", true, std::nullopt},
  };
  for (const Case& k : cases) {
    // The context is shared by the whole table, so the flag has to be set before both reads of
    // each case.
    c.context.keep_slots = k.keep_slots;
    ShapeRead box = read(c, sp("<p:spPr>" + kShapeBox + "</p:spPr>", k.body));
    EXPECT_EQ(std::get<model::TextElement>(box.elements.at(0)).style.outline, k.want) << k.body << k.keep_slots;
    // The layout has no outline at this point, so the placeholder must give the same result as the
    // text box.
    ShapeRead placeholder = read(c, sp("<p:spPr/>", k.body, R"(<p:ph idx="1"/>)"), sources);
    EXPECT_EQ(std::get<model::TextElement>(placeholder.elements.at(0)).style.outline, k.want)
        << k.body << k.keep_slots;
  }

  // The end of an empty placeholder leads the outline its layout gives; its
  // text of its own shows the layout's.
  c.context.keep_slots = true;
  drawingml::LineProps layout_line;
  layout_line.width = 38100;
  // Set only after the table: with an outline in the layout, the cases that expect none would
  // inherit this one. The sources point at the vector, so the next reads see the change.
  layout[0].levels[0].line = layout_line;
  const std::optional<model::ShapeLine> inherited = model::ShapeLine{std::nullopt, 38100, "solid"};
  ShapeRead empty = read(c, sp("<p:spPr/>", end(green), R"(<p:ph idx="1"/>)"), sources);
  // The end's outline replaces the layout's as a whole: both the colour and the width 12700 are
  // its own, and the 38100 is gone.
  EXPECT_EQ(std::get<model::TextElement>(empty.elements.at(0)).style.outline,
            (model::ShapeLine{"#00FF00", 12700, "solid"}));
  ShapeRead typed = read(c, sp("<p:spPr/>", "<a:p><a:r><a:t>x</a:t></a:r></a:p>", R"(<p:ph idx="1"/>)"), sources);
  EXPECT_EQ(std::get<model::TextElement>(typed.elements.at(0)).style.outline, inherited);
  // Runs with an outline of their own, without colour, show it in place of the
  // layout's.
  ShapeRead cleared = read(c, sp("<p:spPr/>", run("<a:ln><a:noFill/></a:ln>"), R"(<p:ph idx="1"/>)"), sources);
  // The width is 9525 and not the layout's 38100. An outline that a run states is complete with
  // its defaults and does not fill its gaps from the layout.
  EXPECT_EQ(std::get<model::TextElement>(cleared.elements.at(0)).style.outline,
            (model::ShapeLine{std::nullopt, 9525, "solid"}));
}

// The gradient of a text's letters, as its first run or, in an empty body,
// its paragraph end carries it; the first stop's colour is the style's.
TEST(TextGradient, FromTheRunsOrTheEndOfAnEmptyBody) {
  ShapeContext c;
  // With slot names kept the gradient's second stop stays "accent1" in place of its value.
  c.context.keep_slots = true;
  std::vector<PlaceholderTemplate> layout{shape_tmpl("body", 1, model::Transform{0, 0, 10, 10, 0})};
  layout[0].levels[0].color = drawingml::Color{drawingml::RgbBase{"#112233"}, {}};
  PlaceholderSources sources{&layout, nullptr, nullptr, nullptr, nullptr};
  const std::string red_to_accent =
      R"(<a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs><a:gs pos="100000"><a:schemeClr val="accent1"/></a:gs></a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill>)";
  const std::string green = R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)";
  auto run = [](const std::string& fill) { return "<a:p><a:r><a:rPr>" + fill + "</a:rPr><a:t>x</a:t></a:r></a:p>"; };
  auto end = [](const std::string& fill) {
    return "<a:p><a:endParaRPr lang=\"en-US\" sz=\"4000\">" + fill + "</a:endParaRPr></a:p>";
  };
  struct Case {
    std::string body;
    bool gradient;
    // The two columns differ because a text box falls back to black and a placeholder to its
    // layout's colour.
    std::string box_color;  // a text box's colour; a placeholder's where it inherits is #112233
    std::string placeholder_color;
  };
  // A plain colour at the end of an empty body goes to a placeholder's style but not to a text
  // box's, which stays black. A gradient goes to the style in both, and its first stop, red,
  // becomes the style's colour.
  const Case cases[] = {
      {run(red_to_accent), true, "#FF0000", "#FF0000"},
      {end(red_to_accent), true, "#FF0000", "#FF0000"},
      {end(green), false, "#000000", "#00FF00"},
      {end(""), false, "#000000", "#112233"},
      // Text of its own shows its runs' look; the end is not its style.
      {"<a:p><a:r><a:t>x</a:t></a:r><a:endParaRPr>" + red_to_accent + "</a:endParaRPr></a:p>", false, "#000000",
       "#112233"},
  };
  for (const Case& k : cases) {
    ShapeRead box = read(c, sp("<p:spPr>" + kShapeBox + "</p:spPr>", k.body));
    ShapeRead placeholder = read(c, sp("<p:spPr/>", k.body, R"(<p:ph idx="1"/>)"), sources);
    for (const ShapeRead* r : {&box, &placeholder}) {
      const auto& e = std::get<model::TextElement>(r->elements.at(0));
      // This stops the test on a mismatch, since the lines below read the gradient without
      // checking again.
      ASSERT_EQ(e.style.gradient.has_value(), k.gradient) << k.body;
      EXPECT_EQ(e.style.color, r == &box ? k.box_color : k.placeholder_color) << k.body;
      // The remaining checks hold for gradients alone: an empty text box with a plain end colour
      // may keep that colour on its run.
      if (!k.gradient) continue;
      const std::vector<model::GradientStop>& stops = e.style.gradient->gradient.stops;
      ASSERT_EQ(stops.size(), 2u) << k.body;
      EXPECT_EQ(stops[0].color, "#FF0000") << k.body;
      EXPECT_EQ(stops[1].color, "accent1") << k.body;
      // The angle is in 60000ths of a degree: 5400000 / 60000 = 90.
      EXPECT_EQ(e.style.gradient->gradient.angle, 90.0) << k.body;
      // The end's gradient is the style's, not a run colour of its own.
      for (const model::TextRun& text_run : e.runs) EXPECT_FALSE(text_run.color) << k.body;
    }
  }

  // Beside a run of another colour the style's colour stays the first stop's;
  // that run keeps its colour as its own.
  const std::string mixed = "<a:p><a:r><a:rPr>" + red_to_accent + "</a:rPr><a:t>He</a:t></a:r><a:r><a:rPr>" + green +
                            "</a:rPr><a:t>llo</a:t></a:r></a:p>";
  ShapeRead box = read(c, sp("<p:spPr>" + kShapeBox + "</p:spPr>", mixed));
  ShapeRead placeholder = read(c, sp("<p:spPr/>", mixed, R"(<p:ph idx="1"/>)"), sources);
  for (const ShapeRead* r : {&box, &placeholder}) {
    const auto& e = std::get<model::TextElement>(r->elements.at(0));
    ASSERT_TRUE(e.style.gradient);
    EXPECT_EQ(e.style.color, "#FF0000");
    ASSERT_EQ(e.runs.size(), 2u);
    // The gradient run states no colour, because its look is the style's. The green run must state
    // its own, or it would be drawn in the gradient's red.
    EXPECT_EQ(e.runs[0].color, std::nullopt);
    EXPECT_EQ(e.runs[1].color, "#00FF00");
  }
}

// A text field is no run of the text's style: the style is what the plain
// runs and the levels give, and a field keeps the look it states beyond that.
// A field's fixed white beside the theme colour (tx1 shown as lt1) that its
// levels give the same value stays the field's own.
// The effects of a text's letters, as its first run or, in an empty body,
// its paragraph end carries them (the writers put them there where no run is).
TEST(TextEffects, FromTheRunsOrTheEndOfAnEmptyBody) {
  ShapeContext c;
  const std::string glow = R"(<a:effectLst><a:glow rad="63500"><a:srgbClr val="FFC000"/></a:glow></a:effectLst>)";
  struct Case {
    std::string body;
    bool effects;
  };
  // The effects follow the same rule as the outline and gradient: the run's if there are letters,
  // the paragraph end's if there are none, and never the end's beside typed text.
  const Case cases[] = {
      {"<a:p><a:r><a:rPr>" + glow + "</a:rPr><a:t>x</a:t></a:r></a:p>", true},
      {"<a:p><a:endParaRPr lang=\"en-US\">" + glow + "</a:endParaRPr></a:p>", true},
      {"<a:p><a:endParaRPr lang=\"en-US\"/></a:p>", false},
      // Text of its own shows its runs' look; the end is not its style.
      {"<a:p><a:r><a:t>x</a:t></a:r><a:endParaRPr>" + glow + "</a:endParaRPr></a:p>", false},
  };
  for (const Case& k : cases) {
    ShapeRead box = read(c, sp("<p:spPr>" + kShapeBox + "</p:spPr>", k.body));
    const auto& e = std::get<model::TextElement>(box.elements.at(0));
    ASSERT_EQ(e.style.effects.has_value(), k.effects) << k.body;
    if (k.effects) {
      EXPECT_TRUE(e.style.effects->glow.has_value()) << k.body;
    }
  }
}

TEST(Placeholders, AFieldKeepsItsOwnLookBesideTheStyle) {
  ShapeContext c;
  // With this swap tx1 shows the light colour, so a colour linked to tx1 and a fixed white have
  // the same value. Only the link can then tell them apart.
  c.map["tx1"] = "lt1";
  std::vector<PlaceholderTemplate> layout{shape_tmpl("dt", 10, model::Transform{0, 0, 10, 10, 0})};
  layout[0].levels[0].color = drawingml::scheme_color("tx1");
  layout[0].levels[0].size = 12.0;
  PlaceholderSources sources{&layout, nullptr, nullptr, nullptr, nullptr};
  // The slot the map leads to comes first, then the modifiers, then the name as written: tx1 leads
  // to lt1.
  const std::optional<model::ThemeColorRef> follows_tx1 = model::ThemeColorRef{"lt1", {}, "tx1"};
  struct Case {
    std::string paragraph;
    std::optional<std::string> field_color;
    std::optional<double> field_size;
  };
  // In the first case the size of 1200 equals the layout's 12 points and is dropped, but the fixed
  // white is kept because the style's white follows the theme. In the second the colour follows
  // tx1 just as the style does, so nothing remains. The last two keep sizes that differ from 12.
  const Case cases[] = {
      {R"(<a:fld type="datetime4"><a:rPr sz="1200"><a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill></a:rPr><a:t>today</a:t></a:fld>)",
       "#FFFFFF", std::nullopt},
      {R"(<a:fld type="datetime4"><a:rPr><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:rPr><a:t>today</a:t></a:fld>)",
       std::nullopt, std::nullopt},
      {R"(<a:fld type="datetime4"><a:rPr sz="1400"/><a:t>today</a:t></a:fld>)", std::nullopt, 14.0},
      {R"(<a:r><a:t>On </a:t></a:r><a:fld type="datetime4"><a:rPr sz="2000"/><a:t>today</a:t></a:fld>)", std::nullopt,
       20.0},
  };
  for (const Case& k : cases) {
    ShapeRead r = read(c, sp("<p:spPr/>", "<a:p>" + k.paragraph + "</a:p>", R"(<p:ph type="dt" idx="10"/>)"), sources);
    const auto& e = std::get<model::TextElement>(r.elements.at(0));
    // The style's values are the layout's in every case. None may come from the field, not even
    // where the field is the only content.
    EXPECT_EQ(e.style.color, "#FFFFFF") << k.paragraph;
    EXPECT_EQ(e.style.colorTheme, follows_tx1) << k.paragraph;
    EXPECT_EQ(e.style.fontSize, 12.0) << k.paragraph;
    ASSERT_FALSE(e.runs.empty()) << k.paragraph;
    // The field is the last piece in each case, also where a plain run stands before it.
    const model::TextRun& field = e.runs.back();
    EXPECT_EQ(field.field, "datetime4") << k.paragraph;
    EXPECT_EQ(field.color, k.field_color) << k.paragraph;
    EXPECT_EQ(field.colorTheme, std::nullopt) << k.paragraph;
    EXPECT_EQ(field.size, k.field_size) << k.paragraph;
  }
  // A text box of a field alone takes no gradient or effects from the field.
  ShapeRead box = read(c, sp("<p:spPr>" + kShapeBox + "</p:spPr>",
                        R"(<a:p><a:fld type="slidenum"><a:rPr><a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs><a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs></a:gsLst><a:lin ang="0" scaled="1"/></a:gradFill><a:effectLst><a:glow rad="63500"><a:srgbClr val="FFC000"/></a:glow></a:effectLst></a:rPr><a:t>3</a:t></a:fld></a:p>)"));
  const auto& e = std::get<model::TextElement>(box.elements.at(0));
  // The field states both a gradient and a glow, and it is alone in its box. Neither may reach the
  // style, since a field does not count as a run of the text.
  EXPECT_FALSE(e.style.gradient);
  EXPECT_FALSE(e.style.effects);
}

// A text box whose runs state a size, typeface and colour beside a field that
// states none: the field draws what the text inherits, so the style is that
// and the runs keep their own; a field stating the runs' look leaves it the
// style's.
TEST(Placeholders, AFieldStatingNothingBesideStatedRunsDrawsWhatTheTextInherits) {
  ShapeContext c;
  // Size, colour and typeface all differ from the defaults of 18, black and Calibri, so a mix-up
  // of the two sources shows in each of the three.
  const std::string stated = R"(<a:rPr sz="3100"><a:solidFill><a:srgbClr val="C00000"/></a:solidFill>)"
                             R"(<a:latin typeface="Georgia"/></a:rPr>)";
  struct Case {
    std::string name;
    std::string field_props;
    bool field_inherits;
  };
  const Case cases[] = {
      {"a field stating nothing", "", true},
      {"a field stating the runs' look", stated, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ShapeRead box = read(c, sp("<p:spPr>" + kShapeBox + "</p:spPr>",
                               "<a:p><a:r>" + stated + "<a:t>Page </a:t></a:r><a:fld type=\"slidenum\">" +
                                   k.field_props + "<a:t>3</a:t></a:fld></a:p>"));
    const auto& e = std::get<model::TextElement>(box.elements.at(0));
    // If the stated look became the style, a field that states nothing would be drawn in it too.
    // So the style falls back to what is inherited, and the plain run carries 31 points, #C00000
    // and Georgia itself.
    EXPECT_EQ(e.style.color, k.field_inherits ? "#000000" : "#C00000");
    EXPECT_EQ(e.style.fontSize, k.field_inherits ? 18.0 : 31.0);
    EXPECT_EQ(e.style.fontFamily, k.field_inherits ? "Calibri" : "Georgia");
    // What each piece draws.
    ASSERT_FALSE(e.runs.empty());
    // Resolves each run against the style as a renderer would: its own value if set, else the
    // style's. This checks what is drawn without fixing which of the two holds the value.
    for (const model::TextRun& run : e.runs) {
      const bool field = run.field.has_value();
      const bool inherits = field && k.field_inherits;
      EXPECT_EQ(run.color.value_or(e.style.color), inherits ? "#000000" : "#C00000") << run.text;
      EXPECT_EQ(run.size.value_or(e.style.fontSize), inherits ? 18.0 : 31.0) << run.text;
      EXPECT_EQ(run.font.value_or(e.style.fontFamily), inherits ? "Calibri" : "Georgia") << run.text;
    }
  }
}

// --- runs ---

std::vector<model::TextRun> runs_of(const ShapeContext& c, std::string_view body, const model::TextStyle* style = nullptr,
                                    const InheritedRuns& inherited = {}) {
  auto m = markup("<p:txBody><a:bodyPr/>" + std::string(body) + "</p:txBody>");
  // The plain text is taken from the same node, so it agrees with the runs read from it. With a
  // null style there is no style to compare with, and an empty result means that the text needs no
  // runs.
  return read_text_runs(c.context, m.node(), opc::plain_text(m.node()), style, inherited);
}

// A run's colour equal to the style's is left to the style only where it
// follows the same theme colour: a fixed colour, or another theme colour, of
// the same value stays the run's, with its link.
TEST(Runs, AColourEqualToTheStylesStaysWhereItsThemeLinkDiffers) {
  ShapeContext c;
  c.map["tx1"] = "lt1";
  // The two styles show the same white; one follows tx1 through the changed map and the other is a
  // fixed value.
  model::TextStyle linked;
  linked.color = "#FFFFFF";
  linked.colorTheme = model::ThemeColorRef{"lt1", {}, "tx1"};
  model::TextStyle fixed;
  fixed.color = "#FFFFFF";
  struct Case {
    const model::TextStyle* style;
    std::string fill;
    std::optional<std::string> color;
    std::optional<model::ThemeColorRef> link;
  };
  // lt1 and tx1 reach the same slot here, yet a colour written as lt1 stays with the run: another
  // colour map would send tx1 elsewhere and leave lt1 alone. The written name is thus part of the
  // comparison.
  const Case cases[] = {
      {&linked, R"(<a:schemeClr val="tx1"/>)", std::nullopt, std::nullopt},
      {&linked, R"(<a:srgbClr val="FFFFFF"/>)", "#FFFFFF", std::nullopt},
      {&linked, R"(<a:schemeClr val="lt1"/>)", "#FFFFFF", model::ThemeColorRef{"lt1", {}, std::nullopt}},
      {&fixed, R"(<a:srgbClr val="FFFFFF"/>)", std::nullopt, std::nullopt},
      {&fixed, R"(<a:schemeClr val="tx1"/>)", "#FFFFFF", model::ThemeColorRef{"lt1", {}, "tx1"}},
  };
  for (const Case& k : cases) {
    const std::vector<model::TextRun> runs = runs_of(
        c, "<a:p><a:r><a:rPr><a:solidFill>" + k.fill + "</a:solidFill></a:rPr><a:t>x</a:t></a:r></a:p>", k.style);
    // When the run's only property is left to the style, no run remains at all, so the list is
    // empty.
    ASSERT_EQ(runs.size(), k.color ? 1u : 0u) << k.fill;
    if (!k.color) continue;
    EXPECT_EQ(runs[0].color, k.color) << k.fill;
    EXPECT_EQ(runs[0].colorTheme, k.link) << k.fill;
  }
}

TEST(TextRuns, JoinedRunsGiveThePlainText) {
  ShapeContext c;
  auto runs = runs_of(c, R"(<a:p><a:r><a:rPr b="1"/><a:t>A</a:t></a:r><a:endParaRPr i="1"/></a:p><a:p><a:br/><a:fld type="slidenum"><a:t>3</a:t></a:fld><a:fld><a:t>x</a:t></a:fld></a:p>)");
  std::string joined;
  for (const auto& r : runs) joined += r.text;
  // The first line feed is the paragraph break, the second is the a:br. Put together, the runs
  // must give the text letter for letter.
  EXPECT_EQ(joined, "A\n\n3x");
  // The separator takes the first paragraph's end properties; the break that
  // opens the second paragraph copies the run before it, so the two merge.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].bold, true);
  EXPECT_EQ(runs[1].text, "\n\n");
  // The italic comes from the first paragraph's a:endParaRPr, which formats the separator but not
  // the A before it.
  EXPECT_EQ(runs[1].italic, true);
  EXPECT_EQ(runs[2].field, "slidenum");
  // A field without a type is stored with an empty name. The field is still set, which keeps it
  // distinct from a plain run.
  EXPECT_EQ(runs[3].field, "");
}

TEST(TextRuns, PlainBodiesGiveNoRunsAndEmptyBodiesKeepTheirFormatting) {
  ShapeContext c;
  EXPECT_TRUE(runs_of(c, R"(<a:p><a:r><a:t>A</a:t></a:r></a:p><a:p><a:r><a:t>B</a:t></a:r></a:p>)").empty());
  // The bold run has no a:t, so it adds no text, and its formatting is dropped with it.
  EXPECT_TRUE(runs_of(c, R"(<a:p><a:r><a:rPr b="1"/></a:r></a:p>)").empty());
  model::TextStyle style;
  style.fontSize = 18;
  // An empty body keeps one run with no letters, so that the size for the next typed text is not
  // lost. The size is stated because 40 differs from the style's 18.
  auto empty = runs_of(c, R"(<a:p><a:endParaRPr sz="4000"/></a:p>)", &style);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].text, "");
  EXPECT_EQ(empty[0].size, 40.0);
}

// A text without letters shows at each line break the look its paragraph's
// end gives the letter typed next, and a line break that opens a text its
// own; a colour its end states by value stays the run's beside a style of the
// same colour, where a design may move the style's.
TEST(TextRuns, ALetterlessTextShowsWhatItsMarksGiveTheLetterTypedNext) {
  ShapeContext c;
  model::TextStyle style;
  style.fontSize = 18;
  style.fontFamily = "Calibri";
  style.color = "#000000";
  // This ends the start tag itself and goes on with a child element. It must therefore follow an
  // open tag such as "<a:rPr " and be followed by the matching end tag.
  const std::string big = R"(sz="6000" b="1"><a:latin typeface="Arial"/>)";
  struct LetterlessCase {
    std::string name;
    std::string body;
    std::string text;  // of the first run
    // An empty value in these four means that the run says nothing of its own and takes the
    // style's.
    std::optional<double> size;
    std::optional<std::string> font;
    std::optional<bool> bold;
    std::optional<std::string> color;
  };
  // The break without properties shows the 60 points of the paragraph's end. With two empty
  // paragraphs the first one's end formats the line feed between them. The blacks by value are
  // kept although the style is black too, because the style's colour may later change. A break
  // that opens real text keeps its own look.
  const LetterlessCase cases[] = {
      {"a line break and the end", "<a:p><a:br><a:rPr " + big + "</a:rPr></a:br><a:endParaRPr " + big +
                                       "</a:endParaRPr></a:p>",
       "\n", 60.0, "Arial", true, std::nullopt},
      {"a bare line break", "<a:p><a:br/><a:endParaRPr " + big + "</a:endParaRPr></a:p>", "\n", 60.0, "Arial", true,
       std::nullopt},
      {"paragraphs", "<a:p><a:endParaRPr sz=\"2200\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
                     "</a:endParaRPr></a:p><a:p><a:endParaRPr sz=\"2200\"/></a:p>",
       "\n", 22.0, std::nullopt, std::nullopt, "#000000"},
      {"an empty text's colour by value", R"(<a:p><a:endParaRPr><a:solidFill><a:prstClr val="black"/></a:solidFill></a:endParaRPr></a:p>)",
       "", std::nullopt, std::nullopt, std::nullopt, "#000000"},
      {"a line break opening letters", "<a:p><a:br><a:rPr " + big + "</a:rPr></a:br><a:r><a:t>x</a:t></a:r></a:p>",
       "\n", 60.0, "Arial", true, std::nullopt},
  };
  for (const LetterlessCase& k : cases) {
    const std::vector<model::TextRun> runs = runs_of(c, k.body, &style);
    ASSERT_FALSE(runs.empty()) << k.name;
    EXPECT_EQ(runs[0].text, k.text) << k.name;
    EXPECT_EQ(runs[0].size, k.size) << k.name;
    EXPECT_EQ(runs[0].font, k.font) << k.name;
    EXPECT_EQ(runs[0].bold, k.bold) << k.name;
    EXPECT_EQ(runs[0].color, k.color) << k.name;
  }
}

// A field's text is only the value a viewer last showed, so a field whose
// text is empty or missing is still a field; a plain run without text is not.
// Each field stands apart from its neighbours, alike as they may look.
TEST(TextRuns, AFieldWithoutTextStaysAFieldAndARunWithoutTextDoesNot) {
  ShapeContext c;
  struct Case {
    std::string name;
    std::string body;
    // An unset second value marks a plain run, so the pair tells a field with empty text from a
    // run with none.
    std::vector<std::pair<std::string, std::optional<std::string>>> runs;  // text and field
  };
  // The plain runs q and r join into "qr" because they look alike, but p stays apart since the
  // field lies between. Two identical fields never join, or one of them would be lost. The line
  // feed after a bold field is a run of its own and does not become part of the field.
  const Case cases[] = {
      {"an empty a:t", R"(<a:p><a:fld id="{1}" type="datetime1"><a:rPr lang="de-DE"/><a:t></a:t></a:fld></a:p>)",
       {{"", "datetime1"}}},
      {"a self-closing a:t", R"(<a:p><a:fld type="slidenum"><a:t/></a:fld></a:p>)", {{"", "slidenum"}}},
      {"no a:t", R"(<a:p><a:fld type="slidenum"><a:rPr b="1"/></a:fld></a:p>)", {{"", "slidenum"}}},
      {"before the paragraph end", R"(<a:p><a:fld type="datetime2"><a:t/></a:fld><a:endParaRPr sz="4000"/></a:p>)",
       {{"", "datetime2"}}},
      {"an empty plain run", R"(<a:p><a:r><a:rPr b="1"/><a:t></a:t></a:r></a:p>)", {}},
      {"a field with text beside a run", R"(<a:p><a:r><a:t>On </a:t></a:r><a:fld type="datetime1"><a:t>today</a:t></a:fld></a:p>)",
       {{"On ", std::nullopt}, {"today", "datetime1"}}},
      {"two alike fields side by side",
       R"(<a:p><a:fld id="{1}" type="slidenum"><a:rPr sz="2400"/><a:t>1</a:t></a:fld><a:fld id="{2}" type="slidenum"><a:rPr sz="2400"/><a:t>1</a:t></a:fld></a:p>)",
       {{"1", "slidenum"}, {"1", "slidenum"}}},
      {"alike runs around a field",
       R"(<a:p><a:r><a:t>p</a:t></a:r><a:fld type="slidenum"><a:t>1</a:t></a:fld><a:r><a:t>q</a:t></a:r><a:r><a:t>r</a:t></a:r></a:p>)",
       {{"p", std::nullopt}, {"1", "slidenum"}, {"qr", std::nullopt}}},
      // A paragraph's end or a line break after a field is no part of it.
      {"a paragraph ending in a field",
       R"(<a:p><a:fld type="datetime1"><a:rPr b="1"/><a:t>today</a:t></a:fld></a:p><a:p><a:r><a:t>next</a:t></a:r></a:p>)",
       {{"today", "datetime1"}, {"\n", std::nullopt}, {"next", std::nullopt}}},
      {"a line break after a field",
       R"(<a:p><a:fld type="slidenum"><a:rPr b="1"/><a:t>1</a:t></a:fld><a:br/><a:r><a:t>next</a:t></a:r></a:p>)",
       {{"1", "slidenum"}, {"\n", std::nullopt}, {"next", std::nullopt}}},
  };
  for (const Case& k : cases) {
    const std::vector<model::TextRun> runs = runs_of(c, k.body);
    std::vector<std::pair<std::string, std::optional<std::string>>> got;
    // The id of a field is not compared; text, type and order are what the runs must keep.
    for (const model::TextRun& run : runs) got.emplace_back(run.text, run.field.as_optional());
    EXPECT_EQ(got, k.runs) << k.name;
  }
  // The empty field keeps its own properties.
  const auto bold = runs_of(c, R"(<a:p><a:fld type="slidenum"><a:rPr b="1"/></a:fld></a:p>)");
  ASSERT_EQ(bold.size(), 1u);
  EXPECT_EQ(bold[0].bold, true);
  const auto german = runs_of(c, R"(<a:p><a:fld type="datetime1"><a:rPr lang="de-DE"/><a:t></a:t></a:fld></a:p>)");
  ASSERT_EQ(german.size(), 1u);
  EXPECT_EQ(german[0].lang, "de-DE");
}

TEST(TextRuns, SeparatorRepeatsTheLastRunWithoutEndProperties) {
  ShapeContext c;
  auto runs = runs_of(c, R"(<a:p><a:r><a:rPr><a:hlinkClick r:id="rIdUrl"/></a:rPr><a:t>A</a:t></a:r></a:p><a:p><a:r><a:t>B</a:t></a:r></a:p>)");
  // The first paragraph states no end properties, so the line feed copies the run before it, link
  // included, and joins it as "A\n". Without that copy there would be three runs.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "A\n");
  EXPECT_TRUE(runs[0].link);
}

model::TextRun run_of(const ShapeContext& c, std::string_view rpr, const model::TextStyle* style = nullptr,
                      const InheritedRuns& inherited = {}) {
  auto m = markup(rpr);
  // The run is read at level 0, so a test that wants an inherited look fills entry 0 of the list
  // it passes.
  return read_run(c.context, style, inherited, m.node(), 0);
}

TEST(RunProperties, RelativeToStyleAndLevel) {
  ShapeContext c;
  model::TextStyle style;
  style.fontSize = 18;
  style.fontFamily = "Arial";
  // Sizes are in hundredths of a point. 1800 is the style's 18 and is dropped; 1801 is 18.01 and
  // has to be kept, so the comparison is exact.
  EXPECT_EQ(run_of(c, R"(<a:rPr sz="1800"/>)", &style).size, std::nullopt);
  EXPECT_EQ(run_of(c, R"(<a:rPr sz="1801"/>)", &style).size, 18.01);
  // "+mn-lt" names the theme's minor font. The run gets both the resolved name and the slot; with
  // a style that is already Calibri, as below, no font is stated.
  model::TextRun minor = run_of(c, R"(<a:rPr><a:latin typeface="+mn-lt"/></a:rPr>)", &style);
  EXPECT_EQ(minor.font, "Calibri");
  EXPECT_EQ(minor.fontTheme, model::ThemeFontSlot::Minor);
  style.fontFamily = "Calibri";
  EXPECT_EQ(run_of(c, R"(<a:rPr><a:latin typeface="+mn-lt"/></a:rPr>)", &style).font, std::nullopt);

  InheritedRuns bold_level(1);
  bold_level[0].bold = true;
  // Not bold is worth storing only where the level would otherwise make the run bold. Without such
  // a level b="0" says nothing new and is left unset.
  EXPECT_EQ(run_of(c, R"(<a:rPr b="0"/>)", nullptr, bold_level).bold, false);
  EXPECT_EQ(run_of(c, R"(<a:rPr b="0"/>)").bold, std::nullopt);
  EXPECT_EQ(run_of(c, R"(<a:rPr b="1"/>)").bold, true);

  InheritedRuns underlined(1);
  underlined[0].underline = true;
  // "none" has to be stored as false here, to undo the underline the level gives.
  EXPECT_EQ(run_of(c, R"(<a:rPr u="none"/>)", nullptr, underlined).underline, false);
  model::TextRun sng = run_of(c, R"(<a:rPr u="sng"/>)");
  EXPECT_EQ(sng.underline, true);
  // A single underline is the plain case, so only the flag is set; the style name is stored for
  // other kinds such as "dbl".
  EXPECT_EQ(sng.underlineStyle, std::nullopt);
  EXPECT_EQ(run_of(c, R"(<a:rPr u="dbl"/>)").underlineStyle, "dbl");

  InheritedRuns capped(1);
  capped[0].cap = model::TextCap::All;
  // As with bold, "none" is kept because it cancels the inherited capitals.
  EXPECT_EQ(run_of(c, R"(<a:rPr cap="none"/>)", nullptr, capped).cap, model::TextCap::None);
  capped[0].cap = model::TextCap::Small;
  // The run itself states no capitals, yet the level's small capitals appear on it: an inherited
  // value of this kind is written onto the run, not left out.
  EXPECT_EQ(run_of(c, R"(<a:rPr/>)", nullptr, capped).cap, model::TextCap::Small);
}

TEST(RunProperties, StrikeBaselineSpacingLang) {
  ShapeContext c;
  // With nothing inherited to cancel, "noStrike" leaves the flag unset and not false.
  EXPECT_EQ(run_of(c, R"(<a:rPr strike="noStrike"/>)").strike, std::nullopt);
  model::TextRun dbl = run_of(c, R"(<a:rPr strike="dblStrike"/>)");
  EXPECT_EQ(dbl.strike, true);
  EXPECT_EQ(dbl.strikeStyle, "dblStrike");
  EXPECT_EQ(run_of(c, R"(<a:rPr strike="sngStrike"/>)").strikeStyle, std::nullopt);
  // The baseline is in thousandths of a percent, so -25000 is -25, a subscript. "3.5" is not a
  // whole number and is ignored, not rounded.
  EXPECT_EQ(run_of(c, R"(<a:rPr baseline="-25000"/>)").baseline, -25.0);
  EXPECT_EQ(run_of(c, R"(<a:rPr baseline="30000"/>)").baseline, 30.0);
  EXPECT_EQ(run_of(c, R"(<a:rPr baseline="3.5"/>)").baseline, std::nullopt);
  // Spacing is in hundredths of a point and may be negative: -150 gives -1.5.
  EXPECT_EQ(run_of(c, R"(<a:rPr spc="-150"/>)").spacing, -1.5);
  // en-US is taken as the default language and not stored; another language is.
  EXPECT_EQ(run_of(c, R"(<a:rPr lang="en-US"/>)").lang, std::nullopt);
  EXPECT_EQ(run_of(c, R"(<a:rPr lang="ru-RU"/>)").lang, "ru-RU");
}

TEST(RunProperties, ColourWithAlphaAndThemeReference) {
  ShapeContext c;
  model::TextRun run =
      run_of(c, R"(<a:rPr><a:solidFill><a:schemeClr val="accent1"><a:alpha val="50000"/></a:schemeClr></a:solidFill></a:rPr>)");
  EXPECT_EQ(run.color, "#4472C4");
  EXPECT_EQ(run.colorAlpha, 50);
  ASSERT_TRUE(run.colorTheme);
  EXPECT_EQ(run.colorTheme->slot, "accent1");
  // The alpha is stored in its own field and must not turn up again among the theme link's
  // modifiers, where it would be applied twice.
  EXPECT_TRUE(run.colorTheme->ops.empty());
  model::TextRun opaque =
      run_of(c, R"(<a:rPr><a:solidFill><a:srgbClr val="112233"><a:alpha val="100000"/></a:srgbClr></a:solidFill></a:rPr>)");
  // Full opacity, 100000, is the default and is stored as unset. A fixed colour has no theme link.
  EXPECT_EQ(opaque.colorAlpha, std::nullopt);
  EXPECT_EQ(opaque.colorTheme, std::nullopt);
}

// --- hyperlinks ---

model::Hyperlink link(std::string_view s) { return model::Hyperlink(model::UrlLink{std::string(s)}); }

// Three outcomes are told apart: a link the model can hold, no link at all, and an unmapped one,
// which means the markup asks for something the model has no form for.
TEST(Hyperlinks, Actions) {
  ShapeContext c;
  // Parses one a:hlinkClick and reads it against the shared context, whose relationships supply
  // rIdUrl and rIdSlide.
  auto action = [&](std::string_view xml) {
    auto m = markup(xml);
    return read_hyperlink_action(c.context, m.node());
  };
  EXPECT_EQ(action(R"(<a:hlinkClick r:id="rIdUrl"/>)"), LinkReading(link("https://example.com/")));
  // A slide relationship without the jump action is not taken as a slide link, although its target
  // is known. With the action, as in the next check, the slide index turns the part's path into
  // "slide3".
  EXPECT_EQ(action(R"(<a:hlinkClick r:id="rIdSlide"/>)"), LinkReading(UnmappedLink{}));
  EXPECT_EQ(action(R"(<a:hlinkClick r:id="rIdSlide" action="ppaction://hlinksldjump"/>)"),
            LinkReading(model::Hyperlink(model::SlideLink{"slide3"})));
  // A jump needs no relationship, so its r:id is empty, and "firstslide" is shortened to "first".
  // "endshow" has no counterpart and stays unmapped.
  EXPECT_EQ(action(R"(<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=firstslide"/>)"),
            LinkReading(model::Hyperlink(model::JumpLink{"first"})));
  EXPECT_EQ(action(R"(<a:hlinkClick action="ppaction://hlinkshowjump?jump=endshow"/>)"), LinkReading(UnmappedLink{}));
  EXPECT_EQ(action(R"(<a:hlinkClick action="ppaction://macro?name=Module1.Go"/>)"),
            LinkReading(model::Hyperlink(model::MacroLink{"Module1.Go"})));
  // A macro name made of spaces counts as missing, so no macro link with a blank name is produced.
  EXPECT_EQ(action(R"(<a:hlinkClick action="ppaction://macro?name=  "/>)"), LinkReading(UnmappedLink{}));
  EXPECT_EQ(action(R"(<a:hlinkClick action="ppaction://media"/>)"), LinkReading(NoLink{}));
  // An empty id with no action means nothing is linked. With a sound inside, as below, the click
  // does do something, so the result is unmapped and not empty.
  EXPECT_EQ(action(R"(<a:hlinkClick r:id=""/>)"), LinkReading(NoLink{}));
  EXPECT_EQ(action(R"(<a:hlinkClick r:id=""><a:snd r:embed="rId1" name="x"/></a:hlinkClick>)"),
            LinkReading(UnmappedLink{}));
  // A null node, as when a shape has no a:hlinkClick, is accepted and means no link.
  EXPECT_EQ(read_hyperlink_action(c.context, opc::XmlNode()), LinkReading(NoLink{}));
}

}  // namespace
}  // namespace slides::pptx

#include "pptx/read/part_color_map.h"

namespace slides::pptx {
namespace {

TEST(ColorMapOverride, OverrideOrFallback) {
  auto master_mapping = testing::document("p:sld", "<p:cSld/><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>");
  drawingml::ColorMap fallback = drawingml::default_color_map();
  // This makes the fallback differ from the default map, so the check below can tell that the
  // caller's map is returned and not a new default.
  fallback["bg1"] = "dk2";
  EXPECT_EQ(part_color_map(*master_mapping.doc, fallback), fallback);
  // The two functions differ here: one gives a map ready for use, the other says whether the part
  // overrides it, and a:masterClrMapping is no override.
  EXPECT_EQ(read_color_map_override(*master_mapping.doc), std::nullopt);

  auto over = testing::document(
      "p:sldLayout", R"(<p:cSld/><p:clrMapOvr><a:overrideClrMapping bg1="dk1" tx1="lt1"/></p:clrMapOvr>)");
  // The override names only bg1 and tx1. The map must still be complete, because colours are
  // looked up in it by name.
  drawingml::ColorMap map = part_color_map(*over.doc, fallback);
  EXPECT_EQ(map.at("bg1"), "dk1");
  EXPECT_EQ(map.at("tx1"), "lt1");
  EXPECT_EQ(map.at("bg2"), "lt2");  // the default, not the fallback's
  std::optional<model::ColorMapping> mapping = read_color_map_override(*over.doc);
  ASSERT_TRUE(mapping);
  EXPECT_EQ(mapping->bg1, "dk1");
  EXPECT_EQ(mapping->tx1, "lt1");
  // tx2 is not in the markup either; the gaps of the override are filled here too, so the mapping
  // has no empty entry for it.
  EXPECT_EQ(mapping->tx2, "dk2");
}

}  // namespace
}  // namespace slides::pptx
