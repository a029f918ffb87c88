#pragma once

namespace orv {

// Delivers the events that are ready and those that they post in turn,
// round after round, until a round delivers none: the windows have then
// painted what they were asked to and handled what the window system sent.
// Returns without waiting for events that have not arrived yet; a window
// that keeps posting work to itself ends the rounds after a bound.
void SettleEvents();

}  // namespace orv
