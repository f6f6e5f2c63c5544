/*
 * Drops or runs logged actions from the newest back, so each one meets the state its own change
 * left.
 */
#include "base/undo_log.h"

#include "base/fatal.h"

namespace slides {

void UndoLog::forget_since(size_t mark) noexcept {
  while (actions_.size() > mark) actions_.pop_back();
}

void UndoLog::undo() noexcept {
  try {
    while (!actions_.empty()) {
      actions_.back()->run();
      actions_.pop_back();
    }
  } catch (...) {
    fatal("откат запроса не удался: состояние сеанса неизвестно");
  }
}

}  // namespace slides
