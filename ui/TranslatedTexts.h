#pragma once
// The fixed texts of an authored object (a panel's labels, a hint), shown in
// the player's language: their English is kept the first time they are seen
// (also when a text was already shown translated), and each is looked up
// again whenever the language changes.
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"

namespace mw {

class TranslatedTexts {
public:
    // Takes every text under `root` (inactive ones too) but those in `skip`
    // (texts the game writes itself); call before Show.
    void Collect(const GameObject& root, const std::vector<const Text*>& skip = {});
    // Shows the collected texts in the current language, if it changed.
    void Show();

private:
    std::vector<std::pair<Ref<Text>, std::string>> sources_;  // each text and its English
    std::string language_;  // the language the texts show (empty: none yet)
};

}  // namespace mw
