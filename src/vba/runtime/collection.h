// The VBA Collection object: a shared store of items in order, each with an
// optional key. A Collection value holds a counted reference to its store; every
// copy of the value sees the same items.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vba/runtime/guarded.h"
#include "vba/runtime/size_budget.h"
#include "vba/runtime/value.h"

namespace slides::vba {

struct CollectionItem {
  // The key given to Add, as written.
  std::optional<std::string> key;
  VbaValue value;
  // A number no other item of any collection of the process ever receives; For
  // Each follows items by it.
  uint64_t identity = 0;
};

struct CollectionContents {
  std::vector<CollectionItem> items;
  // The bytes of the items and keys, taken from the budget of the run that made
  // the collection.
  SizeCharge charge;
};

class CollectionStore : public Guarded<CollectionContents> {
 public:
  explicit CollectionStore(const SizeBudget& budget);
};

// The next item identity of the process (the first is 1); atomic.
uint64_t next_collection_identity();

// A new Collection without items, charging the given budget as it grows.
VbaValue new_collection(const SizeBudget& budget);

// The number of items.
size_t collection_count(const CollectionStore& collection);

}  // namespace slides::vba
