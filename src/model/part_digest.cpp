#include "model/part_digest.h"

#include <utility>

#include "base/digest.h"

namespace slides::model {

// What copies of a digest worked out from bytes share: the bytes until they
// are digested, then the text.
struct PartDigest::Deferred {
  std::function<std::string_view()> bytes;
  std::optional<std::string> hex;
};

PartDigest::PartDigest(std::string hex) : hex_(std::move(hex)) {}

PartDigest PartDigest::of_bytes(std::function<std::string_view()> bytes) {
  PartDigest out;
  out.deferred_ = std::make_shared<Deferred>();
  out.deferred_->bytes = std::move(bytes);
  return out;
}

const std::string& PartDigest::hex() const {
  if (!deferred_) return hex_;
  Deferred& deferred = *deferred_;
  if (!deferred.hex) {
    deferred.hex = digest::sha256_hex(deferred.bytes());
    // What held the bytes is not needed again.
    deferred.bytes = nullptr;
  }
  return *deferred.hex;
}

bool PartDigest::known() const { return !deferred_ || deferred_->hex.has_value(); }

std::optional<std::string_view> PartDigest::pending_bytes() const {
  if (!deferred_ || deferred_->hex) return std::nullopt;
  return deferred_->bytes();
}

bool operator==(const PartDigest& a, const PartDigest& b) {
  if (a.deferred_ && a.deferred_ == b.deferred_) return true;
  // Equal bytes have equal digests: two digests still to be worked out are
  // compared by their bytes, which costs less than digesting either.
  if (auto x = a.pending_bytes()) {
    if (auto y = b.pending_bytes()) return *x == *y;
  }
  return a.hex() == b.hex();
}

}  // namespace slides::model
