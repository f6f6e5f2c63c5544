// The text of an existing shape written back: the source's body properties,
// list style, unchanged paragraph properties and the typefaces of unchanged
// characters carry over; everything else is written from the model.
#include <gtest/gtest.h>

#include "document/paragraph_formats.h"
#include "markup_support.h"
#include "opc/xml_patch.h"
#include "pptx/read/paragraph_props.h"
#include "pptx/write/text_body_patch.h"

namespace slides::pptx {
namespace {

using markup::testing::parse_fragment;

struct TextPatched {
  std::string text;
  std::vector<LoadNote> notes;
};

// The shape of the fragment after patching its text (or, with `properties`,
// its text properties only).
TextPatched patch(std::string_view shape, const BodyText& body, const markup::TextBodyChange& change,
                  std::string_view old_text, std::span<const model::TextRun> old_runs = {}, bool properties = false,
                  std::optional<std::string> old_font = std::nullopt) {
  auto doc = parse_fragment(shape);
  opc::XmlPatch patch(*doc.text);
  SaveContext context;
  const opc::XmlNode sp_markup = doc.find("sp");
  if (properties) {
    patch_text_properties(context, patch, markup::MarkupPrefixes{}, sp_markup, change, NoteTarget{"slide1", "slide1-2", false});
  } else {
    std::optional<std::string> new_font;
    if (body.style) new_font = body.style->fontFamily;
    const CharacterAlignment alignment =
        align_text_characters({old_text, old_runs, old_font}, {body.text, body.runs, new_font});
    patch_text_body(patch, markup::MarkupPrefixes{}, sp_markup, body, change, alignment);
  }
  std::string out = opc::finish_patch(std::move(patch));
  const size_t start = out.find("<p:sp>");
  return {out.substr(start, out.rfind("</p:sp>") + 7 - start), std::move(context.notes)};
}

size_t text_count_of(std::string_view text, std::string_view piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

std::string sp_markup(std::string_view inside) { return "<p:sp><p:nvSpPr/><p:spPr/>" + std::string(inside) + "</p:sp>"; }

TEST(TextBodyPatch, TheSourceFrameOfTheTextStays) {
  const std::string source = sp_markup(
      R"(<p:txBody><a:bodyPr rot="60000" rtlCol="1"/><a:lstStyle><a:lvl1pPr/></a:lstStyle>)"
      R"(<a:p><a:pPr marL="10" foo="x"><a:defRPr/></a:pPr><a:r><a:t>one two</a:t></a:r></a:p></p:txBody>)");
  const TextPatched out = patch(source, BodyText{"one three\nfour"}, {}, "one two");
  EXPECT_EQ(out.text, sp_markup(R"(<p:txBody><a:bodyPr rot="60000" rtlCol="1"/><a:lstStyle><a:lvl1pPr/></a:lstStyle>)"
                         R"(<a:p><a:pPr marL="10" foo="x"><a:defRPr/></a:pPr><a:r><a:t>one three</a:t></a:r></a:p>)"
                         R"(<a:p><a:pPr marL="10" foo="x"><a:defRPr/></a:pPr><a:r><a:t>four</a:t></a:r></a:p></p:txBody>)"));
}

TEST(TextBodyPatch, ParagraphFormatsKeepTheSourceParagraphProperties) {
  const std::string source = sp_markup(R"(<p:txBody><a:bodyPr/><a:p><a:pPr fontAlgn="base" x:y="1" xmlns:x="urn:x"><a:defRPr/></a:pPr>)"
                                R"(<a:r><a:t>a</a:t></a:r></a:p></p:txBody>)");
  const std::string kept = R"(<a:pPr fontAlgn="base" x:y="1" xmlns:x="urn:x"><a:defRPr/></a:pPr>)";
  // Paragraphs beyond the source take the first pPr: as it is while their format is unchanged.
  const model::ParagraphFormat plain;
  const std::vector<model::ParagraphFormat> formats = {plain, plain, plain};
  const TextPatched same = patch(source, BodyText{"a\nb\nc", {}, formats}, {}, "a");
  EXPECT_EQ(same.text, sp_markup("<p:txBody><a:bodyPr/><a:p>" + kept + "<a:r><a:t>a</a:t></a:r></a:p><a:p>" + kept +
                          "<a:r><a:t>b</a:t></a:r></a:p><a:p>" + kept + "<a:r><a:t>c</a:t></a:r></a:p></p:txBody>"));
  // An alignment for the paragraph edits only its algn.
  markup::TextBodyChange centre;
  centre.align = markup::AlignTokens{"ctr"};
  const TextPatched aligned = patch(source, BodyText{"a", {}, std::vector{plain}}, centre, "a");
  EXPECT_EQ(aligned.text, sp_markup(R"(<p:txBody><a:bodyPr/><a:p><a:pPr algn="ctr" fontAlgn="base" x:y="1" xmlns:x="urn:x"><a:defRPr/></a:pPr>)"
                             R"(<a:r><a:t>a</a:t></a:r></a:p></p:txBody>)"));
  // A changed format writes the pPr anew around what the model does not describe.
  model::ParagraphFormat second;
  second.level = 1;
  const TextPatched level = patch(source, BodyText{"a", {}, std::vector{second}}, {}, "a");
  EXPECT_EQ(level.text, sp_markup(R"(<p:txBody><a:bodyPr/><a:p><a:pPr fontAlgn="base" x:y="1" xmlns:x="urn:x" lvl="1"><a:defRPr/></a:pPr>)"
                           R"(<a:r><a:t>a</a:t></a:r></a:p></p:txBody>)"));
}

TEST(TextBodyPatch, UnchangedCharactersKeepTheirTypefaces) {
  const std::string first = R"(<a:rPr lang="de"><a:latin typeface="L"/><a:ea typeface="E"/></a:rPr>)";
  const std::string second = R"(<a:rPr lang="de"><a:latin typeface="M"/><a:cs typeface="C"/></a:rPr>)";
  const std::string source = sp_markup("<p:txBody><a:bodyPr/><a:p><a:r>" + first + "<a:t>abcd</a:t></a:r><a:r>" + second +
                                "<a:t>ef</a:t></a:r></a:p></p:txBody>");
  // New characters take the first run's properties; the tail keeps its own typefaces.
  const TextPatched out = patch(source, BodyText{"abXYef"}, {}, "abcdef");
  const std::string carried = R"(<a:rPr lang="de"><a:latin typeface="M"/><a:cs typeface="C"/></a:rPr>)";
  EXPECT_EQ(out.text, sp_markup("<p:txBody><a:bodyPr/><a:p><a:r>" + first + "<a:t>abXY</a:t></a:r><a:r>" + carried +
                         "<a:t>ef</a:t></a:r></a:p></p:txBody>"));
  // A source whose characters do not add up to the old text carries no typefaces.
  const TextPatched mismatch = patch(source, BodyText{"abXYef"}, {}, "abcdefg");
  EXPECT_EQ(mismatch.text, sp_markup("<p:txBody><a:bodyPr/><a:p><a:r>" + first + "<a:t>abXYef</a:t></a:r></a:p></p:txBody>"));
}

// A text written without runs shows no character spacing or baseline: the
// source run's properties it takes keep everything else (LibreOffice states
// spacing on every run, a line break before it states none).
TEST(TextBodyPatch, ATextWithoutRunsTakesNoSpacingOrBaselineFromTheSourceRun) {
  const std::string source =
      sp_markup(R"(<p:txBody><a:bodyPr/><a:p><a:br><a:rPr sz="1200"/></a:br><a:r><a:rPr lang="en-US" sz="1200" spc="-1" )"
         R"(baseline="30000" strike="noStrike"><a:latin typeface="N"/></a:rPr><a:t>Lorem</a:t></a:r></a:p></p:txBody>)");
  model::TextRun spaced;
  spaced.text = "Lorem";
  spaced.spacing = -0.01;
  spaced.baseline = 30.0;
  const std::vector<model::TextRun> old_runs{model::TextRun{.text = "\n"}, spaced};
  const TextPatched out = patch(source, BodyText{"Swept"}, {}, "\nLorem", old_runs);
  EXPECT_NE(out.text.find(R"(<a:rPr lang="en-US" sz="1200" strike="noStrike"><a:latin typeface="N"/></a:rPr><a:t>Swept</a:t>)"),
            std::string::npos)
      << out.text;
  EXPECT_EQ(text_count_of(out.text, "spc="), 0u) << out.text;
  EXPECT_EQ(text_count_of(out.text, "baseline="), 0u) << out.text;
}

TEST(TextBodyPatch, ARunsUnderlineColourAndHoverLinkStayWithItsOwnCharacters) {
  const std::string hover =
      R"(<a:uFill><a:solidFill><a:schemeClr val="accent2"/></a:solidFill></a:uFill><a:hlinkMouseOver r:id="rId7"/>)";
  // They are the first run's: the characters after it and the typed ones do not take them.
  const std::string first_hovers = sp_markup(R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en-US">)" + hover +
                                      R"(</a:rPr><a:t>ab</a:t></a:r><a:r><a:rPr lang="en-US"/><a:t>cd</a:t></a:r>)"
                                      "</a:p></p:txBody>");
  // And a later run's: it keeps it.
  const std::string later_hovers = sp_markup(R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en-US"/><a:t>ab</a:t></a:r>)"
                                      R"(<a:r><a:rPr lang="en-US">)" + hover + "</a:rPr><a:t>cd</a:t></a:r>"
                                      "</a:p></p:txBody>");
  const std::string plain = R"(<a:rPr lang="en-US"/>)";
  const std::string hovered = R"(<a:rPr lang="en-US">)" + hover + "</a:rPr>";
  const auto body = [](std::string_view runs) { return sp_markup("<p:txBody><a:bodyPr/><a:p>" + std::string(runs) +
                                                          "</a:p></p:txBody>"); };
  const auto r = [](const std::string& props, std::string_view text) {
    return "<a:r>" + props + "<a:t>" + std::string(text) + "</a:t></a:r>";
  };
  // Plain text, one character typed between the two runs.
  EXPECT_EQ(patch(first_hovers, BodyText{"abXcd"}, {}, "abcd").text,
            body(r(hovered, "ab") + r(plain, "Xcd")));
  EXPECT_EQ(patch(later_hovers, BodyText{"abXcd"}, {}, "abcd").text,
            body(r(plain, "abX") + r(hovered, "cd")));
  // Runs of the model: the second one italic.
  model::TextRun a;
  a.text = "ab";
  model::TextRun c;
  c.text = "cd";
  c.italic = true;
  const std::vector<model::TextRun> runs = {a, c};
  const std::string italic_plain = R"(<a:rPr lang="en-US" i="1"/>)";
  const std::string italic_hovered = R"(<a:rPr lang="en-US" i="1">)" + hover + "</a:rPr>";
  EXPECT_EQ(patch(first_hovers, BodyText{"abcd", runs}, {}, "abcd").text, body(r(hovered, "ab") + r(italic_plain, "cd")));
  EXPECT_EQ(patch(later_hovers, BodyText{"abcd", runs}, {}, "abcd").text, body(r(plain, "ab") + r(italic_hovered, "cd")));
}

TEST(TextBodyPatch, ATextBodyIsMadeWhereThereIsNone) {
  struct Case {
    std::string name;
    std::string source;
    std::string expected;
  };
  const std::string body = "<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody>";
  const Case cases[] = {
      {"after p:style", "<p:sp><p:nvSpPr/><p:spPr/><p:style/></p:sp>", "<p:sp><p:nvSpPr/><p:spPr/><p:style/>" + body + "</p:sp>"},
      {"after p:spPr", "<p:sp><p:nvSpPr/><p:spPr/><p:extLst/></p:sp>", "<p:sp><p:nvSpPr/><p:spPr/>" + body + "<p:extLst/></p:sp>"},
      {"a self-closing text body is opened", sp_markup("<p:txBody/>"),
       sp_markup("<p:txBody><a:bodyPr/><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody>")},
  };
  for (const Case& c : cases) EXPECT_EQ(patch(c.source, BodyText{"x"}, {}, "").text, c.expected) << c.name;
  // Nothing to write: nothing recorded.
  EXPECT_EQ(patch(sp_markup(""), BodyText{""}, {}, "").text, sp_markup(""));
  // An empty text whose body properties change gets a body that carries them
  // (an empty placeholder whose text is written again for a new font).
  markup::TextBodyChange change;
  change.body = model::TextBody{};
  change.body->wrap = false;
  EXPECT_EQ(patch(sp_markup(""), BodyText{""}, change, "").text,
            sp_markup("<p:txBody><a:bodyPr wrap=\"none\"/><a:lstStyle/><a:p></a:p></p:txBody>"));
}

// An empty placeholder whose style gains an outline gets a body with an empty
// run that carries it, and nothing of the style that it inherits.
TEST(TextBodyPatch, AnEmptyTextWithAStyleOutlineGetsABody) {
  model::TextStyle style;
  style.fontFamily = "Calibri";
  style.fontSize = 4400;
  style.color = "#000000";
  EXPECT_EQ(patch(sp_markup(""), BodyText{"", {}, std::nullopt, &style}, {}, "").text, sp_markup(""));
  style.outline = model::ShapeLine{std::string("#FF0000"), 9525, "solid"};
  EXPECT_EQ(patch(sp_markup(""), BodyText{"", {}, std::nullopt, &style}, {}, "").text,
            sp_markup("<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr><a:ln w=\"9525\"><a:solidFill><a:srgbClr "
               "val=\"FF0000\"/></a:solidFill></a:ln></a:rPr><a:t></a:t></a:r></a:p></p:txBody>"));
}

// An empty text shows a changed style colour through its paragraph end, which
// keeps the rest of its properties; an unchanged colour leaves the end as it is.
TEST(TextBodyPatch, AnEmptyTextStatesAChangedStyleColourInItsParagraphEnd) {
  model::TextStyle style;
  style.fontFamily = "Calibri";
  style.fontSize = 32;
  style.color = "#FFFFFF";
  const std::string source = sp_markup(R"(<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr lang="en-US" dirty="0">)"
                                R"(<a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:endParaRPr></a:p></p:txBody>)");
  const std::vector<model::ParagraphFormat> formats;
  EXPECT_EQ(patch(source, BodyText{"", {}, formats, &style, true}, {}, "").text,
            sp_markup(R"(<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr lang="en-US" dirty="0">)"
               R"(<a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill></a:endParaRPr></a:p></p:txBody>)"));
  EXPECT_EQ(patch(source, BodyText{"", {}, formats, &style, false}, {}, "").text, source);
  // The theme colour the style follows is the one written.
  style.colorTheme = model::ThemeColorRef{"lt1", {}, std::string("bg1")};
  EXPECT_NE(patch(source, BodyText{"", {}, formats, &style, true}, {}, "").text.find(R"(<a:schemeClr val="bg1"/>)"),
            std::string::npos);
  // A shape without a text body gets one to carry it.
  EXPECT_EQ(patch(sp_markup(""), BodyText{"", {}, std::nullopt, &style, true}, {}, "").text,
            sp_markup(R"(<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr><a:solidFill><a:schemeClr val="bg1"/>)"
               R"(</a:solidFill></a:endParaRPr></a:p></p:txBody>)"));
}

TEST(TextBodyPatch, AStyleFontReplacesTheSourceTypeface) {
  const std::string source = sp_markup(
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en"><a:latin typeface="Old"/></a:rPr><a:t>ab</a:t></a:r>)"
      R"(<a:endParaRPr lang="en"><a:latin typeface="Old"/></a:endParaRPr></a:p></p:txBody>)");
  model::TextStyle style;
  style.fontFamily = "New & Co";
  const std::vector<model::ParagraphFormat> formats;
  // A new style is a change of the look around the text: it is written whole.
  BodyText body{"ab", {}, formats, &style};
  body.keepUntouched = false;
  const TextPatched out = patch(source, body, {}, "ab", {}, false, "Old");
  EXPECT_EQ(out.text, sp_markup(R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en"><a:latin typeface="New &amp; Co"/></a:rPr>)"
                         R"(<a:t>ab</a:t></a:r><a:endParaRPr lang="en"><a:latin typeface="New &amp; Co"/></a:endParaRPr>)"
                         R"(</a:p></p:txBody>)"));
}

// Runs that state a script font, but no Latin font of their own, show the
// style's font too: the typeface they share gives way to it.
TEST(TextBodyPatch, AStyleFontReplacesTheTypefaceOfRunsWithoutAFontOfTheirOwn) {
  const std::string source = sp_markup(
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en"><a:latin typeface="Old"/><a:ea typeface="E"/></a:rPr>)"
      R"(<a:t>ab</a:t></a:r><a:endParaRPr lang="en"><a:latin typeface="Old"/></a:endParaRPr></a:p></p:txBody>)");
  model::TextStyle style;
  style.fontFamily = "New";
  model::TextRun run;
  run.text = "ab";
  run.lang = "en";  // as a read gives it: only "en-US" reads as no language
  run.eastAsianFont = "E";
  const std::vector<model::TextRun> runs = {run};
  const std::vector<model::ParagraphFormat> formats;
  BodyText body{"ab", runs, formats, &style};
  body.keepUntouched = false;
  const TextPatched out = patch(source, body, {}, "ab", runs, false, "Old");
  EXPECT_EQ(text_count_of(out.text, R"(<a:latin typeface="New"/>)"), 2u) << out.text;
  EXPECT_EQ(text_count_of(out.text, "Old"), 0u) << out.text;
  EXPECT_EQ(text_count_of(out.text, R"(<a:ea typeface="E"/>)"), 1u) << out.text;
  // The style's own font leaves the source as it is.
  style.fontFamily = "Old";
  EXPECT_EQ(patch(source, BodyText{"ab", runs, formats, &style}, {}, "ab", runs, false, "Old").text, source);
}

// One size shared by every source run gives way to a new style size, on the
// runs and the paragraph end; the same size stays as written.
TEST(TextBodyPatch, AStyleSizeReplacesTheSizeEverySourceRunShares) {
  const std::string source = sp_markup(
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en" sz="2000"/><a:t>a</a:t></a:r></a:p>)"
      R"(<a:p><a:r><a:rPr lang="en" sz="2000"/><a:t>b</a:t></a:r><a:endParaRPr lang="en" sz="2000"/></a:p></p:txBody>)");
  const std::vector<model::ParagraphFormat> formats;
  model::TextStyle style;
  style.fontFamily = "F";
  style.fontSize = 32.0;
  BodyText body{"a\nb", {}, formats, &style};
  body.keepUntouched = false;
  const TextPatched out = patch(source, body, {}, "a\nb", {}, false, "F");
  EXPECT_EQ(out.text, sp_markup(R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en" sz="3200"/><a:t>a</a:t></a:r></a:p>)"
                         R"(<a:p><a:r><a:rPr lang="en" sz="3200"/><a:t>b</a:t></a:r><a:endParaRPr lang="en" sz="3200"/>)"
                         R"(</a:p></p:txBody>)"));
  style.fontSize = 20.0;
  EXPECT_EQ(patch(source, BodyText{"a\nb", {}, formats, &style}, {}, "a\nb", {}, false, "F").text, source);
}

// Runs that state no size of their own take the style's size, on the runs and
// the paragraph end, where the change asks for it (the placeholder's layout
// gives another); without the ask, and where the runs state the size already,
// the source stays.
TEST(TextBodyPatch, AStyleSizeTheLayoutDoesNotGiveIsStated) {
  const std::string source = sp_markup(
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en"/><a:t>a</a:t></a:r>)"
      R"(<a:endParaRPr lang="en" dirty="0"/></a:p></p:txBody>)");
  const std::vector<model::ParagraphFormat> formats;
  model::TextStyle style;
  style.fontFamily = "F";
  style.fontSize = 28.0;
  markup::TextBodyChange change;
  change.size = true;
  // On another layout the text is written whole: its source no longer shows what it shows.
  BodyText relaid{"a", {}, formats, &style};
  relaid.keepUntouched = false;
  EXPECT_EQ(patch(source, relaid, change, "a", {}, false, "F").text,
            sp_markup(R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en" sz="2800"/><a:t>a</a:t></a:r>)"
               R"(<a:endParaRPr lang="en" dirty="0" sz="2800"/></a:p></p:txBody>)"));
  EXPECT_EQ(patch(source, BodyText{"a", {}, formats, &style}, {}, "a", {}, false, "F").text, source);
  const std::string sized = sp_markup(
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en" sz="2800"/><a:t>a</a:t></a:r>)"
      R"(<a:endParaRPr lang="en"/></a:p></p:txBody>)");
  EXPECT_EQ(patch(sized, relaid, change, "a", {}, false, "F").text, sized);
}


// The pPr of each written paragraph of a shape, in order ("" for none).
std::vector<std::string> written_props(const std::string& shape) {
  std::vector<std::string> out;
  for (size_t at = shape.find("<a:p>"); at != std::string::npos; at = shape.find("<a:p>", at + 1)) {
    const size_t start = at + 5;
    if (shape.compare(start, 6, "<a:pPr") != 0) {
      out.emplace_back();
      continue;
    }
    const size_t tag_end = shape.find('>', start);
    const size_t end = shape[tag_end - 1] == '/' ? tag_end + 1 : shape.find("</a:pPr>", start) + 8;
    out.push_back(shape.substr(start, end - start));
  }
  return out;
}

// Each paragraph keeps the source pPr of the paragraph it was carried over
// from: its own through an edit of its text, the one it was split from when
// the user typed a line feed, the first one's where two were joined. A text
// whose source does not hold the old text's lines gives every paragraph the
// first pPr.
TEST(TextBodyPatch, EachParagraphKeepsThePropertiesOfTheParagraphItWasCarriedOverFrom) {
  const std::string first = R"(<a:pPr><a:buFont typeface="Arial"/><a:buChar char="&#8226;"/></a:pPr>)";
  const std::string second = R"(<a:pPr marL="342900" lvl="1" indent="-342900"><a:buBlip><a:blip r:embed="rId7"/>)"
                             R"(</a:buBlip><a:defRPr/></a:pPr>)";
  const std::string source = sp_markup("<p:txBody><a:bodyPr/><a:p>" + first + "<a:r><a:t>one</a:t></a:r></a:p><a:p>" + second +
                                "<a:r><a:t>two</a:t></a:r></a:p><a:p><a:r><a:t>six</a:t></a:r></a:p></p:txBody>");
  const std::string old_text = "one\ntwo\nsix";
  struct Case {
    std::string name;
    std::string text;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a letter typed at the start", "Xone\ntwo\nsix", {first, second, ""}},
      {"a letter typed at the start of the second paragraph", "one\nXtwo\nsix", {first, second, ""}},
      {"the second paragraph split", "one\ntw\no\nsix", {first, second, second, ""}},
      {"a line feed typed at the end of the first", "one\n\ntwo\nsix", {first, first, second, ""}},
      {"the first two joined", "onetwo\nsix", {first, ""}},
      {"the second removed", "one\nsix", {first, ""}},
      {"the first removed", "two\nsix", {second, ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written_props(patch(source, BodyText{c.text}, {}, old_text).text), c.expected) << c.name;
    // A text element whose formats the model carried over alike.
    const markup::testing::Parsed parsed = parse_fragment(source);
    const std::vector<model::ParagraphFormat> formats = document::remap_paragraph_formats(
        old_text, read_paragraph_formats(old_text, parsed.find("txBody")), c.text);
    EXPECT_EQ(written_props(patch(source, BodyText{c.text, {}, formats}, {}, old_text).text), c.expected) << c.name;
  }
  EXPECT_EQ(written_props(patch(source, BodyText{old_text}, {}, "one\ntwo").text),
            (std::vector<std::string>{first, first, first}));
  // A format the model changed is written over the markup it does not hold.
  const markup::testing::Parsed parsed = parse_fragment(source);
  std::vector<model::ParagraphFormat> changed = read_paragraph_formats(old_text, parsed.find("txBody"));
  changed.at(1).level = 2;
  EXPECT_EQ(written_props(patch(source, BodyText{"Xone\ntwo\nsix", {}, changed}, {}, old_text).text),
            (std::vector<std::string>{first,
                                      R"(<a:pPr marL="342900" indent="-342900" lvl="2"><a:buBlip><a:blip r:embed="rId7"/>)"
                                      R"(</a:buBlip><a:defRPr/></a:pPr>)",
                                      ""}));
}

// A line feed that stands where the source has a line break stays a line break
// (with its run properties); only a line feed the edit adds starts a paragraph.
TEST(TextBodyPatch, LineBreaksTheEditLeavesInPlaceStayBreaks) {
  const std::string br = R"(<a:br><a:rPr lang="en" sz="900"/></a:br>)";
  const std::string source = sp_markup(R"(<p:txBody><a:bodyPr/><a:p><a:pPr algn="ctr"/><a:r><a:rPr lang="en"/><a:t>one</a:t></a:r>)" +
                                br + R"(<a:r><a:rPr lang="en"/><a:t>two</a:t></a:r></a:p>)"
                                R"(<a:p><a:r><a:rPr lang="en"/><a:t>three</a:t></a:r></a:p></p:txBody>)");
  const std::string old_text = "one\ntwo\nthree";
  model::ParagraphFormat centred;
  centred.align = model::ParagraphAlign::Center;
  const std::vector<model::ParagraphFormat> read = {centred, centred, model::ParagraphFormat{}};
  model::ParagraphFormat indented = centred;
  indented.level = 1;
  struct Case {
    std::string name;
    std::string text;
    std::optional<std::vector<model::ParagraphFormat>> formats;
    size_t paragraphs;
    size_t breaks;
  };
  const Case cases[] = {
      {"a word changed before the break", "ONE\ntwo\nthree", std::nullopt, 2, 1},
      {"a word changed after it", "one\ntwo\nTHREE", std::nullopt, 2, 1},
      {"a typed line feed", "one\ntwo\nthr\nee", std::nullopt, 3, 1},
      {"a typed line feed next to the break", "one\n\ntwo\nthree", std::nullopt, 3, 1},
      {"the break removed", "onetwo\nthree", std::nullopt, 2, 0},
      {"the paragraph break removed", "one\ntwothree", std::nullopt, 1, 1},
      {"paragraph formats unchanged", "ONE\ntwo\nthree", read, 2, 1},
      {"the joined lines given other formats", "ONE\ntwo\nthree",
       std::vector<model::ParagraphFormat>{centred, indented, model::ParagraphFormat{}}, 3, 0},
  };
  for (const Case& c : cases) {
    BodyText body{c.text};
    if (c.formats) body.formats = std::span<const model::ParagraphFormat>(*c.formats);
    const TextPatched out = patch(source, body, {}, old_text);
    EXPECT_EQ(text_count_of(out.text, "<a:p>"), c.paragraphs) << c.name << "\n" << out.text;
    EXPECT_EQ(text_count_of(out.text, br), c.breaks) << c.name << "\n" << out.text;
  }
  // The whole body of a one-word edit: the break between the runs as it was,
  // and each paragraph with its own properties (the second has none).
  EXPECT_EQ(patch(source, BodyText{"ONE\ntwo\nthree"}, {}, old_text).text,
            sp_markup(R"(<p:txBody><a:bodyPr/><a:p><a:pPr algn="ctr"/><a:r><a:rPr lang="en"/><a:t>ONE</a:t></a:r>)" + br +
               R"(<a:r><a:rPr lang="en"/><a:t>two</a:t></a:r></a:p>)"
               R"(<a:p><a:r><a:rPr lang="en"/><a:t>three</a:t></a:r></a:p></p:txBody>)"));
  // Runs given by the model keep the break too, with the properties they give it.
  model::TextRun bold;
  bold.text = "ONE\ntwo\nthree";
  bold.bold = true;
  const TextPatched runs = patch(source, BodyText{bold.text, std::vector{bold}}, {}, old_text);
  EXPECT_EQ(text_count_of(runs.text, R"(<a:br><a:rPr lang="en" sz="900" b="1"/></a:br>)"), 1u) << runs.text;
  EXPECT_EQ(text_count_of(runs.text, "<a:p>"), 2u) << runs.text;
}

model::TextRun run_of(std::string text, std::optional<bool> bold = std::nullopt,
                      std::optional<double> size = std::nullopt) {
  model::TextRun run;
  run.text = std::move(text);
  run.bold = bold;
  run.size = size;
  return run;
}

// A kept line break states the properties the text gives its line feed where
// they changed, the rest of its markup as it was; where they did not, the
// source's break stays as it was. A
// break stays a break whatever its properties: only a line feed the user typed
// ends a paragraph.
TEST(TextBodyPatch, AKeptLineBreakTakesThePropertiesOfItsLineFeed) {
  const std::string br = R"(<a:br><a:rPr lang="en" sz="900"/></a:br>)";
  const std::string source = sp_markup(R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en"/><a:t>one</a:t></a:r>)" + br +
                                R"(<a:r><a:rPr lang="en"/><a:t>two</a:t></a:r></a:p></p:txBody>)");
  struct Case {
    std::string name;
    std::vector<model::TextRun> old_runs;
    std::vector<model::TextRun> runs;
    std::string text;
    std::string expected_break;
  };
  const Case cases[] = {
      {"the whole text made bold", {}, {run_of("one\ntwo", true)}, "one\ntwo",
       R"(<a:br><a:rPr lang="en" sz="900" b="1"/></a:br>)"},
      {"bold, then a word changed", {run_of("one\ntwo", true)}, {run_of("ONE\ntwo", true)}, "ONE\ntwo", br},
      {"a size over both lines", {}, {run_of("one\ntwo", std::nullopt, 20)}, "one\ntwo",
       R"(<a:br><a:rPr lang="en" sz="2000"/></a:br>)"},
      {"the first line made bold", {}, {run_of("one", true), run_of("\ntwo")}, "one\ntwo", br},
      {"the line feed made bold", {}, {run_of("one"), run_of("\n", true), run_of("two")}, "one\ntwo",
       R"(<a:br><a:rPr lang="en" sz="900" b="1"/></a:br>)"},
      {"the line feed and the second line made bold", {}, {run_of("one"), run_of("\ntwo", true)}, "one\ntwo",
       R"(<a:br><a:rPr lang="en" sz="900" b="1"/></a:br>)"},
      {"the first line and its line feed made bold", {}, {run_of("one\n", true), run_of("two")}, "one\ntwo",
       R"(<a:br><a:rPr lang="en" sz="900" b="1"/></a:br>)"},
  };
  for (const Case& c : cases) {
    const TextPatched out = patch(source, BodyText{c.text, c.runs}, {}, "one\ntwo", c.old_runs);
    EXPECT_EQ(text_count_of(out.text, c.expected_break), 1u) << c.name << "\n" << out.text;
    EXPECT_EQ(text_count_of(out.text, "<a:br"), 1u) << c.name << "\n" << out.text;
    EXPECT_EQ(text_count_of(out.text, "<a:p>"), 1u) << c.name << "\n" << out.text;
  }
  // A break that opens the text is kept while its line feed stays plain.
  const std::string opening = sp_markup(R"(<p:txBody><a:bodyPr/><a:p>)" + br +
                                 R"(<a:r><a:rPr lang="en"/><a:t>two</a:t></a:r></a:p></p:txBody>)");
  EXPECT_EQ(
      text_count_of(patch(opening, BodyText{"\ntwo", std::vector{run_of("\n"), run_of("two", true)}}, {}, "\ntwo").text,
                    br),
      1u);
  EXPECT_EQ(text_count_of(patch(opening, BodyText{"\ntwo", std::vector{run_of("\ntwo", true)}}, {}, "\ntwo").text,
                          R"(<a:br><a:rPr lang="en" sz="900" b="1"/></a:br>)"),
            1u);
}

// A field whose text is empty replaces a source text, or makes a new body,
// as a field with an empty a:t: a viewer works its value out again.
TEST(TextBodyPatch, AFieldWithoutTextIsWrittenAsAField) {
  model::TextRun date;
  date.field = "datetime1";
  const std::string dated = sp_markup(R"(<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:fld id="{5C6A2F40-0D1B-4E0A-9D8E-2C1B3A4F5E6D}" type="datetime1">)"
                               R"(<a:rPr lang="en-US"/><a:t>12/15/2026</a:t></a:fld><a:endParaRPr lang="en-US"/></a:p></p:txBody>)");
  model::TextRun shown = date;
  shown.text = "12/15/2026";
  struct Case {
    std::string name;
    std::string source;
    std::string old_text;
    std::vector<model::TextRun> old_runs;
  };
  const Case cases[] = {
      {"a dated field", dated, "12/15/2026", {shown}},
      {"a plain text", sp_markup(R"(<p:txBody><a:bodyPr/><a:p><a:r><a:t>Q3</a:t></a:r></a:p></p:txBody>)"), "Q3", {}},
      {"no text body", sp_markup(""), "", {}},
  };
  for (const Case& c : cases) {
    const std::string out = patch(c.source, BodyText{"", std::span(&date, 1)}, {}, c.old_text, c.old_runs).text;
    EXPECT_EQ(text_count_of(out, "<a:fld "), 1u) << c.name << ": " << out;
    EXPECT_EQ(text_count_of(out, R"( type="datetime1">)"), 1u) << c.name << ": " << out;
    EXPECT_EQ(text_count_of(out, "<a:t></a:t></a:fld>"), 1u) << c.name << ": " << out;
    EXPECT_EQ(text_count_of(out, "<a:r>"), 0u) << c.name << ": " << out;
  }
}

TEST(TextBodyPatch, PropertiesOfAnUnchangedTextAreEditedInPlace) {
  const std::string source = sp_markup(R"(<p:txBody><a:bodyPr wrap="square"/><a:p><a:r><a:t>a</a:t></a:r><a:br/>)"
                                R"(<a:r><a:t>b</a:t></a:r></a:p><a:p/></p:txBody>)");
  markup::TextBodyChange change;
  change.anchor = std::optional<std::string>("ctr");
  change.align = markup::AlignTokens{std::nullopt, "r", "ctr"};
  const TextPatched out = patch(source, {}, change, "", {}, true);
  // The line break counts as a paragraph of the model: the second source
  // paragraph is the model's third.
  EXPECT_EQ(out.text, sp_markup(R"(<p:txBody><a:bodyPr anchor="ctr" wrap="square"/><a:p><a:r><a:t>a</a:t></a:r><a:br/>)"
                         R"(<a:r><a:t>b</a:t></a:r></a:p><a:p><a:pPr algn="ctr"/></a:p></p:txBody>)"));
  // Body properties for a shape without text reach a new, empty text body.
  markup::TextBodyChange body;
  body.body = model::TextBody{};
  body.body->wrap = false;
  const TextPatched empty = patch(sp_markup(""), {}, body, "", {}, true);
  EXPECT_EQ(empty.text, sp_markup(R"(<p:txBody><a:bodyPr wrap="none"/><a:lstStyle/><a:p></a:p></p:txBody>)"));
  const TextPatched connector = patch("<w><p:cxnSp><p:spPr/></p:cxnSp><p:sp/></w>", {}, body, "", {}, true);
  EXPECT_TRUE(connector.notes.empty());
}


// Edits in two paragraphs leave the paragraphs between them as they stand,
// byte for byte (their list level, margins, bullets, line breaks and run
// properties); in the edited ones each run keeps its own properties and a
// character typed into a run takes that run's.
TEST(TextBodyPatch, ParagraphsTheEditsLeaveAloneStayAsTheyStand) {
  const std::string first = R"(<a:p><a:pPr lvl="0"/><a:r><a:rPr lang="en-US" sz="2400"/><a:t>Title line</a:t></a:r></a:p>)";
  const std::string second =
      R"(<a:p><a:pPr lvl="1" marL="742950" indent="-285750"><a:buFont typeface="Arial"/><a:buChar char="-"/></a:pPr>)"
      R"(<a:r><a:rPr lang="en-US" dirty="0"/><a:t>second</a:t></a:r><a:br><a:rPr lang="en-US"/></a:br>)"
      R"(<a:r><a:rPr lang="en-US"><a:effectLst><a:outerShdw blurRad="38100"/></a:effectLst></a:rPr><a:t>broken</a:t></a:r>)"
      R"(<a:endParaRPr lang="en-US" dirty="0"/></a:p>)";
  const std::string third = R"(<a:p><a:pPr lvl="2"/><a:r><a:rPr lang="en-US" i="1"/><a:t>third</a:t></a:r></a:p>)";
  const std::string last = R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>last</a:t></a:r><a:endParaRPr lang="en-US" sz="1800"/></a:p>)";
  const std::string source = sp_markup("<p:txBody><a:bodyPr/>" + first + second + third + last + "</p:txBody>");
  const std::string old_text = "Title line\nsecond\nbroken\nthird\nlast";
  const TextPatched out = patch(source, BodyText{"Title line!\nsecond\nbroken\nthird\nlast!"}, {}, old_text);
  EXPECT_EQ(out.text, sp_markup(R"(<p:txBody><a:bodyPr/><a:p><a:pPr lvl="0"/><a:r><a:rPr lang="en-US" sz="2400"/>)"
                                R"(<a:t>Title line!</a:t></a:r></a:p>)" +
                                second + third +
                                R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>last!</a:t></a:r>)"
                                R"(<a:endParaRPr lang="en-US" sz="1800"/></a:p></p:txBody>)"));
  // A paragraph typed between two takes nothing from the ones around it that
  // the edit left alone.
  const TextPatched inserted = patch(source, BodyText{"Title line\nnew\nsecond\nbroken\nthird\nlast"}, {}, old_text);
  EXPECT_NE(inserted.text.find(second + third + last), std::string::npos) << inserted.text;
  EXPECT_EQ(inserted.text.find(first), inserted.text.find("<a:p>")) << inserted.text;
}

TEST(TextBodyPatch, EachRunOfAnEditedParagraphKeepsItsOwnProperties) {
  const std::string bold = R"(<a:rPr lang="en-US" b="1"/>)";
  const std::string shadow = R"(<a:rPr lang="en-US"><a:effectLst><a:outerShdw blurRad="38100"/></a:effectLst></a:rPr>)";
  const std::string plain = R"(<a:rPr lang="en-US"/>)";
  const auto r = [](const std::string& props, std::string_view text) {
    return "<a:r>" + props + "<a:t>" + std::string(text) + "</a:t></a:r>";
  };
  const std::string source =
      sp_markup("<p:txBody><a:bodyPr/><a:p>" + r(bold, "bold") + r(shadow, " shadow") + r(plain, " plain") +
                "</a:p></p:txBody>");
  model::TextRun strong;
  strong.text = "bold";
  strong.bold = true;
  model::TextRun rest;
  rest.text = " shadow plain";
  model::TextRun typed = rest;
  typed.text = " shadow plXain";
  const std::vector<model::TextRun> old_runs{strong, rest};
  const std::vector<model::TextRun> new_runs{strong, typed};
  // The shadow stays on its own run, the typed letter splits none.
  const TextPatched out = patch(source, BodyText{"bold shadow plXain", new_runs}, {}, "bold shadow plain", old_runs);
  EXPECT_EQ(out.text, sp_markup("<p:txBody><a:bodyPr/><a:p>" + r(bold, "bold") + r(shadow, " shadow") +
                                r(plain, " plXain") + "</a:p></p:txBody>"));
}


// A paragraph end that states nothing reads as a copy of the run before it:
// where what it shows changes, it states that run's properties with the
// change, not the change alone.
TEST(TextBodyPatch, AChangedParagraphEndStatingNothingStatesWhatItShows) {
  const std::string run_props = R"(<a:rPr lang="en-US" sz="1100" dirty="0"/>)";
  const std::string source = sp_markup("<p:txBody><a:bodyPr/><a:p><a:r>" + run_props + "<a:t>one</a:t></a:r></a:p><a:p><a:r>" +
                                       run_props + "<a:t>two</a:t></a:r></a:p></p:txBody>");
  model::TextRun was;
  was.text = "one\ntwo";
  was.size = 11;
  model::TextRun now = was;
  now.font = "Georgia";
  const TextPatched out = patch(source, BodyText{"one\ntwo", std::vector{now}}, {}, "one\ntwo", std::vector{was});
  EXPECT_NE(out.text.find(R"(<a:endParaRPr lang="en-US" sz="1100" dirty="0"><a:latin typeface="Georgia"/></a:endParaRPr>)"),
            std::string::npos)
      << out.text;
  EXPECT_EQ(text_count_of(out.text, R"(<a:rPr lang="en-US" sz="1100" dirty="0"><a:latin typeface="Georgia"/></a:rPr>)"),
            2u)
      << out.text;
}

}  // namespace
}  // namespace slides::pptx
