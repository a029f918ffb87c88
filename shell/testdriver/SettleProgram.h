#pragma once

// Brings the program to rest before a test looks at it: the events that are
// ready are delivered, the views poll their documents once, as their timers
// do, and the events that the polls raised (redraws, status texts, the scene
// tree's changes) are delivered in turn. The reports and the pictures then
// show what the last command did without waiting out the timers.
void SettleProgram();
