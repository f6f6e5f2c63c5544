// Call statements, Load and Unload, Err.Raise and Err.Clear.
#include <gtest/gtest.h>

#include "lowering_fixture.h"

namespace slides::vba {
namespace {

using test::lower_body;

// Lowers one VBA statement at a time and compares the printed instructions. In a call's back(...)
// list, a name is the variable written back after the call, origin marks an argument read through
// a path or call, and a dash means no write-back.
struct Case {
  const char* body;
  const char* blocks;
};

TEST(CallLoweringTest, WriteBacksFollowHowEachArgumentIsPassed) {
  // An omitted argument becomes Missing, so in Foo 1, , 3 the value 3 stays third. A named
  // argument has a back entry in a plain call but none in a member call, so there the list can be
  // shorter than the arguments. CallByName keeps its first argument as an object, both as a plain
  // name and as a member.
  const Case cases[] = {
      {"Foo x", "0:\n  %0 = load x\n  call Foo(%0) back(x)\n  return\n"},
      {"Call Foo(x)", "0:\n  %0 = load x\n  call Foo(%0) back(x)\n  return\n"},
      // Parentheses around the only argument of a plain name pass it by value.
      {"Foo (x)", "0:\n  %0 = load x\n  call Foo(%0) back(-)\n  return\n"},
      {"Foo (x + 0)", "0:\n  %0 = load x\n  %1 = %0 + 0\n  call Foo(%1) back(-)\n  return\n"},
      {"Foo ByVal x", "0:\n  %0 = load x\n  call Foo(%0) back(-)\n  return\n"},
      {"Foo x.y !z", "0:\n  %0 = member x.y!z\n  call Foo(%0) back(-)\n  return\n"},
      {"Foo a(1)", "0:\n  %0 = call a(1) back(-)\n  call Foo(%0) back( origin)\n  return\n"},
      {"Foo o.p", "0:\n  %0 = member o.p\n  call Foo(%0) back( origin)\n  return\n"},
      {"Foo 1, , 3", "0:\n  call Foo(1, Missing, 3) back(-, -, -)\n  return\n"},
      {"Foo x, Key:=y",
       "0:\n  %0 = load x\n  %1 = load y\n  call Foo(%0, Key:=%1) back(x, y)\n  return\n"},
      {"MsgBox x", "0:\n  %0 = load x\n  call MsgBox(%0) back(x)\n  return\n"},
      // Through a path the parentheses keep the write-back, and named
      // arguments carry none.
      {"obj.Method (x)", "0:\n  %0 = load x\n  member obj.Method args(%0) back(x)\n  return\n"},
      {"obj.Method x, Key:=y",
       "0:\n  %0 = load x\n  %1 = load y\n  member obj.Method args(%0, Key:=%1) back(x)\n  return\n"},
      {"Debug.Print a; b",
       "0:\n  %0 = load a\n  %1 = load b\n  member Debug.Print args(%0, %1) back(a, b)\n  return\n"},
      {"x.CallByName o.Child, \"M\"",
       "0:\n  %0 = member o.Child keep\n  member x.CallByName args(%0, \"M\") back( origin, -)\n"
       "  return\n"},
      {"CallByName o.Child, \"M\", 1",
       "0:\n  %0 = member o.Child keep\n  call CallByName(%0, \"M\", 1) back( origin, -, -)\n"
       "  return\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(lower_body(c.body), c.blocks) << c.body;
}

TEST(CallLoweringTest, LoadUnloadAndErr) {
  // Load and Unload have their own instruction only for a single plain name, with or without
  // parentheses. A second argument or a member path turns Load into an ordinary call with
  // write-backs. Err is matched in either case, and an omitted Raise argument still holds its
  // place as Missing.
  const Case cases[] = {
      {"Load Form1", "0:\n  load Form1\n  return\n"},
      {"Load (Form1)", "0:\n  load Form1\n  return\n"},
      {"Unload Me", "0:\n  unload Me\n  return\n"},
      {"Load Form1, 2", "0:\n  %0 = load Form1\n  call Load(%0, 2) back(Form1, -)\n  return\n"},
      {"Load x.y", "0:\n  %0 = member x.y\n  call Load(%0) back( origin)\n  return\n"},
      {"Err.Raise 5", "0:\n  err.raise(5)\n  return\n"},
      {"Err.Raise 5, , \"x\"", "0:\n  err.raise(5, Missing, \"x\")\n  return\n"},
      {"err.raise n, s", "0:\n  %0 = load n\n  %1 = load s\n  err.raise(%0, %1)\n  return\n"},
      {"Err.Clear", "0:\n  err.clear\n  return\n"},
      {"Err.Clear()", "0:\n  err.clear\n  return\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(lower_body(c.body), c.blocks) << c.body;
}

}  // namespace
}  // namespace slides::vba
