#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The suite's shared user settings: one 200-byte record of fixed layout. Its
// memory image is also its stored form (the settings store keeps it whole),
// so field order, widths and reserved bytes never change. Little-endian.
struct COrvState {
  static constexpr size_t kSize = 200;

  int32_t m_time;            // date and time of the daylight calculation (32-bit seconds)
  int32_t m_reserved4 = -1;  // carried by every engine, read by none
  uint8_t m_reserved8[8] = {};
  double m_drawRange = 20000;   // 作図範囲, mm
  double m_axisSpacing = 2000;  // 基準線の間隔, mm
  double m_handleSize = 250;    // ﾊﾝﾄﾞﾙの大きさ, mm
  uint8_t m_reserved40[8] = {};
  double m_gridSpacing = 100;      // ｸﾞﾘｯﾄﾞ間隔, mm
  double m_dispGridSpacing = 200;  // 表示ｸﾞﾘｯﾄﾞ間隔, mm
  double m_angleGrid = 15;         // 角度のｸﾞﾘｯﾄﾞ, degrees
  double m_lengthGrid = 1000;      // 長さのｸﾞﾘｯﾄﾞ, mm
  uint8_t m_reserved80[2] = {};
  uint8_t m_pgnReverse = 0;  // ﾎﾟﾘｺﾞﾝの向きの反転
  uint8_t m_pgnConnect = 0;  // ﾎﾟﾘｺﾞﾝの接続
  uint8_t m_pgnOrient = 0;   // 面の向きの調節
  uint8_t m_pgnSmooth = 0;   // ｽﾑｰｼﾞﾝｸﾞ
  uint8_t m_pgnCollect = 0;  // ﾎﾟﾘｺﾞﾝの収集
  uint8_t m_reserved87[9] = {};
  double m_smoothAngle = 45;      // degrees
  double m_collectSize = 1000;    // mm
  double m_connectRange = 0.001;  // 接続の範囲, mm
  double m_unit = 1.0;            // mm per unit of an imported drawing
  uint8_t m_reserved128[4] = {};
  int32_t m_circleDivisions = 20;   // 円の分割数
  double m_latitude = 35.0;         // degrees north
  double m_longitude = 139.7;       // degrees east
  double m_timeZone = 9.0;          // hours ahead of GMT
  double m_meshAngle = 5.0;         // degrees
  uint8_t m_illuminanceOutput = 0;  // ﾚﾝﾀﾞﾘﾝｸﾞﾌｧｲﾙに照度の値を出力する
  uint8_t m_autoUpdatePattern = 1;  // 部品の模様を常に自動更新する
  uint8_t m_sizeByPaper = 1;        // 用紙と解像度
  uint8_t m_antiAlias = 1;          // ｱﾝﾁｴｲﾘｱｽ
  int32_t m_paper = 0;              // 1 A4, 2 A3, 3 B5, 4 B4
  int32_t m_resolution = 0;         // dots per inch
  int32_t m_imageWidth = 0;         // 横, pixels
  int32_t m_imageHeight = 0;        // 縦, pixels
  int32_t m_antiAliasSamples = 2;   // per axis
  uint8_t m_fixWalkHeight = 1;      // ｳｫｰｸｽﾙｰで高さを固定する
  uint8_t m_reserved193[3] = {};
  int32_t m_jpegQuality = 80;

  // Every field at its default; the date and time is now.
  COrvState();

  std::array<uint8_t, kSize> ToBytes() const;
  // Overwrites the first `size` bytes of the record (at most 200), as a
  // shorter stored image does.
  void FromBytes(const uint8_t* bytes, size_t size);
};

static_assert(sizeof(COrvState) == COrvState::kSize);
static_assert(offsetof(COrvState, m_drawRange) == 16);
static_assert(offsetof(COrvState, m_gridSpacing) == 48);
static_assert(offsetof(COrvState, m_pgnReverse) == 82);
static_assert(offsetof(COrvState, m_smoothAngle) == 96);
static_assert(offsetof(COrvState, m_circleDivisions) == 132);
static_assert(offsetof(COrvState, m_illuminanceOutput) == 168);
static_assert(offsetof(COrvState, m_fixWalkHeight) == 192);
static_assert(offsetof(COrvState, m_jpegQuality) == 196);
