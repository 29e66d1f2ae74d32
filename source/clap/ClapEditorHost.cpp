/*
 * Puts the plug-in's JUCE editor inside a host's X11 window and turns the host's gui-extension
 * sizes into the editor's sizes and back. The host sizes are physical pixels; getPixelScale gives
 * the factor between them and editor pixels, and the two conversion helpers round with it. create
 * must come before every other call; without an editor they return false. destroy, which the
 * destructor also calls, undoes it. Host-driven resizes go through adjustSize and the editor's
 * constrainer. Resizes the editor makes itself reach the host through the component listener, and
 * isApplyingHostSize keeps the two paths from feeding each other.
 */
#include "clap/ClapEditorHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace brindlewood::quenchlet::clap
{

namespace
{
    // Largest term of the whole-number aspect ratio handed to hosts; ample for any window.
    constexpr uint32_t largestRatioTerm = 100000;

    /** The simplest fraction p/q (q within the bound) equal to ratio to double precision, by
        continued fractions: e.g. 1672/868 gives 418:217. */
    void wholeNumberRatio (double ratio, uint32_t& numerator, uint32_t& denominator)
    {
        // Seeds of the convergent recurrence: p/q starts as 1/0 with 0/1 before it. For a ratio
        // below one the first term is 0 and gives 0/1.
        uint64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
        double rest = ratio;

        // Trace for 1.5: term 1 gives a=1 and 1/1, then rest becomes 2; term 2 gives a=2,
        // p=2*1+1=3 and q=2*1+0=2, and 3/2 matches exactly, so the loop stops at 3:2.
        for (int term = 0; term < 32; ++term)
        {
            const double whole = std::floor (rest);
            const auto a = static_cast<uint64_t> (whole);
            const uint64_t p2 = a * p1 + p0;
            const uint64_t q2 = a * q1 + q0;

            // If a term passes the bound, the loop keeps the previous convergent, the last one
            // within limits.
            if (p2 > largestRatioTerm || q2 > largestRatioTerm)
                break;

            p0 = p1;
            q0 = q1;
            p1 = p2;
            q1 = q2;

            // Stops when the fraction is within a relative 1e-12 of the ratio, or when the
            // fractional part is near zero. The reciprocal on the next step would otherwise blow
            // up.
            if (std::abs (static_cast<double> (p1) / static_cast<double> (q1) - ratio) <= ratio * 1.0e-12
                || rest - whole < 1.0e-12)
                break;

            rest = 1.0 / (rest - whole);
        }

        // Both terms are at least 1, so a host never receives a zero term.
        numerator = static_cast<uint32_t> (std::max<uint64_t> (p1, 1));
        denominator = static_cast<uint32_t> (std::max<uint64_t> (q1, 1));
    }

    int toEditorPixels (uint32_t physical, double scale)
    {
        const double logical = static_cast<double> (physical) / scale;
        // Rounds to the nearest editor pixel and keeps the result between 1 and a quarter of the
        // int range. For example, 1000 physical pixels at scale 1.25 give 800.
        return static_cast<int> (std::clamp (std::round (logical), 1.0, static_cast<double> (std::numeric_limits<int>::max() / 4)));
    }

    uint32_t toPhysicalPixels (double logical, double scale)
    {
        // Never less than one physical pixel, even for a zero-sized editor.
        return static_cast<uint32_t> (std::max (1.0, std::round (logical * scale)));
    }
} // namespace

ClapEditorHost::ClapEditorHost (juce::AudioProcessor& processorToUse, const clap_host_t& hostToUse,
                                const clap_host_gui_t* hostGuiToUse)
    : processor (processorToUse), host (hostToUse), hostGui (hostGuiToUse)
{
}

ClapEditorHost::~ClapEditorHost()
{
    destroy();
}

bool ClapEditorHost::isApiSupported (const char* api, bool isFloating) noexcept
{
    return api != nullptr && ! isFloating && std::strcmp (api, CLAP_WINDOW_API_X11) == 0;
}

void ClapEditorHost::getPreferredApi (const char*& api, bool& isFloating) noexcept
{
    api = CLAP_WINDOW_API_X11;
    isFloating = false;
}

bool ClapEditorHost::create (const char* api, bool isFloating)
{
    // A second create while an editor exists is refused, and so is a processor that reports no
    // editor.
    if (editor != nullptr || ! isApiSupported (api, isFloating) || ! processor.hasEditor())
        return false;

    editor.reset (processor.createEditorIfNeeded());

    if (editor == nullptr)
        return false;

    // The listener lets componentMovedOrResized pass the editor's own resizes to the host.
    editor->addComponentListener (this);
    return true;
}

void ClapEditorHost::destroy()
{
    if (editor == nullptr)
        return;

    // The listener goes first, so hiding and unparenting trigger no resize request to the host.
    editor->removeComponentListener (this);
    editor->setVisible (false);
    editor->removeFromDesktop();
    editor.reset();
}

bool ClapEditorHost::getSize (uint32_t& width, uint32_t& height) const
{
    if (editor == nullptr)
        return false;

    const double scale = getPixelScale();
    width = toPhysicalPixels (editor->getWidth(), scale);
    height = toPhysicalPixels (editor->getHeight(), scale);
    return true;
}

bool ClapEditorHost::canResize() const
{
    return editor != nullptr && editor->isResizable();
}

bool ClapEditorHost::getResizeHints (clap_gui_resize_hints_t& hints) const
{
    if (editor == nullptr)
        return false;

    hints = {};
    const bool resizable = editor->isResizable();
    hints.can_resize_horizontally = resizable;
    hints.can_resize_vertically = resizable;

    if (const auto* constrainer = editor->getConstrainer(); resizable && constrainer != nullptr)
    {
        const double ratio = constrainer->getFixedAspectRatio();

        if (ratio > 0.0 && std::isfinite (ratio))
        {
            hints.preserve_aspect_ratio = true;
            // The constrainer gives the ratio as a double, but CLAP wants two whole numbers.
            wholeNumberRatio (ratio, hints.aspect_ratio_width, hints.aspect_ratio_height);
        }
    }

    return true;
}

bool ClapEditorHost::adjustSize (uint32_t& width, uint32_t& height) const
{
    if (! canResize())
        return false;

    const double scale = getPixelScale();
    // Works in editor pixels and converts back to physical pixels only at the end.
    double w = toEditorPixels (width, scale);
    double h = toEditorPixels (height, scale);

    // The same steps JUCE's VST3 client takes for a host's proposed size: the limits first,
    // then the aspect ratio, adjusting the side that is too long and keeping within the limits.
    if (const auto* constrainer = editor->getConstrainer())
    {
        // Limits below one are raised to one, and a maximum below its minimum is raised to that
        // minimum, so clamp always has a valid range.
        const double minW = std::max (1, constrainer->getMinimumWidth());
        const double maxW = std::max (minW, static_cast<double> (constrainer->getMaximumWidth()));
        const double minH = std::max (1, constrainer->getMinimumHeight());
        const double maxH = std::max (minH, static_cast<double> (constrainer->getMaximumHeight()));
        w = std::clamp (w, minW, maxW);
        h = std::clamp (h, minH, maxH);

        if (const double ratio = constrainer->getFixedAspectRatio(); ratio > 0.0 && std::isfinite (ratio))
        {
            // Trace with ratio 2, limits 200..800 by 100..400 and scale 1: 1000x300 first clamps
            // to 800x300; 800/300 is above 2, so the width drops to 300*2=600. That is within the
            // limits, so the result is 600x300.
            if (w / h > ratio)
            {
                w = h * ratio;

                if (w > maxW || w < minW)
                {
                    w = std::clamp (w, minW, maxW);
                    h = w / ratio;
                }
            }
            else
            {
                h = w / ratio;

                if (h > maxH || h < minH)
                {
                    h = std::clamp (h, minH, maxH);
                    w = h * ratio;
                }
            }
        }
    }

    width = toPhysicalPixels (std::round (w), scale);
    height = toPhysicalPixels (std::round (h), scale);
    return true;
}

bool ClapEditorHost::setSize (uint32_t width, uint32_t height)
{
    if (editor == nullptr)
        return false;

    uint32_t adjustedWidth = width;
    uint32_t adjustedHeight = height;

    // adjustSize fails only when the editor is not resizable.
    if (! adjustSize (adjustedWidth, adjustedHeight))
    {
        // A fixed-size editor accepts only its own size.
        uint32_t currentWidth = 0, currentHeight = 0;
        getSize (currentWidth, currentHeight);
        return width == currentWidth && height == currentHeight;
    }

    const double scale = getPixelScale();
    {
        // While this flag is set, componentMovedOrResized sends no request_resize, so a
        // host-driven resize is not echoed back to the host.
        const juce::ScopedValueSetter<bool> applying (isApplyingHostSize, true);
        editor->setSize (toEditorPixels (adjustedWidth, scale), toEditorPixels (adjustedHeight, scale));
    }

    // The editor has still been resized to the nearest accepted size when this returns false.
    return adjustedWidth == width && adjustedHeight == height;
}

bool ClapEditorHost::setParent (const clap_window_t& window)
{
    if (editor == nullptr || window.api == nullptr || std::strcmp (window.api, CLAP_WINDOW_API_X11) != 0 || window.x11 == 0)
        return false;

    // The editor becomes a child window of the host's window, placed at its top left corner.
    editor->setTopLeftPosition (0, 0);
    // The host's X11 window id is passed as JUCE's native parent handle, with no style flags.
    editor->addToDesktop (0, reinterpret_cast<void*> (window.x11));
    // Reports whether JUCE actually gave the editor a native window.
    return editor->isOnDesktop();
}

bool ClapEditorHost::show()
{
    if (editor == nullptr)
        return false;

    editor->setVisible (true);
    return true;
}

bool ClapEditorHost::hide()
{
    if (editor == nullptr)
        return false;

    editor->setVisible (false);
    return true;
}

void ClapEditorHost::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // The editor resized itself (its corner, a layout change): ask the host to follow.
    if (! wasResized || isApplyingHostSize || &component != editor.get() || hostGui == nullptr
        || hostGui->request_resize == nullptr)
        return;

    uint32_t width = 0, height = 0;

    // Sends the host the new size in physical pixels, which is what the host's own size calls use.
    if (getSize (width, height))
        hostGui->request_resize (&host, width, height);
}

double ClapEditorHost::getPixelScale() const
{
    double platformScale = 1.0;

    // Uses the peer's scale while the editor is in a window; before that, the primary display's
    // scale.
    if (auto* peer = editor != nullptr ? editor->getPeer() : nullptr)
        platformScale = peer->getPlatformScaleFactor();
    else if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        platformScale = display->scale;

    const double scale = platformScale * (editor != nullptr ? editor->getDesktopScaleFactor() : 1.0);
    // A zero, negative or non-finite product falls back to 1, so the divisions in toEditorPixels
    // stay defined.
    return scale > 0.0 && std::isfinite (scale) ? scale : 1.0;
}

} // namespace brindlewood::quenchlet::clap
