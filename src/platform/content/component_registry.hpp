#pragma once
// Maps the type names used in content files to component factories and their authored fields.
//
//   registry.Register<Spinner>("Spinner")
//       .Field("speed", &Spinner::speed)
//       .Field("target", &Spinner::target);
//
// Each World has one (EngineServices::components()); each subsystem registers its components
// into it in one function called when the world is set up.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"

namespace engine {

class ComponentRegistry {
public:
    using FieldReader = std::function<bool(Component&, const Json&, FieldContext&, std::string& error)>;
    struct TypeInfo {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        std::vector<std::pair<std::string, FieldReader>> fields;
        const FieldReader* FindField(const std::string& field) const {
            for (const auto& [n, r] : fields)
                if (n == field) return &r;
            return nullptr;
        }
    };

    template <class T>
    class Builder {
    public:
        Builder(TypeInfo& info, uint64_t& version) : info_(info), version_(version) {}
        template <class M>
        Builder& Field(const std::string& name, M T::*member) {
            ++version_;
            info_.fields.emplace_back(
                name, [member](Component& c, const Json& j, FieldContext& ctx, std::string& err) {
                    return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx, err);
                });
            return *this;
        }
        // A field read by custom code (for values that are not a plain member).
        Builder& Custom(const std::string& name,
                        std::function<bool(T&, const Json&, FieldContext&, std::string&)> read) {
            ++version_;
            info_.fields.emplace_back(
                name, [read](Component& c, const Json& j, FieldContext& ctx, std::string& err) {
                    return read(static_cast<T&>(c), j, ctx, err);
                });
            return *this;
        }

    private:
        TypeInfo& info_;
        uint64_t& version_;
    };

    template <class T>
    Builder<T> Register(const std::string& name) {
        TypeInfo& info = types_[name];
        info.name = name;
        info.fields.clear();
        info.create = [] {
            auto c = std::make_unique<T>();
            c->template LearnCallbacksOf<T>();
            return std::unique_ptr<Component>(std::move(c));
        };
        ++version_;
        return Builder<T>(info, version_);
    }

    const TypeInfo* Find(const std::string& name) const;
    // A new, unattached component of the named type, with its type name set; null when unknown.
    std::unique_ptr<Component> Create(const std::string& name) const;
    // The same for a type already found.
    static std::unique_ptr<Component> Create(const TypeInfo& info);
    bool Has(const std::string& name) const { return types_.count(name) != 0; }
    // Changes whenever a type or a field is registered: what was found in the registry before
    // (a TypeInfo's field readers) is to be looked up again.
    uint64_t version() const { return version_; }

private:
    std::map<std::string, TypeInfo> types_;
    uint64_t version_ = 0;
};

}  // namespace engine
