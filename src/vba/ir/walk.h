// The walk over a statement list and its nested bodies, without recursion.
#pragma once

#include <vector>

#include "vba/frontend/syntax_tree.h"

namespace slides::vba::lowering {

// Appends the statement lists nested directly in `s`, in source order: the If
// arms' bodies and the else body, the Case arms' bodies, the body of a For,
// For Each, Do, While or With. A procedure's body is not among them.
void append_nested_bodies(const Statement& s, std::vector<const std::vector<Statement>*>& out);

// Calls `visit` for every statement of the list and of the bodies nested in it,
// in statement order, depth first (a statement before its bodies). The walk
// keeps its own stack, so long lists and deep nesting cost no recursion.
template <class Visit>
void walk_statements(const std::vector<Statement>& statements, Visit&& visit) {
  struct Cursor {
    const Statement* next;
    const Statement* end;
  };
  std::vector<Cursor> stack{{statements.data(), statements.data() + statements.size()}};
  std::vector<const std::vector<Statement>*> bodies;
  while (!stack.empty()) {
    Cursor& top = stack.back();
    if (top.next == top.end) {
      stack.pop_back();
      continue;
    }
    const Statement& s = *top.next++;
    visit(s);
    bodies.clear();
    append_nested_bodies(s, bodies);
    // The first body goes on top, so it is walked first.
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
      stack.push_back({(*it)->data(), (*it)->data() + (*it)->size()});
    }
  }
}

}  // namespace slides::vba::lowering
