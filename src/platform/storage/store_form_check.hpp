#pragma once
// Whether a database file is this game's preference store, asked before the store opens it for
// writing (whose first statements already write).

#include <string>

namespace engine {

// Looks at the file at `path` through a read-only connection, which can neither write nor
// checkpoint it: true when there is no file, or it is empty, or it holds exactly this game's
// tables (no other table, view, trigger or index, no other program's application id, no later
// store version). Otherwise `why` says what was found, and the file is as it was.
bool IsStoreOfOurForm(const std::string& path, std::string* why);

}  // namespace engine
