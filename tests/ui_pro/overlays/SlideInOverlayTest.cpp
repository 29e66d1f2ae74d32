/*
 * Tests SlideInOverlay, which slides a sheet in from the right over a darkening backdrop and later
 * slides it out and hides. The fixture swaps the overlay's clock for the settable nowMs and calls
 * timerCallback by hand, so each tickAt is one frame that repeats the same way on every run.
 * onOpened and onClosed append to events, which tests compare with the exact expected sequence.
 * Opening lasts 200 ms on easeOutCubic and closing lasts 160 ms on easeInCubic, and the sheet's
 * left edge is (1 - progress) * width, truncated. A request made mid-animation starts from the
 * current progress, and a different sheet waits in a one-slot queue until the open one has closed.
 */
#include "ui_pro/overlays/SlideInOverlay.h"

#include "helpers/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brindlewood::ui_pro::overlays
{
namespace
{
using test::coloursNear;
using test::mouseEventAt;

// The progress values below are exact powers of a fraction only up to float rounding, so they are
// compared within this margin.
constexpr float progressTolerance = 1.0e-5f;

/** A sheet painted in one colour, named for the event log. */
class Sheet : public juce::Component
{
public:
    // The name is what nameOf writes into the event log.
    Sheet (juce::String sheetName, juce::Colour fill) : colour (fill) { setName (sheetName); }
    void paint (juce::Graphics& g) override { g.fillAll (colour); }

private:
    juce::Colour colour;
};

/** An overlay of 400 x 300 inside a host, driven by a hand-set clock in milliseconds. */
class SlideInTest : public ::testing::Test
{
protected:
    static constexpr int width = 400;
    static constexpr int height = 300;
    // A start away from zero shows that elapsed time is measured from the request's clock reading;
    // the -30 ms frame still gives a positive clock value.
    static constexpr double startMs = 5000.0;

    SlideInTest()
    {
        host.setSize (width, height);
        // Added hidden; the tests expect show to make the overlay visible and the end of a close
        // to hide it again.
        host.addChildComponent (overlay);
        overlay.setBounds (host.getLocalBounds());
        // The lambda reads nowMs on every call, so tickAt only has to change the field.
        overlay.setClock ([this] { return nowMs; });
        overlay.onOpened = [this] (juce::Component* shown) { events.push_back ("opened " + nameOf (shown)); };
        overlay.onClosed = [this] (juce::Component* closed) { events.push_back ("closed " + nameOf (closed)); };
    }

    // Gives "null" when a callback receives no sheet, as happens after the sheet has been deleted.
    static std::string nameOf (juce::Component* sheet) { return sheet == nullptr ? "null" : sheet->getName().toStdString(); }

    /** Sets the clock to startMs + ms and lets the timer tick once. */
    void tickAt (double ms)
    {
        nowMs = startMs + ms;
        // Called directly instead of waiting for the real timer, which the tests only query
        // through isTimerRunning.
        overlay.timerCallback();
    }

    double nowMs = startMs;
    juce::Component host;
    SlideInOverlay overlay;
    Sheet a { "A", juce::Colour (0xff2a6ad8) }, b { "B", juce::Colour (0xff2ad86a) }, c { "C", juce::Colour (0xffd82a6a) };
    std::vector<std::string> events;
};

struct Frame
{
    double ms;      ///< Time since the animation started.
    float progress; ///< Expected progress.
    int contentX;   ///< Expected left edge of the sheet, (1 - progress) * 400 truncated.
};

TEST_F (SlideInTest, OpensIn200MsWithACubicEaseOut)
{
    // Before any tick the sheet is placed at x = width, fully off the right edge.
    overlay.show (&a);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.isAnimating());
    EXPECT_TRUE (overlay.isOpening());
    EXPECT_EQ (a.getParentComponent(), &overlay);
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (width, 0, width, height));

    // Each frame uses progress 1 - (1 - t)^3 with t = ms / 200. At 20 ms, t is 0.1, so progress is
    // 1 - 0.729 = 0.271 and x is 0.729 * 400 = 291.6, truncated to 291. At 199 ms, 1 - 0.005^3
    // still rounds to x 0, yet the animation is not over.
    const Frame frames[] = {
        { 0.0, 0.0f, 400 },       { 20.0, 0.271f, 291 },      { 50.0, 0.578125f, 168 },
        { 100.0, 0.875f, 50 },    { 150.0, 0.984375f, 6 },    { 199.0, 0.999999875f, 0 },
        { -30.0, 0.0f, 400 },     // a clock reading before the start counts as the start
    };
    for (const auto& f : frames)
    {
        SCOPED_TRACE (f.ms);
        tickAt (f.ms);
        EXPECT_NEAR (overlay.getProgress(), f.progress, progressTolerance);
        EXPECT_EQ (a.getX(), f.contentX);
        EXPECT_TRUE (overlay.isAnimating());
    }
    EXPECT_TRUE (events.empty());

    // Only reaching the full 200 ms ends the animation, stops the timer and fires onOpened once.
    tickAt (200.0);
    EXPECT_FLOAT_EQ (overlay.getProgress(), 1.0f);
    EXPECT_FALSE (overlay.isAnimating());
    EXPECT_FALSE (overlay.isTimerRunning());
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (0, 0, width, height));
    EXPECT_EQ (events, std::vector<std::string> { "opened A" });
}

TEST_F (SlideInTest, ClosesIn160MsWithACubicEaseInThenHides)
{
    overlay.show (&a);
    tickAt (200.0);
    events.clear();

    overlay.close(); // at 200 ms
    EXPECT_TRUE (overlay.isAnimating());
    EXPECT_FALSE (overlay.isOpening());

    constexpr double closeStart = 200.0;
    // Closing progress is 1 - t^3 with t = ms / 160. At 40 ms that is 1 - 0.015625 = 0.984375, and
    // x is 6.25, truncated to 6. At 159 ms, x is 392.
    const Frame frames[] = {
        { 40.0, 0.984375f, 6 }, { 80.0, 0.875f, 50 }, { 120.0, 0.578125f, 168 }, { 159.0, 0.018633f, 392 },
    };
    for (const auto& f : frames)
    {
        SCOPED_TRACE (f.ms);
        tickAt (closeStart + f.ms);
        EXPECT_NEAR (overlay.getProgress(), f.progress, progressTolerance);
        EXPECT_EQ (a.getX(), f.contentX);
    }
    EXPECT_TRUE (events.empty());

    tickAt (closeStart + 160.0);
    EXPECT_FLOAT_EQ (overlay.getProgress(), 0.0f);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (a.isVisible());
    // The closed sheet stays a hidden child of the overlay; the overlay does not detach it.
    EXPECT_EQ (a.getParentComponent(), &overlay); // stays a hidden child until its owner acts
    EXPECT_EQ (overlay.getActiveContent(), nullptr);
    EXPECT_EQ (events, std::vector<std::string> { "closed A" });
}

TEST_F (SlideInTest, ShowingAnotherSheetClosesTheCurrentOneFirst)
{
    overlay.show (&a);
    tickAt (200.0);
    events.clear();

    // Asking for B while A is open starts A's close and holds B in the queue; B is neither shown
    // nor made active yet.
    overlay.show (&b); // at 200 ms: A starts closing, B waits
    EXPECT_EQ (overlay.getActiveContent(), &a);
    EXPECT_EQ (overlay.getQueuedContent(), &b);
    EXPECT_FALSE (overlay.isOpening());
    tickAt (280.0);
    EXPECT_NEAR (overlay.getProgress(), 0.875f, progressTolerance);
    EXPECT_FALSE (b.isVisible());

    // A's 160 ms close ends at 360. The same tick reports A closed and starts B's opening from
    // progress 0.
    tickAt (360.0); // A is out; B starts opening at once
    EXPECT_EQ (events, std::vector<std::string> { "closed A" });
    EXPECT_EQ (overlay.getActiveContent(), &b);
    EXPECT_TRUE (overlay.isOpening());
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FLOAT_EQ (overlay.getProgress(), 0.0f);

    tickAt (460.0);
    EXPECT_NEAR (overlay.getProgress(), 0.875f, progressTolerance);
    tickAt (560.0);
    EXPECT_EQ (events, (std::vector<std::string> { "closed A", "opened B" }));
    EXPECT_FALSE (a.isVisible());
    EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (0, 0, width, height));
}

TEST_F (SlideInTest, OnlyTheLastQueuedSheetOpens)
{
    overlay.show (&a);
    tickAt (200.0);
    overlay.show (&b);
    tickAt (260.0);
    // The close restarts at 260 from A's progress there (t = 60/160, about 0.947) and lasts a full
    // 160 ms again, so it ends at 420, not 360.
    overlay.show (&c); // the closing restarts from where it is and lasts 160 ms again
    EXPECT_EQ (overlay.getQueuedContent(), &c);
    tickAt (419.0);
    EXPECT_GT (overlay.getProgress(), 0.0f);
    tickAt (420.0);
    tickAt (620.0);
    EXPECT_EQ (events, (std::vector<std::string> { "opened A", "closed A", "opened C" }));
    // c replaced b in the queue before b's turn came, so b was never added to the overlay.
    EXPECT_NE (b.getParentComponent(), &overlay);
    EXPECT_FALSE (b.isVisible());
}

TEST_F (SlideInTest, EscapeWhileOpeningReversesFromTheCurrentPosition)
{
    overlay.show (&a);
    tickAt (50.0);
    ASSERT_NEAR (overlay.getProgress(), 0.578125f, progressTolerance);

    // Returning true means Escape was consumed here.
    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &a));
    EXPECT_FALSE (overlay.isOpening());
    EXPECT_NEAR (overlay.getProgress(), 0.578125f, progressTolerance); // no jump

    // From 0.578125 towards 0 with t^3 over a full 160 ms.
    const Frame frames[] = { { 130.0, 0.505859375f, 197 }, { 170.0, 0.334228515f, 266 } };
    for (const auto& f : frames)
    {
        SCOPED_TRACE (f.ms);
        tickAt (f.ms);
        EXPECT_NEAR (overlay.getProgress(), f.progress, progressTolerance);
        EXPECT_EQ (a.getX(), f.contentX);
    }
    EXPECT_TRUE (events.empty());
    // 210 ms is the Escape at 50 ms plus the full 160 ms.
    tickAt (210.0);
    EXPECT_FLOAT_EQ (overlay.getProgress(), 0.0f);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (events, std::vector<std::string> { "closed A" });
}

TEST_F (SlideInTest, ShowingTheClosingSheetAgainReopensItFromWhereItIs)
{
    overlay.show (&a);
    tickAt (200.0);
    overlay.close();
    tickAt (280.0);
    ASSERT_NEAR (overlay.getProgress(), 0.875f, progressTolerance);
    overlay.show (&a);
    EXPECT_TRUE (overlay.isOpening());
    tickAt (380.0); // half of the 200 ms: 0.875 + 0.125 * 0.875
    EXPECT_NEAR (overlay.getProgress(), 0.984375f, progressTolerance);
    tickAt (480.0);
    // The close never finished, so no closed event appears, and the completed reopening reports
    // opened a second time.
    EXPECT_EQ (events, (std::vector<std::string> { "opened A", "opened A" }));
}

TEST_F (SlideInTest, RequestsThatChangeNothingDoNothing)
{
    // With nothing shown, a close and a null sheet passed to show or toggle start no animation and
    // fire no callback.
    overlay.close(); // nothing shown
    overlay.show (nullptr);
    overlay.toggle (nullptr);
    EXPECT_FALSE (overlay.isAnimating());
    EXPECT_FALSE (overlay.isVisible());

    overlay.show (&a);
    tickAt (200.0);
    // Showing the fully open active sheet again does not restart anything.
    overlay.show (&a); // already fully open
    EXPECT_FALSE (overlay.isAnimating());
    // Keys other than Escape return false, so they stay available to other key handlers.
    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress ('a'), &a)); // passed on
    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &a));
    EXPECT_FALSE (overlay.isAnimating());
    EXPECT_EQ (events, std::vector<std::string> { "opened A" });
}

TEST_F (SlideInTest, ToggleClosesAnOpenSheetAndOpensOtherwise)
{
    overlay.toggle (&a);
    EXPECT_TRUE (overlay.isOpening());
    tickAt (100.0);
    // Toggling a sheet that is still opening takes the show path: it restarts from 0.875 with a
    // fresh 200 ms, so it is fully open at 300.
    overlay.toggle (&a); // still sliding in: toggling shows it (restarting the opening)
    EXPECT_TRUE (overlay.isOpening());
    tickAt (300.0);
    overlay.toggle (&a);
    EXPECT_FALSE (overlay.isOpening());
    EXPECT_TRUE (overlay.isAnimating());
    tickAt (460.0);
    EXPECT_EQ (events, (std::vector<std::string> { "opened A", "closed A" }));
}

TEST_F (SlideInTest, BackdropClickClosesAndSheetClickGoesToTheSheet)
{
    host.setVisible (true);
    overlay.show (&a);
    tickAt (50.0); // the sheet's left edge is at 168
    // Left of the sheet's edge at 168, hit-testing lands on the overlay itself; that backdrop area
    // is what takes the closing click.
    EXPECT_EQ (overlay.getComponentAt (100, 150), &overlay);
    EXPECT_EQ (overlay.getComponentAt (300, 150), &a);

    overlay.mouseDown (mouseEventAt (overlay, { 100.0f, 150.0f }));
    EXPECT_FALSE (overlay.isOpening());
    EXPECT_TRUE (overlay.isAnimating());
}

TEST_F (SlideInTest, SheetFollowsResizes)
{
    overlay.show (&a);
    tickAt (50.0);
    overlay.setSize (600, 200); // at 0.578125 of 600: x = 253.125 truncated
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (253, 0, 600, 200));
    tickAt (200.0);
    overlay.setSize (800, 500);
    // Once fully open, the sheet simply fills the new size.
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (0, 0, 800, 500));
}

TEST_F (SlideInTest, SheetDeletedWhileClosingStillEndsTheAnimation)
{
    auto doomed = std::make_unique<Sheet> ("D", juce::Colours::grey);
    overlay.show (doomed.get());
    tickAt (200.0);
    overlay.close();
    tickAt (280.0);
    // Deleting the sheet removes it from the overlay mid-close; the close still runs on the clock
    // to 360.
    doomed.reset();
    tickAt (300.0);
    EXPECT_TRUE (overlay.isAnimating());
    tickAt (360.0);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (overlay.isAnimating());
    // onClosed gets null because the sheet no longer exists.
    EXPECT_EQ (events, (std::vector<std::string> { "opened D", "closed null" }));
}

TEST_F (SlideInTest, QueuedSheetDeletedBeforeItsTurnIsNotShown)
{
    auto doomed = std::make_unique<Sheet> ("D", juce::Colours::grey);
    overlay.show (&a);
    tickAt (200.0);
    overlay.show (doomed.get());
    doomed.reset();
    // At 360 A's close ends and the queued sheet is found gone, so the overlay hides, clears the
    // queue and reports no opening.
    tickAt (360.0);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getQueuedContent(), nullptr);
    EXPECT_EQ (events, (std::vector<std::string> { "opened A", "closed A" }));
}

TEST_F (SlideInTest, OnClosedMayDeleteTheSheet)
{
    auto owned = std::make_unique<Sheet> ("P", juce::Colours::grey);
    // This callback deletes the sheet it is handed. The test then checks that the overlay has no
    // children left and still shows another sheet.
    overlay.onClosed = [&] (juce::Component* closed)
    {
        events.push_back ("closed " + nameOf (closed));
        if (closed == owned.get())
            owned.reset();
    };
    overlay.show (owned.get());
    tickAt (200.0);
    overlay.close();
    tickAt (360.0);
    EXPECT_EQ (owned, nullptr);
    EXPECT_EQ (overlay.getNumChildComponents(), 0);
    overlay.show (&a); // the overlay works on afterwards
    tickAt (560.0);
    EXPECT_EQ (events, (std::vector<std::string> { "opened P", "closed P", "opened A" }));
}

TEST_F (SlideInTest, BackdropDarkensWithTheProgress)
{
    host.setVisible (true);
    const auto white = juce::Colours::white;
    const auto render = [&]
    {
        // Paints the whole host, backdrop and sheet included, onto a white image so the backdrop's
        // alpha is measurable.
        return test::paintedImage (width, height, white, [&] (juce::Graphics& g) { host.paintEntireComponent (g, false); });
    };

    overlay.show (&a);
    tickAt (50.0); // progress 0.578125, sheet from column 168
    auto image = render();
    // The backdrop is black at alpha 0.55 * progress; at progress 0.578125 that is about 0.318
    // over white.
    EXPECT_TRUE (coloursNear (image.getPixelAt (60, 150), white.overlaidWith (juce::Colours::black.withAlpha (0.55f * 0.578125f))));
    EXPECT_TRUE (coloursNear (image.getPixelAt (300, 150), juce::Colour (0xff2a6ad8)));

    tickAt (200.0);
    image = render();
    EXPECT_TRUE (coloursNear (image.getPixelAt (10, 150), juce::Colour (0xff2a6ad8))); // the sheet covers it all
}

TEST_F (SlideInTest, DestroyingTheOverlayLeavesTheSheetAlive)
{
    Sheet survivor { "S", juce::Colours::grey };
    {
        // Destroyed while its sheet is opening: the sheet is detached but not deleted, and
        // onClosed does not fire.
        SlideInOverlay transient;
        transient.setSize (width, height);
        transient.onClosed = [this] (juce::Component*) { events.push_back ("closed"); };
        transient.show (&survivor);
        EXPECT_EQ (survivor.getParentComponent(), &transient);
    }
    EXPECT_EQ (survivor.getParentComponent(), nullptr);
    EXPECT_TRUE (events.empty());
}

TEST (SlideInEasing, CubicCurves)
{
    struct Case { float t, out, in; };
    // easeOutCubic is 1 - (1 - t)^3 and easeInCubic is t^3. For example, at t = 0.25 they give 1 -
    // 0.421875 = 0.578125 and 0.015625.
    const Case cases[] = { { 0.0f, 0.0f, 0.0f }, { 0.5f, 0.875f, 0.125f }, { 0.25f, 0.578125f, 0.015625f }, { 1.0f, 1.0f, 1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.t);
        EXPECT_FLOAT_EQ (easeOutCubic (c.t), c.out);
        EXPECT_FLOAT_EQ (easeInCubic (c.t), c.in);
    }
}

// Escape pressed while the sheet has the keyboard focus travels up to the overlay.
// A real window: it takes its turn on the display with the other windowed tests.
class SlideInOnDisplay : public SlideInTest {};

TEST_F (SlideInOnDisplay, EscapeFromTheFocusedSheetClosesItInARealWindow)
{
    QUENCHLET_REQUIRE_DISPLAY();
    a.setWantsKeyboardFocus (true);
    host.setVisible (true);
    // A native window gives the host a peer, so the key press below goes through real focus
    // routing.
    host.addToDesktop (0);
    overlay.show (&a);
    tickAt (200.0);
    ASSERT_TRUE (overlay.isShowing());
    a.grabKeyboardFocus();
    auto* peer = host.getPeer();
    ASSERT_NE (peer, nullptr);
    // The press is sent to the focused sheet. The sheet does not handle Escape, so the press
    // travels up to the overlay's keyPressed, which begins the close.
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (overlay.isOpening());
    EXPECT_TRUE (overlay.isAnimating());
    host.removeFromDesktop();
}

} // namespace
} // namespace brindlewood::ui_pro::overlays
