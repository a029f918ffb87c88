#pragma once

class CElement;

// Names of the groups that a surface-processing shape (加工面) is made of
// once committed: its plate and its frames.
inline constexpr const char* kShapePlateName = "ﾌﾟﾚｰﾄ";
inline constexpr const char* kShapeFrameName = "ﾌﾚｰﾑ";

// A surface-processing shape placed on a panel: one drawn in this session
// (its own types), or one read back from a file, where it is a part whose
// one group holds only its plate and frames. It stands before the panel and
// covers it there, so what is dropped on it is meant for it.
bool IsSurfaceShape(const CElement* element);
