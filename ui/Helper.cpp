/*
 * Supplies range arithmetic, unique random draws and coroutines that change objects over several
 * frames. The tweens hold a Ref and test it again after each wait, because the object may be
 * destroyed while they are suspended. They write the exact target after the loop, so uneven frame
 * times leave no remainder. Some overloads only prepare arguments or a delay and hand over to
 * another routine here.
 */
#include "ui/Helper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/camera/Camera.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Slider.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace mw {

Vec3 Helper::GetVector3FromVector2(Vec2 _vector2, bool _x, bool _y, bool _z) {
    if (_x && _y) return {_vector2.x, _vector2.y, 0};
    if (_x && _z) return {_vector2.x, 0, _vector2.y};
    if (_y && _z) return {0, _vector2.x, _vector2.y};
    return {};
}

// The result is not clamped: in the range 10 to 20, a target of 15 gives 0.5 and 25 gives 1.5.
float Helper::GetPercentFromRange(float _target, float _min, float _max) {
    // An empty range has no progress to show; infinities would poison callers.
    if (_max == _min) return 0;
    return (_target - _min) / (_max - _min);
}

// Scaled to 100, unlike GetPercentFromRange: 3 of 4 gives 75. Values above _max give more than
// 100.
float Helper::GetPercent(float _target, float _max) {
    if (_max == 0) return 0;
    return _target * 100 / _max;
}

// Rejects the two cases with no answer first, then draws at random until a number is free. For [0,
// 3) and a list of 0, 0, 5, 2, the numbers taken are 0 and 2, so only a draw of 1 ends the loop.
// The caller's list is changed only on success.
Result<int> Helper::GetNonRepeatedNumber(std::vector<int>& _list, int _min, int _max) {
    const std::string range = "[" + std::to_string(_min) + ", " + std::to_string(_max) + ")";
    if (_max <= _min) return Fail("the range " + range + " holds no number", "GetNonRepeatedNumber");
    // Drawing until a free number comes up would never end once none is left.
    std::vector<int> taken;
    // Entries outside the range and duplicates must not count, or a list that still leaves a
    // number free could look full.
    for (int n : _list)
        if (n >= _min && n < _max) taken.push_back(n);
    std::sort(taken.begin(), taken.end());
    taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
    // Widened to 64 bits because the span can exceed an int: from -2000000000 to 2000000000 it is
    // 4000000000.
    if (static_cast<int64_t>(taken.size()) >= static_cast<int64_t>(_max) - _min)
        return Fail("every number of " + range + " was already drawn", "GetNonRepeatedNumber");
    for (;;) {
        int n = Random::Range(_min, _max);
        if (std::find(_list.begin(), _list.end(), n) != _list.end()) continue;
        _list.push_back(n);
        return n;
    }
}

// Every tween below follows one step rule: capture the start at the first
// step; while elapsed < duration set the blend at elapsed / duration, add the
// frame's delta and wait a frame; then set the exact target.

Routine Helper::IEMove(Ref<GameObject> _go, Vec3 _newPos, float _timeToMove) {
    // Moving x from 0 to 10 in 0.05 s with frames of 0.02 s sets 0, 4 and 8, then leaves the loop
    // at 0.06 and sets 10. The first step therefore writes the start position again.
    if (!_go) co_return;
    const Vec3 from = _go->transform().position();
    for (float elapsed = 0; elapsed < _timeToMove;) {
        _go->transform().SetPosition(Lerp(from, _newPos, Clamp01(elapsed / _timeToMove)));
        elapsed += Time::deltaTime();
        co_await WaitFrame{};
        if (!_go) co_return;
    }
    _go->transform().SetPosition(_newPos);
}

// Same steps as IEMove, but each position is a request to the body, the last one included. The z
// of _newPos is dropped by xy().
Routine Helper::IEMoveWithRigidbody2D(Ref<Rigidbody2D> _go, Vec3 _newPos, float _timeToMove) {
    if (!_go) co_return;
    const Vec3 from = _go->transform().position();
    for (float elapsed = 0; elapsed < _timeToMove;) {
        _go->MovePosition(Lerp(from, _newPos, Clamp01(elapsed / _timeToMove)).xy());
        elapsed += Time::deltaTime();
        co_await WaitFrame{};
        if (!_go) co_return;
    }
    _go->MovePosition(_newPos.xy());
}

Routine Helper::IEMoveWithRigidbody3D(Ref<GameObject> _go, Vec3 _newPos, float _timeToMove) {
    // Without 3D bodies the move-to request is the object's own position.
    return IEMove(_go, _newPos, _timeToMove);
}

Routine Helper::IEMoveRotate(Ref<GameObject> _go, Vec3 _newPos, Quat _newRot, float _timeToMove) {
    if (!_go) co_return;
    const Vec3 fromPos = _go->transform().position();
    const Quat fromRot = _go->transform().rotation();
    for (float elapsed = 0; elapsed < _timeToMove;) {
        // One blend value serves both position and rotation, so they finish in the same frame.
        // Nlerp blends and renormalises, so the turning speed is not perfectly even.
        float t = Clamp01(elapsed / _timeToMove);
        _go->transform().SetPosition(Lerp(fromPos, _newPos, t));
        _go->transform().SetRotation(Nlerp(fromRot, _newRot, t));
        elapsed += Time::deltaTime();
        co_await WaitFrame{};
        if (!_go) co_return;
    }
    _go->transform().SetPosition(_newPos);
    _go->transform().SetRotation(_newRot);
}

Routine Helper::IEScale(Ref<GameObject> _go, Vec3 _newScale, float _timeToMove) {
    if (!_go) co_return;
    // The current scale is read here, once the routine runs, and then stays fixed as the start for
    // the whole tween.
    co_await IEScale(_go, _go->transform().localScale, _newScale, _timeToMove);
}

Routine Helper::IEScale(Ref<GameObject> _go, Vec3 _from, Vec3 _to, float _timeToMove) {
    if (!_go) co_return;
    for (float elapsed = 0; elapsed < _timeToMove;) {
        _go->transform().localScale = Lerp(_from, _to, Clamp01(elapsed / _timeToMove));
        elapsed += Time::deltaTime();
        co_await WaitFrame{};
        if (!_go) co_return;
    }
    _go->transform().localScale = _to;
}

Routine Helper::IEMoveSliderValue(Ref<Slider> _slider, float _value, float _timeToChange, float /*maxValue*/) {
    if (!_slider) co_return;
    const float from = _slider->value();
    for (float elapsed = 0; elapsed < _timeToChange;) {
        _slider->SetValue(Lerp(from, _value, Clamp01(elapsed / _timeToChange)));
        elapsed += Time::deltaTime();
        co_await WaitFrame{};
        if (!_slider) co_return;
    }
    _slider->SetValue(_value);
}

namespace {

// Images and sprites fade alike; only where the colour lives differs.
template <class Target>
Routine Fade(Ref<Target> target, bool out, float duration) {
    if (!target) co_return;
    const Color from = out ? Color::White() : Color::Clear();
    const Color to = out ? Color::Clear() : Color::White();
    // Written before the loop so the start colour shows even when the duration is 0 or less and
    // the loop is skipped; the target colour then follows at once.
    target->color = from;
    for (float elapsed = 0; elapsed < duration;) {
        target->color = Lerp(from, to, Clamp01(elapsed / duration));
        elapsed += Time::deltaTime();
        co_await WaitFrame{};
        if (!target) co_return;
    }
    target->color = to;
}

}  // namespace

Routine Helper::IEFade(Ref<Image> _img, bool _out, float _timeToFade) { return Fade(_img, _out, _timeToFade); }

Routine Helper::IEFade(Ref<SpriteRenderer> _img, bool _out, float _timeToFade) {
    return Fade(_img, _out, _timeToFade);
}

// 2.5 gives "3" and -2.5 gives "-3".
std::string Helper::FormatWhole(float value) {
    // Halves round away from zero; a count never shows "-0".
    double r = std::round(static_cast<double>(value));
    // Negative zero compares equal to zero, so this replaces it with a plain 0: -0.4 rounds to -0
    // and would otherwise print with its sign.
    if (r == 0) r = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
}

// Here the delta is added after the wait, so it belongs to the frame just waited for. Counting
// from 10 to 20 shows 15 at half time, and the last line settles on _b whatever the frame times
// were.
Routine Helper::IEIncrementTextValue(Ref<Text> _txt, int _a, int _b, float _time) {
    if (!_txt) co_return;
    const float a = static_cast<float>(_a);
    const float b = static_cast<float>(_b);
    float elapsed = 0;
    _txt->text = FormatWhole(a);
    while (elapsed < _time) {
        _txt->text = FormatWhole(a + (b - a) * Clamp01(elapsed / _time));
        co_await WaitEndOfFrame{};
        if (!_txt) co_return;
        elapsed += Time::deltaTime();
    }
    _txt->text = FormatWhole(b);
}

// The text keeps its old content during the delay, since _a is first written by the nested
// routine. That routine also checks the reference, which may have died in the meantime.
Routine Helper::IEIncrementTextValue(Ref<Text> _txt, int _a, int _b, float _time, float _delay) {
    co_await WaitSeconds{_delay};
    co_await IEIncrementTextValue(_txt, _a, _b, _time);
}

Routine Helper::IETextWriter(Ref<Text> _txtObject, std::string _textToType, float _timePerLetter) {
    if (!_txtObject) co_return;
    _txtObject->text = "";
    const int units = Text::Utf16Length(_textToType);
    size_t typed = 0;     // bytes of _textToType shown so far
    int typedUnits = 0;   // and their units
    for (int unit = 1; unit <= units; ++unit) {
        // The first half of a two-unit character adds nothing yet: UTF-8
        // cannot hold half a character. Only the rest is walked, so a step
        // costs what it types, not the line so far.
        const std::string_view rest = std::string_view(_textToType).substr(typed);
        // For a one-byte letter followed by a four-byte emoji there are 3 units: step 1 adds 1
        // byte, step 2 adds none, and step 3 asks for 2 units and adds all 4 bytes. typedUnits
        // stays at 1 during step 2, which is what makes the next request large enough.
        const size_t more = Text::Utf16PrefixBytes(rest, unit - typedUnits);
        typedUnits += Text::Utf16Length(rest.substr(0, more));
        _txtObject->text += rest.substr(0, more);
        typed += more;
        co_await WaitFrame{};
        if (!_txtObject) co_return;
        co_await WaitSeconds{_timePerLetter};
        if (!_txtObject) co_return;
    }
}

// The reference is tested after the delay, not before, because the object may be destroyed while
// waiting.
Routine Helper::IEChangeActiveState(Ref<GameObject> _go, bool _state, float _delay) {
    co_await WaitSeconds{_delay};
    if (_go) _go->SetActive(_state);
}

Routine Helper::CameraVibrate() {
    Camera* camera = Camera::main();
    if (!camera) co_return;
    // Read once, so each offset is taken around the same point and the camera does not wander
    // further with every step.
    const Vec3 start = camera->transform().localPosition;
    for (int i = 0; i < 7; ++i) {
        // Fetched again on each pass, because the main camera may be gone after the wait.
        camera = Camera::main();
        if (!camera) co_return;
        float x = Random::Range(start.x - 0.2f, start.x + 0.2f);
        float y = Random::Range(start.y - 0.2f, start.y + 0.2f);
        camera->transform().localPosition = {x, y, start.z};
        co_await WaitSeconds{0.02f};
    }
}

}  // namespace mw
