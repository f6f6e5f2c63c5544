/*
 * Sorts the streams of a VBA compound file into module lines, candidate module streams and form
 * designers. read_project_stream normalises and sorts the entry paths first, since later steps
 * split on "/" and let the last matching path win. One pass then picks the PROJECT and dir
 * streams; the PROJECT text is decoded after that pass, because its code page comes from the dir
 * stream. Designer streams are read last and charged to the caller's budget.
 */
#include "vba/project/project_stream.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <tuple>

#include "base/format.h"
#include "base/text.h"
#include "vba/project/byte_reader.h"
#include "vba/project/code_pages.h"
#include "vba/project/dir_stream.h"
#include "vba/project/ovba.h"

namespace slides::vba::project {
namespace {

// Streams of the VBA storage that hold no module.
constexpr std::array<std::string_view, 8> kNotModules = {"DIR",     "PROJECT", "PROJECTWM", "_VBA_PROJECT",
                                                         "__SRP_0", "__SRP_1", "__SRP_2",   "__SRP_3"};

// Gives each path one form to match and split: "VBA\dir" becomes "/VBA/dir", and an empty path
// becomes "/".
std::string normalised_path(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  if (out.empty() || out.front() != '/') out.insert(out.begin(), '/');
  return out;
}

// The "/"-separated names of a path whose leading slashes are removed.
std::vector<std::string_view> components(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // There is at least one part, so callers may use back(): "/UserForm1/i02/f" gives UserForm1, i02
  // and f, and an empty path gives one empty name. The parts are views into the caller's path.
  std::vector<std::string_view> parts;
  for (;;) {
    size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) return parts;
    path.remove_prefix(slash + 1);
  }
}

bool is_letter(std::string_view name, char lower) {
  return name.size() == 1 && (name[0] == lower || name[0] == lower - 'a' + 'A');
}

// A run of 0x03 bytes in front is ignored, so "\x03VBFrame" and plain "vbframe" both match.
bool is_vbframe(std::string_view name) {
  while (!name.empty() && name.front() == '\x03') name.remove_prefix(1);
  return text::ascii_iequals(name, "VBFrame");
}

// "i" followed by ASCII digits only: the name of a control's storage in a form.
bool is_control_storage(std::string_view name) {
  if (name.empty() || name[0] != 'i') return false;
  // A bare "i" passes as well, since all_of holds for an empty range.
  return std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text of the PROJECT stream: under the dir stream's code page when both can
// be had, else as UTF-8 with replacements; without byte-order marks.
std::string project_text(const CompoundFile& file, std::string_view bytes, const std::optional<std::string>& dir_path,
                         const std::string& part_name, uint64_t max_bytes) {
  // The steps below may fail without an error being reported: the code page then stays unset and
  // the text is read as UTF-8.
  std::optional<uint16_t> code_page;
  if (dir_path) {
    std::string location = fill("{}#{}", part_name, *dir_path);
    auto dir = file.read_stream(*dir_path);
    if (dir.ok()) {
      auto decompressed = decompress_ovba(dir.value(), location, max_bytes);
      if (decompressed.ok()) {
        auto found = find_code_page(decompressed.value(), location);
        if (found.ok()) code_page = found.value();
      }
    }
  }
  if (code_page) {
    auto decoded = decode_module_text(bytes, *code_page, fill("{}#/PROJECT", part_name));
    if (decoded.ok()) return without_byte_order_marks(std::move(decoded).value());
  }
  // Room for the worst case, so the decoding cannot run out of space; the string is then cut to
  // the bytes written.
  std::string out(max_utf8_length(Encoding::Utf8, bytes.size()).value_or(0), '\0');
  out.resize(decode_to_utf8(Encoding::Utf8, bytes, out).written);
  return without_byte_order_marks(std::move(out));
}

// Keys match exactly, case included; other keys give nullopt and their lines are dropped.
std::optional<ModuleKind> module_key(std::string_view key) {
  if (key == "Module") return ModuleKind::Standard;
  if (key == "Document") return ModuleKind::Document;
  if (key == "Class") return ModuleKind::Class;
  if (key == "BaseClass") return ModuleKind::Form;
  return std::nullopt;
}

// The line Document=ThisDocument/&H00000000 gives the name "ThisDocument", the key text "Document"
// and the kind Document. Section headers are skipped but do not end the scan, so matching lines in
// later sections count too.
std::vector<ProjectModuleEntry> module_lines(std::string_view text) {
  std::vector<ProjectModuleEntry> entries;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text::trim(text.substr(0, end));
    // On a last line without a newline, end is npos; adding 1 would wrap to 0, remove nothing and
    // loop for ever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '[') continue;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = line.substr(0, equals);
    if (auto kind = module_key(key)) {
      entries.push_back(project_module_entry(unquote_value(line.substr(equals + 1)), *kind, key));
    }
  }
  std::stable_sort(entries.begin(), entries.end(), [](const ProjectModuleEntry& a, const ProjectModuleEntry& b) {
    return std::tie(a.name, a.key_text) < std::tie(b.name, b.key_text);
  });
  return entries;
}

// The streams that fill the f and o slots (and, for a designer, VBFrame): the
// last in path order wins each.
struct Slots {
  std::optional<std::string> f;
  std::optional<std::string> o;
  std::optional<std::string> vbframe;
};

// Designer storages: top-level storages (other than VBA) with an f and an o
// stream. Their control storages are those below a storage of the same name,
// compared without ASCII case, through storages named "i" and digits.
OoxmlResult<std::vector<VbaDesigner>> read_designers(const CompoundFile& file, const std::vector<CompoundEntry>& entries,
                                                     const std::string& part_name, StreamBudget& budget) {
  auto read = [&](const std::string& path) {
    return read_charged_stream(file, path, part_name, budget, "designer storages");
  };
  std::map<std::string, Slots, std::less<>> groups;
  // Upper-cased storage name, then child key, to the child's streams.
  std::map<std::string, std::map<std::string, Slots, std::less<>>, std::less<>> children;
  for (const CompoundEntry& entry : entries) {
    if (entry.kind != EntryKind::Stream) continue;
    auto parts = components(entry.path);
    if (parts.size() == 2 && !text::ascii_iequals(parts[0], "vba")) {
      // This creates the group even when no slot gets filled; groups lacking f or o are passed
      // over below.
      Slots& slots = groups[std::string(parts[0])];
      if (is_letter(parts[1], 'f')) slots.f = entry.path;
      if (is_letter(parts[1], 'o')) slots.o = entry.path;
      if (is_vbframe(parts[1])) slots.vbframe = entry.path;
    }
    // "/UserForm1/i02/i05/o" fills the o slot of the child "i02/i05" of "USERFORM1". The size test
    // comes first because the range from begin() + 1 to end() - 1 needs at least two parts.
    if (parts.size() > 2 && std::all_of(parts.begin() + 1, parts.end() - 1, is_control_storage)) {
      std::string key;
      for (size_t i = 1; i + 1 < parts.size(); ++i) {
        if (i > 1) key += '/';
        key += parts[i];
      }
      Slots& child = children[ascii_upper(parts[0])][key];
      if (is_letter(parts.back(), 'f')) child.f = entry.path;
      if (is_letter(parts.back(), 'o')) child.o = entry.path;
    }
  }
  std::vector<VbaDesigner> designers;
  for (const auto& [name, slots] : groups) {
    // No stream is read or charged until both are known to exist.
    if (!slots.f || !slots.o) continue;
    VbaDesigner designer;
    designer.name = name;
    designer.f = SLIDES_TRY(read(*slots.f));
    designer.o = SLIDES_TRY(read(*slots.o));
    if (slots.vbframe) designer.vbframe = SLIDES_TRY(read(*slots.vbframe));
    // Groups keep the case of their names while children are pooled by upper-cased name. Two
    // designers whose names differ only in case therefore each get the same children, and those
    // streams are charged twice.
    if (auto found = children.find(ascii_upper(name)); found != children.end()) {
      for (const auto& [key, child_slots] : found->second) {
        if (!child_slots.f || !child_slots.o) continue;
        VbaDesignerChild child{key, {}, {}};
        child.f = SLIDES_TRY(read(*child_slots.f));
        child.o = SLIDES_TRY(read(*child_slots.o));
        designer.children.push_back(std::move(child));
      }
    }
    designers.push_back(std::move(designer));
  }
  return designers;
}

}  // namespace

// Bytes outside a to z stay as they are, so names that differ in the case of a non-ASCII letter
// stay different.
std::string ascii_upper(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// A path ending in "/" gives an empty name. The result is a view into `path`.
std::string_view last_component(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

OoxmlResult<std::string> read_stream_bytes(const CompoundFile& file, std::string_view path,
                                           const std::string& part_name) {
  auto bytes = file.read_stream(path);
  if (!bytes.ok()) return err(OoxmlError::io(part_name, std::move(bytes).error()));
  return std::move(bytes).value();
}

OoxmlResult<std::string> read_charged_stream(const CompoundFile& file, std::string_view path,
                                             const std::string& part_name, StreamBudget& budget,
                                             std::string_view namers) {
  auto size = file.stream_size(path);
  if (!size.ok()) return err(OoxmlError::io(part_name, std::move(size).error()));
  // Compared before subtracting, as the unsigned budget would wrap below zero. With 1000 bytes
  // left, a stream of 600 leaves 400, and one of 500 is then refused.
  if (size.value() > budget.bytes_left) {
    return err(parse_error(fill("{}#{}", part_name, path),
                           fill("the {} name more stream bytes than the part holds", namers)));
  }
  // Charged before the read, so a stream whose read fails stays charged.
  budget.bytes_left -= size.value();
  return read_stream_bytes(file, path, part_name);
}

std::string_view unquote_value(std::string_view value) {
  std::string_view trimmed = text::trim(value);
  // The size test keeps a lone quote, for which size() - 2 would wrap. Only one pair of quotes
  // goes, and blanks inside it stay.
  if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"') {
    return trimmed.substr(1, trimmed.size() - 2);
  }
  return trimmed;
}

ProjectModuleEntry project_module_entry(std::string_view value, ModuleKind kind, std::string_view key_text) {
  // Without a "/" find gives npos, and the whole value is the name.
  return ProjectModuleEntry{std::string(value.substr(0, value.find('/'))), std::string(key_text), kind};
}

OoxmlResult<ProjectScan> read_project_stream(const CompoundFile& file, const std::string& part_name,
                                             uint64_t max_bytes, StreamBudget& budget) {
  std::vector<CompoundEntry> entries = file.entries();
  for (CompoundEntry& entry : entries) entry.path = normalised_path(entry.path);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const CompoundEntry& a, const CompoundEntry& b) { return a.path < b.path; });

  ProjectScan scan;
  std::optional<std::string> project_bytes;
  std::optional<std::string> dir_path;
  for (const CompoundEntry& entry : entries) {
    if (entry.kind != EntryKind::Stream) continue;
    std::string upper = ascii_upper(entry.path);
    // Should several paths match without case, each is read and the last in path order is kept.
    if (upper == "/PROJECT") project_bytes = SLIDES_TRY(read_stream_bytes(file, entry.path, part_name));
    // Only the path is kept here; project_text reads the dir stream when there is PROJECT text to
    // decode.
    if (text::ends_with(upper, "/VBA/DIR")) dir_path = entry.path;
    // The VBA storage may lie at any depth. The last name is upper-cased because kNotModules is
    // spelt in capitals.
    if (upper.find("/VBA/") != std::string::npos) {
      std::string last = ascii_upper(last_component(entry.path));
      if (std::find(kNotModules.begin(), kNotModules.end(), last) == kNotModules.end()) {
        scan.module_streams.push_back(entry.path);
      }
    }
  }
  if (project_bytes) {
    scan.module_entries = module_lines(project_text(file, *project_bytes, dir_path, part_name, max_bytes));
  }
  // Relies on the sorted entries: when two streams fit one slot, such as F and f, the later path f
  // replaces F.
  scan.designers = SLIDES_TRY(read_designers(file, entries, part_name, budget));
  return scan;
}

}  // namespace slides::vba::project
