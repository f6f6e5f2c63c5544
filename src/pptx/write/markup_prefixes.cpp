/*
 * Gives the markup writers their namespace prefixes, saturating integer arithmetic and strict
 * number parsing. The prefix set is built from a root element: a prefix bound there is reused, and
 * a missing one is queued as a declaration that has to be written along with the markup. Nothing
 * is kept between calls, and arithmetic that would overflow clamps to an int64_t limit.
 */
#include "pptx/write/markup_prefixes.h"

#include <limits>
#include <variant>

#include "catalogue/theme_catalogue.h"

namespace slides::pptx::markup {

LinkKey link_key(const model::Hyperlink& link) {
  struct Visitor {
    LinkKey operator()(const model::UrlLink& l) const { return {LinkKind::Url, l.url}; }
    LinkKey operator()(const model::SlideLink& l) const { return {LinkKind::Slide, l.slideId}; }
    LinkKey operator()(const model::JumpLink& l) const { return {LinkKind::Jump, l.jump}; }
    LinkKey operator()(const model::MacroLink& l) const { return {LinkKind::Macro, l.name}; }
  };
  return std::visit(Visitor{}, link);
}

MarkupPrefixes default_prefixes() { return MarkupPrefixes{}; }

// An empty prefix is the default namespace, which does not apply to attributes such as r:id, so it
// counts as missing. The result carries its colon: with fallback "r" and no binding, it is "r:"
// and xmlns:r joins pending.
std::string prefix_for_namespace(opc::XmlNode root, std::string& pending, std::string_view uri,
                                 std::string_view fallback) {
  std::optional<std::string_view> found = root.lookup_prefix(uri);
  if (found && !found->empty()) return std::string(*found) + ":";
  pending += " xmlns:";
  pending += fallback;
  pending += "=\"";
  pending += uri;
  pending += '"';
  return std::string(fallback) + ":";
}

MarkupPrefixes prefixes_of_root(opc::XmlNode root) {
  MarkupPrefixes out;
  out.p = prefix_for_namespace(root, out.pending_declarations, uri::kPresentationML, "p");
  out.a = prefix_for_namespace(root, out.pending_declarations, uri::kDrawingML, "a");
  out.r = prefix_for_namespace(root, out.pending_declarations, uri::kRelationships, "r");
  return out;
}

// For markup inside an element that already carries the declarations, which would otherwise be
// repeated there.
MarkupPrefixes nested_prefixes(const MarkupPrefixes& prefixes) {
  MarkupPrefixes out = prefixes;
  out.pending_declarations.clear();
  return out;
}

int64_t nearest(double value) { return opc::round_saturating(value); }

int64_t scaled(int64_t value, int64_t factor) {
  int64_t out = 0;
  if (!__builtin_mul_overflow(value, factor, &out)) return out;
  // A product with a zero factor cannot overflow, so the two signs alone tell which limit was
  // passed.
  bool negative = (value < 0) != (factor < 0);
  return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

int64_t saturating_add(int64_t a, int64_t b) {
  int64_t out = 0;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  // A sum overflows only when both operands have the same sign, so the sign of b is enough.
  return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

int64_t saturating_sub(int64_t a, int64_t b) {
  int64_t out = 0;
  if (!__builtin_sub_overflow(a, b, &out)) return out;
  return b > 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

std::string i64_to_string(int64_t value) { return std::to_string(value); }

std::optional<uint64_t> parse_unsigned(std::string_view text, uint64_t max) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, so value cannot wrap. With max 255 and value 25, digit 5 passes
    // (250 / 10 = 25) and digit 6 fails (249 / 10 = 24).
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

bool name_in(std::string_view name, std::span<const std::string_view> names) {
  for (std::string_view n : names) {
    if (n == name) return true;
  }
  return false;
}

bool is_theme_slot(std::string_view text) {
  return name_in(text, catalogue::kSchemeSlots);
}

}  // namespace slides::pptx::markup
