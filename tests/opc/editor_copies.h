// What the tests of the part editors share.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "opc/package.h"

namespace slides::opc {

// A copy of an editor goes on apart from the one it was copied from, as a copy
// of its package does. `step(editor, package, expected, n)` makes the n-th
// change through the editor into `package` and the same change, made afresh,
// into `expected`; `text` reads the part edited. The copy changes first, then
// the one copied, then the copy again: each package holds its own changes
// only, and a package left unread holds what it held when it was left.
template <class Editor, class Step, class Text>
void expect_copies_go_on_apart(Editor& editor, Package& through_editor, Package& one_by_one, const Step& step,
                               const Text& text) {
  step(editor, through_editor, one_by_one, 1);
  const Package left = through_editor;
  const std::string left_text = text(one_by_one);
  Editor copy = editor;
  Package through_copy = through_editor;
  Package copy_one_by_one = one_by_one;
  step(copy, through_copy, copy_one_by_one, 2);
  step(editor, through_editor, one_by_one, 3);
  step(copy, through_copy, copy_one_by_one, 4);
  step(editor, through_editor, one_by_one, 5);
  EXPECT_EQ(text(through_copy), text(copy_one_by_one));
  EXPECT_EQ(text(through_editor), text(one_by_one));
  EXPECT_EQ(text(left), left_text);
}

}  // namespace slides::opc
