// Inspector: the visitor a component's Describe() hands its fields to, under the game's names.
// The driver's `dump` turns them into JSON, Clone uses the same walk to re-point references, and the
// debug overlay lists them. Describe takes fields by reference; read-only values go through ReadOnly().
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace jig {

struct Sprite;
class Texture;
struct Mesh;

class Inspector {
 public:
  virtual ~Inspector() = default;

  virtual void Field(std::string_view, bool&) {}
  virtual void Field(std::string_view, int&) {}
  virtual void Field(std::string_view, float&) {}
  virtual void Field(std::string_view, std::string&) {}
  virtual void Field(std::string_view, Vec2&) {}
  virtual void Field(std::string_view, Vec2i&) {}
  virtual void Field(std::string_view, Vec3&) {}
  virtual void Field(std::string_view, Color&) {}
  virtual void Field(std::string_view, std::shared_ptr<Sprite>&) {}
  virtual void Field(std::string_view, std::shared_ptr<Texture>&) {}
  virtual void Field(std::string_view, std::shared_ptr<Mesh>&) {}
  virtual void Field(std::string_view, RefBase&) {}
  // An enum value with its name; `value` is the raw integer.
  virtual void EnumField(std::string_view, int& /*value*/, std::string_view /*valueName*/) {}
  // Lists: BeginList, then one Field("", element) per element, then EndList.
  virtual void BeginList(std::string_view) {}
  virtual void EndList() {}

  // Enums need a `const char* EnumName(E)` found by argument-dependent lookup.
  template <typename E>
  requires std::is_enum_v<E>
  void Field(std::string_view name, E& value) {
    int raw = static_cast<int>(value);
    EnumField(name, raw, EnumName(value));
  }
  template <typename T>
  void Field(std::string_view name, Ref<T>& ref) {
    Field(name, static_cast<RefBase&>(ref));
  }
  template <typename T>
  void Field(std::string_view name, std::vector<T>& list) {
    BeginList(name);
    for (T& element : list) Field(std::string_view{}, element);
    EndList();
  }
  // A computed value shown by dump but never written back.
  template <typename T>
  void ReadOnly(std::string_view name, T value) {
    Field(name, value);
  }
};

}  // namespace jig
