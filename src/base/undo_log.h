// Putting state back when a piece of work fails half-way.
//
// A request changes the state it serves in several steps; when one of them
// fails for want of memory, what the earlier ones changed must be taken back.
// Each step that changes state first adds to the log an action that puts it
// back, then makes its change: an add that fails (it allocates) has changed
// nothing yet. When the work fails the actions run, newest first; when it
// succeeds they are forgotten. An action captures what it needs to restore
// (old values, moved-out parts) through state that outlives the add, so that a
// failed add loses nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace slides {

class UndoLog {
 public:
  UndoLog() = default;
  UndoLog(const UndoLog&) = delete;
  UndoLog& operator=(const UndoLog&) = delete;

  template <class F>
  void add(F action) {
    if (actions_.size() == actions_.capacity()) actions_.reserve(actions_.empty() ? 8 : 2 * actions_.size());
    actions_.push_back(std::make_unique<Holder<F>>(std::move(action)));
  }

  // How many actions the log holds: a mark to forget back to.
  size_t size() const { return actions_.size(); }
  bool empty() const { return actions_.empty(); }

  // Forgets the actions added since the mark, without running them: the state
  // they would restore was put back some other way (a whole copy restored).
  void forget_since(size_t mark) noexcept;
  // Runs every action, newest first, and forgets them. An action that fails in
  // turn leaves the state unknown: the process stops.
  void undo() noexcept;
  // Forgets every action: the work stands.
  void keep() noexcept { actions_.clear(); }

 private:
  struct Action {
    virtual ~Action() = default;
    virtual void run() = 0;
  };
  template <class F>
  struct Holder final : Action {
    explicit Holder(F f) : f(std::move(f)) {}
    void run() override { f(); }
    F f;
  };
  std::vector<std::unique_ptr<Action>> actions_;
};

// Where a piece of state finds the log of the work in progress. A copy of the
// state (a preview, a backup) must not log into the original's work, so a
// copied handle is empty, and assigning a state keeps the handle it had.
class UndoLogHandle {
 public:
  UndoLogHandle() = default;
  UndoLogHandle(const UndoLogHandle&) noexcept {}
  UndoLogHandle(UndoLogHandle&&) noexcept {}
  UndoLogHandle& operator=(const UndoLogHandle&) noexcept { return *this; }
  UndoLogHandle& operator=(UndoLogHandle&&) noexcept { return *this; }

  UndoLog* get() const { return log_; }
  void set(UndoLog* log) { log_ = log; }
  explicit operator bool() const { return log_ != nullptr; }
  UndoLog* operator->() const { return log_; }

  // Handles are equal whatever they hold: the records that carry one compare
  // by their data.
  bool operator==(const UndoLogHandle&) const { return true; }

 private:
  UndoLog* log_ = nullptr;
};

// Takes a handle's log away for a scope and gives it back at its end.
class UndoLogPause {
 public:
  explicit UndoLogPause(UndoLogHandle& handle) : handle_(handle), log_(handle.get()) { handle_.set(nullptr); }
  ~UndoLogPause() { handle_.set(log_); }
  UndoLogPause(const UndoLogPause&) = delete;
  UndoLogPause& operator=(const UndoLogPause&) = delete;
  UndoLog* log() const { return log_; }

 private:
  UndoLogHandle& handle_;
  UndoLog* log_;
};

}  // namespace slides
