#pragma once

#include <string>

namespace touchline::platform {

// Compiles and links a GL program from its two stages; 0 and the driver's words when either
// stage does not compile or the program does not link. Needs the context current.
unsigned LinkGlProgram(const char* vertexSource, const char* fragmentSource, std::string* error);

}  // namespace touchline::platform
