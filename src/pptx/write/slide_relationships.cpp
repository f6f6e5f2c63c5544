#include "pptx/write/slide_relationships.h"

#include <algorithm>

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
