// The lock of a shared runtime object (Collection, Dictionary, RegExp). Every
// access to the contents takes the lock for its whole length. An access that is
// interrupted while it holds the lock (an exception unwinding through it) marks
// the contents poisoned; any later access then stops the program with the
// object's fixed message. Ordinary input never gets there.
#pragma once

#include <exception>
#include <mutex>
#include <string_view>
#include <utility>

#include "base/fatal.h"

namespace slides::vba {

template <class T>
class Guarded {
 public:
  template <class... Args>
  explicit Guarded(std::string_view poisoned_message, Args&&... args)
      : poisoned_message_(poisoned_message), data_(std::forward<Args>(args)...) {}

  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  // Runs `access` on the contents with the lock held and returns what it returns.
  template <class F>
  decltype(auto) with(F&& access) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (poisoned_) fatal(poisoned_message_);
    PoisonOnUnwind mark(poisoned_);
    return std::forward<F>(access)(data_);
  }

 private:
  struct PoisonOnUnwind {
    explicit PoisonOnUnwind(bool& poisoned) : poisoned(poisoned), unwinding(std::uncaught_exceptions()) {}
    ~PoisonOnUnwind() {
      if (std::uncaught_exceptions() > unwinding) poisoned = true;
    }
    bool& poisoned;
    int unwinding;
  };

  std::string_view poisoned_message_;
  mutable std::mutex mutex_;
  mutable bool poisoned_ = false;
  mutable T data_;
};

}  // namespace slides::vba
