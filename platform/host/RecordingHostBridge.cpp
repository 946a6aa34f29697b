/*
 * Answers host calls with made-up results and logs each one. The public calls build a complete
 * Call, result included, and pass it to Record, which stores it before telling OnCall, so the hook
 * already finds the call in Calls().
 */
#include "platform/host/RecordingHostBridge.h"

#include <algorithm>

namespace touchline::platform {

HostValue RecordingHostBridge::Record(Call call) {
  calls.push_back(std::move(call));
  if (OnCall) OnCall(calls.back());
  // Read from the stored entry, since `call` has been moved from.
  return calls.back().result;
}

bool RecordingHostBridge::Fails(std::string_view method) const {
  // Matches the method name alone, whatever the class; a name stays listed for the bridge's
  // lifetime.
  return std::find(failing.begin(), failing.end(), method) != failing.end();
}

HostValue RecordingHostBridge::CurrentActivity() {
  return Record({Call::Kind::CurrentActivity, {}, {}, {}, {}, HostValue::Object(ActivityHandle)});
}

HostValue RecordingHostBridge::CallStatic(std::string_view className, std::string_view method,
                                          const std::vector<HostValue>& arguments) {
  // A failed call uses up no handle: a success, a failure and a success give 2, a failure, then 3,
  // as 1 is the activity.
  HostValue result = Fails(method) ? HostValue::Failure(std::string(method) + " failed")
                                   : HostValue::Object(nextHandle++);
  return Record(
      {Call::Kind::Static, std::string(className), std::string(method), {}, arguments, result});
}

HostValue RecordingHostBridge::NewInstance(std::string_view className) {
  return Record({Call::Kind::NewInstance,
                 std::string(className),
                 {},
                 {},
                 {},
                 HostValue::Object(nextHandle++)});
}

HostValue RecordingHostBridge::CallMethod(const HostValue& instance, std::string_view method,
                                          const std::vector<HostValue>& arguments) {
  HostValue result =
      Fails(method) ? HostValue::Failure(std::string(method) + " failed") : HostValue::Null();
  return Record({Call::Kind::Method, {}, std::string(method), instance, arguments, result});
}

}  // namespace touchline::platform
