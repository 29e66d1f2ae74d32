#include "engine/Radix2Fft.h"
