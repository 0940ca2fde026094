/*
 * A Probe appends its lifecycle calls to the shared journal as they happen, so a test can compare
 * their order across several objects. Updates and fixed updates are counted on each probe
 * regardless, but per-frame calls reach the journal only while noteFrames is on. Say and Ping
 * write to the probe's own received list instead.
 */
#pragma once
// Test components that write what happens to them into one shared journal.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace mw::test {

// Nothing here empties the journal, so entries from an earlier test remain until the caller clears
// them.
std::vector<std::string>& Journal();

// Records every lifecycle call as "<object>.<Call>".
class Probe : public Component {
    MW_COMPONENT(Probe, Component)
public:
    int value = 0;
    float speed = 0;
    std::string label;
    Ref<GameObject> target;
    Ref<Probe> buddy;
    std::vector<Ref<GameObject>> targets;

    int updates = 0;
    int fixedUpdates = 0;
    std::vector<int> received;

    void Say(int v) { received.push_back(v); }
    // Stored as -1 among the Say values to keep their order: Say(3) then Ping() gives {3, -1}.
    void Ping() { received.push_back(-1); }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        ++fixedUpdates;
        if (noteFrames) Note("FixedUpdate");
    }
    void Update() override {
        ++updates;
        if (noteFrames) Note("Update");
    }
    void LateUpdate() override {
        if (noteFrames) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

public:
    bool noteFrames = false;
    void Note(const std::string& what) { Journal().push_back(gameObject().name + "." + what); }
};

}  // namespace mw::test
