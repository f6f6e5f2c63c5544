/*
 * Builds markup text for comments, chart categories and colour maps from model values alone. The
 * comment functions nest: replies wrap a text body, which wraps the paragraphs of the split text,
 * and piece texts are escaped at the innermost level so that outer levels must not escape them
 * again.
 */
#include "pptx/write/fragments.h"

#include "base/format.h"
#include "base/guids.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_lists.h"
#include "pptx/write/markup_presentation.h"

namespace slides::pptx {

std::string comment_text_paragraphs(std::string_view text) {
  std::string out;
  for (std::string_view piece : markup::split_lines(text)) {
    out += piece.empty() ? std::string("<a:p><a:endParaRPr lang=\"en-US\"/></a:p>")
                         : fill("<a:p><a:r><a:rPr lang=\"en-US\"/><a:t>{}</a:t></a:r></a:p>", opc::escape_xml(piece));
  }
  return out;
}

std::string comment_text_body(std::string_view text) {
  return fill("<p188:txBody><a:bodyPr/><a:lstStyle/>{}</p188:txBody>", comment_text_paragraphs(text));
}

std::string comment_replies_markup(const std::vector<model::CommentReply>& replies, const model::Slide& slide,
                                   const AuthorIdOf& author_id) {
  std::string out;
  for (const model::CommentReply& reply : replies) {
    out += fill("<p188:reply id=\"{}\" authorId=\"{}\" created=\"{}\">{}</p188:reply>",
                guids::hashed_guid(fill("{}:{}:{}", slide.id, reply.id, reply.created)), author_id(reply.author),
                opc::escape_xml(reply.created), comment_text_body(reply.text));
  }
  return out;
}

std::string chart_category_points(const std::vector<std::string>& texts, uint64_t start) {
  std::string out;
  markup::append_string_points(texts, start, out);
  return out;
}

AttributePairs color_map_pairs(const std::optional<model::ColorMapping>& mapping) {
  // Without a mapping the default values of ColorMapping apply.
  const model::ColorMapping m = mapping.value_or(model::ColorMapping{});
  AttributePairs out = {{"bg1", m.bg1}, {"tx1", m.tx1}, {"bg2", m.bg2}, {"tx2", m.tx2}};
  for (std::string_view slot : {"accent1", "accent2", "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink"}) {
    // These slots map to themselves; the mapping supplies only the four background and text slots.
    out.emplace_back(slot, slot);
  }
  return out;
}

std::string attribute_pairs_markup(const AttributePairs& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) out += fill(" {}=\"{}\"", name, opc::escape_xml(value));
  return out;
}

}  // namespace slides::pptx
