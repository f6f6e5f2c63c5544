// The text-body frame around paragraphs: a:bodyPr with its autofit child.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/text.h"
#include "pptx/write/markup_prefixes.h"

namespace slides::pptx::markup {

// The default insets, never written: left and right, top and bottom.
inline constexpr int64_t kDefaultInsetX = 91440;
inline constexpr int64_t kDefaultInsetY = 45720;

// <a:bodyPr{leading}{anchor}{insets, columns, vert, wrap}> with its autofit
// child. The two attribute texts go in as given (empty or starting with a
// blank); with `square_wrap` a wrap that is absent or true is written
// wrap="square".
std::string write_body_pr(const MarkupPrefixes& prefixes, std::string_view leading, std::string_view anchor,
                          const std::optional<model::TextBody>& body, bool square_wrap);

// <a:normAutofit …/> for shrink, <a:spAutoFit/> for resize, else empty.
std::string write_autofit(const MarkupPrefixes& prefixes, const std::optional<model::TextBody>& body);

// The token of a text direction ("horz", "vert", …).
std::string_view vertical_token(model::TextVertical vertical);

}  // namespace slides::pptx::markup
