#pragma once
// The desktop's own opener program (xdg-open), found on PATH and started with fork and exec:
// the address is its one argument, no shell ever reads it, and the game does not wait for it.
// The opener runs detached (its parent exits at once, so no child is left for the game to
// reap), with stdin from /dev/null and none of the game's files open.

#include <string>

#include "platform/os/url_opener.hpp"

namespace engine::os {

class XdgUrlOpener : public UrlOpener {
public:
    // `program` is looked up in the folders of $PATH at every open (a desktop can gain or lose
    // it while the game runs); a name with a '/' is used as it is.
    explicit XdgUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

    // The program's full path, or empty when no folder of `searchPath` holds an executable file
    // of that name. Empty entries of the path (the current folder) are skipped.
    static std::string FindProgram(const std::string& program, const std::string& searchPath);

protected:
    OpenResult Launch(const std::string& address) override;

private:
    std::string program_;
};

}  // namespace engine::os
