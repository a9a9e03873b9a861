// World: scene loads at the end of the frame (objects kept across loads survive, the new scene
// starts on the next frame), lookups by path, name and tag, and Event<> raising with listeners
// that come and go while it runs.
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "support/core_test_support.h"

namespace jig::test {
namespace {

using Lines = std::vector<std::string>;

class CoreScenes : public StepWorld {};

TEST_F(CoreScenes, LoadHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  world.RegisterScene(0, [&](World& w) {
    SceneObject* menu = w.CreateObject("Menu");
    menu->AddComponent<Recorder>(&journal, "Menu");
    w.CreateObject("MenuChild", &menu->GetTransform());
  });
  world.RegisterScene(1, [&](World& w) { w.CreateObject("Level")->AddComponent<Recorder>(&journal, "Level"); });
  world.LoadSceneNow(0);
  EXPECT_EQ(world.ActiveScene(), 0);
  SceneObject* keeper = world.CreateObject("Keeper");
  keeper->AddComponent<Recorder>(&journal, "Keeper");
  world.DontDestroyOnLoad(keeper);
  Ref<SceneObject> menu = world.Find("Menu"), menuChild = world.Find("Menu/MenuChild"), kept = keeper;
  ASSERT_TRUE(menu && menuChild);
  Steps(1);
  journal.Take();

  menu->GetComponent<Recorder>()->onUpdate = [&](Recorder&) {
    world.LoadScene(1);
    EXPECT_EQ(world.ActiveScene(), 0);
    EXPECT_EQ(world.PendingScene(), 1);
    EXPECT_NE(world.Find("Menu"), nullptr);
  };
  Steps(1);
  EXPECT_EQ(world.ActiveScene(), 1);
  EXPECT_EQ(world.PendingScene(), -1);
  EXPECT_FALSE(menu);
  EXPECT_FALSE(menuChild);
  ASSERT_TRUE(kept);
  EXPECT_EQ(world.Roots(), (std::vector<SceneObject*>{world.Find("Level"), keeper}));
  EXPECT_EQ(journal.Take(), (Lines{"Menu.update@1", "Keeper.update@1", "Menu.disable@1", "Menu.destroy@1",
                                   "Level.create@1", "Level.enable@1"}));
  Steps(1);
  EXPECT_EQ(journal.Take(), (Lines{"Level.start@2", "Keeper.update@2", "Level.update@2"}));

  // Loading again keeps the keeper and rebuilds the level from scratch.
  world.LoadScene(1);
  Steps(1);
  EXPECT_TRUE(kept);
  EXPECT_EQ(world.ObjectCount(), 2u);
}

TEST_F(CoreScenes, UnknownSceneIsAnErrorAndChangesNothing) {
  world.RegisterScene(0, [](World& w) { w.CreateObject("Menu"); });
  world.LoadSceneNow(0);
  LogCapture log;
  world.LoadScene(7);
  world.LoadSceneNow(8);
  Steps(1);
  EXPECT_EQ(world.ActiveScene(), 0);
  EXPECT_NE(world.Find("Menu"), nullptr);
  EXPECT_TRUE(log.Contains("LoadScene: no scene number 7", LogLevel::Error));
  EXPECT_TRUE(log.Contains("LoadScene: no scene number 8", LogLevel::Error));
}

class CoreFind : public StepWorld {
 protected:
  // Canvas / Panel (inactive template) / Button
  //        / Panel / Button / Label
  // Board  / Piece (tag) , Hidden (inactive, tag) / Deep (tag)
  CoreFind() {
    canvas = world.CreateObject("Canvas");
    templatePanel = world.CreateObject("Panel", &canvas->GetTransform());
    templateButton = world.CreateObject("Button", &templatePanel->GetTransform());
    templatePanel->SetActive(false);
    panel = world.CreateObject("Panel", &canvas->GetTransform());
    button = world.CreateObject("Button", &panel->GetTransform());
    label = world.CreateObject("Label", &button->GetTransform());
    SceneObject* board = world.CreateObject("Board");
    piece = world.CreateObject("Piece", &board->GetTransform());
    piece->SetTag("PiezaPuzzle");
    hidden = world.CreateObject("Hidden", &board->GetTransform());
    hidden->SetTag("PiezaPuzzle");
    deep = world.CreateObject("Deep", &hidden->GetTransform());
    deep->SetTag("PiezaPuzzle");
    hidden->SetActive(false);
  }
  SceneObject *canvas, *templatePanel, *templateButton, *panel, *button, *label, *piece, *hidden, *deep;
};

TEST_F(CoreFind, ByPathAndBareName) {
  struct Case {
    const char* path;
    SceneObject* active;
    SceneObject* any;
  };
  const Case cases[] = {
      // The first Panel is a hidden template; an active path goes on to the next Panel.
      {"Canvas/Panel/Button", button, templateButton},
      {"Canvas/Panel/Button/Label", label, label},
      {"Canvas/Panel", panel, templatePanel},
      {"Canvas", canvas, canvas},
      {"Button", button, templateButton},
      {"Label", label, label},
      {"Deep", nullptr, deep},
      {"Board/Hidden/Deep", nullptr, deep},
      {"Panel/Button", nullptr, nullptr},  // paths start at a root
      {"Canvas/Nope", nullptr, nullptr},
      {"Canvas/Panel/", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(world.Find(c.path), c.active);
    EXPECT_EQ(world.FindIncludingInactive(c.path), c.any);
  }
}

TEST_F(CoreFind, ByTagFindsActiveObjectsOnly) {
  EXPECT_EQ(world.FindWithTag("PiezaPuzzle"), piece);
  EXPECT_EQ(world.FindObjectsWithTag("PiezaPuzzle"), (std::vector<SceneObject*>{piece}));
  hidden->SetActive(true);
  EXPECT_EQ(world.FindObjectsWithTag("PiezaPuzzle"), (std::vector<SceneObject*>{piece, hidden, deep}));
  piece->SetActive(false);
  EXPECT_EQ(world.FindWithTag("PiezaPuzzle"), hidden);
  EXPECT_EQ(world.FindWithTag("PiezaColocada"), nullptr);
}

TEST(CoreEvent, RaisesInOrderWhileListenersComeAndGo) {
  Event<int> event;
  std::vector<std::string> calls;
  int a, b, c, d;
  event.Add(&a, [&](int v) {
    calls.push_back("a" + std::to_string(v));
    if (v == 1) {
      event.Remove(&b);  // removed during the raise: not called now
      event.Add(&c, [&](int w) { calls.push_back("c" + std::to_string(w)); });  // waits for the next raise
    }
  });
  event.Add(&b, [&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.Add(&d, [&](int v) { calls.push_back("d" + std::to_string(v)); });
  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "d1"}));
  calls.clear();
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "d2", "c2"}));
  EXPECT_EQ(event.ListenerCount(), 3u);

  // A listener that removes itself while running, and one owner with two listeners.
  calls.clear();
  event.Add(&d, [&](int v) { calls.push_back("d'" + std::to_string(v)); });
  event.Remove(&a);
  event.Add(&a, [&](int v) {
    calls.push_back("self" + std::to_string(v));
    event.Remove(&a);
  });
  event(3);
  event(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"d3", "c3", "d'3", "self3", "d4", "c4", "d'4"}));
  event.Remove(&d);
  EXPECT_EQ(event.ListenerCount(), 1u);
  event.RemoveAll();
  EXPECT_FALSE(event.HasListeners());
}

// A listener that forgets to unsubscribe; the second base puts its Handleable part at another address
// than `this`, as a component with an interface first would.
struct Interface {
  virtual ~Interface() = default;
  int padding = 0;
};
class Forgetful final : public Interface, public Component {
  JIG_COMPONENT_NO_CLONE(Forgetful)
 public:
  Forgetful(Event<int>* event, std::vector<int>* heard) : event(event), heard(heard) {}
  void OnCreate() override {
    event->Add(this, [this](int v) { heard->push_back(v); });
  }
  void Unsubscribe() { event->Remove(this); }
  Event<int>* event;
  std::vector<int>* heard;
};

TEST_F(CoreScenes, EventsSkipListenersWhoseOwnerWasDestroyed) {
  Event<int> event;
  std::vector<int> heard;
  SceneObject* a = world.CreateObject("A");
  SceneObject* b = world.CreateObject("B");
  a->AddComponent<Forgetful>(&event, &heard);
  Forgetful* keeper = b->AddComponent<Forgetful>(&event, &heard);
  event.Raise(1);
  EXPECT_EQ(heard, (std::vector<int>{1, 1}));
  world.Destroy(a);  // never removes its listener
  Steps(1);
  EXPECT_EQ(event.ListenerCount(), 1u);
  heard.clear();
  event.Raise(2);  // would call into freed memory without the handle check
  EXPECT_EQ(heard, (std::vector<int>{2}));
  keeper->Unsubscribe();  // removing by `this` finds the listener added by `this`
  EXPECT_FALSE(event.HasListeners());
}

}  // namespace
}  // namespace jig::test
