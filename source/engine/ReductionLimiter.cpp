#include "engine/ReductionLimiter.h"
