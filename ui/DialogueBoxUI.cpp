
/*
 * Shows one line of dialogue in a balloon, either whole or typed out step by step.
 * SetCurrentDialogue stores the line, hides its letters, fits and announces it, then starts IEText
 * or, with useAutoText, IEAutoText. CompleteAutoText cuts the typing short and leaves the balloon
 * as if it had finished. The typing_ flag records that this balloon raised isTyping, so the
 * destructor and OnDisable lower isTyping only in that case.
 */
#include "ui/DialogueBoxUI.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/i18n/Strings.h"
#include "platform/log/Trace.h"
#include "platform/services/Accessibility.h"
#include "platform/services/Haptics.h"
#include "ui/BalloonTextFit.h"
#include "ui/ComfortSettings.h"
#include "ui/ShownTexts.h"

namespace mw {

MW_DEFINE_COMPONENT(DialogueBoxUI) {
    t.Field("sprBalloon", &DialogueBoxUI::sprBalloon);
    t.Field("nameTag", &DialogueBoxUI::nameTag);
    t.Field("txtNameTag", &DialogueBoxUI::txtNameTag);
    t.Field("txtBalloon", &DialogueBoxUI::txtBalloon);
    t.Field("balloonSpike", &DialogueBoxUI::balloonSpike);
    t.Field("anim", &DialogueBoxUI::anim);
    t.Field("continueArrow", &DialogueBoxUI::continueArrow);
    t.Field("useAutoText", &DialogueBoxUI::useAutoText);
    t.Field("canInteract", &DialogueBoxUI::canInteract);
    t.Field("firstText", &DialogueBoxUI::firstText);
    t.Field("currentDialogue", &DialogueBoxUI::currentDialogue);
    t.Field("lineSound", &DialogueBoxUI::lineSound);
    t.Field("continueSound", &DialogueBoxUI::continueSound);
}

void DialogueBoxUI::Awake() {
    // The base wait between typing steps in seconds, which IEAutoText multiplies by IntervalScale.
    txtSpeed = 0.01f;
    canInteract = true;
    firstText = true;
}

void DialogueBoxUI::SetCurrentDialogue(const std::string& value) {
    currentDialogue = value;
    // The routines below do not set this back to true when the line is done.
    canInteract = false;
    if (Text* t = txtBalloon.get()) {
        t->text = value;
        t->color = Color::Clear();  // not seen until its routine shows it
    }
    // The size is loaded for each line, so a change on the settings panel reaches the next
    // balloon.
    fit_.Apply(*this, ComfortSettings::LoadTextSize());
    if (!value.empty()) {
        // A thought is said as one (callers set "isThought" before the line).
        const Text* tag = txtNameTag.get();
        const bool thought = anim && anim->GetBool("isThought");
        // With the tag "Guard" and the line "Halt" this says "Guard: Halt", or "Guard thinks:
        // Halt" for a thought. Without a tag the line is said alone, thought or not.
        Accessibility::Get().Announce(tag && !tag->text.empty() ? tag->text + (thought ? Tr(Shown(" thinks: ")) : std::string(": ")) + value : value);
        // Every balloon's line as the player reads it, the game's own ones too.
        if (Trace::Enabled())
            Trace::Emit("balloon", {{"tag", tag ? tag->text : std::string()}, {"color", tag ? Trace::ColorHex(tag->color) : std::string()},
                                    {"text", value}, {"thought", thought}});
    }
    if (!useAutoText) {
        StartCoroutine(IEText());
        return;
    }
    // In auto mode an empty line means hiding the balloon, so no typing starts. Without auto text,
    // IEText still runs for an empty line but leaves out the sound.
    if (value.empty()) {
        SetShown(false);
        return;
    }
    StartAutoText();
}

void DialogueBoxUI::StartAutoText() { StartCoroutine(IEAutoText()); }

DialogueBoxUI::~DialogueBoxUI() {
    if (typing_) isTyping = false;
}

void DialogueBoxUI::OnDisable() {
    // A balloon disabled in mid-line would otherwise leave isTyping raised. No line_shown trace is
    // sent, as the line was not revealed to its end.
    if (!typing_) return;
    typing_ = false;
    isTyping = false;
}

void DialogueBoxUI::CompleteAutoText() {
    // The typing routine has to stop first, or its next step would set maxVisibleCharacters back
    // to a partial count.
    StopAllCoroutines();
    isTyping = false;
    // Tested before typing_ is cleared, so a line that already finished in IEAutoText is not
    // traced a second time.
    if (typing_) TraceShown();
    typing_ = false;
    if (Text* t = txtBalloon.get()) t->maxVisibleCharacters = t->length();
    SetContinueArrowState(true);
    firstText = false;
}

void DialogueBoxUI::SetContinueArrowState(bool _value) {
    if (GameObject* arrow = continueArrow.get()) arrow->SetActive(_value);
}

Routine DialogueBoxUI::IEAutoText() {
    SetShown(false);
    SetContinueArrowState(false);
    co_await WaitFrame{};

    isTyping = true;
    typing_ = true;
    // Read once per line, so a speed changed during typing applies from the next line on.
    const TextSpeed speed = ComfortSettings::LoadTextSpeed();
    const float interval = ComfortSettings::IntervalScale(speed);
    const int perStep = ComfortSettings::CharactersPerStep(speed);
    int shown = 0;
    int total = 0;
    if (Text* t = txtBalloon.get()) {
        t->color = Color::Black();
        total = t->length();
        // Starting at the total skips the typing loop, but the frame and the quarter second before
        // it still pass before the arrow appears.
        if (speed == TextSpeed::Instant) shown = total;
        t->maxVisibleCharacters = shown;
    }
    SetShown(true);
    Audio::Get().PlayEffect(lineSound);
    co_await WaitFrame{};

    PlaceNameTag();
    co_await WaitSeconds{0.25f};

    while (shown < total) {
        co_await WaitSeconds{txtSpeed * interval};
        // The cap handles a last step that is not full: ten units at three per step show 3, 6, 9
        // and then 10.
        shown = std::min(total, shown + perStep);
        // The text is looked up again after each wait, because it may have gone in the meantime.
        if (Text* t = txtBalloon.get()) t->maxVisibleCharacters = shown;
    }

    SetContinueArrowState(true);
    firstText = false;
    isTyping = false;
    typing_ = false;
    TraceShown();
}

void DialogueBoxUI::TraceShown() const {
    if (Trace::Enabled()) Trace::Emit("line_shown", {{"text", currentDialogue}});
}

// Shows the whole line without typing: isTyping stays untouched, the continue arrow stays off and
// no line_shown trace is sent.
Routine DialogueBoxUI::IEText() {
    SetShown(false);
    SetContinueArrowState(false);
    if (Text* t = txtBalloon.get()) t->color = Color::Black();
    SetShown(true);
    if (!currentDialogue.empty()) Audio::Get().PlayEffect(lineSound);
    // Straight to the package: this tap is part of the balloon, not a
    // feedback the player can switch off.
    Haptics::Get().PlayTransient(1.0f, 1.0f);
    firstText = false;
    // PlaceNameTag needs the balloon's new height, which is there a frame later.
    co_await WaitFrame{};

    PlaceNameTag();
}

// Reads the balloon a frame after its text was set, once it has grown to fit.
void DialogueBoxUI::PlaceNameTag() {
    RectTransform* tag = nameTag.get();
    Image* balloon = sprBalloon.get();
    RectTransform* body = balloon ? balloon->rectTransform() : nullptr;
    if (!tag || !body) return;
    // Only y moves: a body at y 100 with height 80 puts the tag at 180, which is the body's top
    // edge if its pivot is at the bottom.
    tag->anchoredPosition = {tag->anchoredPosition.x, body->anchoredPosition.y + body->rect().height};
}

void DialogueBoxUI::SetShown(bool shown) {
    if (Animator* a = anim.get()) a->SetBool("isShown", shown);
}

}  // namespace mw
