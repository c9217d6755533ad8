// Runs a piece of code when the scope ends, however it ends: restoring a
// setting or a flag after work that may raise.
#pragma once

#include <utility>

namespace sqlc::common {

template <class F>
class ScopeExit {
  public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit() { f_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

  private:
    F f_;
};

}  // namespace sqlc::common
