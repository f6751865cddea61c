#pragma once
// What the Java host tells the game. Each callback stores a value (a global, the user-defaults
// store, the file lookup) or answers one; none touches a scene. The JNI exports are thin
// wrappers over these, and the desktop host stand-in calls them directly.
#include <string>

namespace hostcb {

void ScreenResolution(const std::string& scale, const std::string& second);
void getReward();
void isRewardedVideoAdDisplayFromService(bool value);
void isAdLoadFirstTimeAtLevelFromService(bool value);
void isMoreAppShowFromService(bool value);
void isshowFullAdAtLevelScreenFromService(bool value);
void getMorePath(const std::string& path);
void PauseView();
void ResumeView();
bool isSoundFIleExist(const std::string& path);
void getMountFilePath(const std::string& directory);
void isAdColonyAdAvailable();
void AdColonyVideoShown();
/// The extractor key (a build setting).
std::string GetAccessModifier();
/// The extractor class's question for the same key.
std::string getKeyValue();
/// Callbacks the game accepts and ignores.
void ignored(const char* method);

/// Reads a decimal number as the C library does: leading blanks skipped, stops at the first
/// character that does not fit, no number gives 0.
float parseHostNumber(const std::string& text);

}  // namespace hostcb

/// The engine's native message box: on the desktop it goes to the log and the trace.
void showNativeMessageBox(const std::string& title, const std::string& text);
