/*
 * Turns a content folder into records, templates and at most one scene. All documents are gathered
 * first, from JSON files and from the registered compilers; then ids are entered, record fields
 * are filled, records are validated and templates are built on trial. Each step relies on the one
 * before it, as references are looked up in the maps that the id pass completes. The first error
 * ends the load and discards the unfinished Content.
 */
#include "platform/content/Content.h"

#include "platform/content/ContentCompiler.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/JsonReader.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Scene.h"

namespace mw {
namespace {

// Looks references up in the Content still being loaded. A record found this way exists, but its
// own fields may not be filled yet, so only its address and type can be relied on. Records have no
// object tree around them, hence no object is ever found.
class RecordContext : public LoadContext {
public:
    RecordContext(const Content& c, std::string file) : c_(c), file_(std::move(file)) {}
    const Record* FindRecord(std::string_view id) override { return c_.FindRecord(id); }
    const Template* FindTemplate(std::string_view id) override { return c_.FindTemplate(id); }
    GameObject* FindObject(std::string_view) override { return nullptr; }
    const std::string& file() const override { return file_; }

private:
    const Content& c_;
    std::string file_;
};

struct ParsedFile {
    std::string path;
    Value doc;
};

// A missing key is reported at the parent, a wrong or empty value at the value itself; out changes
// only on success.
Status RequireString(const Value& parent, const char* key, const std::string& file, std::string& out) {
    const Value* v = parent.Find(key);
    if (!v) return Fail(std::string("missing \"") + key + "\"", parent.Where(), file);
    if (!v->IsString() || v->AsString().empty())
        return Fail("expected a non-empty string", v->Where(), file);
    out = v->AsString();
    return Ok();
}

// The files a record names (a sprite's image) must be there now: otherwise the
// game would load and only miss them when drawing.
Status CheckNamedFiles(const FileSource& files, const std::string& root, const RecordType& type, const Value& node,
                       const std::string& file) {
    for (const auto& [key, value] : node.members()) {
        const FieldInfo<Record>* f = type.FindField(key);
        if (!f || !f->typeName || !value.IsString() || f->typeName() != kContentPathTypeName) continue;
        std::string why = CheckNamedFile(files, root, value.AsString());
        if (!why.empty()) return Fail(why, value.Where(), file);
    }
    return Ok();
}

}  // namespace

// The maps compare with std::less<>, so a string_view is looked up without building a string. The
// map keeps ownership of what is returned.
const Record* Content::FindRecord(std::string_view id) const {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : it->second.get();
}

const Template* Content::FindTemplate(std::string_view id) const {
    auto it = templates_.find(id);
    return it == templates_.end() ? nullptr : it->second.get();
}

Result<std::unique_ptr<Content>> Content::Load(const FileSource& files, const std::string& root, TemplateChecks checks) {
    // Created on the heap before anything is read, because each template stores this address as
    // its content pointer.
    auto content = std::unique_ptr<Content>(new Content());
    content->root_ = root;
    auto list = files.List(root, ".json");
    if (!list) return list.error();
    ContentBudget budget;
    if (Status s = budget.CountFiles(list->size(), root)) return *s;
    // Declared outside the loop and passed to each parse by address, so that the JSON files share
    // one allowance instead of each starting with a full one.
    std::size_t valuesLeft = kJsonValues;

    std::vector<ParsedFile> parsed;
    for (const std::string& path : *list) {
        auto text = files.Read(path);
        if (!text) return text.error();
        // Counted before parsing, so the file that crosses the limit is read but never expanded
        // into values.
        if (Status s = budget.AddFile(path, text->size())) return *s;
        JsonOptions json;
        json.valuesLeft = &valuesLeft;
        json.refuseControlCharacters = true;
        auto doc = ParseJson(*text, path, json);
        if (!doc) return doc.error();
        parsed.push_back({path, std::move(*doc)});
    }
    for (const ContentCompiler::Entry& compiler : ContentCompiler::All()) {
        auto sources = files.List(root, compiler.suffix);
        if (!sources) return sources.error();
        for (const std::string& path : *sources) {
            auto text = files.Read(path);
            if (!text) return text.error();
            if (Status s = budget.AddFile(path, text->size())) return *s;
            auto docs = compiler.compile(*text, path);
            if (!docs) return docs.error();
            // One source may yield several documents; each carries the path of that source, so
            // later errors name the file the writer edits.
            for (Value& doc : *docs) parsed.push_back({path, std::move(doc)});
        }
    }

    // Pass 1: every id, so that references may point forwards and across files.
    struct PendingRecord {
        // These point into parsed and into records owned by the map. They hold because parsed no
        // longer grows, and moving a unique_ptr into the map does not move the record.
        Record* record;
        Value* node;
        const std::string* file;
    };
    std::vector<PendingRecord> pendingRecords;
    for (ParsedFile& f : parsed) {
        Value& doc = f.doc;
        if (!doc.IsObject()) return Fail("expected an object", "/", f.path);
        if (Value* recs = doc.Find("records")) {
            if (!recs->IsArray()) return Fail("expected an array", recs->Where(), f.path);
            for (Value& node : recs->items()) {
                if (!node.IsObject()) return Fail("expected an object", node.Where(), f.path);
                std::string type, id;
                if (Status s = RequireString(node, "type", f.path, type)) return *s;
                if (Status s = RequireString(node, "id", f.path, id)) return *s;
                const RecordType* rt = RecordType::Find(type);
                // A type that is registered but has no create function is reported as unknown too.
                if (!rt || !rt->create)
                    return Fail("unknown record type '" + type + "'", node.Find("type")->Where(), f.path);
                if (content->records_.count(id)) {
                    // Indexing the map would insert an empty entry for a missing id, so it is used
                    // only once count has found the id.
                    return Fail("record id '" + id + "' is already used in " + content->records_[id]->file,
                                node.Find("id")->Where(), f.path);
                }
                auto rec = rt->create();
                rec->id = id;
                rec->file = f.path;
                rec->where = node.Where();
                // Must come before the emplace below, which moves rec away and leaves it null.
                pendingRecords.push_back({rec.get(), &node, &f.path});
                content->records_.emplace(id, std::move(rec));
            }
        } else if (const Value* t = doc.Find("template")) {
            std::string id;
            if (Status s = RequireString(doc, "template", f.path, id)) return *s;
            Value* rootNode = doc.Find("root");
            if (!rootNode) return Fail("missing \"root\"", "/", f.path);
            if (content->templates_.count(id))
                return Fail("template id '" + id + "' is already used in " + content->templates_[id]->file,
                            t->Where(), f.path);
            auto tpl = std::make_unique<Template>();
            tpl->id = id;
            tpl->file = f.path;
            // The tree is moved out rather than copied; nothing reads this document's root again.
            tpl->roots.push_back(std::move(*rootNode));
            tpl->content = content.get();
            content->templates_.emplace(id, std::move(tpl));
        } else if (doc.Find("scene")) {
            if (content->scene_) return Fail("a second scene (the first is in " + content->scene_->file + ")", "/", f.path);
            std::string id;
            if (Status s = RequireString(doc, "scene", f.path, id)) return *s;
            Value* objects = doc.Find("objects");
            if (!objects || !objects->IsArray()) return Fail("expected an \"objects\" array", "/", f.path);
            auto tpl = std::make_unique<Template>();
            tpl->id = id;
            tpl->file = f.path;
            tpl->roots = std::move(objects->items());
            tpl->content = content.get();
            content->scene_ = std::move(tpl);
        } else {
            return Fail("expected one of \"records\", \"template\" or \"scene\"", "/", f.path);
        }
    }

    // Pass 2: record fields.
    for (const PendingRecord& p : pendingRecords) {
        RecordContext ctx(*content, *p.file);
        const RecordType& type = p.record->GetType();
        // The keys "type" and "id" are named separately because pass 1 has already used them.
        Status s = ApplyFields<Record>(*p.record, *p.node, ctx,
                                       [&](std::string_view key) { return type.FindField(key); }, {"type", "id"});
        if (s) return *s;
        // Follows ApplyFields, since CheckNamedFile expects a well-formed path, and precedes the
        // reset below, since it still reads the node.
        if (Status n = CheckNamedFiles(files, root, type, *p.node, *p.file)) return *n;
        // Applied: its document is no longer needed, and the records and
        // their documents are not held at once.
        *p.node = Value();
    }

    // A loop of its own, so that a record which looks at others while validating finds their
    // fields filled, whichever file they came from.
    for (const PendingRecord& p : pendingRecords)
        if (Status s = p.record->Validate()) return *s;

    // Pass 3: build templates off stage and throw them away, so that a bad
    // field or a missing reference is found now rather than during play.
    Clock scratchClock;
    Scene scratch(scratchClock);
    auto check = [&](const Template& t) -> Status {
        auto built = BuildTemplate(scratch, t);
        if (!built) return built.error();
        // The queue is processed after each template, so that its objects do not linger while the
        // next one is built.
        for (GameObject* r : *built) scratch.Destroy(r);
        scratch.ProcessDestroyQueue();
        return Ok();
    };
    // The map is ordered by id, so with several broken templates the one with the lowest id is
    // reported.
    if (checks == TemplateChecks::All)
        for (const auto& [id, t] : content->templates_)
            if (Status s = check(*t)) return *s;
    // Checked under either setting. A folder without a scene still loads, and scene() then gives
    // null.
    if (content->scene_)
        if (Status s = check(*content->scene_)) return *s;
    return content;
}

}  // namespace mw
