/*
 * Judges a layout from widget geometry alone, without showing or moving anything. Widgets below
 * the window that carry an orvKind property and are not hidden are grouped under their nearest
 * dialog, with rectangles in that dialog's coordinates. Each group is then tested against the
 * dialog's area and pair by pair.
 */
#include "platform/dialogs/testing/LayoutCheck.h"

#include <map>

#include <QDialog>
#include <QWidget>

#include "platform/dialogs/DialogTemplate.h"

namespace orv {
namespace {

struct Placed {
  const QWidget* control;
  QRect rect;  // in its dialog's coordinates
  bool container;
};

// The dialog a control belongs to: the nearest dialog above it (a page is a
// dialog inside its sheet), or the window.
const QWidget* OwnerOf(const QWidget& control, const QWidget& window) {
  // The search starts at the parent, so a control that is itself a dialog counts as part of the
  // dialog around it.
  for (const QWidget* above = control.parentWidget(); above; above = above->parentWidget()) {
    if (above == &window || qobject_cast<const QDialog*>(above)) {
      return above;
    }
  }
  return &window;
}

std::string Describe(const Placed& placed) {
  const QRect& r = placed.rect;
  return std::string(placed.control->metaObject()->className()) + " " + placed.control->objectName().toStdString() +
         " (" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height()) + ")";
}

// contains() accepts shared edges, so a control flush with its frame is still held.
bool Holds(const Placed& outer, const Placed& inner) { return outer.container && outer.rect.contains(inner.rect); }

}  // namespace

std::vector<std::string> LayoutProblems(const QWidget& window) {
  // Keyed by address: the order in which different dialogs' problems come out is not fixed, so
  // callers should not depend on it.
  std::map<const QWidget*, std::vector<Placed>> byOwner;
  for (const QWidget* control : window.findChildren<QWidget*>()) {
    const QVariant kind = control->property("orvKind");
    // isVisibleTo() asks about the state relative to the window, so a window not yet on a screen
    // can be checked too.
    if (!kind.isValid() || !control->isVisibleTo(&window)) {
      continue;
    }
    const QWidget* owner = OwnerOf(*control, window);
    const QRect rect(control->mapTo(owner, QPoint(0, 0)), control->size());
    const int k = kind.toInt();
    const bool container = k == static_cast<int>(ControlKind::kGroupBox) ||
                           k == static_cast<int>(ControlKind::kPicture);
    byOwner[owner].push_back({control, rect, container});
  }
  std::vector<std::string> problems;
  for (const auto& [owner, controls] : byOwner) {
    const QRect area = owner->rect();
    for (size_t i = 0; i < controls.size(); ++i) {
      if (!area.contains(controls[i].rect)) {
        problems.push_back(Describe(controls[i]) + " leaves its dialog (" + std::to_string(area.width()) + "x" +
                           std::to_string(area.height()) + ")");
      }
      // Starting at i + 1 names a pair once. Controls that merely touch pass: one at x 5, 40 wide,
      // covers pixels 5 to 44 and does not intersect one at 45.
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const Placed& a = controls[i];
        const Placed& b = controls[j];
        if (a.rect.intersects(b.rect) && !Holds(a, b) && !Holds(b, a)) {
          problems.push_back(Describe(a) + " overlaps " + Describe(b));
        }
      }
    }
  }
  return problems;
}

}  // namespace orv
