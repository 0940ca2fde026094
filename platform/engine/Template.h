#pragma once
// Object templates: a tree of objects with components and field values,
// written in content. Instantiating builds a fresh copy from the description,
// so references inside the template point into the new copy, while
// references to records and other templates stay shared.
//
// An object node may place another template and override it:
//   {"place": "cast/Hero", "name": "Hero", "position": [-2.4, -6.2, 0],
//    "sortingBase": 20,
//    "set": {".": {"Character": {"dialogueBalloon": "Balloons/HeroBalloon"}},
//            "Head/Face_IDLE": {"active": false}},
//    "components": [...], "children": [...]}
// The placed root is built here, its paths resolving inside it as if it were
// built alone; `name`, `tag`, `active`, `position`, `rotation` and `scale`
// replace the placed root's; `set` (object path inside the placed tree →
// component type → fields, or object keys) replaces values after the placed
// template's own; `sortingBase` is added to every `sortingOrder` the placed
// tree writes (a component that could write one and does not gets the base);
// added components and children go on the placed root. Paths in `set` values
// and in added components and children resolve in the placing tree.
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Value.h"
#include "platform/engine/Error.h"
#include "platform/engine/Math.h"

namespace mw {

class GameObject;
class Record;
class Scene;
class Template;

// Where records and templates named by content are found.
class ContentLookup {
public:
    virtual ~ContentLookup() = default;
    virtual const Record* FindRecord(std::string_view id) const = 0;
    virtual const Template* FindTemplate(std::string_view id) const = 0;
    // Every template id, for the near miss of a misspelt one; none by default.
    virtual std::vector<std::string> TemplateIds() const { return {}; }
};

class Template {
public:
    std::string id;
    std::string file;             // for messages
    std::vector<Value> roots;     // one for a template, any number for the scene
    const ContentLookup* content = nullptr;
};

// The template an object node places ("place"), or null: for tools that walk
// template descriptions rather than built trees.
const Template* PlacedTemplate(const Value& node, const ContentLookup* content);

// Builds the template's objects under the scene's inactive holder, no
// lifecycle call yet. Fails with file and JSON path on any bad value.
Result<std::vector<GameObject*>> BuildTemplate(Scene& scene, const Template& t);

// Instantiates under `parent` (top level when null), keeping each root's local
// placement; created/enabled run now. Templates are checked when content
// loads, so a failure here is logged and returns null.
GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
// Instantiates with the root placed at a world position and rotation.
GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr);
// Every root of a many-rooted template (the scene), as top-level objects.
std::vector<GameObject*> InstantiateAll(const Template& t, Scene& scene);

}  // namespace mw
