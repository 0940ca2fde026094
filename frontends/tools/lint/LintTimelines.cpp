/*
 * Builds each template and the scene in a scratch Scene, walks the resulting objects depth first
 * and hands every Animator that has a controller to the caller's visitor. The objects are
 * destroyed before the next template is built, so a visitor must not keep their pointers.
 * Separately, NodeAt turns a place in a parsed file back into its node, whether the place is a
 * JSON path or a script's "line:column".
 */
#include "frontends/tools/lint/LintTimelines.h"

#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace mw::tools {
namespace {

// One `site` is refilled for each visit, so a visitor that needs it later must copy it. An object
// with two animators is visited twice under the same path.
void Walk(GameObject* o, const std::string& path, AnimatedObject& site,
          const std::function<void(const AnimatedObject&)>& visit) {
    const std::string here = path.empty() ? o->name : path + "/" + o->name;
    for (Animator* a : o->GetComponents<Animator>()) {
        if (!a->controller) continue;
        site.path = here;
        site.object = o;
        site.controller = a->controller;
        visit(site);
    }
    for (size_t i = 0; i < o->childCount(); ++i) Walk(o->child(i), here, site, visit);
}

}  // namespace

void ForEachAnimatedObject(const Content& content, const std::function<void(const AnimatedObject&)>& visit) {
    Clock clock;
    Scene scratch(clock);
    auto each = [&](const Template& t) {
        auto built = BuildTemplate(scratch, t);
        // A template that does not build is passed over without a finding.
        if (!built) return;
        AnimatedObject site;
        site.owner = &t;
        for (GameObject* root : *built) Walk(root, "", site, visit);
        for (GameObject* root : *built) scratch.Destroy(root);
        scratch.ProcessDestroyQueue();
    };
    for (const auto& [id, t] : content.templates()) each(*t);
    if (content.scene()) each(*content.scene());
}

// A compiled script's nodes carry "line:column": the first object written there.
static const Value* ObjectAt(const Value& v, const std::string& where) {
    // The parent is tested before its children, so when nested objects share a position the
    // outermost is returned.
    if (v.IsObject() && v.path() == where) return &v;
    for (const Value& item : v.items())
        if (const Value* found = ObjectAt(item, where)) return found;
    for (const auto& [key, member] : v.members())
        if (const Value* found = ObjectAt(member, where)) return found;
    return nullptr;
}

const Value* NodeAt(const LintInput& in, const std::string& file, const std::string& where) {
    for (const LintFile& f : in.parsed) {
        if (f.path != file) continue;
        // JSON paths start with '/', so anything else is taken as "line:column". An empty place
        // falls through to the loop below, which does not run, and gives the root.
        if (!where.empty() && where[0] != '/') {
            if (const Value* found = ObjectAt(f.doc, where)) return found;
            continue;
        }
        const Value* at = &f.doc;
        size_t pos = 0;
        while (at && pos < where.size()) {
            size_t next = where.find('/', pos + 1);
            std::string token = where.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
            // "~1" is undone before "~0": the other way round, "~01" would end as "/" instead of
            // "~1".
            for (size_t i; (i = token.find("~1")) != std::string::npos;) token.replace(i, 2, "/");
            for (size_t i; (i = token.find("~0")) != std::string::npos;) token.replace(i, 2, "~");
            if (at->IsArray()) {
                // Nine digits at most keep stoul from overflowing. An index past the end gives
                // null, which ends the loop.
                if (token.empty() || token.find_first_not_of("0123456789") != std::string::npos || token.size() > 9)
                    return nullptr;
                size_t index = std::stoul(token);
                at = index < at->items().size() ? &at->items()[index] : nullptr;
            } else {
                at = at->Find(token);
            }
            if (next == std::string::npos) break;
            pos = next;
        }
        return at;
    }
    return nullptr;
}

}  // namespace mw::tools
