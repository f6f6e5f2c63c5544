/*
 * Checks the theme parser on small theme parts built by ThemeText, which writes a complete valid
 * theme that a test changes in one place. parse_ok and error_of wrap the parser for the success
 * and failure cases. The tests cover names, fonts, the twelve colour slots with their fallbacks,
 * and the format scheme's style lists, followed by the script font reader and the modifier helper
 * on their own.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "color_fixture.h"
#include "drawingml/theme.h"

namespace slides::drawingml {
namespace {

using fixture::Snippet;

// This order numbers the default colours and is also the order in which approximated slots and the
// first missing slot are reported.
const char* const kSlotOrder[] = {"dk1",     "lt1",     "dk2",     "lt2",     "accent1", "accent2",
                                  "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};

// A theme part; each slot holds an srgbClr unless `slots` gives its inner
// markup, and a slot given as "-" is left out.
struct ThemeText {
  std::map<std::string, std::string> slots;
  std::string root_attrs = " name=\"Office Theme\"";
  // The major font holds entries the reader must pass over: an empty ea, a script font without a
  // typeface, one without a script, and one from another namespace. Of its four script fonts only
  // Jpan remains.
  std::string fonts =
      "<a:majorFont><a:latin typeface=\"Calibri Light\"/><a:ea typeface=\"\"/><a:cs typeface=\"Arial\"/>"
      "<a:font script=\"Jpan\" typeface=\"Yu Gothic\"/><a:font script=\"Hang\"/>"
      "<a:font typeface=\"x\"/><x:font script=\"Arab\" typeface=\"y\"/></a:majorFont>"
      "<a:minorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"MS Mincho\"/></a:minorFont>";
  // Inserted as it is after the font scheme; left empty, the theme has no format scheme.
  std::string fmt;
  bool with_font_scheme = true;

  std::string text() const {
    std::string out = "<?xml version=\"1.0\"?><a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                      " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                      " xmlns:x=\"urn:example:other\"" +
                      root_attrs + "><a:themeElements><a:clrScheme name=\"Office\">";
    int i = 0;
    for (const char* slot : kSlotOrder) {
      // Counting before the skip ties a slot's number to its position, so leaving out one slot
      // does not change the colours of the others.
      ++i;
      auto it = slots.find(slot);
      if (it != slots.end() && it->second == "-") continue;
      std::string inner;
      if (it != slots.end()) {
        inner = it->second;
      } else {
        // The position is written in decimal and padded to six digits: slot 1 gives 000001, slot
        // 10 (accent6) gives 000010 and slot 12 (folHlink) gives 000012.
        inner = "<a:srgbClr val=\"" + std::string(i < 10 ? "00000" : "0000") + std::to_string(i) + "\"/>";
      }
      out += std::string("<a:") + slot + ">" + inner + "</a:" + slot + ">";
    }
    out += "</a:clrScheme>";
    if (with_font_scheme) out += "<a:fontScheme name=\"Office\">" + fonts + "</a:fontScheme>";
    out += fmt + "</a:themeElements></a:theme>";
    return out;
  }
};

// Reports a failed parse and returns an empty theme, so the caller's checks go on. ASSERT macros
// cannot be used here because they need a function returning void.
ParsedTheme parse_ok(const ThemeText& t) {
  auto r = parse_theme(t.text());
  if (!r.ok()) {
    ADD_FAILURE() << r.error().text();
    return {};
  }
  return std::move(r).value();
}

// Success comes back as the word "parsed", so an unexpectedly accepted theme shows up as a text
// mismatch instead of an access to a missing error.
std::string error_of(const std::string& text) {
  auto r = parse_theme(text);
  return r.ok() ? "parsed" : r.error().text();
}

TEST(ParseTheme, PlainTheme) {
  ParsedTheme t = parse_ok(ThemeText{});
  EXPECT_EQ(t.name, "Office Theme");
  EXPECT_EQ(t.colors.dk1, "#000001");
  EXPECT_EQ(t.colors.accent6, "#000010");
  EXPECT_EQ(t.colors.folHlink, "#000012");
  EXPECT_TRUE(t.approximated_slots.empty());
  EXPECT_EQ(t.fonts.major, "Calibri Light");
  EXPECT_EQ(t.fonts.minor, "Calibri");
  // An ea typeface that is present but empty reads as no East Asian font.
  EXPECT_FALSE(t.fonts.majorScripts.eastAsian);
  EXPECT_EQ(t.fonts.majorScripts.complex, std::optional<std::string>("Arial"));
  EXPECT_EQ(t.fonts.majorScripts.scripts, (std::vector<model::ScriptFont>{{"Jpan", "Yu Gothic"}}));
  EXPECT_EQ(t.fonts.minorScripts.eastAsian, std::optional<std::string>("MS Mincho"));
  EXPECT_FALSE(t.fonts.minorScripts.complex);
  // A theme without a format scheme still parses; its style lists are just empty.
  EXPECT_TRUE(t.fill_styles.empty());
  EXPECT_TRUE(t.background_fill_styles.empty());
  EXPECT_TRUE(t.line_styles.empty());
  EXPECT_TRUE(t.fill_gradients.empty());
  EXPECT_TRUE(t.background_fill_gradients.empty());
  EXPECT_TRUE(t.background_fill_pictures.empty());

  // The name attribute is optional and its absence gives an empty name.
  ThemeText unnamed;
  unnamed.root_attrs = "";
  EXPECT_EQ(parse_ok(unnamed).name, "");
}

TEST(ParseTheme, BrokenThemes) {
  auto missing = [](const char* slot) {
    ThemeText t;
    t.slots[slot] = "-";
    return t.text();
  };
  ThemeText no_fonts;
  no_fonts.with_font_scheme = false;
  ThemeText no_minor_latin;
  no_minor_latin.fonts = "<a:majorFont><a:latin typeface=\"A\"/></a:majorFont><a:minorFont><a:ea typeface=\"B\"/></a:minorFont>";
  ThemeText no_major;
  no_major.fonts = "<a:minorFont><a:latin typeface=\"B\"/></a:minorFont>";
  ThemeText major_latin_without_typeface;
  major_latin_without_typeface.fonts =
      "<a:majorFont><a:latin/></a:majorFont><a:minorFont><a:latin typeface=\"B\"/></a:minorFont>";
  ThemeText two_missing;
  // With two slots missing only the first in slot order, dk2, is named.
  two_missing.slots = {{"dk2", "-"}, {"hlink", "-"}};

  // The rows fix the order and the strictness of the checks. Elements are matched by namespace, so
  // themeElements under a wrong URI counts as absent. The colour scheme is reported missing even
  // where an empty font scheme is present. For fonts the message names the path down to a:latin,
  // whether the whole major font, the latin element or its typeface attribute is absent.
  const std::pair<std::string, std::string> cases[] = {
      {"<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"/>",
       "в теме нет узла a:themeElements"},
      {"<a:theme xmlns:a=\"urn:wrong\"><a:themeElements/></a:theme>", "в теме нет узла a:themeElements"},
      {"<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements>"
       "<a:fontScheme/></a:themeElements></a:theme>",
       "в теме нет узла a:clrScheme"},
      {missing("folHlink"), "в теме нет узла a:folHlink"},
      {missing("accent3"), "в теме нет узла a:accent3"},
      {two_missing.text(), "в теме нет узла a:dk2"},
      {no_fonts.text(), "в теме нет узла a:fontScheme"},
      {no_minor_latin.text(), "в теме нет узла a:minorFont/a:latin"},
      {no_major.text(), "в теме нет узла a:majorFont/a:latin"},
      {major_latin_without_typeface.text(), "в теме нет узла a:majorFont/a:latin"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(error_of(text), expected) << text;

  auto not_xml = parse_theme("<a:theme><unclosed></a:theme>");
  ASSERT_FALSE(not_xml.ok());
  EXPECT_EQ(not_xml.error().kind, ThemeError::Kind::NotXml);
  EXPECT_TRUE(not_xml.error().text().starts_with("тема не XML: ")) << not_xml.error().text();
  // The size check makes sure that some parser detail follows the fixed prefix.
  EXPECT_GT(not_xml.error().text().size(), std::string("тема не XML: ").size());

  // The document is well formed and its entity is unused, yet a DOCTYPE alone is enough to be
  // refused as not XML.
  auto dtd = parse_theme("<!DOCTYPE a [<!ENTITY x \"y\">]><a/>");
  ASSERT_FALSE(dtd.ok());
  EXPECT_EQ(dtd.error().kind, ThemeError::Kind::NotXml);

  EXPECT_EQ(ThemeError::missing_node("a:clrScheme").text(), "в теме нет узла a:clrScheme");
  EXPECT_EQ(ThemeError::not_xml("плохо").text(), "тема не XML: плохо");
}

// Only a missing typeface attribute is an error, as BrokenThemes shows; an empty one is kept as an
// empty font name.
TEST(ParseTheme, EmptyLatinTypefaceIsAccepted) {
  ThemeText t;
  t.fonts = "<a:majorFont><a:latin typeface=\"Aptos\"/></a:majorFont><a:minorFont><a:latin typeface=\"\"/></a:minorFont>";
  ParsedTheme p = parse_ok(t);
  EXPECT_EQ(p.fonts.major, "Aptos");
  EXPECT_EQ(p.fonts.minor, "");
}

TEST(ParseTheme, SlotValues) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> slots;
    const char* slot;
    const char* value;
    // Slots whose colour was computed, taken from another slot or replaced by a default, in slot
    // order.
    std::vector<std::string> approximated;
  };
  // A lumMod of 75000 scales lightness by 0.75: 4472C4 goes from about 0.518 to 0.388 and becomes
  // 2F5597. A slot that cannot be read falls back to a fixed colour of its own, such as #ED7D31
  // for accent2, and is listed as approximated. A short RGB without modifiers is instead passed
  // through as "#12" and not listed, because nothing was computed from it.
  const Case cases[] = {
      {"system colours with lastClr are plain RGB",
       {{"dk1", "<a:sysClr val=\"windowText\" lastClr=\"000000\"/>"},
        {"lt1", "<a:sysClr val=\"window\" lastClr=\"FFFFFF\"/>"}},
       "lt1", "#FFFFFF", {}},
      {"modified RGB", {{"accent1", "<a:srgbClr val=\"4472C4\"><a:lumMod val=\"75000\"/></a:srgbClr>"}}, "accent1",
       "#2F5597", {"accent1"}},
      {"unsupported modifiers are dropped",
       {{"accent1", "<a:srgbClr val=\"4472C4\"><a:alphaOff val=\"1000\"/></a:srgbClr>"}}, "accent1", "#4472C4",
       {"accent1"}},
      {"a malformed RGB takes the default", {{"accent2", "<a:srgbClr val=\"12\"><a:lumMod val=\"1\"/></a:srgbClr>"}},
       "accent2", "#ED7D31", {"accent2"}},
      {"a malformed RGB without modifiers is kept as written", {{"accent2", "<a:srgbClr val=\"12\"/>"}}, "accent2",
       "#12", {}},
      {"scheme reference through the theme's map",
       {{"dk1", "<a:srgbClr val=\"111111\"/>"}, {"dk2", "<a:schemeClr val=\"tx1\"/>"}}, "dk2", "#111111", {"dk2"}},
      // The referenced slot's colour is made a colour text before the slot's
      // own modifiers act, so this is not the one-pass #8FAADC.
      {"scheme reference with modifiers on both sides",
       {{"accent1", "<a:srgbClr val=\"4472C4\"><a:lumMod val=\"60000\"/></a:srgbClr>"},
        {"accent2", "<a:schemeClr val=\"accent1\"><a:lumOff val=\"40000\"/></a:schemeClr>"}},
       "accent2", "#8FABDB", {"accent1", "accent2"}},
      {"reference to itself", {{"dk1", "<a:schemeClr val=\"tx1\"/>"}}, "dk1", "#000000", {"dk1"}},
      {"only one step of reference",
       {{"dk1", "<a:schemeClr val=\"lt1\"/>"}, {"dk2", "<a:schemeClr val=\"dk1\"/>"}}, "dk2", "#44546A",
       {"dk1", "dk2"}},
      {"reference to a later slot", {{"lt2", "<a:schemeClr val=\"hlink\"/>"}}, "lt2", "#000011", {"lt2"}},
      {"reference to no slot", {{"hlink", "<a:schemeClr val=\"phClr\"/>"}}, "hlink", "#0563C1", {"hlink"}},
      {"no colour", {{"accent4", "<a:extLst/>"}}, "accent4", "#FFC000", {"accent4"}},
      {"unreadable preset", {{"accent5", "<a:prstClr val=\"nope\"/>"}}, "accent5", "#5B9BD5", {"accent5"}},
      {"system colour without lastClr", {{"lt1", "<a:sysClr val=\"window\"/>"}}, "lt1", "#FFFFFF", {}},
      {"preset colour", {{"folHlink", "<a:prstClr val=\"purple\"/>"}}, "folHlink", "#800080", {}},
      {"listed in slot order",
       {{"folHlink", "<a:extLst/>"}, {"accent6", "<a:extLst/>"}, {"dk2", "<a:extLst/>"}}, "accent6", "#70AD47",
       {"dk2", "accent6", "folHlink"}},
  };
  // References go one step: tx1 stands for dk1, so a dk2 that points to it takes dk1's colour, but
  // if dk1 is itself a reference, dk2 falls back to its default. The reference from lt2 to hlink
  // gives #000011, hlink being slot 11, so a slot may refer to one written after it. That rules
  // out resolving references while the slots are still being read.
  for (const Case& c : cases) {
    ThemeText t;
    t.slots = c.slots;
    ParsedTheme p = parse_ok(t);
    model::ThemeColors& colors = p.colors;
    // Maps the slot name in a row to the matching field; at() throws on a name that is not a slot,
    // so a mistyped row cannot pass unnoticed.
    const std::map<std::string, std::string*> by_slot = {
        {"dk1", &colors.dk1},         {"lt1", &colors.lt1},         {"dk2", &colors.dk2},
        {"lt2", &colors.lt2},         {"accent1", &colors.accent1}, {"accent2", &colors.accent2},
        {"accent3", &colors.accent3}, {"accent4", &colors.accent4}, {"accent5", &colors.accent5},
        {"accent6", &colors.accent6}, {"hlink", &colors.hlink},     {"folHlink", &colors.folHlink}};
    EXPECT_EQ(*by_slot.at(c.slot), c.value) << c.name;
    EXPECT_EQ(p.approximated_slots, c.approximated) << c.name;
  }
}

TEST(ParseTheme, FormatScheme) {
  ThemeText t;
  // The fill list mixes solid and gradient fills with an XML comment and an extLst, and the line
  // list holds elements that are not lines, to show what takes up an index in each list.
  t.fmt =
      "<a:fmtScheme name=\"Office\"><a:fillStyleLst>"
      "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
      "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"phClr\"><a:tint val=\"50000\"/></a:schemeClr></a:gs>"
      "</a:gsLst><a:lin ang=\"5400000\" scaled=\"0\"/></a:gradFill>"
      "<!-- between -->"
      "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"000000\"/></a:gs></a:gsLst></a:gradFill>"
      "<a:extLst/>"
      "</a:fillStyleLst>"
      "<a:lnStyleLst><a:ln w=\"9525\"/><a:extLst/>"
      "<a:ln w=\"x\" cap=\"flat\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill><a:prstDash val=\"\"/></a:ln>"
      "<x:ln w=\"1\"/></a:lnStyleLst>"
      "<a:effectStyleLst><a:effectStyle/></a:effectStyleLst>"
      "<a:bgFillStyleLst><a:noFill/>"
      "<a:blipFill><a:blip r:embed=\"rId1\"><a:duotone><a:schemeClr val=\"phClr\"/><a:srgbClr val=\"FFFFFF\"/>"
      "</a:duotone></a:blip><a:tile/></a:blipFill>"
      "<a:gradFill/></a:bgFillStyleLst></a:fmtScheme>";
  ParsedTheme p = parse_ok(t);

  // Four entries: the comment is skipped, but extLst takes a place as an unsupported fill. Style
  // references pick fills by index, so dropping an unknown element would shift those after it.
  ASSERT_EQ(p.fill_styles.size(), 4u);
  EXPECT_EQ(p.fill_styles[0], DrawingFill(SolidFill{Color{SchemeBase{"phClr"}, {}}}));
  EXPECT_EQ(p.fill_styles[1], DrawingFill(UnsupportedFill{"gradFill"}));
  EXPECT_EQ(p.fill_styles[3], DrawingFill(UnsupportedFill{"extLst"}));
  // The gradient list runs parallel to the fill styles and is empty where the entry is no
  // gradient. A gradient is therefore recorded twice at one index: as an unsupported fill above
  // and with its details here.
  ASSERT_EQ(p.fill_gradients.size(), 4u);
  EXPECT_FALSE(p.fill_gradients[0]);
  ASSERT_TRUE(p.fill_gradients[1]);
  // The angle stays in the file's unit of 1/60000 degree, so 5400000 is 90 degrees.
  EXPECT_EQ(p.fill_gradients[1]->angle, 5400000);
  // A gradient without a lin element is still read.
  EXPECT_TRUE(p.fill_gradients[2]);
  EXPECT_FALSE(p.fill_gradients[3]);

  // Unlike the fill list, this one takes only ln elements of the drawing namespace, so extLst and
  // x:ln leave no entry.
  ASSERT_EQ(p.line_styles.size(), 2u);
  EXPECT_EQ(p.line_styles[0], (LineProps{9525, std::nullopt, std::nullopt}));
  // A width that is not a number is left unset, and the fill and dash of the same line are still
  // read.
  EXPECT_FALSE(p.line_styles[1].width);
  EXPECT_EQ(p.line_styles[1].fill, std::optional<DrawingFill>(SolidFill{Color{SchemeBase{"phClr"}, {}}}));
  EXPECT_EQ(p.line_styles[1].dash, std::optional<std::string>(""));

  ASSERT_EQ(p.background_fill_styles.size(), 3u);
  EXPECT_EQ(p.background_fill_styles[0], DrawingFill(NoFill{}));
  // As with gradients, the picture fill is unsupported in the main list and carries its details in
  // the parallel one.
  EXPECT_EQ(p.background_fill_styles[1], DrawingFill(UnsupportedFill{"blipFill"}));
  EXPECT_EQ(p.background_fill_styles[2], DrawingFill(UnsupportedFill{"gradFill"}));
  ASSERT_EQ(p.background_fill_gradients.size(), 3u);
  EXPECT_FALSE(p.background_fill_gradients[2]);  // no stops
  ASSERT_EQ(p.background_fill_pictures.size(), 3u);
  EXPECT_FALSE(p.background_fill_pictures[0]);
  ASSERT_TRUE(p.background_fill_pictures[1]);
  EXPECT_EQ(p.background_fill_pictures[1]->embed, std::optional<std::string>("rId1"));
  EXPECT_TRUE(p.background_fill_pictures[1]->duotone);
  EXPECT_FALSE(p.background_fill_pictures[2]);
}

// Here an empty typeface has two meanings: for ea it reads as no font, while a script entry keeps
// it, as Jpan does. A script entry is dropped only when the script or typeface attribute is
// missing, as for Thai and "Z".
TEST(ScriptFonts, EastAsianComplexAndScripts) {
  Snippet s(
      "<a:majorFont><a:latin typeface=\"L\"/><a:ea typeface=\"\"/><a:cs typeface=\"Arial\"/>"
      "<a:font script=\"Jpan\" typeface=\"\"/><a:font script=\"Thai\"/><a:font typeface=\"Z\"/>"
      "<a:font script=\"Hans\" typeface=\"DengXian\"/></a:majorFont>");
  model::ScriptFonts f = read_script_fonts(s.node());
  EXPECT_FALSE(f.eastAsian);
  EXPECT_EQ(f.complex, std::optional<std::string>("Arial"));
  EXPECT_EQ(f.scripts, (std::vector<model::ScriptFont>{{"Jpan", ""}, {"Hans", "DengXian"}}));
  // A null node gives empty fonts, so a caller need not check that the element exists.
  EXPECT_EQ(read_script_fonts(opc::XmlNode()), model::ScriptFonts{});
}

// The alpha modifiers are skipped and lumMod still acts, giving the same 2F5597 as lumMod alone.
// With nothing left to apply the colour comes back unchanged. A malformed colour gives no value,
// which a caller has to handle.
TEST(ApplySupportedModifiers, DropsWhatTheArithmeticRefuses) {
  EXPECT_EQ(apply_supported_modifiers("#4472C4", {{"alpha", 50000}, {"lumMod", 75000}, {"alphaMod", 3}}),
            std::optional<std::string>("#2F5597"));
  EXPECT_EQ(apply_supported_modifiers("#4472C4", {{"alphaOff", 0}}), std::optional<std::string>("#4472C4"));
  EXPECT_FALSE(apply_supported_modifiers("#44", {{"lumMod", 75000}}));
}

}  // namespace
}  // namespace slides::drawingml
