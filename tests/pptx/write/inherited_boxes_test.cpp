// Pictures that fill a placeholder without a box of their own: when the save
// moves the box their layout passes on, they keep the box the deck shows.
#include <gtest/gtest.h>

#include "save_fixture.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::expect_only_changed;
using testing::read_deck_of;
using testing::save_with;
using testing::xfrm;

const std::string kInheritedSlide = "/ppt/slides/slide1.xml";
const std::string kInheritedLayout = "/ppt/slideLayouts/slideLayout1.xml";

// The caller's sp_pr goes in unchanged, so it alone decides whether the picture has a box of its
// own. The type and idx 10 must match the layout's placeholder for a box to be inherited, and rId2
// must match the relationship that picture_deck adds.
std::string inherited_picture(std::string_view id, std::string_view sp_pr) {
  return "<p:pic><p:nvPicPr><p:cNvPr id=\"" + std::string(id) + "\" name=\"Picture " + std::string(id) +
         "\"/><p:cNvPicPr/><p:nvPr><p:ph type=\"pic\" idx=\"10\"/></p:nvPr></p:nvPicPr><p:blipFill><a:blip "
         "r:embed=\"rId2\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>" +
         std::string(sp_pr) + "</p:pic>";
}

// A layout with a picture placeholder at (1000, 2000) 3000 × 4000 and a
// slide holding the given pictures.
DeckFixture picture_deck(const std::string& pictures) {
  DeckFixture fixture;
  fixture.parts[kInheritedLayout] = testing::layout_xml(
      "Picture", R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Picture Placeholder"/><p:cNvSpPr/><p:nvPr><p:ph type="pic" idx="10"/></p:nvPr></p:nvSpPr><p:spPr>)" +
                     xfrm(1000, 2000, 3000, 4000) + "</p:spPr></p:sp>");
  fixture.parts[kInheritedSlide] = testing::slide_xml(pictures);
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId2", "image", "../media/image1.png"}});
  fixture.parts["/ppt/media/image1.png"] = "png";
  return fixture;
}

model::Transform box_of(const model::Deck& deck, size_t element) {
  return model::element_transform(deck.slides.at(0).elements.at(element));
}

// Halves only y, so the placeholder at 2000 moves to 1000 while x and size stay. Placeholders
// without a box are skipped.
void scale_layout_boxes(model::Deck& deck) {
  for (model::Placeholder& placeholder : deck.layouts.at(0).placeholders) {
    if (placeholder.transform) placeholder.transform->y /= 2;
  }
}

TEST(InheritedPictureBoxes, APictureWithoutABoxKeepsItsPlaceWhenTheLayoutMoves) {
  const DeckFixture fixture = picture_deck(inherited_picture("3", "<p:spPr/>"));
  // Checks that the picture is read as one element before the save, since the later checks address
  // it by index.
  ASSERT_EQ(read_deck_of(testing::zip_of(fixture.package())).slides.at(0).elements.size(), 1u);
  auto saved = save_with(fixture, scale_layout_boxes);
  // The empty p:spPr must now state the box from before the change. Left empty, the picture would
  // follow the layout up to y 1000.
  EXPECT_NE(saved.part(kInheritedSlide).find("<p:spPr>" + xfrm(1000, 2000, 3000, 4000) + "</p:spPr>"), std::string::npos)
      << saved.part(kInheritedSlide);
  const model::Deck reread = read_deck_of(saved.outcome.bytes);
  EXPECT_EQ(box_of(reread, 0), (model::Transform{1000, 2000, 3000, 4000, 0.0}));
  // The layout's own move is saved too: 2000 / 2 = 1000.
  EXPECT_EQ(reread.layouts.at(0).placeholders.at(0).transform->y, 1000);
}

TEST(InheritedPictureBoxes, SlidesStayAsTheyWereWhenNothingInheritedMoves) {
  struct Case {
    const char* name;
    std::string pictures;
    // A plain function pointer takes both scale_layout_boxes and a lambda, as long as the lambda
    // captures nothing.
    void (*change)(model::Deck&);
    std::set<std::string> changed;
  };
  // The first case changes the layout but moves no box; the second moves the box, but the picture
  // has its own and inherits nothing. In both only the layout part may differ.
  const Case cases[] = {
      {"layout renamed", inherited_picture("3", "<p:spPr/>"), [](model::Deck& deck) { deck.layouts.at(0).name = "Other"; },
       {kInheritedLayout}},
      {"own box", inherited_picture("3", "<p:spPr>" + xfrm(5, 6, 7, 8) + "</p:spPr>"), scale_layout_boxes, {kInheritedLayout}},
  };
  for (const Case& c : cases) {
    const DeckFixture fixture = picture_deck(c.pictures);
    auto saved = save_with(fixture, c.change);
    expect_only_changed(fixture.package(), saved, c.changed);
    // Compares the whole slide text, so even a box equal to the inherited one, written without
    // need, would fail here.
    EXPECT_EQ(saved.part(kInheritedSlide), fixture.parts.at(kInheritedSlide)) << c.name;
  }
}

}  // namespace
}  // namespace slides::pptx
