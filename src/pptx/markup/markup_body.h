// The text-body frame around paragraphs: a:bodyPr with its autofit child.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/text.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

// The default insets, never written: left and right, top and bottom.
inline constexpr int64_t kDefaultInsetX = 91440;
inline constexpr int64_t kDefaultInsetY = 45720;

// <a:bodyPr{leading}{anchor}{insets, columns, vert, wrap}> with its autofit
// child. The two attribute texts go in as given (empty or starting with a
// blank); with `square_wrap` a wrap that is absent or true is written
// wrap="square". Each value is written where it is not the one the text shows
// without it: `inherited`, what a placeholder's binding gives (none: the
// defaults).
std::string write_body_pr(const MarkupPrefixes& prefixes, std::string_view leading, std::string_view anchor,
                          const std::optional<model::TextBody>& body, bool square_wrap,
                          const std::optional<model::TextBody>& inherited = std::nullopt);

// <a:normAutofit …/> for shrink, <a:spAutoFit/> for resize, <a:noAutofit/>
// for none; empty where the body's autofit is the inherited one (none: the
// defaults, no autofit).
std::string write_autofit(const MarkupPrefixes& prefixes, const std::optional<model::TextBody>& body,
                          const std::optional<model::TextBody>& inherited = std::nullopt);

// A body's values with the defaults filled in where it has none.
model::TextInsets insets_of(const std::optional<model::TextBody>& body);
uint32_t column_count_of(const std::optional<model::TextBody>& body);
int64_t column_spacing_of(const std::optional<model::TextBody>& body);
model::TextVertical vertical_of(const std::optional<model::TextBody>& body);
bool wrap_of(const std::optional<model::TextBody>& body);

// The token of a text direction ("horz", "vert", …).
std::string_view vertical_token(model::TextVertical vertical);

}  // namespace slides::pptx::markup
