/*
 * Holds the constant tables of font schemes, colour schemes and theme designs, and the lookups
 * over them. The tables are built at compile time: scheme() names the twelve colours, look()
 * derives a full design from a few choices, and three_variants() derives further looks from a
 * finished one through recolored() and flipped(). Each design constant must therefore stand before
 * its variants, and both before the table that lists them. At run time the public functions only
 * search these tables by id, number or slot name, and theme_colors_from_scheme() copies a scheme
 * into a theme's own strings.
 */
#include "catalogue/theme_catalogue.h"

#include <cstddef>
#include <string>

#include "base/fatal.h"
#include "base/format.h"

namespace slides::catalogue {

namespace {

using sv = std::string_view;

// A slot that a catalogue row should hold and does not. Reached only through a
// fault in the constant data; at compile time it makes the build fail.
[[noreturn]] void broken_slot(sv slot) { fatal(fill("гнездо {} каталога", slot)); }

// The order of the entries is part of the contract: shuffled_accents and with_links reach them by
// position, with accent1 at 4, accent6 at 9, hlink at 10 and folHlink at 11. The twelve parameters
// share one type, so two swapped arguments still compile and only show up as wrong colours.
constexpr SchemeColors scheme(sv dk1, sv lt1, sv dk2, sv lt2, sv accent1, sv accent2, sv accent3,
                              sv accent4, sv accent5, sv accent6, sv hlink, sv followed) {
  return {{{"dk1", dk1},
           {"lt1", lt1},
           {"dk2", dk2},
           {"lt2", lt2},
           {"accent1", accent1},
           {"accent2", accent2},
           {"accent3", accent3},
           {"accent4", accent4},
           {"accent5", accent5},
           {"accent6", accent6},
           {"hlink", hlink},
           {"folHlink", followed}}};
}

// ---------------------------------------------------------------------------
// Font schemes.

constexpr std::array<FontScheme, 26> kFontSchemes = {{
    {"office", "Office", "Aptos Display", "Aptos"},
    {"office-2013-2022", "Office 2013 - 2022", "Calibri Light", "Calibri"},
    {"office-2007-2010", "Office 2007 - 2010", "Cambria", "Calibri"},
    {"calibri", "Calibri", "Calibri", "Calibri"},
    {"arial", "Arial", "Arial", "Arial"},
    {"corbel", "Corbel", "Corbel", "Corbel"},
    {"candara", "Candara", "Candara", "Candara"},
    {"cambria", "Cambria", "Cambria", "Cambria"},
    {"garamond", "Garamond", "Garamond", "Garamond"},
    {"georgia", "Georgia", "Georgia", "Georgia"},
    {"calibri-cambria", "Calibri-Cambria", "Calibri", "Cambria"},
    {"consolas-verdana", "Consolas-Verdana", "Consolas", "Verdana"},
    {"arial-timesnewroman", "Arial-TimesNewRoman", "Arial", "Times New Roman"},
    {"arialblack-arial", "ArialBlack-Arial", "Arial Black", "Arial"},
    {"calibrilight-constantia", "CalibriLight-Constantia", "Calibri Light", "Constantia"},
    {"centurygothic", "CenturyGothic", "Century Gothic", "Century Gothic"},
    {"centurygothic-palatinolinotype", "CenturyGothic-PalatinoLinotype",
     "Century Gothic", "Palatino Linotype"},
    {"centuryschoolbook", "CenturySchoolbook", "Century Schoolbook", "Century Schoolbook"},
    {"constantia-franklingothicbook", "Constantia-FranklinGothicBook",
     "Constantia", "Franklin Gothic Book"},
    {"franklingothic", "FranklinGothic", "Franklin Gothic Medium", "Franklin Gothic Book"},
    {"garamond-trebuchetms", "Garamond-trebuchetMs", "Garamond", "Trebuchet MS"},
    {"gillsansmt", "GillSansMt", "Gill Sans MT", "Gill Sans MT"},
    {"timesnewroman-arial", "TimesNewRoman-Arial", "Times New Roman", "Arial"},
    {"trebuchetms", "TrebuchetMs", "Trebuchet MS", "Trebuchet MS"},
    {"twcenmt", "TwCenMT", "Tw Cen MT", "Tw Cen MT"},
    {"twcenmt-rockwell", "TwCenMT-Rockwell", "Tw Cen MT", "Rockwell"},
}};

// ---------------------------------------------------------------------------
// Colour schemes.

constexpr std::array<ColorScheme, 24> kColorSchemes = {{
    {"office", "Office",
     scheme("#000000", "#FFFFFF", "#0E2841", "#E8E8E8", "#156082", "#E97132",
            "#196B24", "#0F9ED5", "#A02B93", "#4EA72E", "#467886", "#96607D")},
    {"office-2013-2022", "Office 2013 - 2022",
     scheme("#000000", "#FFFFFF", "#44546A", "#E7E6E6", "#4472C4", "#ED7D31",
            "#A5A5A5", "#FFC000", "#5B9BD5", "#70AD47", "#0563C1", "#954F72")},
    {"office-2007-2010", "Office 2007 - 2010",
     scheme("#000000", "#FFFFFF", "#1F497D", "#EEECE1", "#4F81BD", "#C0504D",
            "#9BBB59", "#8064A2", "#4BACC6", "#F79646", "#0000FF", "#800080")},
    {"grayscale", "Grayscale",
     scheme("#000000", "#FFFFFF", "#000000", "#F8F8F8", "#DDDDDD", "#B2B2B2",
            "#969696", "#808080", "#5F5F5F", "#4D4D4D", "#5F5F5F", "#919191")},
    {"blue-warm", "Blue Warm",
     scheme("#000000", "#FFFFFF", "#242852", "#ACCBF9", "#4A66AC", "#629DD1",
            "#297FD5", "#7F8FA9", "#5AA2AE", "#9D90A0", "#9454C3", "#3EBBF0")},
    {"blue", "Blue",
     scheme("#000000", "#FFFFFF", "#17406D", "#DBEFF9", "#0F6FC6", "#009DD9",
            "#0BD0D9", "#10CF9B", "#7CCA62", "#A5C249", "#F49100", "#85DFD0")},
    {"blue-ii", "Blue II",
     scheme("#000000", "#FFFFFF", "#335B74", "#DFE3E5", "#1CADE4", "#2683C6",
            "#27CED7", "#42BA97", "#3E8853", "#62A39F", "#6EAC1C", "#B26B02")},
    {"blue-green", "Blue Green",
     scheme("#000000", "#FFFFFF", "#373545", "#CEDBE6", "#3494BA", "#58B6C0",
            "#75BDA7", "#7A8C8E", "#84ACB6", "#2683C6", "#6B9F25", "#9F6715")},
    {"green", "Green",
     scheme("#000000", "#FFFFFF", "#455F51", "#E3DED1", "#549E39", "#8AB833",
            "#C0CF3A", "#029676", "#4AB5C4", "#0989B1", "#6B9F25", "#BA6906")},
    {"green-yellow", "Green Yellow",
     scheme("#000000", "#FFFFFF", "#455F51", "#E2DFCC", "#99CB38", "#63A537",
            "#37A76F", "#44C1A3", "#4EB3CF", "#51C3F9", "#EE7B08", "#977B2D")},
    {"yellow", "Yellow",
     scheme("#000000", "#FFFFFF", "#39302A", "#E5DEDB", "#FFCA08", "#F8931D",
            "#CE8D3E", "#EC7016", "#E64823", "#9C6A6A", "#2998E3", "#7F723D")},
    {"yellow-orange", "Yellow Orange",
     scheme("#000000", "#FFFFFF", "#4E3B30", "#FBEEC9", "#F0A22E", "#A5644E",
            "#B58B80", "#C3986D", "#A19574", "#C17529", "#AD1F1F", "#FFC42F")},
    {"orange", "Orange",
     scheme("#000000", "#FFFFFF", "#637052", "#CCDDEA", "#E48312", "#BD582C",
            "#865640", "#9B8357", "#C2BC80", "#94A088", "#2998E3", "#8C8C8C")},
    {"orange-red", "Orange Red",
     scheme("#000000", "#FFFFFF", "#696464", "#E9E5DC", "#D34817", "#9B2D1F",
            "#A28E6A", "#956251", "#918485", "#855D5D", "#CC9900", "#96A9A9")},
    {"red-orange", "Red Orange",
     scheme("#000000", "#FFFFFF", "#505046", "#EEECE1", "#E84C22", "#FFBD47",
            "#B64926", "#FF8427", "#CC9900", "#B22600", "#CC9900", "#666699")},
    {"red", "Red",
     scheme("#000000", "#FFFFFF", "#323232", "#E5C243", "#A5300F", "#D55816",
            "#E19825", "#B19C7D", "#7F5F52", "#B27D49", "#6B9F25", "#B26B02")},
    {"red-violet", "Red Violet",
     scheme("#000000", "#FFFFFF", "#454551", "#D8D9DC", "#E32D91", "#C830CC",
            "#4EA6DC", "#4775E7", "#8971E1", "#D54773", "#6B9F25", "#8C8C8C")},
    {"violet", "Violet",
     scheme("#000000", "#FFFFFF", "#373545", "#DCD8DC", "#AD84C6", "#8784C7",
            "#5D739A", "#6997AF", "#84ACB6", "#6F8183", "#69A020", "#8C8C8C")},
    {"violet-ii", "Violet II",
     scheme("#000000", "#FFFFFF", "#632E62", "#EAE5EB", "#92278F", "#9B57D3",
            "#755DD9", "#665EB8", "#45A5ED", "#5982DB", "#0066FF", "#666699")},
    {"median", "Median",
     scheme("#000000", "#FFFFFF", "#775F55", "#EBDDC3", "#94B6D2", "#DD8047",
            "#A5AB81", "#D8B25C", "#7BA79D", "#968C8C", "#F7B615", "#704404")},
    {"paper", "Paper",
     scheme("#000000", "#FFFFFF", "#444D26", "#FEFAC9", "#A5B592", "#F3A447",
            "#E7BC29", "#D092A7", "#9C85C0", "#809EC2", "#8E58B6", "#7F6F6F")},
    {"marquee", "Marquee",
     scheme("#000000", "#FFFFFF", "#5E5E5E", "#DDDDDD", "#418AB3", "#A6B727",
            "#F69200", "#838383", "#FEC306", "#DF5327", "#F59E00", "#B2B2B2")},
    {"slipstream", "Slipstream",
     scheme("#000000", "#FFFFFF", "#212745", "#B4DCFA", "#4E67C8", "#5ECCF3",
            "#A7EA52", "#5DCEAF", "#FF8021", "#F14124", "#56C7AA", "#59A8D1")},
    {"aspect", "Aspect",
     scheme("#000000", "#FFFFFF", "#323232", "#E3DED1", "#F07F09", "#9F2936",
            "#1B587C", "#4E8542", "#604878", "#C19859", "#6B9F25", "#B26B02")},
}};

// ---------------------------------------------------------------------------
// Theme designs.
//
// A look is built from its colours, fonts, background slot and text-colour
// table; the title and body colours on the master background and the colour
// map follow from those, so that the fields of a row never disagree.

using TextTable = std::array<TextColors, 4>;

// Dark text on the light backgrounds, light text on the dark ones.
constexpr TextTable kPlainText = {{{"dk1", "dk1"}, {"dk1", "dk1"}, {"lt1", "lt1"}, {"lt1", "lt1"}}};
// Titles in the second dark colour on the light backgrounds.
constexpr TextTable kDarkTitles = {
    {{"dk2", "dk1"}, {"dk2", "dk1"}, {"lt1", "lt1"}, {"lt1", "lt1"}}};
// Titles in the first accent on the light backgrounds.
constexpr TextTable kAccentTitles = {
    {{"accent1", "dk1"}, {"accent1", "dk1"}, {"lt1", "lt1"}, {"lt1", "lt1"}}};
// Softer body text on the dark backgrounds.
constexpr TextTable kSoftDarkText = {
    {{"dk1", "dk1"}, {"dk2", "dk1"}, {"lt1", "lt2"}, {"lt1", "lt2"}}};
// White titles on every background but the first light one.
constexpr TextTable kFrameText = {
    {{"dk1", "dk1"}, {"#FFFFFF", "dk1"}, {"#FFFFFF", "lt1"}, {"#FFFFFF", "lt1"}}};

// Gives the row of a TextTable that belongs to a background slot. The tables carry no slot names,
// so their rows must stay in the order of kTextBackgrounds. A slot not listed there ends in
// broken_slot, which stops the build for a constant design.
constexpr std::size_t text_background_index(sv slot) {
  for (std::size_t i = 0; i < kTextBackgrounds.size(); ++i) {
    if (kTextBackgrounds[i] == slot) return i;
  }
  broken_slot(slot);
}

// Turns an entry of a text table into a colour. With kAxis, "dk2" gives "#1F2937", while a literal
// such as the "#FFFFFF" of kFrameText passes through and stays the same under every scheme.
constexpr sv resolve_text_color(const SchemeColors& colors, sv text) {
  // The empty check comes first because front() may not be called on an empty view; an empty text
  // then matches no slot and ends in broken_slot.
  if (!text.empty() && text.front() == '#') return text;
  for (const SlotColor& pair : colors) {
    if (pair.slot == text) return pair.color;
  }
  broken_slot(text);
}

// Decides both the colour map in look() and the direction in flipped(). Any slot other than these
// two counts as light.
constexpr bool is_dark_slot(sv slot) { return slot == "dk1" || slot == "dk2"; }

struct Fonts {
  sv major;
  sv minor;
};

// Derives the fields that depend on one another. For kArchway, background "lt2" picks a light row
// of kPlainText, that row names dk1 for title and body, and dk1 resolves to "#000000"; as lt2 is
// not a dark slot, the usual colour map is taken. The format scheme, background style and title
// slide are stored as given and are not checked against the rest.
constexpr DesignVariant look(std::uint8_t format_scheme, const SchemeColors& colors, Fonts fonts,
                             sv background, const TextTable& text,
                             std::optional<std::uint8_t> background_style,
                             std::optional<TitleSlideLook> title_slide = std::nullopt) {
  const TextColors& on = text[text_background_index(background)];
  // The values are matched to members by position, so their order must follow the declaration of
  // DesignVariant. The whole text table is stored too, since recolored() needs it to work out the
  // text colours again.
  return DesignVariant{format_scheme,
                       title_slide,
                       colors,
                       fonts.major,
                       fonts.minor,
                       background,
                       resolve_text_color(colors, on.title),
                       resolve_text_color(colors, on.body),
                       text,
                       is_dark_slot(background) ? kDarkColorMap : kUsualColorMap,
                       background_style};
}

// The same design with other colours, on another background.
constexpr DesignVariant recolored(const DesignVariant& base, const SchemeColors& colors,
                                  sv background, std::optional<std::uint8_t> background_style) {
  // Goes through look() again instead of patching a copy, so that text colours and colour map fit
  // the new scheme and background. The base must have a format scheme, as every design built by
  // look() does; fonts, text table and title slide are carried over unchanged.
  return look(*base.format_scheme, colors, {base.major_font, base.minor_font}, background,
              base.text_colors, background_style, base.title_slide);
}

// Replaces the two fonts and nothing else. As recolored() and flipped() take the fonts of their
// base, this has to wrap their result when a variant needs its own.
constexpr DesignVariant with_fonts(DesignVariant look, Fonts fonts) {
  look.major_font = fonts.major;
  look.minor_font = fonts.minor;
  return look;
}

// The accents in the order 3, 6, 1, 4, 5, 2.
constexpr SchemeColors shuffled_accents(SchemeColors colors) {
  // The copy is needed because the first assignment already overwrites accent1, which accent3
  // reads later. The effect is two swaps, 1 with 3 and 2 with 6, so a second call would restore
  // the original order.
  const SchemeColors from = colors;
  colors[4].color = from[6].color;
  colors[5].color = from[9].color;
  colors[6].color = from[4].color;
  colors[9].color = from[5].color;
  return colors;
}

// Replaces the two link colours by position and leaves the other ten alone. The scheme is taken by
// value, so the caller's constant keeps its own links.
constexpr SchemeColors with_links(SchemeColors colors, sv hlink, sv followed) {
  colors[10].color = hlink;
  colors[11].color = followed;
  return colors;
}

// The look on the opposite side: a light design goes onto dk1, a dark one
// onto lt1; the background style, when the design has one, follows the slot.
constexpr DesignVariant flipped(const DesignVariant& base, const SchemeColors& colors) {
  // Only dark or light matters, not which of the two slots: a design on dk2 lands on lt1, never on
  // lt2.
  const bool dark = is_dark_slot(base.background_slot);
  std::optional<std::uint8_t> style;
  // The base's own style number is not kept. kDroplet with style 5 on lt1 becomes style 4 on dk1,
  // and kBerlin with 11 on dk2 becomes 1 on lt1. A base without a style stays without one.
  if (base.background_style) style = dark ? 1 : 4;
  return recolored(base, colors, dark ? "lt1" : "dk1", style);
}

// The three usual variants: (2) the design with other colours, (3) the
// design on the opposite side, (4) the other colours on the opposite side.
constexpr std::array<DesignVariant, 3> three_variants(const DesignVariant& base,
                                                      const SchemeColors& second,
                                                      sv flipped_hlink, sv flipped_followed) {
  // The position fixes the number a caller asks for: element 0 is variant 2, element 1 is variant
  // 3 and element 2 is variant 4. Variant 2 keeps the links of the second scheme; the given link
  // pair goes only to the two flipped looks, whose background differs.
  return {recolored(base, second, base.background_slot, base.background_style),
          flipped(base, with_links(base.colors, flipped_hlink, flipped_followed)),
          flipped(base, with_links(second, flipped_hlink, flipped_followed))};
}

// Short form for designs without a second scheme: variants 2 and 4 use the design's own colours
// with shuffled accents, and all three keep the design's link colours.
constexpr std::array<DesignVariant, 3> three_variants(const DesignVariant& base) {
  return three_variants(base, shuffled_accents(base.colors), base.colors[10].color,
                        base.colors[11].color);
}

// Title slide looks do not pass through look(), so their text colours are written out. "#F0EDE6"
// repeats the lt1 of kDune and has to be changed along with it.
constexpr TitleSlideLook kDuneTitleSlide = {"dk1", "#F0EDE6", "#F0EDE6", kDarkColorMap, 4};
// "#2A1A00" repeats the dk2 of kBadge. The background is named by slot and so follows the scheme:
// in the variants with shuffled accents, accent1 is "#46B2B5" instead of "#F8B323", while the text
// colour stays.
constexpr TitleSlideLook kBadgeTitleSlide = {"accent1", "#2A1A00", "#2A1A00", std::nullopt,
                                             std::nullopt};

constexpr std::optional<std::uint8_t> kNoStyle = std::nullopt;

// Background lt2 gives the page "#EEEAE3" rather than white. Without variants, this look is the
// only one of the design.
constexpr DesignVariant kArchway =
    look(0,
         scheme("#000000", "#FFFFFF", "#323232", "#EEEAE3", "#A5644E", "#C3986D",
                "#6B8F71", "#A19574", "#C17529", "#4E6E8E", "#8E58B6", "#7F6F6F"),
         {"Gill Sans Nova Light", "Gill Sans Nova"}, "lt2", kPlainText, 2);

// On lt1 with style 1, so its flipped variants land on dk1 with style 4.
constexpr DesignVariant kAtlas =
    look(1,
         scheme("#000000", "#FFFFFF", "#3F3F3F", "#F2F2F2", "#F81B02", "#FC7715",
                "#AFBF41", "#50C49F", "#3B95C4", "#B560D4", "#0D84CA", "#9A6BB6"),
         {"Rockwell", "Rockwell"}, "lt1", kPlainText, 1);
// The second scheme uses the same six accents in the order 5, 4, 1, 2, 3, 6, next to its own dk2
// and lt2. The link pair is lighter than the design's, as variants 3 and 4 lie on black.
constexpr auto kAtlasVariants = three_variants(
    kAtlas,
    scheme("#000000", "#FFFFFF", "#2E3B4E", "#E4E9EF", "#3B95C4", "#50C49F",
           "#F81B02", "#FC7715", "#AFBF41", "#B560D4", "#0D84CA", "#9A6BB6"),
    "#5EB3E4", "#C49BDB");

// kDarkTitles gives the title the dk2 colour "#1F2937", while body text stays on dk1.
constexpr DesignVariant kAxis =
    look(0,
         scheme("#000000", "#FFFFFF", "#1F2937", "#E8ECEF", "#2E6FB0", "#E0893E",
                "#5A9E6F", "#C94F4F", "#8064A2", "#3AA6A6", "#1F77B4", "#7F5F9F"),
         {"Franklin Gothic Medium", "Franklin Gothic Book"}, "lt1", kDarkTitles, kNoStyle);

// The title slide has its own background. recolored() hands kBadgeTitleSlide on, so the variants
// carry it as well, including those on dk1.
constexpr DesignVariant kBadge =
    look(2,
         scheme("#000000", "#FFFFFF", "#2A1A00", "#F5F0E6", "#F8B323", "#656A59",
                "#46B2B5", "#8CAA7E", "#D36F68", "#826276", "#6E9E40", "#9C6A6A"),
         {"Impact", "Gill Sans MT"}, "lt1", kPlainText, kNoStyle, kBadgeTitleSlide);
// Shuffling makes "#46B2B5" accent1 and "#F8B323" accent3. As the design has no background style,
// the flipped looks have none either.
constexpr auto kBadgeVariants = three_variants(kBadge);

// A design on dk2: it takes the dark colour map and a light text row, so title and body are both
// "#FFFFFF".
constexpr DesignVariant kBerlin =
    look(3,
         scheme("#000000", "#FFFFFF", "#3B1F16", "#EBE4DF", "#F09415", "#C1B56B",
                "#4BAF73", "#5AA6C0", "#D17DF9", "#FA7E5C", "#FFAE3E", "#FCC77E"),
         {"Trebuchet MS", "Trebuchet MS"}, "dk2", kPlainText, 11);
// Here flipping goes from dark to light: variants 3 and 4 lie on white lt1 with style 1, and the
// link pair is darker than the design's own. Variant 2 stays on dk2, so its background changes
// from "#3B1F16" to "#1D2837".
constexpr auto kBerlinVariants = three_variants(
    kBerlin,
    scheme("#000000", "#FFFFFF", "#1D2837", "#DDE3EA", "#5AA6C0", "#4BAF73",
           "#F09415", "#C1B56B", "#D17DF9", "#FA7E5C", "#FFAE3E", "#FCC77E"),
    "#C45A00", "#8F6A3A");

// The link colour repeats accent1 as a separate literal; a new accent1 does not change it.
constexpr DesignVariant kBjorn =
    look(0,
         scheme("#000000", "#FFFFFF", "#1F2A44", "#EAE6DF", "#2F6D8C", "#D4A03B",
                "#B04F3C", "#5D8A5A", "#7A5C8C", "#4D9FA8", "#2F6D8C", "#8A6D8C"),
         {"Avenir Next LT Pro Light", "Avenir Next LT Pro"}, "lt1", kPlainText, 1);

// kSoftDarkText splits title and body on a dark slot: the title is lt1 "#FFFFFF", the body lt2
// "#E1E5F2". On the light background of the flipped variants the body falls back to dk1.
constexpr DesignVariant kCelestial =
    look(4,
         scheme("#000000", "#FFFFFF", "#14213D", "#E1E5F2", "#AC3EC1", "#477BD1",
                "#46B298", "#90BA4C", "#DD9D31", "#E25247", "#68A9FF", "#9AC0FF"),
         {"Calisto MT", "Calibri"}, "dk2", kSoftDarkText, 11);
constexpr auto kCelestialVariants = three_variants(kCelestial);

// Both text colours come from lt1 here, although the scheme has a tinted lt2; that tint would
// reach the body only through kSoftDarkText.
constexpr DesignVariant kCircuit =
    look(5,
         scheme("#000000", "#FFFFFF", "#0C2C40", "#E0E8F0", "#03D4A8", "#1E9BD7",
                "#7F6EE0", "#E8A202", "#E1565F", "#8CB64C", "#5FC2F8", "#A59FD1"),
         {"Tw Cen MT", "Tw Cen MT"}, "dk2", kPlainText, 11);
// The accents are the design's own in the order 5, 4, 1, 2, 3, 6. The darker link pair is meant
// for variants 3 and 4 on white; variant 2 stays on dk2 with the links of this scheme.
constexpr auto kCircuitVariants = three_variants(
    kCircuit,
    scheme("#000000", "#FFFFFF", "#2B1F3D", "#E8E3F0", "#E1565F", "#E8A202",
           "#03D4A8", "#1E9BD7", "#7F6EE0", "#8CB64C", "#5FC2F8", "#A59FD1"),
    "#0B79B0", "#6C5FB5");

// kNoStyle is passed on by every derivation, so none of the looks of this design has a background
// style.
constexpr DesignVariant kCrop =
    look(6,
         scheme("#000000", "#FFFFFF", "#2F3843", "#E6E9EC", "#8C8D86", "#E6C069",
                "#897B61", "#8DAB8E", "#77A2BB", "#E28394", "#6B9F25", "#8C8C8C"),
         {"Franklin Gothic Book", "Franklin Gothic Book"}, "lt1", kPlainText, kNoStyle);
constexpr auto kCropVariants = three_variants(kCrop);

// Lies on dk1, the black of the scheme, and not on the bluish dk2 "#1B1E2B", which is there only
// as a colour to choose.
constexpr DesignVariant kDarkGradient =
    look(0,
         scheme("#000000", "#FFFFFF", "#1B1E2B", "#D9DCE4", "#4F7CFF", "#9B59F5",
                "#2BC4B8", "#F5A623", "#E94F64", "#6CC24A", "#6FA8FF", "#B98AF7"),
         {"Segoe UI Semibold", "Segoe UI"}, "dk1", kPlainText, kNoStyle);

// kAccentTitles ties the title to accent1, here "#4D1434", so a change of that accent also
// recolours titles on light backgrounds.
constexpr DesignVariant kDividend =
    look(7,
         scheme("#000000", "#FFFFFF", "#2D2D2D", "#E7E6E6", "#4D1434", "#903163",
                "#B2324B", "#969FA7", "#66B1CE", "#40619D", "#4D7AB7", "#8E8E8E"),
         {"Gill Sans MT", "Gill Sans MT"}, "lt1", kAccentTitles, 1);
// The new accent1 "#40619D" becomes the title colour of variant 2. Variants 3 and 4 lie on dk1,
// where the table gives lt1, so their titles are white whatever the accents are.
constexpr auto kDividendVariants = three_variants(
    kDividend,
    scheme("#000000", "#FFFFFF", "#22344A", "#E3E8EE", "#40619D", "#66B1CE",
           "#4D1434", "#903163", "#B2324B", "#969FA7", "#4D7AB7", "#8E8E8E"),
    "#7FA6D9", "#B0B0B0");

// Style 5 holds for this look and variant 2 only; the two flipped looks get style 4.
constexpr DesignVariant kDroplet =
    look(8,
         scheme("#000000", "#FFFFFF", "#29465E", "#DCEEF7", "#2FA3EE", "#4BCAAD",
                "#86C157", "#D99C3F", "#CE6633", "#A35DD1", "#0066FF", "#8C8C8C"),
         {"Tw Cen MT", "Tw Cen MT"}, "lt1", kDarkTitles, 5);
constexpr auto kDropletVariants = three_variants(kDroplet);

// Neither dk1 nor lt1 is pure black or white here, so text and background are both tinted:
// "#2B2620" on "#F0EDE6". The separate title slide turns this round and lies on dk1.
constexpr DesignVariant kDune =
    look(0,
         scheme("#2B2620", "#F0EDE6", "#4A3F35", "#E3DCCF", "#C8956B", "#8C6A4F",
                "#A8B19A", "#6C8A8F", "#B6784F", "#7D6B91", "#8C6A4F", "#A68A78"),
         {"Avenir Next LT Pro", "Avenir Next LT Pro"}, "lt1", kPlainText, 1, kDuneTitleSlide);

// The links repeat accent1 and accent5 as literals, so those accents and the links have to be
// changed together to stay equal.
constexpr DesignVariant kEditorial =
    look(9,
         scheme("#000000", "#FFFFFF", "#262626", "#F3EFEA", "#C0392B", "#2C3E50",
                "#D4A017", "#16A085", "#8E44AD", "#7F8C8D", "#C0392B", "#8E44AD"),
         {"Georgia", "Georgia"}, "lt2", kPlainText, 2);

// The title takes dk2 "#2C3C43" on lt1. On the dk1 of the flipped variants the same table gives
// white.
constexpr DesignVariant kFacet =
    look(10,
         scheme("#000000", "#FFFFFF", "#2C3C43", "#EBEBEB", "#90C226", "#54A021",
                "#E6B91E", "#E76618", "#C42F1A", "#918655", "#99CA3C", "#B9D181"),
         {"Trebuchet MS", "Trebuchet MS"}, "lt1", kDarkTitles, 1);
// Only the first three accents are new; accents 4 to 6 are those of the design. In the flipped
// variants the links go from "#99CA3C" to the lighter "#C3E06F".
constexpr auto kFacetVariants = three_variants(
    kFacet,
    scheme("#000000", "#FFFFFF", "#213F5A", "#E5ECF1", "#2089D3", "#1F5F9E",
           "#5EC7D8", "#E76618", "#C42F1A", "#918655", "#3FA2E0", "#8DB3D4"),
    "#C3E06F", "#D9E6B3");

// Dark from the start: dk1 with style 4, the same pair that flipped() gives a light design with a
// style.
constexpr DesignVariant kFilmBurn =
    look(0,
         scheme("#000000", "#FFFFFF", "#2B1D16", "#E8DCCB", "#E0782A", "#C2452D",
                "#F2B441", "#8E5B3E", "#B38B6D", "#6E7F80", "#F2B441", "#C8A27A"),
         {"Franklin Gothic Demi", "Franklin Gothic Book"}, "dk1", kPlainText, 4);

// kFrameText holds a literal "#FFFFFF", which no scheme can change. Replacing lt1 would therefore
// alter body text on dark backgrounds but not the titles there.
constexpr DesignVariant kFrame =
    look(11,
         scheme("#000000", "#FFFFFF", "#3A3A3A", "#E4E2DB", "#40A7C2", "#E6B729",
                "#8CB14E", "#D67C2A", "#A25E84", "#6B7C8C", "#0096D6", "#85499B"),
         {"Corbel", "Corbel"}, "lt1", kFrameText, 1);
constexpr auto kFrameVariants = three_variants(kFrame);

// The colours equal the "red-violet" row of kColorSchemes but are a copy of their own: a change in
// one place does not reach the other. The look lies on lt2 with style 10.
constexpr DesignVariant kGallery =
    look(12,
         scheme("#000000", "#FFFFFF", "#454551", "#D8D9DC", "#E32D91", "#C830CC",
                "#4EA6DC", "#4775E7", "#8971E1", "#D54773", "#6B9F25", "#8C8C8C"),
         {"Gill Sans MT", "Gill Sans MT"}, "lt2", kPlainText, 10);
// Variant 2 stays on lt2, which is now "#DDE2DA", and keeps style 10. Flipping goes to dk1 with
// style 4, where the links are lighter than those of the scheme.
constexpr auto kGalleryVariants = three_variants(
    kGallery,
    scheme("#000000", "#FFFFFF", "#3C4A3E", "#DDE2DA", "#549E39", "#8AB833",
           "#C0CF3A", "#029676", "#4AB5C4", "#0989B1", "#6B9F25", "#8C8C8C"),
    "#9BCB5A", "#B7B7B7");

// The link colours repeat accent3 and accent6 as separate literals.
constexpr DesignVariant kHelena =
    look(0,
         scheme("#000000", "#FFFFFF", "#3B2E3F", "#EDE7EE", "#8E5572", "#C2A878",
                "#5E7A8B", "#A36B4F", "#6F8F6A", "#9C7BA8", "#5E7A8B", "#9C7BA8"),
         {"Palatino Linotype", "Palatino Linotype"}, "lt1", kDarkTitles, 1);

// The base of seven variants, built by hand below because three_variants gives only three. Its
// colours match the "blue-ii" row of kColorSchemes without being linked to it.
constexpr DesignVariant kIntegral =
    look(13,
         scheme("#000000", "#FFFFFF", "#335B74", "#DFE3E5", "#1CADE4", "#2683C6",
                "#27CED7", "#42BA97", "#3E8853", "#62A39F", "#6EAC1C", "#B26B02"),
         {"Tw Cen MT Condensed", "Tw Cen MT"}, "lt1", kDarkTitles, 1);
// Same values as the "green" row of kColorSchemes. Used twice, for variant 3 on lt1 and variant 7
// on dk1, so a change here moves both.
constexpr SchemeColors kIntegralGreen =
    scheme("#000000", "#FFFFFF", "#455F51", "#E3DED1", "#549E39", "#8AB833",
           "#C0CF3A", "#029676", "#4AB5C4", "#0989B1", "#6B9F25", "#BA6906");
// Same values as the "orange" row of kColorSchemes. It serves variant 4 only and has no
// counterpart on dk1.
constexpr SchemeColors kIntegralOrange =
    scheme("#000000", "#FFFFFF", "#637052", "#CCDDEA", "#E48312", "#BD582C",
           "#865640", "#9B8357", "#C2BC80", "#94A088", "#2998E3", "#8C8C8C");
// Same values as the "violet-ii" row of kColorSchemes, used for variants 5 and 8.
constexpr SchemeColors kIntegralViolet =
    scheme("#000000", "#FFFFFF", "#632E62", "#EAE5EB", "#92278F", "#9B57D3",
           "#755DD9", "#665EB8", "#45A5ED", "#5982DB", "#0066FF", "#666699");
// The order is visible to callers, who ask for these as variants 2 to 8; a row put in between
// renumbers those after it. The first four lie on lt1 with style 1, the last three on dk1 with
// style 4 and with links replaced. The green pair, variants 3 and 7, names its fonts twice,
// because flipped() starts from kIntegral and brings back that design's fonts.
constexpr std::array<DesignVariant, 7> kIntegralVariants = {
    recolored(kIntegral, shuffled_accents(kIntegral.colors), "lt1", 1),
    with_fonts(recolored(kIntegral, kIntegralGreen, "lt1", 1), {"Gill Sans MT", "Gill Sans MT"}),
    with_fonts(recolored(kIntegral, kIntegralOrange, "lt1", 1), {"Corbel", "Corbel"}),
    recolored(kIntegral, kIntegralViolet, "lt1", 1),
    flipped(kIntegral, with_links(kIntegral.colors, "#8FD14F", "#D9A35B")),
    with_fonts(flipped(kIntegral, with_links(kIntegralGreen, "#8FD14F", "#D9A35B")),
               {"Gill Sans MT", "Gill Sans MT"}),
    flipped(kIntegral, with_links(kIntegralViolet, "#66A3FF", "#A3A3D1")),
};

// Shares format scheme 14 with kIon, but lies on lt1 where kIon lies on dk2. The two are separate
// designs, and neither is derived from the other.
constexpr DesignVariant kIonBoardroom =
    look(14,
         scheme("#000000", "#FFFFFF", "#373545", "#CEDBE6", "#3494BA", "#58B6C0",
                "#75BDA7", "#7A8C8E", "#84ACB6", "#2683C6", "#6B9F25", "#9F6715"),
         {"Century Gothic", "Century Gothic"}, "lt1", kPlainText, 1);
// Shuffling puts "#75BDA7" first and "#3494BA" third, and swaps "#58B6C0" with "#2683C6".
constexpr auto kIonBoardroomVariants = three_variants(kIonBoardroom);

// On dk2 "#1E5155" with style 11, so the flipped variants are the light ones here.
constexpr DesignVariant kIon =
    look(14,
         scheme("#000000", "#FFFFFF", "#1E5155", "#EBEBEB", "#B01513", "#EA6312",
                "#E6B729", "#6AAC90", "#5F9C9D", "#9E5E9B", "#58C1BA", "#9DFFCB"),
         {"Century Gothic", "Century Gothic"}, "dk2", kPlainText, 11);
// The accents are the design's own in the order 4, 5, 1, 2, 3, 6. Its pale links would stay in
// variant 2 on dk2, while variants 3 and 4 on white take the darker pair given last.
constexpr auto kIonVariants = three_variants(
    kIon,
    scheme("#000000", "#FFFFFF", "#3E1E55", "#ECE8F0", "#6AAC90", "#5F9C9D",
           "#B01513", "#EA6312", "#E6B729", "#9E5E9B", "#58C1BA", "#9DFFCB"),
    "#1F8A83", "#3E9F6B");

// Differs from the "blue-warm" row of kColorSchemes only in lt2, which is "#E7E6E6" here.
constexpr DesignVariant kLines =
    look(9,
         scheme("#000000", "#FFFFFF", "#242852", "#E7E6E6", "#4A66AC", "#629DD1",
                "#297FD5", "#7F8FA9", "#5AA2AE", "#9D90A0", "#9454C3", "#3EBBF0"),
         {"Segoe UI Light", "Segoe UI"}, "lt1", kPlainText, kNoStyle);

// On dk1 with soft text: the title is "#FFFFFF" and the body lt2 "#E3E8ED".
constexpr DesignVariant kMadison =
    look(15,
         scheme("#000000", "#FFFFFF", "#1C2A39", "#E3E8ED", "#D9A441", "#3E7CB1",
                "#8DA47E", "#C66A4E", "#7E6B9E", "#5FA6A0", "#E3B75B", "#9FB8D0"),
         {"Garamond", "Gill Sans MT"}, "dk1", kSoftDarkText, 12);
// Variant 2 keeps dk1 and style 12; variants 3 and 4 go to lt1 and take style 1.
constexpr auto kMadisonVariants = three_variants(kMadison);

// Style 9 is kept by variant 2 alone, as flipping to dk1 sets 4. The followed link repeats
// accent5.
constexpr DesignVariant kMainEvent =
    look(16,
         scheme("#000000", "#FFFFFF", "#1F1F1F", "#EAEAEA", "#B80E0F", "#A6987D",
                "#7F9A71", "#64969F", "#9B75B2", "#80737A", "#4C9EDB", "#9B75B2"),
         {"Impact", "Impact"}, "lt1", kPlainText, 9);
constexpr auto kMainEventVariants = three_variants(kMainEvent);

// The background is dk2 and the body text lt2, so both depend on the scheme: a variant that brings
// other values for them changes the page itself, not just its accents.
constexpr DesignVariant kMesh =
    look(17,
         scheme("#000000", "#FFFFFF", "#252B33", "#D9DDE1", "#6F6F74", "#A7B789",
                "#BEAE98", "#92A9B9", "#9C8265", "#8D6974", "#67AABF", "#B1B5AB"),
         {"Century Gothic", "Century Gothic"}, "dk2", kSoftDarkText, 11);
// Replaces accent1 and accent3 and keeps the other four. Through dk2 the background of variant 2
// changes from "#252B33" to "#1B3342", and through lt2 its body text becomes "#D4E2EA".
constexpr auto kMeshVariants = three_variants(
    kMesh,
    scheme("#000000", "#FFFFFF", "#1B3342", "#D4E2EA", "#4A90B8", "#A7B789",
           "#E39C4F", "#92A9B9", "#9C8265", "#8D6974", "#67AABF", "#B1B5AB"),
    "#2D6F87", "#6E7367");

// The title is dk2 "#1E3A5F", the body dk1 black. No variants are derived from it.
constexpr DesignVariant kModulo =
    look(0,
         scheme("#000000", "#FFFFFF", "#1E3A5F", "#E6EDF4", "#0F9ED5", "#F28C28",
                "#5BB65A", "#E34A5A", "#8E6BC2", "#2BB6A3", "#0F6FC6", "#8C6BB1"),
         {"Segoe UI", "Segoe UI"}, "lt1", kDarkTitles, 1);

// Repeats the colours and fonts of the "office-2013-2022" rows above as literals, so an edit there
// has to be repeated here if the design is to match.
constexpr DesignVariant kOffice2013 =
    look(0,
         scheme("#000000", "#FFFFFF", "#44546A", "#E7E6E6", "#4472C4", "#ED7D31",
                "#A5A5A5", "#FFC000", "#5B9BD5", "#70AD47", "#0563C1", "#954F72"),
         {"Calibri Light", "Calibri"}, "lt1", kPlainText, 1);
// The long form is needed only for the links. The accents are shuffled just as the short form
// would do, but variants 3 and 4 get "#5B9BD5" instead of "#0563C1" on black.
constexpr auto kOffice2013Variants = three_variants(
    kOffice2013, shuffled_accents(kOffice2013.colors), "#5B9BD5", "#B17DA1");

// Matches the "office" rows of the font and colour schemes by value only, as a separate copy.
constexpr DesignVariant kOfficeTheme =
    look(9,
         scheme("#000000", "#FFFFFF", "#0E2841", "#E8E8E8", "#156082", "#E97132",
                "#196B24", "#0F9ED5", "#A02B93", "#4EA72E", "#467886", "#96607D"),
         {"Aptos Display", "Aptos"}, "lt1", kPlainText, 1);
// Shuffled accents put "#196B24" first and "#156082" third. The two lighter links apply to the
// flipped variants; variant 2 keeps "#467886" and "#96607D".
constexpr auto kOfficeThemeVariants = three_variants(
    kOfficeTheme, shuffled_accents(kOfficeTheme.colors), "#538D9D", "#A5738E");

// Titles follow accent1 "#F28C28". The links repeat accent2 and accent4.
constexpr DesignVariant kOrangeExperience =
    look(9,
         scheme("#000000", "#FFFFFF", "#3D2B1F", "#FBEEDC", "#F28C28", "#E05A2B",
                "#F5B841", "#8C5A3C", "#2A9D8F", "#5C6F82", "#E05A2B", "#8C5A3C"),
         {"Arial", "Arial"}, "lt1", kAccentTitles, 1);

// Style 9 on lt1; the flipped variants change to style 4 on dk1, and all three variants keep the
// links "#A8BF4D" and "#B4CC6A".
constexpr DesignVariant kOrganic =
    look(18,
         scheme("#000000", "#FFFFFF", "#1F2E1E", "#E8E4D8", "#83992A", "#3C9770",
                "#44709D", "#A23C33", "#D97828", "#DEB340", "#A8BF4D", "#B4CC6A"),
         {"Garamond", "Garamond"}, "lt1", kPlainText, 9);
constexpr auto kOrganicVariants = three_variants(kOrganic);

// Has variants but no background style, so flipping changes slot, text colours and colour map and
// leaves the style empty.
constexpr DesignVariant kParcel =
    look(19,
         scheme("#000000", "#FFFFFF", "#2E2E38", "#F0EBE1", "#F6A21D", "#9BAFB5",
                "#C96731", "#9CA383", "#87795D", "#A0988C", "#0D7CAD", "#8C7B70"),
         {"Gill Sans MT", "Gill Sans MT"}, "lt1", kPlainText, kNoStyle);
constexpr auto kParcelVariants = three_variants(kParcel);

// Here style 3 goes with dk2, so a style number alone does not tell which slot a design lies on;
// the slot decides how it is flipped.
constexpr DesignVariant kQuotable =
    look(20,
         scheme("#000000", "#FFFFFF", "#2D3E50", "#EDEDED", "#00C6BB", "#6FEBA0",
                "#B6DF5E", "#EFB251", "#EF755F", "#ED515C", "#21B6E8", "#8ED4E2"),
         {"Century Gothic", "Century Gothic"}, "dk2", kPlainText, 3);
constexpr auto kQuotableVariants = three_variants(kQuotable);

// Accents and links equal those of the "violet-ii" row of kColorSchemes, while dk2 and lt2 differ.
constexpr DesignVariant kSavon =
    look(21,
         scheme("#000000", "#FFFFFF", "#3B3B3B", "#ECE9E3", "#92278F", "#9B57D3",
                "#755DD9", "#665EB8", "#45A5ED", "#5982DB", "#0066FF", "#666699"),
         {"Garamond", "Garamond"}, "lt1", kPlainText, kNoStyle);
constexpr auto kSavonVariants = three_variants(kSavon);

// Lies on lt2, so the page is "#F7F3E3". The links repeat accent4 and accent5.
constexpr DesignVariant kSchoolDays =
    look(9,
         scheme("#000000", "#FFFFFF", "#2F4F2F", "#F7F3E3", "#E94B3C", "#F2A93B",
                "#4CAF50", "#3B8ED0", "#9C6ADE", "#F06292", "#3B8ED0", "#9C6ADE"),
         {"Segoe Print", "Segoe UI"}, "lt2", kPlainText, 2);

// The link colour repeats accent2; the followed link has a value of its own.
constexpr DesignVariant kShoji =
    look(9,
         scheme("#000000", "#FFFFFF", "#3C3A36", "#EEE9DF", "#B5403A", "#3F6E6B",
                "#C59B4B", "#6B5B4E", "#8A9A5B", "#4B5C7A", "#3F6E6B", "#8A6F5A"),
         {"Constantia", "Corbel"}, "lt1", kPlainText, 1);

// Already on dk1 with style 4, so variant 2 stays there and the flipped variants go to lt1 with
// style 1. Body text is lt2 "#C9D3E0" on the dark looks and dk1 on the light ones.
constexpr DesignVariant kVaporTrail =
    look(22,
         scheme("#000000", "#FFFFFF", "#0E1A2B", "#C9D3E0", "#EB4888", "#10A8E0",
                "#F7A43C", "#6BD1C3", "#B06FD6", "#E9E94C", "#5FCCF0", "#C48FE0"),
         {"Century Gothic", "Century Gothic"}, "dk1", kSoftDarkText, 4);
constexpr auto kVaporTrailVariants = three_variants(kVaporTrail);

// A light design on lt2 "#FBEEC9". Flipping takes it to dk1, and flipping that result would give
// lt1, not lt2 again.
constexpr DesignVariant kWisp =
    look(23,
         scheme("#000000", "#FFFFFF", "#4E3B30", "#FBEEC9", "#A53010", "#DE7E18",
                "#9F8351", "#728653", "#92AA4C", "#6AAC91", "#FB4A18", "#FB8A18"),
         {"Century Gothic", "Century Gothic"}, "lt2", kPlainText, 10);
constexpr auto kWispVariants = three_variants(kWisp);

// Accents and links equal the "orange-red" row of kColorSchemes; dk2 and lt2 are its own.
constexpr DesignVariant kWoodType =
    look(24,
         scheme("#000000", "#FFFFFF", "#4A3A2C", "#EDE3D2", "#D34817", "#9B2D1F",
                "#A28E6A", "#956251", "#918485", "#855D5D", "#CC9900", "#96A9A9"),
         {"Rockwell Condensed", "Rockwell"}, "lt1", kPlainText, 1);
constexpr auto kWoodTypeVariants = three_variants(kWoodType);

// First of the ten further designs, which run down to kMidnight. They all use format scheme 9,
// have no background style and are listed without variants, so they differ only in colours, fonts,
// slot and text table.
constexpr DesignVariant kHarbor =
    look(9,
         scheme("#000000", "#FFFFFF", "#1B3A4B", "#E6EEF2", "#1F6F8B", "#99B898",
                "#E8A87C", "#FF847C", "#E84A5F", "#2A363B", "#1F6F8B", "#6C5B7B"),
         {"Segoe UI Semibold", "Segoe UI"}, "lt1", kDarkTitles, kNoStyle);

// The page is lt2 "#F4EFE6". The links repeat accent5 and accent2 as literals.
constexpr DesignVariant kLinen =
    look(9,
         scheme("#000000", "#FFFFFF", "#4B4237", "#F4EFE6", "#A68A64", "#7F6A93",
                "#6B8F71", "#C97B63", "#5B7DB1", "#B5A642", "#5B7DB1", "#7F6A93"),
         {"Garamond", "Garamond"}, "lt2", kPlainText, kNoStyle);

// On white lt1; the tinted lt2 "#EAF2E3" would become the page only if the slot passed to look()
// were lt2.
constexpr DesignVariant kMeadow =
    look(9,
         scheme("#000000", "#FFFFFF", "#2E4A2E", "#EAF2E3", "#6A994E", "#A7C957",
                "#386641", "#D4A373", "#BC4749", "#5E8C9A", "#386641", "#7A6C5D"),
         {"Candara", "Candara"}, "lt1", kPlainText, kNoStyle);

// The background is dk1, black, and not the grey dk2 "#2B2D31". Body text takes lt2 "#D6D8DB".
constexpr DesignVariant kGraphite =
    look(9,
         scheme("#000000", "#FFFFFF", "#2B2D31", "#D6D8DB", "#5DA9E9", "#F29E4C",
                "#8BC34A", "#E76F51", "#B39DDB", "#4DB6AC", "#7FBFFF", "#C3A6E8"),
         {"Segoe UI Light", "Segoe UI"}, "dk1", kSoftDarkText, kNoStyle);

// Titles take accent1 "#FF6F61", body text dk1.
constexpr DesignVariant kCoral =
    look(9,
         scheme("#000000", "#FFFFFF", "#3D2C2E", "#FCEEEA", "#FF6F61", "#F7B267",
                "#4EA699", "#6C5B7B", "#2D7DD2", "#C06C84", "#2D7DD2", "#6C5B7B"),
         {"Trebuchet MS", "Trebuchet MS"}, "lt1", kAccentTitles, kNoStyle);

// Titles take dk2 "#1E3A56", so they do not move when the accents change.
constexpr DesignVariant kGlacier =
    look(9,
         scheme("#000000", "#FFFFFF", "#1E3A56", "#E8F1F8", "#4A90C2", "#7EC8E3",
                "#2F6690", "#9DB4C0", "#5C7A89", "#3AAFA9", "#2F6690", "#7A6FA8"),
         {"Century Gothic", "Century Gothic"}, "lt1", kDarkTitles, kNoStyle);

// The links repeat accent2 and accent5, so "#D9480F" stands here twice.
constexpr DesignVariant kSaffron =
    look(9,
         scheme("#000000", "#FFFFFF", "#4A2C0A", "#FFF4DC", "#F4A300", "#D9480F",
                "#8A9A2B", "#2E7D7A", "#7B3F61", "#B5651D", "#D9480F", "#7B3F61"),
         {"Franklin Gothic Medium", "Franklin Gothic Book"}, "lt1", kPlainText, kNoStyle);

// "#8E3B86" is accent1, and with it the title colour, and also the followed link; only the title
// follows by itself when accent1 is changed.
constexpr DesignVariant kPlum =
    look(9,
         scheme("#000000", "#FFFFFF", "#3B1F3A", "#F1E8F0", "#8E3B86", "#C06C9F",
                "#5B4B8A", "#D9A441", "#4E8F83", "#B04A5A", "#5B4B8A", "#8E3B86"),
         {"Cambria", "Calibri"}, "lt1", kAccentTitles, kNoStyle);

// With lt2 as background the page is "#EDEBE8", and kPlainText puts black title and body text on
// it.
constexpr DesignVariant kPebble =
    look(9,
         scheme("#000000", "#FFFFFF", "#3F3F3F", "#EDEBE8", "#8C8279", "#A39E93",
                "#6E7B85", "#B59A7B", "#7D8C72", "#9A7F8C", "#5E7A8C", "#8C7B8C"),
         {"Tw Cen MT", "Tw Cen MT"}, "lt2", kPlainText, kNoStyle);

// The page is black dk1, not the navy dk2 "#0B1633"; body text is lt2 "#C7D0E0".
constexpr DesignVariant kMidnight =
    look(9,
         scheme("#000000", "#FFFFFF", "#0B1633", "#C7D0E0", "#3D7EFF", "#8F5BFF",
                "#29C7AC", "#FFB547", "#FF5C7A", "#7CD45B", "#6FA8FF", "#B38BFF"),
         {"Century Gothic", "Century Gothic"}, "dk1", kSoftDarkText, kNoStyle);

// The empty list for designs with a single look: design_variant then answers number 1 and gives
// null for any other.
constexpr std::span<const DesignVariant> kNone{};

// The 39 designs of the table, then the ten further ones.
constexpr std::array<ThemeDesign, 49> kThemeDesigns = {{
    {kArchway, "archway", "Archway", kNone},
    {kAtlas, "atlas", "Atlas", kAtlasVariants},
    {kAxis, "axis", "Axis", kNone},
    {kBadge, "badge", "Badge", kBadgeVariants},
    {kBerlin, "berlin", "Berlin", kBerlinVariants},
    {kBjorn, "bjorn", "Bjorn", kNone},
    {kCelestial, "celestial", "Celestial", kCelestialVariants},
    {kCircuit, "circuit", "Circuit", kCircuitVariants},
    {kCrop, "crop", "Crop", kCropVariants},
    {kDarkGradient, "dark-gradient", "Dark gradient", kNone},
    {kDividend, "dividend", "Dividend", kDividendVariants},
    {kDroplet, "droplet", "Droplet", kDropletVariants},
    {kDune, "dune", "Dune", kNone},
    {kEditorial, "editorial", "Editorial", kNone},
    {kFacet, "facet", "Facet", kFacetVariants},
    {kFilmBurn, "film-burn", "Film burn", kNone},
    {kFrame, "frame", "Frame", kFrameVariants},
    {kGallery, "gallery", "Gallery", kGalleryVariants},
    {kHelena, "helena", "Helena", kNone},
    {kIntegral, "integral", "Integral", kIntegralVariants},
    {kIonBoardroom, "ion-boardroom", "Ion Boardroom", kIonBoardroomVariants},
    {kIon, "ion", "Ion", kIonVariants},
    {kLines, "lines", "Lines", kNone},
    {kMadison, "madison", "Madison", kMadisonVariants},
    {kMainEvent, "main-event", "Main Event", kMainEventVariants},
    {kMesh, "mesh", "Mesh", kMeshVariants},
    {kModulo, "modulo", "Modulo", kNone},
    {kOffice2013, "office-2013-2022-theme", "Office 2013 - 2022 Theme", kOffice2013Variants},
    {kOfficeTheme, "office-theme", "Office Theme", kOfficeThemeVariants},
    {kOrangeExperience, "orange-experience", "Orange experience", kNone},
    {kOrganic, "organic", "Organic", kOrganicVariants},
    {kParcel, "parcel", "Parcel", kParcelVariants},
    {kQuotable, "quotable", "Quotable", kQuotableVariants},
    {kSavon, "savon", "Savon", kSavonVariants},
    {kSchoolDays, "school-days", "School days", kNone},
    {kShoji, "shoji", "Shoji", kNone},
    {kVaporTrail, "vapor-trail", "Vapor Trail", kVaporTrailVariants},
    {kWisp, "wisp", "Wisp", kWispVariants},
    {kWoodType, "wood-type", "Wood Type", kWoodTypeVariants},
    {kHarbor, "harbor", "Harbor", kNone},
    {kLinen, "linen", "Linen", kNone},
    {kMeadow, "meadow", "Meadow", kNone},
    {kGraphite, "graphite", "Graphite", kNone},
    {kCoral, "coral", "Coral", kNone},
    {kGlacier, "glacier", "Glacier", kNone},
    {kSaffron, "saffron", "Saffron", kNone},
    {kPlum, "plum", "Plum", kNone},
    {kPebble, "pebble", "Pebble", kNone},
    {kMidnight, "midnight", "Midnight", kNone},
}};

}  // namespace

// The three spans refer to constants that last as long as the program, so callers may keep them
// and pointers into them.
std::span<const FontScheme> font_schemes() { return kFontSchemes; }
std::span<const ColorScheme> color_schemes() { return kColorSchemes; }
std::span<const ThemeDesign> theme_design_catalogue() { return kThemeDesigns; }

// Compares the id exactly, case included, and never the display name: "arial" is found, "Arial" is
// not. An unknown or empty id gives null.
const FontScheme* font_scheme_by_id(std::string_view id) {
  for (const FontScheme& scheme : kFontSchemes) {
    if (scheme.id == id) return &scheme;
  }
  return nullptr;
}

// Ids are unique only within one table: "office" names a row here and another one among the font
// schemes, so a caller has to know which kind it is looking up.
const ColorScheme* color_scheme_by_id(std::string_view id) {
  for (const ColorScheme& scheme : kColorSchemes) {
    if (scheme.id == id) return &scheme;
  }
  return nullptr;
}

// The ids carry the full name of the design: "office-theme" is found, while "office" gives null,
// although it is valid for the other two tables.
const ThemeDesign* find_theme_design(std::string_view id) {
  for (const ThemeDesign& design : kThemeDesigns) {
    if (design.id == id) return &design;
  }
  return nullptr;
}

// Numbers count from 1, the design itself, so its variants begin at 2. For "atlas" with three
// variants, 4 reads element 2, and 5 gives index 3 and so null. The pointer leads into the design
// or its variant list and is good only as long as they are.
const DesignVariant* design_variant(const ThemeDesign& design, std::uint32_t n) {
  if (n == 0) return nullptr;
  if (n == 1) return &design.look;
  // The returns above keep this from wrapping: 0 or 1 less 2 would be a huge unsigned number.
  const std::size_t index = std::size_t{n} - 2;
  if (index >= design.variants.size()) return nullptr;
  return &design.variants[index];
}

const DesignVariant* theme_design_variant(std::string_view id, std::uint32_t n) {
  const ThemeDesign* design = find_theme_design(id);
  // Null covers both an unknown id and a number the design does not have; a caller that must tell
  // them apart has to call find_theme_design first.
  return design ? design_variant(*design, n) : nullptr;
}

model::ThemeColors theme_colors_from_scheme(std::span<const SlotColor> colors) {
  // Copies each colour into a string of its own, so the result does not depend on the life of the
  // scheme. Lookup is by name, so the entries may come in any order, but all twelve slots must be
  // there.
  auto slot = [&](std::string_view name) { return std::string(scheme_slot_value(colors, name)); };
  model::ThemeColors out;
  out.dk1 = slot("dk1");
  out.lt1 = slot("lt1");
  out.dk2 = slot("dk2");
  out.lt2 = slot("lt2");
  out.accent1 = slot("accent1");
  out.accent2 = slot("accent2");
  out.accent3 = slot("accent3");
  out.accent4 = slot("accent4");
  out.accent5 = slot("accent5");
  out.accent6 = slot("accent6");
  out.hlink = slot("hlink");
  out.folHlink = slot("folHlink");
  return out;
}

// Returns the first entry with that name. Unlike resolve_text_color it takes no "#" literals, only
// slot names. The view refers to the text held by the entry and is valid as long as that text.
std::string_view scheme_slot_value(std::span<const SlotColor> colors, std::string_view slot) {
  for (const SlotColor& pair : colors) {
    if (pair.slot == slot) return pair.color;
  }
  // A missing slot is not reported to the caller: broken_slot does not return. Slot names from
  // outside have to be checked before the call.
  broken_slot(slot);
}

}  // namespace slides::catalogue
