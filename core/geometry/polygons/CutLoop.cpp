/*
 * Manages the memory of point loops and of the growable array that collects cut faces. Appending a
 * face first secures a free record, then fills newly allocated arrays, and finally stores the
 * record by shallow copy, so the list owns those arrays. Freeing runs the other way, arrays before
 * records.
 */
#include "core/geometry/polygons/CutLoop.h"

#include <cstddef>

#include "core/geometry/polygons/SysFnc.h"

namespace {

std::ptrdiff_t BytesOf(int count, std::size_t itemSize) {
  return static_cast<std::ptrdiff_t>(count) * static_cast<std::ptrdiff_t>(itemSize);
}

// Makes sure the list has a free record; false when it cannot grow.
bool ReserveFace(int* capacity, int* faceCount, lop** faces) {
  // A null list grows even if its capacity says there is room; a full list of 20 goes to 30.
  if (*faces != nullptr && *faceCount < *capacity) return true;
  int grown = *capacity + kFaceListGrowth;
  if (grown <= *faceCount) return false;
  // The result is held apart so that a failed growth leaves the old block reachable through
  // *faces.
  void* block = SysRealloc(*faces, BytesOf(grown, sizeof(lop)), "CutPgn:fac");
  if (block == nullptr) return false;
  *faces = static_cast<lop*>(block);
  *capacity = grown;
  return true;
}

}  // namespace

// Overwrites the record without freeing it, so arrays it still owned would leak.
bool AllocLop(lop* loop, int num, const char* pointsLabel, const char* numbersLabel) {
  *loop = lop{};
  if (num <= 0) return false;
  auto* points = static_cast<CVector2D*>(SysMalloc(BytesOf(num, sizeof(CVector2D)), pointsLabel));
  auto* numbers = static_cast<int*>(SysMalloc(BytesOf(num, sizeof(int)), numbersLabel));
  if (points == nullptr || numbers == nullptr) {
    SysFree(points, 0);
    SysFree(numbers, 0);
    return false;
  }
  loop->num = num;
  loop->v = points;
  loop->edg = numbers;
  return true;
}

void FreeLop(lop* loop) {
  SysFree(loop->v, 0);
  SysFree(loop->edg, 0);
  *loop = lop{};
}

bool AppendFace(const lop& loop, const int* corners, int cornerCount, int* capacity, int* faceCount, lop** faces) {
  if (loop.num <= 0 || !ReserveFace(capacity, faceCount, faces)) return false;
  lop face;
  if (!AllocLop(&face, cornerCount, "KitCutSmpPgn:out_lop.v", "KitCutSmpPgn:out_lop.edg")) return false;
  for (int k = 0; k < cornerCount; ++k) {
    // Corners 3, 4, 5 of a quad wrap to points 3, 0, 1.
    int i = LopIndex(corners[k], loop.num);
    face.v[k] = loop.v[i];
    face.edg[k] = loop.edg[i];
  }
  (*faces)[(*faceCount)++] = face;
  return true;
}

void FreeFaceList(int* capacity, int* faceCount, lop** faces) {
  if (*faces != nullptr) {
    for (int i = 0; i < *faceCount; ++i) FreeLop(&(*faces)[i]);
  }
  SysFree(*faces, 0);
  *faces = nullptr;
  *capacity = 0;
  *faceCount = 0;
}

FaceList::FaceList(int initialCapacity) {
  faces = static_cast<lop*>(SysMalloc(BytesOf(initialCapacity, sizeof(lop)), "CreatePgnMesh:fac"));
  // Capacity stays 0 on failure, so the first append allocates afresh.
  if (faces != nullptr) capacity = initialCapacity;
}

FaceList::~FaceList() { FreeFaceList(&capacity, &count, &faces); }
