#pragma once

#include "clap/ClapAbi.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>

namespace brindlewood::quenchlet::clap
{

/** The plug-in's editor in a CLAP host: what the gui extension asks of it. Only X11 embedding
    is offered (no floating window); sizes are the editor's size in physical pixels, and a
    resizable editor is resized through its own constrainer. Main thread only. */
class ClapEditorHost final : private juce::ComponentListener
{
public:
    /** hostGui may be null (a host that takes no resize requests). */
    ClapEditorHost (juce::AudioProcessor& processor, const clap_host_t& host, const clap_host_gui_t* hostGui);
    ~ClapEditorHost() override;

    /** True for the one API offered: embedded X11. */
    static bool isApiSupported (const char* api, bool isFloating) noexcept;

    /** The API offered, for get_preferred_api. */
    static void getPreferredApi (const char*& api, bool& isFloating) noexcept;

    /** Makes the editor (not yet in a window); false for another API, or if one exists already. */
    bool create (const char* api, bool isFloating);

    /** Deletes the editor, taking it out of the host's window. */
    void destroy();

    /** The editor's size in physical pixels; false without an editor. */
    bool getSize (uint32_t& width, uint32_t& height) const;

    /** True if the editor may be resized by the host. */
    bool canResize() const;

    /** Which directions may change and, for an editor with a fixed aspect ratio, that ratio. */
    bool getResizeHints (clap_gui_resize_hints_t& hints) const;

    /** The size nearest to the one asked for that the editor's constrainer accepts (its
        limits, then its aspect ratio); false if the editor cannot be resized. */
    bool adjustSize (uint32_t& width, uint32_t& height) const;

    /** Resizes the editor to the nearest accepted size; true if that is the size asked for. */
    bool setSize (uint32_t width, uint32_t height);

    /** Embeds the editor in the host's X11 window. */
    bool setParent (const clap_window_t& window);

    bool show();
    bool hide();

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    /** Physical pixels per editor pixel. */
    double getPixelScale() const;

    juce::AudioProcessor& processor;
    const clap_host_t& host;
    const clap_host_gui_t* hostGui;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool isApplyingHostSize = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClapEditorHost)
};

} // namespace brindlewood::quenchlet::clap
