/*
 * Compares a base paragraph format with the wanted one, group by group, and builds a pPr from the
 * surviving source markup plus new fragments for what differs. One set of change flags steers both
 * the filters that drop old markup and the writers that replace it, so the two sides must agree on
 * which names belong to which group. New text starts from a blank base with nothing kept, while
 * patched text starts from the format read out of its source pPr. Alignment travels apart from the
 * formats, as an override per paragraph. Results are positional: string i belongs to paragraph i
 * and is empty when that paragraph needs no pPr.
 */
#include "pptx/write/markup_paragraph.h"

#include <variant>

#include "document/paragraph_formats.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/markup/markup_lists.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/read/paragraph_props.h"

namespace slides::pptx::markup {

namespace {

// Sorts after the spacing keys 0, 1 and 2, as every other pPr child follows the spacings in the
// schema.
constexpr int kOtherChild = 3;
// The position in this list is the key used by spacing_key, spacing_of and
// ParagraphChanges::spacing, so all of them must keep the same order.
constexpr std::string_view kSpacingNames[] = {"lnSpc", "spcBef", "spcAft"};
constexpr std::string_view kBulletLookNames[] = {"buClrTx", "buClr", "buSzTx", "buSzPct", "buSzPts"};
// The bullet's font belongs to this group, not to the look: a changed bullet drops the old buFont
// along with the old character or number.
constexpr std::string_view kBulletNames[] = {"buFontTx", "buFont", "buNone", "buAutoNum", "buChar", "buBlip"};

int spacing_key(std::string_view name) {
  for (int i = 0; i < 3; ++i) {
    if (kSpacingNames[i] == name) return i;
  }
  return kOtherChild;
}

const std::optional<model::TextSpacing>& spacing_of(const model::ParagraphFormat& f, int i) {
  return i == 0 ? f.lineSpacing : i == 1 ? f.spaceBefore : f.spaceAfter;
}

// Colour goes before size, as the schema orders them. With both unset the result is empty, so a
// cleared look loses its old elements and inherits again.
std::string bullet_look_markup(std::string_view a, const model::ParagraphFormat& f) {
  std::string out;
  if (f.bulletColor) out += "<" + std::string(a) + "buClr>" + write_color(a, *f.bulletColor, 100) + "</" + std::string(a) + "buClr>";
  if (f.bulletSize) {
    if (const double* share = std::get_if<double>(&*f.bulletSize)) {
      // A share is written in 1000ths of a percent: 0.75 gives 75000.
      out += "<" + std::string(a) + "buSzPct val=\"" + i64_to_string(nearest(*share * 100000.0)) + "\"/>";
    } else {
      double points = std::get<model::BulletPoints>(*f.bulletSize).points;
      // Points are written in hundredths: 18 points gives 1800.
      out += "<" + std::string(a) + "buSzPts val=\"" + i64_to_string(nearest(points * 100.0)) + "\"/>";
    }
  }
  return out;
}

std::string bullet_markup(std::string_view a, const model::ParagraphBullet& bullet) {
  const std::string p(a);
  if (std::holds_alternative<model::BulletNone>(bullet)) return "<" + p + "buNone/>";
  if (const auto* c = std::get_if<model::BulletChar>(&bullet)) {
    std::string out;
    // Without a font of its own the character gets no buFont, and the font is then inherited.
    if (c->font) out += "<" + p + "buFont typeface=\"" + opc::escape_xml(*c->font) + "\"/>";
    return out + "<" + p + "buChar char=\"" + opc::escape_xml(c->char_) + "\"/>";
  }
  // A picture bullet's picture is the markup's: one written anew has none.
  if (std::holds_alternative<model::BulletPicture>(bullet)) return {};
  // The remaining alternative is taken for granted: a new kind of bullet needs its own branch
  // above, or std::get throws here.
  const auto& n = std::get<model::BulletNumber>(bullet);
  // The "+mj-lt" typeface refers to the theme's major Latin font, so numbers follow the theme.
  std::string out = "<" + p + "buFont typeface=\"+mj-lt\"/><" + p + "buAutoNum type=\"" + opc::escape_xml(n.scheme) + "\"";
  if (n.startAt) out += " startAt=\"" + std::to_string(*n.startAt) + "\"";
  return out + "/>";
}

// The fragments of the changed groups, written at most once each while the
// kept children are merged in schema order.
struct PendingFragments {
  std::vector<std::pair<int, std::string>> spacing;  // ascending keys
  size_t next_spacing = 0;
  std::optional<std::string> bullet_look;
  std::optional<std::string> bullet;
  std::optional<std::string> tabs;

  // Writes the waiting spacings that sort before the key and moves the cursor past them, so none
  // is written twice. This relies on the list being in ascending order.
  void spacing_before(int key, std::string& out) {
    while (next_spacing < spacing.size() && spacing[next_spacing].first < key) out += spacing[next_spacing++].second;
  }
  // The reset is what makes a second call for the same fragment write nothing.
  static void flush(std::optional<std::string>& fragment, std::string& out) {
    if (!fragment) return;
    out += *fragment;
    fragment.reset();
  }
};

// Walks the kept children once and puts each waiting fragment just before the first child that
// must follow it. With lnSpc and spcAft kept and spcBef waiting, key 1 is not below lnSpc's 0 but
// is below spcAft's 2, so spcBef lands between them. The kept children are assumed to be in schema
// order already, since they are never moved.
std::string merge_children(std::span<const KeptChild> kept, PendingFragments pending) {
  // Each list names the children that come after its fragment in the schema. They nest, so a kept
  // defRPr releases look, bullet and tabs, and the order of the three flushes below is the order
  // in which they are written.
  static constexpr std::string_view kBeforeLook[] = {"buFontTx", "buFont", "buNone", "buAutoNum", "buChar",
                                                     "buBlip",   "tabLst", "defRPr", "extLst"};
  static constexpr std::string_view kBeforeBullet[] = {"tabLst", "defRPr", "extLst"};
  static constexpr std::string_view kBeforeTabs[] = {"defRPr", "extLst"};
  std::string out;
  for (const KeptChild& child : kept) {
    pending.spacing_before(spacing_key(child.name), out);
    if (name_in(child.name, kBeforeLook)) PendingFragments::flush(pending.bullet_look, out);
    if (name_in(child.name, kBeforeBullet)) PendingFragments::flush(pending.bullet, out);
    if (name_in(child.name, kBeforeTabs)) PendingFragments::flush(pending.tabs, out);
    out += child.markup;
  }
  // One above the highest key releases all the spacings left, which matters when no kept child
  // followed them.
  pending.spacing_before(kOtherChild + 1, out);
  PendingFragments::flush(pending.bullet_look, out);
  PendingFragments::flush(pending.bullet, out);
  PendingFragments::flush(pending.tabs, out);
  return out;
}

}  // namespace

AlignOverride align_override_at(const std::optional<AlignTokens>& tokens, size_t paragraph) {
  if (!tokens) return std::nullopt;
  // The outer optional is engaged and the inner one empty, which means drop the algn. Returning
  // nullopt here would mean keep it.
  if (tokens->empty()) return std::optional<std::string>();
  // With the tokens "l" and "ctr", paragraph 0 gets "l" and paragraphs 1, 2 and 3 get "ctr".
  return paragraph < tokens->size() ? (*tokens)[paragraph] : tokens->back();
}

// The align fields of the two formats are not compared: only the override decides whether algn is
// touched.
ParagraphChanges paragraph_changes(const model::ParagraphFormat& base, const model::ParagraphFormat& next,
                                   const AlignOverride& align) {
  ParagraphChanges c;
  c.align_written = align.has_value();
  c.level = base.level != next.level;
  c.bullet = base.bullet != next.bullet;
  c.bullet_look = base.bulletColor != next.bulletColor || base.bulletSize != next.bulletSize;
  c.tabs = base.tabs != next.tabs;
  c.rtl = base.rtl != next.rtl;
  for (int i = 0; i < 3; ++i) c.spacing[i] = spacing_of(base, i) != spacing_of(next, i);
  // A new level or bullet leaves the margin and indent to what the paragraph
  // states of them, else to its level's own.
  c.margin = base.marginLeft != next.marginLeft;
  c.indent = base.indent != next.indent;
  return c;
}

// An attribute that none of these tests names, such as marR, passes through untouched.
std::vector<KeptAttribute> kept_paragraph_attributes(std::span<const KeptAttribute> attributes,
                                                     const ParagraphChanges& changes) {
  std::vector<KeptAttribute> out;
  for (const KeptAttribute& a : attributes) {
    if (a.name == "algn" && changes.align_written) continue;
    if (a.name == "lvl" && changes.level) continue;
    if (a.name == "marL" && changes.margin) continue;
    if (a.name == "indent" && changes.indent) continue;
    if (a.name == "rtl" && changes.rtl) continue;
    out.push_back(a);
  }
  return out;
}

std::vector<KeptChild> kept_paragraph_children(std::span<const KeptChild> children, const ParagraphChanges& changes) {
  std::vector<KeptChild> out;
  for (const KeptChild& child : children) {
    int key = spacing_key(child.name);
    // The test for kOtherChild must come first, because key 3 lies past the end of the three
    // spacing flags.
    if (key != kOtherChild && changes.spacing[key]) continue;
    if (child.name == "tabLst" && changes.tabs) continue;
    if (name_in(child.name, kBulletLookNames) && changes.bullet_look) continue;
    if (name_in(child.name, kBulletNames) && changes.bullet) continue;
    out.push_back(child);
  }
  return out;
}

std::vector<std::pair<int, std::string>> changed_spacing_elements(std::string_view a,
                                                                  const model::ParagraphFormat& base,
                                                                  const model::ParagraphFormat& next) {
  std::vector<std::pair<int, std::string>> out;
  for (int i = 0; i < 3; ++i) {
    const std::optional<model::TextSpacing>& value = spacing_of(next, i);
    // A spacing that was cleared yields no element here, while its old one is dropped by
    // kept_paragraph_children, so the paragraph inherits it again.
    if (spacing_of(base, i) == value || !value) continue;
    out.emplace_back(i, spacing_markup(a, kSpacingNames[i], *value));
  }
  return out;
}

// Kept attributes come first and new ones are appended. No name appears twice, because an
// attribute is written anew only under the flag that also removed its old copy.
std::string write_paragraph_props(const MarkupPrefixes& prefixes, std::span<const KeptAttribute> attributes,
                                  std::span<const KeptChild> children, const AlignOverride& align,
                                  const model::ParagraphFormat& base, const model::ParagraphFormat& next,
                                  uint16_t right_to_left_levels) {
  const std::string& a = prefixes.a;
  const ParagraphChanges changes = paragraph_changes(base, next, align);

  std::string attribute_text;
  push_extra_attributes(kept_paragraph_attributes(attributes, changes), attribute_text);
  // An override without a token reaches this point with the source algn already dropped, and adds
  // nothing.
  if (align && *align) attribute_text += " algn=\"" + opc::escape_xml(**align) + "\"";
  // The direction is stated where its level draws another.
  if (changes.rtl && next.rtl != model::level_right_to_left(right_to_left_levels, next.level)) {
    attribute_text += next.rtl ? " rtl=\"1\"" : " rtl=\"0\"";
  }
  // Level 0 is what a missing lvl means, so going back to it just leaves the attribute out.
  if (changes.level && next.level != 0) attribute_text += " lvl=\"" + std::to_string(next.level) + "\"";
  // A margin that was cleared is dropped and not replaced, which hands it back to the level.
  if (changes.margin && next.marginLeft) attribute_text += " marL=\"" + i64_to_string(*next.marginLeft) + "\"";
  if (changes.indent && next.indent) attribute_text += " indent=\"" + i64_to_string(*next.indent) + "\"";

  PendingFragments pending;
  pending.spacing = changed_spacing_elements(a, base, next);
  if (changes.bullet_look) pending.bullet_look = bullet_look_markup(a, next);
  // A bullet that was unset leaves nothing behind and inherits. That differs from BulletNone,
  // which writes buNone to suppress an inherited bullet.
  if (changes.bullet && next.bullet) pending.bullet = bullet_markup(a, *next.bullet);
  if (changes.tabs && !next.tabs.empty()) {
    pending.tabs = "<" + a + "tabLst>" + write_tab_stops(a, next.tabs) + "</" + a + "tabLst>";
  }
  std::string content = merge_children(kept_paragraph_children(children, changes), std::move(pending));

  // Nothing to state gives no element at all, not an empty pPr.
  if (attribute_text.empty() && content.empty()) return {};
  if (content.empty()) return "<" + a + "pPr" + attribute_text + "/>";
  return "<" + a + "pPr" + attribute_text + ">" + content + "</" + a + "pPr>";
}

std::vector<std::string> paragraph_props_markup(const MarkupPrefixes& prefixes,
                                                std::span<const model::ParagraphFormat> formats,
                                                const std::optional<AlignTokens>& align,
                                                uint16_t right_to_left_levels) {
  std::vector<std::string> out;
  out.reserve(formats.size());
  for (size_t i = 0; i < formats.size(); ++i) {
    // Stating nothing, the paragraph draws the direction of its level.
    model::ParagraphFormat base;
    // Taking the level's direction as the base makes rtl count as changed only where the format
    // departs from its level.
    base.rtl = model::level_right_to_left(right_to_left_levels, formats[i].level);
    out.push_back(
        write_paragraph_props(prefixes, {}, {}, align_override_at(align, i), base, formats[i], right_to_left_levels));
  }
  return out;
}

// The formats are fitted to the text first, so the alignment tokens are matched against the fitted
// list and not the given one.
std::vector<std::string> write_paragraph_props_list(const MarkupPrefixes& prefixes, std::string_view text,
                                                    std::span<const model::ParagraphFormat> formats,
                                                    const std::optional<AlignTokens>& align,
                                                    uint16_t right_to_left_levels) {
  const std::vector<model::ParagraphFormat> given(formats.begin(), formats.end());
  return paragraph_props_markup(prefixes, document::paragraph_formats_for_text(text, given), align,
                                right_to_left_levels);
}

// Looks at direct children only, so paragraphs nested deeper are not counted.
std::vector<opc::XmlNode> source_paragraphs(opc::XmlNode body) {
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode child : body.element_children()) {
    if (is_drawingml(child, "p")) out.push_back(child);
  }
  return out;
}

std::vector<opc::XmlNode> source_paragraph_props(opc::XmlNode body) {
  std::vector<opc::XmlNode> out;
  // A paragraph without a pPr still adds a null node, which keeps index i on paragraph i.
  for (opc::XmlNode paragraph : source_paragraphs(body)) out.push_back(opc::find_child(paragraph, uri::kDrawingML, "pPr"));
  return out;
}

bool paragraph_format_eq(const model::ParagraphFormat& a, const model::ParagraphFormat& b) { return a == b; }

std::vector<std::string> patched_paragraph_props(const MarkupPrefixes& prefixes,
                                                 std::span<const model::ParagraphFormat> formats,
                                                 std::span<const opc::XmlNode> source_list, opc::XmlNode fallback,
                                                 const std::optional<AlignTokens>& align, std::string_view source,
                                                 uint16_t right_to_left_levels) {
  std::vector<std::string> out;
  out.reserve(formats.size());
  for (size_t i = 0; i < formats.size(); ++i) {
    // The fallback serves only positions past the list: with two source paragraphs and three
    // formats, the third takes it. A null node inside the list stays null.
    const opc::XmlNode props = i < source_list.size() ? source_list[i] : fallback;
    model::ParagraphFormat base = pptx::read_paragraph_properties(props);
    if (props) base.align = pptx::paragraph_align_of(props.attribute("algn"));
    model::ParagraphFormat next = formats[i];
    next.align.reset();
    // The direction the source markup draws at the paragraph's level: its
    // own, else the level's.
    base.rtl = props.attribute("rtl") ? opc::bool_attribute(props, "rtl")
                                      : model::level_right_to_left(right_to_left_levels, next.level);
    const AlignOverride override_here = align_override_at(align, i);

    if (!props) {
      out.push_back(write_paragraph_props(prefixes, {}, {}, override_here, base, next, right_to_left_levels));
    } else if (paragraph_format_eq(next, base)) {
      // The patch covers the whole part's text, but only the pPr's own range is rendered, with
      // algn as the one possible edit. An override without a token removes the attribute.
      opc::XmlPatch patch(source);
      if (override_here) patch_attribute(patch, props, "algn", *override_here);
      out.push_back(opc::render_patch_range(patch, props.start(), props.end()));
    } else {
      // Children are cut from the source text by position, so the source must be the same text
      // that the node was parsed from.
      out.push_back(write_paragraph_props(prefixes, collect_original_attributes(props),
                                          collect_source_children(source, props), override_here, base, next,
                                          right_to_left_levels));
    }
  }
  return out;
}

}  // namespace slides::pptx::markup
