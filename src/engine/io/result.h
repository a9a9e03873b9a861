// Result<T>: a value or the readable reason it could not be produced.
// The io layer returns these for everything that reads outside data (files, network, bytes),
// so callers decide on the fall-back: `if (auto r = DecodeImage(bytes)) use(*r); else Log(r.Error())`.
// Build a failure with `return Failure{"why"}`; a plain value converts to a success.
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

}  // namespace jig
