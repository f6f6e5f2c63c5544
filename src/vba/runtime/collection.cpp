/*
 * Runs the Collection operations against a shared store whose contents are reached through `with`.
 * An index argument is converted by read_index before `with` is entered, and locate then resolves
 * it to a position inside, against the contents as they are at that moment. Items lie in a vector
 * while key_positions maps text-order bytes to places in it, so Add and Remove must change both in
 * one call and keep the size charge in step. For Each finds its place again by item identity, so a
 * loop goes on across additions and removals.
 */
#include "vba/runtime/collection.h"

#include <atomic>

#include "vba/runtime/coerce.h"
#include "vba/runtime/collation.h"
#include "vba/runtime/runtime_texts.h"

namespace slides::vba {

namespace {

VbaError collection_error(int32_t number) { return make_runtime_error(number); }

// The bytes one item holds in the store besides its value (charged on Add):
// the item and, for a key, the key and its sort key (six bytes a character).
uint64_t item_bytes(const std::optional<std::string>& key) {
  // The factor 7 is the key's own byte plus six for its sort key; a ten-byte key adds 7 * 10 + 64
  // = 134 bytes. Remove calls this with the stored key, so it gives back exactly what Add took.
  return sizeof(CollectionItem) + (key ? 7 * key->size() + 64 : 0);
}

// An index argument: a key (a String) or a position.
struct CollectionIndex {
  // When set, it decides the lookup and `position` is ignored.
  std::optional<std::string> key_order;  // the key's text-order bytes
  int32_t position = 0;
};

// A String is a key even when it looks like a number: "2" searches for the key "2", not the second
// item. Other values go through Double to a rounded whole number, and a failed conversion is
// returned as the error.
Result<CollectionIndex, RunError> read_index(const VbaValue& index, const LocaleSettings& settings) {
  if (index.is(ValueKind::String)) {
    settings.size_budget.note_work(index.text().size() * kCharacterWork);
    return CollectionIndex{text_order_key(index.text()), 0};
  }
  const double x = SLIDES_TRY(coerce_to_double(index, settings));
  const int32_t position = SLIDES_TRY(round_to_long(x));
  return CollectionIndex{std::nullopt, position};
}

// The position (from 0) of the item an index names.
Result<size_t, RunError> locate(const CollectionContents& contents, const CollectionIndex& index) {
  if (index.key_order) {
    auto found = contents.key_positions.find(*index.key_order);
    if (found == contents.key_positions.end()) return err(collection_error(5));
    return found->second;
  }
  // An empty collection answers 5 for a position, so this test must stay ahead of the range test,
  // which answers 9.
  if (contents.items.empty()) return err(collection_error(5));
  if (index.position < 1 || static_cast<size_t>(index.position) > contents.items.size()) {
    return err(collection_error(9));
  }
  return static_cast<size_t>(index.position - 1);
}

bool given(const VbaValue* argument) { return argument != nullptr && !argument->is(ValueKind::Missing); }

// Moves the keyed positions at or after `from` by `delta`.
// Moves the recorded positions of the keyed items at or after `from`, of the
// `count` positions recorded; nothing moves when there is none (an item added
// or removed at the end).
void shift_positions(CollectionContents& contents, size_t from, int delta, size_t count) {
  // An insertion at the end has `from` equal to `count`, so the walk over the map is skipped.
  if (from >= count) return;
  contents.charge.note_work((count - from) * sizeof(CollectionItem) + contents.key_positions.size() * 64);
  // The map is not ordered by position, so the whole of it is walked however few items move.
  for (auto& [key, position] : contents.key_positions) {
    if (position >= from) position = static_cast<size_t>(static_cast<int64_t>(position) + delta);
  }
}

// Finds the item of an identity, trying the hinted position first.
std::optional<size_t> find_identity(const std::vector<CollectionItem>& items, uint64_t identity, size_t hint) {
  // The hint is trusted only if the identity there matches; otherwise a linear search decides, so
  // a stale hint costs time but cannot give a wrong item.
  if (hint < items.size() && items[hint].identity == identity) return hint;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].identity == identity) return i;
  }
  return std::nullopt;
}

}  // namespace

CollectionStore::CollectionStore(const SizeBudget& budget)
    : Guarded<CollectionContents>(texts::kCollectionPoisoned, CollectionContents{{}, {}, budget.empty_charge()}) {}

uint64_t next_collection_identity() {
  static std::atomic<uint64_t> counter{1};
  // Relaxed order is enough because only the uniqueness of the number matters, and the atomic
  // increment gives that.
  return counter.fetch_add(1, std::memory_order_relaxed);
}

VbaValue new_collection(const SizeBudget& budget) {
  return VbaValue::collection(std::make_shared<CollectionStore>(budget));
}

size_t collection_count(const CollectionStore& collection) {
  return collection.with([](const CollectionContents& contents) { return contents.items.size(); });
}

Result<void, RunError> collection_add(CollectionStore& collection, VbaValue value, const VbaValue* key,
                                      const VbaValue* before, const VbaValue* after, const LocaleSettings& settings) {
  // Both tests run before any argument is converted, so giving Before and After together yields 5
  // even when the key is also of the wrong type.
  if (given(before) && given(after)) return err(collection_error(5));
  if (given(key) && !key->is(ValueKind::String)) return err(collection_error(13));
  std::optional<CollectionIndex> before_index;
  std::optional<CollectionIndex> after_index;
  if (given(before)) before_index = SLIDES_TRY(read_index(*before, settings));
  if (given(after)) after_index = SLIDES_TRY(read_index(*after, settings));
  std::optional<std::string> key_text;
  std::optional<std::string> key_order;
  if (given(key)) {
    key_text = std::string(key->text());
    settings.size_budget.note_work(key_text->size() * kCharacterWork);
    key_order = text_order_key(*key_text);
  }
  return collection.with([&](CollectionContents& contents) -> Result<void, RunError> {
    // A used key is reported before Before or After is looked up, so 457 wins over their 5 or 9.
    if (key_order && contents.key_positions.count(*key_order) != 0) return err(collection_error(457));
    size_t insert_at = contents.items.size();
    if (before_index) insert_at = SLIDES_TRY(locate(contents, *before_index));
    // The item goes one place behind the named one; naming the last item gives the vector's size,
    // which is an append.
    if (after_index) insert_at = SLIDES_TRY(locate(contents, *after_index)) + 1;
    // Taking the bytes comes before the first change, so a spent budget leaves items and positions
    // as they were.
    auto grown = contents.charge.grow(item_bytes(key_text));
    if (!grown.ok()) return err(grown.error());
    // Shifting must precede the emplace: the new key is recorded at insert_at and would otherwise
    // be moved along with the items behind it.
    shift_positions(contents, insert_at, +1, contents.items.size());
    if (key_order) contents.key_positions.emplace(std::move(*key_order), insert_at);
    contents.items.insert(contents.items.begin() + static_cast<ptrdiff_t>(insert_at),
                          CollectionItem{std::move(key_text), std::move(value), next_collection_identity()});
    return {};
  });
}

Result<VbaValue, RunError> get_collection_item(const CollectionStore& collection, const VbaValue& index,
                                               const LocaleSettings& settings) {
  const CollectionIndex where = SLIDES_TRY(read_index(index, settings));
  return collection.with([&](const CollectionContents& contents) -> Result<VbaValue, RunError> {
    const size_t position = SLIDES_TRY(locate(contents, where));
    return contents.items[position].value;
  });
}

Result<void, RunError> collection_remove(CollectionStore& collection, const VbaValue& index,
                                         const LocaleSettings& settings) {
  const CollectionIndex where = SLIDES_TRY(read_index(index, settings));
  return collection.with([&](CollectionContents& contents) -> Result<void, RunError> {
    const size_t position = SLIDES_TRY(locate(contents, where));
    CollectionItem& item = contents.items[position];
    // `item` refers into the vector, so its key is used for the map and the charge before the
    // erase below ends that reference.
    if (item.key) contents.key_positions.erase(text_order_key(*item.key));
    contents.charge.shrink(item_bytes(item.key));
    contents.items.erase(contents.items.begin() + static_cast<ptrdiff_t>(position));
    // The vector is already one shorter, and the + 1 restores the count from before the removal.
    // Removing position 1 of 4 gives from 2 and count 4, and the recorded positions 2 and 3 become
    // 1 and 2.
    shift_positions(contents, position + 1, -1, contents.items.size() + 1);
    return {};
  });
}

std::optional<CollectionStep> collection_next(const CollectionStore& collection,
                                              const std::optional<CollectionCursor>& cursor) {
  return collection.with([&](const CollectionContents& contents) -> std::optional<CollectionStep> {
    const std::vector<CollectionItem>& items = contents.items;
    size_t candidate = 0;
    if (cursor) {
      // While the visited item still exists, its present neighbour comes next, so an item inserted
      // right behind it during the loop is visited too.
      if (auto current = find_identity(items, cursor->current, cursor->hint)) {
        candidate = *current + 1;
      } else if (cursor->following) {
        // After a removal the follower has usually slid into the removed item's place, which is
        // why the same hint fits. If the follower is gone as well, the loop ends.
        auto following = find_identity(items, *cursor->following, cursor->hint);
        if (!following) return std::nullopt;
        candidate = *following;
      } else {
        return std::nullopt;
      }
    }
    if (candidate >= items.size()) return std::nullopt;
    CollectionCursor next{items[candidate].identity, std::nullopt, candidate};
    if (candidate + 1 < items.size()) next.following = items[candidate + 1].identity;
    return CollectionStep{items[candidate].value, next};
  });
}

}  // namespace slides::vba
