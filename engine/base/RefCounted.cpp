/*
 * Objects delete themselves when their count reaches zero; the pool defers one release per add
 * until drain, and takes no reference of its own.
 */
#include "engine/base/RefCounted.hpp"

#include <vector>

namespace zv {

namespace {
std::vector<RefCounted*>& pending() {
    static std::vector<RefCounted*> objects;
    return objects;
}
}  // namespace

void RefCounted::release() {
    assert(m_refs > 0);
    if (--m_refs == 0) delete this;
}

RefCounted* RefCounted::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(RefCounted* object) { pending().push_back(object); }

void AutoreleasePool::drain() {
    std::vector<RefCounted*> batch;
    // Swapped out first, because a destructor run by release may autorelease more objects and
    // would otherwise change the vector being walked.
    batch.swap(pending());
    for (RefCounted* object : batch) object->release();
}

std::size_t AutoreleasePool::size() const { return pending().size(); }

}  // namespace zv
