/*
 * Holds the importers' one shared table set, created on first use.
 */
#include "edit/import/ImportTables.h"

CImportTables& ImportTables() {
  static CImportTables tables;
  return tables;
}
