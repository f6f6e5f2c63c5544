/*
 * Checks the slide show settings and the read-only recommendation, both read from the part that
 * the presentation's presProps relationship leads to. pres_props() writes that part's XML,
 * with_props() links it to a deck, and the tests read it through the package built from the deck.
 * Settings that equal the defaults come back as nullopt, the same as settings that are missing. A
 * part that cannot be read costs the settings and leaves a note, while broken relationships fail
 * the read itself.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "pptx/read/presentation_properties.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;

const std::string kPropertiesPresentation = "/ppt/presentation.xml";
const std::string kPresProps = "/ppt/presProps.xml";

std::string pres_props(std::string_view show_pr, std::string_view ext = "") {
  return "<p:presentationPr" + testing::kNs +
         R"( xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" xmlns:p1710="http://schemas.microsoft.com/office/powerpoint/2017/10/main">)" +
         std::string(show_pr) + "<p:extLst>" + std::string(ext) + "</p:extLst></p:presentationPr>";
}

// With nullopt the relationship is still written but the part it names is absent, which differs
// from a deck that has no such relationship.
DeckFixture with_props(std::optional<std::string> part) {
  DeckFixture f;
  f.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId9", "presProps", "presProps.xml"}});
  if (part) f.parts[kPresProps] = *part;
  return f;
}

TEST(ShowSettings, FromShowPr) {
  using model::ShowSettings;
  // These four flags are on when the markup says nothing, so each expected value starts from them
  // and changes one thing.
  auto defaults = [] {
    ShowSettings s;
    s.useTimings = s.showNarration = s.showAnimation = s.showMediaControls = true;
    return s;
  };
  struct Case {
    std::string show_pr;
    std::optional<ShowSettings> want;
  };
  ShowSettings looped = defaults();
  looped.loop = true;
  ShowSettings no_timings = defaults();
  no_timings.useTimings = false;
  ShowSettings ranged = defaults();
  ranged.range = model::ShowRange{3, 5};
  ShowSettings reversed = defaults();
  reversed.range = model::ShowRange{9, 2};
  ShowSettings custom = defaults();
  custom.customShow = 0;
  ShowSettings plus_seven = defaults();
  plus_seven.customShow = 7;
  ShowSettings no_media = defaults();
  no_media.showMediaControls = false;
  const std::string media_off =
      R"(<p:showPr><p:extLst><p:ext uri="{X}"><p14:showMediaCtrls val="0"/></p:ext></p:extLst></p:showPr>)";

  // "off" is not taken as a false value, so the flag stays on and the whole reads as default. A
  // range needs both ends as unsigned numbers, yet its order is not checked: 9 to 2 is kept. A
  // readable custom show id wins over a range; with the id "abc" the range 3 to 5 stands.
  const Case cases[] = {
      {"<p:showPr/>", std::nullopt},
      {R"(<p:showPr loop="1"/>)", looped},
      {R"(<p:showPr useTimings="off"/>)", std::nullopt},
      {R"(<p:showPr useTimings="0"/>)", no_timings},
      {R"(<p:showPr><p:sldRg st="3" end="5"/></p:showPr>)", ranged},
      {R"(<p:showPr><p:sldRg st="9" end="2"/></p:showPr>)", reversed},
      {R"(<p:showPr><p:sldRg st="3"/></p:showPr>)", std::nullopt},
      {R"(<p:showPr><p:sldRg st="-1" end="5"/></p:showPr>)", std::nullopt},
      {R"(<p:showPr><p:sldRg st="3" end="5"/><p:custShow id="0"/></p:showPr>)", custom},
      {R"(<p:showPr><p:custShow id="+7"/></p:showPr>)", plus_seven},
      {R"(<p:showPr><p:sldRg st="3" end="5"/><p:custShow id="abc"/></p:showPr>)", ranged},
      {media_off, no_media},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    opc::Package package = with_props(pres_props(c.show_pr)).package();
    LoadNotes notes;
    auto show = read_show_settings(package, kPropertiesPresentation, notes);
    ASSERT_TRUE(show.ok());
    // The first dereference opens the read result; what is compared is the optional inside it.
    EXPECT_EQ(*show, c.want) << c.show_pr;
    EXPECT_TRUE(notes.approximated.empty());
  }
}

TEST(ShowSettings, MissingAndUnreadableParts) {
  LoadNotes notes;
  opc::Package plain = DeckFixture().package();
  EXPECT_EQ(*read_show_settings(plain, kPropertiesPresentation, notes), std::nullopt);
  EXPECT_EQ(*read_readonly_recommended(plain, kPropertiesPresentation), std::nullopt);
  // A deck that has no presProps relationship is an ordinary one, so nothing is noted.
  EXPECT_TRUE(notes.approximated.empty());

  // The first value leaves the part out of the package, the second gives it markup that breaks
  // off. Both must end in the same single note.
  for (std::optional<std::string> part : {std::optional<std::string>(), std::optional<std::string>("<p:x")}) {
    opc::Package broken = with_props(part).package();
    LoadNotes n;
    EXPECT_EQ(*read_show_settings(broken, kPropertiesPresentation, n), std::nullopt);
    ASSERT_EQ(n.approximated.size(), 1u);
    EXPECT_EQ(n.approximated[0], (LoadNote{kPresProps, "show-settings-unreadable", ""}));
    // This reader takes no notes, so the same broken part simply gives nullopt.
    EXPECT_EQ(*read_readonly_recommended(broken, kPropertiesPresentation), std::nullopt);
  }

  DeckFixture bad_rels;
  bad_rels.parts["/ppt/_rels/presentation.xml.rels"] = "<Relationships";
  opc::Package bad = bad_rels.package();
  EXPECT_FALSE(read_show_settings(bad, kPropertiesPresentation, notes).ok());
  EXPECT_FALSE(read_readonly_recommended(bad, kPropertiesPresentation).ok());
}

TEST(ReadonlyRecommended, ExtensionValue) {
  auto ext = [](std::string_view uri, std::string_view val) {
    return "<p:ext uri=\"" + std::string(uri) + "\"><p1710:readonlyRecommended val=\"" + std::string(val) +
           "\"/></p:ext>";
  };
  const std::string uri = "{1BD7E111-0CB8-44D6-8891-C1BB2F81B7CC}";
  // An explicit false reads the same as no value. The extension counts only under its own uri, and
  // a false one does not end the search: a true one after it still wins.
  const std::pair<std::string, std::optional<bool>> cases[] = {
      {ext(uri, "false"), std::nullopt},
      {ext(uri, "1"), true},
      {ext(uri, "true"), true},
      {ext("{OTHER}", "1"), std::nullopt},
      {ext(uri, "false") + ext(uri, "true"), true},
  };
  for (const auto& [exts, want] : cases) {
    opc::Package package = with_props(pres_props("", exts)).package();
    EXPECT_EQ(*read_readonly_recommended(package, kPropertiesPresentation), want) << exts;
  }
}

}  // namespace
}  // namespace slides::pptx
