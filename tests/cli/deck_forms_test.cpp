// The normal form the save round trips compare decks in: each pair of forms
// that draws the same deck is one form, and what is drawn, kept or linked
// differently still differs.
#include "support/deck_forms.h"

#include <gtest/gtest.h>

#include "base/json/parse.h"
#include "base/json/write.h"
#include "support/save_checks.h"

namespace slides::cli::roundtrip {
namespace {

// Parses a JSON literal of a case. A text that does not parse fails the running test with that
// text in the message, but the test goes on with a default-made value. The failure reported here
// is therefore what matters then: two broken literals would both become that same value and could
// compare as equal.
json::Value parse(const char* text) {
  auto parsed = json::parse(text);
  // EXPECT and not ASSERT, since googletest's ASSERT macros return without a value and so cannot
  // stand in a function that returns one.
  EXPECT_TRUE(parsed.ok()) << text;
  // The value is taken out only after ok() holds; a failed parse has none to move from.
  return parsed.ok() ? std::move(parsed).value() : json::Value();
}

// A deck of one slide holding the given elements.
std::string slide_with(const std::string& elements) {
  // The elements are spliced in as they stand, so several go in as one comma-separated string and
  // an empty string gives a slide with no elements. A slip in the JSON shows up only when parse()
  // reads the whole deck.
  return R"({"slides":[{"id":"slide1","elements":[)" + elements + "]}]}";
}

// Builds a text box from a style object and a runs array, both given as JSON text. The box's own
// text is "ab" whatever the runs spell, even in the line break and field cases, where the runs
// hold other characters. As both sides of a pair carry the same text, it cannot be what sets them
// apart. The runs key is written each time, so a box without runs has to be spelled out by hand,
// as PlainRunsAreTheText does.
std::string text_box(const std::string& style, const std::string& runs) {
  return R"({"id":"slide1-2","kind":"text","text":"ab","style":)" + style + R"(,"runs":)" + runs + "}";
}

// One pair of decks as JSON text, and whether their normal forms must be equal. The name becomes
// part of the test's name, so it has to be unique in the table and made of letters, digits and
// underscores.
struct FormCase {
  const char* name;
  std::string a;
  std::string b;
  // False rows matter as much as true ones: they catch a normal form that folds too much and would
  // let a save lose something unnoticed.
  bool same;
};

// Holds no state of its own. The plain TEST at the end of the file also uses the suite name
// DeckForms; the two do not clash, because the cases run from this class are registered under the
// prefix given at the instantiation, as Pairs/DeckForms.
class DeckForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(DeckForms, ComparesInOneForm) {
  const FormCase& c = GetParam();
  // Both sides are put through normal_form, so a row may write either deck in whichever spelling
  // it likes; neither needs to be in normal form already.
  const json::Value a = normal_form(parse(c.a.c_str()));
  const json::Value b = normal_form(parse(c.b.c_str()));
  // Comparing the outcome with c.same lets one check serve rows that must match and rows that must
  // differ. On failure it prints the two normal forms, not the input, so the message shows what
  // the folding left on each side.
  EXPECT_EQ(a == b, c.same) << json::to_compact(a) << "\n" << json::to_compact(b);
}

// Many rules come as a row that must match beside a near neighbour that must not. A run's "size"
// answers to the style's "fontSize". In the first row both runs say 18 and bold, so 18 replaces
// the style's 12, bold moves up to the style, and the two bare runs become one run "ab". In the
// second row only the run of size 18 repeats the style and loses its size; the run of size 20
// keeps its own. A new rule needs only a new row here.
const FormCase kCases[] = {
    // A look every run shares is the style's look.
    {"SharedRunLookIsTheStyles",
     slide_with(text_box(R"({"fontSize":12})", R"([{"text":"a","size":18,"bold":true},{"text":"b","size":18,"bold":true}])")),
     slide_with(text_box(R"({"fontSize":18,"bold":true})", R"([{"text":"ab"}])")), true},
    {"RunNeedNotRepeatTheStyle",
     slide_with(text_box(R"({"fontSize":18})", R"([{"text":"a","size":18},{"text":"b","size":20}])")),
     slide_with(text_box(R"({"fontSize":18})", R"([{"text":"a"},{"text":"b","size":20}])")), true},
    {"RunsOfOtherSizesDiffer",
     slide_with(text_box(R"({"fontSize":18})", R"([{"text":"a"},{"text":"b","size":20}])")),
     slide_with(text_box(R"({"fontSize":18})", R"([{"text":"a","size":20},{"text":"b"}])")), false},
    {"SharedColourWithItsThemeLinkIsTheStyles",
     slide_with(text_box(R"({})", R"([{"text":"a","color":"#FF0000","colorTheme":"accent1"},{"text":"b","color":"#FF0000","colorTheme":"accent1"}])")),
     slide_with(text_box(R"({"color":"#FF0000","colorTheme":"accent1"})", R"([{"text":"ab"}])")), true},
    {"ColourWithAnotherThemeLinkDiffers",
     slide_with(text_box(R"({"color":"#FF0000"})", R"([{"text":"a","color":"#FF0000","colorTheme":"accent1"},{"text":"b","bold":true}])")),
     slide_with(text_box(R"({"color":"#FF0000"})", R"([{"text":"a"},{"text":"b","bold":true}])")), false},
    {"ColourOfTheStyleNeedNotBeRepeated",
     slide_with(text_box(R"({"color":"#FF0000"})", R"([{"text":"a","color":"#FF0000"},{"text":"b","color":"#00FF00"}])")),
     slide_with(text_box(R"({"color":"#FF0000"})", R"([{"text":"a"},{"text":"b","color":"#00FF00"}])")), true},
    // A line break's own run look does not show; it takes the look before it.
    {"LineBreakLookDoesNotCount",
     slide_with(text_box(R"({})", R"([{"text":"a","bold":true},{"text":"\n","bold":false,"size":40},{"text":"b"}])")),
     slide_with(text_box(R"({})", R"([{"text":"a\n","bold":true},{"text":"b"}])")), true},
    {"NeighbouringRunsOfOneLookAreOneRun",
     slide_with(text_box(R"({})", R"([{"text":"a","italic":true},{"text":"b","italic":true},{"text":"c"}])")),
     slide_with(text_box(R"({})", R"([{"text":"ab","italic":true},{"text":"c"}])")), true},
    {"FieldsAreNotMergedIntoText",
     slide_with(text_box(R"({})", R"([{"text":"1","field":"slidenum","bold":true},{"text":"b","bold":true},{"text":"c"}])")),
     slide_with(text_box(R"({})", R"([{"text":"1b","bold":true},{"text":"c"}])")), false},
    {"PlainRunsAreTheText",
     slide_with(text_box(R"({})", R"([{"text":"a"},{"text":"b"}])")),
     slide_with(R"({"id":"slide1-2","kind":"text","text":"ab","style":{}})"), true},
    // An outline without a colour draws nothing, as no outline does.
    {"ColourlessOutlineIsNone",
     slide_with(text_box(R"({"outline":{"width":9525,"dash":"solid"}})", R"([{"text":"ab"}])")),
     slide_with(text_box(R"({})", R"([{"text":"ab"}])")), true},
    {"ColouredOutlineCounts",
     slide_with(text_box(R"({"outline":{"color":"#FF0000","width":9525,"dash":"solid"}})", R"([{"text":"ab"}])")),
     slide_with(text_box(R"({})", R"([{"text":"ab"}])")), false},
    // An empty layout name reads back as the layout's id.
    {"EmptyLayoutNameIsItsId", R"({"layouts":[{"id":"layout3","name":""}]})",
     R"({"layouts":[{"id":"layout3","name":"layout3"}]})", true},
    {"OtherLayoutNamesDiffer", R"({"layouts":[{"id":"layout3","name":"Title"}]})",
     R"({"layouts":[{"id":"layout3","name":"layout3"}]})", false},
    // Scheme ids are not compared; their contents are.
    {"SchemeIdsAreNotCompared", R"({"theme":{"id":"theme1","colorsId":"office","fontsId":"office","fonts":{"major":"Calibri"}}})",
     R"({"theme":{"id":"theme1","colorsId":"theme1","fonts":{"major":"Calibri"}}})", true},
    {"SchemeIdsOfEveryMastersThemeAreNotCompared",
     R"({"masterThemes":[{"id":"theme2","colorsId":"office","fontsId":"office","fonts":{"major":"Aptos"}}]})",
     R"({"masterThemes":[{"id":"theme2","colorsId":"theme2","fontsId":"theme2","fonts":{"major":"Aptos"}}]})", true},
    {"SchemeContentsAreCompared", R"({"theme":{"id":"theme1","fonts":{"major":"Calibri"}}})",
     R"({"theme":{"id":"theme1","fonts":{"major":"Arial"}}})", false},
    // Built-in table styles are compared too: the session shows those a save defines.
    {"BuiltinTableStylesAreCompared",
     R"({"tableStyles":[{"id":"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}","name":"Medium Style 2 - Accent 1","parts":{"wholeTbl":{}}}]})",
     R"({})", false},
    {"OwnTableStylesAreCompared",
     R"({"tableStyles":[{"id":"{3C2FFA5D-87B4-456A-9821-1D502468CF0F}","name":"Themed Style 1 - Accent 1"}]})",
     R"({})", false},
    {"BuiltinGuidUnderAnotherNameIsCompared",
     R"({"tableStyles":[{"id":"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}","name":"Mine"}]})", R"({})", false},
    // A layout or master placeholder's size and alignment are not compared.
    {"PlaceholderSizeAndAlignmentAreNotCompared",
     R"({"masters":[{"id":"master1","placeholders":[{"kind":"title","fontSize":44,"align":"center"}]}],
         "layouts":[{"id":"layout1","placeholders":[{"kind":"body","fontSize":null}]}]})",
     R"({"masters":[{"id":"master1","placeholders":[{"kind":"title"}]}],
         "layouts":[{"id":"layout1","placeholders":[{"kind":"body","fontSize":28,"align":"left"}]}]})", true},
    {"PlaceholderKindsAreCompared", R"({"layouts":[{"id":"layout1","placeholders":[{"kind":"body"}]}]})",
     R"({"layouts":[{"id":"layout1","placeholders":[{"kind":"title"}]}]})", false},
    // Animations compare per sequence: the click sequence, then each trigger's.
    {"AnimationsCompareBySequence",
     R"({"slides":[{"id":"s1","elements":[],"animations":[{"id":"a1","target":"x","triggeredBy":"t"},{"id":"a2","target":"y"},{"id":"a3","target":"z"}]}]})",
     R"({"slides":[{"id":"s1","elements":[],"animations":[{"id":"b1","target":"y"},{"id":"b2","target":"z"},{"id":"b3","target":"x","triggeredBy":"t"}]}]})",
     true},
    {"OrderWithinASequenceCounts",
     R"({"slides":[{"id":"s1","elements":[],"animations":[{"target":"y"},{"target":"z"}]}]})",
     R"({"slides":[{"id":"s1","elements":[],"animations":[{"target":"z"},{"target":"y"}]}]})", false},
    // A frame's default name is no title.
    {"DefaultFrameNameIsNoTitle", slide_with(R"({"id":"slide1-4","kind":"chart","title":"Chart 4"})"),
     slide_with(R"({"id":"slide1-4","kind":"chart"})"), true},
    {"DefaultNamesInGroupsToo",
     slide_with(R"({"id":"g","kind":"group","elements":[{"id":"e","kind":"smartart","title":"Diagram 12"},{"id":"f","kind":"equation","title":"Equation 3"}]})"),
     slide_with(R"({"id":"g","kind":"group","elements":[{"id":"e","kind":"smartart"},{"id":"f","kind":"equation"}]})"), true},
    {"OwnTitlesAreCompared", slide_with(R"({"id":"slide1-4","kind":"chart","title":"Chart 4b"})"),
     slide_with(R"({"id":"slide1-4","kind":"chart"})"), false},
    // Ids a save makes afresh are not compared; element ids are.
    {"MadeUpIdsAreNotCompared",
     R"({"id":"deck1","rev":4,"sections":[{"id":"s1","name":"A"}],"slides":[{"id":"slide1","elements":[
         {"id":"slide1-2","kind":"smartart","shapes":[{"id":"slide1-2-1","text":"x"}]},
         {"id":"slide1-3","kind":"picture","media":{"captions":[{"id":"track1","label":"en"}]}}],
         "comments":[{"id":"c1","text":"t","replies":[{"id":"r1","text":"u"}]}]}]})",
     R"({"id":"deck2","rev":9,"sections":[{"id":"{0C7A}","name":"A"}],"slides":[{"id":"slide1","elements":[
         {"id":"slide1-2","kind":"smartart","shapes":[{"id":"slide5--1","text":"x"}]},
         {"id":"slide1-3","kind":"picture","media":{"captions":[{"id":"{9F00}","label":"en"}]}}],
         "comments":[{"id":"7","text":"t","replies":[{"id":"8","text":"u"}]}]}]})",
     true},
    {"ElementIdsAreCompared", slide_with(R"({"id":"slide1-2","kind":"shape"})"),
     slide_with(R"({"id":"slide1-3","kind":"shape"})"), false},
    // The unset index a file may state reads back as 0; a resolved style's flag left out is off.
    {"UnsetIndexIsZero", slide_with(R"({"id":"slide1-2","kind":"text","placeholderIdx":4294967295})"),
     slide_with(R"({"id":"slide1-2","kind":"text","placeholderIdx":0})"), true},
    {"FlagsStatedOffAreLeftOut", slide_with(R"({"id":"slide1-2","kind":"text","style":{"bold":false,"italic":false}})"),
     slide_with(R"({"id":"slide1-2","kind":"text","style":{}})"), true},
    {"FlagsStatedOnCount", slide_with(R"({"id":"slide1-2","kind":"text","style":{"bold":true}})"),
     slide_with(R"({"id":"slide1-2","kind":"text","style":{}})"), false},
};

// The name function makes a failing row show up by its own name, as in
// Pairs/DeckForms.ComparesInOneForm/ColouredOutlineCounts, where googletest would otherwise number
// the rows.
INSTANTIATE_TEST_SUITE_P(Pairs, DeckForms, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// The check of a session's save compares the deck read back with the deck
// shown as the sweep does: text per drawn character, a slide's colour map that
// its layout puts in force as none, what a note declares unsaved aside.
TEST(SaveChecks, TheDeckReadBackDiffersOnlyInWhatIsDrawnOrKeptOtherwise) {
  // The map sits on the master; the layout has none itself and only points to m1, so the colour
  // map case also relies on the lookup going from layout to master. The text ends in a comma
  // because deck() puts the slides key straight after it.
  const std::string layouts =
      R"("masters":[{"id":"m1","colorMap":{"bg1":"lt1"}}],"layouts":[{"id":"l1","masterId":"m1"}],)";
  const auto deck = [&](const std::string& slide) { return "{" + layouts + R"("slides":[)" + slide + "]}"; };
  // The style is not bold, but both runs are, so all three characters are drawn at 18 and bold.
  const std::string runs_split =
      R"({"id":"slide1","layoutId":"l1","elements":[{"id":"slide1-2","kind":"text","text":"abc","style":{"fontSize":18},)"
      R"("runs":[{"text":"a","bold":true},{"text":"bc","bold":true}]}]})";
  // The same drawing as runs_split with bold moved to the style and no runs at all.
  const std::string one_run =
      R"({"id":"slide1","layoutId":"l1","elements":[{"id":"slide1-2","kind":"text","text":"abc","style":{"fontSize":18,"bold":true}}]})";
  // Only "a" is bold here, so "b" and "c" are drawn differently from runs_split.
  const std::string one_bold =
      R"({"id":"slide1","layoutId":"l1","elements":[{"id":"slide1-2","kind":"text","text":"abc","style":{"fontSize":18},)"
      R"("runs":[{"text":"a","bold":true},{"text":"bc"}]}]})";
  // The argument lands right after the text value, so it must be empty or begin with a comma.
  const auto shape = [](const std::string& runs) {
    return R"({"id":"slide1","layoutId":"l1","elements":[{"id":"slide1-2","kind":"shape","text":"ab")" + runs + "}]}";
  };
  // States the same bg1 to lt1 entry that the layout's master gives, so dropping it changes
  // nothing in force.
  const std::string map_of_layout = R"({"id":"slide1","layoutId":"l1","colorMap":{"bg1":"lt1"},"elements":[]})";
  const std::string no_map = R"({"id":"slide1","layoutId":"l1","elements":[]})";
  // shown is the session's deck and read is the deck read back from the save; differences is the
  // exact number of entries expected, not merely whether there are some.
  struct Case {
    std::string label;
    std::string shown;
    std::string read;
    std::vector<pptx::LoadNote> unsaved;
    size_t differences;
  };
  // Two characters change in the second row, yet one difference is expected, so entries are not
  // counted per character. The two rows after it reuse the same decks and vary only the note: one
  // naming slide1 silences the difference, one naming slide2 leaves it standing.
  const Case cases[] = {
      {"runs split otherwise", deck(runs_split), deck(one_run), {}, 0},
      {"a character drawn otherwise", deck(runs_split), deck(one_bold), {}, 1},
      {"drawn otherwise on a slide declared unsaved", deck(runs_split), deck(one_bold), {{"slide1", "x", ""}}, 0},
      {"declared elsewhere", deck(runs_split), deck(one_bold), {{"slide2", "x", ""}}, 1},
      {"the colour map the layout gives", deck(map_of_layout), deck(no_map), {}, 0},
      // A shape has no style: runs that state a flag off show what no runs show.
      {"a shape's runs stating a flag off", deck(shape(R"(,"runs":[{"text":"a","bold":false},{"text":"b"}])")),
       deck(shape("")), {}, 0},
      {"a shape's runs stating a flag on", deck(shape(R"(,"runs":[{"text":"a","bold":true},{"text":"b"}])")),
       deck(shape("")), {}, 1},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> found =
        slides::testing::read_back_differences(parse(c.shown.c_str()), parse(c.read.c_str()), c.unsaved);
    // The first difference is added to the message only when there is one, since front() on an
    // empty vector is undefined.
    EXPECT_EQ(found.size(), c.differences) << c.label << (found.empty() ? "" : "\n" + found.front());
  }
}

TEST(DeckForms, LeavesItsArgumentAsItIs) {
  // The deck holds things the normal form is known to treat: the revision, which is not compared,
  // and an empty layout name, which becomes "layout1". A change made in place would therefore show
  // against the copy.
  const json::Value deck = parse(R"({"rev":3,"layouts":[{"id":"layout1","name":""}]})");
  const json::Value copy = deck;
  // The result is dropped on purpose; only the effect on the argument is tested.
  normal_form(deck);
  EXPECT_TRUE(deck == copy);
}

}  // namespace
}  // namespace slides::cli::roundtrip
