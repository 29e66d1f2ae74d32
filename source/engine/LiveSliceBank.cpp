#include "engine/LiveSliceBank.h"
