// The core title, the presentation properties and the master list, each
// written by a save after a change made directly on the deck value.
#include <gtest/gtest.h>

#include "opc/relationships.h"
#include "pptx/write/core_title.h"
#include "pptx/write/pres_props.h"
#include "save_fixture.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::expect_only_changed;
using testing::save_with;

const std::string kCore = "/docProps/core.xml";
const std::string kPresProps = "/ppt/presProps.xml";
const std::string kPresentation = "/ppt/presentation.xml";
const std::string kPresentationRels = "/ppt/_rels/presentation.xml.rels";
const std::string kContentTypes = "/[Content_Types].xml";

// The creator element follows whatever title markup is passed in, so a rewrite that reaches too
// far shows up in the comparison.
std::string core_xml(std::string_view title_element) {
  return R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" )"
         R"(xmlns:dc="http://purl.org/dc/elements/1.1/">)" +
         std::string(title_element) + "<dc:creator>Me</dc:creator></cp:coreProperties>";
}

TEST(CoreTitle, TheTitleElementIsRewrittenAndNothingElse) {
  DeckFixture fixture;
  // The language attribute is there to show that the start tag survives and just the content
  // between the tags is exchanged.
  fixture.parts[kCore] = core_xml(R"(<dc:title xml:lang="en">Old</dc:title>)");
  auto saved = save_with(fixture, [](model::Deck& deck) { deck.title = "A & B"; });
  EXPECT_EQ(saved.part(kCore), core_xml(R"(<dc:title xml:lang="en">A &amp; B</dc:title>)"));
  // Takes the source package and the names of the parts allowed to differ; a side effect on
  // another part fails here.
  expect_only_changed(fixture.package(), saved, {kCore});
  EXPECT_EQ(testing::read_deck_of(saved.outcome.bytes).title, "A & B");
}

TEST(CoreTitle, EdgeCasesOfThePartAndTheElement) {
  struct Case {
    std::optional<std::string> part;
    std::string title;
    std::optional<std::string> written;  // none: the part stays and a note is made
  };
  // The cases in turn: a self-closing element is opened up, an empty title empties the element
  // without removing it, the first of two titles takes the new text, and with no title element or
  // no core part nothing is written.
  const Case cases[] = {
      {core_xml("<dc:title/>"), "New", core_xml("<dc:title>New</dc:title>")},
      {core_xml("<dc:title>Old</dc:title>"), "", core_xml("<dc:title></dc:title>")},
      {core_xml("<dc:title>1</dc:title><dc:title>2</dc:title>"), "N",
       core_xml("<dc:title>N</dc:title><dc:title>2</dc:title>")},
      {core_xml(""), "N", std::nullopt},
      {std::nullopt, "N", std::nullopt},
  };
  for (const Case& c : cases) {
    DeckFixture fixture;
    if (c.part) fixture.parts[kCore] = *c.part;
    // Calls the title writer on a context of its own instead of running a save, so that its output
    // package and notes can be looked at directly.
    SaveContext context = testing::context_of(fixture.package());
    ASSERT_TRUE(write_core_title(context, "Old", c.title).ok());
    if (c.written) {
      EXPECT_EQ(std::string(opc::part_text(context.output, kCore).value()), *c.written);
      EXPECT_TRUE(context.notes.empty());
    } else {
      // The failure to place the title must leave the package equal to its source, not half
      // changed.
      EXPECT_EQ(context.output, context.source);
      // The note carries the title that could not be stored as its last field.
      EXPECT_EQ(context.notes, (std::vector<LoadNote>{{"presentation", "title", c.title}}));
    }
  }
}

TEST(ShowSettings, SwitchesRangeAndMediaControls) {
  DeckFixture fixture;
  // The pen colour is not touched by the change below; it has to come out again after the new
  // range.
  testing::add_pres_props(fixture, R"(<p:showPr showNarration="1"><p:sldAll/><p:penClr><a:prstClr val="red"/></p:penClr></p:showPr>)");
  auto change = [](model::Deck& deck) {
    // An ASSERT in a lambda returns from the lambda alone. If it fails, the settings are not
    // applied and the expectations after the save fail too.
    ASSERT_FALSE(deck.show);  // the part says nothing beyond the defaults
    model::ShowSettings show = default_show_settings();
    show.loop = true;
    show.showNarration = false;
    show.range = model::ShowRange{2, 5};
    show.showMediaControls = false;
    deck.show = show;
  };
  auto saved = save_with(fixture, change);
  // The new loop attribute goes ahead of the one already present, sldRg takes the place of sldAll,
  // and the media controls setting goes into an extension list at the end of the element.
  EXPECT_EQ(saved.part(kPresProps),
            testing::pres_props_xml(
                R"(<p:showPr loop="1" showNarration="0"><p:sldRg st="2" end="5"/><p:penClr><a:prstClr val="red"/></p:penClr>)"
                R"(<p:extLst><p:ext uri="{2FDB2607-1784-4EEB-B798-7EB5836EED8A}"><p14:showMediaCtrls xmlns:p14=")" +
                testing::kP14 + R"(" val="0"/></p:ext></p:extLst></p:showPr>)"));
  expect_only_changed(fixture.package(), saved, {kPresProps});
  model::Deck back = testing::read_deck_of(saved.outcome.bytes);
  ASSERT_TRUE(back.show);
  EXPECT_TRUE(back.show->loop);
  EXPECT_FALSE(back.show->showMediaControls);
  EXPECT_EQ(back.show->range, (model::ShowRange{2, 5}));
  EXPECT_TRUE(saved.outcome.unsaved.empty());

  // Back to the defaults: values are replaced, not removed; a custom show wins
  // over a range, which the part cannot hold beside it and is noted unsaved.
  opc::Package changed = saved.package;
  // The second save reads what the first one wrote, so loop, narration and the extension already
  // have explicit values to be replaced.
  auto again = save_with(changed, [](model::Deck& deck) {
    model::ShowSettings show = default_show_settings();
    show.range = model::ShowRange{1, 2};
    // Range and custom show are both set so that they compete for the one place in the element.
    show.customShow = 4;
    deck.show = show;
  });
  // The default is spelled out as loop="0" because the attribute was already there; in a newly
  // made element the defaults are left out.
  EXPECT_NE(again.part(kPresProps).find(R"(<p:showPr loop="0" showNarration="1"><p:custShow id="4"/>)"),
            std::string::npos)
      << again.part(kPresProps);
  EXPECT_NE(again.part(kPresProps).find(R"(<p14:showMediaCtrls xmlns:p14=")" + testing::kP14 + R"(" val="1"/>)"),
            std::string::npos);
  // The note names just the range, so the rest of the settings count as saved.
  EXPECT_EQ(again.outcome.unsaved, (std::vector<LoadNote>{{"presentation", "show-settings", "range"}}));
}

// A deck whose properties say nothing of the show gets p:showPr in its schema
// place (after prnPr, before clrMru and extLst), and the part where it has none.
TEST(ShowSettings, SettingsWithoutShowPropertiesAreMadeInTheirPlace) {
  // One change is shared by the fixtures below. Narration stays at its default, which is why the
  // expected element has no showNarration attribute.
  auto looping = [](model::Deck& deck) {
    deck.show = default_show_settings();
    deck.show->loop = true;
    deck.show->showMediaControls = false;
  };
  const std::string show = R"(<p:showPr loop="1"><p:sldAll/><p:extLst><p:ext uri="{2FDB2607-1784-4EEB-B798-7EB5836EED8A}">)"
                           R"(<p14:showMediaCtrls xmlns:p14=")" + testing::kP14 + R"(" val="0"/></p:ext></p:extLst></p:showPr>)";
  struct Case {
    std::string before;
    std::string after;
  };
  // The first case has nothing to go by, the second has neighbours on both sides, and the third
  // shows that webPr also comes before the new element.
  const Case cases[] = {
      {"", show},
      {"<p:prnPr/><p:clrMru/><p:extLst/>", "<p:prnPr/>" + show + "<p:clrMru/><p:extLst/>"},
      {"<p:webPr/><p:extLst/>", "<p:webPr/>" + show + "<p:extLst/>"},
  };
  for (const Case& c : cases) {
    DeckFixture fixture;
    testing::add_pres_props(fixture, c.before);
    auto saved = save_with(fixture, looping);
    EXPECT_EQ(saved.part(kPresProps), testing::pres_props_xml(c.after)) << c.before;
    EXPECT_TRUE(saved.outcome.unsaved.empty()) << c.before;
    expect_only_changed(fixture.package(), saved, {kPresProps});
    const model::Deck back = testing::read_deck_of(saved.outcome.bytes);
    ASSERT_TRUE(back.show) << c.before;
    EXPECT_TRUE(back.show->loop);
    EXPECT_FALSE(back.show->showMediaControls);
  }
  // A self-closing root in the default namespace takes an unprefixed element.
  DeckFixture plain;
  // The namespace is declared without a prefix here, so a fixed p: prefix in the writer would
  // produce an element in an undeclared namespace. The self-closing root also has to be opened to
  // hold a child.
  testing::add_presentation_part(plain, "rId10", "presProps", kPresProps,
                                 "application/vnd.openxmlformats-officedocument.presentationml.presProps+xml",
                                 R"(<presentationPr xmlns="http://schemas.openxmlformats.org/presentationml/2006/main"/>)");
  auto unprefixed = save_with(plain, [](model::Deck& deck) {
    deck.show = default_show_settings();
    deck.show->range = model::ShowRange{2, 3};
  });
  // The showPr element and its sldRg child both go without a prefix, and the range is the one
  // setting stated because the others are defaults.
  EXPECT_EQ(unprefixed.part(kPresProps),
            R"(<presentationPr xmlns="http://schemas.openxmlformats.org/presentationml/2006/main">)"
            R"(<showPr><sldRg st="2" end="3"/></showPr></presentationPr>)");
  EXPECT_EQ(testing::read_deck_of(unprefixed.outcome.bytes).show->range, (model::ShowRange{2, 3}));
  // Without a part, the part is made with its content type and relationship.
  DeckFixture bare;
  auto made = save_with(bare, looping);
  EXPECT_EQ(made.part(kPresProps),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<p:presentationPr xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
            "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">" +
                show + "</p:presentationPr>");
  // Making the part touches two others: the content types, which declare it, and the
  // presentation's relationships, which lead to it.
  expect_only_changed(bare.package(), made, {kPresProps, kContentTypes, kPresentationRels});
  EXPECT_TRUE(made.outcome.unsaved.empty());
  ASSERT_TRUE(testing::read_deck_of(made.outcome.bytes).show);
  EXPECT_TRUE(testing::read_deck_of(made.outcome.bytes).show->loop);
  // Settings that are the defaults need nothing where there is nothing.
  auto defaults = save_with(bare, [](model::Deck& deck) { deck.show = default_show_settings(); });
  // Nothing at all may be touched, so no properties part is created merely to repeat defaults.
  EXPECT_TRUE(defaults.outcome.touched.empty());
}

TEST(ShowSettings, APropertiesPartThatIsNotXmlFailsTheSave) {
  DeckFixture fixture;
  testing::add_pres_props(fixture, "<p:showPr>");
  // The call above registers the part; this line then cuts its content off in the middle of the
  // root tag, so the part is reachable but cannot be parsed.
  fixture.parts[kPresProps] = "<p:presentationPr";
  const std::string source = testing::zip_of(fixture.package());
  model::Deck deck = testing::read_deck_of(source);  // the reader passes over it with a note
  deck.show = default_show_settings();
  deck.show->loop = true;
  // Calls save_deck directly because the result itself, an error, is what is examined.
  auto saved = save_deck(source, deck, {}, {});
  ASSERT_FALSE(saved.ok());
  // rfind with position 0 that returns 0 is a test for a prefix. The parser's own wording after
  // the colon is left open.
  EXPECT_EQ(display_save_error(saved.error()).rfind("часть /ppt/presProps.xml не XML: ", 0), 0u)
      << display_save_error(saved.error());
}

TEST(ReadOnlyRecommendation, CreatesThePropertiesPartWhenNeeded) {
  DeckFixture fixture;
  auto saved = save_with(fixture, [](model::Deck& deck) { deck.readOnlyRecommended = true; });
  EXPECT_EQ(saved.part(kPresProps),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<p:presentationPr xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
            "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:extLst>"
            "<p:ext uri=\"{1BD7E111-0CB8-44D6-8891-C1BB2F81B7CC}\"><p1710:readonlyRecommended "
            "xmlns:p1710=\"http://schemas.microsoft.com/office/powerpoint/2017/10/main\" val=\"1\"/></p:ext>"
            "</p:extLst></p:presentationPr>");
  EXPECT_NE(saved.part(kContentTypes).find(R"(<Override PartName="/ppt/presProps.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presProps+xml"/>)"),
            std::string::npos);
  // The same three parts change as for show settings on a deck without a properties part.
  expect_only_changed(fixture.package(), saved, {kPresProps, kContentTypes, kPresentationRels});
  EXPECT_EQ(testing::read_deck_of(saved.outcome.bytes).readOnlyRecommended, true);
}

TEST(ReadOnlyRecommendation, ClearingRemovesTheExtensionOrItsWholeList) {
  // The argument is the element prefix with its colon; an empty string gives the unprefixed form
  // used further down.
  const std::string ext = readonly_recommended_ext("p:");
  const std::string other = R"(<p:ext uri="{OTHER}"/>)";
  struct Case {
    std::string before;
    std::string after;
  };
  // An extension list left empty is removed with its tags, while a list with another extension
  // loses just the one entry.
  const Case cases[] = {
      {"<p:showPr/><p:extLst>" + ext + "</p:extLst>", "<p:showPr/>"},
      {"<p:extLst>" + other + ext + "</p:extLst>", "<p:extLst>" + other + "</p:extLst>"},
  };
  for (const Case& c : cases) {
    DeckFixture fixture;
    testing::add_pres_props(fixture, c.before);
    auto saved = save_with(fixture, [](model::Deck& deck) {
      // Confirms that the setting was read from the source; without that, clearing it would be no
      // change and the test would prove nothing.
      EXPECT_EQ(deck.readOnlyRecommended, true);
      deck.readOnlyRecommended.reset();
    });
    EXPECT_EQ(saved.part(kPresProps), testing::pres_props_xml(c.after));
    expect_only_changed(fixture.package(), saved, {kPresProps});
  }
}

TEST(ReadOnlyRecommendation, AnUnprefixedRootGetsUnprefixedExtensions) {
  DeckFixture fixture;
  testing::add_presentation_part(fixture, "rId10", "presProps", kPresProps,
                                 "application/vnd.openxmlformats-officedocument.presentationml.presProps+xml",
                                 R"(<presentationPr xmlns="http://schemas.openxmlformats.org/presentationml/2006/main"/>)");
  auto saved = save_with(fixture, [](model::Deck& deck) { deck.readOnlyRecommended = true; });
  // The prefix of the root decides the names of the list and the ext element alike.
  EXPECT_EQ(saved.part(kPresProps),
            R"(<presentationPr xmlns="http://schemas.openxmlformats.org/presentationml/2006/main"><extLst>)" +
                readonly_recommended_ext("") + "</extLst></presentationPr>");
}

TEST(MasterList, ReorderingSwapsTheEntries) {
  DeckFixture fixture = testing::two_masters();
  auto saved = save_with(fixture, [](model::Deck& deck) {
    ASSERT_EQ(deck.masters.size(), 2u);
    // Swaps the model's masters, and nothing else tells the writer that the order changed.
    std::swap(deck.masters[0], deck.masters[1]);
  });
  // An id and its relationship id move together: the entry 2147483650 with rId6 now comes first.
  // Giving the ids out anew by position would change which master an id stands for.
  EXPECT_NE(saved.part(kPresentation).find(R"(<p:sldMasterIdLst><p:sldMasterId id="2147483650" r:id="rId6"/>)"
                                           R"(<p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>)"),
            std::string::npos);
  // The relationships stay as they were, since the entries find their masters by id and not by
  // order.
  expect_only_changed(fixture.package(), saved, {kPresentation});
}

TEST(MasterList, DroppingAMasterRemovesItsEntryRelationshipAndParts) {
  DeckFixture fixture = testing::two_masters();
  // The layout of the dropped master goes as well, although the test does not touch the layouts of
  // the deck value.
  auto saved = save_with(fixture, [](model::Deck& deck) { deck.masters.pop_back(); });
  EXPECT_NE(saved.part(kPresentation).find(R"(<p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>)"),
            std::string::npos);
  EXPECT_EQ(saved.part(kPresentationRels).find("rId6"), std::string::npos);
  // The order is part of the expectation: the layout before its master, and a part directly before
  // its own relationships.
  EXPECT_EQ(saved.outcome.removed,
            (std::vector<std::string>{"/ppt/slideLayouts/slideLayout2.xml", "/ppt/slideLayouts/_rels/slideLayout2.xml.rels",
                                      "/ppt/slideMasters/slideMaster2.xml",
                                      "/ppt/slideMasters/_rels/slideMaster2.xml.rels"}));
  // The content types belong in the set because they no longer list the removed parts.
  std::set<std::string> changed = {kPresentation, kPresentationRels, kContentTypes};
  for (const std::string& part : saved.outcome.removed) changed.insert(part);
  expect_only_changed(fixture.package(), saved, changed);
}

TEST(MasterList, AMasterWithoutPartIsNoted) {
  DeckFixture fixture;
  auto saved = save_with(fixture, [](model::Deck& deck) {
    model::Master extra = deck.masters.at(0);
    // The copy is a complete master in the model, but its id matches no part in the package, so
    // there is nothing the list could point to.
    extra.id = "slideMaster9";
    deck.masters.push_back(extra);
  });
  EXPECT_EQ(saved.outcome.unsaved, (std::vector<LoadNote>{{"slideMaster9", "masters", ""}}));
  // Besides the note, the presentation must keep the fixture's exact text, with no entry for the
  // extra master.
  EXPECT_EQ(saved.part(kPresentation), testing::presentation_xml());
}

}  // namespace
}  // namespace slides::pptx
