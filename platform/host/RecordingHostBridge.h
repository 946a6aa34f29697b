#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/host/HostBridge.h"

namespace touchline::platform {

// A host that claims the phone platform and records every call, for tests and demos. Objects
// it hands out (the activity, intents, instances) are numbered handles.
class RecordingHostBridge final : public HostBridge {
 public:
  struct Call {
    enum class Kind { CurrentActivity, Static, NewInstance, Method };
    Kind kind;
    std::string className;  // empty for Method and CurrentActivity
    std::string method;     // empty for NewInstance and CurrentActivity
    HostValue target;       // the instance, for Method
    std::vector<HostValue> arguments;
    HostValue result;  // what the host handed back
  };

  bool IsPhonePlatform() const override { return true; }
  HostValue CurrentActivity() override;
  HostValue CallStatic(std::string_view className, std::string_view method,
                       const std::vector<HostValue>& arguments) override;
  HostValue NewInstance(std::string_view className) override;
  HostValue CallMethod(const HostValue& instance, std::string_view method,
                       const std::vector<HostValue>& arguments) override;

  const std::vector<Call>& Calls() const { return calls; }
  void Clear() { calls.clear(); }
  // Makes calls of `method` fail, to exercise failure handling.
  void FailMethod(std::string method) { failing.push_back(std::move(method)); }
  // Called with each call as it is made (the program prints them).
  std::function<void(const Call&)> OnCall;

  static constexpr std::uint64_t ActivityHandle = 1;

 private:
  HostValue Record(Call call);
  bool Fails(std::string_view method) const;

  std::vector<Call> calls;
  std::vector<std::string> failing;
  std::uint64_t nextHandle = ActivityHandle + 1;
};

}  // namespace touchline::platform
