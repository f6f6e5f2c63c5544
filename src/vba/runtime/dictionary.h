// The Scripting.Dictionary object: a shared store of (key, item) pairs in
// insertion order, whose keys may be of any kind. A Dictionary value holds a
// counted reference to its store; every copy of the value sees the same entries.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vba/runtime/guarded.h"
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
  // The bytes of the entries, taken from the budget of the run that made it.
  SizeCharge charge;
};

class DictionaryStore : public Guarded<DictionaryContents> {
 public:
  explicit DictionaryStore(const SizeBudget& budget);
};

// A new Dictionary without entries, in compare mode 0.
VbaValue new_dictionary(const SizeBudget& budget);

// The number of entries.
size_t dictionary_count(const DictionaryStore& dictionary);

}  // namespace slides::vba
