/*
 * Turns two shader sources into a linked program, passing each through Compile before linking.
 * Each failing step writes the driver's log to error, deletes the objects made so far and returns
 * 0, so the caller owns something only when the result is non-zero.
 */
#include "platform/render/GlProgram.h"

#include "platform/render/GlApi.h"

namespace touchline::platform {

namespace {

GLuint Compile(GLenum kind, const char* source, std::string* error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  // Zeroed, so the text ends properly even if the driver writes nothing; a longer log is cut to
  // 1023 characters.
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  *error = std::string("shader did not compile: ") + log;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

unsigned LinkGlProgram(const char* vertexSource, const char* fragmentSource, std::string* error) {
  const GLuint vertexShader = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (vertexShader == 0) return 0;
  const GLuint fragmentShader = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fragmentShader == 0) {
    glDeleteShader(vertexShader);
    return 0;
  }
  const GLuint linked = glCreateProgram();
  glAttachShader(linked, vertexShader);
  glAttachShader(linked, fragmentShader);
  glLinkProgram(linked);
  // An attached shader is only marked for deletion here and goes away with the program.
  glDeleteShader(vertexShader);
  glDeleteShader(fragmentShader);
  GLint ok = GL_FALSE;
  glGetProgramiv(linked, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return linked;
  char log[1024] = {};
  glGetProgramInfoLog(linked, sizeof log, nullptr, log);
  *error = std::string("shader program did not link: ") + log;
  glDeleteProgram(linked);
  return 0;
}

}  // namespace touchline::platform
