/*
 * Collect pairs each text with its source string, and Show rewrites them all when the language
 * differs from the one last shown.
 */
#include "ui/TranslatedTexts.h"

#include <algorithm>

#include "platform/i18n/Strings.h"

namespace mw {

void TranslatedTexts::Collect(const GameObject& root, const std::vector<const Text*>& skip) {
    for (Text* t : root.GetComponentsInChildren<Text>(true))
        if (std::find(skip.begin(), skip.end(), t) == skip.end()) sources_.emplace_back(t, Strings::Get().SourceOf(t->text));
}

void TranslatedTexts::Show() {
    // Only the language is compared, so texts collected after a Show wait for the next change.
    if (language_ == Strings::Get().language()) return;
    language_ = Strings::Get().language();
    for (auto& [text, source] : sources_)
        if (Text* t = text.get()) t->text = Tr(source);
}

}  // namespace mw
