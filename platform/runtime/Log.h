#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace touchline::platform {

// The run's log: three levels, plain text, any number of sinks. Safe to call from any thread.
// Secrets and signing inputs are never passed to it. Sinks get each message as LogText makes it:
// cut when it is long, raw bytes escaped.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, std::string_view message)>;

  // Returns an id for RemoveSink.
  int AddSink(Sink sink);
  void RemoveSink(int id);

  void Write(Level level, std::string_view message);
  void Info(std::string_view message) { Write(Level::Info, message); }
  void Warning(std::string_view message) { Write(Level::Warning, message); }
  void Error(std::string_view message) { Write(Level::Error, message); }

  static std::string_view LevelName(Level level);
  // The message as printed: every line of it after the level's name ("info: …"), each ending
  // in a line break.
  static std::string PrintedLines(Level level, std::string_view message);

 private:
  std::mutex mutex;
  std::vector<std::pair<int, Sink>> sinks;
  int nextId = 1;
};

// A sink that keeps every line, for tests and for the dump.
class LogCapture {
 public:
  struct Line {
    Log::Level level;
    std::string message;
  };

  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  bool Contains(std::string_view fragment) const;
  bool Contains(Log::Level level, std::string_view fragment) const;
  void Clear();

 private:
  Log& log;
  int id;
  mutable std::mutex mutex;
  std::vector<Line> lines;
};

}  // namespace touchline::platform
