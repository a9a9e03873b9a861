// Frame routines: C++20 coroutines that a component starts with StartRoutine(). Inside one,
// `co_await NextFrame{}` waits a frame, `co_await Seconds{t}` waits t seconds of game time, and
// `co_await x` waits for anything with `bool IsDone() const` (a web request, a tween, another
// routine's handle). The first step runs at once; the routine stops with its owner.
#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/coroutine.h"

namespace jig {

class World;

struct NextFrame {};
struct Seconds {
  float value;
};
struct WaitUntil {
  std::function<bool()> condition;
};

template <typename T>
concept DoneAwaitable = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

// What a started routine leaves behind: done once the routine has finished or was stopped.
class RoutineHandle {
 public:
  struct State {
    bool done = false;
    bool stopped = false;
    bool running = false;
  };
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<State> s) : state(std::move(s)) {}
  bool IsDone() const { return !state || state->done; }
  bool IsValid() const { return state != nullptr; }
  const std::shared_ptr<State>& GetState() const { return state; }

 private:
  std::shared_ptr<State> state;
};

class Routine {
 public:
  // What a wait needs from the frame loop: a frame for every pass, one at a given game time, or a
  // look now and then at a condition.
  enum class Wake { Poll, NextFrame, At };
  struct WaitAwaiter {
    std::function<bool()> ready;
    Wake wake = Wake::Poll;
    double wakeAt = 0;  // game time, with Wake::At
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
      h.promise().ready = std::move(ready);
      h.promise().wake = wake;
      h.promise().wakeAt = wakeAt;
    }
    void await_resume() const noexcept {}
  };

  struct promise_type {
    World* world = nullptr;
    std::function<bool()> ready;  // the current wait; empty means "resume on the next pass"
    Wake wake = Wake::NextFrame;
    double wakeAt = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(Seconds s);
    WaitAwaiter await_transform(WaitUntil w) { return {std::move(w.condition), Wake::Poll, 0}; }
    // clang-format 14 cannot lay out requires-clauses.
    // clang-format off
    template <typename T>
      requires DoneAwaitable<T>
    WaitAwaiter await_transform(T& waited) {
      return {[&waited] { return waited.IsDone(); }, Wake::Poll, 0};
    }
    template <typename T>
      requires DoneAwaitable<T> && (!std::is_lvalue_reference_v<T>)
    WaitAwaiter await_transform(T&& waited) {
      return {[kept = std::forward<T>(waited)] { return kept.IsDone(); }, Wake::Poll, 0};
    }
    template <typename T>
      requires DoneAwaitable<T>
    WaitAwaiter await_transform(const std::shared_ptr<T>& waited) {
      return {[waited] { return !waited || waited->IsDone(); }, Wake::Poll, 0};
    }
    // clang-format on
  };

  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle) handle.destroy();
      handle = std::exchange(o.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }
  // The scheduler takes the coroutine over.
  Handle Release() { return std::exchange(handle, {}); }

 private:
  Handle handle;
};

}  // namespace jig
