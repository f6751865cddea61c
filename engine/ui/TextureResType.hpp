#pragma once
// Where a widget finds a picture by name.

namespace zv::ui {

/// Local: a picture file through the asset search paths. Plist: a frame of the sprite-frame cache
/// (which itself falls back to a file of that name).
enum class TextureResType { Local, Plist };

}  // namespace zv::ui
