#pragma once
// Rendered samples of sound records, made on first use and kept. Found by
// the record, and checked against the record's parameters on each use: a
// content reload may put a changed record where an old one was, and then it
// is rendered again.
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/MusicPiece.h"
#include "platform/audio/Samples.h"
#include "platform/audio/SoundEffect.h"

namespace mw {

class SoundBank {
public:
    // Stays where it is until it is let go (ReleaseRetired, ForgetUnused)
    // once nothing plays it.
    const Samples& Effect(const SoundEffect& effect);
    const Samples& Music(const MusicPiece& piece);

    // Frees the renders replaced since their record changed that `inUse`
    // (a mixer's Uses) says nothing plays any more.
    template <class InUse>
    void ReleaseRetired(InUse inUse) {
        std::erase_if(retired_, [&](const std::unique_ptr<Samples>& s) { return !inUse(s.get()); });
    }
    // The same, and forgets every render nothing plays: after a content
    // reload their records may be gone.
    template <class InUse>
    void ForgetUnused(InUse inUse) {
        ReleaseRetired(inUse);
        std::erase_if(effects_, [&](const auto& e) { return !inUse(e.second.samples.get()); });
        std::erase_if(music_, [&](const auto& e) { return !inUse(e.second.samples.get()); });
    }
    bool hasRetired() const { return !retired_.empty(); }

    size_t size() const { return effects_.size() + music_.size(); }
    // How many times a record was rendered (the tests' view of the cache).
    size_t renders() const { return renders_; }

private:
    struct Entry {
        std::string params;  // the record's parameters when it was rendered
        std::unique_ptr<Samples> samples;
    };
    template <class R>
    const Samples& Find(std::unordered_map<const R*, Entry>& map, const R& record, std::string params,
                        Samples (*render)(const R&));

    std::unordered_map<const SoundEffect*, Entry> effects_;
    std::unordered_map<const MusicPiece*, Entry> music_;
    std::vector<std::unique_ptr<Samples>> retired_;
    size_t renders_ = 0;
};

}  // namespace mw
