#pragma once
// A template file read into a compact form that is created without walking JSON.
//
// Every plain object of the file (a name, a transform, components, children and nothing of an
// unexpected type) becomes one node with its values already converted; its components point into
// a table that holds each distinct component once, so the thousands of blocks of a station share
// a handful of entries. Whatever is not plain (a nested template, a value of the wrong type, a
// repeated key, text with escapes or characters beyond ASCII) stays JSON and is built the general
// way. Both forms make the same objects and report the same problems in the same places.
//
// The text is read in one pass of our own. Text this reader is not sure of is handed whole to
// the general JSON parser (ParseJson), so a malformed file is refused with the same message, line
// and column as always.

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/json.hpp"

namespace engine {

class PreparedTemplate {
public:
    static constexpr uint32_t kNone = 0xffffffffu;

    struct Node {
        // Index into generic(): the node is that JSON, built the general way. kNone for a plain node.
        uint32_t generic = kNone;
        uint32_t nameOffset = 0;
        uint32_t nameLength = 0;
        uint32_t firstComponent = 0;  // into componentIds()
        uint32_t componentCount = 0;
        uint32_t firstChild = 0;  // into childIds()
        uint32_t childCount = 0;
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f};  // Euler degrees, as authored
        glm::vec3 scale{1.0f};
        bool hasName = false;
        bool hasPosition = false;
        bool hasRotation = false;
        bool hasScale = false;
        bool uniformScale = false;  // authored as one number
        bool hasActive = false;
        bool active = true;
    };

    // Reads a template file's text. Never throws; on malformed text returns nullopt with the same
    // `error` as ParseJson ("line L, column C: what").
    static std::optional<PreparedTemplate> Parse(const std::string& text, std::string* error = nullptr);
    // The whole tree as one general node (for templates made in code).
    static PreparedTemplate FromJson(Json root);

    // Node 0 is the root.
    const Node& node(uint32_t index) const { return nodes_[index]; }
    size_t nodeCount() const { return nodes_.size(); }
    std::string_view name(const Node& n) const {
        return std::string_view(names_).substr(n.nameOffset, n.nameLength);
    }
    const Json& generic(const Node& n) const { return generic_[n.generic]; }
    // The distinct components; a node's components are ids into this table.
    const Json& component(uint32_t id) const { return components_[id]; }
    size_t componentTableSize() const { return components_.size(); }
    uint32_t componentId(const Node& n, uint32_t i) const { return componentIds_[n.firstComponent + i]; }
    uint32_t childId(const Node& n, uint32_t i) const { return childIds_[n.firstChild + i]; }
    // How many nodes are general JSON (none for a station written by the station tools).
    size_t genericCount() const { return generic_.size(); }

    // The tree as JSON again (every value read as the builder reads it), for tools and tests.
    Json ToJson() const;

private:
    friend class PreparedReader;
    Json NodeToJson(uint32_t index) const;

    std::vector<Node> nodes_;
    std::string names_;
    std::vector<uint32_t> componentIds_;
    std::vector<uint32_t> childIds_;
    std::vector<Json> components_;
    std::vector<Json> generic_;
};

}  // namespace engine
