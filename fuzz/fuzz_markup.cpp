// Feeds arbitrary texts into every text field that the markup writers put into
// markup (colours, names, dashes, presets, path texts, links, fonts, runs,
// fields, bookmarks, tracks) and checks that each written fragment still reads
// as XML: no model text may break the part it is written into.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "opc/xml.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/write/markup_equation.h"
#include "pptx/write/markup_group.h"
#include "pptx/write/markup_ink.h"
#include "pptx/write/markup_picture.h"
#include "pptx/write/markup_shapes.h"
#include "pptx/write/markup_table.h"

namespace {

using namespace slides;
using namespace slides::pptx::markup;

// Declarations for the wrapper element in check_fragment, so that a fragment may use these
// prefixes without binding them itself. Each literal starts with a space because the pieces are
// joined as they stand, straight after "<w"; without it two attributes would run together and no
// fragment would parse.
const std::string kNs =
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main")"
    R"( xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main")";

// The wrapper gives the fragment a single root, which XML demands even where a writer returns
// several siblings. Only readability is judged: a text whose "<" or quote got out unescaped breaks
// the parse and aborts, while the values read back are not compared.
void check_fragment(const std::string& fragment) {
  if (!opc::parse_xml("<w" + kNs + ">" + fragment + "</w>").ok()) std::abort();
}

// For writers that return a whole part with its own root and namespace declarations. It is parsed
// unwrapped, so a missing declaration is not hidden by those of kNs.
void check_part(const std::string& part) {
  if (!opc::parse_xml(part).ok()) std::abort();
}

// The next text of the input: up to a zero byte.
struct Texts {
  // A view of what is left of the input, so the input's bytes must outlive this object.
  std::string_view data;
  // Cuts off the next text and moves past its zero byte: "ab\0c" gives "ab", then "c", then an
  // empty text on each further call.
  std::string next() {
    size_t at = data.find('\0');
    std::string out(data.substr(0, at));
    // The test for npos is needed because npos + 1 wraps to 0, which would keep the whole rest and
    // hand out the same text again.
    data = at == std::string_view::npos ? std::string_view() : data.substr(at + 1);
    return out;
  }
};

// Characters that XML cannot carry at all, not even as a reference; escaping
// is not meant to make them writable, so such texts are passed over.
bool has_unwritable_character(std::string_view text) {
  // The loop has no step of its own: decode_at moves pos past the character it reads. It runs on
  // text already found to be valid UTF-8, so the caller must keep that check first.
  for (size_t pos = 0; pos < text.size();) {
    const char32_t c = utf8::decode_at(text, pos);
    // Zero is let through because it separates the texts and so never ends up inside one.
    if ((c < 0x20 && c != 0 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(bytes), size);
  // Model texts are UTF-8, and so is every part the reader accepts.
  if (!utf8::is_valid(input) || has_unwritable_character(input)) return 0;
  Texts t{input};
  // The declarators are evaluated from left to right, so a is the first text. A short input leaves
  // the later ones empty, and anything after a fourth separator is not used.
  const std::string a = t.next(), b = t.next(), c = t.next(), d = t.next();

  MarkupPrefixes prefixes;
  prefixes.link_bindings = {{LinkKind::Url, a, b}, {LinkKind::Slide, b, c}};

  // One shape fills many fields at once from the same four texts, so a single awkward text is
  // tried in many places in one run. The numbers are fixed, as only texts are under test.
  model::ShapeElement shape;
  shape.preset = b;
  shape.adjust = {{a, c}};
  shape.fill = a;
  shape.fillTheme = model::ThemeColorRef{b, {{c, 1}}, d};
  shape.line = model::ShapeLine{c, 1, d};
  shape.lineHead = model::LineEnd{a, b, c};
  shape.patternFill = model::PatternFill{d, a, b, 1, 2};
  shape.altText = c;
  shape.link = model::UrlLink{a};
  shape.text = d;
  shape.runs = {model::TextRun{}};
  shape.runs[0].text = d;
  shape.runs[0].lang = a;
  shape.runs[0].underline = true;
  shape.runs[0].underlineStyle = b;
  shape.runs[0].strike = true;
  shape.runs[0].strikeStyle = c;
  shape.runs[0].font = a;
  shape.runs[0].eastAsianFont = b;
  shape.runs[0].highlight = c;
  shape.runs[0].color = d;
  shape.runs[0].field = a;
  shape.runs[0].link = model::MacroLink{b};
  shape.effects = model::ShapeEffects{};
  shape.effects->shadow = model::ShapeShadow{model::ShadowKind::Preset, std::nullopt, a, 50, 1, 1, 1, {}, {}};
  shape.effects->glow = model::ShapeGlow{b, 50, 1};
  shape.effects->fillOverlay = model::FillOverlay{c, d, 40, std::nullopt};
  check_fragment(write_new_shape(prefixes, 2, shape));
  // The solid and theme fills stay set, so this second write shows the shape without a pattern in
  // front of them.
  shape.patternFill.reset();
  check_fragment(write_new_shape(prefixes, 2, shape));
  // The third write swaps the arbitrary preset name for custom geometry, so that the path texts a
  // and d come with it, and adds gradients with colours a and b.
  shape.preset = "custGeom";
  shape.paths = {{a, true, false}, {d, false, true}};
  shape.gradient = model::BackgroundGradient{model::ShapeGradient{1, true, {{1, a, 2}}}, model::GradientPath{b, 1, 2, 3, 4}};
  check_fragment(write_new_shape(prefixes, 2, shape));

  model::TextElement text;
  text.text = a;
  text.style.fontFamily = b;
  text.style.color = c;
  text.style.outline = model::ShapeLine{d, 1, a};
  text.paragraphs = {model::ParagraphFormat{}};
  text.paragraphs[0].bullet = model::BulletChar{b, c};
  text.paragraphs[0].bulletColor = d;
  text.link = model::JumpLink{a};
  TextBodyChange change;
  change.anchor = std::optional<std::string>(b);
  change.align = AlignTokens{c};
  check_fragment(write_new_text_element(prefixes, 3, text, std::nullopt, change));
  // A paragraph holds one bullet at a time, so the character and number kinds take a write each.
  // The optional argument before the change also differs: absent in the first call, present in
  // this one.
  text.paragraphs[0].bullet = model::BulletNumber{d, 1};
  check_fragment(write_new_text_element(prefixes, 3, text, std::string(), change));

  model::PictureElement picture;
  picture.preset = a;
  picture.altText = b;
  picture.recolor = model::PictureRecolor{};
  picture.recolor->duotone = model::ColorPair{c, d};
  picture.recolor->colorChange = model::ColorChange{a, b, 1, true};
  picture.media = model::MediaLink{};
  picture.media->kind = a;
  picture.media->bookmarks = {{b, 1.5}};
  const MediaRelationshipIds ids{a, b, {{c, {d, a, b, c}}}};
  check_fragment(write_new_picture(prefixes, 4, picture, c, &ids));
  // The media link is still set here, so the writer must also cope with media for which it gets no
  // relationship ids.
  check_fragment(write_new_picture(prefixes, 4, picture, c, nullptr));

  model::TableElement table;
  table.style = a;
  table.altText = b;
  table.columns = {1};
  model::TableCell cell;
  cell.text = c;
  cell.fill = std::optional<std::string>(d);
  cell.borders.top = model::ShapeLine{a, 1, b};
  table.rows = {model::TableRow{1, {cell}}};
  check_fragment(write_new_table(prefixes, 5, table));

  model::InkElement ink;
  ink.points = {{1, 2}};
  check_part(write_ink_part(ink, a, b));
  check_fragment(write_ink_content_part(prefixes, 6, ink, c));

  model::OpaqueElement equation;
  equation.title = a;
  equation.altText = b;
  equation.equation = c;
  check_fragment(write_equation_shape(prefixes, 7, equation));

  Background background;
  background.color = a;
  check_part(write_new_slide_root(SlideSwitches{.hidden = false, .hides_master_shapes = true}, background, "", "", ""));
  check_part(write_new_notes_slide_root(b));
  return 0;
}
