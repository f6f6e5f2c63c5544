// Like over arbitrary texts and patterns: never a crash, and on small inputs the
// same answer as the memoised recursive matcher, error 93 included.
//
// Links: slides_vba_runtime
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../tests/vba/runtime/like_reference.h"
#include "base/utf8.h"
#include "vba/runtime/collation.h"
#include "vba/runtime/like.h"

namespace {

using namespace slides::vba;

// Bytes into characters of a small alphabet, so that texts and patterns meet.
constexpr char32_t kAlphabet[] = {U'a', U'b', U'A', U'*', U'?', U'#', U'[', U']', U'!', U'-',
                                  U'1', 0xFF11,  0xDF,  U's', U'S',  0x3A3, 0x3C2, 0xE9,  U'z', 0x1F600};

std::u32string characters(const uint8_t* data, size_t size) {
  std::u32string out;
  for (size_t i = 0; i < size; ++i) out.push_back(kAlphabet[data[i] % std::size(kAlphabet)]);
  return out;
}

std::u32string folded(const std::u32string& points) {
  std::u32string out;
  for (const SearchUnit& unit : fold_for_search(points)) out.push_back(unit.folded);
  return out;
}

int outcome(const slides::Result<bool, VbaError>& result) {
  if (!result.ok()) return result.error().number == 93 ? -1 : -2;
  return *result ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool text_compare = data[0] & 1;
  const size_t split = 2 + data[1] % (size - 1);
  const size_t text_end = std::min(split, size);
  std::u32string text = characters(data + 2, text_end > 2 ? text_end - 2 : 0);
  std::u32string pattern = characters(data + text_end, size - text_end);
  if (text_compare) {
    text = folded(text);
    pattern = folded(pattern);
  }
  const int answer = outcome(match_like(text, pattern));
  if (answer == -2) std::abort();  // the work limit is far away for these sizes
  if (text.size() <= 24 && pattern.size() <= 24 && answer != ReferenceLike(text, pattern).run()) std::abort();

  // The raw bytes as a pattern against themselves, when they are UTF-8.
  std::string_view raw(reinterpret_cast<const char*>(data), size);
  if (slides::utf8::is_valid(raw)) {
    const std::u32string points = to_code_points(raw);
    (void)match_like(points, points);
  }
  return 0;
}
