#pragma once
// Content by resource path: "Prefab/stations/Meadow01" is content/Prefab/stations/Meadow01.json.
//
// Loads are cached. A background load reads and parses the file on a worker thread; the request
// completes on the main thread, in the frame's background phase, no sooner than `minFrames`
// frames after it was made, and at exactly that frame when the world runs deterministically
// (the main thread then waits for the worker), so headless runs finish loads on the same frame
// every time.

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/json.hpp"
#include "platform/content/template.hpp"

namespace engine {

class World;

// A template file read on a worker thread: the compact form, or why there is none.
struct TemplateRead {
    std::optional<PreparedTemplate> tree;
    std::string error;
};

class ResourceRequest {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    // The loaded template once done; null if it could not be loaded.
    const Template* asset() const { return asset_; }
    const std::string& path() const { return path_; }

private:
    friend class Resources;
    std::string path_;
    int64_t startFrame_ = 0;
    bool done_ = false;
    float progress_ = 0.0f;
    const Template* asset_ = nullptr;
    std::future<TemplateRead> pending_;
};

class Resources {
public:
    Resources(World& world, std::string contentDir);
    ~Resources();

    const std::string& contentDir() const { return contentDir_; }
    World& world() const { return world_; }
    // The file behind a resource path, for messages and loaders: "<content>/Prefab/x.json".
    std::string FileFor(const std::string& path) const;
    // Resource paths are relative and stay inside the content folder.
    static bool IsSafePath(const std::string& path);

    // A template, loaded now (or from the cache); null with one error line when missing or bad.
    const Template* LoadTemplate(const std::string& path);
    // Any JSON content file ("Tables/upgrades"), cached like templates.
    const Json* LoadJson(const std::string& path);
    std::shared_ptr<ResourceRequest> LoadTemplateAsync(const std::string& path);
    // Starts reading a template on a worker thread now, so that a load of it later (at once or in
    // the background) finds it read: the station the journey comes to next. Nothing happens when
    // it is cached or already on its way. Loads finish on the same frames as without it.
    void Prefetch(const std::string& path);
    bool IsPrefetching(const std::string& path) const { return prefetches_.count(path) != 0; }
    // Prefetches every template the content names as templates are named, {"template": "path"}
    // (a nested template, a template field), each on its own worker thread: a scene or a
    // template that names many is then read in parallel, not one after another on the main
    // thread as its objects are built. Paths that are not safe, cached or on their way are left.
    void PrefetchNamedIn(const Json& content);
    void PrefetchNamedIn(const PreparedTemplate& tree);
    // Drops a cached template, so its parsed tree no longer stays in memory; the next load reads
    // the file again. A station's tree is several megabytes and is used once per build, so its
    // owner lets it go once the station stands. Every pointer to the template from LoadTemplate
    // or a finished request dies with it: only the caller that knows nobody else holds one may
    // call this. A request still on its way is safe: it reads the file again when it completes.
    // A prefetch of it still on its way is dropped too (its thread finishes alone).
    void ReleaseTemplate(const std::string& path);

    // Frames a background load takes at least; loads finish exactly then when deterministic.
    int minFrames = 2;
    bool deterministic = true;

private:
    void Poll();
    // Reads a content file; on failure `error` is the whole developer line.
    std::optional<Json> ReadContent(const std::string& path, std::string& error) const;
    const Template* Store(const std::string& path, TemplateRead read);
    // The read of a prefetch of `path`, handed over (empty future when there is none).
    std::future<TemplateRead> TakePrefetch(const std::string& path);

    World& world_;
    std::string contentDir_;
    std::map<std::string, std::unique_ptr<Template>> templates_;
    std::map<std::string, std::unique_ptr<Json>> json_;
    std::vector<std::shared_ptr<ResourceRequest>> requests_;
    std::map<std::string, std::future<TemplateRead>> prefetches_;
    // Prefetches dropped before they finished: waited for only when the resources go.
    std::vector<std::future<TemplateRead>> dropped_;
    int hookId_ = 0;
};

// The content folder: RAMBLEWICK_CONTENT_DIR, else "content" beside the executable, else the build's.
std::string DefaultContentDir();

}  // namespace engine
