/*
 * Serves named settings from two layers: the document in force first, then the defaults. A fetched
 * document waits beside them until ActivateFetched puts it in force. Construction loads the cached
 * document as one that waits. Fetch then either answers from the document it holds, if that is
 * fresh enough, or sends a request whose completion stores the reply and rewrites the cache file.
 * The service has no lock of its own; replies reach it through the dispatcher that the HTTP client
 * posts to.
 */
#include "platform/services/desktop_remote_config.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/log.hpp"

namespace engine::services {

namespace fs = std::filesystem;

// ---- typed reads -----------------------------------------------------------------------------------

bool ConfigValue::AsBool() const {
    if (value_.is_boolean()) return value_.get<bool>();
    // Any non-zero number is true, 0.5 included. Text is true only in the three exact spellings
    // below, so "TRUE" and "yes" read as false.
    if (value_.is_number()) return value_.get<double>() != 0.0;
    if (value_.is_string()) {
        const std::string s = value_.get<std::string>();
        return s == "true" || s == "True" || s == "1";
    }
    return false;
}

double ConfigValue::AsDouble() const {
    if (value_.is_number()) return value_.get<double>();
    if (value_.is_boolean()) return value_.get<bool>() ? 1.0 : 0.0;
    if (value_.is_string()) {
        const std::string s = value_.get<std::string>();
        try {
            size_t used = 0;
            const double d = std::stod(s, &used);
            // stod stops at the first character it can't use. "12abc" gives 12 with used = 3
            // against a size of 6, so the whole text is refused and reads as 0.
            return used == s.size() ? d : 0.0;
        } catch (const std::exception&) {
            // stod throws for text without a leading number and for one too large for a double.
            return 0.0;
        }
    }
    return 0.0;
}

int64_t ConfigValue::AsLong() const {
    // Integers skip the double path, which would round values above 2^53.
    if (value_.is_number_integer()) return value_.get<int64_t>();
    const double d = AsDouble();
    // Out-of-range doubles have no 64-bit value; they read as 0 like any unreadable value.
    if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) return 0;
    // The cast cuts towards zero: 12.9 gives 12 and -2.7 gives -2. The bounds above lie just
    // inside the 64-bit limits of about 9.223e18, so the cast is always defined.
    return static_cast<int64_t>(d);
}

std::string ConfigValue::AsString() const {
    if (value_.is_string()) return value_.get<std::string>();
    if (value_.is_null()) return {};
    // Numbers, booleans, arrays and objects come back as their JSON text, so true reads as "true"
    // and 120 as "120".
    return value_.dump();
}

const char* ToText(FetchStatus status) {
    return status == FetchStatus::Success ? "Success" : "Failure";
}

// ---- reply and cache -----------------------------------------------------------------------------

std::optional<Json> ParseRemoteConfigReply(const std::string& body, std::string& error) {
    auto doc = ParseJson(body, &error);
    if (!doc) {
        error = "not JSON: " + error;
        return std::nullopt;
    }
    if (!doc->is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    return doc;
}

std::optional<RemoteConfigCache> ParseRemoteConfigCache(const std::string& text) {
    auto doc = ParseJson(text);
    // Both members must be present with the right type. A fetch time of 1.5 is not an integer, so
    // it makes the whole cache unusable rather than being rounded.
    if (!doc || !doc->is_object() || !doc->contains("values") || !(*doc)["values"].is_object() ||
        !doc->contains("fetchedAt") || !(*doc)["fetchedAt"].is_number_integer())
        return std::nullopt;
    RemoteConfigCache cache;
    cache.values = std::move((*doc)["values"]);
    cache.fetchedAtMillis = (*doc)["fetchedAt"].get<int64_t>();
    return cache;
}

bool CacheIsFresh(const RemoteConfigCache& cache, int64_t nowMillis, double expirySeconds) {
    // In doubles: a hostile "fetchedAt" must not overflow the subtraction.
    const double ageSeconds =
        (static_cast<double>(nowMillis) - static_cast<double>(cache.fetchedAtMillis)) / 1000.0;
    // With an expiry of 60 seconds, an age of 59.9 is fresh and an age of exactly 60 is not. An
    // expiry of 0 is never fresh, which makes Fetch ask the server.
    return ageSeconds >= 0.0 && ageSeconds < expirySeconds;
}

// ---- service -----------------------------------------------------------------------------------------

std::shared_ptr<DesktopRemoteConfigService> DesktopRemoteConfigService::Create(
    RemoteConfigOptions options, std::shared_ptr<HttpClient> http,
    std::shared_ptr<MainThreadDispatcher> dispatcher, std::shared_ptr<const IWallClock> clock) {
    // The constructor is private, so make_shared can't reach it.
    return std::shared_ptr<DesktopRemoteConfigService>(new DesktopRemoteConfigService(
        std::move(options), std::move(http), std::move(dispatcher), std::move(clock)));
}

DesktopRemoteConfigService::DesktopRemoteConfigService(RemoteConfigOptions options,
                                                       std::shared_ptr<HttpClient> http,
                                                       std::shared_ptr<MainThreadDispatcher> dispatcher,
                                                       std::shared_ptr<const IWallClock> clock)
    : options_(std::move(options)),
      http_(std::move(http)),
      dispatcher_(std::move(dispatcher)),
      clock_(clock ? std::move(clock) : std::make_shared<SystemWallClock>()) {
    // A document from an earlier run is therefore waiting before the first Fetch. Its age is not
    // checked here, because the expiry is known only when Fetch is called.
    LoadCache();
}

void DesktopRemoteConfigService::LoadCache() {
    // With an error code the file queries report trouble through their result instead of throwing
    // out of the constructor. A missing file is a normal first run and gives no warning.
    std::error_code ec;
    if (options_.cacheFile.empty() || !fs::exists(options_.cacheFile, ec)) return;
    std::ifstream in(options_.cacheFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Something other than a regular file, such as a folder of that name, counts as unreadable
    // just like text that doesn't parse.
    auto cache = fs::is_regular_file(options_.cacheFile, ec) ? ParseRemoteConfigCache(text) : std::nullopt;
    if (!cache) {
        log::Warn("remote config: cache {} is unreadable; it is ignored", options_.cacheFile);
        return;
    }
    fetched_ = std::move(cache->values);
    fetchedAtMillis_ = cache->fetchedAtMillis;
    fetchedPending_ = true;  // fetched in an earlier run, not yet in force in this one
    fetchedFromCache_ = true;
}

void DesktopRemoteConfigService::StoreCache() const {
    if (options_.cacheFile.empty() || !fetched_) return;
    const Json doc = {{"fetchedAt", fetchedAtMillis_}, {"values", *fetched_}};
    // The document goes to a neighbouring file first, so a failed write leaves the previous cache
    // as it was.
    const std::string tmp = options_.cacheFile + ".tmp";
    {
        // The enclosing block closes the stream, which must happen before the rename moves the
        // file into place.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        // The replace handler matters because dump otherwise throws on text that isn't valid
        // UTF-8.
        out << doc.dump(-1, ' ', false, Json::error_handler_t::replace);
        if (!out) {
            log::Warn("remote config: cache {} cannot be written", options_.cacheFile);
            return;
        }
    }
    std::error_code ec;
    fs::rename(tmp, options_.cacheFile, ec);  // whole or not at all
    if (ec) log::Warn("remote config: cache {} cannot be written ({})", options_.cacheFile, ec.message());
}

void DesktopRemoteConfigService::SetDefaults(const std::vector<std::pair<std::string, Json>>& defaults) {
    // Each call replaces the whole set, so names from an earlier call are gone. If a name occurs
    // twice in the list, the last value wins.
    defaults_ = Json::object();
    for (const auto& [name, value] : defaults) defaults_[name] = value;
}

void DesktopRemoteConfigService::Finish(FetchStatus status, std::function<void(FetchStatus)> onDone) {
    // Posting keeps the callback out of the caller's own Fetch call, so answers found at once
    // arrive through the dispatcher just as network answers do.
    dispatcher_->Post([status, onDone = std::move(onDone)] {
        if (onDone) onDone(status);
    });
}

void DesktopRemoteConfigService::Fetch(double cacheExpirySeconds, std::function<void(FetchStatus)> onDone) {
    const int64_t now = clock_->UnixMilliseconds();
    // Only the time matters to the check, so an empty document stands in and the real one is not
    // copied. The pending flag stays as it was.
    if (fetched_ && CacheIsFresh({Json(), fetchedAtMillis_}, now, cacheExpirySeconds)) {
        Finish(FetchStatus::Success, std::move(onDone));
        return;
    }
    if (options_.url.empty()) {
        // AfterFailure is needed for its effect as well as its text: it withdraws a cached
        // document that is too old.
        log::Info("remote config: no address in the settings; {}", AfterFailure());
        Finish(FetchStatus::Failure, std::move(onDone));
        return;
    }
    HttpRequest request;
    request.url = options_.url;
    request.headers.push_back("Accept: application/json");
    request.timeoutSeconds = options_.timeoutSeconds;
    // Connecting gets at most 5 seconds of the total: a timeout of 10 gives 5, a timeout of 3
    // gives 3.
    request.connectTimeoutSeconds = std::min(options_.timeoutSeconds, 5.0);
    request.maxResponseBytes = 256 * 1024;
    // A request under way doesn't keep the service alive. If the service is gone when the reply
    // comes, onDone is not called.
    std::weak_ptr<DesktopRemoteConfigService> weak = weak_from_this();
    http_->Send(std::move(request), [weak, onDone = std::move(onDone)](const HttpResponse& response) {
        if (auto self = weak.lock()) self->OnFetched(response, onDone);
    });
}

void DesktopRemoteConfigService::OnFetched(const HttpResponse& response,
                                           const std::function<void(FetchStatus)>& onDone) {
    auto fail = [&](const std::string& why) {
        log::Warn("remote config: fetch from {} failed ({}); {}", RedactedUrl(options_.url), why,
                  AfterFailure());
        // The callback comes after AfterFailure, so an ActivateFetched inside it can't bring back
        // the outdated cached document.
        if (onDone) onDone(FetchStatus::Failure);
    };
    if (!response.accepted()) return fail(response.Describe());
    std::string error;
    auto doc = ParseRemoteConfigReply(response.body, error);
    if (!doc) return fail(error);
    // All state is settled before onDone runs, so the callback may activate the new document at
    // once. A cache that can't be written only logs a warning; the fetch still succeeds.
    fetched_ = std::move(*doc);
    fetchedAtMillis_ = clock_->UnixMilliseconds();
    fetchedPending_ = true;
    fetchedFromCache_ = false;
    StoreCache();
    if (onDone) onDone(FetchStatus::Success);
}

std::string DesktopRemoteConfigService::AfterFailure() {
    // A fetch is only attempted when the cache is not fresh, so a cached document waiting here is
    // too old: putting it in force after a failure would bring back settings of an earlier run.
    std::string staleNote;
    if (fetchedPending_ && fetchedFromCache_) {
        // Only the flag is cleared. A cached document that was already activated has no flag left
        // to clear and stays in force.
        fetchedPending_ = false;
        staleNote = " (the cached values are too old to use)";
    }
    if (fetchedPending_) return "the values fetched earlier in this run are in force once activated";
    return (active_.empty() ? std::string("the defaults stay in force")
                            : std::string("the values in force stay")) +
           staleNote;
}

bool DesktopRemoteConfigService::ActivateFetched() {
    if (!fetchedPending_ || !fetched_) return false;
    // Copied, not moved, because Fetch and StoreCache still use fetched_. The new document
    // replaces the old one whole: a name it lacks falls back to its default, not to its previous
    // remote value.
    active_ = *fetched_;
    fetchedPending_ = false;
    return true;
}

ConfigValue DesktopRemoteConfigService::GetValue(const std::string& name) const {
    // Presence decides, not content: a remote member that is null still hides the default of that
    // name.
    if (auto it = active_.find(name); it != active_.end()) return {*it, ConfigValue::Source::Remote};
    if (auto it = defaults_.find(name); it != defaults_.end()) return {*it, ConfigValue::Source::Default};
    return {};
}

}  // namespace engine::services
