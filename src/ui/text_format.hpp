#pragma once
// The authored format strings of the HUD: "{0} / {1}" with numbered placeholders, "{0:U}" for
// the short unit form of an amount ("12.5K"), and "{{" / "}}" for plain braces.
//
// A format with a bad placeholder (an unknown index, a stray brace, an unknown form) is shown as
// it is written and reported once, so a typo in content shows up on screen and in the log
// instead of hiding a number. Formatting into a string that already has room allocates nothing.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Tollerby::Ui {

// Writes `format` with its placeholders replaced by `args` into `out` (replacing what was there).
// Returns false, writing the raw format, when the format is bad.
bool FormatInto(std::string& out, std::string_view format, std::initializer_list<int64_t> args);

// The same, returning the text.
std::string Format(std::string_view format, std::initializer_list<int64_t> args);

}  // namespace Tollerby::Ui
