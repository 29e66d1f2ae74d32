#include "helpers/HostWindow.h"
#include "helpers/XDisplayAtoms.h"
#include "host/clap/ClapTestInstance.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

// The editor through the gui extension, and JUCE's event loop run from the host's main loop
// through posix-fd-support, as a Linux CLAP host drives them.
namespace brindlewood::quenchlet::test
{
namespace
{

const clap_id gainA = expectedParamId ("input_gain_db_a");
const clap_id gainB = expectedParamId ("input_gain_db_b");
const clap_id sensitivity = expectedParamId ("sensitivity");

HostFeatures descriptorHost()
{
    HostFeatures features;
    features.offersTimerSupport = false;
    features.offersPosixFdSupport = true;
    features.offersGui = true;
    return features;
}

const clap_plugin_gui_t* guiOf (const PluginInstance& instance)
{
    return instance.extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
}

// One turn of a host's main loop over everything the plug-in registered: the callback it asked
// for, its timers and its descriptors.
void runHostLoopOnce (const PluginInstance& instance, TestHost& host)
{
    const auto* timerSupport = instance.extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
    const auto timers = host.timers;

    for (const auto& timer : timers)
        timerSupport->on_timer (instance.get(), timer.first);

    pumpRegisteredFds (instance, host);
}

// Runs the host's main loop (its descriptors only, no timer) until the condition holds.
bool pumpFdsUntil (const PluginInstance& instance, TestHost& host, const std::function<bool()>& condition,
                   std::chrono::milliseconds limit = std::chrono::seconds (10))
{
    return brindlewood::test::pumpUntil ([&] { pumpRegisteredFds (instance, host); }, condition, limit);
}

TEST (ClapGui, DeclaresTheExtensionsUnderTheirIds)
{
    ClapModule module;
    TestHost host (descriptorHost());
    PluginInstance instance (module, host);
    ASSERT_TRUE (instance.isValid()) << module.error();

    const auto* gui = guiOf (instance);
    ASSERT_NE (gui, nullptr);
    EXPECT_NE (instance.extension<clap_plugin_posix_fd_support_t> ("clap.posix-fd-support"), nullptr);
    EXPECT_EQ (static_cast<const void*> (gui), instance.get()->get_extension (instance.get(), "clap.gui"));
    EXPECT_EQ (instance.get()->get_extension (instance.get(), "clap/gui"), nullptr) << "a draft id is not ours";

    struct ApiCase
    {
        const char* api;
        bool isFloating;
        bool isSupported;
    };

    const ApiCase cases[] {
        { "x11", false, true }, { "x11", true, false },   { "wayland", false, false }, { "wayland", true, false },
        { "win32", false, false }, { "cocoa", false, false }, { "X11", false, false },   { "", false, false },
        { nullptr, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.api != nullptr ? c.api : "null") << (c.isFloating ? " floating" : " embedded"));
        EXPECT_EQ (gui->is_api_supported (instance.get(), c.api, c.isFloating), c.isSupported);
        EXPECT_EQ (gui->create (instance.get(), c.api, c.isFloating), c.isSupported);

        if (c.isSupported)
            gui->destroy (instance.get());
    }

    const char* preferred = nullptr;
    bool isFloating = true;
    ASSERT_TRUE (gui->get_preferred_api (instance.get(), &preferred, &isFloating));
    EXPECT_STREQ (preferred, "x11");
    EXPECT_FALSE (isFloating);
}

// Before create, and for the calls that belong to floating windows or logical-pixel APIs,
// the answers are neutral.
TEST (ClapGui, AnswersNeutrallyWithoutAnEditorAndForFloatingCalls)
{
    ClapModule module;
    TestHost host (descriptorHost());
    PluginInstance instance (module, host);
    ASSERT_TRUE (instance.isValid()) << module.error();
    const auto* gui = guiOf (instance);
    const auto* plugin = instance.get();

    uint32_t width = 7, height = 7;
    clap_gui_resize_hints_t hints {};
    EXPECT_FALSE (gui->get_size (plugin, &width, &height));
    EXPECT_FALSE (gui->can_resize (plugin));
    EXPECT_FALSE (gui->get_resize_hints (plugin, &hints));
    EXPECT_FALSE (gui->adjust_size (plugin, &width, &height));
    EXPECT_EQ (width, 7u);
    EXPECT_FALSE (gui->set_size (plugin, 800, 400));
    EXPECT_FALSE (gui->show (plugin));
    EXPECT_FALSE (gui->hide (plugin));
    gui->destroy (plugin);

    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_X11, false)) << "one editor at a time";
    EXPECT_FALSE (gui->set_scale (plugin, 2.0)) << "X11 sizes follow the display's own scale";
    clap_window_t window {};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = 0;
    EXPECT_FALSE (gui->set_transient (plugin, &window));
    gui->suggest_title (plugin, "Track 1");
    EXPECT_FALSE (gui->set_parent (plugin, &window)) << "no window to embed in";
    EXPECT_FALSE (gui->set_parent (plugin, nullptr));
    window.api = CLAP_WINDOW_API_WIN32;
    window.x11 = 12345;
    EXPECT_FALSE (gui->set_parent (plugin, &window));
    ASSERT_TRUE (gui->get_size (plugin, &width, &height));
    EXPECT_GT (width, 0u);
    EXPECT_GT (height, 0u);
    gui->destroy (plugin);
    gui->destroy (plugin);
    EXPECT_FALSE (gui->get_size (plugin, &width, &height));
}

// JUCE's event loop joins the host's only after init: a host that has not read the plug-in's
// extensions yet refuses any registration during init (the test host records it, and the
// instance is then invalid, as in hosts built on the CLAP helper library, which abort). The
// loop starts from the main-thread callback that init asks for or, for a host that has not run
// it yet, from editor creation or activation. A host that offers posix-fd-support gets JUCE's
// descriptors instead of a timer, and the processor's own timer (here: a linked gain following
// its partner) runs from them alone; a host that refuses them or offers none keeps the timer.
// Everything registered is removed when the instance goes.
TEST (ClapGui, RunsJuceFromTheHostsDescriptorsOrItsTimerOnceInitIsDone)
{
    enum class Start
    {
        hostCallback,
        editorCreation,
        activation,
    };

    struct Case
    {
        const char* name;
        bool offersFds;
        bool refusesFds;
        Start start;
        bool expectsFds;
    };

    const Case cases[] {
        { "descriptors", true, false, Start::hostCallback, true },
        { "descriptors refused", true, true, Start::hostCallback, false },
        { "timer only", false, false, Start::hostCallback, false },
        { "descriptors, editor created before the callback", true, false, Start::editorCreation, true },
        { "timer only, editor created before the callback", false, false, Start::editorCreation, false },
        { "descriptors, activated before the callback", true, false, Start::activation, true },
        { "timer only, activated before the callback", false, false, Start::activation, false },
    };

    ClapModule module;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostFeatures features;
        features.offersPosixFdSupport = c.offersFds;
        features.offersTimerSupport = true;
        features.offersGui = true;
        TestHost host (features);

        if (c.refusesFds)
            host.fdFunctions().register_fd = [] (const clap_host_t*, int, clap_posix_fd_flags_t) { return false; };

        {
            PluginInstance instance (module, host);
            EXPECT_TRUE (host.callsDuringInit.empty()) << host.callsDuringInit.front() << " during init";
            ASSERT_TRUE (instance.isValid()) << module.error();
            EXPECT_TRUE (host.fds.empty());
            EXPECT_TRUE (host.timers.empty());
            EXPECT_GE (host.mainThreadCallbackRequests.load(), 1);

            switch (c.start)
            {
                case Start::hostCallback:
                    EXPECT_TRUE (runMainThreadCallback (instance, host));
                    break;
                case Start::editorCreation:
                    EXPECT_TRUE (guiOf (instance)->create (instance.get(), CLAP_WINDOW_API_X11, false));
                    guiOf (instance)->destroy (instance.get());
                    break;
                case Start::activation:
                    EXPECT_TRUE (instance.activate (48000.0, 512));
                    instance.deactivate();
                    break;
            }

            EXPECT_EQ (host.fds.empty(), ! c.expectsFds);
            EXPECT_EQ (host.timers.empty(), c.expectsFds) << "a timer only where no descriptors run JUCE";

            for (const auto& [fd, flags] : host.fds)
                EXPECT_NE (flags & CLAP_POSIX_FD_READ, 0u) << fd;

            constexpr double gainDb = -4.5;
            instance.setParam (gainA, gainDb);
            const auto followed = [&] { return instance.value (gainB) == gainDb; };

            if (c.expectsFds)
                EXPECT_TRUE (pumpFdsUntil (instance, host, followed));
            else
                EXPECT_TRUE (runTimersUntil (instance, host, followed));
        }

        EXPECT_TRUE (host.fds.empty());
        EXPECT_TRUE (host.timers.empty());
    }
}

// The editor's own constraints decide: its size limits and fixed aspect ratio (1672:868, from
// half to twice that size), the same table a VST3 host sees.
TEST (ClapGui, ResizesWithinTheEditorsConstraints)
{
    ClapModule module;
    TestHost host (descriptorHost());
    PluginInstance instance (module, host);
    ASSERT_TRUE (instance.isValid()) << module.error();
    const auto* gui = guiOf (instance);
    const auto* plugin = instance.get();
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));

    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (plugin, &width, &height));
    EXPECT_EQ (width, 836u);
    EXPECT_EQ (height, 434u);
    EXPECT_TRUE (gui->can_resize (plugin));

    clap_gui_resize_hints_t hints {};
    ASSERT_TRUE (gui->get_resize_hints (plugin, &hints));
    EXPECT_TRUE (hints.can_resize_horizontally);
    EXPECT_TRUE (hints.can_resize_vertically);
    EXPECT_TRUE (hints.preserve_aspect_ratio);
    ASSERT_GT (hints.aspect_ratio_height, 0u);
    EXPECT_EQ (uint64_t { hints.aspect_ratio_width } * 868u, uint64_t { hints.aspect_ratio_height } * 1672u)
        << hints.aspect_ratio_width << ":" << hints.aspect_ratio_height;

    struct SizeCase
    {
        uint32_t width, height, adjustedWidth, adjustedHeight;
    };

    const SizeCase cases[] {
        { 5000, 5000, 3344, 1736 }, { 100, 100, 836, 434 },   { 1672, 868, 1672, 868 }, { 2000, 868, 1672, 868 },
        { 836, 2000, 836, 434 },    { 0, 0, 836, 434 },       { 1254, 651, 1254, 651 }, { UINT32_MAX, UINT32_MAX, 3344, 1736 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height);
        uint32_t w = c.width, h = c.height;
        ASSERT_TRUE (gui->adjust_size (plugin, &w, &h));
        EXPECT_EQ (w, c.adjustedWidth);
        EXPECT_EQ (h, c.adjustedHeight);

        const bool isExact = c.width == c.adjustedWidth && c.height == c.adjustedHeight;
        EXPECT_EQ (gui->set_size (plugin, c.width, c.height), isExact);
        ASSERT_TRUE (gui->get_size (plugin, &w, &h));
        EXPECT_EQ (w, c.adjustedWidth) << "an inexact size is replaced by the nearest accepted one";
        EXPECT_EQ (h, c.adjustedHeight);
    }

    EXPECT_TRUE (host.resizeRequests.empty());
    gui->destroy (plugin);
}

//==============================================================================
// With a real X server: the editor embedded in a host window the test creates.
class ClapGuiOnDisplay : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { atoms = std::make_unique<brindlewood::test::XDisplayAtoms>(); }
    static void TearDownTestSuite() { atoms.reset(); }

    void SetUp() override
    {
        if (! atoms->hasDisplay())
            GTEST_SKIP() << "needs an X display";
    }

    // Embeds a freshly created editor in the window and shows it; returns its size.
    static std::pair<uint32_t, uint32_t> openEditor (const PluginInstance& instance, const brindlewood::test::HostWindow& window)
    {
        const auto* gui = guiOf (instance);
        uint32_t width = 0, height = 0;
        EXPECT_TRUE (gui->create (instance.get(), CLAP_WINDOW_API_X11, false));
        EXPECT_TRUE (gui->get_size (instance.get(), &width, &height));
        clap_window_t parent {};
        parent.api = CLAP_WINDOW_API_X11;
        parent.x11 = window.id();
        EXPECT_TRUE (gui->set_parent (instance.get(), &parent));
        EXPECT_TRUE (gui->show (instance.get()));
        return { width, height };
    }

    // True once the window shows a painted editor: an embedded child and a picture of many
    // colours where the bare host window is one flat colour.
    static bool showsEditor (const brindlewood::test::HostWindow& window)
    {
        constexpr std::size_t paintedColours = 16;
        return window.countChildren() == 1 && window.grab().countColours() >= paintedColours;
    }

    static std::unique_ptr<brindlewood::test::XDisplayAtoms> atoms;
};

std::unique_ptr<brindlewood::test::XDisplayAtoms> ClapGuiOnDisplay::atoms;

// The whole life of an editor in a host that runs JUCE from its descriptors only (no timer):
// it maps and paints, repaints for a host's parameter change, resizes through adjust_size and
// set_size, stays open while audio runs on another thread, closes and opens again.
TEST_F (ClapGuiOnDisplay, EmbedsPaintsResizesAndReopensWhileProcessing)
{
    ClapModule module;
    TestHost host (descriptorHost());
    PluginInstance instance (module, host);
    ASSERT_TRUE (instance.isValid()) << module.error();
    ASSERT_TRUE (runMainThreadCallback (instance, host));
    ASSERT_TRUE (host.timers.empty());
    const auto* gui = guiOf (instance);
    const auto* plugin = instance.get();

    const auto descriptorsBefore = host.fds.size();
    ASSERT_GT (descriptorsBefore, 0u);
    brindlewood::test::HostWindow window (1000, 600);
    ASSERT_TRUE (window.isOpen());
    const auto [width, height] = openEditor (instance, window);
    window.resize (static_cast<int> (width), static_cast<int> (height));
    ASSERT_TRUE (pumpFdsUntil (instance, host, [&] { return showsEditor (window); }));
    EXPECT_GT (host.fds.size(), descriptorsBefore) << "the editor's X connection joins the host's loop";

    // Audio runs on its own thread for the rest of the test, as in a host.
    ASSERT_TRUE (instance.activate (48000.0, 512));
    auto audio = std::make_unique<ProcessingThread> (instance, 512);

    // A change from the host shows in the window: JUCE's timers and repaints ran from the fds.
    const auto before = window.grab();
    audio->setParam (sensitivity, 90.0);
    EXPECT_TRUE (pumpFdsUntil (instance, host, [&] { return window.grab().pixels != before.pixels; }));

    // Resizing as a host's drag does: adjust, then set the adjusted size.
    if (gui->can_resize (plugin))
    {
        uint32_t w = width * 3 / 2, h = height * 3 / 2;
        ASSERT_TRUE (gui->adjust_size (plugin, &w, &h));
        uint32_t again = w, againH = h;
        ASSERT_TRUE (gui->adjust_size (plugin, &again, &againH));
        EXPECT_EQ (again, w) << "an adjusted size is accepted as it is";
        EXPECT_EQ (againH, h);
        EXPECT_TRUE (gui->set_size (plugin, w, h));
        uint32_t nowW = 0, nowH = 0;
        ASSERT_TRUE (gui->get_size (plugin, &nowW, &nowH));
        EXPECT_EQ (nowW, w);
        EXPECT_EQ (nowH, h);
        EXPECT_TRUE (host.resizeRequests.empty()) << "a size the host set is not asked for again";
        window.resize (static_cast<int> (w), static_cast<int> (h));
        EXPECT_TRUE (pumpFdsUntil (instance, host, [&]
        {
            const auto picture = window.grab();
            // The corner the editor grew into is painted too.
            return picture.width == static_cast<int> (w) && picture.at (picture.width - 3, picture.height - 3) != 0u;
        }));

        // The editor resized by its own corner asks the host to follow, at a size it accepts.
        const auto settle = [&] { pumpFdsUntil (instance, host, [] { return false; }, std::chrono::milliseconds (30)); };
        window.drag (static_cast<int> (w) - 4, static_cast<int> (h) - 4, static_cast<int> (w) + 150, static_cast<int> (h) + 150,
                     settle);
        ASSERT_FALSE (host.resizeRequests.empty()) << "a drag of the editor's corner reaches the host";
        const auto [requestedW, requestedH] = host.resizeRequests.back();
        EXPECT_GT (requestedW, w);
        uint32_t adjustedW = requestedW, adjustedH = requestedH;
        ASSERT_TRUE (gui->adjust_size (plugin, &adjustedW, &adjustedH));
        EXPECT_EQ (adjustedW, requestedW) << "the editor asks only for sizes it accepts";
        EXPECT_EQ (adjustedH, requestedH);
        ASSERT_TRUE (gui->get_size (plugin, &nowW, &nowH));
        EXPECT_EQ (nowW, requestedW);
        EXPECT_EQ (nowH, requestedH);
        ASSERT_TRUE (gui->set_size (plugin, w, h));
    }

    // Hidden, the child window is unmapped; shown again, it paints again.
    EXPECT_TRUE (gui->hide (plugin));
    EXPECT_TRUE (pumpFdsUntil (instance, host, [&] { return window.grab().countColours() == 1; }));
    EXPECT_TRUE (gui->show (plugin));
    EXPECT_TRUE (pumpFdsUntil (instance, host, [&] { return showsEditor (window); }));

    // Closed and opened again, in the same window, with audio still running.
    gui->destroy (plugin);
    EXPECT_TRUE (pumpFdsUntil (instance, host, [&] { return window.countChildren() == 0; }));
    window.resize (1000, 600);
    const auto [reopenedWidth, reopenedHeight] = openEditor (instance, window);
    window.resize (static_cast<int> (reopenedWidth), static_cast<int> (reopenedHeight));
    EXPECT_TRUE (pumpFdsUntil (instance, host, [&] { return showsEditor (window); }));

    const int blocksWithEditor = audio->blocks();
    EXPECT_TRUE (pumpFdsUntil (instance, host, [&] { return audio->blocks() > blocksWithEditor + 10; }));
    EXPECT_TRUE (audio->allWell());
    audio.reset();
    gui->destroy (plugin);
    instance.deactivate();
}

// A host that has not run the callback init asked for when it opens the editor: creating the
// editor hands JUCE's loop to the host (its descriptors, or a timer where it offers none), and
// the editor maps, paints and follows the host's parameter change from that loop alone.
TEST_F (ClapGuiOnDisplay, UpdatesFromTheLoopItsCreationStarted)
{
    ClapModule module;

    for (const bool offersFds : { true, false })
    {
        SCOPED_TRACE (offersFds ? "descriptors" : "timer only");
        HostFeatures features;
        features.offersPosixFdSupport = offersFds;
        features.offersTimerSupport = true;
        features.offersGui = true;
        TestHost host (features);
        PluginInstance instance (module, host);
        ASSERT_TRUE (instance.isValid()) << module.error();

        brindlewood::test::HostWindow window (1000, 600);
        ASSERT_TRUE (window.isOpen());
        const auto [width, height] = openEditor (instance, window);
        EXPECT_EQ (host.fds.empty(), ! offersFds) << "registered when the editor was created";
        EXPECT_EQ (host.timers.empty(), offersFds);
        window.resize (static_cast<int> (width), static_cast<int> (height));

        const auto runHostUntil = [&] (const std::function<bool()>& condition)
        { return brindlewood::test::pumpUntil ([&] { runHostLoopOnce (instance, host); }, condition); };
        ASSERT_TRUE (runHostUntil ([&] { return showsEditor (window); }));

        const auto before = window.grab();
        instance.setParam (sensitivity, 90.0);
        EXPECT_TRUE (runHostUntil ([&] { return window.grab().pixels != before.pixels; }));
        guiOf (instance)->destroy (instance.get());
    }
}

} // namespace
} // namespace brindlewood::quenchlet::test
