// Result<T>: a value or the readable reason it could not be produced; the one error type of the
// engine and the games. Everything that can fail for reasons outside the program (files, network,
// bytes, the system, the player's input) returns one, so callers decide on the fall-back:
//   if (auto r = DecodeImage(bytes)) use(*r); else Log::Warn(r.Error());
// Build a failure with `return Failure{"why"}`; a plain value converts to a success. The text is
// for a person: it says what went wrong and, where there is one, what fixes it ("free some space",
// "choose more pieces"). Result<void> is the form for work that has no value: `return {};`.
#pragma once
#include <optional>
#include <string>
#include <utility>

namespace jig {

struct Failure {
  std::string error;
};

template <typename T>
class Result {
 public:
  Result(T v) : value(std::move(v)) {}
  Result(Failure f) : error(f.error.empty() ? std::string("unknown error") : std::move(f.error)) {}

  bool Ok() const { return value.has_value(); }
  explicit operator bool() const { return value.has_value(); }
  // Empty on success.
  const std::string& Error() const { return error; }

  // Only call these when Ok().
  T& Value() & { return *value; }
  const T& Value() const& { return *value; }
  T&& Value() && { return std::move(*value); }
  T& operator*() & { return *value; }
  const T& operator*() const& { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }

  T ValueOr(T fallback) && { return value ? std::move(*value) : std::move(fallback); }

 private:
  std::optional<T> value;
  std::string error;
};

// Success, or the reason it failed, for work that produces no value.
template <>
class Result<void> {
 public:
  Result() = default;
  Result(Failure f) : failed(true), error(f.error.empty() ? std::string("unknown error") : std::move(f.error)) {}

  bool Ok() const { return !failed; }
  explicit operator bool() const { return !failed; }
  // Empty on success.
  const std::string& Error() const { return error; }

 private:
  bool failed = false;
  std::string error;
};

}  // namespace jig
