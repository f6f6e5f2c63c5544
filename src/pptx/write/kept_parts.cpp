// Opaque elements written as new graphic frames: a frame traced back to the
// source package is copied with the parts it refers to; otherwise, and for a
// diagram whose copy would draw in another slide's theme colours, a chart, a
// SmartArt diagram or an equation is built from the model.
#include "pptx/write/kept_parts.h"

#include <map>
#include <set>

#include "base/text.h"
#include "catalogue/color_maps.h"
#include "document/theme_reapply.h"
#include "model/chart_defaults.h"
#include "opc/content_types.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/read/chart.h"
#include "pptx/read/graphic_frame.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/nv_props.h"
#include "pptx/read/run_props.h"
#include "pptx/write/chart_part.h"
#include "pptx/write/element_edits.h"
#include "pptx/write/markup_equation.h"
#include "pptx/write/markup_opaque.h"
#include "pptx/write/markup_presentation.h"
#include "pptx/write/new_elements.h"
#include "pptx/write/origin_markup.h"
#include "pptx/write/relationship_lookups.h"
#include "pptx/write/shape_properties_patch.h"
#include "pptx/write/slide_relationships.h"
#include "pptx/write/slide_theme_links.h"
#include "pptx/write/smartart_parts.h"
#include "pptx/write/source_shapes.h"

namespace slides::pptx {

namespace {

constexpr std::string_view kOfficeRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Where the element's frame stands in the source package, and the slide its
// origin names.
struct SourceFrame {
  std::string slide_part;
  std::string key;
  std::string slide_id;
};

// Whether the shape node is a graphic frame holding what the element holds.
bool is_frame_of(opc::XmlNode node, model::OpaqueKind part) {
  const opc::XmlNode frame = shape_frame(node);
  return frame.has_name(opc::ns::kPresentationML, "graphicFrame") && classify_graphic_frame(frame) == part;
}

// The source frame of the key in a slide's shape tree: the shape with that id,
// or, where the slide gives the id to several shapes, the one graphic frame
// among them that holds what the element holds; the null node otherwise.
opc::XmlNode locate_frame(opc::XmlNode tree, std::string_view key, model::OpaqueKind part) {
  auto index = index_source_shapes(tree);
  if (index.ok()) {
    auto found = index.value().find(key);
    return found != index.value().end() ? found->second : opc::XmlNode();
  }
  opc::XmlNode only;
  for (opc::XmlNode node : source_shapes_with_key(tree, key)) {
    if (!is_frame_of(node, part)) continue;
    if (only) return {};
    only = node;
  }
  return only;
}

// The source slide that the element's origin names, read, with the key the
// origin gives its frame there.
struct OriginSlide {
  std::string id;
  std::string part;
  std::string key;
  opc::XmlDocument document;
};

// None, without a note, when the origin is no "{slide}-{key}" of a slide the
// source lists, or that slide does not read.
std::optional<OriginSlide> read_origin_slide(const SaveContext& context, const SlideWriterContext& writers,
                                             const model::OpaqueElement& element) {
  std::string_view origin = element.id;
  if (auto found = writers.element_origins.find(element.id); found != writers.element_origins.end()) {
    origin = found->second;
  }
  const std::optional<model::ElementIdParts> parts = model::split_element_id(origin);
  if (!parts) return std::nullopt;
  std::optional<std::string> part = source_slide_part(context, writers, parts->slide);
  if (!part) return std::nullopt;
  auto text = opc::part_text(context.source, *part);
  if (!text.ok()) return std::nullopt;
  auto document = opc::parse_xml(text.value());
  if (!document.ok()) return std::nullopt;
  return OriginSlide{std::string(parts->slide), std::move(*part), std::string(parts->key), std::move(document).value()};
}

// The element's origin in the source, found without a note on any failure.
std::optional<SourceFrame> probe_source_frame(const SaveContext& context, const SlideWriterContext& writers,
                                              const model::OpaqueElement& element) {
  std::optional<OriginSlide> origin = read_origin_slide(context, writers, element);
  if (!origin) return std::nullopt;
  const opc::XmlNode tree = find_sp_tree(origin->document);
  if (!tree || !locate_frame(tree, origin->key, element.part)) return std::nullopt;
  return SourceFrame{std::move(origin->part), std::move(origin->key), std::move(origin->id)};
}

// The diagram's shapes with only the theme links that give, on the slide, the
// colours and typefaces the shapes show: a diagram pasted from a slide or deck
// of another theme keeps those it was pasted with, and loses the links (noted
// "theme-link" under the diagram's id where a link is seen).
std::vector<model::ShapeElement> shapes_for_slide(SaveContext& context, std::string_view location,
                                                  const model::OpaqueElement& element,
                                                  const std::optional<SlideLinks>& slide) {
  std::vector<model::ShapeElement> shapes = element.shapes;
  if (!slide) return shapes;
  bool seen = false;
  for (model::ShapeElement& shape : shapes) seen |= drop_broken_links(shape, *slide);
  if (seen) record_fallback_note(context, location, "theme-link", element.id);
  return shapes;
}

// The chart with only the theme links that give, on the slide, the colours it
// shows: a chart pasted from a slide or deck of other colours keeps those it
// was pasted with, and loses the links (noted "theme-link" under the chart's
// id where a link is seen).
model::ChartView chart_for_slide(SaveContext& context, std::string_view location, const model::OpaqueElement& element,
                                 const std::optional<SlideLinks>& slide) {
  model::ChartView chart = *element.chart;
  if (!slide) return chart;
  bool seen = drop_broken_link(chart.axisTheme, chart.axisColor, slide->colors);
  seen |= drop_broken_link(chart.gridTheme, chart.gridColor, slide->colors);
  for (auto& [role, text] : chart.text) seen |= drop_broken_link(text.colorTheme, text.color, slide->colors);
  // The series' links are not seen: they are kept for theme changes alone.
  for (model::ChartSeries& series : chart.series)
    drop_broken_link(series.provenance->colorTheme, series.color, slide->colors);
  for (model::ChartLayer& layer : chart.combo) {
    for (model::ChartSeries& series : layer.series)
      drop_broken_link(series.provenance->colorTheme, series.color, slide->colors);
  }
  if (seen) record_fallback_note(context, location, "theme-link", element.id);
  return chart;
}

// Whether a diagram's parts copied from its origin draw with the colours the
// session shows: the slide the copy goes to draws with the theme colours of
// the origin's slide. Where they differ the copy's theme colours would turn to
// the other slide's, while the session keeps those it was pasted with.
bool copy_keeps_colors(const SlideWriterContext& writers, std::string_view origin_slide, std::string_view slide) {
  const auto origin = deck_slide_links(writers, origin_slide, true);
  const auto target = deck_slide_links(writers, slide);
  return !origin || !target || origin->colors == target->colors;
}

// The drawn shapes without the ids a read makes up for them.
std::vector<model::ShapeElement> without_ids(std::vector<model::ShapeElement> shapes) {
  for (model::ShapeElement& shape : shapes) shape.id.clear();
  return shapes;
}

// Whether a diagram's or chart's parts copied from its origin draw what the
// session shows: the origin as the source holds it, its theme colours and
// style looks brought from the theme and colour map of its slide there to
// those of the slide the copy goes to, shows the diagram's shapes or the
// chart. One pasted from a slide of other colours, or kept in its colours
// while a theme change since turned the copy's, is not. Where the source deck
// has no such frame, the colours of the two slides decide.
bool copy_draws_as_shown(const SlideWriterContext& writers, const SourceFrame& source, std::string_view slide,
                         const model::OpaqueElement& element) {
  const model::Slide* base = read_slide(writers, source.slide_id);
  const model::Slide* target = deck_slide(writers, slide);
  const model::Element* read = nullptr;
  if (base != nullptr && target != nullptr && writers.base_deck != nullptr) {
    const std::string id = source.slide_id + "-" + source.key;
    for (const model::Element& each : base->elements) {
      if (model::element_id(each) == id && std::holds_alternative<model::OpaqueElement>(each)) read = &each;
    }
  }
  if (read == nullptr) return copy_keeps_colors(writers, source.slide_id, slide);
  const SlideTheme was = theme_of_slide(*writers.base_deck, *base);
  const SlideTheme is = theme_of_slide(*writers.deck, *target);
  std::vector<model::Element> copy{*read};
  if (!(*was.theme == *is.theme) || !(was.map == is.map)) {
    document::follow_tree_theme(*writers.deck, copy, *was.theme, was.map, *is.theme, is.map);
  }
  const model::OpaqueElement& copied = std::get<model::OpaqueElement>(copy.front());
  if (element.part == model::OpaqueKind::Chart) return copied.chart == element.chart;
  return without_ids(copied.shapes) == without_ids(element.shapes);
}

// Whether a chart the source holds under the element's origin (one of them,
// where frames of the slide share its id) fills its chart area with a picture
// or a texture, which no chart model holds: a chart written from the model in
// its place does not keep it.
bool origin_chart_area_is_picture(const SaveContext& context, const SlideWriterContext& writers,
                                  const model::OpaqueElement& element) {
  std::optional<OriginSlide> origin = read_origin_slide(context, writers, element);
  if (!origin) return false;
  const opc::XmlNode tree = find_sp_tree(origin->document);
  auto relationships = opc::read_relationships(context.source, origin->part);
  if (!tree || !relationships.ok()) return false;
  for (opc::XmlNode node : source_shapes_with_key(tree, origin->key)) {
    if (!is_frame_of(node, model::OpaqueKind::Chart)) continue;
    const std::optional<std::string> target = chart_reference_target(relationships.value(), shape_frame(node));
    if (!target) continue;
    auto text = opc::part_text(context.source, *target);
    if (!text.ok()) continue;
    auto chart = opc::parse_xml(text.value());
    if (!chart.ok()) continue;
    const opc::XmlNode area = opc::find_child(chart.value().root_element(), kChartNamespace, "spPr");
    if (opc::find_child(area, opc::ns::kDrawingML, "blipFill")) return true;
  }
  return false;
}

// A diagram's data part names its drawing by a relationship id of the slide
// (its dataModelExt relId): the copied slide carries that relationship too, and
// the copied data part names the new id. A drawing related from the data part
// itself came along with the data part.
SaveResult<void> carry_diagram_drawing(SaveContext& context, std::string_view slide_part,
                                       const std::vector<opc::Relationship>& source_relationships,
                                       const std::string& data_part) {
  // A data part the source lacks was carried as a name alone.
  if (!opc::has_part(context.output, data_part)) return {};
  const std::string text(SLIDES_TRY(package_step(opc::part_text(context.output, data_part))));
  auto document = opc::parse_xml(text);
  if (!document.ok()) return {};
  for (opc::XmlNode node : document.value().root().descendants()) {
    if (!node.is_element() || node.local_name() != "dataModelExt") continue;
    const opc::XmlAttribute* rel_id = node.find_attribute("relId");
    if (rel_id == nullptr) return {};
    for (const opc::Relationship& r : source_relationships) {
      if (r.id != rel_id->value || r.type != kDiagramDrawingRelationship) continue;
      const CarriedRelationship drawing = SLIDES_TRY(carry_relationship(context, slide_part, r));
      opc::XmlPatch patch(text);
      const opc::XmlRange value = rel_id->value_inner_range();
      opc::patch_replace(patch, value.start, value.end, opc::escape_xml(drawing.id));
      opc::put_part(context.output, data_part, opc::finish_patch(std::move(patch)));
      return {};
    }
    return {};
  }
  return {};
}

SaveResult<std::optional<std::string>> copy_source_frame(SaveContext& context, const markup::MarkupPrefixes& prefixes,
                                                         std::string_view slide_part, uint32_t shape_id,
                                                         std::string_view location,
                                                         const model::OpaqueElement& element, const SourceFrame& source) {
  auto left_out = [&](std::string_view kind) {
    record_fallback_note(context, location, kind, element.id);
    return std::optional<std::string>();
  };
  const std::string text(SLIDES_TRY(package_step(opc::part_text(context.source, source.slide_part))));
  const opc::XmlDocument document = SLIDES_TRY(parse_part_xml(source.slide_part, text));
  const opc::XmlNode tree = find_sp_tree(document);
  const opc::XmlNode frame = tree ? locate_frame(tree, source.key, element.part) : opc::XmlNode();
  if (!frame) return left_out("opaque-origin");

  const std::vector<opc::Relationship> relationships =
      SLIDES_TRY(package_step(opc::read_relationships(context.source, source.slide_part)));
  opc::XmlPatch patch(text);
  std::map<std::string, std::string, std::less<>> new_ids;
  auto visit = [&](opc::XmlNode node) -> SaveResult<bool> {
    for (const opc::XmlAttribute& attribute : node.attributes()) {
      if (attribute.namespace_uri != kOfficeRelationships) continue;
      auto mapped = new_ids.find(attribute.value);
      if (mapped == new_ids.end()) {
        const opc::Relationship* relationship = find_relationship_by_id(relationships, attribute.value);
        if (relationship == nullptr) return false;
        CarriedRelationship carried = SLIDES_TRY(carry_relationship(context, slide_part, *relationship));
        if (relationship->type == std::string(kOfficeRelationships) + "/diagramData" &&
            relationship->target_mode == opc::TargetMode::Internal) {
          SLIDES_TRY(carry_diagram_drawing(context, slide_part, relationships, carried.target));
        }
        mapped = new_ids.emplace(std::string(attribute.value), std::move(carried.id)).first;
      }
      const opc::XmlRange value = attribute.value_inner_range();
      opc::patch_replace(patch, value.start, value.end, opc::escape_xml(mapped->second));
    }
    if (node.local_name() == "cNvPr") {
      const opc::XmlAttribute* id = node.find_attribute("id");
      if (id != nullptr && id->value == source.key) {
        const opc::XmlRange value = id->value_inner_range();
        opc::patch_replace(patch, value.start, value.end, std::to_string(shape_id));
        // The copy carries the alt text and hidden flag the model gives it, not the source's.
        const std::optional<std::string>& alt = element.altText;
        markup::patch_attribute(patch, node, "descr", alt && !alt->empty() ? alt : std::nullopt);
        markup::patch_attribute(patch, node, "hidden",
                                element.hidden.value_or(false) ? std::optional<std::string>("1") : std::nullopt);
        patch_decorative_mark(patch, prefixes.a, node, element.decorative.value_or(false));
      }
    }
    return true;
  };
  if (!SLIDES_TRY(visit(frame))) return left_out("opaque-relationship");
  for (opc::XmlNode node : frame.descendants()) {
    if (!node.is_element()) continue;
    if (!SLIDES_TRY(visit(node))) return left_out("opaque-relationship");
  }
  const bool no_select = element.noSelect.value_or(false);
  if (read_no_select(frame) != no_select) {
    select_lock_patch(context, patch, prefixes, frame, no_select, NoteTarget{std::string(location), element.id});
  }
  // The copy stands where the model puts it: a pasted frame that was moved
  // keeps its new place (a frame without a transform of its own keeps the
  // source's markup).
  (void)markup::patch_opaque_xfrm(patch, frame, element.transform, element.flipH, element.flipV, true);
  return std::optional<std::string>(with_declarations(opc::render_patch_range(patch, frame.start(), frame.end()), frame));
}

// One new SmartArt part related to the slide; its relationship id.
struct DiagramPartKind {
  std::string_view relationship_type;
  std::string_view content_type;
  std::string_view prefix;
};

constexpr DiagramPartKind kDiagramDrawing{"http://schemas.microsoft.com/office/2007/relationships/diagramDrawing",
                                          "application/vnd.ms-office.drawingml.diagramDrawing+xml",
                                          "/ppt/diagrams/drawing"};
constexpr DiagramPartKind kDiagramData{"diagramData", "diagramData", "/ppt/diagrams/data"};
constexpr DiagramPartKind kDiagramLayout{"diagramLayout", "diagramLayout", "/ppt/diagrams/layout"};
constexpr DiagramPartKind kDiagramQuickStyle{"diagramQuickStyle", "diagramStyle", "/ppt/diagrams/quickStyle"};
constexpr DiagramPartKind kDiagramColors{"diagramColors", "diagramColors", "/ppt/diagrams/colors"};

struct StoredPart {
  std::string name;
  std::string relationship_id;
};

// Stores the text under the name, related to the source part.
SaveResult<StoredPart> store_named_part(SaveContext& context, std::string_view source_part, std::string name,
                                        std::string_view content_type, std::string_view relationship_type,
                                        std::string text) {
  StoredPart stored{std::move(name), {}};
  opc::put_part(context.output, stored.name, std::move(text));
  SLIDES_TRY(set_output_content_type(context, stored.name, content_type));
  claim_part(context, stored.name);
  claim_part(context, opc::CONTENT_TYPES_PART);
  stored.relationship_id = SLIDES_TRY(add_output_relationship(context, source_part, relationship_type, stored.name));
  return stored;
}

SaveResult<StoredPart> store_part(SaveContext& context, std::string_view source_part, std::string_view prefix,
                                  std::string_view content_type, std::string_view relationship_type, std::string text) {
  return store_named_part(context, source_part, next_free_part_name(context, prefix), content_type, relationship_type,
                          std::move(text));
}

SaveResult<std::string> store_related_part(SaveContext& context, std::string_view slide_part, std::string_view prefix,
                                           std::string_view content_type, std::string_view relationship_type,
                                           std::string text) {
  StoredPart stored = SLIDES_TRY(store_part(context, slide_part, prefix, content_type, relationship_type, std::move(text)));
  return std::move(stored.relationship_id);
}

std::string diagram_relationship_type(const DiagramPartKind& kind) {
  return kind.relationship_type.starts_with("http")
             ? std::string(kind.relationship_type)
             : std::string(kOfficeRelationships) + "/" + std::string(kind.relationship_type);
}

std::string diagram_content_type(const DiagramPartKind& kind) {
  return kind.content_type.starts_with("application/")
             ? std::string(kind.content_type)
             : "application/vnd.openxmlformats-officedocument.drawingml." + std::string(kind.content_type) + "+xml";
}

SaveResult<std::string> write_diagram_part(SaveContext& context, std::string_view slide_part,
                                           const DiagramPartKind& kind, std::string text) {
  return store_related_part(context, slide_part, kind.prefix, diagram_content_type(kind),
                            diagram_relationship_type(kind), std::move(text));
}

// The drawing part of a diagram written from its shapes, with the
// relationships of their picture fills; its relationship id. What the drawing
// cannot hold of a shape is noted under the diagram's id.
SaveResult<std::string> write_diagram_drawing(SaveContext& context, std::string_view slide_part,
                                              std::string_view location, const model::OpaqueElement& element,
                                              const std::optional<SlideLinks>& slide) {
  const std::string name = next_free_part_name(context, kDiagramDrawing.prefix);
  const std::vector<model::ShapeElement> shapes = shapes_for_slide(context, location, element, slide);
  std::vector<std::optional<std::string>> pictures;
  for (const model::ShapeElement& shape : shapes) {
    pictures.push_back(SLIDES_TRY(picture_fill_relationship(context, name, shape.pictureFill.get(), location, element.id)));
    if (pictures.back()) claim_part(context, opc::rels_part_name(name));
    std::vector<std::string_view> unkept = unkept_shape_looks(shape, pictures.back().has_value());
    // The drawing's shapes carry no links, neither their own nor their texts'.
    if (shape.link || std::any_of(shape.runs.begin(), shape.runs.end(), [](const model::TextRun& run) {
          return run.link.has_value();
        })) {
      unkept.push_back("link");
    }
    for (std::string_view kind : unkept) record_fallback_note(context, location, kind, element.id);
  }
  const StoredPart stored =
      SLIDES_TRY(store_named_part(context, slide_part, name, diagram_content_type(kDiagramDrawing),
                                  diagram_relationship_type(kDiagramDrawing), diagram_drawing_xml(shapes, pictures)));
  return stored.relationship_id;
}

SaveResult<std::optional<std::string>> create_from_model(SaveContext& context, const SlideWriterContext& writers,
                                                         const markup::MarkupPrefixes& prefixes,
                                                         std::string_view slide_part, uint32_t shape_id,
                                                         std::string_view location,
                                                         const model::OpaqueElement& element) {
  const model::Theme* theme = writers.deck != nullptr ? &writers.deck->theme : nullptr;
  auto left_out = [&]() {
    record_fallback_note(context, location, "opaque-origin", element.id);
    return std::optional<std::string>();
  };
  switch (element.part) {
    case model::OpaqueKind::Chart: {
      if (!element.chart) return left_out();
      const model::ChartView view = chart_for_slide(context, location, element, deck_slide_links(writers, location));
      std::optional<std::string> chart = write_chart_part(view);
      if (!chart) return left_out();
      const StoredPart stored = SLIDES_TRY(store_part(
          context, slide_part, "/ppt/charts/chart", "application/vnd.openxmlformats-officedocument.drawingml.chart+xml",
          std::string(kOfficeRelationships) + "/chart", std::move(*chart)));
      // A palette no chart style gives from the deck theme comes from the
      // chart's own theme override; one that neither gives is not kept.
      const ChartPalettePlan plan = chart_palette_plan(view);
      if (!view.palette.empty() && !plan.style && !plan.accents) {
        record_fallback_note(context, location, "chart-palette", element.id);
      }
      if (plan.accents && theme != nullptr) {
        SLIDES_TRY(store_part(context, stored.name, "/ppt/theme/themeOverride", kThemeOverrideContentType,
                              kThemeOverrideRelationship, write_chart_theme_override(*theme, *plan.accents)));
        claim_part(context, opc::rels_part_name(stored.name));
      }
      return std::optional<std::string>(chart_frame_markup(prefixes, shape_id, element, stored.relationship_id));
    }
    case model::OpaqueKind::Smartart: {
      if (element.shapes.empty()) return left_out();
      const std::string drawing = SLIDES_TRY(
          write_diagram_drawing(context, slide_part, location, element, deck_slide_links(writers, location)));
      DiagramRelationships ids;
      ids.data = SLIDES_TRY(
          write_diagram_part(context, slide_part, kDiagramData, write_default_smartart(element.shapes, drawing)));
      ids.layout = SLIDES_TRY(write_diagram_part(context, slide_part, kDiagramLayout,
                                                 diagram_layout_xml(kDiagramUniqueId, kDiagramTitle)));
      ids.quick_style = SLIDES_TRY(write_diagram_part(context, slide_part, kDiagramQuickStyle,
                                                      diagram_quick_style_xml(kDiagramUniqueId, kDiagramTitle)));
      ids.colors = SLIDES_TRY(write_diagram_part(
          context, slide_part, kDiagramColors, diagram_colors_xml(kDiagramUniqueId, kDiagramTitle, kDiagramColorCategory)));
      return std::optional<std::string>(diagram_frame_markup(prefixes, shape_id, element, ids));
    }
    case model::OpaqueKind::Equation:
      if (!element.equation) return left_out();
      return std::optional<std::string>(markup::write_equation_shape(prefixes, shape_id, element));
    case model::OpaqueKind::Ole:
    case model::OpaqueKind::Other:
      break;
  }
  return left_out();
}

}  // namespace

SaveResult<std::optional<std::string>> write_opaque_parts(SaveContext& context, const SlideWriterContext& writers,
                                                          const markup::MarkupPrefixes& prefixes,
                                                          std::string_view part, uint32_t shape_id,
                                                          std::string_view location,
                                                          const model::OpaqueElement& element) {
  // A diagram that has its shapes, or a chart, can be written as the session
  // shows it where a copy would draw it in other colours; other frames are
  // copied.
  if (std::optional<SourceFrame> source = probe_source_frame(context, writers, element)) {
    const bool redrawable = (element.part == model::OpaqueKind::Smartart && !element.shapes.empty()) ||
                            (element.part == model::OpaqueKind::Chart && element.chart);
    const bool redrawn = redrawable && !copy_draws_as_shown(writers, *source, location, element);
    if (!redrawn) return copy_source_frame(context, prefixes, part, shape_id, location, element, *source);
  }
  auto made = SLIDES_TRY(create_from_model(context, writers, prefixes, part, shape_id, location, element));
  if (made && element.part == model::OpaqueKind::Chart && origin_chart_area_is_picture(context, writers, element)) {
    record_fallback_note(context, location, "chart-area-fill", element.id);
  }
  return made;
}

}  // namespace slides::pptx
