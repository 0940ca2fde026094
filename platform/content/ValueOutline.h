#pragma once
// Where each node of a parsed document sits: its parent and its key or item
// number. A node's JSON pointer is built from it only when a message needs
// one, so reading a document keeps no path string per node. A node built by
// code instead has an outline of its own holding the place it was given.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class ValueOutline {
public:
    static constexpr std::uint32_t kNoParent = UINT32_MAX;

    ValueOutline() = default;
    // The outline of one node built by code, at `place`.
    static std::shared_ptr<const ValueOutline> Fixed(std::string place);

    std::uint32_t AddRoot() { return Add({kNoParent, 0, kItem}); }
    std::uint32_t AddItem(std::uint32_t parent, std::size_t index) {
        return Add({parent, static_cast<std::uint32_t>(index), kItem});
    }
    std::uint32_t AddMember(std::uint32_t parent, std::string_view key);

    // JSON pointer of `node` ("" for the root), or the fixed place.
    std::string PathOf(std::uint32_t node) const;
    // The path of a child not in the outline (yet): for messages about it.
    std::string ItemPath(std::uint32_t parent, std::size_t index) const;
    std::string MemberPath(std::uint32_t parent, std::string_view key) const;

private:
    static constexpr std::uint32_t kItem = UINT32_MAX;
    struct Node {
        std::uint32_t parent;
        std::uint32_t at;    // the item number, or where the key starts in keys_
        std::uint32_t size;  // the key's length; kItem for an item
    };

    std::uint32_t Add(Node n) {
        nodes_.push_back(n);
        return static_cast<std::uint32_t>(nodes_.size() - 1);
    }

    std::vector<Node> nodes_;
    std::string keys_;  // the fixed place, without nodes
};

}  // namespace mw
