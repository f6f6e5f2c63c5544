#include "vba/runtime/dictionary.h"

#include "vba/runtime/runtime_texts.h"

namespace slides::vba {

DictionaryStore::DictionaryStore(const SizeBudget& budget)
    : Guarded<DictionaryContents>(texts::kDictionaryPoisoned, DictionaryContents{{}, 0, budget.empty_charge()}) {}

VbaValue new_dictionary(const SizeBudget& budget) {
  return VbaValue::dictionary(std::make_shared<DictionaryStore>(budget));
}

size_t dictionary_count(const DictionaryStore& dictionary) {
  return dictionary.with([](const DictionaryContents& contents) { return contents.entries.size(); });
}

}  // namespace slides::vba
