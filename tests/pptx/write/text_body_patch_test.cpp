// The text of an existing shape written back: the source's body properties,
// list style, unchanged paragraph properties and the typefaces of unchanged
// characters carry over; everything else is written from the model.
#include <gtest/gtest.h>

#include "markup_support.h"
#include "opc/xml_patch.h"
#include "pptx/write/text_body_patch.h"

namespace slides::pptx {
namespace {

using markup::testing::parse_fragment;

struct Patched {
  std::string text;
  std::vector<LoadNote> notes;
};

// The shape of the fragment after patching its text (or, with `properties`,
// its text properties only).
Patched patch(std::string_view shape, const BodyText& body, const markup::TextBodyChange& change,
              std::string_view old_text, std::span<const model::TextRun> old_runs = {}, bool properties = false,
              std::optional<std::string> old_font = std::nullopt) {
  auto doc = parse_fragment(shape);
  opc::XmlPatch patch(*doc.text);
  SaveContext context;
  const opc::XmlNode sp = doc.find("sp");
  if (properties) {
    patch_text_properties(context, patch, markup::MarkupPrefixes{}, sp, change, NoteTarget{"slide1", "slide1-2", false});
  } else {
    std::optional<std::string> new_font;
    if (body.style) new_font = body.style->fontFamily;
    const CharacterAlignment alignment =
        align_text_characters({old_text, old_runs, old_font}, {body.text, body.runs, new_font});
    patch_text_body(patch, markup::MarkupPrefixes{}, sp, body, change, alignment);
  }
  std::string out = opc::finish_patch(std::move(patch));
  const size_t start = out.find("<p:sp>");
  return {out.substr(start, out.rfind("</p:sp>") + 7 - start), std::move(context.notes)};
}

std::string sp(std::string_view inside) { return "<p:sp><p:nvSpPr/><p:spPr/>" + std::string(inside) + "</p:sp>"; }

TEST(TextBodyPatch, TheSourceFrameOfTheTextStays) {
  const std::string source = sp(
      R"(<p:txBody><a:bodyPr rot="60000" rtlCol="1"/><a:lstStyle><a:lvl1pPr/></a:lstStyle>)"
      R"(<a:p><a:pPr marL="10" foo="x"><a:defRPr/></a:pPr><a:r><a:t>one two</a:t></a:r></a:p></p:txBody>)");
  const Patched out = patch(source, BodyText{"one three\nfour"}, {}, "one two");
  EXPECT_EQ(out.text, sp(R"(<p:txBody><a:bodyPr rot="60000" rtlCol="1"/><a:lstStyle><a:lvl1pPr/></a:lstStyle>)"
                         R"(<a:p><a:pPr marL="10" foo="x"><a:defRPr/></a:pPr><a:r><a:t>one three</a:t></a:r></a:p>)"
                         R"(<a:p><a:pPr marL="10" foo="x"><a:defRPr/></a:pPr><a:r><a:t>four</a:t></a:r></a:p></p:txBody>)"));
}

TEST(TextBodyPatch, ParagraphFormatsKeepTheSourceParagraphProperties) {
  const std::string source = sp(R"(<p:txBody><a:bodyPr/><a:p><a:pPr fontAlgn="base" x:y="1" xmlns:x="urn:x"><a:defRPr/></a:pPr>)"
                                R"(<a:r><a:t>a</a:t></a:r></a:p></p:txBody>)");
  const std::string kept = R"(<a:pPr fontAlgn="base" x:y="1" xmlns:x="urn:x"><a:defRPr/></a:pPr>)";
  // Paragraphs beyond the source take the first pPr: as it is while their format is unchanged.
  const model::ParagraphFormat plain;
  const std::vector<model::ParagraphFormat> formats = {plain, plain, plain};
  const Patched same = patch(source, BodyText{"a\nb\nc", {}, formats}, {}, "a");
  EXPECT_EQ(same.text, sp("<p:txBody><a:bodyPr/><a:p>" + kept + "<a:r><a:t>a</a:t></a:r></a:p><a:p>" + kept +
                          "<a:r><a:t>b</a:t></a:r></a:p><a:p>" + kept + "<a:r><a:t>c</a:t></a:r></a:p></p:txBody>"));
  // An alignment for the paragraph edits only its algn.
  markup::TextBodyChange centre;
  centre.align = markup::AlignTokens{"ctr"};
  const Patched aligned = patch(source, BodyText{"a", {}, std::vector{plain}}, centre, "a");
  EXPECT_EQ(aligned.text, sp(R"(<p:txBody><a:bodyPr/><a:p><a:pPr algn="ctr" fontAlgn="base" x:y="1" xmlns:x="urn:x"><a:defRPr/></a:pPr>)"
                             R"(<a:r><a:t>a</a:t></a:r></a:p></p:txBody>)"));
  // A changed format writes the pPr anew around what the model does not describe.
  model::ParagraphFormat second;
  second.level = 1;
  const Patched level = patch(source, BodyText{"a", {}, std::vector{second}}, {}, "a");
  EXPECT_EQ(level.text, sp(R"(<p:txBody><a:bodyPr/><a:p><a:pPr fontAlgn="base" x:y="1" xmlns:x="urn:x" lvl="1" marL="457200" indent="0"><a:defRPr/></a:pPr>)"
                           R"(<a:r><a:t>a</a:t></a:r></a:p></p:txBody>)"));
}

TEST(TextBodyPatch, UnchangedCharactersKeepTheirTypefaces) {
  const std::string first = R"(<a:rPr lang="de"><a:latin typeface="L"/><a:ea typeface="E"/></a:rPr>)";
  const std::string second = R"(<a:rPr lang="de"><a:latin typeface="M"/><a:cs typeface="C"/></a:rPr>)";
  const std::string source = sp("<p:txBody><a:bodyPr/><a:p><a:r>" + first + "<a:t>abcd</a:t></a:r><a:r>" + second +
                                "<a:t>ef</a:t></a:r></a:p></p:txBody>");
  // New characters take the first run's properties; the tail keeps its own typefaces.
  const Patched out = patch(source, BodyText{"abXYef"}, {}, "abcdef");
  const std::string carried = R"(<a:rPr lang="de"><a:latin typeface="M"/><a:cs typeface="C"/></a:rPr>)";
  EXPECT_EQ(out.text, sp("<p:txBody><a:bodyPr/><a:p><a:r>" + first + "<a:t>abXY</a:t></a:r><a:r>" + carried +
                         "<a:t>ef</a:t></a:r></a:p></p:txBody>"));
  // A source whose characters do not add up to the old text carries no typefaces.
  const Patched mismatch = patch(source, BodyText{"abXYef"}, {}, "abcdefg");
  EXPECT_EQ(mismatch.text, sp("<p:txBody><a:bodyPr/><a:p><a:r>" + first + "<a:t>abXYef</a:t></a:r></a:p></p:txBody>"));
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
      {"a self-closing text body is opened", sp("<p:txBody/>"),
       sp("<p:txBody><a:bodyPr/><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody>")},
  };
  for (const Case& c : cases) EXPECT_EQ(patch(c.source, BodyText{"x"}, {}, "").text, c.expected) << c.name;
  // Nothing to write: nothing recorded.
  EXPECT_EQ(patch(sp(""), BodyText{""}, {}, "").text, sp(""));
  // An empty text whose body properties change gets a body that carries them
  // (an empty placeholder whose text is written again for a new font).
  markup::TextBodyChange change;
  change.body = model::TextBody{};
  change.body->wrap = false;
  EXPECT_EQ(patch(sp(""), BodyText{""}, change, "").text,
            sp("<p:txBody><a:bodyPr wrap=\"none\"/><a:lstStyle/><a:p></a:p></p:txBody>"));
}

// An empty placeholder whose style gains an outline gets a body with an empty
// run that carries it, and nothing of the style that it inherits.
TEST(TextBodyPatch, AnEmptyTextWithAStyleOutlineGetsABody) {
  model::TextStyle style;
  style.fontFamily = "Calibri";
  style.fontSize = 4400;
  style.color = "#000000";
  EXPECT_EQ(patch(sp(""), BodyText{"", {}, std::nullopt, &style}, {}, "").text, sp(""));
  style.outline = model::ShapeLine{std::string("#FF0000"), 9525, "solid"};
  EXPECT_EQ(patch(sp(""), BodyText{"", {}, std::nullopt, &style}, {}, "").text,
            sp("<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr><a:ln w=\"9525\"><a:solidFill><a:srgbClr "
               "val=\"FF0000\"/></a:solidFill></a:ln></a:rPr><a:t></a:t></a:r></a:p></p:txBody>"));
}

TEST(TextBodyPatch, AStyleFontReplacesTheSourceTypeface) {
  const std::string source = sp(
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en"><a:latin typeface="Old"/></a:rPr><a:t>ab</a:t></a:r>)"
      R"(<a:endParaRPr lang="en"><a:latin typeface="Old"/></a:endParaRPr></a:p></p:txBody>)");
  model::TextStyle style;
  style.fontFamily = "New & Co";
  const std::vector<model::ParagraphFormat> formats;
  const Patched out = patch(source, BodyText{"ab", {}, formats, &style}, {}, "ab", {}, false, "Old");
  EXPECT_EQ(out.text, sp(R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en"><a:latin typeface="New &amp; Co"/></a:rPr>)"
                         R"(<a:t>ab</a:t></a:r><a:endParaRPr lang="en"><a:latin typeface="New &amp; Co"/></a:endParaRPr>)"
                         R"(</a:p></p:txBody>)"));
}

// One size shared by every source run gives way to a new style size, on the
// runs and the paragraph end; the same size stays as written.
TEST(TextBodyPatch, AStyleSizeReplacesTheSizeEverySourceRunShares) {
  const std::string source = sp(
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en" sz="2000"/><a:t>a</a:t></a:r></a:p>)"
      R"(<a:p><a:r><a:rPr lang="en" sz="2000"/><a:t>b</a:t></a:r><a:endParaRPr lang="en" sz="2000"/></a:p></p:txBody>)");
  const std::vector<model::ParagraphFormat> formats;
  model::TextStyle style;
  style.fontFamily = "F";
  style.fontSize = 32.0;
  const Patched out = patch(source, BodyText{"a\nb", {}, formats, &style}, {}, "a\nb", {}, false, "F");
  EXPECT_EQ(out.text, sp(R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="en" sz="3200"/><a:t>a</a:t></a:r></a:p>)"
                         R"(<a:p><a:r><a:rPr lang="en" sz="3200"/><a:t>b</a:t></a:r><a:endParaRPr lang="en" sz="3200"/>)"
                         R"(</a:p></p:txBody>)"));
  style.fontSize = 20.0;
  EXPECT_EQ(patch(source, BodyText{"a\nb", {}, formats, &style}, {}, "a\nb", {}, false, "F").text, source);
}

TEST(TextBodyPatch, PropertiesOfAnUnchangedTextAreEditedInPlace) {
  const std::string source = sp(R"(<p:txBody><a:bodyPr wrap="square"/><a:p><a:r><a:t>a</a:t></a:r><a:br/>)"
                                R"(<a:r><a:t>b</a:t></a:r></a:p><a:p/></p:txBody>)");
  markup::TextBodyChange change;
  change.anchor = std::optional<std::string>("ctr");
  change.align = markup::AlignTokens{std::nullopt, "r", "ctr"};
  const Patched out = patch(source, {}, change, "", {}, true);
  // The line break counts as a paragraph of the model: the second source
  // paragraph is the model's third.
  EXPECT_EQ(out.text, sp(R"(<p:txBody><a:bodyPr anchor="ctr" wrap="square"/><a:p><a:r><a:t>a</a:t></a:r><a:br/>)"
                         R"(<a:r><a:t>b</a:t></a:r></a:p><a:p><a:pPr algn="ctr"/></a:p></p:txBody>)"));
  // Body properties for a shape without text reach a new, empty text body.
  markup::TextBodyChange body;
  body.body = model::TextBody{};
  body.body->wrap = false;
  const Patched empty = patch(sp(""), {}, body, "", {}, true);
  EXPECT_EQ(empty.text, sp(R"(<p:txBody><a:bodyPr wrap="none"/><a:lstStyle/><a:p></a:p></p:txBody>)"));
  const Patched connector = patch("<w><p:cxnSp><p:spPr/></p:cxnSp><p:sp/></w>", {}, body, "", {}, true);
  EXPECT_TRUE(connector.notes.empty());
}

}  // namespace
}  // namespace slides::pptx
