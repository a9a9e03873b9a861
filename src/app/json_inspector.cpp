/*
 * Builds JSON by letting components describe themselves to an inspector that records values
 * instead of editing them. DumpObject gathers an object's own state, calls DumpFields for each
 * component and then recurses into the child transforms. DumpFields gives Describe a new
 * JsonInspector, so field names of two components never mix. The Field overloads convert a value
 * and pass it to Put, which writes it to the innermost open list or, with no list open, to the
 * result object.
 */
#include "app/json_inspector.h"

#include <vector>

#include "engine/core/inspector.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace jig {
namespace {

nlohmann::json Array(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

class JsonInspector final : public Inspector {
 public:
  using Inspector::Field;

  void Field(std::string_view name, bool& v) override { Put(name, v); }
  void Field(std::string_view name, int& v) override { Put(name, v); }
  void Field(std::string_view name, float& v) override { Put(name, v); }
  void Field(std::string_view name, std::string& v) override { Put(name, v); }
  void Field(std::string_view name, Vec2& v) override { Put(name, nlohmann::json::array({v.x, v.y})); }
  void Field(std::string_view name, Vec2i& v) override { Put(name, nlohmann::json::array({v.x, v.y})); }
  void Field(std::string_view name, Vec3& v) override { Put(name, Array(v)); }
  void Field(std::string_view name, Color& v) override { Put(name, nlohmann::json::array({v.r, v.g, v.b, v.a})); }
  void Field(std::string_view name, std::shared_ptr<Sprite>& v) override {
    Put(name, v ? nlohmann::json(v->name) : nlohmann::json(nullptr));
  }
  void Field(std::string_view name, std::shared_ptr<Texture>& v) override {
    Put(name, v ? nlohmann::json(v->name) : nlohmann::json(nullptr));
  }
  void Field(std::string_view name, std::shared_ptr<Mesh>& v) override {
    Put(name, v ? nlohmann::json(v->name) : nlohmann::json(nullptr));
  }
  // A reference ends as null in two cases: the handle has no target, or the target belongs to no
  // scene object.
  void Field(std::string_view name, RefBase& ref) override {
    Handleable* target = ref.GetBase();
    SceneObject* object = target ? target->HandleObject() : nullptr;
    Put(name, object ? nlohmann::json(object->Path()) : nlohmann::json(nullptr));
  }
  void EnumField(std::string_view name, int&, std::string_view valueName) override {
    Put(name, std::string(valueName));
  }
  void BeginList(std::string_view name) override { stack.push_back({std::string(name), nlohmann::json::array()}); }
  // The list must leave the stack before Put runs, or it would be added to itself instead of to
  // its parent. A call with no open list is ignored, and a list that is never ended does not reach
  // the result.
  void EndList() override {
    if (stack.empty()) return;
    Pending list = std::move(stack.back());
    stack.pop_back();
    Put(list.name, std::move(list.value));
  }

  nlohmann::json result = nlohmann::json::object();

 private:
  struct Pending {
    std::string name;
    nlohmann::json value;
  };
  // List elements lose their names: BeginList("sizes"), two fields of 3 and 5, then EndList give
  // "sizes": [3, 5]. Outside a list, a repeated name overwrites the earlier value.
  void Put(std::string_view name, nlohmann::json value) {
    if (!stack.empty()) {
      stack.back().value.push_back(std::move(value));
    } else {
      result[std::string(name)] = std::move(value);
    }
  }
  std::vector<Pending> stack;
};

}  // namespace

nlohmann::json DumpFields(Component& component) {
  JsonInspector inspector;
  component.Describe(inspector);
  return inspector.result;
}

nlohmann::json DumpObject(SceneObject& object) {
  const Transform& t = object.GetTransform();
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : object.Components()) {
    // This is the component's own flag, so it can be true while the object is inactive.
    components.push_back({{"type", c->TypeName()}, {"enabled", c->Enabled()}, {"fields", DumpFields(*c)}});
  }
  nlohmann::json children = nlohmann::json::array();
  for (Transform* child : t.Children()) {
    // Children waiting for destruction are left out with their whole subtree; the object passed in
    // by the caller is not checked.
    if (!child->Object().IsDestroyPending()) children.push_back(DumpObject(child->Object()));
  }
  float eulerZ = t.LocalEulerAngles().z;
  return {{"name", object.Name()},
          {"path", object.Path()},
          {"tag", object.Tag()},
          {"layer", object.Layer()},
          {"active", object.ActiveSelf()},
          {"activeInHierarchy", object.ActiveInHierarchy()},
          {"position", Array(t.Position())},
          {"localPosition", Array(t.LocalPosition())},
          {"eulerZ", eulerZ},
          {"localScale", Array(t.LocalScale())},
          {"components", std::move(components)},
          {"children", std::move(children)}};
}

}  // namespace jig
