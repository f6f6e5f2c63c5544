#include "pptx/write/origin_markup.h"

#include <vector>

#include "opc/content_types.h"
#include "opc/part_name.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/read/node_helpers.h"
#include "pptx/write/body_change.h"
#include "pptx/write/inherited_boxes.h"
#include "pptx/write/markup_presentation.h"
#include "pptx/write/markup_shape_tree.h"
#include "pptx/write/relationship_lookups.h"
#include "pptx/write/shape_patch.h"
#include "pptx/write/slide_relationships.h"
#include "pptx/write/slide_theme_links.h"
#include "pptx/write/source_shapes.h"

namespace slides::pptx {

using markup::uri::kDrawingML;
using markup::uri::kRelationships;

std::optional<std::string> source_slide_part(const SaveContext& context, const SlideWriterContext& writers,
                                             std::string_view slide_id) {
  if (!writers.source_slide_parts.empty()) {
    auto found = writers.source_slide_parts.find(slide_id);
    if (found == writers.source_slide_parts.end()) return std::nullopt;
    return found->second;
  }
  const std::string_view presentation_part = writers.presentation_part;
  auto text = opc::part_text(context.source, presentation_part);
  if (!text.ok()) return std::nullopt;
  auto document = opc::parse_xml(text.value());
  if (!document.ok()) return std::nullopt;
  auto relationships = opc::read_relationships(context.source, presentation_part);
  if (!relationships.ok()) return std::nullopt;
  const opc::XmlNode list =
      opc::find_child(document.value().root_element(), opc::ns::kPresentationML, "sldIdLst");
  const std::vector<markup::SourceSlideEntry> entries = markup::read_source_slide_entries(list, relationships.value());
  std::vector<std::optional<uint64_t>> numbers;
  for (const markup::SourceSlideEntry& entry : entries) numbers.push_back(entry.id);
  const std::vector<std::string> ids = slide_id_from_sld_id(numbers);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (ids[i] == slide_id) return entries[i].target;
  }
  return std::nullopt;
}

namespace {

// The first name "{dir}/{stem}{n}.{ext}" free in both packages.
std::string free_copy_name(const SaveContext& context, std::string_view target) {
  const size_t slash = target.rfind('/');
  const std::string_view directory = slash == std::string_view::npos ? std::string_view() : target.substr(0, slash);
  const std::string_view file = slash == std::string_view::npos ? target : target.substr(slash + 1);
  const size_t dot = file.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? file : file.substr(0, dot);
  const std::string extension = dot == std::string_view::npos ? std::string() : "." + std::string(file.substr(dot + 1));
  for (uint64_t n = 1;; ++n) {
    std::string name = std::string(directory) + "/" + std::string(stem) + std::to_string(n) + extension;
    if (!opc::has_part(context.output, name) && !opc::has_part(context.source, name)) return name;
  }
}

// Copies a target part (and its relationships part) under a free name.
SaveResult<std::string> copy_target_part(SaveContext& context, std::string_view target,
                                         const std::optional<std::string>& content_type) {
  const std::string name = free_copy_name(context, target);
  const std::string_view bytes = SLIDES_TRY(package_step(opc::part_bytes(context.source, target)));
  opc::put_part(context.output, name, std::string(bytes));
  claim_part(context, name);
  const std::string source_rels = opc::rels_part_name(target);
  if (opc::has_part(context.source, source_rels)) {
    const std::string_view rels = SLIDES_TRY(package_step(opc::part_bytes(context.source, source_rels)));
    const std::string copy_rels = opc::rels_part_name(name);
    opc::put_part(context.output, copy_rels, std::string(rels));
    claim_part(context, copy_rels);
  }
  if (content_type) {
    SLIDES_TRY(set_output_content_type(context, name, *content_type));
    claim_part(context, opc::CONTENT_TYPES_PART);
  }
  return name;
}

bool is_shared_media(const std::optional<std::string>& content_type) {
  if (!content_type) return false;
  for (std::string_view start : {"image/", "video/", "audio/"}) {
    if (content_type->starts_with(start)) return true;
  }
  return false;
}

bool is_media_relationship(std::string_view type) {
  for (std::string_view end : {"/image", "/video", "/audio", "/media"}) {
    if (type.ends_with(end)) return true;
  }
  return false;
}

}  // namespace

SaveResult<CarriedRelationship> carry_relationship(SaveContext& context, std::string_view slide_part,
                                                   const opc::Relationship& relationship) {
  if (relationship.target_mode == opc::TargetMode::External) {
    std::string id = SLIDES_TRY(package_step(
        opc::add_external_relationship(context.output, slide_part, relationship.type, relationship.target)));
    return CarriedRelationship{std::move(id), relationship.target};
  }
  const std::optional<std::string> content_type =
      SLIDES_TRY(package_step(opc::default_content_type(context.source, relationship.target)));
  std::string target = relationship.target;
  // A jump names the slide itself (a later step drops it when that slide
  // goes); a picture, video or sound is the part the model names.
  const bool shared = relationship.type == relationship_type("slide") || is_shared_media(content_type) ||
                      is_media_relationship(relationship.type);
  // A part the source lacks has nothing to copy: the copy names it as its
  // origin does.
  if (!shared && opc::has_part(context.source, relationship.target)) {
    target = SLIDES_TRY(copy_target_part(context, relationship.target, content_type));
  }
  std::string id =
      SLIDES_TRY(package_step(opc::add_internal_relationship(context.output, slide_part, relationship.type, target)));
  return CarriedRelationship{std::move(id), std::move(target)};
}

namespace {

SaveResult<void> carry_node_relationship_ids(SaveContext& context, std::string_view part, RelationshipCarry& carry,
                                             opc::XmlPatch& patch, opc::XmlNode node) {
  for (const opc::XmlAttribute& attribute : node.attributes()) {
    // An action with no target names no relationship.
    if (attribute.namespace_uri != kRelationships || attribute.value.empty()) continue;
    auto carried = carry.carried.find(attribute.value);
    if (carried == carry.carried.end()) {
      const opc::Relationship* relationship = find_relationship_by_id(carry.from, attribute.value);
      if (relationship == nullptr) continue;
      const opc::Relationship* kept = find_relationship_by_id(carry.kept, attribute.value);
      std::string id = kept != nullptr && kept->target == relationship->target && kept->type == relationship->type
                           ? kept->id
                           : SLIDES_TRY(carry_relationship(context, part, *relationship)).id;
      carried = carry.carried.emplace(std::string(attribute.value), std::move(id)).first;
    }
    const opc::XmlRange value = attribute.value_inner_range();
    opc::patch_replace(patch, value.start, value.end, opc::escape_xml(carried->second));
  }
  return {};
}

}  // namespace

SaveResult<void> carry_relationship_ids(SaveContext& context, std::string_view part, RelationshipCarry& carry,
                                        opc::XmlPatch& patch, opc::XmlNode node, bool subtree) {
  SLIDES_TRY(carry_node_relationship_ids(context, part, carry, patch, node));
  if (!subtree) return {};
  for (opc::XmlNode child : node.descendants()) {
    if (child.is_element()) SLIDES_TRY(carry_node_relationship_ids(context, part, carry, patch, child));
  }
  return {};
}

namespace {

bool is_white_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The declarations of the namespaces in scope at the node that neither the
// start tag nor the place it goes (`in_scope`, declarations as written there)
// already carries, each " xmlns:p=\"uri\"" (" xmlns=\"uri\"" for the default
// namespace).
std::string missing_declarations(opc::XmlNode node, std::string_view start_tag, std::string_view in_scope) {
  std::string out;
  for (const opc::XmlNamespaceDecl& declaration : opc::declarations_in_scope(node)) {
    if (declaration.uri.empty()) continue;
    const std::string whole = opc::declaration_text(declaration);
    // ` xmlns:p=` as the start tag or the place would write it.
    const std::string_view written = std::string_view(whole).substr(1, whole.find('"') - 1);
    if (start_tag.find(written) != std::string_view::npos) continue;
    if (in_scope.find(std::string_view(whole).substr(1)) != std::string_view::npos) continue;
    out += whole;
  }
  return out;
}

}  // namespace

std::string with_declarations(std::string text, opc::XmlNode node, std::string_view in_scope) {
  const size_t tag_end = text.find('>');
  const std::string_view start_tag = std::string_view(text).substr(0, tag_end);
  const std::string declarations = missing_declarations(node, start_tag, in_scope);
  if (declarations.empty()) return text;
  size_t at = 0;
  while (at < start_tag.size() && !is_white_space(static_cast<unsigned char>(text[at])) && text[at] != '/' &&
         text[at] != '>') {
    ++at;
  }
  text.insert(at, declarations);
  return text;
}

struct OriginSlides::Slide {
  // The part's text (the source never changes) and its tree.
  std::string_view text;
  opc::XmlDocument document;
  const model::Slide* read = nullptr;
  SourceShapeIndex shapes;
  // Its relationships, and those carried over to the copy's part.
  RelationshipCarry relationships;
  // Whether the new slide draws with the theme colours and fonts this one
  // draws with, once worked out.
  std::optional<bool> draws_alike;
};

OriginSlides::OriginSlides() = default;
OriginSlides::~OriginSlides() = default;

OriginSlides::Slide* OriginSlides::find(const SaveContext& context, const SlideWriterContext& writers,
                                        const std::string& slide_id) {
  if (auto found = slides_.find(slide_id); found != slides_.end()) return found->second.get();
  std::unique_ptr<Slide>& slot = slides_[slide_id];
  auto read = writers.base_slides.find(slide_id);
  if (read == writers.base_slides.end() || model::has_repeated_ids(read->second->elements)) return nullptr;
  const std::optional<std::string> part = source_slide_part(context, writers, slide_id);
  if (!part) return nullptr;
  auto text = opc::part_text(context.source, *part);
  auto relationships = opc::read_relationships(context.source, *part);
  if (!text.ok() || !relationships.ok()) return nullptr;
  auto document = opc::parse_xml(text.value());
  if (!document.ok()) return nullptr;
  const opc::XmlNode tree = find_sp_tree(document.value());
  if (!tree) return nullptr;
  auto shapes = index_source_shapes(tree);
  if (!shapes.ok()) return nullptr;
  slot = std::make_unique<Slide>(Slide{text.value(), std::move(document).value(), read->second,
                                       std::move(shapes).value(), RelationshipCarry{std::move(relationships).value(), {}, {}}, {}});
  return slot.get();
}

namespace {

// Whether every relationship the markup names is one the source part has.
bool relationships_resolve(const OriginSlides::Slide& origin, opc::XmlNode outer) {
  auto resolves = [&](opc::XmlNode node) {
    for (const opc::XmlAttribute& attribute : node.attributes()) {
      if (attribute.namespace_uri == kRelationships && !attribute.value.empty() &&
          !origin.relationships.carried.contains(attribute.value) &&
          find_relationship_by_id(origin.relationships.from, attribute.value) == nullptr) {
        return false;
      }
    }
    return true;
  };
  if (!resolves(outer)) return false;
  for (opc::XmlNode node : outer.descendants()) {
    if (node.is_element() && !resolves(node)) return false;
  }
  return true;
}

// The shape id the copy of a source shape has on the slide; none when the
// slide holds no copy of it (or none placed yet).
std::optional<uint32_t> copied_shape_id(const SlideWriterContext& writers, const CopyPlace& place,
                                        const model::Slide& slide, std::string_view origin_id) {
  for (const model::Element& element : slide.elements) {
    const std::string& id = model::element_id(element);
    auto origin = writers.element_origins.find(id);
    if (origin != writers.element_origins.end() && origin->second == origin_id) return place.shape_id_of(id);
  }
  return std::nullopt;
}

// Whether the slide draws with the theme colours, colour map and theme fonts
// its origin's slide draws with now (the origin as it stands in the deck, or
// as read where the deck no longer holds it): the origin's markup names its
// colours and typefaces through the theme. A copy on a slide of another
// master is written from the model, which keeps the looks it shows.
bool draws_as_origin(const SlideWriterContext& writers, std::string_view origin_slide, std::string_view slide) {
  const std::optional<SlideLinks> origin = deck_slide_links(writers, origin_slide, true);
  const std::optional<SlideLinks> target = deck_slide_links(writers, slide);
  return origin && target && origin->colors == target->colors && origin->fonts == target->fonts;
}

// Whether a text is bound to the placeholder its origin was bound to (a
// pasted placeholder becomes a text box, which the origin's markup is not).
bool same_binding(const model::Element& base, const model::Element& next) {
  const auto* b = std::get_if<model::TextElement>(&base);
  const auto* n = std::get_if<model::TextElement>(&next);
  return b == nullptr || n == nullptr || (b->placeholder == n->placeholder && b->placeholderIdx == n->placeholderIdx);
}

// The origin's markup with its relationships carried to the part, its shape
// id the copy's and its connections made to the copies of the shapes they
// join (dropped where the slide holds none); the namespaces it uses that a
// new slide's root does not declare declared on it.
SaveResult<std::string> carried_markup(SaveContext& context, const SlideWriterContext& writers,
                                       OriginSlides::Slide& origin, const CopyPlace& place, const model::Slide& slide,
                                       std::string_view origin_slide, std::string_view key, uint32_t shape_id,
                                       opc::XmlNode outer) {
  const std::string_view part = place.part;
  opc::XmlPatch patch(origin.text);
  auto visit = [&](opc::XmlNode node) -> SaveResult<void> {
    SLIDES_TRY(carry_relationship_ids(context, part, origin.relationships, patch, node, false));
    const opc::XmlAttribute* id = node.find_attribute("id");
    if (id == nullptr) return {};
    if (node.local_name() == "cNvPr" && id->value == key) {
      const opc::XmlRange value = id->value_inner_range();
      opc::patch_replace(patch, value.start, value.end, std::to_string(shape_id));
    } else if (node.has_name(kDrawingML, "stCxn") || node.has_name(kDrawingML, "endCxn")) {
      const std::string joined = std::string(origin_slide) + "-" + std::string(id->value);
      if (std::optional<uint32_t> copy = copied_shape_id(writers, place, slide, joined)) {
        const opc::XmlRange value = id->value_inner_range();
        opc::patch_replace(patch, value.start, value.end, std::to_string(*copy));
      } else {
        opc::patch_delete(patch, node.start(), node.end());
      }
    }
    return {};
  };
  SLIDES_TRY(visit(outer));
  for (opc::XmlNode node : outer.descendants()) {
    if (node.is_element()) SLIDES_TRY(visit(node));
  }
  return with_declarations(opc::render_patch_range(patch, outer.start(), outer.end()), outer, place.in_scope);
}

}  // namespace

SaveResult<markup::CopiedCommonData> copy_origin_common_data(SaveContext& context, const SlideWriterContext& writers,
                                                             OriginSlides& origins, std::string_view part,
                                                             const model::Slide& slide) {
  auto origin = writers.element_origins.find(slide.id);
  if (origin == writers.element_origins.end()) return markup::CopiedCommonData{};
  OriginSlides::Slide* source = origins.find(context, writers, origin->second);
  if (source == nullptr) return markup::CopiedCommonData{};
  const opc::XmlNode common = opc::find_child(source->document.root_element(), opc::ns::kPresentationML, "cSld");
  markup::CopiedCommonData copied;
  if (const std::optional<std::string_view> name = common.attribute("name"); name && !name->empty()) {
    copied.attributes = " name=\"" + opc::escape_xml(*name) + "\"";
  }
  const opc::XmlNode tags = opc::find_child(common, opc::ns::kPresentationML, "custDataLst");
  if (!tags || !relationships_resolve(*source, tags)) return copied;
  opc::XmlPatch patch(source->text);
  SLIDES_TRY(carry_relationship_ids(context, part, source->relationships, patch, tags, true));
  copied.after_tree = with_declarations(opc::render_patch_range(patch, tags.start(), tags.end()), tags,
                                        " " + markup::root_namespace_declarations());
  return copied;
}

std::string copy_origin_group_attributes(const SaveContext& context, const SlideWriterContext& writers,
                                         OriginSlides& origins, const model::Slide& slide, std::string_view group_id) {
  OriginSlides::Slide* source = nullptr;
  std::optional<std::string> origin_group;
  for (const model::Element& element : slide.elements) {
    if (model::element_group_id(element) != group_id) continue;
    auto origin = writers.element_origins.find(model::element_id(element));
    if (origin == writers.element_origins.end()) return {};
    const std::optional<model::ElementIdParts> parts = model::split_element_id(origin->second);
    if (!parts) return {};
    source = origins.find(context, writers, std::string(parts->slide));
    const model::Element* base = source ? model::find_element(source->read->elements, origin->second) : nullptr;
    const std::optional<std::string>& group = base ? model::element_group_id(*base) : std::nullopt;
    if (!group || (origin_group && *origin_group != *group)) return {};
    origin_group = *group;
  }
  // A read names a group by its slide and "g" and its outermost p:grpSp's cNvPr id.
  const size_t dash = origin_group ? origin_group->find("-g") : std::string::npos;
  if (source == nullptr || dash == std::string::npos) return {};
  auto node = source->shapes.find(std::string_view(*origin_group).substr(dash + 2));
  if (node == source->shapes.end() || !node->second.has_name(opc::ns::kPresentationML, "grpSp")) return {};
  const opc::XmlNode properties =
      opc::find_child(opc::find_child(node->second, opc::ns::kPresentationML, "nvGrpSpPr"), opc::ns::kPresentationML,
                      "cNvPr");
  std::string attributes;
  for (std::string_view name : {"name", "descr", "title"}) {
    if (const std::optional<std::string_view> value = properties.attribute(name); value && !value->empty()) {
      attributes += " " + std::string(name) + "=\"" + opc::escape_xml(*value) + "\"";
    }
  }
  return attributes.find(" name=") == 0 ? attributes : std::string();
}

std::string declarations_of(opc::XmlNode element) {
  std::string out;
  for (const opc::XmlNamespaceDecl& declaration : element.namespace_declarations()) {
    out += opc::declaration_text(declaration);
  }
  return out;
}

SaveResult<std::optional<std::string>> copy_origin_shape(SaveContext& context, const SlideWriterContext& writers,
                                                         OriginSlides& origins, const CopyPlace& place,
                                                         const markup::MarkupPrefixes& prefixes,
                                                         const model::Slide& slide, uint32_t shape_id,
                                                         const model::Element& element) {
  const std::string_view part = place.part;
  if (std::holds_alternative<model::OpaqueElement>(element)) return std::nullopt;
  const std::string& id = model::element_id(element);
  auto origin = writers.element_origins.find(id);
  if (origin == writers.element_origins.end()) return std::nullopt;
  const std::string& origin_id = origin->second;
  const std::optional<model::ElementIdParts> parts = model::split_element_id(origin_id);
  if (!parts) return std::nullopt;
  const std::string origin_slide(parts->slide);
  const std::string_view key = parts->key;
  OriginSlides::Slide* source = origins.find(context, writers, origin_slide);
  if (source == nullptr) return std::nullopt;
  const model::Element* base = model::find_element(source->read->elements, origin_id);
  auto node = source->shapes.find(key);
  if (!source->draws_alike) source->draws_alike = draws_as_origin(writers, origin_slide, slide.id);
  if (base == nullptr || base->index() != element.index() || node == source->shapes.end() ||
      !same_binding(*base, element) || !*source->draws_alike) {
    return std::nullopt;
  }
  const opc::XmlNode outer = outer_shape_node(node->second);
  if (!relationships_resolve(*source, outer)) return std::nullopt;

  // The copy stands on its own in a tree of its own, where it is patched as
  // the slide patcher patches a shape of the slide it came from.
  const std::string copied =
      SLIDES_TRY(carried_markup(context, writers, *source, place, slide, origin_slide, key, shape_id, outer));
  const std::string tree = "<spTree" + std::string(place.in_scope) + ">" + copied + "</spTree>";
  const opc::XmlDocument document = SLIDES_TRY(parse_part_xml(part, tree));
  auto shapes = index_source_shapes(document.root_element());
  if (!shapes.ok()) return std::nullopt;
  const auto shape = shapes.value().find(std::to_string(shape_id));
  if (shape == shapes.value().end()) return std::nullopt;
  const opc::XmlNode copy_outer = outer_shape_node(shape->second);

  // A picture that fills its placeholder with the box the layout passes on
  // gets a box of its own where that box moved since the read.
  const model::Slide& read = *source->read;
  model::Element unpinned;
  if (std::holds_alternative<model::PictureElement>(*base) && places_by_placeholder(node->second) &&
      writers.base_deck != nullptr && writers.deck != nullptr &&
      inherited_boxes_moved(*writers.base_deck, read, *writers.deck, slide)) {
    unpinned = *base;
    unpin_box(std::get<model::PictureElement>(unpinned));
    base = &unpinned;
  }
  // The element under its origin's id and group, for what the read gave it.
  model::Element next = element;
  model::element_id(next) = origin_id;
  model::element_group_id(next) = model::element_group_id(*base);
  markup::TextBodyChange change;
  if (const auto* b = std::get_if<model::TextElement>(base)) {
    change = text_element_body_change(writers, {read.layoutId, slide.layoutId}, b, std::get<model::TextElement>(next));
  } else if (const auto* bs = std::get_if<model::ShapeElement>(base)) {
    change = shape_body_change(*bs, std::get<model::ShapeElement>(next));
  }
  // A member of a group of the source stands in slide coordinates in the copy;
  // so does an element the copy puts into a group of its own (written anew),
  // whose box a read then takes from its markup alone (a table's frame, not
  // its grid).
  const bool grouped = model::element_group_id(*base).has_value() || model::element_group_id(element).has_value();
  const ShapePatchInput input{writers,
                              part,
                              NoteTarget{slide.id, id, grouped, read.layoutId != slide.layoutId},
                              read.layoutId,
                              slide.layoutId,
                              color_map_changed(writers, read, slide),
                              slide_colors_changed(writers, read, slide),
                              slide.colorMap};
  markup::MarkupPrefixes own = markup::prefixes_of_root(copy_outer);
  own.link_bindings = prefixes.link_bindings;
  opc::XmlPatch patch(tree);
  SLIDES_TRY(patch_shape(context, patch, own, input, shape->second, *base, next, change));
  return std::optional<std::string>(opc::render_patch_range(patch, copy_outer.start(), copy_outer.end()));
}

}  // namespace slides::pptx
