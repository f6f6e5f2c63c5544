#include "pptx/write/slide_relationships.h"

#include <algorithm>
#include <map>
#include <set>

#include "opc/xml_patch.h"
#include "pptx/write/markup_links.h"

namespace slides::pptx {

namespace {

void add_link(const std::optional<model::Hyperlink>& link, std::vector<markup::LinkKey>& links) {
  if (!link) return;
  markup::LinkKey key = markup::link_key(*link);
  if (std::find(links.begin(), links.end(), key) == links.end()) links.push_back(std::move(key));
}

void add_run_links(const std::vector<model::TextRun>& runs, std::vector<markup::LinkKey>& links) {
  for (const model::TextRun& run : runs) add_link(run.link, links);
}

std::vector<markup::LinkKey> slide_links(const model::Slide& slide) {
  std::vector<markup::LinkKey> links;
  for (const model::Element& element : slide.elements) {
    if (const auto* shape = std::get_if<model::ShapeElement>(&element)) {
      add_link(shape->link, links);
      add_run_links(shape->runs, links);
    } else if (const auto* text = std::get_if<model::TextElement>(&element)) {
      add_link(text->link, links);
      add_run_links(text->runs, links);
    } else if (const auto* picture = std::get_if<model::PictureElement>(&element)) {
      add_link(picture->link, links);
    } else if (const auto* table = std::get_if<model::TableElement>(&element)) {
      markup::collect_table_links(table->rows, links);
    }
  }
  return links;
}

}  // namespace

std::string relationship_type(std::string_view name) {
  return std::string(markup::uri::kRelationships) + "/" + std::string(name);
}

std::optional<std::string> find_relationship(const std::vector<opc::Relationship>& relationships, std::string_view name,
                                             opc::TargetMode mode, std::string_view target) {
  const std::string type = relationship_type(name);
  for (const opc::Relationship& r : relationships) {
    if (r.type == type && r.target_mode == mode && r.target == target) return r.id;
  }
  return std::nullopt;
}

SaveResult<std::vector<markup::LinkBinding>> write_link_relationships(SaveContext& context, std::string_view part,
                                                                      const SlidePartMap& slide_parts,
                                                                      const model::Slide& slide) {
  std::vector<markup::LinkBinding> bindings;
  for (const markup::LinkKey& link : slide_links(slide)) {
    const auto relationships = SLIDES_TRY(package_step(opc::read_relationships(context.output, part)));
    std::string id;
    if (link.kind == markup::LinkKind::Slide) {
      auto target = slide_parts.find(link.text);
      if (target == slide_parts.end()) {
        record_fallback_note(context, slide.id, "link-slide", link.text);
        continue;
      }
      if (auto found = find_relationship(relationships, "slide", opc::TargetMode::Internal, target->second)) {
        id = std::move(*found);
      } else {
        id = SLIDES_TRY(package_step(
            opc::add_internal_relationship(context.output, part, relationship_type("slide"), target->second)));
      }
    } else if (link.kind == markup::LinkKind::Url) {
      if (auto found = find_relationship(relationships, "hyperlink", opc::TargetMode::External, link.text)) {
        id = std::move(*found);
      } else {
        id = SLIDES_TRY(package_step(
            opc::add_external_relationship(context.output, part, relationship_type("hyperlink"), link.text)));
      }
    }
    bindings.push_back(markup::LinkBinding{link.kind, link.text, std::move(id)});
  }
  return bindings;
}

namespace {

const RemovedSlide* removed_target(const std::vector<RemovedSlide>& removed, std::string_view part) {
  for (const RemovedSlide& slide : removed) {
    if (slide.part == part) return &slide;
  }
  return nullptr;
}

bool has_note(const SaveContext& context, std::string_view location, std::string_view kind, std::string_view detail) {
  return std::any_of(context.notes.begin(), context.notes.end(), [&](const LoadNote& note) {
    return note.location == location && note.kind == kind && note.name == detail;
  });
}

bool is_hyperlink(opc::XmlNode element) {
  const std::string_view name = element.local_name();
  return element.namespace_uri() == markup::uri::kDrawingML &&
         (name == "hlinkClick" || name == "hlinkHover" || name == "hlinkMouseOver");
}

}  // namespace

SaveResult<void> drop_links_to_removed_slides(SaveContext& context, const SlidePartMap& slide_parts,
                                              const std::vector<RemovedSlide>& removed) {
  if (removed.empty()) return {};
  const std::string slide_type = relationship_type("slide");
  // The slides of each part, in id order.
  std::map<std::string_view, std::vector<std::string_view>> slides_of_part;
  for (const auto& [slide_id, part] : slide_parts) slides_of_part[part].push_back(slide_id);
  for (const auto& [part, slide_ids] : slides_of_part) {
    if (!opc::has_part(context.output, part)) continue;
    const auto jumps = SLIDES_TRY(package_step(opc::read_relationships_of_type(
        context.output, part, [&](std::string_view type) { return type == slide_type; })));
    std::map<std::string_view, const RemovedSlide*> gone;
    for (const opc::Relationship& r : jumps) {
      if (r.target_mode != opc::TargetMode::Internal) continue;
      if (const RemovedSlide* target = removed_target(removed, r.target)) gone.emplace(r.id, target);
    }
    if (gone.empty()) continue;
    const ParsedPart parsed = SLIDES_TRY(read_output_part(context, part));
    // The hyperlinks naming each such relationship; one named by other markup
    // keeps its relationship and its hyperlinks.
    std::map<std::string_view, std::vector<opc::XmlNode>> links;
    std::set<std::string_view> kept;
    for (opc::XmlNode node : parsed.root().descendants()) {
      if (!node.is_element()) continue;
      for (const opc::XmlAttribute& attribute : node.attributes()) {
        if (attribute.namespace_uri != markup::uri::kRelationships) continue;
        const auto at = gone.find(attribute.value);
        if (at == gone.end()) continue;
        if (is_hyperlink(node) && attribute.local_name == "id") {
          links[at->first].push_back(node);
        } else {
          kept.insert(at->first);
        }
      }
    }
    opc::XmlPatch patch(parsed.text());
    std::vector<std::string_view> dropped;
    for (const auto& [id, target] : gone) {
      if (kept.contains(id)) continue;
      dropped.push_back(id);
      for (opc::XmlNode link : links[id]) opc::patch_delete(patch, link.start(), link.end());
      for (std::string_view slide_id : slide_ids) {
        if (!has_note(context, slide_id, "link-slide", target->id)) {
          record_fallback_note(context, slide_id, "link-slide", target->id);
        }
      }
    }
    if (dropped.empty()) continue;
    std::string text = opc::finish_patch(std::move(patch));
    if (text != parsed.text()) {
      opc::put_part(context.output, std::string(part), std::move(text));
      claim_part(context, part);
    }
    if (SLIDES_TRY(package_step(opc::remove_relationships(context.output, part, dropped))) > 0) {
      claim_part(context, opc::rels_part_name(part));
    }
  }
  return {};
}

SaveResult<std::optional<std::string>> picture_fill_relationship(SaveContext& context, std::string_view part,
                                                                 const model::PictureFill* fill,
                                                                 std::string_view location, std::string_view detail) {
  if (!fill) return std::optional<std::string>();
  if (!opc::has_part(context.output, fill->mediaId)) {
    record_fallback_note(context, location, "picture-fill-media-missing", detail);
    return std::optional<std::string>();
  }
  const auto relationships = SLIDES_TRY(package_step(opc::read_relationships(context.output, part)));
  if (auto found = find_relationship(relationships, "image", opc::TargetMode::Internal, fill->mediaId)) {
    return std::optional<std::string>(std::move(*found));
  }
  std::string id = SLIDES_TRY(
      package_step(opc::add_internal_relationship(context.output, part, relationship_type("image"), fill->mediaId)));
  return std::optional<std::string>(std::move(id));
}

}  // namespace slides::pptx
