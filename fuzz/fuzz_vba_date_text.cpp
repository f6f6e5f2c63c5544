// The date text reader over arbitrary texts and options: never a crash, every
// answer a finite serial; and the default text of a date in the valid range reads
// back as the same serial.
//
// Links: slides_vba_runtime
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/utf8.h"
#include "vba/runtime/date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace slides::vba;
  if (size < 3) return 0;
  DateTextOptions options;
  const char32_t separators[] = {U'/', U'.', U'-', U',', U' ', 0xB7};
  options.date_separator = separators[data[0] % std::size(separators)];
  options.free_form = data[1] & 1;
  options.date_order = data[2] % 4;
  std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  if (slides::utf8::is_valid(text)) {
    if (auto serial = parse_date_text(text, options)) {
      if (!std::isfinite(*serial)) std::abort();
    }
  }

  if (size >= 11) {
    double serial = 0;
    std::memcpy(&serial, data + 3, sizeof serial);
    if (is_valid_date_serial(serial)) {
      // The serial as the reader would give it: whole seconds, composed from the fields.
      const auto canonical = encode_date_parts(decode_date_serial(serial));
      if (!canonical) std::abort();
      const LocaleSettings settings;
      const std::string written = format_date_value(*canonical, settings);
      const auto back = parse_date_text(written, DateTextOptions{U'/', true, 1});
      if (!back || std::fabs(*back - *canonical) > 1e-9) std::abort();
    }
  }
  return 0;
}
