#include "editor/QuenchletEditor.h"

#include "editor/ProductInfo.h"
#include "editor/XmlNesting.h"
#include "processor/UndoHistoryReset.h"
#include "ui_pro/controls/support/DesktopServices.h"

#include <cmath>
#include <vector>

namespace brindlewood::quenchlet
{

namespace
{
    using ui_pro::controls::ABSlot;
    using ui_pro::controls::MenuItem;

    // Header slots in the header's (= the canvas') coordinates.
    const juce::Rectangle<int> presetSlot { 1108, 18, 286, 32 };
    const juce::Rectangle<int> undoRedoSlot { 1406, 18, 78, 32 };
    const juce::Rectangle<int> abSlot { 1498, 18, 70, 32 };
    const juce::Rectangle<int> copyPasteSlot { 1574, 18, 44, 32 };
    const juce::Rectangle<int> menuSlot { 1620, 18, 38, 32 };

    // Pasted text is checked before the XML parser sees it: the parser recurses per element and
    // expands entities, so deep or entity-laden text could exhaust the stack or the memory.
    // A copied state is about 2 KiB and two elements deep; these limits leave plenty of room.
    constexpr int maxPastedBytes = 64 * 1024;
    constexpr int maxPastedNesting = 32;

    const juce::Identifier paramType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    /** Text safe to hand to the XML parser: not empty, at most 64 KiB, not nested deeply, and
        plain enough for the nesting count to follow it (no document type or entity declarations,
        which Copy never writes). */
    bool isParsablePaste (const juce::String& text)
    {
        return text.isNotEmpty()
            && text.getNumBytesAsUTF8() <= (size_t) maxPastedBytes
            && deepestXmlNesting (text) <= maxPastedNesting;
    }

    /** Reads a plain decimal number ("-12.5", "3e2"); false for anything else, or when the value
        is not finite. Independent of the C locale. */
    bool readFiniteNumber (const juce::String& rawText, double& value)
    {
        const auto text = rawText.trim();
        auto p = text.getCharPointer();
        if (*p == '+' || *p == '-')
            ++p;
        int mantissaDigits = 0;
        while (p.isDigit()) { ++p; ++mantissaDigits; }
        if (*p == '.')
        {
            ++p;
            while (p.isDigit()) { ++p; ++mantissaDigits; }
        }
        if (mantissaDigits == 0)
            return false;
        if (*p == 'e' || *p == 'E')
        {
            ++p;
            if (*p == '+' || *p == '-')
                ++p;
            if (! p.isDigit())
                return false;
            while (p.isDigit())
                ++p;
        }
        if (! p.isEmpty())
            return false;
        value = text.getDoubleValue();
        return std::isfinite (value);
    }

    /** The first PARAM child of `state` with this id, or an invalid tree. */
    juce::ValueTree findParam (const juce::ValueTree& state, const juce::String& parameterId)
    {
        for (const auto& child : state)
            if (child.hasType (paramType) && child.getProperty (idProperty).toString() == parameterId)
                return child;
        return {};
    }

    /** Replaces the parameter tree's state as a whole and leaves the undo history empty, with no
        transaction pending (forgetUndoHistory). */
    void replaceWholeState (juce::AudioProcessorValueTreeState& tree, juce::UndoManager& undoManager,
                            const juce::ValueTree& newState)
    {
        tree.replaceState (newState);
        forgetUndoHistory (tree, undoManager);
    }

    void openInBrowser (const juce::String& target)
    {
        // Without a shell: the target reaches the browser as one argument.
        ui_pro::controls::openLinkWithoutShell (target);
    }
} // namespace

//==============================================================================
void QuenchletEditor::configureHeader()
{
    const auto& info = getProductInfo();
    header.setBrandCaption ("BRINDLEWOOD");
    header.setTitle (info.name);
    header.setSubtitle (info.tagline);

    header.addItem (presetSelector, presetSlot);
    header.addItem (undoRedo, undoRedoSlot);
    header.addItem (abControl, abSlot);
    header.addItem (copyPaste, copyPasteSlot);
    header.addItem (menu, menuSlot);

    populatePresets();
    presetSelector.onInitClicked = [this] { resetToInit(); };
    presetSelector.onPreviousClicked = [this] { resetToInit(); };
    presetSelector.onNextClicked = [this] { resetToInit(); };
    presetSelector.onLoadPreset = [this] (int id)
    {
        if (id == 0)
            resetToInit();
    };

    auto& undoManager = processor.getUndoManager();
    ui_pro::controls::EditorCommandActions actions;
    actions.undoRedo.canUndo = [&undoManager] { return undoManager.canUndo(); };
    actions.undoRedo.canRedo = [&undoManager] { return undoManager.canRedo(); };
    actions.undoRedo.undo = [this, &undoManager]
    {
        // Values a gesture set since the parameter tree last synced belong to what is undone.
        processor.getValueTreeState().copyState();
        if (undoManager.undo())
            refreshAllControls();
    };
    actions.undoRedo.redo = [this, &undoManager]
    {
        if (undoManager.redo())
            refreshAllControls();
    };
    actions.undoRedo.undoTooltip = [&undoManager] { return undoManager.canUndo() ? undoManager.getUndoDescription() : juce::String(); };
    actions.undoRedo.redoTooltip = [&undoManager] { return undoManager.canRedo() ? undoManager.getRedoDescription() : juce::String(); };
    actions.copyPaste.canCopy = [] { return true; };
    actions.copyPaste.canPaste = [] { return true; };
    actions.copyPaste.copy = [this] { copyStateToClipboard(); };
    actions.copyPaste.paste = [this] { pasteStateFromClipboard(); };
    actions.copyPaste.copyTooltip = [] { return juce::String ("Copy"); };
    actions.copyPaste.pasteTooltip = [] { return juce::String ("Paste"); };

    commandController.bindControls (&undoRedo, &copyPaste);
    commandController.setActions (std::move (actions));
    commandController.attachTo (this);

    ui_pro::controls::ABControlCallbacks abCallbacks;
    abCallbacks.getActiveSlot = [this] { return activeSlot != 0 ? ABSlot::B : ABSlot::A; };
    abCallbacks.onSelectSlot = [this] (ABSlot slot) { setABSlot (slot); };
    abCallbacks.isAvailable = [] { return true; };
    abControl.setCallbacks (std::move (abCallbacks));
    abControl.setActiveSlot (ABSlot::A);

    menu.setScale (1.0f);
    buildHeaderMenu();
    menu.onItemSelected = [this] (const MenuItem& item) { return handleMenuItem (item); };
}

void QuenchletEditor::refreshAllControls()
{
    scaffold.refresh();
    syncCrossovers();
    updateLanePanels();
    updateStatusDisplays();
    populatePresets();
    commandController.refreshControls();
}

//==============================================================================
void QuenchletEditor::setABSlot (ABSlot slot)
{
    const int target = slot == ABSlot::A ? 0 : 1;
    const auto shownSlot = target == 0 ? ABSlot::A : ABSlot::B;
    if (target == activeSlot)
    {
        abControl.setActiveSlot (shownSlot);
        return;
    }

    auto& tree = processor.getValueTreeState();
    abSlots[(size_t) activeSlot] = tree.copyState().createCopy();
    activeSlot = target;
    if (! abSlots[(size_t) target].isValid())
        abSlots[(size_t) target] = abSlots[(size_t) (1 - target)].createCopy();
    replaceWholeState (tree, processor.getUndoManager(), abSlots[(size_t) target].createCopy());

    abControl.setActiveSlot (shownSlot);
    refreshAllControls();
}

void QuenchletEditor::copyStateToClipboard()
{
    if (const auto xml = processor.getValueTreeState().copyState().createXml())
        juce::SystemClipboard::copyTextToClipboard (xml->toString());
    commandController.refreshControls();
}

void QuenchletEditor::pasteStateFromClipboard()
{
    pasteStateFromText (juce::SystemClipboard::getTextFromClipboard());
}

void QuenchletEditor::pasteStateFromText (const juce::String& text)
{
    if (! isParsablePaste (text))
        return;
    const auto xml = juce::parseXML (text);
    if (xml == nullptr)
        return;
    const auto pasted = juce::ValueTree::fromXml (*xml);
    auto& tree = processor.getValueTreeState();
    if (! pasted.isValid() || pasted.getType() != tree.state.getType())
        return;

    // Only the known parameters are taken, each only with a finite number; whatever the text
    // lacks or gets wrong keeps its current value.
    auto newState = tree.copyState().createCopy();
    int taken = 0;
    for (auto* parameter : processor.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;
        double value = 0.0;
        const auto source = findParam (pasted, ranged->paramID);
        if (! source.isValid() || ! readFiniteNumber (source.getProperty (valueProperty).toString(), value))
            continue;
        auto destination = findParam (newState, ranged->paramID);
        if (! destination.isValid())
        {
            destination = juce::ValueTree (paramType);
            destination.setProperty (idProperty, ranged->paramID, nullptr);
            newState.appendChild (destination, nullptr);
        }
        destination.setProperty (valueProperty, value, nullptr);
        ++taken;
    }
    if (taken == 0)
        return;

    auto& undoManager = processor.getUndoManager();
    undoManager.beginNewTransaction ("Paste State");
    replaceWholeState (tree, undoManager, newState);
    refreshAllControls();
}

void QuenchletEditor::resetToInit()
{
    std::vector<juce::RangedAudioParameter*> parameters;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            parameters.push_back (ranged);

    // Every parameter gets a whole host gesture around its change. The gestures open before the
    // transaction and close after the values are recorded: the scaffold starts a new undo step
    // at each gesture of the parameters it binds, which would cut the reset into pieces.
    for (auto* parameter : parameters)
        parameter->beginChangeGesture();

    auto& undoManager = processor.getUndoManager();
    undoManager.beginNewTransaction ("Reset to Init");
    for (auto* parameter : parameters)
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    // Writes the defaults into the tree, and so into the open transaction.
    abSlots[(size_t) activeSlot] = processor.getValueTreeState().copyState().createCopy();

    for (auto* parameter : parameters)
        parameter->endChangeGesture();
    // Later changes without a transaction of their own do not join the reset.
    undoManager.beginNewTransaction();
    refreshAllControls();
}

//==============================================================================
void QuenchletEditor::populatePresets()
{
    ui_pro::controls::PresetEntry entry;
    entry.id = 0;
    entry.name = "Default";
    entry.kind = 1;
    entry.isDefault = true;
    entry.category = "Factory";
    entry.author = "Brindlewood";
    presetSelector.setPresets ({ entry });
    presetSelector.setCurrentPreset (0, 1, "Default");
}

void QuenchletEditor::buildHeaderMenu()
{
    const auto& info = getProductInfo();
    const auto row = [] (const char* id, int kind, const juce::String& label, const juce::String& detail = {},
                         const juce::String& target = {})
    {
        MenuItem item;
        item.id = id;
        item.kind = kind;
        item.label = label;
        item.detail = detail;
        item.target = target;
        return item;
    };

    std::vector<MenuItem> rows;
    auto caption = row ("ql", MenuItem::groupHeader, info.name.toUpperCase());
    caption.enabled = false;
    rows.push_back (caption);
    rows.push_back (row ("reset", MenuItem::action, "Reset to Init", "Restore all parameters to defaults."));
    rows.push_back (row ("sep", MenuItem::separator, {}));
    if (info.userManualUrl.isNotEmpty())
        rows.push_back (row ("manual", MenuItem::link, "User Manual", "Open manual.", info.userManualUrl));
    if (info.quickStartUrl.isNotEmpty())
        rows.push_back (row ("quickstart", MenuItem::link, "Quick Start", "Open quick start.", info.quickStartUrl));
    rows.push_back (row ("support", MenuItem::action, "Support", "Open support and diagnostics."));
    if (info.websiteUrl.isNotEmpty())
    {
        auto website = row ("website", MenuItem::link, "Brindlewood Website",
                            juce::String ("Open ") + MakerAddresses::webDomain, info.websiteUrl);
        website.group = "Help";
        rows.push_back (website);
    }
    rows.push_back (ui_pro::controls::makeEulaMenuItem (MakerAddresses::licenceAgreement));
    rows.push_back (row ("about", MenuItem::plain, "About " + info.name, "Version " + info.version));
    menu.setItems (std::move (rows));
}

bool QuenchletEditor::handleMenuItem (const MenuItem& item)
{
    if (item.id == "reset")
        resetToInit();
    else if (item.id == "support")
        openSupportPanel();
    else if (item.kind == MenuItem::link && item.target.isNotEmpty())
    {
        if (linkOpener != nullptr)
            linkOpener (item.target);
        else
            openInBrowser (item.target);
    }
    return false;
}

} // namespace brindlewood::quenchlet
