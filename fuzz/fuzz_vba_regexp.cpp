// Reads arbitrary bytes as the settings, pattern, subject and replacement of a
// VBScript RegExp and runs its translation, Execute, Test and Replace. Nothing may
// crash; a refusal is a named fault or error 5020 or 5018; matches lie inside the
// subject in order; a replacement is valid UTF-8.
//
// Layout: one byte of flags (bit 0 Global, 1 IgnoreCase, 2 MultiLine), then the
// pattern, the subject and the replacement separated by 0x01 bytes. Bytes that are
// not UTF-8 are read as Latin-1.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf16.h"
#include "base/utf8.h"
#include "vba/runtime/regexp.h"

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

void check_refusal(const RunError& e) {
  if (e.is_error()) {
    check(e.error().number == 5020 || e.error().number == 5018 || e.error().number == 7);
  } else {
    check(e.fault().kind == FaultKind::LanguageFeaturePending);
    check(e.fault().details.size() == 1 && e.fault().details[0].starts_with("regexp-"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> parts;
  while (parts.size() < 2) {
    const size_t at = rest.find('\x01');
    parts.push_back(as_text(rest.substr(0, at)));
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
  }
  parts.push_back(as_text(rest));
  const RegExpSnapshot snapshot{parts[0], (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
  const std::string& subject = parts[1];

  auto compiled = translate_regexp_pattern(snapshot, subject);
  if (!compiled.ok()) {
    check_refusal(compiled.error());
    return 0;
  }
  const SizeBudget budget(uint64_t{64} << 20);
  auto found = regexp_execute(*compiled, subject, snapshot.global, budget);
  if (found.ok()) {
    const size_t units = slides::utf16::length(subject);
    int64_t previous_end = -1;
    for (const RegExpMatch& m : found->matches) {
      check(m.first_index >= 0 && m.length >= 0);
      check(static_cast<size_t>(m.first_index) + static_cast<size_t>(m.length) <= units);
      check(m.first_index >= previous_end);
      previous_end = m.first_index + m.length;
      check(static_cast<int>(m.submatches.size()) == compiled->group_count());
    }
    check(snapshot.global || found->matches.size() <= 1);
    check(found->matches.empty() || regexp_test(*compiled, subject));
  } else {
    check(found.error().number == 7);
  }
  auto replaced = regexp_replace(*compiled, subject, parts[2], snapshot.global, budget);
  if (replaced.ok()) {
    check(slides::utf8::is_valid(replaced->text()));
  } else {
    check_refusal(replaced.error());
  }
  return 0;
}
