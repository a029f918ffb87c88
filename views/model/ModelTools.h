#pragma once

// The model view's tool codes (the camera tools, 102 to 107, are the base GUI's).
enum ModelTool : int {
  kToolSelect = 101,
  kToolWall = 200,
  kToolWallPoly = 201,  // continuous walls
  kToolWallRect = 202,
  kToolWallSelect = 203,
  kToolWallMove = 204,
  kToolColumn = 205,
  kToolColumnSelect = 206,
  kToolColumnMove = 207,
  kToolBeamHorizontal = 208,
  kToolBeamVertical = 209,
  kToolBeamSelect = 210,
  kToolBeamMove = 211,
  kToolAxisSelect = 212,
  kToolAxisAddX = 213,
  kToolAxisAddY = 214,
  kToolAxisAddFree = 215,
  kToolAxisMoveX = 216,
  kToolAxisMoveY = 217,
  kToolAxisMoveFree = 218,
  kToolRoomSelect = 219,
  kToolEdgeAdd = 220,
  kToolEdgeMove = 221,
  kToolDrawSelect = 222,
  kToolDrawRect = 223,
  kToolDrawCircle = 224,
  kToolDrawPoly = 225,
  kToolMeasureSelect = 226,
  kToolTargetSelect = 227,
  kToolDropPart = 228,
  kToolPartsMove = 229,
  kToolDropMaterial = 231,
  kToolDropTexture = 232,
};

// Event codes of the engine's tool exports.
enum ToolEvent : int {
  kEventBegin = 1,
  kEventMove = 2,
  kEventClick = 3,
  kEventPreview = 4,
  kEventRebuild = 5,
  kEventCommitStop = 7,
  kEventCommit = 8,
  kEventCancel = 9,
  kEventEnd = 99,
};
