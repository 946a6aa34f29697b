/*
 * Adds a section to the runtime's state registry; its callback writes the count of opened links
 * and then each address.
 */
#include "module/scenes/OpenedLinksState.h"

#include "platform/device/LinkOpener.h"
#include "platform/json/ProcessStateRegistry.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Runtime.h"

namespace touchline::scenes {

void RegisterOpenedLinksState(platform::Runtime& runtime) {
  platform::Runtime* rt = &runtime;
  runtime.GetContext().Get<platform::ProcessStateRegistry>().AddSection(
      "openedLinks", [rt](platform::StateWriter& writer) {
        // Read inside the callback, so links opened after the registration are in the next dump
        // too.
        const auto& links = rt->GetContext().Get<platform::LinkOpener>().Opened();
        writer.Field("count", links.size());
        writer.BeginArray("urls");
        for (const std::string& url : links) writer.Element(url);
        writer.End();
      });
}

}  // namespace touchline::scenes
