#include "platform/content/prepared_template.hpp"

#include <charconv>
#include <system_error>
#include <unordered_map>

#include "platform/content/content_read.hpp"

namespace engine {

// Reads the text into the compact form. Every Read* function returns false when the value is not
// what a plain node takes (the node then stays JSON); `broken_` is set when the text must go to
// the general parser whole: malformed, too deep, or a piece the general parser refused.
class PreparedReader {
public:
    PreparedReader(const std::string& text, PreparedTemplate& out)
        : p_(text.data()), end_(text.data() + text.size()), out_(out) {}

    bool Read() {
        SkipSpace();
        out_.nodes_.emplace_back();
        if (p_ < end_ && *p_ == '{') {
            ReadObject(0);
        } else {
            MakeGeneric(0);
        }
        if (broken_) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    enum Key : uint32_t {
        kName = 1,
        kPosition = 2,
        kRotation = 4,
        kScale = 8,
        kActive = 16,
        kComponents = 32,
        kChildren = 64,
    };

    bool AtEnd() const { return p_ >= end_; }

    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Expect(char c) {
        SkipSpace();
        if (AtEnd() || *p_ != c) return false;
        ++p_;
        return true;
    }

    bool Enter() { return ++depth_ <= kMaxJsonDepth; }

    // A string of printable ASCII with no escapes: what names and keys are. Anything else is left
    // to the general parser, which knows escapes and checks UTF-8.
    bool ReadPlainString(std::string_view& out) {
        if (AtEnd() || *p_ != '"') return false;
        const char* start = ++p_;
        while (p_ < end_) {
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = std::string_view(start, static_cast<size_t>(p_ - start));
                ++p_;
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
            ++p_;
        }
        return false;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Passes over a number in JSON's grammar; false if the text at p_ is none. `whole`: no
    // fraction and no exponent.
    bool ScanNumber(bool& whole) {
        if (p_ < end_ && *p_ == '-') ++p_;
        if (AtEnd()) return false;
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        } else {
            return false;
        }
        whole = true;
        if (p_ < end_ && *p_ == '.') {
            whole = false;
            ++p_;
            if (AtEnd() || !IsDigit(*p_)) return false;
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (AtEnd() || !IsDigit(*p_)) return false;
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        }
        return true;
    }

    // A number in JSON's grammar, converted as the general parser converts it: whole numbers as
    // 64-bit integers, the rest correctly rounded to a double.
    bool ReadNumber(double& out) {
        const char* start = p_;
        bool whole = false;
        if (!ScanNumber(whole)) return false;
        if (whole) {
            int64_t i = 0;
            if (auto r = std::from_chars(start, p_, i); r.ec == std::errc() && r.ptr == p_) {
                out = static_cast<double>(i);
                return true;
            }
            uint64_t u = 0;
            if (auto r = std::from_chars(start, p_, u); r.ec == std::errc() && r.ptr == p_) {
                out = static_cast<double>(u);
                return true;
            }
            return false;  // beyond 64 bits: the general parser decides
        }
        // Out of range (either way) is the general parser's call too.
        const auto r = std::from_chars(start, p_, out);
        return r.ec == std::errc() && r.ptr == p_;
    }

    // A number as the general parser stores it: a whole number without a sign as unsigned, one
    // with a minus as signed, anything else as a double. Whole numbers beyond 64 bits and doubles
    // out of range are its call.
    bool BuildNumber(Json& out) {
        const char* start = p_;
        bool whole = false;
        if (!ScanNumber(whole)) return false;
        if (whole && *start == '-') {
            int64_t i = 0;
            const auto r = std::from_chars(start, p_, i);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = i;
        } else if (whole) {
            uint64_t u = 0;
            const auto r = std::from_chars(start, p_, u);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = u;
        } else {
            double d = 0.0;
            const auto r = std::from_chars(start, p_, d);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = d;
        }
        return true;
    }

    bool ReadLiteral(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    bool ReadBool(bool& out) {
        if (ReadLiteral("true")) return out = true, true;
        if (ReadLiteral("false")) return out = false, true;
        return false;
    }

    bool ReadVec3(glm::vec3& out) {
        if (!Expect('[')) return false;
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !Expect(',')) return false;
            SkipSpace();
            double v = 0.0;
            if (!ReadNumber(v)) return false;
            out[i] = DoubleAsFloat(v);
        }
        return Expect(']');
    }

    // Passes over one value, accepting only what is surely JSON (its strings plain); false for
    // anything else, which then goes to the general parser with the node around it.
    bool SkipStrict() {
        SkipSpace();
        if (AtEnd()) return false;
        switch (*p_) {
            case '"': {
                std::string_view s;
                return ReadPlainString(s);
            }
            case '{':
                return ReadMembers([this](std::string_view) { return SkipStrict(); });
            case '[':
                return ReadArray([this](uint32_t) { return SkipStrict(); });
            case 't':
                return ReadLiteral("true");
            case 'f':
                return ReadLiteral("false");
            case 'n':
                return ReadLiteral("null");
            default: {
                double v = 0.0;
                return ReadNumber(v);
            }
        }
    }

    // Finds the end of one value whose text the general parser reads next (so it need not be
    // judged here): strings may hold escapes, only the brackets are followed.
    bool SkipLoose() {
        SkipSpace();
        if (AtEnd()) return false;
        int open = 0;
        do {
            if (AtEnd()) return false;
            const char c = *p_++;
            if (c == '"') {
                while (true) {
                    if (AtEnd()) return false;
                    const char s = *p_++;
                    if (s == '\\') {
                        if (AtEnd()) return false;
                        ++p_;
                    } else if (s == '"') {
                        break;
                    }
                }
            } else if (c == '{' || c == '[') {
                ++open;
                if (depth_ + open > kMaxJsonDepth) return false;
            } else if (c == '}' || c == ']') {
                if (--open < 0) return false;
            } else if (open == 0) {
                // A bare value (number or word) ends where its characters end.
                while (p_ < end_ && *p_ != ',' && *p_ != ']' && *p_ != '}' && *p_ != ' ' && *p_ != '\n' &&
                       *p_ != '\r' && *p_ != '\t')
                    ++p_;
            }
        } while (open > 0);
        return true;
    }

    // The value at p_ made as the general parser makes it, when its text is of the kind this
    // reader is sure of (what SkipStrict passes, with no key repeated in an object): the
    // components of a file are mostly that, and parsing them here costs a fraction of the general
    // parser. False for anything else; the caller then hands the text to the general parser.
    bool BuildPlain(Json& out) {
        SkipSpace();
        if (AtEnd()) return false;
        switch (*p_) {
            case '"': {
                std::string_view s;
                if (!ReadPlainString(s)) return false;
                out = std::string(s);
                return true;
            }
            case '{': {
                out = Json::object();
                Json::object_t& members = out.get_ref<Json::object_t&>();
                return ReadMembers([this, &members](std::string_view key) {
                    // A repeated key is the general parser's rule; objects are small, so look.
                    for (const auto& member : members)
                        if (member.first == key) return false;
                    members.emplace_back(std::string(key), nullptr);
                    return BuildPlain(members.back().second);
                });
            }
            case '[': {
                out = Json::array();
                Json::array_t& items = out.get_ref<Json::array_t&>();
                return ReadArray([this, &items](uint32_t) {
                    items.emplace_back();
                    return BuildPlain(items.back());
                });
            }
            case 't':
                if (!ReadLiteral("true")) return false;
                out = true;
                return true;
            case 'f':
                if (!ReadLiteral("false")) return false;
                out = false;
                return true;
            case 'n':
                if (!ReadLiteral("null")) return false;
                out = nullptr;
                return true;
            default:
                return BuildNumber(out);
        }
    }

    // The value at p_: made here when it is plain, else by the general parser; false (and
    // broken) if that refuses it.
    bool ParseValue(Json& out) {
        SkipSpace();
        const char* start = p_;
        const int depth = depth_;
        if (BuildPlain(out)) return true;
        p_ = start;
        depth_ = depth;
        return ParseSpan(out);
    }

    // The value at p_, parsed by the general parser; false (and broken) if it refuses it.
    bool ParseSpan(Json& out) {
        const char* start = p_;
        if (!SkipLoose()) return broken_ = true, false;
        try {
            out = Json::parse(start, p_);
        } catch (const Json::exception&) {
            broken_ = true;
            return false;
        }
        return true;
    }

    void MakeGeneric(uint32_t index) {
        Json json;
        if (!ParseValue(json)) return;
        out_.nodes_[index].generic = static_cast<uint32_t>(out_.generic_.size());
        out_.generic_.push_back(std::move(json));
    }

    // One component: the same text is the same component, parsed once.
    bool ReadComponent() {
        SkipSpace();
        const char* start = p_;
        if (!SkipLoose()) return broken_ = true, false;
        const char* end = p_;
        const std::string_view text(start, static_cast<size_t>(end - start));
        auto [it, fresh] = componentIds_.try_emplace(text, static_cast<uint32_t>(out_.components_.size()));
        if (fresh) {
            p_ = start;
            Json json;
            if (!ParseValue(json)) return false;
            // A value that ends before its text does ("12abc") is malformed: the general parser
            // names it, and a later copy of the same text must not find it taken.
            if (p_ != end) return broken_ = true, false;
            out_.components_.push_back(std::move(json));
        }
        componentScratch_.push_back(it->second);
        return true;
    }

    // The node `index` (already in the tree) from the object at p_: plain when it can be, else JSON.
    void ReadObject(uint32_t index) {
        const char* start = p_;
        const int depth = depth_;
        const size_t names = out_.names_.size(), nodes = out_.nodes_.size();
        const size_t componentIds = out_.componentIds_.size(), childIds = out_.childIds_.size();
        const size_t componentScratch = componentScratch_.size(), childScratch = childScratch_.size();
        if (ReadPlainObject(index, componentScratch, childScratch) || broken_) return;
        // Not plain: forget what was read of it and keep it as JSON.
        out_.names_.resize(names);
        out_.nodes_.resize(nodes);
        out_.componentIds_.resize(componentIds);
        out_.childIds_.resize(childIds);
        componentScratch_.resize(componentScratch);
        childScratch_.resize(childScratch);
        out_.nodes_[index] = PreparedTemplate::Node{};
        depth_ = depth;
        p_ = start;
        MakeGeneric(index);
    }

    bool ReadPlainObject(uint32_t index, size_t componentBase, size_t childBase) {
        ++p_;  // '{'
        if (!Enter()) return false;
        uint32_t seen = 0;
        auto once = [&seen](Key k) {
            if (seen & k) return false;  // a repeated key: the general parser's rule decides
            seen |= k;
            return true;
        };
        SkipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
        } else {
            while (true) {
                SkipSpace();
                std::string_view key;
                if (!ReadPlainString(key) || !Expect(':')) return false;
                SkipSpace();
                // Reading children adds nodes: take the node afresh for each key.
                PreparedTemplate::Node& n = out_.nodes_[index];
                if (key == "template") return false;
                if (key == "name") {
                    std::string_view name;
                    if (!once(kName) || !ReadPlainString(name)) return false;
                    n.hasName = true;
                    n.nameOffset = static_cast<uint32_t>(out_.names_.size());
                    n.nameLength = static_cast<uint32_t>(name.size());
                    out_.names_.append(name);
                } else if (key == "position") {
                    if (!once(kPosition) || !ReadVec3(n.position)) return false;
                    n.hasPosition = true;
                } else if (key == "rotation") {
                    if (!once(kRotation) || !ReadVec3(n.rotation)) return false;
                    n.hasRotation = true;
                } else if (key == "scale") {
                    if (!once(kScale)) return false;
                    if (p_ < end_ && *p_ == '[') {
                        if (!ReadVec3(n.scale)) return false;
                    } else {
                        double s = 0.0;
                        if (!ReadNumber(s)) return false;
                        const float f = DoubleAsFloat(s);
                        n.scale = glm::vec3(f);
                        n.uniformScale = true;
                    }
                    n.hasScale = true;
                } else if (key == "active") {
                    if (!once(kActive) || !ReadBool(n.active)) return false;
                    n.hasActive = true;
                } else if (key == "components") {
                    if (!once(kComponents) || !ReadArray([this](uint32_t) { return ReadComponent(); }))
                        return false;
                } else if (key == "children") {
                    if (!once(kChildren) || !ReadArray([this](uint32_t) { return ReadChild(); }))
                        return false;
                } else if (!SkipStrict()) {
                    return false;
                }
                SkipSpace();
                if (AtEnd()) return false;
                if (*p_ == ',') {
                    ++p_;
                    continue;
                }
                if (*p_ == '}') {
                    ++p_;
                    break;
                }
                return false;
            }
        }
        --depth_;
        PreparedTemplate::Node& n = out_.nodes_[index];
        n.firstComponent = static_cast<uint32_t>(out_.componentIds_.size());
        n.componentCount = static_cast<uint32_t>(componentScratch_.size() - componentBase);
        out_.componentIds_.insert(out_.componentIds_.end(), componentScratch_.begin() + componentBase,
                                  componentScratch_.end());
        componentScratch_.resize(componentBase);
        n.firstChild = static_cast<uint32_t>(out_.childIds_.size());
        n.childCount = static_cast<uint32_t>(childScratch_.size() - childBase);
        out_.childIds_.insert(out_.childIds_.end(), childScratch_.begin() + childBase, childScratch_.end());
        childScratch_.resize(childBase);
        return true;
    }

    // A list between `open` and `close`, its items separated by commas; `item(i)` reads the
    // i-th one at p_.
    template <class Item>
    bool ReadList(char open, char close, Item item) {
        if (AtEnd() || *p_ != open) return false;
        ++p_;
        if (!Enter()) return false;
        SkipSpace();
        if (p_ < end_ && *p_ == close) return ++p_, --depth_, true;
        for (uint32_t i = 0;; ++i) {
            if (!item(i)) return false;
            SkipSpace();
            if (AtEnd()) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == close) return ++p_, --depth_, true;
            return false;
        }
    }

    // An object at p_ whose keys are plain strings; `member(key)` reads each value.
    template <class Member>
    bool ReadMembers(Member member) {
        return ReadList('{', '}', [&](uint32_t) {
            SkipSpace();
            std::string_view key;
            return ReadPlainString(key) && Expect(':') && member(key);
        });
    }

    template <class Item>
    bool ReadArray(Item item) {
        return ReadList('[', ']', item);
    }

    bool ReadChild() {
        SkipSpace();
        const uint32_t index = static_cast<uint32_t>(out_.nodes_.size());
        out_.nodes_.emplace_back();
        if (p_ < end_ && *p_ == '{') {
            ReadObject(index);
        } else {
            MakeGeneric(index);  // not an object: the builder reports it where it stands
        }
        if (broken_) return false;
        childScratch_.push_back(index);
        return true;
    }

    const char* p_;
    const char* end_;
    PreparedTemplate& out_;
    std::unordered_map<std::string_view, uint32_t> componentIds_;
    std::vector<uint32_t> componentScratch_, childScratch_;
    int depth_ = 0;
    bool broken_ = false;
};

std::optional<PreparedTemplate> PreparedTemplate::Parse(const std::string& text, std::string* error) {
    {
        PreparedTemplate prepared;
        PreparedReader reader(text, prepared);
        if (reader.Read()) return prepared;
    }
    // Malformed, or text this reader leaves to the general parser: it decides, and names the problem.
    auto json = ParseJson(text, error);
    if (!json) return std::nullopt;
    return FromJson(std::move(*json));
}

PreparedTemplate PreparedTemplate::FromJson(Json root) {
    PreparedTemplate t;
    t.nodes_.emplace_back();
    t.nodes_[0].generic = 0;
    t.generic_.push_back(std::move(root));
    return t;
}

Json PreparedTemplate::NodeToJson(uint32_t index) const {
    const Node& n = nodes_[index];
    if (n.generic != kNone) return generic_[n.generic];
    auto vec = [](const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); };
    Json j = Json::object();
    if (n.hasName) j["name"] = std::string(name(n));
    if (n.hasPosition) j["position"] = vec(n.position);
    if (n.hasRotation) j["rotation"] = vec(n.rotation);
    if (n.hasScale) j["scale"] = n.uniformScale ? Json(n.scale.x) : vec(n.scale);
    if (n.hasActive) j["active"] = n.active;
    if (n.componentCount > 0) {
        Json& components = j["components"] = Json::array();
        for (uint32_t i = 0; i < n.componentCount; ++i) components.push_back(component(componentId(n, i)));
    }
    if (n.childCount > 0) {
        Json& children = j["children"] = Json::array();
        for (uint32_t i = 0; i < n.childCount; ++i) children.push_back(NodeToJson(childId(n, i)));
    }
    return j;
}

Json PreparedTemplate::ToJson() const {
    return NodeToJson(0);
}

}  // namespace engine
