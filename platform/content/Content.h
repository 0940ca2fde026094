#pragma once
// All of the game's authored data: records, object templates and the one
// scene, loaded once from a folder of JSON files and kept for the whole game.
//
// Each file holds one of:
//   {"records": [{"type": "ScriptableLevel", "id": "intro/root", ...fields}]}
//   {"template": "level_01", "root": {object}}
//   {"scene": "main", "objects": [{object}, ...]}
// An object is {"name", "tag", "active", "position", "rotation", "scale",
// "components": [{"type": "Level", "enabled": true, ...fields}], "children": [...]}.
// An object reference is a path: "./Panel/Text" (or ".") from the object
// that carries the component; otherwise from the template's root ("" the
// root itself); in the scene the first name picks a top-level object.
//
// Loading either gives everything or an error naming the file, the JSON path
// and the reason; templates are built once while loading so that a bad
// field or a missing reference is found now, not during play.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/FileSource.h"
#include "platform/engine/Error.h"
#include "platform/engine/Record.h"
#include "platform/engine/Template.h"

namespace mw {

// Which templates loading builds to check them. The game checks only its
// scene, so that a broken one is refused before the save is opened; lint and
// the tests check every template, and a broken level that reaches play
// fails where it is placed, with the same message in the log.
enum class TemplateChecks { All, Scene };

class Content : public ContentLookup {
public:
    static Result<std::unique_ptr<Content>> Load(const FileSource& files, const std::string& root,
                                                 TemplateChecks checks = TemplateChecks::All);

    const Record* FindRecord(std::string_view id) const override;
    const Template* FindTemplate(std::string_view id) const override;
    std::vector<std::string> TemplateIds() const override {
        std::vector<std::string> ids;
        for (const auto& [id, t] : templates_) ids.push_back(id);
        return ids;
    }
    template <class R>
    const R* Get(std::string_view id) const {
        return RecordCast<R>(FindRecord(id));
    }
    const Template* scene() const { return scene_.get(); }

    const std::map<std::string, std::unique_ptr<Record>, std::less<>>& records() const { return records_; }
    const std::map<std::string, std::unique_ptr<Template>, std::less<>>& templates() const { return templates_; }
    const std::string& root() const { return root_; }

private:
    std::string root_;
    std::map<std::string, std::unique_ptr<Record>, std::less<>> records_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::unique_ptr<Template> scene_;
};

}  // namespace mw
