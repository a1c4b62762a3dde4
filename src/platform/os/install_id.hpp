#pragma once
// A random id of this installation, kept in the data folder's "install_id" file: a desktop has
// no advertising identifier, and support needs something to tell two players' mails apart. It
// says nothing about the player or the machine (128 random bits, 32 lower-case hex digits).

#include <string>

namespace engine::os {

// The id kept in `dataFolder`, made and written there when there is none or the file does not
// hold one. An unwritable folder (or an empty path) gives an id for this run only, with one
// developer line.
std::string LoadOrCreateInstallId(const std::string& dataFolder);

bool IsInstallId(const std::string& text);

}  // namespace engine::os
