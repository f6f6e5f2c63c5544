// Texts of slides pasted from another deck, whose list levels draw other
// looks than the levels of this deck: the saved deck draws each paragraph and
// each empty paragraph end in the look the session shows, which is the look
// its source drew, not the look this deck's levels would give it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::ok;
using roundtrip::paste_first_slide_across;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::saved_package;
using roundtrip::session_of;
using roundtrip::snapshot_deck;

constexpr std::string_view kPastedTitleBox = R"(<a:xfrm><a:off x="457200" y="274638"/><a:ext cx="8229600" cy="1143000"/></a:xfrm>)";
constexpr std::string_view kPastedBodyBox = R"(<a:xfrm><a:off x="457200" y="1600200"/><a:ext cx="8229600" cy="4525963"/></a:xfrm>)";

// A deck of one layout (Title and Content) whose master's body style draws
// `first` at the first list level and `second` at the second (the inside of
// a:defRPr: attributes, then "|" and children), and whose slide holds a body
// of `body` (the inside of its p:txBody after a:bodyPr).
DeckFixture deck_of_body_levels(const std::string& first, const std::string& second, const std::string& body) {
  const auto level = [](int n, const std::string& look) {
    const size_t bar = look.find('|');
    const std::string attributes = look.substr(0, bar);
    const std::string children = bar == std::string::npos ? std::string() : look.substr(bar + 1);
    const std::string tag = "a:lvl" + std::to_string(n) + "pPr";
    return "<" + tag + R"( marL="342900" indent="-342900"><a:defRPr)" + attributes +
           (children.empty() ? "/>" : ">" + children + "</a:defRPr>") + "</" + tag + ">";
  };
  DeckFixture fixture;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] = pptx::testing::master_xml(
      pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "",
                                    "<p:spPr>" + std::string(kPastedTitleBox) + "</p:spPr>") +
      pptx::testing::placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "",
                                    "<p:spPr>" + std::string(kPastedBodyBox) + "</p:spPr>"));
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:bodyStyle/>",
                  "<p:bodyStyle>" + level(1, first) + level(2, second) + "</p:bodyStyle>");
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      pptx::testing::layout_xml("Title and Content", pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)") +
                                                         pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)"));
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"( type="title")", R"( type="obj")");
  fixture.parts["/ppt/slides/slide1.xml"] =
      pptx::testing::slide_xml(pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", body));
  return fixture;
}

// The slide of `from` pasted into the session with its deck's layouts, as a
// client copying between two sessions sends it; the pasted slide's id.
std::string paste_first_slide(Session& session, const json::Value& from) {
  json::Array descriptors;
  for (const json::Value& layout : from.get("layouts")->as_array()) {
    json::Object d{{"id", *layout.get("id")}, {"name", *layout.get("name")}};
    if (const json::Value* type = layout.get("layoutType")) d.insert_or_assign("layoutType", *type);
    descriptors.emplace_back(std::move(d));
  }
  json::Object params{{"slides", json::Value(json::Array{from.get("slides")->as_array().front()})},
                      {"layouts", json::Value(std::move(descriptors))}};
  const json::Value pasted = reply(session, request("slide_paste", std::move(params)));
  EXPECT_TRUE(ok(pasted)) << json::to_compact(pasted).substr(0, 600);
  if (!ok(pasted)) return {};
  return pasted.get("slides")->as_array().front().get("id")->as_string();
}

// The body placeholder of the deck's slide at the index.
const json::Value* body_of(const json::Value& deck, size_t slide_index) {
  const json::Array& slides = deck.get("slides")->as_array();
  if (slide_index >= slides.size()) return nullptr;
  for (const json::Value& element : slides[slide_index].get("elements")->as_array()) {
    const json::Value* kind = element.get("placeholder");
    if (kind != nullptr && kind->is_string() && kind->as_string() == "body") return &element;
  }
  return nullptr;
}

// What the text shows of the key ("size", "font" or "color") at the start of
// the line: its run's, else its style's (fontSize, fontFamily, color).
std::string pasted_look_at(const json::Value& text, std::string_view line, std::string_view key) {
  const json::Value* text_value = text.get("text");
  if (text_value == nullptr || !text_value->is_string()) return "<no text> " + json::to_compact(text).substr(0, 400);
  const std::string& whole = text_value->as_string();
  const size_t at = whole.find(line);
  if (at == std::string::npos) return "<no line>";
  size_t offset = 0;
  if (const json::Value* runs = text.get("runs"); runs != nullptr && runs->is_array()) {
    for (const json::Value& run : runs->as_array()) {
      const size_t length = run.get("text")->as_string().size();
      if (at >= offset && at < offset + length) {
        if (const json::Value* own = run.get(key)) return json::to_compact(*own);
        break;
      }
      offset += length;
    }
  }
  const std::string style_key = key == "size" ? "fontSize" : key == "font" ? "fontFamily" : "color";
  return json::to_compact(*text.get("style")->get(style_key));
}

struct LevelCase {
  const char* name;
  std::string key;
  // What the source's first and second levels draw; what this deck's second draws.
  std::string source_look;
  std::string second_here;
  std::string shown;
};

// A body whose second list level draws, in its own deck, what its first
// level draws (its runs state nothing) pasted into a deck whose second level
// draws another size, typeface or colour: the second paragraph shows its
// source's look in the session, and the saved deck draws it so (its runs
// state it), where it drew this deck's.
TEST(PasteLevelLooks, ASecondLevelKeepsTheLookItDrewInItsDeck) {
  const std::vector<LevelCase> cases = {
      {"size", "size", R"( sz="1800")", R"( sz="2400")", "18.0"},
      {"typeface", "font", R"( sz="1800"|<a:latin typeface="Georgia"/>)",
       R"( sz="1800"|<a:latin typeface="Courier New"/>)", R"("Georgia")"},
      {"colour", "color", R"( sz="1800"|<a:solidFill><a:srgbClr val="203864"/></a:solidFill>)",
       R"( sz="1800"|<a:solidFill><a:srgbClr val="C00000"/></a:solidFill>)", R"("#203864")"},
      // The same colour, drawn see-through there alone: the runs state the
      // opacity, which needs the colour written with it.
      {"opacity", "colorAlpha",
       R"( sz="1800"|<a:solidFill><a:srgbClr val="203864"><a:alpha val="75000"/></a:srgbClr></a:solidFill>)",
       R"( sz="1800"|<a:solidFill><a:srgbClr val="203864"/></a:solidFill>)", "75"},
  };
  const std::string body = R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>First level</a:t></a:r></a:p>)"
                           R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>Second level</a:t></a:r></a:p>)";
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session source = session_of(deck_of_body_levels(c.source_look, c.source_look, body));
    const json::Value from = snapshot_deck(source);
    const json::Value* copied = body_of(from, 0);
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(pasted_look_at(*copied, "Second level", c.key), c.shown);

    Session session = session_of(deck_of_body_levels(c.source_look, c.second_here, body));
    ASSERT_FALSE(paste_first_slide(session, from).empty());
    const json::Value here = snapshot_deck(session);
    const json::Value* shown = body_of(here, 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(pasted_look_at(*shown, "Second level", c.key), c.shown);

    const opc::Package package = saved_package(session);
    auto zip = opc::package_to_zip(package);
    ASSERT_TRUE(zip.ok());
    auto reopened = open_session(zip.value(), "reopened", std::nullopt);
    ASSERT_TRUE(reopened.ok());
    const json::Value reread = snapshot_deck(reopened.value());
    const json::Value* read = body_of(reread, 1);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(pasted_look_at(*read, "Second level", c.key), c.shown);
    EXPECT_EQ(pasted_look_at(*read, "First level", c.key), c.shown);
    expect_save_keeps_deck(session, std::string("a body pasted onto other second-level looks: ") + c.name);
  }
}

// An empty body, and an empty paragraph of a body whose runs state nothing,
// pasted into a deck whose body draws another size: their paragraph ends
// state the size they showed, which a read takes an empty paragraph's look
// from (an empty run says nothing to it).
TEST(PasteLevelLooks, EmptyParagraphsKeepTheSizeTheyShowed) {
  struct Case {
    const char* name;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"an empty body", R"(<a:lstStyle/><a:p><a:endParaRPr lang="en-US"/></a:p>)"},
      {"an empty line between two", R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>One</a:t></a:r></a:p>)"
                                    R"(<a:p><a:endParaRPr lang="en-US"/></a:p>)"
                                    R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Three</a:t></a:r></a:p>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session source = session_of(deck_of_body_levels(R"( sz="2400")", R"( sz="2400")", c.body));
    const json::Value from = snapshot_deck(source);
    Session session = session_of(deck_of_body_levels(R"( sz="3200")", R"( sz="3200")", c.body));
    ASSERT_FALSE(paste_first_slide(session, from).empty());

    const opc::Package package = saved_package(session);
    std::string pasted;
    for (const auto& [name, part] : package.parts) {
      if (name == "/ppt/slides/slide2.xml") pasted = std::string(part);
    }
    ASSERT_FALSE(pasted.empty());
    EXPECT_NE(pasted.find(R"(<a:p><a:endParaRPr sz="2400")"), std::string::npos) << pasted;
    EXPECT_EQ(pasted.find("<a:t></a:t>"), std::string::npos) << pasted;
    expect_save_keeps_deck(session, std::string("a body pasted onto a larger body style: ") + c.name);
  }
}

// The "level-looks" warnings of a paste's answer.
std::vector<std::string> level_looks_warnings(const json::Value& answer) {
  std::vector<std::string> out;
  if (const json::Value* warnings = answer.get("warnings"); warnings != nullptr && warnings->is_array()) {
    for (const json::Value& warning : warnings->as_array()) {
      if (warning.as_string().find(": level-looks ") != std::string::npos) out.push_back(warning.as_string());
    }
  }
  return out;
}

// The one "level-looks" warning of a paste of a slide whose body holds `body`
// (its list style and paragraphs) into a deck of one empty body, on levels of
// one look; empty, and a test failure, where there is not one.
std::string pasted_body_warning(const std::string& body) {
  Session source = session_of(deck_of_body_levels(R"( sz="1800")", R"( sz="1800")", body));
  Session session = session_of(deck_of_body_levels(R"( sz="1800")", R"( sz="1800")", "<a:lstStyle/><a:p/>"));
  const std::vector<std::string> warnings =
      level_looks_warnings(paste_first_slide_across(session, snapshot_deck(source)));
  EXPECT_EQ(warnings.size(), 1u);
  return warnings.empty() ? std::string() : warnings.front();
}

// A body of Arabic letters whose runs name the complex-script typeface as
// the theme's ("+mn-cs"), which its snapshot shows by that name alone,
// declares its letters' look pasted into another deck: the face the source's
// theme gave them is not carried. One naming the face itself keeps it.
TEST(PasteLevelLooks, AScriptTypefaceNamedAsAThemeFontIsDeclared) {
  struct ScriptCase {
    const char* name;
    std::string face;
    bool declared;
  };
  const ScriptCase cases[] = {{"a theme font", "+mn-cs", true}, {"a face", "Arial", false}};
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body = R"(<a:lstStyle/><a:p><a:r><a:rPr lang="ar-SA"><a:cs typeface=")" + c.face +
                             R"("/></a:rPr><a:t>)" "\u0634\u0647\u0627\u062F\u0627\u062A" R"(</a:t></a:r></a:p>)";
    const std::string warning = pasted_body_warning(body);
    EXPECT_EQ(warning.find("letters") != std::string::npos, c.declared) << warning;
  }
}

// A body whose letters are outlined in a theme colour, which its snapshot
// names by the slot alone, or in a gradient, which it shows as an outline of
// no colour, declares its outline pasted into another deck: the slot is
// this deck's colour there, the gradient is not carried. An outline of a
// colour by value is kept and not declared.
TEST(PasteLevelLooks, AnOutlineNotShownByValueIsDeclared) {
  struct OutlineCase {
    const char* name;
    std::string fill;
    bool declared;
  };
  const OutlineCase cases[] = {
      {"a theme slot", R"(<a:solidFill><a:schemeClr val="accent2"/></a:solidFill>)", true},
      {"a gradient",
       R"(<a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs><a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs></a:gsLst><a:lin ang="0" scaled="0"/></a:gradFill>)",
       true},
      {"a colour by value", R"(<a:solidFill><a:srgbClr val="C0504D"/></a:solidFill>)", false}};
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body = R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"><a:ln w="12700">)" + c.fill +
                             R"(</a:ln></a:rPr><a:t>Outlined</a:t></a:r></a:p>)";
    const std::string warning = pasted_body_warning(body);
    EXPECT_EQ(warning.find("outline") != std::string::npos, c.declared) << warning;
  }
}

// A shadowed body with an empty line among its lines: that line's end draws
// the effects and outline its level gives, which the snapshot does not show
// (its style shows the letters'), so a paste into another deck declares
// them; a body of one shadowed line declares neither.
TEST(PasteLevelLooks, AnEmptyLineDeclaresTheEffectsOfItsEnd) {
  struct EmptyLineCase {
    const char* name;
    std::string paragraphs;
    bool declared;
  };
  const std::string shadowed = R"(<a:rPr lang="en-US"><a:effectLst><a:outerShdw blurRad="38100" dist="38100" )"
                               R"(dir="2700000"><a:srgbClr val="000000"/></a:outerShdw></a:effectLst></a:rPr>)";
  const EmptyLineCase cases[] = {
      {"one line", "<a:p><a:r>" + shadowed + "<a:t>One</a:t></a:r></a:p>", false},
      {"an empty line between two",
       "<a:p><a:r>" + shadowed + "<a:t>One</a:t></a:r></a:p><a:p><a:endParaRPr lang=\"en-US\"/></a:p><a:p><a:r>" +
           shadowed + "<a:t>Three</a:t></a:r></a:p>",
       true}};
  for (const EmptyLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string warning = pasted_body_warning("<a:lstStyle/>" + c.paragraphs);
    EXPECT_EQ(warning.find("effects") != std::string::npos, c.declared) << warning;
    EXPECT_EQ(warning.find("outline") != std::string::npos, c.declared) << warning;
  }
}

// A body whose own list style centres its first level, pasted into another
// deck: the alignment its snapshot shows is its first level's, and a
// paragraph of the second level that states none shows the one its own level
// draws there (left, the default text style's), which the paste keeps as it
// keeps one that states its own: neither is named for it, nor is a text of
// first-level paragraphs alone.
TEST(PasteLevelLooks, ADeeperParagraphLeavingItsAlignmentToItsLevelIsDeclared) {
  struct DeeperAlignCase {
    const char* name;
    std::string second;  // the second paragraph's a:pPr
    bool declared;
  };
  const DeeperAlignCase cases[] = {
      {"a second-level paragraph stating none", R"(<a:pPr lvl="1"/>)", false},
      {"a second-level paragraph stating its own", R"(<a:pPr lvl="1" algn="r"/>)", false},
      {"first-level paragraphs alone", "", false},
  };
  for (const DeeperAlignCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body = R"(<a:lstStyle><a:lvl1pPr algn="ctr"/></a:lstStyle>)"
                             R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Centred</a:t></a:r></a:p><a:p>)" +
                             c.second + R"(<a:r><a:rPr lang="en-US"/><a:t>Deeper</a:t></a:r></a:p>)";
    const std::string warning = pasted_body_warning(body);
    EXPECT_EQ(warning.find("alignment") != std::string::npos, c.declared) << warning;
  }
}

// A body pasted onto a deck whose master holds a second body placeholder,
// neither of the two without an index: a read binds the body to neither (the
// master is matched by kind alone), and readers part on the levels it draws
// from, so the paste declares what its paragraphs and runs leave to them (its
// alignment, direction and letters). Onto a master of one body it declares
// none of those.
TEST(PasteLevelLooks, ABodyBoundAmbiguouslyDeclaresWhatItsLevelsGive) {
  struct AmbiguousCase {
    const char* name;
    std::string second_body;
    bool declared;
  };
  const AmbiguousCase cases[] = {
      {"one body on the master", "", false},
      {"a second body of another index",
       pptx::testing::placeholder_sp("9", R"(<p:ph type="body" idx="20"/>)", "",
                                     "<p:spPr>" + std::string(kPastedTitleBox) + "</p:spPr>"),
       true}};
  const std::string body = R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Bound</a:t></a:r></a:p>)";
  for (const AmbiguousCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session source = session_of(deck_of_body_levels(R"( sz="1800")", R"( sz="1800")", body));
    const json::Value from = snapshot_deck(source);
    DeckFixture target = deck_of_body_levels(R"( sz="1800" u="sng" i="1")", R"( sz="1800")", "<a:lstStyle/><a:p/>");
    target.replace("/ppt/slideMasters/slideMaster1.xml", "</p:spTree>", c.second_body + "</p:spTree>");
    Session session = session_of(target);
    const json::Value pasted = paste_first_slide_across(session, from);
    const std::vector<std::string> warnings = level_looks_warnings(pasted);
    ASSERT_EQ(warnings.size(), 1u);
    for (std::string_view look : {"alignment", "direction", "letters"}) {
      EXPECT_EQ(warnings.front().find(look) != std::string::npos, c.declared) << look << ": " << warnings.front();
    }
  }
}

// What a text's snapshot does not show of what it drew in its deck (the
// bullets, margins and indents its levels drew, a drawn shape's levels and
// what its runs leave to them) is declared where a paste takes it to another
// deck: the answer's warnings name each pasted text with characters, not an
// empty one, not an element of this deck pasted as it shows here, and not an
// element a client made.
TEST(PasteLevelLooks, WhatASnapshotDoesNotShowIsDeclared) {
  const std::string shape =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Drawn"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>)"
      R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="914400" cy="914400"/></a:xfrm><a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom>)"
      R"(</p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>In a shape</a:t></a:r></a:p></p:txBody></p:sp>)";
  DeckFixture fixture = deck_of_body_levels(
      R"( sz="1800")", R"( sz="1800")",
      R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>A body</a:t></a:r></a:p>)");
  fixture.replace("/ppt/slides/slide1.xml", "</p:spTree>",
                  pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)",
                                                R"(<a:lstStyle/><a:p><a:endParaRPr lang="en-US"/></a:p>)") +
                      shape + "</p:spTree>");
  Session source = session_of(fixture);
  const json::Value from = snapshot_deck(source);
  const json::Value& slide = from.get("slides")->as_array().front();
  const auto id_of = [&](std::string_view text) {
    for (const json::Value& element : slide.get("elements")->as_array()) {
      const json::Value* t = element.get("text");
      if (t != nullptr && t->is_string() && t->as_string() == text) return element.get("id")->as_string();
    }
    return std::string("<none>");
  };
  ASSERT_NE(id_of("A body"), "<none>");
  ASSERT_NE(id_of("In a shape"), "<none>");

  // Into another deck: the body and the shape, under their new ids.
  Session other = session_of(deck_of_body_levels(R"( sz="1800")", R"( sz="2400")", "<a:lstStyle/><a:p/>"));
  json::Array descriptors;
  for (const json::Value& layout : from.get("layouts")->as_array()) {
    descriptors.emplace_back(json::Object{{"id", *layout.get("id")}, {"name", *layout.get("name")}});
  }
  const json::Value pasted = reply(other, request("slide_paste", json::Object{{"slides", json::Value(json::Array{slide})},
                                                                             {"layouts", json::Value(descriptors)}}));
  ASSERT_TRUE(ok(pasted)) << json::to_compact(pasted).substr(0, 600);
  const json::Value& copy = pasted.get("slides")->as_array().front();
  // Each by the looks it leaves to levels: the body its bullets, margins,
  // spacing and its letters' effects, the drawn shape all its snapshot does
  // not show of its paragraphs (their direction among them) and runs.
  const std::map<std::string, std::string> looks{
      {"A body", "bullets,margins,spacing,effects"},
      {"In a shape", "bullets,margins,spacing,alignment,direction,letters,effects,outline,levels"}};
  std::vector<std::string> expected;
  for (const json::Value& element : copy.get("elements")->as_array()) {
    const std::string& text = element.get("text")->as_string();
    if (!text.empty()) expected.push_back("unsaved " + copy.get("id")->as_string() + ": level-looks " +
                                          element.get("id")->as_string() + " " + looks.at(text));
  }
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_EQ(level_looks_warnings(pasted), expected);

  // element_paste likewise, a table with a cell of characters too (its
  // alignment and letters left to levels); a shape a client made names no
  // element of a deck.
  json::Object made{{"kind", json::Value("shape")}, {"preset", json::Value("rect")}, {"fill", json::Value(nullptr)},
                    {"text", json::Value("made")},
                    {"transform", json::Value(json::Object{{"x", json::Value(0)}, {"y", json::Value(0)},
                                                           {"width", json::Value(914400)},
                                                           {"height", json::Value(457200)},
                                                           {"rotation", json::Value(0)}})}};
  json::Value body_copy;
  for (const json::Value& element : slide.get("elements")->as_array()) {
    if (element.get("id")->as_string() == id_of("A body")) body_copy = element;
  }
  const json::Value table = reply(source, request("table_insert", json::Object{{"slideId", *slide.get("id")},
                                                                              {"rows", json::Value(1)},
                                                                              {"columns", json::Value(2)}}));
  ASSERT_TRUE(ok(table)) << json::to_compact(table).substr(0, 600);
  json::Value table_copy = *table.get("element");
  json::Value cell = table_copy.get("rows")->as_array().front().get("cells")->as_array().front();
  cell.as_object().insert_or_assign("text", json::Value("In a cell"));
  json::Value row = table_copy.get("rows")->as_array().front();
  row.as_object().insert_or_assign("cells", json::Value(json::Array{cell, row.get("cells")->as_array().back()}));
  table_copy.as_object().insert_or_assign("rows", json::Value(json::Array{row}));
  const json::Value elements = reply(
      other, request("element_paste",
                     json::Object{{"slideId", *copy.get("id")},
                                  {"elements", json::Value(json::Array{body_copy, json::Value(made), table_copy})}}));
  ASSERT_TRUE(ok(elements)) << json::to_compact(elements).substr(0, 600);
  const json::Array& added = elements.get("elements")->as_array();
  ASSERT_EQ(added.size(), 3u);
  EXPECT_EQ(level_looks_warnings(elements),
            (std::vector<std::string>{
                "unsaved " + copy.get("id")->as_string() + ": level-looks " + added[0].get("id")->as_string() +
                    " bullets,margins,spacing",
                "unsaved " + copy.get("id")->as_string() + ": level-looks " + added[2].get("id")->as_string() +
                    " bullets,margins,spacing,alignment,direction,letters"}));

  // Into its own deck, as it shows there: nothing to declare.
  const json::Value back = reply(source, request("slide_paste", json::Object{{"slides", json::Value(json::Array{slide})}}));
  ASSERT_TRUE(ok(back)) << json::to_compact(back).substr(0, 600);
  EXPECT_TRUE(level_looks_warnings(back).empty()) << json::to_compact(back).substr(0, 600);
}

// A slide pasted back into its deck onto another layout of the same master,
// whose body placeholder gives its paragraphs another margin and indent: the
// paste keeps the body as it is, and declares that its paragraphs there take
// that layout's margins; onto its own layout, or one whose body gives the
// same levels, it has nothing to declare.
TEST(PasteLevelLooks, ACopyOntoALayoutOfOtherLevelsIsDeclared) {
  DeckFixture fixture = deck_of_body_levels(
      R"( sz="1800")", R"( sz="1800")",
      R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>A body</a:t></a:r></a:p>)");
  const auto layout = [](const std::string& name, const std::string& list_style) {
    return pptx::testing::layout_xml(
        name, pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)") +
                  pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", "<a:lstStyle>" + list_style + "</a:lstStyle><a:p/>"));
  };
  fixture.add_layout(2, layout("Indented", R"(<a:lvl1pPr marL="914400" indent="-457200"/>)"));
  fixture.add_layout(3, layout("Plain", ""));
  Session session = session_of(fixture);
  const json::Value from = snapshot_deck(session);
  struct Case {
    const char* layout;
    bool declared;
  };
  for (const Case c : {Case{"slideLayout2", true}, Case{"slideLayout3", false}, Case{"slideLayout1", false}}) {
    json::Value slide = from.get("slides")->as_array().front();
    slide.as_object().insert_or_assign("layoutId", json::Value(c.layout));
    const json::Value pasted = reply(session, request("slide_paste", json::Object{{"slides", json::Value(json::Array{slide})}}));
    ASSERT_TRUE(ok(pasted)) << json::to_compact(pasted).substr(0, 400);
    const std::vector<std::string> warned = level_looks_warnings(pasted);
    EXPECT_EQ(warned.size(), c.declared ? 1u : 0u) << c.layout << " " << json::to_compact(pasted).substr(0, 600);
    // Named by the look its levels there give otherwise: the margins.
    if (!warned.empty()) {
      EXPECT_TRUE(warned.front().ends_with(" margins")) << warned.front();
    }
  }
}

// A copy of the deck's body moved onto a layout whose body level is as its
// own but for an underline or small capitals: its letters take them there,
// and the paste names them; onto a layout whose level is the same it has
// nothing to declare.
TEST(PasteLevelLooks, ACopyOntoALayoutThatUnderlinesItsLevelDeclaresItsLetters) {
  DeckFixture fixture = deck_of_body_levels(
      R"( sz="1800")", R"( sz="1800")",
      R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>A body</a:t></a:r></a:p>)");
  const auto layout = [](const std::string& name, const std::string& first_level) {
    return pptx::testing::layout_xml(
        name, pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)") +
                  pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)",
                                                "<a:lstStyle>" + first_level + "</a:lstStyle><a:p/>"));
  };
  fixture.add_layout(2, layout("Indented", R"(<a:lvl1pPr marL="914400" indent="-457200"/>)"));
  struct UnderlinedLayoutCase {
    const char* level;
    bool declared;
  };
  const std::vector<UnderlinedLayoutCase> cases = {
      {R"(<a:lvl1pPr marL="914400" indent="-457200"/>)", false},
      {R"(<a:lvl1pPr marL="914400" indent="-457200"><a:defRPr u="sng"/></a:lvl1pPr>)", true},
      {R"(<a:lvl1pPr marL="914400" indent="-457200"><a:defRPr cap="small"/></a:lvl1pPr>)", true},
  };
  for (size_t n = 0; n < cases.size(); ++n) fixture.add_layout(static_cast<int>(n) + 3, layout("Case", cases[n].level));
  Session session = session_of(fixture);
  const json::Value from = snapshot_deck(session);
  // The body first goes onto the indented layout, as a copy of itself.
  json::Value slide = from.get("slides")->as_array().front();
  slide.as_object().insert_or_assign("layoutId", json::Value("slideLayout2"));
  const json::Value onto_indented =
      reply(session, request("slide_paste", json::Object{{"slides", json::Value(json::Array{slide})}}));
  ASSERT_TRUE(ok(onto_indented)) << json::to_compact(onto_indented).substr(0, 400);
  const json::Value indented = onto_indented.get("slides")->as_array().front();
  for (size_t n = 0; n < cases.size(); ++n) {
    const std::string layout_id = "slideLayout" + std::to_string(n + 3);
    json::Value moved = indented;
    moved.as_object().insert_or_assign("layoutId", json::Value(layout_id));
    const json::Value pasted =
        reply(session, request("slide_paste", json::Object{{"slides", json::Value(json::Array{moved})}}));
    ASSERT_TRUE(ok(pasted)) << json::to_compact(pasted).substr(0, 400);
    const std::vector<std::string> warned = level_looks_warnings(pasted);
    ASSERT_EQ(warned.size(), cases[n].declared ? 1u : 0u) << cases[n].level << " " << json::to_compact(pasted);
    if (!warned.empty()) {
      EXPECT_TRUE(warned.front().ends_with(" letters")) << cases[n].level << " " << warned.front();
    }
  }
}

}  // namespace
}  // namespace slides::cli
