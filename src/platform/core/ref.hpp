#pragma once
// Non-owning references to engine objects that read as empty once the target is destroyed.
//
// Every SceneObject and Component carries a shared liveness token. A Ref keeps the token alive
// (never the object), so "if it exists" checks stay safe after the owner destroyed the target.
//
// Objects and their tokens live in per-thread free lists by size (block_lists.hpp): a station
// makes and destroys a few thousand of each at a time, and the next station reuses the memory
// of the last instead of asking the heap for every block.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "platform/core/block_lists.hpp"

namespace engine {

namespace detail {
// Size classes of 16 bytes up to 512: a life token, a scene object, a component; bigger
// objects (a station) are rare and come from the heap. Each class keeps at most a MiB of free
// blocks, more than a station's worth of its most common objects.
using ObjectBlocks = BlockLists<16, 32, 1024 * 1024>;

template <class T>
struct ObjectBlockAllocator {
    using value_type = T;
    ObjectBlockAllocator() = default;
    template <class U>
    ObjectBlockAllocator(const ObjectBlockAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(ObjectBlocks::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ObjectBlocks::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const ObjectBlockAllocator<U>&) const {
        return true;
    }
};
}  // namespace detail

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : token_(std::allocate_shared<LifeToken>(detail::ObjectBlockAllocator<LifeToken>{})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->alive = false; }

    // Every object made with new (the usual std::make_unique) takes its memory from the lists;
    // the virtual destructor hands the size of the whole object back to the sized delete.
    static void* operator new(std::size_t size) { return detail::ObjectBlocks::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        detail::ObjectBlocks::Free(block, size);
    }
    // Types aligned beyond the heap's blocks use the heap's own aligned memory.
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        // The size is not passed on: not every compiler declares the sized aligned delete by default.
        (void)size;
        ::operator delete(block, align);
    }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

    void Reset(T* target = nullptr) {
        ptr_ = target;
        token_ = target ? static_cast<const Object*>(target)->lifeToken() : nullptr;
    }

    // The target, or nullptr when there is none or it has been destroyed.
    T* get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    bool operator==(const T* other) const { return get() == other; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<const LifeToken> token_;
};

}  // namespace engine
