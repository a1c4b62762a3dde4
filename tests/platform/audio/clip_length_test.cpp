// Clip lengths read from the files' headers: a WAV's data over its byte rate (other chunks
// before the data skipped), an Ogg Vorbis file's last granule over its rate, and files that are
// not what their names say refused with a reason.

#include "platform/audio/clip_length.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine::audio {
namespace {

namespace fs = std::filesystem;

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A 16-bit mono WAV at `rate` with `dataBytes` of silence, an extra chunk before its data.
std::string Wav(uint32_t rate, uint32_t dataBytes) {
    std::string s = "RIFF";
    Put32(s, 0);
    s += "WAVE";
    s += "fmt ";
    Put32(s, 16);
    s += std::string("\x01\x00\x01\x00", 4);  // PCM, one channel
    Put32(s, rate);
    Put32(s, rate * 2);                       // byte rate
    s += std::string("\x02\x00\x10\x00", 4);  // block align 2, 16 bits
    s += "LIST";
    Put32(s, 3);
    s += std::string("abc\0", 4);  // an odd size, padded to even
    s += "data";
    Put32(s, dataBytes);
    s += std::string(dataBytes, '\0');
    return s;
}

// An Ogg Vorbis file of two pages: the identification header at `rate`, and a last page whose
// granule position is `samples`.
std::string Ogg(uint32_t rate, uint64_t samples) {
    std::string s = "OggS";
    s += std::string(22, '\0');
    s += "\x01vorbis";
    s += std::string(4, '\0');  // version
    s += '\x01';                // channels
    Put32(s, rate);
    s += std::string(40, '\0');
    s += "OggS";
    s += std::string(2, '\0');
    Put32(s, static_cast<uint32_t>(samples));
    Put32(s, static_cast<uint32_t>(samples >> 32));
    s += std::string(16, '\0');
    return s;
}

class ClipLengthTest : public ::testing::Test {
protected:
    ClipLengthTest()
        : dir(fs::temp_directory_path() / ("ramblewick-cliplength-" + std::to_string(getpid()))) {
        fs::create_directories(dir);
    }
    ~ClipLengthTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path dir;
};

TEST_F(ClipLengthTest, AWavLastsItsDataOverItsByteRate) {
    double length = -1.0;
    std::string error;
    ASSERT_TRUE(ReadClipLength(Write("a.wav", Wav(8000, 8000)), length, error)) << error;
    EXPECT_DOUBLE_EQ(length, 0.5);
}

TEST_F(ClipLengthTest, AnOggLastsItsLastGranuleOverItsRate) {
    double length = -1.0;
    std::string error;
    ASSERT_TRUE(ReadClipLength(Write("a.ogg", Ogg(44100, 44100 * 3)), length, error)) << error;
    EXPECT_DOUBLE_EQ(length, 3.0);
}

TEST_F(ClipLengthTest, FilesNotWhatTheirNamesSayAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"text.wav", std::string(100, 'x'), "not a WAV file"},
        {"rateless.wav", Wav(0, 100), "not a WAV file"},
        {"text.ogg", std::string(100, 'x'), "not an Ogg Vorbis file"},
        {"short.ogg", "OggS", "not an Ogg Vorbis file"},
        {"rateless.ogg", Ogg(0, 100), "not an Ogg Vorbis file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double length = -1.0;
        std::string error;
        EXPECT_FALSE(ReadClipLength(Write(c.name, c.bytes), length, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(length, 0.0);
    }
}

TEST_F(ClipLengthTest, AnotherFormatLoadsWithNoLengthAndAMissingFileIsRefused) {
    double length = -1.0;
    std::string error;
    EXPECT_TRUE(ReadClipLength(Write("a.flac", "fLaC"), length, error));
    EXPECT_EQ(length, 0.0);
    EXPECT_FALSE(ReadClipLength((dir / "none.flac").string(), length, error));
    EXPECT_EQ(error, "cannot open");
}

}  // namespace
}  // namespace engine::audio
