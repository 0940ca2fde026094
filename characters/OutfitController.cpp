/*
 * Dresses a character by switching groups of objects on and off. Clothes, hair and beard are
 * chosen separately, each as an index into availableOutfits, so the hair of one entry can go with
 * the clothes of another. Each setter asks HasOutfit before it touches anything. SetOutfit also
 * hides all hair and beards, so whoever calls it has to set those two afterwards, as
 * ApplyTemplateChoices does.
 */
#include "characters/OutfitController.h"

#include <string>

#include "platform/log/Log.h"

namespace mw {

namespace {
// An empty reference is skipped, so an outfit may leave parts unset.
void SetShown(const Ref<GameObject>& ref, bool on) {
    if (GameObject* go = ref.get()) go->SetActive(on);
}
void SetShown(const std::vector<Ref<GameObject>>& refs, bool on) {
    for (const Ref<GameObject>& ref : refs) SetShown(ref, on);
}
}  // namespace

void OutfitElements::Describe(FieldBuilder<OutfitElements, OutfitElements>& t) {
    t.Field("outfitName", &OutfitElements::outfitName);
    t.Field("hair", &OutfitElements::hair);
    t.Field("beard", &OutfitElements::beard);
    t.Field("torso", &OutfitElements::torso);
    t.Field("arms_upper", &OutfitElements::arms_upper);
    t.Field("arms_fore", &OutfitElements::arms_fore);
    t.Field("hips", &OutfitElements::hips);
    t.Field("legs_upper", &OutfitElements::legs_upper);
    t.Field("legs_calf", &OutfitElements::legs_calf);
    t.Field("accessories", &OutfitElements::accessories);
}

// Hair and beard are left out because they follow their own indices, not that of the clothes.
void OutfitElements::ToggleAll(bool _on) const {
    SetShown(torso, _on);
    SetShown(hips, _on);
    SetShown(arms_upper, _on);
    SetShown(arms_fore, _on);
    SetShown(legs_upper, _on);
    SetShown(legs_calf, _on);
    SetShown(accessories, _on);
}

void OutfitElements::ToggleHair(bool _on) const { SetShown(hair, _on); }

void OutfitElements::ToggleBeard(bool _on) const { SetShown(beard, _on); }

MW_DEFINE_COMPONENT(OutfitController) {
    t.Field("outfit", &OutfitController::outfit);
    t.Field("hairstyle", &OutfitController::hairstyle);
    t.Field("beardstyle", &OutfitController::beardstyle);
    t.Field("currentOutfit", &OutfitController::currentOutfit);
    t.Field("availableOutfits", &OutfitController::availableOutfits);
    t.Op("SetOutfit", &OutfitController::SetOutfit);
    t.Op("SetHairstyle", &OutfitController::SetHairstyle);
    t.Op("SetBeard", &OutfitController::SetBeard);
    t.Op("ShowOnlyBaseOutfit", &OutfitController::ShowOnlyBaseOutfit);
}

// A timeline int past the template's entries would undress the character
// for nothing: keep what shows and say so.
bool OutfitController::HasOutfit(Outfits _outfit, const char* what) const {
    // With three entries, 0 to 2 pass, while -1 and 3 log a warning and return false.
    int o = static_cast<int>(_outfit);
    if (o >= 0 && static_cast<size_t>(o) < availableOutfits.size()) return true;
    Log::Warning(gameObject().name + ": no " + what + " for outfit " + std::to_string(o));
    return false;
}

void OutfitController::SetOutfit(Outfits _outfit) {
    if (!HasOutfit(_outfit, "clothes")) return;
    outfit = static_cast<int>(_outfit);
    // Everything goes off before the new clothes come on. In the reverse order, an object listed
    // in two outfits would end up hidden.
    ShowOnlyBaseOutfit();
    currentOutfit = _outfit;
    availableOutfits[static_cast<size_t>(outfit)].ToggleAll(true);
}

void OutfitController::SetHairstyle(Outfits _outfit) {
    if (!HasOutfit(_outfit, "hair")) return;
    hairstyle = static_cast<int>(_outfit);
    // Touches hair alone, so the clothes and beard on show stay.
    for (const OutfitElements& entry : availableOutfits) entry.ToggleHair(false);
    availableOutfits[static_cast<size_t>(hairstyle)].ToggleHair(true);
}

void OutfitController::SetBeard(Outfits _outfit) {
    if (!HasOutfit(_outfit, "beard")) return;
    beardstyle = static_cast<int>(_outfit);
    for (const OutfitElements& entry : availableOutfits) entry.ToggleBeard(false);
    availableOutfits[static_cast<size_t>(beardstyle)].ToggleBeard(true);
}

// Hides the parts of all entries but keeps the stored indices, so ApplyTemplateChoices can restore
// the look.
void OutfitController::ShowOnlyBaseOutfit() {
    for (const OutfitElements& entry : availableOutfits) {
        entry.ToggleAll(false);
        entry.ToggleHair(false);
        entry.ToggleBeard(false);
    }
}

void OutfitController::ApplyTemplateChoices() {
    // Clothes go first, since SetOutfit would wipe hair and beard if it ran later. Outfit 1,
    // hairstyle 0 and beardstyle 2 give the clothes of entry 1, the hair of entry 0 and the beard
    // of entry 2.
    SetOutfit(static_cast<Outfits>(outfit));
    SetHairstyle(static_cast<Outfits>(hairstyle));
    SetBeard(static_cast<Outfits>(beardstyle));
}

}  // namespace mw
