// Markup written for model values, placed into a minimal slide and read back
// through the package reader, gives the same model values.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../read/fixture.h"
#include "base/json/write.h"
#include "drawingml/preset_geometry.h"
#include "markup_support.h"
#include "model/deck_json.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/read/presentation.h"
#include "pptx/write/markup_equation.h"
#include "pptx/write/markup_group.h"
#include "pptx/write/markup_ink.h"
#include "pptx/write/markup_picture.h"
#include "pptx/write/markup_shape_tree.h"
#include "pptx/write/markup_shapes.h"

namespace slides::pptx::markup {
namespace {

using pptx::testing::DeckFixture;
using pptx::testing::Rel;

// The element ids in the cases below, such as "slide1-4", join this part's base name to the shape
// id handed to the writer. Renaming the part would change the id of each expected element.
constexpr std::string_view kRoundtripSlide = "/ppt/slides/slide1.xml";
constexpr std::string_view kSlideRels = "/ppt/slides/_rels/slide1.xml.rels";

// The slide as the reader gives it back, with the notes of the read.
struct ReadBack {
  model::Slide slide;
  std::vector<LoadNote> skipped;
  // Printed to explain a mismatch but not asserted empty, unlike the skipped notes.
  std::vector<LoadNote> approximated;
};

// One line per note, and an empty string when there are none, so it can be streamed into an
// assertion message without a check.
std::string notes_text(const std::vector<LoadNote>& notes) {
  std::string out;
  for (const LoadNote& n : notes) out += n.location + " " + n.kind + " " + n.name + "\n";
  return out;
}

// A package whose one slide is `slide_part` (a whole part text), with the
// slide's relationships and further parts.
ReadBack read_slide_part(const std::string& slide_part, const std::vector<Rel>& rels = {},
                         const std::map<std::string, std::string>& parts = {}) {
  // The fixture supplies the rest of the package; the steps below put the test's own content over
  // it.
  DeckFixture fixture;
  fixture.parts[std::string(kRoundtripSlide)] = slide_part;
  if (!rels.empty()) fixture.add_rels(std::string(kSlideRels), rels);
  // Assigned by name, so a part passed in takes the place of a fixture part with the same name.
  // placeholder_layout relies on this to bring in its own layout.
  for (const auto& [name, bytes] : parts) fixture.parts[name] = bytes;
  auto read = read_presentation(fixture.package(), "deck");
  // An ASSERT macro needs a function that returns void, so a failed read is recorded here and an
  // empty ReadBack returned. The caller's count of elements then stops the test.
  if (!read.ok()) {
    ADD_FAILURE() << display_read_error(read.error());
    return {};
  }
  LoadResult result = std::move(read).value();
  // Guards the slides[0] below, which would be out of bounds on an empty deck.
  if (result.deck.slides.size() != 1) {
    ADD_FAILURE() << "slides: " << result.deck.slides.size();
    return {};
  }
  return {std::move(result.deck.slides[0]), std::move(result.skipped), std::move(result.approximated)};
}

// The shapes inside the fixture's slide.
ReadBack read_shapes(const std::string& shapes, const std::vector<Rel>& rels = {},
                     const std::map<std::string, std::string>& parts = {}) {
  return read_slide_part(pptx::testing::slide_xml(shapes), rels, parts);
}

// Elements are compared as the pretty JSON of a slide that holds nothing else, so a mismatch
// prints as readable text. A field that serialize_slide leaves out is not covered by the
// comparison.
std::string json_of(const std::vector<model::Element>& elements) {
  model::Slide slide;
  slide.elements = elements;
  return json::to_pretty(model::serialize_slide(slide));
}

// The reader evaluates a preset geometry into paths and a text rectangle; the
// writer writes the preset alone, so those fields of a preset shape come from
// the read.
void adopt_derived(model::Element& expected, const model::Element& read) {
  // get_if gives null for another kind of element, so pictures, tables and text elements keep the
  // values their case states. A custGeom shape is left alone too: its paths are what was written
  // and have to survive by themselves.
  auto* e = std::get_if<model::ShapeElement>(&expected);
  const auto* r = std::get_if<model::ShapeElement>(&read);
  if (!e || !r || e->preset == "custGeom") return;
  e->paths = r->paths;
  e->textRect = r->textRect;
}

// Taken by value because the derived fields are filled in before the comparison.
void expect_elements(std::vector<model::Element> expected, const ReadBack& read) {
  // Stops at the shorter list to stay in bounds. A difference in length still fails, since the
  // JSON below covers both lists whole.
  for (size_t i = 0; i < expected.size() && i < read.slide.elements.size(); ++i) {
    adopt_derived(expected[i], read.slide.elements[i]);
  }
  EXPECT_EQ(json_of(expected), json_of(read.slide.elements)) << notes_text(read.skipped) << notes_text(read.approximated);
  EXPECT_TRUE(read.skipped.empty()) << notes_text(read.skipped);
}

// The id ends in 4 to match the shape id passed to write_new_shape. Lengths are in EMU, 914400 to
// the inch, so the shape is 2 inches wide and 1 inch high. Cases start from a copy and change only
// what they test.
model::ShapeElement base_shape() {
  model::ShapeElement s;
  s.id = "slide1-4";
  s.preset = "rect";
  s.transform = {914400, 457200, 1828800, 914400, 0};
  return s;
}

// Link bindings of the slide and the relationships that back them.
MarkupPrefixes linked_prefixes() {
  // The ids here have to agree with kLinkRels: the writer refers to a link by its id, and the
  // reader finds the target through the relationship of that id.
  MarkupPrefixes prefixes;
  prefixes.link_bindings = {{LinkKind::Url, "https://example.com/a?b=1&c=2", "rId7"},
                            {LinkKind::Slide, "slide1", "rId8"}};
  return prefixes;
}
// Targets go into the relationships part as XML text, so the ampersand is escaped here, while the
// binding and the model hold it plain. Both stand for the same URL.
const std::vector<Rel> kLinkRels = {{"rId7", "hyperlink", "https://example.com/a?b=1&amp;c=2", true},
                                    {"rId8", "slide", "slide1.xml"}};

struct ShapeCase {
  std::string name;
  model::ShapeElement shape;
};

std::vector<ShapeCase> shape_cases() {
  std::vector<ShapeCase> out;
  out.push_back({"plain", base_shape()});

  model::ShapeElement look = base_shape();
  look.preset = "roundRect";
  // An adjustment is kept as guide formula text. For roundRect, 25000 is a quarter of the shorter
  // side in 100000ths, so the corner radius is 914400 * 0.25 = 228600.
  look.adjust = {{"adj", "val 25000"}};
  look.transform.rotation = 30;
  look.flipH = true;
  look.fill = "#336699";
  look.fillAlpha = 40;
  look.line = model::ShapeLine{std::string("#FF0000"), 25400, "dash"};
  look.lineAlpha = 50;
  look.lineHead = model::LineEnd{"triangle", "med", "med"};
  // The angle brackets and the ampersand have to be escaped in the attribute, or the slide would
  // not parse or the text would come back changed.
  look.altText = "A <box> & more";
  look.hidden = true;
  look.decorative = true;
  look.noSelect = true;
  look.lockAspect = true;
  // The same URL as the first binding of linked_prefixes, which gives it rId7.
  look.link = model::UrlLink{"https://example.com/a?b=1&c=2"};
  out.push_back({"look", look});

  model::ShapeElement text = base_shape();
  text.preset = "ellipse";
  text.text = "one\ntwo";
  text.align = model::ParagraphAlign::Center;
  text.anchor = model::TextAnchor::Middle;
  text.body = model::TextBody{};
  // Zero insets have to be written out: the format's defaults are 91440 at the sides and 45720 at
  // top and bottom, so a zero left out would read back as a default.
  text.body->insets = model::TextInsets{0, 45720, 91440, 0};
  text.body->wrap = false;
  text.body->autofit = model::TextAutofit::Resize;
  out.push_back({"text", text});

  model::ShapeElement runs = base_shape();
  runs.text = "bold and red";
  // The run texts joined give the element's text exactly: "bold" and " and red" make "bold and
  // red". The space belongs to the second run.
  runs.runs.resize(2);
  runs.runs[0].text = "bold";
  runs.runs[0].bold = true;
  runs.runs[0].size = 24;
  runs.runs[1].text = " and red";
  runs.runs[1].color = "#FF0000";
  runs.runs[1].underline = true;
  runs.runs[1].underlineStyle = "dbl";
  runs.runs[1].font = "Georgia";
  out.push_back({"runs", runs});

  model::ShapeElement gradient = base_shape();
  // The first stop has no transparency of its own and the second has 50, so the case covers a stop
  // with and one without.
  gradient.gradient = model::BackgroundGradient{
      model::ShapeGradient{90.0, true, {{0.0, "#FFFFFF", std::nullopt}, {100.0, "#000000", 50}}}, std::nullopt};
  gradient.effects = model::ShapeEffects{};
  gradient.effects->shadow = model::ShapeShadow{model::ShadowKind::Outer, std::nullopt, "#000000", 40, 50800, 38100, 45,
                                                std::nullopt, std::nullopt};
  gradient.effects->glow = model::ShapeGlow{"#FFC000", 60, 63500};
  gradient.effects->softEdges = model::ShapeSoftEdges{12700};
  out.push_back({"gradient and effects", gradient});

  model::ShapeElement pattern = base_shape();
  pattern.patternFill = model::PatternFill{"dkDnDiag", "#000000", "#FFFFFF", std::nullopt, std::nullopt};
  out.push_back({"pattern", pattern});

  // linked_prefixes binds a relationship for the slide link only, so the jump and the macro have
  // to round-trip without one. The URL kind is covered by the "look" case.
  for (const model::Hyperlink& link : {model::Hyperlink(model::SlideLink{"slide1"}), model::Hyperlink(model::JumpLink{"previous"}),
                                       model::Hyperlink(model::MacroLink{"Module1.Go"})}) {
    model::ShapeElement linked = base_shape();
    linked.link = link;
    out.push_back({"link " + link_key(link).text, linked});
  }

  model::ShapeElement custom = base_shape();
  custom.preset = "custGeom";
  // Two paths with opposite flags, so a flag that was dropped or shared between paths would show
  // in the comparison.
  custom.paths = {{"M0 0 L100 0 L50 100 Z", true, true}, {"M10 10 Q20 30 40 50", false, false}};
  out.push_back({"custom geometry", custom});
  return out;
}

TEST(MarkupRoundTrip, DrawnShapes) {
  for (const ShapeCase& c : shape_cases()) {
    SCOPED_TRACE(c.name);
    const ReadBack read = read_shapes(write_new_shape(linked_prefixes(), 4, c.shape), kLinkRels);
    // A failed ASSERT returns from the test, so the cases after it do not run; the trace above
    // names the one that failed.
    ASSERT_EQ(read.slide.elements.size(), 1u);
    expect_elements({c.shape}, read);
  }
}

// The 5 in the id is the shape id that TextElements passes to the writer. Font, size and colour
// are set because a new text box states its style in its runs, and the reader gives them back as
// the style.
model::TextElement base_text() {
  model::TextElement t;
  t.id = "slide1-5";
  t.transform = {457200, 457200, 3657600, 914400, 0};
  t.text = "Hello";
  t.style.fontFamily = "Calibri";
  t.style.fontSize = 18;
  t.style.color = "#000000";
  return t;
}

struct TextCase {
  std::string name;
  model::TextElement text;
  // Attribute text for the placeholder element, with the leading space that separates it from the
  // element name. Without a value the element is written as a plain text box.
  std::optional<std::string> placeholder;
};

std::vector<TextCase> text_cases() {
  std::vector<TextCase> out;
  out.push_back({"plain text box", base_text(), std::nullopt});

  model::TextElement styled = base_text();
  styled.text = "first\nsecond";
  styled.style.fontFamily = "Georgia";
  styled.style.fontSize = 24;
  // Upper case matters: the writer puts hex digits in upper case and the comparison is of text, so
  // "#1f497d" would come back different.
  styled.style.color = "#1F497D";
  // One entry per line of text; the newline in "first\nsecond" separates two paragraphs.
  styled.paragraphs.resize(2);
  styled.paragraphs[0].bullet = model::BulletChar{"•", std::string("Arial")};
  styled.paragraphs[1].level = 1;
  styled.paragraphs[1].spaceBefore = model::TextSpacing(model::SpacingPoints{6});
  styled.paragraphs[1].bullet = model::BulletNumber{"arabicPeriod", 3};
  styled.fill = "#EEEEEE";
  styled.line = model::ShapeLine{std::string("#000000"), 12700, "solid"};
  styled.altText = "note";
  styled.body = model::TextBody{};
  styled.body->columns = model::TextColumns{2, 91440};
  out.push_back({"styled text box", styled});

  model::TextElement runs = base_text();
  runs.text = "ab";
  runs.runs.resize(2);
  runs.runs[0].text = "a";
  runs.runs[0].italic = true;
  runs.runs[1].text = "b";
  runs.runs[1].size = 30;
  // Stated as off, not left unset: the style is italic, and a run without a switch of its own
  // would show the style's.
  runs.runs[1].italic = false;
  // The reader takes the style's bold and italic from the first run.
  runs.style.italic = true;
  out.push_back({"runs", runs});

  // A style that turns bold and italic off, as a text box whose run says b="0"
  // and i="0" reads; a copy of the box must say so again.
  model::TextElement off = base_text();
  off.style.bold = false;
  off.style.italic = false;
  out.push_back({"bold and italic off", off});

  // The same under runs: a run without a bold of its own still shows the
  // style's off, and a run turned on keeps it.
  model::TextElement off_runs = base_text();
  off_runs.text = "ab";
  off_runs.style.bold = false;
  off_runs.runs.resize(2);
  off_runs.runs[0].text = "a";
  off_runs.runs[0].size = 30;
  off_runs.runs[1].text = "b";
  off_runs.runs[1].bold = true;
  out.push_back({"bold off under runs", off_runs});

  model::TextElement rich = base_text();
  // Pieced together from the four runs: "a", "b" with the tab, "c" with a space, and "1".
  rich.text = "ab\tc 1";
  rich.runs.resize(4);
  rich.runs[0].text = "a";
  rich.runs[0].color = "#4472C4";
  // The reference is what gets written, and the reader works out the colour from the theme. The
  // value above therefore has to be what the fixture's theme gives for accent1.
  rich.runs[0].colorTheme = model::ThemeColorRef{"accent1", {}, std::nullopt};
  rich.runs[0].highlight = "#FFFF00";
  rich.runs[0].strike = true;
  rich.runs[1].text = "b\t";
  rich.runs[1].baseline = 30;
  rich.runs[1].spacing = 2;
  rich.runs[1].cap = model::TextCap::Small;
  rich.runs[1].link = model::UrlLink{"https://example.com/a?b=1&c=2"};
  rich.runs[2].text = "c ";
  rich.runs[2].eastAsianFont = "MS Gothic";
  rich.runs[2].colorAlpha = 50;
  rich.runs[2].color = "#00FF00";
  rich.runs[3].text = "1";
  rich.runs[3].field = "slidenum";
  rich.paragraphs.resize(1);
  // A bare number is a proportion, here 90 percent, while SpacingPoints on the next line holds
  // points. The two kinds are written differently and must not be mixed up.
  rich.paragraphs[0].lineSpacing = model::TextSpacing(0.9);
  rich.paragraphs[0].spaceAfter = model::TextSpacing(model::SpacingPoints{12});
  rich.paragraphs[0].tabs = {{914400, model::TabAlign::Center}};
  rich.paragraphs[0].bulletColor = "#FF0000";
  rich.paragraphs[0].bulletSize = model::BulletSize(0.75);
  rich.paragraphs[0].bullet = model::BulletChar{"-", std::nullopt};
  rich.paragraphs[0].rtl = true;
  rich.paragraphs[0].marginLeft = 100000;
  // A negative indent hangs the first line: it starts at 100000 - 50000 = 50000 from the
  // paragraph's edge, and the lines after it at 100000.
  rich.paragraphs[0].indent = -50000;
  out.push_back({"rich runs and paragraphs", rich});

  model::TextElement title = base_text();
  title.placeholder = model::PlaceholderKind::Title;
  // The markup states the type alone; a placeholder without an idx attribute has index 0.
  title.placeholderIdx = 0;
  // A placeholder's look comes from its layout and master: the theme's major font.
  title.style.fontFamily = "Calibri Light";
  out.push_back({"title placeholder", title, std::string(R"( type="title")")});

  model::TextElement inherited = base_text();
  inherited.placeholder = model::PlaceholderKind::Body;
  inherited.placeholderIdx = 1;
  inherited.inherited = true;
  // The position and size of the body placeholder in placeholder_layout. The element is inherited,
  // so these numbers come back from the layout and have to change together with it.
  inherited.transform = {5, 6, 7, 8, 0};
  out.push_back({"inherited body placeholder", inherited, std::string(R"( idx="1")")});

  // The outline of the letters, in a theme colour or not; without text the
  // text box keeps it on its paragraph end, the placeholder on an empty run.
  model::TextElement outlined_text = base_text();
  outlined_text.style.outline = model::ShapeLine{std::string("accent1"), 25400, "solid"};
  out.push_back({"text outlined in a theme colour", outlined_text});
  model::TextElement empty_box = base_text();
  empty_box.text = "";
  empty_box.runs.resize(1);
  empty_box.runs[0].size = 24;
  // A text box written whole states its style's colour by value, which its
  // paragraph end keeps for the letter typed next whatever a design does.
  empty_box.runs[0].color = empty_box.style.color;
  empty_box.style.outline = model::ShapeLine{std::string("#00FF00"), 12700, "dash"};
  out.push_back({"empty text box with an outline", empty_box});
  // The case above holds its own copy, so the same box can be altered for the next one.
  empty_box.style.outline = model::ShapeLine{std::string("dk2"), 12700, "solid"};
  out.push_back({"empty text box outlined in a theme colour", empty_box});
  // Keeps the title's own position and style and has no runs, unlike the empty text box above,
  // which carries one run without text.
  model::TextElement empty_title = title;
  empty_title.text = "";
  empty_title.style.outline = model::ShapeLine{std::string("accent1"), 25400, "solid"};
  out.push_back({"empty title outlined in a theme colour", empty_title, std::string(R"( type="title")")});

  // An outline of their own: a text box and a placeholder drawn from presets,
  // with the paths and text rectangle that reading them gives.
  const auto outlined = [](model::TextElement e, std::string preset) {
    e.preset = std::move(preset);
    // The outline is computed for the element's size with no adjustments, so the preset and
    // transform have to be set first. adopt_derived fills in shape elements only, which is why
    // text elements bring their paths and text rectangle along.
    drawingml::PresetOutline outline = drawingml::preset_outline(e.preset, {}, e.transform.width, e.transform.height);
    e.paths = std::move(outline.paths);
    e.textRect = outline.textRect;
    return e;
  };
  out.push_back({"text box drawn as a rounded rectangle", outlined(base_text(), "roundRect")});
  model::TextElement chevron = outlined(base_text(), "chevron");
  chevron.placeholder = model::PlaceholderKind::Body;
  chevron.placeholderIdx = 1;
  out.push_back({"placeholder drawn as a chevron", chevron, std::string(R"( idx="1")")});
  return out;
}

// A layout with a title and a body placeholder, for placeholder shapes of slides.
std::map<std::string, std::string> placeholder_layout() {
  // The two placeholders have different small numbers for their bounds, so a position taken from
  // the wrong one is easy to spot.
  const std::string title = pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="title"/>)", "",
      R"(<p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm></p:spPr>)");
  const std::string body = pptx::testing::placeholder_sp(
      "3", R"(<p:ph idx="1"/>)", "",
      R"(<p:spPr><a:xfrm><a:off x="5" y="6"/><a:ext cx="7" cy="8"/></a:xfrm></p:spPr>)");
  return {{"/ppt/slideLayouts/slideLayout1.xml", pptx::testing::layout_xml("Title Slide", title + body)}};
}

TEST(MarkupRoundTrip, TextElements) {
  for (const TextCase& c : text_cases()) {
    SCOPED_TRACE(c.name);
    const ReadBack read =
        read_shapes(write_new_text_element(linked_prefixes(), 5, c.text, c.placeholder, TextBodyChange{}), kLinkRels,
                    placeholder_layout());
    ASSERT_EQ(read.slide.elements.size(), 1u);
    // For a title the expected bounds are those of base_text and not the layout's 1, 2, 3, 4:
    // bounds written on the slide win over the layout's.
    expect_elements({c.text}, read);
  }
}

// The smallest PNG: a signature and an IHDR of one pixel.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0\x1f\x15\xc4\x89", 33);
const std::map<std::string, std::string> kImageParts = {{"/ppt/media/image1.png", kPng}};
// The target is relative to the slide's folder, so from /ppt/slides it leads to
// /ppt/media/image1.png, the name used as mediaId.
const std::vector<Rel> kImageRels = {{"rId2", "image", "../media/image1.png"}};

TEST(MarkupRoundTrip, Pictures) {
  model::PictureElement plain;
  plain.id = "slide1-6";
  plain.mediaId = "/ppt/media/image1.png";
  plain.transform = {100, 200, 300, 400, 0};

  model::PictureElement look = plain;
  // Crop amounts are fractions of the picture. The two cropped sides differ, so swapping them
  // would fail the comparison.
  look.crop = model::Crop{0.1, 0, 0.25, 0};
  look.alpha = 60;
  look.flipV = true;
  look.transform.rotation = 90;
  look.preset = "ellipse";
  look.line = model::ShapeLine{std::string("#00FF00"), 9525, "solid"};
  look.recolor = model::PictureRecolor{};
  look.recolor->grayscale = true;
  look.altText = "a picture";
  look.noSelect = true;
  look.lockAspect = true;

  for (const model::PictureElement& picture : {plain, look}) {
    // The null pointer stands for a picture without media; MediaPictures passes relationship ids
    // in its place.
    const ReadBack read = read_shapes(write_new_picture(MarkupPrefixes{}, 6, picture, "rId2", nullptr), kImageRels, kImageParts);
    ASSERT_EQ(read.slide.elements.size(), 1u);
    expect_elements({picture}, read);
  }
}

TEST(MarkupRoundTrip, Tables) {
  model::TableElement table;
  table.id = "slide1-7";
  // The frame agrees with the grid: the columns add up to 1000000 + 2000000 = 3000000 and the two
  // rows to 2 * 370000 = 740000.
  table.transform = {0, 0, 3000000, 740000, 0};
  table.columns = {1000000, 2000000};
  table.firstRow = true;
  table.bandRow = true;
  model::TableCell a;
  a.text = "a\nb";
  a.fill = std::optional<std::string>("#FF0000");
  a.anchor = model::TextAnchor::Middle;
  a.insets = model::TextInsets{0, 45720, 91440, 45720};
  a.borders.left = model::ShapeLine{std::string("#000000"), 12700, "dash"};
  model::TableCell b;
  b.text = "c";
  b.vertical = model::TextVertical::Vert270;
  model::TableCell wide;
  wide.text = "wide";
  // The spanning cell does not shorten its row. The cell it covers is still listed, marked hMerge,
  // so both rows have two cells for the two columns.
  wide.gridSpan = 2;
  model::TableCell merged;
  merged.hMerge = true;
  table.rows = {model::TableRow{370000, {a, b}}, model::TableRow{370000, {wide, merged}}};
  const ReadBack read = read_shapes(write_new_table(MarkupPrefixes{}, 7, table));
  ASSERT_EQ(read.slide.elements.size(), 1u);
  expect_elements({table}, read);
}

TEST(MarkupRoundTrip, GroupsKeepTheirMembersInSlideCoordinates) {
  model::ShapeElement first = base_shape();
  first.groupId = "slide1-g9";
  model::ShapeElement second = base_shape();
  second.id = "slide1-5";
  second.transform = {3000000, 2000000, 100000, 200000, 0};
  second.groupId = "slide1-g9";
  // The group's frame has to hold both members, from 914400, 457200 to 3100000, 2200000. Their
  // transforms are passed in slide coordinates and must come back unchanged by the grouping.
  const GroupChildItem children[] = {{write_new_shape(MarkupPrefixes{}, 4, first), first.transform, false},
                                     {write_new_shape(MarkupPrefixes{}, 5, second), second.transform, false}};
  const ReadBack read = read_shapes(write_group_bounds(MarkupPrefixes{}, 9, children));
  // The group is not an element of its own: it shows only as the groupId of its members, whose
  // "g9" is the group's shape id 9.
  ASSERT_EQ(read.slide.elements.size(), 2u);
  expect_elements({first, second}, read);
}

TEST(MarkupRoundTrip, InkStrokes) {
  model::InkElement ink;
  ink.id = "slide1-8";
  ink.transform = {1000, 2000, 360000, 180000, 0};
  // The same as the width and height of the transform, so one unit of the points is one EMU on the
  // slide and no scaling comes in.
  ink.path = {360000, 180000};
  ink.points = {{0, 0}, {360000, 180000}, {180000, 0}};
  ink.width = 12700;
  ink.color = "#FF0000";
  // The strokes live in a part of their own. The slide refers to it through rId3, so the markup,
  // the relationship and the part name below have to agree.
  const std::string part = write_ink_part(ink, ink.color, std::nullopt);
  const ReadBack read =
      read_shapes(write_ink_content_part(MarkupPrefixes{}, 8, ink, "rId3"),
                  {{"rId3", "http://schemas.microsoft.com/office/2011/relationships/inkXml", "../ink/ink1.xml"}},
                  {{"/ppt/ink/ink1.xml", part}});
  ASSERT_EQ(read.slide.elements.size(), 1u);
  expect_elements({ink}, read);
}

TEST(MarkupRoundTrip, NewSlidesWithBackgroundAndNotes) {
  model::ShapeElement shape = base_shape();
  Background background;
  background.color = "#123456";
  // This is a whole slide part, so it goes to read_slide_part; read_shapes would wrap it in a
  // second slide. The true in the first argument hides the slide.
  const std::string slide = write_new_slide_root({true}, background, write_new_shape(MarkupPrefixes{}, 4, shape), "", "");
  const ReadBack read = read_slide_part(slide, {{"rId5", "notesSlide", "../notesSlides/notesSlide1.xml"}},
                                        {{"/ppt/notesSlides/notesSlide1.xml", write_new_notes_slide_root("first\nsecond & more")}});
  expect_elements({shape}, read);
  EXPECT_TRUE(read.slide.hidden);
  EXPECT_EQ(read.slide.background, std::optional<std::string>("#123456"));
  // The newline has to survive as a paragraph break and the ampersand through escaping.
  EXPECT_EQ(read.slide.notes, "first\nsecond & more");
}

TEST(MarkupRoundTrip, MediaPictures) {
  model::PictureElement video;
  video.id = "slide1-6";
  // The still picture shown for the video; the video file is the mediaId of the media link below.
  video.mediaId = "/ppt/media/image1.png";
  video.transform = {100, 200, 300, 400, 0};
  video.media = model::MediaLink{};
  video.media->kind = "video";
  video.media->mediaId = "/ppt/media/media1.mp4";
  video.media->trimStart = 1000;
  video.media->fadeOut = 500;
  // The time has a fraction, so rounding it to a whole number on either side would fail the
  // comparison.
  video.media->bookmarks = {{"intro", 1500.5}};
  const MediaRelationshipIds ids{"rId3", "rId4", {}};
  std::map<std::string, std::string> parts = kImageParts;
  // The content is only filler: the round trip concerns the reference to the file and its
  // settings, not what it plays.
  parts["/ppt/media/media1.mp4"] = std::string(64, '\0');
  std::vector<Rel> rels = kImageRels;
  rels.push_back({"rId3", "video", "../media/media1.mp4"});
  // A second relationship to the same file. The format names embedded media twice, once by the
  // plain video link and once by this extended type, and the ids given to the writer cover both.
  rels.push_back({"rId4", "http://schemas.microsoft.com/office/2007/relationships/media", "../media/media1.mp4"});
  const ReadBack read = read_shapes(write_new_picture(MarkupPrefixes{}, 6, video, "rId2", &ids), rels, parts);
  ASSERT_EQ(read.slide.elements.size(), 1u);
  expect_elements({video}, read);
}

TEST(MarkupRoundTrip, Equations) {
  model::OpaqueElement equation;
  equation.id = "slide1-7";
  equation.part = model::OpaqueKind::Equation;
  equation.transform = {100, 200, 300, 400, 0};
  // Holds characters that XML reserves, so the equation text must be escaped when written and
  // restored when read.
  equation.equation = "x^2 < y & z";
  // The reader names the element by its shape's name and notes that an
  // equation shape carries no picture of itself.
  equation.title = "Equation 7";
  equation.reason = model::OpaqueReason(model::NoPreviewReason{});
  const ReadBack read = read_shapes(write_equation_shape(MarkupPrefixes{}, 7, equation));
  ASSERT_EQ(read.slide.elements.size(), 1u);
  expect_elements({equation}, read);
}

TEST(MarkupRoundTrip, NotesAndHandoutMasters) {
  using Kind = model::NotesPlaceholderKind;
  // The rectangles fit a page 9144000 high: footer and page number end at 8685213 + 458787 =
  // 9144000. Heights differ by one unit between top and bottom, so a mix-up of the two would show.
  const std::vector<model::NotesPlaceholder> notes = {
      {Kind::Header, {0, 0, 2971800, 458788, 0}},     {Kind::Date, {3884613, 0, 2971800, 458788, 0}},
      {Kind::SlideImage, {685800, 1143000, 5486400, 3086100, 0}}, {Kind::Body, {685800, 4400550, 5486400, 3600450, 0}},
      {Kind::Footer, {0, 8685213, 2971800, 458787, 0}}, {Kind::PageNumber, {3884613, 8685213, 2971800, 458787, 0}}};
  // Only two of the kinds, which have to come back as two: neither side may fill in placeholders
  // that the master does not have.
  const std::vector<model::NotesPlaceholder> handout = {{Kind::Header, {0, 0, 100, 100, 0}},
                                                        {Kind::PageNumber, {100, 100, 100, 100, 0}}};
  DeckFixture fixture;
  // These masters hang off the presentation and not off a slide, so the test fills the fixture
  // itself, and the targets are relative to /ppt.
  fixture.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId8", "notesMaster", "notesMasters/notesMaster1.xml"},
                                                        {"rId9", "handoutMaster", "handoutMasters/handoutMaster1.xml"}});
  fixture.parts["/ppt/notesMasters/notesMaster1.xml"] = write_new_notes_master_root(false, notes);
  // A master names its theme through its own relationships, so both masters get a relationships
  // part; here they share one theme.
  fixture.parts["/ppt/notesMasters/_rels/notesMaster1.xml.rels"] = pptx::testing::rels({{"rId1", "theme", "../theme/theme1.xml"}});
  // The flag picks the handout form of the root; the notes master above passes false.
  fixture.parts["/ppt/handoutMasters/handoutMaster1.xml"] = write_new_notes_master_root(true, handout);
  fixture.parts["/ppt/handoutMasters/_rels/handoutMaster1.xml.rels"] = pptx::testing::rels({{"rId1", "theme", "../theme/theme1.xml"}});
  auto read = read_presentation(fixture.package(), "deck");
  // Has to stop the test on failure, because the value taken below exists only after a successful
  // read.
  ASSERT_TRUE(read.ok()) << display_read_error(read.error());
  const model::Deck& deck = read.value().deck;
  EXPECT_EQ(deck.notesMaster, model::NotesMaster{notes});
  EXPECT_EQ(deck.handoutMaster, model::NotesMaster{handout});
  EXPECT_TRUE(read.value().skipped.empty()) << notes_text(read.value().skipped);
}

}  // namespace
}  // namespace slides::pptx::markup
