#include "vba/runtime/collation.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "base/utf8.h"

namespace slides::vba {

namespace {

// The full case mapping of one character through ICU's root locale, kept only when
// it is one character.
char32_t map_case(char32_t c, bool upper) {
  UChar source[2];
  int32_t length = 0;
  U16_APPEND_UNSAFE(source, length, static_cast<UChar32>(c));
  UChar target[8];
  UErrorCode status = U_ZERO_ERROR;
  int32_t produced = upper ? u_strToUpper(target, 8, source, length, "root", &status)
                           : u_strToLower(target, 8, source, length, "root", &status);
  if (U_FAILURE(status) || produced <= 0 || produced > 2) return c;
  int32_t at = 0;
  UChar32 mapped = 0;
  U16_NEXT(target, at, produced, mapped);
  return at == produced ? static_cast<char32_t>(mapped) : c;
}

// The mappings of the Basic Multilingual Plane, worked out once.
struct CaseTable {
  explicit CaseTable(bool upper) {
    for (char32_t c = 0; c < 0x10000; ++c) {
      table[c] = (c >= 0xD800 && c <= 0xDFFF) ? c : map_case(c, upper);
    }
  }
  std::array<char32_t, 0x10000> table;
};

char32_t cached_case(char32_t c, bool upper) {
  if (c >= 0x10000) return map_case(c, upper);
  if (upper) {
    static const std::unique_ptr<CaseTable> table = std::make_unique<CaseTable>(true);
    return table->table[c];
  }
  static const std::unique_ptr<CaseTable> table = std::make_unique<CaseTable>(false);
  return table->table[c];
}

constexpr uint32_t kWeightI = 520;
constexpr uint32_t kWeightS = 530;
constexpr uint32_t kWeightF = 517;
constexpr uint32_t kWeightL = 523;
constexpr uint32_t kDotlessI = 0x20131;
constexpr uint32_t kSigma = 0x303C3;
constexpr char16_t kCyrillic[] = u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";

// The accented Latin letters that sort with their base letter: base and accent.
struct Accented {
  char32_t upper;
  char32_t lower;
  char base;
  uint16_t accent;
};
constexpr Accented kAccented[] = {
    {0xC0, 0xE0, 'a', 2}, {0xC1, 0xE1, 'a', 1}, {0xC4, 0xE4, 'a', 3}, {0xC8, 0xE8, 'e', 2},
    {0xC9, 0xE9, 'e', 1}, {0xCC, 0xEC, 'i', 2}, {0xCD, 0xED, 'i', 1}, {0xD2, 0xF2, 'o', 2},
    {0xD3, 0xF3, 'o', 1}, {0xD6, 0xF6, 'o', 3}, {0xD9, 0xF9, 'u', 2}, {0xDA, 0xFA, 'u', 1},
    {0xDC, 0xFC, 'u', 3},
};

uint32_t latin_weight(char letter) { return static_cast<uint32_t>(letter) + 415; }

// The weight of a character outside the special rows of the table.
uint32_t plain_weight(char32_t c) {
  char32_t lower = lowercase_single(c);
  if (lower >= U'a' && lower <= U'z') return latin_weight(static_cast<char>(lower));
  if (lower >= U'0' && lower <= U'9') return static_cast<uint32_t>(lower) + 208;
  if (lower >= 0x430 && lower <= 0x451) {
    for (size_t i = 0; kCyrillic[i] != 0; ++i) {
      if (kCyrillic[i] == lower) return 1024 + static_cast<uint32_t>(i);
    }
  }
  return static_cast<uint32_t>(lower);
}

class SortKeyBuilder {
 public:
  void reserve(size_t characters) {
    key_.primaries.reserve(characters);
    key_.secondaries.reserve(characters);
  }

  void add(char32_t c) {
    const bool after_i = last_primary_ == kWeightI;
    last_primary_ = 0;
    if (c == U'\'' || c == U'-') {
      key_.specials.emplace_back(static_cast<uint32_t>(key_.primaries.size()), c);
      return;
    }
    if (c < 0x80) {
      primary(plain_weight(c), 0);
      return;
    }
    if (c == 0x307 && after_i) {
      key_.secondaries.back() = 3;
      return;
    }
    for (const Accented& accented : kAccented) {
      if (c == accented.upper || c == accented.lower) {
        primary(latin_weight(accented.base), accented.accent);
        return;
      }
    }
    switch (c) {
      case 0xDF:
      case 0x1E9E:
        primary(kWeightS, 0);
        primary(kWeightS, 0);
        return;
      case 0xFB00:
        primary(kWeightF, 0);
        primary(kWeightF, 0);
        return;
      case 0xFB01:
        primary(kWeightF, 0);
        primary(kWeightI, 0);
        return;
      case 0xFB02:
        primary(kWeightF, 0);
        primary(kWeightL, 0);
        return;
      case 0x130:
        primary(kWeightI, 3);
        return;
      case 0x131:
        primary(kDotlessI, 0);
        return;
      case 0x3A3:
      case 0x3C2:
      case 0x3C3:
        primary(kSigma, 0);
        return;
      default:
        primary(plain_weight(c), 0);
    }
  }

  TextSortKey take() { return std::move(key_); }

 private:
  void primary(uint32_t weight, uint16_t accent) {
    key_.primaries.push_back(weight);
    key_.secondaries.push_back(accent);
    last_primary_ = weight;
  }

  TextSortKey key_;
  uint32_t last_primary_ = 0;
};

template <class T>
int compare_lists(const std::vector<T>& a, const std::vector<T>& b) {
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end())) return -1;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end())) return 1;
  return 0;
}

// The UTF-16 code units of a character: one, or a surrogate pair.
std::pair<char16_t, char16_t> utf16_units(char32_t c) {
  if (c < 0x10000) return {static_cast<char16_t>(c), 0};
  const char32_t v = c - 0x10000;
  return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

std::u32string folded_points(const std::vector<SearchUnit>& units) {
  std::u32string out;
  out.reserve(units.size());
  for (const SearchUnit& unit : units) out.push_back(unit.folded);
  return out;
}

bool binary_equal_at(std::u32string_view haystack, std::u32string_view needle, size_t at) {
  return haystack.compare(at, needle.size(), needle) == 0;
}

}  // namespace

char32_t lowercase_single(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
  return cached_case(c, false);
}

char32_t uppercase_single(char32_t c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 32 : c;
  return cached_case(c, true);
}

std::u32string to_code_points(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) out.push_back(utf8::decode_at(text, pos));
  return out;
}

int compare_binary(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    // Equal bytes are equal code units; decode only where the texts differ.
    if (a[i] == b[j] && static_cast<unsigned char>(a[i]) < 0x80) {
      ++i, ++j;
      continue;
    }
    const char32_t ca = utf8::decode_at(a, i);
    const char32_t cb = utf8::decode_at(b, j);
    if (ca == cb) continue;
    const auto ua = utf16_units(ca);
    const auto ub = utf16_units(cb);
    if (ua.first != ub.first) return ua.first < ub.first ? -1 : 1;
    return ua.second < ub.second ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

TextSortKey text_sort_key(std::string_view text) {
  SortKeyBuilder builder;
  builder.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) builder.add(utf8::decode_at(text, pos));
  return builder.take();
}

namespace {

template <class T>
void append_raw(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

std::string text_order_key(std::string_view text) {
  const TextSortKey key = text_sort_key(text);
  std::string out;
  out.reserve(6 * key.primaries.size() + 8 * key.specials.size() + 12);
  append_raw(out, static_cast<uint32_t>(key.primaries.size()));
  for (uint32_t weight : key.primaries) append_raw(out, weight);
  for (uint16_t accent : key.secondaries) append_raw(out, accent);
  for (const auto& [position, character] : key.specials) {
    append_raw(out, position);
    append_raw(out, static_cast<uint32_t>(character));
  }
  return out;
}

int compare_text(std::string_view a, std::string_view b) {
  const TextSortKey ka = text_sort_key(a);
  const TextSortKey kb = text_sort_key(b);
  if (int order = compare_lists(ka.primaries, kb.primaries)) return order;
  if (int order = compare_lists(ka.secondaries, kb.secondaries)) return order;
  return compare_lists(ka.specials, kb.specials);
}

int compare_texts(std::string_view a, std::string_view b, CompareMode mode) {
  return mode == CompareMode::Text ? compare_text(a, b) : compare_binary(a, b);
}

std::vector<SearchUnit> fold_for_search(std::u32string_view code_points) {
  std::vector<SearchUnit> units;
  units.reserve(code_points.size());
  for (size_t i = 0; i < code_points.size(); ++i) {
    const char32_t c = code_points[i];
    const uint32_t source = static_cast<uint32_t>(i);
    switch (c) {
      case 0xDF:
      case 0x1E9E:
        units.push_back({source, U'S', true, false});
        units.push_back({source, U'S', false, true});
        break;
      case 0x130:
      case 0x131:
      case 0x3C2:
        units.push_back({source, c, true, true});
        break;
      case 0x3A3:
      case 0x3C3:
        units.push_back({source, 0x3C3, true, true});
        break;
      default:
        units.push_back({source, uppercase_single(c), true, true});
    }
  }
  return units;
}

std::optional<MatchRange> find_text(std::u32string_view haystack, std::u32string_view needle, size_t start,
                                    CompareMode mode) {
  if (mode == CompareMode::Binary) {
    if (needle.empty()) return start <= haystack.size() ? std::optional<MatchRange>(MatchRange{start, start}) : std::nullopt;
    if (needle.size() > haystack.size() || start > haystack.size() - needle.size()) return std::nullopt;
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    auto [first, last] = searcher(haystack.begin() + static_cast<ptrdiff_t>(start), haystack.end());
    if (first == haystack.end()) return std::nullopt;
    const size_t at = static_cast<size_t>(first - haystack.begin());
    return MatchRange{at, at + needle.size()};
  }
  const std::vector<SearchUnit> hay = fold_for_search(haystack);
  const std::vector<SearchUnit> pin = fold_for_search(needle);
  if (pin.empty() || hay.size() < pin.size()) return std::nullopt;
  const std::u32string hay_points = folded_points(hay);
  const std::u32string pin_points = folded_points(pin);
  const std::boyer_moore_horspool_searcher searcher(pin_points.begin(), pin_points.end());
  // The first unit whose source is at or after `start`.
  size_t from = static_cast<size_t>(
      std::lower_bound(hay.begin(), hay.end(), start, [](const SearchUnit& u, size_t s) { return u.source < s; }) -
      hay.begin());
  while (from + pin.size() <= hay.size()) {
    auto [first, last] = searcher(hay_points.begin() + static_cast<ptrdiff_t>(from), hay_points.end());
    if (first == hay_points.end()) return std::nullopt;
    const size_t at = static_cast<size_t>(first - hay_points.begin());
    const size_t end = at + pin.size() - 1;
    if (hay[at].starts && hay[end].ends) return MatchRange{hay[at].source, hay[end].source + size_t{1}};
    from = at + 1;
  }
  return std::nullopt;
}

std::optional<MatchRange> find_text_reverse(std::u32string_view haystack, std::u32string_view needle, size_t limit,
                                            CompareMode mode) {
  if (mode == CompareMode::Binary) {
    if (limit > haystack.size()) limit = haystack.size();
    if (limit < needle.size()) return std::nullopt;
    for (size_t at = limit - needle.size() + 1; at-- > 0;) {
      if (binary_equal_at(haystack, needle, at)) return MatchRange{at, at + needle.size()};
    }
    return std::nullopt;
  }
  const std::vector<SearchUnit> hay = fold_for_search(haystack);
  const std::vector<SearchUnit> pin = fold_for_search(needle);
  if (pin.empty() || hay.size() < pin.size()) return std::nullopt;
  for (size_t at = hay.size() - pin.size() + 1; at-- > 0;) {
    const SearchUnit& first = hay[at];
    const SearchUnit& last = hay[at + pin.size() - 1];
    if (last.source >= limit || !last.ends || !first.starts) continue;
    bool equal = true;
    for (size_t k = 0; k < pin.size() && equal; ++k) equal = hay[at + k].folded == pin[k].folded;
    if (equal) return MatchRange{first.source, last.source + size_t{1}};
  }
  return std::nullopt;
}

}  // namespace slides::vba
