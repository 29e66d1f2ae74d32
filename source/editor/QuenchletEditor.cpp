#include "editor/QuenchletEditor.h"

namespace brindlewood::quenchlet
{

} // namespace brindlewood::quenchlet
