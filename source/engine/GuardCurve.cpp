#include "engine/GuardCurve.h"
