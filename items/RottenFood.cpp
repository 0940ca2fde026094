/*
 * Answers a tap with a story branch, announced to screen readers just before it is taken. A tap
 * counts only while canInteract and canTriggerDialogue hold and isEaten is false; enabling the
 * object clears isEaten.
 */
#include "items/RottenFood.h"

#include <cctype>

#include "platform/i18n/Strings.h"
#include "platform/services/Accessibility.h"
#include "story/Level.h"

namespace mw {

MW_DEFINE_COMPONENT(RottenFood) {
    t.Field("isEaten", &RottenFood::isEaten);
    t.Field("rottenFoodComment", &RottenFood::rottenFoodComment);
    t.Field("commentAnnouncement", &RottenFood::commentAnnouncement);
}

void RottenFood::OnEnable() { isEaten = false; }

void RottenFood::OnPointerDown(const PointerEventData&) {
    if (!canInteract || isEaten || !canTriggerDialogue) return;
    PlayTapSound();
    RestartCooldown();
    // A paused level takes no branch: then there is no comment to hear of.
    if (Level* l = CurrentLevel(); l && !l->paused) {
        std::string said = commentAnnouncement;
        if (said.empty()) {
            std::string what = AccessibleLabel();
            // Lowers just the first letter to fit mid-sentence: "Old Sandwich" gives "old
            // Sandwich". The unsigned char cast matters because tolower is undefined for negative
            // values other than EOF.
            if (!what.empty()) what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
            said = "You look at the " + what + ".";
        }
        Accessibility::Get().Announce(Tr(said));
    }
    Branch(0, rottenFoodComment);
}

}  // namespace mw
