/*
 * Turns resource paths into parsed templates and JSON, keeping successful loads in maps so that
 * later loads return the same pointer. ReadTemplateFile does the reading and parsing, on the
 * caller's thread or on a worker, and Store puts the result in the cache. Storing a template also
 * starts prefetches of the templates it names, so reads run one level ahead of building. An
 * unfinished read has one owner at a time: it sits in prefetches_, moves to a request, or is
 * parked in dropped_. Poll completes requests from a frame hook.
 */
#include "platform/content/resources.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace engine {

namespace fs = std::filesystem;

// An empty variable counts as unset. For an executable at /a/bin/game the folders tried are
// /a/bin/content, then /a/content, and one is taken only if it holds a Scenes folder.
std::string DefaultContentDir() {
    if (const char* env = std::getenv("RAMBLEWICK_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const fs::path& candidate :
             {exe.parent_path() / "content", exe.parent_path().parent_path() / "content"})
            if (fs::is_directory(candidate / "Scenes", ec)) return candidate.string();
    }
    return RAMBLEWICK_DEFAULT_CONTENT_DIR;
}

Resources::Resources(World& world, std::string contentDir)
    : world_(world), contentDir_(contentDir.empty() ? DefaultContentDir() : std::move(contentDir)) {
    hookId_ = world_.AddFrameHook(FramePhase::Background, [this](World&) { Poll(); });
}

Resources::~Resources() {
    // A request for a cached or refused path has no future, and waiting on an invalid one is
    // undefined, hence the check.
    for (auto& r : requests_)
        if (r->pending_.valid()) r->pending_.wait();
    for (auto& [path, read] : prefetches_) read.wait();
    for (auto& read : dropped_) read.wait();
}

// Looks at the text only, not at whether the file exists. Parts are compared whole: "a/../b" is
// refused, "a..b" passes. On Linux a backslash does not split a path, so the loop alone would miss
// a ".." next to one.
bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

std::string Resources::FileFor(const std::string& path) const {
    return contentDir_ + "/" + path + ".json";
}

namespace {
// A template file read and prepared, on whichever thread asks.
TemplateRead ReadTemplateFile(const std::string& file) {
    TemplateRead read;
    std::string text;
    if (ReadContentText(file, text, &read.error)) read.tree = PreparedTemplate::Parse(text, &read.error);
    return read;
}
}  // namespace

// A failed read caches nothing, so the next load tries the file again. Assigning the slot destroys
// a template already there, so callers look in templates_ first.
const Template* Resources::Store(const std::string& path, TemplateRead read) {
    if (!read.tree) {
        log::Error("{}: {}", FileFor(path), read.error);
        return nullptr;
    }
    auto& slot = templates_[path];
    slot = std::make_unique<Template>(path, std::move(*read.tree));
    // What it nests and names is loaded when it is built: read it meanwhile.
    PrefetchNamedIn(slot->prepared());
    return slot.get();
}

void Resources::PrefetchNamedIn(const Json& content) {
    // One pass over the members: what is named, and what holds more.
    if (content.is_object()) {
        for (auto it = content.begin(); it != content.end(); ++it) {
            if (it->is_structured())
                PrefetchNamedIn(*it);
            else if (it->is_string() && it.key() == "template")
                Prefetch(it->get_ref<const std::string&>());
        }
    } else if (content.is_array()) {
        for (const Json& value : content)
            if (value.is_structured()) PrefetchNamedIn(value);
    }
}

void Resources::PrefetchNamedIn(const PreparedTemplate& tree) {
    // The component table and the general nodes together cover the tree, and a component shared by
    // many nodes is walked once.
    for (uint32_t id = 0; id < tree.componentTableSize(); ++id) PrefetchNamedIn(tree.component(id));
    for (uint32_t i = 0; i < tree.nodeCount(); ++i)
        if (const PreparedTemplate::Node& n = tree.node(i); n.generic != PreparedTemplate::kNone)
            PrefetchNamedIn(tree.generic(n));
}

std::future<TemplateRead> Resources::TakePrefetch(const std::string& path) {
    auto it = prefetches_.find(path);
    if (it == prefetches_.end()) return {};
    // Moved out and erased together: a future's result can be taken only once, and a spent entry
    // would make Prefetch skip the path.
    std::future<TemplateRead> read = std::move(it->second);
    prefetches_.erase(it);
    return read;
}

void Resources::Prefetch(const std::string& path) {
    if (templates_.count(path) || prefetches_.count(path) || !IsSafePath(path)) return;
    try {
        prefetches_[path] =
            std::async(std::launch::async, [file = FileFor(path)] { return ReadTemplateFile(file); });
    } catch (const std::system_error&) {
        // No thread to be had: the load reads the file itself when it comes.
        prefetches_.erase(path);
    }
}

std::optional<Json> Resources::ReadContent(const std::string& path, std::string& error) const {
    if (!IsSafePath(path)) {
        error = "resource path '" + path + "' is not a relative path inside the content folder";
        return std::nullopt;
    }
    auto json = ReadJsonFile(FileFor(path), &error);
    if (!json) error = FileFor(path) + ": " + error;
    return json;
}

const Template* Resources::LoadTemplate(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
    if (!IsSafePath(path)) {
        log::Error("resource path '{}' is not a relative path inside the content folder", path);
        return nullptr;
    }
    std::future<TemplateRead> prefetched = TakePrefetch(path);
    if (prefetched.valid()) {
        if (prefetched.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            return Store(path, prefetched.get());
        // Still on its way (on a busy machine its thread may not even have run): reading the
        // file here is never slower than waiting for it, and reads the same.
        dropped_.push_back(std::move(prefetched));
    }
    return Store(path, ReadTemplateFile(FileFor(path)));
}

const Json* Resources::LoadJson(const std::string& path) {
    if (auto it = json_.find(path); it != json_.end()) return it->second.get();
    std::string error;
    auto json = ReadContent(path, error);
    if (!json) {
        log::Error("{}", error);
        return nullptr;
    }
    auto& slot = json_[path];
    slot = std::make_unique<Json>(std::move(*json));
    return slot.get();
}

void Resources::ReleaseTemplate(const std::string& path) {
    templates_.erase(path);
    // Destroying a future from std::async blocks until its thread ends, so the read is parked
    // instead of discarded here.
    if (std::future<TemplateRead> read = TakePrefetch(path); read.valid())
        dropped_.push_back(std::move(read));
}

std::shared_ptr<ResourceRequest> Resources::LoadTemplateAsync(const std::string& path) {
    auto request = std::make_shared<ResourceRequest>();
    request->path_ = path;
    request->startFrame_ = world_.time().frameCount;
    // A cached or refused path gets no future, yet its request still waits minFrames in Poll like
    // the others.
    if (templates_.count(path) == 0) {
        if (!IsSafePath(path)) {
            log::Error("resource path '{}' is not a relative path inside the content folder", path);
        } else {
            request->pending_ = TakePrefetch(path);
            if (!request->pending_.valid())
                request->pending_ =
                    std::async(std::launch::async, [file = FileFor(path)] { return ReadTemplateFile(file); });
        }
    }
    requests_.push_back(request);
    return request;
}

void Resources::Poll() {
    const int64_t frame = world_.time().frameCount;
    for (auto& r : requests_) {
        const int64_t elapsed = frame - r->startFrame_;
        const bool due = elapsed >= minFrames;
        const bool ready = r->pending_.valid()
                               ? r->pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready
                               : true;
        // When deterministic, get() below blocks until the worker is done: with minFrames 2, a
        // request made at frame 10 completes in the poll at frame 12.
        if (due && (ready || deterministic)) {
            if (r->pending_.valid()) {
                TemplateRead read = r->pending_.get();
                // Another load may have cached the path while this read ran. That template is
                // kept, because Store would replace it and leave pointers to it dangling.
                if (auto it = templates_.find(r->path_); it != templates_.end())
                    r->asset_ = it->second.get();
                else
                    r->asset_ = Store(r->path_, std::move(read));
            } else if (IsSafePath(r->path_)) {
                // Cached when the request was made; read again if it was released since.
                r->asset_ = LoadTemplate(r->path_);
            }
            r->progress_ = 1.0f;
            r->done_ = true;
        } else {
            // With minFrames 2, one frame in gives 0.45. A late read stays at 0.9, so 1.0 is seen
            // only when done.
            r->progress_ = static_cast<float>(std::min(0.9, 0.9 * static_cast<double>(elapsed) / minFrames));
        }
    }
    std::erase_if(requests_, [](const auto& r) { return r->done_; });
    // Only finished reads are erased, so no future's destructor here has to wait for a thread.
    std::erase_if(dropped_, [](const std::future<TemplateRead>& read) {
        return read.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

}  // namespace engine
