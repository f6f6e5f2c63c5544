/*
 * Hashes bytes under a 128-bit key and hands out the key pairs from one process-wide pair, which
 * getrandom seeds on first use. A document key uses up two pairs: the first hashes a single zero
 * byte, and that hash, written out as eight bytes, is hashed under the second. The two results
 * make the 32 digits. The pair is unguarded static state, so calls must not overlap.
 */
#include "base/keys.h"

#include <sys/random.h>

#include <cstring>

#include "base/fatal.h"

namespace slides::keys {

namespace {

inline uint64_t rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipState {
  uint64_t v0, v1, v2, v3;
  void round() {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  }
};

// Puts the first byte lowest whatever the machine's own byte order: bytes 01 02 give 0x0201, and n
// of 0 gives 0. n must not pass 8, as a shift by 64 is undefined.
uint64_t load_le(const unsigned char* p, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) v |= uint64_t{p[i]} << (8 * i);
  return v;
}

}  // namespace

uint64_t siphash13(uint64_t k0, uint64_t k1, std::string_view data) {
  SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
             k1 ^ 0x7465646279746573ULL};
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  const size_t n = data.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t m = load_le(p + i, 8);
    s.v3 ^= m;
    s.round();
    s.v0 ^= m;
  }
  // The length modulo 256 goes above the 0 to 7 bytes left over, so inputs that differ only in
  // trailing zero bytes still differ here: "a" gives 0x0100000000000061.
  uint64_t last = (uint64_t{n & 0xFF} << 56) | load_le(p + i, n - i);
  s.v3 ^= last;
  s.round();
  s.v0 ^= last;
  s.v2 ^= 0xFF;
  s.round();
  s.round();
  s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

HashKeys next_hash_keys() {
  // One thread: the program never makes hashers concurrently.
  static bool seeded = false;
  static HashKeys current{};
  if (!seeded) {
    unsigned char seed[16];
    size_t got = 0;
    while (got < sizeof seed) {
      // getrandom may give fewer bytes than asked, so each turn fills on from what has come.
      ssize_t n = getrandom(seed + got, sizeof seed - got, 0);
      if (n <= 0) fatal("системный источник случайных чисел недоступен");
      got += static_cast<size_t>(n);
    }
    std::memcpy(&current.k0, seed, 8);
    std::memcpy(&current.k1, seed + 8, 8);
    seeded = true;
  }
  HashKeys taken = current;
  current.k0 += 1;
  return taken;
}

std::string new_document_key() {
  HashKeys first = next_hash_keys();
  const char zero = 0;
  uint64_t a = siphash13(first.k0, first.k1, std::string_view(&zero, 1));
  HashKeys second = next_hash_keys();
  unsigned char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(a >> (8 * i));
  uint64_t b = siphash13(second.k0, second.k1, std::string_view(reinterpret_cast<char*>(bytes), 8));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key = "doc-";
  for (uint64_t v : {a, b}) {
    for (int shift = 60; shift >= 0; shift -= 4) key.push_back(kHex[(v >> shift) & 0xF]);
  }
  return key;
}

}  // namespace slides::keys
