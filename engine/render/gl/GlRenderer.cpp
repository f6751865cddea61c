#include "engine/render/gl/GlRenderer.hpp"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/base/Log.hpp"
#include "engine/render/Rasterizer.hpp"

namespace zv::gl {

namespace {

// Homogeneous w below this is behind (or at) the eye: clipped away, as the rasterizer does.
constexpr double kNearW = 1e-3;
// The frame clamp of a triangle list: far outside any texture, so neither clamp nor fade acts.
constexpr float kNoFrame = 1.0e7f;

// Positions arrive already in clip space (the projection is applied on the CPU, so a whole frame
// of differently transformed commands can share one draw call).
const char* const kVertexShader = R"(
attribute vec4 a_position;
attribute vec2 a_texel;
attribute vec4 a_frame;
attribute vec4 a_color;
varying vec2 v_texel;
varying vec4 v_frame;
varying vec4 v_color;
void main() {
    gl_Position = a_position;
    v_texel = a_texel;
    v_frame = a_frame;
    v_color = a_color;
}
)";

// Texel coordinates are in texels. A picture quad samples inside its frame only and fades to
// transparent over the half texel beyond it: bilinear filtering with transparent taps outside
// the frame is the clamped sample times the share of taps inside, one factor per axis.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform vec2 u_texSize;
varying vec2 v_texel;
varying vec4 v_frame;
varying vec4 v_color;
void main() {
    vec2 st = clamp(v_texel, v_frame.xy, v_frame.zw);
    vec2 inside = clamp(v_texel - v_frame.xy + 1.0, 0.0, 1.0) * clamp(v_frame.zw + 1.0 - v_texel, 0.0, 1.0);
    vec4 c = texture2D(u_texture, st / u_texSize) * v_color * (inside.x * inside.y);
    // A colour above its alpha would break premultiplication (bright vertex colours).
    gl_FragColor = vec4(min(c.rgb, vec3(c.a)), c.a);
}
)";

enum Attribute : GLuint { kPosition = 0, kTexel = 1, kFrame = 2, kColor = 3 };

GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + text;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// round(a · b / 255), as the rasterizer premultiplies.
uint8_t mul255(unsigned a, unsigned b) {
    const unsigned t = a * b + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

GLenum factorOf(uint32_t f) {
    switch (f) {
        case kBlendZero: case kBlendOne: case kBlendSrcColor: case kBlendOneMinusSrcColor: case kBlendSrcAlpha:
        case kBlendOneMinusSrcAlpha: case kBlendDstAlpha: case kBlendOneMinusDstAlpha: case kBlendDstColor:
        case kBlendOneMinusDstColor:
            return static_cast<GLenum>(f);
        default: return GL_ONE;  // what the rasterizer makes of a factor it does not know
    }
}

using raster::ClipRect;

// Node point (x, y, 0, 1) to clip space through `m` (node to pixels, y down).
struct ToClip {
    double g[3][3];  // rows x, y, w of m with the z column dropped
    double sx, sy, oy;
    ToClip(const Mat4& m, int width, int height, bool bottomUp) {
        const int rows[3] = {0, 1, 3}, cols[3] = {0, 1, 3};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) g[i][j] = m.at(rows[i], cols[j]);
        sx = 2.0 / width;
        sy = bottomUp ? -2.0 / height : 2.0 / height;
        oy = bottomUp ? 1.0 : -1.0;
    }
    void apply(double x, double y, GlRenderer::GpuVertex& out) const {
        const double X = g[0][0] * x + g[0][1] * y + g[0][2];
        const double Y = g[1][0] * x + g[1][1] * y + g[1][2];
        const double W = g[2][0] * x + g[2][1] * y + g[2][2];
        out.x = static_cast<float>(X * sx - W);
        out.y = static_cast<float>(Y * sy + W * oy);
        // The near plane as GL's z clip: −w ≤ w − 2·near holds exactly when w ≥ near.
        out.z = static_cast<float>(W - 2 * kNearW);
        out.w = static_cast<float>(W);
    }
};

// A picture quad as the rasterizer sees it: node → texel affine, the frame (the texel rectangle
// its texture coordinates span) and the corners of that frame grown by half a texel.
struct PictureQuad {
    double nx[4], ny[4];  // node positions of the grown frame's corners
    double s[4], t[4];    // their texel coordinates
    float frame[4];       // sample centres the filter may use: x0 + ½, y0 + ½, x1 − ½, y1 − ½
};

bool pictureQuadOf(const DrawCommand& cmd, PictureQuad& q) {
    raster::QuadTexels quad;
    if (!raster::quadTexelsOf(cmd, quad)) return false;
    const auto& m = quad.nodeToTexel;
    // node → texel: [a b c; d e f]
    const double a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2];
    const double inv = a * e - b * d;
    if (!(std::abs(inv) > 1e-300)) return false;
    const int x0 = quad.x0, x1 = quad.x1, y0 = quad.y0, y1 = quad.y1;
    if (x1 <= x0 || y1 <= y0) return false;
    const double gs[4] = {x0 - 0.5, x1 + 0.5, x0 - 0.5, x1 + 0.5}, gt[4] = {y0 - 0.5, y0 - 0.5, y1 + 0.5, y1 + 0.5};
    for (int i = 0; i < 4; ++i) {
        const double us = gs[i] - c, vt = gt[i] - f;
        q.nx[i] = (e * us - b * vt) / inv;
        q.ny[i] = (a * vt - d * us) / inv;
        q.s[i] = gs[i];
        q.t[i] = gt[i];
    }
    q.frame[0] = static_cast<float>(x0 + 0.5);
    q.frame[1] = static_cast<float>(y0 + 0.5);
    q.frame[2] = static_cast<float>(x1 - 0.5);
    q.frame[3] = static_cast<float>(y1 - 0.5);
    return true;
}

}  // namespace

GlRenderer::GlRenderer() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, m_error);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, m_error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        log("GL: %s", m_error.c_str());
        return;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexel, "a_texel");
    glBindAttribLocation(program, kFrame, "a_frame");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetProgramInfoLog(program, sizeof text - 1, nullptr, text);
        m_error = std::string("link: ") + text;
        log("GL: %s", m_error.c_str());
        glDeleteProgram(program);
        return;
    }
    m_program = program;
    m_uTexture = glGetUniformLocation(program, "u_texture");
    m_uTexSize = glGetUniformLocation(program, "u_texSize");
    glGenBuffers(2, m_buffers);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    // Flat colours sample one white texel.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

GlRenderer::~GlRenderer() {
    if (Renderer::backend() == this) Renderer::setBackend(nullptr);
    purgeTextures();
    if (m_white) glDeleteTextures(1, &m_white);
    if (m_buffers[0]) glDeleteBuffers(2, m_buffers);
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_fboTexture) glDeleteTextures(1, &m_fboTexture);
    if (m_program) glDeleteProgram(m_program);
}

void GlRenderer::purgeTextures() {
    for (auto& [key, entry] : m_textures) glDeleteTextures(1, &entry.id);
    m_textures.clear();
}

unsigned GlRenderer::textureFor(const Texture* texture) {
    if (!texture) return m_white;
    auto it = m_textures.find(texture);
    if (it != m_textures.end()) {
        it->second.lastUsed = m_frame;
        return it->second.id;
    }
    if (texture->width() > m_maxTextureSize || texture->height() > m_maxTextureSize) {
        // Said once: the entry without a name keeps it from being tried (and logged) every frame.
        log("GL: %s: %dx%d is larger than the GPU's %d; not drawn", texture->name().c_str(), texture->width(),
            texture->height(), m_maxTextureSize);
        m_textures.emplace(texture, Uploaded{0, Ref<Texture>(const_cast<Texture*>(texture)), m_frame});
        return 0;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Non-power-of-two sizes are fine in ES 2 with clamp-to-edge and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The texture's pixels are premultiplied already, top row first: v = 0 is the top row.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels());
    // The batch being built still draws with the texture bound before.
    glBindTexture(GL_TEXTURE_2D, m_bound);
    ++m_uploads;
    m_textures.emplace(texture, Uploaded{id, Ref<Texture>(const_cast<Texture*>(texture)), m_frame});
    return id;
}

void GlRenderer::evictUnused() {
    // A texture only this cache still holds can never be drawn again.
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.lastUsed != m_frame && it->second.texture->referenceCount() <= 1) {
            glDeleteTextures(1, &it->second.id);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::flush() {
    if (m_indices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(GpuVertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indices.size() * sizeof(uint16_t)),
                 m_indices.data(), GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    glVertexAttribPointer(kPosition, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GpuVertex, x)));
    glVertexAttribPointer(kTexel, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GpuVertex, s)));
    glVertexAttribPointer(kFrame, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GpuVertex, f0)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(GpuVertex, r)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_SHORT, nullptr);
    ++m_drawCalls;
    m_vertices.clear();
    m_indices.clear();
}

void GlRenderer::draw(const Renderer& renderer, int width, int height, bool bottomUp) {
    m_drawCalls = 0;
    if (!valid() || width <= 0 || height <= 0) return;
    ++m_frame;
    const auto& commands = renderer.commands();
    std::vector<const DrawCommand*> order;
    order.reserve(commands.size());
    for (const DrawCommand& c : commands) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(),
                     [](const DrawCommand* a, const DrawCommand* b) { return a->globalZ < b->globalZ; });

    glViewport(0, 0, width, height);
    glUseProgram(m_program);
    glUniform1i(m_uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);  // dithering would move pixels off the rasterizer's
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    for (GLuint a : {kPosition, kTexel, kFrame, kColor}) glEnableVertexAttribArray(a);

    // The state the batch was built for.
    m_bound = 0;
    glBindTexture(GL_TEXTURE_2D, 0);
    BlendFunc boundBlend{~0u, ~0u};
    ClipRect boundClip{-1, -1, -1, -1};
    const Mat4& viewProjection = renderer.viewProjection();

    for (const DrawCommand* cmd : order) {
        if (cmd->vertices.empty()) continue;
        if (cmd->texture && (cmd->texture->width() <= 0 || cmd->texture->height() <= 0)) continue;
        const ClipRect clip = raster::scissorClip(*cmd, viewProjection, {0, 0, width, height});
        if (clip.empty()) continue;
        const bool picture = cmd->texture && raster::isPictureQuad(*cmd);
        if (picture && cmd->vertices[0].color.a == 0 && cmd->blend == BlendFunc::normal()) continue;
        PictureQuad quad{};
        const bool asPicture = picture && pictureQuadOf(*cmd, quad);
        const GLuint texture = textureFor(cmd->texture);
        if (texture == 0) continue;
        const size_t count = asPicture ? 4 : cmd->vertices.size();
        if (texture != m_bound || !(cmd->blend == boundBlend) || !(clip == boundClip) ||
            m_vertices.size() + count > 65535) {
            flush();
            if (texture != m_bound) {
                glBindTexture(GL_TEXTURE_2D, texture);
                const float tw = cmd->texture ? static_cast<float>(cmd->texture->width()) : 1.0f;
                const float th = cmd->texture ? static_cast<float>(cmd->texture->height()) : 1.0f;
                glUniform2f(m_uTexSize, tw, th);
                m_bound = texture;
            }
            if (!(cmd->blend == boundBlend)) {
                glBlendFunc(factorOf(cmd->blend.src), factorOf(cmd->blend.dst));
                boundBlend = cmd->blend;
            }
            if (!(clip == boundClip)) {
                glScissor(clip.x0, bottomUp ? height - clip.y1 : clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
                boundClip = clip;
            }
        }
        const ToClip toClip(viewProjection * cmd->transform, width, height, bottomUp);
        const auto base = static_cast<uint16_t>(m_vertices.size());
        if (asPicture) {
            const Color4B c = cmd->vertices[0].color;
            for (int i = 0; i < 4; ++i) {
                GpuVertex out{};
                toClip.apply(quad.nx[i], quad.ny[i], out);
                out.s = static_cast<float>(quad.s[i]);
                out.t = static_cast<float>(quad.t[i]);
                out.f0 = quad.frame[0]; out.f1 = quad.frame[1]; out.f2 = quad.frame[2]; out.f3 = quad.frame[3];
                out.r = mul255(c.r, c.a); out.g = mul255(c.g, c.a); out.b = mul255(c.b, c.a); out.a = c.a;
                m_vertices.push_back(out);
            }
            for (uint16_t i : {0, 1, 2, 2, 1, 3}) m_indices.push_back(static_cast<uint16_t>(base + i));
            continue;
        }
        const float tw = cmd->texture ? static_cast<float>(cmd->texture->width()) : 1.0f;
        const float th = cmd->texture ? static_cast<float>(cmd->texture->height()) : 1.0f;
        for (const Vertex& v : cmd->vertices) {
            GpuVertex out{};
            toClip.apply(v.x, v.y, out);
            out.s = cmd->texture ? v.u * tw : 0.5f;
            out.t = cmd->texture ? v.v * th : 0.5f;
            out.f0 = out.f1 = -kNoFrame;
            out.f2 = out.f3 = kNoFrame;
            out.r = mul255(v.color.r, v.color.a); out.g = mul255(v.color.g, v.color.a);
            out.b = mul255(v.color.b, v.color.a); out.a = v.color.a;
            m_vertices.push_back(out);
        }
        const size_t whole = cmd->indices.size() / 3 * 3;
        for (size_t i = 0; i < whole; i += 3) {
            const uint16_t a = cmd->indices[i], b = cmd->indices[i + 1], c = cmd->indices[i + 2];
            if (a >= count || b >= count || c >= count) continue;  // the rasterizer skips these too
            m_indices.push_back(static_cast<uint16_t>(base + a));
            m_indices.push_back(static_cast<uint16_t>(base + b));
            m_indices.push_back(static_cast<uint16_t>(base + c));
        }
    }
    flush();
    for (GLuint a : {kPosition, kTexel, kFrame, kColor}) glDisableVertexAttribArray(a);
    glDisable(GL_SCISSOR_TEST);
    evictUnused();
}

bool GlRenderer::ensureTarget(int width, int height) {
    if (m_fbo && width == m_fboWidth && height == m_fboHeight) return true;
    if (!m_fbo) glGenFramebuffers(1, &m_fbo);
    if (!m_fboTexture) glGenTextures(1, &m_fboTexture);
    glBindTexture(GL_TEXTURE_2D, m_fboTexture);
    // Smooth, for when a window shows it stretched (reading pixels back is unaffected).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_fboTexture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        log("GL: no %dx%d render target", width, height);
        m_fboWidth = m_fboHeight = 0;
        return false;
    }
    m_fboWidth = width;
    m_fboHeight = height;
    return true;
}

bool GlRenderer::drawOffscreen(const Renderer& renderer, int width, int height, Color4B clear, bool wait) {
    if (!valid() || width <= 0 || height <= 0 || width > m_maxTextureSize || height > m_maxTextureSize ||
        !ensureTarget(width, height))
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glDisable(GL_SCISSOR_TEST);
    const float a = clear.a / 255.0f;
    glClearColor(clear.r / 255.0f * a, clear.g / 255.0f * a, clear.b / 255.0f * a, a);
    glClear(GL_COLOR_BUFFER_BIT);
    draw(renderer, width, height, false);
    if (wait) glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void GlRenderer::showOffscreen(int width, int height) {
    if (!valid() || !m_fboTexture || m_fboWidth <= 0 || width <= 0 || height <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);  // premultiplied pixels over black are the colours themselves
    glUseProgram(m_program);
    glUniform1i(m_uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_fboTexture);
    const auto fw = static_cast<float>(m_fboWidth), fh = static_cast<float>(m_fboHeight);
    glUniform2f(m_uTexSize, fw, fh);
    // The picture's row 0 is its top row, which goes to the top of the window.
    const GpuVertex corners[4] = {
        {-1, -1, 0, 1, 0, fh, -kNoFrame, -kNoFrame, kNoFrame, kNoFrame, 255, 255, 255, 255},
        {1, -1, 0, 1, fw, fh, -kNoFrame, -kNoFrame, kNoFrame, kNoFrame, 255, 255, 255, 255},
        {-1, 1, 0, 1, 0, 0, -kNoFrame, -kNoFrame, kNoFrame, kNoFrame, 255, 255, 255, 255},
        {1, 1, 0, 1, fw, 0, -kNoFrame, -kNoFrame, kNoFrame, kNoFrame, 255, 255, 255, 255},
    };
    m_vertices.assign(corners, corners + 4);
    m_indices = {0, 1, 2, 2, 1, 3};
    for (GLuint a : {kPosition, kTexel, kFrame, kColor}) glEnableVertexAttribArray(a);
    flush();
    for (GLuint a : {kPosition, kTexel, kFrame, kColor}) glDisableVertexAttribArray(a);
    glEnable(GL_BLEND);
}

bool GlRenderer::readOffscreen(Framebuffer& out) {
    if (!valid() || !m_fbo || m_fboWidth <= 0) return false;
    if (out.width != m_fboWidth || out.height != m_fboHeight) out = Framebuffer(m_fboWidth, m_fboHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_fboWidth, m_fboHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

bool GlRenderer::render(const Renderer& renderer, Framebuffer& target) {
    const int w = target.width, h = target.height;
    if (!valid() || w <= 0 || h <= 0 || target.pixels.size() != static_cast<size_t>(w) * h * 4) return false;
    if (w > m_maxTextureSize || h > m_maxTextureSize || !ensureTarget(w, h)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    // What the target holds goes up first; a target of one colour (a cleared frame) is a clear.
    const uint8_t* px = target.pixels.data();
    bool uniform = true;
    for (size_t i = 4; i < target.pixels.size() && uniform; i += 4) uniform = std::memcmp(px, px + i, 4) == 0;
    if (uniform) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        glBindTexture(GL_TEXTURE_2D, m_fboTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px);
    }
    draw(renderer, w, h, false);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, target.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The pixels are in `target` now either way; drawing them again on the CPU would double them.
    if (const GLenum fault = glGetError(); fault != GL_NO_ERROR) log("GL: error 0x%x in a frame", fault);
    return true;
}

}  // namespace zv::gl
