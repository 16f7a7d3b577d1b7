#include "platform/engine/scene.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/template.h"

namespace pl::engine {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {
  pendingStart_.reserve(256);
}

Scene::~Scene() {
  // Unloading runs every onDisable/onDestroy while all memory is still there,
  // then frees objects before the systems their components registered with.
  std::vector<Object*> roots = roots_;
  for (Object* r : roots) destroy(*r);
  removeDestroyed();
  objects_.clear();
  systems_.clear();
}

Random& Scene::random() const { return engine_.random(); }

std::vector<std::string> Scene::templateNames() const {
  std::vector<std::string> names;
  names.reserve(templates_.size());
  for (const auto& [name, t] : templates_) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

DataNode Scene::settings() const {
  if (!document_) return DataNode::none();
  return DataNode::root(document_.get()).member("settings");
}

Object& Scene::createObject(std::string name, Object* parent) {
  auto owned = std::make_unique<Object>(*this, std::move(name));
  Object& o = *owned;
  objects_.push_back(std::move(owned));
  if (parent && parent->destroyed()) {
    // A child of an object destroyed this frame is born destroyed: it would
    // otherwise outlive its parent's memory.
    o.untrack();
    anyDestroyed_ = true;
    return o;
  }
  o.parent_ = parent;
  if (parent) parent->children_.push_back(&o);
  else roots_.push_back(&o);
  o.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  return o;
}

void Scene::removeRoot(Object& o) { std::erase(roots_, &o); }

void Scene::componentAdded(Component& c) {
  if (c.object().destroyed()) {
    // Added to an object destroyed this frame: it never runs and goes with it.
    c.markDestroyed();
    anyDestroyed_ = true;
    return;
  }
  if (building_ > 0) return;  // endBuild wakes everything in scene order
  if (c.object().activeInHierarchy()) activateComponent(c);
}

void Scene::activateComponent(Component& c) {
  if (c.destroyed() || c.destroying_ || !c.object().activeInHierarchy()) return;
  if (!c.created_) {
    c.created_ = true;
    c.onCreate();
    if (c.destroyed() || !c.object().activeInHierarchy()) return;
  }
  if (!c.enabled_ || c.active_) return;
  c.active_ = true;
  c.onEnable();
  if (!c.started_ && !c.pendingStart_ && c.active_) {
    c.pendingStart_ = true;
    pendingStart_.push_back(&c);
  }
}

void Scene::deactivateComponent(Component& c) {
  routines_.stopAll(c);
  if (!c.active_) return;
  c.active_ = false;
  c.onDisable();
}

void Scene::destroyComponentNow(Component& c) {
  // A hook that destroys its own object again must not run the hooks twice.
  if (c.destroyed() || c.destroying_) return;
  c.destroying_ = true;
  deactivateComponent(c);
  if (c.created_) c.onDestroy();
  routines_.stopAll(c);
  c.markDestroyed();
  anyDestroyed_ = true;
}

void Scene::destroy(Component& c) { destroyComponentNow(c); }

void Scene::destroy(Object& o) {
  if (o.destroyed()) return;
  // The hooks may destroy or re-parent objects of this tree, or add objects
  // and components to it: walk a copy, and walk again until a pass finds
  // nothing left, so that no descendant is freed with live components.
  for (bool again = true; again && !o.destroyed();) {
    again = false;
    std::vector<Object*> tree;
    o.forEachInTree([&tree](Object& each) { tree.push_back(&each); });
    for (Object* each : tree) {
      for (std::size_t i = 0; i < each->components_.size(); ++i) {
        if (each->destroyed() || !each->isDescendantOf(o)) break;
        Component& c = *each->components_[i];
        if (c.destroyed() || c.destroying_) continue;
        destroyComponentNow(c);
        again = true;
      }
    }
  }
  if (o.destroyed()) return;  // a hook destroyed it already
  // Leave the tree at once so that lookups no longer see the object.
  if (o.parent_) std::erase(o.parent_->children_, &o);
  else removeRoot(o);
  o.forEachInTree([](Object& each) { each.untrack(); });
  anyDestroyed_ = true;
}

Object* Scene::instantiate(TemplateRef tmpl, Vec3 position, Quat rotation, Object* parent) {
  return instantiateTemplate(*this, tmpl, parent, &position, &rotation);
}

Object* Scene::instantiate(TemplateRef tmpl, Object* parent) {
  return instantiateTemplate(*this, tmpl, parent, nullptr, nullptr);
}

TemplateRef Scene::findTemplate(std::string_view name) const {
  auto it = templates_.find(std::string(name));
  return it == templates_.end() ? TemplateRef{} : TemplateRef{it->second.get()};
}

Object* Scene::findPath(std::string_view path, bool includeInactive) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Object* r : roots_) {
    if (r->name() != head) continue;
    Object* o = slash == std::string_view::npos ? r : r->find(path.substr(slash + 1));
    if (o && (includeInactive || o->activeInHierarchy())) return o;
  }
  return nullptr;
}

Object* Scene::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) return findPath(nameOrPath, false);
  Object* found = nullptr;
  forEachObject([&](Object& o) { if (!found && o.name() == nameOrPath) found = &o; });
  return found;
}

Object* Scene::findIncludingInactive(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) return findPath(nameOrPath, true);
  Object* found = nullptr;
  forEachObject([&](Object& o) { if (!found && o.name() == nameOrPath) found = &o; }, true);
  return found;
}

Object* Scene::findWithTag(std::string_view tag) const {
  Object* found = nullptr;
  forEachObject([&](Object& o) { if (!found && o.compareTag(tag)) found = &o; });
  return found;
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  findAllWithTag(tag, out);
  return out;
}

void Scene::findAllWithTag(std::string_view tag, std::vector<Object*>& out) const {
  out.clear();
  forEachObject([&](Object& o) { if (o.compareTag(tag)) out.push_back(&o); });
}

std::size_t Scene::objectCount() const {
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->destroyed(); }));
}

void Scene::deliverContact(Object& receiver, ContactPhase phase, const Contact& contact) {
  if (receiver.destroyed() || !receiver.activeInHierarchy()) return;
  for (std::size_t i = 0; i < receiver.components_.size(); ++i) {
    Component& c = *receiver.components_[i];
    if (!c.active_) continue;
    switch (phase) {
      case ContactPhase::Enter: c.onContactEnter(contact); break;
      case ContactPhase::Stay: c.onContactStay(contact); break;
      case ContactPhase::Exit: c.onContactExit(contact); break;
    }
    if (receiver.destroyed()) return;
  }
}

void Scene::deliverTrigger(Object& receiver, ContactPhase phase, const TriggerEvent& event) {
  if (receiver.destroyed() || !receiver.activeInHierarchy()) return;
  for (std::size_t i = 0; i < receiver.components_.size(); ++i) {
    Component& c = *receiver.components_[i];
    if (!c.active_) continue;
    if (phase == ContactPhase::Enter) c.onTriggerEnter(event);
    else if (phase == ContactPhase::Exit) c.onTriggerExit(event);
    if (receiver.destroyed()) return;
  }
}

void Scene::runPendingStarts() {
  // Index loop: onStart may add components, which start in this same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    c->pendingStart_ = false;
    if (!c->active_ || c->started_) continue;  // re-queued when enabled again
    c->started_ = true;
    c->onStart();
    const HookMask& h = c->type().hooks();
    if (h.step) stepList_.push_back(c);
    if (h.frame) frameList_.push_back(c);
    if (h.lateFrame) lateList_.push_back(c);
  }
  pendingStart_.clear();
}

namespace {
// Calls one hook on every started component of a list; entries whose type
// turned out not to use the hook are dropped at the end of the frame.
template <class Call>
bool runList(std::vector<Component*>& list, bool HookMask::*flag, Call call) {
  bool stale = false;
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!(c->type().hooks().*flag)) { stale = true; continue; }
    if (c->isActiveAndEnabled()) call(*c);
  }
  return stale;
}
}  // namespace

void Scene::runSteps(float dt) {
  listsStale_ |= runList(stepList_, &HookMask::step, [dt](Component& c) { c.onStep(dt); });
}
void Scene::runFrame(float dt) {
  listsStale_ |= runList(frameList_, &HookMask::frame, [dt](Component& c) { c.onFrame(dt); });
}
void Scene::runLateFrame(float dt) {
  listsStale_ |= runList(lateList_, &HookMask::lateFrame, [dt](Component& c) { c.onLateFrame(dt); });
}

void Scene::runSystemsStep(float dt) {
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStep(dt);
}
void Scene::runSystemsAnimate(float dt) {
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->animate(dt);
}

void Scene::removeDestroyed() {
  if (anyDestroyed_ || listsStale_) {
    auto gone = [](Component* c) { return c->destroyed(); };
    std::erase_if(stepList_, [&](Component* c) { return gone(c) || !c->type().hooks().step; });
    std::erase_if(frameList_, [&](Component* c) { return gone(c) || !c->type().hooks().frame; });
    std::erase_if(lateList_, [&](Component* c) { return gone(c) || !c->type().hooks().lateFrame; });
    std::erase_if(pendingStart_, gone);
    listsStale_ = false;
  }
  if (anyDestroyed_) {
    anyDestroyed_ = false;
    for (auto& o : objects_)
      std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed(); });
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->destroyed(); });
  }
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame();
}

void Scene::finishLoad() {
  std::vector<Object*> roots = roots_;
  endBuild(roots);
}

void Scene::endBuild(std::span<Object* const> builtRoots) {
  if (--building_ > 0) return;
  // A copy of the tree: onCreate may re-parent or destroy objects, which
  // would make a walk of the live child lists skip their siblings.
  std::vector<Object*> tree;
  for (Object* r : builtRoots) r->forEachInTree([&tree](Object& o) { tree.push_back(&o); }, false);
  for (Object* o : tree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!c.destroyed() && o->activeInHierarchy()) activateComponent(c);
    }
  }
}

void Scene::adoptDocument(std::shared_ptr<const void> json,
                          std::unordered_map<std::string, std::unique_ptr<Template>> templates) {
  document_ = std::move(json);
  for (auto& [name, t] : templates) templates_[name] = std::move(t);
}

std::vector<std::shared_ptr<const Template>> Scene::sharedTemplates() const {
  std::vector<std::shared_ptr<const Template>> out;
  out.reserve(templates_.size());
  for (const auto& [name, t] : templates_) out.push_back(t);
  return out;
}

}  // namespace pl::engine
