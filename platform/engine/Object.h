#pragma once
// Every scene object and component is registered in one table under an id
// with a generation. References across objects are Ref<T> handles that look
// the id up, so a reference to a destroyed object reads as empty instead of
// dangling (also from static singletons and from routines).
#include <cstdint>

namespace mw {

struct ObjectId {
    uint32_t index = 0;       // slot in the table; 0 is never used
    uint32_t generation = 0;  // bumped every time the slot is reused
    bool operator==(const ObjectId&) const = default;
    bool IsNone() const { return index == 0; }
};

class Object;

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
// The table's slots as Find reads them, so that the hottest call of the
// engine needs no function call. Constant-initialised: valid before any
// object exists.
inline ObjectSlot* objectSlots = nullptr;
inline uint32_t objectSlotCount = 0;
}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }

    // Looks an id up: the live object or nullptr.
    static Object* Find(ObjectId id) {
        if (id.index == 0 || id.index >= detail::objectSlotCount) return nullptr;
        const detail::ObjectSlot& s = detail::objectSlots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    // Number of live objects (leak checks in tests).
    static uint32_t LiveCount();

protected:
    Object();

private:
    ObjectId id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? target->id() : ObjectId{}) {}

    T* get() const { return static_cast<T*>(Object::Find(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    ObjectId id_;
};

}  // namespace mw
