#pragma once
// Removes its scene object `lifeTime` game seconds after it starts. Its objects are one-shot
// effects (a burst, a fading copy): hidden before its time is up, the object is removed then,
// since a stopped countdown would otherwise leave it frozen where it was for ever.

#include "platform/core/component.hpp"

class DestroyAfter : public engine::Component {
public:
    float lifeTime = 1.0f;

protected:
    void Start() override;
    void OnDisable() override;
};
