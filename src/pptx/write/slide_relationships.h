// The relationships a slide part needs for what its markup points at: one per
// distinct hyperlink target (URL or slide), and the image of a picture fill;
// an equal relationship the part already has is reused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/fill.h"
#include "model/slide.h"
#include "opc/relationships.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

// The relationship types of the relationships namespace that the slide writers use.
std::string relationship_type(std::string_view name);

// The Id of the first relationship of exactly the type `name` (of the
// relationships namespace), the target mode and the target.
std::optional<std::string> find_relationship(const std::vector<opc::Relationship>& relationships, std::string_view name,
                                             opc::TargetMode mode, std::string_view target);

// The binding of every distinct hyperlink of the slide's elements (shape and
// text links with their runs' links, picture links, the runs of table cells),
// adding what the part lacks. A link to a slide without a part is noted
// ("link-slide") and gets no binding.
SaveResult<std::vector<markup::LinkBinding>> write_link_relationships(SaveContext& context, std::string_view part,
                                                                      const SlidePartMap& slide_parts,
                                                                      const model::Slide& slide);

// A slide's jump to a slide the deck no longer holds: the part it went to in
// the source, and that slide's id.
struct RemovedSlide {
  std::string part;
  std::string id;
};

// Takes out of each part that the package keeps (the slide parts of the
// deck, `slide_parts` with the slides that have each part, and any other part
// they or the presentation reach, such as a diagram's) the links that jump to
// a removed slide's part: the hyperlink elements and their relationship go,
// each noted "link-slide" with the removed slide's id for the slides whose
// part holds or reaches the link, or for the layout or master that does
// ("presentation" for a part none of them reaches), so that no kept
// relationship holds a removed slide in the package
// apart from the slide list, which the presentation part's writer takes it out
// of. A relationship that other markup than a hyperlink names stays.
SaveResult<void> drop_links_to_removed_slides(SaveContext& context, std::string_view presentation_part,
                                              const SlidePartMap& slide_parts,
                                              const std::vector<RemovedSlide>& removed);

// The image relationship of a picture fill from the part that carries it; none
// without a fill, and none with a note ("picture-fill-media-missing") when the
// package lacks the picture.
SaveResult<std::optional<std::string>> picture_fill_relationship(SaveContext& context, std::string_view part,
                                                                 const model::PictureFill* fill,
                                                                 std::string_view location, std::string_view detail);

}  // namespace slides::pptx
