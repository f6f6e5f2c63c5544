/*
 * Decodes text in a given encoding to UTF-8 in a buffer the caller supplies. Each decoder is a
 * small state machine that takes one byte, or the end mark, and returns a Step; run() feeds it,
 * puts restored bytes back and writes code points through Utf8Writer. Malformed input becomes
 * U+FFFD and decoding goes on, so a call stops early only when the buffer is full. decode_to_utf8
 * picks the decoder and starts it afresh, so no state lives on between calls. max_utf8_length
 * gives a buffer size that is enough for the whole input.
 */
#include "vba/project/text_encoding.h"

#include <algorithm>
#include <array>
#include <limits>

#include "vba/project/code_page_data.h"

namespace slides::vba::project {
namespace {

namespace data = code_page_data;

// The end of the input, handed to a decoder after the last byte.
constexpr int kEnd = -1;

// What one step of a decoder gives: nothing yet, one or two code points, a
// malformed sequence, or the end of the decoding. `restore` bytes (the most
// recently read ones) go back to the input and are read again.
struct Step {
  enum class Kind : uint8_t { Continue, Emit, Error, Finished };
  Kind kind = Kind::Continue;
  char32_t first = 0;
  char32_t second = 0;  // 0: one code point
  uint8_t restore = 0;
};

constexpr Step next() { return Step{}; }
constexpr Step emit(char32_t c) { return Step{Step::Kind::Emit, c, 0, 0}; }
constexpr Step emit_pair(char32_t a, char32_t b) { return Step{Step::Kind::Emit, a, b, 0}; }
// `restore` counts back from the byte just handed in, so error(1) reads that byte again. A decoder
// leaves its open sequence before restoring, so the second reading starts from another state and
// the loop moves on.
constexpr Step error(uint8_t restore = 0) { return Step{Step::Kind::Error, 0, 0, restore}; }
constexpr Step finished() { return Step{Step::Kind::Finished, 0, 0, 0}; }

constexpr bool is_ascii(int b) { return b >= 0 && b <= 0x7F; }
constexpr bool in_range(int b, int low, int high) { return b >= low && b <= high; }
// Restores the byte when it is ASCII: a malformed pair never swallows an ASCII byte.
constexpr Step error_keeping_ascii(int b) { return error(is_ascii(b) ? 1 : 0); }

// The step at the end of the input: finished, unless a sequence is left open,
// which is malformed.
Step at_end(int& pending) {
  // run() hands in the end again after an error, and only the cleared state lets the decoder
  // finish then; left set, the loop would not stop.
  if (pending == 0) return finished();
  pending = 0;
  return error();
}

template <class T>
char32_t index_code_point(std::span<const T> index, size_t pointer) {
  // Callers take 0 as "no mapping", for a pointer past the table as for an empty slot. U+0000
  // itself is emitted by the ASCII branches and does not come through here.
  return pointer < index.size() ? static_cast<char32_t>(index[pointer]) : 0;
}

struct SingleByteDecoder {
  const char16_t* row;
  Step step(int b) {
    if (b == kEnd) return finished();
    if (is_ascii(b)) return emit(static_cast<char32_t>(b));
    // The row starts at byte 0x80, so ASCII and the end mark have to be handled before this
    // lookup.
    char32_t c = row[b - 0x80];
    return c ? emit(c) : error();
  }
};

struct Utf8Decoder {
  char32_t code_point = 0;
  int seen = 0;
  int needed = 0;
  // The range allowed for the next continuation byte. Only the first one after certain leads is
  // narrower than 0x80 to 0xBF.
  int lower = 0x80;
  int upper = 0xBF;

  Step step(int b) {
    if (b == kEnd) return at_end(needed);
    if (needed == 0) {
      if (is_ascii(b)) return emit(static_cast<char32_t>(b));
      // 0xC0 and 0xC1 are left out, as they could only start overlong forms of ASCII.
      if (in_range(b, 0xC2, 0xDF)) {
        needed = 1;
        code_point = static_cast<char32_t>(b & 0x1F);
      } else if (in_range(b, 0xE0, 0xEF)) {
        // After 0xE0 a byte below 0xA0 would make an overlong form, and after 0xED one above 0x9F
        // would make a surrogate.
        if (b == 0xE0) lower = 0xA0;
        if (b == 0xED) upper = 0x9F;
        needed = 2;
        code_point = static_cast<char32_t>(b & 0xF);
      } else if (in_range(b, 0xF0, 0xF4)) {
        // Likewise 0xF0 needs 0x90 or more to avoid overlong forms, and 0xF4 at most 0x8F to stay
        // within U+10FFFF.
        if (b == 0xF0) lower = 0x90;
        if (b == 0xF4) upper = 0x8F;
        needed = 3;
        code_point = static_cast<char32_t>(b & 0x7);
      } else {
        return error();
      }
      return next();
    }
    if (!in_range(b, lower, upper)) {
      code_point = 0;
      needed = seen = 0;
      lower = 0x80;
      upper = 0xBF;
      // The offending byte may start a character of its own: E2 41 gives U+FFFD and then "A".
      return error(1);
    }
    lower = 0x80;
    upper = 0xBF;
    // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro sign.
    code_point = (code_point << 6) | static_cast<char32_t>(b & 0x3F);
    if (++seen != needed) return next();
    char32_t c = code_point;
    code_point = 0;
    needed = seen = 0;
    return emit(c);
  }
};

struct Utf16Decoder {
  bool little_endian;
  int lead_byte = -1;
  int lead_surrogate = -1;

  Step step(int b) {
    if (b == kEnd) {
      if (lead_byte < 0 && lead_surrogate < 0) return finished();
      // An odd byte and an open surrogate together give one U+FFFD; the next end mark finds both
      // cleared.
      lead_byte = lead_surrogate = -1;
      return error();
    }
    if (lead_byte < 0) {
      lead_byte = b;
      return next();
    }
    int unit = little_endian ? (b << 8) + lead_byte : (lead_byte << 8) + b;
    lead_byte = -1;
    if (lead_surrogate >= 0) {
      int lead = lead_surrogate;
      lead_surrogate = -1;
      if (in_range(unit, 0xDC00, 0xDFFF)) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        return emit(static_cast<char32_t>(0x10000 + ((lead - 0xD800) << 10) + (unit - 0xDC00)));
      }
      return error(2);  // the unit is read again on its own
    }
    if (in_range(unit, 0xD800, 0xDBFF)) {
      lead_surrogate = unit;
      return next();
    }
    // A trail surrogate with no lead before it; both its bytes are used up.
    if (in_range(unit, 0xDC00, 0xDFFF)) return error();
    return emit(static_cast<char32_t>(unit));
  }
};

// The code point of a four-byte gb18030 sequence's pointer, or 0.
char32_t gb18030_ranges_code_point(uint32_t pointer) {
  // Pointers between the two blocks, and those beyond the one for U+10FFFF, have no character.
  if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) return 0;
  // Mapped on its own, before the range search could give it another value.
  if (pointer == 7457) return 0xE7C7;
  auto ranges = data::kGb18030Ranges;
  auto after = std::upper_bound(ranges.begin(), ranges.end(), pointer,
                                [](uint32_t p, const data::RangeStart& r) { return p < r.pointer; });
  const data::RangeStart& range = *(after - 1);  // the first range starts at pointer 0
  // Within a range, pointers and code points rise together, so the distance from the range's start
  // is added to its first code point.
  return static_cast<char32_t>(range.code_point + pointer - range.pointer);
}

// The decoder of gb18030, and of GBK.
struct Gb18030Decoder {
  int first = 0;
  int second = 0;
  int third = 0;

  Step step(int b) {
    if (b == kEnd) {
      if (first == 0 && second == 0 && third == 0) return finished();
      // At the end an unfinished sequence gives a single U+FFFD and its bytes are not read again,
      // unlike a sequence broken in mid-input.
      first = second = third = 0;
      return error();
    }
    if (third != 0) {
      if (!in_range(b, 0x30, 0x39)) {
        // Only the first byte is given up: 81 30 81 41 gives U+FFFD, then "0", then 81 41 read as
        // a pair.
        first = second = third = 0;
        return error(3);  // second, third and this byte are read again
      }
      // The bytes are digits of mixed size: 10 values for the second and fourth, 126 for the
      // third. 90 30 81 30 gives 15 * 12600 = 189000, the first pointer past the gap.
      uint32_t pointer = static_cast<uint32_t>(((first - 0x81) * (10 * 126 * 10)) +
                                               ((second - 0x30) * (10 * 126)) +
                                               ((third - 0x81) * 10) + b - 0x30);
      first = second = third = 0;
      char32_t c = gb18030_ranges_code_point(pointer);
      return c ? emit(c) : error();
    }
    if (second != 0) {
      if (in_range(b, 0x81, 0xFE)) {
        third = b;
        return next();
      }
      first = second = 0;
      return error(2);  // second and this byte are read again
    }
    if (first != 0) {
      if (in_range(b, 0x30, 0x39)) {
        second = b;
        return next();
      }
      int lead = first;
      first = 0;
      // 0x7F is no trail byte. The larger offset closes that gap, so 0x7E gives 62 and 0x80 gives
      // 63, out of 190 values per lead.
      int offset = b < 0x7F ? 0x40 : 0x41;
      char32_t c = 0;
      if (in_range(b, 0x40, 0x7E) || in_range(b, 0x80, 0xFE)) {
        c = index_code_point(data::kGb18030, static_cast<size_t>((lead - 0x81) * 190 + (b - offset)));
      }
      return c ? emit(c) : error_keeping_ascii(b);
    }
    if (is_ascii(b)) return emit(static_cast<char32_t>(b));
    if (b == 0x80) return emit(0x20AC);
    if (in_range(b, 0x81, 0xFE)) {
      first = b;
      return next();
    }
    return error();
  }
};

// The decoders whose characters are one byte, or a lead byte and one more:
// Big5, EUC-KR and Shift_JIS. `Rules` says which bytes lead, what a lone byte
// is and what a pair is.
template <class Rules>
struct LeadByteDecoder {
  int lead = 0;

  Step step(int b) {
    if (b == kEnd) return at_end(lead);
    if (lead != 0) {
      // Cleared before the pair is judged, so a restored ASCII byte is read as a character of its
      // own.
      int l = lead;
      lead = 0;
      return Rules::pair(l, b);
    }
    if (Rules::is_lead(b)) {
      lead = b;
      return next();
    }
    return Rules::single(b);
  }
};

struct Big5Rules {
  static bool is_lead(int b) { return in_range(b, 0x81, 0xFE); }
  static Step single(int b) { return is_ascii(b) ? emit(static_cast<char32_t>(b)) : error(); }
  static Step pair(int lead, int b) {
    // Trail bytes come in two runs, 63 from 0x40 and 94 from 0xA1, 157 per lead. The offset 0x62
    // lets 0xA1 follow 0x7E: 0xA1 - 0x62 = 63.
    int offset = b < 0x7F ? 0x40 : 0x62;
    if (!in_range(b, 0x40, 0x7E) && !in_range(b, 0xA1, 0xFE)) return error_keeping_ascii(b);
    size_t pointer = static_cast<size_t>((lead - 0x81) * 157 + (b - offset));
    // These pairs stand for a letter with a combining mark that has no single code point, so they
    // give two: 88 62 is 7 * 157 + 34 = 1133, U+00CA and U+0304.
    switch (pointer) {
      case 1133: return emit_pair(0x00CA, 0x0304);
      case 1135: return emit_pair(0x00CA, 0x030C);
      case 1164: return emit_pair(0x00EA, 0x0304);
      case 1166: return emit_pair(0x00EA, 0x030C);
      default: break;
    }
    char32_t c = index_code_point(data::kBig5, pointer);
    return c ? emit(c) : error_keeping_ascii(b);
  }
};

struct EucKrRules {
  static bool is_lead(int b) { return in_range(b, 0x81, 0xFE); }
  static Step single(int b) { return is_ascii(b) ? emit(static_cast<char32_t>(b)) : error(); }
  static Step pair(int lead, int b) {
    char32_t c = 0;
    if (in_range(b, 0x41, 0xFE)) {
      // A lead covers 190 trail values, 0x41 to 0xFE: B0 A1 gives 47 * 190 + 96 = 9026.
      c = index_code_point(data::kEucKr, static_cast<size_t>((lead - 0x81) * 190 + (b - 0x41)));
    }
    return c ? emit(c) : error_keeping_ascii(b);
  }
};

struct ShiftJisRules {
  static bool is_lead(int b) { return in_range(b, 0x81, 0x9F) || in_range(b, 0xE0, 0xFC); }
  static Step single(int b) {
    if (is_ascii(b) || b == 0x80) return emit(static_cast<char32_t>(b));
    // Half-width katakana take one byte: 0xA1 gives U+FF61, three UTF-8 bytes for one of input,
    // the highest ratio max_utf8_length allows for.
    if (in_range(b, 0xA1, 0xDF)) return emit(static_cast<char32_t>(0xFF61 - 0xA1 + b));
    return error();
  }
  static Step pair(int lead, int b) {
    int offset = b < 0x7F ? 0x40 : 0x41;
    // Lead bytes skip 0xA0 to 0xDF. With 0xC1 the lead 0xE0 gets row 31, right after 0x9F with row
    // 30.
    int lead_offset = lead < 0xA0 ? 0x81 : 0xC1;
    if (!in_range(b, 0x40, 0x7E) && !in_range(b, 0x80, 0xFC)) return error_keeping_ascii(b);
    // Rows hold 188 cells: 82 A0 gives 1 * 188 + 95 = 283.
    int pointer = (lead - lead_offset) * 188 + b - offset;
    // Leads 0xF0 to 0xF9 hold user-defined characters, mapped to the private use area by
    // arithmetic: F0 40 is 47 * 188 = 8836, U+E000.
    if (in_range(pointer, 8836, 10715)) return emit(static_cast<char32_t>(0xE000 - 8836 + pointer));
    char32_t c = index_code_point(data::kJis0208, static_cast<size_t>(pointer));
    return c ? emit(c) : error_keeping_ascii(b);
  }
};

struct EucJpDecoder {
  // Set while the open pair follows 0x8F and so belongs to kJis0212 rather than kJis0208.
  bool jis0212 = false;
  int lead = 0;

  Step step(int b) {
    if (b == kEnd) return at_end(lead);
    // 0x8E and 0x8F are prefixes, not rows, so they are tested before the general pair below,
    // which would reject them.
    if (lead == 0x8E && in_range(b, 0xA1, 0xDF)) {
      lead = 0;
      return emit(static_cast<char32_t>(0xFF61 - 0xA1 + b));
    }
    if (lead == 0x8F && in_range(b, 0xA1, 0xFE)) {
      jis0212 = true;
      // The second byte becomes the lead, so the third completes a pair in the usual way.
      lead = b;
      return next();
    }
    if (lead != 0) {
      int l = lead;
      lead = 0;
      char32_t c = 0;
      if (in_range(l, 0xA1, 0xFE) && in_range(b, 0xA1, 0xFE)) {
        // The table is 94 by 94 cells: A4 A2 gives 3 * 94 + 1 = 283, the same cell as 82 A0 in
        // Shift_JIS.
        size_t pointer = static_cast<size_t>((l - 0xA1) * 94 + b - 0xA1);
        c = jis0212 ? index_code_point(data::kJis0212, pointer) : index_code_point(data::kJis0208, pointer);
      }
      jis0212 = false;
      return c ? emit(c) : error_keeping_ascii(b);
    }
    if (is_ascii(b)) return emit(static_cast<char32_t>(b));
    if (b == 0x8E || b == 0x8F || in_range(b, 0xA1, 0xFE)) {
      lead = b;
      return next();
    }
    return error();
  }
};

// Escape sequences choose a character set, and the bytes after them are read in it until the next
// escape. `output_state` remembers that set, to return to when an escape turns out to be
// malformed, and `output` is true just after a complete escape.
struct Iso2022JpDecoder {
  enum class State : uint8_t { Ascii, Roman, Katakana, LeadByte, TrailByte, EscapeStart, Escape };
  State state = State::Ascii;
  State output_state = State::Ascii;
  int lead = 0;
  bool output = false;

  // Any byte but one that starts or completes an escape sequence clears the flag
  // that tells two escape sequences in a row apart.
  Step unset_output(Step s) {
    output = false;
    return s;
  }

  Step step(int b) {
    switch (state) {
      case State::Ascii:
        // The escape byte is itself ASCII, so it is tested before the branch that would emit it.
        if (b == 0x1B) return escape_start();
        if (b == kEnd) return finished();
        if (is_ascii(b) && b != 0x0E && b != 0x0F) return unset_output(emit(static_cast<char32_t>(b)));
        return unset_output(error());
      case State::Roman:
        if (b == 0x1B) return escape_start();
        if (b == kEnd) return finished();
        // Roman differs from ASCII in two places: the backslash is a yen sign and the tilde an
        // overline.
        if (b == 0x5C) return unset_output(emit(0x00A5));
        if (b == 0x7E) return unset_output(emit(0x203E));
        if (is_ascii(b) && b != 0x0E && b != 0x0F) return unset_output(emit(static_cast<char32_t>(b)));
        return unset_output(error());
      case State::Katakana:
        if (b == 0x1B) return escape_start();
        if (b == kEnd) return finished();
        if (in_range(b, 0x21, 0x5F)) return unset_output(emit(static_cast<char32_t>(0xFF61 - 0x21 + b)));
        return unset_output(error());
      case State::LeadByte:
        if (b == 0x1B) return escape_start();
        if (b == kEnd) return finished();
        if (in_range(b, 0x21, 0x7E)) {
          output = false;
          lead = b;
          state = State::TrailByte;
          return next();
        }
        return unset_output(error());
      case State::TrailByte: {
        if (b == 0x1B) {
          // The character was cut in half. The escape byte is already used up here, so the
          // sequence goes on with the next byte.
          state = State::EscapeStart;
          return error();
        }
        // Set first, so that a good pair and a bad one alike go back to waiting for a lead byte.
        state = State::LeadByte;
        if (b == kEnd) return error();  // the end is read again in the lead state
        if (!in_range(b, 0x21, 0x7E)) return error();
        // The cells of EUC-JP without the high bits: 24 22 is again 283.
        char32_t c = index_code_point(data::kJis0208, static_cast<size_t>((lead - 0x21) * 94 + b - 0x21));
        return c ? emit(c) : error();
      }
      case State::EscapeStart:
        if (b == 0x24 || b == 0x28) {
          lead = b;
          state = State::Escape;
          return next();
        }
        output = false;
        state = output_state;
        // The end mark is no byte of the input, so there is nothing to put back for it.
        return error(b == kEnd ? 0 : 1);
      case State::Escape: {
        int l = lead;
        lead = 0;
        bool known = true;
        State chosen = State::Ascii;
        if (l == 0x28 && b == 0x42) {
          chosen = State::Ascii;
        } else if (l == 0x28 && b == 0x4A) {
          chosen = State::Roman;
        } else if (l == 0x28 && b == 0x49) {
          chosen = State::Katakana;
        } else if (l == 0x24 && (b == 0x40 || b == 0x42)) {
          chosen = State::LeadByte;
        } else {
          known = false;
        }
        if (known) {
          state = output_state = chosen;
          bool had_output = output;
          output = true;
          // Two escapes with no character between them give a U+FFFD for the second, as in 1B 28
          // 42 1B 28 4A; the new set is chosen all the same.
          return had_output ? error() : next();
        }
        output = false;
        // An unknown sequence costs only its escape byte: 1B 28 58 in the ASCII state gives U+FFFD
        // and then "(X".
        state = output_state;
        return error(b == kEnd ? 1 : 2);  // the lead (and the byte) are read again
      }
    }
    return error();
  }

  Step escape_start() {
    state = State::EscapeStart;
    return next();
  }
};

// The UTF-8 form of each code point goes into a fixed buffer.
class Utf8Writer {
 public:
  explicit Utf8Writer(std::span<char> out) : out_(out) {}

  bool put(char32_t c) {
    char bytes[4];
    size_t n = encode(c, bytes);
    // A code point is written whole or not at all, so the output does not end inside a UTF-8
    // sequence. `written_` stays within the buffer size, so the subtraction cannot wrap.
    if (out_.size() - written_ < n) return false;
    std::copy(bytes, bytes + n, out_.begin() + static_cast<std::ptrdiff_t>(written_));
    written_ += n;
    return true;
  }
  size_t written() const { return written_; }

 private:
  // Takes code points up to U+10FFFF and returns the bytes used. U+00CA gives 0xC0 | 3 and 0x80 |
  // 0x0A, the bytes C3 8A.
  static size_t encode(char32_t c, char* b) {
    if (c < 0x80) {
      b[0] = static_cast<char>(c);
      return 1;
    }
    if (c < 0x800) {
      b[0] = static_cast<char>(0xC0 | (c >> 6));
      b[1] = static_cast<char>(0x80 | (c & 0x3F));
      return 2;
    }
    if (c < 0x10000) {
      b[0] = static_cast<char>(0xE0 | (c >> 12));
      b[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      b[2] = static_cast<char>(0x80 | (c & 0x3F));
      return 3;
    }
    b[0] = static_cast<char>(0xF0 | (c >> 18));
    b[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    b[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    b[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
  }

  std::span<char> out_;
  size_t written_ = 0;
};

// Feeds the decoder until it finishes or the buffer is full. Empty input meets the end mark at
// once and gives 0 bytes read and written.
template <class Decoder>
DecodeOutcome run(Decoder decoder, std::string_view input, std::span<char> out) {
  DecodeOutcome outcome;
  Utf8Writer writer(out);
  size_t at = 0;
  size_t settled = 0;  // the input up to here is accounted for in the output
  for (;;) {
    bool ended = at >= input.size();
    int b = ended ? kEnd : static_cast<uint8_t>(input[at]);
    // The end mark does not move the position, so bytes restored at the end are counted back
    // correctly and the end can be handed in again.
    if (!ended) ++at;
    Step s = decoder.step(b);
    at -= s.restore;
    bool fits = true;
    switch (s.kind) {
      case Step::Kind::Continue:
        // `settled` stays where it is: should the buffer fill up, the bytes of an unfinished
        // sequence do not count as read.
        continue;
      case Step::Kind::Finished:
        // This also counts trailing bytes that gave no output, such as a last escape sequence.
        outcome.read = input.size();
        outcome.written = writer.written();
        return outcome;
      case Step::Kind::Error:
        fits = writer.put(0xFFFD);
        if (fits) outcome.replaced = true;
        break;
      case Step::Kind::Emit:
        fits = writer.put(s.first) && (s.second == 0 || writer.put(s.second));
        break;
    }
    if (!fits) break;
    // After a restore this lies before the restored bytes, which have still to give their own
    // output.
    settled = at;
  }
  outcome.read = settled;
  outcome.written = writer.written();
  return outcome;
}

const char16_t* single_byte_row(code_page_data::SingleByteTable table) {
  return code_page_data::kSingleByte[static_cast<size_t>(table)];
}

struct EncodingInfo {
  Encoding encoding;
  std::string_view name;
  code_page_data::SingleByteTable table;  // single-byte encodings only
};

using Table = code_page_data::SingleByteTable;
// Indexed by Encoding. The UTF and multi-byte rows name Ibm866 only to fill the field, since
// decode_to_utf8 consults the table in its default case alone. ISO-8859-8-I shares the table of
// ISO-8859-8.
constexpr std::array kEncodings = {
    EncodingInfo{Encoding::Utf8, "UTF-8", Table::Ibm866},
    EncodingInfo{Encoding::Utf16Le, "UTF-16LE", Table::Ibm866},
    EncodingInfo{Encoding::Utf16Be, "UTF-16BE", Table::Ibm866},
    EncodingInfo{Encoding::Ibm866, "IBM866", Table::Ibm866},
    EncodingInfo{Encoding::Iso8859_2, "ISO-8859-2", Table::Iso8859_2},
    EncodingInfo{Encoding::Iso8859_3, "ISO-8859-3", Table::Iso8859_3},
    EncodingInfo{Encoding::Iso8859_4, "ISO-8859-4", Table::Iso8859_4},
    EncodingInfo{Encoding::Iso8859_5, "ISO-8859-5", Table::Iso8859_5},
    EncodingInfo{Encoding::Iso8859_6, "ISO-8859-6", Table::Iso8859_6},
    EncodingInfo{Encoding::Iso8859_7, "ISO-8859-7", Table::Iso8859_7},
    EncodingInfo{Encoding::Iso8859_8, "ISO-8859-8", Table::Iso8859_8},
    EncodingInfo{Encoding::Iso8859_8I, "ISO-8859-8-I", Table::Iso8859_8},
    EncodingInfo{Encoding::Iso8859_10, "ISO-8859-10", Table::Iso8859_10},
    EncodingInfo{Encoding::Iso8859_13, "ISO-8859-13", Table::Iso8859_13},
    EncodingInfo{Encoding::Iso8859_14, "ISO-8859-14", Table::Iso8859_14},
    EncodingInfo{Encoding::Iso8859_15, "ISO-8859-15", Table::Iso8859_15},
    EncodingInfo{Encoding::Iso8859_16, "ISO-8859-16", Table::Iso8859_16},
    EncodingInfo{Encoding::Koi8R, "KOI8-R", Table::Koi8R},
    EncodingInfo{Encoding::Koi8U, "KOI8-U", Table::Koi8U},
    EncodingInfo{Encoding::Macintosh, "macintosh", Table::Macintosh},
    EncodingInfo{Encoding::Windows874, "windows-874", Table::Windows874},
    EncodingInfo{Encoding::Windows1250, "windows-1250", Table::Windows1250},
    EncodingInfo{Encoding::Windows1251, "windows-1251", Table::Windows1251},
    EncodingInfo{Encoding::Windows1252, "windows-1252", Table::Windows1252},
    EncodingInfo{Encoding::Windows1253, "windows-1253", Table::Windows1253},
    EncodingInfo{Encoding::Windows1254, "windows-1254", Table::Windows1254},
    EncodingInfo{Encoding::Windows1255, "windows-1255", Table::Windows1255},
    EncodingInfo{Encoding::Windows1256, "windows-1256", Table::Windows1256},
    EncodingInfo{Encoding::Windows1257, "windows-1257", Table::Windows1257},
    EncodingInfo{Encoding::Windows1258, "windows-1258", Table::Windows1258},
    EncodingInfo{Encoding::XMacCyrillic, "x-mac-cyrillic", Table::XMacCyrillic},
    EncodingInfo{Encoding::Gbk, "GBK", Table::Ibm866},
    EncodingInfo{Encoding::Gb18030, "gb18030", Table::Ibm866},
    EncodingInfo{Encoding::Big5, "Big5", Table::Ibm866},
    EncodingInfo{Encoding::EucJp, "EUC-JP", Table::Ibm866},
    EncodingInfo{Encoding::Iso2022Jp, "ISO-2022-JP", Table::Ibm866},
    EncodingInfo{Encoding::ShiftJis, "Shift_JIS", Table::Ibm866},
    EncodingInfo{Encoding::EucKr, "EUC-KR", Table::Ibm866},
};

// info() indexes by the enum's value without a search, so a row out of place would silently give
// another encoding's name and table.
constexpr bool listed_in_order() {
  for (size_t i = 0; i < kEncodings.size(); ++i) {
    if (static_cast<size_t>(kEncodings[i].encoding) != i) return false;
  }
  return true;
}
// The size test catches rows missing at the end, which the order test cannot see. It takes EucKr
// as the last enumerator.
static_assert(listed_in_order() && kEncodings.size() == static_cast<size_t>(Encoding::EucKr) + 1);

const EncodingInfo& info(Encoding encoding) { return kEncodings[static_cast<size_t>(encoding)]; }

}  // namespace

std::string_view encoding_name(Encoding encoding) { return info(encoding).name; }

std::optional<size_t> max_utf8_length(Encoding, size_t input_length) {
  // Every decoder writes at most three UTF-8 bytes per input byte: a character of
  // four UTF-8 bytes takes four input bytes (two of UTF-16 or Big5 at most two
  // bytes each), and each U+FFFD is charged to a byte that no other output claims.
  if (input_length > std::numeric_limits<size_t>::max() / 3) return std::nullopt;
  return input_length * 3;
}

DecodeOutcome decode_to_utf8(Encoding encoding, std::string_view input, std::span<char> out) {
  switch (encoding) {
    case Encoding::Utf8: return run(Utf8Decoder{}, input, out);
    case Encoding::Utf16Le: return run(Utf16Decoder{true}, input, out);
    case Encoding::Utf16Be: return run(Utf16Decoder{false}, input, out);
    case Encoding::Gbk:
    case Encoding::Gb18030: return run(Gb18030Decoder{}, input, out);
    case Encoding::Big5: return run(LeadByteDecoder<Big5Rules>{}, input, out);
    case Encoding::EucJp: return run(EucJpDecoder{}, input, out);
    case Encoding::Iso2022Jp: return run(Iso2022JpDecoder{}, input, out);
    case Encoding::ShiftJis: return run(LeadByteDecoder<ShiftJisRules>{}, input, out);
    case Encoding::EucKr: return run(LeadByteDecoder<EucKrRules>{}, input, out);
    // An encoding without a case of its own lands here, so a new multi-byte one needs a case or it
    // would be read through the table its row names.
    default: return run(SingleByteDecoder{single_byte_row(info(encoding).table)}, input, out);
  }
}

}  // namespace slides::vba::project
