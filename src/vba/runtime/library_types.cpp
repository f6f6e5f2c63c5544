/*
 * Builds lookup tables of type names and constants from tab-separated text and answers queries on
 * them. Loading goes through the libraries in a fixed order, and the first entry for a name stays,
 * so that order is also the order of precedence. Rows that cannot be read are skipped without an
 * error. Keys are stored in ASCII lower case and lookups compare them as given, so callers must
 * pass lower-case keys.
 */
#include "vba/runtime/library_types.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "base/text.h"

namespace slides::vba {

namespace {

// The lines of a table, carriage returns before line feeds dropped, blank lines
// and lines that begin with "#" left out.
template <class F>
void for_each_row(std::string_view table, F&& row) {
  while (!table.empty()) {
    const size_t end = table.find('\n');
    std::string_view line = table.substr(0, end);
    table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
      const size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    row(fields);
  }
}

// The alias target keeps its case here and is lowered only when it is resolved. An unknown kind
// gives no value, which makes the caller skip the row.
std::optional<LibraryTypeKind> type_kind(std::string_view kind) {
  if (kind == "object") return LibraryTypeKind{LibraryTypeKind::Tag::Object, ""};
  if (kind == "enum") return LibraryTypeKind{LibraryTypeKind::Tag::Enum, ""};
  if (kind.starts_with("alias:")) return LibraryTypeKind{LibraryTypeKind::Tag::Alias, std::string(kind.substr(6))};
  return std::nullopt;
}

// An optional sign and decimal digits, in the range of T.
template <class T>
std::optional<T> signed_decimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The digits are checked beforehand because from_chars would stop at the first other character
  // and still report success.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  uint64_t magnitude = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (parsed.ec != std::errc()) return std::nullopt;
  // The negative limit is one larger than the positive: for int16_t "-32768" passes and "32768" is
  // refused. Negating the minimum this way works for types narrower than 64 bits, such as the two
  // used here.
  const uint64_t limit = negative ? uint64_t(-int64_t(std::numeric_limits<T>::min())) : uint64_t(std::numeric_limits<T>::max());
  if (magnitude > limit) return std::nullopt;
  return static_cast<T>(negative ? -int64_t(magnitude) : int64_t(magnitude));
}

// A backslash at the end or before an unlisted character fails the whole text, so the constant is
// left out rather than stored half converted.
std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out.push_back('\\'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      default: return std::nullopt;
    }
  }
  return out;
}

// The type column picks the conversion, and for numbers the range too: 40000 is refused as Int16
// but accepted as Int32. Any other type name gives no value.
std::optional<VbaValue> constant_value(std::string_view value, std::string_view type) {
  if (type == "String") {
    auto text = unescape(value);
    if (!text) return std::nullopt;
    return VbaValue::from_string(std::move(*text));
  }
  if (type == "Int16") {
    auto n = signed_decimal<int16_t>(value);
    if (!n) return std::nullopt;
    return VbaValue::from_integer(*n);
  }
  if (type == "Int32") {
    auto n = signed_decimal<int32_t>(value);
    if (!n) return std::nullopt;
    return VbaValue::from_long(*n);
  }
  return std::nullopt;
}

// Maps the numeric code of an alias to an answer. Codes 9 and 13 both mean an object, and an
// unlisted code leaves the type unresolved.
std::optional<LibraryTypeAnswer> var_type_answer(int64_t var_type) {
  switch (var_type) {
    case 2: return LibraryTypeAnswer::Integer;
    case 3: return LibraryTypeAnswer::Long;
    case 4: return LibraryTypeAnswer::Single;
    case 5: return LibraryTypeAnswer::Double;
    case 6: return LibraryTypeAnswer::Currency;
    case 7: return LibraryTypeAnswer::Date;
    case 8: return LibraryTypeAnswer::String;
    case 9: case 13: return LibraryTypeAnswer::Object;
    case 11: return LibraryTypeAnswer::Boolean;
    case 12: return LibraryTypeAnswer::Variant;
    default: return std::nullopt;
  }
}

// Gives nothing for an alias. As resolve_type passes an alias's target through here, an alias of
// an alias stays unresolved and a circular pair cannot loop.
std::optional<LibraryTypeAnswer> object_or_enum(const LibraryTypeKind& kind) {
  if (kind.tag == LibraryTypeKind::Tag::Object) return LibraryTypeAnswer::Object;
  if (kind.tag == LibraryTypeKind::Tag::Enum) return LibraryTypeAnswer::Enum;
  return std::nullopt;
}

}  // namespace

// Fills the two maps of a LibraryView. It has no state of its own: precedence comes from the order
// of the calls, since neither adding method replaces an existing entry.
class LibraryLoader {
 public:
  static void add_types(std::string_view library, std::string_view table,
                        std::map<std::string, LibraryTypeKind, std::less<>>& types);
  static void add_constants(std::string_view table, std::map<std::string, VbaValue, std::less<>>& constants);
  static LibraryView load(std::span<const EmbeddedLibrary> libraries, std::string_view host_application,
                          std::span<const std::string> references);
};

void LibraryLoader::add_types(std::string_view library, std::string_view table,
                              std::map<std::string, LibraryTypeKind, std::less<>>& types) {
  const std::string prefix = text::ascii_lowercase(library) + ".";
  for_each_row(table, [&](const std::vector<std::string_view>& fields) {
    if (fields.size() < 2) return;
    auto kind = type_kind(fields[1]);
    if (!kind) return;
    const std::string name = text::ascii_lowercase(fields[0]);
    // Each type gets two keys. The one with the library prefix still finds it when an earlier
    // library has already taken the plain name.
    types.try_emplace(prefix + name, *kind);
    types.try_emplace(name, *kind);
  });
}

// Constants get only the plain name, so one that an earlier library has defined hides later ones
// of the same name.
void LibraryLoader::add_constants(std::string_view table, std::map<std::string, VbaValue, std::less<>>& constants) {
  for_each_row(table, [&](const std::vector<std::string_view>& fields) {
    if (fields.size() < 3) return;
    auto value = constant_value(fields[1], fields[2]);
    if (!value) return;
    std::string name = text::ascii_lowercase(fields[0]);
    if (constants.find(name) == constants.end()) constants.emplace(std::move(name), std::move(*value));
  });
}

LibraryView LibraryLoader::load(std::span<const EmbeddedLibrary> libraries, std::string_view host_application,
                                std::span<const std::string> references) {
  // "vba" comes first, then the host application, then the references in the order given, which
  // decides who wins a shared name.
  std::vector<std::string> names{"vba", text::ascii_lowercase(host_application)};
  for (const std::string& reference : references) names.push_back(text::ascii_lowercase(reference));
  LibraryView view;
  std::vector<std::string> taken;
  for (const std::string& name : names) {
    // A name is loaded once even if it is also the host or is referenced twice.
    if (std::find(taken.begin(), taken.end(), name) != taken.end()) continue;
    taken.push_back(name);
    for (const EmbeddedLibrary& library : libraries) {
      // The wanted names are in lower case and the embedded name is compared as it stands, so it
      // must be lower case to match. A reference that matches no library adds nothing.
      if (library.name != name) continue;
      add_types(library.name, library.types, view.types_);
      add_constants(library.constants, view.constants_);
    }
  }
  return view;
}

LibraryView load_library_tables_from(std::span<const EmbeddedLibrary> libraries, std::string_view host_application,
                                     std::span<const std::string> references) {
  return LibraryLoader::load(libraries, host_application, references);
}

LibraryView load_library_tables(std::string_view host_application, std::span<const std::string> references) {
  return LibraryLoader::load(embedded_libraries(), host_application, references);
}

// The pointer leads into the view's own map, so it must not be used after the view is gone.
const LibraryTypeKind* LibraryView::find_type(std::string_view key) const {
  auto it = types_.find(key);
  return it == types_.end() ? nullptr : &it->second;
}

std::optional<VbaValue> LibraryView::find_constant(std::string_view name) const {
  auto it = constants_.find(name);
  if (it == constants_.end()) return std::nullopt;
  return it->second;
}

// Follows an alias one step. A target of digits is a type code, so "alias:3" resolves to Long; any
// other target is looked up as a type name, plain or with its library prefix.
std::optional<LibraryTypeAnswer> LibraryView::resolve_type(std::string_view key) const {
  const LibraryTypeKind* kind = find_type(key);
  if (kind == nullptr) return std::nullopt;
  if (kind->tag != LibraryTypeKind::Tag::Alias) return object_or_enum(*kind);
  std::string_view target = kind->alias_target;
  // The test for an empty target must come first, as front() needs a character. A lone "+" is
  // excluded at the end because all_of is true for the empty rest.
  const bool numeric = !target.empty() && std::all_of(target.begin() + (target.front() == '+' ? 1 : 0), target.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; }) &&
                       target != "+";
  if (numeric) {
    auto var_type = signed_decimal<int32_t>(target);
    // A code too large for int32_t gives no answer, just like an unlisted one.
    return var_type ? var_type_answer(*var_type) : std::nullopt;
  }
  const LibraryTypeKind* named = find_type(text::ascii_lowercase(target));
  return named ? object_or_enum(*named) : std::nullopt;
}

}  // namespace slides::vba
