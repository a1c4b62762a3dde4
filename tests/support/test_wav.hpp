#pragma once
// Writes a small mono 16-bit WAV file of a known length (a sawtooth, so it is not silent).

#include <cstdint>
#include <fstream>
#include <string>

namespace testing_support {

inline void WriteTestWav(const std::string& path, double seconds, uint32_t rate = 8000) {
    const uint32_t samples = uint32_t(seconds * rate), bytes = samples * 2;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(int16_t((i % 40) * 400 - 8000)));
}

}  // namespace testing_support
