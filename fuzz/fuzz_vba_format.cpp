// Reads arbitrary bytes as a value, a picture and settings and formats the value
// with Format. Nothing may crash; the result is a valid UTF-8 String or one of
// Format's errors or faults; the room taken from the run's budget is given back
// when the result goes.
//
// Layout: a kind byte, a settings byte, eight bytes of a number, then the picture
// and the value's text separated by a 0x01 byte. Bytes that are not UTF-8 are read
// as Latin-1.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "vba/runtime/format.h"

namespace {

using namespace slides::vba;

void check(bool ok) {
  if (!ok) std::abort();
}

std::string as_text(std::string_view bytes) {
  if (slides::utf8::is_valid(bytes)) return std::string(bytes);
  std::string out;
  for (unsigned char b : bytes) slides::utf8::append(out, b);
  return out;
}

VbaValue value_of(uint8_t kind, double number, int64_t bits, const std::string& text) {
  switch (kind % 12) {
    case 0: return VbaValue();
    case 1: return VbaValue::null();
    case 2: return VbaValue::from_integer(static_cast<int16_t>(bits));
    case 3: return VbaValue::from_long(static_cast<int32_t>(bits));
    case 4: return VbaValue::from_currency(Currency{bits});
    case 5: return VbaValue::from_single(static_cast<float>(number));
    case 6: return VbaValue::from_date(number);
    case 7: return VbaValue::from_string(text);
    case 8: return VbaValue::from_boolean(number != 0);
    case 9: return VbaValue::from_error(5);
    case 10: return VbaValue::nothing();
    default: return VbaValue::from_double(number);
  }
}

LocaleSettings settings_of(uint8_t bits) {
  LocaleSettings s;
  if (bits & 1) {
    s.decimal_separator = U',';
    s.thousands_separator = U'.';
  }
  s.twenty_four_hour_clock = (bits & 2) != 0;
  s.date_order = static_cast<uint8_t>((bits >> 2) & 3);
  s.pad_day = s.pad_month = (bits & 16) != 0;
  s.currency_positive_pattern = static_cast<uint8_t>(bits & 7);
  s.currency_negative_pattern = static_cast<uint8_t>(bits >> 3);
  s.size_budget = SizeBudget(uint64_t{64} << 20);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  double number = 0;
  std::memcpy(&number, data + 2, sizeof number);
  int64_t bits = 0;
  std::memcpy(&bits, data + 2, sizeof bits);
  std::string_view rest(reinterpret_cast<const char*>(data + 10), size - 10);
  const size_t split = rest.find('\x01');
  const std::string picture = as_text(rest.substr(0, split));
  const std::string text = split == std::string_view::npos ? std::string() : as_text(rest.substr(split + 1));
  const LocaleSettings locale = settings_of(data[1]);
  const VbaValue value = value_of(data[0], number, bits, text);
  const VbaValue day = VbaValue::from_integer(static_cast<int16_t>(data[0] >> 4));
  const VbaValue week = VbaValue::from_integer(static_cast<int16_t>(data[1] >> 6));
  const VbaValue all[] = {value, VbaValue::from_string(picture), day, week};
  for (size_t count = 1; count <= 4; ++count) {
    {
      auto r = eval_format_builtin("format", std::span<const VbaValue>(all, count), locale);
      if (r.ok()) {
        check(r->is(ValueKind::String));
        check(slides::utf8::is_valid(r->text()));
      } else if (r.error().is_error()) {
        const int32_t n = r.error().error().number;
        check(n == 5 || n == 6 || n == 7 || n == 13 || n == 91 || n == 94);
      } else {
        check(r.error().fault().kind == FaultKind::LanguageFeaturePending);
      }
    }
    check(locale.size_budget.used() == 0);
  }
  return 0;
}
