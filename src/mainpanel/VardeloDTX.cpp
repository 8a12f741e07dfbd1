/*
 * Gives the class its wxWidgets run-time type information and default creation.
 */
#include "mainpanel/VardeloDTX.h"

wxIMPLEMENT_DYNAMIC_CLASS(VardeloDTX, wxObject);
