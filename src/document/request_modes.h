// The modes deck_new and history_batch take besides running: "preview" runs
// the request on a copy of the document and answers what it would do, the
// document left as it was; "check" (the batch) adds to the answer warnings
// about the slides the batch changed.
#pragma once

#include <string_view>

#include "base/json/value.h"
#include "document/core_document.h"

namespace slides::document {

struct RequestModeFlags {
  bool preview = false;
  bool check = false;
};

// The modes a request gives: none but for deck_new and history_batch, and a
// refusal where one is given as anything but a boolean.
DocResult<RequestModeFlags> read_request_modes(std::string_view op, const json::Value& params);

// The answer of deck_new or history_batch previewed.
DocResult<json::Object> preview_request(CoreDocument& document, std::string_view op, const json::Value& params);

// Adds "quality": the warnings about the slides that the answer's "changed" names.
void add_quality_report(const CoreDocument& document, json::Object& answer);

}  // namespace slides::document
