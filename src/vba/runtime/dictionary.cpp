/*
 * Keeps the pairs in a vector in insertion order, with a map beside it from a key's hash bytes to
 * its position and a list of positions for keys that have no hash. Lookups go through find_in, and
 * the functions that add, rename or remove use the position it returns inside the same callback,
 * because a later removal can shift it. Code that changes the entries must change the map or the
 * list to match, which index_key and unindex_key do for one key.
 */
#include "vba/runtime/dictionary.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "vba/runtime/collation.h"
#include "vba/runtime/runtime_texts.h"

namespace slides::vba {

namespace {

VbaError dictionary_error(int32_t number) { return make_runtime_error(number); }

// Dates and Booleans share one key space with the numbers, so adding True after -1 is a duplicate.
bool is_number_like(ValueKind kind) {
  return is_numeric_kind(kind) || kind == ValueKind::Date || kind == ValueKind::Boolean;
}

// The value of a number, Date or Boolean key (True -1, False 0).
double key_number(const VbaValue& value) {
  // Widening to double lets keys of different kinds meet: Integer 2, Currency 2 and Double 2 all
  // give 2.0. A Single 0.1 widens to a value slightly off the Double 0.1, so those two stay
  // separate keys.
  switch (value.kind()) {
    case ValueKind::Integer:
      return value.as_integer();
    case ValueKind::Long:
      return value.as_long();
    case ValueKind::Currency:
      return static_cast<double>(value.as_currency().count) / kCurrencyScale;
    case ValueKind::Single:
      return value.as_single();
    case ValueKind::Double:
      return value.as_double();
    case ValueKind::Date:
      return value.date_serial();
    case ValueKind::Boolean:
      return value.as_boolean() ? -1 : 0;
    default:
      // NaN compares unequal even to itself, so a kind without a case above matches no number.
      return std::nan("");
  }
}

// The leading tag keeps equal payload bytes of different kinds apart. The payload's raw memory is
// copied, so T must be a plain value without padding, or equal keys could get different bytes.
template <class T>
std::string tagged(char tag, T payload) {
  std::string out(1, tag);
  out.append(reinterpret_cast<const char*>(&payload), sizeof payload);
  return out;
}

// -0.0 equals 0.0 but differs from it in its sign bit, so both are hashed as 0.0; otherwise a key
// stored as one would not be found by the other.
std::string number_hash(double x) { return tagged('n', x == 0 ? 0.0 : x); }
std::string text_hash(std::string_view text, int32_t mode) {
  return mode == 0 ? "s" + std::string(text) : "t" + text_order_key(text);
}
const std::string kEmptyHash = "e";

// How a key is found: by its hash bytes, by a walk over the unhashed keys, or never.
struct KeyHash {
  // Never is for NaN keys: they are stored as entries and counted, but neither indexed nor found,
  // so adding NaN twice makes two entries.
  enum class Way : uint8_t { Hashed, Walked, Never } way = Way::Walked;
  std::string bytes;
};

// Two keys that dictionary_keys_match accepts must get the same bytes here or be joined by
// bridged_hashes, and keys it rejects must get different bytes, because a hit in the map is not
// compared again. A change to a matching rule therefore has to be made in all three functions.
KeyHash hash_of(const VbaValue& key, int32_t mode) {
  using Way = KeyHash::Way;
  switch (key.kind()) {
    case ValueKind::String:
      return {Way::Hashed, text_hash(key.text(), mode)};
    case ValueKind::Empty:
      return {Way::Hashed, kEmptyHash};
    case ValueKind::Null:
      return {Way::Hashed, "N"};
    case ValueKind::Nothing:
      return {Way::Hashed, "O"};
    case ValueKind::Missing:
      return {Way::Hashed, "M"};
    case ValueKind::Error:
      return {Way::Hashed, tagged('E', key.error_number())};
    case ValueKind::HostObject:
      return {Way::Hashed, tagged('H', key.host_handle())};
    case ValueKind::Collection:
    case ValueKind::Dictionary:
      return {Way::Hashed, tagged('P', key.shared_identity())};
    case ValueKind::RegExp:
      return {Way::Hashed, tagged('R', key.shared_identity()) + static_cast<char>(key.regexp().sub_kind)};
    case ValueKind::ClassInstance: {
      const ClassInstanceRef& ref = key.class_instance();
      return {Way::Hashed, tagged('C', ref.class_number) + tagged('o', ref.object_number) +
                               (ref.view_class ? tagged('v', *ref.view_class) : std::string())};
    }
    default:
      break;
  }
  if (is_number_like(key.kind())) {
    const double x = key_number(key);
    if (std::isnan(x)) return {Way::Never, {}};
    return {Way::Hashed, number_hash(x)};
  }
  return {Way::Walked, {}};
}

// The hashes under which a probe may also find a stored key: Empty matches "" and
// 0, and "" and 0 match Empty.
std::vector<std::string> bridged_hashes(const VbaValue& probe, int32_t mode) {
  // Matching through Empty does not carry over: Empty matches both "" and 0, yet "" and 0 do not
  // match each other. One shared hash would merge those two keys, so the extra hashes are tried
  // only when probing and are not stored.
  if (probe.is(ValueKind::Empty)) return {text_hash("", mode), number_hash(0)};
  if (probe.is(ValueKind::String) && probe.text().empty()) return {kEmptyHash};
  if (is_number_like(probe.kind()) && key_number(probe) == 0) return {kEmptyHash};
  return {};
}

// The work of hashing a key: its text copied, or collated in text mode.
uint64_t key_work(const VbaValue& key, int32_t mode) {
  if (!key.is(ValueKind::String)) return 0;
  return key.text().size() * (mode == 0 ? 1 : kCharacterWork);
}

KeySearch find_in(const DictionaryContents& contents, const VbaValue& key) {
  contents.charge.note_work(key_work(key, contents.compare_mode));
  const KeyHash hash = hash_of(key, contents.compare_mode);
  // A probe of Empty can hit several entries, and the lowest position wins. With "" at 0 and the
  // number 0 at 1, Empty finds position 0.
  std::optional<size_t> best;
  auto consider = [&](const std::string& bytes) {
    auto found = contents.positions.find(bytes);
    if (found != contents.positions.end() && (!best || found->second < *best)) best = found->second;
  };
  switch (hash.way) {
    case KeyHash::Way::Never:
      return {};
    case KeyHash::Way::Hashed:
      consider(hash.bytes);
      for (const std::string& bytes : bridged_hashes(key, contents.compare_mode)) consider(bytes);
      break;
    case KeyHash::Way::Walked:
      // A probe without a hash is compared only with stored keys that have none. The list can be
      // out of order, since renaming a key puts its position at the end, so the walk goes through
      // the whole list and keeps the lowest match.
      for (size_t position : contents.unhashed) {
        if (dictionary_keys_match(contents.entries[position].key, key, contents.compare_mode) &&
            (!best || position < *best)) {
          best = position;
        }
      }
      break;
  }
  if (!best) return {};
  return {true, *best};
}

// What an entry holds besides its item: the entry, and for a text key the key
// and its hash (in text mode six bytes of sort key a character).
uint64_t entry_bytes(const VbaValue& key) {
  // The factor 7 is one byte for the text itself and six for its sort key, so the key "abc" adds
  // 21 bytes. It is the same in both compare modes.
  return sizeof(DictionaryEntry) + 32 + (key.is(ValueKind::String) ? 7 * key.text().size() : 0);
}

// The caller must first have made sure that no other entry holds this key, because the assignment
// to the map would replace that entry's position and leave it unreachable.
void index_key(DictionaryContents& contents, const VbaValue& key, size_t position) {
  contents.charge.note_work(key_work(key, contents.compare_mode));
  const KeyHash hash = hash_of(key, contents.compare_mode);
  if (hash.way == KeyHash::Way::Hashed) contents.positions[hash.bytes] = position;
  if (hash.way == KeyHash::Way::Walked) contents.unhashed.push_back(position);
}

// Must be given the key as stored and run before that key is changed, moved or erased, since the
// hash to drop is computed from it again.
void unindex_key(DictionaryContents& contents, const VbaValue& key, size_t position) {
  const KeyHash hash = hash_of(key, contents.compare_mode);
  if (hash.way == KeyHash::Way::Hashed) contents.positions.erase(hash.bytes);
  if (hash.way == KeyHash::Way::Walked) std::erase(contents.unhashed, position);
}

Result<void, RunError> append(DictionaryContents& contents, VbaValue key, VbaValue item) {
  // The budget is charged before anything is changed, so a refusal leaves the entries and the
  // index as they were.
  auto grown = contents.charge.grow(entry_bytes(key));
  if (!grown.ok()) return err(grown.error());
  // The key is indexed while it is still intact, as the next line moves it away. The size before
  // the push is the position the new entry will get.
  index_key(contents, key, contents.entries.size());
  contents.entries.push_back(DictionaryEntry{std::move(key), std::move(item)});
  return {};
}

}  // namespace

DictionaryStore::DictionaryStore(const SizeBudget& budget)
    : Guarded<DictionaryContents>(texts::kDictionaryPoisoned,
                                  DictionaryContents{{}, 0, {}, {}, budget.empty_charge()}) {}

VbaValue new_dictionary(const SizeBudget& budget) {
  return VbaValue::dictionary(std::make_shared<DictionaryStore>(budget));
}

bool dictionary_keys_match(const VbaValue& stored, const VbaValue& probe, int32_t compare_mode) {
  const bool stored_text = stored.is(ValueKind::String);
  const bool probe_text = probe.is(ValueKind::String);
  if (stored_text && probe_text) {
    if (compare_mode == 0) return stored.text() == probe.text();
    return compare_text(stored.text(), probe.text()) == 0;
  }
  // Empty is settled before the rule that a text matches no other kind, which would otherwise
  // reject Empty against "". The text "0" and the number 0 do reach that rule and do not match.
  if (stored_text && probe.is(ValueKind::Empty)) return stored.text().empty();
  if (probe_text && stored.is(ValueKind::Empty)) return probe.text().empty();
  if (stored_text || probe_text) return false;
  if (stored.is(ValueKind::Empty) && is_number_like(probe.kind())) return key_number(probe) == 0;
  if (probe.is(ValueKind::Empty) && is_number_like(stored.kind())) return key_number(stored) == 0;
  if (is_number_like(stored.kind()) && is_number_like(probe.kind())) return key_number(stored) == key_number(probe);
  return value_equals(stored, probe);
}

KeySearch find_dictionary_key(const DictionaryStore& dictionary, const VbaValue& key) {
  return dictionary.with([&](const DictionaryContents& contents) { return find_in(contents, key); });
}

Result<void, RunError> dictionary_add(DictionaryStore& dictionary, VbaValue key, VbaValue item) {
  return dictionary.with([&](DictionaryContents& contents) -> Result<void, RunError> {
    if (find_in(contents, key).found) return err(dictionary_error(457));
    return append(contents, std::move(key), std::move(item));
  });
}

Result<VbaValue, RunError> get_dictionary_item(DictionaryStore& dictionary, const VbaValue& key) {
  return dictionary.with([&](DictionaryContents& contents) -> Result<VbaValue, RunError> {
    const KeySearch search = find_in(contents, key);
    if (search.found) return contents.entries[search.position].item;
    // Reading a missing key can therefore fail when the budget refuses the new entry, and a
    // successful read raises the count by one.
    SLIDES_TRY(append(contents, key, VbaValue()));
    return VbaValue();
  });
}

Result<void, RunError> set_dictionary_item(DictionaryStore& dictionary, VbaValue key, VbaValue item) {
  return dictionary.with([&](DictionaryContents& contents) -> Result<void, RunError> {
    const KeySearch search = find_in(contents, key);
    if (!search.found) return append(contents, std::move(key), std::move(item));
    // Only the item is replaced; the entry keeps the key it was first stored with, so writing
    // through Double 1 to an entry stored under Integer 1 leaves the key an Integer.
    contents.entries[search.position].item = std::move(item);
    return {};
  });
}

Result<void, RunError> dictionary_rename_key(DictionaryStore& dictionary, const VbaValue& old_key, VbaValue new_key) {
  return dictionary.with([&](DictionaryContents& contents) -> Result<void, RunError> {
    const KeySearch old_search = find_in(contents, old_key);
    if (!old_search.found) return err(dictionary_error(32811));
    const KeySearch new_search = find_in(contents, new_key);
    // A new key that finds the entry being renamed is allowed, so a text can be replaced by
    // another spelling that compares equal in text mode.
    if (new_search.found && new_search.position != old_search.position) return err(dictionary_error(457));
    DictionaryEntry& entry = contents.entries[old_search.position];
    // The stored key is unindexed, not old_key, because the two can have different hashes: Empty
    // may have found an entry stored under "". This has to come before the assignment that
    // overwrites the stored key.
    unindex_key(contents, entry.key, old_search.position);
    entry.key = std::move(new_key);
    index_key(contents, entry.key, old_search.position);
    return {};
  });
}

Result<void, RunError> dictionary_remove(DictionaryStore& dictionary, const VbaValue& key) {
  return dictionary.with([&](DictionaryContents& contents) -> Result<void, RunError> {
    const KeySearch search = find_in(contents, key);
    if (!search.found) return err(dictionary_error(32811));
    const size_t removed = search.position;
    unindex_key(contents, contents.entries[removed].key, removed);
    // The size is taken from the stored key, so this has to precede the erase that destroys it.
    contents.charge.shrink(entry_bytes(contents.entries[removed].key));
    contents.entries.erase(contents.entries.begin() + static_cast<ptrdiff_t>(removed));
    contents.charge.note_work((contents.entries.size() + contents.positions.size() + contents.unhashed.size()) * 32);
    // Erasing moves each later entry down one place, and both indexes must follow. With a, b and c
    // at 0, 1 and 2, removing b leaves c at 1, so its recorded 2 becomes 1. This makes a removal
    // cost time in proportion to the number of entries.
    for (auto& [bytes, position] : contents.positions) {
      if (position > removed) --position;
    }
    for (size_t& position : contents.unhashed) {
      if (position > removed) --position;
    }
    return {};
  });
}

void dictionary_remove_all(DictionaryStore& dictionary) {
  dictionary.with([](DictionaryContents& contents) {
    contents.entries.clear();
    contents.positions.clear();
    contents.unhashed.clear();
    // Gives back all bytes still charged at once instead of adding up the entries.
    contents.charge.shrink(contents.charge.bytes());
  });
}

size_t dictionary_count(const DictionaryStore& dictionary) {
  return dictionary.with([](const DictionaryContents& contents) { return contents.entries.size(); });
}

std::vector<VbaValue> copy_dictionary_keys(const DictionaryStore& dictionary) {
  // The result is a separate vector, so adding or removing entries later does not disturb a caller
  // that is going through it.
  return dictionary.with([](const DictionaryContents& contents) {
    std::vector<VbaValue> keys;
    contents.charge.note_work(contents.entries.size() * sizeof(VbaValue));
    keys.reserve(contents.entries.size());
    for (const DictionaryEntry& entry : contents.entries) keys.push_back(entry.key);
    return keys;
  });
}

std::vector<VbaValue> copy_dictionary_items(const DictionaryStore& dictionary) {
  return dictionary.with([](const DictionaryContents& contents) {
    std::vector<VbaValue> items;
    contents.charge.note_work(contents.entries.size() * sizeof(VbaValue));
    items.reserve(contents.entries.size());
    for (const DictionaryEntry& entry : contents.entries) items.push_back(entry.item);
    return items;
  });
}

int32_t dictionary_compare_mode(const DictionaryStore& dictionary) {
  return dictionary.with([](const DictionaryContents& contents) { return contents.compare_mode; });
}

Result<void, RunError> set_dictionary_compare_mode(DictionaryStore& dictionary, int32_t mode) {
  return dictionary.with([&](DictionaryContents& contents) -> Result<void, RunError> {
    // The stored hashes depend on the mode: a text is indexed as s and its own bytes in mode 0,
    // but as t and its order key otherwise. Changing the mode under existing entries would leave
    // their text keys unfindable.
    if (!contents.entries.empty()) return err(dictionary_error(5));
    contents.compare_mode = mode;
    return {};
  });
}

}  // namespace slides::vba
