#pragma once
// Where font files come from: the package (through FileUtils), the names of system fonts the game
// asks for, Debian stand-ins when the package lacks a file, and the Devanagari face of each font.
#include <string>
#include <string_view>

namespace zv {

/// Resolves font names to full paths. Every result is a readable file path or empty.
/// The table of names is built in and matches the package's "fonts.tsv" (columns name, file,
/// role, source, package, licence, devanagari); a "fonts.tsv" found through FileUtils adds to it.
class FontCatalog {
public:
    /// A font file named by the game: the package search paths, then the name as a path, then
    /// the Debian font the package's copy is made from. Empty when none exists.
    [[nodiscard]] static std::string findFontFile(const std::string& fileName);
    /// The bundled stand-in for a system font name (case-insensitive); unknown names give the
    /// default sans.
    [[nodiscard]] static std::string systemFontPath(std::string_view fontName);
    /// The sans used when a font is missing: the package's "arial.ttf", else a Debian sans.
    [[nodiscard]] static std::string defaultSansPath();
    /// The face that supplies Devanagari to the font at `fontPath`: its partner in the table
    /// (the bold Noto Sans Devanagari for every game font); for other fonts the bold cut when
    /// `bold` (package copy first), else the regular one, else Lohit.
    [[nodiscard]] static std::string devanagariPathFor(const std::string& fontPath, bool bold);
};

}  // namespace zv
