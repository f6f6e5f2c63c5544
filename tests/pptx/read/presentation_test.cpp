/*
 * Checks the reading of a whole presentation, from package bytes or a built package to the deck
 * model with its notes. Most tests take a DeckFixture, a minimal valid deck held as a map of
 * parts, change one part or relationship, and read it through presentation_read_ok() or
 * read_error(). Problems fall into two groups: those that fail the read with an error, and those
 * that leave a note in skipped or approximated while the deck still opens. Further tests cover the
 * read options, the memory budget and a corpus of real decks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "chart_markup.h"
#include "fixture.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "pptx/read/presentation.h"
#include "support/memory_budget_room.h"
#include "support/test_support.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::Rel;
using testing::rels;

const std::string kPresentationPart = "/ppt/presentation.xml";
const std::string kPresentationPartRels = "/ppt/_rels/presentation.xml.rels";
const std::string kPresentationMaster = "/ppt/slideMasters/slideMaster1.xml";
const std::string kPresentationMasterRels = "/ppt/slideMasters/_rels/slideMaster1.xml.rels";
const std::string kSlide = "/ppt/slides/slide1.xml";
const std::string kSlideRels = "/ppt/slides/_rels/slide1.xml.rels";

// "Fallback" is the title a deck gets when its core properties give none, which is why it turns up
// in the title checks.
ReadResult<LoadResult> read(const DeckFixture& f) { return read_presentation(f.package(), "Fallback"); }

// A function that returns a value cannot use the fatal ASSERT macros, so a failed read is recorded
// and an empty result returned. The calling test then runs on with a deck that has no slides.
LoadResult presentation_read_ok(const DeckFixture& f) {
  auto result = read(f);
  if (!result.ok()) {
    ADD_FAILURE() << display_read_error(result.error());
    return {};
  }
  return std::move(result).value();
}

// "(read)" stands for a read that succeeded, so a test expecting an error can tell the two apart
// from the string alone.
std::string read_error(const DeckFixture& f) {
  auto result = read(f);
  if (result.ok()) return "(read)";
  return display_read_error(result.error());
}

bool presentation_has_note(const std::vector<LoadNote>& notes, const LoadNote& note) {
  return std::find(notes.begin(), notes.end(), note) != notes.end();
}

TEST(ReadPresentation, MinimalDeck) {
  LoadResult r = presentation_read_ok(DeckFixture());
  const model::Deck& deck = r.deck;
  EXPECT_EQ(deck.id, "deck");
  EXPECT_EQ(deck.title, "Fallback");
  // At 914400 units to the inch this is a page of 13.333 by 7.5 inches.
  EXPECT_EQ(deck.pageSize, (model::PageSize{12192000, 6858000}));
  // The fixture does state a notes size, but it is the default one, and a default is not stored.
  EXPECT_EQ(deck.notesSize, std::nullopt);
  EXPECT_EQ(deck.firstSlideNumber, std::nullopt);
  ASSERT_EQ(deck.slides.size(), 1u);
  EXPECT_EQ(deck.slides[0].id, "slide1");
  EXPECT_EQ(deck.slides[0].layoutId, "slideLayout1");
  EXPECT_EQ(deck.slides[0].colorMap, std::nullopt);
  ASSERT_EQ(deck.masters.size(), 1u);
  EXPECT_EQ(deck.masters[0].id, "slideMaster1");
  // The master's name here is the same as its id, while the layout has a name of its own.
  EXPECT_EQ(deck.masters[0].name, "slideMaster1");
  EXPECT_EQ(deck.masters[0].themeId, "theme1");
  EXPECT_EQ(deck.masters[0].background, "#FFFFFF");
  EXPECT_EQ(deck.masters[0].colorMap, std::nullopt);
  ASSERT_EQ(deck.layouts.size(), 1u);
  EXPECT_EQ(deck.layouts[0].name, "Title Slide");
  EXPECT_EQ(deck.layouts[0].masterId, "slideMaster1");
  EXPECT_EQ(deck.layouts[0].layoutType, "title");
  EXPECT_EQ(deck.theme.id, "theme1");
  EXPECT_EQ(deck.theme.colors.accent1, "#4472C4");
  // The single master uses theme1, which the deck already holds as its own theme, so there is no
  // further theme to list.
  EXPECT_TRUE(deck.masterThemes.empty());
  // Parts are listed in the order of the dependency chain: a slide needs its layout, the layout
  // its master, the master its theme.
  EXPECT_EQ(r.parts, (std::vector<std::string>{"presentation", "theme", "master", "layout", "slide"}));
  EXPECT_TRUE(r.skipped.empty());
  EXPECT_TRUE(r.approximated.empty());
}

TEST(ReadPresentation, SkeletonErrors) {
  struct Case {
    const char* what;
    std::function<void(DeckFixture&)> change;
    std::string error;
  };
  // Each change breaks one link of the chain that a deck cannot do without: main part, master,
  // theme, shape tree. The expected texts are only the beginnings of the messages, since some go
  // on with the parser's own words.
  const Case cases[] = {
      {"no officeDocument", [](DeckFixture& f) { f.parts["/_rels/.rels"] = rels({}); },
       "пакет не презентация: нет связи officeDocument"},
      {"main part is a document",
       [](DeckFixture& f) {
         f.parts["/_rels/.rels"] = rels({{"rId1", "officeDocument", "word/document.xml"}});
         f.parts["/word/document.xml"] =
             R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)";
       },
       "пакет не презентация: /word/document.xml не p:presentation"},
      {"main part with a DTD", [](DeckFixture& f) { f.parts[kPresentationPart] = "<!DOCTYPE p><p:presentation/>"; },
       ""},
      {"only master unresolved",
       [](DeckFixture& f) { f.replace(kPresentationPart, R"(r:id="rId1")", R"(r:id="rId77")"); },
       "пакет не презентация: в презентации нет мастера"},
      {"master without theme",
       [](DeckFixture& f) {
         f.parts[kPresentationMasterRels] = rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"}});
       },
       "пакет не презентация: у /ppt/slideMasters/slideMaster1.xml нет темы"},
      {"master without shape tree",
       [](DeckFixture& f) {
         std::string& m = f.parts[kPresentationMaster];
         // The 9 is the length of the closing tag, so the erased span includes it. The shape tree
         // goes with the p:cSld that holds it.
         m.erase(m.find("<p:cSld>"), m.find("</p:cSld>") + 9 - m.find("<p:cSld>"));
       },
       "пакет не презентация: у /ppt/slideMasters/slideMaster1.xml нет p:spTree"},
      {"theme not XML", [](DeckFixture& f) { f.parts["/ppt/theme/theme1.xml"] = "<a:theme"; }, "тема не XML: "},
      {"theme missing", [](DeckFixture& f) { f.parts.erase("/ppt/theme/theme1.xml"); },
       "части /ppt/theme/theme1.xml в пакете нет"},
      {"presentation rels broken", [](DeckFixture& f) { f.parts[kPresentationPartRels] = "<Relationships"; }, "часть"},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case keeps one case's damage out of the next.
    DeckFixture f;
    c.change(f);
    std::string error = read_error(f);
    EXPECT_NE(error, "(read)") << c.what;
    // c.what is a char pointer; the std::string makes this a comparison of text, not of addresses.
    if (c.what == std::string("main part with a DTD")) {
      EXPECT_TRUE(error.starts_with("часть /ppt/presentation.xml не XML: ")) << error;
    } else {
      EXPECT_TRUE(error.starts_with(c.error)) << c.what << ": " << error;
    }
  }
}

TEST(ReadDeck, NotAPackage) {
  // Empty input and input that is no archive fail alike, with a read error that names the zip.
  for (std::string bytes : {std::string(), std::string("just some text")}) {
    auto result = read_deck(bytes, "x");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, ReadError::Kind::PackageFailure);
    EXPECT_TRUE(display_read_error(result.error()).starts_with("пакет не читается как zip: "));
  }
  std::string cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  // Padding to 1024 bytes gives the signature a body behind it. The message must name the
  // container, which tells the user more than a failed unzip would.
  cfb.resize(1024, '\0');
  auto result = read_deck(cfb, "x");
  ASSERT_FALSE(result.ok());
  EXPECT_NE(display_read_error(result.error()).find("контейнер CFB"), std::string::npos);
}

TEST(ReadDeck, ZipRoundAndOpenedPackage) {
  DeckFixture f;
  auto zip = opc::package_to_zip(f.package());
  ASSERT_TRUE(zip.ok());
  auto read = read_deck(*zip, "x");
  ASSERT_TRUE(read.ok());
  auto opened = open_deck(*zip, "x");
  ASSERT_TRUE(opened.ok());
  // open_deck differs in handing back the package as well; the deck it reads must equal the one
  // from read_deck.
  EXPECT_EQ(opened->result.deck, read->deck);
  EXPECT_TRUE(opc::has_part(opened->package, kSlide));
}

TEST(ReadPresentation, SlideSize) {
  struct Case {
    std::string sld_sz;
    model::PageSize size;
    bool note;
  };
  // A size needs two readable numbers. A sign is accepted, even a minus, and the value is kept as
  // written. If either number is missing or malformed, both are replaced: cx="9144000" alone gives
  // 12192000 by 6858000, not a mix, and a note says so.
  const Case cases[] = {
      {R"(<p:sldSz cx="9144000" cy="-1"/>)", {9144000, -1}, false},
      {R"(<p:sldSz cx="+9144000" cy="6858000"/>)", {9144000, 6858000}, false},
      {R"(<p:sldSz cx="91 44000" cy="6858000"/>)", {12192000, 6858000}, true},
      {R"(<p:sldSz cx="9144000"/>)", {12192000, 6858000}, true},
      {"", {12192000, 6858000}, true},
  };
  for (const Case& c : cases) {
    DeckFixture f;
    f.replace(kPresentationPart, R"(<p:sldSz cx="12192000" cy="6858000"/>)", c.sld_sz);
    LoadResult r = presentation_read_ok(f);
    EXPECT_EQ(r.deck.pageSize, c.size) << c.sld_sz;
    EXPECT_EQ(presentation_has_note(r.approximated, {"presentation", "page-size-default", ""}), c.note) << c.sld_sz;
  }
}

TEST(ReadPresentation, FirstSlideNumberAndNotesSize) {
  // A first number of 1 is the default and reads as nullopt, whereas 0 is a real choice and is
  // kept. Negative numbers and 4294967296, one past the uint32_t range, are dropped.
  const std::pair<std::string, std::optional<uint32_t>> firsts[] = {
      {R"( firstSlideNum="1")", std::nullopt}, {"", std::nullopt}, {R"( firstSlideNum="0")", 0u},
      {R"( firstSlideNum="-2")", std::nullopt}, {R"( firstSlideNum="+7")", 7u},
      {R"( firstSlideNum="4294967296")", std::nullopt},
  };
  for (const auto& [attr, want] : firsts) {
    DeckFixture f;
    // The trailing space in the search text limits the match to the opening tag and leaves room
    // for the attribute, whose string brings its own leading space.
    f.replace(kPresentationPart, "<p:presentation ", "<p:presentation" + attr + " ");
    EXPECT_EQ(presentation_read_ok(f).deck.firstSlideNumber, want) << attr;
  }
  // An incomplete notes size falls back to the default without a note, unlike an incomplete slide
  // size.
  const std::pair<std::string, std::optional<model::PageSize>> sizes[] = {
      {R"(<p:notesSz cx="6858000" cy="9144000"/>)", std::nullopt},
      {R"(<p:notesSz cx="9144000" cy="6858000"/>)", model::PageSize{9144000, 6858000}},
      {R"(<p:notesSz cx="9144000"/>)", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [element, want] : sizes) {
    DeckFixture f;
    f.replace(kPresentationPart, R"(<p:notesSz cx="6858000" cy="9144000"/>)", element);
    LoadResult r = presentation_read_ok(f);
    EXPECT_EQ(r.deck.notesSize, want) << element;
    EXPECT_TRUE(r.approximated.empty());
  }
}

// A deck with the slides of the given p:sldId elements, each pointing at its own
// copy of slide1 (relationship ids rId10, rId11 …).
DeckFixture with_slides(const std::vector<std::string>& ids) {
  DeckFixture f;
  std::string list;
  std::vector<Rel> more;
  for (size_t i = 0; i < ids.size(); ++i) {
    std::string rid = "rId" + std::to_string(10 + i);
    std::string name = "slides/s" + std::to_string(i) + ".xml";
    // An entry of ids is raw attribute text with its leading space; an empty one gives a p:sldId
    // without an id.
    list += "<p:sldId" + ids[i] + " r:id=\"" + rid + "\"/>";
    more.push_back({rid, "slide", name});
    f.parts["/ppt/" + name] = f.parts[kSlide];
    // Each copy needs its own relationships part, or it would read as a slide without a layout.
    f.parts["/ppt/slides/_rels/s" + std::to_string(i) + ".xml.rels"] = f.parts[kSlideRels];
  }
  // The fixture's single entry gives way to the new list. Its relationship rId2 stays behind, but
  // no entry names it any more.
  f.replace(kPresentationPart, R"(<p:sldId id="256" r:id="rId2"/>)", list);
  f.add_rels(kPresentationPartRels, more);
  return f;
}

std::vector<std::string> slide_ids(const LoadResult& r) {
  std::vector<std::string> out;
  for (const auto& s : r.deck.slides) out.push_back(s.id);
  return out;
}

TEST(ReadPresentation, SlideIds) {
  using S = std::vector<std::string>;
  // A slide's number is its id less 255, so 300 gives slide45. The second 300 would repeat that
  // name and takes the next number, 46.
  EXPECT_EQ(slide_ids(presentation_read_ok(with_slides({R"( id="300")", R"( id="300")"}))), (S{"slide45", "slide46"}));
  // Valid ids start at 256 and end below 2147483648. The two outside that range are numbered after
  // the valid one: 256 has slide1, so they become slide2 and slide3, though they come first in the
  // list.
  EXPECT_EQ(slide_ids(presentation_read_ok(with_slides({R"( id="255")", R"( id="2147483648")", R"( id="256")"}))),
            (S{"slide2", "slide3", "slide1"}));
  EXPECT_EQ(slide_ids(presentation_read_ok(with_slides({""}))), (S{"slide1"}));
}

TEST(ReadPresentation, UnresolvedSlidesKeepTheNumbering) {
  DeckFixture f = with_slides({R"( id="256")", R"( id="400")", R"( id="257")"});
  // rId50 leads to an address outside the package, so there is no part to read for the slide that
  // names it.
  f.add_rels(kPresentationPartRels, {{"rId50", "slide", "http://example.com/x.xml", true}});
  f.replace(kPresentationPart, R"(r:id="rId11")", R"(r:id="rId50")");
  LoadResult r = presentation_read_ok(f);
  EXPECT_EQ(slide_ids(r), (std::vector<std::string>{"slide1", "slide2"}));
  // The lost slide is noted under the name it would have had, 400 - 255 = 145, and the slide after
  // it stays slide2. The note carries the relationship id for tracing.
  EXPECT_EQ(r.skipped, (std::vector<LoadNote>{{"slide145", "slide-unresolved", "rId50"}}));

  // Of two relationships with one id, the first is the slide's.
  DeckFixture twice = with_slides({R"( id="256")", R"( id="400")", R"( id="257")"});
  twice.add_rels(kPresentationPartRels, {{"rId50", "slide", "http://example.com/x.xml", true},
                                         {"rId50", "slide", "slides/slide2.xml", false}});
  twice.replace(kPresentationPart, R"(r:id="rId11")", R"(r:id="rId50")");
  EXPECT_EQ(presentation_read_ok(twice).skipped, r.skipped);

  DeckFixture missing_rel;
  missing_rel.replace(kPresentationPart, R"(r:id="rId2")", R"(r:id="rId99")");
  LoadResult m = presentation_read_ok(missing_rel);
  EXPECT_TRUE(m.deck.slides.empty());
  EXPECT_EQ(m.skipped, (std::vector<LoadNote>{{"slide1", "slide-unresolved", "rId99"}}));
  // With no slide read, "slide" does not appear among the parts either.
  EXPECT_EQ(m.parts, (std::vector<std::string>{"presentation", "theme", "master", "layout"}));
}

// A presentation with no slide list at all is an empty deck, not an error, and nothing counts as
// skipped.
TEST(ReadPresentation, NoSlideList) {
  DeckFixture f;
  f.replace(kPresentationPart, R"(<p:sldIdLst><p:sldId id="256" r:id="rId2"/></p:sldIdLst>)", "");
  LoadResult r = presentation_read_ok(f);
  EXPECT_TRUE(r.deck.slides.empty());
  EXPECT_TRUE(r.skipped.empty());
}

TEST(ReadPresentation, BrokenSlideEndsTheRead) {
  // A deck opened without one of its slides would lose it on saving.
  DeckFixture f = with_slides({R"( id="256")", R"( id="257")"});
  // Compare an unresolved relationship, which costs one slide and a note: a part that is present
  // but malformed fails the whole read.
  f.parts["/ppt/slides/s0.xml"] = "<p:sld";
  EXPECT_TRUE(read_error(f).starts_with("часть /ppt/slides/s0.xml не XML: ")) << read_error(f);
}

TEST(ReadPresentation, SlidesPassedOverAreLeftOutOfTheDeckAndItsParts) {
  DeckFixture f = with_slides({R"( id="256")", R"( id="257")", R"( id="258")"});
  // Read before the part is broken, this result gives the full list of slide parts for the checks
  // below.
  const LoadResult whole = presentation_read_ok(f);
  EXPECT_EQ(whole.slide_parts,
            (std::vector<std::string>{"/ppt/slides/s0.xml", "/ppt/slides/s1.xml", "/ppt/slides/s2.xml"}));
  // A slide passed over is not read at all: even a broken one.
  f.parts["/ppt/slides/s1.xml"] = "<p:sld";
  std::vector<std::string> asked;
  ReadOptions options;
  options.skip_slide = [&](std::string_view part) {
    // The name is copied into a string, so the list does not depend on the view after the call
    // returns.
    asked.emplace_back(part);
    return part == "/ppt/slides/s1.xml";
  };
  auto partial = read_presentation(f.package(), "Fallback", options);
  ASSERT_TRUE(partial.ok()) << display_read_error(partial.error());
  // The question is put once for each slide, in list order, including those that are then read.
  EXPECT_EQ(asked, whole.slide_parts);
  // The remaining slides keep their numbers: the third is still slide3, though only two are in the
  // deck.
  EXPECT_EQ(slide_ids(*partial), (std::vector<std::string>{"slide1", "slide3"}));
  EXPECT_EQ(partial->slide_parts, (std::vector<std::string>{"/ppt/slides/s0.xml", "/ppt/slides/s2.xml"}));
  // With a different slide passed over, the broken s1.xml is read after all and fails the load. So
  // it was the skip that kept it harmless above.
  options.skip_slide = [](std::string_view part) { return part == "/ppt/slides/s0.xml"; };
  EXPECT_FALSE(read_presentation(f.package(), "Fallback", options).ok());
}

// Sections name the slides a read passes over as well: the deck holds them,
// taken as read before.
TEST(ReadPresentation, SectionsNameTheSlidesPassedOver) {
  DeckFixture f = with_slides({R"( id="256")", R"( id="257")", R"( id="258")"});
  // Sections refer to slides by the numeric id of the slide list, and the model by slide name: 256
  // becomes slide1, 258 becomes slide3.
  f.replace(
      kPresentationPart, "</p:presentation>",
      R"(<p:extLst><p:ext uri="{521415D9-36F7-43E2-AB2F-B90AF26B5E84}">)"
      R"(<p14:sectionLst xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main">)"
      R"(<p14:section name="A" id="{A}"><p14:sldIdLst><p14:sldId id="256"/><p14:sldId id="257"/></p14:sldIdLst></p14:section>)"
      R"(<p14:section name="B" id="{B}"><p14:sldIdLst><p14:sldId id="258"/></p14:sldIdLst></p14:section>)"
      R"(</p14:sectionLst></p:ext></p:extLst></p:presentation>)");
  const std::vector<model::Section> sections{{"{A}", "A", {"slide1", "slide2"}}, {"{B}", "B", {"slide3"}}};
  EXPECT_EQ(presentation_read_ok(f).deck.sections, sections);
  // One case takes a slide from the middle of section A, the other takes the only slide of section
  // B, which must not vanish or be left empty.
  for (const std::string skipped : {"/ppt/slides/s1.xml", "/ppt/slides/s2.xml"}) {
    ReadOptions options;
    options.skip_slide = [&](std::string_view part) { return part == skipped; };
    auto partial = read_presentation(f.package(), "Fallback", options);
    ASSERT_TRUE(partial.ok()) << display_read_error(partial.error());
    EXPECT_EQ(partial->deck.sections, sections) << skipped;
    EXPECT_TRUE(partial->approximated.empty()) << skipped;
  }
}

// A read handed a memo of relationships reads the presentation's relationships
// as the package holds them, whatever the memo read before: the bytes of
// another version of the part (the second slide's entry led to the first's
// part) are parsed again, and
// those it read already give what a read without it gives.
TEST(ReadPresentation, RelationshipsReadThroughAMemoAreThePackages) {
  const DeckFixture both = with_slides({R"( id="256")", R"( id="257")"});
  const DeckFixture one = [&] {
    DeckFixture f = both;
    // The second slide's relationship now leads to the first slide's part, while its id and the
    // slide list stay the same. Only the bytes of the relationships part tell the two decks apart.
    f.replace(kPresentationPartRels, "slides/s1.xml", "slides/s0.xml");
    return f;
  }();
  opc::RelationshipsMemo memo;
  ReadOptions options;
  options.relationships = &memo;
  // The same memo serves all three reads. The second must notice the changed bytes, and the third
  // must return to the first result after the memo has seen something else.
  for (const DeckFixture* f : {&both, &one, &both}) {
    auto plain = read_presentation(f->package(), "Fallback");
    ASSERT_TRUE(plain.ok()) << display_read_error(plain.error());
    auto memoised = read_presentation(f->package(), "Fallback", options);
    ASSERT_TRUE(memoised.ok()) << display_read_error(memoised.error());
    EXPECT_EQ(slide_ids(*memoised), slide_ids(*plain));
    EXPECT_EQ(memoised->slide_parts, plain->slide_parts);
    EXPECT_EQ(memoised->skipped, plain->skipped);
    EXPECT_TRUE(memoised->deck == plain->deck);
  }
  // Confirms that the changed deck really reads differently. If it did not, the loop above would
  // pass even with a memo that returned stale relationships.
  EXPECT_EQ(presentation_read_ok(one).slide_parts,
            (std::vector<std::string>{"/ppt/slides/s0.xml", "/ppt/slides/s0.xml"}));
}

TEST(ReadPresentation, Title) {
  DeckFixture f;
  // The title is trimmed at both ends. The root's namespace is an arbitrary "x" here, so the title
  // is evidently found through the dc namespace.
  f.parts["/docProps/core.xml"] =
      R"(<cp:coreProperties xmlns:cp="x" xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>  Plan </dc:title></cp:coreProperties>)";
  EXPECT_EQ(presentation_read_ok(f).deck.title, "Plan");
  f.parts["/docProps/core.xml"] =
      R"(<cp:coreProperties xmlns:cp="x" xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>   </dc:title></cp:coreProperties>)";
  LoadResult blank = presentation_read_ok(f);
  // A title of nothing but spaces counts as missing, and using the fallback is not worth a note.
  EXPECT_EQ(blank.deck.title, "Fallback");
  EXPECT_TRUE(blank.approximated.empty());
}

TEST(ReadPresentation, SlideFlags) {
  struct Case {
    std::string attrs;
    bool hidden;
    bool hides_master;
  };
  // "0" and "false" switch a flag off. Other words, such as "yes" or "off", leave it at its
  // default of shown, so an odd value does not hide a slide.
  const Case cases[] = {
      {R"( show="0")", true, false},        {R"( show="false")", true, false},
      {R"( show="true")", false, false},    {R"( show="yes")", false, false},
      {"", false, false},                   {R"( showMasterSp="0")", false, true},
      {R"( showMasterSp="off")", false, false},
  };
  for (const Case& c : cases) {
    DeckFixture f;
    f.parts[kSlide] = testing::slide_xml("", c.attrs);
    LoadResult r = presentation_read_ok(f);
    ASSERT_EQ(r.deck.slides.size(), 1u);
    EXPECT_EQ(r.deck.slides[0].hidden, c.hidden) << c.attrs;
    EXPECT_EQ(r.deck.slides[0].hidesMasterShapes, c.hides_master) << c.attrs;
  }
}

TEST(ReadPresentation, SlideWithoutLayout) {
  DeckFixture f;
  // The relationship exists but names a layout other than the fixture's slideLayout1. The slide is
  // kept with an empty layoutId, and the note records the loss.
  f.parts[kSlideRels] = rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout9.xml"}});
  LoadResult r = presentation_read_ok(f);
  ASSERT_EQ(r.deck.slides.size(), 1u);
  EXPECT_EQ(r.deck.slides[0].layoutId, "");
  EXPECT_TRUE(presentation_has_note(r.approximated, {"slide1", "slide-without-layout", ""}));
}

TEST(ReadPresentation, NotesText) {
  DeckFixture f;
  f.add_rels(kSlideRels, {{"rId2", "notesSlide", "../notesSlides/notesSlide1.xml"}});
  // The notes text comes from the body placeholder of the notes page, which is why the markup
  // needs the p:ph and not just any text box.
  f.parts["/ppt/notesSlides/notesSlide1.xml"] =
      "<p:notes" + testing::kNs + "><p:cSld><p:spTree>" +
      testing::placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "<a:p><a:r><a:t>Say hi</a:t></a:r></a:p>") +
      "</p:spTree></p:cSld></p:notes>";
  EXPECT_EQ(presentation_read_ok(f).deck.slides[0].notes, "Say hi");

  // Unlike a broken slide, a broken notes part costs only the notes: the slide stays, its notes
  // are empty and the note names the part.
  f.parts["/ppt/notesSlides/notesSlide1.xml"] = "not xml";
  LoadResult broken = presentation_read_ok(f);
  ASSERT_EQ(broken.deck.slides.size(), 1u);
  EXPECT_EQ(broken.deck.slides[0].notes, "");
  EXPECT_TRUE(
      presentation_has_note(broken.approximated, {"slide1", "notes-unreadable", "/ppt/notesSlides/notesSlide1.xml"}));
}

TEST(ReadPresentation, TwoIdenticalProblemsGiveTwoNotes) {
  DeckFixture f = with_slides({R"( id="256")", R"( id="257")"});
  // Emptying both relationships parts gives the two slides the same problem. Each must be reported
  // under its own slide, not merged into one note.
  for (const char* rels_part : {"/ppt/slides/_rels/s0.xml.rels", "/ppt/slides/_rels/s1.xml.rels"}) {
    f.parts[rels_part] = rels({});
  }
  LoadResult r = presentation_read_ok(f);
  EXPECT_EQ(r.approximated, (std::vector<LoadNote>{{"slide1", "slide-without-layout", ""},
                                                   {"slide2", "slide-without-layout", ""}}));
}

TEST(Corpus, EveryDeckReadsOrFailsWithAReadError) {
  std::vector<std::string> decks = slides::testing::corpus_decks();
  if (decks.empty()) GTEST_SKIP() << "no corpus";
  for (const std::string& path : decks) {
    std::string bytes = slides::testing::read_file(path);
    // The package is opened separately here so that the slide list can be counted without going
    // through the reader under test.
    auto package = opc::open_package(bytes);
    auto result = read_deck(bytes, "deck");
    if (!result.ok()) {
      // A failure is a value with its text, never a crash.
      EXPECT_FALSE(display_read_error(result.error()).empty()) << path;
      continue;
    }
    // The deck was read, so its bytes must open as a package too. This is checked only now, after
    // decks that fail to read have been passed over.
    ASSERT_TRUE(package.ok()) << path;
    // The slide count equals the package's slide list, less the entries noted
    // as unresolved.
    size_t listed = 0;
    // The double result has two ways to be empty: the relationships may not parse, or they may
    // hold no such entry. Both are checked before main is dereferenced twice.
    auto main = opc::relationship_target_by_type(*package, "/", "/officeDocument");
    ASSERT_TRUE(main.ok() && main->has_value()) << path;
    auto text = opc::part_text(*package, **main);
    ASSERT_TRUE(text.ok()) << path;
    auto doc = opc::parse_xml(*text);
    ASSERT_TRUE(doc.ok()) << path;
    for (opc::XmlNode n : doc->root().descendants()) {
      // The namespace matters: section lists hold sldId elements too, but in the p14 namespace,
      // and counting those would make the total too high.
      if (n.has_name("http://schemas.openxmlformats.org/presentationml/2006/main", "sldId")) ++listed;
    }
    size_t dropped = 0;
    for (const LoadNote& n : result->skipped) {
      // Other kinds of skipped notes do not stand for a missing slide and must not enter the sum.
      if (n.kind == "slide-unresolved") ++dropped;
    }
    EXPECT_EQ(result->deck.slides.size() + dropped, listed) << path;
    EXPECT_EQ(result->parts.front(), "presentation") << path;
  }
}

}  // namespace
}  // namespace slides::pptx

namespace slides::pptx {
namespace {

// The pointer leads into slide.elements and holds only as long as that slide does. An id that is
// not found gives nullptr, so the tests assert on it first.
const model::Element* element_named(const model::Slide& slide, std::string_view id) {
  for (const model::Element& e : slide.elements) {
    if (model::element_id(e) == id) return &e;
  }
  return nullptr;
}

TEST(ReadPresentation, SlidePlaceholdersBindToTheLayoutAndMasterTemplates) {
  DeckFixture f;
  const std::string box = R"(<p:spPr><a:xfrm><a:off x="100" y="200"/><a:ext cx="3000" cy="400"/></a:xfrm></p:spPr>)";
  const std::string filled =
      R"(<p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="30" cy="40"/></a:xfrm><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></p:spPr>)";
  // The layout has a template for the title only, and the master has one for idx 1. Neither slide
  // shape states a position, so each must get it from the one template that fits.
  f.parts[kPresentationMaster] =
      testing::master_xml(testing::placeholder_sp("2", R"(<p:ph type="body" idx="1"/>)", "", filled));
  f.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      testing::layout_xml("Title Slide", testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "", box));
  f.parts[kSlide] = testing::slide_xml(
      testing::placeholder_sp("5", R"(<p:ph type="title"/>)", "<a:p><a:r><a:t>Hi</a:t></a:r></a:p>") +
      testing::placeholder_sp("6", R"(<p:ph idx="1"/>)", "<a:p><a:r><a:t>Body</a:t></a:r></a:p>"));
  LoadResult r = presentation_read_ok(f);
  ASSERT_EQ(r.deck.slides.size(), 1u);
  const model::Slide& slide = r.deck.slides[0];
  // An element id joins the slide's name and the shape's own id: shape 5 on slide1 is slide1-5.
  const model::Element* title = element_named(slide, "slide1-5");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(model::element_transform(*title), (model::Transform{100, 200, 3000, 400, 0}));
  const model::Element* body = element_named(slide, "slide1-6");
  ASSERT_NE(body, nullptr);
  // No layout shape answers to idx 1, so the search goes on to the master and takes its box of 30
  // by 40.
  EXPECT_EQ(model::element_transform(*body), (model::Transform{1, 2, 30, 40, 0}));
}

TEST(ReadPresentation, SlidesCarryTheirTransitions) {
  DeckFixture f;
  // The transition is inserted right after p:clrMapOvr, where the schema's element order places
  // it.
  f.replace(kSlide, "</p:clrMapOvr>", R"(</p:clrMapOvr><p:transition spd="slow"><p:fade/></p:transition>)");
  LoadResult r = presentation_read_ok(f);
  ASSERT_EQ(r.deck.slides.size(), 1u);
  EXPECT_EQ(r.deck.slides[0].transition.kind, "fade");
}

// A slide keeps a plain theme colour of its shapes as the slot it names, as the
// editing operations store it, so a saved slot reads back as that slot; a
// colour with modifiers is resolved.
TEST(ReadPresentation, SlideShapesKeepPlainThemeColoursAsSlots) {
  const auto shape = [](std::string_view id, std::string_view sp_pr) {
    // The p:spPr is left open on purpose: the caller's fill and line markup goes in after the
    // geometry, and the closing tag is added at the end.
    const std::string geometry =
        R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="100"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom>)";
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::string(id) + "\" name=\"S\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>" +
           geometry + std::string(sp_pr) + "</p:spPr></p:sp>";
  };
  DeckFixture f;
  f.parts[kSlide] = testing::slide_xml(
      shape("2", R"(<a:solidFill><a:schemeClr val="accent2"/></a:solidFill><a:ln w="12700"><a:solidFill><a:schemeClr val="bg1"/></a:solidFill></a:ln>)") +
      shape("3", R"(<a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="accent1"/></a:gs><a:gs pos="100000"><a:srgbClr val="00FF00"/></a:gs></a:gsLst><a:lin ang="0" scaled="1"/></a:gradFill>)") +
      shape("4", R"(<a:solidFill><a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr></a:solidFill>)"));
  LoadResult r = presentation_read_ok(f);
  ASSERT_EQ(r.deck.slides.size(), 1u);
  const std::vector<model::Element>& elements = r.deck.slides[0].elements;
  ASSERT_EQ(elements.size(), 3u);
  // get_if gives null for another element kind, so the assertion below guards every dereference
  // after it.
  const auto* plain = std::get_if<model::ShapeElement>(&elements[0]);
  const auto* gradient = std::get_if<model::ShapeElement>(&elements[1]);
  const auto* modified = std::get_if<model::ShapeElement>(&elements[2]);
  ASSERT_TRUE(plain && gradient && modified);
  EXPECT_EQ(plain->fill, "accent2");
  EXPECT_EQ(plain->fillTheme, std::nullopt);
  ASSERT_TRUE(plain->line.has_value());
  EXPECT_EQ(plain->line->color, "lt1") << "bg1 is mapped through the colour map";
  ASSERT_TRUE(gradient->gradient.has_value());
  ASSERT_EQ(gradient->gradient->gradient.stops.size(), 2u);
  EXPECT_EQ(gradient->gradient->gradient.stops[0].color, "accent1");
  EXPECT_EQ(gradient->gradient->gradient.stops[1].color, "#00FF00");
  // A lumMod of 75000 means 75 percent of the luminance. For #4472C4 the lightness falls from 132
  // to 99 on a scale of 255, which with hue and saturation unchanged gives #2F5597.
  EXPECT_EQ(modified->fill, "#2F5597") << "a colour with modifiers is resolved";
}

// A load that takes the program past its memory budget is refused with the
// budget's text, however the markup asks for the memory: many shapes, many
// bare table cells (each with just the bytes that pay for it), one part that
// inflates large. With room enough, the same packages read.
TEST(ReadPresentation, ALoadPastTheMemoryBudgetIsRefused) {
  // Where allocations are not counted the budget cannot be exceeded, and the refusals expected
  // below would not come.
  if (!slides::testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  std::string shapes;
  for (int i = 0; i < 20000; ++i) {
    const std::string id = std::to_string(i + 2);
    shapes += R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + id + R"(" name="Box"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
              R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="9144" cy="9144"/></a:xfrm></p:spPr>)"
              R"(<p:txBody><a:bodyPr/><a:p><a:r><a:t>word</a:t></a:r></a:p></p:txBody></p:sp>)";
  }
  std::string grid;
  for (int c = 0; c < 100; ++c) grid += R"(<a:gridCol w="9144"/>)";
  // A bare cell and the white space that pays for it (kMarkupBytesPerCell).
  const std::string cell = "<a:tc/>" + std::string(kMarkupBytesPerCell - 6, ' ');
  std::string row = R"(<a:tr h="9144">)";
  for (int c = 0; c < 100; ++c) row += cell;
  row += "</a:tr>";
  std::string rows;
  // 2000 rows of 100 cells make the 200,000 cells of the case.
  for (int r = 0; r < 2000; ++r) rows += row;
  const std::string table =
      R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="2" name="Table"/><p:cNvGraphicFramePr/><p:nvPr/>)"
      R"(</p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/><a:ext cx="914400" cy="914400"/></p:xfrm><a:graphic>)"
      R"(<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblGrid>)" +
      grid + "</a:tblGrid>" + rows + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
  struct Case {
    const char* name;
    DeckFixture fixture;
  };
  std::vector<Case> cases;
  cases.push_back({"20,000 shapes", DeckFixture()});
  cases.back().fixture.parts[kSlide] = testing::slide_xml(shapes);
  cases.push_back({"200,000 bare cells", DeckFixture()});
  cases.back().fixture.parts[kSlide] = testing::slide_xml(table);
  cases.push_back({"a part of 16 MB", DeckFixture()});
  // Sixteen megabytes of zeros pack into very little, so the size shows only when the part is
  // inflated.
  cases.back().fixture.parts["/ppt/media/blank.bin"] = std::string(16 << 20, '\0');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The archive is packed before the room is narrowed, so building it does not fall under the
    // tight limit.
    const std::string zip = opc::package_to_zip(c.fixture.package()).value();
    {
      // The inner block ends this room of 8 MiB before the wide one of 2 GiB is set up for the
      // same archive.
      slides::testing::MemoryBudgetRoom room(uint64_t{8} << 20);
      auto opened = open_deck(zip, "Fallback");
      ASSERT_FALSE(opened.ok());
      EXPECT_EQ(opened.error().kind, ReadError::Kind::OverBudget);
      // rfind with position 0 can match only at the very start, so this tests a prefix. The amount
      // that follows varies from run to run.
      EXPECT_EQ(display_read_error(opened.error()).rfind("чтение вышло за бюджет памяти: занято ", 0), 0u)
          << display_read_error(opened.error());
      EXPECT_NE(display_read_error(opened.error()).find("(VELLUMARK_MEMORY_BUDGET)"), std::string::npos);
    }
    slides::testing::MemoryBudgetRoom room(uint64_t{2} << 30);
    EXPECT_TRUE(open_deck(zip, "Fallback").ok());
  }
}

// A part whose tree would take the program past its memory budget is not
// built, whichever reader asks for it, and the load is refused as a load past
// the budget: the slide's own part, a chart part, which the chart reader
// would otherwise leave out with a note as a part that does not read, and the
// slide's relationships, which would otherwise fail the load as a part that
// does not parse. With room enough, the same packages read.
TEST(ReadPresentation, APartWhoseTreeWouldPassTheBudgetRefusesTheLoad) {
  if (!slides::testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  // Bare nodes that no reader models: six bytes of markup, a hundred of tree.
  std::string nodes;
  // 400,000 nodes are 2.4 MB of markup but, at a hundred bytes each, about 40 MB of tree. The
  // markup therefore fits in the room of 16 MiB set below, and the tree does not.
  for (int i = 0; i < 400000; ++i) nodes += "<a:x/>";
  const std::string extension = R"(<p:extLst><p:ext uri="{0A1B2C3D-0000-0000-0000-000000000000}">)" + nodes +
                                "</p:ext></p:extLst>";
  struct Case {
    const char* name;
    DeckFixture fixture;
  };
  std::vector<Case> cases;
  cases.push_back({"the slide", DeckFixture()});
  std::string slide = testing::slide_xml();
  // The search runs from the end, so the extension lands just before the slide's own closing tag.
  slide.insert(slide.rfind("</p:sld>"), extension);
  cases.back().fixture.parts[kSlide] = slide;
  const std::string chart_extension =
      R"(<c:extLst><c:ext uri="{0A1B2C3D-0000-0000-0000-000000000000}">)" + nodes + "</c:ext></c:extLst>";
  cases.push_back({"a chart the slide draws", testing::chart_deck({testing::chart_space("", "", "", chart_extension)})});
  cases.push_back({"the slide's relationships", DeckFixture()});
  {
    std::string bare;
    // These nodes carry no prefix, since the relationships part does not declare the drawing
    // namespace and would otherwise be malformed.
    for (int i = 0; i < 400000; ++i) bare += "<x/>";
    // The reference points into an element of cases. Another push_back may move the elements, so
    // it is confined to this block.
    std::string& rels = cases.back().fixture.parts["/ppt/slides/_rels/slide1.xml.rels"];
    rels.insert(rels.rfind("</Relationships>"), bare);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string zip = opc::package_to_zip(c.fixture.package()).value();
    {
      slides::testing::MemoryBudgetRoom room(uint64_t{16} << 20);
      auto opened = open_deck(zip, "Fallback");
      ASSERT_FALSE(opened.ok());
      // The kind is what matters: a chart left out with a note or an ordinary parse failure would
      // hide that memory ran out.
      EXPECT_EQ(opened.error().kind, ReadError::Kind::OverBudget) << display_read_error(opened.error());
      EXPECT_NE(display_read_error(opened.error()).find("(VELLUMARK_MEMORY_BUDGET)"), std::string::npos);
    }
    slides::testing::MemoryBudgetRoom room(uint64_t{2} << 30);
    auto opened = open_deck(zip, "Fallback");
    ASSERT_TRUE(opened.ok());
  }
}

// A read that keeps no package lets each slide's part and relationships part
// go once the last entry of the slide list that names the part is read: a
// part the list names again still reads for every entry, and the deck is the
// one a read that keeps the package makes.
TEST(ReadPresentation, SlidePartsLetGoAfterTheirLastEntryReadTheSameDeck) {
  struct SlidePartsLetGoCase {
    const char* label;
    std::string list;               // the entries of p:sldIdLst
    std::vector<std::string> told;  // the parts slide_read is shown, in order
  };
  const std::string kSecond = "/ppt/slides/slide2.xml";
  const std::string kSecondRels = "/ppt/slides/_rels/slide2.xml.rels";
  // In the second case slide1.xml is named first and last, so slide2.xml is let go before it. In
  // the third, both entries name slide1.xml, which is reported once.
  const std::vector<SlidePartsLetGoCase> cases = {
      {"each part once", R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId4"/>)", {kSlide, kSecond}},
      {"the first part again last",
       R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId4"/><p:sldId id="258" r:id="rId5"/>)",
       {kSecond, kSlide}},
      {"one part for every entry", R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId5"/>)", {kSlide}},
  };
  for (const SlidePartsLetGoCase& c : cases) {
    SCOPED_TRACE(c.label);
    DeckFixture f;
    f.parts[kPresentationPart] = testing::presentation_xml(c.list);
    // Different title texts make the decks unequal if a part is read in place of the other.
    f.parts[kSlide] = testing::slide_xml(
        testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:p><a:r><a:t>first</a:t></a:r></a:p>"));
    f.parts[kSecond] = testing::slide_xml(
        testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:p><a:r><a:t>second</a:t></a:r></a:p>"));
    f.parts[kSecondRels] = f.parts[kSlideRels];
    // rId4 leads to the second slide, while rId5 leads to slide1.xml again, so one part can be
    // listed under two relationships.
    f.add_rels(kPresentationPartRels, {{"rId4", "slide", "slides/slide2.xml"}, {"rId5", "slide", "slides/slide1.xml"}});
    const std::string zip = opc::package_to_zip(f.package()).value();

    // This read keeps the package and serves as the measure for the one that does not.
    auto kept = open_deck(zip, "Fallback");
    ASSERT_TRUE(kept.ok()) << display_read_error(kept.error());
    const LoadResult& whole = kept->result;
    EXPECT_EQ(kept->package.parts.at(kSlide), f.parts.at(kSlide));
    ReadOptions options;
    options.keep_slide_parts = false;
    std::vector<std::string> told;
    options.slide_read = [&told](std::string_view part) { told.emplace_back(part); };
    auto opened = open_deck(zip, "Fallback", {}, false, options);
    ASSERT_TRUE(opened.ok()) << display_read_error(opened.error());
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(opened->result.deck, whole.deck);
    // The slides, what was read of them beside their values included.
    ASSERT_EQ(opened->result.deck.slides.size(), whole.deck.slides.size());
    for (size_t i = 0; i < whole.deck.slides.size(); ++i) {
      // Nothing is passed to the comparison: the object takes effect by being alive, so it must be
      // declared before the check and in the same scope.
      const model::StrictEquality strict;
      EXPECT_EQ(opened->result.deck.slides[i], whole.deck.slides[i]) << "slide " << i;
    }
    EXPECT_EQ(opened->result.approximated, whole.approximated);
    // The parts told hold nothing from then on; a slide part the list does not name keeps its bytes.
    for (const std::string& part : {kSlide, kSecond}) {
      const bool told_of = std::find(c.told.begin(), c.told.end(), part) != c.told.end();
      for (const std::string& held : {part, opc::rels_part_name(part)}) {
        // A part that was let go keeps its name in the package and loses only its bytes, so
        // has_part still finds it.
        ASSERT_TRUE(opc::has_part(opened->package, held)) << held;
        EXPECT_EQ(opened->package.parts.at(held).empty(), told_of) << held;
      }
    }
    // Letting go is limited to slides; the master's bytes must still be there.
    EXPECT_EQ(opened->package.parts.at(kPresentationMaster), f.parts.at(kPresentationMaster));

    auto read = read_deck(zip, "Fallback");
    ASSERT_TRUE(read.ok()) << display_read_error(read.error());
    // read_deck returns no package at all, and its deck must match as well.
    EXPECT_EQ(read->deck, whole.deck);
  }
}

}  // namespace
}  // namespace slides::pptx
