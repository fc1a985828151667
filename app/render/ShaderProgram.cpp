/*
 * Builds a GL program from two shader bodies and owns its handle until destruction or a move. The
 * constructor compiles both stages behind a shared header, links them, and throws with the
 * driver's log if either step fails. Uniform locations are looked up on first use and cached with
 * the handle they belong to.
 */
#include "app/render/ShaderProgram.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace app {
namespace {

GLuint compile(GLenum stage, std::string_view body, std::string_view name) {
    const std::string source = ShaderProgram::header() + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A reported length of 0 still gets one zeroed byte, so the log reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string(name) +
                             (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader: " + log.data());
}

}  // namespace

// GLSL wants the version directive first, so shader bodies must not carry their own.
std::string ShaderProgram::header() {
#ifndef JS_WEB
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
#endif
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

ShaderProgram::ShaderProgram(std::string_view vertexSource, std::string_view fragmentSource,
                             std::string_view name) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    } catch (...) {
        // No destructor runs for a constructor that throws, so the vertex shader is freed here.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Counts failed links too.
    ++links_;
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return;
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program_, length, nullptr, log.data());
    release();
    throw std::runtime_error(std::string(name) + " program: " + log.data());
}

ShaderProgram::~ShaderProgram() {
    release();
}

// The source is left with handle 0, so its destructor deletes nothing.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : program_(std::exchange(other.program_, 0)), locations_(std::move(other.locations_)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    // Without this test, self-assignment would delete the program it is meant to keep.
    if (this != &other) {
        release();
        program_ = std::exchange(other.program_, 0);
        locations_ = std::move(other.locations_);
    }
    return *this;
}

void ShaderProgram::release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    locations_.clear();
}

GLint ShaderProgram::location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(program_, name);
    // A result of -1 is cached too, so a missing uniform is queried once.
    locations_.emplace(name, loc);
    return loc;
}

}  // namespace app
