/*
 * Filters an element by its exact type code; kTypeUnk lets any element through.
 */
#include "core/scene/element/Element.h"

CElement* CElement::CheckType(int type) { return type == kTypeUnk || type == m_type ? this : nullptr; }

const CElement* CElement::CheckType(int type) const { return type == kTypeUnk || type == m_type ? this : nullptr; }
