#pragma once
// OpenGL for the window: 3.3 core on the desktop. Shaders are written once in the subset that
// GLSL 3.30 and GLSL ES 3.00 share; Program prepends the right version line.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <string_view>

namespace wardsim::sdl {

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // False, with a log line, when a stage does not compile or link. Attributes are bound to
    // locations in the order given.
    bool Build(std::string_view vertex, std::string_view fragment, std::initializer_list<const char*> attributes);
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    // Set by the front end from the context it got.
    static bool es;

private:
    GLuint id_ = 0;
};

}  // namespace wardsim::sdl
