/*
 * Checks decompress_ovba on containers built by hand, byte by byte, and on the output of the
 * fixture compressor. The hand-built ones pin the chunk header, the flag bytes, the split of copy
 * tokens and the exact error messages. The others show that data of several shapes comes back
 * unchanged, and the last test pins the output limit to the byte.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "vba/project/ovba.h"
#include "support/vba_fixture.h"

namespace slides::vba::project {
namespace {

using fixture::le16;

constexpr std::string_view kOvbaLocation = "p#/VBA/dir";

// A container of one compressed chunk holding `data`.
std::string compressed_chunk(const std::string& data) {
  // The low 12 bits of the header hold the data length less one, and 0xB sets the compressed bit
  // and the signature 011. Nine bytes of data give 0xB008. `data` must hold 1 to 4096 bytes, or
  // the length spills into the upper bits.
  return "\x01" + le16(static_cast<uint16_t>(0xB000 | (data.size() - 1))) + data;
}

// Turns success and failure into one string, so that a table row can expect either; field 1 of the
// error is its message text.
std::string message(const OoxmlResult<std::string>& result) {
  return result.ok() ? "ok: " + result.value() : result.error().fields.at(1);
}

struct Case {
  const char* what;
  std::string input;
  std::string expected;  // the output after "ok: ", or the message
};

TEST(Ovba, ContainersDecompressOrFailWithTheirMessage) {
  // Inputs with zero bytes are given an explicit length, since a plain literal would end at the
  // first zero. Literals are split before "abc" because the hex escape would otherwise take in
  // those letters. In the overlapping copy, token 0x0002 at position 1 means offset 1 and length 2
  // + 3 = 5, so one "a" becomes six.
  const Case cases[] = {
      {"empty container", "\x01", "ok: "},
      {"raw chunk of three bytes", "\x01\x02\x30" "abc", "ok: abc"},
      {"raw chunks are not padded", std::string("\x01\x01\x30" "ab" "\x00\x30" "c", 8), "ok: abc"},
      {"literals", compressed_chunk(std::string("\x00" "abcdefgh", 9)), "ok: abcdefgh"},
      {"a flag byte may end the data early", compressed_chunk(std::string("\x00" "ab", 3)), "ok: ab"},
      {"an overlapping copy repeats a pattern", compressed_chunk(std::string("\x02" "a\x02\x00", 4)), "ok: aaaaaa"},
      {"no input", "", "compressed container is missing 0x01 signature byte"},
      {"wrong signature byte", "\x02\x02\x30" "abc", "compressed container is missing 0x01 signature byte"},
      {"chunk signature 101", "\x01\x02\x50" "abc", "invalid compressed chunk signature 101"},
      {"chunk signature 0", std::string("\x01\x02\x00" "abc", 6), "invalid compressed chunk signature 0"},
      {"header cut short", "\x01\x02", "requested bytes [1..3) beyond decompressed stream length 2"},
      {"data cut short", "\x01\x05\x30" "abc", "requested bytes [3..9) beyond decompressed stream length 6"},
      {"copy token at position 0", compressed_chunk(std::string("\x01\x00\x00", 3)),
       "copy token offset 1 exceeds decompressed chunk position 0"},
      {"copy token reaching before the chunk", compressed_chunk(std::string("\x02" "a\x00\x10", 4)),
       "copy token offset 2 exceeds decompressed chunk position 1"},
      {"copy token cut short", compressed_chunk(std::string("\x02" "a\x02", 3)), "truncated copy token in compressed chunk"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message(decompress_ovba(c.input, kOvbaLocation)), c.expected) << c.what;
  }
}

TEST(Ovba, CopyTokensSplitByThePositionInTheirChunk) {
  // 17 literals, then a token at position 17: 5 offset bits and 11 length bits.
  std::string literals = "abcdefghijklmnopq";
  std::string data;
  data += '\0' + literals.substr(0, 8) + '\0' + literals.substr(8, 8);
  uint16_t token = static_cast<uint16_t>(((17 - 1) << 11) | (20 - 3));  // offset 17, length 20
  // Flag 0x02 marks one literal, then a token, which therefore stands at position 17, the first
  // that needs 5 offset bits. The length of 20 exceeds the offset of 17, so the copy runs on into
  // its own output and ends in "abc".
  data += '\x02' + literals.substr(16, 1) + le16(token);
  auto out = decompress_ovba(compressed_chunk(data), kOvbaLocation);
  ASSERT_TRUE(out.ok()) << message(out);
  EXPECT_EQ(out.value(), literals + "abcdefghijklmnopqabc");

  // Positions start again in each chunk: a copy at the start of the second one fails.
  std::string two = "\x01\x00\x30" "a" + le16(0xB002) + std::string("\x01\x00\x00", 3);
  // The first chunk has already put out "a", yet offset 1 is refused, because a copy cannot reach
  // back into an earlier chunk.
  EXPECT_EQ(message(decompress_ovba(two, kOvbaLocation)), "copy token offset 1 exceeds decompressed chunk position 0");
}

TEST(Ovba, TheFixtureCompressorRoundTrips) {
  std::mt19937 random(3);
  std::string text;
  while (text.size() < 20000) text += "Sub Macro" + std::to_string(random() % 50) + "()\r\n  MsgBox \"hi\"\r\nEnd Sub\r\n";
  std::string noise;
  for (int i = 0; i < 9000; ++i) noise.push_back(static_cast<char>(random()));
  for (const std::string& data : {std::string(), std::string("x"), std::string(10000, 'z'), text, noise}) {
    std::string packed = fixture::compress_ovba(data);
    auto out = decompress_ovba(packed, kOvbaLocation);
    ASSERT_TRUE(out.ok()) << message(out);
    EXPECT_EQ(out.value(), data);
    EXPECT_EQ(decompress_ovba(fixture::raw_ovba(data, 1000), kOvbaLocation).value(), data);
  }
  // A compressor that merely stored its input would pass the round trip too; this shows that copy
  // tokens are really used.
  EXPECT_LT(fixture::compress_ovba(text).size(), text.size() / 4);
}

// A container claims nothing about its output size; what it yields may not
// exceed the limit, and the limit itself is allowed.
TEST(Ovba, OutputIsBoundedByTheLimit) {
  // One chunk: a literal, a token of 4098 bytes (12 length bits at position 1),
  // then tokens of 10 bytes (3 length bits past position 4097).
  std::string data = std::string("\xFE", 1) + "a";
  // The same token reads differently by position: with 12 length bits it is offset 1, length 4095
  // + 3 = 4098; with 3 length bits it is offset 512, length 7 + 3 = 10.
  for (int i = 0; i < 7; ++i) data += le16(0x0FFF);
  std::string bomb = compressed_chunk(data);
  constexpr size_t kYield = 1 + 4098 + 6 * 10;
  EXPECT_EQ(decompress_ovba(bomb, kOvbaLocation).value(), std::string(kYield, 'a'));
  EXPECT_EQ(message(decompress_ovba(bomb, kOvbaLocation, 1000)), "decompressed data exceeds the limit of 1000 bytes");
  EXPECT_EQ(message(decompress_ovba(bomb, kOvbaLocation, kYield - 1)),
            "decompressed data exceeds the limit of 4158 bytes");
  EXPECT_EQ(decompress_ovba(bomb, kOvbaLocation, kYield).value().size(), kYield);
  EXPECT_EQ(message(decompress_ovba("\x01\x02\x30" "abc", kOvbaLocation, 2)), "decompressed data exceeds the limit of 2 bytes");
  EXPECT_EQ(decompress_ovba("\x01\x02\x30" "abc", kOvbaLocation, 3).value(), "abc");
  EXPECT_EQ(kPartLimit, 67108864u);
}

}  // namespace
}  // namespace slides::vba::project
