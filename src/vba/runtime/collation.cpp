#include "vba/runtime/collation.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <string.h>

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

// Turns the characters of a text, one at a time, into the events of its sort
// key: a weight (a primary weight with its accent weight), an apostrophe or a
// hyphen, and the dot above that marks the I before it.
template <class Sink>
class SortKeyEvents {
 public:
  explicit SortKeyEvents(Sink& sink) : sink_(sink) {}

  void add(char32_t c) {
    const bool after_i = last_primary_ == kWeightI;
    last_primary_ = 0;
    if (c == U'\'' || c == U'-') {
      sink_.special(c);
      return;
    }
    if (c < 0x80) {
      primary(plain_weight(c), 0);
      return;
    }
    if (c == 0x307 && after_i) {
      sink_.dot_above();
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

 private:
  void primary(uint32_t weight, uint16_t accent) {
    sink_.weight(weight, accent);
    last_primary_ = weight;
  }

  Sink& sink_;
  uint32_t last_primary_ = 0;
};

// The whole key of a text.
struct KeyCollector {
  TextSortKey key;
  void weight(uint32_t primary, uint16_t accent) {
    key.primaries.push_back(primary);
    key.secondaries.push_back(accent);
  }
  void special(char32_t c) { key.specials.emplace_back(static_cast<uint32_t>(key.primaries.size()), c); }
  void dot_above() { key.secondaries.back() = 3; }
};

// The key of a text read as it is needed, without building it: its weights one
// after the other, or its apostrophes and hyphens, each with the number of
// weights before it.
class SortKeyCursor {
 public:
  explicit SortKeyCursor(std::string_view text) : text_(text) {}

  struct Weight {
    uint32_t primary = 0;
    uint16_t accent = 0;
  };

  // The next weight; none at the end of the key.
  std::optional<Weight> next_weight() {
    while (true) {
      if (const Event* event = next()) {
        if (!event->is_special) return Weight{event->primary, event->accent};
        continue;
      }
      return std::nullopt;
    }
  }

  // The next apostrophe or hyphen with the number of weights before it.
  std::optional<std::pair<uint32_t, char32_t>> next_special() {
    while (const Event* event = next()) {
      if (event->is_special) return std::make_pair(weights_, event->special);
      ++weights_;
    }
    return std::nullopt;
  }

  // The sink of the events of one character.
  void weight(uint32_t primary, uint16_t accent) { queue_[count_++] = Event{false, primary, accent, 0}; }
  void special(char32_t c) { queue_[count_++] = Event{true, 0, 0, c}; }
  void dot_above() { queue_[count_ - 1].accent = 3; }

 private:
  struct Event {
    bool is_special = false;
    uint32_t primary = 0;
    uint16_t accent = 0;
    char32_t special = 0;
  };

  const Event* next() {
    if (taken_ == count_) {
      taken_ = count_ = 0;
      if (at_ >= text_.size()) return nullptr;
      events_.add(utf8::decode_at(text_, at_));
      // A dot above that follows changes the accent of the last weight: read it
      // before that weight is given out.
      if (count_ > 0 && !queue_[count_ - 1].is_special && queue_[count_ - 1].primary == kWeightI &&
          at_ < text_.size()) {
        size_t ahead = at_;
        if (utf8::decode_at(text_, ahead) == 0x307) {
          events_.add(0x307);
          at_ = ahead;
        }
      }
      if (count_ == 0) return next();
    }
    return &queue_[taken_++];
  }

  std::string_view text_;
  size_t at_ = 0;
  SortKeyEvents<SortKeyCursor> events_{*this};
  Event queue_[2];
  size_t count_ = 0;
  size_t taken_ = 0;
  uint32_t weights_ = 0;
};

// The UTF-16 code units of a character: one, or a surrogate pair.
std::pair<char16_t, char16_t> utf16_units(char32_t c) {
  if (c < 0x10000) return {static_cast<char16_t>(c), 0};
  const char32_t v = c - 0x10000;
  return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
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
  KeyCollector collector;
  collector.key.primaries.reserve(text.size());
  collector.key.secondaries.reserve(text.size());
  SortKeyEvents<KeyCollector> events(collector);
  size_t pos = 0;
  while (pos < text.size()) events.add(utf8::decode_at(text, pos));
  return std::move(collector.key);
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
  // The weights decide first, then the accents, then the apostrophes and
  // hyphens; each pass reads both texts again rather than keeping their keys.
  {
    SortKeyCursor x(a), y(b);
    while (true) {
      const auto wx = x.next_weight();
      const auto wy = y.next_weight();
      if (!wx || !wy) {
        if (wx) return 1;
        if (wy) return -1;
        break;
      }
      if (wx->primary != wy->primary) return wx->primary < wy->primary ? -1 : 1;
    }
  }
  {
    SortKeyCursor x(a), y(b);
    while (true) {
      const auto wx = x.next_weight();
      const auto wy = y.next_weight();
      if (!wx || !wy) break;
      if (wx->accent != wy->accent) return wx->accent < wy->accent ? -1 : 1;
    }
  }
  SortKeyCursor x(a), y(b);
  while (true) {
    const auto sx = x.next_special();
    const auto sy = y.next_special();
    if (!sx || !sy) {
      if (sx) return 1;
      if (sy) return -1;
      return 0;
    }
    if (*sx != *sy) return *sx < *sy ? -1 : 1;
  }
}

int compare_texts(std::string_view a, std::string_view b, CompareMode mode) {
  return mode == CompareMode::Text ? compare_text(a, b) : compare_binary(a, b);
}

namespace {

// The units one character folds to for a case-insensitive search: one, or two
// for ß and ẞ ("SS").
struct FoldedCharacter {
  char32_t units[2];
  uint8_t count;
};

FoldedCharacter fold_character(char32_t c) {
  switch (c) {
    case 0xDF:
    case 0x1E9E:
      return {{U'S', U'S'}, 2};
    case 0x130:
    case 0x131:
    case 0x3C2:
      return {{c, 0}, 1};
    case 0x3A3:
    case 0x3C3:
      return {{0x3C3, 0}, 1};
    default:
      return {{uppercase_single(c), 0}, 1};
  }
}

// The failure links of a pattern: for each prefix, the length of its longest
// proper prefix that is also its suffix.
std::vector<uint32_t> failure_links(std::u32string_view pattern) {
  std::vector<uint32_t> links(pattern.size(), 0);
  uint32_t k = 0;
  for (size_t i = 1; i < pattern.size(); ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = links[k - 1];
    if (pattern[i] == pattern[k]) ++k;
    links[i] = k;
  }
  return links;
}

constexpr uint64_t kWindowFlag = uint64_t{1} << 63;

}  // namespace

std::vector<SearchUnit> fold_for_search(std::u32string_view code_points) {
  std::vector<SearchUnit> units;
  units.reserve(code_points.size());
  for (size_t i = 0; i < code_points.size(); ++i) {
    const FoldedCharacter folded = fold_character(code_points[i]);
    const uint32_t source = static_cast<uint32_t>(i);
    for (uint8_t k = 0; k < folded.count; ++k) {
      units.push_back({source, folded.units[k], k == 0, k + 1 == folded.count});
    }
  }
  return units;
}

std::u32string folded_units(std::string_view text) {
  std::u32string units;
  units.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const FoldedCharacter folded = fold_character(utf8::decode_at(text, at));
    units.append(folded.units, folded.count);
  }
  return units;
}

Result<TextSearcher, VbaError> TextSearcher::make(std::string_view needle, CompareMode mode, Direction direction,
                                                  const SizeBudget& budget) {
  TextSearcher searcher(needle, mode, budget);
  if (mode == CompareMode::Binary && direction == Direction::Forward) return searcher;
  uint64_t count = 0;
  if (mode == CompareMode::Binary) {
    count = needle.size();
  } else {
    size_t at = 0;
    while (at < needle.size()) count += fold_character(utf8::decode_at(needle, at)).count;
  }
  if (count > UINT32_MAX) return err(make_runtime_error(7));
  const uint64_t per_unit =
      sizeof(char32_t) + sizeof(uint32_t) + (mode == CompareMode::Text ? sizeof(uint64_t) : 0);
  searcher.charge_ = SLIDES_TRY(budget.charge(count * per_unit));
  budget.note_work(needle.size() * kCharacterWork);
  std::u32string& units = searcher.units_;
  units.reserve(count);
  if (mode == CompareMode::Binary) {
    for (size_t i = needle.size(); i-- > 0;) units.push_back(static_cast<unsigned char>(needle[i]));
  } else {
    size_t at = 0;
    while (at < needle.size()) {
      const FoldedCharacter folded = fold_character(utf8::decode_at(needle, at));
      units.append(folded.units, folded.count);
    }
    if (direction == Direction::Backward) std::reverse(units.begin(), units.end());
    searcher.window_.assign(count, 0);
  }
  searcher.links_ = failure_links(units);
  return searcher;
}

std::optional<TextMatch> TextSearcher::find(std::string_view haystack, size_t from) {
  if (from > haystack.size()) return std::nullopt;
  if (mode_ == CompareMode::Binary) {
    if (needle_.empty()) return TextMatch{from, from};
    // memmem reads windows of the text that double while nothing is found, not
    // all the rest of it, so a search that stops early costs about what it
    // passed (a checked build verifies every byte handed over), and a loop of
    // searches over the matches of a long text stays linear.
    const size_t n = needle_.size();
    size_t at = from;
    size_t window = std::max<size_t>(256, 2 * n);
    while (haystack.size() - at >= n) {
      const size_t length = std::min(haystack.size() - at, window);
      const void* found = memmem(haystack.data() + at, length, needle_.data(), n);
      if (found != nullptr) {
        const auto start = static_cast<size_t>(static_cast<const char*>(found) - haystack.data());
        budget_.note_work(start + n - from);
        return TextMatch{start, start + n};
      }
      if (length == haystack.size() - at) break;
      at += length - (n - 1);
      window *= 2;
    }
    budget_.note_work(haystack.size() - from);
    return std::nullopt;
  }
  const size_t m = units_.size();
  if (m == 0) return std::nullopt;
  size_t matched = 0;
  size_t slot = 0;
  size_t at = from;
  while (at < haystack.size()) {
    const size_t begins = at;
    const FoldedCharacter folded = fold_character(utf8::decode_at(haystack, at));
    for (uint8_t k = 0; k < folded.count; ++k) {
      window_[slot] = begins | (k == 0 ? kWindowFlag : 0);
      const char32_t unit = folded.units[k];
      while (matched > 0 && units_[matched] != unit) matched = links_[matched - 1];
      if (units_[matched] == unit) ++matched;
      slot = slot + 1 == m ? 0 : slot + 1;
      if (matched == m) {
        // The ring's next slot holds the match's first unit.
        const uint64_t first = window_[slot];
        if ((first & kWindowFlag) != 0 && k + 1 == folded.count) {
          budget_.note_work((at - from) * kCharacterWork);
          return TextMatch{static_cast<size_t>(first & ~kWindowFlag), at};
        }
        matched = links_[matched - 1];
      }
    }
  }
  budget_.note_work((haystack.size() - from) * kCharacterWork);
  return std::nullopt;
}

std::optional<TextMatch> TextSearcher::find_last(std::string_view haystack, size_t limit) {
  if (limit > haystack.size()) limit = haystack.size();
  const size_t m = units_.size();
  if (mode_ == CompareMode::Binary) {
    if (needle_.empty()) return TextMatch{limit, limit};
    size_t matched = 0;
    for (size_t at = limit; at-- > 0;) {
      const char32_t unit = static_cast<unsigned char>(haystack[at]);
      while (matched > 0 && units_[matched] != unit) matched = links_[matched - 1];
      if (units_[matched] == unit) ++matched;
      if (matched == m) {
        budget_.note_work((limit - at) * kByteWork);
        return TextMatch{at, at + m};
      }
    }
    budget_.note_work(limit * kByteWork);
    return std::nullopt;
  }
  if (m == 0) return std::nullopt;
  size_t matched = 0;
  size_t slot = 0;
  size_t at = limit;
  while (at > 0) {
    const size_t ends = at;
    size_t begins = at - 1;
    while (begins > 0 && (static_cast<unsigned char>(haystack[begins]) & 0xC0) == 0x80) --begins;
    size_t decoded = begins;
    const FoldedCharacter folded = fold_character(utf8::decode_at(haystack, decoded));
    at = begins;
    for (size_t k = folded.count; k-- > 0;) {
      window_[slot] = ends | (k + 1 == folded.count ? kWindowFlag : 0);
      const char32_t unit = folded.units[k];
      while (matched > 0 && units_[matched] != unit) matched = links_[matched - 1];
      if (units_[matched] == unit) ++matched;
      slot = slot + 1 == m ? 0 : slot + 1;
      if (matched == m) {
        // The ring's next slot holds the match's last unit.
        const uint64_t last = window_[slot];
        if ((last & kWindowFlag) != 0 && k == 0) {
          budget_.note_work((limit - begins) * kCharacterWork);
          return TextMatch{begins, static_cast<size_t>(last & ~kWindowFlag)};
        }
        matched = links_[matched - 1];
      }
    }
  }
  budget_.note_work(limit * kCharacterWork);
  return std::nullopt;
}

}  // namespace slides::vba
