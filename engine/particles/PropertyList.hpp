#pragma once
// The flat top-level dictionary of an XML property list (particle files).
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace zv {

/// Keys of a plist's top `<dict>` with their scalar values; nested containers are skipped.
class PropertyList {
public:
    using Value = std::variant<double, std::string, bool>;

    /// Parses XML text; nothing (and one log line naming `nameForLog`) when it is not a plist
    /// with a top-level dict.
    [[nodiscard]] static std::optional<PropertyList> parse(const std::string& xml, const std::string& nameForLog);

    [[nodiscard]] bool has(const std::string& key) const { return m_values.count(key) != 0; }
    /// A number from <real>, <integer> (empty reads 0), a numeric <string> or <true/>/<false/>;
    /// `fallback` when absent or not a number.
    [[nodiscard]] double number(const std::string& key, double fallback = 0.0) const;
    /// A <string>, or `fallback`.
    [[nodiscard]] std::string string(const std::string& key, const std::string& fallback = {}) const;
    [[nodiscard]] size_t size() const { return m_values.size(); }

private:
    std::map<std::string, Value> m_values;
};

}  // namespace zv
