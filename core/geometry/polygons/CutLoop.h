#pragma once

#include "core/geometry/primitives/Vector.h"

// A loop of 2-D points in the plane of a surface, each with the number of the
// mesh vertex it stands for; the last point does not repeat the first. The
// polygon-cutting routines hold every face they produce in the same record;
// the arrays of the records they make come from SysMalloc (see FreeLop).
struct lop {
  int num = 0;
  CVector2D* v = nullptr;  // num points
  int* edg = nullptr;      // num vertex numbers
};

// Point i of a loop of n points: indices wrap around, either way.
inline int LopIndex(int i, int n) { return (i % n + n) % n; }

// Gives an empty loop room for num points and vertex numbers; on a failed
// allocation the loop stays empty and the result is false.
bool AllocLop(lop* loop, int num, const char* pointsLabel, const char* numbersLabel);
// Frees the loop's arrays and leaves it empty; the record itself stays.
void FreeLop(lop* loop);

// Records a face list grows by when it is full.
inline constexpr int kFaceListGrowth = 10;

// Appends the face made of the loop's points at the given corners (indices
// wrap around the loop) to a face list of *capacity records holding
// *faceCount faces. A full list, or a list not allocated yet, grows by
// kFaceListGrowth records. When memory runs out the list stays as it was and
// the face is dropped (false).
bool AppendFace(const lop& loop, const int* corners, int cornerCount, int* capacity, int* faceCount, lop** faces);
// Frees every face of the list and the list itself, and leaves it empty.
void FreeFaceList(int* capacity, int* faceCount, lop** faces);

// Owns a face list, its faces and their arrays.
class FaceList {
 public:
  // An empty list with room for capacity faces (none when that fails).
  explicit FaceList(int capacity = 0);
  ~FaceList();
  FaceList(const FaceList&) = delete;
  FaceList& operator=(const FaceList&) = delete;

  int capacity = 0;
  int count = 0;
  lop* faces = nullptr;
};
