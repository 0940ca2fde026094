#pragma once
// An event on an animation clip: calls the operation `functionName` on the
// components of the animated object, passing the value that the operation's
// parameter kind asks for.
#include <string>

namespace mw {

class Record;

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
    const Record* objectReferenceParameter = nullptr;
};

}  // namespace mw
