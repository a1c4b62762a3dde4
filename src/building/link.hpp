#pragma once
// A link to an interface implemented by an object that may be destroyed (see crew_links.hpp).

#include <memory>

#include "platform/core/ref.hpp"

namespace Tollerby::Systems {

// A link to an interface implemented by an object that may be destroyed: it reads as empty once
// the object whose lifetime it follows is gone. Without a lifetime object it stays until reset.
template <class I>
class Link {
public:
    void Set(I* target, const engine::Object* lifetime = nullptr) {
        target_ = target;
        token_ = lifetime ? lifetime->lifeToken() : nullptr;
    }
    void Reset() { Set(nullptr); }
    I* get() const { return (!token_ || token_->alive) ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    I* target_ = nullptr;
    std::shared_ptr<const engine::LifeToken> token_;
};

}  // namespace Tollerby::Systems
