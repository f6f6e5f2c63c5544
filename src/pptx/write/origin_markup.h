// Markup a copy takes over from its origin in the source package: the source
// slide an origin id names, the relationships the origin's markup refers to
// carried over to the part the copy goes to, and the namespaces it uses
// declared where it goes. The kept frames of opaque elements and the elements
// of a duplicated slide are written so.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/slide.h"
#include "opc/relationships.h"
#include "opc/xml.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/save_context.h"
#include "pptx/write/slide_writer.h"

namespace slides::pptx {

// The source slide part of the slide id, when the source lists it: from the
// context's map where the save filled it, else read from the presentation part.
std::optional<std::string> source_slide_part(const SaveContext& context, const SlideWriterContext& writers,
                                             std::string_view slide_id);

// A relationship of the output part carried over from the source: its id and,
// for an internal one, the part it now points at.
struct CarriedRelationship {
  std::string id;
  std::string target;
};

// The new relationship from `part` for a source relationship: an external one
// as it is; an internal one to a picture, video, sound or media part or to a
// slide to the same part; any other to a copy of its target (with the
// target's relationships) under a free name, or, where the source lacks the
// target, to the same part name.
SaveResult<CarriedRelationship> carry_relationship(SaveContext& context, std::string_view part,
                                                   const opc::Relationship& relationship);

// The relationships of a source part that markup copied from it names, as
// they are carried to the part the markup goes to.
struct RelationshipCarry {
  // The source part's relationships.
  std::vector<opc::Relationship> from;
  // The output part's own, where the markup goes back into the part it came
  // from: one of them with the source's id, target and type is kept as it is.
  std::vector<opc::Relationship> kept;
  // Source relationship id to the id it has in the output part, each carried
  // once.
  std::map<std::string, std::string, std::less<>> carried;
};

// Records in `patch` (over the source part's text) that the relationship ids
// the attributes of `node` (with `subtree`, of its descendants too) name
// become those they have in `part`; an id the source part does not hold
// stays as it is.
SaveResult<void> carry_relationship_ids(SaveContext& context, std::string_view part, RelationshipCarry& carry,
                                        opc::XmlPatch& patch, opc::XmlNode node, bool subtree);

// The text of `node` (whose source is `text`, cut from its document) with the
// namespaces it uses declared on its start tag, but for those the place it
// goes declares alike (`in_scope`: the declarations as written there).
std::string with_declarations(std::string text, opc::XmlNode node, std::string_view in_scope = {});

// The source slides the elements of one new slide were copied from, each read
// once, and the relationships already carried from each to the new part.
class OriginSlides {
 public:
  OriginSlides();
  ~OriginSlides();
  OriginSlides(const OriginSlides&) = delete;
  OriginSlides& operator=(const OriginSlides&) = delete;

  struct Slide;
  // The slide read, or null when the source does not list it, its part does
  // not read, or its shapes do not index (an id given twice).
  Slide* find(const SaveContext& context, const SlideWriterContext& writers, const std::string& slide_id);

 private:
  std::map<std::string, std::unique_ptr<Slide>, std::less<>> slides_;
};

// What a duplicated slide (one `writers.element_origins` gives an origin
// slide of the source) takes over from its origin's p:cSld: its name and its
// add-in tags, their relationships carried to `part`. Empty for any other.
SaveResult<markup::CopiedCommonData> copy_origin_common_data(SaveContext& context, const SlideWriterContext& writers,
                                                             OriginSlides& origins, std::string_view part,
                                                             const model::Slide& slide);

// The cNvPr name, description and title (` name="…"`…) of the source group
// every member of a new slide's group was copied from; empty where they come
// from no one group of a source slide.
std::string copy_origin_group_attributes(const SaveContext& context, const SlideWriterContext& writers,
                                         OriginSlides& origins, const model::Slide& slide, std::string_view group_id);

// Where a copied shape goes: the slide part, the namespace declarations in
// scope there (as written, ` xmlns:p="…"` …), and the shape id the copy of
// another element of the slide has there, when it has one yet.
struct CopyPlace {
  std::string_view part;
  std::string_view in_scope;
  std::function<std::optional<uint32_t>(std::string_view element_id)> shape_id_of;
};

// The markup of an element of a slide that copies an element of a source
// slide (`writers.element_origins`): the origin's shape as the source holds it,
// with its relationships carried to the part, the shape id `shape_id`, and
// what the element changed since the read patched in as the slide patcher
// patches a shape. What the model has no field for (the shape's name, tags,
// hover links and sounds, a run's underline colour) stays. None, and nothing
// written, for an opaque element (written by the kept-frame writer), an
// element with no origin in the source, a text bound to another placeholder
// than its origin, a slide that draws with other theme colours or fonts than
// its origin's, or an origin this cannot take. A connection the copy names
// goes to the copy of the shape it joined, or goes where the slide holds none.
SaveResult<std::optional<std::string>> copy_origin_shape(SaveContext& context, const SlideWriterContext& writers,
                                                         OriginSlides& origins, const CopyPlace& place,
                                                         const markup::MarkupPrefixes& prefixes,
                                                         const model::Slide& slide, uint32_t shape_id,
                                                         const model::Element& element);

// The namespace declarations of an element as written, each ` xmlns:p="…"`.
std::string declarations_of(opc::XmlNode element);

}  // namespace slides::pptx
