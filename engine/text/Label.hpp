#pragma once
// A text node: a string shaped and rendered into one texture, drawn as one quad.
#include <string>

#include "engine/base/RefCounted.hpp"
#include "engine/render/DrawCommand.hpp"
#include "engine/scene/Node.hpp"
#include "engine/text/TextAlignment.hpp"
#include "engine/text/TextLayout.hpp"

namespace zv {

class FontFace;
class Texture;

/// A label in a TrueType font (a package file or a system font name). Anchor (0.5, 0.5); its
/// content size is its text box. Every font falls back to a Devanagari face for Hindi runs.
/// The texture is rebuilt only when the text or its style changes.
class Label : public Node {
public:
    /// A label in the font file `fontFile` (package search paths, then as a path). A missing
    /// file is logged and the default sans is used. `dimensions` 0 = sized to the text.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                Size dimensions = {}, TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    /// A label in a system font by name ("Arial", "Arial Rounded MT Bold", ...), mapped to a
    /// bundled font; unknown names get the default sans.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       Size dimensions = {}, TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);

    [[nodiscard]] const char* typeName() const override { return "Label"; }

    /// UTF-8; '\n' starts a new line. Setting the current string again does nothing.
    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return m_text; }
    /// Fill colour of the glyphs, straight alpha; default white. Node colour and opacity tint it.
    void setTextColor(Color4B color);
    [[nodiscard]] Color4B getTextColor() const { return m_textColor; }
    /// An outline `width` pixels wide around every glyph (outside it); width <= 0 removes it.
    void enableOutline(Color4B color, float width = 1.0f);
    void disableOutline() { enableOutline(m_outlineColor, 0.0f); }
    [[nodiscard]] float getOutlineWidth() const { return m_outlineWidth; }
    /// Synthetic bold (glyphs widened by a 24th of the font size); off by default.
    void enableBold(bool on = true);
    [[nodiscard]] bool isBold() const { return m_bold; }
    /// Font size in pixels = design units.
    void setFontSize(float size);
    [[nodiscard]] float getFontSize() const { return m_fontSize; }
    /// The size actually drawn: below getFontSize() when shrink-to-fit made it smaller.
    [[nodiscard]] float getRenderedFontSize() const { return m_layout.fontSize; }
    /// The text box; 0 in an axis sizes that axis to the text. A width wraps lines at spaces.
    void setDimensions(float width, float height);
    void setDimensions(Size size) { setDimensions(size.width, size.height); }
    [[nodiscard]] Size getDimensions() const { return m_dimensions; }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, m_vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(m_hAlign, v); }
    [[nodiscard]] TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    [[nodiscard]] TextVAlignment getVerticalAlignment() const { return m_vAlign; }
    /// What happens to text that does not fit a fixed box; default None (clipped).
    void setOverflow(TextOverflow overflow);
    [[nodiscard]] TextOverflow getOverflow() const { return m_overflow; }
    /// Extra pixels between the lines (negative packs them tighter); default 0.
    void setLineSpacing(float spacing);
    [[nodiscard]] float getLineSpacing() const { return m_lineSpacing; }
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    [[nodiscard]] BlendFunc getBlendFunc() const { return m_blend; }

    /// Number of text lines after wrapping.
    [[nodiscard]] int getLineCount() const { return m_layout.lineCount; }
    /// The rendered text (rendering it now if it is stale); null for an empty label.
    [[nodiscard]] Texture* getTexture();
    /// How many times the texture has been rendered (diagnostics; a restyle adds one).
    [[nodiscard]] unsigned getRenderCount() const { return m_renderCount; }
    /// Full path of the face in use, empty when no font at all could be opened.
    [[nodiscard]] const std::string& getFontPath() const;

    void draw(Renderer& renderer, const Mat4& nodeToWorld) override;

protected:
    Label();
    ~Label() override;

private:
    bool initWithFontPath(const std::string& text, const std::string& fontPath, float fontSize, Size dimensions,
                          TextHAlignment hAlign, TextVAlignment vAlign);
    void relayout();
    void renderTexture();

    std::string m_text;
    std::u32string m_codepoints;
    FaceChain m_faces;
    float m_fontSize = 12.0f;
    Size m_dimensions;
    TextHAlignment m_hAlign = TextHAlignment::Left;
    TextVAlignment m_vAlign = TextVAlignment::Top;
    TextOverflow m_overflow = TextOverflow::None;
    float m_lineSpacing = 0.0f;
    Color4B m_textColor = {255, 255, 255, 255};
    Color4B m_outlineColor = {0, 0, 0, 255};
    float m_outlineWidth = 0.0f;
    bool m_bold = false;
    BlendFunc m_blend = BlendFunc::normal();
    TextLayoutResult m_layout;
    Ref<Texture> m_texture;
    bool m_textureDirty = true;
    unsigned m_renderCount = 0;
};

}  // namespace zv
