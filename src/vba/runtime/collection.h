// The VBA Collection object: a shared store of items in order, each with an
// optional key. A Collection value holds a counted reference to its store; every
// copy of the value sees the same items. Keys compare in the text order whatever
// the module's Option Compare ("ABC" and "abc" are one key).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/result.h"
#include "vba/runtime/guarded.h"
#include "vba/runtime/locale_settings.h"
#include "vba/runtime/run_error.h"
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
  // The position of the item of each key, by the key's text-order bytes.
  std::unordered_map<std::string, size_t> key_positions;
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

// Add: the value goes behind the last item, or before or after the item that
// `before` or `after` names (a String is a key, anything else a position from 1).
// Absent or Missing arguments are not given. Errors: 5 for both Before and After or
// for a Before or After that names no item, 13 for a key that is not a String, 457
// for a key already used, 6, 9 and the conversion errors of positions, 7 when the
// budget is spent.
Result<void, RunError> collection_add(CollectionStore& collection, VbaValue value, const VbaValue* key,
                                      const VbaValue* before, const VbaValue* after, const LocaleSettings& settings);
// A copy of the item that `index` names (Item, the default member): error 5 for an
// unknown key or an empty collection, 9 for a position outside 1 to Count.
Result<VbaValue, RunError> get_collection_item(const CollectionStore& collection, const VbaValue& index,
                                               const LocaleSettings& settings);
// Removes the item that `index` names, with the errors of get_collection_item.
Result<void, RunError> collection_remove(CollectionStore& collection, const VbaValue& index,
                                         const LocaleSettings& settings);
// The number of items.
size_t collection_count(const CollectionStore& collection);

// Where For Each stands: the identity of the item just visited and of the one that
// followed it then. `hint` is where the visited item was (a search shortcut only).
struct CollectionCursor {
  uint64_t current = 0;
  std::optional<uint64_t> following;
  size_t hint = 0;
};
struct CollectionStep {
  VbaValue value;
  CollectionCursor cursor;
};
// One step of For Each: the item after the cursor's (the first without a cursor),
// or the item that followed it when the current one was removed; none at the end.
std::optional<CollectionStep> collection_next(const CollectionStore& collection,
                                              const std::optional<CollectionCursor>& cursor);

}  // namespace slides::vba
