#pragma once
// The level photo: the activity layer drawn once more, unsqueezed, with the game title and the
// ritual's name, saved as "Image_Save.png" in the writable directory (1024 × 768, no alpha) for
// the host to share. Each activity's CapturePhoto calls this with its own overlay controls.
#include <initializer_list>

namespace zv { class Node; }

/// The photo's file name in the writable directory.
inline constexpr const char* kLevelPhotoFile = "Image_Save.png";

/// Hides `controlsToHide` for good (null entries are skipped), draws `activityLayer` with a fresh
/// title frame into the photo and saves it; the two title sprites stay in the layer, hidden.
/// Returns whether the file was written.
bool capturePhoto(zv::Node* activityLayer, std::initializer_list<zv::Node*> controlsToHide);
