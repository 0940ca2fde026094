#include "story/LevelManager.h"

#include "items/Inventory.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Template.h"
#include "platform/i18n/Strings.h"
#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "platform/services/PublisherAnalytics.h"
#include "story/Level.h"
#include "story/PoliceDepartment.h"
#include "story/SaveManager.h"
#include "ui/ShownTexts.h"
#include "ui/UIManager.h"

namespace mw {
namespace {

// The words a level or the hub is built with (a sign, a poster, a
// minigame's captions) in the player's language. Once, as it is built: the
// texts the game writes later (lines, names, counts) overwrite these, and
// overlays that follow a change of language keep their own sources.
void TranslateBuiltTexts(GameObject* root) {
    if (root)
        for (Text* t : root->GetComponentsInChildren<Text>(true)) t->text = Tr(t->text);
}

}  // namespace

MW_DEFINE_COMPONENT(LevelManager) {
    t.Field("rootLevels", &LevelManager::rootLevels);
    t.Field("currentLevel", &LevelManager::currentLevel);
    t.Field("policeDepartment", &LevelManager::policeDepartment);
    t.Op("LoadLevel", &LevelManager::LoadLevel);
    t.Op("LoadPD", &LevelManager::LoadPD);
}

void LevelManager::Awake() {
    if (!instance) instance = this;
}

void LevelManager::Start() { LoadLevel(); }

void LevelManager::LoadLevel() {
    const int level = SaveManager::LoadCurrentLevel();
    PublisherAnalytics::Get().LevelStart(level, 0);
    if (rootLevels.empty()) {
        Log::Error("LevelManager " + gameObject().name + ": no level templates in rootLevels");
        return;
    }
    // A negative number (never written by the game) still picks a template.
    const int count = static_cast<int>(rootLevels.size());
    const int index = ((level % count) + count) % count;
    // Each pass through the levels starts with an empty inventory.
    if (index == 0)
        if (Inventory* inventory = Inventory::Current()) inventory->ClearInventory();
    if (UIManager::instance)
        if (GameplayWindow* hud = UIManager::instance->gameplayWindow.get()) {
            hud->ToggleLevelIndicator(level != 0);
            if (level != 0 && hud->txtLevel) {
                hud->txtLevel->text = Tr(Shown("LVL")) + " " + std::to_string(level);
                if (Trace::Enabled()) Trace::Emit("badge", {{"text", hud->txtLevel->text}});
            }
        }
    ClearLevels();
    const Template* tpl = rootLevels[index];
    if (!tpl) {
        Log::Error("LevelManager " + gameObject().name + ": level template " + std::to_string(index) + " is empty");
        return;
    }
    if (LoadedAbove(tpl)) return;
    loaded_ = tpl;
    GameObject* root = Instantiate(*tpl, &gameObject());
    TranslateBuiltTexts(root);
    currentLevel = root ? root->GetComponent<Level>() : nullptr;
    if (root && !currentLevel) Log::Error("Level template " + tpl->id + " has no Level on its root");
    if (Inventory* inventory = Inventory::Current()) inventory->LoadInventory();
    if (Trace::Enabled())
        Trace::Emit("load", {{"what", std::string("level")}, {"template", tpl->id}, {"level", int64_t{level}}});
}

void LevelManager::LoadPD() {
    ClearLevels();
    if (!policeDepartment) {
        Log::Error("LevelManager " + gameObject().name + ": no police department template");
        return;
    }
    if (LoadedAbove(policeDepartment)) return;
    loaded_ = policeDepartment;
    GameObject* hub = Instantiate(*policeDepartment, Vec3{0, 0, 0}, Quat::Identity(), &gameObject());
    TranslateBuiltTexts(hub);
    if (PoliceDepartment* pd = hub ? hub->GetComponent<PoliceDepartment>() : nullptr)
        if (UIManager::instance)
            if (Canvas* canvas = UIManager::instance->canvas()) canvas->worldCamera = pd->PDCamera;
    if (Trace::Enabled())
        Trace::Emit("load", {{"what", std::string("hub")},
                             {"template", policeDepartment->id},
                             {"level", int64_t{SaveManager::LoadCurrentLevel()}}});
}

Routine LevelManager::DelayFinish() {
    co_await WaitSeconds{1.0f};
    if (Level* l = currentLevel.get())
        if (l->anmtr) l->anmtr->SetBool("Finish", true);
}

// A manager inside a copy of `tpl` that loaded `tpl` again would put a new
// copy of itself inside, one more every frame, for ever.
bool LevelManager::LoadedAbove(const Template* tpl) const {
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (LevelManager* m = o->GetComponent<LevelManager>(); m && m->loaded_ == tpl) {
            Log::Error("LevelManager " + gameObject().name + ": the level template '" + tpl->id +
                       "' holds this level manager; not loading it again");
            return true;
        }
    return false;
}

void LevelManager::ClearLevels() {
    // Destruction waits for the end of the frame, so this walk sees every child.
    for (size_t i = 0; i < gameObject().childCount(); ++i) gameObject().scene().Destroy(gameObject().child(i));
}

Level* LevelManager::LiveLevel() {
    if (LevelManager* m = instance.get())
        if (Level* l = m->currentLevel.get()) return l;
    return Level::instance.get();
}

void LevelManager::SetPauseCurrentLevel(bool _state) {
    if (LevelManager* m = instance.get()) {
        if (Level* l = m->currentLevel.get()) l->paused = _state;
        return;
    }
    if (Scene* scene = Scene::Current())
        for (Level* l : scene->FindObjectsOfType<Level>(true)) l->paused = _state;
}

}  // namespace mw
