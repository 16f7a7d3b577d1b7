/*
 * Turns scene JSON into objects and components, both for whole scenes and for template copies made
 * at run time. SceneBuilder walks the JSON depth first while the scene's build count holds back
 * component callbacks, queues references by path, and binds them once the objects exist. Problems
 * are collected as faults rather than stopping at the first one, so a single load can report many.
 * A scene that loads without faults is returned with its build still open, so its callbacks wait
 * for Scene::finishLoad. A template copy closes its own build before it is returned.
 */
#include "platform/engine/scene_loader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/engine.h"
#include "platform/engine/file_read.h"
#include "platform/engine/log.h"
#include "platform/engine/template.h"

namespace pl::engine {

using Json = nlohmann::json;

// An empty jsonPath means the document as a whole and prints as "/", for example
// "scenes/menu.json: /: not valid JSON".
std::string SceneFault::text() const {
  return file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + message;
}

namespace {

// Deepest nesting of objects a scene file may have (a table needs about ten).
constexpr int kMaxDepth = 256;

// The complete set of keys an object node may carry; applyProperties reports others as faults.
// "comment" is accepted and ignored. A new property must be added here as well as read below.
constexpr const char* kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation",
                                       "scale", "components", "children", "template", "comment"};

std::string joinKeys() {
  std::string s;
  for (const char* k : kObjectKeys) s += (s.empty() ? "" : ", ") + std::string(k);
  return s;
}

// Builds objects from scene-file nodes into a scene, collecting every fault.
class SceneBuilder final : public LoadContext {
 public:
  // Keeps only a raw pointer to the document, so the caller must hold the document for as long as
  // the builder is used.
  SceneBuilder(Engine& engine, Scene& scene, std::string file, const Json* doc)
      : engine_(engine), scene_(scene), file_(std::move(file)), doc_(doc) {
    if (doc_ && doc_->is_object()) {
      auto it = doc_->find("templates");
      if (it != doc_->end() && it->is_object()) templates_ = &*it;
    }
  }

  std::vector<SceneFault>& faults() { return faults_; }

  // A layer given as "x" reads: expected a layer number from 0 to 31, found "x".
  void fault(const DataNode& at, std::string expected) override {
    report(at, "expected " + expected + ", found " + describe(at));
  }

  void report(const DataNode& at, std::string message) { faults_.push_back({file_, at.path(), std::move(message)}); }

  // The innermost copy root is stored now because instanceRoots_ has been cut back by the time
  // resolveReferences runs. The bind function returns an empty string on success, or the text of
  // what it expected to find.
  void deferReference(const DataNode& at, std::string path, std::function<std::string(Object*)> bind) override {
    deferred_.push_back({at.path(), std::move(path), std::move(bind), instanceRoots_.empty() ? nullptr : instanceRoots_.back()});
  }

  std::shared_ptr<const void> asset(const DataNode& at, std::string_view path, std::type_index type) override {
    std::string error;
    auto a = engine_.assets().load(path, type, error);
    if (!a) report(at, "asset \"" + std::string(path) + "\": " + error);
    return a;
  }

  // Searches the scene's adopted templates, not templates_, so adoptDocument must run before any
  // field that names a template is read.
  const Template* findTemplate(const DataNode& at, std::string_view name) override {
    TemplateRef t = scene_.findTemplate(name);
    if (!t) report(at, "no template named \"" + std::string(name) + "\" in this scene file" + templateList());
    return t.tmpl;
  }

  // Reads one object node (a template instance or a plain object).
  Object* build(const DataNode& n, Object* parent) {
    // Children and template levels both count: a corrupt or generated file
    // nested thousands deep would otherwise overflow the stack.
    if (depth_ >= kMaxDepth) {
      report(n, "objects are nested more than " + std::to_string(kMaxDepth) +
                    " deep (children and template instances together); flatten the tree");
      return nullptr;
    }
    // An instance takes two levels, one for its own node and one for the template's node. A root
    // instance whose template has one child therefore reaches depth 3.
    ++depth_;
    Object* o = buildLevel(n, parent);
    --depth_;
    return o;
  }

  // Returns null only when no object could be made. Once the object exists, faults in its
  // properties, components or children are recorded and the object is still returned, so the rest
  // of the tree gets read too.
  Object* buildLevel(const DataNode& n, Object* parent) {
    if (!n.isObject()) {
      fault(n, "an object {\"name\": ..., \"components\": [...]}");
      return nullptr;
    }
    // Tested before the name, because an instance may leave "name" out and keep the one from its
    // template.
    if (n.has("template")) return buildInstance(n, parent);
    DataNode name = n.member("name");
    if (!name.isString() || name.asString().empty()) {
      fault(name, "a non-empty \"name\" string");
      return nullptr;
    }
    Object& o = scene_.createObject(std::string(name.asString()), parent);
    if (nextIsInstanceRoot_) {
      // The root of a template copy: "./" references inside it start here.
      instanceRoots_.push_back(&o);
      // Cleared before the children are built; otherwise the first child would be taken for
      // another copy root.
      nextIsInstanceRoot_ = false;
    }
    applyProperties(o, n);
    DataNode comps = n.member("components");
    if (!comps.isNull()) {
      if (!comps.isArray()) fault(comps, "a list of components [{\"type\": ...}]");
      else for (std::size_t i = 0; i < comps.size(); ++i) addComponent(o, comps.at(i));
    }
    DataNode kids = n.member("children");
    if (!kids.isNull()) {
      // A child that returns null has already recorded its fault, so the result is ignored and its
      // siblings are still read.
      if (!kids.isArray()) fault(kids, "a list of child objects");
      else for (std::size_t i = 0; i < kids.size(); ++i) build(kids.at(i), &o);
    }
    return &o;
  }

  // Builds a template's own node as one copy (runtime copies, load checks).
  Object* buildTemplate(const DataNode& n, Object* parent) {
    // The template's own name is not put on stack_. A template A that contains an instance of A is
    // therefore expanded once more, and the cycle is reported when the second nested instance
    // finds A on the stack.
    std::size_t depth = instanceRoots_.size();
    nextIsInstanceRoot_ = true;
    Object* o = build(n, parent);
    // Still set if the node failed before an object was created, for instance for lack of a name.
    // Left so, it would mark the next unrelated object as a copy root.
    nextIsInstanceRoot_ = false;
    instanceRoots_.resize(depth);
    return o;
  }

  // Resolves every deferred reference once all objects exist.
  void resolveReferences() {
    // A failed reference adds a fault and the loop goes on, so one pass reports every reference
    // that cannot be bound.
    for (auto& d : deferred_) {
      std::string why;
      Object* target = resolve(d.path, d.instanceRoot, why);
      if (!target) {
        faults_.push_back({file_, d.jsonPath, why});
        continue;
      }
      std::string err = d.bind(target);
      if (!err.empty())
        faults_.push_back({file_, d.jsonPath, "expected " + err + ", but \"" + target->path() + "\" has none"});
    }
    // Emptied so that a second call does not bind the same references again.
    deferred_.clear();
  }

 private:
  // A reference waiting for its target. jsonPath is where the fault is reported, path is what to
  // look for, and instanceRoot is null for references read outside a template copy.
  struct Deferred {
    std::string jsonPath;
    std::string path;
    std::function<std::string(Object*)> bind;
    Object* instanceRoot;
  };

  // A key that is absent and a key set to null both read as "nothing"; strings are quoted with
  // their value, and other values show only their type.
  static std::string describe(const DataNode& n) {
    if (n.isString()) return "\"" + std::string(n.asString()) + "\"";
    if (n.isNull()) return "nothing";
    return n.typeName();
  }

  std::string templateList() const {
    if (!templates_ || templates_->empty()) return " (it has none)";
    std::string s = " (templates: ";
    bool first = true;
    for (auto it = templates_->begin(); it != templates_->end(); ++it) {
      s += (first ? "" : ", ") + it.key();
      first = false;
    }
    return s + ")";
  }

  Object* buildInstance(const DataNode& n, Object* parent) {
    DataNode t = n.member("template");
    if (!t.isString()) {
      fault(t, "a template name (string)");
      return nullptr;
    }
    std::string name(t.asString());
    if (!templates_ || !templates_->contains(name)) {
      report(t, "no template named \"" + name + "\"" + templateList());
      return nullptr;
    }
    // The stack holds the templates being expanded at this moment. If A contains B and B contains
    // A, the second A meets the stack [A, B] and is refused. Two instances of A side by side are
    // fine, since the first is popped before the second begins.
    if (std::find(stack_.begin(), stack_.end(), name) != stack_.end()) {
      report(t, "template \"" + name + "\" contains itself; break the cycle");
      return nullptr;
    }
    stack_.push_back(name);
    std::size_t depth = instanceRoots_.size();
    // Faults inside the template are reported at /templates/<name>/...
    DataNode root = DataNode::root(doc_);
    DataNode all = root.member("templates");
    nextIsInstanceRoot_ = true;
    Object* o = build(all.member(name), parent);
    nextIsInstanceRoot_ = false;
    // Popped before the overrides, so an instance of A may add another instance of A as an extra
    // child without being taken for a cycle.
    stack_.pop_back();
    if (o) applyOverrides(*o, n);
    instanceRoots_.resize(depth);
    return o;
  }

  // Serves both new objects and instance overrides. An absent or null property leaves the current
  // value alone, which is what lets an instance change only its position and keep the rest of its
  // template.
  void applyProperties(Object& o, const DataNode& n) {
    for (std::size_t i = 0; i < n.size(); ++i) {
      std::string_view key = n.memberName(i);
      if (std::none_of(std::begin(kObjectKeys), std::end(kObjectKeys), [&](const char* k) { return key == k; }))
        report(n.memberAt(i), "unknown object property \"" + std::string(key) + "\"; known: " + joinKeys());
    }
    if (DataNode v = n.member("name"); !v.isNull()) {
      if (v.isString() && !v.asString().empty()) o.setName(std::string(v.asString()));
      else fault(v, "a non-empty name");
    }
    if (DataNode v = n.member("tag"); !v.isNull()) {
      if (v.isString()) o.setTag(v.asString());
      else fault(v, "a tag string");
    }
    if (DataNode v = n.member("layer"); !v.isNull()) {
      // The range is tested before the cast, so a number too large for an int becomes a fault
      // instead of being narrowed into some other layer.
      if (v.isInteger() && v.asInteger() >= 0 && v.asInteger() <= 31) o.setLayer(static_cast<int>(v.asInteger()));
      else fault(v, "a layer number from 0 to 31");
    }
    if (DataNode v = n.member("active"); !v.isNull()) {
      if (v.isBool()) o.setActive(v.asBool());
      else fault(v, "true or false");
    }
    Transform& tr = o.transform();
    if (DataNode v = n.member("position"); !v.isNull()) {
      // Reading starts from the current value, so whatever the codec leaves untouched keeps the
      // placement already there. Rotation and scale work the same way.
      Vec3 p = tr.localPosition();
      FieldCodec<Vec3>::read(p, v, *this);
      tr.setLocalPosition(p);
    }
    if (DataNode v = n.member("rotation"); !v.isNull()) {
      Quat q = tr.localRotation();
      FieldCodec<Quat>::read(q, v, *this);
      tr.setLocalRotation(q);
    }
    if (DataNode v = n.member("scale"); !v.isNull()) {
      Vec3 s = tr.localScale();
      FieldCodec<Vec3>::read(s, v, *this);
      tr.setLocalScale(s);
    }
  }

  // Returns null after recording the fault, so callers just skip the entry.
  const TypeInfo* componentType(const DataNode& c) {
    if (!c.isObject()) {
      fault(c, "a component {\"type\": \"Name\", field: value, ...}");
      return nullptr;
    }
    DataNode type = c.member("type");
    if (!type.isString()) {
      fault(type, "a component \"type\" name");
      return nullptr;
    }
    const TypeInfo* info = TypeRegistry::global().find(type.asString());
    if (!info) report(type, "unknown component type \"" + std::string(type.asString()) + "\"; check the spelling");
    return info;
  }

  // Walks the keys in the JSON, not the fields of the type. Fields that are not mentioned keep
  // their value: the default for a new component, the template's value for an override.
  void readFields(Component& comp, const TypeInfo& info, const DataNode& c) {
    for (std::size_t i = 0; i < c.size(); ++i) {
      std::string_view key = c.memberName(i);
      // These two keys are taken by the file format, so a component field with either name cannot
      // be set from a scene.
      if (key == "type" || key == "comment") continue;
      DataNode value = c.memberAt(i);
      const FieldInfo* f = info.findField(key);
      if (!f) {
        report(value, "unknown field \"" + std::string(key) + "\" of " + std::string(info.name()) + "; its fields: " +
                          info.fieldNames());
        continue;
      }
      // Passing the builder as context lets the field's reader record faults and queue references
      // for resolveReferences.
      f->read(&comp, value, *this);
    }
  }

  void addComponent(Object& o, const DataNode& c) {
    const TypeInfo* info = componentType(c);
    if (!info) return;
    // The build is still open here, so onCreate comes only after readFields has filled in the
    // values.
    Component* comp = o.addComponent(info->name());
    if (!comp) {
      report(c.member("type"), "component type \"" + std::string(info->name()) + "\" cannot be created from a scene");
      return;
    }
    readFields(*comp, *info, c);
  }

  // An instance's own values go over the template's: components patch the
  // n-th component of their type (or are added), children patch the child of
  // the same name (or are added).
  void applyOverrides(Object& o, const DataNode& n) {
    applyProperties(o, n);
    DataNode comps = n.member("components");
    if (!comps.isNull()) {
      if (!comps.isArray()) {
        fault(comps, "a list of component overrides [{\"type\": ...}]");
      } else {
        std::unordered_map<std::string, int> seen;
        for (std::size_t i = 0; i < comps.size(); ++i) {
          DataNode c = comps.at(i);
          const TypeInfo* info = componentType(c);
          if (!info) continue;
          // Counts the entries of each type seen so far. With one Lamp in the template and two
          // Lamp entries in the list, the first gets 0 and patches that Lamp; the second gets 1,
          // finds no match and is added as a new component.
          int nth = seen[std::string(info->name())]++;
          Component* target = nullptr;
          for (const auto& existing : o.components())
            if (&existing->type() == info && nth-- == 0) { target = existing.get(); break; }
          if (target) readFields(*target, *info, c);
          else addComponent(o, c);
        }
      }
    }
    DataNode kids = n.member("children");
    if (!kids.isNull()) {
      if (!kids.isArray()) {
        fault(kids, "a list of child objects");
      } else {
        for (std::size_t i = 0; i < kids.size(); ++i) {
          DataNode k = kids.at(i);
          Object* existing = nullptr;
          // An entry with "template" is always built as a new child, even if its name is already
          // in use. An entry without a usable name also goes to build, which reports it.
          if (k.isObject() && !k.has("template") && k.member("name").isString()) {
            // Only direct children are compared, and the first match wins. Children added by
            // earlier entries of this list count too, so two entries with the same new name
            // produce one child: the first builds it, the second patches it.
            for (Object* ch : o.children())
              if (ch->name() == k.member("name").asString()) { existing = ch; break; }
          }
          if (existing) applyOverrides(*existing, k);
          else build(k, &o);
        }
      }
    }
  }

  // The form of the path decides the search: "./Arm/Tip" stays inside the copy, "Root/Child" tries
  // the copy and then the scene, and a bare name tries the copy and then must be unique in the
  // scene.
  Object* resolve(const std::string& path, Object* instanceRoot, std::string& why) {
    if (path.rfind("./", 0) == 0) {
      Object* o = instanceRoot ? instanceRoot->find(std::string_view(path).substr(2)) : nullptr;
      if (!o) why = "no object \"" + path + "\" inside the template copy; \"./\" paths start at the copy's root";
      return o;
    }
    if (path.find('/') != std::string::npos) {
      // A template copy's own objects come first, then the scene.
      if (instanceRoot)
        if (Object* o = instanceRoot->find(path)) return o;
      // Inactive objects count. Unlike a bare name, a path is not checked for ambiguity: the first
      // match is taken.
      Object* o = scene_.findIncludingInactive(path);
      if (!o) why = "no object at path \"" + path + "\" (paths start at a root object: \"Root/Child\")";
      return o;
    }
    // Looking in the copy first keeps a bare name usable when several copies of one template each
    // hold an object of that name.
    if (instanceRoot) {
      Object* inside = nullptr;
      instanceRoot->forEachInTree([&](Object& each) { if (!inside && each.name() == path) inside = &each; });
      if (inside) return inside;
    }
    // All matches are gathered, inactive ones included, so that the message can give their number
    // and suggest a path for the first.
    std::vector<Object*> hits;
    scene_.forEachObject([&](Object& each) { if (each.name() == path) hits.push_back(&each); }, true);
    if (hits.size() == 1) return hits.front();
    if (hits.empty()) why = "no object named \"" + path + "\"";
    else why = "the name \"" + path + "\" is used by " + std::to_string(hits.size()) + " objects; use a path such as \"" +
               hits.front()->path() + "\"";
    return nullptr;
  }

  Engine& engine_;
  Scene& scene_;
  std::string file_;
  const Json* doc_;
  // Points into *doc_; stays null when the file has no "templates" object.
  const Json* templates_ = nullptr;
  std::vector<SceneFault> faults_;
  std::vector<Deferred> deferred_;
  // Names of the templates being expanded, outermost first.
  std::vector<std::string> stack_;
  // Roots of the template copies being built, innermost last. Whoever starts a copy restores the
  // former length when it is done.
  std::vector<Object*> instanceRoots_;
  // Set just before a template's node is built and used up by the first object created from it.
  bool nextIsInstanceRoot_ = false;
  int depth_ = 0;  // objects being built, outermost first
};

std::string lineColumn(std::string_view text, std::size_t byte) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') { ++line; col = 1; }
    else ++col;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// The templates of a parsed file, by name.
std::unordered_map<std::string, std::unique_ptr<Template>> makeTemplates(const std::shared_ptr<Json>& doc,
                                                                        const std::string& file) {
  std::unordered_map<std::string, std::unique_ptr<Template>> templates;
  auto it = doc->find("templates");
  if (it == doc->end() || !it->is_object()) return templates;
  for (auto t = it->begin(); t != it->end(); ++t) {
    auto tmpl = std::make_unique<Template>();
    tmpl->name = t.key();
    tmpl->file = file;
    // Points into the document, which must therefore not be modified afterwards. The shared
    // pointer stored next to it keeps the document alive as long as the template.
    tmpl->json = &t.value();
    tmpl->document = doc;
    templates[t.key()] = std::move(tmpl);
  }
  return templates;
}

}  // namespace

// Template references read during a build point at the scene's templates; the
// scene adopts them before the references are bound, so look them up lazily.
void readTemplateRef(TemplateRef& out, const DataNode& n, LoadContext& ctx) {
  // Null is a valid way to clear the reference, while an unknown name records a fault and leaves
  // it empty.
  if (n.isNull()) { out = {}; return; }
  if (!n.isString()) return ctx.fault(n, "a template name (string) or null");
  out.tmpl = ctx.findTemplate(n, n.asString());
}

// Gives back either a scene or at least one fault, never both.
SceneLoadResult loadSceneFromText(Engine& engine, std::string_view text, std::string file, std::string sceneName) {
  SceneLoadResult result;
  auto doc = std::make_shared<Json>();
  try {
    *doc = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    // The library's message starts with its own error id and position; the text after the first ":
    // " is the part worth showing, since the position is worked out again here.
    auto pos = what.find(": ");
    // The parser counts bytes from 1, so byte 1 becomes offset 0. The test for 0 keeps the
    // unsigned subtraction from wrapping.
    result.faults.push_back({file, "", "not valid JSON at " + lineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " +
                                           (pos == std::string::npos ? what : what.substr(pos + 2))});
    return result;
  } catch (const Json::exception& e) {
    // Numbers too large for a double end up here rather than as parse errors.
    std::string what = e.what();
    auto pos = what.find("] ");
    result.faults.push_back({file, "", "not valid JSON: " + (pos == std::string::npos ? what : what.substr(pos + 2))});
    return result;
  }
  DataNode root = DataNode::root(doc.get());
  auto scene = std::make_unique<Scene>(engine, std::move(sceneName));
  if (!root.isObject()) {
    result.faults.push_back({file, "", std::string("expected a scene object {\"objects\": [...]}, found ") + root.typeName()});
    return result;
  }
  // Templates exist before any object so that fields can name them.
  scene->adoptDocument(doc, makeTemplates(doc, file));
  scene->beginBuild();
  SceneBuilder builder(engine, *scene, file, doc.get());
  for (std::size_t i = 0; i < root.size(); ++i) {
    std::string_view key = root.memberName(i);
    // A misspelt section such as "object" fails the load instead of being silently ignored.
    if (key != "settings" && key != "templates" && key != "objects" && key != "comment")
      builder.report(root.memberAt(i), "unknown scene section \"" + std::string(key) +
                                           "\"; a scene has \"settings\", \"templates\" and \"objects\"");
  }
  DataNode settings = root.member("settings");
  if (!settings.isNull() && !settings.isObject()) builder.fault(settings, "a settings object {...}");
  DataNode tmpl = root.member("templates");
  if (!tmpl.isNull() && !tmpl.isObject()) builder.fault(tmpl, "a templates object {\"Name\": {object}}");
  DataNode objects = root.member("objects");
  // Unlike the other sections this one is required: an absent list is a fault, an empty one is
  // not.
  if (!objects.isArray()) {
    builder.fault(objects, "an \"objects\" list");
  } else {
    for (std::size_t i = 0; i < objects.size(); ++i) builder.build(objects.at(i), nullptr);
  }
  // Waits for the whole list, so an object may refer to one that comes later in the file.
  builder.resolveReferences();

  // Each template is built once into a scratch scene so that its faults show
  // at load time, not when a component first copies it.
  if (DataNode troot = root.member("templates"); troot.isObject()) {
    // A separate scene keeps the trial copies out of the loaded one. Its build is never ended, so
    // their components get no callbacks, not even when the scene is torn down at the end of this
    // block.
    Scene scratch(engine, "template check");
    scratch.adoptDocument(doc, makeTemplates(doc, file));
    scratch.beginBuild();
    SceneBuilder check(engine, scratch, file, doc.get());
    for (std::size_t i = 0; i < troot.size(); ++i) check.buildTemplate(troot.memberAt(i), nullptr);
    // Only template copies exist in the scratch scene, so a template that refers to an object from
    // the "objects" list is a fault.
    check.resolveReferences();
    // A template already used by a scene object yields the same path and message in both passes;
    // this pass adds only those not yet listed.
    for (auto& f : check.faults())
      if (std::none_of(builder.faults().begin(), builder.faults().end(),
                       [&](const SceneFault& g) { return g.jsonPath == f.jsonPath && g.message == f.message; }))
        builder.faults().push_back(std::move(f));
  }

  if (!builder.faults().empty()) {
    result.faults = std::move(builder.faults());
    return result;  // the half-built scene goes without a single callback
  }
  result.scene = std::move(scene);
  return result;
}

// Returns null for an empty reference, a destroyed parent, a faulty template, or a copy that its
// own callbacks destroyed. A null position or rotation keeps the template's value.
Object* instantiateTemplate(Scene& scene, TemplateRef ref, Object* parent, const Vec3* position, const Quat* rotation) {
  if (!ref || (parent && parent->destroyed())) return nullptr;
  const Template& t = *ref.tmpl;
  const auto* doc = static_cast<const Json*>(t.document.get());
  // Builds nest by count. Inside another open build, the endBuild below only lowers the count and
  // the callbacks wait for the outer one.
  scene.beginBuild();
  SceneBuilder builder(scene.engine(), scene, t.file, doc);
  DataNode root = DataNode::root(doc);
  DataNode all = root.member("templates");
  Object* o = builder.buildTemplate(all.member(t.name), parent);
  builder.resolveReferences();
  if (!o || !builder.faults().empty()) {
    for (const auto& f : builder.faults()) log::error(f.text());
    // Done while the build is open, so the components were never created and get no onDestroy.
    if (o) scene.destroy(*o);
    // The build must be closed on this path too, or later components of the scene would never
    // wake. The array has one unused element because C++ has no empty arrays; the span's length is
    // 0.
    Object* none[] = {nullptr};
    scene.endBuild(std::span<Object* const>(none, 0));
    return nullptr;
  }
  // Placed before endBuild so that onCreate and onEnable already see the final placement.
  if (rotation) o->transform().setRotation(*rotation);
  if (position) o->transform().setPosition(*position);
  Object* roots[] = {o};
  scene.endBuild(roots);
  // A callback may have destroyed the copy. Its memory stays until removeDestroyed, so it can
  // still be asked here.
  return o->destroyed() ? nullptr : o;
}

SceneLoadResult loadSceneByName(Engine& engine, std::string_view name) {
  // The name "menu" becomes "scenes/menu.json", which is also the file named in faults.
  std::string file = "scenes/" + std::string(name) + ".json";
  std::string error;
  auto text = engine.assets().readText(file, error);
  if (!text) {
    SceneLoadResult r;
    r.faults.push_back({file, "", "cannot load scene \"" + std::string(name) + "\": " + error});
    return r;
  }
  return loadSceneFromText(engine, *text, file, std::string(name));
}

SceneLoadResult loadSceneFromFile(Engine& engine, const std::string& path) {
  std::string text, error;
  if (!readWholeFile(path, text, error)) {
    SceneLoadResult r;
    // The reader's error text completes the sentence begun here.
    r.faults.push_back({path, "", "cannot load the scene: the path " + error});
    return r;
  }
  std::string stem = path;
  // The directory goes first, so that a dot in a folder name cannot cut the result.
  // "data.d/menu.v2.json" becomes "menu.v2.json" and then "menu.v2".
  if (auto slash = stem.find_last_of('/'); slash != std::string::npos) stem = stem.substr(slash + 1);
  if (auto dot = stem.rfind('.'); dot != std::string::npos) stem = stem.substr(0, dot);
  return loadSceneFromText(engine, text, path, stem);
}

// The scratch scene owns the returned objects, so the pointers last no longer than it does.
// Templates that fail to build are logged and left out; the others come sorted by name.
std::vector<std::pair<std::string, Object*>> buildTemplateCopies(const Scene& scene, Scene& scratch) {
  std::vector<std::pair<std::string, Object*>> copies;
  // Never ended: nothing built into the scratch scene gets a callback.
  scratch.beginBuild();
  bool adopted = false;
  for (const std::string& name : scene.templateNames()) {
    TemplateRef ref = scene.findTemplate(name);
    if (!ref) continue;
    // Adopted once, from the first template found, which relies on the scene's templates all
    // coming from one document.
    if (!adopted) {
      // The copies look templates they name up in the scratch scene.
      auto doc = std::const_pointer_cast<Json>(std::static_pointer_cast<const Json>(ref.tmpl->document));
      scratch.adoptDocument(doc, makeTemplates(doc, ref.tmpl->file));
      adopted = true;
    }
    if (Object* o = instantiateTemplate(scratch, scratch.findTemplate(name), nullptr, nullptr, nullptr))
      copies.emplace_back(name, o);
  }
  return copies;
}

// Inactive objects are visited too. The template copies die with the local scratch scene, so a
// visitor must not keep references to them.
void forEachSceneAndTemplateObject(const Scene& scene,
                                   const std::function<void(const Object&, const std::string& where)>& visit) {
  scene.forEachObject([&](Object& o) { visit(o, o.path()); }, true);
  Scene scratch(scene.engine(), "template check");
  for (const auto& copy : buildTemplateCopies(scene, scratch)) {
    // A child Lamp of a copy whose root is named Ball is reported as: template "Ball": Ball/Lamp.
    const std::string prefix = "template \"" + copy.first + "\": ";
    copy.second->forEachInTree([&](Object& o) { visit(o, prefix + o.path()); }, true);
  }
}

}  // namespace pl::engine
