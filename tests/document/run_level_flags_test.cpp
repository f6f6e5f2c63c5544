#include <gtest/gtest.h>

#include "document/run_level_flags.h"
#include "bare_deck_fixture.h"

namespace slides::document {
namespace {

using testing::bare_deck;
using testing::first_of;

// Bold, italic and capitals that a read pins on a placeholder's runs from the
// list styles of its binding follow a new binding: they go where it gives
// none, come where it gives them (whatever the element's style shows, as a
// read pins them), and a flag the runs set themselves stays.
TEST(PlaceholderLook, RunFlagsPinnedByTheOldBindingFollowTheNewOne) {
  using K = model::PlaceholderKind;
  model::Deck deck = bare_deck();
  model::LevelStyle section;
  section.bold = true;
  section.caps = true;
  first_of(deck.layouts[0].placeholders, K::Title).levels = {section};
  const std::string from = deck.layouts[0].id;
  const std::string to = deck.layouts[1].id;
  model::TextStyle marked;
  marked.bold = true;
  marked.caps = true;
  model::TextRun pinned;
  pinned.bold = true;
  pinned.cap = model::TextCap::All;
  model::TextRun own_italic = pinned;
  own_italic.italic = true;
  struct Case {
    std::vector<model::TextRun> runs;
    bool to_plain;
    std::vector<model::TextRun> expected;
    std::string text = "Part one";
    // The style after the change, where it is not what the new binding shows.
    std::optional<model::TextStyle> style = std::nullopt;
  };
  const auto with_text = [](model::TextRun run, std::string text) {
    run.text = std::move(text);
    return run;
  };
  model::TextRun italic;
  italic.italic = true;
  const Case cases[] = {
      {{with_text(pinned, "Part one")}, true, {}},
      {{with_text(own_italic, "Part"), with_text(pinned, " one")},
       true,
       {with_text(italic, "Part"), with_text(model::TextRun{}, " one")}},
      // The style shows what the new binding gives: the runs state it all the
      // same, as a read of the saved text does.
      {{}, false, {with_text(pinned, "Part one")}},
      // A style that does not show it leaves it to the runs.
      {{}, false, {with_text(pinned, "Part one")}, "Part one", model::TextStyle{}},
      // An empty text has no character to pin a flag on: its style shows the look.
      {{}, false, {}, ""},
  };
  for (const Case& c : cases) {
    model::TextElement element;
    element.placeholder = K::Title;
    element.text = c.text;
    element.runs = c.runs;
    const model::TextStyle before = c.to_plain ? marked : model::TextStyle{};
    element.style = c.style ? *c.style : c.to_plain ? model::TextStyle{} : marked;
    const std::string& old_layout = c.to_plain ? from : to;
    const std::string& new_layout = c.to_plain ? to : from;
    rebase_pinned_run_flags(element, before, deck, PlaceholderRef{old_layout, 0, K::Title}, deck,
                            PlaceholderRef{new_layout, 0, K::Title});
    EXPECT_EQ(element.runs, c.expected) << c.runs.size() << " " << c.to_plain;
  }
}

// A reset placeholder's runs, which state no flag of their own, show what
// the level styles of its binding give each paragraph where the element's
// style cannot show it (small capitals, a level below the first whose flags
// are not the first level's) and where it shows it too, as a read pins them
// on the runs.
TEST(PlaceholderLook, RunsShowTheFlagsOfTheirLevelWhereTheStyleDoesNot) {
  using K = model::PlaceholderKind;
  model::Deck deck = bare_deck();
  model::LevelStyle first;
  first.caps = false;
  first.provenance->smallCaps = true;
  model::LevelStyle second;
  second.level = 1;
  second.bold = true;
  model::LevelStyle all_caps;
  all_caps.caps = true;
  model::TextRun small;
  small.cap = model::TextCap::Small;
  model::TextRun bold;
  bold.bold = true;
  model::TextRun caps_off;
  caps_off.cap = model::TextCap::None;
  model::TextRun caps_on;
  caps_on.cap = model::TextCap::All;
  const auto with_text = [](model::TextRun run, std::string text) {
    run.text = std::move(text);
    return run;
  };
  struct Case {
    std::vector<model::LevelStyle> levels;
    model::TextStyle style;
    std::vector<model::TextRun> expected;
  };
  model::TextStyle shows_bold;
  shows_bold.bold = true;
  model::TextStyle shows_caps;
  shows_caps.caps = true;
  const Case cases[] = {
      {{first, second}, {}, {with_text(small, "One\n"), with_text(bold, "two")}},
      // A bold style shows the second level's bold, which the runs state all
      // the same; the first level states it off.
      {{second}, shows_bold, {with_text(model::TextRun{.bold = false}, "One\n"), with_text(bold, "two")}},
      // Capitals the style shows too the runs state all the same; where the
      // level gives none, they state none.
      {{all_caps}, shows_caps, {with_text(caps_on, "One\n"), with_text(caps_off, "two")}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    first_of(deck.layouts[0].placeholders, K::Title).levels = c.levels;
    model::TextElement element;
    element.placeholder = K::Title;
    element.text = "One\ntwo";
    element.paragraphs = {model::ParagraphFormat{}, model::ParagraphFormat{.level = 1}};
    element.style = c.style;
    pin_level_flags(element, deck, PlaceholderRef{deck.layouts[0].id, 0, K::Title});
    EXPECT_EQ(element.runs, c.expected) << c.levels.size();
  }
}

}  // namespace
}  // namespace slides::document
