#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>
#include "app/render/GL.h"

namespace app {

// A linked GLSL program. Sources are written without a version line: the right one for
// the context (desktop GL 3.3 core or OpenGL ES 3.0) is put in front when compiling.
class ShaderProgram {
  public:
    ShaderProgram() = default;
    ShaderProgram(std::string_view vertexSource, std::string_view fragmentSource,
                  std::string_view name);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;

    bool valid() const { return program_ != 0; }
    void use() const { glUseProgram(program_); }
    GLint location(const char* name);

    void set(const char* name, int v) { glUniform1i(location(name), v); }
    void set(const char* name, float v) { glUniform1f(location(name), v); }
    void set(const char* name, const glm::vec2& v) { glUniform2fv(location(name), 1, &v.x); }
    void set(const char* name, const glm::vec3& v) { glUniform3fv(location(name), 1, &v.x); }
    void set(const char* name, const glm::vec4& v) { glUniform4fv(location(name), 1, &v.x); }
    void set(const char* name, const glm::mat3& m) {
        glUniformMatrix3fv(location(name), 1, GL_FALSE, &m[0][0]);
    }
    void set(const char* name, const glm::mat4& m) {
        glUniformMatrix4fv(location(name), 1, GL_FALSE, &m[0][0]);
    }
    void setArray(const char* name, const glm::vec3* v, int count) {
        glUniform3fv(location(name), count, &v->x);
    }
    void setArray(const char* name, const float* v, int count) {
        glUniform1fv(location(name), count, v);
    }

    // The version line and precision statements for the current context.
    static std::string header();
    // Programs linked so far in this process: a change says the compiler has been used.
    static long linkCount() { return links_; }

  private:
    void release();

    static inline long links_ = 0;
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace app
