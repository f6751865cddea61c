/*
 * Fills a number into a text, tests whether a point hits a node, counts in the user-defaults store
 * and checks whether a node is busy. These helpers keep no state of their own; the counters live
 * in the store.
 */
#include "common/Toolkit.hpp"

#include <cstdio>
#include <cstring>

#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"
#include "engine/storage/UserDefault.hpp"

namespace {
// Length of the integer conversion spec starting at format[at] == '%', or 0 when it is not one.
size_t integerSpecLength(const std::string& format, size_t at) {
    // Steps over flags, width and precision in that order, then wants a plain integer letter.
    // "%02d" gives 4, while "%ld", "%s" and "%*d" give 0, because the caller passes exactly one
    // int.
    size_t i = at + 1;
    while (i < format.size() && std::strchr("-+ #0", format[i])) ++i;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    if (i < format.size() && format[i] == '.') {
        ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    }
    if (i < format.size() && std::strchr("diuxXo", format[i])) return i - at + 1;
    return 0;
}

void addToItem(const std::string& key, int delta) {
    auto& store = zv::UserDefault::instance();
    // An absent key counts as 0 and there is no lower limit, so a first decrement stores -1.
    store.setIntegerForKey(key, store.getIntegerForKey(key, 0) + delta);
    store.flush();
}
}  // namespace

std::string getFormatedString(const std::string& format, int value) {
    std::string out;
    bool used = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // There is only one value, so after its first use every later conversion counts as
        // invalid: "%d_%d" with 7 becomes "7_%d".
        const size_t length = used ? 0 : integerSpecLength(format, i);
        if (length == 0) {
            zv::log("getFormatedString: \"%s\" has a conversion that is not one integer", format.c_str());
            out += format[i];
            continue;
        }
        const std::string spec = format.substr(i, length);
        char buffer[64];
        // A result longer than 63 characters, say from a huge width, is cut to fit the buffer.
        std::snprintf(buffer, sizeof buffer, spec.c_str(), value);  // spec is a checked integer conversion
        out += buffer;
        used = true;
        // The loop's own increment takes the last character of the spec.
        i += length - 1;
    }
    return out;
}

bool isObjectIntersect(zv::Vec2 point, const zv::Node* object, const zv::Node* area) {
    const zv::Node* parent = object->getParent();
    if (parent == area || !parent) return object->getBoundingBox().contains(point);
    // The position is in the parent's space, so it goes through world space to become comparable
    // with the point.
    const zv::Vec2 centre = area->convertToNodeSpace(parent->convertToWorldSpace(object->getPosition()));
    const zv::Size size = object->getContentSize();
    // A 100 by 40 object centred at (200, 100) covers x 150 to 250 and y 80 to 120.
    return zv::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height).contains(point);
}

void IncrementItem(const std::string& key) { addToItem(key, 1); }
void DecrementItem(const std::string& key) { addToItem(key, -1); }
int GetValueForKey(const std::string& key) { return zv::UserDefault::instance().getIntegerForKey(key, 0); }

bool runsMoreActionsThan(const zv::Node* node, size_t lasting) {
    // Strictly more: with one lasting loop, one running action is idle and two are busy. A null
    // node is never busy.
    return node && node->getNumberOfRunningActions() > lasting;
}
