// Layouts and masters: inserting, removing, renaming and copying layouts, the
// preserve flag of masters, and the placeholders of layouts and masters. Each
// change is one history step through the layouts commit, which brings the
// slides' placeholders along.
#pragma once

#include <map>
#include <string>

#include "document/core_document.h"
#include "document/operations.h"

namespace slides::document {

struct LayoutInsertParams {
  Param after, name;
};
inline auto describe(model::Tag<LayoutInsertParams>) {
  return model::record<LayoutInsertParams>("LayoutInsertParams", model::field("after", &LayoutInsertParams::after),
                                           model::field("name", &LayoutInsertParams::name));
}
struct LayoutIdParams {
  Param layoutId;
};
inline auto describe(model::Tag<LayoutIdParams>) {
  return model::record<LayoutIdParams>("LayoutIdParams", model::field("layoutId", &LayoutIdParams::layoutId));
}
struct LayoutRenameParams {
  Param layoutId, name;
};
inline auto describe(model::Tag<LayoutRenameParams>) {
  return model::record<LayoutRenameParams>("LayoutRenameParams",
                                           model::field("layoutId", &LayoutRenameParams::layoutId),
                                           model::field("name", &LayoutRenameParams::name));
}
struct MasterPreserveParams {
  Param masterId, preserve;
};
inline auto describe(model::Tag<MasterPreserveParams>) {
  return model::record<MasterPreserveParams>("MasterPreserveParams",
                                             model::field("masterId", &MasterPreserveParams::masterId),
                                             model::field("preserve", &MasterPreserveParams::preserve));
}
struct PlaceholderInsertParams {
  Param layoutId, kind, transform;
};
inline auto describe(model::Tag<PlaceholderInsertParams>) {
  using P = PlaceholderInsertParams;
  return model::record<P>("PlaceholderInsertParams", model::field("layoutId", &P::layoutId),
                          model::field("kind", &P::kind), model::field("transform", &P::transform));
}
struct PlaceholderRemoveParams {
  Param layoutId, kind;
};
inline auto describe(model::Tag<PlaceholderRemoveParams>) {
  using P = PlaceholderRemoveParams;
  return model::record<P>("PlaceholderRemoveParams", model::field("layoutId", &P::layoutId),
                          model::field("kind", &P::kind));
}
// placeholder_update names its changes by the keys it is given (any key
// besides target, kind and idx must be one of them), so its params are read as
// the map of the keys given.
using PlaceholderUpdateParams = std::map<std::string, json::Value>;
inline constexpr std::string_view kPlaceholderChangeKeys[] = {"transform", "fontSize", "align", "anchor"};
// The keys placeholder_update reads, each kept as given.
template <>
inline std::vector<ParamKey> param_keys<PlaceholderUpdateParams>() {
  std::vector<ParamKey> keys{{"target", {}, false}, {"kind", {}, false}, {"idx", {}, false}};
  for (std::string_view key : kPlaceholderChangeKeys) keys.push_back(ParamKey{std::string(key), {}, false});
  return keys;
}
DocResult<json::Object> handle_placeholder_update(CoreDocument& document, const PlaceholderUpdateParams& params);

DocResult<json::Object> handle_layout_insert(CoreDocument& document, const LayoutInsertParams& params);
DocResult<json::Object> handle_layout_remove(CoreDocument& document, const LayoutIdParams& params);
DocResult<json::Object> handle_layout_rename(CoreDocument& document, const LayoutRenameParams& params);
DocResult<json::Object> handle_layout_duplicate(CoreDocument& document, const LayoutIdParams& params);
DocResult<json::Object> handle_master_preserve(CoreDocument& document, const MasterPreserveParams& params);
DocResult<json::Object> handle_placeholder_insert(CoreDocument& document, const PlaceholderInsertParams& params);
DocResult<json::Object> handle_placeholder_remove(CoreDocument& document, const PlaceholderRemoveParams& params);

void register_layout_ops(OperationTable& table);

}  // namespace slides::document
