// Compiled once per edition with VELTRANE_BUILD_EDITION=<year> and linked into that edition's
// launcher; nothing else in the launcher depends on the year it is built for.
#include "app/BuildEdition.h"

#ifndef VELTRANE_BUILD_EDITION
#error "compile this unit with VELTRANE_BUILD_EDITION=<year>"
#endif

int BuildEdition()
{
    return VELTRANE_BUILD_EDITION;
}
