#include "platform/device/LinkOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

extern char** environ;

namespace touchline::platform {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (rest >= url.size() || url[rest] == '/') return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

LinkOpener::~LinkOpener() {
  // Launchers still running are left to the system; only finished ones are collected here.
  Reap();
}

OpenUrlResult LinkOpener::Open(std::string_view url, Log& log) {
  Reap();
  if (!IsOpenableUrl(url)) {
    log.Warning("[LinkOpener] refused a link that is not an http or https address");
    return OpenUrlResult::Refused;
  }
  std::string link(url);
  if (mode == Mode::Record) {
    log.Info("[LinkOpener] link recorded: " + link);
    opened.push_back(std::move(link));
    return OpenUrlResult::Recorded;
  }
  if (!Launch(link, log)) return OpenUrlResult::Failed;
  log.Info("[LinkOpener] link opened: " + link);
  opened.push_back(std::move(link));
  return OpenUrlResult::Launched;
}

bool LinkOpener::Launch(const std::string& url, Log& log) {
  // The link is one argument of the launcher: nothing in it is ever read by a shell.
  std::string program = launcher;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  const int failure = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failure != 0) {
    log.Error("[LinkOpener] cannot start " + launcher + ": " + std::strerror(failure));
    return false;
  }
  running.push_back(child);
  return true;
}

void LinkOpener::Reap() {
  std::erase_if(running, [](pid_t child) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    return done == child || (done < 0 && errno == ECHILD);
  });
}

void LinkOpener::WaitForLaunchers() {
  for (pid_t child : running) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  running.clear();
}

OpenUrlResult OpenUrl(Runtime& runtime, std::string_view url) {
  return runtime.GetContext().Get<LinkOpener>().Open(url, runtime.GetLog());
}

}  // namespace touchline::platform
