/*
 * Hosts the preset browser popup as a child of the selector's top-level component rather than of
 * the selector itself. openBrowser creates the popup, parents it and places it. placeBrowser maps
 * the selector's strip into host coordinates and applies the resulting position and scale.
 * closeBrowser detaches and destroys the popup. A HostWatcher re-runs placement whenever the host
 * is resized. The functions share state through browserOpen, browser and hostWatcher, and the
 * selector's destructor closes the browser.
 */
#include "ui_pro/controls/presets/PresetSelector.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/presets/PresetBrowserPlacement.h"
#include "ui_pro/controls/presets/PresetBrowserPopup.h"

// Opening, placing and closing the preset browser in the selector's top-level component.
namespace brindlewood::ui_pro::controls
{

/** Keeps the open browser placed while the host changes size (the editor rescales its canvas). */
class PresetSelector::HostWatcher : private juce::ComponentListener
{
public:
    HostWatcher (PresetSelector& selectorToUpdate, juce::Component& hostToWatch)
        : selector (selectorToUpdate), host (&hostToWatch)
    {
        // The watcher registers at once; its destructor unregisters only while the host still
        // exists.
        host->addComponentListener (this);
    }

    ~HostWatcher() override
    {
        if (host != nullptr)
            host->removeComponentListener (this);
    }

    // Compares through the SafePointer, so a deleted host reads as null and matches no live
    // candidate.
    bool watches (const juce::Component* candidate) const noexcept { return host.getComponent() == candidate; }

private:
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        // Only a resize re-places the browser; a move leaves the host's local coordinates
        // unchanged.
        if (wasResized)
            selector.placeBrowser();
    }

    void componentBeingDeleted (juce::Component& component) override
    {
        // The watcher unregisters and clears the host here, so its destructor never touches the
        // dying component.
        component.removeComponentListener (this);
        host = nullptr;
    }

    PresetSelector& selector;
    juce::Component::SafePointer<juce::Component> host;
};

// Defined here, where HostWatcher is complete.
PresetSelector::PresetSelector() = default;

PresetSelector::~PresetSelector()
{
    closeBrowser();
}

void PresetSelector::openBrowser()
{
    if (browserOpen)
        return;

    // The flag is set before any work, so a nested open from a callback returns early.
    browserOpen = true;
    if (browser == nullptr)
        browser = std::make_unique<BrowserPopup> (*this);

    auto* host = getTopLevelComponent();
    // The popup is re-parented whenever the top-level component differs from its current parent.
    if (browser->getParentComponent() != host)
    {
        if (auto* oldParent = browser->getParentComponent())
            oldParent->removeChildComponent (browser.get());
        host->addAndMakeVisible (*browser);
    }

    // No watcher is made when the selector is its own top level. A watcher of a different host is
    // replaced.
    if (host != this && (hostWatcher == nullptr || ! hostWatcher->watches (host)))
        hostWatcher = std::make_unique<HostWatcher> (*this, *host);

    placeBrowser();
    browser->setAlwaysOnTop (true);
    browser->toFront (false);
    // Keyboard focus is taken only when the popup is actually on screen.
    if (browser->isShowing() || browser->isOnDesktop())
        browser->grabKeyboardFocus();

    if (onBrowserOpening)
        onBrowserOpening();
    if (onBrowserOpened)
        onBrowserOpened();
}

void PresetSelector::closeBrowser()
{
    if (! browserOpen && browser == nullptr)
        return;

    const bool wasOpen = browserOpen;
    browserOpen = false;
    // The watcher is dropped first, so a host resize during teardown cannot re-place a popup that
    // is being deleted.
    hostWatcher.reset();

    // Handlers of the popup may be running: take it out of the tree, then delete it.
    if (browser != nullptr)
    {
        if (auto* parent = browser->getParentComponent())
            parent->removeChildComponent (browser.get());
        browser.reset();
    }

    // onBrowserClosed fires only when the browser was open, not when a closed leftover popup is
    // cleaned up.
    if (wasOpen && onBrowserClosed)
        onBrowserClosed();
}

void PresetSelector::toggleBrowser()
{
    if (browserOpen)
        closeBrowser();
    else
        openBrowser();
}

void PresetSelector::setBrowserOpen (bool open)
{
    if (open)
        openBrowser();
    else
        closeBrowser();
}

void PresetSelector::repaintBrowser()
{
    if (browserOpen && browser != nullptr)
        browser->repaint();
}

void PresetSelector::placeBrowser()
{
    if (browser == nullptr)
        return;

    auto* host = browser->getParentComponent();
    if (host == nullptr)
        return;

    const auto stripInHost = host->getLocalArea (this, getLocalBounds().toFloat());
    // A strip 300 wide in the selector that spans 450 in the host gives a scale of 1.5. The height
    // is used when the width is zero, and 1 is used when both are zero.
    const float stripScale = getWidth() > 0 ? stripInHost.getWidth() / (float) getWidth()
                           : getHeight() > 0 ? stripInHost.getHeight() / (float) getHeight() : 1.0f;
    const auto hostSize = host == this ? juce::Rectangle<int>() : host->getLocalBounds();
    const auto placement = placePresetBrowser (stripInHost, stripScale, hostSize);

    const auto& metrics = presetBrowserMetrics();
    const auto origin = placement.originInHost;
    // Unit scale at a whole-pixel origin uses plain bounds. Any other placement, such as an origin
    // of (10.5, 20), keeps the bounds at 0, 0 and applies scale and offset as a transform.
    if (placement.scale == 1.0f && origin == origin.toInt().toFloat())
    {
        browser->setTransform ({});
        browser->setBounds (origin.toInt().x, origin.toInt().y, metrics.width, metrics.height);
    }
    else
    {
        browser->setBounds (0, 0, metrics.width, metrics.height);
        browser->setTransform (juce::AffineTransform::scale (placement.scale).translated (origin));
    }
}

} // namespace brindlewood::ui_pro::controls
