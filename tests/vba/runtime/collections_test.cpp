/*
 * Exercises the runtime's Collection and Dictionary stores through their free functions: adding,
 * finding, removing and walking, with the error number for each refusal. A Collection is ordered,
 * counts from 1 and may give an item a text key that ignores case. A Dictionary maps keys of many
 * types to items and compares text by a mode that can change only while it is empty. Both charge
 * their growth to a SizeBudget given at creation, refuse with error 7 when it runs out, and give
 * the charge back when their contents go.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime_test_support.h"
#include "vba/runtime/arrays.h"
#include "vba/runtime/collection.h"
#include "vba/runtime/dictionary.h"

namespace slides::vba {
namespace {

using namespace testing_values;

// Fixture whose helpers share one LocaleSettings, so the collections made in a test charge the
// budget held in it unless the test replaces that budget first.
class Collections : public ::testing::Test {
 protected:
  Result<void, RunError> add(VbaValue& collection, VbaValue value, const VbaValue* key = nullptr,
                             const VbaValue* before = nullptr, const VbaValue* after = nullptr) {
    return collection_add(collection.collection(), std::move(value), key, before, after, settings);
  }
  // Turns an error into a text such as "<error 9>", so that found items and refusals can be
  // checked by the same SameValue call.
  VbaValue item(const VbaValue& collection, VbaValue index) {
    auto result = get_collection_item(collection.collection(), index, settings);
    return result.ok() ? *result : S("<error " + std::to_string(result.error().error().number) + ">");
  }
  // Walks by position, from 1 up to and including the count. It suits only collections whose items
  // are strings, as text() is read from each one.
  std::vector<std::string> texts(const VbaValue& collection) {
    std::vector<std::string> out;
    for (size_t i = 1; i <= collection_count(collection.collection()); ++i) {
      out.emplace_back(item(collection, L(static_cast<int32_t>(i))).text());
    }
    return out;
  }
  VbaValue abc() {
    VbaValue c = new_collection(settings.size_budget);
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    for (const char* text : {"a", "b", "c"}) EXPECT_TRUE(add(c, S(text)).ok());
    return c;
  }
  LocaleSettings settings;
};

// Keys that are equal in text order are the same key, so "K" blocks "k" with 457 and "STRASSE"
// finds "Straße". A hyphen still makes a different key. The refused add must leave the count at 1,
// and a key that is not text gives 13.
TEST_F(Collections, KeysCompareInTheTextOrder) {
  VbaValue c = new_collection(settings.size_budget);
  VbaValue upper = S("K"), lower = S("k");
  ASSERT_TRUE(add(c, S("x"), &upper).ok());
  EXPECT_TRUE(add(c, S("y"), &lower).error().is_error_number(457));
  EXPECT_EQ(collection_count(c.collection()), 1u);
  EXPECT_TRUE(SameValue(item(c, S("K")), S("x")));
  EXPECT_TRUE(SameValue(item(c, S("k")), S("x")));
  VbaValue strasse = S("Straße");
  ASSERT_TRUE(add(c, S("s"), &strasse).ok());
  EXPECT_TRUE(SameValue(item(c, S("STRASSE")), S("s")));
  VbaValue coop = S("co-op");
  ASSERT_TRUE(add(c, S("hyphen"), &coop).ok());
  EXPECT_TRUE(SameValue(item(c, S("coop")), S("<error 5>")));
  VbaValue number_key = L(1);
  EXPECT_TRUE(add(c, S("z"), &number_key).error().is_error_number(13));
}

// 1.5 and 2.5 both round to 2 and give "b". Positions 0 and 4 lie outside 1 to 3 and give 9, an
// unknown key gives 5, and 3e10 overflows a Long before any lookup. An empty collection answers 5,
// not 9, even for position 1.
TEST_F(Collections, PositionsRoundHalfToEven) {
  VbaValue c = abc();
  EXPECT_TRUE(SameValue(item(c, D(1.5)), S("b")));
  EXPECT_TRUE(SameValue(item(c, D(2.5)), S("b")));
  EXPECT_TRUE(SameValue(item(c, L(0)), S("<error 9>")));
  EXPECT_TRUE(SameValue(item(c, L(4)), S("<error 9>")));
  EXPECT_TRUE(SameValue(item(c, S("missing")), S("<error 5>")));
  EXPECT_TRUE(SameValue(item(c, D(3e10)), S("<error 6>")));
  EXPECT_TRUE(get_collection_item(c.collection(), Null(), settings).error().is_error_number(13));
  EXPECT_TRUE(get_collection_item(c.collection(), Nothing(), settings).error().is_error_number(91));
  VbaValue empty = new_collection(settings.size_budget);
  EXPECT_TRUE(SameValue(item(empty, L(1)), S("<error 5>")));
}

TEST_F(Collections, BeforeAndAfter) {
  VbaValue c = abc();
  VbaValue one = L(1);
  ASSERT_TRUE(add(c, S("z"), nullptr, &one).ok());
  EXPECT_EQ(texts(c), (std::vector<std::string>{"z", "a", "b", "c"}));
  // The list is z, a, b, c at this point, so inserting after position 4 appends.
  VbaValue last = L(4);
  ASSERT_TRUE(add(c, S("end"), nullptr, nullptr, &last).ok());
  EXPECT_EQ(texts(c), (std::vector<std::string>{"z", "a", "b", "c", "end"}));
  // Giving both a before and an after is refused, even though each would be valid alone.
  EXPECT_TRUE(add(c, S("q"), nullptr, &one, &one).error().is_error_number(5));
  VbaValue missing = Missing();
  ASSERT_TRUE(add(c, S("m"), &missing, &missing, &one).ok()) << "Missing counts as not given";
  // The item went in after position 1, so it is second, and the key passed as Missing was not
  // stored as a key.
  EXPECT_EQ(texts(c)[1], "m");
  VbaValue key = S("K");
  ASSERT_TRUE(add(c, S("keyed"), &key).ok());
  // The lower-case text finds the item stored under "K", so a neighbour can be named by key in any
  // case.
  VbaValue by_key = S("k");
  ASSERT_TRUE(add(c, S("before keyed"), nullptr, &by_key).ok());
  ASSERT_TRUE(add(c, S("after keyed"), nullptr, nullptr, &by_key).ok());
  std::vector<std::string> all = texts(c);
  EXPECT_EQ(std::vector<std::string>(all.end() - 3, all.end()),
            (std::vector<std::string>{"before keyed", "keyed", "after keyed"}));
  EXPECT_TRUE(SameValue(item(c, S("K")), S("keyed"))) << "keys follow their items when others are inserted";
  VbaValue nowhere = S("nowhere");
  EXPECT_TRUE(add(c, S("x"), nullptr, &nowhere).error().is_error_number(5));
  VbaValue beyond = L(99);
  EXPECT_TRUE(add(c, S("x"), nullptr, &beyond).error().is_error_number(9));
  // An empty collection has no neighbour to insert beside; position 1 gives 5 here, whereas 99 in
  // a filled one gives 9.
  VbaValue empty = new_collection(settings.size_budget);
  EXPECT_TRUE(add(empty, S("x"), nullptr, &one).error().is_error_number(5));
}

// Removing an item shifts those behind it, and the keys must follow. Once "a" is gone, "key-c"
// must still reach "c", which has moved from position 3 to 2. Removal by position 2 then takes "c"
// and leaves "b".
TEST_F(Collections, RemoveKeepsKeysInStep) {
  VbaValue c = new_collection(settings.size_budget);
  for (const char* text : {"a", "b", "c"}) {
    VbaValue key = S(std::string("key-") + text);
    ASSERT_TRUE(add(c, S(text), &key).ok());
  }
  ASSERT_TRUE(collection_remove(c.collection(), S("KEY-A"), settings).ok());
  EXPECT_TRUE(SameValue(item(c, S("key-c")), S("c")));
  EXPECT_TRUE(SameValue(item(c, L(1)), S("b")));
  EXPECT_TRUE(collection_remove(c.collection(), S("key-a"), settings).error().is_error_number(5));
  ASSERT_TRUE(collection_remove(c.collection(), L(2), settings).ok());
  EXPECT_EQ(texts(c), (std::vector<std::string>{"b"}));
  VbaValue reused = S("key-c");
  EXPECT_TRUE(add(c, S("again"), &reused).ok()) << "a removed key may be used again";
}

// The cursor follows items, not positions. Removing "a" moves "b" to position 1, yet "b" is
// visited next and not skipped. "d", appended during the walk, is reached, while "front" goes in
// behind the cursor and is not.
TEST_F(Collections, ForEachSurvivesRemovalAndSeesAppends) {
  VbaValue c = abc();
  std::vector<std::string> visited;
  std::optional<CollectionCursor> cursor;
  while (auto step = collection_next(c.collection(), cursor)) {
    visited.emplace_back(step->value.text());
    // Saved before the collection is changed, so the next step has to cope with a current item
    // that no longer exists.
    cursor = step->cursor;
    if (visited.back() == "a") {
      ASSERT_TRUE(collection_remove(c.collection(), L(1), settings).ok());
    }
    if (visited.back() == "b") {
      ASSERT_TRUE(add(c, S("d")).ok());
    }
    if (visited.back() == "c") {
      VbaValue one = L(1);
      ASSERT_TRUE(add(c, S("front"), nullptr, &one).ok());
    }
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c", "d"}));
  // Without a cursor the walk starts at the first item, so an empty collection ends at once.
  EXPECT_FALSE(collection_next(new_collection(settings.size_budget).collection(), std::nullopt));
}

// The cursor was taken at "a", and then "a" and "b" are removed. The walk ends although "c" is
// still there, because neither the current item nor the one after it can be found.
TEST_F(Collections, ForEachEndsWhenTheCurrentAndFollowingItemsAreGone) {
  VbaValue c = abc();
  auto first = collection_next(c.collection(), std::nullopt);
  ASSERT_TRUE(collection_remove(c.collection(), L(1), settings).ok());
  ASSERT_TRUE(collection_remove(c.collection(), L(1), settings).ok());
  EXPECT_FALSE(collection_next(c.collection(), first->cursor));
}

// Identities only grow, so a cursor cannot mistake a later item for a removed one. They start at 1
// or above, and a newly drawn one exceeds those already in use.
TEST_F(Collections, IdentitiesAreNeverReused) {
  VbaValue c = abc();
  auto a = collection_next(c.collection(), std::nullopt);
  auto b = collection_next(c.collection(), a->cursor);
  EXPECT_LT(a->cursor.current, b->cursor.current);
  EXPECT_GE(a->cursor.current, 1u);
  EXPECT_GT(next_collection_identity(), b->cursor.current);
}

TEST_F(Collections, GrowthChargesTheBudget) {
  // Has to be replaced before the collection is made, because new_collection receives the budget.
  settings.size_budget = SizeBudget(64 * 1024);
  VbaValue c = new_collection(settings.size_budget);
  int added = 0;
  while (add(c, L(added)).ok()) ++added;
  EXPECT_GT(added, 100);
  // A refused add must not free any room: the next one fails with 7 as well.
  EXPECT_TRUE(add(c, L(0)).error().is_error_number(7));
  // Overwriting the only reference destroys the collection, and its whole charge must come back.
  c = VbaValue();
  EXPECT_EQ(settings.size_budget.used(), 0u);
}

class Dictionaries : public ::testing::Test {
 protected:
  VbaValue dictionary() { return new_dictionary(budget); }
  // Looks the key up without adding it. get_dictionary_item would not do here, since reading an
  // absent key inserts it.
  bool exists(const VbaValue& d, const VbaValue& key) { return find_dictionary_key(d.dictionary(), key).found; }
  SizeBudget budget;
};

// Numbers match by value whatever their type, so 1 matches Cur(10000), which is 1.0000, and -1
// matches True. Empty matches "", 0 and False. Text never matches a number, so "1" and 1 are two
// keys. Null matches Null, but NaN does not even match itself. Mode 0 compares text exactly, the
// others as text order does.
TEST_F(Dictionaries, KeyMatchingRules) {
  struct Match {
    VbaValue stored, probe;
    int32_t mode;
    bool expected;
  };
  const Match cases[] = {
      {S("a"), S("A"), 0, false},  {S("a"), S("A"), 1, true},      {S("Straße"), S("STRASSE"), 1, true},
      {S("co-op"), S("coop"), 1, false}, {S(""), E(), 0, true},    {S("1"), L(1), 0, false},
      {E(), I(0), 0, true},        {E(), B(false), 0, true},       {E(), D(0.5), 0, false},
      {I(1), D(1), 0, true},       {I(1), Cur(10000), 0, true},    {I(1), Dt(1), 0, true},
      {L(-1), B(true), 0, true},   {D(std::nan("")), D(std::nan("")), 0, false},
      {Null(), Null(), 0, true},   {E(), E(), 0, true},            {Nothing(), Nothing(), 0, true},
      {Err(5), Err(5), 0, true},   {Err(5), L(5), 0, false},       {S("a"), S("a"), 2, true},
      {S("x"), Null(), 1, false},
  };
  for (const Match& c : cases) {
    EXPECT_EQ(dictionary_keys_match(c.stored, c.probe, c.mode), c.expected)
        << describe_value(c.stored) << " / " << describe_value(c.probe) << " mode " << c.mode;
    // The rules must be symmetric, so it cannot matter which key was stored first.
    EXPECT_EQ(dictionary_keys_match(c.probe, c.stored, c.mode), c.expected)
        << describe_value(c.probe) << " / " << describe_value(c.stored) << " mode " << c.mode;
  }
}

TEST_F(Dictionaries, LookupsAgreeWithTheMatchingRules) {
  // Every probe is found exactly where a walk over the entries with the rules finds it.
  const std::vector<VbaValue> keys = {S(""),  S("a"),   S("Straße"), L(0),      D(1.5),  B(true), Null(),
                                      Err(7), Dt(2),    S("co-op"),  Nothing(), Cur(25000)};
  const std::vector<VbaValue> probes = {E(),    S(""),      I(0),       S("A"),   S("STRASSE"), D(-1), Null(),
                                        Err(7), L(2),       D(2.5),     S("coop"), Nothing(),   S("a"), B(false),
                                        Sng(1.5f), S("x"), D(std::nan(""))};
  for (int32_t mode : {0, 1}) {
    VbaValue d = dictionary();
    // Set before the first add, since a filled dictionary refuses a change of mode.
    ASSERT_TRUE(set_dictionary_compare_mode(d.dictionary(), mode).ok());
    std::vector<VbaValue> stored;
    for (const VbaValue& key : keys) {
      bool duplicate = false;
      for (const VbaValue& other : stored) duplicate = duplicate || dictionary_keys_match(other, key, mode);
      auto added = dictionary_add(d.dictionary(), key, L(static_cast<int32_t>(stored.size())));
      ASSERT_EQ(added.ok(), !duplicate) << describe_value(key);
      if (!duplicate) stored.push_back(key);
    }
    for (const VbaValue& probe : probes) {
      KeySearch expected;
      for (size_t i = 0; i < stored.size() && !expected.found; ++i) {
        // The first match wins. The Empty probe matches both "" at position 0 and L(0) at position
        // 3, and the lookup must report 0. Likewise D(-1) finds True at 5 and L(2) finds the date
        // at 8.
        if (dictionary_keys_match(stored[i], probe, mode)) expected = {true, i};
      }
      const KeySearch actual = find_dictionary_key(d.dictionary(), probe);
      EXPECT_EQ(actual.found, expected.found) << describe_value(probe) << " mode " << mode;
      // Also compared on a miss, so a failed search has to leave the position at its default.
      EXPECT_EQ(actual.position, expected.position) << describe_value(probe) << " mode " << mode;
    }
  }
}

TEST_F(Dictionaries, AddReadSetRenameRemove) {
  VbaValue d = dictionary();
  ASSERT_TRUE(dictionary_add(d.dictionary(), S("a"), L(1)).ok());
  ASSERT_TRUE(dictionary_add(d.dictionary(), S("A"), L(2)).ok()) << "mode 0 keeps two keys";
  EXPECT_TRUE(dictionary_add(d.dictionary(), S("a"), L(3)).error().is_error_number(457));
  EXPECT_TRUE(SameValue(*get_dictionary_item(d.dictionary(), S("A")), L(2)));

  // Reading an absent key returns Empty and also adds the key, which raises the count from 2 to 3.
  EXPECT_TRUE(SameValue(*get_dictionary_item(d.dictionary(), S("missing")), E()));
  EXPECT_EQ(dictionary_count(d.dictionary()), 3u);
  EXPECT_TRUE(exists(d, S("missing")));

  ASSERT_TRUE(set_dictionary_item(d.dictionary(), S("a"), L(10)).ok());
  // Assigning to an absent key adds it, with no error, so the count goes to 4. The next two reads
  // reach the same entry through a Double and a Currency of the same value.
  ASSERT_TRUE(set_dictionary_item(d.dictionary(), L(1), L(11)).ok());
  EXPECT_EQ(dictionary_count(d.dictionary()), 4u);
  EXPECT_TRUE(SameValue(*get_dictionary_item(d.dictionary(), D(1)), L(11)));
  EXPECT_TRUE(SameValue(*get_dictionary_item(d.dictionary(), Cur(10000)), L(11)));
  EXPECT_TRUE(SameValue(*get_dictionary_item(d.dictionary(), S("1")), E())) << "'1' is another key";

  ASSERT_TRUE(dictionary_rename_key(d.dictionary(), S("a"), S("b")).ok());
  std::vector<VbaValue> keys = copy_dictionary_keys(d.dictionary());
  EXPECT_TRUE(SameValue(keys[0], S("b"))) << "a renamed key keeps its place";
  EXPECT_TRUE(SameValue(copy_dictionary_items(d.dictionary())[0], L(10)));
  // Renaming onto a key held by another entry is refused with 457, and renaming a key that does
  // not exist gives 32811.
  EXPECT_TRUE(dictionary_rename_key(d.dictionary(), S("b"), S("A")).error().is_error_number(457));
  EXPECT_TRUE(dictionary_rename_key(d.dictionary(), S("zz"), S("y")).error().is_error_number(32811));
  EXPECT_EQ(dictionary_rename_key(d.dictionary(), S("zz"), S("y")).error().error().description,
            "Application-defined or object-defined error");

  EXPECT_TRUE(dictionary_remove(d.dictionary(), S("missing-too")).error().is_error_number(32811));
  ASSERT_TRUE(dictionary_remove(d.dictionary(), S("b")).ok());
  keys = copy_dictionary_keys(d.dictionary());
  // Five entries stood before the removal: b, A, missing, the number 1 and the text "1", which the
  // earlier read had added. Dropping b leaves four.
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_TRUE(SameValue(keys[0], S("A")));
  EXPECT_TRUE(SameValue(*get_dictionary_item(d.dictionary(), L(1)), L(11))) << "positions follow a removal";
  EXPECT_TRUE(exists(d, S("1")));
}

// In text mode "a" and "A" are the same key, so the check for duplicates must leave out the entry
// being renamed. Otherwise this rename would fail with 457.
TEST_F(Dictionaries, RenamingInTextModeMayChangeCase) {
  VbaValue d = dictionary();
  ASSERT_TRUE(set_dictionary_compare_mode(d.dictionary(), 1).ok());
  ASSERT_TRUE(dictionary_add(d.dictionary(), S("a"), L(1)).ok());
  EXPECT_TRUE(dictionary_add(d.dictionary(), S("A"), L(2)).error().is_error_number(457));
  ASSERT_TRUE(dictionary_rename_key(d.dictionary(), S("a"), S("A")).ok());
  EXPECT_TRUE(SameValue(copy_dictionary_keys(d.dictionary())[0], S("A")));
  EXPECT_TRUE(exists(d, S("a")));
}

// One entry is enough to block the change with error 5, and emptying the dictionary allows it
// again. The mode is kept as given, so -7 reads back as -7.
TEST_F(Dictionaries, CompareModeChangesOnlyWhenEmpty) {
  VbaValue d = dictionary();
  ASSERT_TRUE(dictionary_add(d.dictionary(), L(1), E()).ok());
  EXPECT_TRUE(set_dictionary_compare_mode(d.dictionary(), 1).error().is_error_number(5));
  dictionary_remove_all(d.dictionary());
  EXPECT_EQ(dictionary_count(d.dictionary()), 0u);
  ASSERT_TRUE(set_dictionary_compare_mode(d.dictionary(), -7).ok());
  EXPECT_EQ(dictionary_compare_mode(d.dictionary()), -7);
  ASSERT_TRUE(dictionary_add(d.dictionary(), S("x"), E()).ok());
  EXPECT_TRUE(exists(d, S("X"))) << "any mode but 0 compares as text";
}

// Objects match by identity, not by content: `other` and the dictionary made for the probe below
// are both empty, yet only `other` is found. A copy of the array value still finds the array's
// entry.
TEST_F(Dictionaries, ArraysAndObjectsAsKeys) {
  VbaValue d = dictionary();
  auto array = build_array_from_values(ElementKind::Variant, {{0, 1}}, {L(1), L(2)}, budget);
  VbaValue array_key = VbaValue::from_array(std::move(*array));
  VbaValue other = dictionary();
  ASSERT_TRUE(dictionary_add(d.dictionary(), array_key, S("array")).ok());
  ASSERT_TRUE(dictionary_add(d.dictionary(), other, S("object")).ok());
  VbaValue array_copy = array_key;
  EXPECT_TRUE(SameValue(*get_dictionary_item(d.dictionary(), array_copy), S("array")));
  EXPECT_TRUE(SameValue(*get_dictionary_item(d.dictionary(), other), S("object")));
  EXPECT_FALSE(exists(d, dictionary()));
  ASSERT_TRUE(dictionary_remove(d.dictionary(), S("nothing-here")).error().is_error_number(32811));
  ASSERT_TRUE(dictionary_remove(d.dictionary(), array_key).ok());
  // Removing the array's entry moved this one from position 1 to 0, and the lookup must follow.
  EXPECT_TRUE(SameValue(*get_dictionary_item(d.dictionary(), other), S("object")));
  EXPECT_EQ(dictionary_count(d.dictionary()), 1u);
}

TEST_F(Dictionaries, CopiesShareTheStoreAndGrowthIsCharged) {
  VbaValue d = dictionary();
  // Copying the value copies a reference to the same store, so a key added through one is seen
  // through the other.
  VbaValue alias = d;
  ASSERT_TRUE(dictionary_add(alias.dictionary(), S("k"), L(1)).ok());
  EXPECT_TRUE(exists(d, S("k")));
  // Only dictionaries made from here on use the new budget. `d` still holds its entry at the end,
  // yet the new budget reads 0.
  budget = SizeBudget(32 * 1024);
  VbaValue small = dictionary();
  int32_t added = 0;
  while (dictionary_add(small.dictionary(), L(added), E()).ok()) ++added;
  EXPECT_GT(added, 50);
  // Reading an absent key has to add it, so even a read can fail with 7 once the budget is spent.
  EXPECT_TRUE(get_dictionary_item(small.dictionary(), S("new")).error().is_error_number(7));
  EXPECT_TRUE(set_dictionary_item(small.dictionary(), S("new"), E()).error().is_error_number(7));
  // Emptying returns the whole charge while the dictionary itself is still alive.
  dictionary_remove_all(small.dictionary());
  EXPECT_EQ(budget.used(), 0u);
}

}  // namespace
}  // namespace slides::vba
