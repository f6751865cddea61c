#pragma once
// Intrusive reference counting with a per-frame autorelease pool.
//
// Vocabulary used throughout the engine and the game:
//  - `create()` returns an object whose only reference sits in the autorelease pool; it dies at
//    the end of the frame unless something retains it (addChild, runAction, Ref<T>, ...).
//  - a raw pointer borrows; a `Ref<T>` retains.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace zv {

/// Base of every engine object that is shared through the scene graph.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    void retain() { assert(m_refs > 0); ++m_refs; }
    /// Drops one reference; deletes the object when it was the last.
    void release();
    /// Hands one reference to the current autorelease pool; returns this for chaining.
    RefCounted* autorelease();
    [[nodiscard]] uint32_t referenceCount() const { return m_refs; }

private:
    uint32_t m_refs = 1;
};

/// Queue of objects whose reference is released at the end of the current frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(RefCounted* object);
    /// Releases everything added so far (objects added during the drain go to the next drain).
    void drain();
    [[nodiscard]] std::size_t size() const;
};

/// Creates a T with `new`, hands its first reference to the pool and returns the borrowed pointer.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->autorelease();
    return object;
}

/// A retaining pointer to a RefCounted object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : m_ptr(object) { if (m_ptr) m_ptr->retain(); }  // NOLINT: implicit by design
    Ref(const Ref& other) : Ref(other.m_ptr) {}
    Ref(Ref&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT
    ~Ref() { if (m_ptr) m_ptr->release(); }
    Ref& operator=(Ref other) noexcept { std::swap(m_ptr, other.m_ptr); return *this; }

    /// Adopts an object whose reference the caller owns (no extra retain).
    static Ref adopt(T* object) { Ref r; r.m_ptr = object; return r; }

    [[nodiscard]] T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    void reset() { *this = Ref(); }

private:
    T* m_ptr = nullptr;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const U* b) { return a.get() == b; }

}  // namespace zv
