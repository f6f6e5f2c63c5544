/*
 * Turns one graphic frame, or an alternate-content block standing in for one, into a single opaque
 * element with its placement, preview image and whatever content can be read from it.
 * read_graphic_frame drives the work: it picks the branch, settles the geometry, classifies the
 * frame and then follows the path for a chart, a diagram or an equation. Those lookups search the
 * frame's subtree for a relationship Id and resolve it through the context to a part of the
 * package. LoadNotes is more than a log here: it also carries the digests already made, the chart
 * slots left and the record behind take_part_read, so frames of one load share it.
 */
#include "pptx/read/graphic_frame.h"

#include <utility>

#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "opc/package.h"
#include "opc/xml_lookup.h"
#include "pptx/read/chart.h"
#include "pptx/read/markup_queries.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/nv_props.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_fill.h"
#include "pptx/read/shape_tree_parts.h"

namespace slides::pptx {

namespace {

using opc::XmlNode;

// The node itself, then its descendants, in document order: the first element
// that `accept` takes.
template <class Accept>
XmlNode first_in_subtree(XmlNode node, Accept accept) {
  // A null node ends the search with the null node, so a caller may pass on the result of a failed
  // lookup.
  if (!node) return {};
  if (node.is_element() && accept(node)) return node;
  for (XmlNode d : node.descendants()) {
    if (d.is_element() && accept(d)) return d;
  }
  return {};
}

// Without relationships in the context the lookups run over an empty list and find nothing. That
// list is static because a reference to it is returned and has to outlive the call.
const std::vector<opc::Relationship>& context_relationships(const ReadContext& context) {
  static const std::vector<opc::Relationship> none;
  return context.relationships ? *context.relationships : none;
}

// The first relationship with that Id; null when none has it.
const opc::Relationship* relationship_by_id(const std::vector<opc::Relationship>& relationships,
                                            std::string_view id) {
  for (const opc::Relationship& r : relationships) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

// The theme that a chart part's theme-override relationship leads to: only the
// first such relationship counts, and only when it is internal.
std::optional<drawingml::ParsedTheme> chart_theme_override(const opc::Package& package, std::string_view chart_part) {
  auto rels = opc::read_relationships(package, chart_part);
  if (!rels.ok()) return std::nullopt;
  for (const opc::Relationship& r : rels.value()) {
    // Only the end of the type is compared, so the transitional and the strict spelling of the
    // relationship type both match.
    if (!r.type.ends_with("/themeOverride")) continue;
    if (r.target_mode != opc::TargetMode::Internal) return std::nullopt;
    auto text = opc::part_text(package, r.target);
    if (!text.ok()) return std::nullopt;
    return read_theme_override(text.value());
  }
  return std::nullopt;
}

// The internal target of the r:id of the frame's first element of that local
// name (a chart's c:chart, an OLE object's p:oleObj); none for an external one.
std::optional<std::string> embedded_target(const std::vector<opc::Relationship>& relationships, XmlNode frame,
                                           std::string_view local_name) {
  XmlNode holder = first_in_subtree(frame, [local_name](XmlNode e) { return e.local_name() == local_name; });
  if (!holder) return std::nullopt;
  std::optional<std::string_view> id = holder.attribute(opc::ns::kRelationships, "id");
  if (!id) return std::nullopt;
  const opc::Relationship* r = relationship_by_id(relationships, *id);
  if (!r || r->target_mode != opc::TargetMode::Internal) return std::nullopt;
  return r->target;
}

// The digest of the object part an OLE frame embeds, one per part a load
// reads, worked out when first shown or compared; none for other frames and
// for a part the package lacks. A chart's part has none: a save writes a chart
// afresh from its view wherever the view changed, so a digest of it would not
// stay what the session shows.
std::optional<model::PartDigest> embedded_part_digest(const ReadContext& context, XmlNode frame,
                                                      model::OpaqueKind part, LoadNotes& notes) {
  if (!context.package) return std::nullopt;
  if (part != model::OpaqueKind::Ole) return std::nullopt;
  std::optional<std::string> target = embedded_target(context_relationships(context), frame, "oleObj");
  if (!target) return std::nullopt;
  // Frames that embed the same part share the digest stored under its part name; the second one
  // does not look into the package.
  if (auto known = notes.part_digests.find(*target); known != notes.part_digests.end()) return known->second;
  // A relationship can name a part that the package does not hold. Nothing is stored in that case,
  // so the next frame looks again.
  auto held = context.package->parts.find(*target);
  if (held == context.package->parts.end()) return std::nullopt;
  // The digest holds the part's bytes (shared with the package, not copied)
  // until it is worked out.
  model::PartDigest digest = model::PartDigest::of_bytes([bytes = held->second]() -> std::string_view { return bytes; });
  return notes.part_digests.emplace(std::move(*target), std::move(digest)).first->second;
}

// Chooses the reason for an element that ended up with no chart, preview or shapes. The chart's
// text is fetched anew because read_chart_frame hands back only a view and notes; when
// opaque_chart_kind_text names a kind, that name becomes the reason.
model::OpaqueReason reason_without_view(const ReadContext& context, XmlNode frame, model::OpaqueKind part) {
  switch (part) {
    case model::OpaqueKind::Smartart:
      return model::NoDrawingReason{};
    case model::OpaqueKind::Chart: {
      std::optional<std::string_view> text = chart_part_text(context, frame);
      std::optional<std::string> kind = text ? opaque_chart_kind_text(*text) : std::nullopt;
      // The alternative is chosen by position, so reordering the alternatives of OpaqueReason
      // would change what is built here or stop it compiling.
      if (kind) return model::OpaqueReason(std::in_place_index<0>, std::move(*kind));
      return model::NoPreviewReason{};
    }
    default:
      return model::NoPreviewReason{};
  }
}

}  // namespace

// A graphic frame has its transform as a direct child, while a shape or picture, as often found in
// a Fallback branch, keeps it inside p:spPr. The result is meant to be passed to read_xfrm.
XmlNode transform_holder(XmlNode node) {
  if (node.has_name(opc::ns::kPresentationML, "graphicFrame")) return node;
  return opc::find_child(node, opc::ns::kPresentationML, "spPr");
}

// The Id is returned as a copy, so it does not depend on the document staying alive.
std::optional<std::string> first_blip_embed(XmlNode node) {
  XmlNode blip = first_in_subtree(node, [](XmlNode e) { return e.has_name(opc::ns::kDrawingML, "blip"); });
  if (!blip) return std::nullopt;
  std::optional<std::string_view> embed = blip.attribute(opc::ns::kRelationships, "embed");
  if (!embed) return std::nullopt;
  return std::string(*embed);
}

model::OpaqueKind classify_graphic_frame(XmlNode frame) {
  // Math is tested before the uri, so a frame that holds both math and a chart uri counts as an
  // equation.
  if (first_in_subtree(frame, [](XmlNode e) { return e.namespace_uri() == kMathNamespace; })) {
    return model::OpaqueKind::Equation;
  }
  XmlNode data = first_in_subtree(frame, [](XmlNode e) { return e.has_name(opc::ns::kDrawingML, "graphicData"); });
  std::optional<std::string_view> uri = data ? data.attribute("uri") : std::nullopt;
  if (!uri) return model::OpaqueKind::Other;
  // Only the last segment of the uri decides: one ending in "/2006/chart" is a chart, but one
  // ending in "/2014/chartex" matches none of the endings and becomes Other.
  if (uri->ends_with("/chart")) return model::OpaqueKind::Chart;
  if (uri->ends_with("/diagram")) return model::OpaqueKind::Smartart;
  if (uri->ends_with("/ole")) return model::OpaqueKind::Ole;
  return model::OpaqueKind::Other;
}

// The texts are joined without separators and the layout is lost: runs "x" and "=1" give "x=1",
// while a fraction of "a" over "b" gives "ab".
std::string math_text(XmlNode frame) {
  std::string text;
  auto take = [&text](XmlNode e) {
    if (!e.has_name(kMathNamespace, "t")) return;
    if (std::optional<std::string> t = opc::element_text(e)) text += *t;
  };
  // The frame is taken separately because the walk over its descendants does not include it.
  if (frame.is_element()) take(frame);
  for (XmlNode d : frame.descendants()) take(d);
  return text;
}

std::optional<std::string> chart_reference_target(const std::vector<opc::Relationship>& relationships,
                                                  XmlNode frame) {
  return embedded_target(relationships, frame, "chart");
}

// The caller gets a view and not a copy, so it must not outlive the bytes it points into.
std::optional<std::string_view> chart_part_text(const ReadContext& context, XmlNode frame) {
  if (!context.package) return std::nullopt;
  std::optional<std::string> target = chart_reference_target(context_relationships(context), frame);
  if (!target) return std::nullopt;
  auto text = opc::part_text(*context.package, *target);
  if (!text.ok()) return std::nullopt;
  return text.value();
}

// Every early return gives a reading without view or notes, so the caller needs to test the view
// alone. Returns before the allowance is set up leave `spare_slots` as it was.
ChartFrameReading read_chart_frame(const ReadContext& context, XmlNode frame, uint64_t& spare_slots) {
  ChartFrameReading reading;
  if (!context.package) return reading;
  std::optional<std::string> target = chart_reference_target(context_relationships(context), frame);
  if (!target) return reading;
  // Parsed once for the view, its style number and its notes; the parser
  // refuses text that is not UTF-8, as part_text does.
  auto text = opc::part_bytes(*context.package, *target);
  if (!text.ok()) return reading;
  auto chart_document = opc::parse_xml(text.value());
  if (!chart_document.ok()) return reading;
  const opc::XmlDocument& chart = chart_document.value();

  // With a theme override the chart's colours follow the override under the
  // default colour map and point into no theme slot of the deck.
  const std::optional<drawingml::ParsedTheme> override_theme = chart_theme_override(*context.package, *target);
  const bool overridden = override_theme.has_value();
  // Points either into the local override or at the context's theme, which may be null; then the
  // colours are default ones and the accent list is empty.
  const drawingml::ParsedTheme* theme = overridden ? &*override_theme : context.theme;
  const model::ThemeColors colors = theme ? theme->colors : model::ThemeColors{};
  const drawingml::ColorMap map = overridden ? drawingml::default_color_map() : context_color_map(context);
  // This callback and the next capture locals by reference, so they must not be kept beyond this
  // call. A colour that does not resolve becomes none and does not fail the chart.
  ChartColorOf color_of = [&colors, &map](const drawingml::Color& color) -> std::optional<std::string> {
    auto resolved = drawingml::resolve_color(colors, color, map);
    if (!resolved.ok()) return std::nullopt;
    return std::move(resolved).value();
  };
  ChartThemeRefOf theme_ref_of = [&map, overridden](const drawingml::Color& color)
      -> std::optional<model::ThemeColorRef> {
    if (overridden) return std::nullopt;
    return theme_slot_of_style_color(color, map);
  };

  ChartSlotAllowance allowance{spare_slots};
  std::optional<model::ChartView> view = read_chart(chart, color_of, theme_ref_of, &allowance);
  // Copied back before the view is tested, so slots spent on a chart that yields no view stay
  // spent for the charts after it.
  spare_slots = allowance.spare_slots;
  if (!view) return reading;
  const std::vector<std::string> accents = theme ? accent_palette(*theme) : std::vector<std::string>();
  // With an override its accents replace the palette that read_chart set; without one that palette
  // stays unless a style number replaces it below.
  if (overridden) view->palette = accents;
  if (std::optional<uint32_t> style = chart_style_number(chart)) {
    // Needs the finished view, since the number of colours asked for is counted from it.
    if (auto palette = chart_style_palette(*style, accents, chart_palette_count(*view))) {
      view->palette = std::move(*palette);
      // The style number is recorded only when the palette was made from the deck's own accents.
      // Under an override the colours come from other accents, and the number together with the
      // deck's theme would not lead back to them.
      if (!overridden) view->provenance->paletteStyle = *style;
    }
  }
  reading.notes = chart_fidelity_notes(chart);
  if (allowance.cut) reading.notes.emplace_back("chart-cache-cut");
  reading.view = std::move(view);
  return reading;
}

// Appends one element at most. A block without a usable branch and a frame without geometry append
// nothing and leave a fallback note instead.
void read_graphic_frame(const ReadContext& context, XmlNode node, const std::optional<opc::Xfrm>& parent,
                        const std::optional<std::string>& group_id, std::vector<model::Element>& out,
                        LoadNotes& notes) {
  XmlNode frame = node;
  if (node.has_name(opc::ns::kMarkupCompatibility, "AlternateContent")) {
    // Choice is preferred; Fallback counts only when no Choice branch comes back. The note for
    // neither has an empty name because there is no frame to read one from.
    frame = alternate_content_branch(node, "Choice");
    if (!frame) frame = alternate_content_branch(node, "Fallback");
    if (!frame) {
      record_fallback_note(notes, context.owner_id, "AlternateContent", "");
      return;
    }
  }

  const NonVisualProperties nv = read_non_visual_properties(frame);
  const std::string& name = nv.name;
  std::optional<opc::Xfrm> xfrm = opc::read_xfrm(transform_holder(frame));
  // The geometry may come from the Fallback even when the content comes from the Choice, so a
  // chosen branch without a transform is not lost at once.
  if (!xfrm) xfrm = opc::read_xfrm(transform_holder(alternate_content_branch(node, "Fallback")));
  if (!xfrm) {
    record_fallback_note(notes, context.owner_id, "opaque-without-geometry", name);
    return;
  }
  // The group's transform comes before the flip test, so the note and the element's flags describe
  // the frame as finally placed, not as written inside its group.
  if (parent) xfrm = opc::apply_group_transform(*parent, *xfrm);
  if (xfrm->flip_h || xfrm->flip_v) record_fidelity_note(notes, context.owner_id, "flip", name);

  model::OpaqueElement element;
  element.id = element_id_for(context, nv.id);
  element.transform = model::Transform{xfrm->x, xfrm->y, xfrm->cx, xfrm->cy, xfrm->rotation};
  element.flipH = xfrm->flip_h;
  element.flipV = xfrm->flip_v;
  element.part = classify_graphic_frame(frame);
  if (!name.empty()) element.title = name;
  element.groupId = group_id;
  element.altText = read_alt_text(frame);
  element.decorative = read_decorative_flag(frame);
  // Set only when true; otherwise the field keeps its default. The same holds for noSelect.
  if (opc::bool_attribute(opc::find_child_by_name(find_nv_child(frame), "cNvPr"), "hidden")) element.hidden = true;
  if (read_no_select(frame)) element.noSelect = true;

  // Searches the whole node and not just the chosen branch, so the picture in a Fallback can serve
  // as preview for content taken from the Choice.
  if (std::optional<std::string> embed = first_blip_embed(node)) {
    const opc::Relationship* r = relationship_by_id(context_relationships(context), *embed);
    // A linked external picture gives no preview, and the element may then need a reason below.
    if (r && r->target_mode == opc::TargetMode::Internal) element.preview = r->target;
  }

  // Remembers that the chart part was refused by the load's allowance, which the choice of reason
  // depends on.
  bool chart_left_unread = false;
  switch (element.part) {
    case model::OpaqueKind::Smartart:
      element.shapes = read_smartart_drawing(context, frame, name, notes);
      break;
    case model::OpaqueKind::Chart: {
      // A chart part that other frames read before is read again within the load's allowance.
      const std::optional<std::string> target =
          context.package ? chart_reference_target(context_relationships(context), frame) : std::nullopt;
      // Without a package or a target there is nothing to charge for, and read_chart_frame then
      // returns an empty reading by itself.
      if (target && !take_part_read(notes, *context.package, *target, context.owner_id)) {
        chart_left_unread = true;
        break;
      }
      ChartFrameReading chart = read_chart_frame(context, frame, notes.chart_slots_left);
      if (chart.view) {
        for (const std::string& kind : chart.notes) record_fidelity_note(notes, context.owner_id, kind, name);
        element.chart = std::move(*chart.view);
      }
      break;
    }
    case model::OpaqueKind::Equation:
      element.equation = math_text(frame);
      break;
    default:
      break;
  }

  element.digest = embedded_part_digest(context, frame, element.part, notes);

  // The equation text does not count as something to show, so an equation without a preview
  // picture gets a reason too.
  if (!element.chart && !element.preview && element.shapes.empty()) {
    // A refused chart gets the plain reason directly, because reason_without_view would fetch the
    // very part that was just refused.
    element.reason =
        chart_left_unread ? model::OpaqueReason(model::NoPreviewReason{}) : reason_without_view(context, frame, element.part);
  }
  out.emplace_back(std::move(element));
}

}  // namespace slides::pptx
