/*
 * Checks a link and then either records it or hands it to a launcher program, depending on the
 * mode. Both paths add the link to the same list, but a refused link or a failed start leaves the
 * list unchanged.
 */
#include "platform/device/LinkOpener.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

namespace {

// Only `text` is folded to lower case, so `prefix` must already be lower case.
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
  // Read as unsigned, so that bytes from 0x80 up do not turn negative and count as control
  // characters.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

OpenUrlResult LinkOpener::Open(std::string_view url, Log& log) {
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
  // The link is the launcher's only argument.
  if (!launchers.Start(launcher, {link}, log, "LinkOpener")) return OpenUrlResult::Failed;
  log.Info("[LinkOpener] link opened: " + link);
  opened.push_back(std::move(link));
  return OpenUrlResult::Launched;
}

void LinkOpener::WaitForLaunchers() {
  launchers.WaitForAll();
}

OpenUrlResult OpenUrl(Runtime& runtime, std::string_view url) {
  return runtime.GetContext().Get<LinkOpener>().Open(url, runtime.GetLog());
}

}  // namespace touchline::platform
