#include "engine/ResonanceDetector.h"
