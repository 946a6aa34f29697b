#include "module/match/ui/PrefrencesPopUpScreen.h"

#include "platform/json/StateWriter.h"

namespace touchline {

void PrefrencesPopUpScreen::WriteState(platform::StateWriter& state) const {
  state.Field("preferenceKeyToSet", preferenceKeyToSet);
}

}  // namespace touchline
