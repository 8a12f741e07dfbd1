/*
 * Registers the data class so that wxWidgets can create it by name.
 */
#include "search/CorvaneNewFolderDTX.h"

wxIMPLEMENT_DYNAMIC_CLASS(CorvaneNewFolderDTX, wxObject);
