// The notes and handout masters written by a save: placeholder sets and the
// header and footer settings, in existing masters and in masters created for them.
#include <gtest/gtest.h>

#include "pptx/markup/markup_parts.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/read/notes_masters.h"
#include "pptx/write/notes_masters.h"
#include "save_fixture.h"
#include "support/package_faults.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::expect_only_changed;
using testing::notes_master_xml;
using testing::save_with;

using Kind = model::NotesPlaceholderKind;

// Part names the tests below look up in a saved package. The notes master's name serves both the
// part the fixture supplies and the one a save creates when the deck has none, so a change to how
// created masters are named shows up here.
const std::string kNotesMaster = "/ppt/notesMasters/notesMaster1.xml";
const std::string kNotesPresentation = "/ppt/presentation.xml";
const std::string kNotesPresentationRels = "/ppt/_rels/presentation.xml.rels";
const std::string kNotesContentTypes = "/[Content_Types].xml";

// Takes the text by value so that a test can pass its own master markup, with altered switches,
// header paragraphs or shapes, while the default gives the plain one.
DeckFixture with_notes_master(std::string text = notes_master_xml()) {
  DeckFixture fixture;
  testing::add_notes_master(fixture, std::move(text));
  return fixture;
}

TEST(NotesHeaderFooter, HeaderTextAndSwitchesGoIntoTheNotesMaster) {
  // The second argument closes the header's first paragraph and opens another, so the placeholder
  // starts with two paragraphs and the save has to replace both, not just the first.
  DeckFixture fixture = with_notes_master(notes_master_xml("", "<a:r><a:t>old</a:t></a:r></a:p><a:p>"));
  auto saved = save_with(fixture, [](model::Deck& deck) {
    // A notes master without a p:hf element reads as no settings at all, which differs from
    // settings with everything switched off.
    ASSERT_FALSE(deck.notesHeaderFooter);
    // The values are header, footer, date and page number. A text that is present turns its switch
    // on and an absent one turns it off, so this gives hdr 1, ftr 0, dt 0 and sldNum 1.
    deck.notesHeaderFooter = model::NotesHeaderFooter{"Head <1>", std::nullopt, std::nullopt, true};
  });
  const std::string text = saved.part(kNotesMaster);
  // The new p:hf is expected directly after the colour map, since the schema fixes the order of a
  // master's children. The angle brackets of the header must come out escaped in the text run.
  EXPECT_NE(text.find(testing::kClrMap + R"(<p:hf hdr="1" ftr="0" dt="0" sldNum="1"/>)"), std::string::npos) << text;
  // Both old paragraphs of the header placeholder give way to the new text.
  EXPECT_NE(text.find(R"(<a:lstStyle/><a:p><a:r><a:t>Head &lt;1&gt;</a:t></a:r></a:p></p:txBody>)"),
            std::string::npos)
      << text;
  expect_only_changed(fixture.package(), saved, {kNotesMaster});
  model::Deck back = testing::read_deck_of(saved.outcome.bytes);
  ASSERT_TRUE(back.notesHeaderFooter);
  EXPECT_EQ(back.notesHeaderFooter->header, "Head <1>");
}

TEST(NotesHeaderFooter, ExistingSwitchesAreSetAndADateFieldIsWritten) {
  // Only two of the four switches are stated here. The save keeps these two in place with their
  // values set and puts the missing ftr and dt in front of them, which explains the attribute
  // order expected below.
  DeckFixture fixture = with_notes_master(notes_master_xml(R"(<p:hf hdr="0" sldNum="0"/>)"));
  auto saved = save_with(fixture, [](model::Deck& deck) {
    deck.notesHeaderFooter = model::NotesHeaderFooter{std::nullopt, "Foot\n\nend",
                                                      model::FooterDate{"1/2/2025", "datetime1"}, false};
  });
  const std::string text = saved.part(kNotesMaster);
  EXPECT_NE(text.find(R"(<p:hf ftr="1" dt="1" hdr="0" sldNum="0"/>)"), std::string::npos) << text;
  // A date with a field type is written as a field, with the given text as its cached content, so
  // the read can recover both the text and the type.
  EXPECT_NE(text.find(R"(<a:p><a:fld id="{8F2A5C1E-6B3D-4E7F-9A0C-00000000D7E1}" type="datetime1">)"
                      R"(<a:rPr lang="en-US"/><a:t>1/2/2025</a:t></a:fld></a:p>)"),
            std::string::npos);
  // Each newline starts a paragraph: "Foot", an empty one, then "end". The empty paragraph has to
  // be written, or the text would read back with one newline instead of two.
  EXPECT_NE(text.find(R"(<a:p><a:r><a:t>Foot</a:t></a:r></a:p><a:p></a:p><a:p><a:r><a:t>end</a:t></a:r></a:p>)"),
            std::string::npos);
  model::Deck back = testing::read_deck_of(saved.outcome.bytes);
  ASSERT_TRUE(back.notesHeaderFooter);
  EXPECT_EQ(back.notesHeaderFooter->footer, "Foot\n\nend");
  EXPECT_EQ(back.notesHeaderFooter->date, (model::FooterDate{"1/2/2025", "datetime1"}));
  EXPECT_FALSE(back.notesHeaderFooter->pageNumber);
}

TEST(NotesHeaderFooter, ANotesMasterIsCreatedWhenThereIsNone) {
  DeckFixture fixture;
  auto saved = save_with(fixture, [](model::Deck& deck) {
    deck.notesHeaderFooter = model::NotesHeaderFooter{"H", std::nullopt, std::nullopt, true};
  });
  const std::string master = saved.part(kNotesMaster);
  // A search backwards from position 0 can match only at the start, so this checks that the part
  // begins with the XML declaration followed by the root element.
  EXPECT_EQ(master.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<p:notesMaster ", 0), 0u);
  EXPECT_NE(master.find(R"(<p:hf hdr="1" ftr="0" dt="0" sldNum="1"/>)"), std::string::npos);
  // The created master gets a theme part of its own, copied from the slide master's theme without
  // change and named with the next free number.
  EXPECT_EQ(saved.part("/ppt/theme/theme2.xml"), fixture.parts.at("/ppt/theme/theme1.xml"));
  // The notes master list has to stand right after the slide master list, as the schema orders the
  // children of p:presentation. The id must be that of the relationship added for the new master.
  EXPECT_NE(saved.part(kNotesPresentation)
                .find(R"(</p:sldMasterIdLst><p:notesMasterIdLst><p:notesMasterId r:id="rId4"/></p:notesMasterIdLst>)"),
            std::string::npos)
      << saved.part(kNotesPresentation);
  EXPECT_NE(saved.part(kNotesContentTypes).find("/ppt/notesMasters/notesMaster1.xml"), std::string::npos);
  EXPECT_NE(saved.part(kNotesContentTypes).find(R"(<Override PartName="/ppt/theme/theme2.xml")"), std::string::npos);
  // Creating a master touches six parts: the master, its relationships, the theme copy, and the
  // presentation with its relationships and the content types. Anything else that changes fails
  // the test.
  expect_only_changed(fixture.package(), saved,
                      {kNotesMaster, "/ppt/notesMasters/_rels/notesMaster1.xml.rels", "/ppt/theme/theme2.xml",
                       kNotesPresentation, kNotesPresentationRels, kNotesContentTypes});
  model::Deck back = testing::read_deck_of(saved.outcome.bytes);
  ASSERT_TRUE(back.notesHeaderFooter);
  EXPECT_EQ(back.notesHeaderFooter->header, "H");
  EXPECT_FALSE(back.notesMaster);  // the created master has the default boxes
}

// A master made for notes or handouts takes a copy of the slide master's
// theme with the theme's relationships: the picture its background fill
// names is in the copy's relationships, the copy in the first's folder or
// in another.
TEST(NotesHeaderFooter, ACreatedMastersThemeKeepsThePictureItsFillNames) {
  struct Case {
    std::string theme;
    std::string target;  // the picture from the theme
    std::string copy_rels;
  };
  // In the first case theme1.xml is taken, so the copy becomes theme2.xml in the same folder and
  // the picture's target stays as it was. In the second the theme lies one folder deeper,
  // theme1.xml is free in /ppt/theme, and the target must lose one "../" to reach the same
  // picture.
  const Case cases[] = {
      {"/ppt/theme/theme1.xml", "../media/image1.png", "/ppt/theme/_rels/theme2.xml.rels"},
      {"/ppt/theme/extra/theme1.xml", "../../media/image1.png", "/ppt/theme/_rels/theme1.xml.rels"},
  };
  for (const Case& c : cases) {
    DeckFixture fixture;
    std::string theme = testing::theme_xml();
    // A replacement of length 0 inserts the picture fill as the last background fill, just before
    // the closing tag.
    theme.replace(theme.find("</a:bgFillStyleLst>"), 0,
                  R"(<a:blipFill><a:blip r:embed="rId1"/><a:stretch><a:fillRect/></a:stretch></a:blipFill>)");
    // Erased before the theme is stored again, because in the first case both names are the same.
    // In the second case this is what leaves theme1.xml free for the copy.
    fixture.parts.erase("/ppt/theme/theme1.xml");
    fixture.parts[c.theme] = theme;
    const std::string folder = c.theme.substr(0, c.theme.rfind('/'));
    fixture.parts[folder + "/_rels/theme1.xml.rels"] = testing::rels({{"rId1", "image", c.target}});
    fixture.parts["/ppt/media/image1.png"] = "png";
    // Dropping the four characters of "/ppt" gives a target relative to the slideMasters folder,
    // such as "../theme/theme1.xml". The presentation lies in /ppt itself, so its target below
    // drops five characters and needs no "../".
    const std::string from_master = ".." + c.theme.substr(4);
    fixture.parts["/ppt/slideMasters/_rels/slideMaster1.xml.rels"] =
        testing::rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"}, {"rId2", "theme", from_master}});
    fixture.parts["/ppt/_rels/presentation.xml.rels"] =
        testing::rels({{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                       {"rId2", "slide", "slides/slide1.xml"},
                       {"rId3", "theme", c.theme.substr(5)}});
    auto saved = save_with(fixture, [](model::Deck& deck) {
      deck.notesHeaderFooter = model::NotesHeaderFooter{"H", std::nullopt, std::nullopt, true};
    });
    const std::string rels = saved.part(c.copy_rels);
    // The relationship id must stay rId1, because the copied theme text still names the picture by
    // it; only the target may be rewritten.
    EXPECT_NE(rels.find(R"(Id="rId1")"), std::string::npos) << c.theme << "\n" << rels;
    EXPECT_NE(rels.find(R"(Target="../media/image1.png")"), std::string::npos) << c.theme << "\n" << rels;
    EXPECT_EQ(slides::testing::package_faults(saved.package), std::vector<std::string>{}) << c.theme;
  }
}

TEST(NotesPlaceholders, RemovedKindsGoNewKindsComeAndMovedOnesMove) {
  DeckFixture fixture = with_notes_master();
  auto saved = save_with(fixture, [](model::Deck& deck) {
    ASSERT_FALSE(deck.notesMaster);
    // With no notes master in the deck, this gives the list to start from, so the test edits a
    // full set of placeholders by position.
    std::vector<model::NotesPlaceholder> list = master_placeholders(deck, MasterKind::Notes);
    list.erase(list.begin() + 3);             // the body
    list.at(0).transform.x = 1000;            // the header moves
    list.at(0).transform.rotation = 90.0;
    list.push_back(list.at(1));               // a second date placeholder
    deck.notesMaster = model::NotesMaster{list};
  });
  const std::string text = saved.part(kNotesMaster);
  EXPECT_EQ(text.find(R"(type="body")"), std::string::npos);
  // Rotation is held in degrees and written in 60000ths of a degree: 90 * 60000 = 5400000.
  EXPECT_NE(text.find(R"(<a:xfrm rot="5400000"><a:off x="1000" y="0"/>)"), std::string::npos) << text;
  // The date is present already: the list's second date adds nothing.
  EXPECT_EQ(text.find(R"(id="8")"), std::string::npos);
  expect_only_changed(fixture.package(), saved, {kNotesMaster});
  model::Deck back = testing::read_deck_of(saved.outcome.bytes);
  ASSERT_TRUE(back.notesMaster);
  // Six placeholders less the body leave five; the second date brings the list to six, but a kind
  // is written once, so five read back.
  ASSERT_EQ(back.notesMaster->placeholders.size(), 5u);
  EXPECT_EQ(back.notesMaster->placeholders[0].transform.x, 1000);
  EXPECT_EQ(back.notesMaster->placeholders[0].transform.rotation, 90.0);

  // Adding the body back appends a shape with the next free id and the deck's box.
  auto restored = save_with(saved.package, [](model::Deck& deck) {
    deck.notesMaster->placeholders.push_back({Kind::Body, {1, 2, 3, 4, 0.0}});
  });
  // The number in the shape's name is one less than its id, here 7 for id 8. A rotation of zero
  // writes no rot attribute.
  EXPECT_NE(restored.part(kNotesMaster).find(
                R"(<p:sp><p:nvSpPr><p:cNvPr id="8" name="Notes Placeholder 7"/><p:cNvSpPr><a:spLocks noGrp="1"/>)"
                R"(</p:cNvSpPr><p:nvPr><p:ph type="body" sz="quarter" idx="3"/></p:nvPr></p:nvSpPr><p:spPr>)"
                R"(<a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>)"
                R"(</a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr lang="en-US"/></a:p>)"
                R"(</p:txBody></p:sp></p:spTree>)"),
            std::string::npos)
      << restored.part(kNotesMaster);
}

TEST(NotesPlaceholders, AHandoutMasterIsCreatedWithTheHeaderAndFooter) {
  DeckFixture fixture;
  auto saved = save_with(fixture, [](model::Deck& deck) {
    std::vector<model::NotesPlaceholder> list = master_placeholders(deck, MasterKind::Handout);
    list.pop_back();  // no page number
    deck.handoutMaster = model::NotesMaster{list};
  });
  const std::string master = saved.part("/ppt/handoutMasters/handoutMaster1.xml");
  // The switches follow the deck's header and footer settings and not the placeholders. With no
  // settings the three texts are off and the page number is on, even though its placeholder was
  // taken out of the list.
  EXPECT_NE(master.find(R"(<p:hf hdr="0" ftr="0" dt="0" sldNum="1"/>)"), std::string::npos) << master;
  EXPECT_NE(master.find(R"(<p:ph type="dt" sz="quarter" idx="1"/>)"), std::string::npos);
  EXPECT_EQ(master.find(R"(type="sldNum")"), std::string::npos);
  EXPECT_NE(saved.part(kNotesPresentation).find(R"(<p:handoutMasterIdLst><p:handoutMasterId r:id="rId4"/>)"),
            std::string::npos);
  model::Deck back = testing::read_deck_of(saved.outcome.bytes);
  ASSERT_TRUE(back.handoutMaster);
  EXPECT_EQ(back.handoutMaster->placeholders.size(), 3u);
}

TEST(NotesMasters, ShapeIdsAndNewShapes) {
  // The ids +7, 12 and x9: the next shape gets 13, at the default box of its kind.
  std::string master = notes_master_xml();
  const std::string tree_end = "</p:spTree>";
  // Moves past the 12 characters of the group properties element, so the replacement swaps out all
  // the shapes but keeps the head of the shape tree.
  size_t tree = master.find("<p:grpSpPr/>") + 12;
  // Each odd id is made by building a shape with id 0 and replacing the six characters of its id
  // attribute. The position comes from a second, identical shape, which works because equal
  // arguments give equal text.
  master.replace(tree, master.find(tree_end) - tree,
                 testing::notes_shape(0, "hdr", "").replace(testing::notes_shape(0, "hdr", "").find("id=\"0\""), 6,
                                                            "id=\"+7\"") +
                     testing::notes_shape(12, "dt", "") +
                     testing::notes_shape(0, "body", "").replace(testing::notes_shape(0, "body", "").find("id=\"0\""),
                                                                 6, "id=\"x9\""));
  DeckFixture fixture = with_notes_master(master);
  SaveContext context = testing::context_of(fixture.package());
  // The list names only the footer and gives it an empty box. The new id still counts the shapes
  // already in the part, so it follows 12 although their kinds are not in the list.
  ASSERT_TRUE(write_notes_master(context, kNotesMaster, {std::nullopt, "F", std::nullopt, true}, 6858000, 9144000,
                                 MasterKind::Notes, {{Kind::Footer, {}}})
                  .ok());
  const std::string written(opc::part_text(context.output, kNotesMaster).value());
  EXPECT_NE(written.find(R"(<p:cNvPr id="13" name="Footer Placeholder 12"/>)"), std::string::npos) << written;
  EXPECT_NE(written.find(R"(<a:off x="0" y="8685213"/><a:ext cx="2971800" cy="457200"/>)"), std::string::npos);
  EXPECT_NE(written.find(R"(<a:p><a:r><a:t>F</a:t></a:r></a:p>)"), std::string::npos);
  // Writing the master also marks the part as claimed in the save context.
  EXPECT_TRUE(context.claimed.contains(kNotesMaster));

  // A shape added to a part that does not bind the namespaces carries their declarations.
  markup::MarkupPrefixes unbound;
  unbound.pending_declarations = " xmlns:p=\"urn:p\"";
  EXPECT_EQ(markup::write_notes_placeholder_shape(unbound, false, Kind::Body, 5, {1, 2, 3, 4, 90.0}, "")
                .rfind(R"(<p:sp xmlns:p="urn:p"><p:nvSpPr>)", 0),
            0u);
  EXPECT_NE(markup::write_notes_placeholder_shape(unbound, false, Kind::Body, 5, {1, 2, 3, 4, 90.0}, "")
                .find(R"(<a:xfrm rot="5400000"><a:off x="1" y="2"/>)"),
            std::string::npos);
}

TEST(NotesMasters, NotesPageSizeTakesBothValuesOrNeither) {
  struct Case {
    std::string notes_sz;
    std::pair<int64_t, int64_t> size;
  };
  // A negative number is still a number and is passed on as it stands. If one value cannot be
  // parsed, the valid other one is dropped too and both defaults are used, as they are when the
  // element is absent.
  const Case cases[] = {{R"(<p:notesSz cx="-5" cy="9144000"/>)", {-5, 9144000}},
                        {R"(<p:notesSz cx="abc" cy="1"/>)", {6858000, 9144000}},
                        {"", {6858000, 9144000}}};
  for (const Case& c : cases) {
    DeckFixture fixture;
    fixture.replace(kNotesPresentation, R"(<p:notesSz cx="6858000" cy="9144000"/>)", c.notes_sz);
    SaveContext context = testing::context_of(fixture.package());
    auto size = notes_page_size(context, kNotesPresentation);
    ASSERT_TRUE(size.ok());
    EXPECT_EQ(size.value(), c.size) << c.notes_sz;
  }
}

TEST(NotesMasters, CreatingNeedsASlideMasterTheme) {
  DeckFixture fixture;
  // The slide master keeps its layout but loses its theme relationship, so there is nothing to
  // copy for the new master. Creation must then return an error, not a master without a theme.
  fixture.parts["/ppt/slideMasters/_rels/slideMaster1.xml.rels"] =
      testing::rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"}});
  SaveContext context = testing::context_of(fixture.package());
  auto created = create_page_master(context, kNotesPresentation, MasterKind::Notes);
  ASSERT_FALSE(created.ok());
  EXPECT_EQ(display_save_error(created.error()),
            "исходный пакет не читается: пакет не презентация: у мастера нет темы");
}

}  // namespace
}  // namespace slides::pptx
