#pragma once

// The layers of a view's picture while a reference line of the work plane
// moves with nothing standing on it: the view keeps what lies beneath the
// line and draws, step by step, only the line's pixels and what lies over
// the model.
enum class DrawLayer {
  // The picture without the line and without the highlights and tool marks
  // drawn over the model.
  kBeneath,
  // The same with the view cleared white and the work plane drawn with the
  // colour writes off: what the model makes of the white line under it.
  kBeneathOnWhite,
  // Only the stencil buffer: 1 on the pixels where the line shows in the
  // plane's picture, 0 where the measuring line, drawn after it, covers it.
  kLineMask,
  // The highlights of the selected and pre-selected elements and the tool marks.
  kOver,
};
