/*
 * Settles how element names are spelled for the part a fragment goes into, and converts numbers to
 * and from text. A prefix set is read from the part's root; a namespace without a usable prefix
 * there adds a declaration to the pending text, which the outermost inserted element has to carry.
 * Markup already built with the letters p and a takes another path: its tags are renamed, or its
 * first element gains the declaration. The integer helpers stop at the 64-bit limits instead of
 * overflowing.
 */
#include "pptx/markup/markup_prefixes.h"

#include <iterator>
#include <limits>
#include <variant>

#include "catalogue/theme_catalogue.h"

namespace slides::pptx::markup {

// The visitor has one overload per link variant and no generic fallback, so a new variant needs
// its own overload and its own LinkKind.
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

std::string prefix_for_namespace(opc::XmlNode root, std::string& pending, std::string_view uri,
                                 std::string_view fallback) {
  std::optional<std::string_view> found = root.lookup_prefix(uri);
  // An empty prefix means the default namespace, which does not apply to attributes such as r:id,
  // so it is treated like a missing binding.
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
  // The three calls append to the same pending text, so their order is the order of the
  // declarations.
  out.p = prefix_for_namespace(root, out.pending_declarations, uri::kPresentationML, "p");
  out.a = prefix_for_namespace(root, out.pending_declarations, uri::kDrawingML, "a");
  out.r = prefix_for_namespace(root, out.pending_declarations, uri::kRelationships, "r");
  return out;
}

MarkupPrefixes nested_prefixes(const MarkupPrefixes& prefixes) {
  MarkupPrefixes out = prefixes;
  out.pending_declarations.clear();
  return out;
}

std::string rename_tag_prefix(std::string_view markup, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(markup.size());
  size_t done = 0;
  for (size_t at = markup.find('<'); at != std::string_view::npos; at = markup.find('<', at + 1)) {
    // The name starts one character after the bracket, or two in a closing tag.
    const size_t name = at + (at + 1 < markup.size() && markup[at + 1] == '/' ? 2 : 1);
    if (markup.substr(name, from.size()) != from) continue;
    out.append(markup.substr(done, name - done));
    out.append(to);
    done = name + from.size();
  }
  out.append(markup.substr(done));
  return out;
}

std::string fit_to_part_prefixes(std::string_view markup, opc::XmlNode scope) {
  struct Letter {
    std::string_view prefix;
    std::string_view uri;
  };
  static constexpr Letter kLetters[] = {{"p:", uri::kPresentationML}, {"a:", uri::kDrawingML}};
  // Renamed in one pass over the tags, so that two letters may trade places.
  std::string out;
  std::string declarations;
  std::string targets[2];
  bool renamed = false;
  for (size_t i = 0; i < std::size(kLetters); ++i) {
    const Letter& letter = kLetters[i];
    targets[i] = std::string(letter.prefix);
    const std::string open = "<" + std::string(letter.prefix);
    if (markup.find(open) == std::string_view::npos) continue;
    const std::optional<std::string_view> bound = scope.lookup_prefix(letter.uri);
    const std::string_view name = letter.prefix.substr(0, letter.prefix.size() - 1);
    if (bound && *bound == name) continue;
    if (bound && !bound->empty()) {
      targets[i] = std::string(*bound) + ":";
      renamed = true;
    } else {
      // Reached without a binding and also for a default namespace, since tags that keep the
      // letter need it declared.
      declarations += " xmlns:" + std::string(name) + "=\"" + std::string(letter.uri) + "\"";
    }
  }
  if (renamed) {
    size_t done = 0;
    // If the part binds p to DrawingML and a to PresentationML, p:sp must become a:sp while a:t
    // becomes p:t. A second rename over the result of the first would mix the two up; here names
    // are read from the untouched input and written once.
    for (size_t at = markup.find('<'); at != std::string_view::npos; at = markup.find('<', at + 1)) {
      const size_t name = at + (at + 1 < markup.size() && markup[at + 1] == '/' ? 2 : 1);
      for (size_t i = 0; i < std::size(kLetters); ++i) {
        if (markup.substr(name, kLetters[i].prefix.size()) != kLetters[i].prefix) continue;
        out.append(markup.substr(done, name - done));
        out.append(targets[i]);
        done = name + kLetters[i].prefix.size();
        break;
      }
    }
    out.append(markup.substr(done));
  } else {
    out = std::string(markup);
  }
  if (!declarations.empty()) {
    const size_t open = out.find('<');
    if (open != std::string::npos) {
      // The slash and the closing bracket are in the set so that an empty element without
      // attributes gets the declaration before its slash.
      const size_t name_end = out.find_first_of(" \t\r\n/>", open + 1);
      if (name_end != std::string::npos) out.insert(name_end, declarations);
    }
  }
  return out;
}

int64_t nearest(double value) { return opc::round_saturating(value); }

int64_t scaled(int64_t value, int64_t factor) {
  int64_t out = 0;
  if (!__builtin_mul_overflow(value, factor, &out)) return out;
  // An overflowing product has no zero factor, so the two signs alone tell which limit was passed.
  bool negative = (value < 0) != (factor < 0);
  return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

int64_t saturating_add(int64_t a, int64_t b) {
  int64_t out = 0;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  // A sum overflows only when both terms have the same sign, so the sign of b decides.
  return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

int64_t saturating_sub(int64_t a, int64_t b) {
  int64_t out = 0;
  if (!__builtin_sub_overflow(a, b, &out)) return out;
  // A difference overflows only when the signs differ: a positive b means a was negative and the
  // result fell below the minimum.
  return b > 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

std::string i64_to_string(int64_t value) { return std::to_string(value); }

std::optional<uint64_t> parse_unsigned(std::string_view text, uint64_t max) {
  // One plus is dropped; a lone plus leaves nothing and is refused by the next test.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // With max 255, "255" reaches value 25 and digit 5: 250 / 10 is 25, so it passes. For "256"
    // the bound is 249 / 10 = 24, and 25 is refused.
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
