/*
 * Finds an element's CPgnOwner side at run time, null without one.
 */
#include "core/scene/PgnOwner.h"

#include "core/scene/Element.h"

CPgnOwner* AsPgnOwner(CElement* element) { return dynamic_cast<CPgnOwner*>(element); }
