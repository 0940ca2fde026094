#pragma once
// Small vector and number operations and the tween and timing routines the
// game shares. Every routine is built by a call and does nothing until the
// caller starts it on a component or awaits it nested in its own routine.
//
// Tweens capture their start value when they start, not when built; each
// frame they set start + (target - start) * elapsed / duration, and they set
// the exact target in the first frame elapsed reaches the duration. A
// duration of 0 or less sets the target at once, without waiting a frame.
// Objects that are destroyed while a routine drives them end that routine.
#include <string>
#include <vector>

#include "platform/engine/Error.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace mw {

class Image;
class Rigidbody2D;
class Slider;
class SpriteRenderer;
class Text;

class Helper {
public:
    Helper() = delete;

    static Vec3 GetVectorX(float _x) { return {_x, 0, 0}; }
    static Vec3 GetVectorY(float _y) { return {0, _y, 0}; }
    static Vec3 GetVectorZ(float _z) { return {0, 0, _z}; }
    static Vec3 GetVector3(float _x, float _y, float _z) { return {_x, _y, _z}; }
    // The first that holds: x and y (a, b, 0); x and z (a, 0, b); y and z (0, a, b); else zero.
    static Vec3 GetVector3FromVector2(Vec2 _vector2, bool _x, bool _y, bool _z);

    // 0 at _min, 1 at _max (not a percentage); 0 when _min equals _max.
    static float GetPercentFromRange(float _target, float _min, float _max);
    // _target as a percentage of _max; 0 when _max is 0.
    static float GetPercent(float _target, float _max);

    // A number in [_min, _max) not yet in _list, appended to it. An error
    // when the range is empty or _list already holds all of it.
    static Result<int> GetNonRepeatedNumber(std::vector<int>& _list, int _min, int _max);

    static Routine IEMove(Ref<GameObject> _go, Vec3 _newPos, float _timeToMove);
    // x and y through the body's move-to request of the next physics step.
    static Routine IEMoveWithRigidbody2D(Ref<Rigidbody2D> _go, Vec3 _newPos, float _timeToMove);
    // The engine has no 3D bodies: moves the body's scene object in x, y and z.
    static Routine IEMoveWithRigidbody3D(Ref<GameObject> _go, Vec3 _newPos, float _timeToMove);
    static Routine IEMoveRotate(Ref<GameObject> _go, Vec3 _newPos, Quat _newRot, float _timeToMove);
    static Routine IEScale(Ref<GameObject> _go, Vec3 _newScale, float _timeToMove);
    // Starts from _from, whatever the object's own scale.
    static Routine IEScale(Ref<GameObject> _go, Vec3 _from, Vec3 _to, float _timeToMove);
    // maxValue is accepted for callers' sake; the slider's range stays.
    static Routine IEMoveSliderValue(Ref<Slider> _slider, float _value, float _timeToChange, float maxValue);
    // _out: opaque white to transparent black; else the other way. The start
    // colour replaces any tint at once.
    static Routine IEFade(Ref<Image> _img, bool _out, float _timeToFade);
    static Routine IEFade(Ref<SpriteRenderer> _img, bool _out, float _timeToFade);
    // Shows a whole number counting from _a to _b (up or down), stepping at
    // the end of each frame.
    static Routine IEIncrementTextValue(Ref<Text> _txt, int _a, int _b, float _time);
    static Routine IEIncrementTextValue(Ref<Text> _txt, int _a, int _b, float _time, float _delay);

    // Types the text one 16-bit unit at a time: each costs a frame plus
    // _timePerLetter. A character of two units shows whole at its second.
    static Routine IETextWriter(Ref<Text> _txtObject, std::string _textToType, float _timePerLetter);
    static Routine IEChangeActiveState(Ref<GameObject> _go, bool _state, float _delay);
    // Seven random offsets of the main camera within 0.2 on x and y, 0.02 s
    // apart; it stays at the last one.
    static Routine CameraVibrate();

    // The number as the format "0" writes it: rounded, no separators.
    static std::string FormatWhole(float value);
};

}  // namespace mw
