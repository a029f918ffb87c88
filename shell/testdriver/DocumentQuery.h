#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <optional>

class CCamera;
class QObject;
class QWidget;

// What the whole-program tests read behind the windows where the controls'
// automation members give nothing of it: the engines' documents behind the
// views and the viewer's player behind the viewer control. Only the test
// report and driver use it; every other reading goes through automation.

// A Model view's document: its walls, rooms, modified state, undo steps,
// placed parts, the materials its room faces wear, beams, ceilings, cameras,
// underlay, and the frames the views drew as a region. Added to `state`;
// nothing while the view has no document.
void AddModelDocument(const QObject& view, QJsonObject& state);
// The lamps of the part an Edit view's document edits, by name; none while
// it edits none.
std::optional<QJsonArray> EditedPartLamps(const QObject& view);
// The heights (mean z of the corners, in whole millimetres) of the faces
// chosen in an Edit view's document; none while no faces are chosen.
std::optional<QJsonArray> EditedSelectedFaces(const QObject& view);
// The size of the part a parts-editor view shows, as it is drawn (a typed
// size's preview included), in whole millimetres.
std::optional<QJsonArray> EditedPartSize(const QObject& view);
// The rooms of a Light view's document; none while it has none.
std::optional<int> LightDocumentRooms(const QObject& view);
// The highest point of each inner room's surfaces in a Light view's
// document, as the calculation meshes them; none while it has none.
std::optional<QJsonArray> LightRoomTops(const QObject& view);
// The names of the dimming panel's rows, while the panel is open.
QJsonArray DimmingRows();
// A Light view has a document: RedrawLightDocument draws all its views.
bool HasLightDocument(const QObject& view);
void RedrawLightDocument(const QObject& view);

// A viewer control's player: whether the file is loaded, its icons and
// cameras, the eye and target of the camera shown. Added to `state`;
// nothing while the control shows no file.
void AddViewerState(const QObject& control, QJsonObject& state);
// The GL window of a viewer control's 3-D view; null while there is none.
QWidget* ViewerSurface(const QObject& control);
// The camera of a viewer control's 3-D view; null while there is none.
const CCamera* ViewerCamera(const QObject& control);
