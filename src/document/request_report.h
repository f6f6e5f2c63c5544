// The "changed" report of a writing request, and the "deck" of its answer
// where the operation left it to be made: from the values of the slides it
// touched where the document keeps its slides' values, else from the whole
// deck's value before and after. Both move the slides' revisions.
#pragma once

#include <optional>
#include <string_view>

#include "base/json/value.h"
#include "document/before_request.h"
#include "document/core_document.h"

namespace slides::document {

// Reports a request whose touched slides are known (`before`): their values
// before and after it, the deck's fields where they changed, the revisions
// it moved; the document keeps the values after it for the next request.
void report_touched_slides(CoreDocument& document, BeforeRequest& before, json::Object& answer);

// Reports any other request from the whole deck: `before` the deck's value
// before a writing request (none for another), or `partial` what it held on
// to where the slides it touched could not be told. `tracked`: the request
// writes and is no deck_new.
void report_whole_deck(CoreDocument& document, std::string_view op, bool tracked, std::optional<json::Value>& before,
                       BeforeRequest* partial, json::Object& answer);

}  // namespace slides::document
