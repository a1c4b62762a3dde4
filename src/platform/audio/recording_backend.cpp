#include "platform/audio/recording_backend.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace engine::audio {

namespace {
struct RecordedClip : ClipData {};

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
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (!std::memcmp(c, "data", 4)) {
            dataSize = size;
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
    const std::streamoff tailFrom = std::max<std::streamoff>(0, size - 65536);
    const std::string tail = readAt(tailFrom, size - tailFrom);
    const size_t last = tail.rfind("OggS");
    if (rate == 0 || last == std::string::npos || last + 14 > tail.size()) return false;
    const auto* g = reinterpret_cast<const unsigned char*>(tail.data() + last + 6);
    const uint64_t granule = uint64_t(Le32(g)) | uint64_t(Le32(g + 4)) << 32;
    length = double(granule) / double(rate);
    return true;
}

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}
}  // namespace

std::shared_ptr<ClipData> RecordingAudioBackend::Load(const std::string& file, double& length,
                                                      std::string& error) {
    length = 0.0;
    if (EndsWith(file, ".wav")) {
        if (!WavLength(file, length)) return error = "not a WAV file", nullptr;
    } else if (EndsWith(file, ".ogg")) {
        if (!OggLength(file, length)) return error = "not an Ogg Vorbis file", nullptr;
    } else if (!std::ifstream(file).good()) {
        return error = "cannot open", nullptr;
    }
    return std::make_shared<RecordedClip>();
}

double RecordingAudioBackend::Elapsed(const Voice& v, double now) const {
    const double until = paused_ ? pauseStart_ : now;
    return until - v.start - v.pausedTotal;
}

RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

VoiceId RecordingAudioBackend::Play(const AudioClip& clip, float volume, bool loop, double now) {
    if (!clip.data) return 0;
    const VoiceId id = next_++;
    Voice v{id, clip.name, clip.length, now, 0.0, volume, loop};
    // Started while paused: its clock starts at the resume.
    if (paused_) v.pausedTotal = pauseStart_ - now;
    voices_.push_back(v);
    events_.push_back({Event::Kind::Play, now, clip.name, volume, loop, id});
    return id;
}

void RecordingAudioBackend::Stop(VoiceId voice, double now) {
    Voice* v = Find(voice);
    if (!v || v->stopped) return;
    const bool wasPlaying = IsPlaying(voice, now);
    v->stopped = true;
    if (wasPlaying) events_.push_back({Event::Kind::Stop, now, v->clip, v->volume, v->loop, voice});
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume, double now) {
    Voice* v = Find(voice);
    if (!v || v->volume == volume) return;
    v->volume = volume;
    events_.push_back({Event::Kind::Volume, now, v->clip, volume, v->loop, voice});
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice, double now) {
    const Voice* v = Find(voice);
    return v && !v->stopped && (v->loop || Elapsed(*v, now) < v->length);
}

void RecordingAudioBackend::SetPaused(bool paused, double now) {
    if (paused == paused_) return;
    if (paused) {
        pauseStart_ = now;
    } else {
        for (Voice& v : voices_) v.pausedTotal += now - pauseStart_;
    }
    paused_ = paused;
    events_.push_back({paused ? Event::Kind::Pause : Event::Kind::Resume, now, {}, 0.0f, false, 0});
}

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::plays() const {
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.kind == Event::Kind::Play) out.push_back(e);
    return out;
}

int RecordingAudioBackend::PlayingCount(double now) {
    int n = 0;
    for (const Voice& v : voices_)
        if (IsPlaying(v.id, now)) ++n;
    return n;
}

float RecordingAudioBackend::VolumeOf(VoiceId voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return v.volume;
    return 0.0f;
}

}  // namespace engine::audio
