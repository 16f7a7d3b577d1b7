// Hooks that change the object tree while the engine walks it: destroying,
// re-parenting, (de)activating or adding to objects inside their callbacks.

#include <gtest/gtest.h>

#include <functional>

#include "engine/test_components.h"
#include "support/scene_fixture.h"

using namespace pl;
using namespace pl::engine;
using pl::test::journal;
using pl::test::Recorder;

namespace {

class TreeChanges : public pl::test::SceneFixture {
 protected:
  // The journal is shared by the whole program, so entries from an earlier test would spoil the
  // counts.
  void SetUp() override { journal().clear(); }
  int count(std::string_view what) const {
    int n = 0;
    // Entries must match in full: "a:destroy" does not count "a:hook destroy".
    for (const auto& e : journal()) n += e == what;
    return n;
  }
};

// Runs a hook given by the test.
struct TreeHook;
using Hook = TreeHook;
struct TreeHook : Component {
  std::function<void(Hook&)> create, disable, destroy, message;
  void onCreate() override { if (create) create(*this); }
  void onDisable() override { if (disable) disable(*this); }
  void onDestroy() override {
    // Logged before the hook runs, so a destroy that re-enters this callback shows up as a second
    // entry.
    journal().push_back(object().name() + ":hook destroy");
    if (destroy) destroy(*this);
  }
  void Poke() { if (message) message(*this); }
};
PL_REGISTER_COMPONENT(TreeHook) { PL_MESSAGE(Poke); }

// P with children A, B, C; each child carries a Hook and a Recorder labelled
// after it.
struct Family {
  // These are raw pointers and dangle once a destroyed tree is freed at the end of the frame. Take
  // a Ref beforehand to ask about an object later.
  Object* p;
  Object* kids[3];
  Hook* hooks[3];
  Recorder* recs[3];
};

Family family(Scene& s) {
  Family f{};
  f.p = &s.createObject("P");
  const char* names[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    f.kids[i] = &s.createObject(names[i], f.p);
    f.hooks[i] = &f.kids[i]->addComponent<Hook>();
    // The Hook goes on before the Recorder, so each child has a component that can change the tree
    // and one that records what reached it.
    f.recs[i] = &f.kids[i]->addComponent<Recorder>();
    f.recs[i]->label = names[i];
  }
  return f;
}

TEST_F(TreeChanges, DestroyReachesEveryDescendantWhateverTheHooksDo) {
  struct Case {
    const char* what;
    std::function<void(Family&)> arm;
  };
  // Each case arms one hook on a new family, and destroying P then sets it off. Whatever that hook
  // does to the tree, b and c must be destroyed exactly once.
  const Case cases[] = {
      {"a destroys itself on destroy",
       [](Family& f) { f.hooks[0]->destroy = [](Hook& h) { h.scene().destroy(h.object()); }; }},
      {"a destroys itself on disable",
       [](Family& f) { f.hooks[0]->disable = [](Hook& h) { h.scene().destroy(h.object()); }; }},
      {"b destroys its older sibling",
       [](Family& f) { f.hooks[1]->destroy = [&f](Hook& h) { h.scene().destroy(*f.kids[0]); }; }},
      {"a moves itself to the root",
       [](Family& f) { f.hooks[0]->disable = [](Hook& h) { h.object().setParent(nullptr); }; }},
      {"a adds a child to P",
       [](Family& f) {
         // P is already being destroyed when this adds a child to it, so the newcomer must not
         // outlive P or get a frame.
         f.hooks[0]->destroy = [&f](Hook& h) { h.scene().createObject("late", f.p).addComponent<Recorder>().label = "late"; };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal().clear();
    Scene& s = emptyScene();
    Family f = family(s);
    c.arm(f);
    frames(1);
    // Taken while the objects are alive, since the raw pointers in f can't tell whether their
    // target has been destroyed.
    Ref<Recorder> b = f.recs[1], cc = f.recs[2];
    s.destroy(*f.p);
    EXPECT_FALSE(b);
    EXPECT_FALSE(cc);
    // At most once, not exactly once: a hook that moves a to the root may take it out of P's
    // destruction altogether.
    EXPECT_LE(count("a:hook destroy"), 1);
    EXPECT_LE(count("a:destroy"), 1);
    EXPECT_EQ(count("b:destroy"), 1);
    EXPECT_EQ(count("c:destroy"), 1);
    // The search includes inactive objects, so a late child can't be hidden merely by being
    // switched off.
    EXPECT_EQ(s.findIncludingInactive("late"), nullptr);
    journal().clear();
    frames(2);  // the tree is freed: nothing of it may run
    EXPECT_EQ(count("b:frame") + count("c:frame") + count("late:frame"), 0);
    // Replacing the scene here, while f is still in scope, means that a hook holding a reference
    // to f can't fire in a later pass.
    emptyScene();  // the hooks refer to this case's family
  }
}

TEST_F(TreeChanges, DeactivationReachesEveryChildWhenOneMovesAway) {
  Scene& s = emptyScene();
  Family f = family(s);
  // When a leaves, b slides into its slot in P's child list. A walk by index over the live list
  // would go on to slot 1, find c there and skip b.
  f.hooks[0]->disable = [](Hook& h) { h.object().setParent(nullptr); };
  frames(1);
  f.p->setActive(false);
  EXPECT_TRUE(f.kids[0]->activeInHierarchy());  // moved out, active again at the root
  EXPECT_FALSE(f.kids[1]->activeInHierarchy());
  EXPECT_FALSE(f.kids[2]->activeInHierarchy());
  EXPECT_EQ(count("b:disable"), 1);
  EXPECT_EQ(count("c:disable"), 1);
}

TEST_F(TreeChanges, AHookThatReactivatesItsObjectLeavesEveryComponentActive) {
  Scene& s = emptyScene();
  Object& o = s.createObject("O");
  auto& hook = o.addComponent<Hook>();
  auto& rec = o.addComponent<Recorder>();
  hook.disable = [once = true](Hook& h) mutable {
    // The flag lets the hook reactivate its object once. Without it, later disables would also
    // switch the object back on.
    if (std::exchange(once, false)) h.object().setActive(true);
  };
  frames(1);
  o.setActive(false);
  // The inner setActive(true) runs inside the outer setActive(false). If the outer call then
  // carried on disabling components, the object would be active with some of them off.
  EXPECT_TRUE(o.activeInHierarchy());
  EXPECT_TRUE(hook.isActiveAndEnabled());
  EXPECT_TRUE(rec.isActiveAndEnabled());
}

TEST_F(TreeChanges, CreationReachesEverySiblingWhenOneMovesAwayDuringTheBuild) {
  Scene& s = emptyScene();
  // onCreate is held back until endBuild, which leaves time to arm a's create hook after family()
  // has already added the component.
  s.beginBuild();
  Family f = family(s);
  f.hooks[0]->create = [](Hook& h) { h.object().setParent(nullptr); };
  // A copy, because a becomes a root while endBuild is running and the scene's own list changes
  // under the walk.
  std::vector<Object*> roots(s.roots().begin(), s.roots().end());
  s.endBuild(roots);
  EXPECT_EQ(count("a:create"), 1);
  EXPECT_EQ(count("b:create"), 1);
  EXPECT_EQ(count("c:create"), 1);
}

TEST_F(TreeChanges, BroadcastReachesEveryChildWhenAHandlerDestroysItsObject) {
  Scene& s = emptyScene();
  Family f = family(s);
  std::vector<std::string> poked;
  for (Hook* h : f.hooks) h->message = [&poked](Hook& me) { poked.push_back(me.object().name()); };
  // Replaces the handler that the loop gave to a; b and c keep the plain one.
  f.hooks[0]->message = [&poked](Hook& me) {
    poked.push_back(me.object().name());
    me.scene().destroy(me.object());
  };
  frames(1);
  f.p->broadcast("Poke");
  // Destroying a takes it out of the walk but must not cost its siblings the message.
  EXPECT_EQ(poked, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TreeChanges, AMessageStopsAtAHandlerThatDeactivatesItsObject) {
  Scene& s = emptyScene();
  Object& o = s.createObject("O");
  std::vector<int> ran;
  auto& first = o.addComponent<Hook>();
  auto& second = o.addComponent<Hook>();
  // The message goes to the components in the order they were added, so deactivating the object
  // here must keep it from the second Hook.
  first.message = [&ran](Hook& h) { ran.push_back(1); h.object().setActive(false); };
  second.message = [&ran](Hook&) { ran.push_back(2); };
  frames(1);
  o.send("Poke");
  EXPECT_EQ(ran, std::vector<int>{1});
}

TEST_F(TreeChanges, NothingAttachesToAnObjectDestroyedThisFrame) {
  Scene& s = emptyScene();
  Object& gone = s.createObject("Gone");
  Object& keep = s.createObject("Keep");
  frames(1);
  // The object is marked destroyed but its memory lasts until the frame ends, so the calls on gone
  // below still have a valid target.
  s.destroy(gone);
  auto& rec = gone.addComponent<Recorder>();
  rec.label = "added";
  Object& child = s.createObject("Child", &gone);
  child.addComponent<Recorder>().label = "child";
  keep.setParent(&gone);
  // Both additions return usable references, but to things already marked destroyed. They get
  // neither onCreate nor a frame, and must not be touched after frames(2).
  EXPECT_TRUE(rec.destroyed());
  EXPECT_TRUE(child.destroyed());
  // The move is refused, which leaves keep alive at the root instead of being destroyed along with
  // gone.
  EXPECT_EQ(keep.parent(), nullptr);
  EXPECT_FALSE(keep.destroyed());
  EXPECT_EQ(s.find("Child"), nullptr);
  frames(2);
  EXPECT_EQ(count("added:frame") + count("child:frame"), 0);
  EXPECT_EQ(count("added:create") + count("child:create"), 0);
  // Keep is the one object left; Gone and its rejected child have been freed.
  EXPECT_EQ(s.objectCount(), 1u);
}

}  // namespace
