#pragma once
// Remote settings fetched over HTTP from the settings' address: a JSON object whose members
// are the settings ({"time_interstitial_interval": 120}). The last fetched document is cached
// in the data folder with its fetch time, so a fetch within the cache expiry (also after a
// restart) answers from the cache without asking the server.

#include <memory>
#include <optional>
#include <string>

#include "platform/core/wall_clock.hpp"
#include "platform/services/http_client.hpp"
#include "platform/services/main_thread_dispatcher.hpp"
#include "platform/services/remote_config_service.hpp"

namespace engine::services {

// The server's reply: a JSON object of settings; nullopt and `error` for anything else.
std::optional<Json> ParseRemoteConfigReply(const std::string& body, std::string& error);

// The cached copy of an earlier reply, as the service writes it: {"fetchedAt": ms, "values": {...}}.
struct RemoteConfigCache {
    Json values;
    int64_t fetchedAtMillis = 0;
};
std::optional<RemoteConfigCache> ParseRemoteConfigCache(const std::string& text);
// Whether a document fetched at `fetchedAtMillis` is younger than `expirySeconds` at `nowMillis`
// (a time in the future, from a clock set back, is not fresh). Safe for any pair of times.
bool CacheIsFresh(const RemoteConfigCache& cache, int64_t nowMillis, double expirySeconds);

struct RemoteConfigOptions {
    std::string url;        // empty: fetches fail and the defaults stay in force
    std::string cacheFile;  // empty: the cache lives in memory only
    double timeoutSeconds = 10.0;
};

class DesktopRemoteConfigService final : public IRemoteConfigService,
                                         public std::enable_shared_from_this<DesktopRemoteConfigService> {
public:
    // Always owned by a shared pointer: completions find it again through a weak one.
    static std::shared_ptr<DesktopRemoteConfigService> Create(
        RemoteConfigOptions options, std::shared_ptr<HttpClient> http,
        std::shared_ptr<MainThreadDispatcher> dispatcher, std::shared_ptr<const IWallClock> clock);

    void SetDefaults(const std::vector<std::pair<std::string, Json>>& defaults) override;
    void Fetch(double cacheExpirySeconds, std::function<void(FetchStatus)> onDone) override;
    bool ActivateFetched() override;
    ConfigValue GetValue(const std::string& name) const override;

private:
    DesktopRemoteConfigService(RemoteConfigOptions options, std::shared_ptr<HttpClient> http,
                               std::shared_ptr<MainThreadDispatcher> dispatcher,
                               std::shared_ptr<const IWallClock> clock);
    void LoadCache();
    void StoreCache() const;
    void OnFetched(const HttpResponse& response, const std::function<void(FetchStatus)>& onDone);
    void Finish(FetchStatus status, std::function<void(FetchStatus)> onDone);
    // After a failed fetch: a stale document from the cache is not put in force; says which values are.
    std::string AfterFailure();

    RemoteConfigOptions options_;
    std::shared_ptr<HttpClient> http_;
    std::shared_ptr<MainThreadDispatcher> dispatcher_;
    std::shared_ptr<const IWallClock> clock_;
    Json defaults_ = Json::object();
    Json active_ = Json::object();
    std::optional<Json> fetched_;  // the last fetched document
    int64_t fetchedAtMillis_ = 0;
    bool fetchedPending_ = false;    // fetched and not yet activated
    bool fetchedFromCache_ = false;  // fetched_ came from an earlier run's cache
};

}  // namespace engine::services
