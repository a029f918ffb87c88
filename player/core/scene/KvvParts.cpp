/*
 * Numbers and searches the trees of shape groups and parts, and gathers the parts' animations into
 * one set. Numbering runs depth first with a parent before its children. Find and FindPart rely on
 * that order to skip branches whose first number is already too high, so a changed tree must be
 * numbered again before it is searched.
 */
#include "player/core/scene/KvvParts.h"

namespace kvv {

int32_t CShapeGroup::Number(int32_t first) {
  number = first++;
  for (const auto& child : children) first = child->Number(first);
  return first;
}

CShapeGroup* CShapeGroup::Find(int32_t wanted) {
  if (wanted < number) return nullptr;
  if (wanted == number) return this;
  // With children 1 and 3 and a grandchild 2 under 1, a search for 2 is turned down by 3 and
  // succeeds under 1.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (CShapeGroup* found = (*it)->Find(wanted)) return found;
  return nullptr;
}

CMatrix3D CShapeGroup::GetWorldMatrix() const {
  CMatrix3D world = local;
  // The walk stops at the part node, whose own local matrix is left out.
  for (const CShapeGroup* up = parent; up != nullptr && up->type == kTypeGrp; up = up->parent)
    world = world * up->local;
  return world;
}

bool CShapeGroup::IsInChain(const CElement* other) const {
  for (const CShapeGroup* group = this; group != nullptr; group = group->parent) {
    // Compared before the type test, so the part node ending the chain still counts.
    if (group == other) return true;
    if (group->type != kTypeGrp) return false;
  }
  return false;
}

CShapeGroup* CShapeGroup::GetNonGroupParent() const {
  CShapeGroup* up = parent;
  while (up != nullptr && up->type == kTypeGrp) up = up->parent;
  return up;
}

CShapeGroup& CShapeGroup::AddChild() {
  CShapeGroup& child = *children.emplace_back(std::make_unique<CShapeGroup>());
  child.parent = this;
  return child;
}

CShapeGroup* FindInList(const std::vector<std::unique_ptr<CShapeGroup>>& list, int32_t number) {
  for (const auto& group : list)
    if (CShapeGroup* found = group->Find(number)) return found;
  return nullptr;
}

int32_t NumberParts(std::vector<std::unique_ptr<CParts>>& parts, int32_t first, bool recursive) {
  for (const auto& part : parts) {
    // A dead part uses up no number, and its sub-parts are passed over with it.
    if (!part || !part->Alive()) continue;
    part->partNumber = first++;
    if (recursive) first = NumberParts(part->parts, first, true);
  }
  return first;
}

CParts* FindPart(const std::vector<std::unique_ptr<CParts>>& parts, int32_t number, bool recursive) {
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    CParts* part = it->get();
    if (part == nullptr || !part->Alive()) continue;
    if (part->partNumber == number) return part;
    if (recursive && number >= part->partNumber)
      if (CParts* found = FindPart(part->parts, number, true)) return found;
  }
  return nullptr;
}

bool BindAnimations(const std::vector<std::unique_ptr<CParts>>& parts, CAnimSet& set, bool withCamera) {
  bool bound = false;
  for (const auto& part : parts) {
    if (!part) continue;
    if (part->animations && !part->animations->Empty()) {
      set.Merge(*part->animations, withCamera);
      bound = true;
    }
    // The recursive call stands before bound, because the short circuit would otherwise skip
    // sub-parts once something was bound.
    bound = BindAnimations(part->parts, set, withCamera) || bound;
  }
  return bound;
}

}  // namespace kvv
