// The reader of a VBA project part (vbaProject.bin): its code page, its modules
// with their decoded source texts, its reference names and its form designers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vba/project/ooxml_error.h"
#include "vba/project/ovba.h"
#include "vba/project/project_stream.h"

namespace slides::vba::project {

struct VbaModule {
  std::string name;
  std::string stream_path;  // the module's stream in the compound file, "/VBA/Module1" as a rule
  std::string source;       // decoded, every U+FEFF removed; empty when decoding failed
  std::optional<std::string> decode_error;  // the display text of the decoding error
  uint64_t compressed_size = 0;    // stream length minus text_offset
  uint64_t decompressed_size = 0;  // bytes of the source before decoding
  uint32_t text_offset = 0;
  ModuleKind kind = ModuleKind::Unlisted;
  bool operator==(const VbaModule&) const = default;
};

struct VbaProject {
  std::string part_name;                // the caller's label of the part, prefix of every error location
  std::vector<VbaModule> modules;       // ordered by name, byte by byte
  std::vector<std::string> references;  // the dir stream's reference names
  std::vector<VbaDesigner> designers;   // ordered by storage name
  uint16_t code_page = 0;
  bool operator==(const VbaProject&) const = default;
};

struct VbaReadLimits {
  // The most bytes of a module stream, and of what a module source or the dir
  // stream decompresses to.
  uint64_t max_bytes = kPartLimit;
};

// Reads the part's bytes. Only a module source that does not decode under the
// project's code page is kept, with its error text; every other failure ends the
// read with an error whose location starts with `part_name`.
OoxmlResult<VbaProject> read_vba_project(std::string_view bytes, std::string part_name,
                                         const VbaReadLimits& limits = {});

}  // namespace slides::vba::project
