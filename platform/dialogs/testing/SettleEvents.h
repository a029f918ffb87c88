#pragma once

namespace orv {

// Delivers the events that are ready and those that they post in turn,
// round after round, each after a round trip to the window system, until a
// round delivers none: the window system has then carried out what the
// windows asked of it (shown, raised, drawn) and the windows have handled
// what it sent back. A window that keeps posting work to itself ends the
// rounds after a bound.
void SettleEvents();

}  // namespace orv
