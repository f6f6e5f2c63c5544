// Slides and notes slides that get parts of their own, and notes slides whose
// text is edited in place.
#include <gtest/gtest.h>

#include "base/format.h"
#include "opc/relationships.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/write/notes_masters.h"
#include "slide_save_support.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::save_with;

// Spelled in the exact order the writer uses, because the root element test compares text and not
// parsed XML. It has no leading space, so the caller puts one after the element name.
const std::string kRootNs =
    R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main")";
// The opening of a new slide's shape tree, again compared as text: the tree itself takes id 1 and
// an all-zero frame, and the slide's own shapes follow it.
const std::string kNewTreeHead =
    R"(<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr><a:xfrm><a:off x="0" y="0"/>)"
    R"(<a:ext cx="0" cy="0"/><a:chOff x="0" y="0"/><a:chExt cx="0" cy="0"/></a:xfrm></p:grpSpPr>)";
// Ends without a slash, so cutting off its length leaves suffixes such as "/slide" or
// "/notesMaster", the form the expected pairs are written in.
const std::string kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The relationships from a part of the saved package as (type suffix, target) pairs.
std::vector<std::pair<std::string, std::string>> relationships_of(const testing::Saved& saved, const std::string& part) {
  // The pairs keep the order of the relationships in the part, and the callers compare whole
  // vectors, so both an extra relationship and a changed order fail a test.
  std::vector<std::pair<std::string, std::string>> out;
  auto list = opc::read_relationships(saved.package, part);
  // EXPECT and not ASSERT, since ASSERT needs a function that returns void. The failure is
  // recorded here and the next line leaves with an empty list before it is dereferenced.
  EXPECT_TRUE(list.ok()) << part;
  if (!list.ok()) return out;
  // The type is cut by length alone, so this helper is meant for parts whose relationship types
  // all start with kRelNs.
  for (const opc::Relationship& r : *list) out.emplace_back(r.type.substr(kRelNs.size()), r.target);
  return out;
}

// Builds a slide that is not yet in the deck and has no part. It borrows the first layout's id, so
// the deck needs at least one layout: at(0) throws otherwise. The ampersand in the text makes the
// writer's escaping visible, and the 4 that ends the element id is the shape id the root element
// test expects.
model::Slide new_slide(const model::Deck& deck, std::string notes) {
  model::Slide slide;
  slide.id = "slide9";
  slide.layoutId = deck.layouts.at(0).id;
  slide.notes = std::move(notes);
  model::TextElement box;
  box.id = "slide9-4";
  box.text = "Hi & bye";
  box.transform = {12700, 25400, 914400, 457200, 0.0};
  // This is the one element of the slide, so the tests reach it as elements[0] and turn it into a
  // placeholder before they push the slide, which copies it into the deck.
  slide.elements.push_back(box);
  return slide;
}

// A placeholder of a new slide takes its layout's ph type; its idx is the
// layout's where they share it, and stays its own where no layout
// placeholder has it (a layout whose body was removed and inserted anew).
TEST(NewSlides, APlaceholderKeepsItsOwnIdxWhereTheLayoutHasNone) {
  struct Case {
    uint32_t idx;
    std::string ph;
  };
  // The layout below has a body placeholder with idx 1 only. Idx 1 is therefore shared with it,
  // while idx 10 matches nothing and must still be written as 10.
  const Case cases[] = {{1, R"(<p:ph type="body" idx="1"/>)"}, {10, R"(<p:ph type="body" idx="10"/>)"}};
  for (const Case& c : cases) {
    DeckFixture fixture;
    // Replaces the fixture's layout, so that exactly one placeholder decides whether an idx
    // matches.
    fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = testing::layout_xml(
        "Title Slide", testing::placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "<a:lstStyle/><a:p/>"));
    const testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
      model::Slide slide = new_slide(deck, "");
      auto& body = std::get<model::TextElement>(slide.elements[0]);
      body.placeholder = model::PlaceholderKind::Body;
      body.placeholderIdx = c.idx;
      deck.slides.push_back(slide);
    });
    // The fixture already holds slide1.xml, so the added slide becomes slide2.xml. Its model id,
    // slide9, plays no part in the name.
    const std::string part = saved.part("/ppt/slides/slide2.xml");
    EXPECT_NE(part.find(c.ph), std::string::npos) << c.idx << "\n" << part;
    // The markup check alone would not show that the idx survives a read, so the saved bytes are
    // read again. The ASSERTs that follow guard the indexing and the pointer.
    const model::Deck back = testing::read_deck_of(saved.outcome.bytes);
    ASSERT_EQ(back.slides.size(), 2u);
    ASSERT_FALSE(back.slides[1].elements.empty());
    const auto* read = std::get_if<model::TextElement>(&back.slides[1].elements[0]);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->placeholderIdx, c.idx);
  }
}

// A placeholder that no placeholder of its layout binds states its text
// size: a package read would give it the master's instead.
TEST(NewSlides, APlaceholderBoundToNothingStatesItsSize) {
  for (const double size : {20.0, 32.0}) {
    const testing::Saved saved = save_with(DeckFixture(), [&](model::Deck& deck) {
      model::Slide slide = new_slide(deck, "");
      auto& body = std::get<model::TextElement>(slide.elements[0]);
      body.placeholder = model::PlaceholderKind::Body;
      // An idx that the fixture's layout does not bind, so there is no size to inherit from the
      // layout.
      body.placeholderIdx = 10;
      body.style.fontSize = size;
      deck.slides.push_back(slide);
    });
    const std::string part = saved.part("/ppt/slides/slide2.xml");
    // The sz attribute counts hundredths of a point: 20.0 is written as 2000 and 32.0 as 3200. Two
    // sizes are tried so that one of them matching an inherited size by chance cannot hide a
    // missing attribute.
    EXPECT_NE(part.find(fill(R"(sz="{}")", static_cast<int>(size * 100))), std::string::npos) << size << "\n" << part;
    const model::Deck back = testing::read_deck_of(saved.outcome.bytes);
    ASSERT_EQ(back.slides.size(), 2u);
    ASSERT_FALSE(back.slides[1].elements.empty());
    const auto* read = std::get_if<model::TextElement>(&back.slides[1].elements[0]);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->style.fontSize, size);
  }
}

// A placeholder of a new slide (a copied one) states bold and italic, on or
// off, only where its layout would show another setting or none: its text
// reads back as it showed, and a setting it inherits stays inherited.
TEST(NewSlides, APlaceholderStatesTheSwitchesItDoesNotInherit) {
  // The optionals have three states: on, off and not set. states_bold says whether a b attribute
  // must appear in the slide; italic has no such flag and is checked only by reading back.
  struct Case {
    const char* name;
    const char* layout_levels;
    std::optional<bool> bold, italic;
    bool states_bold;
  };
  const char* plain = "<a:lstStyle/><a:p/>";
  // Sets bold at the first level, the one that the single paragraph of the new slide inherits
  // from.
  const char* bold = R"(<a:lstStyle><a:lvl1pPr><a:defRPr b="1"/></a:lvl1pPr></a:lstStyle><a:p/>)";
  // Off over a plain layout must be stated, or it would read back as not set. Off over a bold
  // layout must be stated, or it would read back as on. On over a bold layout is left out and
  // still reads back as on, through the layout.
  const Case cases[] = {
      {"off over a layout that sets nothing", plain, false, false, true},
      {"off over a bold layout", bold, false, std::nullopt, true},
      {"on as the layout has it", bold, true, std::nullopt, false},
      {"nothing over a layout that sets nothing", plain, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    // Names the case in each failure of this pass, so the checks below need not repeat it.
    SCOPED_TRACE(c.name);
    DeckFixture fixture;
    fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
        testing::layout_xml("Title Slide", testing::placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", c.layout_levels));
    const testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
      model::Slide slide = new_slide(deck, "");
      auto& body = std::get<model::TextElement>(slide.elements[0]);
      body.placeholder = model::PlaceholderKind::Body;
      body.placeholderIdx = 1;
      body.style.bold = c.bold;
      body.style.italic = c.italic;
      deck.slides.push_back(slide);
    });
    const std::string part = saved.part("/ppt/slides/slide2.xml");
    // The leading space makes this match an attribute called exactly b and not one whose name
    // merely ends in b. Comparing with the flag checks presence and absence in one line.
    EXPECT_EQ(part.find(R"( b=")") != std::string::npos, c.states_bold) << part;
    const model::Deck back = testing::read_deck_of(saved.outcome.bytes);
    ASSERT_EQ(back.slides.size(), 2u);
    ASSERT_FALSE(back.slides[1].elements.empty());
    const auto* read = std::get_if<model::TextElement>(&back.slides[1].elements[0]);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->style.bold, c.bold);
    EXPECT_EQ(read->style.italic, c.italic);
  }
}

// Checks one new slide through each place that must know of it: its own markup, its relationships,
// those of the presentation, the content types and finally a fresh read.
TEST(NewSlides, TheRootTextRelationshipsAndContentType) {
  const testing::Saved saved = save_with(DeckFixture(), [](model::Deck& deck) { deck.slides.push_back(new_slide(deck, "")); });
  const std::string part = saved.part("/ppt/slides/slide2.xml");
  const std::string head = std::string(markup::kXmlDeclaration) + "<p:sld " + kRootNs + "><p:cSld><p:spTree>" + kNewTreeHead;
  const std::string tail = "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>";
  // Stops the test when the part is too short. The sizes are unsigned, so the subtractions below
  // would otherwise wrap around.
  ASSERT_GT(part.size(), head.size() + tail.size()) << part;
  EXPECT_EQ(part.substr(0, head.size()), head);
  EXPECT_EQ(part.substr(part.size() - tail.size()), tail);
  // What lies between the fixed head and tail is the new slide's one shape.
  const std::string shape = part.substr(head.size(), part.size() - head.size() - tail.size());
  // rfind with position 0 can match only at the very start, so this is a starts-with test. The id
  // 4 agrees with the element id slide9-4.
  EXPECT_EQ(shape.rfind(R"(<p:sp><p:nvSpPr><p:cNvPr id="4" )", 0), 0u) << shape;
  EXPECT_NE(shape.find("<a:t>Hi &amp; bye</a:t>"), std::string::npos) << shape;

  // The layout only; no notes slide for empty notes.
  EXPECT_EQ(relationships_of(saved, "/ppt/slides/slide2.xml"),
            (std::vector<std::pair<std::string, std::string>>{{"/slideLayout", "/ppt/slideLayouts/slideLayout1.xml"}}));
  const auto presentation = relationships_of(saved, "/ppt/presentation.xml");
  ASSERT_FALSE(presentation.empty());
  // The new relationship is expected last, after those the presentation already had. The ASSERT
  // above is needed because back() on an empty vector is undefined.
  EXPECT_EQ(presentation.back(), (std::pair<std::string, std::string>{"/slide", "/ppt/slides/slide2.xml"}));
  EXPECT_NE(saved.part("/[Content_Types].xml")
                .find(R"(<Override PartName="/ppt/slides/slide2.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/>)"),
            std::string::npos);
  EXPECT_TRUE(saved.outcome.unsaved.empty());

  const model::Deck back = testing::read_deck_of(saved.outcome.bytes);
  ASSERT_EQ(back.slides.size(), 2u);
  EXPECT_EQ(std::get<model::TextElement>(back.slides[1].elements.at(0)).text, "Hi & bye");
}

// A layout id that matches nothing does not stop the save: the slide is written without a layout
// relationship and the one note names the slide by its model id along with the missing layout id.
TEST(NewSlides, AnUnknownLayoutIsNotedAndLeftOut) {
  const testing::Saved saved = save_with(DeckFixture(), [](model::Deck& deck) {
    deck.slides.push_back(new_slide(deck, ""));
    deck.slides.back().layoutId = "nowhere";
  });
  EXPECT_TRUE(relationships_of(saved, "/ppt/slides/slide2.xml").empty());
  EXPECT_EQ(saved.outcome.unsaved, (std::vector<LoadNote>{{"slide9", "layout", "nowhere"}}));
}

// Covers both ways to a new notes slide in one save: an existing slide that had no notes, and a
// slide that is itself new. The angle brackets and the line break test escaping and paragraphs.
TEST(NotesSlides, NewNotesGetANotesSlideAndTheFirstOneANotesMaster) {
  const testing::Saved saved = save_with(DeckFixture(), [](model::Deck& deck) {
    deck.slides.at(0).notes = "Say <this>\nthen that";
    deck.slides.push_back(new_slide(deck, "More"));
  });
  // The expected text comes from the markup writer itself, so this checks which text and box the
  // save hands over, not the markup. The read at the end of the test checks that the notes can be
  // found again.
  EXPECT_EQ(saved.part("/ppt/notesSlides/notesSlide1.xml"), markup::write_new_notes_slide_root("Say <this>\nthen that"));
  EXPECT_EQ(saved.part("/ppt/notesSlides/notesSlide2.xml"), markup::write_new_notes_slide_root("More"));
  EXPECT_NE(saved.part("/ppt/notesMasters/notesMaster1.xml"), "<missing>");
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // Both notes slides must point at the same notesMaster1.xml: the master is made for the first
  // one and reused for the second. Each also leads back to its own slide.
  EXPECT_EQ(relationships_of(saved, "/ppt/notesSlides/notesSlide1.xml"),
            (Pairs{{"/notesMaster", "/ppt/notesMasters/notesMaster1.xml"}, {"/slide", "/ppt/slides/slide1.xml"}}));
  EXPECT_EQ(relationships_of(saved, "/ppt/notesSlides/notesSlide2.xml"),
            (Pairs{{"/notesMaster", "/ppt/notesMasters/notesMaster1.xml"}, {"/slide", "/ppt/slides/slide2.xml"}}));
  EXPECT_EQ(relationships_of(saved, testing::kSlidePart),
            (Pairs{{"/slideLayout", "/ppt/slideLayouts/slideLayout1.xml"}, {"/notesSlide", "/ppt/notesSlides/notesSlide1.xml"}}));
  const model::Deck back = testing::read_deck_of(saved.outcome.bytes);
  EXPECT_EQ(back.slides.at(0).notes, "Say <this>\nthen that");
  EXPECT_EQ(back.slides.at(1).notes, "More");
}

// A notes master whose body placeholder gives no position (or that has none)
// leaves a new notes slide's body nothing to inherit: it gets the default
// notes page's body box of its own.
TEST(NotesSlides, ABodyWithNothingToInheritGetsTheDefaultBox) {
  // The expected box is taken from the default placeholders and not spelled out, so the test
  // follows a change of the defaults.
  std::optional<model::Transform> box;
  for (const model::NotesPlaceholder& p : default_notes_placeholders(MasterKind::Notes, 6858000, 9144000)) {
    if (p.kind == model::NotesPlaceholderKind::Body) box = p.transform;
  }
  // Without this an empty box would turn the last two cases into "no box written", and they would
  // no longer test anything.
  ASSERT_TRUE(box);
  // An empty written means that the new body states no position and inherits the master's.
  struct Case {
    std::string name;
    std::string tree;
    std::optional<model::Transform> written;
  };
  // The third master does have a positioned shape, but it is the slide image. Only a body
  // placeholder's position counts for the body.
  const Case cases[] = {
      {"a body with a position", testing::notes_shape(5, "body", testing::xfrm(1, 2, 3, 4)), std::nullopt},
      {"a body without one", testing::notes_shape(5, "body", ""), box},
      {"no body", testing::notes_shape(4, "sldImg", testing::xfrm(1, 2, 3, 4)), box},
  };
  for (const Case& c : cases) {
    DeckFixture fixture;
    testing::add_notes_master(
        fixture, "<p:notesMaster" + testing::kNs +
                     "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                     "<p:grpSpPr/>" + c.tree + "</p:spTree></p:cSld>" + testing::kClrMap + "</p:notesMaster>");
    const testing::Saved saved = save_with(fixture, [](model::Deck& deck) { deck.slides.at(0).notes = "Say this"; });
    EXPECT_EQ(saved.part("/ppt/notesSlides/notesSlide1.xml"), markup::write_new_notes_slide_root("Say this", c.written))
        << c.name;
    EXPECT_EQ(testing::read_deck_of(saved.outcome.bytes).slides.at(0).notes, "Say this") << c.name;
  }
  // The loop has the same writer on both sides of its comparison, so a writer that ignored the box
  // would pass there. This shows that a given box does reach the markup.
  EXPECT_NE(markup::write_new_notes_slide_root("x", box).find(R"(<p:spPr><a:xfrm><a:off x=")"), std::string::npos);
}

// Slide 1 with a notes slide whose body placeholder has its own frame and list style.
DeckFixture with_notes(std::string_view tree) {
  // Four pieces make the notes slide part of the package: the part, its relationship back to the
  // slide, the slide's relationship to it and its content type. The XML comment after the tree is
  // a marker for content that an edit must leave alone.
  DeckFixture fixture;
  fixture.parts["/ppt/notesSlides/notesSlide1.xml"] =
      "<p:notes" + testing::kNs + "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
      "</p:nvGrpSpPr><p:grpSpPr/>" + std::string(tree) + "</p:spTree></p:cSld><!-- kept --></p:notes>";
  fixture.parts["/ppt/notesSlides/_rels/notesSlide1.xml.rels"] = testing::rels({{"rId1", "slide", "../slides/slide1.xml"}});
  fixture.add_rels(testing::kSlideRels, {{"rId2", "notesSlide", "../notesSlides/notesSlide1.xml"}});
  // Swaps the closing tag for the new Override plus the same closing tag, which makes the entry
  // the last child.
  fixture.replace("/[Content_Types].xml", "</Types>",
                  R"(<Override PartName="/ppt/notesSlides/notesSlide1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml"/></Types>)");
  return fixture;
}

// Everything in the text body that comes before the paragraphs. The edit test uses its length to
// find where the first paragraph starts.
const std::string kFrame = R"(<a:bodyPr wrap="square" lIns="91440"><a:normAutofit/></a:bodyPr><a:lstStyle><a:lvl1pPr marL="0"/></a:lstStyle>)";
// Built from kFrame, which must stay defined above it: strings like these are initialised in the
// order they appear in the file.
const std::string kNotesBody =
    R"(<p:sp><p:nvSpPr><p:cNvPr id="3" name="Notes"/><p:cNvSpPr/><p:nvPr><p:ph type="body" idx="1"/></p:nvPr></p:nvSpPr><p:spPr/>)"
    "<p:txBody>" + kFrame + R"(<a:p><a:r><a:rPr lang="de-DE" dirty="0"/><a:t>alt</a:t></a:r></a:p></p:txBody></p:sp>)";

TEST(NotesSlides, AnEditChangesOnlyTheParagraphsOfTheBodyPlaceholder) {
  const DeckFixture fixture = with_notes(kNotesBody);
  const std::string before = fixture.parts.at("/ppt/notesSlides/notesSlide1.xml");
  const testing::Saved saved = save_with(fixture, [](model::Deck& deck) { deck.slides.at(0).notes = "neu\nzwei"; });
  const std::string after = saved.part("/ppt/notesSlides/notesSlide1.xml");
  // Offset of the first paragraph: past the opening txBody tag and past kFrame. All before it must
  // be the same byte for byte after the edit.
  const size_t body = before.find("<p:txBody>") + std::string("<p:txBody>").size() + kFrame.size();
  const std::string end = "</p:txBody>";
  EXPECT_EQ(after.substr(0, body), before.substr(0, body));
  // The closing tag is searched for in each text separately, since the new paragraphs move it.
  // From there to the end nothing may differ, the kept comment included.
  EXPECT_EQ(after.substr(after.find(end)), before.substr(before.find(end)));
  EXPECT_EQ(after.find("alt"), std::string::npos) << after;
  // An edit in place touches the notes part alone; the slide, the relationships and the content
  // types are not rewritten.
  EXPECT_EQ(saved.outcome.touched, (std::vector<std::string>{"/ppt/notesSlides/notesSlide1.xml"}));
  EXPECT_EQ(testing::read_deck_of(saved.outcome.bytes).slides.at(0).notes, "neu\nzwei");

  // Emptied: the text goes, the notes slide and its relationships stay.
  const testing::Saved emptied = save_with(fixture, [](model::Deck& deck) { deck.slides.at(0).notes.clear(); });
  EXPECT_EQ(emptied.part("/ppt/notesSlides/_rels/notesSlide1.xml.rels"), fixture.parts.at("/ppt/notesSlides/_rels/notesSlide1.xml.rels"));
  EXPECT_EQ(emptied.part("/ppt/notesSlides/notesSlide1.xml").find("alt"), std::string::npos);
  EXPECT_EQ(testing::read_deck_of(emptied.outcome.bytes).slides.at(0).notes, "");
}

// Three slides whose parts all relate one notes slide, its notes "alt".
DeckFixture sharing_notes() {
  DeckFixture fixture = testing::three_slides();
  fixture.parts["/ppt/notesSlides/notesSlide1.xml"] =
      "<p:notes" + testing::kNs + "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
      "</p:nvGrpSpPr><p:grpSpPr/>" + kNotesBody + "</p:spTree></p:cSld><!-- kept --></p:notes>";
  // Only slides 1 and 3 are linked here. The second slide's link to the same notes slide comes
  // with three_slides().
  fixture.add_rels(testing::kSlideRels, {{"rId2", "notesSlide", "../notesSlides/notesSlide1.xml"}});
  fixture.add_rels("/ppt/slides/_rels/slide3.xml.rels", {{"rId2", "notesSlide", "../notesSlides/notesSlide1.xml"}});
  return fixture;
}

// A notes slide that several slides relate stays theirs: a slide whose notes
// change (or are cleared) gets a copy of its own with its new text, and the
// others keep the part as it was; notes that do not change stay shared, and
// when every slide changes its notes the last one keeps the part.
TEST(NotesSlides, ANotesSlideSharedBySlidesStaysTheirsWhenOneChanges) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  const DeckFixture fixture = sharing_notes();
  const std::string shared = "/ppt/notesSlides/notesSlide1.xml";
  // Copies take the next free numbers in slide order: the first slide that needs one gets
  // notesSlide2, the next one notesSlide3.
  const std::string copy = "/ppt/notesSlides/notesSlide2.xml";
  const std::string copy2 = "/ppt/notesSlides/notesSlide3.xml";
  struct Case {
    std::string name;
    std::vector<std::string> notes;  // what the slides' notes become
    std::vector<std::string> slide_notes_parts;
  };
  // In the last case slides 1 and 2 leave with copies, which makes slide 3 the only one still on
  // the shared part, so it is edited in place. Clearing counts as a change: emptying the shared
  // part would take the notes from the other two.
  const std::vector<Case> cases = {
      {"the second changed", {"alt", "neu", "alt"}, {shared, copy, shared}},
      {"the second cleared", {"alt", "", "alt"}, {shared, copy, shared}},
      {"none changed", {"alt", "alt", "alt"}, {shared, shared, shared}},
      {"all changed", {"eins", "zwei", "drei"}, {copy, copy2, shared}},
  };
  const std::vector<std::string> slide_parts = {testing::kSlidePart, "/ppt/slides/slide2.xml", "/ppt/slides/slide3.xml"};
  for (const Case& c : cases) {
    const testing::Saved saved = save_with(fixture, [&c](model::Deck& deck) {
      for (size_t i = 0; i < 3; ++i) deck.slides.at(i).notes = c.notes[i];
      // An unrelated change to the second slide, so that the "none changed" case also has
      // something to save and shows that such a change does not split the notes.
      deck.slides.at(1).hidden = true;
    });
    EXPECT_TRUE(saved.outcome.unsaved.empty()) << c.name;
    const model::Deck back = testing::read_deck_of(saved.outcome.bytes);
    ASSERT_EQ(back.slides.size(), 3u) << c.name;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(back.slides[i].notes, c.notes[i]) << c.name << " " << i;
      auto target = opc::relationship_target_by_type(saved.package, slide_parts[i], "/notesSlide");
      ASSERT_TRUE(target.ok()) << c.name;
      // A slide without a notes relationship yields "none", which fails as a plain mismatch and
      // names the case.
      EXPECT_EQ(target->value_or("none"), c.slide_notes_parts[i]) << c.name << " " << i;
    }
    // The slides that keep the shared part keep its text as it was.
    if (c.slide_notes_parts[0] == shared) {
      EXPECT_EQ(saved.part(shared), fixture.parts.at(shared)) << c.name;
      // Where the first slide stays on the shared part at most one slide has changed, so a second
      // copy must not exist.
      EXPECT_EQ(saved.part(copy2), "<missing>") << c.name;
    }
    if (c.name == "none changed") {
      EXPECT_EQ(saved.part(copy), "<missing>");
    }
    // A copy keeps what the part held besides the text, and leads back to its own slide.
    for (size_t i = 0; i < 3; ++i) {
      if (c.slide_notes_parts[i] == shared) continue;
      const std::string written = saved.part(c.slide_notes_parts[i]);
      EXPECT_NE(written.find("<!-- kept -->"), std::string::npos) << c.name;
      // The copy's only relationship has to name the slide that now owns it. Had it been taken
      // over unchanged, it could still lead to another slide.
      EXPECT_EQ(relationships_of(saved, c.slide_notes_parts[i]), (Pairs{{"/slide", slide_parts[i]}})) << c.name;
    }
  }
}

// The notes slide exists but its tree holds no shapes, so the new text has nowhere to go. The part
// stays byte for byte as it was and the loss is reported.
TEST(NotesSlides, WithoutABodyPlaceholderTheNotesAreNoted) {
  const DeckFixture fixture = with_notes("");
  const testing::Saved saved = save_with(fixture, [](model::Deck& deck) { deck.slides.at(0).notes = "lost"; });
  EXPECT_EQ(saved.part("/ppt/notesSlides/notesSlide1.xml"), fixture.parts.at("/ppt/notesSlides/notesSlide1.xml"));
  EXPECT_EQ(saved.outcome.unsaved, (std::vector<LoadNote>{{"slide1", "notes-body-missing", ""}}));
}

TEST(NotesSlides, ASlideWithoutNotesGetsNoNotesSlide) {
  const testing::Saved saved = save_with(DeckFixture(), [](model::Deck& deck) {
    // Changes something other than the notes, so that the slide is saved. The touched list then
    // shows that only the slide part was written.
    deck.slides.at(0).hidden = true;
  });
  EXPECT_EQ(saved.part("/ppt/notesSlides/notesSlide1.xml"), "<missing>");
  EXPECT_EQ(saved.outcome.touched, std::vector<std::string>{testing::kSlidePart});
}

}  // namespace
}  // namespace slides::pptx
