#include "pptx/write/relationship_lookups.h"

#include <algorithm>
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

namespace {

// The part's image relationships that the source's markup of it already left
// unnamed, as they stand in the source: none for a part the source lacks or
// cannot parse.
std::vector<opc::Relationship> unused_in_source(const SaveContext& context, std::string_view part_name,
                                                const std::string& image_type) {
  if (!opc::has_part(context.source, part_name)) return {};
  auto relationships = opc::read_relationships_of_type(context.source, part_name,
                                                       [&](std::string_view type) { return type == image_type; });
  if (!relationships.ok() || relationships->empty()) return {};
  std::vector<std::string> ids;
  if (const std::vector<std::string>* as_read =
          context.unused_images != nullptr ? context.unused_images->of(part_name) : nullptr) {
    ids = *as_read;
  } else {
    auto text = opc::part_text(context.source, part_name);
    if (!text.ok()) return {};
    auto document = opc::parse_xml(*text);
    if (!document.ok()) return {};
    ids = unreferenced_relationship_ids(*relationships, image_type, *document);
  }
  std::vector<opc::Relationship> out;
  for (const std::string& id : ids) {
    if (const opc::Relationship* r = find_relationship_by_id(*relationships, id)) out.push_back(*r);
  }
  return out;
}

}  // namespace

SaveResult<void> drop_unused_image_relationships(SaveContext& context, std::string_view part_name) {
  if (!opc::has_part(context.output, part_name)) return {};
  // A part and relationships the save left as the source holds them keep
  // every relationship, named or not.
  if (unused_images_as_read(context, part_name) != nullptr) return {};
  const std::string& image_type = image_relationship_type();
  auto relationships = SLIDES_TRY(package_step(opc::read_relationships_of_type(
      context.output, part_name, [&](std::string_view type) { return type == image_type; })));
  if (relationships.empty()) return {};
  auto text = opc::part_text(context.output, part_name);
  if (!text.ok()) return {};
  auto document = opc::parse_xml(*text);
  if (!document.ok()) return {};
  std::vector<std::string> unused = unreferenced_relationship_ids(relationships, image_type, *document);
  if (unused.empty()) return {};
  // Only what an edit made unused goes: a relationship the source's markup of
  // the part already left unnamed stays as the source has it (a save with no
  // edits writes the part's relationships as read).
  const std::vector<opc::Relationship> unused_before = unused_in_source(context, part_name, image_type);
  std::vector<std::string_view> ids;
  for (const std::string& id : unused) {
    const opc::Relationship* now = find_relationship_by_id(relationships, id);
    const bool was_unused =
        now != nullptr && std::find(unused_before.begin(), unused_before.end(), *now) != unused_before.end();
    if (!was_unused) ids.push_back(id);
  }
  if (ids.empty()) return {};
  if (SLIDES_TRY(package_step(opc::remove_relationships(context.output, part_name, ids))) > 0) {
    claim_part(context, opc::rels_part_name(part_name));
  }
  return {};
}

}  // namespace slides::pptx
