// dos.h as the platform's own sources include it.
//
// dos.h declares dos::EOF as a constant, and the host's <cstdio>, which nearly every
// standard header drags in, defines EOF as a macro; whichever comes second breaks the
// other. Here the macro is out of the way while dos.h is read and back afterwards, so
// EOF means -1 either way.
#pragma once

#include <cstdio>

#pragma push_macro("EOF")
#undef EOF
#include "dos.h"
#pragma pop_macro("EOF")
