#pragma once

#include <QImage>
#include <QSize>

namespace mdl {

// The figures of the beam dialogs: the section of a beam against its wall
// and ceiling, horizontal (along the wall) or perpendicular to it, with the
// letters of its width, height and two offsets.
QImage HorizontalBeamFigure(QSize size);
QImage PerpendicularBeamFigure(QSize size);

}  // namespace mdl
