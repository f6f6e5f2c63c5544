// The comments writer: the listed slides lose their comment relationships and
// get one modern comment part each (when they have comments); new authors go
// into the package's one authors part. Ids are hashed from the deck's own ids,
// so every save of the same deck writes the same ids.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/format.h"
#include "base/guids.h"
#include "opc/content_types.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_lists.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/write/fragments.h"
#include "pptx/write/relationship_lookups.h"
#include "pptx/write/theme_layout_comment_writers.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

// New relationships get exactly this type, and comments_reference accepts no other; the removal of
// old ones tests only the ending, so it also reaches other types that end in /comments.
constexpr std::string_view kCommentsType = "http://schemas.microsoft.com/office/2018/10/relationships/comments";
constexpr std::string_view kDrawing2014 = "http://schemas.microsoft.com/office/drawing/2014/main";
constexpr std::string_view kDrawingCommand = "http://schemas.microsoft.com/office/drawing/2013/main/command";
constexpr std::string_view kPresentationCommand = "http://schemas.microsoft.com/office/powerpoint/2013/main/command";
constexpr std::string_view kAuthorsPart = "/ppt/authors.xml";

struct AuthorEntry {
  std::string name;
  std::string id;
  std::string markup;
};

// One list is shared by all slides of a save: read_authors fills it, id_of grows it while comments
// are built, and write_authors stores it only when changed is set.
struct AuthorList {
  std::vector<AuthorEntry> entries;
  bool changed = false;

  // Finds an author by exact name, the first entry winning, and adds one when none matches. A new
  // id is hashed from the name alone, so Ann gets the hash of author:Ann on whichever slide she
  // comments first.
  std::string id_of(std::string_view name) {
    for (const AuthorEntry& entry : entries) {
      if (entry.name == name) return entry.id;
    }
    AuthorEntry entry{std::string(name), guids::hashed_guid(fill("author:{}", name)), ""};
    const std::string escaped = opc::escape_xml(name);
    entry.markup = fill("<p188:author id=\"{}\" name=\"{}\" initials=\"{}\" userId=\"{}\" providerId=\"None\"/>",
                        entry.id, escaped, opc::escape_xml(markup::word_initials(name, 2)), escaped);
    entries.push_back(entry);
    changed = true;
    return entries.back().id;
  }
};

// Declares only the a, r and p188 prefixes on the root, so content that uses another one, such as
// the ac and pc monikers, has to declare it itself.
std::string part_document(std::string_view root, std::string_view content) {
  return fill("{}<p188:{} xmlns:a=\"{}\" xmlns:r=\"{}\" xmlns:p188=\"{}\">{}</p188:{}>", markup::kXmlDeclaration, root,
              ns::kDrawingML, ns::kRelationships, ns::kP188, content, root);
}

opc::XmlNode first_descendant(opc::XmlNode node, std::string_view ns_uri, std::string_view local) {
  for (opc::XmlNode child : node.descendants()) {
    if (child.has_name(ns_uri, local)) return child;
  }
  return {};
}

// The element of a slide's markup that names its modern comments'
// relationship (the commentRel of an extension of the slide, as the program
// that made them writes it), and that relationship's id; none when the markup
// names no such relationship of the slide.
struct CommentsReference {
  // The handle belongs to the parsed slide markup and the id refers into the relationship list, so
  // both must outlive this value.
  opc::XmlNode node;
  std::string_view id;
};

// Looks only at the extension list directly under the root. A commentRel with an unknown id, an
// external target or another type is passed over and the search goes on.
CommentsReference comments_reference(opc::XmlNode root, const std::vector<opc::Relationship>& relationships) {
  const opc::XmlNode extensions = opc::find_child(root, ns::kPresentationML, "extLst");
  if (!extensions) return {};
  for (opc::XmlNode extension : extensions.element_children()) {
    const opc::XmlNode named = opc::find_child(extension, ns::kP188, "commentRel");
    const std::optional<std::string_view> id = named ? named.attribute(ns::kRelationships, "id") : std::nullopt;
    if (!id) continue;
    const opc::Relationship* relationship = find_relationship_by_id(relationships, *id);
    if (relationship != nullptr && relationship->type == kCommentsType &&
        relationship->target_mode == opc::TargetMode::Internal) {
      return {named, relationship->id};
    }
  }
  return {};
}

// The authors part named by the presentation's relationships, when internal.
struct AuthorsPart {
  std::string relationship_id;
  std::string name;
  // Whether the package holds it: a relationship may name a part it lacks,
  // which the authors then go into.
  bool present = false;
};

// Gives none both when the presentation has no authors relationship and when that one is external;
// write_authors then adds a relationship of its own.
SaveResult<std::optional<AuthorsPart>> authors_part(const SaveContext& context, std::string_view presentation) {
  const std::vector<opc::Relationship> relationships =
      SLIDES_TRY(package_step(opc::read_relationships(context.output, presentation)));
  const opc::Relationship* found = find_authors_relationship(relationships);
  if (found == nullptr || found->target_mode != opc::TargetMode::Internal) return std::optional<AuthorsPart>();
  return std::optional<AuthorsPart>(
      AuthorsPart{found->id, found->target, opc::has_part(context.output, found->target)});
}

// An absent part gives an empty list, not an error. The markup of a listed author is cut unchanged
// from the source text, so attributes and children that this writer does not know survive when the
// part is written again.
SaveResult<AuthorList> read_authors(const SaveContext& context, const std::optional<AuthorsPart>& part) {
  AuthorList list;
  if (!part || !part->present) return list;
  const ParsedPart parsed = SLIDES_TRY(read_output_part(context, part->name));
  for (opc::XmlNode node : parsed.root().descendants()) {
    if (!node.has_name(ns::kP188, "author")) continue;
    const std::optional<std::string_view> id = node.attribute("id");
    const std::optional<std::string_view> name = node.attribute("name");
    if (!id || !name) continue;
    list.entries.push_back({std::string(*name), std::string(*id),
                            std::string(parsed.text().substr(node.start(), node.end() - node.start()))});
  }
  return list;
}

// The sldId of each slide part the presentation lists (the first entry that
// leads to it), as its id attribute reads ("0" where it has none).
using SlideNumberIds = std::unordered_map<std::string, std::string>;

SaveResult<SlideNumberIds> slide_number_ids(const SaveContext& context, std::string_view presentation) {
  const std::vector<opc::Relationship> relationships =
      SLIDES_TRY(package_step(opc::read_relationships(context.output, presentation)));
  std::unordered_map<std::string_view, const opc::Relationship*> by_id;
  by_id.reserve(relationships.size());
  for (const opc::Relationship& r : relationships) by_id.emplace(r.id, &r);
  const ParsedPart parsed = SLIDES_TRY(read_output_part(context, presentation));
  SlideNumberIds out;
  for (opc::XmlNode node : parsed.root().descendants()) {
    if (!node.has_name(ns::kPresentationML, "sldId")) continue;
    // sldId carries two ids: the one in the relationships namespace leads to the part, the plain
    // one is the number kept. With r:id rId2 leading to /ppt/slides/slide1.xml and id 256, the
    // entry maps that part name to 256.
    const std::optional<std::string_view> rid = node.attribute(ns::kRelationships, "id");
    if (!rid) continue;
    const auto found = by_id.find(*rid);
    if (found == by_id.end() || found->second->target_mode != opc::TargetMode::Internal) continue;
    out.emplace(found->second->target, std::string(node.attribute("id").value_or("0")));
  }
  return out;
}

// The slide shape's creation id, added to the slide part when it has none.
SaveResult<std::optional<std::string>> shape_creation_id(SaveContext& context, std::string_view slide_part,
                                                         std::string_view shape_id) {
  // Parses the current output on each call, so a second comment on the same shape finds the
  // creation id that the first one added and reuses it, and does not patch the part twice.
  const ParsedPart parsed = SLIDES_TRY(read_output_part(context, slide_part));
  opc::XmlNode shape;
  for (opc::XmlNode node : parsed.root().descendants()) {
    if (node.has_name(ns::kPresentationML, "cNvPr") && node.attribute("id") == std::optional(shape_id)) {
      shape = node;
      break;
    }
  }
  if (!shape) return std::optional<std::string>();
  if (const opc::XmlNode existing = first_descendant(shape, kDrawing2014, "creationId")) {
    if (const std::optional<std::string_view> id = existing.attribute("id")) return std::optional(std::string(*id));
  }
  const std::string creation = guids::hashed_guid(fill("creation:{}:{}", slide_part, shape_id));
  // The new elements take whatever prefix the slide binds to DrawingML at this point: a gives
  // a:ext, and an empty prefix, the default namespace, gives a plain ext.
  const std::optional<std::string_view> bound = shape.lookup_prefix(ns::kDrawingML);
  const std::string a = bound && !bound->empty() ? fill("{}:", *bound) : std::string();
  const std::string extension =
      fill("<{}ext uri=\"{FF2B5EF4-FFF2-40B4-BE49-F238E27FC236}\"><a16:creationId xmlns:a16=\"{}\" id=\"{}\"/></{}ext>",
           a, kDrawing2014, creation, a);
  opc::XmlPatch patch(parsed.text());
  // An existing extension list is extended. A self-closing element has no inside to append to, so
  // it is replaced by an open one holding the list; otherwise the list goes after the other
  // children, where the schema expects it.
  if (const opc::XmlNode list = opc::find_child(shape, ns::kDrawingML, "extLst")) {
    opc::patch_append_child(patch, list, extension);
  } else if (shape.is_self_closing()) {
    opc::patch_replace(patch, shape.start(), shape.end(),
                       fill("{}<{}extLst>{}</{}extLst></{}>", opc::element_open_text(parsed.text(), shape), a,
                            extension, a, opc::element_tag_name(parsed.text(), shape)));
  } else {
    opc::patch_append_child(patch, shape, fill("<{}extLst>{}</{}extLst>", a, extension, a));
  }
  claim_part(context, slide_part);
  opc::put_part(context.output, std::string(slide_part), opc::finish_patch(std::move(patch)));
  return std::optional(creation);
}

// target is a reference, so the CommentTarget must outlive this value. The moniker uses the pc
// prefix, which the enclosing list in comment_anchor declares.
struct SlideComments {
  const CommentTarget& target;
  std::string moniker;
};

// The anchor and position elements of one comment.
SaveResult<std::string> comment_anchor(SaveContext& context, const SlideComments& slide,
                                       const model::Comment& comment) {
  // A comment without an element, or whose element is not found on the slide, is anchored to the
  // slide, with its own position if it has one. An element that leads to a shape in the slide part
  // is anchored by shape id and creation id; any other falls back to a position taken from its
  // box.
  const model::Slide& model_slide = *slide.target.slide;
  const model::Element* element =
      comment.elementId ? model::find_element(model_slide.elements, *comment.elementId) : nullptr;
  const std::string slide_anchor = fill("<pc:sldMkLst xmlns:pc=\"{}\">{}</pc:sldMkLst>", kPresentationCommand,
                                        slide.moniker);
  if (element == nullptr) {
    const std::string position =
        comment.position ? fill("<p188:pos x=\"{}\" y=\"{}\"/>", comment.position->x, comment.position->y) : "";
    return slide_anchor + position;
  }
  // Element ids are expected to be the slide's id, a dash and the shape id: on slide 256, element
  // 256-4 gives shape id 4. An id built otherwise skips to the fallback.
  const std::string prefix = fill("{}-", model_slide.id);
  if (comment.elementId->starts_with(prefix)) {
    const std::string shape_id = comment.elementId->substr(prefix.size());
    const std::optional<std::string> creation =
        SLIDES_TRY(shape_creation_id(context, slide.target.slide_part, shape_id));
    if (creation) {
      return fill("<ac:deMkLst xmlns:ac=\"{}\" xmlns:pc=\"{}\">{}<ac:spMk id=\"{}\" creationId=\"{}\"/></ac:deMkLst>",
                  kDrawingCommand, kPresentationCommand, slide.moniker, opc::escape_xml(shape_id),
                  opc::escape_xml(*creation));
    }
  }
  record_fallback_note(context, model_slide.id, "comment-anchor", comment.id);
  // The position is the top right corner of the box: x 100, width 50 and y 20 give 150 and 20.
  const model::Transform& box = model::element_transform(*element);
  return fill("{}<p188:pos x=\"{}\" y=\"{}\"/>", slide_anchor, box.x + box.width, box.y);
}

SaveResult<std::string> comment_markup(SaveContext& context, AuthorList& authors, const SlideComments& slide,
                                       const model::Comment& comment) {
  const model::Slide& model_slide = *slide.target.slide;
  const std::string anchor = SLIDES_TRY(comment_anchor(context, slide, comment));
  const std::string replies = comment_replies_markup(
      comment.replies, model_slide, [&](std::string_view author) { return authors.id_of(author); });
  const std::string author_id = authors.id_of(comment.author);
  // The id does not depend on the text or the status, so editing or resolving a comment keeps it.
  // The anchor, the replies and the text body must stand in this order, and an empty reply list is
  // left out.
  return fill("<p188:cm id=\"{}\" authorId=\"{}\" created=\"{}\"{}>{}{}{}</p188:cm>",
              guids::hashed_guid(fill("{}:{}:{}", model_slide.id, comment.id, comment.created)), author_id,
              opc::escape_xml(comment.created), comment.resolved ? " status=\"resolved\"" : "", anchor,
              replies.empty() ? std::string() : fill("<p188:replyLst>{}</p188:replyLst>", replies),
              comment_text_body(comment.text));
}

// `slide_numbers`: made by the first slide that has comments.
SaveResult<void> write_slide_comments(SaveContext& context, std::string_view presentation,
                                      std::optional<SlideNumberIds>& slide_numbers, AuthorList& authors,
                                      const CommentTarget& target) {
  claim_part(context, opc::rels_part_name(target.slide_part));
  const std::vector<opc::Relationship> relationships =
      SLIDES_TRY(package_step(opc::read_relationships(context.output, target.slide_part)));
  const ParsedPart markup = SLIDES_TRY(read_output_part(context, target.slide_part));
  const CommentsReference reference = comments_reference(markup.root(), relationships);
  // The comments go to a new part, through the relationship the markup names
  // where it names one.
  const bool keeps = !target.slide->comments.empty();
  std::vector<std::string_view> old_comments;
  for (const opc::Relationship& relationship : relationships) {
    // The ending matches both the classic and the modern comment types. A slide that still has
    // comments keeps the relationship its markup names, because that id is reused for the new
    // part; without comments, that one goes too.
    if (relationship.type.ends_with("/comments") && !(keeps && relationship.id == reference.id)) {
      old_comments.push_back(relationship.id);
    }
  }
  SLIDES_TRY(package_step(opc::remove_relationships(context.output, target.slide_part, old_comments)));
  if (!keeps) {
    if (!reference.node) return {};
    // The extension that named the comments goes with their relationship, and
    // the slide's extension list with it where it held nothing else.
    opc::XmlNode gone = reference.node.parent();
    if (!gone.prev_element_sibling() && !gone.next_element_sibling()) gone = gone.parent();
    // Built on the text parsed above, which is still current: no comment is written for this slide
    // on this path, so shape_creation_id has not touched it.
    opc::XmlPatch patch(markup.text());
    opc::patch_delete(patch, gone.start(), gone.end());
    opc::put_part(context.output, target.slide_part, opc::finish_patch(std::move(patch)));
    claim_part(context, target.slide_part);
    return {};
  }

  if (!slide_numbers) slide_numbers = SLIDES_TRY(slide_number_ids(context, presentation));
  const auto numbered = slide_numbers->find(target.slide_part);
  const std::string slide_number = numbered != slide_numbers->end() ? numbered->second : std::string("0");
  std::string creation = "0";
  // Both slide numbers default to 0 when the deck does not give them. The p14 namespace tells the
  // slide's own creationId from those of its shapes, which use the 2014 drawing namespace.
  if (const opc::XmlNode found = first_descendant(markup.root(), ns::kP14, "creationId")) {
    creation = std::string(found.attribute("val").value_or("0"));
  }
  const SlideComments slide{target, fill("<pc:docMk/><pc:sldMk cId=\"{}\" sldId=\"{}\"/>", opc::escape_xml(creation),
                                         opc::escape_xml(slide_number))};
  std::string comments;
  // All comments are built before the part is named and stored, so a failure in one of them
  // returns without adding a comment part.
  for (const model::Comment& comment : target.slide->comments) {
    comments += SLIDES_TRY(comment_markup(context, authors, slide, comment));
  }

  const std::string part = next_free_part_name(context, "/ppt/comments/modernComment_");
  claim_part(context, part);
  claim_part(context, opc::CONTENT_TYPES_PART);
  opc::put_part(context.output, part, part_document("cmLst", comments));
  SLIDES_TRY(set_output_content_type(context, part, "application/vnd.ms-powerpoint.comments+xml"));
  // Retargeting keeps the relationship id, so the commentRel in the slide markup stays valid and
  // leads to the new part without an edit of the slide.
  if (reference.node) {
    SLIDES_TRY(package_step(opc::retarget_relationship(context.output, target.slide_part, reference.id, part)));
  } else {
    SLIDES_TRY(package_step(opc::add_internal_relationship(context.output, target.slide_part, kCommentsType, part)));
  }
  return {};
}

SaveResult<void> write_authors(SaveContext& context, std::string_view presentation,
                               const std::optional<AuthorsPart>& existing, const AuthorList& authors) {
  if (!authors.changed) return {};
  // A part made here takes the usual name, or the next free one, never the
  // target of a relationship to a part the package lacks; that relationship
  // leads to it instead.
  const bool present = existing && existing->present;
  const std::string part = present ? existing->name : usual_or_free_part_name(context, kAuthorsPart, "/ppt/authors");
  // Covers both no relationship and one to an absent part. A part that is present is already
  // reached by its relationship, so only its text is rewritten.
  if (!present) {
    claim_part(context, opc::CONTENT_TYPES_PART);
    SLIDES_TRY(set_output_content_type(context, part, "application/vnd.ms-powerpoint.authors+xml"));
    claim_part(context, opc::rels_part_name(presentation));
  }
  if (!existing) {
    SLIDES_TRY(package_step(opc::add_internal_relationship(context.output, presentation, kAuthorsRelationshipType, part)));
  } else if (!present) {
    SLIDES_TRY(package_step(opc::retarget_relationship(context.output, presentation, existing->relationship_id, part)));
  }
  std::string entries;
  for (const AuthorEntry& entry : authors.entries) entries += entry.markup;
  claim_part(context, part);
  opc::put_part(context.output, part, part_document("authorLst", entries));
  return {};
}

}  // namespace

// Existing authors are read first so that their ids are reused, each slide then adds the authors
// it meets, and the authors part is written last, once the list is complete. The slide number map
// is passed along so that it is built at most once per call.
SaveResult<void> write_comments(SaveContext& context, std::string_view presentation_part,
                                const std::vector<CommentTarget>& targets) {
  if (targets.empty()) return {};
  const std::optional<AuthorsPart> existing = SLIDES_TRY(authors_part(context, presentation_part));
  AuthorList authors = SLIDES_TRY(read_authors(context, existing));
  std::optional<SlideNumberIds> slide_numbers;
  for (const CommentTarget& target : targets) {
    SLIDES_TRY(write_slide_comments(context, presentation_part, slide_numbers, authors, target));
  }
  return write_authors(context, presentation_part, existing, authors);
}

}  // namespace slides::pptx
