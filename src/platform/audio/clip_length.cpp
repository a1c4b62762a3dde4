/*
 * Works out how long a sound lasts from its headers. ReadClipLength picks a reader by file ending:
 * WavLength walks the chunks and divides data bytes by bytes per second, OggLength divides the
 * final sample position by the sample rate. Each writes the length just before it returns true, so
 * a failure leaves the 0 set at the start.
 */
#include "platform/audio/clip_length.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine::audio {

namespace {
// Builds the value byte by byte, so the host's byte order does not matter: 44 AC 00 00 gives
// 0xAC44, or 44100.
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The length of a RIFF/WAVE file from its fmt and data chunks; false when it is not one.
bool WavLength(const std::string& file, double& length) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[12];
    if (!in.read(reinterpret_cast<char*>(h), 12) || std::memcmp(h, "RIFF", 4) ||
        std::memcmp(h + 8, "WAVE", 4))
        return false;
    uint32_t byteRate = 0, dataSize = 0;
    unsigned char c[8];
    while (in.read(reinterpret_cast<char*>(c), 8)) {
        const uint32_t size = Le32(c + 4);
        if (!std::memcmp(c, "fmt ", 4)) {
            unsigned char f[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) return false;
            byteRate = Le32(f + 8);
            // 16 bytes are read already, and an odd chunk is followed by a pad byte: size 18 skips
            // 2, size 17 skips 1 + 1.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (!std::memcmp(c, "data", 4)) {
            dataSize = size;
            // The scan ends here, so a fmt chunk must come earlier; otherwise byteRate is still 0
            // and the file is refused.
            break;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    if (byteRate == 0) return false;
    length = double(dataSize) / double(byteRate);
    return true;
}

// The length of an Ogg Vorbis file: the sample rate from the identification header on its
// first page, the sample count from the granule position of its last page.
bool OggLength(const std::string& file, double& length) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    // tellg gives -1 for a file that did not open, so this refuses it too.
    if (size < 64) return false;
    const auto readAt = [&](std::streamoff from, std::streamoff count) {
        std::string bytes(size_t(count), '\0');
        in.seekg(from);
        in.read(bytes.data(), count);
        return bytes;
    };
    const std::string head = readAt(0, std::min<std::streamoff>(size, 4096));
    const size_t id = head.find("\x01vorbis");
    if (head.compare(0, 4, "OggS") != 0 || id == std::string::npos || id + 16 > head.size()) return false;
    const uint32_t rate = Le32(reinterpret_cast<const unsigned char*>(head.data() + id + 12));
    // An Ogg page is at most 65307 bytes, so the last 65536 hold the start of the final page.
    const std::streamoff tailFrom = std::max<std::streamoff>(0, size - 65536);
    const std::string tail = readAt(tailFrom, size - tailFrom);
    const size_t last = tail.rfind("OggS");
    if (rate == 0 || last == std::string::npos || last + 14 > tail.size()) return false;
    const auto* g = reinterpret_cast<const unsigned char*>(tail.data() + last + 6);
    const uint64_t granule = uint64_t(Le32(g)) | uint64_t(Le32(g + 4)) << 32;
    // 96000 samples at a rate of 48000 make 2 seconds.
    length = double(granule) / double(rate);
    return true;
}

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}
}  // namespace

bool ReadClipLength(const std::string& file, double& length, std::string& error) {
    length = 0.0;
    // Endings match by case: "a.WAV" is only tested for opening and keeps length 0.
    if (EndsWith(file, ".wav")) {
        if (!WavLength(file, length)) return error = "not a WAV file", false;
    } else if (EndsWith(file, ".ogg")) {
        if (!OggLength(file, length)) return error = "not an Ogg Vorbis file", false;
    } else if (!std::ifstream(file).good()) {
        return error = "cannot open", false;
    }
    return true;
}

}  // namespace engine::audio
