#include "pptx/write/layout_markup.h"

#include "base/format.h"
#include "catalogue/theme_layouts.h"
#include "document/inheritance.h"
#include "opc/xml_patch.h"
#include "pptx/read/text_style.h"
#include "pptx/write/markup_body.h"
#include "pptx/write/markup_color.h"
#include "pptx/write/markup_frame.h"
#include "pptx/write/markup_paragraph.h"
#include "pptx/write/markup_parts.h"

namespace slides::pptx {

namespace {

using PlaceholderKind = model::PlaceholderKind;

// How a placeholder kind is named and typed in a shape.
struct KindWords {
  std::string_view name;
  std::string_view type;
  std::string_view size;
};

KindWords kind_words(PlaceholderKind kind) {
  switch (kind) {
    case PlaceholderKind::Title: return {"Title", "title", ""};
    case PlaceholderKind::Subtitle: return {"Subtitle", "subTitle", ""};
    case PlaceholderKind::Body: return {"Text", "body", ""};
    case PlaceholderKind::Picture: return {"Picture", "pic", ""};
    case PlaceholderKind::Date: return {"Date", "dt", " sz=\"half\""};
    case PlaceholderKind::Footer: return {"Footer", "ftr", " sz=\"quarter\""};
    case PlaceholderKind::Number: return {"Slide Number", "sldNum", " sz=\"quarter\""};
  }
  return {"Text", "body", ""};
}

std::string look_color(std::string_view a, const std::variant<model::ThemeColorRef, std::string>& look) {
  if (const auto* ref = std::get_if<model::ThemeColorRef>(&look)) return markup::write_theme_color_ref(a, *ref, 100);
  return fill("<{}srgbClr val=\"{}\"/>", a, markup::srgb_value(std::get<std::string>(look)));
}

// A level's spacing element, none where the level sets none.
std::string spacing_element(std::string_view a, std::string_view name, const std::optional<model::TextSpacing>& spacing) {
  return spacing ? markup::spacing_markup(a, name, *spacing) : std::string();
}

std::string flag_attribute(std::string_view name, const std::optional<bool>& flag) {
  return flag ? fill(" {}=\"{}\"", name, *flag ? "1" : "0") : std::string();
}

// One lvlNpPr of a placeholder's list style. The first level takes its
// alignment, size and colour from the placeholder itself (a level read from a
// package keeps neither alignment nor size at the first level).
std::string level_element(std::string_view a, const model::LevelStyle& level, std::optional<model::ParagraphAlign> align,
                          std::optional<double> size, const PlaceholderLook& look) {
  std::string attributes;
  if (level.marginLeft) attributes += fill(" marL=\"{}\"", markup::i64_to_string(*level.marginLeft));
  if (level.indent) attributes += fill(" indent=\"{}\"", markup::i64_to_string(*level.indent));
  if (align) attributes += fill(" algn=\"{}\"", markup::align_token(*align));
  std::string children = spacing_element(a, "lnSpc", level.lineSpacing) +
                         spacing_element(a, "spcBef", level.spaceBefore) +
                         spacing_element(a, "spcAft", level.spaceAfter);
  std::string run_attributes = size ? fill(" sz=\"{}\"", font_size_value(*size)) : std::string();
  run_attributes += flag_attribute("b", level.bold) + flag_attribute("i", level.italic);
  if (level.caps)
    run_attributes += fill(" cap=\"{}\"", *level.caps ? "all" : level.provenance->smallCaps ? "small" : "none");
  if (level.provenance->underline) run_attributes += fill(" u=\"{}\"", *level.provenance->underline ? "sng" : "none");
  std::string run_children;
  if (look) run_children += fill("<{}solidFill>{}</{}solidFill>", a, look_color(a, *look), a);
  if (level.font) run_children += fill("<{}latin typeface=\"{}\"/>", a, opc::escape_xml(*level.font));
  if (!run_children.empty()) {
    children += fill("<{}defRPr{}>{}</{}defRPr>", a, run_attributes, run_children, a);
  } else if (!run_attributes.empty()) {
    children += fill("<{}defRPr{}/>", a, run_attributes);
  }
  if (attributes.empty() && children.empty()) return std::string();
  const unsigned number = static_cast<unsigned>(level.level) + 1;
  return fill("<{}lvl{}pPr{}>{}</{}lvl{}pPr>", a, number, attributes, children, a, number);
}

}  // namespace

PlaceholderLook layout_placeholder_look(const model::Deck& deck, const model::Layout& layout,
                                        const model::Placeholder& placeholder) {
  const PlaceholderKind kind = placeholder.kind.value_or(PlaceholderKind::Body);
  // A placeholder of the model's own that binds to a master placeholder
  // passing a look on shows that look; stating nothing keeps that binding.
  if (!placeholder.provenance->passedOn &&
      document::passed_on_look(deck, document::PlaceholderRef{layout.id, placeholder.idx, kind})) {
    return std::nullopt;
  }
  // A placeholder a package gave the layout that passes on its master
  // placeholder's colour leaves the colour to it, as its slides draw it.
  const model::Master* master = catalogue::master_of_layout(deck, layout);
  const model::Placeholder* parent = master != nullptr ? document::master_placeholder_of_kind(*master, kind) : nullptr;
  if (placeholder.provenance->passedOn && parent != nullptr && parent->provenance->passedOn) {
    const model::TextStyle& own = placeholder.provenance->passedOn->style;
    const model::TextStyle& passed = parent->provenance->passedOn->style;
    if (own.color == passed.color && own.colorTheme == passed.colorTheme) return std::nullopt;
  }
  // One that passes on a colour of its own (read from a package, or from a
  // design's layout) states that colour, which its slides show.
  if (placeholder.provenance->passedOn && !placeholder.provenance->passedOn->colorUnstated) {
    const model::TextStyle& own = placeholder.provenance->passedOn->style;
    if (own.colorTheme) return catalogue::DesignInk(*own.colorTheme);
    return catalogue::DesignInk(own.color);
  }
  return document::designed_placeholder_ink(deck, layout, placeholder.idx, kind);
}

const model::ThemeColorRef* layout_background_link(const model::Layout& layout) {
  const std::optional<model::ThemeColorRef>& link = layout.provenance->backgroundTheme;
  if (!link || !layout.background || markup::is_theme_slot(*layout.background)) return nullptr;
  return &*link;
}

std::string font_size_value(double points) { return markup::i64_to_string(markup::nearest(points * 100.0)); }

std::string write_placeholder_list_style(const markup::MarkupPrefixes& prefixes, const model::Placeholder& placeholder,
                                         const PlaceholderLook& look) {
  const std::string& a = prefixes.a;
  model::LevelStyle first;
  for (const model::LevelStyle& level : placeholder.levels) {
    if (level.level == 0) first = level;
  }
  std::string out = level_element(a, first, placeholder.align, placeholder.fontSize, look);
  for (const model::LevelStyle& level : placeholder.levels) {
    if (level.level == 0 || level.level > 8) continue;
    out += level_element(a, level, level.align, level.size, std::nullopt);
  }
  return out;
}

std::string write_placeholder_shape(const markup::MarkupPrefixes& prefixes, uint32_t id,
                                    const model::Placeholder& placeholder, std::optional<uint32_t> forced_idx,
                                    const PlaceholderLook& look, const std::optional<model::TextBody>& body,
                                    const std::optional<model::TextBody>& inherited_body) {
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  const KindWords words = kind_words(placeholder.kind.value_or(PlaceholderKind::Body));
  std::string idx;
  if (forced_idx) {
    idx = fill(" idx=\"{}\"", *forced_idx);
  } else if (placeholder.idx != 0) {
    idx = fill(" idx=\"{}\"", placeholder.idx);
  }
  const std::string xfrm = placeholder.transform ? markup::write_xfrm(prefixes, *placeholder.transform) : std::string();
  const std::string anchor =
      placeholder.anchor ? fill(" anchor=\"{}\"", markup::anchor_token(*placeholder.anchor)) : std::string();
  return fill(
      "<{}sp><{}nvSpPr><{}cNvPr id=\"{}\" name=\"{} Placeholder {}\"/><{}cNvSpPr><{}spLocks noGrp=\"1\"/></{}cNvSpPr>"
      "<{}nvPr><{}ph type=\"{}\"{}{}/></{}nvPr></{}nvSpPr><{}spPr>{}</{}spPr><{}txBody>{}<{}lstStyle>{}"
      "</{}lstStyle><{}p><{}endParaRPr lang=\"en-US\"/></{}p></{}txBody></{}sp>",
      p, p, p, id, words.name, static_cast<uint64_t>(id) - 1, p, a, p, p, p, words.type, words.size, idx, p, p, p,
      xfrm, p, p, markup::write_body_pr(prefixes, "", anchor, body, false, inherited_body), a,
      write_placeholder_list_style(prefixes, placeholder, look), a, a, a, a, p, p);
}

namespace {

// The size slides of a layout placeholder without a size of its own read
// from its part: what the master's placeholder of its kind passes on (its
// own size where it was not read from a package), else the first level of
// the master's text style of its kind, else the default.
double read_inherited_size(const model::Deck& deck, const model::Layout& layout, PlaceholderKind kind) {
  const model::Master* master = catalogue::master_of_layout(deck, layout);
  if (master == nullptr) return pptx::kDefaultFontSize;
  if (const model::Placeholder* parent = document::master_placeholder_of_kind(*master, kind)) {
    if (parent->provenance->passedOn) return parent->provenance->passedOn->style.fontSize;
    if (parent->fontSize) return *parent->fontSize;
  }
  const std::optional<model::LevelStyle> first = document::first_level_style(document::master_text_style_of(*master, kind));
  return first && first->size ? *first->size : pptx::kDefaultFontSize;
}

// The alignment slides of a layout placeholder without one of its own read
// from its part, by the same walk as its size.
model::ParagraphAlign read_inherited_align(const model::Deck& deck, const model::Layout& layout, PlaceholderKind kind) {
  const model::Master* master = catalogue::master_of_layout(deck, layout);
  if (master == nullptr) return model::ParagraphAlign::Left;
  if (const model::Placeholder* parent = document::master_placeholder_of_kind(*master, kind)) {
    if (parent->provenance->passedOn) return parent->provenance->passedOn->align;
    if (parent->align) return *parent->align;
  }
  const std::optional<model::LevelStyle> first = document::first_level_style(document::master_text_style_of(*master, kind));
  return first && first->align ? *first->align : model::ParagraphAlign::Left;
}

// A placeholder a package gave the layout, written into a part of its own,
// states no first-level size or alignment where its answer took them from its
// master's text style (a read of the written part gives them again) and what
// it passes on to slides is what its master's placeholder passes on (the
// slides draw that without it). Stating them would make the slides draw the
// text style's values in place of the master placeholder's.
void leave_inherited_to_master(const model::Deck& deck, const model::Layout& layout, model::Placeholder& placeholder) {
  const std::optional<model::PassedOnLook>& passed = placeholder.provenance->passedOn;
  const model::Master* master = catalogue::master_of_layout(deck, layout);
  if (!passed || !placeholder.kind || master == nullptr) return;
  const std::optional<model::LevelStyle> style =
      document::first_level_style(document::master_text_style_of(*master, *placeholder.kind));
  const std::optional<double> style_size = style ? style->size : std::nullopt;
  const std::optional<model::ParagraphAlign> style_align = style ? style->align : std::nullopt;
  if (placeholder.fontSize && placeholder.fontSize == style_size &&
      passed->style.fontSize == read_inherited_size(deck, layout, *placeholder.kind)) {
    placeholder.fontSize.reset();
  }
  if (placeholder.align && placeholder.align == style_align &&
      passed->align == read_inherited_align(deck, layout, *placeholder.kind)) {
    placeholder.align.reset();
  }
}

}  // namespace

std::vector<model::Placeholder> placeholders_as_saved(const model::Deck& deck, const model::Layout& layout) {
  std::vector<model::Placeholder> out = layout.placeholders;
  for (model::Placeholder& placeholder : out) {
    if (placeholder.fontSize || !placeholder.kind) continue;
    const double shown =
        document::resolve_text_style(deck, document::PlaceholderRef{layout.id, placeholder.idx, placeholder.kind})
            .fontSize;
    if (shown != read_inherited_size(deck, layout, *placeholder.kind)) placeholder.fontSize = shown;
  }
  return out;
}

std::string write_layout_placeholder_shapes(const markup::MarkupPrefixes& prefixes, const model::Deck& deck,
                                            const model::Layout& layout) {
  std::string out;
  uint32_t id = 2;
  const model::Master* master = catalogue::master_of_layout(deck, layout);
  for (model::Placeholder& placeholder : placeholders_as_saved(deck, layout)) {
    leave_inherited_to_master(deck, layout, placeholder);
    // A placeholder read from a package states the body properties it passes
    // on (text direction, insets, autofit) where its master's does not give them.
    std::optional<model::TextBody> body;
    std::optional<model::TextBody> inherited;
    if (placeholder.provenance->passedOn && placeholder.kind) {
      body = placeholder.provenance->passedOn->body;
      const model::Placeholder* parent =
          master != nullptr ? document::master_placeholder_of_kind(*master, *placeholder.kind) : nullptr;
      if (parent != nullptr && parent->provenance->passedOn) inherited = parent->provenance->passedOn->body;
    }
    out += write_placeholder_shape(prefixes, id++, placeholder, std::nullopt,
                                   layout_placeholder_look(deck, layout, placeholder), body, inherited);
  }
  return out;
}

std::string write_color_map_override(const markup::MarkupPrefixes& prefixes,
                                     const std::optional<model::ColorMapping>& override_map) {
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  if (!override_map) return fill("<{}clrMapOvr><{}masterClrMapping/></{}clrMapOvr>", p, a, p);
  return fill(
      "<{}clrMapOvr><{}overrideClrMapping bg1=\"{}\" tx1=\"{}\" bg2=\"{}\" tx2=\"{}\" accent1=\"accent1\" "
      "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" "
      "hlink=\"hlink\" folHlink=\"folHlink\"/></{}clrMapOvr>",
      p, a, opc::escape_xml(override_map->bg1), opc::escape_xml(override_map->tx1), opc::escape_xml(override_map->bg2),
      opc::escape_xml(override_map->tx2), p);
}

std::string write_layout_part(const model::Layout& layout, std::string_view background,
                              const std::optional<model::ColorMapping>& override_map, const model::Deck& deck) {
  const markup::MarkupPrefixes prefixes = markup::default_prefixes();
  const std::string type = layout.layoutType ? fill(" type=\"{}\"", opc::escape_xml(*layout.layoutType)) : std::string();
  return fill(
      "{}<p:sldLayout {}{}{} preserve=\"1\"><p:cSld name=\"{}\">{}<p:spTree>{}{}</p:spTree></p:cSld>{}</p:sldLayout>",
      markup::kXmlDeclaration, markup::root_namespace_declarations(),
      layout.hidesMasterShapes ? " showMasterSp=\"0\"" : "", type, opc::escape_xml(layout.name), background,
      markup::empty_group_properties(prefixes), write_layout_placeholder_shapes(prefixes, deck, layout),
      write_color_map_override(prefixes, override_map));
}

}  // namespace slides::pptx
