/*
 * Turns part names into relationship part names and back, resolves relationship targets against
 * the part that holds them and writes relative targets, working on strings alone. Paths are split
 * at "/" and rebuilt segment by segment: resolve_target undoes backslashes and percent escapes
 * before normalising, and relative_target escapes each segment it writes, so the two are
 * counterparts. Nothing here keeps state, and only canonical_part_name looks at a package. Failure
 * comes back as an empty optional, for instance when ".." climbs above the root.
 */
#include "opc/part_name.h"

#include <vector>

#include "base/text.h"
#include "base/utf8.h"

namespace slides::opc {

namespace {

// Empty segments are dropped, so "/a//b/" gives "a" and "b". The views borrow the storage of
// `name`.
std::vector<std::string_view> segments_of(std::string_view name) {
  std::vector<std::string_view> segments;
  size_t at = 0;
  while (at <= name.size()) {
    size_t slash = name.find('/', at);
    if (slash == std::string_view::npos) slash = name.size();
    if (slash > at) segments.push_back(name.substr(at, slash - at));
    // With no slash left this becomes size + 1, which ends the loop.
    at = slash + 1;
  }
  return segments;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A "%" without two hex digits after it stays as it stands: "%41" gives "A" (4 * 16 + 1 = 65),
// while "%4" and "%zz" are kept.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
        hex_value(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The source name up to its last "/": empty for "/", for a name directly under
// the root and for a name without "/".
std::string_view directory_of(std::string_view source) {
  size_t slash = source.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : source.substr(0, slash);
}

// "%" is not in the set, so a literal one is written "%25" and survives decoding. Bytes from 0x80
// up are not in it either, so each byte of a multi-byte UTF-8 character gets its own escape.
bool is_unreserved(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool breaks_part_name_rules(std::string_view name) {
  if (name.find('\\') != std::string_view::npos) return true;
  // Only one leading "/" is forgiven: "//a" still has an empty first segment and breaks the rules,
  // as do "a/" and the empty name.
  std::string_view rest = name.substr(name.starts_with('/') ? 1 : 0);
  for (bool first = true;; first = false) {
    const size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    if (segment.empty() || segment.back() == '.') return true;  // "", ".", ".." and "x." alike
    const char letter = text::ascii_lower(segment[0]);
    // A drive prefix such as "C:" counts only in the first segment; a later "c:" passes.
    if (first && segment.size() >= 2 && segment[1] == ':' && letter >= 'a' && letter <= 'z') return true;
    if (slash == std::string_view::npos) return false;
    rest.remove_prefix(slash + 1);
  }
}

// "/ppt/slides/slide1.xml" gives "/ppt/slides/_rels/slide1.xml.rels".
std::string rels_part_name(std::string_view part_name) {
  if (part_name == PACKAGE_ROOT) return "/_rels/.rels";
  size_t slash = part_name.rfind('/');
  if (slash == std::string_view::npos) return "/_rels/" + std::string(part_name) + ".rels";
  std::string out(part_name.substr(0, slash));
  out += "/_rels/";
  out += part_name.substr(slash + 1);
  out += ".rels";
  return out;
}

std::optional<std::string> part_of_relationships(std::string_view rels_name) {
  if (rels_name == rels_part_name(PACKAGE_ROOT)) return std::string(PACKAGE_ROOT);
  const size_t folder = rels_name.rfind("/_rels/");
  if (folder == std::string_view::npos || !rels_name.ends_with(".rels")) return std::nullopt;
  const size_t file = folder + 7;
  // A part has a file name: "/_rels/.rels" in a folder is no part's.
  if (file >= rels_name.size() - 5) return std::nullopt;
  std::string part = std::string(rels_name.substr(0, folder)) + "/";
  part += rels_name.substr(file, rels_name.size() - 5 - file);
  // The round trip rejects names that only look right: "/_rels/a/b.rels" would give the part
  // "/a/b", whose relationships are in "/a/_rels/b.rels".
  if (rels_part_name(part) != rels_name) return std::nullopt;
  return part;
}

namespace {

// The segments of the path as normalize_part_path takes them, each appended
// to `out` with a "/" before it, in one pass: a ".." takes back the last
// segment appended. False when a ".." finds none left.
bool append_normalized(std::string& out, std::string_view path) {
  for (size_t at = 0; at <= path.size();) {
    size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view segment = path.substr(at, slash - at);
    at = slash + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      // This check also guards the next line: a non-empty `out` always holds a "/" for rfind to
      // find.
      if (out.empty()) return false;
      out.resize(out.rfind('/'));
      continue;
    }
    out += '/';
    out += segment;
  }
  return true;
}

// The segments of `first` and then those of `second`, normalised as one path.
std::optional<std::string> normalized_join(std::string_view first, std::string_view second) {
  std::string out;
  out.reserve(first.size() + second.size() + 1);
  // Both calls share `out`, so a ".." in `second` can take back segments that came from `first`.
  if (!append_normalized(out, first) || !append_normalized(out, second)) return std::nullopt;
  if (out.empty()) out = "/";
  return out;
}

}  // namespace

std::optional<std::string> normalize_part_path(std::string_view path) { return normalized_join(path, {}); }

// From "/ppt/slides/slide1.xml", the target "../media/a%20b.png" is joined to "/ppt/slides" and
// gives "/ppt/media/a b.png". A target that begins with "/" ignores the source.
std::optional<std::string> resolve_target(std::string_view source, std::string_view target) {
  // A target is mostly written with plain slashes and no escape: it is then
  // taken as it stands.
  std::string slashed;
  std::string_view reference = target;
  if (target.find('\\') != std::string_view::npos) {
    slashed.assign(target);
    for (char& c : slashed) {
      if (c == '\\') c = '/';
    }
    reference = slashed;
  }
  // Without a "%" the decoded text is the text itself.
  const std::string decoded =
      reference.find('%') == std::string_view::npos ? std::string() : percent_decode(reference);
  // Escapes that decode to invalid UTF-8 are left undecoded, as the target wrote them.
  if (!decoded.empty() && utf8::is_valid(decoded)) reference = decoded;
  if (!reference.empty() && reference.front() == '/') return normalize_part_path(reference);
  return normalized_join(directory_of(source), reference);
}

// From "/ppt/slides/slide1.xml" to "/ppt/media/x.png" one folder is common, so one ".." is written
// and then "media/x.png".
std::string relative_target(std::string_view source, std::string_view target) {
  auto source_segments = segments_of(source);
  auto target_segments = segments_of(target);
  size_t source_dirs = source_segments.empty() ? 0 : source_segments.size() - 1;
  size_t target_dirs = target_segments.empty() ? 0 : target_segments.size() - 1;
  size_t common = 0;
  // Counting folders only keeps the target's file name out of the common part, so a part's target
  // to itself is its file name, not an empty string.
  while (common < source_dirs && common < target_dirs &&
         source_segments[common] == target_segments[common]) {
    ++common;
  }
  std::string out;
  auto separate = [&] {
    if (!out.empty()) out += '/';
  };
  for (size_t i = common; i < source_dirs; ++i) {
    separate();
    out += "..";
  }
  for (size_t i = common; i < target_segments.size(); ++i) {
    separate();
    out += percent_encode_segment(target_segments[i]);
  }
  return out;
}

std::string percent_encode_segment(std::string_view segment) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(segment.size());
  for (char ch : segment) {
    auto c = static_cast<unsigned char>(ch);
    if (is_unreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(HEX[c >> 4]);
      out.push_back(HEX[c & 0x0F]);
    }
  }
  return out;
}

// An exact match wins; otherwise the first name in map order that differs only in ASCII letter
// case is returned. A name the package lacks comes back unchanged, so the result does not prove
// that the part exists.
std::string canonical_part_name(const Package& package, std::string_view name) {
  if (package.parts.find(name) != package.parts.end()) return std::string(name);
  for (const auto& [part, bytes] : package.parts) {
    if (part.size() == name.size() && text::ascii_iequals(part, name)) return part;
  }
  return std::string(name);
}

// No dot and a final dot both give an empty view. Letter case is kept, and the view borrows from
// `name`.
std::string_view part_name_extension(std::string_view name) {
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

}  // namespace slides::opc
