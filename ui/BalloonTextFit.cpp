#include "ui/BalloonTextFit.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "ui/DialogueBoxUI.h"

namespace mw {
namespace {

constexpr float kGlyphWidth = 0.6f;  // of the font size: DejaVu Sans' wider letters

// The nearest rectangle at or above the text, inside the balloon, with a
// height of its own (not stretched with its parent): that is the one to grow.
RectTransform* SizedBox(DialogueBoxUI& balloon) {
    Text* text = balloon.txtBalloon.get();
    for (GameObject* o = text ? &text->gameObject() : nullptr; o; o = o->parent()) {
        RectTransform* rt = o->GetComponent<RectTransform>();
        if (rt && rt->anchorMin.y == rt->anchorMax.y) return rt;
        if (o == &balloon.gameObject()) break;
    }
    return nullptr;
}

int Units(std::string_view s) { return Text::Utf16Length(s); }

}  // namespace

int BalloonTextFit::EstimateLines(std::string_view text, float fontSize, float width) {
    const float glyph = fontSize * kGlyphWidth;
    if (glyph <= 0 || width <= glyph) return std::max(1, Units(text));
    const int perLine = std::max(1, static_cast<int>(width / glyph));
    int lines = 1, used = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            ++lines, used = 0, ++i;
            continue;
        }
        size_t end = text.find_first_of(" \n", i);
        if (end == std::string_view::npos) end = text.size();
        int word = Units(text.substr(i, end - i));
        int need = used == 0 ? word : used + 1 + word;
        if (need <= perLine) {
            used = need;
        } else if (used == 0) {  // a word longer than a line is cut
            lines += (word - 1) / perLine;
            used = word - ((word - 1) / perLine) * perLine;
        } else {
            ++lines;
            lines += (word - 1) / perLine;
            used = word - ((word - 1) / perLine) * perLine;
        }
        i = end;
        if (i < text.size() && text[i] == ' ') ++i;
    }
    return lines;
}

void BalloonTextFit::Apply(DialogueBoxUI& balloon, TextSize size) {
    Text* text = balloon.txtBalloon.get();
    RectTransform* box = SizedBox(balloon);
    if (!text || !box) return;
    if (!captured_) {
        if (size == TextSize::Normal) return;
        captured_ = true;
        baseFontSize_ = text->fontSize;
        baseHeight_ = box->sizeDelta.y;
        basePositionY_ = box->anchoredPosition.y;
    }
    text->fontSize = baseFontSize_ * ComfortSettings::FontScale(size);
    box->sizeDelta.y = baseHeight_;
    box->anchoredPosition.y = basePositionY_;
    if (size == TextSize::Normal) return;

    RectTransform* textRect = text->GetComponent<RectTransform>();
    const Rect area = textRect ? textRect->rect() : box->rect();
    const float needed = EstimateLines(text->text, text->fontSize, area.width) * LineHeight(text->fontSize);
    if (needed <= area.height) return;
    const float grown = std::min(baseHeight_ + (needed - area.height), std::max(baseHeight_, kMaxHeight));
    // The bottom edge stays where it was: it points at the speaker.
    box->anchoredPosition.y = basePositionY_ + (grown - baseHeight_) * box->pivot.y;
    box->sizeDelta.y = grown;
}

}  // namespace mw
