// The deck-level records: their keys in declaration order, what is left out,
// and defaults that are not the type's zero.
#include <gtest/gtest.h>

#include "base/json/parse.h"
#include "base/json/write.h"
#include "model/animation.h"
#include "model/deck.h"
#include "model/json_read.h"
#include "model/json_write.h"
#include "model/slide.h"
#include "model/theme.h"

namespace slides::model {
namespace {

template <class T>
std::vector<std::string> keys_of() {
  std::vector<std::string> out;
  std::apply([&](const auto&... f) { (out.emplace_back(f.key), ...); }, description<T>().fields);
  return out;
}

using Keys = std::vector<std::string>;

TEST(ModelDeckRecords, KeyListsInDeclarationOrder) {
  EXPECT_EQ(keys_of<PageSize>(), (Keys{"width", "height"}));
  EXPECT_EQ(keys_of<Section>(), (Keys{"id", "name", "slideIds"}));
  EXPECT_EQ(keys_of<CustomShow>(), (Keys{"id", "name", "slideIds"}));
  EXPECT_EQ(keys_of<ShowRange>(), (Keys{"from", "to"}));
  EXPECT_EQ(keys_of<ShowSettings>(), (Keys{"useTimings", "loop", "showNarration", "showAnimation",
                                           "showMediaControls", "range", "customShow"}));
  EXPECT_EQ(keys_of<FooterDate>(), (Keys{"text", "field"}));
  EXPECT_EQ(keys_of<NotesHeaderFooter>(), (Keys{"header", "footer", "date", "pageNumber"}));
  EXPECT_EQ(keys_of<ColorMapping>(), (Keys{"bg1", "tx1", "bg2", "tx2"}));
  EXPECT_EQ(keys_of<Transition>(), (Keys{"kind", "option", "duration", "sound", "soundLoop", "advanceOnClick",
                                         "advanceAfter", "spokes"}));
  EXPECT_EQ(keys_of<ParagraphRange>(), (Keys{"start", "end"}));
  EXPECT_EQ(keys_of<SlideShare>(), (Keys{"x", "y"}));
  EXPECT_EQ(keys_of<CommentReply>(), (Keys{"id", "author", "created", "text"}));
  EXPECT_EQ(keys_of<ThemeColors>(), (Keys{"dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4",
                                          "accent5", "accent6", "hlink", "folHlink"}));
  EXPECT_EQ(keys_of<ScriptFont>(), (Keys{"script", "typeface"}));
  EXPECT_EQ(keys_of<ScriptFonts>(), (Keys{"eastAsian", "complex", "scripts"}));
  EXPECT_EQ(keys_of<ThemeFonts>(), (Keys{"major", "minor", "majorScripts", "minorScripts"}));
}

TEST(ModelDeckRecords, DefaultTransitionForm) {
  EXPECT_EQ(json::to_compact(to_json(default_transition())),
            R"({"advanceAfter":null,"advanceOnClick":true,"duration":2000,"kind":"none","option":null,)"
            R"("sound":null,"soundLoop":false})");
  // The first seven values must be given in the array form.
  auto r = from_json<Transition>(json::parse(R"(["fade",null,700,null,false,true])").value());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "invalid length 6, expected struct Transition with 8 elements");
  auto t = from_json<Transition>(json::parse(R"({"kind":"fade","duration":700,"soundLoop":false,"advanceOnClick":true})").value());
  ASSERT_TRUE(t.ok()) << t.error().message;
  EXPECT_EQ(t->duration, 700u);
  auto missing = from_json<Transition>(json::parse(R"({"kind":"fade","advanceOnClick":true})").value());
  EXPECT_EQ(missing.error().message, "missing field `duration`");
}

TEST(ModelDeckRecords, ShowSettingsAndFonts) {
  auto s = from_json<ShowSettings>(json::parse(R"({"useTimings":true,"loop":false,"showNarration":false,"showAnimation":true})").value());
  ASSERT_TRUE(s.ok()) << s.error().message;
  EXPECT_TRUE(s->showMediaControls);
  EXPECT_EQ(json::to_compact(to_json(*s)),
            R"({"loop":false,"showAnimation":true,"showMediaControls":true,"showNarration":false,"useTimings":true})");
  auto range = from_json<ShowSettings>(json::parse(R"([false,false,false,false,true,{"from":-1,"to":2}])").value());
  EXPECT_EQ(range.error().message, "invalid value: integer `-1`, expected usize");

  ThemeFonts f{"Calibri Light", "Calibri", {}, {}};
  EXPECT_EQ(json::to_compact(to_json(f)), R"({"major":"Calibri Light","minor":"Calibri"})");
  f.minorScripts.scripts.push_back({"Jpan", "游ゴシック"});
  EXPECT_EQ(json::to_compact(to_json(f)),
            R"({"major":"Calibri Light","minor":"Calibri","minorScripts":{"scripts":[{"script":"Jpan","typeface":"游ゴシック"}]}})");
  auto back = from_json<ThemeFonts>(to_json(f));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value(), f);
}

}  // namespace
}  // namespace slides::model
