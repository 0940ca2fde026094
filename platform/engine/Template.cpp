/*
 * Turns a template's description into live objects in two passes. The first walks the object
 * nodes, creates objects and components under the scene's inactive holder and queues each
 * component's field values; the second writes those values, once there are objects for paths to
 * point at. A placed template is built by the same walk with a context of its own, which decides
 * where its paths resolve and what is added to its sorting orders. The queue's order settles which
 * value wins, since later entries overwrite earlier ones. The instantiating functions then move
 * the finished roots out of the holder, which is when lifecycle calls start.
 */
#include "platform/engine/Template.h"

#include <memory>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/NearMiss.h"
#include "platform/engine/Scene.h"
#include "platform/log/Log.h"

namespace mw {
namespace {

// What a template's paths resolve in: the roots of the tree it built (a
// placed template's tree alone), and the sorting base its orders add.
class TreeContext : public LoadContext {
public:
    TreeContext(const Template& t, int sortingBase) : t_(t), sortingBase_(sortingBase) {}

    const Record* FindRecord(std::string_view id) override {
        return t_.content ? t_.content->FindRecord(id) : nullptr;
    }
    const Template* FindTemplate(std::string_view id) override {
        return t_.content ? t_.content->FindTemplate(id) : nullptr;
    }
    // "./A/B" (or ".") starts at the object that carries the component being
    // set. Otherwise, with one root, paths start below it; with several
    // roots, the first name picks one.
    GameObject* FindObject(std::string_view path) override {
        // Only an exact "." or a leading "./" counts as relative, so an object whose name merely
        // begins with a dot is still looked up from the roots. `current_` is set by ApplyFields
        // for each queued entry; before that it is null and this branch is skipped.
        if (current_ && (path == "." || path.substr(0, 2) == "./"))
            return current_->Find(path == "." ? std::string_view{} : path.substr(2));
        // The single root's own name is not part of the path: below a root "Hero", "Head/Face" is
        // right and "Hero/Head/Face" is not. With several roots, "Canvas/Title" picks the root
        // "Canvas" and looks for "Title" below it; if two roots share a name, the first one is
        // taken.
        if (roots_.size() == 1) return roots_[0]->Find(path);
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (GameObject* r : roots_)
            if (r->name == first) return r->Find(rest);
        return nullptr;
    }
    const std::string& file() const override { return t_.file; }
    void SetCurrent(GameObject* o) { current_ = o; }

    const Template& tmpl() const { return t_; }
    int sortingBase() const { return sortingBase_; }
    std::vector<GameObject*>& roots() { return roots_; }

private:
    // The object whose component is being written, for "./" paths.
    GameObject* current_ = nullptr;
    const Template& t_;
    int sortingBase_ = 0;
    // Filled only as roots are finished, so path lookups are left until ApplyFields.
    std::vector<GameObject*> roots_;
};

// One queued write of a component's fields. `node` points into the template's own values and is
// not a copy, so the template must stay alive and unchanged until ApplyFields has run.
struct Pending {
    Component* component;
    const Value* node;
    // The tree whose paths and sorting base apply to the values: for a `set` entry that is the
    // placing tree, not the placed one.
    TreeContext* ctx;
    bool override;  // a `set` entry: fields only, checked when it was read
};

constexpr std::string_view kSortingOrder = "sortingOrder";

// Lists paths depth first, parents before their children, for the suggestion in an error message.
// The starting object's name is left out, so the results have the form that `set` expects: a child
// "Face" under "Head" gives "Head/Face".
void ObjectPaths(const GameObject& o, const std::string& prefix, std::vector<std::string>& out) {
    for (size_t i = 0; i < o.childCount(); ++i) {
        const GameObject& c = *o.child(i);
        std::string path = prefix.empty() ? c.name : prefix + "/" + c.name;
        out.push_back(path);
        ObjectPaths(c, path, out);
    }
}

// The type's own fields come first, then those of its bases up the chain.
std::vector<std::string> FieldNames(const ComponentType& type) {
    std::vector<std::string> out;
    for (const ComponentType* t = &type; t; t = t->base)
        for (const auto& f : t->fields) out.push_back(f.name);
    return out;
}

// Builds trees of objects and components, placed templates included, and
// keeps every component's fields for when all objects exist.
class TreeBuilder {
public:
    explicit TreeBuilder(Scene& scene) : scene_(scene) {}

    // Contexts are held by pointer because queued entries keep their addresses: nested placements
    // grow the vector while earlier entries still refer to older contexts.
    TreeContext& Context(const Template& t, int sortingBase) {
        contexts_.push_back(std::make_unique<TreeContext>(t, sortingBase));
        return *contexts_.back();
    }
    // Puts the outermost template on the stack, so that a nested placement of it is caught as a
    // cycle too.
    void Enter(const Template& t) { placing_.push_back(&t); }

    Status Object(const Value& node, GameObject* parent, TreeContext& ctx, GameObject** out);
    Status ApplyFields();

private:
    Status Place(const Value& node, const Value& place, GameObject* parent, TreeContext& ctx, GameObject** out);
    Status Placement(const std::string& key, const Value& v, GameObject* o, TreeContext& ctx, bool& handled);
    Status AddComponents(const Value& v, GameObject* o, TreeContext& ctx);
    Status AddChildren(const Value& v, GameObject* o, TreeContext& ctx);
    Status Override(const Value& set, GameObject* root, TreeContext& ctx, const Template& placed);

    Scene& scene_;
    std::vector<std::unique_ptr<TreeContext>> contexts_;
    std::vector<const Template*> placing_;  // the templates being built, outermost first
    std::vector<Pending> pending_;
};

// The keys every object node has, placing or not.
Status TreeBuilder::Placement(const std::string& key, const Value& v, GameObject* o, TreeContext& ctx, bool& handled) {
    // Set first and cleared only at the end, so a known key with a bad value also counts as
    // handled. Callers must therefore look at the returned Status before `handled`.
    handled = true;
    if (key == "tag") return FieldCodec<std::string>::Read(o->tag, v, ctx);
    if (key == "active") {
        bool active = true;
        // A Status tests true when it holds an error, so this form passes a failure straight up.
        if (Status s = FieldCodec<bool>::Read(active, v, ctx)) return s;
        o->SetActive(active);
        return Ok();
    }
    if (key == "position") return FieldCodec<Vec3>::Read(o->transform().localPosition, v, ctx);
    if (key == "rotation") return FieldCodec<Quat>::Read(o->transform().localRotation, v, ctx);
    if (key == "scale") return FieldCodec<Vec3>::Read(o->transform().localScale, v, ctx);
    handled = false;
    return Ok();
}

Status TreeBuilder::AddComponents(const Value& v, GameObject* o, TreeContext& ctx) {
    if (!v.IsArray()) return ctx.Fail(v, "expected an array");
    for (const Value& cn : v.items()) {
        if (!cn.IsObject()) return ctx.Fail(cn, "expected an object");
        const Value* type = cn.Find("type");
        if (!type || !type->IsString()) return ctx.Fail(cn, "a component needs a \"type\" string");
        const ComponentType* ct = ComponentType::Find(type->AsString());
        if (!ct) return ctx.Fail(*type, "unknown component type '" + type->AsString() + "'");
        // A type without a `create` function can be found by name but serves only as a base for
        // others.
        if (!ct->create) return ctx.Fail(*type, "component type '" + type->AsString() + "' is abstract");
        // The component gets its default values for now. Its fields may refer to objects further
        // down the description that have not been created yet.
        Component* c = o->AddComponent(*ct);
        // Applied at once because it needs no other object; ApplyFields skips the key later.
        if (const Value* en = cn.Find("enabled")) {
            bool enabled = true;
            if (Status s = FieldCodec<bool>::Read(enabled, *en, ctx)) return s;
            c->SetEnabled(enabled);
        }
        pending_.push_back({c, &cn, &ctx, false});
    }
    return Ok();
}

Status TreeBuilder::AddChildren(const Value& v, GameObject* o, TreeContext& ctx) {
    if (!v.IsArray()) return ctx.Fail(v, "expected an array");
    for (const Value& child : v.items()) {
        GameObject* built = nullptr;
        if (Status s = Object(child, o, ctx, &built)) return s;
    }
    return Ok();
}

// Builds one node and, through AddChildren, its subtree. `*out` is set as soon as the object
// exists, before its members are read, so that after a failure the caller can still find the
// half-built tree and destroy it.
Status TreeBuilder::Object(const Value& node, GameObject* parent, TreeContext& ctx, GameObject** out) {
    if (!node.IsObject()) return ctx.Fail(node, "expected an object");
    if (const Value* place = node.Find("place")) return Place(node, *place, parent, ctx, out);
    std::string name = "Object";
    // Read ahead of the other members because the object is created with its name, wherever the
    // key stands in the node.
    if (const Value* v = node.Find("name")) {
        if (!v->IsString()) return ctx.Fail(*v, "expected a string");
        name = v->AsString();
    }
    GameObject* o = scene_.CreateObject(name, parent);
    *out = o;
    for (const auto& [key, v] : node.members()) {
        if (key == "name") continue;
        bool handled = false;
        if (Status s = Placement(key, v, o, ctx, handled)) return s;
        if (handled) continue;
        if (key == "components") {
            if (Status s = AddComponents(v, o, ctx)) return s;
        } else if (key == "children") {
            if (Status s = AddChildren(v, o, ctx)) return s;
        } else if (key == "set" || key == "sortingBase") {
            return ctx.Fail(v, "'" + key + "' belongs to a node that places a template (\"place\")");
        } else {
            return ctx.Fail(v, "unknown object key '" + key + "'");
        }
    }
    return Ok();
}

// Builds the placed template's root under `parent`, then applies the placing node's own keys on
// top. Those keys are read with the outer `ctx`, so added components and children take their paths
// and sorting base from the placing tree.
Status TreeBuilder::Place(const Value& node, const Value& place, GameObject* parent, TreeContext& ctx, GameObject** out) {
    if (!place.IsString()) return ctx.Fail(place, "expected the id of a template");
    const Template* t = ctx.FindTemplate(place.AsString());
    if (!t) {
        std::vector<std::string> ids = ctx.tmpl().content ? ctx.tmpl().content->TemplateIds() : std::vector<std::string>{};
        return ctx.Fail(place, "no template '" + place.AsString() + "'" + DidYouMean(place.AsString(), ids));
    }
    // The stack holds the templates now being built. If A places B and B places A, the stack is A,
    // B when A turns up again, and the message shows "A → B → A". Without this check the recursion
    // would not end.
    for (size_t i = 0; i < placing_.size(); ++i) {
        if (placing_[i] != t) continue;
        std::string chain;
        for (size_t j = i; j < placing_.size(); ++j) chain += placing_[j]->id + " → ";
        return ctx.Fail(place, "template '" + t->id + "' places itself: " + chain + t->id);
    }
    if (t->roots.size() != 1) return ctx.Fail(place, "template '" + t->id + "' has no single root to place");
    int base = 0;
    if (const Value* b = node.Find("sortingBase"))
        if (Status s = FieldCodec<int>::Read(base, *b, ctx)) return s;

    // Bases add up through nested placements: a template placed with 20 that places another with 5
    // gives the inner tree a base of 25.
    TreeContext& inner = Context(*t, ctx.sortingBase() + base);
    placing_.push_back(t);
    GameObject* root = nullptr;
    Status built = Object(t->roots[0], parent, inner, &root);
    // Popped before the node's added children are built, since these belong to the placing tree.
    // Such a child may place the same template again without being a cycle. The root is handed out
    // before the error check so that a failed build can still be cleaned up.
    placing_.pop_back();
    *out = root;
    if (built) return built;
    inner.roots().push_back(root);

    // Only remembered in the loop, wherever it stands among the keys. By the time it is applied,
    // the components and children added by this node exist and can be overridden as well.
    const Value* set = nullptr;
    for (const auto& [key, v] : node.members()) {
        if (key == "place" || key == "sortingBase") continue;
        if (key == "name") {
            if (Status s = FieldCodec<std::string>::Read(root->name, v, ctx)) return s;
            continue;
        }
        bool handled = false;
        if (Status s = Placement(key, v, root, ctx, handled)) return s;
        if (handled) continue;
        if (key == "components") {
            if (Status s = AddComponents(v, root, ctx)) return s;
        } else if (key == "children") {
            if (Status s = AddChildren(v, root, ctx)) return s;
        } else if (key == "set") {
            set = &v;
        } else {
            return ctx.Fail(v, "unknown key '" + key + "' of a placing node");
        }
    }
    // Last, so that its values come after everything the placed tree sets.
    return set ? Override(*set, root, ctx, *t) : Ok();
}

// Checks paths, component types and field names while the placed tree is at hand, so that errors
// can suggest a close match. The field values themselves are read later, in ApplyFields.
Status TreeBuilder::Override(const Value& set, GameObject* root, TreeContext& ctx, const Template& placed) {
    if (!set.IsObject()) return ctx.Fail(set, "expected an object: object path → component type → fields");
    for (const auto& [path, entry] : set.members()) {
        GameObject* target = path == "." || path.empty() ? root : root->Find(path);
        if (!target) {
            std::vector<std::string> paths;
            ObjectPaths(*root, "", paths);
            return ctx.Fail(entry, "no object '" + path + "' in " + placed.id + DidYouMean(path, paths));
        }
        if (!entry.IsObject()) return ctx.Fail(entry, "expected an object: component type → fields");
        for (const auto& [key, fields] : entry.members()) {
            bool handled = false;
            // Object keys are tried before component types and take effect immediately, without
            // going through the queue.
            if (Status s = Placement(key, fields, target, ctx, handled)) return s;
            if (handled) continue;
            Component* c = nullptr;
            std::vector<std::string> kinds;
            for (const auto& comp : target->components()) {
                kinds.push_back(comp->GetType().name);
                // The key must equal the component's exact type name; a base type's name does not
                // match. When the object has several components of that type, the first one is
                // overridden.
                if (!c && kinds.back() == key) c = comp.get();
            }
            if (!c) {
                // Object keys are valid here too, so they join the component types as candidates
                // for the suggestion.
                kinds.insert(kinds.end(), {"active", "tag", "position", "rotation", "scale"});
                return ctx.Fail(fields, "no " + key + " on '" + path + "' in " + placed.id + DidYouMean(key, kinds));
            }
            if (!fields.IsObject()) return ctx.Fail(fields, "expected an object of fields");
            const ComponentType& type = c->GetType();
            for (const auto& [field, value] : fields.members()) {
                if (field == "enabled") {
                    bool enabled = true;
                    if (Status s = FieldCodec<bool>::Read(enabled, value, ctx)) return s;
                    c->SetEnabled(enabled);
                } else if (!type.FindField(field)) {
                    return ctx.Fail(value, "no field '" + field + "' in " + key + DidYouMean(field, FieldNames(type)));
                }
            }
            // Queued behind the placed tree's own entries, which is what makes these values win.
            // An order written here gets the placing tree's base: with a base of 0 outside and 20
            // inside, a `set` order of 5 stays 5, while a 5 in the placed template becomes 25.
            pending_.push_back({c, &fields, &ctx, true});
        }
    }
    return Ok();
}

// Writes the queued values in the order they were queued. It must run after the whole tree is
// built and the roots are listed in their contexts, because setting a field may look up an object
// by path.
Status TreeBuilder::ApplyFields() {
    for (const Pending& p : pending_) {
        const ComponentType& type = p.component->GetType();
        TreeContext& ctx = *p.ctx;
        ctx.SetCurrent(&p.component->gameObject());
        const int base = ctx.sortingBase();
        // Tracks whether this entry gave an order. A component entry that gave none under a base
        // of 20 ends up with 20. A `set` entry is exempt, as it would otherwise replace the order
        // its component already received.
        bool wroteOrder = false;
        for (const auto& [key, value] : p.node->members()) {
            // In a component node "type" names the component itself; in a `set` entry it is an
            // ordinary field name.
            if (key == "enabled" || (!p.override && key == "type")) continue;
            const FieldInfo<Component>* f = type.FindField(key);
            if (!f) return ctx.Fail(value, "unknown field '" + key + "'");
            if (base != 0 && key == kSortingOrder && f->kind == FieldKind::Int && value.IsNumber()) {
                wroteOrder = true;
                if (Status s = f->set(*p.component, Value::NumberAt(value.AsNumber() + base, true, value), ctx))
                    return s;
            } else if (Status s = f->set(*p.component, value, ctx)) {
                return s;
            }
        }
        // An order left at its default is the base's.
        if (base != 0 && !p.override && !wroteOrder)
            if (const FieldInfo<Component>* f = type.FindField(kSortingOrder); f && f->kind == FieldKind::Int)
                if (Status s = f->set(*p.component, Value::NumberAt(base, true, *p.node), ctx)) return s;
    }
    return Ok();
}

}  // namespace

// Follows only the "place" key and builds nothing. An unknown id gives null, the same as a node
// that places nothing.
const Template* PlacedTemplate(const Value& node, const ContentLookup* content) {
    const Value* place = node.IsObject() ? node.Find("place") : nullptr;
    if (!place || !place->IsString() || !content) return nullptr;
    return content->FindTemplate(place->AsString());
}

// On success the roots are still in the inactive holder, and the caller has to move them out. On
// failure none of them is kept.
Result<std::vector<GameObject*>> BuildTemplate(Scene& scene, const Template& t) {
    TreeBuilder builder(scene);
    TreeContext& ctx = builder.Context(t, 0);
    builder.Enter(t);
    std::vector<GameObject*>& roots = ctx.roots();
    // Destroy only marks an object, so the queue is run here to remove the half-built trees at
    // once.
    auto cleanup = [&] {
        for (GameObject* r : roots) scene.Destroy(r);
        scene.ProcessDestroyQueue();
    };
    // Objects and components first, so that fields may point anywhere in the tree.
    for (const Value& node : t.roots) {
        GameObject* built = nullptr;
        Status s = builder.Object(node, scene.limbo(), ctx, &built);
        // Recorded even when the build failed, because cleanup destroys only what is in this list.
        if (built) roots.push_back(built);
        if (s) {
            cleanup();
            return *s;
        }
    }
    if (Status s = builder.ApplyFields()) {
        cleanup();
        return *s;
    }
    // Returns a copy of the list, as the original belongs to a context that ends with the builder.
    return roots;
}

// Takes the scene from `parent`, or the current scene without one. The result is null when there
// is no scene, when the build fails (which is logged) and when the template has no roots.
GameObject* Instantiate(const Template& t, GameObject* parent) {
    Scene* scene = parent ? &parent->scene() : Scene::Current();
    if (!scene) return nullptr;
    auto built = BuildTemplate(*scene, t);
    if (!built) {
        Log::Error("Instantiate " + t.id + ": " + built.error().ToString());
        return nullptr;
    }
    if (built->empty()) return nullptr;
    GameObject* root = built->front();
    // The `false` keeps the local placement that the template wrote.
    root->SetParent(parent, false);
    return root;
}

GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
    Scene* scene = parent ? &parent->scene() : Scene::Current();
    if (!scene) return nullptr;
    auto built = BuildTemplate(*scene, t);
    if (!built) {
        Log::Error("Instantiate " + t.id + ": " + built.error().ToString());
        return nullptr;
    }
    if (built->empty()) return nullptr;
    GameObject* root = built->front();
    // Placed while still in the inactive holder, so Awake already sees it there.
    root->transform().localPosition = position;
    root->transform().localRotation = rotation;
    // The `true` keeps the world placement just set, whatever the placement of `parent`.
    root->SetParent(parent, true);
    return root;
}

// Returns an empty list on failure, after logging it.
std::vector<GameObject*> InstantiateAll(const Template& t, Scene& scene) {
    auto built = BuildTemplate(scene, t);
    if (!built) {
        Log::Error("Instantiate " + t.id + ": " + built.error().ToString());
        return {};
    }
    // Handed over in one call, not root by root, so that objects in different roots all exist and
    // have had Awake before the first OnEnable.
    scene.AdoptAsRoots(*built);
    return *built;
}

}  // namespace mw
