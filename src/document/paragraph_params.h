// The request parameters of paragraph formats: the keys and values that
// paragraph_format and a text given in full may hold, read into the patch and
// formats of paragraph_formats.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json/value.h"
#include "base/result.h"
#include "document/operations.h"
#include "document/paragraph_formats.h"

namespace slides::document {

// The keys of an object in their stored order.
std::vector<std::string> object_keys(const json::Object& object);

// "level", "bullet", "lineSpacing", "spaceBefore" and "spaceAfter" of a request.
struct ParagraphPatchParams {
  Param level, bullet, lineSpacing, spaceBefore, spaceAfter;
};
inline auto describe(model::Tag<ParagraphPatchParams>) {
  using P = ParagraphPatchParams;
  return model::record<P>("ParagraphPatchParams", model::field("level", &P::level), model::field("bullet", &P::bullet),
                          model::field("lineSpacing", &P::lineSpacing), model::field("spaceBefore", &P::spaceBefore),
                          model::field("spaceAfter", &P::spaceAfter));
}
// The patch those params ask for, or the message of the first one that is wrong.
Result<ParagraphPatch, std::string> parse_paragraph_patch_param(const ParagraphPatchParams& params);

// Checks a whole "paragraphs" list of an element given in full; none when it passes.
std::optional<std::string> parse_paragraph_formats_param(const json::Value& value);

// True when v x scale lies within 0.000001 of a whole number.
bool in_steps_of(double v, double scale);

}  // namespace slides::document
