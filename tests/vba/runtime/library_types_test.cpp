// The loader of the type-library tables and the lookups of a run's view.
#include <gtest/gtest.h>

#include "vba/runtime/library_types.h"

namespace slides::vba {
namespace {

// Loads the real tables with PowerPoint as the host, so an empty list shows what a run sees
// without references.
LibraryView view_of(std::vector<std::string> references) { return load_library_tables("PowerPoint", references); }

TEST(LibraryTables, PowerPointAloneSeesOnlyVba) {
  const LibraryView view = view_of({});
  ASSERT_NE(view.find_type("collection"), nullptr);
  // A type is found by its bare name or qualified by its library. Keys must already be lower case,
  // which is why "Collection" finds nothing below.
  EXPECT_EQ(view.find_type("vba.collection")->tag, LibraryTypeKind::Tag::Object);
  EXPECT_EQ(view.find_type("_collection")->tag, LibraryTypeKind::Tag::Object);
  EXPECT_EQ(view.find_type("vbmsgboxstyle")->tag, LibraryTypeKind::Tag::Enum);
  // An alias keeps its target as text. Finding it does not mean that it resolves to a usable type.
  EXPECT_EQ(*view.find_type("long_ptr"), (LibraryTypeKind{LibraryTypeKind::Tag::Alias, "20"}));
  EXPECT_EQ(view.find_type("strings"), nullptr);
  EXPECT_EQ(view.find_type("range"), nullptr);
  EXPECT_EQ(view.find_type("Collection"), nullptr);

  const auto f1 = view.find_constant("vbkeyf1");
  ASSERT_TRUE(f1);
  EXPECT_TRUE(f1->is(ValueKind::Integer));
  EXPECT_EQ(f1->as_integer(), 112);
  EXPECT_TRUE(view.find_constant("vbabort")->is(ValueKind::Long));
  EXPECT_EQ(view.find_constant("vbcr")->text(), "\r");
  EXPECT_EQ(view.find_constant("vbcrlf")->text(), "\r\n");
  EXPECT_EQ(view.find_constant("vbback")->text(), "\b");
  // The view is given a length of 1 because a plain literal would end at the null character and
  // compare as empty.
  EXPECT_EQ(view.find_constant("vbnullchar")->text(), std::string_view("\0", 1));
  EXPECT_FALSE(view.find_constant("vbnullstring"));
  EXPECT_FALSE(view.find_constant("forreading"));
}

// Reference names match in any case, and repeats add nothing. An unknown library is ignored
// without an error.
TEST(LibraryTables, ReferencesAddTheirLibrariesOnce) {
  const LibraryView scripting = view_of({"Scripting"});
  EXPECT_EQ(scripting.find_constant("forreading")->as_long(), 1);
  EXPECT_EQ(scripting.find_constant("tristatemixed")->as_long(), -2);

  const LibraryView twice = view_of({"excel", "Excel", "EXCEL"});
  EXPECT_EQ(twice.type_count(), view_of({"Excel"}).type_count());
  ASSERT_NE(twice.find_type("excel.range"), nullptr);
  // Only the referenced library answers to its qualified name: Excel's range does not stand in for
  // Word's.
  EXPECT_EQ(twice.find_type("word.range"), nullptr);
  EXPECT_EQ(twice.find_type("range")->tag, LibraryTypeKind::Tag::Object);
  EXPECT_NE(view_of({"Word"}).find_type("word.range"), nullptr);
  EXPECT_EQ(view_of({"stdole"}).find_type("guid"), nullptr);
  EXPECT_EQ(view_of({"NoSuchLibrary"}).type_count(), view_of({}).type_count());
}

TEST(LibraryTables, ResolvesDeclaredTypes) {
  const LibraryView view = view_of({"stdole"});
  // An enum answers as Enum and not as a number type, so callers can tell the two apart.
  EXPECT_EQ(view.resolve_type("collection"), LibraryTypeAnswer::Object);
  EXPECT_EQ(view.resolve_type("vbmsgboxresult"), LibraryTypeAnswer::Enum);
  EXPECT_EQ(view.resolve_type("ole_color"), std::nullopt);  // VarType 19 is no value type
  EXPECT_EQ(view.resolve_type("long_ptr"), std::nullopt);   // nor is 20
  EXPECT_EQ(view.resolve_type("ifontdisp"), std::nullopt);  // its target is not in the view
  EXPECT_EQ(view.resolve_type("nosuchtype"), std::nullopt);
}

// A catalogue of one test library, loaded as a run would load it.
LibraryView test_view(std::string_view types, std::string_view constants) {
  // The view is returned after this library and the reference list are gone, so it must not point
  // to either object; only the literals behind the tables live on. "Lib" also has to match "lib"
  // whatever its case.
  const EmbeddedLibrary library{"lib", types, constants};
  const std::vector<std::string> references{"Lib"};
  return load_library_tables_from(std::span(&library, 1), "PowerPoint", references);
}

// A numeric target is a VarType, with an optional plus sign: 11 is Boolean, 3 Long, 6 Currency and
// 13 Object. A named target is found in any case and may stand further down the table, as Kinds
// does. A target that is empty, negative, too large or the alias itself resolves to nothing, and
// the self-reference must not loop.
TEST(LibraryTables, AliasesFollowTheirTargets) {
  // The rows end in a carriage return and line feed, with or without an empty last column, and
  // both forms must load. A row with a name alone is skipped.
  const LibraryView view = test_view(
      "# header\r\nBool\talias:11\t\r\nPlus\talias:+3\t\r\nCur\talias:6\r\nObj\talias:13\r\n"
      "Thing\tobject\t\r\nThingAlias\talias:Thing\t\r\nKindsAlias\talias:KINDS\r\nKinds\tenum\r\n"
      "Hole\talias:\t\r\nNeg\talias:-3\r\nSelf\talias:Self\r\nHuge\talias:99999999999\r\n"
      "Short\r\n\r\nMod\tmodule\t\r\nRec\trecord\r\n",
      "");
  const std::pair<const char*, std::optional<LibraryTypeAnswer>> cases[] = {
      {"bool", LibraryTypeAnswer::Boolean},  {"plus", LibraryTypeAnswer::Long},
      {"cur", LibraryTypeAnswer::Currency},  {"obj", LibraryTypeAnswer::Object},
      {"lib.thing", LibraryTypeAnswer::Object}, {"thingalias", LibraryTypeAnswer::Object},
      {"kindsalias", LibraryTypeAnswer::Enum}, {"hole", std::nullopt},
      {"neg", std::nullopt},                 {"self", std::nullopt},
      {"huge", std::nullopt},                {"short", std::nullopt},
      {"mod", std::nullopt},                 {"rec", std::nullopt},
  };
  for (const auto& [key, expected] : cases) EXPECT_EQ(view.resolve_type(key), expected) << key;
  // An alias with an empty target is still stored, unlike a module row, which is left out of the
  // view altogether.
  EXPECT_EQ(*view.find_type("hole"), (LibraryTypeKind{LibraryTypeKind::Tag::Alias, ""}));
  EXPECT_EQ(view.find_type("mod"), nullptr);
}

// Numbers must fit their declared type and use up the whole field: 32768 is too large for Int16,
// "+" has no digits and "1x" has a rest. Strings fail on an unknown escape or a lone backslash at
// the end, and the Double row is skipped. A bad row does not stop the ones after it.
TEST(LibraryTables, ConstantRowsThatDoNotParseAreSkipped) {
  const LibraryView view = test_view(
      "",
      "# header\n"
      "a\t32767\tInt16\to\nb\t32768\tInt16\to\nc\t-32768\tInt16\to\nd\t+\tInt32\to\ne\t\tInt32\to\n"
      "f\t2147483648\tInt32\to\ng\t-2147483648\tInt32\to\nh\t1x\tInt32\to\n"
      "i\ta\\\\b\\tc\tString\to\nj\tbad\\q\tString\to\nk\tend\\\tString\to\nl\t1\tDouble\to\n"
      "a\t1\tInt16\to\nM\t5\tInt32\n");
  EXPECT_EQ(view.find_constant("a")->as_integer(), 32767);  // the first row of a name stays
  EXPECT_EQ(view.find_constant("c")->as_integer(), -32768);
  EXPECT_EQ(view.find_constant("g")->as_long(), INT32_MIN);
  // The table text holds a doubled backslash and a backslash with t, which decode to one backslash
  // and a tab.
  EXPECT_EQ(view.find_constant("i")->text(), "a\\b\tc");
  // This row has no fourth column and a capital name; it loads all the same, under the lower-case
  // key.
  EXPECT_EQ(view.find_constant("m")->as_long(), 5);
  for (const char* skipped : {"b", "d", "e", "f", "h", "j", "k", "l"}) {
    EXPECT_FALSE(view.find_constant(skipped)) << skipped;
  }
}

}  // namespace
}  // namespace slides::vba
