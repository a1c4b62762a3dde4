#pragma once
// The kinds of music the sound library plays (`AudioClipLibrary::BgmType`). On its own so the
// world's game state can hold the music request without the whole library.

#include <cstdint>

namespace Common {

// Stored as numbers; the values never change.
enum class BgmType : int32_t {
    Normal = 0,
    Light = 1,
    Castle = 2,
    Grass = 3,
    Tundra = 4,
    Redrock = 5,
    None = 6
};

}  // namespace Common
