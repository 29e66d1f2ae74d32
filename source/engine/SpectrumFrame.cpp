#include "engine/SpectrumFrame.h"
