/*
 * Connects the match game's image lookups and download list to the state registry. Registration
 * stores callbacks only; each one reads the collections when the registry runs it, so a dump shows
 * the state of that moment.
 */
#include "module/match/scene/MatchGameState.h"

#include "module/match/data/DataDispatcher.h"
#include "module/match/ui/ImageDownloader.h"
#include "module/scenes/LookupState.h"
#include "platform/json/ProcessStateRegistry.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Runtime.h"

namespace touchline::scenes {

void RegisterMatchGameState(platform::Runtime& runtime) {
  auto& registry = runtime.GetContext().Get<platform::ProcessStateRegistry>();
  // The callbacks copy this pointer. Capturing the local variable by reference would leave them
  // dangling once the function returns.
  platform::Runtime* rt = &runtime;
  registry.AddSection("headshotLookup", [rt](platform::StateWriter& writer) {
    WriteLookupState(writer, DataDispatcher::UltimateHeadshotLookup(*rt));
  });
  registry.AddSection("pictureLookup", [rt](platform::StateWriter& writer) {
    WriteLookupState(writer, ImageDownloader::UltimateHeadshotLookup(*rt));
  });
  registry.AddSection("downloading", [rt](platform::StateWriter& writer) {
    // Writes the count before the array, both from the same collection, so they agree within one
    // dump.
    const auto& urls = DataDispatcher::CurrentlyDownloading(*rt);
    writer.Field("count", urls.size());
    writer.BeginArray("urls");
    for (const std::string& url : urls) writer.Element(url);
    writer.End();
  });
  registry.AddSummaryPhrase("headshotLookup", [rt] {
    return std::to_string(DataDispatcher::UltimateHeadshotLookup(*rt).size()) +
           " headshots and logos";
  });
  registry.AddSummaryPhrase("pictureLookup", [rt] {
    return std::to_string(ImageDownloader::UltimateHeadshotLookup(*rt).size()) +
           " pictures downloaded";
  });
}

}  // namespace touchline::scenes
