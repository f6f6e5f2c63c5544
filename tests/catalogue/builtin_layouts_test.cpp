/*
 * Pins the built-in layouts and the office master to literal tables, then checks the lookups that
 * read a box or a look by layout name and placeholder idx. Expected rows are compared field by
 * field through expect_placeholders, which serves both layouts and master. The remaining tests
 * cover what a table cannot: boxes staying within the page, calls returning separate records, and
 * unknown names, which give nullopt in one lookup and end the process in others.
 */
#include "catalogue/builtin_layouts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace slides::catalogue {
namespace {

using model::ParagraphAlign;
using model::PlaceholderKind;
using model::TextAnchor;
using model::Transform;

// One placeholder as the catalogue lists it.
struct Expected {
  std::uint32_t idx;
  PlaceholderKind kind;
  // An empty optional here means that the field must be absent, not that it goes unchecked: the
  // comparison is between optionals, so a stray size or box in the catalogue fails.
  std::optional<double> size;
  std::optional<Transform> box;
  std::optional<ParagraphAlign> align;
  std::optional<TextAnchor> anchor;
};

// Rotation is fixed at 0.0, so comparing a box also checks that the placeholder is not turned.
Transform box(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  return Transform{x, y, w, h, 0.0};
}

void expect_placeholders(const std::vector<model::Placeholder>& actual,
                         const std::vector<Expected>& expected) {
  // Stops this helper before the loop can index past the shorter list. ASSERT returns from the
  // helper only, so the calling test carries on with its next layout.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("placeholder " + std::to_string(i));
    const model::Placeholder& p = actual[i];
    const Expected& e = expected[i];
    EXPECT_EQ(p.idx, e.idx);
    EXPECT_EQ(p.kind, e.kind);
    EXPECT_EQ(p.fontSize, e.size);
    EXPECT_EQ(p.transform, e.box);
    EXPECT_EQ(p.align, e.align);
    EXPECT_EQ(p.anchor, e.anchor);
    // No table has a column for levels, so they are required to be empty throughout.
    EXPECT_TRUE(p.levels.empty());
  }
}

constexpr auto kTitle = PlaceholderKind::Title;
constexpr auto kSubtitle = PlaceholderKind::Subtitle;
constexpr auto kBody = PlaceholderKind::Body;
constexpr auto kPicture = PlaceholderKind::Picture;
constexpr auto kBottom = TextAnchor::Bottom;
// Being of type nullopt_t, it fits the size, box, align and anchor columns alike, which an empty
// optional of one type would not.
const std::nullopt_t none = std::nullopt;

TEST(BuiltinLayouts, TheNineLayoutsInOrder) {
  struct Row {
    std::string id, name, type;
    std::vector<Expected> placeholders;
  };
  // Order matters, since rows are matched to layouts by index. Entries with none in all four
  // columns, such as both in Title and Content, must carry nothing but idx and kind.
  const std::vector<Row> rows = {
      {"title",
       "Title Slide",
       "title",
       {{0, kTitle, 60.0, box(1524000, 1122363, 9144000, 2387600), ParagraphAlign::Center, kBottom},
        {1, kSubtitle, 24.0, box(1524000, 3602038, 9144000, 1655762), ParagraphAlign::Center,
         none}}},
      {"title-and-content",
       "Title and Content",
       "obj",
       {{0, kTitle, none, none, none, none}, {1, kBody, none, none, none, none}}},
      {"section-header",
       "Section Header",
       "secHead",
       {{0, kTitle, 60.0, box(831850, 1709738, 10515600, 2852737), none, kBottom},
        {1, kBody, 24.0, box(831850, 4589463, 10515600, 1500187), none, none}}},
      {"two-content",
       "Two Content",
       "twoObj",
       {{0, kTitle, none, none, none, none},
        {1, kBody, none, box(838200, 1825625, 5181600, 4351338), none, none},
        {2, kBody, none, box(6172200, 1825625, 5181600, 4351338), none, none}}},
      {"comparison",
       "Comparison",
       "twoTxTwoObj",
       {{0, kTitle, none, box(839788, 365125, 10515600, 1325563), none, none},
        {1, kBody, 24.0, box(839788, 1681163, 5157787, 823912), none, kBottom},
        {2, kBody, none, box(839788, 2505075, 5157787, 3684588), none, none},
        {3, kBody, 24.0, box(6172200, 1681163, 5183188, 823912), none, kBottom},
        {4, kBody, none, box(6172200, 2505075, 5183188, 3684588), none, none}}},
      {"title-only", "Title Only", "titleOnly", {{0, kTitle, none, none, none, none}}},
      {"blank", "Blank", "blank", {}},
      {"content-with-caption",
       "Content with Caption",
       "objTx",
       {{0, kTitle, 32.0, box(839788, 457200, 3932237, 1600200), none, kBottom},
        {1, kBody, 32.0, box(5183188, 987425, 6172200, 4873625), none, none},
        {2, kBody, 16.0, box(839788, 2057400, 3932237, 3811588), none, none}}},
      {"picture-with-caption",
       "Picture with Caption",
       "picTx",
       {{0, kTitle, 32.0, box(839788, 457200, 3932237, 1600200), none, kBottom},
        {1, kPicture, none, box(5183188, 987425, 6172200, 4873625), none, TextAnchor::Top},
        {2, kBody, 16.0, box(839788, 2057400, 3932237, 3811588), none, none}}},
  };
  const std::vector<model::Layout> layouts = builtin_layouts();
  // A different count ends the test here, before layouts[i] could run past the end.
  ASSERT_EQ(layouts.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].id);
    const model::Layout& layout = layouts[i];
    EXPECT_EQ(layout.id, rows[i].id);
    EXPECT_EQ(layout.name, rows[i].name);
    // Every built-in layout belongs to the one built-in master, whose id the OfficeMaster test
    // pins to the same text.
    EXPECT_EQ(layout.masterId, "master1");
    EXPECT_EQ(layout.layoutType, rows[i].type);
    EXPECT_FALSE(layout.colorMap.has_value());
    EXPECT_FALSE(layout.background.has_value());
    EXPECT_FALSE(layout.backgroundGradient.has_value());
    EXPECT_FALSE(layout.backgroundPicture.has_value());
    EXPECT_TRUE(layout.elements.empty());
    EXPECT_FALSE(layout.hidesMasterShapes);
    expect_placeholders(layout.placeholders, rows[i].placeholders);
  }
}

TEST(BuiltinLayouts, EveryBoxLiesOnTheNewDeckPage) {
  // The master's boxes are gathered with those of the layouts, so a single loop covers both.
  std::vector<model::Placeholder> all = office_master().placeholders;
  for (const model::Layout& layout : builtin_layouts()) {
    all.insert(all.end(), layout.placeholders.begin(), layout.placeholders.end());
  }
  for (const model::Placeholder& p : all) {
    // A placeholder without a box has nothing to measure; the title of Two Content is one.
    if (!p.transform) continue;
    EXPECT_GE(p.transform->x, 0);
    EXPECT_GE(p.transform->y, 0);
    EXPECT_GT(p.transform->width, 0);
    EXPECT_GT(p.transform->height, 0);
    // The far edge is what counts, and it may touch the page edge. The right-hand boxes of
    // Comparison end at 6172200 + 5183188 = 11355388, and the master's bottom row ends at 6356350
    // + 365125 = 6721475.
    EXPECT_LE(p.transform->x + p.transform->width, 12192000);
    EXPECT_LE(p.transform->y + p.transform->height, 6858000);
    EXPECT_EQ(p.transform->rotation, 0.0);
  }
}

TEST(BuiltinLayouts, CallsReturnEqualButSeparateRecords) {
  std::vector<model::Layout> first = builtin_layouts();
  const std::vector<model::Layout> second = builtin_layouts();
  EXPECT_EQ(first, second);
  // Reading through transform needs the box to be there; the first layout is Title Slide, whose
  // title has one.
  first[0].placeholders[0].transform->x = 1;
  first[0].name = "changed";
  // The edits to first must not show in a later call, so a fresh result is compared with second,
  // which was taken before them.
  EXPECT_EQ(builtin_layouts(), second);

  model::Master master = office_master();
  master.placeholders.clear();
  // Title, body, date, footer and number: clearing one returned master leaves the next one whole.
  EXPECT_EQ(office_master().placeholders.size(), 5u);
}

TEST(BuiltinLayoutBox, KeyedByDisplayNameAndIdx) {
  EXPECT_EQ(builtin_layout_box("Comparison", 3), box(6172200, 1681163, 5183188, 823912));
  // nullopt has two meanings here: the placeholder exists but has no box of its own, as in this
  // line and the next, or the name is unknown. Names are matched by case, so the id comparison
  // does not stand in for Comparison.
  EXPECT_EQ(builtin_layout_box("Two Content", 0), std::nullopt);
  EXPECT_EQ(builtin_layout_box("Title and Content", 1), std::nullopt);
  EXPECT_EQ(builtin_layout_box("comparison", 3), std::nullopt);
  EXPECT_EQ(builtin_layout_box("Nowhere", 0), std::nullopt);
}

TEST(BuiltinLayoutLook, KeyedByIdxNotKind) {
  model::Placeholder body;
  body.kind = kBody;
  body.align = ParagraphAlign::Justify;
  body.anchor = TextAnchor::Middle;
  for (std::uint32_t idx : {1u, 2u, 3u, 4u}) {
    body.idx = idx;
    const model::Placeholder looked = builtin_layout_look("Comparison", body);
    // In Comparison, idx 1 and 3 are anchored at the bottom while 2 and 4 have no anchor. The
    // Middle set above must therefore give way to Bottom or to nothing, and Justify to nothing, as
    // no placeholder of that layout has an align.
    EXPECT_EQ(looked.anchor, idx % 2 == 1 ? std::optional(kBottom) : std::nullopt) << idx;
    EXPECT_EQ(looked.align, std::nullopt) << idx;
    EXPECT_EQ(looked.idx, idx);
    EXPECT_EQ(looked.kind, kBody);
  }
  // A body with idx 0 gets the look of Title Slide's title, Center and Bottom, because idx alone
  // selects the entry; its kind stays Body.
  body.idx = 0;
  const model::Placeholder title_look = builtin_layout_look("Title Slide", body);
  EXPECT_EQ(title_look.align, ParagraphAlign::Center);
  EXPECT_EQ(title_look.anchor, kBottom);
  EXPECT_EQ(title_look.kind, kBody);
}

TEST(BuiltinLayoutLookDeathTest, UnknownLayoutNameIsABrokenInvariant) {
  // Unlike builtin_layout_box, which answers an unknown name with nullopt, this lookup ends the
  // process. EXPECT_DEATH runs the call in a child process and matches the text against its error
  // output, so rewording the message breaks the test.
  EXPECT_DEATH((void)builtin_layout_look("Vertical Title", model::Placeholder{}),
               "макета Vertical Title нет в ресурсах оракула");
}

TEST(BuiltinLayoutDeathTest, UnknownLayoutIdIsABrokenInvariant) {
  // The id decides: Blank is a known display name, but it does not save the unknown id vertical.
  EXPECT_DEATH((void)builtin_layout("vertical", "Blank", {}), "макет каталога без рода: vertical");
}

TEST(SetPlaceholderLook, ReplacesBothFields) {
  model::Placeholder p;
  p.idx = 7;
  p.fontSize = 18.0;
  p.align = ParagraphAlign::Right;
  p.anchor = TextAnchor::Top;

  // No look at all clears both fields, while idx and size pass through. p itself stays as it was,
  // and the calls below start from it again.
  const model::Placeholder cleared = set_placeholder_look(p, std::nullopt);
  EXPECT_EQ(cleared.align, std::nullopt);
  EXPECT_EQ(cleared.anchor, std::nullopt);
  EXPECT_EQ(cleared.idx, 7u);
  EXPECT_EQ(cleared.fontSize, 18.0);

  // An empty field within a look clears as well and does not mean leave alone: the Top anchor is
  // gone although only an align was given.
  const model::Placeholder half =
      set_placeholder_look(p, PlaceholderLook{ParagraphAlign::Center, none});
  EXPECT_EQ(half.align, ParagraphAlign::Center);
  EXPECT_EQ(half.anchor, std::nullopt);

  const model::Placeholder other = set_placeholder_look(p, PlaceholderLook{none, kBottom});
  EXPECT_EQ(other.align, std::nullopt);
  EXPECT_EQ(other.anchor, kBottom);
}

TEST(OfficeMaster, Record) {
  const model::Master master = office_master();
  EXPECT_EQ(master.id, "master1");
  EXPECT_EQ(master.name, "Office 2013 - 2022 Theme");
  EXPECT_EQ(master.themeId, "office-2013-2022-theme");
  EXPECT_EQ(master.background, "lt1");
  EXPECT_FALSE(master.colorMap.has_value());
  EXPECT_FALSE(master.backgroundGradient.has_value());
  EXPECT_FALSE(master.backgroundPicture.has_value());
  EXPECT_FALSE(master.backgroundStyle.has_value());
  EXPECT_TRUE(master.textStyles.title.empty());
  EXPECT_TRUE(master.textStyles.body.empty());
  EXPECT_TRUE(master.textStyles.other.empty());
  EXPECT_TRUE(master.elements.empty());
  EXPECT_FALSE(master.preserve);
  // Here size, box and align are set on all five placeholders, and only the body lacks an anchor.
  // The idx values jump from 1 to 10, so they are not positions in the list.
  expect_placeholders(
      master.placeholders,
      {{0, kTitle, 44.0, box(838200, 365125, 10515600, 1325563), ParagraphAlign::Left,
        TextAnchor::Middle},
       {1, kBody, 28.0, box(838200, 1825625, 10515600, 4351338), ParagraphAlign::Left, none},
       {10, PlaceholderKind::Date, 12.0, box(838200, 6356350, 2743200, 365125),
        ParagraphAlign::Left, TextAnchor::Middle},
       {11, PlaceholderKind::Footer, 12.0, box(4038600, 6356350, 4114800, 365125),
        ParagraphAlign::Center, TextAnchor::Middle},
       {12, PlaceholderKind::Number, 12.0, box(8610600, 6356350, 2743200, 365125),
        ParagraphAlign::Right, TextAnchor::Middle}});
  EXPECT_EQ(office_master(), master);
}

}  // namespace
}  // namespace slides::catalogue
