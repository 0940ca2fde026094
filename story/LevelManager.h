#pragma once
// Decides which level is on screen: the saved level number picks one of the
// level templates (cycling), instantiated under this object; the police
// department hub replaces the level when the story asks for it.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace mw {

class Level;
class Template;

class LevelManager : public Component {
    MW_COMPONENT(LevelManager, Component)
public:
    // The first manager created; a later one does not replace it.
    static inline Ref<LevelManager> instance;

    std::vector<const Template*> rootLevels;  // in story order
    Ref<Level> currentLevel;
    const Template* policeDepartment = nullptr;

    void LoadLevel();
    void LoadPD();
    // Waits 1 s of game time, then sets the bool "Finish" of the current
    // level's timeline; runs here so that it outlives the pickup that asks.
    Routine DelayFinish();
    static void SetPauseCurrentLevel(bool _state);
    // The level the game is playing: the loader's current level, else the
    // level that last started.
    static Level* LiveLevel();

protected:
    void Awake() override;
    void Start() override;

private:
    void ClearLevels();
    bool LoadedAbove(const Template* tpl) const;

    const Template* loaded_ = nullptr;  // the template last instantiated here
};

}  // namespace mw
