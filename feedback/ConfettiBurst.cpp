/*
 * Fills a canvas rectangle with confetti, either flying or laid still. OnEnable picks Burst or
 * LayStill by the reduced motion setting; both clear the old pieces, reseed rng_ and build new
 * ones through MakePiece, which records them in `pieces`. Flying pieces then move and end by
 * themselves in ConfettiPiece, and Clear removes whatever is left.
 */
#include "feedback/ConfettiBurst.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "feedback/ConfettiPiece.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "ui/ComfortSettings.h"

namespace mw {

MW_DEFINE_COMPONENT(ConfettiBurst) {
    t.Field("colors", &ConfettiBurst::colors);
    t.Field("sprite", &ConfettiBurst::sprite);
    t.Field("quantity", &ConfettiBurst::quantity);
    t.Field("origin", &ConfettiBurst::origin);
    t.Field("angle", &ConfettiBurst::angle);
    t.Field("startSpeed", &ConfettiBurst::startSpeed);
    t.Field("gravity", &ConfettiBurst::gravity);
    t.Field("drag", &ConfettiBurst::drag);
    t.Field("lifetime", &ConfettiBurst::lifetime);
    t.Field("rotationSpeed", &ConfettiBurst::rotationSpeed);
    t.Field("flipSpeed", &ConfettiBurst::flipSpeed);
    t.Field("pieceSize", &ConfettiBurst::pieceSize);
    t.Field("sizeScale", &ConfettiBurst::sizeScale);
    t.Field("alphaOverLifetime", &ConfettiBurst::alphaOverLifetime);
    t.Field("burstOnEnable", &ConfettiBurst::burstOnEnable);
    t.Field("seed", &ConfettiBurst::seed);
    t.Op("Burst", &ConfettiBurst::Burst);
    t.Op("LayStill", &ConfettiBurst::LayStill);
    t.Op("Clear", &ConfettiBurst::Clear);
}

namespace {

// Upper limit for LayStill: a draw of 60 is cut to 36, which makes 18 pieces in each row.
constexpr int kStillPieces = 36;
constexpr float kPi = 3.14159265358979f;

}  // namespace

// Each call advances rng_, so adding, dropping or reordering calls changes the values drawn after
// it.
float ConfettiBurst::Draw(Vec2 range) { return rng_.Range(range.x, range.y); }

void ConfettiBurst::OnEnable() {
    if (!burstOnEnable) return;
    if (ComfortSettings::ReducedMotion()) LayStill();
    else Burst();
}

void ConfettiBurst::OnDisable() { Clear(); }

int ConfettiBurst::LivePieces() const {
    // A piece that ends its own life leaves its entry in `pieces`, so the size of the list is not
    // the live count.
    int n = 0;
    for (const Ref<GameObject>& p : pieces)
        if (GameObject* o = p.get(); o && !o->IsDestroyPending()) ++n;
    return n;
}

void ConfettiBurst::Clear() {
    for (const Ref<GameObject>& p : pieces)
        if (GameObject* o = p.get()) gameObject().scene().Destroy(o);
    pieces.clear();
}

GameObject* ConfettiBurst::MakePiece(int index, Vec2 position, float size) {
    GameObject* o = gameObject().scene().CreateObject("Piece" + std::to_string(index), &gameObject());
    auto* rt = o->AddComponent<RectTransform>();
    // Both anchors sit in the bottom left corner, so `position` is measured from there.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = position;
    rt->sizeDelta = pieceSize * size;
    auto* image = o->AddComponent<Image>();
    image->sprite = sprite;
    image->raycastTarget = false;  // never between a finger and the result's button
    // Colours repeat in turn: with two, pieces 0, 2 and 4 take the first. The empty check also
    // keeps the remainder from dividing by zero.
    image->color = colors.empty() ? Color::White() : colors[static_cast<size_t>(index) % colors.size()];
    auto* piece = o->AddComponent<ConfettiPiece>();
    piece->image = image;
    piece->color = image->color;
    piece->alphaOverLifetime = alphaOverLifetime;
    pieces.push_back(o);
    return o;
}

void ConfettiBurst::Burst() {
    Clear();
    rng_.Seed(seed);
    const RectTransform* rt = GetComponent<RectTransform>();
    // Without a RectTransform a 1080 by 1920 rectangle is assumed.
    const Vec2 size = rt ? rt->size() : Vec2{1080, 1920};
    const Vec2 from{size.x * origin.x, size.y * origin.y};
    // The cast drops the fraction: a draw of 64.9 gives 64 pieces, and one below 1 gives none.
    const int n = static_cast<int>(Draw(quantity));
    for (int i = 0; i < n; ++i) {
        // Drawn in one order per piece, so a burst is the same for the same source.
        const float a = Draw(angle) * kPi / 180;
        const float speed = Draw(startSpeed);
        const float scale = Draw(sizeScale);
        const float turn = Draw(Vec2{0, 360});
        GameObject* o = MakePiece(i, from, scale);
        o->transform().localRotation = Quat::FromZDegrees(turn);
        auto* piece = o->GetComponent<ConfettiPiece>();
        // At 90 degrees and speed 1000 this is about (0, 1000), straight up.
        piece->velocity = {std::cos(a) * speed, std::sin(a) * speed};
        piece->gravity = gravity;
        piece->drag = drag;
        piece->lifetime = Draw(lifetime);
        piece->rotationSpeed = Draw(rotationSpeed);
        piece->flipSpeed = Draw(flipSpeed);
    }
}

void ConfettiBurst::LayStill() {
    Clear();
    rng_.Seed(seed);
    const RectTransform* rt = GetComponent<RectTransform>();
    const Vec2 size = rt ? rt->size() : Vec2{1080, 1920};
    // A still picture needs fewer pieces than a burst to read as confetti.
    const int n = std::min(static_cast<int>(Draw(quantity)), kStillPieces);
    // Two loose rows above the result's words and below the top buttons.
    for (int i = 0; i < n; ++i) {
        // Pieces 0 and 1 share the first column, 2 and 3 the next. With n = 36 there are 18
        // columns, and the centres run from 0.5/18 to 17.5/18 of the width. Rounding the column
        // count up keeps an odd last piece inside: with n = 5, piece 4 lands at 2.5/3.
        const float column = (static_cast<float>(i / 2) + 0.5f) / static_cast<float>((n + 1) / 2);
        const float x = size.x * column + Draw(Vec2{-18, 18});
        // On a height of 1920 the rows lie at 1536 and 1459.2. That is 76.8 apart, so shifts of up
        // to 24 each way never make them cross.
        const float y = size.y * (i % 2 == 0 ? 0.8f : 0.76f) + Draw(Vec2{-24, 24});
        GameObject* o = MakePiece(i, {x, y}, Draw(sizeScale));
        o->transform().localRotation = Quat::FromZDegrees(Draw(Vec2{0, 360}));
        // Stops the piece from ageing, so it stays until Clear takes it away.
        o->GetComponent<ConfettiPiece>()->still = true;
    }
}

}  // namespace mw
