#pragma once
// Shows the body variant of the gang the player joined, as saved when the
// character is created; with no gang saved the template's look stays.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "story/StoryEnums.h"

namespace mw {

// One gang's body parts and face holder.
struct FactionSkin {
    static constexpr const char* kTypeName = "FactionSkin";
    Ref<GameObject> head;
    Ref<GameObject> torso;
    std::vector<Ref<GameObject>> arms;
    std::vector<Ref<GameObject>> forearms;
    Ref<GameObject> legs;
    Ref<GameObject> expressionsParent;  // this skin's face objects

    void Toggle(bool _on) const;

    static void Describe(FieldBuilder<FactionSkin, FactionSkin>& t);
};

class SkinController : public Component {
    MW_COMPONENT(SkinController, Component)
public:
    int skinIndex = 0;  // Factions value of the skin shown
    Factions currentSkin = Factions::DOPE_BRASKS;
    std::vector<FactionSkin> skins;  // in Factions value order
    bool has_MC_chosen_gang = false;

    void ChangeSkin(Factions _faction);
    // Shows the skin at `skinIndex` as written.
    void ApplyTemplateChoices();

protected:
    void Awake() override;

private:
    bool HasSkin(Factions _faction) const;
};

}  // namespace mw
