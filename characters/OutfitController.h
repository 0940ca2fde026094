#pragma once
// Dresses the main character in one outfit and, separately, gives it the
// hair and the beard of any outfit.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "story/StoryEnums.h"

namespace mw {

// The scene objects of one outfit; empty ones are skipped.
struct OutfitElements {
    static constexpr const char* kTypeName = "OutfitElements";
    Outfits outfitName = Outfits::HOBO;  // a label; the entry's index is what counts
    Ref<GameObject> hair;
    Ref<GameObject> beard;
    Ref<GameObject> torso;
    std::vector<Ref<GameObject>> arms_upper;
    std::vector<Ref<GameObject>> arms_fore;
    Ref<GameObject> hips;
    std::vector<Ref<GameObject>> legs_upper;
    std::vector<Ref<GameObject>> legs_calf;
    std::vector<Ref<GameObject>> accessories;

    // The clothes: everything but hair and beard.
    void ToggleAll(bool _on) const;
    void ToggleHair(bool _on) const;
    void ToggleBeard(bool _on) const;

    static void Describe(FieldBuilder<OutfitElements, OutfitElements>& t);
};

class OutfitController : public Component {
    MW_COMPONENT(OutfitController, Component)
public:
    int outfit = 0;      // Outfits value of the clothes shown
    int hairstyle = 0;   // Outfits value whose hair is shown
    int beardstyle = 0;  // Outfits value whose beard is shown
    Outfits currentOutfit = Outfits::HOBO;
    std::vector<OutfitElements> availableOutfits;  // one per Outfits value

    // Leaves no hair and no beard until SetHairstyle and SetBeard run.
    void SetOutfit(Outfits _outfit);
    void SetHairstyle(Outfits _outfit);
    void SetBeard(Outfits _outfit);
    void ShowOnlyBaseOutfit();
    // Shows `outfit`, then `hairstyle`, then `beardstyle` as written.
    void ApplyTemplateChoices();

private:
    bool HasOutfit(Outfits _outfit, const char* what) const;
};

}  // namespace mw
