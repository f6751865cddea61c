#pragma once
// The picture the host shares: the running scene at its natural height, saved as
// "Image_Save.png" in the writable directory.

/// Renders the running scene at vertical scale 1.0 into 1024 × 768 (768 × 1024 when the window is
/// taller than wide), saves it without alpha and restores the scene's scale. False when no scene
/// runs or the file cannot be written.
bool saveScenePhoto();
