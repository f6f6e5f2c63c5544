// The records of a decompressed dir stream: the project's code page, its
// reference names and its module records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vba/project/ooxml_error.h"

namespace slides::vba::project {

// One module as the dir stream records it.
struct DirModule {
  std::string name;         // the Unicode name when present and not empty, else the code-page one
  std::string stream_name;  // the module's stream in the VBA storage
  uint32_t text_offset = 0;  // where the compressed source starts in that stream
  bool operator==(const DirModule&) const = default;
};

struct DirStream {
  uint16_t code_page = 0;
  std::vector<std::string> references;  // in order, without ASCII-case-insensitive repeats
  std::vector<DirModule> modules;       // in the dir stream's order
  bool operator==(const DirStream&) const = default;
};

// The PROJECTCODEPAGE value: found by its header bytes anywhere in the stream.
OoxmlResult<uint16_t> find_code_page(std::string_view dir, std::string_view location);

// The code page, the module count (found by its header bytes), the reference
// names before it, then the PROJECTCOOKIE record and the module records read
// strictly one after the other. Errors are VbaProjectParse at `location`, or
// TextDecode for a module name or stream name that does not decode.
OoxmlResult<DirStream> read_dir_stream(std::string_view dir, std::string_view location);

}  // namespace slides::vba::project
