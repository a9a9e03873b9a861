// DrawListWriter: fills a DrawList command by command, reusing the storage the list already holds.
// A frame's list has nearly the same shape as the last one, so writing over the old commands in place
// keeps the stencil passes' mask vectors allocated: building a frame allocates nothing once warm.
//   DrawListWriter out(list);  QuadCmd& q = out.Next<QuadCmd>();  ...  out.Finish();
#pragma once
#include <type_traits>
#include <variant>

#include "engine/render/draw_list.h"

namespace jig {

class DrawListWriter {
 public:
  // Writes from command `start` on; whatever the list held from there is overwritten.
  explicit DrawListWriter(DrawList& list, size_t start = 0) : list(list), next(start) {}

  // A fresh command of type T at the next position. The reference is valid until the next call.
  template <typename T>
  T& Next() {
    auto& commands = list.commands;
    if (next < commands.size()) {
      DrawCommand& slot = commands[next++];
      if (T* existing = std::get_if<T>(&slot)) {
        if constexpr (std::is_same_v<T, StencilPassCmd>) {
          existing->masks.clear();  // keeps its capacity
        } else {
          *existing = T{};
        }
        return *existing;
      }
      return slot.emplace<T>();
    }
    ++next;
    return std::get<T>(commands.emplace_back(std::in_place_type<T>));
  }
  // Drops the commands left over from the list's previous contents.
  void Finish() {
    if (next < list.commands.size()) {
      list.commands.erase(list.commands.begin() + static_cast<std::ptrdiff_t>(next), list.commands.end());
    }
  }
  size_t Count() const { return next; }
  DrawList& List() { return list; }

 private:
  DrawList& list;
  size_t next;
};

}  // namespace jig
