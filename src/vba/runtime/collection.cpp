#include "vba/runtime/collection.h"

#include <atomic>

#include "vba/runtime/runtime_texts.h"

namespace slides::vba {

CollectionStore::CollectionStore(const SizeBudget& budget)
    : Guarded<CollectionContents>(texts::kCollectionPoisoned, CollectionContents{{}, budget.empty_charge()}) {}

uint64_t next_collection_identity() {
  static std::atomic<uint64_t> counter{1};
  return counter.fetch_add(1, std::memory_order_relaxed);
}

VbaValue new_collection(const SizeBudget& budget) {
  return VbaValue::collection(std::make_shared<CollectionStore>(budget));
}

size_t collection_count(const CollectionStore& collection) {
  return collection.with([](const CollectionContents& contents) { return contents.items.size(); });
}

}  // namespace slides::vba
