/*
 * Switches a character between body variants by turning groups of scene objects on and off. At
 * Awake the saved alliance picks the variant; ChangeSkin can also be called afterwards, directly
 * or through ApplyTemplateChoices with the index already in skinIndex. Both paths are checked by
 * HasSkin, so an index outside `skins` logs a warning and leaves the present look alone.
 */
#include "characters/SkinController.h"

#include <string>

#include "platform/log/Log.h"
#include "story/SaveManager.h"

namespace mw {

namespace {
void SetShown(const Ref<GameObject>& ref, bool on) {
    // An empty reference is skipped, so a skin may leave parts unset.
    if (GameObject* go = ref.get()) go->SetActive(on);
}
}  // namespace

void FactionSkin::Describe(FieldBuilder<FactionSkin, FactionSkin>& t) {
    t.Field("head", &FactionSkin::head);
    t.Field("torso", &FactionSkin::torso);
    t.Field("arms", &FactionSkin::arms);
    t.Field("forearms", &FactionSkin::forearms);
    t.Field("legs", &FactionSkin::legs);
    t.Field("expressionsParent", &FactionSkin::expressionsParent);
}

void FactionSkin::Toggle(bool _on) const {
    SetShown(head, _on);
    SetShown(torso, _on);
    for (const Ref<GameObject>& arm : arms) SetShown(arm, _on);
    for (const Ref<GameObject>& forearm : forearms) SetShown(forearm, _on);
    SetShown(legs, _on);
    SetShown(expressionsParent, _on);
}

MW_DEFINE_COMPONENT(SkinController) {
    t.Field("skinIndex", &SkinController::skinIndex);
    t.Field("currentSkin", &SkinController::currentSkin);
    t.Field("skins", &SkinController::skins);
    t.Field("has_MC_chosen_gang", &SkinController::has_MC_chosen_gang);
    t.Op("ChangeSkin", &SkinController::ChangeSkin);
}

void SkinController::Awake() {
    Factions alliance = SaveManager::LoadAlliance();
    // Recorded before the early returns below, so it is true even for a saved gang that has no
    // skin here.
    has_MC_chosen_gang = alliance != Factions::NONE;
    if (alliance == Factions::NONE) return;
    // A saved value with no skin (a damaged store) keeps the template's look.
    if (!HasSkin(alliance)) return;
    currentSkin = alliance;
    ChangeSkin(alliance);
}

// Past the template's skins the character would show no body: keep it.
bool SkinController::HasSkin(Factions _faction) const {
    int f = static_cast<int>(_faction);
    // With four skins, 0 to 3 pass, while -1 and 4 are refused.
    if (f >= 0 && static_cast<size_t>(f) < skins.size()) return true;
    Log::Warning(gameObject().name + ": no skin for faction " + std::to_string(f));
    return false;
}

void SkinController::ChangeSkin(Factions _faction) {
    if (!HasSkin(_faction)) return;
    skinIndex = static_cast<int>(_faction);
    // Everything goes off before the chosen skin goes on, so an object listed in two skins still
    // ends up shown.
    for (const FactionSkin& skin : skins) skin.Toggle(false);
    skins[static_cast<size_t>(skinIndex)].Toggle(true);
}

void SkinController::ApplyTemplateChoices() { ChangeSkin(static_cast<Factions>(skinIndex)); }

}  // namespace mw
