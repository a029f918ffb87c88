#pragma once

// Template numbers and control identifiers of the underlay-picture wizard.
namespace mdl {

inline constexpr int IDD_IMG_NEW = 107;
inline constexpr int IDD_IMG_TRIM = 1009;
inline constexpr int IDD_IMG_AXIS = 1010;
inline constexpr int IDD_IMG_NORTH = 1011;
inline constexpr int IDD_IMG_SIZE = 1012;
inline constexpr int IDD_IMG_MEASURE = 1013;
inline constexpr int IDD_IMG_AREA = 1014;

inline constexpr int IDC_IMG_PANE = 1140;  // hidden frame the picture pane covers
inline constexpr int IDC_IMG_PATH = 1143;
inline constexpr int IDC_IMG_BROWSE = 1144;
inline constexpr int IDC_IMG_ZOOM = 1145;  // first of the tool radio group
inline constexpr int IDC_IMG_FIT = 1146;
inline constexpr int IDC_IMG_TOOL = 1147;  // the page's own tool: trim, axis, north, measure
inline constexpr int IDC_IMG_UNIT = 1150;
inline constexpr int IDC_IMG_AREA = 1151;
inline constexpr int IDC_IMG_TATAMI_NOTE = 1152;
inline constexpr int IDC_IMG_LENGTH = 1153;
inline constexpr int IDC_IMG_BY_LENGTH = 1154;  // first of the sizing radio group
inline constexpr int IDC_IMG_BY_AREA = 1155;
inline constexpr int IDC_IMG_AREA_TOOL = 1158;
inline constexpr int IDC_IMG_CLEAR = 1159;  // the area page's clear button
inline constexpr int IDC_IMG_LOAD = 1159;   // the first page's load-picture check
inline constexpr int IDC_IMG_USE_DEFAULTS = 1160;
inline constexpr int IDC_IMG_SAVE_DEFAULTS = 1162;
inline constexpr int IDC_IMG_PAN = 2006;

}  // namespace mdl
