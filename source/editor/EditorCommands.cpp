#include "editor/QuenchletEditor.h"

namespace brindlewood::quenchlet
{

// The header's commands. Placeholders until the commands are built: the header stays empty and
// every command does nothing.
void QuenchletEditor::configureHeader() {}
void QuenchletEditor::refreshAllControls() {}
void QuenchletEditor::setABSlot (ui_pro::controls::ABSlot) {}
void QuenchletEditor::copyStateToClipboard() {}
void QuenchletEditor::pasteStateFromClipboard() {}
void QuenchletEditor::pasteStateFromText (const juce::String&) {}
void QuenchletEditor::resetToInit() {}
void QuenchletEditor::populatePresets() {}
void QuenchletEditor::buildHeaderMenu() {}
bool QuenchletEditor::handleMenuItem (const ui_pro::controls::MenuItem&) { return false; }

} // namespace brindlewood::quenchlet
