/*
 * Registers VardeloDTX with wxWidgets' run-time type information, allowing creation by name.
 */
#include "app/VardeloDTX.h"

wxIMPLEMENT_DYNAMIC_CLASS(VardeloDTX, wxObject);
