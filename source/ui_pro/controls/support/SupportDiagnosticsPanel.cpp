/*
 * Implements the support panel's behaviour: construction, teardown, the nine buttons and their
 * actions, and placing them. The constructor loads the emblem and calls initButtons, which creates
 * every button and wires its click to a panel method or callback. Each action reads `config` and
 * `services` when it is clicked, so a later setDesktopServices call takes effect without
 * rebuilding anything. The button order set in initButtons is the order getButtons returns, and
 * resized matches that order to the layout's action slots. The Close button is placed on its own.
 */
#include "ui_pro/controls/support/SupportDiagnosticsPanel.h"

#include "ui_pro/controls/support/SupportIcons.h"
#include "ui_pro/controls/support/SupportPanelLayout.h"

#include "QuenchletResources.h"

namespace brindlewood::ui_pro::controls
{

// Starts with the system's desktop services; setDesktopServices can replace them later.
SupportDiagnosticsPanel::SupportDiagnosticsPanel (Config configToUse)
    : config (std::move (configToUse)), services (DesktopServices::system())
{
    setOpaque (false);
    // Loads the emblem from SVG data compiled into the binary. If decoding fails, `logo` stays
    // null and paintHeaderBand draws no emblem.
    logo = juce::Drawable::createFromImageData (QuenchletResources::emblemark_v3_11_svg,
                                                (size_t) QuenchletResources::emblemark_v3_11_svgSize);
    initButtons();
}

SupportDiagnosticsPanel::~SupportDiagnosticsPanel()
{
    // An open dialog goes first: its completion must never run against a half-destroyed panel.
    fileChooser.reset();
    // Deletes the buttons in the reverse of their creation order, then the emblem, all before the
    // panel's own members are torn down.
    for (auto* button : { &closeButton, &quickStartButton, &userManualButton, &openConfigFolderButton, &resetDspButton,
                          &copyEmailButton, &contactSupportButton, &saveDiagnosticsButton, &copyDiagnosticsButton })
        button->reset();
    logo.reset();
}

void SupportDiagnosticsPanel::setDesktopServices (DesktopServices newServices)
{
    // The button lambdas read `services` at click time, so the new clipboard, link and folder
    // functions apply to the existing buttons at once.
    services = std::move (newServices);
}

juce::Array<SupportDiagnosticsPanel::IconActionButton*> SupportDiagnosticsPanel::getButtons() const
{
    // The order must match initButtons: resized gives index 0 to 7 the layout's eight action
    // slots, and index 8 is Close.
    return { copyDiagnosticsButton.get(), saveDiagnosticsButton.get(), contactSupportButton.get(),
             copyEmailButton.get(), resetDspButton.get(), openConfigFolderButton.get(),
             userManualButton.get(), quickStartButton.get(), closeButton.get() };
}

void SupportDiagnosticsPanel::initButtons()
{
    using Tone = IconActionButton::Tone;
    // Holds a reference to the member unique_ptr, so assigning through a plan fills the panel's
    // own button member even though `plans` is const.
    struct ButtonPlan
    {
        std::unique_ptr<IconActionButton>& button;
        const char* label;
        SupportGlyph glyph;
        Tone tone;
        std::function<void()> action;
    };

    // The row order here decides creation order, getButtons order and therefore layout position:
    // the first four go in the top row and the next four in the second. Close has no glyph, so its
    // label is drawn centred.
    const ButtonPlan plans[] = {
        { copyDiagnosticsButton, "Copy Diagnostics", SupportGlyph::document, Tone::normal, [this] { copyDiagnostics(); } },
        { saveDiagnosticsButton, "Save Diagnostics", SupportGlyph::download, Tone::normal, [this] { doSaveDiagnostics(); } },
        { contactSupportButton, "Contact Support", SupportGlyph::headset, Tone::primary, [this] { openLink (config.supportUrl); } },
        { copyEmailButton, "Copy Email", SupportGlyph::envelope, Tone::normal, [this]
          {
              // Does nothing when the address is empty or no clipboard function is set.
              if (config.supportEmail.isNotEmpty() && services.copyText)
                  services.copyText (config.supportEmail);
          } },
        { resetDspButton, "Reset DSP", SupportGlyph::warning, Tone::danger, [this] { if (onResetDsp) onResetDsp(); } },
        { openConfigFolderButton, "Open Config Folder", SupportGlyph::folder, Tone::normal, [this] { openConfigFolder(); } },
        { userManualButton, "User Manual", SupportGlyph::book, Tone::normal, [this] { openLink (config.userManualUrl); } },
        { quickStartButton, "Quick Start", SupportGlyph::rocket, Tone::normal, [this] { openLink (config.quickStartUrl); } },
        { closeButton, "Close", SupportGlyph::none, Tone::normal, [this] { if (onClose) onClose(); } },
    };

    // The first pass creates and configures every button; the second adds them as visible children
    // in the same order.
    for (const auto& plan : plans)
    {
        plan.button = std::make_unique<IconActionButton> (plan.label, (int) plan.glyph, plan.tone);
        plan.button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        plan.button->onClick = plan.action;
    }
    for (const auto& plan : plans)
        addAndMakeVisible (*plan.button);
}

void SupportDiagnosticsPanel::resized()
{
    const auto layout = layOutSupportPanel (getWidth(), getHeight());
    const auto buttons = getButtons();
    // Runs over the layout's eight action slots only, so it places buttons 0 to 7. The ninth
    // button, Close, gets its own rectangle below.
    for (int i = 0; i < (int) layout.actionButtons.size(); ++i)
        buttons[i]->setBounds (layout.actionButtons[(size_t) i]);
    closeButton->setBounds (layout.closeButton);
}

void SupportDiagnosticsPanel::openLink (const juce::String& target) const
{
    // Only web pages and mail links; anything else (file:, javascript:, a bare path) is ignored.
    if (isOpenableLink (target) && services.openLink)
        services.openLink (target);
}

void SupportDiagnosticsPanel::openConfigFolder() const
{
    const auto& folder = config.configFolder;
    if (! folder.exists())
        folder.createDirectory(); // a folder that cannot be made is still asked for below
    // The folder is revealed only when a folder service is set. Whether it was created is not
    // checked.
    if (services.showFolder)
        services.showFolder (folder);
}

} // namespace brindlewood::ui_pro::controls
