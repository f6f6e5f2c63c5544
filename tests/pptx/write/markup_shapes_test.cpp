/*
 * Checks the markup written for new shapes, text boxes and placeholders. Each test fills a model
 * element, changes the fields it is about and compares the writer's output, in full or by a
 * fragment long enough to fix the order of neighbouring elements. What is left out matters as much
 * as what is written: a placeholder states little so that its layout can supply the rest, while a
 * shape or text box states its own geometry and fill. The writers take the shape number separately
 * and build the name from it, so the id in the model does not appear in the output.
 */
#include <gtest/gtest.h>

#include <optional>

#include "markup_support.h"
#include "pptx/write/markup_shapes.h"

namespace slides::pptx::markup {
namespace {

// The transform holds x, y, width and height, then a fifth value that writes no attribute while it
// is 0. Text, fill and line stay unset, so the tests also show what is written for missing values.
model::ShapeElement rect_shape() {
  model::ShapeElement s;
  s.id = "slide1-4";
  s.preset = "rect";
  s.transform = {10, 20, 30, 40, 0};
  return s;
}

TEST(MarkupShapes, ANewShapeIsWrittenWhole) {
  MarkupPrefixes prefixes;
  // Declarations still to be made go on the outermost element written, here p:sp, where they cover
  // everything inside it.
  prefixes.pending_declarations = R"( xmlns:p="urn:p")";
  const std::string markup = write_new_shape(prefixes, 4, rect_shape());
  // Missing values are partly spelled out: no fill becomes a:noFill, the anchor is stated as "t",
  // and empty text still yields one paragraph, since a text body must have at least one.
  EXPECT_EQ(markup,
            R"(<p:sp xmlns:p="urn:p"><p:nvSpPr><p:cNvPr id="4" name="Shape 4"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>)"
            R"(<p:spPr><a:xfrm><a:off x="10" y="20"/><a:ext cx="30" cy="40"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom>)"
            R"(<a:noFill/></p:spPr><p:txBody><a:bodyPr rtlCol="0" anchor="t"/><a:lstStyle/><a:p></a:p></p:txBody></p:sp>)");
}

TEST(MarkupShapes, ShapeTextTakesTheAlignmentInEveryParagraph) {
  model::ShapeElement s = rect_shape();
  // A line break in the text starts a new paragraph, and each one repeats the shape's alignment.
  s.text = "a\nb";
  s.align = model::ParagraphAlign::Center;
  s.anchor = model::TextAnchor::Middle;
  EXPECT_NE(write_new_shape(MarkupPrefixes{}, 4, s)
                .find(R"(<p:txBody><a:bodyPr rtlCol="0" anchor="ctr"/><a:lstStyle/><a:p><a:pPr algn="ctr"/><a:r><a:t>a</a:t></a:r></a:p>)"
                      R"(<a:p><a:pPr algn="ctr"/><a:r><a:t>b</a:t></a:r></a:p></p:txBody>)"),
            std::string::npos);
  // Once runs are present they are written instead of the text, which still holds "a\nb". The
  // break at the end of the first run closes its paragraph, leaving an a:endParaRPr there, and "y"
  // opens the next.
  s.runs = {model::TextRun{}, model::TextRun{}};
  s.runs[0].text = "x\n";
  s.runs[1].text = "y";
  s.runs[1].bold = true;
  s.align = model::ParagraphAlign::Justify;
  EXPECT_NE(write_new_shape(MarkupPrefixes{}, 4, s)
                .find(R"(<a:p><a:pPr algn="just"/><a:r><a:t>x</a:t></a:r><a:endParaRPr/></a:p>)"
                      R"(<a:p><a:pPr algn="just"/><a:r><a:rPr b="1"/><a:t>y</a:t></a:r></a:p>)"),
            std::string::npos);
}

TEST(MarkupShapes, ShapeLookAndFlags) {
  model::ShapeElement s = rect_shape();
  s.flipV = true;
  s.lockAspect = true;
  // The locks for grouping, rotating and moving come from this flag. The aspect flag alone writes
  // just noChangeAspect, as the text box test shows.
  s.noSelect = true;
  s.hidden = true;
  s.altText = "Alt";
  s.line = model::ShapeLine{std::string("#000000"), 100, "solid"};
  s.lineHead = model::LineEnd{"arrow", "sm", "sm"};
  // Effects that are present but empty write an empty a:effectLst, while a shape with no effects
  // set writes none.
  s.effects = model::ShapeEffects{};
  // A colour without a leading # is taken as a theme colour name and written as a:schemeClr.
  s.fill = "accent1";
  const std::string markup = write_new_shape(MarkupPrefixes{}, 9, s);
  EXPECT_NE(markup.find(R"(<p:cNvPr id="9" name="Shape 9" descr="Alt" hidden="1"/>)"), std::string::npos);
  EXPECT_NE(markup.find(R"(<p:cNvSpPr><a:spLocks noGrp="1" noRot="1" noChangeAspect="1" noMove="1")"), std::string::npos);
  EXPECT_NE(markup.find(R"(<a:xfrm flipV="1">)"), std::string::npos);
  EXPECT_NE(markup.find(R"(<a:solidFill><a:schemeClr val="accent1"/></a:solidFill><a:ln w="100">)"), std::string::npos);
  // The schema fixes the order: fill, line, then effects inside the properties, with the line's
  // end marks last inside a:ln.
  EXPECT_NE(markup.find(R"(<a:headEnd type="arrow" w="sm" len="sm"/></a:ln><a:effectLst></a:effectLst></p:spPr>)"),
            std::string::npos);
  // The searches look at pieces only; this confirms that the whole shape is well-formed.
  EXPECT_TRUE(testing::reads_as_xml(markup));
}

// The preset is an ellipse, so a test that wants the default geometry or none has to clear it
// first.
model::TextElement text_box() {
  model::TextElement t;
  t.id = "slide1-5";
  t.transform = {1, 2, 3, 4, 0};
  t.text = "Hi";
  t.style.fontFamily = "Calibri";
  t.style.fontSize = 18;
  t.style.color = "#000000";
  t.preset = "ellipse";
  return t;
}

TEST(MarkupShapes, TextBoxesAreRectanglesWithTheirStyleOnEveryRun) {
  model::TextElement t = text_box();
  // An empty preset stands for a rectangle in a plain text box, but for no stated geometry in a
  // placeholder with a box of its own.
  t.preset.clear();
  t.lockAspect = true;
  const std::string markup = write_new_text_element(MarkupPrefixes{}, 5, t, std::nullopt, TextBodyChange{});
  // The size is written in hundredths of a point, so 18 becomes 1800. Unlike a new shape, a text
  // box states no anchor unless a change asks for one.
  EXPECT_EQ(markup,
            R"(<p:sp><p:nvSpPr><p:cNvPr id="5" name="TextBox 5"/><p:cNvSpPr txBox="1"><a:spLocks noChangeAspect="1"/></p:cNvSpPr><p:nvPr/></p:nvSpPr>)"
            R"(<p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/></p:spPr>)"
            R"(<p:txBody><a:bodyPr rtlCol="0"/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US" sz="1800" dirty="0"><a:solidFill><a:srgbClr val="000000"/></a:solidFill>)"
            R"(<a:latin typeface="Calibri"/></a:rPr><a:t>Hi</a:t></a:r></a:p></p:txBody></p:sp>)");
  // A text box drawn from another preset keeps it.
  t.preset = "ellipse";
  EXPECT_NE(write_new_text_element(MarkupPrefixes{}, 5, t, std::nullopt, TextBodyChange{})
                .find(R"(</a:xfrm><a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom><a:noFill/>)"),
            std::string::npos);
}

TEST(MarkupShapes, TextBodyChangesGiveAnchorAndParagraphAlignment) {
  model::TextElement t = text_box();
  t.text = "a\nb";
  TextBodyChange change;
  change.anchor = std::optional<std::string>("b");
  // One token for two paragraphs, so the second has to take it from the end of the list.
  change.align = AlignTokens{std::string("r")};
  const std::string markup = write_new_text_element(MarkupPrefixes{}, 5, t, std::nullopt, change);
  EXPECT_NE(markup.find(R"(<a:bodyPr rtlCol="0" anchor="b"/>)"), std::string::npos);
  // The last token serves the paragraphs beyond the list.
  size_t count = 0;
  // Each search starts one character past the last match, so the loop moves forward and ends when
  // nothing more is found.
  for (size_t at = markup.find(R"(<a:p><a:pPr algn="r"/>)"); at != std::string::npos;
       at = markup.find(R"(<a:p><a:pPr algn="r"/>)", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 2u);
}

TEST(MarkupShapes, PlaceholdersInheritTheirGeometryAndFill) {
  model::TextElement t = text_box();
  t.preset.clear();
  // An inherited element states neither box nor fill, and the style's font, size and colour are
  // not repeated on its runs.
  t.inherited = true;
  t.placeholder = model::PlaceholderKind::Title;
  const std::string inherited =
      write_new_text_element(MarkupPrefixes{}, 2, t, std::string(R"( type="title")"), TextBodyChange{});
  EXPECT_EQ(inherited,
            R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Placeholder 2"/><p:cNvSpPr><a:spLocks noGrp="1"/></p:cNvSpPr>)"
            R"(<p:nvPr><p:ph type="title"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/>)"
            R"(<a:p><a:r><a:t>Hi</a:t></a:r></a:p></p:txBody></p:sp>)");
  // A size other than the one it inherits (a copied placeholder's) is stated on its runs.
  EXPECT_NE(write_new_text_element(MarkupPrefixes{}, 2, t, std::string(R"( type="title")"), TextBodyChange{},
                                   std::nullopt, NewTextLook{20.0, std::nullopt, std::nullopt, std::nullopt})
                .find(R"(<a:r><a:rPr sz="2000"/><a:t>Hi</a:t></a:r>)"),
            std::string::npos);
  // With its own position the placeholder writes its box and fill. The leading space in the ph
  // attributes is needed because they are set directly after the element name.
  t.inherited = false;
  t.fill = "#FFFFFF";
  // The gradient has no stops, so the check covers just the opening of the run fill. It comes
  // directly after the a:rPr tag, with no size or solid colour stated.
  t.style.gradient = model::BackgroundGradient{};
  const std::string placed = write_new_text_element(MarkupPrefixes{}, 2, t, std::string(R"( idx="1")"), TextBodyChange{});
  EXPECT_NE(placed.find(R"(<p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm><a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill></p:spPr>)"),
            std::string::npos);
  // The placeholder's template takes the style's gradient as the run fill.
  EXPECT_NE(placed.find(R"(<a:r><a:rPr><a:gradFill rotWithShape="1">)"), std::string::npos);
  EXPECT_EQ(placed.find("prstGeom"), std::string::npos);
  // A placeholder drawn from a preset of its own states it after its box.
  t.preset = "chevron";
  EXPECT_NE(write_new_text_element(MarkupPrefixes{}, 2, t, std::string(R"( idx="1")"), TextBodyChange{})
                .find(R"(</a:xfrm><a:prstGeom prst="chevron"><a:avLst/></a:prstGeom><a:solidFill>)"),
            std::string::npos);
}

// A placeholder's geometry and fill: its own are stated; those its binding
// passes on are left to it, whatever they are; none where the binding passes
// some on is stated as a rectangle without fill.
TEST(MarkupShapes, PlaceholdersStateTheGeometryAndFillTheirBindingDoesNotGive) {
  model::TextElement t = text_box();
  // Keeps the box out of all three cases, so the expected properties hold geometry and fill alone.
  t.inherited = true;
  t.placeholder = model::PlaceholderKind::Body;
  struct Case {
    std::string name;
    std::string preset;
    std::optional<std::string> fill;
    VisualUse use;
    std::string expected;
  };
  // The first two cases differ only in the use, which shows that it decides and not the values:
  // the same preset and fill are written once and left out once. The last has neither, and the
  // rectangle without fill is spelled out.
  const std::vector<Case> cases = {
      {"own", "roundRect", std::string("#FFFF99"), VisualUse::Own,
       R"(<p:spPr><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="FFFF99"/></a:solidFill></p:spPr>)"},
      {"passed on", "roundRect", std::string("#FFFF99"), VisualUse::PassedOn, "<p:spPr/>"},
      {"undrawn", "", std::nullopt, VisualUse::Undrawn,
       R"(<p:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/></p:spPr>)"},
  };
  for (const Case& c : cases) {
    t.preset = c.preset;
    t.fill = c.fill;
    NewTextLook stated;
    stated.visual = c.use;
    const std::string markup =
        write_new_text_element(MarkupPrefixes{}, 3, t, std::string(R"( idx="1")"), TextBodyChange{}, std::nullopt, stated);
    // The text on both sides pins the whole of p:spPr, so an extra child would fail the check as
    // well as a missing one.
    EXPECT_NE(markup.find("</p:nvSpPr>" + c.expected + "<p:txBody>"), std::string::npos) << c.name << "\n" << markup;
  }
}

// The list style of a new text box or shape states off, level by level, what
// the presentation's default text style would add to its runs, and at its
// first level a typeface it is given.
TEST(MarkupShapes, ListStylesStateOffWhatTheDefaultsAdd) {
  DefaultRunLook bold_italic;
  bold_italic.bold = bold_italic.italic = true;
  DefaultRunLook marked;
  marked.underline = marked.caps = marked.outline = true;
  struct Case {
    DefaultRunLooks defaults;
    std::optional<std::string> typeface;
    std::string expected;
  };
  // The position in the list is the level: the first look belongs to lvl1pPr. A look with nothing
  // set writes no level, so in the fourth case the list style starts at lvl2pPr. The outline is
  // switched off by a line without fill, which must stand before the typeface.
  const std::vector<Case> cases = {
      {{}, std::nullopt, "<a:lstStyle/>"},
      {{DefaultRunLook{}, DefaultRunLook{}}, std::nullopt, "<a:lstStyle/>"},
      {{bold_italic}, std::nullopt, R"(<a:lstStyle><a:lvl1pPr><a:defRPr b="0" i="0"/></a:lvl1pPr></a:lstStyle>)"},
      {{DefaultRunLook{}, marked, bold_italic}, std::nullopt,
       R"(<a:lstStyle><a:lvl2pPr><a:defRPr u="none" cap="none"><a:ln><a:noFill/></a:ln></a:defRPr></a:lvl2pPr>)"
       R"(<a:lvl3pPr><a:defRPr b="0" i="0"/></a:lvl3pPr></a:lstStyle>)"},
      // A typeface the text box's style shows while its runs name several.
      {{}, "Georgia & Co", R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:latin typeface="Georgia &amp; Co"/></a:defRPr>)"
                           R"(</a:lvl1pPr></a:lstStyle>)"},
      {{marked}, "Arial",
       R"(<a:lstStyle><a:lvl1pPr><a:defRPr u="none" cap="none"><a:ln><a:noFill/></a:ln><a:latin typeface="Arial"/>)"
       R"(</a:defRPr></a:lvl1pPr></a:lstStyle>)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(new_list_style("a:", c.defaults, c.typeface), c.expected);
    // The shape writer is given no typeface here, so those cases are checked on the text box
    // alone.
    if (!c.typeface) {
      const std::string shape = write_new_shape(MarkupPrefixes{}, 4, rect_shape(), std::nullopt, c.defaults);
      // The list style must stand directly between the body properties and the first paragraph.
      EXPECT_NE(shape.find("/>" + c.expected + "<a:p>"), std::string::npos) << shape;
    }
    NewTextLook stated;
    stated.defaults = c.defaults;
    stated.listFont = c.typeface;
    const std::string box =
        write_new_text_element(MarkupPrefixes{}, 5, text_box(), std::nullopt, TextBodyChange{}, std::nullopt, stated);
    EXPECT_NE(box.find("/>" + c.expected + "<a:p>"), std::string::npos) << box;
    EXPECT_TRUE(testing::reads_as_xml(box));
  }
}

// An empty placeholder states a colour other than the one it inherits on its
// paragraph end, as the theme colour it follows where it follows one.
TEST(MarkupShapes, AnEmptyPlaceholderStatesItsColourWithItsThemeLink) {
  model::TextElement t = text_box();
  t.preset.clear();
  // Without text there is no run to carry the colour, so it goes to the properties of the
  // paragraph end.
  t.text.clear();
  t.placeholder = model::PlaceholderKind::Body;
  t.style.color = "#FFFFFF";
  // Captures by reference, so the second call sees the theme link set after the first.
  const auto written = [&] {
    return write_new_text_element(MarkupPrefixes{}, 2, t, std::string(R"( idx="1")"), TextBodyChange{}, std::nullopt,
                                  NewTextLook{std::nullopt, t.style.color, std::nullopt, std::nullopt});
  };
  EXPECT_NE(written().find(R"(<a:p><a:endParaRPr><a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill></a:endParaRPr></a:p>)"),
            std::string::npos);
  // The name written is the third member, "tx1", not "lt1", and the link takes the place of the
  // literal colour, which is still set.
  t.style.colorTheme = model::ThemeColorRef{"lt1", {}, std::string("tx1")};
  EXPECT_NE(written().find(R"(<a:p><a:endParaRPr><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:endParaRPr></a:p>)"),
            std::string::npos);
}

}  // namespace
}  // namespace slides::pptx::markup
