#pragma once
// Reads skeleton data from the skeleton format's JSON export (3.8 era; 3.7 skins and curves too).
#include <string>
#include <string_view>

#include "engine/base/RefCounted.hpp"
#include "engine/skeleton/Atlas.hpp"
#include "engine/skeleton/SkeletonData.hpp"

namespace zv::skeleton {

/// One reader per atlas and scale; reusable for several files.
class SkeletonJson {
public:
    /// `atlas` supplies the regions that attachments name (retained by the data it reads); with a
    /// null atlas attachments get no region or texture. `scale` multiplies every length.
    explicit SkeletonJson(Atlas* atlas, float scale = 1.0f) : m_atlas(atlas), m_scale(scale) {}

    /// Reads the file through FileUtils. Null, with one log line "SKELETON: file: reason", when
    /// the file is missing or malformed or names a region the atlas lacks.
    [[nodiscard]] Ref<SkeletonData> readFile(const std::string& fileName);
    /// Reads JSON text; `fileName` only names it in the log line and SkeletonData::name().
    [[nodiscard]] Ref<SkeletonData> read(std::string_view json, const std::string& fileName);
    /// The reason of the last failure (empty after a success).
    [[nodiscard]] const std::string& error() const { return m_error; }

private:
    struct Loader;
    Ref<Atlas> m_atlas;
    float m_scale;
    std::string m_error;
};

}  // namespace zv::skeleton
