/*
 * Reads the top dictionary of an XML property list into a map of scalars and answers typed lookups
 * from it. Parsing walks the dictionary's children in order and holds the latest key until a value
 * element uses it up. The same number reader serves parsing and later lookups of string values, so
 * both accept the same text. A lookup that finds no suitable value returns the caller's fallback.
 */
#include "engine/particles/PropertyList.hpp"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.hpp"

namespace zv {
namespace {

// Accepts text only when all of it is one number, apart from surrounding whitespace: " 12.5 "
// gives 12.5, while "12px" gives nothing.
std::optional<double> parseNumber(const char* text) {
    while (*text == ' ' || *text == '\n' || *text == '\t' || *text == '\r') ++text;
    if (*text == '\0') return 0.0;  // <integer></integer> occurs and means 0
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    while (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r') ++end;
    if (end == text || *end != '\0') return std::nullopt;
    return value;
}

}  // namespace

std::optional<PropertyList> PropertyList::parse(const std::string& xml, const std::string& name) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        log("PARTICLE: %s: not XML (%s at byte %td)", name.c_str(), parsed.description(), parsed.offset);
        return std::nullopt;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    // A bare dict as the document root is accepted too.
    if (!dict) dict = doc.child("dict");
    if (!dict) {
        log("PARTICLE: %s: no <plist><dict> at the top", name.c_str());
        return std::nullopt;
    }
    PropertyList list;
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        const char* tag = node.name();
        if (std::strcmp(tag, "key") == 0) {
            key = node.child_value();
            // A second key in a row replaces the first, which then gets no value.
            haveKey = true;
            continue;
        }
        if (!haveKey) continue;  // a value without its key is skipped
        // The key is spent before the value's type is known, so a nested array or dict uses up its
        // own key and the next value cannot be stored under it.
        haveKey = false;
        if (std::strcmp(tag, "real") == 0 || std::strcmp(tag, "integer") == 0) {
            // A bad number is left out of the map, so number() later gives the fallback instead of
            // 0.
            if (auto v = parseNumber(node.child_value())) list.m_values[key] = *v;
            else log("PARTICLE: %s: key \"%s\" holds \"%s\", not a number", name.c_str(), key.c_str(), node.child_value());
        } else if (std::strcmp(tag, "string") == 0) {
            // The explicit std::string matters: under older variant conversion rules a bare const
            // char* would select the bool alternative.
            list.m_values[key] = std::string(node.child_value());
        } else if (std::strcmp(tag, "true") == 0) {
            list.m_values[key] = true;
        } else if (std::strcmp(tag, "false") == 0) {
            list.m_values[key] = false;
        }
    }
    return list;
}

double PropertyList::number(const std::string& key, double fallback) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    if (const double* d = std::get_if<double>(&it->second)) return *d;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b ? 1.0 : 0.0;
    // With double and bool ruled out, only a string remains, so this get cannot throw.
    const auto parsed = parseNumber(std::get<std::string>(it->second).c_str());
    return parsed ? *parsed : fallback;
}

std::string PropertyList::string(const std::string& key, const std::string& fallback) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    // Numbers and booleans are not turned into text; they give the fallback.
    return fallback;
}

}  // namespace zv
