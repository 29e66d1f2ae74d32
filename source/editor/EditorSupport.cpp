#include "editor/QuenchletEditor.h"

namespace brindlewood::quenchlet
{

// Placeholders until the support panel is built.
void QuenchletEditor::openSupportPanel() {}
ui_pro::controls::SupportDiagnosticsPanel::Config QuenchletEditor::makeSupportConfig() const { return {}; }

} // namespace brindlewood::quenchlet
