// The theme writer: the presentation's theme part patched in place (name,
// colour slots, fonts, and the format scheme of a newly chosen design), then
// every master part brought in line with the theme it follows (theme
// relationship, text styles of the design, colour map, preserve flag, name
// and background).
#include "pptx/write/theme_writer.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "base/format.h"
#include "catalogue/format_schemes.h"
#include "catalogue/theme_catalogue.h"
#include "catalogue/theme_layouts.h"
#include "document/placeholder_ink.h"
#include "drawingml/color.h"
#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "model/deck_lookups.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/markup/theme_part.h"
#include "pptx/read/backgrounds.h"
#include "pptx/read/part_access.h"
#include "pptx/write/look_equality.h"
#include "pptx/write/relationship_lookups.h"
#include "pptx/write/slide_relationships.h"
#include "pptx/write/theme_layout_comment_writers.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;
using markup::patch_attribute;

// The element's own prefix with its colon, or empty.
std::string own_prefix(opc::XmlNode element) {
  const std::string_view name = element.qualified_name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

// A catalogue fragment, written with the prefixes "a" and "p", fitted to the
// prefixes of the part at the element it replaces.
std::string fitted_fragment(opc::XmlNode element, std::string_view fragment) {
  return markup::fit_to_part_prefixes(fragment, element.parent());
}

void store_if_changed(SaveContext& context, std::string_view part, std::string_view source, std::string text) {
  if (text == source) return;
  claim_part(context, part);
  opc::put_part(context.output, std::string(part), std::move(text));
}

// ---- theme pass ---------------------------------------------------------------

void patch_color_slots(SaveContext& context, opc::XmlPatch& patch, opc::XmlNode scheme, const model::Theme& theme,
                       std::string_view scheme_name) {
  patch_attribute(patch, scheme, "name", std::string(scheme_name));
  for (std::string_view slot : catalogue::kSchemeSlots) {
    const opc::XmlNode element = opc::find_child(scheme, ns::kDrawingML, slot);
    const std::optional<std::string> color = drawingml::theme_color_by_slot(theme.colors, slot);
    if (!element || !color) continue;
    const std::optional<drawingml::Color> stored = drawingml::read_child_color(element);
    const drawingml::Color wanted{drawingml::RgbBase{drawingml::rgb_color_from_hex(*color)}, {}};
    if (stored && *stored == wanted) continue;
    const opc::XmlNode first = element.first_element_child();
    if (!first) {
      record_fallback_note(context, "theme", "color-slot", slot);
      continue;
    }
    const std::string prefix = own_prefix(element);
    opc::patch_replace(patch, first.start(), first.end(),
                       fill("<{}srgbClr val=\"{}\"/>", prefix, markup::srgb_value(*color)));
  }
}

// The typeface attribute of an ea or cs child as the model wants it.
void patch_script_typeface(opc::XmlPatch& patch, opc::XmlNode child, const std::optional<std::string>& wanted) {
  const std::optional<std::string_view> current = child.attribute("typeface");
  if (!wanted) {
    if (current && !current->empty()) patch_attribute(patch, child, "typeface", std::string());
    return;
  }
  if (current != std::optional<std::string_view>(*wanted)) patch_attribute(patch, child, "typeface", *wanted);
}

void patch_font_collection(SaveContext& context, opc::XmlPatch& patch, opc::XmlNode scheme,
                           std::string_view collection_name, const std::string& latin_typeface,
                           const model::ScriptFonts& fonts) {
  const opc::XmlNode collection = opc::find_child(scheme, ns::kDrawingML, collection_name);
  const opc::XmlNode latin = collection ? opc::find_child(collection, ns::kDrawingML, "latin") : opc::XmlNode();
  if (latin) patch_attribute(patch, latin, "typeface", latin_typeface);
  if (!collection || !latin) record_fallback_note(context, "theme", "font", collection_name);
  if (!collection) return;

  const model::ScriptFonts stored = drawingml::read_script_fonts(collection);
  if (stored == fonts) return;
  const markup::FontCollectionTexts texts = markup::font_collection_texts(own_prefix(collection), fonts);

  std::string missing;
  const std::array<std::pair<std::string_view, const std::optional<std::string>*>, 2> scripts = {
      std::pair{std::string_view("ea"), &fonts.eastAsian}, std::pair{std::string_view("cs"), &fonts.complex}};
  for (const auto& [name, wanted] : scripts) {
    const opc::XmlNode child = opc::find_child(collection, ns::kDrawingML, name);
    if (child) {
      patch_script_typeface(patch, child, *wanted);
    } else {
      missing += name == "ea" ? texts.east_asian : texts.complex;
    }
  }
  if (!missing.empty()) {
    if (latin) {
      opc::patch_insert(patch, latin.end(), missing);
    } else {
      opc::patch_append_child(patch, collection, missing);
    }
  }

  if (stored.scripts == fonts.scripts) return;
  bool first = true;
  for (opc::XmlNode child : collection.element_children()) {
    if (!child.has_name(ns::kDrawingML, "font")) continue;
    opc::patch_replace(patch, child.start(), child.end(), first ? texts.scripts : std::string());
    first = false;
  }
  if (!first) return;
  if (const opc::XmlNode ext = opc::find_child(collection, ns::kDrawingML, "extLst")) {
    opc::patch_insert(patch, ext.start(), texts.scripts);
  } else {
    opc::patch_append_child(patch, collection, texts.scripts);
  }
}

// The fill, line and effect style lists of the part's format scheme replaced
// by those of the theme's scheme record; its background fills stay. A fill
// that the record does not describe is written as the placeholder colour and
// noted.
void patch_format_lists(SaveContext& context, opc::XmlPatch& patch, opc::XmlNode formats, const model::Theme& theme) {
  const std::optional<model::ThemeFormats> scheme = catalogue::master_format_scheme(theme);
  const markup::FormatTexts texts = markup::theme_format_texts(scheme);
  const std::array<std::pair<std::string_view, const std::string*>, 3> lists = {
      std::pair{std::string_view("fillStyleLst"), &texts.fills}, std::pair{std::string_view("lnStyleLst"), &texts.lines},
      std::pair{std::string_view("effectStyleLst"), &texts.effects}};
  bool written = static_cast<bool>(formats);
  for (const auto& [name, text] : lists) {
    const opc::XmlNode list = formats ? opc::find_child(formats, ns::kDrawingML, name) : opc::XmlNode();
    const std::string markup = fill("<a:{}>{}</a:{}>", name, *text, name);
    if (!list) {
      written = false;
      continue;
    }
    opc::patch_replace(patch, list.start(), list.end(), fitted_fragment(list, markup));
  }
  if (formats) patch_attribute(patch, formats, "name", theme.name);
  if (!written || !markup::format_scheme_described(scheme)) {
    record_fallback_note(context, "presentation", "theme-format-scheme", theme.name);
  }
}

// A newly chosen design's format scheme: the catalogue's text of the whole
// scheme when it keeps one, else the style lists of the design's scheme record.
void patch_format_scheme(SaveContext& context, opc::XmlPatch& patch, opc::XmlNode elements, const model::Theme& theme,
                         const std::optional<std::string>& format_scheme) {
  const opc::XmlNode formats = opc::find_child(elements, ns::kDrawingML, "fmtScheme");
  if (!format_scheme) {
    patch_format_lists(context, patch, formats, theme);
  } else if (formats) {
    opc::patch_replace(patch, formats.start(), formats.end(), fitted_fragment(formats, *format_scheme));
  } else {
    record_fallback_note(context, "presentation", "theme-format-scheme", theme.name);
  }
}

SaveResult<void> patch_theme_part(SaveContext& context, std::string_view part, const model::Theme& theme,
                                  bool design_change, const std::optional<std::string>& format_scheme) {
  const std::string source(SLIDES_TRY(package_step(opc::part_text(context.output, part))));
  const opc::XmlDocument document = SLIDES_TRY(parse_part_xml(part, source));
  const opc::XmlNode root = document.root_element();
  opc::XmlPatch patch(source);
  patch_attribute(patch, root, "name", theme.name);

  if (const opc::XmlNode elements = opc::find_child(root, ns::kDrawingML, "themeElements")) {
    if (design_change) patch_format_scheme(context, patch, elements, theme, format_scheme);
    const markup::SchemeNames names = markup::scheme_display_names(theme);
    if (const opc::XmlNode colors = opc::find_child(elements, ns::kDrawingML, "clrScheme")) {
      patch_color_slots(context, patch, colors, theme, names.colors);
    }
    if (const opc::XmlNode fonts = opc::find_child(elements, ns::kDrawingML, "fontScheme")) {
      patch_attribute(patch, fonts, "name", names.fonts);
      patch_font_collection(context, patch, fonts, "majorFont", theme.fonts.major, theme.fonts.majorScripts);
      patch_font_collection(context, patch, fonts, "minorFont", theme.fonts.minor, theme.fonts.minorScripts);
    }
  }
  store_if_changed(context, part, source, opc::finish_patch(std::move(patch)));
  return {};
}

// The parts whose relationships reach the part, each with the ids of those
// relationships.
SaveResult<std::vector<std::pair<std::string, std::vector<std::string>>>> sources_of(const SaveContext& context,
                                                                                     std::string_view part) {
  const opc::Package& package = context.output;
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  const FileNameSearch file(part.substr(part.rfind('/') + 1));
  for (const auto& [rels, bytes] : package.parts) {
    // Most parts' relationships lead elsewhere: only those that may name the
    // part are read.
    if (!rels.ends_with(".rels") || !file.may_name(bytes)) continue;
    const std::optional<std::string> source = opc::part_of_relationships(rels);
    if (!source || (*source != opc::PACKAGE_ROOT && !opc::has_part(package, *source))) continue;
    const std::vector<opc::Relationship> relationships =
        SLIDES_TRY(package_step(context.relationships_read.read(package, *source)));
    std::vector<std::string> ids;
    for (const opc::Relationship& r : relationships) {
      if (r.target_mode == opc::TargetMode::Internal && r.target == part) ids.push_back(r.id);
    }
    if (!ids.empty()) out.emplace_back(*source, std::move(ids));
  }
  return out;
}

// The reader names a theme after its part: a newly chosen design's theme moves
// to a part named after the design's id, so that it reads back as that design,
// and every relationship to the old part follows it (the old part, then
// unreachable, leaves the package), but those of the master parts that keep
// the old theme: for them the old part keeps its bytes. An id that cannot name
// a part leaves the theme where it is, noted: it reads back under the part's
// name.
SaveResult<std::string> move_theme_to_id_part(SaveContext& context, const std::string& part, std::string_view id,
                                              const std::vector<std::string>& keeping) {
  if (part_base_name(part) == id) return part;
  const std::optional<std::string> moved = part_name_for_id(context, part.substr(0, part.rfind('/') + 1), id);
  if (!moved) {
    record_fallback_note(context, "presentation", "theme", "id");
    return part;
  }
  const std::optional<std::string> type = SLIDES_TRY(output_content_type(context, part));
  std::string bytes(SLIDES_TRY(package_step(opc::part_bytes(context.output, part))));
  claim_part(context, *moved);
  claim_part(context, opc::CONTENT_TYPES_PART);
  opc::put_part(context.output, *moved, std::move(bytes));
  SLIDES_TRY(set_output_content_type(context, *moved, type ? std::string_view(*type) : kThemeContentType));
  SLIDES_TRY(copy_output_relationships(context, part, *moved));
  if (!keeping.empty()) {
    std::string kept(SLIDES_TRY(package_step(opc::part_bytes(context.source, part))));
    opc::put_part(context.output, part, std::move(kept));
  }
  for (const auto& [source, ids] : SLIDES_TRY(sources_of(context, part))) {
    if (std::find(keeping.begin(), keeping.end(), source) != keeping.end()) continue;
    claim_part(context, opc::rels_part_name(source));
    for (const std::string& rid : ids) {
      SLIDES_TRY(package_step(opc::retarget_relationship(context.output, source, rid, *moved)));
    }
  }
  return *moved;
}

// ---- master pass --------------------------------------------------------------

struct MasterPass {
  const std::vector<std::string>& master_parts;
  const std::optional<std::string>& theme_part;
  const catalogue::DesignVariant* design = nullptr;
  const std::optional<std::string>& text_styles;
  const model::Deck& base;
  const model::Deck& deck;
};

template <class T>
const T* find_by_id(const std::vector<T>& list, std::string_view id) {
  for (const T& item : list) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

const std::string* master_part_of(const std::vector<std::string>& parts, std::string_view id) {
  for (const std::string& part : parts) {
    if (part_base_name(part) == id) return &part;
  }
  return nullptr;
}

// A part of its own for a master theme the package does not hold (a master
// that kept its theme while the others took a new design): written whole and
// named after the theme's id, so that it reads back as that theme.
SaveResult<std::string> new_master_theme_part(SaveContext& context, const model::Theme& theme) {
  std::optional<std::string> part = part_name_for_id(context, "/ppt/theme/", theme.id);
  if (!part) {
    record_fallback_note(context, "presentation", "theme", "id");
    part = next_free_part_name(context, "/ppt/theme/theme");
  }
  claim_part(context, *part);
  claim_part(context, opc::CONTENT_TYPES_PART);
  opc::put_part(context.output, *part, markup::write_theme_part(theme));
  if (!markup::format_scheme_described(catalogue::master_format_scheme(theme))) {
    record_fallback_note(context, "presentation", "theme-format-scheme", theme.name);
  }
  SLIDES_TRY(set_output_content_type(context, *part, kThemeContentType));
  return *part;
}

// The theme part a master follows: the presentation's theme for the deck's
// theme; for a master theme, the part the master already follows when the base
// deck gave it that same theme, else a new part (one per theme id).
SaveResult<std::optional<std::string>> theme_part_for(SaveContext& context, const MasterPass& pass,
                                                      const model::Master& master, const model::Master& base,
                                                      std::map<std::string, std::string>& made) {
  if (master.themeId == pass.deck.theme.id) {
    if (master.themeId == base.themeId && pass.deck.theme == pass.base.theme) return std::optional<std::string>();
    return pass.theme_part;
  }
  const model::Theme* now = model::theme_by_id(pass.deck, master.themeId);
  const model::Theme* before = model::theme_by_id(pass.base, base.themeId);
  if (now == nullptr || (master.themeId == base.themeId && before != nullptr && *before == *now)) {
    return std::optional<std::string>();
  }
  auto found = made.find(master.themeId);
  if (found == made.end()) {
    found = made.emplace(master.themeId, SLIDES_TRY(new_master_theme_part(context, *now))).first;
  }
  // A part that could not be named after the theme reads back under its own
  // name, and the master with it.
  if (part_base_name(found->second) != master.themeId) record_fallback_note(context, master.id, "theme", "id");
  return std::optional<std::string>(found->second);
}

SaveResult<void> point_master_at_theme(SaveContext& context, const MasterPass& pass, const model::Master& master,
                                       const model::Master& base, std::string_view part,
                                       std::map<std::string, std::string>& made) {
  const std::optional<std::string> theme_part = SLIDES_TRY(theme_part_for(context, pass, master, base, made));
  if (!theme_part) return {};
  const std::vector<opc::Relationship> relationships =
      SLIDES_TRY(package_step(opc::read_relationships(context.output, part)));
  const opc::Relationship* theme = find_theme_relationship(relationships);
  if (theme == nullptr) return {};
  if (theme->target_mode == opc::TargetMode::Internal && theme->target == *theme_part) return {};
  claim_part(context, opc::rels_part_name(part));
  return package_step(opc::retarget_relationship(context.output, part, theme->id, *theme_part));
}

// The background fill styles of the theme part the master relates, as the
// output holds it; none where it relates no theme part or the part does not
// read.
std::vector<drawingml::DrawingFill> master_theme_background_fills(const SaveContext& context,
                                                                  std::string_view master_part) {
  auto theme_part = opc::relationship_target_by_type(context.output, master_part, "/theme");
  if (!theme_part.ok() || !theme_part.value()) return {};
  auto text = opc::part_text(context.output, *theme_part.value());
  if (!text.ok()) return {};
  return theme_background_fills(text.value());
}

// Whether a background style draws the colour its master's element is written
// with: the theme's background fill of the style's row (styles 1 to 4 the
// first, 5 to 8 the second, 9 to 12 the third) is a solid fill of the style's
// own colour, the placeholder colour, as it stands.
bool style_draws_its_colour(const std::vector<drawingml::DrawingFill>& fills, uint8_t style) {
  const size_t row = style >= 1 ? static_cast<size_t>(style - 1) / 4 : fills.size();
  if (row >= fills.size()) return false;
  const auto* solid = std::get_if<drawingml::SolidFill>(&fills[row]);
  if (solid == nullptr || !solid->color.modifiers.empty()) return false;
  const drawingml::SchemeBase* scheme = solid->color.scheme();
  return scheme != nullptr && scheme->name == "phClr";
}

// The background element of the master, its picture bound through an image
// relationship of the master part (an equal one is reused). A picture whose
// media the package lacks is left out, with the relationship lookup's note.
SaveResult<void> patch_master_background(SaveContext& context, const MasterPass& pass, opc::XmlPatch& patch,
                                         const model::Master& master, std::string_view part, opc::XmlNode common,
                                         const markup::MarkupPrefixes& prefixes) {
  const model::PictureFill* picture = master.backgroundPicture ? &*master.backgroundPicture : nullptr;
  const std::optional<std::string> picture_id =
      SLIDES_TRY(picture_fill_relationship(context, part, picture, master.id, ""));
  if (picture_id) claim_part(context, opc::rels_part_name(part));
  const MasterBackground background{pass.deck, master, pass.design, picture_id ? picture : nullptr,
                                    picture_id.value_or(std::string()),
                                    master_theme_background_fills(context, part)};
  const std::string text = write_master_bg_element(prefixes, background, context.notes);
  if (!common) {
    record_fallback_note(context, master.id, "background", master.background);
  } else if (const opc::XmlNode bg = opc::find_child(common, ns::kPresentationML, "bg")) {
    opc::patch_replace(patch, bg.start(), bg.end(), text);
  } else if (const opc::XmlNode first = common.first_element_child()) {
    opc::patch_insert(patch, first.start(), text);
  } else {
    opc::patch_append_child(patch, common, text);
  }
  return {};
}

SaveResult<void> patch_master(SaveContext& context, const MasterPass& pass, const model::Master& master,
                              const model::Master& base, std::string_view part) {
  const std::string source(SLIDES_TRY(package_step(opc::part_text(context.output, part))));
  const opc::XmlDocument document = SLIDES_TRY(parse_part_xml(part, source));
  const opc::XmlNode root = document.root_element();
  const markup::MarkupPrefixes prefixes = markup::prefixes_of_root(root);
  opc::XmlPatch patch(source);

  if (pass.text_styles && master.themeId == pass.deck.theme.id) {
    const opc::XmlNode styles = opc::find_child(root, ns::kPresentationML, "txStyles");
    if (styles) {
      opc::patch_replace(patch, styles.start(), styles.end(), fitted_fragment(styles, *pass.text_styles));
    } else {
      record_fallback_note(context, master.id, "text-styles", pass.deck.theme.name);
    }
  }

  const model::ColorMapping map = document::master_color_map(pass.deck, &master);
  const opc::XmlNode color_map = opc::find_child(root, ns::kPresentationML, "clrMap");
  if (color_map &&
      (pass.design != nullptr || master.backgroundStyle != base.backgroundStyle || master.colorMap != base.colorMap)) {
    const AttributePairs pairs = color_map_pairs(map);
    for (size_t n = 0; n < 4; ++n) patch_attribute(patch, color_map, pairs[n].first, pairs[n].second);
  }

  if (master.preserve != base.preserve) {
    patch_attribute(patch, root, "preserve", master.preserve ? std::optional<std::string>("1") : std::nullopt);
  }

  const opc::XmlNode common = opc::find_child(root, ns::kPresentationML, "cSld");
  if (master.name != base.name && common) patch_attribute(patch, common, "name", master.name);

  const bool same_background = pptx::background_follows_reference(base, master) ||
                               (!pptx::background_leaves_reference(base, master) &&
                                master.background == base.background &&
                                master.backgroundGradient == base.backgroundGradient &&
                                master.backgroundPicture == base.backgroundPicture &&
                                master.backgroundStyle == base.backgroundStyle);
  const bool rewrite_background = !same_background || pass.design != nullptr;
  if (rewrite_background) SLIDES_TRY(patch_master_background(context, pass, patch, master, part, common, prefixes));
  store_if_changed(context, part, source, opc::finish_patch(std::move(patch)));
  // A picture the background no longer shows leaves no relationship behind.
  if (rewrite_background && base.backgroundPicture) SLIDES_TRY(drop_unused_image_relationships(context, part));
  return {};
}

SaveResult<void> run_master_pass(SaveContext& context, const MasterPass& pass) {
  if (pass.base.masters.empty()) return {};
  const bool theme_changed = !(pass.deck.theme == pass.base.theme);
  std::map<std::string, std::string> made;
  for (const model::Master& master : pass.deck.masters) {
    const model::Master* base = model::master_by_id(pass.base, master.id);
    const std::string* part = master_part_of(pass.master_parts, master.id);
    if (base == nullptr || part == nullptr) continue;
    SLIDES_TRY(point_master_at_theme(context, pass, master, *base, *part, made));
    if (masters_equal(master, *base) && !(pass.design != nullptr && theme_changed)) continue;
    SLIDES_TRY(patch_master(context, pass, master, *base, *part));
  }
  return {};
}

}  // namespace

std::string write_bg_element(const markup::MarkupPrefixes& prefixes, const AttributePairs& pairs,
                             const model::ThemeColors& colors, std::string_view background,
                             const model::BackgroundGradient* gradient, const model::PictureFill* picture,
                             std::string_view picture_relationship_id, const model::ThemeColorRef* theme) {
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  std::string fill_text;
  if (picture != nullptr && !picture_relationship_id.empty()) {
    fill_text = markup::write_blip_fill(prefixes, *picture, picture_relationship_id);
  } else if (gradient != nullptr) {
    fill_text = markup::write_gradient_fill(prefixes, *gradient);
  } else {
    std::string color;
    if (drawingml::theme_color_by_slot(colors, background)) {
      std::string_view name = background;
      for (const auto& [role, slot] : pairs) {
        if (slot == background) {
          name = role;
          break;
        }
      }
      color = fill("<{}schemeClr val=\"{}\"/>", a, name);
    } else if (theme != nullptr) {
      color = markup::write_theme_color_ref(a, *theme, 100);
    } else {
      color = fill("<{}srgbClr val=\"{}\"/>", a, markup::srgb_value(background));
    }
    fill_text = fill("<{}solidFill>{}</{}solidFill>", a, color, a);
  }
  return fill("<{}bg><{}bgPr>{}<{}effectLst/></{}bgPr></{}bg>", p, p, fill_text, a, p, p);
}

std::vector<drawingml::DrawingFill> theme_background_fills(std::string_view theme_text) {
  auto parsed = drawingml::parse_theme(theme_text);
  if (!parsed.ok()) return {};
  return std::move(parsed.value().background_fill_styles);
}

std::optional<uint8_t> shown_background_style(const model::Master& master, const catalogue::DesignVariant* design) {
  if (master.backgroundStyle) return master.backgroundStyle;
  if (design != nullptr && design->background_slot == master.background) return design->background_style;
  return std::nullopt;
}

std::string write_master_bg_element(const markup::MarkupPrefixes& prefixes, const MasterBackground& background,
                                    std::vector<LoadNote>& notes) {
  const model::Master& master = background.master;
  const model::ColorMapping map = document::master_color_map(background.deck, &master);
  const std::optional<uint8_t> style = shown_background_style(master, background.design);
  if (style && (master.backgroundStyle ||
                (*style >= 5 && !style_draws_its_colour(background.theme_background_fills, *style)))) {
    notes.push_back(LoadNote{master.id, "background-style", fill("{}", int(*style))});
  }
  return write_bg_element(prefixes, color_map_pairs(map), background.deck.theme.colors, master.background,
                          master.backgroundGradient ? &*master.backgroundGradient : nullptr, background.picture,
                          background.picture_relationship_id,
                          markup::kept_theme_link(master.provenance->backgroundTheme, master.background));
}

SaveResult<void> write_theme(SaveContext& context, std::string_view presentation_part, const model::Deck& base,
                             const model::Deck& deck) {
  // A package's main theme is its first master's: a deck whose first master
  // shows another theme reads back with the two in each other's place.
  if (!deck.masters.empty() && deck.masters.front().themeId != deck.theme.id &&
      find_by_id(deck.masterThemes, deck.masters.front().themeId) != nullptr) {
    record_fallback_note(context, "presentation", "theme", "first-master");
  }
  const std::vector<opc::Relationship> relationships =
      SLIDES_TRY(package_step(context.relationships_read.read(context.output, presentation_part)));
  const std::vector<std::string> master_parts = slide_master_targets(relationships);
  // The deck's theme is the part of the master the read took first (the
  // master list's first), which the relationships need not list first: each
  // other master's theme part is its own.
  const std::string* first_master =
      base.masters.empty() ? nullptr : master_part_of(master_parts, base.masters.front().id);
  if (first_master == nullptr && !master_parts.empty()) first_master = &master_parts.front();
  std::optional<std::string> theme_part;
  if (first_master != nullptr) {
    theme_part = SLIDES_TRY(package_step(opc::relationship_target_by_type(context.output, *first_master, "/theme")));
  }
  const catalogue::DesignVariant* design = catalogue::theme_design_variant(deck.theme.id, deck.theme.variant);
  // A design applied in the session over the one read (another design, then
  // the one read again) gives the theme the design's format scheme: written
  // as a change of design, as the session shows it.
  const bool design_change =
      design != nullptr && (deck.theme.id != base.theme.id || deck.theme.formats != base.theme.formats);

  std::optional<std::string> format_scheme;
  std::optional<std::string> text_styles;
  if (design_change) {
    format_scheme = catalogue::design_format_scheme_text(deck.theme.id);
  } else if (deck.theme == base.theme) {
    return run_master_pass(context, MasterPass{master_parts, theme_part, design, text_styles, base, deck});
  }
  if (theme_part) SLIDES_TRY(patch_theme_part(context, *theme_part, deck.theme, design_change, format_scheme));
  if (theme_part && deck.theme.id != base.theme.id) {
    std::vector<std::string> keeping;
    for (const model::Master& master : deck.masters) {
      const std::string* part = master_part_of(master_parts, master.id);
      const bool keeps = master.themeId == base.theme.id && find_by_id(deck.masterThemes, master.themeId) != nullptr;
      if (part != nullptr && keeps) keeping.push_back(*part);
    }
    theme_part = SLIDES_TRY(move_theme_to_id_part(context, *theme_part, deck.theme.id, keeping));
  }
  if (design_change) text_styles = catalogue::design_text_styles_text(deck.theme.id);
  return run_master_pass(context, MasterPass{master_parts, theme_part, design, text_styles, base, deck});
}

}  // namespace slides::pptx
