/*
 * Checks how edits to a deck's layouts and masters end up in the parts of a saved pptx package. A
 * test builds a small package as a map of part names to XML text, hands save_with a lambda that
 * edits the model of that package, and then inspects the result from several sides. It looks for
 * exact XML fragments in the saved parts, reads the saved bytes back into a fresh deck, and
 * compares the save's lists of touched parts and of unsaved notes. The text checks show that a
 * part was patched and not rewritten, while the reread shows that the edit survived. A few tests
 * feed the saved package into a second save to check that an edit can be undone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "base/json/parse.h"
#include "catalogue/builtin_themes.h"
#include "catalogue/color_maps.h"
#include "catalogue/theme_catalogue.h"
#include "document/core_document.h"
#include "document/request.h"
#include "document/theme_reapply.h"
#include "model/element_owner.h"
#include "pptx/read/masters.h"
#include "pptx/write/interop_keep.h"
#include "layouts_writer_fixture.h"
#include "pptx/write/layout_markup.h"
#include "pptx/write/passed_on_checks.h"
#include "pptx/write/save_fixture.h"
#include "support/package_faults.h"
#include "support/test_support.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::read_deck_of;
using testing::save_with;

using layouts_fixture::kLayout1;
using layouts_fixture::kLayout2;
using layouts_fixture::kLayout3;
using layouts_fixture::kMaster;
using layouts_fixture::kMasterRels;
using layouts_fixture::kTitleBox;
using layouts_fixture::layout_named;

// The fixture with a title placeholder on the first layout and a second,
// unused layout "Blank" on the same master.
DeckFixture two_layouts() {
  // The second layout has to be wired up in four places that agree: its part, its own relationship
  // to the master, the master's relationship rId3, and the entry in the master's list that names
  // rId3.
  DeckFixture fixture;
  // The title shape takes shape id 2, so tests that put further shapes into this layout by hand
  // start at 3.
  fixture.parts[kLayout1] = testing::layout_xml(
      "Title Slide", testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:lstStyle/><a:p/>", kTitleBox));
  fixture.parts[kLayout2] = testing::layout_xml("Blank");
  fixture.parts["/ppt/slideLayouts/_rels/slideLayout2.xml.rels"] =
      testing::rels({{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}});
  fixture.add_rels(kMasterRels, {{"rId3", "slideLayout", "../slideLayouts/slideLayout2.xml"}});
  // The extLst child gives the second entry content that a rebuilt list would drop. A later test
  // looks for this entry unchanged after layouts are added.
  fixture.replace(kMaster, R"(<p:sldLayoutId id="2147483649" r:id="rId1"/>)",
                  R"(<p:sldLayoutId id="2147483649" r:id="rId1"/><p:sldLayoutId id="2147483650" r:id="rId3"><p:extLst/></p:sldLayoutId>)");
  return fixture;
}

// Sets just the kind, idx and transform; the other fields keep their defaults, so a test that
// compares placeholders starts from a plain one.
model::Placeholder placeholder_of(model::PlaceholderKind kind, uint32_t idx, model::Transform transform) {
  model::Placeholder out;
  out.kind = kind;
  out.idx = idx;
  out.transform = transform;
  return out;
}


// Saves twice from the same fixture: an edit that does nothing must touch no part, and a rename
// must touch the renamed layout's part alone.
TEST(LayoutsWriter, UnchangedLayoutsAndARenameTouchOnlyWhatChanged) {
  DeckFixture fixture = two_layouts();
  // The empty lambda still goes through the whole save, so any part that is rewritten without need
  // shows up in touched.
  testing::Saved same = save_with(fixture, [](model::Deck&) {});
  EXPECT_TRUE(same.outcome.touched.empty());
  EXPECT_TRUE(same.outcome.unsaved.empty());

  // The name holds an ampersand and quotes because it lands in an XML attribute, where both must
  // be escaped on writing and restored on reading.
  testing::Saved renamed = save_with(fixture, [](model::Deck& deck) { layout_named(deck, "Blank")->name = R"(R&D "x")"; });
  EXPECT_EQ(renamed.outcome.touched, std::vector<std::string>{kLayout2});
  std::string wanted = fixture.parts.at(kLayout2);
  // The 12 is the length of name="Blank" with its quotes. Building the wanted text from the
  // original part makes the comparison cover every other byte of it too.
  wanted.replace(wanted.find(R"(name="Blank")"), 12, R"(name="R&amp;D &quot;x&quot;")");
  EXPECT_EQ(renamed.part(kLayout2), wanted);
  EXPECT_EQ(read_deck_of(renamed.outcome.bytes).layouts.at(1).name, R"(R&D "x")");
}

// Edits one placeholder and adds another in the same save, then removes the added one in a second
// save that starts from the first one's package.
TEST(LayoutsWriter, PlaceholderChangesArePatchedIntoTheirShapes) {
  DeckFixture fixture = two_layouts();
  // Declared outside the lambda so that the checks after the reread can compare against it.
  model::Placeholder added;
  testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
    model::Layout& layout = *layout_named(deck, "Title Slide");
    // An ASSERT inside the lambda leaves only the lambda, which must therefore return void. The
    // test body carries on after the save with the failure recorded.
    ASSERT_EQ(layout.placeholders.size(), 1u);
    model::Placeholder& title = layout.placeholders[0];
    title.transform = model::Transform{1000, 2000, 3000, 4000, 0};
    title.fontSize = 40;
    title.anchor = model::TextAnchor::Bottom;
    added.kind = model::PlaceholderKind::Body;
    added.idx = 1;
    added.transform = model::Transform{5, 6, 7, 8, 0};
    layout.placeholders.push_back(added);
  });
  EXPECT_EQ(saved.outcome.touched, std::vector<std::string>{kLayout1});
  const std::string part = saved.part(kLayout1);
  EXPECT_NE(part.find(R"(<a:off x="1000" y="2000"/>)"), std::string::npos) << part;
  // The geometry was not edited, so it must still stand beside the new offset.
  EXPECT_NE(part.find(R"(<a:prstGeom prst="rect"/>)"), std::string::npos) << part;
  EXPECT_NE(part.find(R"(<a:bodyPr anchor="b"/>)"), std::string::npos) << part;
  // Font sizes are written in hundredths of a point, so 40 becomes sz="4000". It goes into the
  // first level of the list style, which was empty before.
  EXPECT_NE(part.find(R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="4000"/></a:lvl1pPr></a:lstStyle>)"), std::string::npos)
      << part;
  // The title already holds shape id 2, so the added shape is expected to get id 3, with a number
  // one lower in its name.
  EXPECT_NE(part.find(R"(<p:cNvPr id="3" name="Text Placeholder 2"/>)"), std::string::npos) << part;

  const model::Deck reread = read_deck_of(saved.outcome.bytes);
  const model::Layout& back = reread.layouts.at(0);
  ASSERT_EQ(back.placeholders.size(), 2u);
  EXPECT_EQ(back.placeholders[0].transform, (model::Transform{1000, 2000, 3000, 4000, 0}));
  // The size comes back as 40 and not 4000, which shows that reading undoes the scaling done on
  // writing.
  EXPECT_EQ(back.placeholders[0].fontSize, std::optional<double>(40));
  EXPECT_EQ(back.placeholders[1].kind, added.kind);
  EXPECT_EQ(back.placeholders[1].idx, 1u);
  EXPECT_EQ(back.placeholders[1].transform, added.transform);

  // Removing it again deletes the shape and nothing else.
  testing::Saved removed = save_with(saved.package, [](model::Deck& deck) { deck.layouts.at(0).placeholders.pop_back(); });
  EXPECT_EQ(removed.part(kLayout1).find("Text Placeholder"), std::string::npos);
  EXPECT_EQ(read_deck_of(removed.outcome.bytes).layouts.at(0).placeholders.size(), 1u);
}

// Sets a background in one save and clears it in the next, which must lead back to the layout's
// first text.
TEST(LayoutsWriter, BackgroundsAreSetAndCleared) {
  DeckFixture fixture = two_layouts();
  testing::Saved set = save_with(fixture, [](model::Deck& deck) { layout_named(deck, "Blank")->background = "#FF0000"; });
  const std::string part = set.part(kLayout2);
  // The fragment starts at cSld so that it also pins the position: the background must come
  // directly after the opening tag. The model's "#FF0000" loses its hash sign in the XML.
  EXPECT_NE(part.find(R"(<p:cSld name="Blank"><p:bg><p:bgPr><a:solidFill><a:srgbClr val="FF0000"/>)"), std::string::npos)
      << part;
  EXPECT_EQ(read_deck_of(set.outcome.bytes).layouts.at(1).background, std::optional<std::string>("#FF0000"));

  testing::Saved cleared = save_with(set.package, [](model::Deck& deck) { deck.layouts.at(1).background.reset(); });
  // Compares with the text from before the background was set, so an empty bg element left behind
  // would fail the test.
  EXPECT_EQ(cleared.part(kLayout2), fixture.parts.at(kLayout2));
}

// Dropping a layout from the model must remove its part, its relationships part, the master's
// relationship to it and its entry in the master's list.
TEST(LayoutsWriter, RemovedLayoutsAreSweptAndLeaveTheirMastersList) {
  DeckFixture fixture = two_layouts();
  testing::Saved saved = save_with(fixture, [](model::Deck& deck) {
    std::erase_if(deck.layouts, [](const model::Layout& layout) { return layout.name == "Blank"; });
  });
  EXPECT_EQ(saved.part(kLayout2), "<missing>");
  EXPECT_EQ(saved.part(kMasterRels).find("slideLayout2"), std::string::npos);
  const std::string master = saved.part(kMaster);
  // The fragment spans the whole list from opening to closing tag, so it matches only if the first
  // layout's entry is the single one left.
  EXPECT_NE(master.find(R"(<p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst>)"),
            std::string::npos)
      << master;
  // These four parts are the ones the removal may change: two are edited and two disappear.
  testing::expect_only_changed(fixture.package(), saved,
                               {kMaster, kMasterRels, kLayout2, "/ppt/slideLayouts/_rels/slideLayout2.xml.rels"});
  EXPECT_EQ(read_deck_of(saved.outcome.bytes).layouts.size(), 1u);
}

// A layout dropped and an equal one added under another id (a design applied
// again brings its own Blank): the new one takes over the dropped one's part,
// which reads back under the dropped one's id, and the save names both.
TEST(LayoutsWriter, AnEqualLayoutTakingOverADroppedOnesPartNamesBothIds) {
  DeckFixture fixture = two_layouts();
  std::string old_id;
  std::string slide_id;
  testing::Saved saved = save_with(fixture, [&old_id, &slide_id](model::Deck& deck) {
    // The copy is taken by value before the erase, as the layout it comes from is gone afterwards.
    model::Layout blank = *layout_named(deck, "Blank");
    old_id = blank.id;
    std::erase_if(deck.layouts, [](const model::Layout& layout) { return layout.name == "Blank"; });
    blank.id = "blank";
    deck.layouts.push_back(blank);
    // The slide has to follow the new id. Its reference is the third thing that reads back
    // differently, which is why the slide is named in the notes as well.
    deck.slides.at(0).layoutId = "blank";
    slide_id = deck.slides.at(0).id;
  });
  // The new layout equals the dropped one apart from its id, and the id is not in the XML, so the
  // part keeps its text.
  EXPECT_EQ(saved.part(kLayout2), fixture.parts.at(kLayout2));
  std::vector<std::string> named;
  for (const auto& note : saved.outcome.unsaved) {
    EXPECT_EQ(note.kind, "layouts");
    named.push_back(note.location);
  }
  // Both lists are sorted because the order of the notes is not what is tested. Comparing whole
  // lists still catches a missing, extra or repeated note.
  std::sort(named.begin(), named.end());
  std::vector<std::string> wanted{"blank", old_id, slide_id};
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(named, wanted);
  const model::Deck back = read_deck_of(saved.outcome.bytes);
  ASSERT_EQ(back.layouts.size(), 2u);
  EXPECT_EQ(back.layouts[1].id, old_id);
  EXPECT_EQ(back.slides.at(0).layoutId, old_id);
}

// Adds one layout copied from an existing one and one built from nothing, and checks the part, the
// list entry and the reread for both.
TEST(LayoutsWriter, NewAndDuplicatedLayoutsGetPartsAndListEntries) {
  DeckFixture fixture = two_layouts();
  testing::Saved saved = save_with(fixture, [](model::Deck& deck) {
    model::Layout copy = *layout_named(deck, "Title Slide");
    // The id gives the new part its name: "copied" is expected at /ppt/slideLayouts/copied.xml,
    // and so the layout reads back under the same id.
    copy.id = "copied";
    copy.name = "Title <copy>";
    deck.layouts.push_back(copy);
    model::Layout fresh;
    fresh.id = "fresh";
    fresh.name = "Fresh & new";
    // Takes over the copy's master, so both new layouts are listed by the one master this test
    // looks at.
    fresh.masterId = copy.masterId;
    fresh.layoutType = "obj";
    fresh.placeholders.push_back(placeholder_of(model::PlaceholderKind::Body, 1, model::Transform{1, 2, 3, 4, 0}));
    deck.layouts.push_back(fresh);
  });
  const std::string copied = saved.part("/ppt/slideLayouts/copied.xml");
  EXPECT_NE(copied.find(R"(<p:cSld name="Title &lt;copy&gt;">)"), std::string::npos) << copied;
  EXPECT_NE(copied.find(R"(<a:prstGeom prst="rect"/>)"), std::string::npos) << "a copy of the source part";
  EXPECT_NE(saved.part("/ppt/slideLayouts/fresh.xml").find(R"(<p:cSld name="Fresh &amp; new">)"),
            std::string::npos);
  EXPECT_TRUE(saved.outcome.unsaved.empty());
  const std::string master = saved.part(kMaster);
  EXPECT_NE(master.find(R"(<p:sldLayoutId id="2147483650" r:id="rId3"><p:extLst/></p:sldLayoutId>)"), std::string::npos)
      << "kept entries keep their text: " << master;
  // New list ids go on from the highest one in use: 2147483650 is taken, so the two added layouts
  // get 2147483651 and 2147483652. The fragment stops before r:id and leaves the relationship id
  // open.
  EXPECT_NE(master.find(R"(<p:sldLayoutId id="2147483651" )"), std::string::npos) << master;
  EXPECT_NE(master.find(R"(<p:sldLayoutId id="2147483652" )"), std::string::npos) << master;

  testing::keep_saved_deck("layouts-added", saved.outcome.bytes);
  const model::Deck back = read_deck_of(saved.outcome.bytes);
  ASSERT_EQ(back.layouts.size(), 4u);
  EXPECT_EQ(back.layouts[2].id, "copied") << "a new layout reads back under its own id";
  EXPECT_EQ(back.layouts[3].id, "fresh");
  EXPECT_EQ(back.layouts[2].name, "Title <copy>");
  EXPECT_EQ(back.layouts[3].name, "Fresh & new");
  ASSERT_EQ(back.layouts[3].placeholders.size(), 1u);
  EXPECT_EQ(back.layouts[3].placeholders[0].transform, (model::Transform{1, 2, 3, 4, 0}));
}

// A layout copied from one that stands in a folder of its own, at another
// depth, as other producers place them, relates the parts its template
// relates: its targets are written from its own folder.
TEST(LayoutsWriter, ACopyOfALayoutInAnotherFolderRelatesItsTemplatesParts) {
  DeckFixture fixture;
  const std::string deep = "/ppt/slideLayouts/extra/slideLayout1.xml";
  // Moving the part by hand takes four steps that must agree: the part itself, its relationships
  // part, and the targets in the master's and the slide's relationships.
  fixture.parts[deep] = fixture.parts.at(kLayout1);
  fixture.parts.erase(kLayout1);
  fixture.parts.erase("/ppt/slideLayouts/_rels/slideLayout1.xml.rels");
  fixture.parts["/ppt/slideLayouts/extra/_rels/slideLayout1.xml.rels"] =
      testing::rels({{"rId1", "slideMaster", "../../slideMasters/slideMaster1.xml"}});
  fixture.replace(kMasterRels, "../slideLayouts/slideLayout1.xml", "../slideLayouts/extra/slideLayout1.xml");
  fixture.replace("/ppt/slides/_rels/slide1.xml.rels", "../slideLayouts/slideLayout1.xml",
                  "../slideLayouts/extra/slideLayout1.xml");
  const testing::Saved saved = save_with(fixture, [](model::Deck& deck) {
    model::Layout copy = deck.layouts.at(0);
    copy.id = "copied";
    deck.layouts.push_back(copy);
  });
  // Targets are relative to the folder of the part that holds them. The source in extra needs two
  // steps up to reach slideMasters, while the copy in slideLayouts needs one, so copying the
  // target text as it stands would point outside ppt.
  EXPECT_NE(saved.part("/ppt/slideLayouts/_rels/copied.xml.rels").find(R"(Target="../slideMasters/slideMaster1.xml")"),
            std::string::npos)
      << saved.part("/ppt/slideLayouts/_rels/copied.xml.rels");
  // The source layout was not edited, so its own relationships must keep their deeper path.
  EXPECT_EQ(saved.part("/ppt/slideLayouts/extra/_rels/slideLayout1.xml.rels"),
            fixture.parts.at("/ppt/slideLayouts/extra/_rels/slideLayout1.xml.rels"));
  EXPECT_EQ(slides::testing::package_faults(saved.package), std::vector<std::string>{});
  const model::Deck back = read_deck_of(saved.outcome.bytes);
  ASSERT_EQ(back.layouts.size(), 2u);
  EXPECT_EQ(back.layouts[1].id, "copied");
  EXPECT_EQ(back.layouts[1].masterId, back.layouts[0].masterId);
}

// A placeholder removed and another of its kind inserted pair up with the
// old shape, which takes the new idx: slides bind to a layout by idx.
TEST(LayoutsWriter, APlaceholderThatTookAnotherIdxHasItInItsShape) {
  const std::string body = testing::placeholder_sp("3", R"(<p:ph type="body" idx="10"/>)", "<a:lstStyle/><a:p/>", kTitleBox);
  DeckFixture fixture = two_layouts();
  fixture.replace(kLayout1, "</p:spTree>", body + "</p:spTree>");
  testing::Saved saved = save_with(fixture, [](model::Deck& deck) {
    model::Layout& layout = *layout_named(deck, "Title Slide");
    ASSERT_EQ(layout.placeholders.size(), 2u);
    // Checks the starting idx of 10, so that the 1 found later must come from the edit.
    ASSERT_EQ(layout.placeholders[1].idx, 10u);
    layout.placeholders[1].idx = 1;
  });
  const std::string part = saved.part(kLayout1);
  EXPECT_NE(part.find(R"(<p:ph type="body" idx="1"/>)"), std::string::npos) << part;
  EXPECT_TRUE(saved.outcome.unsaved.empty());
  const model::Deck back = read_deck_of(saved.outcome.bytes);
  ASSERT_EQ(back.layouts.at(0).placeholders.size(), 2u);
  EXPECT_EQ(back.layouts[0].placeholders[1].idx, 1u);
}

// A copy of a layout edited in the same session is a copy of the edited
// layout's part: what the writer of a new part leaves out (here the title's
// list levels) stays, and the moved title is where the deck shows it.
TEST(LayoutsWriter, ACopyOfAnEditedLayoutCopiesItsPatchedPart) {
  DeckFixture fixture = two_layouts();
  // Puts second-level formatting into the title's list style. Its margin and bold setting serve as
  // a mark that is there only if the source part was copied.
  fixture.replace(kLayout1, "<a:lstStyle/>",
                  R"(<a:lstStyle><a:lvl2pPr marL="457200" indent="0"><a:defRPr sz="2000" b="1"/></a:lvl2pPr></a:lstStyle>)");
  testing::Saved saved = save_with(fixture, [](model::Deck& deck) {
    model::Layout& title = *layout_named(deck, "Title Slide");
    ASSERT_FALSE(title.placeholders.empty());
    // Makes sure the level was read into the model; otherwise the comparison of placeholders
    // further down would say nothing about levels.
    ASSERT_FALSE(title.placeholders[0].levels.empty());
    title.placeholders[0].transform = model::Transform{500, 600, 300, 400, 0};
    // Taken after the move, so the copy carries the new position as well and matches the layout's
    // edited state.
    model::Layout copy = title;
    copy.id = "copied";
    copy.name = "Title copy";
    deck.layouts.push_back(copy);
  });
  const std::string copied = saved.part("/ppt/slideLayouts/copied.xml");
  EXPECT_NE(copied.find(R"(<a:lvl2pPr marL="457200" indent="0"><a:defRPr sz="2000" b="1"/></a:lvl2pPr>)"),
            std::string::npos)
      << copied;
  EXPECT_TRUE(saved.outcome.unsaved.empty());
  const model::Deck back = read_deck_of(saved.outcome.bytes);
  ASSERT_EQ(back.layouts.size(), 3u);
  EXPECT_EQ(back.layouts[2].id, "copied");
  EXPECT_EQ(back.layouts[2].name, "Title copy");
  // Compares the placeholders in full, so any field that differs between the copy and its source
  // fails, not only the position.
  EXPECT_EQ(back.layouts[2].placeholders, back.layouts[0].placeholders);
  ASSERT_FALSE(back.layouts[2].placeholders.empty());
  EXPECT_EQ(back.layouts[2].placeholders[0].transform, (model::Transform{500, 600, 300, 400, 0}));
}

// A copy of a layout whose part this save writes afresh, without the
// layout's own shapes, lacks them too: the save names the loss for both.
TEST(LayoutsWriter, ACopyOfALayoutWrittenWithoutItsShapesNamesTheirLoss) {
  const std::string logo =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="3" name="Logo"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x="7" y="8"/><a:ext cx="9" cy="10"/></a:xfrm><a:prstGeom prst="ellipse"/></p:spPr></p:sp>)";
  DeckFixture fixture = two_layouts();
  fixture.replace(kLayout1, "</p:spTree>", logo + "</p:spTree>");
  std::string title_id;
  testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
    model::Layout& title = *layout_named(deck, "Title Slide");
    title_id = title.id;
    ASSERT_EQ(title.elements.size(), 1u);
    // Elements are variants, so the shift goes through visit and works for whichever kind the logo
    // was read as. It makes the layout's own shapes differ from those in its part.
    std::visit([](auto& element) { element.transform.x += 100; }, title.elements[0]);
    model::Layout copy = title;
    // Takes both the source's id and the new one, so it is called with "copied" before the copy
    // itself gets that id.
    model::move_elements_to_owner(copy.elements, title.id, "copied");
    copy.id = "copied";
    copy.name = "Title copy";
    deck.layouts.push_back(copy);
  });
  const model::Deck back = read_deck_of(saved.outcome.bytes);
  ASSERT_EQ(back.layouts.size(), 3u);
  ASSERT_EQ(back.layouts[2].id, "copied");
  std::vector<std::string> lost;
  for (const auto& note : saved.outcome.unsaved) {
    // Keeps only the notes about lost shapes, so that other notes from the save do not disturb the
    // check.
    if (note.kind == "layouts" && note.name == "elements") lost.push_back(note.location);
  }
  // The binary_search below needs sorted input.
  std::sort(lost.begin(), lost.end());
  for (const model::Layout& layout : back.layouts) {
    // Skips "Blank", which never had shapes: it reads back empty with no loss to report.
    if (layout.id != title_id && layout.id != "copied") continue;
    // Ties the note to the result in both directions: a layout is named as losing its shapes
    // exactly when it reads back without any. A save that keeps the shapes passes too, as long as
    // it reports no loss.
    EXPECT_EQ(std::binary_search(lost.begin(), lost.end(), layout.id), layout.elements.empty()) << layout.id;
  }
}

// A copy whose placeholders were edited after it was taken is still a copy
// of its source's part, its placeholder shapes patched: the layout's other
// shapes and what the writer of a new part leaves out (the title's list
// levels) stay.
TEST(LayoutsWriter, ACopyWithEditedPlaceholdersKeepsItsSourcesShapes) {
  const std::string logo =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="3" name="Logo"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x="7" y="8"/><a:ext cx="9" cy="10"/></a:xfrm><a:prstGeom prst="ellipse"/></p:spPr></p:sp>)";
  const std::string levels = R"(<a:lvl2pPr marL="457200" indent="0"><a:defRPr sz="2000" b="1"/></a:lvl2pPr>)";
  struct Case {
    std::string name;
    bool edit_source;
    std::function<void(model::Layout&)> edit_copy;
    // Whether the title's second level must still be in the copied part. It sits inside the
    // title's shape, so it goes when the title is removed.
    bool keeps_levels;
  };
  const Case cases[] = {
      {"a new title size", false, [](model::Layout& copy) { copy.placeholders[0].fontSize = 20; }, true},
      {"a new title size on a copy of an edited layout", true,
       [](model::Layout& copy) { copy.placeholders[0].fontSize = 20; }, true},
      {"the title removed", false, [](model::Layout& copy) { copy.placeholders.clear(); }, false},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so no case sees what an earlier one changed.
    DeckFixture fixture = two_layouts();
    fixture.replace(kLayout1, "<a:lstStyle/>", "<a:lstStyle>" + levels + "</a:lstStyle>");
    fixture.replace(kLayout1, "</p:spTree>", logo + "</p:spTree>");
    model::Layout wanted;
    testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
      model::Layout& title = *layout_named(deck, "Title Slide");
      ASSERT_EQ(title.placeholders.size(), 1u);
      ASSERT_EQ(title.elements.size(), 1u);
      // Happens before the copy is taken, so in this case the copy starts out equal to the edited
      // source and then departs from it through edit_copy.
      if (c.edit_source) title.placeholders[0].transform = model::Transform{500, 600, 300, 400, 0};
      model::Layout copy = title;
      model::move_elements_to_owner(copy.elements, title.id, "copied");
      copy.id = "copied";
      copy.name = "Title copy";
      c.edit_copy(copy);
      // Recorded after the last change, so the reread is compared with the layout exactly as it
      // was handed to the save.
      wanted = copy;
      deck.layouts.push_back(copy);
    });
    const std::string copied = saved.part("/ppt/slideLayouts/copied.xml");
    // The ellipse occurs only in the logo, so finding it shows that the source's other shapes came
    // along.
    EXPECT_NE(copied.find(R"(<a:prstGeom prst="ellipse"/>)"), std::string::npos) << c.name << "\n" << copied;
    EXPECT_EQ(copied.find(levels) != std::string::npos, c.keeps_levels) << c.name << "\n" << copied;
    EXPECT_TRUE(saved.outcome.unsaved.empty()) << c.name;
    const model::Deck back = read_deck_of(saved.outcome.bytes);
    ASSERT_EQ(back.layouts.size(), 3u) << c.name;
    EXPECT_EQ(back.layouts[2].id, "copied") << c.name;
    EXPECT_EQ(back.layouts[2].elements, wanted.elements) << c.name;
    EXPECT_EQ(back.layouts[2].placeholders, wanted.placeholders) << c.name;
  }
}

// A new layout is no patched copy of a layout whose part holds a placeholder
// of a kind the model does not list: the copy would keep that shape, and a
// placeholder added with its idx would take another. A layout whose part
// holds only listed placeholders serves instead; without one, the layout is
// written whole.
TEST(LayoutsWriter, APatchedCopyComesFromAPartWithOnlyTheListedPlaceholders) {
  // The chart and the picture share idx 10 on purpose: a copy of the chart layout's part would
  // already have that idx taken when the picture is added.
  const std::string chart = testing::placeholder_sp("3", R"(<p:ph type="chart" idx="10"/>)", "<a:p/>", kTitleBox);
  const std::string picture = testing::placeholder_sp("4", R"(<p:ph type="pic" idx="10"/>)", "<a:p/>", kTitleBox);
  // The first round has no layout that could serve as a source, so the new one is written whole.
  // The second round adds a picture layout that fits.
  for (const bool with_picture_layout : {false, true}) {
    DeckFixture fixture = two_layouts();
    fixture.replace(kLayout2, "</p:spTree>", chart + "</p:spTree>");
    if (with_picture_layout) {
      fixture.parts[kLayout3] = testing::layout_xml("Picture", picture);
      fixture.parts["/ppt/slideLayouts/_rels/slideLayout3.xml.rels"] =
          testing::rels({{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}});
      fixture.add_rels(kMasterRels, {{"rId4", "slideLayout", "../slideLayouts/slideLayout3.xml"}});
    }
    model::Layout wanted;
    testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
      model::Layout copy = *layout_named(deck, "Blank");
      // Shows that the chart is not listed in the model. By its placeholders alone "Blank" looks
      // empty, although its part holds a shape.
      ASSERT_TRUE(copy.placeholders.empty());
      copy.id = "copied";
      copy.name = "Picture copy";
      copy.placeholders.push_back(placeholder_of(model::PlaceholderKind::Picture, 10, model::Transform{1, 2, 3, 4, 0}));
      wanted = copy;
      deck.layouts.push_back(copy);
    });
    const std::string copied = saved.part("/ppt/slideLayouts/copied.xml");
    EXPECT_EQ(copied.find("chart"), std::string::npos) << copied;
    // The shape name tells the two ways apart: "Placeholder 4" belongs to the picture layout's
    // shape with id 4 and is expected only in the round that has that layout.
    EXPECT_EQ(copied.find(R"(name="Placeholder 4")") != std::string::npos, with_picture_layout) << copied;
    const model::Deck back = read_deck_of(saved.outcome.bytes);
    ASSERT_EQ(back.layouts.back().id, "copied");
    ASSERT_EQ(back.layouts.back().placeholders.size(), 1u) << copied;
    // The idx must come back as 10 in both rounds, since a clash with the chart would show here as
    // another number.
    EXPECT_EQ(back.layouts.back().placeholders[0].idx, 10u) << copied;
    EXPECT_EQ(back.layouts.back().placeholders[0].transform, wanted.placeholders[0].transform);
  }
}

// A new layout whose placeholders a layout of the package holds in another
// order is no patched copy of it, which would draw them in the package
// layout's order: it is written in its own.
TEST(LayoutsWriter, ANewLayoutKeepsTheOrderOfItsPlaceholders) {
  DeckFixture fixture = two_layouts();
  // The package's layout now holds title then body, while the new layout asks for body then title.
  // Both have the same kinds and idx values, so only the order sets them apart.
  fixture.replace(kLayout1, "</p:spTree>",
                  testing::placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "<a:lstStyle/><a:p/>", kTitleBox) +
                      "</p:spTree>");
  std::vector<std::optional<model::PlaceholderKind>> wanted;
  testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
    model::Layout copy = *layout_named(deck, "Blank");
    copy.id = "copied";
    copy.name = "Body first";
    copy.placeholders.push_back(placeholder_of(model::PlaceholderKind::Body, 1, model::Transform{1, 2, 3, 4, 0}));
    // The title's ph element in the package has no idx, which stands for 0, so this placeholder
    // matches it.
    copy.placeholders.push_back(placeholder_of(model::PlaceholderKind::Title, 0, model::Transform{5, 6, 7, 8, 0}));
    for (const model::Placeholder& placeholder : copy.placeholders) wanted.push_back(placeholder.kind);
    deck.layouts.push_back(copy);
  });
  const model::Deck back = read_deck_of(saved.outcome.bytes);
  ASSERT_EQ(back.layouts.back().id, "copied");
  std::vector<std::optional<model::PlaceholderKind>> kinds;
  for (const model::Placeholder& placeholder : back.layouts.back().placeholders) kinds.push_back(placeholder.kind);
  EXPECT_EQ(kinds, wanted) << saved.part("/ppt/slideLayouts/copied.xml");
}

// A copy taken before its source layout was edited is a copy of the source
// package's part, not of the part this save patched.
TEST(LayoutsWriter, ACopyTakenBeforeAnEditKeepsTheSourceLook) {
  DeckFixture fixture = two_layouts();
  testing::Saved saved = save_with(fixture, [](model::Deck& deck) {
    model::Layout copy = *layout_named(deck, "Title Slide");
    copy.id = "copied";
    copy.name = "Title copy";
    deck.layouts.push_back(copy);
    // Looked up again after push_back, because growing the list may move the layouts and leave an
    // earlier pointer dangling.
    layout_named(deck, "Title Slide")->placeholders[0].transform = model::Transform{500, 600, 300, 400, 0};
  });
  EXPECT_NE(saved.part(kLayout1).find(R"(<a:off x="500" y="600"/>)"), std::string::npos) << saved.part(kLayout1);
  const std::string copied = saved.part("/ppt/slideLayouts/copied.xml");
  // The copy must still hold the old box, while the source's part was checked above for the new
  // offset of 500 and 600. The two parts therefore come from different states of one layout.
  EXPECT_NE(copied.find(kTitleBox), std::string::npos) << copied;
  const model::Deck back = read_deck_of(saved.outcome.bytes);
  ASSERT_EQ(back.layouts.size(), 3u);
  ASSERT_FALSE(back.layouts[2].placeholders.empty());
  EXPECT_EQ(back.layouts[2].placeholders[0].transform, (model::Transform{100, 200, 300, 400, 0}));
}

// A layout id normally becomes the name of its part. Here the id cannot serve, so the part gets
// the next free number and the layout reads back under that name.
TEST(LayoutsWriter, ANewLayoutWhoseIdCannotNameItsPartTakesANumberedOne) {
  struct Case {
    std::string id;
    std::string why;
  };
  const Case cases[] = {
      {"a/b", "a folder"},
      {"", "empty"},
      {"SLIDELAYOUT1", "the part of another layout, in another case"},
      {"caf\xc3\xa9", "not plain ASCII"},
  };
  // The save names the layout under both ids and the slide that uses it,
  // which reads back naming the other.
  for (const Case& c : cases) {
    DeckFixture fixture = two_layouts();
    std::string slide_id;
    testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
      model::Layout copy = *layout_named(deck, "Blank");
      copy.id = c.id;
      copy.name = "Other";
      deck.layouts.push_back(copy);
      deck.slides.at(0).layoutId = c.id;
      slide_id = deck.slides.at(0).id;
    });
    // The fixture's layouts take the numbers 1 and 2, so the next free part is number 3.
    EXPECT_NE(saved.part(kLayout3).find(R"(<p:cSld name="Other">)"), std::string::npos) << c.why;
    std::vector<std::string> named;
    for (const auto& note : saved.outcome.unsaved) {
      EXPECT_EQ(note.kind, "layouts") << c.why;
      EXPECT_EQ(note.name, "id") << c.why;
      named.push_back(note.location);
    }
    std::sort(named.begin(), named.end());
    // Three notes are expected: the id the deck used, the id it reads back under, and the slide
    // whose reference changes with it.
    std::vector<std::string> wanted{c.id, "slideLayout3", slide_id};
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(named, wanted) << c.why;
    const model::Deck back = read_deck_of(saved.outcome.bytes);
    EXPECT_EQ(back.layouts.at(2).id, "slideLayout3") << c.why;
    EXPECT_EQ(back.slides.at(0).layoutId, "slideLayout3") << c.why;
  }
}

// Masters go through the same kind of patching as layouts: the edited placeholder is changed
// inside its shape, and no other part is touched.
TEST(LayoutsWriter, MasterPlaceholdersArePatchedInTheMasterPart) {
  DeckFixture fixture;
  fixture.parts[kMaster] = testing::master_xml(
      testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:lstStyle/><a:p/>", kTitleBox));
  testing::Saved saved = save_with(fixture, [](model::Deck& deck) {
    ASSERT_EQ(deck.masters.at(0).placeholders.size(), 1u);
    deck.masters[0].placeholders[0].transform = model::Transform{9, 8, 7, 6, 0};
    deck.masters[0].placeholders[0].align = model::ParagraphAlign::Right;
  });
  EXPECT_EQ(saved.outcome.touched, std::vector<std::string>{kMaster});
  const std::string master = saved.part(kMaster);
  // The first two numbers of the transform become the offset and the next two the extent, so 9, 8,
  // 7, 6 are all different to expose any swap.
  EXPECT_NE(master.find(R"(<a:off x="9" y="8"/><a:ext cx="7" cy="6"/>)"), std::string::npos) << master;
  // Alignment is an attribute of the first level's paragraph properties, which the patch has to
  // create inside a list style that was empty.
  EXPECT_NE(master.find(R"(<a:lstStyle><a:lvl1pPr algn="r"></a:lvl1pPr></a:lstStyle>)"), std::string::npos) << master;
  const model::Deck reread = read_deck_of(saved.outcome.bytes);
  const model::Master& back = reread.masters.at(0);
  ASSERT_EQ(back.placeholders.size(), 1u);
  EXPECT_EQ(back.placeholders[0].transform, (model::Transform{9, 8, 7, 6, 0}));
  EXPECT_EQ(back.placeholders[0].align, std::optional(model::ParagraphAlign::Right));
}

}  // namespace
}  // namespace slides::pptx
