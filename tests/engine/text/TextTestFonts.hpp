#pragma once
// Debian fonts the text tests use, so they run without the asset package.
namespace zv::testfonts {

inline constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDevanagari = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";

}  // namespace zv::testfonts
