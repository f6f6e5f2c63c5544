/*
 * Turns the JSON parameters of text operations into checked values: character ranges, hyperlinks
 * and run formats. Text arrives as UTF-8, but positions and the URL limit count UTF-16 units.
 * Links take two steps that must run in order: parse_link_param checks the object, then read_link
 * converts it without checking again. apply_run_format refuses unknown keys first, then reads the
 * properties in a fixed order and returns at the first error, so a caller gets either a complete
 * RunFormat or an error. Nothing here touches a document.
 */
#include "document/text_params.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include "base/format.h"
#include "base/text.h"
#include "base/utf16.h"
#include "base/utf8.h"
#include "document/number_params.h"
#include "document/param_checks.h"

namespace slides::document {

// ---- ranges -----------------------------------------------------------------

namespace {

// Tells whether position at falls between the two halves of a surrogate pair. The bounds tests
// come first because they guard both units[at - 1] and units[at]; they also make the very start
// and end of the text count as no split. In "a" followed by an emoji there are three units:
// position 2 is a split, while 0, 1 and 3 are not.
bool splits_pair(std::u16string_view units, size_t at) {
  return at > 0 && at < units.size() && utf16::is_high_surrogate(units[at - 1]) &&
         utf16::is_low_surrogate(units[at]);
}

}  // namespace

// Positions lie between UTF-16 units and end is exclusive, so start equal to end is a valid empty
// range. A null value takes the same path as an object without start and end.
DocResult<CharRange> parse_range_param(const json::Value* value, std::string_view text) {
  const json::Value* start = value != nullptr ? value->get("start") : nullptr;
  const json::Value* end = value != nullptr ? value->get("end") : nullptr;
  // The type tests must stay ahead of the comparison, which calls as_uint() on both values.
  if (start == nullptr || end == nullptr || !start->is_uint() || !end->is_uint() ||
      start->as_uint() > end->as_uint()) {
    return err(document_error("invalid-params", "range is two whole positions, start not after end"));
  }
  // Byte offsets would not do here: "é" is two bytes in UTF-8 but one unit in UTF-16, so its
  // largest valid end is 1.
  const std::u16string units = utf16::from_utf8(text);
  const uint64_t s = start->as_uint();
  const uint64_t e = end->as_uint();
  // Checking end alone is enough, since start is already known not to exceed it. An end equal to
  // the length is allowed.
  if (e > units.size()) {
    return err(document_error("index-out-of-range", fill("range end {} is past the text length {}", e, units.size())));
  }
  // Both values are at most units.size() by now, so the casts to size_t lose nothing.
  if (splits_pair(units, static_cast<size_t>(s)) || splits_pair(units, static_cast<size_t>(e))) {
    return err(document_error("invalid-params", "range splits a character in two"));
  }
  return CharRange{static_cast<size_t>(s), static_cast<size_t>(e)};
}

// ---- links ------------------------------------------------------------------

namespace {

// Used when the shape as a whole is wrong: not an object, no string kind, or an unknown kind. A
// known kind with a bad second member gets a narrower message.
constexpr std::string_view kLinkReason =
    "link must be {kind: url, url}, {kind: slide, slideId}, {kind: jump, jump} or {kind: macro, name}";
constexpr size_t kMaxUrlUnits = 2083;
constexpr std::string_view kJumps[] = {"next", "previous", "first", "last"};

// The cast to unsigned char matters where char is signed: the bytes of a multi-byte UTF-8
// character would be negative there, compare below 0x20 and be taken for control characters.
bool has_control(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

}  // namespace

// The result reads the other way round from most checks: nullopt means the link is good, and a
// string is the reason it is not. The messages start with "link" so that a caller can put its own
// prefix in front.
std::optional<std::string> parse_link_param(const json::Value& value) {
  const json::Object* object = value.if_object();
  if (object == nullptr) return std::string(kLinkReason);
  const json::Value* kind = object->find("kind");
  if (kind == nullptr || !kind->is_string()) return std::string(kLinkReason);
  const std::string& name = kind->as_string();
  // Demands exactly two members, kind and the one asked for. An object such as {kind, url, tip}
  // has three, so the lookup gives nullptr and the link is refused as if url were missing.
  auto second = [object](std::string_view key) -> const json::Value* {
    if (object->size() != 2) return nullptr;
    return object->find(key);
  };
  if (name == "url") {
    const json::Value* url = second("url");
    // Trimming serves only the blank test; read_link keeps the address with any outer spaces. The
    // length is measured in UTF-16 units, not bytes.
    const bool ok = url != nullptr && url->is_string() && !text::trim(url->as_string()).empty() &&
                    utf16::length(url->as_string()) <= kMaxUrlUnits && !has_control(url->as_string());
    if (!ok) return fill("link.url must be an address of 1 to {} characters without control characters", kMaxUrlUnits);
    return std::nullopt;
  }
  if (name == "slide") {
    // Only the type is checked. Whether a slide with this id exists cannot be told here, as no
    // document is passed in.
    const json::Value* id = second("slideId");
    if (id == nullptr || !id->is_string()) return std::string("link.slideId must be a string");
    return std::nullopt;
  }
  if (name == "jump") {
    const json::Value* jump = second("jump");
    const bool ok = jump != nullptr && jump->is_string() &&
                    std::find(std::begin(kJumps), std::end(kJumps), jump->as_string()) != std::end(kJumps);
    if (!ok) return std::string("link.jump must be one of next, previous, first, last");
    return std::nullopt;
  }
  if (name == "macro") {
    const json::Value* macro = second("name");
    const bool ok = macro != nullptr && macro->is_string() && !text::trim(macro->as_string()).empty() &&
                    !has_control(macro->as_string());
    if (!ok) return std::string("link.name must be a macro name without control characters");
    return std::nullopt;
  }
  return std::string(kLinkReason);
}

// Call only with a value that parse_link_param accepted: the looked-up members are dereferenced
// without a null test, and any kind other than url, slide or jump falls through to the macro case.
model::Hyperlink read_link(const json::Value& value) {
  const std::string& kind = value.get("kind")->as_string();
  if (kind == "url") return model::UrlLink{value.get("url")->as_string()};
  if (kind == "slide") return model::SlideLink{value.get("slideId")->as_string()};
  if (kind == "jump") return model::JumpLink{value.get("jump")->as_string()};
  return model::MacroLink{value.get("name")->as_string()};
}

// ---- the format object ------------------------------------------------------

bool is_blank(std::string_view s) {
  // An empty string counts as blank, because the loop body never runs.
  size_t pos = 0;
  while (pos < s.size()) {
    // decode_at moves pos past the character it reads; nothing else in the loop advances it.
    // U+FEFF is tested by itself so that a name made only of that invisible character is also
    // blank.
    const char32_t c = utf8::decode_at(s, pos);
    if (!text::is_white_space(c) && c != 0xFEFF) return false;
  }
  return true;
}

// Checks the shape of the tag, not whether the language exists. The first part needs 2 or 3
// letters, and later parts need 2 to 8 letters or digits. "en-US" passes as "en" then "US"; "en-"
// fails on its empty second part, and "english" fails because its first part has 7 letters.
bool is_language_tag(std::string_view tag) {
  size_t part = 0;
  size_t from = 0;
  while (true) {
    const size_t dash = tag.find('-', from);
    // After a trailing dash, from equals tag.size(), which substr accepts and answers with an
    // empty piece.
    const std::string_view piece = tag.substr(from, dash == std::string_view::npos ? std::string_view::npos : dash - from);
    // all_of is true for an empty piece, so it is the size limits below that reject one.
    const bool letters = std::all_of(piece.begin(), piece.end(),
                                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
    const bool alnum = std::all_of(piece.begin(), piece.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    const bool ok = part == 0 ? (piece.size() == 2 || piece.size() == 3) && letters
                              : piece.size() >= 2 && piece.size() <= 8 && alnum;
    if (!ok) return false;
    if (dash == std::string_view::npos) return true;
    from = dash + 1;
    ++part;
  }
}

std::string join_names(std::span<const std::string_view> names) {
  std::string out;
  for (std::string_view name : names) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, which
// fits easily in 64 characters. It adds no terminating zero, so the string's end comes from
// result.ptr.
std::string number_text(double v) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// True when no property besides textCase is set. textCase itself is not looked at, so a default
// RunFormat also gives true. A new property must be added to this list, or a format carrying it
// would pass as case-only.
bool RunFormat::only_case() const {
  return !bold && !italic && !underline && !strike && !fillNone && !size && !font && !color && !highlight && !lang &&
         !underlineStyle && !strikeStyle && !baseline && !spacing && !link && !colorAlpha && !cap;
}

namespace {

// The gate for member names: a key absent from this list is refused before any property is read. A
// new property needs an entry here and a branch in apply_run_format; with the entry alone it would
// be accepted and ignored.
constexpr std::string_view kTextFormatKeys[] = {"bold",       "italic",   "underline", "strike",     "size",
                                            "font",       "color",    "baseline",  "highlight",  "spacing",
                                            "link",       "lang",     "fillNone",  "colorAlpha", "underlineStyle",
                                            "strikeStyle", "cap",     "case"};
constexpr std::string_view kUnderlineStyles[] = {
    "sng",        "dbl",          "heavy",  "dotted",          "dottedHeavy", "dash",    "dashHeavy",
    "dashLong",   "dashLongHeavy", "dotDash", "dotDashHeavy",  "dotDotDash",  "dotDotDashHeavy", "wavy",
    "wavyHeavy",  "wavyDbl",      "words"};
constexpr std::string_view kStrikeStyles[] = {"sngStrike", "dblStrike"};
// The order must match the enumerators of TextCase, because apply_run_format casts the index found
// here straight to that enum.
constexpr std::string_view kCases[] = {"sentence", "lower", "upper", "title", "toggle"};

// The nearest whole number of v x scale, held in 64 bits, lies within 0.000001.
bool in_whole_steps(double v, double scale) {
  // The range test comes before llround, whose result is unspecified for values that do not fit.
  // The upper literal rounds to 2^63 as a double, hence >= there. The tolerance absorbs binary
  // rounding: 0.07 x 100 gives slightly more than 7 and passes, while 12.345 x 100 is half a step
  // off and fails.
  const double scaled = v * scale;
  if (!std::isfinite(scaled) || scaled >= 9223372036854775807.0 || scaled < -9223372036854775807.0) return false;
  return std::fabs(scaled - static_cast<double>(std::llround(scaled))) < 0.000001;
}


std::string upper_hex(std::string_view s) {
  std::string out(s);
  // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
  // Digits and # stay as they are: "#a1b2c3" becomes "#A1B2C3".
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Builds the format only; applying it to text is left to the caller. A null pointer is refused
// like any other non-object.
DocResult<RunFormat> apply_run_format(const json::Value* value) {
  const json::Object* object = value != nullptr ? value->if_object() : nullptr;
  if (object == nullptr) return err(invalid_params("format must be an object"));
  if (object->empty()) return err(invalid_params("format names no property"));
  for (const auto& member : *object) {
    if (std::find(std::begin(kTextFormatKeys), std::end(kTextFormatKeys), member.first) == std::end(kTextFormatKeys)) {
      return err(invalid_params(fill("format.{} is not a text property", member.first)));
    }
  }
  RunFormat format;
  // The readers below share three outcomes: an absent key leaves the entry untouched, null calls
  // emplace() without a value, and a valid value is stored. Keep absent and null apart, since
  // callers need to tell them from each other.
  auto boolean = [object](std::string_view key, FormatEntry<bool>& entry) -> std::optional<DocumentError> {
    const json::Value* v = object->find(key);
    if (v == nullptr) return std::nullopt;
    if (v->is_null()) entry.emplace();
    else if (v->is_bool()) entry.emplace(v->as_bool());
    else return invalid_params(fill("format.{} must be a boolean or null", key));
    return std::nullopt;
  };
  // Both limits are inclusive, and scale is the number of allowed steps per unit. With scale 1000,
  // 33.333 becomes 33333 and passes, while 33.3335 lands between two steps and is refused.
  auto number = [object](std::string_view key, FormatEntry<double>& entry, double low, double high, double scale,
                         std::string_view reason) -> std::optional<DocumentError> {
    const json::Value* v = object->find(key);
    if (v == nullptr) return std::nullopt;
    if (v->is_null()) {
      entry.emplace();
      return std::nullopt;
    }
    if (!v->is_number()) return invalid_params(std::string(reason));
    const double d = *v->to_f64();
    if (d < low || d > high || !in_whole_steps(d, scale)) return invalid_params(std::string(reason));
    entry.emplace(d);
    return std::nullopt;
  };
  // Colors are stored in upper case, so the same color given in either case yields the same
  // string.
  auto color = [object](std::string_view key, FormatEntry<std::string>& entry) -> std::optional<DocumentError> {
    const json::Value* v = object->find(key);
    if (v == nullptr) return std::nullopt;
    if (v->is_null()) entry.emplace();
    else if (v->is_string() && is_hex6_color(v->as_string())) entry.emplace(upper_hex(v->as_string()));
    else return invalid_params(fill("format.{} must be #RRGGBB or null", key));
    return std::nullopt;
  };
  auto style = [object](std::string_view key, std::string_view companion, std::span<const std::string_view> names,
                        FormatEntry<std::string>& entry) -> std::optional<DocumentError> {
    const json::Value* v = object->find(key);
    if (v == nullptr) return std::nullopt;
    // null returns before the companion test, so clearing the style is allowed even while the
    // companion is false.
    if (v->is_null()) {
      entry.emplace();
      return std::nullopt;
    }
    if (!v->is_string() || std::find(names.begin(), names.end(), v->as_string()) == names.end()) {
      return invalid_params(fill("format.{} must be one of {}, or null", key, join_names(names)));
    }
    // The companion is read from the raw object, so member order does not matter. Leaving it out
    // is fine; only an explicit false or null conflicts. {underline: false, underlineStyle:
    // "wavy"} is refused, {underlineStyle: "wavy"} is not.
    const json::Value* on = object->find(companion);
    if (on != nullptr && (on->is_null() || (on->is_bool() && !on->as_bool()))) {
      return invalid_params(fill("format.{} needs {} on", key, companion));
    }
    entry.emplace(v->as_string());
    return std::nullopt;
  };

  // When several properties are wrong, the order of these blocks decides which error the caller
  // sees.
  if (auto e = boolean("bold", format.bold)) return err(std::move(*e));
  if (auto e = boolean("italic", format.italic)) return err(std::move(*e));
  if (auto e = boolean("underline", format.underline)) return err(std::move(*e));
  if (auto e = boolean("strike", format.strike)) return err(std::move(*e));
  if (const json::Value* v = object->find("size")) {
    if (v->is_null()) {
      format.size.emplace();
    } else if (v->is_string() && (v->as_string() == "grow" || v->as_string() == "shrink")) {
      // The 0.0 only fills the points member; a relative change has no point size at this stage.
      format.size.emplace(SizeChange{v->as_string() == "grow" ? SizeChange::Kind::Grow : SizeChange::Kind::Shrink, 0.0});
    } else if (v->is_number()) {
      const double d = *v->to_f64();
      // Tested before the limits, so a size that breaks both rules reports invalid params and not
      // font-size-out-of-range. 10.5 gives 1050 steps and passes.
      if (!in_whole_steps(d, 100.0)) return err(invalid_params("format.size is a whole number of hundredths of a point"));
      if (d < kMinFontSize || d > kMaxFontSize) {
        return err(document_error("font-size-out-of-range",
                                  fill("format.size {} is outside {}..{}", quoted_number(*v), number_text(kMinFontSize),
                                       number_text(kMaxFontSize))));
      }
      format.size.emplace(SizeChange{SizeChange::Kind::Points, d});
    } else {
      return err(invalid_params("format.size must be points, grow, shrink or null"));
    }
  }
  // Blank names and names that stand for a theme font are refused; an accepted name is stored
  // untrimmed.
  if (const json::Value* v = object->find("font")) {
    if (v->is_null()) format.font.emplace();
    else if (v->is_string() && !is_blank(v->as_string()) && !names_theme_font(v->as_string())) {
      format.font.emplace(v->as_string());
    }
    else return err(invalid_params("format.font must be a font name or null"));
  }
  if (auto e = color("color", format.color)) return err(std::move(*e));
  if (auto e = number("baseline", format.baseline, -100.0, 100.0, 1000.0,
                      "format.baseline must be a percentage from -100 to 100 in thousandths, or null")) {
    return err(std::move(*e));
  }
  if (auto e = color("highlight", format.highlight)) return err(std::move(*e));
  if (auto e = number("spacing", format.spacing, -4000.0, 4000.0, 100.0,
                      "format.spacing must be points from -4000 to 4000 in hundredths, or null")) {
    return err(std::move(*e));
  }
  if (const json::Value* v = object->find("link")) {
    if (v->is_null()) {
      format.link.emplace();
    } else {
      // This check must precede read_link, which relies on it. The prefix turns "link.jump must
      // be..." into "format.link.jump must be...".
      if (auto message = parse_link_param(*v)) return err(invalid_params("format." + *message));
      format.link.emplace(read_link(*v));
    }
  }
  if (const json::Value* v = object->find("lang")) {
    if (v->is_null()) format.lang.emplace();
    else if (v->is_string() && is_language_tag(v->as_string())) format.lang.emplace(v->as_string());
    else return err(invalid_params("format.lang must be a language tag like en-US or null"));
  }
  if (auto e = boolean("fillNone", format.fillNone)) return err(std::move(*e));
  if (const json::Value* v = object->find("colorAlpha")) {
    if (v->is_null()) {
      format.colorAlpha.emplace();
    } else {
      // to_f64 gives no value for input it cannot convert, so !d has to come first. 50.5 fails the
      // floor test, and whatever passes all four is a whole number from 0 to 100 that the cast
      // keeps exactly.
      const std::optional<double> d = v->to_f64();
      if (!d || *d != std::floor(*d) || *d < 0.0 || *d > 100.0) {
        return err(invalid_params("format.colorAlpha must be a whole percentage from 0 to 100, or null"));
      }
      format.colorAlpha.emplace(static_cast<int64_t>(*d));
    }
  }
  if (auto e = style("underlineStyle", "underline", kUnderlineStyles, format.underlineStyle)) return err(std::move(*e));
  if (auto e = style("strikeStyle", "strike", kStrikeStyles, format.strikeStyle)) return err(std::move(*e));
  if (const json::Value* v = object->find("cap")) {
    const std::string* s = v->if_string();
    if (v->is_null()) format.cap.emplace();
    else if (s != nullptr && *s == "none") format.cap.emplace(model::TextCap::None);
    else if (s != nullptr && *s == "all") format.cap.emplace(model::TextCap::All);
    else if (s != nullptr && *s == "small") format.cap.emplace(model::TextCap::Small);
    else return err(invalid_params("format.cap must be one of none, all, small, or null"));
  }
  if (const json::Value* v = object->find("case")) {
    const std::string* s = v->if_string();
    // null has no string, so it ends in the same error as an unknown name: case is the one
    // property that cannot be cleared with null.
    auto at = s != nullptr ? std::find(std::begin(kCases), std::end(kCases), *s) : std::end(kCases);
    if (at == std::end(kCases)) return err(invalid_params(fill("format.case must be one of {}", join_names(kCases))));
    // "title" sits at index 3 of kCases and so becomes the TextCase with value 3.
    format.textCase = static_cast<TextCase>(at - std::begin(kCases));
  }
  return format;
}

}  // namespace slides::document
