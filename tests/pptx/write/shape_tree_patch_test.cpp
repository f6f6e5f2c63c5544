// A slide's shape tree patched as a whole: matched shapes edited where they
// stand, new ones written, removed ones deleted with what only they used,
// groups kept consistent, and the order of the model restored with the white
// space and comments between shapes in their places.
#include <gtest/gtest.h>

#include "slide_save_support.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::element_of;
using testing::replaced;
using testing::save_slide;
using testing::text_box;

// The id has to look like "slide1-9": the tests below expect the number after the dash to come
// back as the shape's own id, here `<p:cNvPr id="9"`, and they find the new shape in the saved XML
// by it.
model::TextElement new_text_box(std::string id, std::string text) {
  model::TextElement e;
  e.id = std::move(id);
  e.text = std::move(text);
  e.transform = {10, 20, 30, 40, 0.0};
  return e;
}

// Like most tests here, this compares the whole slide part with its earlier text after one
// replacement, so a stray change anywhere else in the part fails it too.
TEST(ShapeTree, HidingASlideWritesOnlyItsShowAttribute) {
  const std::string tree = text_box("2", "a");
  auto hidden = save_slide(tree, [](model::Slide& s) { s.hidden = true; });
  EXPECT_EQ(hidden.after(), replaced(hidden.before, "<p:sld", "<p:sld show=\"0\""));
  // Hiding is stored on the slide itself, so no other part of the package may be written.
  EXPECT_EQ(hidden.saved.outcome.touched, std::vector<std::string>{testing::kSlidePart});

  // Showing it again gives the bytes back.
  DeckFixture fixture;
  // The second save starts from the hidden slide's bytes in a fresh fixture. Matching the first
  // input afterwards means the show attribute must be dropped again, since writing show="1" would
  // differ.
  fixture.parts[testing::kSlidePart] = hidden.after();
  const testing::Saved shown = testing::save_with(fixture, [](model::Deck& deck) { deck.slides.at(0).hidden = false; });
  EXPECT_EQ(shown.part(testing::kSlidePart), hidden.before);
}

// The white space, the comment between the shapes and the odd rot="5" on the edited shape's body
// properties are bait: rebuilding the text body or the tree instead of editing in place would lose
// or move one of them.
TEST(ShapeTree, ATextEditStaysInsideItsShapesTextBody) {
  const std::string tree = "\n  " + text_box("2", "one") + "\n  <!-- keep -->" + text_box("3", "two", "", R"(<a:bodyPr rot="5"/>)");
  auto edited = save_slide(tree, [](model::Slide& s) { element_of<model::TextElement>(s, "slide1-3").text = "three"; });
  EXPECT_EQ(edited.after(), replaced(edited.before, "<a:t>two</a:t>", "<a:t>three</a:t>"));
}

// Both shapes read as "slide1-2", so an edit cannot be matched to one of them. The text edit is
// given up and reported in a single note, while the slide's hidden flag, which needs no shape
// match, is still written.
TEST(ShapeTree, TwoShapesSharingAnIdLeaveTheTreeAlone) {
  const std::string tree = text_box("2", "a") + text_box("2", "b");
  auto ambiguous = save_slide(tree, [](model::Slide& s) {
    s.hidden = true;
    // Reached by index, because a lookup by id could not tell the two shapes apart.
    std::get<model::TextElement>(s.elements.at(0)).text = "changed";
  });
  EXPECT_EQ(ambiguous.after(), replaced(ambiguous.before, "<p:sld", "<p:sld show=\"0\""));
  EXPECT_EQ(ambiguous.notes(), (std::vector<LoadNote>{{"slide1", "ambiguous-id", "slide1-2"}}));
}

// Two equations on one slide, each an alternate-content block around a shape.
std::string equation(std::string_view id) {
  return R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"><mc:Choice xmlns:a14="http://schemas.microsoft.com/office/drawing/2010/main" Requires="a14">)"
         R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + std::string(id) + R"(" name="Eq"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)" +
         testing::xfrm(0, 0, 10, 10) + R"(</p:spPr><p:txBody><a:bodyPr/><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody></p:sp></mc:Choice>)"
         R"(<mc:Fallback><p:sp><p:nvSpPr><p:cNvPr id=")" + std::string(id) + R"(" name="Eq"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)" +
         testing::xfrm(0, 0, 10, 10) + R"(</p:spPr></p:sp></mc:Fallback></mc:AlternateContent>)";
}

// Each equation carries its id twice, once in the Choice and once in the Fallback. Those are two
// renderings of one shape, so they must not count as the shared id that blocks shape edits in the
// test above.
TEST(ShapeTree, TwoEquationsOnASlideDoNotStopItsEdits) {
  const std::string tree = equation("4") + equation("5") + text_box("2", "a");
  auto edited = save_slide(tree, [](model::Slide& s) { element_of<model::TextElement>(s, "slide1-2").text = "b"; });
  EXPECT_EQ(edited.after(), replaced(edited.before, "<a:t>a</a:t>", "<a:t>b</a:t>"));
  EXPECT_TRUE(edited.notes().empty());
}

TEST(ShapeTree, NewShapesTakeTheirModelPlaces) {
  // Newlines stand before, between and after the two shapes, which gives the slide two shape slots
  // with fixed white space around them. The three saves below start from this same tree.
  const std::string tree = "\n" + text_box("2", "a") + "\n" + text_box("3", "b") + "\n";
  // At the end: right after the last kept shape, before the trailing white space.
  auto last = save_slide(tree, [](model::Slide& s) { s.elements.push_back(new_text_box("slide1-9", "new")); });
  const std::string after = last.after();
  const size_t b = after.find("<a:t>b</a:t>");
  const size_t added = after.find(R"(<p:cNvPr id="9")");
  // Must stop the test here: a missing shape gives npos, which would pass the "less than" check
  // below and make the later offset wrap round to a small number.
  ASSERT_NE(added, std::string::npos);
  EXPECT_LT(b, added);
  // `</p:sp>` is 7 characters long, so the slice starts just behind the new shape. The 12
  // characters taken are the newline and the 11 of `</p:spTree>`, which shows that nothing was put
  // between the new shape and the trailing white space.
  EXPECT_EQ(after.substr(after.find("</p:sp>", added) + 7, 12), "\n</p:spTree>");

  // First: the new shape takes the first slot and the kept ones follow, the white space in place.
  auto first = save_slide(tree, [](model::Slide& s) { s.elements.insert(s.elements.begin(), new_text_box("slide1-9", "new")); });
  const std::string text = first.after();
  const size_t n = text.find(R"(<p:cNvPr id="9")");
  const size_t a = text.find("<a:t>a</a:t>");
  EXPECT_LT(n, a);
  // With N for the new shape, the tree goes from "\n A \n B \n" to "\n N \n A B \n". N fills A's
  // slot and A fills B's, so the old newline now stands between N and A.
  EXPECT_NE(text.find("</p:sp>\n<p:sp><p:nvSpPr><p:cNvPr id=\"2\""), std::string::npos);
  // B has no slot left and follows A directly, with no white space invented for it.
  EXPECT_NE(text.find("</p:sp><p:sp><p:nvSpPr><p:cNvPr id=\"3\""), std::string::npos);

  // Swapped: the shapes trade places, the white space stays.
  auto swapped = save_slide(tree, [](model::Slide& s) { std::swap(s.elements[0], s.elements[1]); });
  // Built with the same calls as the tree, so both strings match its bytes exactly and the check
  // below also proves that the moved shapes were not rewritten.
  const std::string two = text_box("2", "a");
  const std::string three = text_box("3", "b");
  EXPECT_EQ(swapped.after(), replaced(swapped.before, "\n" + two + "\n" + three + "\n", "\n" + three + "\n" + two + "\n"));
}

// With no kept shape to stand next to, a new one is placed by the tree's group properties, which
// must come before any shape.
TEST(ShapeTree, ATreeWithoutShapesTakesNewOnesAfterItsGroupProperties) {
  auto added = save_slide("", [](model::Slide& s) { s.elements.push_back(new_text_box("slide1-2", "x")); });
  const std::string after = added.after();
  EXPECT_NE(after.find("<p:grpSpPr/><p:sp><p:nvSpPr><p:cNvPr id=\"2\""), std::string::npos);

  // The only shape removed and a new one added: the new one follows the deleted range.
  auto replaced_shape = save_slide(text_box("2", "old"), [](model::Slide& s) {
    // Clearing first leaves no element of the old slide in the model, so the save has both a
    // deletion and an insertion at the same spot.
    s.elements.clear();
    s.elements.push_back(new_text_box("slide1-5", "new"));
  });
  const std::string text = replaced_shape.after();
  EXPECT_EQ(text.find("old"), std::string::npos);
  // The new shape keeps the number from its own id, 5, and does not take over the 2 of the shape
  // it replaces.
  EXPECT_NE(text.find("<p:grpSpPr/><p:sp><p:nvSpPr><p:cNvPr id=\"5\""), std::string::npos);
}

// The extent and the child extent are both 100 by 100 and the child offset is zero, so the scale
// is 1. With x left at 0, a member at x 20 in the file also stands at x 20 on the slide.
std::string group(std::string_view id, std::string_view members, int64_t x = 0) {
  return "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"" + std::string(id) + "\" name=\"Group " + std::string(id) +
         "\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr>" +
         R"(<a:xfrm><a:off x=")" + std::to_string(x) + R"(" y="0"/><a:ext cx="100" cy="100"/><a:chOff x="0" y="0"/><a:chExt cx="100" cy="100"/></a:xfrm>)" +
         "</p:grpSpPr>" + std::string(members) + "</p:grpSp>";
}

// The x given here is in the coordinates of the enclosing group, which differ from slide
// coordinates once that group is scaled or shifted.
std::string member(std::string_view id, int64_t x) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::string(id) + "\" name=\"M\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr>" +
         testing::xfrm(x, 0, 10, 10) + "</p:spPr><p:txBody><a:bodyPr/><a:p><a:r><a:t>m</a:t></a:r></a:p></p:txBody></p:sp>";
}

// The model has no element for the group: its members lie in the slide's flat list with slide
// coordinates. The save has to see that all of them moved by the same amount and write that once,
// on the group, leaving the members' own offsets alone.
TEST(ShapeTree, AGroupMovedAsAWholeMovesItsOffsetOnly) {
  const std::string tree = group("4", member("5", 0) + member("6", 20));
  auto moved = save_slide(tree, [](model::Slide& s) {
    for (model::Element& e : s.elements) model::element_transform(e).x += 12700;
  });
  // The search text includes cx="100" because member 5 also sits at offset 0,0, but with an extent
  // of 10, so only the group's own offset matches.
  EXPECT_EQ(moved.after(), replaced(moved.before, R"(<a:off x="0" y="0"/><a:ext cx="100")", R"(<a:off x="12700" y="0"/><a:ext cx="100")"));

  // Members of a nested group belong to the outermost group: moved alone, each writes its own transform.
  const std::string nested = group("3", group("4", member("5", 0) + member("6", 20)) + member("7", 50));
  // Member 7 stays put, so the outermost group did not move as a whole, even though every member
  // of inner group 4 did. Its offset is therefore left alone and the members go from 0 to 12700
  // and from 20 to 12720.
  auto inner = save_slide(nested, [](model::Slide& s) {
    for (const char* id : {"slide1-5", "slide1-6"}) element_of<model::TextElement>(s, id).transform.x += 12700;
  });
  EXPECT_EQ(inner.after(), replaced(replaced(inner.before, testing::xfrm(0, 0, 10, 10), testing::xfrm(12700, 0, 10, 10)),
                                    testing::xfrm(20, 0, 10, 10), testing::xfrm(12720, 0, 10, 10)));
  EXPECT_TRUE(inner.notes().empty());
}

TEST(ShapeTree, GroupChildrenResizedExactlyOrNot) {
  // The group doubles its child space: a width that is twice a whole number maps back.
  const std::string doubled = "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"4\" name=\"G\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr>"
                              R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="200" cy="100"/><a:chOff x="0" y="0"/><a:chExt cx="100" cy="100"/></a:xfrm>)"
                              "</p:grpSpPr>" + member("5", 0) + member("6", 50) + "</p:grpSp>";
  // The group is 200 wide over a child space of 100, so a file width of 10 reads as 20 on the
  // slide. The new slide width of 40 is divided by 2 and written as 20.
  auto exact = save_slide(doubled, [](model::Slide& s) { element_of<model::TextElement>(s, "slide1-5").transform.width = 40; });
  EXPECT_EQ(exact.after(), replaced(exact.before, R"(<a:ext cx="10" cy="10"/>)", R"(<a:ext cx="20" cy="10"/>)"));
  // 41 divided by 2 is 20.5, which a whole-number extent cannot hold. The edit is left out and
  // noted instead of being rounded.
  auto odd = save_slide(doubled, [](model::Slide& s) { element_of<model::TextElement>(s, "slide1-5").transform.width = 41; });
  EXPECT_EQ(odd.after(), odd.before);
  EXPECT_EQ(odd.notes(), (std::vector<LoadNote>{{"slide1", "group-child-geometry", "slide1-5"}}));
}

TEST(ShapeTree, EmptiedGroupsGoAndNewGroupsAreWritten) {
  const std::string tree = group("4", member("5", 0) + member("6", 20)) + text_box("2", "a") + text_box("3", "b");
  auto emptied = save_slide(tree, [](model::Slide& s) {
    // Only members of group 4 have a group id here, so this removes both of them and keeps the two
    // plain text boxes.
    std::erase_if(s.elements, [](const model::Element& e) { return model::element_group_id(e).has_value(); });
  });
  // The group's own element goes with its last member, so no empty p:grpSp stays behind.
  EXPECT_EQ(emptied.after(), replaced(emptied.before, group("4", member("5", 0) + member("6", 20)), ""));
  auto one_left = save_slide(tree, [](model::Slide& s) {
    std::erase_if(s.elements, [](const model::Element& e) { return model::element_id(e) == "slide1-6"; });
  });
  // One remaining member is enough to keep the group, and nothing but the removed member's bytes
  // may change.
  EXPECT_EQ(one_left.after(), replaced(one_left.before, member("6", 20), ""));

  // Two elements given a new common group: one new p:grpSp at the first one's place.
  auto grouped = save_slide(tree, [](model::Slide& s) {
    // No group with this id exists yet; giving it to neighbouring elements is what asks for a new
    // one. The 9 in "slide1-g9" becomes the id of the written group.
    for (const char* id : {"slide1-2", "slide1-3"}) element_of<model::TextElement>(s, id).groupId = "slide1-g9";
  });
  const std::string text = grouped.after();
  EXPECT_NE(text.find(R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="9")"), std::string::npos);
  // The first closing tag belongs to the old group 4, so the new group must begin after it and not
  // inside it.
  EXPECT_LT(text.find("</p:grpSp>"), text.find(R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="9")"));
  // The last closing tag is the new group's, so this shows that the second text box ended up
  // within it.
  EXPECT_LT(text.find("<a:t>b</a:t>"), text.rfind("</p:grpSp>"));
  EXPECT_TRUE(grouped.notes().empty());
  auto reread = testing::read_deck_of(grouped.saved.outcome.bytes);
  // The order read back is 5, 6, 2, 3, so index 2 is the first text box of the new group. Its
  // group id must survive the round trip unchanged.
  EXPECT_EQ(model::element_group_id(reread.slides.at(0).elements.at(2)), std::optional<std::string>("slide1-g9"));

  // Members that do not stand together make no group.
  auto apart = save_slide(tree + text_box("7", "c"), [](model::Slide& s) {
    // Text box 3 lies between 2 and 7, and one p:grpSp around both would have to take it in or
    // change the stacking order.
    for (const char* id : {"slide1-2", "slide1-7"}) element_of<model::TextElement>(s, id).groupId = "slide1-g9";
  });
  EXPECT_EQ(apart.after(), apart.before);
  // Each element that asked for the group gets its own note, so a caller can tell which ones
  // stayed ungrouped.
  EXPECT_EQ(apart.notes(), (std::vector<LoadNote>{{"slide1", "group", "slide1-2"}, {"slide1", "group", "slide1-7"}}));
}

TEST(ShapeTree, AGroupsSelectionLockFollowsItsMembers) {
  const std::string tree = group("4", member("5", 0) + member("6", 20));
  auto locked = save_slide(tree, [](model::Slide& s) {
    // The flag is set on every member, since the lock is written once for the group as a whole.
    for (const char* id : {"slide1-5", "slide1-6"}) element_of<model::TextElement>(s, id).noSelect = true;
  });
  // The group starts with an empty `<p:cNvGrpSpPr/>`, so the save has to open that element to put
  // the locks inside. The search text also fixes the order of the lock attributes.
  EXPECT_NE(locked.after().find(R"(<p:cNvGrpSpPr><a:grpSpLocks noGrp="1" noUngrp="1" noRot="1" noMove="1" noResize="1"/></p:cNvGrpSpPr>)"),
            std::string::npos);
}

const std::string kInkType = "http://schemas.microsoft.com/office/2011/relationships/inkXml";

// The id appears in both the content part and the fallback picture, while rid is named only by the
// content part. Every fallback embeds the same rId9, so inks on one slide share that picture.
std::string ink(std::string_view id, std::string_view rid) {
  return R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"><mc:Choice xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" Requires="p14">)"
         R"(<p:contentPart p14:bwMode="auto" r:id=")" + std::string(rid) + R"("><p14:nvContentPartPr><p14:cNvPr id=")" + std::string(id) +
         R"(" name="Ink"/><p14:cNvContentPartPr/><p14:nvPr/></p14:nvContentPartPr><p14:xfrm><a:off x="0" y="0"/><a:ext cx="10" cy="10"/></p14:xfrm>)"
         R"(</p:contentPart></mc:Choice><mc:Fallback><p:pic><p:nvPicPr><p:cNvPr id=")" + std::string(id) +
         R"(" name="Ink"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed="rId9"/></p:blipFill><p:spPr/></p:pic></mc:Fallback></mc:AlternateContent>)";
}

// The two ink parts have equal content but separate names and relationships, so a test can remove
// one and check that the other stays. A slide using this deck may name rId6, rId7 and rId9.
DeckFixture ink_deck() {
  DeckFixture fixture;
  const std::string part =
      R"(<inkml:ink xmlns:inkml="http://www.w3.org/2003/InkML"><inkml:definitions><inkml:context xml:id="ctx0"><inkml:inkSource xml:id="inkSrc0">)"
      R"(<inkml:traceFormat><inkml:channel name="X" type="integer" min="0" max="10" units="cm"/><inkml:channel name="Y" type="integer" min="0" max="10" units="cm"/></inkml:traceFormat>)"
      R"(</inkml:inkSource></inkml:context><inkml:brush xml:id="br0"><inkml:brushProperty name="width" value="0.1" units="cm"/>)"
      R"(<inkml:brushProperty name="color" value="#000000"/></inkml:brush></inkml:definitions><inkml:trace contextRef="#ctx0" brushRef="#br0">0 0, 5 5</inkml:trace></inkml:ink>)";
  fixture.parts["/ppt/ink/ink1.xml"] = part;
  fixture.parts["/ppt/ink/ink2.xml"] = part;
  fixture.parts["/ppt/media/image1.png"] = "png";
  fixture.add_rels(testing::kSlideRels,
                   {{"rId6", kInkType, "../ink/ink1.xml"}, {"rId7", kInkType, "../ink/ink2.xml"}, {"rId9", "image", "../media/image1.png"}});
  return fixture;
}

TEST(ShapeTree, RemovedInkTakesItsWrapperAndARelationshipOnlyItUses) {
  auto removed = save_slide(ink_deck(), ink("5", "rId6") + ink("6", "rId7"), [](model::Slide& s) {
    std::erase_if(s.elements, [](const model::Element& e) { return model::element_id(e) == "slide1-5"; });
  });
  // The whole alternate-content block goes, fallback picture included; removing only the content
  // part would leave a wrapper with nothing to choose.
  EXPECT_EQ(removed.after(), replaced(removed.before, ink("5", "rId6"), ""));
  const std::string rels = removed.saved.part(testing::kSlideRels);
  EXPECT_EQ(rels.find("Id=\"rId6\""), std::string::npos);
  EXPECT_NE(rels.find("Id=\"rId7\""), std::string::npos);
  // The clean-up runs in a chain: the shape was the last user of rId6, and that relationship was
  // the last one to reach ink1.xml, so the part leaves the package as well. A part that is not
  // there reads as "<missing>".
  EXPECT_EQ(removed.saved.part("/ppt/ink/ink1.xml"), "<missing>");

  // A relationship that another shape of the slide still names stays.
  auto shared = save_slide(ink_deck(), ink("5", "rId6") + ink("6", "rId6"), [](model::Slide& s) {
    std::erase_if(s.elements, [](const model::Element& e) { return model::element_id(e) == "slide1-5"; });
  });
  EXPECT_EQ(shared.after(), replaced(shared.before, ink("5", "rId6"), ""));
  // Both inks name rId6 here, so dropping it with the first would leave the second pointing at
  // nothing.
  EXPECT_NE(shared.saved.part(testing::kSlideRels).find("Id=\"rId6\""), std::string::npos);
}

}  // namespace
}  // namespace slides::pptx
