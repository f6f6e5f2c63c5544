// The text operations of the core document: text_splice, text_format,
// paragraph_format and field_insert.
#pragma once

#include <optional>
#include <string_view>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/operations.h"
#include "document/paragraph_params.h"

namespace slides::document {

// The describe() overload below pairs each member with its string key, so a new member takes two
// edits: the declaration here and an entry in that list.
struct TextSpliceParams {
  Param slideId, elementId, at, remove, insert, fresh;
};
// The Tag argument is unnamed and carries only a type: overload resolution picks the right
// describe() by it, and no TextSpliceParams object has to exist. It is inline so that several
// source files can include the header without duplicate definitions.
inline auto describe(model::Tag<TextSpliceParams>) {
  return model::record<TextSpliceParams>("TextSpliceParams", model::field("slideId", &TextSpliceParams::slideId),
                         model::field("elementId", &TextSpliceParams::elementId),
                         model::field("at", &TextSpliceParams::at),
                         model::field("remove", &TextSpliceParams::remove),
                         model::field("insert", &TextSpliceParams::insert),
                         model::field("fresh", &TextSpliceParams::fresh));
}
struct TextFormatParams {
  Param slideId, elementId, format, range;
};
inline auto describe(model::Tag<TextFormatParams>) {
  return model::record<TextFormatParams>("TextFormatParams", model::field("slideId", &TextFormatParams::slideId),
                         model::field("elementId", &TextFormatParams::elementId),
                         model::field("format", &TextFormatParams::format),
                         model::field("range", &TextFormatParams::range));
}
// Takes a single position, at, where the two format operations take a range.
struct FieldInsertParams {
  Param slideId, elementId, field, at;
};
inline auto describe(model::Tag<FieldInsertParams>) {
  return model::record<FieldInsertParams>("FieldInsertParams", model::field("slideId", &FieldInsertParams::slideId),
                         model::field("elementId", &FieldInsertParams::elementId),
                         model::field("field", &FieldInsertParams::field),
                         model::field("at", &FieldInsertParams::at));
}
struct ParagraphFormatParams {
  Param slideId, elementId, align, anchor, range;
  // A params struct of its own, nested here so that the paragraph properties are declared once in
  // paragraph_params.h.
  ParagraphPatchParams patch;
};
inline auto describe(model::Tag<ParagraphFormatParams>) {
  using P = ParagraphFormatParams;
  // The entry for patch is the only one in this header marked flatten(), because it stands for a
  // whole struct and not for one Param.
  return model::record<P>("ParagraphFormatParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("align", &P::align),
                          model::field("anchor", &P::anchor), model::field("range", &P::range),
                          model::field("patch", &P::patch).flatten());
}

// The four handlers share one shape: the document comes as a mutable reference, the params are
// read-only, and the result holds either a JSON object or a document error.
DocResult<json::Object> handle_text_splice(CoreDocument& document, const TextSpliceParams& params);
DocResult<json::Object> handle_text_format(CoreDocument& document, const TextFormatParams& params);
DocResult<json::Object> handle_paragraph_format(CoreDocument& document, const ParagraphFormatParams& params);
DocResult<json::Object> handle_field_insert(CoreDocument& document, const FieldInsertParams& params);

}  // namespace slides::document
