/*
 * Works in two stages: a walk over the template's values gathers the beats it names, then a
 * worklist follows each beat's options and allowed items until nothing new turns up. Both stages
 * append to one list in order of discovery, and the sets of templates and beats already seen keep
 * cycles from running for ever.
 */
#include "frontends/tools/explore/LevelBeats.h"

#include <set>

namespace mw::explore {
namespace {

class BeatCollector {
public:
    explicit BeatCollector(const Content& c) : content_(c) {}

    std::vector<const ScriptableLevel*> Of(const Template& t) {
        Walk(t);
        // By index, with size() read anew each time: Add and Walk append to order_ meanwhile,
        // which would invalidate iterators.
        for (size_t i = 0; i < order_.size(); ++i) {
            for (const Option& o : order_[i]->optionSelections.options) Add(o.nextLevel);
            // An item this level lets the player use: where its drop leads.
            for (const ScriptableItem* item : order_[i]->itemsAllowed)
                if (item && item->draggableTemplate) Walk(*item->draggableTemplate);
        }
        return order_;
    }

private:
    void Walk(const Template& t) {
        // Marked before its roots are walked, so templates that place each other end here.
        if (!templates_.insert(&t).second) return;
        for (const Value& v : t.roots) Walk(v);
    }
    void Walk(const Value& v) {
        // What a placed template names is the level's too.
        if (const Template* placed = PlacedTemplate(v, &content_)) Walk(*placed);
        if (v.IsString()) {
            const Record* r = content_.FindRecord(v.AsString());
            if (const auto* beat = RecordCast<ScriptableLevel>(r)) Add(beat);
        }
        for (const Value& i : v.items()) Walk(i);
        for (const auto& [k, m] : v.members()) Walk(m);
    }
    void Add(const ScriptableLevel* b) {
        if (b && seen_.insert(b).second) order_.push_back(b);
    }

    const Content& content_;
    std::set<const Template*> templates_;
    std::set<const ScriptableLevel*> seen_;
    std::vector<const ScriptableLevel*> order_;
};

}  // namespace

std::vector<const ScriptableLevel*> LevelBeats(const Content& content, const Template& level) {
    return BeatCollector(content).Of(level);
}

}  // namespace mw::explore
