#include "engine/StateText.h"
