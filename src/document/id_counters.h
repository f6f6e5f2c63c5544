// A mark on the document's id counters, so that a refused request gives back the ids it took.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/core_document.h"

namespace slides::document {

// The id counters as a request found them. Only the element counters of the
// slides handed to `keep` (before their first new id) are saved, so a mark
// costs what the request touches, not the deck.
class IdCountersMark {
 public:
  explicit IdCountersMark(const CoreDocument& document) : next_id_(document.next_id) {}
  void keep(const CoreDocument& document, const std::string& slide_id);
  void restore(CoreDocument& document) const;

 private:
  uint64_t next_id_;
  std::vector<std::pair<std::string, std::optional<uint64_t>>> kept_;
};

}  // namespace slides::document
