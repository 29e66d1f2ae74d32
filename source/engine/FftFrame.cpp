#include "engine/FftFrame.h"
