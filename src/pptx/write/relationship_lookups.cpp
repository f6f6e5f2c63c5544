#include "pptx/write/relationship_lookups.h"

#include <unordered_set>

#include "base/format.h"
#include "opc/part_name.h"
#include "opc/xml_lookup.h"

namespace slides::pptx {

namespace {

template <class Pred>
const opc::Relationship* find_first(const std::vector<opc::Relationship>& relationships, Pred pred) {
  for (const opc::Relationship& r : relationships) {
    if (pred(r)) return &r;
  }
  return nullptr;
}

// Every attribute value of the document, as read.
std::unordered_set<std::string_view> attribute_values(const opc::XmlDocument& document) {
  std::unordered_set<std::string_view> out;
  for (uint32_t i = 0; i < document.node_count(); ++i) {
    opc::XmlNode node = document.node(i);
    if (!node.is_element()) continue;
    for (const opc::XmlAttribute& attribute : node.attributes()) out.insert(attribute.value);
  }
  return out;
}

}  // namespace

const opc::Relationship* find_authors_relationship(const std::vector<opc::Relationship>& relationships) {
  return find_first(relationships, [](const opc::Relationship& r) { return r.type == kAuthorsRelationshipType; });
}

const opc::Relationship* find_theme_relationship(const std::vector<opc::Relationship>& relationships) {
  return find_first(relationships, [](const opc::Relationship& r) { return r.type.ends_with("/theme"); });
}

const opc::Relationship* find_relationship_by_id(const std::vector<opc::Relationship>& relationships,
                                                 std::string_view id) {
  return find_first(relationships, [&](const opc::Relationship& r) { return r.id == id; });
}

SaveResult<std::optional<RelatedPart>> related_part(const SaveContext& context, std::string_view source,
                                                    std::string_view type_suffix) {
  // Only the relationships of the type are read: a long list (the slides of a
  // presentation) is passed over at the cost of reading its types.
  const std::vector<opc::Relationship> relationships = SLIDES_TRY(package_step(context.relationships_read.read_of_type(
      context.output, source, [&](std::string_view type) { return type.ends_with(type_suffix); })));
  const opc::Relationship* found = find_first(
      relationships, [](const opc::Relationship& r) { return r.target_mode == opc::TargetMode::Internal; });
  if (found == nullptr) return std::optional<RelatedPart>();
  return std::optional<RelatedPart>(
      RelatedPart{found->id, found->target, opc::has_part(context.output, found->target)});
}

std::vector<std::string> slide_master_targets(const std::vector<opc::Relationship>& relationships) {
  std::vector<std::string> out;
  for (const opc::Relationship& r : relationships) {
    if (r.target_mode == opc::TargetMode::Internal && r.type.ends_with("/slideMaster")) out.push_back(r.target);
  }
  return out;
}

std::vector<std::string> unreferenced_relationship_ids(const std::vector<opc::Relationship>& relationships,
                                                       std::string_view type, const opc::XmlDocument& document) {
  std::vector<std::string> out;
  std::optional<std::unordered_set<std::string_view>> values;
  for (const opc::Relationship& r : relationships) {
    if (r.type != type) continue;
    if (!values) values = attribute_values(document);
    if (!values->contains(r.id)) out.push_back(r.id);
  }
  return out;
}

namespace {

const std::string& image_relationship_type() {
  static const std::string type = fill("{}/image", opc::ns::kRelationships);
  return type;
}

// The part's unused image relationships as the read found them, while the
// part and its relationships are still the source's.
const std::vector<std::string>* unused_images_as_read(const SaveContext& context, std::string_view part_name) {
  if (context.unused_images == nullptr) return nullptr;
  const std::vector<std::string>* found = context.unused_images->of(part_name);
  const opc::Package& source = context.source;
  if (found == nullptr || !opc::same_part(source, context.output, part_name) ||
      !opc::same_part(source, context.output, opc::rels_part_name(part_name))) {
    return nullptr;
  }
  return found;
}

}  // namespace

void UnusedImageRelationships::add(std::string_view slide_part, const opc::XmlDocument& parsed,
                                   const std::vector<opc::Relationship>& relationships) {
  by_part_.insert_or_assign(std::string(slide_part),
                            unreferenced_relationship_ids(relationships, image_relationship_type(), parsed));
}

const std::vector<std::string>* UnusedImageRelationships::of(std::string_view slide_part) const {
  auto found = by_part_.find(slide_part);
  return found == by_part_.end() ? nullptr : &found->second;
}

SaveResult<void> drop_unused_image_relationships(SaveContext& context, std::string_view part_name) {
  if (!opc::has_part(context.output, part_name)) return {};
  std::vector<std::string> unused;
  if (const std::vector<std::string>* as_read = unused_images_as_read(context, part_name)) {
    unused = *as_read;
  } else {
    const std::string& image_type = image_relationship_type();
    auto relationships = SLIDES_TRY(package_step(opc::read_relationships_of_type(
        context.output, part_name, [&](std::string_view type) { return type == image_type; })));
    if (relationships.empty()) return {};
    auto text = opc::part_text(context.output, part_name);
    if (!text.ok()) return {};
    auto document = opc::parse_xml(*text);
    if (!document.ok()) return {};
    unused = unreferenced_relationship_ids(relationships, image_type, *document);
  }
  const std::vector<std::string_view> ids(unused.begin(), unused.end());
  if (SLIDES_TRY(package_step(opc::remove_relationships(context.output, part_name, ids))) > 0) {
    claim_part(context, opc::rels_part_name(part_name));
  }
  return {};
}

}  // namespace slides::pptx
