#include <gtest/gtest.h>

#include "document/history.h"
#include "document/placeholder_boxes.h"
#include "document/page_rescale.h"
#include "edit_fixture.h"

namespace slides::document {
namespace {

TEST(PageRescale, PlaceholderBoxesFollowTheNewPageSize) {
  CoreDocument document = testing::edit_document();
  const model::Deck before = *document.deck;
  const model::PageSize wide{12192000, 6858000};
  EXPECT_FALSE(rescale_layouts_to_page(before, wide, wide));
  EXPECT_FALSE(rescale_layouts_to_page(before, model::PageSize{0, 6858000}, model::PageSize{9144000, 6858000}));

  auto change = rescale_layouts_to_page(before, wide, model::PageSize{9144000, 3429000});
  ASSERT_TRUE(change);
  commit_change(document, std::move(*change));
  const model::Deck& deck = *document.deck;
  size_t boxes = 0;
  for (size_t i = 0; i < deck.layouts.size(); ++i) {
    for (size_t j = 0; j < deck.layouts[i].placeholders.size(); ++j) {
      const auto& was = before.layouts[i].placeholders[j].transform;
      const auto& now = deck.layouts[i].placeholders[j].transform;
      ASSERT_EQ(was.has_value(), now.has_value());
      if (!was) continue;
      ++boxes;
      // x and width by 3/4, y and height by 1/2, truncated toward zero.
      EXPECT_EQ(*now, (model::Transform{was->x * 3 / 4, was->y / 2, was->width * 3 / 4, was->height / 2, was->rotation}));
    }
  }
  EXPECT_GT(boxes, 0u);
  // Slide placeholders that inherit their boxes take the new ones; others keep theirs.
  size_t inherited = 0;
  for (const model::Element& element : deck.slides[0].elements) {
    const auto* text = std::get_if<model::TextElement>(&element);
    if (text == nullptr || !text->placeholder || !text->inherited) continue;
    ++inherited;
    EXPECT_EQ(text->transform, inherited_placeholder_box(deck, deck.slides[0].layoutId,
                                                         text->placeholderIdx.value_or(4294967295u), *text->placeholder));
  }
  EXPECT_GT(inherited, 0u);
  ASSERT_TRUE(apply_request(document, "history_undo", testing::parse("{}")).ok());
  EXPECT_EQ(testing::without_rev(*document.deck), testing::without_rev(before));
}

// One author removes a placeholder that follows its layout's box, another
// shrinks the page, and the first undoes the removal: the placeholder comes
// back in the box its layout now gives, as the placeholders that stayed did.
TEST(PageRescale, PlaceholderBroughtBackByAnUndoFollowsTheNewPage) {
  CoreDocument document = testing::edit_document();
  const model::Slide& slide = document.deck->slides[0];
  std::string id;
  for (const model::Element& element : slide.elements) {
    const auto* text = std::get_if<model::TextElement>(&element);
    if (text != nullptr && text->placeholder && text->inherited) id = text->id;
  }
  ASSERT_FALSE(id.empty());
  const auto as = [&document](const char* author, std::string_view op, const std::string& params) {
    document.author = author;
    return apply_request(document, op, testing::parse(params)).ok();
  };
  ASSERT_TRUE(as("ann", "element_remove", R"({"slideId":")" + slide.id + R"(","elementId":")" + id + R"("})"));
  ASSERT_TRUE(as("bob", "page_size_set", R"({"width":9144000,"height":5143500})"));
  ASSERT_TRUE(as("ann", "history_undo", "{}"));
  const model::Deck& deck = *document.deck;
  const auto* back = std::get_if<model::TextElement>(model::find_element(deck.slides[0].elements, id));
  ASSERT_NE(back, nullptr);
  const auto box = inherited_placeholder_box(deck, deck.slides[0].layoutId, back->placeholderIdx.value_or(4294967295u),
                                             *back->placeholder);
  ASSERT_TRUE(box);
  EXPECT_EQ(back->transform, *box);
  EXPECT_TRUE(back->inherited);
  // Redone and undone again, the step gives back the same deck.
  const model::Deck shown = testing::without_rev(deck);
  ASSERT_TRUE(as("ann", "history_redo", "{}"));
  EXPECT_EQ(model::find_element(document.deck->slides[0].elements, id), nullptr);
  ASSERT_TRUE(as("ann", "history_undo", "{}"));
  EXPECT_EQ(testing::without_rev(*document.deck), shown);
}

}  // namespace
}  // namespace slides::document
