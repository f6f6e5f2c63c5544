// Keyed hashing (SipHash-1-3) under process-wide random keys, and the document
// keys made from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace slides::keys {

uint64_t siphash13(uint64_t k0, uint64_t k1, std::string_view data);

// A keyed hasher's key pair. The first pair comes from the system's random
// source; every hasher made after it takes the current pair and raises k0 by one.
struct HashKeys {
  uint64_t k0;
  uint64_t k1;
};
HashKeys next_hash_keys();

// "doc-" and 32 lower-case hexadecimal digits, different every time.
std::string new_document_key();

}  // namespace slides::keys
