// The save pipeline as a whole: what it does with media, changed and new
// slides, sources it cannot read, and every deck of the corpus.
#include <gtest/gtest.h>

#include <cctype>

#include "model/deck_json.h"
#include "opc/content_types.h"
#include "opc/relationships.h"
#include "pptx/write/notes_masters.h"
#include "pptx/write/save.h"
#include "save_fixture.h"
#include "support/package_faults.h"
#include "support/test_support.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::expect_only_changed;
using testing::save_with;
using testing::zip_of;

// The bytes are moved behind a shared pointer to const, so copying an item shares them instead of
// duplicating them.
document::MediaItem media(std::string id, std::string bytes, std::string type) {
  return document::MediaItem{std::move(id), std::make_shared<const std::string>(std::move(bytes)), std::move(type)};
}

TEST(SavePipeline, MediaItemsAreAddedOnceAndNeverOverwritten) {
  DeckFixture fixture;
  fixture.parts["/ppt/media/image1.png"] = "old";
  const std::string source = zip_of(fixture.package());
  model::Deck deck = testing::read_deck_of(source);
  // One name the source already holds, one new name, and the new name again with other bytes. The
  // first holder of a name wins in both clashes.
  const std::vector<document::MediaItem> items = {media("/ppt/media/image1.png", "new", "image/png"),
                                                  media("/ppt/media/image2.gif", "gif", "image/gif"),
                                                  media("/ppt/media/image2.gif", "other", "image/gif")};
  auto saved = save_deck(source, deck, items, {});
  ASSERT_TRUE(saved.ok()) << display_save_error(saved.error());
  opc::Package package = testing::open_zip(saved->bytes);
  EXPECT_EQ(package.parts.at("/ppt/media/image1.png"), "old");
  EXPECT_EQ(package.parts.at("/ppt/media/image2.gif"), "gif");
  EXPECT_NE(package.parts.at("/[Content_Types].xml")
                .str().find(R"(<Override PartName="/ppt/media/image2.gif" ContentType="image/gif"/>)"),
            std::string::npos);
  // image1.png is not listed because its stored bytes stayed as they were. The content types part
  // is, because it gained the Override for the new picture.
  EXPECT_EQ(saved->touched, (std::vector<std::string>{"/[Content_Types].xml", "/ppt/media/image2.gif"}));
}

TEST(SavePipeline, AHiddenSlideAndANewSlideReachTheirParts) {
  DeckFixture fixture = testing::three_slides();
  auto saved = save_with(fixture, [](model::Deck& deck) {
    deck.slides.at(1).hidden = true;
    model::Slide added = deck.slides.at(0);
    // This is the slide's id in the deck, not its part name. The part takes the free number after
    // the three slides present, so it is saved as slide4.xml.
    added.id = "slide9";
    deck.slides.push_back(added);
  });
  EXPECT_TRUE(saved.outcome.unsaved.empty());
  std::string hidden = fixture.parts.at("/ppt/slides/slide2.xml");
  // The expected text is the source's own with one attribute put in right after `<p:sld`.
  // Comparing the whole string therefore also proves that nothing else in the slide was rewritten.
  hidden.insert(std::string_view("<p:sld").size(), " show=\"0\"");
  EXPECT_EQ(saved.part("/ppt/slides/slide2.xml"), hidden);
  expect_only_changed(fixture.package(), saved,
                      {"/[Content_Types].xml", "/ppt/presentation.xml", "/ppt/_rels/presentation.xml.rels",
                       "/ppt/slides/slide2.xml", "/ppt/slides/slide4.xml", "/ppt/slides/_rels/slide4.xml.rels"});
}

TEST(SavePipeline, RemovingASlideKeepsWhatOtherSlidesStillUse) {
  DeckFixture fixture = testing::three_slides();
  const std::string picture = R"(<p:pic><p:nvPicPr><p:cNvPr id="4" name="P"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>)"
                              R"(<p:blipFill><a:blip r:embed="rId9"/></p:blipFill><p:spPr/></p:pic>)";
  // Slides 1 and 2 both show the same picture through their own relationships, so removing slide 1
  // still leaves one user of image1.png.
  for (std::string n : {"1", "2"}) {
    fixture.parts["/ppt/slides/slide" + n + ".xml"] = testing::slide_xml(picture);
    fixture.add_rels("/ppt/slides/_rels/slide" + n + ".xml.rels", {{"rId9", "image", "../media/image1.png"}});
  }
  fixture.parts["/ppt/media/image1.png"] = "png";
  auto saved = save_with(fixture, [](model::Deck& deck) { deck.slides.erase(deck.slides.begin()); });
  // The picture must not appear in this list: a part goes with a slide only when nothing left in
  // the package refers to it.
  EXPECT_EQ(saved.outcome.removed,
            (std::vector<std::string>{"/ppt/slides/slide1.xml", "/ppt/slides/_rels/slide1.xml.rels"}));
  EXPECT_EQ(saved.part("/ppt/media/image1.png"), "png");
}

TEST(SavePipeline, SourcesThatDoNotReadFailTheSave) {
  DeckFixture fixture;
  // Still a proper zip, but without the relationship that leads to the presentation part, so it
  // fails later than bytes that are no zip at all.
  fixture.parts["/_rels/.rels"] = testing::rels({});
  // The deck comes from a good package, so a failure below can only be due to the source bytes.
  model::Deck deck = testing::read_deck_of(zip_of(DeckFixture().package()));
  struct Case {
    std::string source;
    std::string text;
  };
  const Case cases[] = {
      {zip_of(fixture.package()), "исходный пакет не читается: пакет не презентация: нет связи officeDocument"},
      {"not a zip", "исходный пакет не читается: пакет не читается как zip: "},
  };
  for (const Case& c : cases) {
    auto saved = save_deck(c.source, deck, {}, {});
    ASSERT_FALSE(saved.ok());
    // A prefix is enough: the zip case ends with a reason that is not fixed here, so the whole
    // message is printed if the check fails.
    EXPECT_EQ(display_save_error(saved.error()).rfind(c.text, 0), 0u) << display_save_error(saved.error());
  }
}

// The fixture with its content types part declaring every part by name, with
// the type its lookup gave, and no Default at all, as some programs write a
// package.
DeckFixture declared_by_name(DeckFixture fixture) {
  // Taken before the content types part is replaced at the end, so the lookups in the loop work on
  // the declarations the fixture came with.
  const opc::Package package = fixture.package();
  std::string types =
      R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)";
  for (const auto& [name, bytes] : fixture.parts) {
    // The content types part describes the other parts and gets no entry for itself.
    if (name == "/[Content_Types].xml") continue;
    auto type = opc::default_content_type(package, name);
    EXPECT_TRUE(type.ok() && type.value()) << name;
    types += "<Override PartName=\"" + name + "\" ContentType=\"" + type.value().value_or("") + "\"/>";
  }
  fixture.parts["/[Content_Types].xml"] = types + "</Types>";
  return fixture;
}

// The part names the content types part declares that the package lacks.
std::vector<std::string> declared_but_absent(const opc::Package& package) {
  std::vector<std::string> out;
  const std::string& types = package.parts.at("/[Content_Types].xml");
  // A plain text scan for the attribute. Going on from `at + 1` moves past the match just handled,
  // so the loop ends once no further one is found.
  for (size_t at = types.find("PartName=\""); at != std::string::npos; at = types.find("PartName=\"", at + 1)) {
    // 10 is the length of `PartName="`, so a match at 200 has its name starting at 210 and running
    // up to the closing quote.
    const size_t start = at + 10;
    const std::string name = types.substr(start, types.find('"', start) - start);
    if (!opc::has_part(package, name)) out.push_back(name);
  }
  return out;
}

// Where every part is declared by name, whatever part a save makes gets a
// content type too (the relationships parts of new slides, notes slides and
// masters included), and whatever part it removes is declared no longer.
TEST(SavePipeline, EveryPartOfAPackageThatDeclaresPartsByNameKeepsAContentType) {
  // The changes do not build on one another: save_with reads a fresh deck from the fixture for
  // each case. The label tells which one failed.
  struct Case {
    std::string label;
    std::function<void(model::Deck&)> change;
  };
  const Case cases[] = {
      {"a new slide with notes, and the notes master they need",
       [](model::Deck& deck) {
         model::Slide added = deck.slides.at(0);
         added.id = "slide9";
         added.notes = "Speak";
         deck.slides.push_back(added);
       }},
      {"a new layout copied from another",
       [](model::Deck& deck) {
         // The copy differs from its original in id and name only, so the save has to make a new
         // layout part with relationships of its own.
         model::Layout layout = deck.layouts.at(0);
         layout.id = "layout9";
         layout.name = "Copy";
         deck.layouts.push_back(layout);
       }},
      {"a handout master",
       [](model::Deck& deck) {
         std::vector<model::NotesPlaceholder> list = master_placeholders(deck, MasterKind::Handout);
         list.pop_back();  // no page number
         deck.handoutMaster = model::NotesMaster{list};
       }},
      {"a slide removed", [](model::Deck& deck) { deck.slides.erase(deck.slides.begin()); }},
  };
  const DeckFixture fixture = declared_by_name(testing::three_slides());
  for (const Case& c : cases) {
    const testing::Saved saved = save_with(fixture, c.change);
    EXPECT_EQ(slides::testing::package_faults(saved.package), std::vector<std::string>{}) << c.label;
    // Looks the other way round, from declarations to parts. After a slide is removed, for
    // example, an Override left behind for /ppt/slides/slide1.xml would show up here.
    EXPECT_EQ(declared_but_absent(saved.package), std::vector<std::string>{}) << c.label;
  }
  // A new slide's relationships part is declared as one.
  const testing::Saved added = save_with(fixture, cases[0].change);
  // The package has no Default for the rels extension, so an Override is the only thing that can
  // give this part its type.
  EXPECT_NE(added.part("/[Content_Types].xml")
                .find(R"(<Override PartName="/ppt/slides/_rels/slide4.xml.rels" ContentType=")" +
                      std::string(opc::RELATIONSHIPS_CONTENT_TYPE) + "\"/>"),
            std::string::npos)
      << added.part("/[Content_Types].xml");
}

// A slide that a part other than the slide list still jumps to, such as a
// diagram's data on another slide, leaves the package when it is removed:
// the jump goes, noted for the slide that showed it.
TEST(SavePipeline, ARemovedSlideThatADiagramJumpsToLeavesThePackage) {
  DeckFixture fixture = testing::three_slides();
  // Builds a chain from slide 3 to the diagram's data and from there to slide 2. The jump is thus
  // held by a part that is not a slide itself.
  fixture.add_rels("/ppt/slides/_rels/slide3.xml.rels",
                   {{"rId7", "diagramData", "../diagrams/data1.xml"}});
  fixture.parts["/ppt/diagrams/data1.xml"] =
      R"(<dgm:dataModel xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram" )"
      R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><dgm:ptLst><dgm:pt modelId="1">)"
      R"(<dgm:t><a:bodyPr/><a:p><a:r><a:rPr><a:hlinkClick r:id="rId1" action="ppaction://hlinksldjump"/></a:rPr>)"
      R"(<a:t>Go</a:t></a:r></a:p></dgm:t></dgm:pt></dgm:ptLst></dgm:dataModel>)";
  // The rId1 in the diagram's text resolves here, in the data part's own relationships. The
  // picture beside it is a bystander that must survive, which shows that only the jump is taken
  // out.
  fixture.parts["/ppt/diagrams/_rels/data1.xml.rels"] =
      testing::rels({{"rId1", "slide", "../slides/slide2.xml"}, {"rId2", "image", "../media/image1.png"}});
  fixture.parts["/ppt/media/image1.png"] = "png";
  const testing::Saved saved = save_with(fixture, [](model::Deck& deck) { deck.slides.erase(deck.slides.begin() + 1); });
  // The notes slide goes along with its slide, even though its own relationships point back at
  // that slide.
  for (const std::string part : {"/ppt/slides/slide2.xml", "/ppt/slides/_rels/slide2.xml.rels",
                                 "/ppt/notesSlides/notesSlide1.xml"}) {
    EXPECT_FALSE(opc::has_part(saved.package, part)) << part;
  }
  // The link and its relationship have to go together. A link without its relationship would refer
  // to an id that does not exist, and a relationship without its target would name an absent part.
  EXPECT_EQ(saved.part("/ppt/diagrams/data1.xml").find("hlinkClick"), std::string::npos);
  EXPECT_EQ(saved.part("/ppt/diagrams/_rels/data1.xml.rels").find("slide2.xml"), std::string::npos);
  EXPECT_NE(saved.part("/ppt/diagrams/_rels/data1.xml.rels").find("image1.png"), std::string::npos);
  EXPECT_EQ(slides::testing::package_faults(saved.package), std::vector<std::string>{});
  // The note is filed under slide3, which showed the diagram, and carries the id of the removed
  // slide as its detail.
  EXPECT_EQ(saved.outcome.unsaved, (std::vector<LoadNote>{{"slide3", "link-slide", "slide2"}}));
}

// The parameter is the path of one corpus deck, or an empty string when there is no corpus.
class CorpusDeck : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusDeck, SavesUnchangedAndReadsBackFromItsJson) {
  // Has to come before the file is read, as the empty path names no file.
  if (GetParam().empty()) GTEST_SKIP() << "no shared corpus";
  const std::string bytes = slides::testing::read_file(GetParam());
  auto read = read_deck(bytes, "corpus");
  ASSERT_TRUE(read.ok()) << display_read_error(read.error());
  // A reference into `read`, which therefore has to stay alive and unmoved until the last
  // comparison below.
  const model::Deck& deck = read->deck;

  // Every placeholder the reader makes has a kind (the JSON form requires one).
  for (const model::Layout& layout : deck.layouts) {
    for (const model::Placeholder& p : layout.placeholders) EXPECT_TRUE(p.kind.has_value()) << layout.id;
  }
  for (const model::Master& master : deck.masters) {
    for (const model::Placeholder& p : master.placeholders) EXPECT_TRUE(p.kind.has_value()) << master.id;
  }

  // The snapshot's deck reads back into the same deck.
  auto back = model::deck_from_json_value(model::serialize_deck(deck));
  ASSERT_TRUE(back.ok()) << back.error().message;
  EXPECT_TRUE(back.value() == deck);

  // A save of the unchanged deck changes nothing.
  auto saved = save_deck(bytes, back.value(), {}, {});
  // The deck saved is the one that came back from JSON, not the one first read, so a detail lost
  // on that way could also surface here as a touched part.
  ASSERT_TRUE(saved.ok()) << display_save_error(saved.error());
  // front() is evaluated only when the expectation fails, which means the list is not empty. The
  // same holds for the notes below.
  EXPECT_TRUE(saved->touched.empty()) << saved->touched.front();
  EXPECT_TRUE(saved->removed.empty());
  EXPECT_TRUE(saved->unsaved.empty()) << saved->unsaved.front().kind;
  const opc::Package source = testing::open_zip(bytes);
  const opc::Package output = testing::open_zip(saved->bytes);
  // Opened packages are compared, not the zip bytes, so the archive itself may be packed
  // differently.
  EXPECT_TRUE(source == output);
  // Read under the same title as the first time, so that the title cannot make the two decks
  // differ.
  auto again = read_deck(saved->bytes, "corpus");
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again->deck == deck);
}

std::vector<std::string> corpus_or_nothing() {
  std::vector<std::string> decks = slides::testing::corpus_decks();
  // An empty list would give the suite no tests at all. A single empty path gives it one, which
  // reports itself as skipped.
  return decks.empty() ? std::vector<std::string>{""} : decks;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusDeck, ::testing::ValuesIn(corpus_or_nothing()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // The file name after the last slash. Without a slash rfind gives npos,
                           // and adding 1 wraps it to 0, so the whole string is kept.
                           std::string name = info.param.substr(info.param.rfind('/') + 1);
                           for (char& c : name) {
                             // Test names may hold only ASCII letters, digits and underscores, so
                             // "My deck.pptx" becomes "My_deck_pptx". The cast is needed because
                             // isalnum is undefined for negative values, which bytes beyond ASCII
                             // are where char is signed.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           // The empty path leaves an empty name, which googletest does not accept
                           // for a test.
                           return name.empty() ? std::string("absent") : name;
                         });

}  // namespace
}  // namespace slides::pptx
