// The states of an element that the steps of the history keep.
//
// A step gives the element back exactly on undo and redo, so it keeps the
// element as it was before and after its edit. Kept as whole copies, a run of
// small edits of a long text or a large table would hold the element once per
// edit. Instead the states of an element form groups: one state of a group
// holds a whole copy, every other one only its difference to a neighbour (the
// splice of the text, the runs, paragraph formats, rows and other long lists
// the edit touched, and the short fields only when one of them changed). The
// state after one edit is the state before the next, so consecutive steps
// share it.
//
// Asking a state for its value moves the group's copy to that state, turning
// the differences on the way around; undoing and redoing step by step then
// costs one difference per step. A state's value never changes; only where the
// copy lives does. States are shared by copies of a document (previews and
// backups) for that reason, and a state that nothing refers to any more is let
// go with the differences that only it needed.
#pragma once

#include <memory>

#include "model/element.h"

namespace slides::document {

namespace detail {
struct VersionNode;
}

class ElementVersion {
 public:
  ElementVersion() = default;

  // A state holding the element, in a group of its own.
  static ElementVersion of(model::Element element);
  // A new state holding `next`, in the group of `base`: `base` keeps from now
  // on only its difference to the new state.
  static ElementVersion after(const ElementVersion& base, model::Element next);

  explicit operator bool() const { return node_ != nullptr; }
  // Whether the state's value equals the element.
  bool equals(const model::Element& element) const;
  // The same, the fields that records' equality passes over compared too.
  bool holds_exactly(const model::Element& element) const;
  // A copy of the state's value.
  model::Element value() const;
  // The state's value, read in place: it holds until a state of its group is
  // asked for its value again (or made after it).
  const model::Element& read() const;
  // Whether both name the same state.
  bool same(const ElementVersion& other) const { return node_ == other.node_; }

  // A reference that does not keep the state alive.
  class Weak {
   public:
    Weak() = default;
    ElementVersion lock() const;

   private:
    friend class ElementVersion;
    std::weak_ptr<detail::VersionNode> node_;
  };
  Weak weak() const;

 private:
  explicit ElementVersion(std::shared_ptr<detail::VersionNode> node) : node_(std::move(node)) {}
  std::shared_ptr<detail::VersionNode> node_;
};

}  // namespace slides::document
