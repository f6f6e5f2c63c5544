// paragraph_format applies to whole paragraphs as the file holds them: a line
// break within a paragraph is no boundary, neither for the paragraphs a range
// picks nor for how the save writes them. A change of list level writes the
// level alone: the margin and indent the new level gives then stand, unless
// the paragraph states its own, which stay stated; the session shows what the
// saved file draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json/write.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/xml.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using layout_reopen::field;
using layout_reopen::kBodyBox;
using layout_reopen::kTitleBox;
using layout_reopen::open;
using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::snapshot_deck;
using roundtrip::take;

// The master's body levels: the first hangs its bullet by 342900, the second
// by 285750 from 742950.
const std::string kBodyStyle =
    R"(<p:bodyStyle><a:lvl1pPr marL="342900" indent="-342900"><a:buChar char="&#8226;"/><a:defRPr sz="2800"/></a:lvl1pPr>)"
    R"(<a:lvl2pPr marL="742950" indent="-285750"><a:buChar char="&#8211;"/><a:defRPr sz="2400"/></a:lvl2pPr></p:bodyStyle>)";

std::string run(std::string_view text) { return R"(<a:r><a:rPr lang="en-US"/><a:t>)" + std::string(text) + "</a:t></a:r>"; }

// The slide's body (element slide1-3): "First\nline\nSecond\nThird\nDeeper",
// whose first paragraph holds a line break, whose third states zero margins,
// and whose last is on the second level.
const std::string kBody = "<a:lstStyle/><a:p>" + run("First") + R"(<a:br><a:rPr lang="en-US"/></a:br>)" + run("line") +
                          "</a:p><a:p>" + run("Second") + R"(</a:p><a:p><a:pPr marL="0" indent="0"/>)" + run("Third") +
                          R"(</a:p><a:p><a:pPr lvl="1"/>)" + run("Deeper") + "</a:p>";

std::string body_deck(const std::string& body = kBody) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] =
      pptx::testing::master_xml(placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
                                placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox));
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:bodyStyle/>", kBodyStyle);
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml(
      "Content", placeholder_sp("2", R"(<p:ph type="title"/>)") + placeholder_sp("3", R"(<p:ph idx="1"/>)"));
  fixture.parts["/ppt/slides/slide1.xml"] =
      pptx::testing::slide_xml(placeholder_sp("3", R"(<p:ph idx="1"/>)", body));
  auto zip = opc::package_to_zip(fixture.package());
  EXPECT_TRUE(zip.ok());
  return zip.ok() ? zip.value() : std::string();
}

// The a:p elements, as written, of the text body of the saved slide's shape
// of that cNvPr id.
std::vector<std::string> saved_paragraphs(Session& session, std::string_view id) {
  const std::string part = layout_reopen::saved_part(session, "/ppt/slides/slide1.xml");
  auto document = opc::parse_xml(part);
  if (!document.ok()) {
    ADD_FAILURE() << "the saved slide does not parse";
    return {};
  }
  std::vector<std::string> out;
  for (opc::XmlNode node : document.value().root_element().descendants()) {
    if (!node.is_element() || node.local_name() != "cNvPr" || node.attribute("id") != id) continue;
    for (opc::XmlNode body : node.parent().parent().element_children()) {
      if (body.local_name() != "txBody") continue;
      for (opc::XmlNode p : body.element_children()) {
        if (p.local_name() == "p") out.push_back(part.substr(p.start(), p.end() - p.start()));
      }
    }
  }
  return out;
}

// The pPr of a paragraph as written; empty for none.
std::string props_of(const std::string& paragraph) {
  const size_t start = paragraph.find("<a:pPr");
  if (start == std::string::npos) return {};
  const size_t close = paragraph.find('>', start);
  if (paragraph[close - 1] == '/') return paragraph.substr(start, close + 1 - start);
  return paragraph.substr(start, paragraph.find("</a:pPr>", start) + 8 - start);
}

const std::string kElement = R"({"slideId":"slide1","elementId":"slide1-3",)";

// Each property a request names, asked of the first line of the paragraph
// holding the line break (or of a caret on its second line), formats the
// whole paragraph: it stays one paragraph with its line break, and the next
// keeps its own properties.
TEST(ParagraphFormatSave, APropertyAppliesToTheWholeParagraphAroundItsLineBreak) {
  struct Case {
    std::string params;
    std::string written;  // what the first paragraph's pPr holds
  };
  const Case cases[] = {
      {R"("range":{"start":0,"end":1},"lineSpacing":1.5)", R"(<a:lnSpc><a:spcPct val="150000"/></a:lnSpc>)"},
      {R"("range":{"start":7,"end":7},"lineSpacing":1.5)", R"(<a:lnSpc><a:spcPct val="150000"/></a:lnSpc>)"},
      {R"("range":{"start":0,"end":1},"spaceBefore":{"points":12})", R"(<a:spcBef><a:spcPts val="1200"/></a:spcBef>)"},
      {R"("range":{"start":0,"end":1},"spaceAfter":{"points":6})", R"(<a:spcAft><a:spcPts val="600"/></a:spcAft>)"},
      {R"("range":{"start":0,"end":1},"bullet":{"kind":"none"})", "<a:buNone/>"},
      {R"("range":{"start":0,"end":1},"align":"center")", R"(algn="ctr")"},
      {R"("range":{"start":7,"end":8},"level":1)", R"(lvl="1")"},
  };
  for (const Case& c : cases) {
    Session session = open(body_deck());
    take(session, "paragraph_format", kElement + c.params + "}");
    const std::vector<std::string> paragraphs = saved_paragraphs(session, "3");
    ASSERT_EQ(paragraphs.size(), 4u) << c.params;
    EXPECT_NE(paragraphs[0].find("<a:br>"), std::string::npos) << c.params << ": " << paragraphs[0];
    EXPECT_NE(props_of(paragraphs[0]).find(c.written), std::string::npos) << c.params << ": " << paragraphs[0];
    EXPECT_EQ(props_of(paragraphs[1]), "") << c.params;
    // Both lines of the paragraph show the format.
    const json::Value deck = snapshot_deck(session);
    const json::Value& element = layout_reopen::elements_of(deck, 0).at(0);
    const json::Array& formats = element.get("paragraphs")->as_array();
    ASSERT_GE(formats.size(), 2u) << c.params;
    EXPECT_EQ(json::to_compact(formats[0]), json::to_compact(formats[1])) << c.params;
    expect_save_keeps_deck(session, "paragraph_format " + c.params);
  }
}

// A text box that states nothing but its text, one paragraph holding a line
// break: the line break is known to the session as to the file, and a format
// asked of the first line is the whole paragraph's.
TEST(ParagraphFormatSave, APlainTextBoxKeepsItsParagraphWholeAroundItsLineBreak) {
  const std::string box =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="TextBox 3"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="4572000" cy="914400"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p>)" +
      run("Top") + R"(<a:br><a:rPr lang="en-US"/></a:br>)" + run("Bottom") + "</a:p></p:txBody></p:sp>";
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(box);
  auto zip = opc::package_to_zip(fixture.package());
  ASSERT_TRUE(zip.ok());
  Session session = open(zip.value());
  take(session, "paragraph_format", R"({"slideId":"slide1","elementId":"slide1-4","range":{"start":0,"end":1},)"
                                    R"("lineSpacing":1.5})");
  const std::vector<std::string> paragraphs = saved_paragraphs(session, "4");
  ASSERT_EQ(paragraphs.size(), 1u);
  EXPECT_NE(paragraphs[0].find("<a:br>"), std::string::npos) << paragraphs[0];
  EXPECT_NE(props_of(paragraphs[0]).find(R"(<a:lnSpc><a:spcPct val="150000"/></a:lnSpc>)"), std::string::npos)
      << paragraphs[0];
  const json::Value deck = snapshot_deck(session);
  const json::Array& formats = layout_reopen::elements_of(deck, 0).at(0).get("paragraphs")->as_array();
  ASSERT_EQ(formats.size(), 2u);
  EXPECT_EQ(json::to_compact(formats[0]), json::to_compact(formats[1]));
  expect_save_keeps_deck(session, "line spacing on a plain text box's first line");
}

// A body placeholder put on another layout keeps what its text's line
// breaks are: a format asked of the first line of a paragraph holding one is
// still the whole paragraph's.
TEST(ParagraphFormatSave, ABodyPutOnAnotherLayoutKeepsItsParagraphsWhole) {
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", layout_reopen::text_body("Title")) +
                            placeholder_sp("3", R"(<p:ph idx="1"/>)", kBody);
  Session session = open(layout_reopen::deck_of(
      {{"Title and Content", layout_reopen::kContentTree}, {"Other Content", layout_reopen::kContentTree}}, slide));
  take(session, "slide_apply_layout",
       R"({"slideId":"slide1","layoutId":")" + layout_reopen::layout_id(snapshot_deck(session), 1) + R"("})");
  take(session, "paragraph_format", kElement + R"("range":{"start":0,"end":1},"lineSpacing":1.5})");
  const std::vector<std::string> paragraphs = saved_paragraphs(session, "3");
  ASSERT_EQ(paragraphs.size(), 4u);
  EXPECT_NE(paragraphs[0].find("<a:br>"), std::string::npos) << paragraphs[0];
  EXPECT_NE(props_of(paragraphs[0]).find(R"(<a:lnSpc><a:spcPct val="150000"/></a:lnSpc>)"), std::string::npos)
      << paragraphs[0];
  EXPECT_EQ(props_of(paragraphs[1]), "");
  expect_save_keeps_deck(session, "line spacing on a body put on another layout");
}

// A paragraph put on another level states the level alone: the master's
// second level then gives its margin and indent (742950, -285750), and the
// session shows no margin of the paragraph's own. One that states a margin
// and indent keeps them stated, and shows them.
TEST(ParagraphFormatSave, ALevelChangeWritesTheLevelAlone) {
  struct Case {
    std::string name;
    std::vector<std::string> requests;  // paragraph_format params, after kElement
    size_t paragraph;                   // the saved paragraph
    size_t piece;                       // its "\n"-separated piece in the session's text
    std::string written;
    std::string shown;                  // its format in the session's snapshot
  };
  // "First\nline\nSecond\nThird\nDeeper": Second at 11, Third at 18, Deeper at 24.
  const Case cases[] = {
      {"a level set", {R"("range":{"start":11,"end":12},"level":1)"}, 1, 2, R"(<a:pPr lvl="1"/>)", R"({"level":1})"},
      {"a demotion", {R"("range":{"start":11,"end":12},"level":"demote")"}, 1, 2, R"(<a:pPr lvl="1"/>)",
       R"({"level":1})"},
      {"a promotion", {R"("range":{"start":24,"end":24},"level":"promote")"}, 3, 4, "", "{}"},
      {"a demotion and a promotion back", {R"("range":{"start":11,"end":12},"level":2)",
                                          R"("range":{"start":11,"end":12},"level":"promote")"},
       1, 2, R"(<a:pPr lvl="1"/>)", R"({"level":1})"},
      {"stated margins kept", {R"("range":{"start":18,"end":19},"level":1)"}, 2, 3,
       R"(<a:pPr marL="0" indent="0" lvl="1"/>)", R"({"indent":0,"level":1,"marginLeft":0})"},
  };
  for (const Case& c : cases) {
    Session session = open(body_deck());
    for (const std::string& params : c.requests) take(session, "paragraph_format", kElement + params + "}");
    const std::vector<std::string> paragraphs = saved_paragraphs(session, "3");
    ASSERT_EQ(paragraphs.size(), 4u) << c.name;
    EXPECT_EQ(props_of(paragraphs[c.paragraph]), c.written) << c.name;
    const json::Value deck = snapshot_deck(session);
    const json::Value* formats = layout_reopen::elements_of(deck, 0).at(0).get("paragraphs");
    ASSERT_NE(formats, nullptr) << c.name;
    EXPECT_EQ(json::to_compact(formats->as_array().at(c.piece)), c.shown) << c.name;
    expect_save_keeps_deck(session, c.name);
  }
}

// A paragraph made by typing a line feed, or one of a new text box, put on
// another level states its level and no margin either.
TEST(ParagraphFormatSave, ANewParagraphAtALevelWritesTheLevelAlone) {
  Session typed = open(body_deck());
  take(typed, "text_splice", kElement + R"("at":17,"insert":"\nNew"})");
  take(typed, "paragraph_format", kElement + R"("range":{"start":18,"end":19},"level":1})");
  const std::vector<std::string> paragraphs = saved_paragraphs(typed, "3");
  ASSERT_EQ(paragraphs.size(), 5u);
  EXPECT_NE(paragraphs[2].find("New"), std::string::npos) << paragraphs[2];
  EXPECT_EQ(props_of(paragraphs[2]), R"(<a:pPr lvl="1"/>)");
  expect_save_keeps_deck(typed, "a typed paragraph put on the second level");

  Session inserted = open(body_deck());
  const json::Value answer = take(inserted, "element_insert",
                                  R"({"slideId":"slide1","element":{"kind":"text","text":"One\nTwo",)"
                                  R"("transform":{"x":0,"y":0,"width":4572000,"height":914400,"rotation":0}}})");
  const std::string id = answer.get("element")->get("id")->as_string();
  take(inserted, "paragraph_format",
       R"({"slideId":"slide1","elementId":")" + id + R"(","range":{"start":4,"end":4},"level":1})");
  const std::vector<std::string> boxed = saved_paragraphs(inserted, id.substr(id.find('-') + 1));
  ASSERT_EQ(boxed.size(), 2u);
  EXPECT_EQ(props_of(boxed[1]), R"(<a:pPr lvl="1"/>)");
  expect_save_keeps_deck(inserted, "a text box inserted with a paragraph on the second level");
}

// What runs state of their size, typeface and colour is theirs on another
// level: where every run states them (the style shows them), and where a run
// states the size its style shows while others state none. A run stating
// nothing takes what its new level draws. The session shows what the saved
// file draws.
TEST(ParagraphFormatSave, ALevelChangeKeepsWhatTheRunsState) {
  struct Case {
    std::string name;
    std::string body;
    std::string params;
    std::vector<std::string> kept;  // run properties the saved slide still holds
    std::string runs;               // the session's runs after the change ("-": none, the style's look)
  };
  const std::string all_state = R"(<a:rPr lang="en-US" sz="2000"><a:solidFill><a:schemeClr val="accent2"/></a:solidFill>)"
                                R"(<a:latin typeface="Georgia"/></a:rPr>)";
  const std::string stated_size = R"(<a:rPr lang="en-US" sz="2800"/>)";
  const auto paragraph = [](const std::string& props, std::string_view text) {
    return "<a:p><a:r>" + props + "<a:t>" + std::string(text) + "</a:t></a:r></a:p>";
  };
  const Case cases[] = {
      {"every run states them", "<a:lstStyle/>" + paragraph(all_state, "One") + paragraph(all_state, "Two"),
       R"("range":{"start":4,"end":5},"level":"demote")", {all_state, all_state}, "-"},
      {"a run states the size its style shows",
       "<a:lstStyle/>" + paragraph(stated_size, "Stated") + paragraph(R"(<a:rPr lang="en-US" sz="1000"/>)", "Small") +
           paragraph(R"(<a:rPr lang="en-US"/>)", "Plain"),
       R"("level":1)", {stated_size, R"(<a:rPr lang="en-US" sz="1000"/>)"},
       R"([{"text":"Stated"},{"size":24.0,"text":"\n"},{"size":10.0,"text":"Small\n"},{"size":24.0,"text":"Plain"}])"},
  };
  // Of runs showing alike the bold or italic their level gives (their own
  // list style's first level gives it), the one whose markup states it
  // keeps it on the new level.
  const std::string stated_bold = R"(<a:rPr lang="en-US" b="1"/>)";
  const std::string bold_level = R"(<a:lstStyle><a:lvl1pPr><a:defRPr b="1"/></a:lvl1pPr></a:lstStyle>)";
  const Case more[] = {
      {"a run states the bold its level gives",
       bold_level + "<a:p>" + run("Left ") + "<a:r>" + stated_bold + "<a:t>Bold</a:t></a:r></a:p>" +
           paragraph(R"(<a:rPr lang="en-US"/>)", "Next"),
       R"("range":{"start":0,"end":1},"level":1)", {stated_bold},
       R"([{"size":24.0,"text":"Left "},{"bold":true,"size":24.0,"text":"Bold"},{"size":24.0,"text":"\n"},)"
       R"({"bold":true,"text":"Next"}])"},
      {"a run states the italic its level gives",
       R"(<a:lstStyle><a:lvl1pPr><a:defRPr i="1"/></a:lvl1pPr></a:lstStyle><a:p>)" + run("Left ") +
           R"(<a:r><a:rPr lang="en-US" i="1"/><a:t>Slanted</a:t></a:r></a:p>)" +
           paragraph(R"(<a:rPr lang="en-US"/>)", "Next"),
       R"("range":{"start":0,"end":1},"level":1)", {R"(<a:rPr lang="en-US" i="1"/>)"},
       R"([{"size":24.0,"text":"Left "},{"italic":true,"size":24.0,"text":"Slanted"},{"size":24.0,"text":"\n"},)"
       R"({"italic":true,"text":"Next"}])"},
  };
  // A run stating the size its level draws (the master's second level's),
  // the underline its level gives, or the theme font its level names, keeps
  // it on the next level, beside a run of the same level stating none.
  const std::string level_size = R"(<a:rPr lang="en-US" sz="2400"/>)";
  const std::string stated_underline = R"(<a:rPr lang="en-US" u="sng"/>)";
  const std::string heading_font = R"(<a:rPr lang="en-US"><a:latin typeface="+mj-lt"/></a:rPr>)";
  const auto deeper = [](const std::string& props, std::string_view text) {
    return R"(<a:p><a:pPr lvl="1"/><a:r>)" + props + "<a:t>" + std::string(text) + "</a:t></a:r></a:p>";
  };
  const Case level_own[] = {
      {"a run states the size its level draws",
       "<a:lstStyle/>" + deeper(level_size, "Sized") + deeper(R"(<a:rPr lang="en-US"/>)", "Plain"),
       R"("range":{"start":0,"end":1},"level":"demote")", {level_size},
       R"([{"size":24.0,"text":"Sized"},{"size":18.0,"text":"\n"},{"size":24.0,"text":"Plain"}])"},
      {"a run states the underline its level gives",
       R"(<a:lstStyle><a:lvl1pPr><a:defRPr u="sng"/></a:lvl1pPr></a:lstStyle>)" + paragraph(stated_underline, "Lined") +
           paragraph(R"(<a:rPr lang="en-US"/>)", "Next"),
       R"("range":{"start":0,"end":1},"level":1)", {stated_underline},
       R"([{"size":24.0,"text":"Lined","underline":true},{"size":24.0,"text":"\n"},{"text":"Next","underline":true}])"},
      {"a run names the theme font its level names",
       R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr>)"
       R"(<a:lvl2pPr><a:defRPr><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl2pPr></a:lstStyle>)" +
           paragraph(heading_font, "Heading") + paragraph(R"(<a:rPr lang="en-US"/>)", "Next"),
       R"("range":{"start":0,"end":1},"level":1)", {heading_font},
       R"([{"font":"Calibri Light","fontTheme":"major","size":24.0,"text":"Heading"},{"size":24.0,"text":"\n"},)"
       R"({"font":"Calibri Light","fontTheme":"major","text":"Next"}])"},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.insert(all.end(), std::begin(more), std::end(more));
  all.insert(all.end(), std::begin(level_own), std::end(level_own));
  for (const Case& c : all) {
    Session session = open(body_deck(c.body));
    take(session, "paragraph_format", kElement + c.params + "}");
    EXPECT_EQ(field(snapshot_deck(session), 0, 0, "runs"), c.runs) << c.name;
    const std::vector<std::string> paragraphs = saved_paragraphs(session, "3");
    ASSERT_GE(paragraphs.size(), c.kept.size()) << c.name;
    for (size_t i = 0; i < c.kept.size(); ++i) {
      EXPECT_NE(paragraphs[i].find(c.kept[i]), std::string::npos) << c.name << ": " << paragraphs[i];
    }
    expect_save_keeps_deck(session, c.name);
  }
}

// The alignment asked of one paragraph is that paragraph's: the others keep
// their markup's, which at a level whose list style aligns otherwise than the
// first draws that level's alignment (as the session shows it).
TEST(ParagraphFormatSave, AnAlignmentLeavesTheOtherParagraphsMarkup) {
  const std::string body = R"(<a:lstStyle><a:lvl1pPr algn="ctr"/><a:lvl2pPr algn="r"/></a:lstStyle><a:p>)" +
                           run("Top") + R"(</a:p><a:p>)" + run("Same level") + R"(</a:p><a:p><a:pPr lvl="1"/>)" +
                           run("Deeper") + R"(</a:p><a:p><a:pPr lvl="1" algn="l"/>)" + run("Left") + "</a:p>";
  Session session = open(body_deck(body));
  take(session, "paragraph_format", kElement + R"("range":{"start":0,"end":1},"align":"right"})");
  const std::vector<std::string> paragraphs = saved_paragraphs(session, "3");
  ASSERT_EQ(paragraphs.size(), 4u);
  EXPECT_EQ(props_of(paragraphs[0]), R"(<a:pPr algn="r"/>)");
  EXPECT_EQ(props_of(paragraphs[1]), "");
  EXPECT_EQ(props_of(paragraphs[2]), R"(<a:pPr lvl="1"/>)");
  EXPECT_EQ(props_of(paragraphs[3]), R"(<a:pPr lvl="1" algn="l"/>)");
  expect_save_keeps_deck(session, "one paragraph aligned");
}

// A text the edit changes keeps the alignment markup of every paragraph it
// carries over: an Enter at the end of the first paragraph, and typing in a
// deeper one, leave the deeper levels drawing their own list style's
// alignment, not the first level's that the text shows.
TEST(ParagraphFormatSave, AChangedTextLeavesTheAlignmentMarkupOfTheParagraphsItCarries) {
  const std::string body = R"(<a:lstStyle><a:lvl1pPr algn="ctr"/><a:lvl2pPr algn="r"/></a:lstStyle><a:p>)" +
                           run("Top") + R"(</a:p><a:p><a:pPr lvl="1"/>)" + run("Deeper") +
                           R"(</a:p><a:p><a:pPr lvl="1" algn="l"/>)" + run("Left") + "</a:p>";
  const struct {
    const char* what;
    const char* splice;
    size_t deeper;
  } cases[] = {
      {"an Enter after the first paragraph", R"("at":3,"insert":"\n"})", 2},
      {"typing in the deeper paragraph", R"("at":10,"insert":" still"})", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session session = open(body_deck(body));
    take(session, "text_splice", kElement + c.splice);
    const std::vector<std::string> paragraphs = saved_paragraphs(session, "3");
    ASSERT_EQ(paragraphs.size(), c.deeper + 2);
    EXPECT_EQ(props_of(paragraphs[c.deeper]), R"(<a:pPr lvl="1"/>)");
    EXPECT_EQ(props_of(paragraphs[c.deeper + 1]), R"(<a:pPr lvl="1" algn="l"/>)");
    expect_save_keeps_deck(session, c.what);
  }
}

// A body whose own list style centres its first level alone, on a master
// whose body style aligns its first level left and its second right: the
// slide's second-level paragraphs that state no alignment draw right.
// "Deeper\nTop\nStated\nAlso deeper": the third states the right alignment
// its level draws.
std::string level_aligned_deck() {
  const std::string body = R"(<a:lstStyle><a:lvl1pPr algn="ctr"/></a:lstStyle><a:p><a:pPr lvl="1"/>)" +
                           run("Deeper") + "</a:p><a:p>" + run("Top") + R"(</a:p><a:p><a:pPr lvl="1" algn="r"/>)" +
                           run("Stated") + R"(</a:p><a:p><a:pPr lvl="1"/>)" + run("Also deeper") + "</a:p>";
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] =
      pptx::testing::master_xml(placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
                                placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox));
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:bodyStyle/>",
                  R"(<p:bodyStyle><a:lvl1pPr algn="l"><a:defRPr sz="2800"/></a:lvl1pPr>)"
                  R"(<a:lvl2pPr algn="r"><a:defRPr sz="2400"/></a:lvl2pPr></p:bodyStyle>)");
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml(
      "Content", placeholder_sp("2", R"(<p:ph type="title"/>)") + placeholder_sp("3", R"(<p:ph idx="1"/>)"));
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(placeholder_sp("3", R"(<p:ph idx="1"/>)", body));
  auto zip = opc::package_to_zip(fixture.package());
  EXPECT_TRUE(zip.ok());
  return zip.ok() ? zip.value() : std::string();
}

// The alignment of each paragraph of the element as the session shows it
// (a snapshot leaves a left alignment out).
std::vector<std::string> shown_level_aligns(Session& session) {
  const json::Value deck = snapshot_deck(session);
  const json::Value& element = layout_reopen::elements_of(deck, 0).at(0);
  const json::Value* text_value = element.get("align");
  const std::string text_align = text_value != nullptr ? text_value->as_string() : "left";
  std::vector<std::string> out;
  const json::Value* formats = element.get("paragraphs");
  const size_t count = formats != nullptr ? formats->as_array().size() : 0;
  for (size_t i = 0; i < count; ++i) {
    const json::Value* own = formats->as_array()[i].get("align");
    out.push_back(own != nullptr ? own->as_string() : text_align);
  }
  return out;
}

// A paragraph of a deeper level that states no alignment shows the one its
// level draws (its binding's there), not its text's first level's; one that
// states its own shows it.
TEST(ParagraphFormatSave, ADeeperParagraphShowsTheAlignmentItsLevelDraws) {
  Session session = open(level_aligned_deck());
  EXPECT_EQ(shown_level_aligns(session), (std::vector<std::string>{"right", "center", "right", "right"}));
  expect_save_keeps_deck(session, "opened");
}

// Each edit below leaves the alignment markup of the paragraphs it does not
// align as it stands, states the alignment it asks where the level draws
// another, and shows what the saved file draws.
TEST(ParagraphFormatSave, AlignmentsFollowTheLevelsTheyDraw) {
  const std::string lvl1 = R"(<a:pPr lvl="1"/>)";
  const std::string stated = R"(<a:pPr lvl="1" algn="r"/>)";
  struct LevelAlignCase {
    const char* what;
    const char* op;
    std::string params;
    std::vector<std::string> shown;
    std::vector<std::string> props;  // the pPr of each saved paragraph
  };
  const LevelAlignCase cases[] = {
      {"the deeper paragraph centred", "paragraph_format", R"("range":{"start":0,"end":1},"align":"center"})",
       {"center", "center", "right", "right"},
       {R"(<a:pPr algn="ctr" lvl="1"/>)", "", stated, lvl1}},
      {"the deeper paragraph aligned as its level draws", "paragraph_format",
       R"("range":{"start":0,"end":1},"align":"right"})", {"right", "center", "right", "right"},
       {lvl1, "", stated, lvl1}},
      {"the deeper paragraph to the first level", "paragraph_format", R"("range":{"start":0,"end":1},"level":0})",
       {"center", "center", "right", "right"},
       {"", "", stated, lvl1}},
      {"a first-level paragraph to the second", "paragraph_format", R"("range":{"start":7,"end":8},"level":1})",
       {"right", "right", "right", "right"},
       {lvl1, lvl1, stated, lvl1}},
      {"the stated paragraph to the first level", "paragraph_format", R"("range":{"start":11,"end":12},"level":0})",
       {"right", "center", "right", "right"},
       {lvl1, "", R"(<a:pPr algn="r"/>)", lvl1}},
      {"typing in the first-level paragraph", "text_splice", R"("at":10,"insert":" still"})",
       {"right", "center", "right", "right"},
       {lvl1, "", stated, lvl1}},
      {"an Enter after the last paragraph", "text_splice", R"("at":29,"insert":"\n"})",
       {"right", "center", "right", "right", "right"},
       {lvl1, "", stated, lvl1, lvl1}},
  };
  for (const LevelAlignCase& c : cases) {
    SCOPED_TRACE(c.what);
    Session session = open(level_aligned_deck());
    take(session, c.op, kElement + c.params);
    EXPECT_EQ(shown_level_aligns(session), c.shown);
    const std::vector<std::string> paragraphs = saved_paragraphs(session, "3");
    ASSERT_EQ(paragraphs.size(), c.props.size());
    for (size_t i = 0; i < paragraphs.size(); ++i) EXPECT_EQ(props_of(paragraphs[i]), c.props[i]) << i;
    expect_save_keeps_deck(session, c.what);
  }
}

// Put on a layout whose body aligns its second level otherwise, a deeper
// paragraph that showed what its old layout's level drew shows the new one's;
// one whose markup states its alignment keeps it, and the save states it
// where the new level draws another.
TEST(ParagraphFormatSave, ADeeperParagraphFollowsTheLevelOfItsNewLayout) {
  const auto body_layout = [](std::string_view second) {
    return pptx::testing::layout_xml(
        "Content", placeholder_sp("2", R"(<p:ph type="title"/>)") +
                       placeholder_sp("3", R"(<p:ph idx="1"/>)",
                                      R"(<a:lstStyle><a:lvl2pPr algn=")" + std::string(second) +
                                          R"("/></a:lstStyle><a:p><a:endParaRPr lang="en-US"/></a:p>)"));
  };
  const std::string body = R"(<a:lstStyle/><a:p>)" + run("Top") + R"(</a:p><a:p><a:pPr lvl="1"/>)" + run("Deeper") +
                           R"(</a:p><a:p><a:pPr lvl="1" algn="r"/>)" + run("Stated") + "</a:p>";
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] =
      pptx::testing::master_xml(placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
                                placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox));
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = body_layout("r");
  fixture.add_layout(2, body_layout("ctr"));
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(placeholder_sp("3", R"(<p:ph idx="1"/>)", body));
  auto zip = opc::package_to_zip(fixture.package());
  ASSERT_TRUE(zip.ok());
  Session session = open(zip.value());
  EXPECT_EQ(shown_level_aligns(session), (std::vector<std::string>{"left", "right", "right"}));
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})");
  EXPECT_EQ(shown_level_aligns(session), (std::vector<std::string>{"left", "center", "right"}));
  const std::vector<std::string> paragraphs = saved_paragraphs(session, "3");
  ASSERT_EQ(paragraphs.size(), 3u);
  EXPECT_EQ(props_of(paragraphs[1]), R"(<a:pPr lvl="1"/>)");
  EXPECT_EQ(props_of(paragraphs[2]), R"(<a:pPr lvl="1" algn="r"/>)");
  expect_save_keeps_deck(session, "put on the other layout");
}

}  // namespace
}  // namespace slides::cli
