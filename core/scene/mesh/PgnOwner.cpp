/*
 * Finds an element's polygon-owner side by a run-time cast.
 */
#include "core/scene/mesh/PgnOwner.h"

#include "core/scene/element/Element.h"

CPgnOwner* AsPgnOwner(CElement* element) { return dynamic_cast<CPgnOwner*>(element); }
