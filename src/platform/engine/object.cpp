/*
 * Keeps the scene tree consistent: parent links, which objects run, which components each owns and
 * who receives a message. activeInHierarchy_ caches the own flag combined with the parent's, so
 * setActive and setParent both end in refreshActive, which carries a change down the subtree and
 * has the scene switch the components. Hooks and handlers run inside these calls and may change
 * the same object, so the loops check its state again after each one.
 */
#include "platform/engine/object.h"

#include <algorithm>

#include "platform/engine/scene.h"

namespace pl::engine {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

void Object::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void Object::setActive(bool active) {
  if (destroyed()) return;
  activeSelf_ = active;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Stops where the result is unchanged: under an inactive parent, switching the own flag on leaves
// `now` false and the subtree is not visited.
void Object::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // During building only the flags are passed down; no component is switched here.
  if (scene_->building()) {
    for (Object* c : children_) c->refreshActive(now);
    return;
  }
  // Index loops: hooks may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed()) continue;
    if (now) scene_->activateComponent(c);
    else scene_->deactivateComponent(c);
    if (activeInHierarchy_ != now) return;  // a hook switched us back; that call did the rest
  }
  // A copy: a child's hook may re-parent or destroy it, shifting the list.
  std::vector<Object*> children = children_;
  for (Object* c : children)
    if (c->parent_ == this && !c->destroyed()) c->refreshActive(activeInHierarchy_);
}

void Object::setParent(Object* parent, bool keepWorld) {
  if (destroyed() || parent == parent_ || parent == this) return;
  if (parent && parent->destroyed()) return;  // its memory goes at the end of the frame
  if (parent && parent->isDescendantOf(*this)) return;  // would make a cycle
  // keepWorld needs the placement under the old parent, so it is read before relinking.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 scale = transform_.lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  else scene_->removeRoot(*this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  else scene_->addRoot(*this);
  if (keepWorld) {
    transform_.setRotation(rot);
    transform_.setPosition(pos);
    // World scale 6 under a parent scaled 2 gives local 3. Where the parent's scale is 0 the world
    // value is used as it is, avoiding a division by zero.
    Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::one();
    transform_.setLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                              ps.z != 0 ? scale.z / ps.z : scale.z});
  }
  transform_.markDirty();
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Takes the first live child with the name at each level and does not backtrack: of two children
// "A", only the first is searched for "A/B". An empty path gives this object.
Object* Object::find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Object* next = nullptr;
    for (Object* c : cur->children_)
      if (!c->destroyed() && c->name_ == part) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Object*>(cur);
}

std::string Object::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool Object::isDescendantOf(const Object& ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

Component& Object::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
  Component& ref = *c;
  ref.object_ = this;
  ref.type_ = &type;
  components_.push_back(std::move(c));
  // Told last, so the scene gets a component that already has its object and type.
  scene_->componentAdded(ref);
  return ref;
}

Component* Object::addComponent(std::string_view typeName) {
  const TypeInfo* type = TypeRegistry::global().find(typeName);
  if (!type) return nullptr;
  auto c = type->create();
  if (!c) return nullptr;
  return &attach(std::move(c), *type);
}

void Object::send(std::string_view message, const MessageArg& arg) {
  if (destroyed() || !activeInHierarchy_) return;
  // The size is read again each turn, so a component added by a handler gets the message too.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed()) continue;
    if (MessageFn fn = c.type().findMessage(message)) fn(c, arg);
    if (destroyed() || !activeInHierarchy_) return;  // a handler switched the object off
  }
}

void Object::broadcast(std::string_view message, const MessageArg& arg) {
  // A copy of the tree: a handler may destroy or re-parent a receiver.
  std::vector<Object*> tree;
  forEachInTree([&tree](Object& o) { tree.push_back(&o); }, false);
  // Skips receivers moved out of this subtree meanwhile; send itself drops those destroyed or
  // switched off.
  for (Object* o : tree)
    if (o->isDescendantOf(*this)) o->send(message, arg);
}

}  // namespace pl::engine
