/*
 * Runs a decoder that turns bytes of many encodings into UTF-8 and compares its text, its
 * replacement flag and its count of bytes read with known answers. Two tables go through one
 * helper that gives the decoder a buffer of worst-case size: one holds sound input, the other
 * malformed input. Random bytes then test that worst-case size itself, and a last test gives the
 * decoder a buffer that is too small on purpose.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "vba/project/text_encoding.h"

namespace slides::vba::project {
namespace {

// Only the random-byte test walks this list, so an encoding missing here still compiles but is
// never tried with arbitrary input.
constexpr Encoding kAll[] = {
    Encoding::Utf8,        Encoding::Utf16Le,     Encoding::Utf16Be,     Encoding::Ibm866,
    Encoding::Iso8859_2,   Encoding::Iso8859_3,   Encoding::Iso8859_4,   Encoding::Iso8859_5,
    Encoding::Iso8859_6,   Encoding::Iso8859_7,   Encoding::Iso8859_8,   Encoding::Iso8859_8I,
    Encoding::Iso8859_10,  Encoding::Iso8859_13,  Encoding::Iso8859_14,  Encoding::Iso8859_15,
    Encoding::Iso8859_16,  Encoding::Koi8R,       Encoding::Koi8U,       Encoding::Macintosh,
    Encoding::Windows874,  Encoding::Windows1250, Encoding::Windows1251, Encoding::Windows1252,
    Encoding::Windows1253, Encoding::Windows1254, Encoding::Windows1255, Encoding::Windows1256,
    Encoding::Windows1257, Encoding::Windows1258, Encoding::XMacCyrillic, Encoding::Gbk,
    Encoding::Gb18030,     Encoding::Big5,        Encoding::EucJp,       Encoding::Iso2022Jp,
    Encoding::ShiftJis,    Encoding::EucKr,
};

struct Decoded {
  std::string text;
  bool replaced = false;
  bool whole = false;  // every input byte accounted for
};

// The buffer has the worst-case size from the start, so a short read points to the decoder and not
// to lack of room. The string must be filled to that size beforehand, then cut to the bytes
// written; otherwise the padding zeros would show up in the comparisons.
Decoded decode(Encoding encoding, std::string_view bytes) {
  std::string out(max_utf8_length(encoding, bytes.size()).value(), '\0');
  DecodeOutcome outcome = decode_to_utf8(encoding, bytes, out);
  out.resize(outcome.written);
  return Decoded{out, outcome.replaced, outcome.read == bytes.size()};
}

struct EncodingCase {
  Encoding encoding;
  std::string bytes;
  std::string text;  // UTF-8
};

// One or more known characters per encoding, from the Encoding Standard's indexes.
TEST(TextEncoding, KnownCharactersOfEveryEncoding) {
  // Literals are split, as in "\xBF" "A", because a hex escape takes in all hex digits that follow
  // it. Input with a zero byte gives its length, or the string would end at that byte. In the
  // UTF-16 rows D83D DE00 gives 10000 + 3D * 400 + 200 = 1F600, all in hex. The gb18030 bytes 95
  // 32 82 36 are pointer 20 * 12600 + 2 * 1260 + 10 + 6 = 254536; less 189000 that is 65536 places
  // past U+10000, so U+20000.
  const EncodingCase cases[] = {
      {Encoding::Utf8, "\xEF\xBB\xBF" "A", "\uFEFF" "A"},  // the mark is a character like any other
      {Encoding::Utf8, "\xF0\x9F\x98\x80", "\U0001F600"},
      {Encoding::Utf16Le, std::string("\x3D\xD8\x00\xDE", 4), "\U0001F600"},
      {Encoding::Utf16Le, std::string("\xFF\xFE" "A\x00", 4), "\uFEFF" "A"},
      {Encoding::Utf16Be, std::string("\xD8\x3D\xDE\x00", 4), "\U0001F600"},
      {Encoding::Ibm866, "\x80", "\u0410"},
      {Encoding::Iso8859_2, "\xA1", "\u0104"},
      {Encoding::Iso8859_3, "\xA1", "\u0126"},
      {Encoding::Iso8859_4, "\xA1", "\u0104"},
      {Encoding::Iso8859_5, "\xB0", "\u0410"},
      {Encoding::Iso8859_6, "\xC7", "\u0627"},
      {Encoding::Iso8859_7, "\xC1", "\u0391"},
      {Encoding::Iso8859_8, "\xE0", "\u05D0"},
      {Encoding::Iso8859_8I, "\xE0", "\u05D0"},
      {Encoding::Iso8859_10, "\xA1", "\u0104"},
      {Encoding::Iso8859_13, "\xA1", "\u201D"},
      {Encoding::Iso8859_14, "\xA1", "\u1E02"},
      {Encoding::Iso8859_15, "\xA4", "\u20AC"},
      {Encoding::Iso8859_16, "\xA4", "\u20AC"},
      {Encoding::Koi8R, "\xC1", "\u0430"},
      {Encoding::Koi8U, "\xA4", "\u0454"},
      {Encoding::Macintosh, "\x80", "\u00C4"},
      {Encoding::Windows874, "\xA1", "\u0E01"},
      {Encoding::Windows1250, "\x8A", "\u0160"},
      {Encoding::Windows1251, "\xC0\x80", "\u0410\u0402"},
      {Encoding::Windows1252, "\x80\x81\x9F", "\u20AC\u0081\u0178"},
      {Encoding::Windows1253, "\xC1", "\u0391"},
      {Encoding::Windows1254, "\xD0", "\u011E"},
      {Encoding::Windows1255, "\xE0", "\u05D0"},
      {Encoding::Windows1256, "\xC7", "\u0627"},
      {Encoding::Windows1257, "\xC0", "\u0104"},
      {Encoding::Windows1258, "\xC3", "\u0102"},
      {Encoding::XMacCyrillic, "\x80", "\u0410"},
      {Encoding::Gbk, "\xC4\xE3\x80", "\u4F60\u20AC"},
      {Encoding::Gbk, "\x81\x30\x81\x30", "\u0080"},  // GBK decodes like gb18030
      {Encoding::Gb18030, "\x81\x30\x81\x30", "\u0080"},
      {Encoding::Gb18030, "\x95\x32\x82\x36", "\U00020000"},
      {Encoding::Gb18030, "\x84\x31\xA4\x39", "\uFFFF"},
      {Encoding::Big5, "\xA4\x40", "\u4E00"},
      {Encoding::Big5, "\x88\x62", "\u00CA\u0304"},  // one pointer, two characters
      {Encoding::Big5, "\x87\x45", "\U00027267"},
      {Encoding::EucJp, "\xA4\xA2", "\u3042"},
      {Encoding::EucJp, "\x8E\xB1", "\uFF71"},
      {Encoding::EucJp, "\x8F\xB0\xA1", "\u4E02"},  // JIS X 0212
      {Encoding::Iso2022Jp, "\x1B$B\x24\x22\x1B(B", "\u3042"},
      {Encoding::Iso2022Jp, "\x1B(I\x5C", "\uFF9C"},
      {Encoding::Iso2022Jp, "\x1B(J\x5C\x7E", "\u00A5\u203E"},
      {Encoding::ShiftJis, "\x82\xA0", "\u3042"},
      {Encoding::ShiftJis, "\xB1\x5C\x80", "\uFF71\\\u0080"},
      {Encoding::ShiftJis, "\xF0\x40", "\uE000"},  // user-defined area
      {Encoding::EucKr, "\xB0\xA1", "\uAC00"},
  };
  for (const EncodingCase& c : cases) {
    Decoded d = decode(c.encoding, c.bytes);
    EXPECT_EQ(d.text, c.text) << encoding_name(c.encoding) << " " << ::testing::PrintToString(c.bytes);
    // A mapped control character is no replacement: byte 81 in windows-1252 gives U+0081 and must
    // leave the flag unset.
    EXPECT_FALSE(d.replaced) << encoding_name(c.encoding);
    // Text alone can't show this: the closing escape ESC ( B of the first ISO-2022-JP row writes
    // nothing, yet its three bytes must count as read.
    EXPECT_TRUE(d.whole) << encoding_name(c.encoding);
  }
}

// Where each decoder puts U+FFFD, and which bytes it reads again.
TEST(TextEncoding, MalformedSequencesFollowTheStandardsReplacementRules) {
  // The longest gb18030 row runs 81 30 81 20: the fourth byte is wrong, so one U+FFFD stands for
  // 81 and reading resumes at 30, which is "0". Then 81 20 fails again, gives a second U+FFFD, and
  // 20 is read as a space.
  const EncodingCase cases[] = {
      {Encoding::Utf8, "\xE2\x82" "A", "\uFFFD" "A"},               // one for the maximal prefix
      {Encoding::Utf8, "\xF0\x80", "\uFFFD\uFFFD"},                 // 80 is no second byte of F0
      {Encoding::Utf8, "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},       // no surrogates
      {Encoding::Utf8, "A\xE2\x82", "A\uFFFD"},                     // cut short at the end
      {Encoding::Utf16Le, std::string("A\x00\x00", 3), "A\uFFFD"},  // an odd byte
      {Encoding::Utf16Le, std::string("\x00\xD8" "A\x00", 4), "\uFFFD" "A"},
      {Encoding::Utf16Le, std::string("\x00\xDC", 2), "\uFFFD"},
      {Encoding::Utf16Be, std::string("\xD8\x00", 2), "\uFFFD"},
      {Encoding::Windows1253, "\xAA", "\uFFFD"},  // unmapped byte
      {Encoding::Iso8859_3, "\xA5", "\uFFFD"},
      {Encoding::ShiftJis, "\x82" "A", "\uFFFD" "A"},  // an ASCII byte after a lead is read again
      {Encoding::ShiftJis, "\x82\xFD", "\uFFFD"},      // any other is swallowed
      {Encoding::ShiftJis, "A\x82", "A\uFFFD"},        // a lead at the end
      {Encoding::Gb18030, "\x81\x30\x81\x20", "\uFFFD" "0\uFFFD "},
      {Encoding::Gb18030, "\x84\x31\xA9\x33", "\uFFFD"},  // well formed, no character: nothing read again
      {Encoding::Big5, "\xA1\x20", "\uFFFD "},
      {Encoding::EucKr, "\xC9" "A", "\uFFFD" "A"},
      {Encoding::EucJp, "\xFC\x80", "\uFFFD"},
      {Encoding::Iso2022Jp, "\x1B(B\x1B(B" "A", "\uFFFD" "A"},  // two escapes with nothing between
      {Encoding::Iso2022Jp, "\x1B", "\uFFFD"},
      {Encoding::Iso2022Jp, "\x1B$A", "\uFFFD$A"},
      {Encoding::Iso2022Jp, "\x1B$B\x24", "\uFFFD"},  // a lead byte at the end
  };
  for (const EncodingCase& c : cases) {
    Decoded d = decode(c.encoding, c.bytes);
    EXPECT_EQ(d.text, c.text) << encoding_name(c.encoding) << " " << ::testing::PrintToString(c.bytes);
    EXPECT_TRUE(d.replaced) << encoding_name(c.encoding) << " " << ::testing::PrintToString(c.bytes);
    EXPECT_TRUE(d.whole);
  }
}

// The worst case holds for any input, and the output is always UTF-8 text.
TEST(TextEncoding, WorstCaseLengthHoldsForArbitraryBytes) {
  // The fixed seed gives the same inputs on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // Half of the bytes come from this set of escape, lead and range-edge bytes, since evenly spread
  // bytes would seldom reach the multi-byte states.
  const std::string tricky = "\x1B$(BJI\x0E\x0F\x5C\x7E\x80\x81\x8E\x8F\xA1\xFE\xFF\x30\x39\xD8\xDC\x00";
  for (Encoding encoding : kAll) {
    for (int round = 0; round < 300; ++round) {
      std::string bytes;
      size_t length = random() % 40;
      for (size_t i = 0; i < length; ++i) {
        bytes.push_back(random() % 2 ? tricky[random() % tricky.size()] : static_cast<char>(random()));
      }
      size_t bound = max_utf8_length(encoding, bytes.size()).value();
      std::string out(bound, '\0');
      DecodeOutcome outcome = decode_to_utf8(encoding, bytes, out);
      // This is the check that proves the bound: with too small a buffer the decoder stops early,
      // and the read count falls short while the written count still looks fine.
      ASSERT_EQ(outcome.read, bytes.size()) << encoding_name(encoding) << " " << ::testing::PrintToString(bytes);
      ASSERT_LE(outcome.written, bound);
    }
  }
  // A length that can't be represented must come back as no value, because a wrapped, small number
  // would be taken for a buffer size.
  EXPECT_EQ(max_utf8_length(Encoding::Big5, SIZE_MAX / 2), std::nullopt);
}

TEST(TextEncoding, AFullBufferStopsBeforeTheCharacterThatDoesNotFit) {
  std::string out(4, '\0');
  // "a", then U+3042 (3 bytes) fits, U+3044 does not.
  DecodeOutcome outcome = decode_to_utf8(Encoding::ShiftJis, "a\x82\xA0\x82\xA2", out);
  // Three bytes read and four written: "a" takes one and gives one, 82 A0 takes two and gives
  // three. Lack of room is not a replacement, so the flag stays false, and a caller can go on from
  // byte 3.
  EXPECT_EQ(outcome, (DecodeOutcome{3, 4, false}));
  EXPECT_EQ(out, "a\u3042");
}

}  // namespace
}  // namespace slides::vba::project
