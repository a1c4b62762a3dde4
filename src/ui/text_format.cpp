/*
 * Expands numbered placeholders in a single pass over the format, appending plain text and values
 * to the output as it goes. Format wraps FormatInto for callers that want a new string. On the
 * first error the partial output is replaced by the raw format, and the warning goes through
 * GameState when a world exists, which filters repeats.
 */
#include "ui/text_format.hpp"

#include <charconv>
#include <string>

#include "economy/unit_number.hpp"
#include "game/game_state.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Ui {

namespace {

// The longest int64_t takes 20 characters with its sign, so the buffer holds any value.
void AppendNumber(std::string& out, int64_t v) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, ec == std::errc() ? end : digits);
}

// Each bad format is reported once per world, however often it is drawn (every time where no
// World exists, as in a tool).
void ReportBad(std::string_view format, const char* why) {
    engine::World* world = engine::World::Current();
    if (world && !GameState::Of(*world).ReportOnce("UI format " + std::string(format))) return;
    engine::log::Warn("UI format \"{}\": {}; shown as written", format, why);
}

}  // namespace

// `format` must not view the contents of `out`, which is cleared before the format is read.
bool FormatInto(std::string& out, std::string_view format, std::initializer_list<int64_t> args) {
    out.clear();
    const int64_t* values = args.begin();
    const size_t count = args.size();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                ++i;
                continue;
            }
            ReportBad(format, "a '}' without its '{'");
            out.assign(format);
            return false;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        // Doubled braces are tested before a placeholder is sought, so "{{0}}" comes out as "{0}"
        // and uses no argument.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        const size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) {
            ReportBad(format, "a '{' that is never closed");
            out.assign(format);
            return false;
        }
        // "{1:U}" splits into index "1" and form "U"; without a colon the whole inside is the
        // index.
        const std::string_view inside = format.substr(i + 1, close - i - 1);
        const size_t colon = inside.find(':');
        const std::string_view index = inside.substr(0, colon);
        const std::string_view form =
            colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1);
        size_t n = 0;
        const auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), n);
        // The digits must fill the whole index: "{}", "{1x}" and "{-1}" are refused, as is "{2}"
        // with two arguments.
        if (index.empty() || ec != std::errc() || end != index.data() + index.size() || n >= count) {
            ReportBad(format, "a placeholder with no value");
            out.assign(format);
            return false;
        }
        // "{0:}" also lands here and prints like "{0}".
        if (form.empty()) {
            AppendNumber(out, values[n]);
        } else if (form == "U") {
            out += UnitNumber::ToUnitString(values[n]);
        } else {
            ReportBad(format, "an unknown placeholder form");
            out.assign(format);
            return false;
        }
        // Continues at the closing brace, which the loop's own step then passes.
        i = close;
    }
    return true;
}

std::string Format(std::string_view format, std::initializer_list<int64_t> args) {
    std::string out;
    FormatInto(out, format, args);
    return out;
}

}  // namespace Tollerby::Ui
