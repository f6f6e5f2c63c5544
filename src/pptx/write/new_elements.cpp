#include "pptx/write/new_elements.h"

#include <algorithm>
#include <array>

#include "document/binding.h"
#include "document/passed_on_look.h"
#include "document/placeholder_ink.h"
#include "document/run_level_flags.h"
#include "document/level_looks.h"
#include "document/text_runs.h"
#include "drawingml/character.h"
#include "drawingml/color_map.h"
#include "model/deck_lookups.h"
#include "model/placeholder_binding.h"
#include "opc/content_types.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/markup/markup_source.h"
#include "pptx/markup/markup_text.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/placeholders.h"
#include "pptx/write/body_change.h"
#include "pptx/write/kept_parts.h"
#include "pptx/write/markup_group.h"
#include "pptx/write/markup_ink.h"
#include "pptx/write/markup_links.h"
#include "pptx/write/markup_shapes.h"
#include "pptx/write/shape_properties_patch.h"
#include "pptx/write/slide_relationships.h"
#include "pptx/write/slide_theme_links.h"

namespace slides::pptx {

namespace {

constexpr std::string_view kMediaRelationshipType = "http://schemas.microsoft.com/office/2007/relationships/media";
constexpr std::string_view kInkRelationshipType = "http://schemas.microsoft.com/office/2011/relationships/inkXml";
constexpr std::string_view kInkContentType = "application/inkml+xml";

std::string_view placeholder_type_name(model::PlaceholderKind kind) {
  switch (kind) {
    case model::PlaceholderKind::Title: return "title";
    case model::PlaceholderKind::Subtitle: return "subTitle";
    case model::PlaceholderKind::Body: return "body";
    case model::PlaceholderKind::Picture: return "pic";
    case model::PlaceholderKind::Date: return "dt";
    case model::PlaceholderKind::Footer: return "ftr";
    case model::PlaceholderKind::Number: return "sldNum";
  }
  return "body";
}

SaveResult<std::string> add_relationship(SaveContext& context, std::string_view part, std::string_view type,
                                         std::string_view target) {
  return add_output_relationship(context, part, type, target);
}

// A new element's line transparency that its outline cannot carry.
template <class E>
bool line_alpha_uncarried(const E& element) {
  const OutlineSide side{element.lineAlpha, element.line, element.lineGradient};
  return element.lineAlpha && !carried_line_alpha(side);
}

// What the style reference (the a:fontRef of its p:style) of the placeholder
// shape holding a p:ph gives the text of the placeholders bound to it: a
// colour, a theme font. A package read draws them where the text and the
// list styles above the reference state none.
struct FontReferenceLooks {
  bool color = false;
  bool font = false;
};

FontReferenceLooks font_reference_looks(opc::XmlNode ph) {
  const opc::XmlNode shape = ph.parent().parent().parent();
  const opc::XmlNode reference =
      opc::find_child(opc::find_child(shape, markup::uri::kPresentationML, "style"), markup::uri::kDrawingML, "fontRef");
  if (!reference) return {};
  const drawingml::CharacterProperties looks = drawingml::read_font_ref(reference);
  return {looks.color.has_value(), looks.latin.has_value()};
}

// The kind of the master's placeholder a slide placeholder of that kind
// draws from beneath its layout's: a title the title's, a date, footer or
// number its own, any other the body's.
model::PlaceholderKind master_kind_of(model::PlaceholderKind kind) {
  switch (kind) {
    case model::PlaceholderKind::Title:
    case model::PlaceholderKind::Date:
    case model::PlaceholderKind::Footer:
    case model::PlaceholderKind::Number: return kind;
    default: return model::PlaceholderKind::Body;
  }
}

struct ElementWriter {
  SaveContext& context;
  const SlideWriterContext& writers;
  std::string_view part;
  const markup::MarkupPrefixes& prefixes;
  uint32_t id;
  const model::Slide& slide;

  void note(std::string_view kind, std::string_view element_id) {
    record_fallback_note(context, slide.id, kind, element_id);
  }

  SaveResult<std::optional<std::string>> fill_relationship(const model::PictureFill* fill, std::string_view element_id) {
    return picture_fill_relationship(context, part, fill, slide.id, element_id);
  }

  // The element with only the theme links that give, on the slide, the looks
  // it shows: one pasted from a slide of another theme or colour map keeps
  // the colours and typefaces it was pasted with, and loses the links (noted
  // "theme-link" under its id).
  template <class E>
  E linked_for_slide(const E& element) {
    E own = element;
    if (writers.deck != nullptr && drop_broken_links(own, links_of_slide(*writers.deck, slide))) {
      note("theme-link", own.id);
    }
    return own;
  }

  SaveResult<std::optional<std::string>> operator()(const model::ShapeElement& given) {
    const model::ShapeElement shape = linked_for_slide(given);
    const std::optional<std::string> rid = SLIDES_TRY(fill_relationship(shape.pictureFill.get(), shape.id));
    for (std::string_view kind : unkept_shape_looks(shape, rid.has_value())) note(kind, shape.id);
    return std::optional<std::string>(markup::write_new_shape(prefixes, id, shape, rid, writers.default_run_looks));
  }

  SaveResult<std::optional<std::string>> operator()(const model::TextElement& given) {
    const model::TextElement text = with_level_looks_stated(linked_for_slide(given));
    markup::NewTextLook stated = new_text_look(text);
    state_over_font_references(text, stated);
    // A fill passed on by the layout is the layout's to write.
    std::optional<std::string> rid;
    if (stated.visual != markup::VisualUse::PassedOn) {
      rid = SLIDES_TRY(fill_relationship(text.pictureFill.get(), text.id));
      if (text.fillAlpha && !carries_fill_alpha(text, rid.has_value())) note("fill", text.id);
    }
    if (line_alpha_uncarried(text)) note("outline", text.id);
    // An outline its binding's first level draws, which the text does not
    // show: stated off, it draws none, but a read takes the line stated off
    // for an outline of no colour.
    if (text.placeholder && !stated.defaults.empty() && stated.defaults.front().outline) note("text-style", text.id);
    // A style outline, gradient or effect list over fields alone has no run a
    // package read takes it from; runs with fills of their own can leave the
    // style's gradient nowhere; a style colour beside the gradient has no
    // place of its own.
    const bool over_fields_alone = (text.style.gradient || text.style.effects || text.style.outline) &&
                                   document::has_field(text.runs) &&
                                   !document::has_character_outside_fields(text.text, text.runs);
    if (over_fields_alone || (text.style.gradient && !markup::runs_show_template_fill(text.runs)) ||
        markup::style_color_beside_gradient(text.style)) {
      note("text-style", text.id);
    }
    std::optional<std::string> attributes;
    if (text.placeholder) attributes = SLIDES_TRY(placeholder_attributes(context, writers, slide, text));
    // One that a read binds to none of several equal placeholders of its
    // layout reads back without the look its layout gives it here.
    if (text.placeholder && writers.deck != nullptr &&
        document::read_placement(*writers.deck, slide.layoutId, text.placeholderIdx.value_or(0), *text.placeholder)
            .ambiguous) {
      note("placeholder", text.id);
    }
    const markup::TextBodyChange change =
        text_element_body_change(writers, {slide.layoutId, slide.layoutId}, nullptr, text);
    if (text.inherited && !placed_by_layout(writers.deck, slide.layoutId, text)) {
      model::TextElement placed = text;
      placed.inherited = false;
      return std::optional<std::string>(
          markup::write_new_text_element(prefixes, id, placed, attributes, change, rid, std::move(stated)));
    }
    return std::optional<std::string>(
        markup::write_new_text_element(prefixes, id, text, attributes, change, rid, std::move(stated)));
  }

  // A placeholder's runs that state no size, typeface or colour show its
  // style's, whatever list level their paragraph is on; where the level they
  // are on here draws another (one pasted from a deck whose second level
  // draws its first level's size, onto one whose second level draws
  // larger), they state the style's, as the patch of a text does.
  model::TextElement with_level_looks_stated(model::TextElement text) const {
    if (!text.placeholder || writers.deck == nullptr || text.text.empty()) return text;
    const std::vector<model::LevelLook> shown = document::shown_level_looks(
        document::element_level_looks(text, *writers.deck, slide.layoutId, slide.colorMap), text, text.style);
    text.runs = document::with_style_looks_stated(text.text, std::move(text.runs), text.style, shown);
    return text;
  }

  markup::NewTextLook new_text_look(const model::TextElement& text) const {
    markup::NewTextLook out{stated_size(text), stated_color(text), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    if (!text.placeholder) {
      // What the text box's style shows itself needs no stating off.
      out.defaults = writers.default_run_looks;
      for (markup::DefaultRunLook& look : out.defaults) {
        look.bold = look.bold && text.style.bold != true;
        look.italic = look.italic && text.style.italic != true;
        look.caps = look.caps && text.style.caps != true;
        look.outline = look.outline && !text.style.outline;
      }
      if (const std::optional<model::TextStyle> shown = inherited_text_style(writers.deck, slide.layoutId, text)) {
        out.listFont = list_font_to_state(text, shown->fontFamily);
        out.listColor = list_color_to_state(text, *shown);
        out.listSize = list_size_to_state(text, shown->fontSize);
      }
      return out;
    }
    if (writers.deck != nullptr) out.visual = placeholder_visual_use(*writers.deck, slide.layoutId, text);
    // Bold and italic, on or off, where the placeholder would show another
    // setting or none: a copied placeholder whose text was turned off keeps
    // it off. Its typeface where the placeholder would show another.
    if (bound_to_unlisted(writers.deck, slide.layoutId, text)) {
      // A read binds it to a placeholder shape the deck does not list: the
      // typeface that shape passes on is not the one the session shows, nor
      // bold or italic it gives on.
      out.font = text.style.fontFamily;
      const FlagsOff off = unlisted_flags_off(writers.deck, slide.layoutId, text);
      if (off.bold) out.bold = false;
      if (off.italic) out.italic = false;
      level_flags_off(text, out);
      return out;
    }
    const std::optional<model::TextStyle> shown = inherited_text_style(writers.deck, slide.layoutId, text);
    if (!shown) return out;
    const bool readers_part = !text.text.empty() && bound_elsewhere(text);
    if (text.style.fontFamily != shown->fontFamily) {
      out.font = text.style.fontFamily;
    } else if (readers_part) {
      // Readers part on what a placeholder of another kind, or none, at its
      // index passes on: its runs state the typeface the text shows, through
      // the theme font its first level names where that is the one shown.
      out.font = text.style.fontFamily;
      out.fontTheme = first_level_font_slot(text);
    }
    // A look without bold or italic shows them off, which a placeholder that
    // would show them on must state (one pasted from another deck).
    if (text.style.bold && text.style.bold != shown->bold) out.bold = text.style.bold;
    if (!text.style.bold && shown->bold == true) out.bold = false;
    if (text.style.italic && text.style.italic != shown->italic) out.italic = text.style.italic;
    if (!text.style.italic && shown->italic == true) out.italic = false;
    if (readers_part) {
      // Nor do they agree on the bold or italic it passes on (a subtitle on a
      // layout whose only other text placeholders are a chart's, stating
      // bold): the runs state those the text shows, on or off.
      out.bold = text.style.bold.value_or(false);
      out.italic = text.style.italic.value_or(false);
    }
    // Capitals, shown or not, where the placeholder would show the other (a
    // title pasted in mixed case onto a deck whose titles are in capitals):
    // its runs state them, an empty text's one run too, which a read takes
    // its style's from.
    if (text.style.caps == true && shown->caps != true) out.cap = model::TextCap::All;
    if (text.style.caps != true && shown->caps == true) out.cap = model::TextCap::None;
    // Likewise the bold, italic, underline and capitals its binding's levels
    // give and the outline its first level draws, which its list style
    // states off where the text shows them off.
    level_flags_off(text, out);
    if (shown->outline && !text.style.outline) {
      if (out.defaults.empty()) out.defaults.assign(9, markup::DefaultRunLook{});
      out.defaults.front().outline = true;
    }
    return out;
  }

  // A placeholder whose layout's or master's placeholder shape refers to a
  // colour or a theme font for its text (a style reference): where its runs
  // state none, a package read draws the reference's, which the session does
  // not show. They state the colour and typeface the text shows.
  void state_over_font_references(const model::TextElement& text, markup::NewTextLook& stated) const {
    if (!text.placeholder || (stated.color && stated.font)) return;
    const FontReferenceLooks references = bound_font_references(text);
    if (references.color && !stated.color && !text.style.gradient && !text.style.color.empty()) {
      stated.color = text.style.color;
    }
    if (references.font && !stated.font && !text.style.fontFamily.empty()) {
      stated.font = text.style.fontFamily;
      stated.fontTheme = first_level_font_slot(text);
    }
  }

  // What the style references of the layout's placeholder shape the text
  // binds to, and of the master's beneath it, give its text; nothing where a
  // part cannot be read.
  FontReferenceLooks bound_font_references(const model::TextElement& text) const {
    FontReferenceLooks out;
    const auto layout = writers.layout_parts.find(slide.layoutId);
    if (layout == writers.layout_parts.end()) return out;
    const uint32_t idx = text.placeholderIdx.value_or(0);
    const auto take = [&out](opc::XmlNode ph) {
      const FontReferenceLooks looks = font_reference_looks(ph);
      out.color = out.color || looks.color;
      out.font = out.font || looks.font;
    };
    // A part that names no font reference anywhere is not parsed: most
    // layouts and masters state none, and every new placeholder asks.
    const auto text_of = [this](const std::string& part) -> std::optional<opc::XmlDocument> {
      const auto bytes = opc::part_text(context.output, part);
      if (!bytes || bytes->find("fontRef") == std::string_view::npos) return std::nullopt;
      auto document = parse_part_xml(part, *bytes);
      if (!document) return std::nullopt;
      return std::move(*document);
    };
    if (const std::optional<opc::XmlDocument> document = text_of(layout->second)) {
      const std::vector<opc::XmlNode> found = markup::placeholder_ph_elements(document->root(), *text.placeholder);
      auto chosen = std::find_if(found.begin(), found.end(),
                                 [&](opc::XmlNode ph) { return placeholder_idx(ph).value_or(0) == idx; });
      if (chosen != found.end()) {
        take(*chosen);
      } else if (!found.empty()) {
        take(found.front());
      }
    }
    const auto master = opc::relationship_target_by_type(context.output, layout->second, "/slideMaster");
    if (!master || !*master) return out;
    if (const std::optional<opc::XmlDocument> document = text_of(**master)) {
      const std::vector<opc::XmlNode> found =
          markup::placeholder_ph_elements(document->root(), master_kind_of(*text.placeholder));
      if (!found.empty()) take(found.front());
    }
    return out;
  }

  // The levels whose bold, italic, underline or capitals, which the
  // placeholder's binding gives, its list style states off: where its text
  // shows them off.
  void level_flags_off(const model::TextElement& text, markup::NewTextLook& out) const {
    const document::LevelFlagsUnshown off = document::level_flags_unshown(
        text, *writers.deck, document::PlaceholderRef{slide.layoutId, text.placeholderIdx.value_or(0), text.placeholder});
    const auto any = [](const std::array<bool, 9>& levels) {
      return std::find(levels.begin(), levels.end(), true) != levels.end();
    };
    if (!any(off.bold) && !any(off.italic) && !any(off.underline) && !any(off.caps)) return;
    out.defaults.assign(off.bold.size(), markup::DefaultRunLook{});
    for (size_t level = 0; level < off.bold.size(); ++level) {
      out.defaults[level].bold = off.bold[level];
      out.defaults[level].italic = off.italic[level];
      out.defaults[level].underline = off.underline[level];
      out.defaults[level].caps = off.caps[level];
    }
  }

  const LayoutPlaceholderEntry* bound_entry(const model::TextElement& text) const {
    if (bound_to_unlisted(writers.deck, slide.layoutId, text)) return nullptr;
    return bound_layout_placeholder(writers.layout_placeholders.of_layout(slide.layoutId), slide.layoutId, text);
  }

  // Whether none of the layout's placeholders of the placeholder's kind binds
  // it: the one of its index is of another kind (a body pasted onto a layout
  // whose placeholder of that index is a date), or the layout has neither.
  // A read binds it to the master's of its kind; others take what the
  // layout's placeholder of its index, or one of a kind alike, passes on.
  bool bound_elsewhere(const model::TextElement& text) const {
    if (!text.placeholder || bound_to_unlisted(writers.deck, slide.layoutId, text)) return false;
    const LayoutPlaceholderEntry* bound = bound_entry(text);
    return bound == nullptr || bound->kind != *text.placeholder;
  }

  // The theme font the text's first level names, where it draws the
  // typeface the text shows.
  std::optional<model::ThemeFontSlot> first_level_font_slot(const model::TextElement& text) const {
    if (writers.deck == nullptr) return std::nullopt;
    const model::LevelLooks levels =
        document::element_level_looks(text, *writers.deck, slide.layoutId, slide.colorMap);
    if (levels.empty() || levels.front().font != text.style.fontFamily) return std::nullopt;
    return levels.front().fontTheme;
  }

  // The text size a new placeholder states: its own where its layout's
  // placeholder gives another, and always where none of the layout's of its
  // kind binds it (a package read then takes the size from the master's text
  // style of its kind).
  std::optional<double> stated_size(const model::TextElement& text) const {
    if (!text.placeholder) return std::nullopt;
    const LayoutPlaceholderEntry* bound = bound_entry(text);
    if (bound != nullptr && bound->kind == *text.placeholder && bound->font_size == text.style.fontSize) {
      return std::nullopt;
    }
    return text.style.fontSize;
  }

  // The text colour a new placeholder states. An empty one: its own where its
  // layout's placeholder gives another or the slide's own colour map shows
  // what it gives as another, and always where none of the layout's binds it,
  // as its size. One with characters, whose runs state a colour
  // where it differs from the style's: the style's where it is not the one
  // the placeholder inherits, through the slide's own colour map where it has
  // one (a pasted slide mapping light text on dark).
  std::optional<std::string> stated_color(const model::TextElement& text) const {
    if (!text.placeholder || text.style.gradient) return std::nullopt;
    if (!text.text.empty()) {
      if (!bound_elsewhere(text) && shows_inherited_color(writers, slide.layoutId, text) &&
          !slide_map_shows_other_ink(text)) {
        return std::nullopt;
      }
      return text.style.color;
    }
    const LayoutPlaceholderEntry* bound = bound_entry(text);
    if (bound != nullptr && bound->kind == *text.placeholder && bound->color == text.style.color &&
        bound->colorTheme == text.style.colorTheme && !slide_map_shows_other_ink(text)) {
      return std::nullopt;
    }
    return text.style.color;
  }

  // Whether the slide's own colour map has the placeholder show, of what it
  // inherits, another colour than its style's.
  bool slide_map_shows_other_ink(const model::TextElement& text) const {
    if (!slide.colorMap || writers.deck == nullptr) return false;
    const std::optional<model::TextStyle> inherited = inherited_text_style(writers.deck, slide.layoutId, text);
    if (!inherited) return false;
    const document::PlaceholderRef ref{slide.layoutId, text.placeholderIdx.value_or(0), text.placeholder};
    const document::TextInk ink = document::inherited_ink(*writers.deck, ref, *inherited, slide.colorMap);
    return ink.color != text.style.color;
  }

  SaveResult<std::optional<std::string>> operator()(const model::PictureElement& picture) {
    if (!opc::has_part(context.output, picture.mediaId)) {
      note("picture-media-missing", picture.id);
      return std::optional<std::string>();
    }
    if (line_alpha_uncarried(picture)) note("outline", picture.id);
    const std::string rid = SLIDES_TRY(add_relationship(context, part, relationship_type("image"), picture.mediaId));
    if (!picture.media) return std::optional<std::string>(markup::write_new_picture(prefixes, id, picture, rid, nullptr));
    if (!opc::has_part(context.output, picture.media->mediaId)) {
      note("media-missing", picture.id);
      return std::optional<std::string>(markup::write_new_picture(prefixes, id, picture, rid, nullptr));
    }
    markup::MediaRelationshipIds media;
    const std::string kind = picture.media->kind == "audio" ? "audio" : "video";
    media.link = SLIDES_TRY(add_relationship(context, part, relationship_type(kind), picture.media->mediaId));
    media.embed = SLIDES_TRY(add_relationship(context, part, kMediaRelationshipType, picture.media->mediaId));
    for (const model::CaptionTrack& track : picture.media->captions) {
      if (!opc::has_part(context.output, track.part)) {
        note("caption-track-missing", picture.id);
        continue;
      }
      std::string track_id = SLIDES_TRY(add_relationship(context, part, markup::kTrackRelationshipType, track.part));
      media.tracks.push_back(markup::CaptionTrackLink{std::move(track_id), track});
    }
    return std::optional<std::string>(markup::write_new_picture(prefixes, id, picture, rid, &media));
  }

  SaveResult<std::optional<std::string>> operator()(const model::TableElement& given) {
    const model::TableElement table = linked_for_slide(given);
    // A style the deck does not define (a table pasted from a deck that does)
    // is named still, and the table draws without it.
    if (writers.deck != nullptr && model::names_undefined_table_style(*writers.deck, table)) {
      note("table-style", table.id);
    }
    return std::optional<std::string>(markup::write_new_table(prefixes, id, table));
  }

  SaveResult<std::optional<std::string>> operator()(const model::InkElement& ink) {
    const std::string name = next_free_part_name(context, "/ppt/ink/ink");
    const InkColor color = ink_color(writers, slide.layoutId, ink.color);
    opc::put_part(context.output, name, markup::write_ink_part(ink, color.value, color.slot));
    SLIDES_TRY(set_output_content_type(context, name, kInkContentType));
    claim_part(context, name);
    claim_part(context, opc::CONTENT_TYPES_PART);
    const std::string rid = SLIDES_TRY(add_relationship(context, part, kInkRelationshipType, name));
    return std::optional<std::string>(markup::write_ink_content_part(prefixes, id, ink, rid));
  }

  SaveResult<std::optional<std::string>> operator()(const model::OpaqueElement& opaque) {
    return write_opaque_parts(context, writers, prefixes, part, id, slide.id, opaque);
  }
};

// The p:ph of each placeholder shape of a layout that a read keeps as a
// template: the p:sp children of its shape tree, in order.
std::vector<opc::XmlNode> template_phs(const opc::XmlDocument& layout) {
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode child : find_sp_tree(layout).element_children()) {
    if (!child.has_name(markup::uri::kPresentationML, "sp")) continue;
    const opc::XmlNode nv_pr = opc::find_child(find_nv_child(child), markup::uri::kPresentationML, "nvPr");
    if (const opc::XmlNode ph = opc::find_child(nv_pr, markup::uri::kPresentationML, "ph")) out.push_back(ph);
  }
  return out;
}

// The layout placeholder (its p:ph) that a read binds a slide placeholder of
// that type and idx to: the first with the idx whatever its type, else the
// only one of the type, or among several the only one whose idx (0 for none)
// is the wanted one; the null node when none or several.
opc::XmlNode read_binding(const std::vector<opc::XmlNode>& layout_phs, std::string_view type,
                          std::optional<uint32_t> idx) {
  const model::ListBinding<opc::XmlNode> binding = model::bind_in_list(
      layout_phs, idx, [](opc::XmlNode ph) { return placeholder_idx(ph); },
      [&](opc::XmlNode ph) { return placeholder_type(ph) == type; });
  return binding.bound != nullptr ? *binding.bound : opc::XmlNode{};
}

std::span<const std::string_view> select_locks_of(std::string_view local_name) {
  return markup::lock_set_of_kind(local_name == "cxnSp" ? std::string_view("sp") : local_name);
}

}  // namespace

markup::VisualUse placeholder_visual_use(const model::Deck& deck, std::string_view layout_id,
                                         const model::TextElement& element) {
  if (!element.placeholder) return markup::VisualUse::Own;
  const std::optional<model::PassedOnLook> look = document::passed_on_look(
      deck, document::PlaceholderRef{layout_id, element.placeholderIdx.value_or(0), element.placeholder});
  if (!look || !look->drawn) return markup::VisualUse::Own;
  const std::optional<model::PlaceholderVisual> own = model::visual_of(element);
  if (!own) return markup::VisualUse::Undrawn;
  return *own == *look->drawn ? markup::VisualUse::PassedOn : markup::VisualUse::Own;
}

InkColor ink_color(const SlideWriterContext& writers, std::string_view layout_id, const std::string& color) {
  if (!markup::is_theme_slot(color)) return InkColor{color, std::nullopt};
  // The slot's colour in the theme the slide draws with, its master's.
  if (writers.deck != nullptr) {
    const model::Theme& theme = model::theme_of_layout(*writers.deck, layout_id);
    if (std::optional<std::string> value = drawingml::theme_color_by_slot(theme.colors, color)) {
      return InkColor{std::move(*value), color};
    }
  }
  return InkColor{color, color};
}

SaveResult<std::optional<std::string>> write_media_parts(SaveContext& context, const SlideWriterContext& writers,
                                                         std::string_view part, const markup::MarkupPrefixes& prefixes,
                                                         uint32_t id, const model::Slide& slide,
                                                         const model::Element& element) {
  ElementWriter writer{context, writers, part, prefixes, id, slide};
  return std::visit(writer, element);
}

SaveResult<std::string> placeholder_attributes(SaveContext& context, const SlideWriterContext& writers,
                                               const model::Slide& slide, const model::TextElement& element) {
  const uint32_t idx = element.placeholderIdx.value_or(4294967295u);
  std::string fallback = " type=\"" + std::string(placeholder_type_name(*element.placeholder)) + "\"";
  if (idx != 0) fallback += " idx=\"" + std::to_string(idx) + "\"";
  auto layout = writers.layout_parts.find(slide.layoutId);
  if (layout == writers.layout_parts.end()) return fallback;
  const std::string_view text = SLIDES_TRY(package_step(opc::part_text(context.output, layout->second)));
  const opc::XmlDocument document = SLIDES_TRY(parse_part_xml(layout->second, text));
  const std::vector<opc::XmlNode> found = markup::placeholder_ph_elements(document.root(), *element.placeholder);
  if (found.empty()) return fallback;
  auto chosen = std::find_if(found.begin(), found.end(),
                             [&](opc::XmlNode ph) { return placeholder_idx(ph).value_or(0) == idx; });
  static constexpr std::string_view kNames[] = {"type", "idx"};
  static constexpr std::string_view kType[] = {"type"};
  if (chosen != found.end()) {
    // Where another placeholder of the layout comes first with the same idx, a
    // read would bind the copy to that one; without its idx it binds by type.
    const std::vector<opc::XmlNode> all = template_phs(document);
    const std::optional<uint32_t> own = placeholder_idx(*chosen);
    if (own && read_binding(all, placeholder_type(*chosen), own) != *chosen &&
        read_binding(all, placeholder_type(*chosen), std::nullopt) == *chosen) {
      return markup::copy_attributes(*chosen, kType);
    }
    return markup::copy_attributes(*chosen, kNames);
  }
  // No layout placeholder has the element's idx: the type comes from the
  // first of its kind, the idx stays the element's own.
  std::string attributes = markup::copy_attributes(found.front(), kType);
  if (idx != 0 && element.placeholderIdx) attributes += " idx=\"" + std::to_string(idx) + "\"";
  return attributes;
}

SaveResult<std::vector<markup::CaptionTrackLink>> sync_caption_track_relationships(
    SaveContext& context, std::string_view part, const std::vector<model::CaptionTrack>& tracks,
    const NoteTarget& target) {
  auto relationships = SLIDES_TRY(package_step(opc::read_relationships(context.output, part)));
  const std::vector<std::pair<std::string, std::string>> kept =
      markup::caption_track_relationships(std::move(relationships));
  std::vector<markup::CaptionTrackLink> out;
  for (const model::CaptionTrack& track : tracks) {
    if (!opc::has_part(context.output, track.part)) {
      record_note(context, target, "caption-track-missing");
      continue;
    }
    auto existing = std::find_if(kept.begin(), kept.end(), [&](const auto& r) { return r.second == track.part; });
    std::string id = existing != kept.end()
                         ? existing->first
                         : SLIDES_TRY(add_relationship(context, part, markup::kTrackRelationshipType, track.part));
    out.push_back(markup::CaptionTrackLink{std::move(id), track});
  }
  for (const auto& entry : kept) {
    const std::string& id = entry.first;
    const bool used = std::any_of(out.begin(), out.end(), [&](const auto& link) { return link.relationship_id == id; });
    if (!used) SLIDES_TRY(package_step(opc::remove_relationship(context.output, part, id)));
  }
  return out;
}

void select_lock_patch(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                       opc::XmlNode node, bool no_select, const NoteTarget& target) {
  std::vector<markup::OptionalAttribute> attributes;
  for (std::string_view name : select_locks_of(node.local_name())) {
    attributes.push_back({std::string(name), no_select ? std::optional<std::string>("1") : std::nullopt});
  }
  if (!no_select) attributes.push_back({"noSelect", std::nullopt});
  patch_lock_attributes(context, patch, prefixes, node, attributes, "select-lock", target);
}

}  // namespace slides::pptx
