#pragma once

#include "server/SvgDrawing.h"

namespace touchline::server {

// The season vote's two pictures, for a 9:16 screen: the background behind its wheel (no text
// of its own, so that the cards' texts stay legible over it) and the steps of its instructions,
// drawn for the instruction card's panel.
Picture SeasonBackground(int width, int height);
Picture SeasonInstructions(int width, int height);

}  // namespace touchline::server
