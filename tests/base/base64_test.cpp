/*
 * Checks base64 in both directions, then the form of document keys and the behaviour of the hash
 * in keys. Known pairs fix the exact coded text, refusals fix the whole message, and generated
 * bytes go through a round trip. The hash is compared only with itself under changed inputs, so no
 * particular hash value is fixed here.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/base64.h"
#include "base/keys.h"

namespace slides {
namespace {

TEST(Base64, EncodesRfc4648Vectors) {
  // The last pair needs its explicit length, since the leading zero byte would end the literal.
  // Its bits 000000 001111 111111 111110 code to "AP/+", which reaches the two symbols of the
  // alphabet.
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xFF\xFE", 3), "AP/+"},
  };
  for (const auto& [plain, coded] : vectors) {
    EXPECT_EQ(base64::encode(plain), coded);
    auto back = base64::decode(coded);
    ASSERT_TRUE(back.ok()) << coded;
    EXPECT_EQ(*back, plain);
  }
}

TEST(Base64, DecodingRefusals) {
  // Length and padding are judged before letters: the text with a line break has 9 characters and
  // gets the length message. Letter positions count bytes from 0.
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "строка base64 длиной 3 с добивкой 0: длина обязана делиться на 4"},
      {"ab=", "строка base64 длиной 3 с добивкой 1: длина обязана делиться на 4"},
      {"a===", "строка base64 длиной 4 с добивкой 3: длина обязана делиться на 4"},
      {"====", "строка base64 длиной 4 с добивкой 4: длина обязана делиться на 4"},
      {"Zm9v\nYmFy", "строка base64 длиной 9 с добивкой 0: длина обязана делиться на 4"},
      {"Zm9 Ymfy", "буква 3 не из алфавита base64"},
      {"Zm9-", "буква 3 не из алфавита base64"},
      {"Zm_v", "буква 2 не из алфавита base64"},
      {"Z=9v", "буква 1 не из алфавита base64"},
      {"Zm\xC3\xA9", "буква 2 не из алфавита base64"},
      // in the last group, which fills to fewer than three bytes
      {"Zm9vY-==", "буква 5 не из алфавита base64"},
      {"Zm9vYm-=", "буква 6 не из алфавита base64"},
      {"Zm9vYm\x80=", "буква 6 не из алфавита base64"},
  };
  for (const auto& [text, message] : cases) {
    auto r = base64::decode(text);
    ASSERT_FALSE(r.ok()) << text;
    EXPECT_EQ(r.error(), message);
  }
  // Bits below the last whole byte are dropped.
  EXPECT_EQ(*base64::decode("Zh=="), "f");
  // '9' is 61 and '8' is 60, so this differs from "Zm8=" only in the two spare bits.
  EXPECT_EQ(*base64::decode("Zm9="), "fo");
}

TEST(Base64, RoundTripsEveryByteAtEveryRemainder) {
  std::string bytes;
  // 7 is odd, so 256 steps give every byte value once. As 256 leaves 1 when divided by 3, the
  // three runs put each value at all three places of a group.
  for (int i = 0; i < 256 * 3; ++i) bytes.push_back(static_cast<char>((i * 7) & 0xFF));
  for (size_t length : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{5}, bytes.size() - 1, bytes.size()}) {
    const std::string plain = bytes.substr(0, length);
    const std::string coded = base64::encode(plain);
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 letters.
    ASSERT_EQ(coded.size(), (length + 2) / 3 * 4) << length;
    EXPECT_EQ(coded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    auto back = base64::decode(coded);
    ASSERT_TRUE(back.ok()) << length;
    EXPECT_EQ(*back, plain) << length;
  }
}

TEST(Base64, AnnouncedLength) {
  EXPECT_EQ(base64::decoded_length("Zm9v"), 3u);
  EXPECT_EQ(base64::decoded_length("Zg=="), 1u);
  EXPECT_EQ(base64::decoded_length("="), 0u);
  EXPECT_EQ(base64::decoded_length(""), 0u);
  // 89478488 / 4 * 3, a little over 64 MiB.
  EXPECT_EQ(base64::decoded_length(std::string(89478488, 'A')), 67108866u);
}

TEST(DocumentKey, KeysHaveTheirFormAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    std::string key = keys::new_document_key();
    ASSERT_EQ(key.size(), 36u);
    EXPECT_EQ(key.substr(0, 4), "doc-");
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef", 4), std::string::npos) << key;
    seen.insert(key);
  }
  // The set drops duplicates, so a repeated key would leave fewer than 100.
  EXPECT_EQ(seen.size(), 100u);
}

TEST(DocumentKey, SipHashDependsOnKeysAndEveryByte) {
  EXPECT_NE(keys::siphash13(0, 0, "abc"), keys::siphash13(1, 0, "abc"));
  EXPECT_NE(keys::siphash13(0, 0, "abc"), keys::siphash13(0, 0, "abd"));
  // SipHash reads words of 8 bytes, so these lengths lie on both sides of a word's end.
  EXPECT_NE(keys::siphash13(0, 0, std::string(8, 'x')), keys::siphash13(0, 0, std::string(9, 'x')));
  EXPECT_EQ(keys::siphash13(5, 7, "same"), keys::siphash13(5, 7, "same"));
}

}  // namespace
}  // namespace slides
