// The scan of a VBA project's compound file: the module lines of the PROJECT text
// stream, the streams that may hold modules and the form designer storages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vba/project/compound_file.h"
#include "vba/project/ooxml_error.h"

namespace slides::vba::project {

// What kind of module the PROJECT stream says a module is.
enum class ModuleKind : uint8_t {
  Standard = 0,  // "Module"
  Document = 1,  // "Document"
  Class = 2,     // "Class"
  Form = 3,      // "BaseClass"
  Unlisted = 4,  // no PROJECT line names the module
};

// One module line of the PROJECT stream.
struct ProjectModuleEntry {
  std::string name;
  std::string key_text;  // the key as written: "Module", "Document", "Class" or "BaseClass"
  ModuleKind kind = ModuleKind::Standard;
  bool operator==(const ProjectModuleEntry&) const = default;
};

// A storage nested in a form designer, with its two streams.
struct VbaDesignerChild {
  std::string key;  // the nested storages' names between the designer and the streams, joined by "/"
  std::string f;
  std::string o;
  bool operator==(const VbaDesignerChild&) const = default;
};

// A form designer storage with its f, o and VBFrame streams.
struct VbaDesigner {
  std::string name;
  std::string f;
  std::string o;
  std::string vbframe;  // empty when the storage has none
  std::vector<VbaDesignerChild> children;  // ordered by key
  bool operator==(const VbaDesigner&) const = default;
};

struct ProjectScan {
  std::vector<ProjectModuleEntry> module_entries;  // ordered by (name, key text); empty without PROJECT
  std::vector<std::string> module_streams;         // candidate module stream paths, in path order
  std::vector<VbaDesigner> designers;              // ordered by storage name
};

// The name with ASCII letters upper-cased: the key of the reader's name tables.
std::string ascii_upper(std::string_view name);
// The last "/"-separated name of a path.
std::string_view last_component(std::string_view path);

// Reads one stream whole; a failure is an Io error naming `part_name` with the
// compound-file reader's message.
OoxmlResult<std::string> read_stream_bytes(const CompoundFile& file, std::string_view path,
                                           const std::string& part_name);

// What the streams that entries or records name (designer streams, module
// streams) may hold together. In a sound file each stream has sectors of its
// own, so they hold no more than the part; entries that name the same sectors
// again and again cannot make the reader copy beyond that. The PROJECT and dir
// streams, read at their fixed paths a fixed number of times, are not charged.
struct StreamBudget {
  uint64_t bytes_left = 0;
};

// Reads one stream whole once its size is charged to the budget. A stream the
// budget cannot hold is not read: VbaProjectParse at "{part_name}#{path}",
// "the {namers} name more stream bytes than the part holds".
OoxmlResult<std::string> read_charged_stream(const CompoundFile& file, std::string_view path,
                                             const std::string& part_name, StreamBudget& budget,
                                             std::string_view namers);

// The value without white space at either end, and without the double quotes
// around it when it starts and ends with one (a lone quote stays).
std::string_view unquote_value(std::string_view value);
// The entry of a module line: the name is the value up to its first "/".
ProjectModuleEntry project_module_entry(std::string_view value, ModuleKind kind, std::string_view key_text);

// Walks the entries of the file once. The PROJECT text is decoded with the code
// page of the dir stream when that can be found and the text decodes under it,
// otherwise as UTF-8 with U+FFFD for bad sequences. Errors: Io when the PROJECT
// stream or a designer stream cannot be read, VbaProjectParse when the designer
// streams outgrow the budget. The dir stream, read here only for its code page,
// may decompress to `max_bytes` at most.
OoxmlResult<ProjectScan> read_project_stream(const CompoundFile& file, const std::string& part_name,
                                             uint64_t max_bytes, StreamBudget& budget);

}  // namespace slides::vba::project
