// Paragraph properties: the a:pPr of one paragraph from its ParagraphFormat.
//
// New text passes an all-absent base format and nothing kept: every field that
// is set is written. A paragraph patched in a source part passes the format
// read from its source pPr as the base, with that pPr's attributes and
// children: only the groups that changed are written anew, and every attribute
// and child that no changed group owns is written back as it stood, in place.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/text.h"
#include "opc/xml.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/markup/markup_source.h"

namespace slides::pptx::markup {

// The algn of a paragraph: absent (nullopt: a source algn is kept), present
// without a token (the source algn is dropped, none written), or present with
// a token ("l", "ctr", "r", "just").
using AlignOverride = std::optional<std::optional<std::string>>;

// One optional algn token per paragraph; the last serves the paragraphs beyond
// the list, and an empty list gives every paragraph the override without token.
using AlignTokens = std::vector<std::optional<std::string>>;
AlignOverride align_override_at(const std::optional<AlignTokens>& tokens, size_t paragraph);

// What changed between the base and the new format of a paragraph.
struct ParagraphChanges {
  bool align_written = false;
  bool level = false;
  bool margin = false;  // marginLeft
  bool indent = false;
  bool rtl = false;
  bool tabs = false;
  bool bullet = false;
  bool bullet_look = false;  // bulletColor or bulletSize
  bool spacing[3] = {false, false, false};  // lineSpacing, spaceBefore, spaceAfter
};
ParagraphChanges paragraph_changes(const model::ParagraphFormat& base, const model::ParagraphFormat& next,
                                   const AlignOverride& align);

// The source attributes that survive the changes, in source order.
std::vector<KeptAttribute> kept_paragraph_attributes(std::span<const KeptAttribute> attributes,
                                                     const ParagraphChanges& changes);
// The source children that survive the changes, in source order.
std::vector<KeptChild> kept_paragraph_children(std::span<const KeptChild> children, const ParagraphChanges& changes);

// One (order key 0, 1 or 2, markup) per spacing (lnSpc, spcBef, spcAft) that
// changed and is set in the new format.
std::vector<std::pair<int, std::string>> changed_spacing_elements(std::string_view a,
                                                                  const model::ParagraphFormat& base,
                                                                  const model::ParagraphFormat& next);

// The a:pPr of a paragraph, or the empty text when it needs none. Never
// carries namespace declarations.
// The base's direction is the one its markup draws; the next's is stated
// where the level draws another by `right_to_left_levels` (bit i for level
// i: the levels of the text that draw right to left).
std::string write_paragraph_props(const MarkupPrefixes& prefixes, std::span<const KeptAttribute> attributes,
                                  std::span<const KeptChild> children, const AlignOverride& align,
                                  const model::ParagraphFormat& base, const model::ParagraphFormat& next,
                                  uint16_t right_to_left_levels = 0);

// One pPr text per format, for new text: nothing kept, an all-absent base, and
// the override of each paragraph's token (absent without a token list).
std::vector<std::string> paragraph_props_markup(const MarkupPrefixes& prefixes,
                                                std::span<const model::ParagraphFormat> formats,
                                                const std::optional<AlignTokens>& align,
                                                uint16_t right_to_left_levels = 0);

// paragraph_props_markup of the formats fitted to the paragraphs of the text.
std::vector<std::string> write_paragraph_props_list(const MarkupPrefixes& prefixes, std::string_view text,
                                                    std::span<const model::ParagraphFormat> formats,
                                                    const std::optional<AlignTokens>& align,
                                                    uint16_t right_to_left_levels = 0);

// ---- paragraphs of a source text body ----------------------------------------

// The DrawingML a:p children of a txBody, in document order.
std::vector<opc::XmlNode> source_paragraphs(opc::XmlNode body);
// Per source paragraph its first a:pPr child, or the null node.
std::vector<opc::XmlNode> source_paragraph_props(opc::XmlNode body);

// Every field equal; a NaN equals nothing.
bool paragraph_format_eq(const model::ParagraphFormat& a, const model::ParagraphFormat& b);

// The pPr of every new paragraph of a patched text body: the source pPr at the
// same position (the fallback, normally the first source pPr, past the source
// paragraphs) is kept byte for byte when the format did not change (only its
// algn follows an override), and rewritten around its kept markup otherwise;
// a direction as write_paragraph_props states it.
// `source` is the part's text that the pPr nodes come from.
std::vector<std::string> patched_paragraph_props(const MarkupPrefixes& prefixes,
                                                 std::span<const model::ParagraphFormat> formats,
                                                 std::span<const opc::XmlNode> source_list, opc::XmlNode fallback,
                                                 const std::optional<AlignTokens>& align, std::string_view source,
                                                 uint16_t right_to_left_levels = 0);

}  // namespace slides::pptx::markup
