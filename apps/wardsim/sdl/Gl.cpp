/*
 * Turns a vertex and a fragment shader body into one linked GL program. Build sends both stages
 * through Compile, which prepends the version line chosen by Program::es, so that flag must be set
 * before Build runs. A failed stage or link is logged, and a Program whose first Build fails keeps
 * id 0.
 */
#include "apps/wardsim/sdl/Gl.h"

#include <vector>

#include "engine/platform/Log.h"

namespace wardsim::sdl {

bool Program::es = false;

namespace {

GLuint Compile(GLenum stage, std::string_view body) {
    std::string src = Program::es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    src += body;
    GLuint s = glCreateShader(stage);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // One zeroed char at least, so log.data() is a valid empty string when GL reports no log.
        std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        engine::Log::Error("window: {} shader does not compile: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

bool Program::Build(std::string_view vertex, std::string_view fragment, std::initializer_list<const char*> attributes) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    GLuint loc = 0;
    // Bindings take effect at link time, so they must precede glLinkProgram; {"aPos", "aNormal"}
    // gives aPos 0 and aNormal 1.
    for (const char* a : attributes) glBindAttribLocation(id_, loc++, a);
    glLinkProgram(id_);
    // GL keeps an attached shader until its program goes, so both handles can be dropped here.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        engine::Log::Error("window: shaders do not link: {}", log);
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace wardsim::sdl
