#include "platform/engine/Template.h"

#include "platform/engine/ComponentType.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/log/Log.h"

namespace mw {
namespace {

struct Pending {
    Component* component;
    const Value* node;
};

class TreeContext : public LoadContext {
public:
    TreeContext(const Template& t, const std::vector<GameObject*>& roots) : t_(t), roots_(roots) {}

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
        if (current_ && (path == "." || path.substr(0, 2) == "./"))
            return current_->Find(path == "." ? std::string_view{} : path.substr(2));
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

private:
    GameObject* current_ = nullptr;
    const Template& t_;
    const std::vector<GameObject*>& roots_;
};

Status BuildObject(Scene& scene, const Value& node, GameObject* parent, LoadContext& ctx,
                   std::vector<Pending>& pending, GameObject** out) {
    if (!node.IsObject()) return ctx.Fail(node, "expected an object");
    std::string name = "Object";
    if (const Value* v = node.Find("name")) {
        if (!v->IsString()) return ctx.Fail(*v, "expected a string");
        name = v->AsString();
    }
    GameObject* o = scene.CreateObject(name, parent);
    *out = o;
    for (const auto& [key, v] : node.members()) {
        if (key == "name") continue;
        if (key == "tag") {
            if (Status s = FieldCodec<std::string>::Read(o->tag, v, ctx)) return s;
        } else if (key == "active") {
            bool active = true;
            if (Status s = FieldCodec<bool>::Read(active, v, ctx)) return s;
            o->SetActive(active);
        } else if (key == "position") {
            if (Status s = FieldCodec<Vec3>::Read(o->transform().localPosition, v, ctx)) return s;
        } else if (key == "rotation") {
            if (Status s = FieldCodec<Quat>::Read(o->transform().localRotation, v, ctx)) return s;
        } else if (key == "scale") {
            if (Status s = FieldCodec<Vec3>::Read(o->transform().localScale, v, ctx)) return s;
        } else if (key == "components") {
            if (!v.IsArray()) return ctx.Fail(v, "expected an array");
            for (const Value& cn : v.items()) {
                if (!cn.IsObject()) return ctx.Fail(cn, "expected an object");
                const Value* type = cn.Find("type");
                if (!type || !type->IsString()) return ctx.Fail(cn, "a component needs a \"type\" string");
                const ComponentType* ct = ComponentType::Find(type->AsString());
                if (!ct) return ctx.Fail(*type, "unknown component type '" + type->AsString() + "'");
                if (!ct->create) return ctx.Fail(*type, "component type '" + type->AsString() + "' is abstract");
                Component* c = o->AddComponent(*ct);
                if (const Value* en = cn.Find("enabled")) {
                    bool enabled = true;
                    if (Status s = FieldCodec<bool>::Read(enabled, *en, ctx)) return s;
                    c->SetEnabled(enabled);
                }
                pending.push_back({c, &cn});
            }
        } else if (key == "children") {
            if (!v.IsArray()) return ctx.Fail(v, "expected an array");
            for (const Value& child : v.items()) {
                GameObject* built = nullptr;
                if (Status s = BuildObject(scene, child, o, ctx, pending, &built)) return s;
            }
        } else {
            return ctx.Fail(v, "unknown object key '" + key + "'");
        }
    }
    return Ok();
}

}  // namespace

Result<std::vector<GameObject*>> BuildTemplate(Scene& scene, const Template& t) {
    std::vector<GameObject*> roots;
    std::vector<Pending> pending;
    TreeContext ctx(t, roots);
    auto cleanup = [&] {
        for (GameObject* r : roots) scene.Destroy(r);
        scene.ProcessDestroyQueue();
    };
    // Objects and components first, so that fields may point anywhere in the tree.
    for (const Value& node : t.roots) {
        GameObject* built = nullptr;
        Status s = BuildObject(scene, node, scene.limbo(), ctx, pending, &built);
        if (built) roots.push_back(built);
        if (s) {
            cleanup();
            return *s;
        }
    }
    for (const Pending& p : pending) {
        const ComponentType& type = p.component->GetType();
        ctx.SetCurrent(&p.component->gameObject());
        Status s = ApplyFields<Component>(
            *p.component, *p.node, ctx, [&](std::string_view key) { return type.FindField(key); },
            {"type", "enabled"});
        if (s) {
            cleanup();
            return *s;
        }
    }
    return roots;
}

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
    root->SetParent(parent, true);
    return root;
}

std::vector<GameObject*> InstantiateAll(const Template& t, Scene& scene) {
    auto built = BuildTemplate(scene, t);
    if (!built) {
        Log::Error("Instantiate " + t.id + ": " + built.error().ToString());
        return {};
    }
    scene.AdoptAsRoots(*built);
    return *built;
}

}  // namespace mw
