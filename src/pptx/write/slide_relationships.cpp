/*
 * Turns the link targets and picture fills of slides into relationships of their parts, and takes
 * out jumps to slides that are gone. For writing, the links of a slide's elements are collected as
 * distinct keys, each is matched to an equal relationship or gets a new one, and the ids go back
 * as bindings. For removal, a walk over the package's relationships first lists the parts that
 * jump to a removed slide, and each is then edited, hyperlink elements before relationships. Both
 * work on context.output, so a relationship added by one call is found by the next.
 */
#include "pptx/write/slide_relationships.h"

#include <algorithm>
#include <map>
#include <set>

#include "opc/part_name.h"
#include "opc/xml_patch.h"
#include "pptx/read/part_access.h"
#include "pptx/write/markup_links.h"

namespace slides::pptx {

namespace {

// Keeps the first occurrence of each key, so the bindings follow the order of the elements, and
// two runs with the same URL end up sharing one relationship. A null link adds nothing.
void add_link(const model::Hyperlink* link, std::vector<markup::LinkKey>& links) {
  if (link == nullptr) return;
  markup::LinkKey key = markup::link_key(*link);
  if (std::find(links.begin(), links.end(), key) == links.end()) links.push_back(std::move(key));
}

void add_link(const std::optional<model::Hyperlink>& link, std::vector<markup::LinkKey>& links) {
  add_link(link ? &*link : nullptr, links);
}

void add_link(const model::Box<model::Hyperlink>& link, std::vector<markup::LinkKey>& links) {
  add_link(link.get(), links);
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

// The mode is part of the match because an external target is a URL and an internal one a part
// name, so equal text alone would not mean the same target.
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
    // Read again for every link, since an earlier turn may have added one. Distinct keys can still
    // share a target: if slides a and b have the same part, the link to a adds a relationship and
    // the link to b finds it.
    const auto relationships = SLIDES_TRY(package_step(opc::read_relationships(context.output, part)));
    // Stays empty for a link kind that is neither Slide nor Url; such a link still gets a binding,
    // with no relationship behind it.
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

// The pointer goes into the caller's list, which therefore has to outlive every JumpingPart built
// from it. Where two entries name one part, the first is taken.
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

// Where a part's links belong: the slide part it was first reached through,
// or the layout or master it is or was reached through (whose id is its
// part's base name); none for the presentation's own parts.
struct JumpOwner {
  std::string part;
  bool slide = false;
};

// A part that the output reaches without going through a removed slide and
// that jumps to one: its relationships to removed slides, and where its links
// belong.
struct JumpingPart {
  std::string part;
  std::optional<JumpOwner> through;
  std::map<std::string, const RemovedSlide*, std::less<>> gone;
};

// Every such part but the presentation part, whose slide list its own writer
// rewrites, in part-name order; `slide_parts` holds the slides of each kept
// slide part.
std::vector<JumpingPart> parts_jumping_to(const opc::Package& package, std::string_view presentation_part,
                                          const std::vector<RemovedSlide>& removed,
                                          const std::map<std::string_view, std::vector<std::string_view>>& slide_parts) {
  const std::string slide_type = relationship_type("slide");
  std::set<std::string_view> removed_parts;
  for (const RemovedSlide& slide : removed) removed_parts.insert(slide.part);
  std::vector<JumpingPart> out;
  // A part is marked when it is pushed, not when it is popped, so it enters the stack once and
  // cycles end, such as a layout and its master naming each other. The first path to a part also
  // settles its owner.
  std::set<std::string, std::less<>> reached;
  const std::string layout_type = relationship_type("slideLayout");
  const std::string master_type = relationship_type("slideMaster");
  const std::string notes_master_type = relationship_type("notesMaster");
  const std::string handout_master_type = relationship_type("handoutMaster");
  // Depth first from the package root, which has no owner; a part inherits the owner of the one
  // that reached it unless the tests below set another.
  std::vector<std::pair<std::string, std::optional<JumpOwner>>> stack{{std::string(opc::PACKAGE_ROOT), std::nullopt}};
  while (!stack.empty()) {
    auto [part, through] = std::move(stack.back());
    stack.pop_back();
    // Relationships that do not read lead nowhere, as in the walk that finds the unreachable parts.
    const auto relationships = opc::read_relationships(package, part);
    if (!relationships.ok()) continue;
    JumpingPart jumping{part, through, {}};
    for (const opc::Relationship& r : relationships.value()) {
      if (r.target_mode != opc::TargetMode::Internal) continue;
      // A removed slide is not entered, so what only it reaches is not visited and its markup not
      // edited. The jump is recorded only for a relationship of slide type, and the presentation
      // part's are passed over.
      if (removed_parts.contains(r.target)) {
        if (r.type == slide_type && part != presentation_part) {
          jumping.gone.emplace(r.id, removed_target(removed, r.target));
        }
        continue;
      }
      if (!opc::has_part(package, r.target) || !reached.insert(r.target).second) continue;
      // A layout or master is shared: its links are its own, whichever slide
      // reaches it first; a notes or handout master's are the presentation's.
      std::optional<JumpOwner> owner = through;
      // Slide parts are tested first: if slide 1 jumps to slide 2, slide 2 becomes its own owner,
      // while a diagram of slide 1 matches no test and stays with slide 1.
      if (slide_parts.contains(r.target)) {
        owner = JumpOwner{r.target, true};
      } else if (r.type == layout_type || r.type == master_type) {
        owner = JumpOwner{r.target, false};
      } else if (r.type == notes_master_type || r.type == handout_master_type) {
        owner.reset();
      }
      stack.emplace_back(r.target, std::move(owner));
    }
    if (!jumping.gone.empty()) out.push_back(std::move(jumping));
  }
  // The walk's order depends on the order of the relationships; sorting by name makes the edits
  // and notes come in a fixed order.
  std::sort(out.begin(), out.end(), [](const JumpingPart& a, const JumpingPart& b) { return a.part < b.part; });
  return out;
}

}  // namespace

SaveResult<void> drop_links_to_removed_slides(SaveContext& context, std::string_view presentation_part,
                                              const SlidePartMap& slide_parts,
                                              const std::vector<RemovedSlide>& removed) {
  if (removed.empty()) return {};
  // The slides of each part, in id order.
  std::map<std::string_view, std::vector<std::string_view>> slides_of_part;
  for (const auto& [slide_id, part] : slide_parts) slides_of_part[part].push_back(slide_id);
  // The list is complete before the first edit, since the loop below changes the relationships
  // that the walk reads.
  const std::vector<JumpingPart> jumping = parts_jumping_to(context.output, presentation_part, removed, slides_of_part);
  for (const JumpingPart& found : jumping) {
    const std::string& part = found.part;
    // Whose jumps these are: the slides of the part, or of the slide part
    // that reaches it; the layout or master that holds or reaches it;
    // "presentation" for a part none of them reaches.
    std::vector<std::string> slide_ids{"presentation"};
    if (found.through && found.through->slide) {
      const std::vector<std::string_view>& of_part = slides_of_part[found.through->part];
      slide_ids.assign(of_part.begin(), of_part.end());
    } else if (found.through) {
      slide_ids = {part_base_name(found.through->part)};
    }
    const ParsedPart parsed = SLIDES_TRY(read_output_part(context, part));
    // The hyperlinks naming each such relationship; one named by other markup
    // keeps its relationship and its hyperlinks.
    std::map<std::string_view, std::vector<opc::XmlNode>> links;
    // An id in kept wins over any hyperlinks listed for it: if rId5 is named by an hlinkClick and
    // by another element, neither the hyperlink nor the relationship goes.
    std::set<std::string_view> kept;
    for (opc::XmlNode node : parsed.root().descendants()) {
      if (!node.is_element()) continue;
      for (const opc::XmlAttribute& attribute : node.attributes()) {
        if (attribute.namespace_uri != markup::uri::kRelationships) continue;
        const auto at = found.gone.find(attribute.value);
        if (at == found.gone.end()) continue;
        // Only the id attribute of a hyperlink element can go with its element; any other
        // attribute of the relationships namespace that holds the id counts as a use to keep.
        if (is_hyperlink(node) && attribute.local_name == "id") {
          links[at->first].push_back(node);
        } else {
          kept.insert(at->first);
        }
      }
    }
    opc::XmlPatch patch(parsed.text());
    std::vector<std::string_view> dropped;
    for (const auto& [id, target] : found.gone) {
      if (kept.contains(id)) continue;
      dropped.push_back(id);
      // An id that no markup names has an empty list here; its relationship is still dropped and
      // noted.
      for (opc::XmlNode link : links[id]) opc::patch_delete(patch, link.start(), link.end());
      for (const std::string& slide_id : slide_ids) {
        // One note per slide and removed slide: if rId2 in a slide part and rId3 in its diagram
        // both lead to slide s9, the second adds none.
        if (!has_note(context, slide_id, "link-slide", target->id)) {
          record_fallback_note(context, slide_id, "link-slide", target->id);
        }
      }
    }
    if (dropped.empty()) continue;
    std::string text = opc::finish_patch(std::move(patch));
    // The text stays equal when the dropped relationships had no hyperlink; the part is then
    // neither put back nor claimed.
    if (text != parsed.text()) {
      opc::put_part(context.output, part, std::move(text));
      claim_part(context, part);
    }
    // Relationships go after the markup that names them, so the part written above no longer
    // refers to the ids removed here.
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
  // The media id is used directly as the part name. A missing picture gives a note and an empty
  // result instead of a failure, so the caller can carry on.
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
