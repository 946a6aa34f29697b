/*
 * Passes each message to the registered sinks and can keep a copy of them for later queries. Write
 * shortens and escapes the text through LogText, then calls the sinks in the order they were added
 * while it holds the log's mutex, so a sink must not write to the same log or add or remove sinks.
 * LogCapture is such a sink; it guards its lines with a mutex of its own, and its log must outlive
 * it.
 */
#include "platform/runtime/Log.h"

#include <algorithm>

#include "platform/runtime/LogText.h"

namespace touchline::platform {

int Log::AddSink(Sink sink) {
  std::lock_guard lock(mutex);
  sinks.emplace_back(nextId, std::move(sink));
  return nextId++;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(mutex);
  std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::Write(Level level, std::string_view message) {
  const std::string kept = LogText(message);
  std::lock_guard lock(mutex);
  for (auto& [id, sink] : sinks) sink(level, kept);
}

std::string_view Log::LevelName(Level level) {
  switch (level) {
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "info";
}

std::string Log::PrintedLines(Level level, std::string_view message) {
  const std::string_view prefix = LevelName(level);
  std::string printed;
  printed.reserve(message.size() + prefix.size() + 3);
  // The body runs at least once, so an empty message still prints one line. A line break at the
  // end adds no empty line: "a\nb\n" at Info becomes "info: a\ninfo: b\n".
  do {
    const std::size_t end = message.find('\n');
    printed.append(prefix);
    printed += ": ";
    printed.append(message.substr(0, end));
    printed += '\n';
    message = end == std::string_view::npos ? std::string_view() : message.substr(end + 1);
  } while (!message.empty());
  return printed;
}

LogCapture::LogCapture(Log& target) : log(target) {
  id = log.AddSink([this](Log::Level level, std::string_view message) {
    std::lock_guard lock(mutex);
    lines.push_back({level, std::string(message)});
  });
}

LogCapture::~LogCapture() {
  // Waits for a Write in progress, as both take the log's mutex, so no call reaches this object
  // afterwards.
  log.RemoveSink(id);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(mutex);
  return lines;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex);
  return std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
    return line.message.find(fragment) != std::string::npos;
  });
}

bool LogCapture::Contains(Log::Level level, std::string_view fragment) const {
  std::lock_guard lock(mutex);
  return std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
    return line.level == level && line.message.find(fragment) != std::string::npos;
  });
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex);
  lines.clear();
}

}  // namespace touchline::platform
