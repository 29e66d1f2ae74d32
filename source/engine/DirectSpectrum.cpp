#include "engine/DirectSpectrum.h"
