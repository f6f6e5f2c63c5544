/*
 * Drives apply_office_theme over small hand-built decks and checks which master it restyles, which
 * layouts replace that master's, what ids they take and where the slides end up. Each test passes
 * the deck, a design id, theme colors and the set of layout ids in use, then reads the returned
 * master id and the deck, which is changed in place. With an empty ThemeLayoutCatalogue the office
 * designs still apply; other designs are written as JSON and go through read_layout_catalogue
 * first. Layout ids matter most, because slides refer to layouts by id alone.
 */
#include "catalogue/apply_theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "catalogue/builtin_layouts.h"

namespace slides::catalogue {
namespace {

using model::PlaceholderKind;

// The box 1, 2, 3, 4 and size 40 are marker values: a test can tell at once whether a design
// replaced them or left them as they were.
model::Placeholder placeholder(std::uint32_t idx, PlaceholderKind kind) {
  model::Placeholder p;
  p.idx = idx;
  p.kind = kind;
  p.transform = model::Transform{1, 2, 3, 4, 0.0};
  p.fontSize = 40.0;
  return p;
}

// with_placeholder decides a used layout's fate when the design has no layout of its name: one
// with a placeholder can be kept as it is, while an empty one can be succeeded by a new layout of
// its type.
model::Layout layout(std::string id, std::string name, std::optional<std::string> type, std::string master,
                     bool with_placeholder = false) {
  model::Layout l;
  l.id = std::move(id);
  l.name = std::move(name);
  l.layoutType = std::move(type);
  l.masterId = std::move(master);
  if (with_placeholder) l.placeholders.push_back(placeholder(1, PlaceholderKind::Body));
  return l;
}

model::Slide slide(std::string id, std::string layout_id) {
  model::Slide s;
  s.id = std::move(id);
  s.layoutId = std::move(layout_id);
  return s;
}

// Master m1 carries the layouts the slides use; m2 and its layout are idle.
model::Deck small_deck() {
  model::Deck deck;
  model::Master m1;
  m1.id = "m1";
  m1.placeholders = {placeholder(0, PlaceholderKind::Title), placeholder(1, PlaceholderKind::Body)};
  model::Master m2;
  m2.id = "m2";
  m2.placeholders = {placeholder(0, PlaceholderKind::Title)};
  deck.masters = {m1, m2};
  // One layout for each way through: a is matched by name, b has a placeholder and a name no
  // office layout bears, c is empty and matched by its type blank, title-and-content carries no
  // slide, and x belongs to the idle master.
  deck.layouts = {layout("a", "Title Slide", "title", "m1"),
                  layout("b", "Custom Two", "twoObj", "m1", true),
                  layout("c", "Empty Blank", "blank", "m1"),
                  layout("title-and-content", "Title and Content", "obj", "m1"),
                  layout("x", "Other", std::nullopt, "m2")};
  deck.slides = {slide("s1", "a"), slide("s2", "b"), slide("s3", "c"), slide("s4", "b")};
  return deck;
}

// Layouts shared by slides appear once: small_deck gives {a, b, c}, though s2 and s4 both stand on
// b.
std::set<std::string> used_layouts(const model::Deck& deck) {
  std::set<std::string> ids;
  for (const auto& s : deck.slides) ids.insert(s.layoutId);
  return ids;
}

std::vector<std::string> layout_ids(const model::Deck& deck) {
  std::vector<std::string> ids;
  for (const auto& l : deck.layouts) ids.push_back(l.id);
  return ids;
}

// A slide whose layoutId names no layout in the deck would be left dangling once old layouts are
// replaced. The test goes on after a failure, so each stray slide is reported.
void expect_slides_on_layouts(const model::Deck& deck) {
  for (const auto& s : deck.slides) {
    EXPECT_TRUE(std::any_of(deck.layouts.begin(), deck.layouts.end(),
                            [&](const model::Layout& l) { return l.id == s.layoutId; }))
        << s.id << " on " << s.layoutId;
  }
}

TEST(ApplyOfficeTheme, OfficeLayoutsReplaceTheLayoutsOfTheMasterInUse) {
  model::Deck deck = small_deck();
  const ThemeLayoutCatalogue none;
  // The master is not named by the caller. It follows from the layouts in use: a, b and c all
  // belong to m1, so m1 is returned.
  auto target = apply_office_theme(none, deck, "office-theme", {}, used_layouts(deck));
  ASSERT_EQ(target, std::optional<std::string>("m1"));

  // The idle master keeps its place and layout; the target moves to the end,
  // its new layouts after every other.
  ASSERT_EQ(deck.masters.size(), 2u);
  EXPECT_EQ(deck.masters[0].id, "m2");
  EXPECT_EQ(deck.masters[1].id, "m1");
  // Eleven ids: x of the idle master, the nine office layouts, and the kept b last. Title Slide
  // takes over a and Blank takes over c, so slides s1 and s3 need no new layoutId; the other seven
  // carry the slugs of their names.
  const std::vector<std::string> expected = {"x",           "a",           "title-and-content", "section-header",
                                             "two-content", "comparison",  "title-only",        "c",
                                             "content-with-caption", "picture-with-caption", "b"};
  EXPECT_EQ(layout_ids(deck), expected);
  // Starts at 1 because index 0 is x, which stays with m2.
  for (std::size_t i = 1; i < deck.layouts.size(); ++i) EXPECT_EQ(deck.layouts[i].masterId, "m1") << i;
  // Successors: by name, by the type of an empty layout, and a kept layout.
  EXPECT_EQ(deck.layouts[1].name, "Title Slide");
  EXPECT_EQ(deck.layouts[7].name, "Blank");
  EXPECT_EQ(deck.layouts[10].name, "Custom Two");
  std::vector<std::string> slide_layouts;
  for (const auto& s : deck.slides) slide_layouts.push_back(s.layoutId);
  EXPECT_EQ(slide_layouts, (std::vector<std::string>{"a", "b", "c", "b"}));
  expect_slides_on_layouts(deck);

  // The master's placeholders sit where the built-in master has them.
  const model::Master office = office_master();
  // Matched by kind, not by position: m1 has only a title and a body, while the office master has
  // five placeholders.
  for (const auto& p : deck.masters[1].placeholders) {
    auto same = std::find_if(office.placeholders.begin(), office.placeholders.end(),
                             [&](const model::Placeholder& o) { return o.kind == p.kind; });
    ASSERT_NE(same, office.placeholders.end());
    EXPECT_EQ(p.transform, same->transform);
    EXPECT_EQ(p.fontSize, same->fontSize);
  }
  // The idle master is untouched.
  EXPECT_EQ(deck.masters[0].placeholders[0].transform, (model::Transform{1, 2, 3, 4, 0.0}));
}

TEST(ApplyOfficeTheme, CatalogueDesignsTakeIdsByNameTypeAndSlug) {
  const DesignLayoutText texts[] = {
      {"office-theme", R"({"master":{},"layouts":[{"name":"Title and Content","type":"obj","places":[]}]})"},
      {"probe", R"({
        "master": {"title": {"box": [10, 20, 30, 40], "size": 60}, "body": {"size": 22}},
        "layouts": [
          {"name": "Content", "type": "obj", "places": [{"kind": "body", "idx": 1}]},
          {"name": "Title Only", "type": "titleOnly", "places": []},
          {"name": "Custom Two", "type": "twoObj", "places": []},
          {"name": "Étude  -- 2", "background": "accent1", "backgroundOps": [{"op": "lumMod", "value": 50000}],
           "places": []}]
      })"}};
  // The catalogue holds two designs, and only probe is applied below. The office-theme entry has a
  // single layout, none of which may show up under its own name in the deck.
  const ThemeLayoutCatalogue catalogue = read_layout_catalogue(texts);

  model::Deck deck;
  model::Master m1;
  m1.id = "m1";
  m1.placeholders = {placeholder(0, PlaceholderKind::Title), placeholder(1, PlaceholderKind::Body)};
  model::Master m2;
  m2.id = "m2";
  deck.masters = {m1, m2};
  deck.layouts = {layout("toc", "Title and Content", "obj", "m1", true),
                  layout("two", "Custom Two", "twoObj", "m1", true),
                  layout("title-only", "Elsewhere", std::nullopt, "m2")};
  deck.slides = {slide("s1", "toc"), slide("s2", "two")};
  model::ThemeColors colors;
  colors.accent1 = "#4472C4";

  auto target = apply_office_theme(catalogue, deck, "probe", colors, used_layouts(deck));
  ASSERT_EQ(target, std::optional<std::string>("m1"));
  // "Title and Content" is a standard name of type obj: it goes to the first
  // new obj layout. "Title Only" finds its slug taken by the other master.
  const std::vector<std::string> expected = {"title-only", "toc", "title-only-2", "two", "tude-2"};
  // Content takes toc and Custom Two takes two, the ids their slides already use. In the last name
  // the É is not ASCII and drops out, and the spaces and dashes before the 2 shrink to one dash,
  // so tude-2 is the plain slug and not a counted one.
  EXPECT_EQ(layout_ids(deck), expected);
  EXPECT_EQ(deck.slides[0].layoutId, "toc");
  EXPECT_EQ(deck.layouts[1].name, "Content");
  EXPECT_EQ(deck.slides[1].layoutId, "two");
  EXPECT_EQ(deck.layouts[3].name, "Custom Two");
  EXPECT_TRUE(deck.layouts[3].placeholders.empty());  // the design's, not the old one's
  ASSERT_TRUE(deck.layouts[4].background.has_value());
  // accent1 is #4472C4 in the colors passed in, so an equal value would mean that the lumMod
  // operation had been ignored.
  EXPECT_NE(*deck.layouts[4].background, "#4472C4");
  expect_slides_on_layouts(deck);

  // m1 was first in the deck and now stands behind the idle m2, hence index 1. The design gives
  // its title both box and size, but its body a size only, so the body's marker box must survive.
  const auto& title = deck.masters[1].placeholders[0];
  EXPECT_EQ(title.transform, (model::Transform{10, 20, 30, 40, 0.0}));
  EXPECT_EQ(title.fontSize, 60.0);
  const auto& body = deck.masters[1].placeholders[1];
  EXPECT_EQ(body.transform, (model::Transform{1, 2, 3, 4, 0.0}));  // the place has no box
  EXPECT_EQ(body.fontSize, 22.0);
}

TEST(ApplyOfficeTheme, SingleMasterKeepsItsLayoutsPlace) {
  model::Deck deck;
  model::Master m1;
  m1.id = "m1";
  deck.masters = {m1};
  deck.layouts = {layout("t", "Title Slide", "title", "m1")};
  deck.slides = {slide("s1", "t")};
  auto target = apply_office_theme(ThemeLayoutCatalogue{}, deck, "office-2013-2022-theme", {}, {"t"});
  ASSERT_EQ(target, std::optional<std::string>("m1"));
  // Nine and not ten: Title Slide takes over the id t instead of standing beside the old layout.
  ASSERT_EQ(deck.layouts.size(), 9u);
  EXPECT_EQ(deck.layouts[0].id, "t");
  EXPECT_EQ(deck.layouts[1].id, "title-and-content");
  EXPECT_EQ(deck.slides[0].layoutId, "t");
}

TEST(ApplyOfficeTheme, NothingToApplyLeavesTheDeckAlone) {
  const model::Deck before = small_deck();
  struct Case {
    const char* design;
    std::set<std::string> in_use;
  };
  // An unknown design, a layout id the deck does not have, and no layout in use: each must return
  // nullopt and change nothing, so the whole deck is compared and not just its layouts.
  const Case cases[] = {{"no-such-design", {"a"}}, {"office-theme", {"nowhere"}}, {"office-theme", {}}};
  for (const auto& c : cases) {
    model::Deck deck = before;
    EXPECT_FALSE(apply_office_theme(ThemeLayoutCatalogue{}, deck, c.design, {}, c.in_use)) << c.design;
    EXPECT_EQ(deck, before) << c.design;
  }
  // A design of the theme catalogue without a layout set of its own.
  model::Deck deck = before;
  // This overload takes no catalogue. The check runs only while theme_layout_catalogue() has no
  // entry for harbor; with one, the design could apply and the expectation would not hold.
  if (theme_layout_catalogue().count("harbor") == 0) {
    EXPECT_FALSE(apply_office_theme(deck, "harbor", {}, {"a"}));
    EXPECT_EQ(deck, before);
  }
}

TEST(ApplyOfficeTheme, BuiltinLayoutsKeepTheirIdsUnderTheOfficeDesign) {
  model::Deck deck;
  deck.masters = {office_master()};
  deck.layouts = builtin_layouts();
  deck.slides = {slide("s1", "title"), slide("s2", "blank"), slide("s3", "comparison")};
  const model::Deck before = deck;
  // Applying the design to a deck already made of the built-in master and layouts must come out
  // equal, order included. The id title is a case of its own: the slug of Title Slide would be
  // title-slide, so slide s1 relies on the used id being carried over.
  auto target = apply_office_theme(ThemeLayoutCatalogue{}, deck, "office-2013-2022-theme", {}, used_layouts(deck));
  ASSERT_EQ(target, std::optional<std::string>(std::string(kBuiltinMasterId)));
  EXPECT_EQ(deck.layouts, before.layouts);
  EXPECT_EQ(deck.slides, before.slides);
  EXPECT_EQ(deck.masters, before.masters);
}

TEST(ApplyOfficeTheme, SameTypedLayoutsShareOneKeptCopyAndSlugsCountUp) {
  const DesignLayoutText texts[] = {{"probe", R"({"master":{},"layouts":[
      {"name":"Title Slide","type":"title","places":[]},
      {"name":"Busy","places":[]},
      {"name":"!!","places":[]}]})"}};
  const ThemeLayoutCatalogue catalogue = read_layout_catalogue(texts);
  model::Deck deck;
  model::Master m1;
  m1.id = "m1";
  model::Master m2;
  m2.id = "m2";
  deck.masters = {m1, m2};
  // The design has no twoObj layout, so one and two both need a kept copy. The layouts of m2 are
  // there to occupy the ids busy, busy-2 and layout; their names play no part in the clash.
  deck.layouts = {layout("one", "First Pair", "twoObj", "m1", true), layout("two", "Second Pair", "twoObj", "m1", true),
                  layout("busy", "x", std::nullopt, "m2"), layout("busy-2", "y", std::nullopt, "m2"),
                  layout("layout", "z", std::nullopt, "m2")};
  deck.slides = {slide("s1", "one"), slide("s2", "two")};
  auto target = apply_office_theme(catalogue, deck, "probe", {}, used_layouts(deck));
  ASSERT_EQ(target, std::optional<std::string>("m1"));
  // Busy finds busy and busy-2 taken and becomes busy-3. A name without letters or digits falls
  // back to layout, which is taken too, so it becomes layout-2. Of the two used layouts only one
  // is kept, and slide s2 moves onto it.
  const std::vector<std::string> expected = {"busy", "busy-2", "layout", "title-slide", "busy-3", "layout-2", "one"};
  EXPECT_EQ(layout_ids(deck), expected);
  EXPECT_EQ(deck.slides[0].layoutId, "one");
  EXPECT_EQ(deck.slides[1].layoutId, "one");
  expect_slides_on_layouts(deck);
}

TEST(ApplyOfficeTheme, ANewDecksTitleLayoutSurvivesADesign) {
  const DesignLayoutText texts[] = {{"probe", R"({"master":{},"layouts":[
      {"name":"Title","type":"title","places":[{"kind":"title","idx":0}]},
      {"name":"Title Slide","type":"title","places":[{"kind":"title","idx":0}]}]})"}};
  const ThemeLayoutCatalogue catalogue = read_layout_catalogue(texts);
  model::Deck deck;
  deck.masters = {office_master()};
  deck.layouts = builtin_layouts();
  // The deck has no slides, so the set given here is what marks title as used. Its layout is named
  // Title Slide, and the equal name must win over the design's first layout, which only shares the
  // type.
  ASSERT_TRUE(apply_office_theme(catalogue, deck, "probe", {}, {"title"}).has_value());
  ASSERT_EQ(deck.layouts.size(), 2u);
  // The first layout's own slug is title, but that id goes to the successor of the used layout, so
  // this one has to count up. The other built-in layouts are unused and gone.
  EXPECT_EQ(deck.layouts[0].id, "title-2");
  EXPECT_EQ(deck.layouts[1].id, "title");
  EXPECT_EQ(deck.layouts[1].name, "Title Slide");
}

TEST(LayoutSlug, LowerCaseAsciiWithSingleDashes) {
  const std::pair<const char*, const char*> cases[] = {
      {"Title Slide", "title-slide"}, {"  Two -- Content ", "two-content"}, {"Étude 2", "tude-2"},
      {"Заголовок", "layout"},        {"", "layout"},                       {"A1b2", "a1b2"}};
  // Dashes stand only between kept characters, so outer spaces leave none behind. Cyrillic has no
  // ASCII letters or digits, which makes it the same case as an empty name.
  for (const auto& [name, slug] : cases) EXPECT_EQ(layout_slug(name), slug) << name;
}

}  // namespace
}  // namespace slides::catalogue
