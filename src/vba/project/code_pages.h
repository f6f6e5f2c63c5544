// Windows code pages of VBA projects and the strict decoding of names and module
// sources into UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vba/project/ooxml_error.h"
#include "vba/project/text_encoding.h"

namespace slides::vba::project {

// The encoding of a Windows code-page number, or none for a code page the reader
// does not decode.
std::optional<Encoding> encoding_for_code_page(uint16_t code_page);

// Decodes the bytes under the code page, strictly: any malformed sequence fails
// the whole text. A byte-order mark is kept as U+FEFF. Failures are TextDecode
// errors at `location`.
OoxmlResult<std::string> decode_module_text(std::string_view bytes, uint16_t code_page, std::string_view location);

// Decodes UTF-16LE bytes; an odd byte count fails, a lone surrogate becomes U+FFFD.
OoxmlResult<std::string> decode_utf16le(std::string_view bytes, std::string_view location);

// Every U+FEFF of the text removed.
std::string without_byte_order_marks(std::string text);

}  // namespace slides::vba::project
