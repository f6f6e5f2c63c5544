/*
 * Checks the lookup tables for effects, media commands, transitions and opaque kinds from two
 * sides. Tables of cases pin chosen names to their class, duration, default option or result,
 * while loops over whole tables check that the rows agree with one another. The lookups hand back
 * an optional or a pointer, so an unknown name shows as nullopt or null. Where a found pointer is
 * compared with a row's address, the lookup must reach that very row and not merely an equal one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/effect_vocabulary.h"
#include "model/element.h"
#include "model/transition_vocabulary.h"

namespace slides::model {
namespace {

// Gives an unknown name the text "none", so that known and unknown names fit the same string
// column of a case table.
std::string class_text(std::string_view name) {
  auto found = effect_class(name);
  return found ? std::string(effect_class_name(*found)) : "none";
}

TEST(EffectVocabulary, ClassesDurationsAndAddableNames) {
  struct Case {
    std::string_view name, effect_class;
    uint32_t duration;
    bool addable;
  };
  // Having a class does not make an effect addable: swivel, box, fold and the two paths have one
  // and are still refused. Unknown names, such as "Appear" with a capital or the empty string,
  // have no class yet get a duration of 500, so a duration does not tell whether a name is known.
  const Case cases[] = {
      {"appear", "entrance", 1, true},        {"fade", "entrance", 500, true},
      {"basic-swivel", "entrance", 500, true}, {"credits", "entrance", 15000, true},
      {"teeter", "emphasis", 1000, true},     {"pulse", "emphasis", 500, true},
      {"spin", "emphasis", 2000, true},       {"exit-fade", "exit", 500, true},
      {"exit-swivel", "exit", 5000, true},    {"exit-disappear", "exit", 1, true},
      {"swivel", "entrance", 500, false},     {"box", "entrance", 500, false},
      {"fold", "entrance", 500, false},       {"path-up", "path", 500, false},
      {"path-custom", "path", 500, false},    {"play", "media", 500, true},
      {"pause", "media", 500, true},          {"stop", "media", 500, true},
      {"Appear", "none", 500, false},         {"Fade", "none", 500, false},
      {"", "none", 500, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(class_text(c.name), c.effect_class) << c.name;
    EXPECT_EQ(default_effect_duration(c.name), c.duration) << c.name;
    EXPECT_EQ(is_addable_effect(c.name), c.addable) << c.name;
  }
}

TEST(EffectVocabulary, PresetDirectionAndPathTablesNameKnownEffects) {
  std::set<std::pair<std::string_view, uint32_t>> ids;
  for (const EffectPreset& row : effect_presets()) {
    EXPECT_TRUE(effect_class(row.name)) << row.name;
    // insert gives false in second for a pair already present, so two presets sharing a class and
    // an id fail here. The lookup by that pair could reach only one of them.
    EXPECT_TRUE(ids.insert({row.preset_class, row.preset_id}).second) << row.name;
    EXPECT_EQ(find_effect_preset(row.preset_class, row.preset_id), &row);
  }
  EXPECT_EQ(effect_presets().size(), 97u);
  for (const EffectDirection& row : effect_directions()) {
    EXPECT_NE(find_effect_preset(row.effect), nullptr) << row.effect;
    // The address check also rules out two rows for one effect and direction, as a single result
    // cannot be both.
    EXPECT_EQ(find_effect_direction(row.effect, row.direction), &row);
  }
  EXPECT_EQ(find_effect_direction("fly-in", "from-bottom"), nullptr);
  EXPECT_NE(find_effect_direction("stretch", "from-bottom"), nullptr);
  // ASSERT ends the test on a wrong size, before front() and back() could touch an empty list.
  ASSERT_EQ(path_presets().size(), 65u);
  EXPECT_EQ(path_presets().front(), "path-custom");
  EXPECT_EQ(path_presets().back(), "path-up");
  // The sixteen effects that have no markup of their own are still in the vocabulary.
  for (std::string_view name : {"shape", "strips", "drop", "basic-swivel", "brush-color", "object-color", "pulse",
                                "color-pulse", "exit-shape", "exit-strips", "exit-float-out", "exit-shrink-turn",
                                "exit-spinner", "exit-basic-zoom", "exit-drop", "exit-basic-swivel"}) {
    EXPECT_EQ(find_effect_preset(name), nullptr) << name;
    EXPECT_TRUE(is_addable_effect(name)) << name;
  }
}

TEST(EffectVocabulary, MediaCommandsByNameAndByText) {
  ASSERT_NE(media_command_by_name("play"), nullptr);
  EXPECT_EQ(media_command_by_name("play")->command, "playFrom(0.0)");
  EXPECT_EQ(media_command_by_name("pause")->preset_id, 2u);
  EXPECT_EQ(media_command_by_name("Play"), nullptr);
  struct Case {
    std::string_view text, name;
  };
  // The start time does not matter to the match: playFrom(12.5) gives play, though that command
  // reads playFrom(0.0). Letter case and the whole word do: playfrom(0) and stopped find nothing,
  // and the empty name stands for that null result.
  for (const Case& c : {Case{"playFrom(12.5)", "play"}, Case{"play", "play"}, Case{"togglePause", "pause"},
                        Case{"pause", "pause"}, Case{"stop", "stop"}, Case{"playfrom(0)", ""}, Case{"stopped", ""}}) {
    const MediaCommand* found = media_command_for_text(c.text);
    EXPECT_EQ(found ? found->name : std::string_view(), c.name) << c.text;
  }
}

TEST(TransitionVocabulary, KindsOptionsAndDefaults) {
  ASSERT_EQ(transition_kinds().size(), 49u);
  EXPECT_EQ(transition_kinds().front().name, "none");
  EXPECT_EQ(transition_kinds().back().name, "fly-through");
  struct Case {
    std::string_view kind;
    std::optional<std::string> option;
    uint32_t duration;
  };
  const Case cases[] = {{"none", std::nullopt, 0},        {"fade", "smoothly", 700},
                        {"cut", "none", 100},             {"flash", std::nullopt, 1000},
                        {"honeycomb", std::nullopt, 4400}, {"glitter", "hexagons-from-left", 3900},
                        {"fly-through", "in", 800}};
  for (const Case& c : cases) {
    const TransitionKind* kind = find_transition_kind(c.kind);
    ASSERT_NE(kind, nullptr) << c.kind;
    EXPECT_EQ(kind->duration, c.duration) << c.kind;
    EXPECT_EQ(default_transition_option(c.kind), c.option) << c.kind;
  }
  EXPECT_EQ(find_transition_kind("Fade"), nullptr);
  EXPECT_EQ(default_transition_option("wheel"), std::nullopt);
  EXPECT_EQ(find_transition_option("blinds", "horizontal")->duration, 1400u);
  // A duration can hang on the option and not on the kind alone: rotate takes 1600 from the left
  // but 2000 from the bottom.
  EXPECT_EQ(find_transition_option("rotate", "from-left")->duration, 1600u);
  EXPECT_EQ(find_transition_option("rotate", "from-bottom")->duration, 2000u);
  EXPECT_EQ(find_transition_option("push", "from-top-left"), nullptr);
  EXPECT_TRUE(is_transition_sound("stop-previous-sound"));
  EXPECT_FALSE(is_transition_sound("Applause"));
}

// The markup table and the kinds speak of the same options, so that every
// option an operation can set can be written and every read one is known.
TEST(TransitionVocabulary, MarkupRowsCoverEveryOptionAndOnlyThem) {
  std::set<std::pair<std::string_view, std::string_view>> in_markup;
  for (const TransitionVariant& row : transition_variants()) {
    ASSERT_NE(find_transition_kind(row.kind), nullptr) << row.kind;
    // A row may leave its option empty only if its kind has no default option. A row for fade,
    // whose default is smoothly, has to name one.
    if (row.option.empty()) {
      EXPECT_EQ(default_transition_option(row.kind), std::nullopt) << row.kind;
    } else {
      EXPECT_NE(find_transition_option(row.kind, row.option), nullptr) << row.kind << " " << row.option;
    }
    in_markup.insert({row.kind, row.option});
  }
  for (const TransitionOption& option : transition_options()) {
    EXPECT_TRUE(in_markup.count({option.kind, option.name})) << option.kind << " " << option.name;
  }
  for (const TransitionKind& kind : transition_kinds()) {
    // A kind without a default option, such as flash, needs a row with an empty option, or it
    // could not be written plain. The kind none is exempt.
    if (kind.name != "none" && !default_transition_option(kind.name)) {
      EXPECT_TRUE(in_markup.count({kind.name, ""})) << kind.name;
    }
  }
}

TEST(OpaqueKindNames, ExactNamesOnly) {
  EXPECT_EQ(opaque_kind_from_name("ole"), OpaqueKind::Ole);
  EXPECT_EQ(opaque_kind_from_name("smartart"), OpaqueKind::Smartart);
  // A capital letter, a known name with a letter added and an empty name must each miss, so
  // neither case folding nor prefix matching may creep in.
  EXPECT_EQ(opaque_kind_from_name("Chart"), std::nullopt);
  EXPECT_EQ(opaque_kind_from_name("oles"), std::nullopt);
  EXPECT_EQ(opaque_kind_from_name(""), std::nullopt);
}

}  // namespace
}  // namespace slides::model
