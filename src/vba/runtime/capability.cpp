/*
 * Decides whether an effect that a macro requests is covered by the grants of its run, and words
 * the refusal when it is not. check_grant turns away unreadable targets, then passes each grant to
 * grant_covers, which pairs the grant's kind with one effect or two and a text test on the target.
 * File tests split the path at slashes and refuse ".." and device names; URL tests compare a
 * prefix up to a boundary. Nothing is kept between calls, so the functions can be called in any
 * order.
 */
#include "vba/runtime/capability.h"

#include <algorithm>
#include <array>

#include "base/format.h"
#include "base/text.h"

namespace slides::vba {

namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string forward_slashes(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// The pieces of a path between "/" separators, empty pieces included.
std::vector<std::string_view> path_pieces(std::string_view path) {
  // The pieces are views into `path`, which must outlive them. "a//b" gives "a", "" and "b", and
  // an empty path gives one empty piece.
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    pieces.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return pieces;
    start = slash + 1;
  }
}

// Splits at "/" only, so callers must deal with backslashes first: is_workbook_relative refuses
// them and is_under_folder converts them.
bool has_escape_or_device(std::string_view path) {
  for (std::string_view piece : path_pieces(path)) {
    if (piece == ".." || is_device_name(piece)) return true;
  }
  return false;
}

// A URL prefix covers a target that continues it at a boundary: the end of the
// target, or "/", "?" or "#" after it (or a prefix that ends in "/"), and whose
// rest does not climb out of the prefix's path with a ".." piece.
bool covers_url(std::string_view prefix, std::string_view target) {
  // A network grant with empty text covers every URL.
  if (prefix.empty()) return true;
  // Both sides are lowercased whole, so the path is compared without regard to case as well, and
  // "%2E" becomes the "%2e" that the loop below looks for.
  const std::string p = text::ascii_lowercase(prefix);
  const std::string t = text::ascii_lowercase(target);
  if (t.compare(0, p.size(), p) != 0) return false;
  const std::string_view rest = std::string_view(t).substr(p.size());
  // Without this boundary, a prefix ending in "/app" would also cover "/apple".
  if (!rest.empty() && p.back() != '/' && rest.front() != '/' && rest.front() != '?' && rest.front() != '#') {
    return false;
  }
  // Only the path part can climb, so dots in a query or fragment don't count.
  std::string_view path = rest.substr(0, rest.find_first_of("?#"));
  std::string dots;
  for (std::string_view piece : path_pieces(path)) {
    dots.clear();
    for (size_t i = 0; i < piece.size(); ++i) {  // "%2e" is a dot as well
      // With the loop's own step, `i += 2` passes over all three characters. "%2e." therefore
      // decodes to ".." and is refused.
      if (piece.compare(i, 3, "%2e") == 0) {
        dots.push_back('.');
        i += 2;
      } else {
        dots.push_back(piece[i]);
      }
    }
    if (dots == "..") return false;
  }
  return true;
}

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && text::ascii_iequals(a, b);
}

// The last piece before the first "(" split at "." is ExportAsFixedFormat.
bool is_pdf_export_call(std::string_view member_text) {
  // Cutting at the parenthesis first keeps dots in the arguments out of the search:
  // `Sheet.ExportAsFixedFormat(0, "a.pdf")` reduces to the member name, not to `pdf")`.
  std::string_view call = member_text.substr(0, member_text.find('('));
  const size_t dot = call.rfind('.');
  if (dot != std::string_view::npos) call.remove_prefix(dot + 1);
  return text::ascii_iequals(call, "ExportAsFixedFormat");
}

// A grant covers nothing beyond the effects named in its case. FileWriteUnder includes deletion,
// but WorkbookRelativeFileWrite does not; StagedPdfExport looks at the call's name and ignores the
// target.
bool grant_covers(const Grant& grant, const RequestedEffect& requested, std::string_view member_text) {
  const Effect effect = requested.effect;
  const std::string_view target = requested.target;
  switch (grant.kind) {
    case GrantKind::WorkbookRelativeFileWrite:
      return effect == Effect::FileWrite && is_workbook_relative(target);
    case GrantKind::WorkbookRelativeFileRead:
      return effect == Effect::FileRead && is_workbook_relative(target);
    case GrantKind::FileWriteUnder:
      return (effect == Effect::FileWrite || effect == Effect::FileDelete) && is_under_folder(grant.text, target);
    case GrantKind::FileReadUnder:
      return effect == Effect::FileRead && is_under_folder(grant.text, target);
    case GrantKind::FileReadOf:
      // The tests for empty text stop an empty grant from matching an empty target. Letter case
      // counts here, unlike for programs and ProgIDs.
      return effect == Effect::FileRead && !grant.text.empty() && !target.empty() &&
             forward_slashes(grant.text) == forward_slashes(target);
    case GrantKind::NetworkTo:
      return effect == Effect::Network && covers_url(grant.text, target);
    case GrantKind::ProcessSpawnOf:
      return effect == Effect::ProcessSpawn && same_ignoring_ascii_case(grant.text, target);
    case GrantKind::ExternalObjectOf:
      return effect == Effect::ExternalObject && same_ignoring_ascii_case(grant.text, target);
    case GrantKind::StagedPdfExport:
      return effect == Effect::FileWrite && is_pdf_export_call(member_text);
  }
  // A kind outside the enumerators covers nothing.
  return false;
}

}  // namespace

std::string_view effect_text(Effect effect) {
  // Indexed by the enumerator's number, so the order must follow Effect.
  static constexpr std::array<std::string_view, 6> kTexts = {
      "file-write", "file-delete", "file-read", "process-spawn", "network", "external-object",
  };
  return kTexts[static_cast<uint8_t>(effect)];
}

CapabilityPolicy default_capability_policy() {
  return CapabilityPolicy{{Grant{GrantKind::WorkbookRelativeFileWrite, ""}}};
}

// Reduces the piece to its part before the first dot, without trailing blanks, in lowercase.
// "NUL.tar.gz" becomes "nul" and matches; "com1.txt" matches, but "com10" has two characters after
// the stem and does not.
bool is_device_name(std::string_view piece) {
  std::string_view base = piece.substr(0, piece.find('.'));
  while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.remove_suffix(1);
  const std::string name = text::ascii_lowercase(base);
  static constexpr std::string_view kNames[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
  for (std::string_view device : kNames) {
    if (name == device) return true;
  }
  if (name.size() < 4) return false;
  const std::string_view stem = std::string_view(name).substr(0, 3);
  if (stem != "com" && stem != "lpt") return false;
  const std::string_view number = std::string_view(name).substr(3);
  if (number.size() == 1 && number[0] >= '0' && number[0] <= '9') return true;
  // These digits take two bytes each in UTF-8, so the one-character test above misses them.
  return number == "\u00b9" || number == "\u00b2" || number == "\u00b3";  // superscript one to three
}

bool is_workbook_relative(std::string_view target) {
  if (target.empty() || target.front() == '/') return false;
  if (target.find('\\') != std::string_view::npos) return false;
  if (target.find("://") != std::string_view::npos) return false;
  // Also refuses drive-relative names such as "c:notes.txt", which contain no slash.
  if (target.size() >= 2 && is_ascii_letter(target[0]) && target[1] == ':') return false;
  return !has_escape_or_device(target);
}

bool is_under_folder(std::string_view folder, std::string_view target) {
  std::string base = forward_slashes(folder);
  while (!base.empty() && base.back() == '/') base.pop_back();
  // An empty folder, or one made only of slashes, covers nothing.
  if (base.empty()) return false;
  const std::string path = forward_slashes(target);
  // The length test comes first because it makes the index valid, and it also excludes the folder
  // itself. Requiring "/" next keeps "data/out" from covering "data/output/x".
  if (path.size() <= base.size() || path.compare(0, base.size(), base) != 0 || path[base.size()] != '/') return false;
  return !has_escape_or_device(path);
}

GrantAnswer check_grant(const CapabilityPolicy& policy, const RequestedEffect& requested, std::string_view member_text) {
  const std::string_view effect = effect_text(requested.effect);
  // Must come before the grants: taken as text, the marker would pass for a plain relative file
  // name and the default grant would cover it.
  if (requested.target == kUnreadableTarget) {
    return {false, fill("{} was requested with a target this runtime could not read as text, so it cannot be shown "
                        "to fall inside any grant",
                        effect)};
  }
  for (const Grant& grant : policy.grants) {
    // Grants only ever permit, so their order does not change the answer.
    if (grant_covers(grant, requested, member_text)) return {true, ""};
  }
  const std::string count =
      policy.grants.empty() ? std::string("no grants") : fill("{} grant(s)", policy.grants.size());
  return {false, fill("{} of `{}` is not covered by any grant of this run ({})", effect, requested.target, count)};
}

}  // namespace slides::vba
