/*
 * Sets up an edit line, alive from construction, for its section.
 */
#include "model/sections/SlpEdg.h"

CSlpEdg::CSlpEdg(CSlp* owner) : m_pOwner(owner) {
  m_category = kCategorySlp;
  m_type = kTypeSlpEdg;
  SetAlive(true);
}
