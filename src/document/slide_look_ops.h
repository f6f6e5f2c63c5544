// The look of whole slides: putting a slide on another layout, and the
// background transparency, master shapes, gradient and picture of slides.
#pragma once

#include "document/core_document.h"
#include "document/operations.h"

namespace slides::document {

struct SlideApplyLayoutParams {
  Param slideId, layoutId;
};
inline auto describe(model::Tag<SlideApplyLayoutParams>) {
  using P = SlideApplyLayoutParams;
  return model::record<P>("SlideApplyLayoutParams", model::field("slideId", &P::slideId),
                          model::field("layoutId", &P::layoutId));
}
// The params of the background operations; each reads the keys it names.
struct SlideBackgroundParams {
  Param slideIds, transparency, hidden, gradient, name, data, tile;
};
inline auto describe(model::Tag<SlideBackgroundParams>) {
  using P = SlideBackgroundParams;
  return model::record<P>("SlideBackgroundParams", model::field("slideIds", &P::slideIds),
                          model::field("transparency", &P::transparency), model::field("hidden", &P::hidden),
                          model::field("gradient", &P::gradient), model::field("name", &P::name),
                          model::field("data", &P::data), model::field("tile", &P::tile));
}

DocResult<json::Object> handle_slide_apply_layout(CoreDocument& document, const SlideApplyLayoutParams& params);
DocResult<json::Object> handle_slide_background_alpha(CoreDocument& document, const SlideBackgroundParams& params);
DocResult<json::Object> handle_slide_hide_master_shapes(CoreDocument& document, const SlideBackgroundParams& params);
DocResult<json::Object> handle_slide_background_gradient(CoreDocument& document, const SlideBackgroundParams& params);
DocResult<json::Object> handle_slide_background_picture(CoreDocument& document, const SlideBackgroundParams& params);

void register_slide_look_ops(OperationTable& table);

}  // namespace slides::document
