/*
 * Gives the program its entry point, with Vardelo5App as the application object.
 */
#include "app/Vardelo5App.h"

wxIMPLEMENT_APP(Vardelo5App);
