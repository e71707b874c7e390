#pragma once

// The session context of the program: the eight values fixed at login, the
// logged-in user's row and the rights function. The storage lives with the
// main data module (data/dmodulkres.h) so every library below the shell can
// read it; the shell includes it from here.
#include "data/dmodulkres.h"
