// Headers and footers of slides and of the notes pages, and the placeholders
// of the notes master and the handout master.
#pragma once

#include <map>
#include <string>

#include "document/core_document.h"
#include "document/operations.h"

namespace slides::document {

struct HeaderFooterSetParams {
  // Every member has the same type, so the compiler cannot notice a wire name paired with the
  // wrong member in describe.
  Param slideIds, date, footer, number, skipTitle;
};
// Overloads are told apart by the Tag argument alone. The return type is deduced, so the body must
// stay visible to callers, and inline lets several sources include it.
inline auto describe(model::Tag<HeaderFooterSetParams>) {
  using P = HeaderFooterSetParams;
  // The quoted names are separate from the C++ members: renaming a member leaves its string as it
  // was, and a new member stays undescribed until it gets a field here.
  return model::record<P>("HeaderFooterSetParams", model::field("slideIds", &P::slideIds),
                          model::field("date", &P::date), model::field("footer", &P::footer),
                          model::field("number", &P::number), model::field("skipTitle", &P::skipTitle));
}
struct HeaderFooterNotesParams {
  Param header, footer, date, pageNumber;
};
inline auto describe(model::Tag<HeaderFooterNotesParams>) {
  using P = HeaderFooterNotesParams;
  return model::record<P>("HeaderFooterNotesParams", model::field("header", &P::header),
                          model::field("footer", &P::footer), model::field("date", &P::date),
                          model::field("pageNumber", &P::pageNumber));
}
// Shared by the notes and handout handlers; nothing in it says which master is meant, so the
// handler called decides.
struct MasterEditParams {
  Param placeholders;
};
inline auto describe(model::Tag<MasterEditParams>) {
  return model::record<MasterEditParams>("MasterEditParams",
                                         model::field("placeholders", &MasterEditParams::placeholders));
}

DocResult<json::Object> handle_header_footer_set(CoreDocument& document, const HeaderFooterSetParams& params);
DocResult<json::Object> handle_header_footer_notes(CoreDocument& document, const HeaderFooterNotesParams& params);
DocResult<json::Object> handle_notes_master_edit(CoreDocument& document, const MasterEditParams& params);
DocResult<json::Object> handle_handout_master_edit(CoreDocument& document, const MasterEditParams& params);

void register_header_footer_ops(OperationTable& table);

}  // namespace slides::document
