// The coroutine library types under their C++20 names in every build. Emscripten's libc++ (13) has
// only the Coroutines TS header; its clang looks there for the promise machinery by itself, and
// the game's code names the types as std:: everywhere.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
