#include "platform/dialogs/DialogFont.h"

#include <QFontMetrics>

namespace orv {
namespace {

constexpr int kDotsPerInch = 96;
constexpr int kPointsPerInch = 72;
constexpr const char* kProportionalFamily = "IPAPGothic";
constexpr const char* kFixedFamily = "IPAGothic";
constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace

QFont DialogFont(const std::string& name, int points) {
  // The Japanese fixed-pitch faces are the Gothic and Mincho ones without the
  // full-width "Ｐ" of their proportional sisters.
  const bool japanese = name.find("ゴシック") != std::string::npos || name.find("明朝") != std::string::npos;
  const bool fixedPitch = japanese && name.find("Ｐ") == std::string::npos;
  QFont font(fixedPitch ? kFixedFamily : kProportionalFamily);
  font.setPixelSize((points * kDotsPerInch + kPointsPerInch / 2) / kPointsPerInch);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  return BaseUnitsFromFont(metrics.horizontalAdvance(QString::fromLatin1(kLetters)), metrics.height());
}

}  // namespace orv
