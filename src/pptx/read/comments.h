// Comments of slides, modern and legacy, with their replies and authors.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/animation.h"
#include "model/element.h"
#include "opc/package.h"
#include "opc/relationships.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// Author id to author name, of the modern authors part and of the legacy
// comment-authors part.
struct CommentAuthors {
  std::map<std::string, std::string, std::less<>> modern;
  std::map<std::string, std::string, std::less<>> legacy;
};

// The authors of the parts that the presentation part's relationships reach. An
// authors part that cannot be read is skipped with a "comment-part" note
// (location "presentation"); the other parts are still read.
CommentAuthors read_comment_authors(const opc::Package& package, std::string_view presentation_part,
                                    LoadNotes& notes);
// The same from the presentation part's relationships as read already.
CommentAuthors read_comment_authors(const opc::Package& package,
                                    const std::vector<opc::Relationship>& presentation_relationships,
                                    LoadNotes& notes);

// The comments of one slide from every comments part its relationships reach,
// in order; ids run "{slide id}-c1", "-c2" … over comments and replies alike. A
// comments part that is missing, not text or not XML is skipped with a
// "comment-part" note naming it; the slide's other comment parts are read. A
// part is read once however many of the slide's relationships name it; one
// that other slides read before is read again within the load's allowance
// (take_part_read).
std::vector<model::Comment> read_comments(const opc::Package& package,
                                          const std::vector<opc::Relationship>& slide_relationships,
                                          std::string_view slide_id, const std::vector<model::Element>& elements,
                                          const CommentAuthors& authors, LoadNotes& notes);

}  // namespace slides::pptx
