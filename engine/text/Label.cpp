/*
 * Turns a string into one textured quad in two stages. Setters that affect geometry call relayout
 * at once, which updates the content size and marks the texture stale; setters that affect only
 * colour just mark it stale. The pixels are made later, when draw or getTexture first asks for
 * them, so several changes in one frame cost one rasterisation. Font faces come from FontCache and
 * are shared between labels, which hold plain pointers to them.
 */
#include "engine/text/Label.hpp"

#include <algorithm>

#include "engine/base/Log.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/text/FontCache.hpp"
#include "engine/text/FontCatalog.hpp"
#include "engine/text/FontFace.hpp"
#include "engine/text/TextRasterizer.hpp"
#include "engine/text/Utf8.hpp"

namespace zv {
namespace {

FontFace* openFace(const std::string& path) { return path.empty() ? nullptr : FontCache::instance().face(path); }

// Only a success is kept; while no default sans can be opened, each call looks again.
FontFace* defaultFace() {
    static FontFace* face = nullptr;
    if (!face) face = openFace(FontCatalog::defaultSansPath());
    return face;
}

}  // namespace

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }
Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
                            TextHAlignment hAlign, TextVAlignment vAlign) {
    std::string path = FontCatalog::findFontFile(fontFile);
    if (path.empty()) log("TEXT: font file \"%s\" not found; using the default sans", fontFile.c_str());
    auto* label = new Label();
    label->autorelease();
    label->initWithFontPath(text, path, fontSize, dimensions, hAlign, vAlign);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label();
    label->autorelease();
    label->initWithFontPath(text, FontCatalog::systemFontPath(fontName), fontSize, dimensions, hAlign, vAlign);
    return label;
}

// Settles the faces first, then the text and style, and lays out once at the end. A false result
// means no primary face; both create functions ignore it and still return the label.
bool Label::initWithFontPath(const std::string& text, const std::string& fontPath, float fontSize, Size dimensions,
                             TextHAlignment hAlign, TextVAlignment vAlign) {
    m_faces.primary = openFace(fontPath);
    // Also reached when createWithTTF found no file, because openFace turns an empty path into
    // null.
    if (!m_faces.primary) m_faces.primary = defaultFace();
    if (!m_faces.primary) log("TEXT: no font could be opened; the label \"%s\" draws nothing", text.c_str());
    const bool bold = m_faces.primary && m_faces.primary->isBold();
    m_faces.devanagari = openFace(FontCatalog::devanagariPathFor(m_faces.primary ? m_faces.primary->path() : "", bold));
    m_text = text;
    m_codepoints = decodeUtf8(text);
    // A size of zero or less becomes 12 here, whereas setFontSize ignores such a value and keeps
    // the current one.
    m_fontSize = fontSize > 0.0f ? fontSize : 12.0f;
    m_dimensions = dimensions;
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    relayout();
    return m_faces.primary != nullptr;
}

const std::string& Label::getFontPath() const {
    static const std::string kNone;
    return m_faces.primary ? m_faces.primary->path() : kNone;
}

void Label::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    m_codepoints = decodeUtf8(text);
    relayout();
}

void Label::setTextColor(Color4B color) {
    if (color == m_textColor) return;
    m_textColor = color;
    m_textureDirty = true;
}

void Label::enableOutline(Color4B color, float width) {
    width = std::max(width, 0.0f);
    if (color == m_outlineColor && width == m_outlineWidth) return;
    // The width is part of the layout as padding, so changing it moves glyphs and resizes the
    // content; a new colour only needs a repaint.
    const bool geometry = width != m_outlineWidth;
    m_outlineColor = color;
    m_outlineWidth = width;
    if (geometry) relayout();
    else m_textureDirty = true;
}

void Label::enableBold(bool on) {
    if (on == m_bold) return;
    m_bold = on;
    relayout();
}

void Label::setFontSize(float size) {
    if (size <= 0.0f || size == m_fontSize) return;
    m_fontSize = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Negative values become 0, which means sized to the text: (-5, 40) gives an automatic width
    // and a fixed height of 40.
    const Size size{std::max(width, 0.0f), std::max(height, 0.0f)};
    if (size == m_dimensions) return;
    m_dimensions = size;
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == m_hAlign && v == m_vAlign) return;
    m_hAlign = h;
    m_vAlign = v;
    relayout();
}

void Label::setOverflow(TextOverflow overflow) {
    if (overflow == m_overflow) return;
    m_overflow = overflow;
    relayout();
}

void Label::setLineSpacing(float spacing) {
    if (spacing == m_lineSpacing) return;
    m_lineSpacing = spacing;
    relayout();
}

void Label::relayout() {
    // Geometry is worked out at once so the content size is right for whoever places the label;
    // the pixels wait for the next draw.
    TextLayoutRequest request;
    request.text = m_codepoints;
    request.faces = m_faces;
    request.fontSize = m_fontSize;
    request.box = m_dimensions;
    request.hAlign = m_hAlign;
    request.vAlign = m_vAlign;
    request.overflow = m_overflow;
    request.lineSpacing = m_lineSpacing;
    request.padding = m_outlineWidth;
    // Bold glyphs are drawn wider, so the layout is told how much extra advance to allow for.
    request.extraAdvance = m_bold ? boldStrength(m_fontSize) : 0.0f;
    m_layout = m_faces.primary ? layoutText(request) : TextLayoutResult{};
    // Without a font the label still takes up the box it was given, so nodes placed around it keep
    // their positions.
    if (!m_faces.primary) m_layout.size = m_dimensions;
    setContentSize(m_layout.size);
    m_textureDirty = true;
}

void Label::renderTexture() {
    // Cleared before the work, so a label that yields no pixels is not rasterised again on every
    // draw.
    m_textureDirty = false;
    GlyphStyle style;
    style.fill = m_textColor;
    style.outline = m_outlineColor;
    style.outlineWidth = m_outlineWidth;
    // Uses the size the layout settled on, which shrink-to-fit can make smaller than m_fontSize.
    style.emboldenX = m_bold ? boldStrength(m_layout.fontSize) : 0.0f;
    TextBitmap bitmap = rasterizeText(m_layout, style);
    ++m_renderCount;
    if (bitmap.width == 0 || m_layout.glyphs.empty()) {
        // Drops the previous texture too; otherwise a label set to an empty string would keep
        // showing its old text.
        m_texture.reset();
        return;
    }
    m_texture = Texture::createWithPixels(bitmap.width, bitmap.height, std::move(bitmap.pixels), "label:" + m_text);
}

Texture* Label::getTexture() {
    if (m_textureDirty) renderTexture();
    return m_texture.get();
}

void Label::draw(Renderer& renderer, const Mat4& nodeToWorld) {
    Texture* texture = getTexture();
    if (!texture) return;
    // The text and outline colours are already in the pixels; this tint carries the node's colour
    // and opacity, so fading a label needs no new texture.
    const Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    // The quad takes the texture's own size, not the content size, so the bitmap is drawn one
    // texel per design unit before the node's transform.
    const Rect rect(0.0f, 0.0f, float(texture->width()), float(texture->height()));
    renderer.submit(makeQuad(texture, rect, tint, nodeToWorld, getGlobalZOrder(), m_blend));
}

}  // namespace zv
