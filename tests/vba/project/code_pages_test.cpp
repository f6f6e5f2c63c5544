/*
 * Tests how bytes of a VBA project become UTF-8 text, in four independent steps: choosing an
 * encoding from a code page number, decoding module text with it, decoding UTF-16LE names, and
 * removing byte order marks. The first two belong together, since module text on a code page
 * without an encoding must fail. Module text is decoded strictly and any bad byte is an error,
 * whereas names replace bad units and fail only on an odd length. Errors name the location handed
 * in by the caller.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "vba/project/code_pages.h"

namespace slides::vba::project {
namespace {

// The location is only repeated in error messages; nothing is opened under this path.
constexpr std::string_view kLocation = "ppt/vbaProject.bin#/VBA/dir";

// The table is the complete list and not a sample: the loop below also demands that every other
// number has no encoding, so a newly supported code page must be added here too.
TEST(CodePages, EveryListedCodePageMapsToItsEncoding) {
  const std::map<uint16_t, Encoding> expected = {
      {65001, Encoding::Utf8},         {1200, Encoding::Utf16Le},       {21010, Encoding::Utf16Le},
      {1201, Encoding::Utf16Be},       {866, Encoding::Ibm866},         {874, Encoding::Windows874},
      {28601, Encoding::Windows874},   {1250, Encoding::Windows1250},   {1251, Encoding::Windows1251},
      {1252, Encoding::Windows1252},   {1253, Encoding::Windows1253},   {1254, Encoding::Windows1254},
      {1255, Encoding::Windows1255},   {1256, Encoding::Windows1256},   {1257, Encoding::Windows1257},
      {1258, Encoding::Windows1258},   {28591, Encoding::Windows1252},  {28599, Encoding::Windows1254},
      {932, Encoding::ShiftJis},       {20932, Encoding::EucJp},        {50220, Encoding::Iso2022Jp},
      {50221, Encoding::Iso2022Jp},    {50222, Encoding::Iso2022Jp},    {936, Encoding::Gbk},
      {20936, Encoding::Gbk},          {51936, Encoding::Gbk},          {54936, Encoding::Gb18030},
      {949, Encoding::EucKr},          {20949, Encoding::EucKr},        {51949, Encoding::EucKr},
      {950, Encoding::Big5},           {951, Encoding::Big5},           {10000, Encoding::Macintosh},
      {10007, Encoding::XMacCyrillic}, {10017, Encoding::XMacCyrillic}, {20866, Encoding::Koi8R},
      {21866, Encoding::Koi8U},        {28592, Encoding::Iso8859_2},    {28593, Encoding::Iso8859_3},
      {28594, Encoding::Iso8859_4},    {28595, Encoding::Iso8859_5},    {28596, Encoding::Iso8859_6},
      {28597, Encoding::Iso8859_7},    {28598, Encoding::Iso8859_8},    {28600, Encoding::Iso8859_10},
      {28603, Encoding::Iso8859_13},   {28604, Encoding::Iso8859_14},   {28605, Encoding::Iso8859_15},
      {28606, Encoding::Iso8859_16},   {38598, Encoding::Iso8859_8I},
  };
  // The counter is wider than a code page on purpose. A 16-bit one would wrap from 65535 to 0 and
  // the loop would not end.
  for (uint32_t code_page = 0; code_page <= 0xFFFF; ++code_page) {
    auto found = encoding_for_code_page(static_cast<uint16_t>(code_page));
    auto it = expected.find(static_cast<uint16_t>(code_page));
    if (it == expected.end()) {
      EXPECT_EQ(found, std::nullopt) << code_page;
    } else {
      EXPECT_EQ(found, it->second) << code_page;
    }
  }
}

// The bytes are a std::string so that a case can hold zero bytes, which needs the constructor with
// an explicit length.
struct DecodeCase {
  std::string bytes;
  uint16_t code_page;
  std::string expected;  // the text, or the error's message after "text decode failure in {}: "
  bool fails;
};

// Bad input gives an error and not replacement characters. The code page is checked even when
// there are no bytes, as the empty text on page 1 shows, and a UTF-8 byte order mark is kept in
// the result. Literals are split where a letter follows a hex escape, because "\x00B" would be
// read as one escape.
TEST(CodePages, ModuleTextDecodesStrictly) {
  const DecodeCase cases[] = {
      {"\x80", 1252, "\u20AC", false},
      {"\x80", 28591, "\u20AC", false},  // Latin-1 is read as windows-1252
      {"\xEF\xBB\xBF" "Sub", 65001, "\uFEFF" "Sub", false},
      {"\xC0\xE1", 1251, "\u0410\u0431", false},
      {"\x82\xA0", 932, "\u3042", false},
      {std::string("A\x00" "B", 3), 1200, "decode errors while using code page 1200", true},  // odd byte count
      {"Sub \x82", 932, "decode errors while using code page 932", true},  // lone lead byte at the end
      {"\xAA", 1253, "decode errors while using code page 1253", true},    // unmapped byte
      {"\xFF", 65001, "decode errors while using code page 65001", true},
      {"abc", 52936, "unsupported VBA project code page 52936", true},  // the replacement encoding
      {"abc", 50225, "unsupported VBA project code page 50225", true},
      {"abc", 437, "unsupported VBA project code page 437", true},
      {"", 1, "unsupported VBA project code page 1", true},
  };
  for (const DecodeCase& c : cases) {
    auto decoded = decode_module_text(c.bytes, c.code_page, kLocation);
    if (c.fails) {
      ASSERT_FALSE(decoded.ok()) << c.code_page;
      EXPECT_EQ(display_ooxml_error(decoded.error()), std::string("text decode failure in ") + std::string(kLocation) + ": " + c.expected);
    } else {
      // The decoder's error is added to the message, so an unexpected failure explains itself.
      ASSERT_TRUE(decoded.ok()) << c.code_page << " " << display_ooxml_error(decoded.error());
      EXPECT_EQ(decoded.value(), c.expected);
    }
  }
}

// The first input is the unit D800, half of a surrogate pair, followed by A: the lone half becomes
// U+FFFD and the A after it is still read. In the second, D83D and DE00 form a valid pair and give
// U+1F600.
TEST(CodePages, Utf16LittleEndianNamesNeverFailButOnAnOddLength) {
  EXPECT_EQ(decode_utf16le(std::string("\x00\xD8" "A\x00", 4), kLocation).value(), "\uFFFD" "A");
  EXPECT_EQ(decode_utf16le(std::string("M\x00\x3D\xD8\x00\xDE", 6), kLocation).value(), "M\U0001F600");
  EXPECT_EQ(decode_utf16le("", kLocation).value(), "");
  // Three bytes are one whole unit and a half. The odd length is refused as a whole, so the A in
  // front is not returned.
  auto odd = decode_utf16le(std::string("A\x00\x00", 3), kLocation);
  ASSERT_FALSE(odd.ok());
  EXPECT_EQ(display_ooxml_error(odd.error()),
            "text decode failure in ppt/vbaProject.bin#/VBA/dir: expected even-length UTF-16LE payload, found 3");
}

// Marks are removed at the start, in the middle, in a row and at the end, not just in front.
// U+FFFE, the mark with its bytes swapped, is an ordinary character here and stays.
TEST(CodePages, EveryByteOrderMarkIsRemoved) {
  EXPECT_EQ(without_byte_order_marks("\uFEFFSub A()\uFEFF\r\n\uFEFF\uFEFFEnd Sub\uFEFF"), "Sub A()\r\nEnd Sub");
  EXPECT_EQ(without_byte_order_marks("\uFFFE plain"), "\uFFFE plain");
}

}  // namespace
}  // namespace slides::vba::project
