#pragma once
// Removes its scene object `lifeTime` game seconds after it starts.

#include "platform/core/component.hpp"

class DestroyAfter : public engine::Component {
public:
    float lifeTime = 1.0f;

protected:
    void Start() override;
};
