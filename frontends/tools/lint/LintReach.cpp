// What no run shows: a state of a level's timeline that nothing leads to,
// and a state that ends with no ending and no way on (the player is left
// with nothing to do). An unreached state is an error when it holds lines,
// which a writer meant to be read. (A beat nothing names is found with the
// unused records.)
#include <string>
#include <vector>

#include "frontends/tools/lint/LintTimelines.h"
#include "platform/engine/GameObject.h"
#include "story/Level.h"

namespace mw::tools {
namespace {

int LinesOf(const AnimationClip* clip) {
    int n = 0;
    if (clip)
        for (const AnimationEvent& e : clip->Events()) n += e.functionName == "StartDialogue";
    return n;
}

bool Ends(const AnimationClip* clip) {
    if (clip)
        for (const AnimationEvent& e : clip->Events())
            if (e.functionName == "EndAnimation" || e.functionName == "LoadNextDirectly") return true;
    return false;
}

std::string Lines(int n) { return std::to_string(n) + (n == 1 ? " line" : " lines"); }

// Where a state is written: its clip's file when the controller's is not known.
std::string FileOf(const AnimatedObject& target, const AnimatorState& s) {
    if (!target.controller->file.empty()) return target.controller->file;
    return s.clip ? s.clip->file : std::string();
}

void CheckLayer(const AnimatedObject& target, const AnimatorLayer& layer, Findings& out) {
    const size_t n = layer.states.size();
    if (n == 0) return;
    std::vector<bool> reached(n, false);
    std::vector<int> todo = {layer.defaultIndex};
    reached[static_cast<size_t>(layer.defaultIndex)] = true;
    auto lead = [&](const AnimatorTransition& t) {
        if (t.toState >= 0 && !reached[static_cast<size_t>(t.toState)]) {
            reached[static_cast<size_t>(t.toState)] = true;
            todo.push_back(t.toState);
        }
    };
    for (const AnimatorTransition& t : layer.anyState) lead(t);
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        for (const AnimatorTransition& t : layer.states[static_cast<size_t>(i)].transitions) lead(t);
    }

    for (size_t i = 0; i < n; ++i) {
        const AnimatorState& s = layer.states[i];
        const std::string place = "state '" + s.name + "' of controller '" + target.controller->id + "'";
        if (!reached[i]) {
            const int lines = LinesOf(s.clip);
            const std::string message = place + " is never reached: no transition leads to it";
            if (lines > 0)
                out.Error(FileOf(target, s), s.where, message + ", and it holds " + Lines(lines));
            else
                out.Warning(FileOf(target, s), s.where, message);
            continue;
        }
        bool wayOn = !s.transitions.empty() || !layer.anyState.empty();
        if (!wayOn && !Ends(s.clip))
            out.Error(FileOf(target, s), s.where,
                      place + " ends with no ending and no way on: it neither wins, loses nor moves to the next "
                              "level, and no transition leaves it");
    }
}

}  // namespace

void CheckReach(const LintInput& in, Findings& out) {
    ForEachAnimatedObject(*in.content, [&](const AnimatedObject& target) {
        if (!target.object->GetComponent<Level>()) return;
        for (const AnimatorLayer& layer : target.controller->layers) CheckLayer(target, layer, out);
    });
}

}  // namespace mw::tools
