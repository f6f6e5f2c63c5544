// Small stateless markup pieces that the writers of a save build their parts
// from: comment replies and comment text, chart category points and colour-map
// attributes. None of them looks at a package; the caller decides where the
// text goes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/animation.h"
#include "model/slide.h"
#include "model/theme.h"

namespace slides::pptx {

// The paragraphs of a comment text: one a:p per line (a trailing line feed
// gives an empty last paragraph), "en-US" runs, an empty line an empty paragraph.
std::string comment_text_paragraphs(std::string_view text);
// <p188:txBody> around the text's paragraphs.
std::string comment_text_body(std::string_view text);

// The id of a comment author in the package's authors list, for a name.
using AuthorIdOf = std::function<std::string(std::string_view author)>;

// One <p188:reply> per reply, in order; its id is the hashed GUID of
// "{slide id}:{reply id}:{reply created}".
std::string comment_replies_markup(const std::vector<model::CommentReply>& replies, const model::Slide& slide,
                                   const AuthorIdOf& author_id);

// One <c:pt idx="…"><c:v>…</c:v></c:pt> per text, the index counting from `start`.
std::string chart_category_points(const std::vector<std::string>& texts, uint64_t start);

using AttributePairs = std::vector<std::pair<std::string, std::string>>;
// The default colour map's pairs (bg1 lt1 … folHlink folHlink) with bg1, tx1,
// bg2 and tx2 taken from the mapping when one is given.
AttributePairs color_map_pairs(const std::optional<model::ColorMapping>& mapping);
// Each pair as ` {name}="{value}"`, the value escaped.
std::string attribute_pairs_markup(const AttributePairs& pairs);

}  // namespace slides::pptx
