// The digest of a part's bytes as a deck record holds it: the SHA-256 in
// lower-case hexadecimal, given as a text (a snapshot read back shows it) or
// worked out from the bytes the first time something asks for it, once for
// every copy of the record. A read that nothing shows the digest of hashes
// nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace slides::model {

class PartDigest {
 public:
  PartDigest() = default;
  // A digest given as its text.
  explicit PartDigest(std::string hex);
  // The digest of the bytes `bytes` gives when first asked: the view it gives
  // must stay valid while the function lives (it holds what it views).
  static PartDigest of_bytes(std::function<std::string_view()> bytes);

  // The text of the digest, worked out on first use.
  const std::string& hex() const;
  // Whether the text is worked out (or was given).
  bool known() const;

  // Two digests of the same bytes are equal without either being worked out.
  friend bool operator==(const PartDigest& a, const PartDigest& b);

 private:
  struct Deferred;
  // The bytes not yet digested; none once the text is known.
  std::optional<std::string_view> pending_bytes() const;

  std::shared_ptr<Deferred> deferred_;
  std::string hex_;
};

}  // namespace slides::model
