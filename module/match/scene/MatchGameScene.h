#pragma once

namespace touchline::platform {
class Runtime;
}

namespace touchline::scenes {

// The match prediction game: its data components (configuration, fetcher, dispatcher,
// data-sharing post) and its picture downloader, under a canvas that says what is loading.
void BuildMatchGameScene(platform::Runtime& runtime);

}  // namespace touchline::scenes
