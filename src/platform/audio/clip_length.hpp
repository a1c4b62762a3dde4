#pragma once
// The length of a sound file without decoding it: WAV from its fmt and data chunks, Ogg Vorbis
// from its first and last pages. Backends that play nothing still keep a clip's timing with it.

#include <string>

namespace engine::audio {

// False, with a reason in `error`, when the file is not what its name says or cannot be opened;
// another format loads with length 0.
bool ReadClipLength(const std::string& file, double& length, std::string& error);

}  // namespace engine::audio
