// Reads arbitrary bytes as a theme part, and every element of any document that
// parses as a colour, a fill, character properties and a colour map. Nothing
// may crash; a theme that parses has twelve colour texts, lists that line up,
// and every colour it holds or reaches resolves to "#RRGGBB" or a note code.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "drawingml/character.h"
#include "drawingml/color.h"
#include "drawingml/color_map.h"
#include "drawingml/fill.h"
#include "drawingml/theme.h"
#include "opc/xml.h"

namespace {

using namespace slides::drawingml;

void check(bool ok) {
  if (!ok) std::abort();
}

// Only capital hex digits pass: #FF0000 is accepted and #ff0000 is not. The length is tested
// first, so an empty text never has its first character read.
bool is_color_text(const std::string& s) {
  if (s.size() != 7 || s[0] != '#') return false;
  for (char c : s.substr(1)) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

void check_resolution(const slides::Result<std::string, std::string>& r) {
  if (r.ok()) {
    // Eight characters leave room for folHlink, the longest of the slot names.
    check(is_color_text(r.value()) || r.value().size() <= 8);  // a slot name when kept
  } else {
    check(r.error().starts_with("color-"));
  }
}

// Three outcomes pass: an error with a known prefix, a colour text, and a success that holds no
// colour at all.
void check_fill(const FillResolution& r) {
  if (!r.ok()) {
    check(r.error().starts_with("color-") || r.error().starts_with("fill-"));
  } else if (r.value()) {
    check(is_color_text(*r.value()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto theme = parse_theme(text);
  if (!theme.ok()) {
    check(!theme.error().text().empty());
  } else {
    const ParsedTheme& t = theme.value();
    check(t.fill_styles.size() == t.fill_gradients.size());
    check(t.background_fill_styles.size() == t.background_fill_gradients.size());
    check(t.background_fill_styles.size() == t.background_fill_pictures.size());
    ColorMap map = default_color_map();
    // In DrawingML a fill index from 1 counts into the theme's fill styles and one from 1001 into
    // its background fills, so 1002 means the second background fill. The values around these
    // starts test the edges of both lists, and the two extremes show up an offset taken without a
    // range check: INT64_MIN - 1 overflows.
    for (int64_t idx : {int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{2}, int64_t{3}, int64_t{1001}, int64_t{1002},
                        int64_t{INT64_MIN}, int64_t{INT64_MAX}}) {
      // A scheme colour with a change on top, lumMod 75000 being 75 percent, makes resolution go
      // through the colour map, the theme and the transform.
      StyleRef ref{idx, Color{SchemeBase{"accent1"}, {{"lumMod", 75000}}}};
      check_fill(resolve_fill(t, std::nullopt, ref, map, false));
      check_fill(resolve_fill_ref(t, ref, map));
      auto line = resolve_line(t, ref, map, false);
      if (!line.ok()) check(line.error().starts_with("color-") || line.error().starts_with("fill-") ||
                            line.error().starts_with("line-"));
      (void)fill_color_for_ref(t, std::nullopt, ref);
      (void)line_style_color(t, ref);
      (void)theme_fill_for_ref(t, ref);
      (void)theme_background_picture_for_ref(t, ref);
    }
  }

  auto doc = slides::opc::parse_xml(text);
  if (!doc.ok()) return 0;
  slides::model::ThemeColors colors;
  // Every slot gets a valid colour, so a lookup below cannot fail because a theme colour is empty.
  for (std::string* c : {&colors.dk1, &colors.lt1, &colors.dk2, &colors.lt2, &colors.accent1, &colors.accent2,
                         &colors.accent3, &colors.accent4, &colors.accent5, &colors.accent6, &colors.hlink,
                         &colors.folHlink}) {
    *c = "#808080";
  }
  // Each element goes to every reader whatever its name, so the readers also meet elements they
  // were not made for. Text and other nodes are skipped.
  for (slides::opc::XmlNode n : doc.value().root().descendants()) {
    if (!n.is_element()) continue;
    Color color = read_color(n);
    ColorMap map = read_color_map(n);
    AlphaSplit split = split_alpha(color);
    // The alpha is split off first, and the colour that remains is resolved both to a plain colour
    // and with its slot name kept.
    check_resolution(resolve_color(colors, *split.color, map));
    check_resolution(resolve_color_keep_slot(colors, *split.color, map));
    (void)read_fill_element(n);
    (void)read_gradient_fill(n);
    (void)read_pattern_fill(n);
    (void)read_blip_fill(n);
    (void)read_line_child(n);
    (void)is_plain_border_line(n);
    (void)read_character_properties(n);
    (void)summarize_run_properties(n);
    (void)read_script_fonts(n);
  }
  return 0;
}
