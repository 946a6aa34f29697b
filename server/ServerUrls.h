#pragma once

#include <string>
#include <string_view>

namespace touchline::server {

// The addresses of the three bases below one root URL; every URL in a document is built here.
struct ServerUrls {
  std::string root;  // "http://127.0.0.1:43123", no trailing slash

  std::string Game(std::string_view path = {}) const { return root + "/game" + std::string(path); }
  std::string Season(std::string_view path = {}) const {
    return root + "/season" + std::string(path);
  }
  // A file below the file base: File("img/sponsor.png").
  std::string File(std::string_view relative) const {
    return root + "/files/" + std::string(relative);
  }
};

}  // namespace touchline::server
