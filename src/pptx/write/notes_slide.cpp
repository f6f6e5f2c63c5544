#include "pptx/write/notes_slide.h"

#include <algorithm>
#include <map>
#include <optional>

#include "opc/content_types.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/read/node_helpers.h"
#include "pptx/write/notes_masters.h"
#include "pptx/write/relationship_lookups.h"
#include "pptx/write/run_matching.h"
#include "pptx/write/slide_relationships.h"
#include "pptx/write/text_body_patch.h"

namespace slides::pptx {

namespace {

SaveResult<void> add_notes_relationship(SaveContext& context, std::string_view from, std::string_view name,
                                  std::string_view to) {
  SLIDES_TRY(add_output_relationship(context, from, relationship_type(name), to));
  return {};
}

// The box a new notes slide's body needs of its own: none when the notes
// master's body placeholder has a position for it to inherit, else the body
// box of the default notes page, so that the text has a place to show. A
// notes master that is not XML stays as it is, related all the same: what it
// gives cannot be known, so the body takes the default box.
SaveResult<std::optional<model::Transform>> own_body_box(SaveContext& context, std::string_view presentation_part,
                                                         std::string_view master) {
  auto part = read_output_part(context, master);
  if (!part.ok() && part.error().kind != SaveError::Kind::NotXml) return err(std::move(part).error());
  if (part.ok()) {
    const opc::XmlNode body = find_notes_body_shape(part.value().document.document());
    const opc::XmlNode sp_pr = opc::find_child(body, opc::ns::kPresentationML, "spPr");
    if (opc::find_child(sp_pr, opc::ns::kDrawingML, "xfrm")) return std::optional<model::Transform>();
  }
  const auto [cx, cy] = SLIDES_TRY(notes_page_size(context, presentation_part));
  for (const model::NotesPlaceholder& placeholder : default_notes_placeholders(MasterKind::Notes, cx, cy)) {
    if (placeholder.kind == model::NotesPlaceholderKind::Body) return std::optional(placeholder.transform);
  }
  return std::optional<model::Transform>();
}

// A new notes slide for the slide; `taken_over`, where the slide relates a
// notes slide the package lacks, is the Id of that relationship, which then
// leads to the new one.
SaveResult<void> create_notes_slide(SaveContext& context, std::string_view presentation_part,
                                    std::string_view slide_part, const model::Slide& slide,
                                    const std::optional<std::string>& taken_over) {
  if (!context.notes_master_part) SLIDES_TRY(create_page_master(context, presentation_part, MasterKind::Notes));
  const std::string master = *context.notes_master_part;
  const std::optional<model::Transform> body_box = SLIDES_TRY(own_body_box(context, presentation_part, master));
  const std::string part = next_free_part_name(context, "/ppt/notesSlides/notesSlide");
  claim_part(context, part);
  claim_part(context, opc::rels_part_name(part));
  claim_part(context, opc::CONTENT_TYPES_PART);
  opc::put_part(context.output, part, markup::write_new_notes_slide_root(slide.notes, body_box));
  SLIDES_TRY(set_output_content_type(context, part, kNotesSlideContentType));
  SLIDES_TRY(add_notes_relationship(context, part, "notesMaster", master));
  SLIDES_TRY(add_notes_relationship(context, part, "slide", slide_part));
  if (taken_over) return package_step(opc::retarget_relationship(context.output, slide_part, *taken_over, part));
  SLIDES_TRY(add_notes_relationship(context, slide_part, "notesSlide", part));
  return {};
}

SaveResult<void> patch_notes_slide(SaveContext& context, const std::string& part, const model::Slide& slide,
                                   std::string_view base_notes) {
  claim_part(context, part);
  const ParsedPart notes = SLIDES_TRY(read_output_part(context, part));
  const opc::XmlNode shape = find_notes_body_shape(notes.document.document());
  if (!shape) {
    record_fallback_note(context, slide.id, "notes-body-missing", "");
    return {};
  }
  opc::XmlPatch patch(notes.text());
  const CharacterAlignment alignment = align_text_characters({base_notes, {}, {}}, {slide.notes, {}, {}});
  patch_text_body(patch, markup::prefixes_of_root(notes.root()), shape, BodyText{slide.notes, {}, std::nullopt, nullptr},
                  markup::TextBodyChange{}, alignment);
  opc::put_part(context.output, part, opc::finish_patch(std::move(patch)));
  return {};
}

// The slide parts of the deck that relate each notes slide in the output.
SaveResult<std::map<std::string, PartNameSet, std::less<>>> find_notes_slide_owners(const SaveContext& context,
                                                                                    const SlidePartMap& slide_parts) {
  std::map<std::string, PartNameSet, std::less<>> owners;
  PartNameSet seen;
  for (const auto& [slide_id, part] : slide_parts) {
    if (!seen.insert(part).second || !opc::has_part(context.output, opc::rels_part_name(part))) continue;
    const std::vector<opc::Relationship> relationships =
        SLIDES_TRY(package_step(opc::read_relationships(context.output, part)));
    if (std::optional<std::string> notes = opc::relationship_target_by_type(relationships, "/notesSlide")) {
      owners[*notes].insert(part);
    }
  }
  return owners;
}

// A copy of the notes slide, in its folder and with its relationships, for
// the slide part alone: the copy relates the slide, and the slide's notes
// relationship leads to it. Gives the copy's name.
SaveResult<std::string> own_notes_slide(SaveContext& context, std::string_view slide_part, const std::string& shared) {
  const size_t slash = shared.rfind('/');
  const std::string name = next_free_part_name(context, shared.substr(0, slash + 1) + "notesSlide");
  std::string text(SLIDES_TRY(package_step(opc::part_bytes(context.output, shared))));
  const std::string shared_rels = opc::rels_part_name(shared);
  std::optional<std::string> rels;
  if (opc::has_part(context.output, shared_rels)) {
    rels.emplace(SLIDES_TRY(package_step(opc::part_bytes(context.output, shared_rels))));
  }
  claim_part(context, name);
  opc::put_part(context.output, name, std::move(text));
  if (rels) {
    // Targets are written relative to the folder, which the copy shares.
    const std::string copy_rels = opc::rels_part_name(name);
    claim_part(context, copy_rels);
    opc::put_part(context.output, copy_rels, std::move(*rels));
    const std::vector<opc::Relationship> relationships =
        SLIDES_TRY(package_step(opc::read_relationships(context.output, name)));
    for (const opc::Relationship& r : relationships) {
      if (r.target_mode != opc::TargetMode::Internal || !r.type.ends_with("/slide")) continue;
      if (r.target != slide_part) {
        SLIDES_TRY(package_step(opc::retarget_relationship(context.output, name, r.id, slide_part)));
      }
      break;
    }
  }
  claim_part(context, opc::CONTENT_TYPES_PART);
  SLIDES_TRY(set_output_content_type(context, name, kNotesSlideContentType));
  const std::vector<opc::Relationship> relationships =
      SLIDES_TRY(package_step(opc::read_relationships(context.output, slide_part)));
  for (const opc::Relationship& r : relationships) {
    if (r.target_mode != opc::TargetMode::Internal || !r.type.ends_with("/notesSlide")) continue;
    SLIDES_TRY(package_step(opc::retarget_relationship(context.output, slide_part, r.id, name)));
    break;
  }
  return name;
}

}  // namespace

SaveResult<void> write_notes_slide(SaveContext& context, std::string_view presentation_part,
                                   const SlidePartMap& slide_parts, std::string_view slide_part,
                                   const model::Slide& slide, std::string_view base_notes) {
  claim_part(context, opc::rels_part_name(slide_part));
  const std::optional<RelatedPart> related = SLIDES_TRY(related_part(context, slide_part, "/notesSlide"));
  const std::optional<std::string> existing =
      related && related->present ? std::optional<std::string>(related->target) : std::nullopt;
  if (existing) {
    // A notes slide that other slides relate too keeps their notes: this
    // slide's new text goes into a copy of its own.
    if (!context.notes_slide_owners) {
      context.notes_slide_owners = SLIDES_TRY(find_notes_slide_owners(context, slide_parts));
    }
    auto& owners = *context.notes_slide_owners;
    PartNameSet& sharing = owners[*existing];
    const bool shared = std::any_of(sharing.begin(), sharing.end(),
                                    [slide_part](const std::string& part) { return part != slide_part; });
    if (!shared) return patch_notes_slide(context, *existing, slide, base_notes);
    if (auto mine = sharing.find(slide_part); mine != sharing.end()) sharing.erase(mine);
    const std::string own = SLIDES_TRY(own_notes_slide(context, slide_part, *existing));
    owners[own].insert(std::string(slide_part));
    return patch_notes_slide(context, own, slide, base_notes);
  }
  if (slide.notes.empty()) return {};
  // A relationship to a notes slide the package lacks leads to the new one.
  return create_notes_slide(context, presentation_part, slide_part, slide,
                            related ? std::optional<std::string>(related->relationship_id) : std::nullopt);
}

}  // namespace slides::pptx
