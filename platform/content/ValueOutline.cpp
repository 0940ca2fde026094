/*
 * Keeps a document's tree as parent links and rebuilds a node's path by climbing them. Key text
 * lies end to end in one string, which member nodes refer to by offset and length. An outline
 * without nodes uses that same string for its fixed place.
 */
#include "platform/content/ValueOutline.h"

#include "platform/content/Value.h"

namespace mw {

std::uint32_t ValueOutline::AddMember(std::uint32_t parent, std::string_view key) {
    // Taken before the append, so it is where this key starts; an offset also stays right when
    // keys_ reallocates.
    const auto at = static_cast<std::uint32_t>(keys_.size());
    keys_.append(key);
    return Add({parent, at, static_cast<std::uint32_t>(key.size())});
}

std::shared_ptr<const ValueOutline> ValueOutline::Fixed(std::string place) {
    auto outline = std::make_shared<ValueOutline>();
    outline->keys_ = std::move(place);
    return outline;
}

std::string ValueOutline::PathOf(std::uint32_t node) const {
    if (nodes_.empty()) return keys_;
    if (node >= nodes_.size()) return {};
    std::vector<std::uint32_t> chain;
    // Stops at the root without adding it, so the root's path is empty. The chain runs from the
    // node upwards and is read backwards: name, 2, levels gives /levels/2/name.
    for (std::uint32_t n = node; nodes_[n].parent != kNoParent; n = nodes_[n].parent) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node& n = nodes_[*it];
        if (n.size == kItem) out += '/' + std::to_string(n.at);
        else out = Value::ChildPath(out, std::string_view(keys_).substr(n.at, n.size));
    }
    return out;
}

std::string ValueOutline::ItemPath(std::uint32_t parent, std::size_t index) const {
    return PathOf(parent) + '/' + std::to_string(index);
}

std::string ValueOutline::MemberPath(std::uint32_t parent, std::string_view key) const {
    return Value::ChildPath(PathOf(parent), key);
}

}  // namespace mw
