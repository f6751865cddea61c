#include "engine/platform/android/GlesFrameSink.hpp"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <string>

#include "engine/base/Log.hpp"
#include "engine/render/Framebuffer.hpp"

namespace zv {

namespace {
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texcoord;
varying vec2 v_texcoord;
void main() {
    v_texcoord = a_texcoord;
    gl_Position = vec4(a_position, 0.0, 1.0);
})";

// High precision where the device has it: a medium-precision coordinate cannot name every texel
// of a picture as wide as a phone's screen.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec2 v_texcoord;
uniform sampler2D u_picture;
void main() {
    gl_FragColor = texture2D(u_picture, v_texcoord);
})";

// x, y, u, v of a strip over the whole viewport; the picture's first row (v = 0) at the top.
const GLfloat kQuad[] = {-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1.0f,
                         -1.0f, 1.0f,  0.0f, 0.0f, 1.0f, 1.0f,  1.0f, 0.0f};

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char info[512] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    log("GLES: a shader of the frame sink did not build: %s", info);
    glDeleteShader(shader);
    return 0;
}
}  // namespace

GlesFrameSink::~GlesFrameSink() {
    // Objects of a context that is not current any more went with it.
    if (!m_context || eglGetCurrentContext() != m_context) return;
    if (m_program) glDeleteProgram(m_program);
    if (m_texture) glDeleteTextures(1, &m_texture);
    if (m_buffer) glDeleteBuffers(1, &m_buffer);
}

void GlesFrameSink::forget() {
    m_program = m_texture = m_buffer = 0;
    m_textureWidth = m_textureHeight = 0;
}

bool GlesFrameSink::prepare() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log("GLES: the frame sink's program did not link");
        glDeleteProgram(program);
        return false;
    }
    m_program = program;
    m_position = glGetAttribLocation(program, "a_position");
    m_texcoord = glGetAttribLocation(program, "a_texcoord");
    m_sampler = glGetUniformLocation(program, "u_picture");

    glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);

    // One texel per surface pixel: nearest sampling, and clamped edges, which a texture of any
    // size (not a power of two) needs in this version of GL.
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

bool GlesFrameSink::present(const Framebuffer& frame) {
    if (frame.width <= 0 || frame.height <= 0) return false;
    EGLContext context = eglGetCurrentContext();
    if (context == EGL_NO_CONTEXT) return false;
    if (context != m_context) {
        forget();  // a new context (the old one was lost with its surface): nothing of ours is in it
        m_context = context;
    }
    if (!m_program && !prepare()) return false;

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (frame.width != m_textureWidth || frame.height != m_textureHeight) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, frame.width, frame.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     frame.pixels.data());
        m_textureWidth = frame.width;
        m_textureHeight = frame.height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    }

    // The picture is already blended: copy it, whatever state the context was left in.
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(m_program);
    glUniform1i(m_sampler, 0);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glEnableVertexAttribArray(static_cast<GLuint>(m_position));
    glVertexAttribPointer(static_cast<GLuint>(m_position), 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), nullptr);
    glEnableVertexAttribArray(static_cast<GLuint>(m_texcoord));
    glVertexAttribPointer(static_cast<GLuint>(m_texcoord), 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat),
                          reinterpret_cast<const void*>(2 * sizeof(GLfloat)));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace zv
