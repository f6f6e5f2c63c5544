// A save splices an edited text into its source markup by where each of its
// characters stands in the text as read, as the edits say, not by an
// alignment of the two texts: the line break or paragraph break a splice
// removes or adds is the one at its position, whatever line feeds stand
// beside it; a paragraph the edits left alone keeps its own markup whatever
// other paragraphs hold the same words; and text typed before a letter like
// its own first one leaves that letter's markup as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "opc/xml.h"
#include "opc/xml_lookup.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::ok;
using roundtrip::params;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::saved_package;

const std::string kBreaksSlidePart = "/ppt/slides/slide1.xml";

std::string ppr(std::string_view attributes, std::string_view children = "") {
  return "<a:pPr " + std::string(attributes) + ">" + std::string(children) + "</a:pPr>";
}

const std::string kRun = R"(<a:rPr lang="en-US" sz="2000"/>)";
std::string run_of_text(std::string_view text) { return "<a:r>" + kRun + "<a:t>" + std::string(text) + "</a:t></a:r>"; }
const std::string kBreak = "<a:br>" + kRun + "</a:br>";
const std::string kEnd = R"(<a:endParaRPr lang="en-US" sz="2000"/>)";

// A numbered list whose items hold line breaks: "One" and an empty line,
// "Two" and "Two more", "Three"; each item's pPr of its own.
const std::vector<std::string> kItems = {
    ppr(R"(marL="342900" indent="-342900")", R"(<a:buFont typeface="+mj-lt"/><a:buAutoNum type="arabicPeriod"/>)"),
    ppr(R"(marL="342900" indent="-342900" algn="ctr")", R"(<a:buAutoNum type="arabicPeriod"/>)"),
    ppr(R"(marL="342900" indent="-342900" algn="r")", R"(<a:buAutoNum type="arabicPeriod"/>)"),
};
const std::string kList = "<a:p>" + kItems[0] + run_of_text("One") + kBreak + kEnd + "</a:p>" + "<a:p>" + kItems[1] +
                          run_of_text("Two") + kBreak + run_of_text("Two more") + "</a:p>" + "<a:p>" + kItems[2] +
                          run_of_text("Three") + "</a:p>";

// "Head", three empty paragraphs (no bullet, a bullet, no bullet) and "Foot".
const std::vector<std::string> kEmpties = {
    ppr(R"(marL="0" indent="0")", "<a:buNone/>"),
    ppr(R"(marL="0" indent="0" algn="ctr")", "<a:buNone/>"),
    ppr(R"(marL="285750" indent="-285750")", R"(<a:buFont typeface="Arial"/><a:buChar char="&#8226;"/>)"),
    ppr(R"(marL="0" indent="0" algn="r")", "<a:buNone/>"),
    ppr(R"(marL="0" indent="0" algn="just")", "<a:buNone/>"),
};
const std::string kEmptiesBody = "<a:p>" + kEmpties[0] + run_of_text("Head") + "</a:p>" + "<a:p>" + kEmpties[1] + kEnd +
                                 "</a:p>" + "<a:p>" + kEmpties[2] + kEnd + "</a:p>" + "<a:p>" + kEmpties[3] + kEnd +
                                 "</a:p>" + "<a:p>" + kEmpties[4] + run_of_text("Foot") + "</a:p>";

// A text box whose own list style sizes two levels: "Head", then empty
// paragraphs at the second level, the first, the second and (the last) the
// first with a bullet, each end sized smaller than its level.
const std::string kLevelsList = R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2000"/></a:lvl1pPr>)"
                                R"(<a:lvl2pPr><a:defRPr sz="1600"/></a:lvl2pPr></a:lstStyle>)";
const std::vector<std::string> kBreakLevels = {
    R"(<a:p><a:r><a:rPr lang="en-US" sz="1800"/><a:t>Head</a:t></a:r></a:p>)",
    R"(<a:p><a:pPr lvl="1"/><a:endParaRPr lang="en-US" sz="1400" dirty="0"/></a:p>)",
    R"(<a:p><a:pPr lvl="0"/><a:endParaRPr lang="en-US" sz="1800" dirty="0"><a:latin typeface="Cambria"/>)"
    R"(</a:endParaRPr></a:p>)",
    R"(<a:p><a:pPr lvl="1"/><a:endParaRPr lang="en-US" sz="1400" dirty="0"/></a:p>)",
    R"(<a:p><a:pPr lvl="0"><a:buFont typeface="Arial"/><a:buChar char="&#8226;"/></a:pPr>)"
    R"(<a:endParaRPr lang="en-US" sz="1800"/></a:p>)",
};

// Three paragraphs of the same words, each indented otherwise, then another.
const std::vector<std::string> kTwins = {
    ppr(R"(marL="342900" indent="-342900")"),
    ppr(R"(marL="514350" indent="-514350")"),
    ppr(R"(marL="685800" indent="-685800")"),
    ppr(R"(marL="0" indent="0")"),
};
const std::string kTwinsBody = "<a:p>" + kTwins[0] + run_of_text("[Insert incorrect answer]") + "</a:p>" + "<a:p>" +
                               kTwins[1] + run_of_text("[Insert incorrect answer]") + "</a:p>" + "<a:p>" + kTwins[2] +
                               run_of_text("[Insert incorrect answer]") + "</a:p>" + "<a:p>" + kTwins[3] +
                               run_of_text("Which one is right?") + "</a:p>";

// A run whose properties hold what the model does not (an outline without a
// fill, an empty effect list, underline and fill following the text).
const std::string kOwnRun = R"(<a:rPr lang="en-AU" sz="2800" b="0" kern="1200"><a:ln><a:noFill/></a:ln>)"
                            R"(<a:solidFill><a:srgbClr val="F89728"/></a:solidFill><a:effectLst/><a:uLnTx/>)"
                            R"(<a:uFillTx/><a:latin typeface="Arial"/></a:rPr>)";
const std::string kTitleBody = R"(<a:p><a:pPr algn="r"/><a:r>)" + kOwnRun + "<a:t>Senior Deputy President</a:t></a:r>" +
                               R"(<a:endParaRPr lang="en-AU" sz="2800"/></a:p>)";

// An empty first paragraph whose end states a size, then a paragraph of
// letters of that size stating no end.
const std::vector<std::string> kEmptyFirstParagraphs = {
    R"(<a:p><a:endParaRPr lang="en-US" sz="4000" dirty="0"/></a:p>)",
    R"(<a:p><a:r><a:rPr lang="en-US" sz="4000" dirty="0"/><a:t>Parents</a:t></a:r></a:p>)",
};
const std::string kEmptyFirst = kEmptyFirstParagraphs[0] + kEmptyFirstParagraphs[1];

// Letters and an empty last paragraph naming the theme's body font (+mn-lt)
// by its reference.
const std::string kThemeFontProps = R"(lang="en-US" sz="2800"><a:latin typeface="+mn-lt"/>)";
const std::string kThemeFontBody = "<a:p><a:r><a:rPr " + kThemeFontProps + "</a:rPr><a:t>Available</a:t></a:r>" +
                                   "<a:endParaRPr " + kThemeFontProps + "</a:endParaRPr></a:p><a:p><a:endParaRPr " +
                                   kThemeFontProps + "</a:endParaRPr></a:p>";

std::string text_box(std::string_view id, std::string_view body, std::string_view list = "<a:lstStyle/>") {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::string(id) + "\" name=\"Text " + std::string(id) +
         "\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
         "<a:ext cx=\"6000000\" cy=\"3000000\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
         "<a:noFill/></p:spPr><p:txBody><a:bodyPr wrap=\"square\"/>" +
         std::string(list) + std::string(body) + "</p:txBody></p:sp>";
}

DeckFixture fixture() {
  std::string levels;
  for (const std::string& paragraph : kBreakLevels) levels += paragraph;
  DeckFixture out;
  out.parts[kBreaksSlidePart] =
      pptx::testing::slide_xml(text_box("2", kList) + text_box("3", kEmptiesBody) + text_box("4", kTwinsBody) +
                               text_box("5", kTitleBody) + text_box("6", levels, kLevelsList) +
                               text_box("7", kEmptyFirst) + text_box("8", kThemeFontBody));
  return out;
}

// A saved paragraph: its pPr as written (empty for none), how many line
// breaks it holds, its runs' rPr with their texts, and the whole of its
// markup.
struct SavedRun {
  std::string props;
  std::string text;
};
struct Paragraph {
  std::string props;
  size_t breaks = 0;
  std::vector<SavedRun> runs;
  std::string markup;
};

std::vector<Paragraph> saved_paragraphs(const opc::Package& package, std::string_view id) {
  const std::string& text = package.parts.at(kBreaksSlidePart).str();
  auto document = opc::parse_xml(text);
  if (!document.ok()) {
    ADD_FAILURE() << "the saved slide does not parse";
    return {};
  }
  const auto source = [&](opc::XmlNode node) { return text.substr(node.start(), node.end() - node.start()); };
  opc::XmlNode shape;
  for (opc::XmlNode node : document.value().root_element().descendants()) {
    if (node.is_element() && node.local_name() == "cNvPr" && node.attribute("id") == id) {
      shape = node.parent().parent();
      break;
    }
  }
  std::vector<Paragraph> out;
  for (opc::XmlNode node : shape.descendants()) {
    if (!node.is_element() || node.local_name() != "txBody") continue;
    for (opc::XmlNode p : node.element_children()) {
      if (p.local_name() != "p") continue;
      Paragraph paragraph;
      paragraph.markup = source(p);
      for (opc::XmlNode child : p.element_children()) {
        if (child.local_name() == "pPr") paragraph.props = source(child);
        if (child.local_name() == "br") ++paragraph.breaks;
        if (child.local_name() == "r") {
          SavedRun run;
          for (opc::XmlNode part : child.element_children()) {
            if (part.local_name() == "rPr") run.props = source(part);
            if (part.local_name() == "t") run.text = opc::element_text(part).value_or(std::string());
          }
          paragraph.runs.push_back(std::move(run));
        }
      }
      out.push_back(std::move(paragraph));
    }
    break;
  }
  return out;
}

// The splices (params after the ids) made in one session on the element of
// that cNvPr id; the saved deck must read back as the session showed it.
struct BreakEdit {
  std::string name;
  std::string_view id;
  std::vector<std::string> splices;
};

opc::Package saved_after(const BreakEdit& edit, Session& session) {
  for (const std::string& splice : edit.splices) {
    const std::string text =
        R"({"slideId":"slide1","elementId":"slide1-)" + std::string(edit.id) + "\"," + splice + "}";
    const json::Value answer = reply(session, request("text_splice", params(text)));
    EXPECT_TRUE(ok(answer)) << edit.name << ": " << json::to_compact(answer).substr(0, 400);
  }
  opc::Package saved = saved_package(session);
  roundtrip::expect_save_keeps_deck(session, edit.name);
  return saved;
}

// Per saved paragraph, (the number of its pPr among `props`, its line breaks).
std::vector<std::pair<int, size_t>> shape_of(const std::vector<Paragraph>& paragraphs,
                                             const std::vector<std::string>& props) {
  std::vector<std::pair<int, size_t>> out;
  for (const Paragraph& paragraph : paragraphs) {
    int number = -1;
    for (size_t i = 0; i < props.size(); ++i) {
      if (paragraph.props == props[i]) number = static_cast<int>(i);
    }
    out.emplace_back(number, paragraph.breaks);
  }
  return out;
}

struct BreakCase {
  BreakEdit edit;
  std::vector<std::pair<int, size_t>> paragraphs;  // (pPr number, line breaks) each
};

void expect_breaks(const std::vector<BreakCase>& cases, const std::vector<std::string>& props) {
  for (const BreakCase& c : cases) {
    Session session = roundtrip::session_of(fixture());
    const opc::Package saved = saved_after(c.edit, session);
    EXPECT_EQ(shape_of(saved_paragraphs(saved, c.edit.id), props), c.paragraphs) << c.edit.name;
  }
}

TEST(TextBreaksSave, ALineBreakBesideAParagraphBreakIsTheOneTheSpliceNames) {
  // The list's text: "One\n\nTwo\nTwo more\nThree"; the line feeds at 3 and 8
  // are line breaks, those at 4 and 17 paragraph breaks.
  const std::vector<BreakCase> cases = {
      {{"the line break that ends an item removed", "2", {R"("at":3,"remove":1)"}}, {{0, 0}, {1, 1}, {2, 0}}},
      {{"the paragraph break after it removed", "2", {R"("at":4,"remove":1)"}}, {{0, 2}, {2, 0}}},
      {{"a paragraph typed before that line break", "2", {R"("at":3,"insert":"\n")"}},
       {{0, 0}, {0, 1}, {1, 1}, {2, 0}}},
      {{"a paragraph typed at the start of the next item", "2", {R"("at":5,"insert":"\n")"}},
       {{0, 1}, {0, 0}, {1, 1}, {2, 0}}},
      {{"a line feed typed between the two", "2", {R"("at":4,"insert":"\n")"}}, {{0, 1}, {0, 0}, {1, 1}, {2, 0}}},
      {{"the line break inside an item removed", "2", {R"("at":8,"remove":1)"}}, {{0, 1}, {1, 0}, {2, 0}}},
  };
  expect_breaks(cases, kItems);
}

TEST(TextBreaksSave, EmptyParagraphsInARowKeepTheirOwnProperties) {
  // "Head\n\n\n\nFoot": the empty paragraphs end at 5, 6 and 7.
  const std::vector<BreakCase> cases = {
      {{"the first empty paragraph joined to the next", "3", {R"("at":5,"remove":1)"}},
       {{0, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {{"the second joined to the third", "3", {R"("at":6,"remove":1)"}}, {{0, 0}, {1, 0}, {3, 0}, {4, 0}}},
      {{"the last joined to the text after it", "3", {R"("at":7,"remove":1)"}}, {{0, 0}, {1, 0}, {2, 0}, {4, 0}}},
      {{"a paragraph typed at the end of the head", "3", {R"("at":4,"insert":"\n")"}},
       {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
  };
  expect_breaks(cases, kEmpties);
}

// Empty paragraphs of two levels joined, or one typed between two: the
// others, the last one too, are written as they stood, their ends sized as
// before.
TEST(TextBreaksSave, EmptyParagraphsOfOtherLevelsKeepTheirMarkup) {
  // "Head\n\n\n\n": the second, third and fourth paragraphs end at 5, 6 and 7.
  constexpr size_t kTyped = SIZE_MAX;
  struct Join {
    BreakEdit edit;
    std::vector<size_t> kept;  // the source paragraphs the saved ones are, in order
  };
  const Join joins[] = {
      {{"an empty paragraph of the second level joined to one of the first", "6", {R"("at":5,"remove":1)"}},
       {0, 2, 3, 4}},
      {{"an empty paragraph joined to the last", "6", {R"("at":7,"remove":1)"}}, {0, 1, 2, 4}},
      {{"a paragraph typed between two empty ones", "6", {R"("at":6,"insert":"\n")"}}, {0, 1, kTyped, 2, 3, 4}},
  };
  for (const Join& join : joins) {
    Session session = roundtrip::session_of(fixture());
    const std::vector<Paragraph> after = saved_paragraphs(saved_after(join.edit, session), "6");
    ASSERT_EQ(after.size(), join.kept.size()) << join.edit.name;
    for (size_t i = 0; i < after.size(); ++i) {
      if (join.kept[i] != kTyped) {
        EXPECT_EQ(after[i].markup, kBreakLevels[join.kept[i]]) << join.edit.name << " " << i;
      }
    }
  }
}

// Letters typed into an empty paragraph, at its start, take its end's look,
// and the paragraph keeps that end as it stood: the edit asked nothing of it.
// So in a text whose runs all show one look (written from the style) as in
// one whose runs differ.
TEST(TextBreaksSave, TextTypedIntoAnEmptyParagraphKeepsItsEnd) {
  struct Typed {
    std::string_view id;
    const std::vector<std::string>* paragraphs;
    size_t paragraph;
    std::string at;
  };
  // "Head\n\n\n\n" (its second, third and fourth paragraphs empty), and
  // "\nParents".
  for (const Typed& typed : {Typed{"6", &kBreakLevels, 1, "5"}, Typed{"6", &kBreakLevels, 2, "6"},
                             Typed{"6", &kBreakLevels, 4, "8"}, Typed{"7", &kEmptyFirstParagraphs, 0, "0"}}) {
    Session session = roundtrip::session_of(fixture());
    const std::vector<Paragraph> after = saved_paragraphs(
        saved_after({"typed into paragraph " + typed.at, typed.id, {R"("at":)" + typed.at + R"(,"insert":"Swept")"}},
                    session),
        typed.id);
    ASSERT_EQ(after.size(), typed.paragraphs->size()) << typed.at;
    const std::string& was = (*typed.paragraphs)[typed.paragraph];
    const std::string end = was.substr(was.find("<a:endParaRPr"), was.rfind("</a:p>") - was.find("<a:endParaRPr"));
    EXPECT_NE(after[typed.paragraph].markup.find(end), std::string::npos)
        << typed.id << " at " << typed.at << "\n" << after[typed.paragraph].markup;
  }
}

// Letters typed into the empty last paragraph of a text whose runs name the
// theme's body font by its reference: the text keeps naming it so (its style
// shows that font), nothing states its typeface by name, and a later font set
// still reaches every character.
TEST(TextBreaksSave, TextTypedAtTheEndKeepsTheThemeFontReference) {
  Session session = roundtrip::session_of(fixture());
  const std::vector<Paragraph> after =
      saved_paragraphs(saved_after({"typed at the end", "8", {R"("at":10,"insert":" swept")"}}, session), "8");
  ASSERT_EQ(after.size(), 2u);
  for (const Paragraph& paragraph : after) {
    EXPECT_EQ(paragraph.markup.find(R"(typeface="Calibri")"), std::string::npos) << paragraph.markup;
    EXPECT_NE(paragraph.markup.find(R"(typeface="+mn-lt")"), std::string::npos) << paragraph.markup;
  }
}

TEST(TextBreaksSave, ParagraphsOfTheSameWordsKeepTheirOwnMarkup) {
  // A splice in the first of them and one in the last paragraph; then a
  // splice in the paragraph after them alone.
  const std::vector<BreakEdit> edits = {
      {"splices at the start and in the last paragraph",
       "4",
       {R"("at":0,"insert":"Swept ")", R"("at":95,"insert":" swept")"}},
      {"a splice in the last paragraph", "4", {R"("at":86,"insert":"Swept ")"}},
  };
  const std::vector<Paragraph> before = [] {
    Session session = roundtrip::session_of(fixture());
    return saved_paragraphs(saved_package(session), "4");
  }();
  for (const BreakEdit& edit : edits) {
    Session session = roundtrip::session_of(fixture());
    const std::vector<Paragraph> after = saved_paragraphs(saved_after(edit, session), "4");
    ASSERT_EQ(after.size(), 4u) << edit.name;
    EXPECT_EQ(shape_of(after, kTwins), (std::vector<std::pair<int, size_t>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}))
        << edit.name;
    // The paragraphs no splice reached are written as they stood.
    EXPECT_EQ(after[1].markup, before[1].markup) << edit.name;
    EXPECT_EQ(after[2].markup, before[2].markup) << edit.name;
  }
}

TEST(TextBreaksSave, TextTypedBeforeALikeLetterLeavesThatLettersMarkup) {
  for (const std::string& typed : {std::string("Swept "), std::string("S"), std::string("Senior ")}) {
    Session session = roundtrip::session_of(fixture());
    const std::vector<Paragraph> after = saved_paragraphs(
        saved_after({"\"" + typed + "\" typed at the start", "5",
                     {R"("at":0,"insert":)" + json::to_compact(json::Value(typed))}},
                    session),
        "5");
    ASSERT_EQ(after.size(), 1u);
    // The letters that stood there, the first one too, are written in runs
    // of their source properties as they stood (what was typed, which takes
    // no outline or effects of a character's own, is written anew).
    std::string text;
    std::string kept;
    for (const SavedRun& run : after[0].runs) {
      for (char c : run.text) {
        if (text.size() >= typed.size()) kept += run.props == kOwnRun ? c : '?';
        text += c;
      }
    }
    EXPECT_EQ(text, typed + "Senior Deputy President");
    EXPECT_EQ(kept, "Senior Deputy President") << typed;
  }
}

TEST(TextBreaksSave, UndoneAndRedoneSplicesSaveAsTheSplicesMade) {
  Session session = roundtrip::session_of(fixture());
  const auto take = [&](std::string_view op, std::string_view text) {
    const json::Value answer = reply(session, request(std::string(op), params(text)));
    EXPECT_TRUE(ok(answer)) << op << ": " << json::to_compact(answer).substr(0, 400);
  };
  // The paragraph break after the first item's line break removed (the
  // second item joins the first), something typed elsewhere and undone, then
  // the line break after "One" removed, undone and done again.
  take("text_splice", R"({"slideId":"slide1","elementId":"slide1-2","at":4,"remove":1})");
  take("text_splice", R"({"slideId":"slide1","elementId":"slide1-2","at":0,"insert":"x","fresh":true})");
  take("history_undo", "{}");
  take("text_splice", R"({"slideId":"slide1","elementId":"slide1-2","at":3,"remove":1,"fresh":true})");
  take("history_undo", "{}");
  take("history_redo", "{}");
  const opc::Package saved = saved_package(session);
  roundtrip::expect_save_keeps_deck(session, "undone and redone");
  // "OneTwo", its line break and "Two more" in the first item; the third.
  EXPECT_EQ(shape_of(saved_paragraphs(saved, "2"), kItems), (std::vector<std::pair<int, size_t>>{{0, 1}, {2, 0}}));
}

}  // namespace
}  // namespace slides::cli
