#pragma once

namespace touchline {
class PrefrencesPopUpScreen;
}

namespace touchline::scenes {

// The content of the sharing popup's object (a full-screen veil with its opacity group): a
// centred card with the question and the yes and no options, with the popup's references set.
void BuildPrefrencesPopUpContent(PrefrencesPopUpScreen& popup);

}  // namespace touchline::scenes
