// The Scripting.Dictionary object: a shared store of (key, item) pairs in
// insertion order, whose keys may be of any kind. A Dictionary value holds a
// counted reference to its store; every copy of the value sees the same entries.
//
// Keys match by these rules, in order: two texts byte for byte in compare mode 0
// and in the text order otherwise; a text and Empty when the text is ""; a text and
// any other kind never; Empty and a number or Boolean when the number is 0; two
// numbers, Dates or Booleans by value (NaN matches nothing); anything else by
// value_equals. The store keeps a hash of its keys under these rules, so a lookup
// does not walk the entries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/result.h"
#include "vba/runtime/guarded.h"
#include "vba/runtime/run_error.h"
#include "vba/runtime/size_budget.h"
#include "vba/runtime/value.h"

namespace slides::vba {

struct DictionaryEntry {
  VbaValue key;
  VbaValue item;
};

struct DictionaryContents {
  std::vector<DictionaryEntry> entries;
  // 0 compares text keys in binary; any other value in the text order
  // (vbTextCompare 1 and vbDatabaseCompare 2 alike).
  int32_t compare_mode = 0;
  // The position of each key by its hash bytes, and the positions of the keys
  // that have none (arrays, records, forms), searched in order.
  std::unordered_map<std::string, size_t> positions;
  std::vector<size_t> unhashed;
  // The bytes of the entries, taken from the budget of the run that made it.
  SizeCharge charge;
};

class DictionaryStore : public Guarded<DictionaryContents> {
 public:
  explicit DictionaryStore(const SizeBudget& budget);
};

// A new Dictionary without entries, in compare mode 0, charging the budget as it grows.
VbaValue new_dictionary(const SizeBudget& budget);

// Whether a stored key and a probe match in a compare mode (the rules above).
bool dictionary_keys_match(const VbaValue& stored, const VbaValue& probe, int32_t compare_mode);

struct KeySearch {
  bool found = false;
  size_t position = 0;
};
// The first entry whose key matches (Exists).
KeySearch find_dictionary_key(const DictionaryStore& dictionary, const VbaValue& key);

// Appends the pair; error 457 when the key is present, 7 when the budget is spent.
Result<void, RunError> dictionary_add(DictionaryStore& dictionary, VbaValue key, VbaValue item);
// A copy of the key's item; a missing key is added with the item Empty first.
Result<VbaValue, RunError> get_dictionary_item(DictionaryStore& dictionary, const VbaValue& key);
// Replaces the key's item, or appends the pair.
Result<void, RunError> set_dictionary_item(DictionaryStore& dictionary, VbaValue key, VbaValue item);
// The Key property: the entry keeps its item and place. Error 32811 for a missing
// old key, 457 for a new key that matches another entry.
Result<void, RunError> dictionary_rename_key(DictionaryStore& dictionary, const VbaValue& old_key, VbaValue new_key);
// Error 32811 for a missing key.
Result<void, RunError> dictionary_remove(DictionaryStore& dictionary, const VbaValue& key);
// Drops every entry; the compare mode stays.
void dictionary_remove_all(DictionaryStore& dictionary);
size_t dictionary_count(const DictionaryStore& dictionary);
std::vector<VbaValue> copy_dictionary_keys(const DictionaryStore& dictionary);
std::vector<VbaValue> copy_dictionary_items(const DictionaryStore& dictionary);
int32_t dictionary_compare_mode(const DictionaryStore& dictionary);
// Error 5 while the dictionary holds any entry; any 32-bit mode is stored as given.
Result<void, RunError> set_dictionary_compare_mode(DictionaryStore& dictionary, int32_t mode);

}  // namespace slides::vba
