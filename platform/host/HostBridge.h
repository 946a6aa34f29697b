#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace touchline::platform {

// A value crossing into or out of the host application's own code: nothing, a string, an
// opaque object the host handed out (an activity, an intent, an instance), or a failure.
struct HostValue {
  enum class Kind { Null, String, Object, Failure };
  Kind kind = Kind::Null;
  std::string text;          // the string, or the failure's description
  std::uint64_t handle = 0;  // for objects

  static HostValue Null() { return {}; }
  static HostValue String(std::string value) { return {Kind::String, std::move(value), 0}; }
  static HostValue Object(std::uint64_t id) { return {Kind::Object, {}, id}; }
  static HostValue Failure(std::string why) { return {Kind::Failure, std::move(why), 0}; }
  bool Failed() const { return kind == Kind::Failure; }
  friend bool operator==(const HostValue&, const HostValue&) = default;
};

// The calls into the host application's code: its current activity, static and instance
// methods of classes named by string, and which platform the module runs on.
class HostBridge {
 public:
  virtual ~HostBridge() = default;
  // True on the phone platform, where the host's classes exist.
  virtual bool IsPhonePlatform() const = 0;
  virtual HostValue CurrentActivity() = 0;
  virtual HostValue CallStatic(std::string_view className, std::string_view method,
                               const std::vector<HostValue>& arguments) = 0;
  // A new instance made with the class's no-argument constructor.
  virtual HostValue NewInstance(std::string_view className) = 0;
  virtual HostValue CallMethod(const HostValue& instance, std::string_view method,
                               const std::vector<HostValue>& arguments) = 0;
};

// The desktop: not the phone platform, so nothing is ever forwarded; every call fails.
class DesktopHostBridge final : public HostBridge {
 public:
  bool IsPhonePlatform() const override { return false; }
  HostValue CurrentActivity() override { return Unavailable(); }
  HostValue CallStatic(std::string_view, std::string_view, const std::vector<HostValue>&) override {
    return Unavailable();
  }
  HostValue NewInstance(std::string_view) override { return Unavailable(); }
  HostValue CallMethod(const HostValue&, std::string_view, const std::vector<HostValue>&) override {
    return Unavailable();
  }

 private:
  static HostValue Unavailable() { return HostValue::Failure("no host classes on the desktop"); }
};

}  // namespace touchline::platform
