/*
 * Puts a container in the panel category and gives neutral answers: null for loops, outlines,
 * panels and planes, and a default 2D point whatever is passed in.
 */
#include "core/scene/element/Container.h"

CContainer::CContainer() { m_category = kCategoryPnl; }

CLoop3D* CContainer::GetLoop() { return nullptr; }

CLoop3D* CContainer::GetOutline() { return nullptr; }

CContainer* CContainer::GetFacingPanel(const CVector3D& /*point*/) { return nullptr; }

CPln* CContainer::GetPlane(int /*ownOnly*/) { return nullptr; }

CPln* CContainer::GetWalPln() { return nullptr; }

CPln* CContainer::GetRomPln() { return nullptr; }

CVector2D CContainer::ToPanel2D(const CVector3D& /*point*/) const { return {}; }
