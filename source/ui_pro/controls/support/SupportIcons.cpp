/*
 * Draws the support panel's line-art icons in two families. Card icons sit on a rounded tile and
 * scale by k = box width / 22. Button glyphs fit a square of side q = min(width, height) and scale
 * by k = q / 18. Both scales have 0.4 as the lower limit. Each entry point sets the colour once,
 * then dispatches on the icon number to a painter. A painter builds a Path from fractions of the
 * box and strokes it with rounded ends, filling small dots and bars directly. Unknown numbers draw
 * only the tile for a card icon and nothing for a glyph.
 */
#include "ui_pro/controls/support/SupportIcons.h"

#include "ui_pro/controls/support/SupportPanelStyle.h"

// Icon geometry below is path data: coordinates in fractions of the icon box (q or b) and
// stroke widths in multiples of k, the box size over its design size.
namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr float cardIconDesignSize = 22.0f;
    constexpr float glyphDesignSize = 18.0f;
    constexpr float smallestUnit = 0.4f;
    // Example: a 22-pixel box gives k = 1, so the tile is 26 pixels square and starts 2 pixels up
    // and left of the box.
    constexpr float tileOverhang = 2.0f;     // the card tile reaches this many k outside the box
    constexpr float tileCorner = 6.0f;

    juce::PathStrokeType roundStroke (float thickness)
    {
        // Curved joints and rounded ends are used for every stroked icon path.
        return juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    }

    /** Maps fractions of the square side q from the box's top-left corner. */
    struct Frame
    {
        // x and y are the box's top-left corner, q the square side, k the stroke scale and cx the
        // box's horizontal centre.
        float x, y, q, k, cx;
        juce::Point<float> at (float a, float b) const { return { x + a * q, y + b * q }; }
        // Only b is a fraction of q; dx is in pixels. Callers therefore pass values already
        // scaled, such as -0.18f * f.q or -0.8f * f.k.
        juce::Point<float> atCentre (float dx, float b) const { return { cx + dx, y + b * q }; }
    };

    // Needs at least one point, since the first is dereferenced unchecked. Each call starts a new
    // subpath, so several calls on one Path give separate strokes drawn by one strokePath.
    void polyline (juce::Path& path, std::initializer_list<juce::Point<float>> points, bool closed = false)
    {
        auto it = points.begin();
        path.startNewSubPath (*it);
        for (++it; it != points.end(); ++it)
            path.lineTo (*it);
        if (closed)
            path.closeSubPath();
    }

    // Card icons -------------------------------------------------------------------------------

    void paintInformation (juce::Graphics& g, juce::Rectangle<float> r, float k)
    {
        // Uses the box width as the unit, so a non-square box stretches only the ring, whose
        // height comes from the box height.
        const float b = r.getWidth(), cx = r.getX() + 0.5f * b;
        juce::Path ring;
        // The ring is inset by k on every side so its 1.4k stroke stays inside the box. At k = 1
        // in a 22-pixel box it is a 20-pixel circle.
        ring.addEllipse (r.getX() + k, r.getY() + k, juce::jmax (b - 2 * k, 0.0f), juce::jmax (r.getHeight() - 2 * k, 0.0f));
        g.strokePath (ring, roundStroke (1.4f * k));
        // The dot sits 0.3b from the top and the stem runs from 0.44b to 0.74b. Both are 2k wide
        // and centred on cx.
        g.fillEllipse (cx - k, r.getY() + 0.3f * b, 2 * k, 2 * k);
        g.fillRect (juce::Rectangle<float> (cx - k, r.getY() + 0.44f * b, 2 * k, 0.3f * b));
    }

    void paintMonitor (juce::Graphics& g, juce::Rectangle<float> r, float k)
    {
        const float b = r.getWidth(), bx = r.getX(), by = r.getY(), cx = bx + 0.5f * b;
        juce::Path screen;
        // The screen is 0.8b wide and 0.5b tall starting 0.2b down. Below it come a 0.2b-wide neck
        // and a base bar 1.8k thick.
        screen.addRoundedRectangle (bx + 0.1f * b, by + 0.2f * b, 0.8f * b, 0.5f * b, 1.5f * k);
        g.strokePath (screen, roundStroke (1.4f * k));
        g.fillRect (juce::Rectangle<float> (cx - 0.1f * b, by + 0.7f * b, 0.2f * b, 0.1f * b));
        g.fillRect (juce::Rectangle<float> (bx + 0.3f * b, by + 0.8f * b, 0.4f * b, 1.8f * k));
    }

    void paintShield (juce::Graphics& g, juce::Rectangle<float> r, float k)
    {
        const float b = r.getWidth(), bx = r.getX(), by = r.getY(), cx = bx + 0.5f * b;
        juce::Path shield;
        // One closed outline: from the top centre out to the shoulders at x = 0.14b and 0.86b,
        // then two cubics that meet at the point 0.92b down.
        shield.startNewSubPath (cx, by + 0.12f * b);
        shield.lineTo (bx + 0.86f * b, by + 0.26f * b);
        shield.lineTo (bx + 0.86f * b, by + 0.54f * b);
        shield.cubicTo (bx + 0.86f * b, by + 0.8f * b, cx, by + 0.92f * b, cx, by + 0.92f * b);
        shield.cubicTo (cx, by + 0.92f * b, bx + 0.14f * b, by + 0.8f * b, bx + 0.14f * b, by + 0.54f * b);
        shield.lineTo (bx + 0.14f * b, by + 0.26f * b);
        shield.closeSubPath();
        g.strokePath (shield, roundStroke (1.5f * k));
    }

    void paintLock (juce::Graphics& g, juce::Rectangle<float> r, float k)
    {
        const float b = r.getWidth(), bx = r.getX(), by = r.getY(), cx = bx + 0.5f * b;
        juce::Path body;
        // The body takes the lower part of the box from 0.42b. The shackle starts and ends on the
        // body's top edge at x = 0.3b and 0.7b.
        body.addRoundedRectangle (bx + 0.2f * b, by + 0.42f * b, 0.6f * b, 0.42f * b, 2 * k);
        g.strokePath (body, roundStroke (1.4f * k));
        juce::Path shackle;
        shackle.startNewSubPath (bx + 0.3f * b, by + 0.42f * b);
        shackle.lineTo (bx + 0.3f * b, by + 0.26f * b);
        shackle.cubicTo (bx + 0.3f * b, by + 0.1f * b, bx + 0.7f * b, by + 0.1f * b, bx + 0.7f * b, by + 0.26f * b);
        shackle.lineTo (bx + 0.7f * b, by + 0.42f * b);
        g.strokePath (shackle, roundStroke (1.5f * k));
        // The keyhole is a 3.2k dot centred on cx.
        g.fillEllipse (cx - 1.6f * k, by + 0.56f * b, 3.2f * k, 3.2f * k);
    }

    // Button glyphs ----------------------------------------------------------------------------

    void paintDocument (juce::Graphics& g, const Frame& f)
    {
        juce::Path p;
        // The page outline, followed by a short corner stroke and three text lines. The last line
        // ends at 0.56 instead of 0.66, so it reads as shorter.
        p.addRoundedRectangle (f.x + 0.18f * f.q, f.y + 0.12f * f.q, 0.58f * f.q, 0.72f * f.q, 1.5f * f.k);
        polyline (p, { f.at (0.62f, 0.12f), f.at (0.76f, 0.26f) });
        polyline (p, { f.at (0.28f, 0.40f), f.at (0.66f, 0.40f) });
        polyline (p, { f.at (0.28f, 0.55f), f.at (0.66f, 0.55f) });
        polyline (p, { f.at (0.28f, 0.70f), f.at (0.56f, 0.70f) });
        g.strokePath (p, roundStroke (1.4f * f.k));
    }

    void paintDownload (juce::Graphics& g, const Frame& f)
    {
        juce::Path p;
        // The shaft runs down the centre. The arrowhead reaches 0.18q to each side, and the tray
        // is an open three-sided line along the bottom.
        polyline (p, { f.atCentre (0, 0.18f), f.atCentre (0, 0.62f) });
        polyline (p, { f.atCentre (-0.18f * f.q, 0.44f), f.atCentre (0, 0.62f), f.atCentre (0.18f * f.q, 0.44f) });
        polyline (p, { f.at (0.18f, 0.76f), f.at (0.18f, 0.86f), f.at (0.82f, 0.86f), f.at (0.82f, 0.76f) });
        g.strokePath (p, roundStroke (1.5f * f.k));
    }

    void paintHeadset (juce::Graphics& g, const Frame& f)
    {
        juce::Path band;
        // The band is an open arch from 0.22 to 0.78 across. The ear cups are filled rounded
        // rectangles at 0.16 and 0.68, each 0.16q wide.
        band.startNewSubPath (f.at (0.22f, 0.62f));
        band.lineTo (f.at (0.22f, 0.48f));
        band.cubicTo (f.at (0.22f, 0.20f), f.at (0.78f, 0.20f), f.at (0.78f, 0.48f));
        band.lineTo (f.at (0.78f, 0.62f));
        g.strokePath (band, roundStroke (1.6f * f.k));
        for (const float a : { 0.16f, 0.68f })
            g.fillRoundedRectangle (f.x + a * f.q, f.y + 0.56f * f.q, 0.16f * f.q, 0.24f * f.q, 2 * f.k);
    }

    void paintEnvelope (juce::Graphics& g, const Frame& f)
    {
        juce::Path p;
        p.addRoundedRectangle (f.x + 0.16f * f.q, f.y + 0.26f * f.q, 0.68f * f.q, 0.48f * f.q, 1.5f * f.k);
        // The flap's ends are pulled 2k in and 3k down from the body's corners so they meet the
        // rounded sides instead of the corners. Its tip is 2k below the centre.
        polyline (p, { f.at (0.16f, 0.26f) + juce::Point<float> (2 * f.k, 3 * f.k),
                       f.at (0.50f, 0.50f) + juce::Point<float> (0, 2 * f.k),
                       f.at (0.84f, 0.26f) + juce::Point<float> (-2 * f.k, 3 * f.k) });
        g.strokePath (p, roundStroke (1.4f * f.k));
    }

    void paintWarning (juce::Graphics& g, const Frame& f)
    {
        juce::Path p;
        // A closed triangle from the top centre to the two bottom corners at 0.80q down.
        polyline (p, { f.atCentre (0, 0.16f), f.at (0.84f, 0.80f), f.at (0.16f, 0.80f) }, true);
        g.strokePath (p, roundStroke (1.5f * f.k));
        // The bar and dot are 1.6k wide and shifted left by 0.8k, so both are centred on cx.
        const auto bar = f.atCentre (-0.8f * f.k, 0.36f);
        g.fillRect (juce::Rectangle<float> (bar.x, bar.y, 1.6f * f.k, 0.22f * f.q));
        const auto dot = f.atCentre (-0.8f * f.k, 0.66f);
        g.fillRect (juce::Rectangle<float> (dot.x, dot.y, 1.6f * f.k, 1.6f * f.k));
    }

    void paintFolder (juce::Graphics& g, const Frame& f)
    {
        juce::Path p;
        // One closed outline draws body and tab together. The tab runs from 0.16 to 0.44 across
        // and rises to 0.30 down.
        polyline (p, { f.at (0.16f, 0.36f), f.at (0.16f, 0.78f), f.at (0.84f, 0.78f), f.at (0.84f, 0.40f),
                       f.at (0.52f, 0.40f), f.at (0.44f, 0.30f), f.at (0.16f, 0.30f) }, true);
        g.strokePath (p, roundStroke (1.4f * f.k));
    }

    void paintBook (juce::Graphics& g, const Frame& f)
    {
        juce::Path p;
        // The closed outline dips to 0.84 at the bottom centre and to 0.30 at the top centre; the
        // second polyline adds the spine between those points.
        polyline (p, { f.at (0.18f, 0.22f), f.at (0.18f, 0.78f), f.atCentre (0, 0.84f), f.at (0.82f, 0.78f),
                       f.at (0.82f, 0.22f), f.atCentre (0, 0.30f) }, true);
        polyline (p, { f.atCentre (0, 0.30f), f.atCentre (0, 0.84f) });
        g.strokePath (p, roundStroke (1.4f * f.k));
    }

    void paintRocket (juce::Graphics& g, const Frame& f)
    {
        juce::Path p;
        // The body is two mirrored cubics from the nose down to a flat base at 0.68. The fins are
        // open strokes below the base, and the filled window is a 3.2k dot centred on cx.
        p.startNewSubPath (f.atCentre (0, 0.14f));
        p.cubicTo (f.at (0.30f, 0.30f), f.at (0.30f, 0.60f), f.at (0.40f, 0.68f));
        p.lineTo (f.at (0.60f, 0.68f));
        p.cubicTo (f.at (0.70f, 0.60f), f.at (0.70f, 0.30f), f.atCentre (0, 0.14f));
        p.closeSubPath();
        polyline (p, { f.at (0.40f, 0.68f), f.at (0.34f, 0.82f), f.at (0.46f, 0.78f) });
        polyline (p, { f.at (0.60f, 0.68f), f.at (0.66f, 0.82f), f.at (0.54f, 0.78f) });
        g.strokePath (p, roundStroke (1.3f * f.k));
        const auto window = f.atCentre (-1.6f * f.k, 0.36f);
        g.fillEllipse (window.x, window.y, 3.2f * f.k, 3.2f * f.k);
    }
} // namespace

void paintSupportCardIcon (juce::Graphics& g, juce::Rectangle<float> box, int icon, juce::Colour colour)
{
    const float b = box.getWidth();
    // Example: the privacy note passes an 18-pixel box at scale 1, so k ≈ 0.82 and the tile
    // reaches about 1.6 pixels outside it.
    const float k = juce::jmax (b / cardIconDesignSize, smallestUnit);
    const juce::Rectangle<float> tile (box.getX() - tileOverhang * k, box.getY() - tileOverhang * k,
                                       juce::jmax (b + 2 * tileOverhang * k, 0.0f),
                                       juce::jmax (box.getHeight() + 2 * tileOverhang * k, 0.0f));
    // The tile is drawn first, so the icon strokes land on top of it.
    g.setColour (supportstyle::tileFill);
    g.fillRoundedRectangle (tile, tileCorner * k);
    g.setColour (supportstyle::tileOutline);
    g.drawRoundedRectangle (tile, tileCorner * k, supportstyle::strokeWidth);

    // The icon painters draw in this colour without setting their own.
    g.setColour (colour);
    switch (icon)
    {
        case (int) SupportCardIcon::information: paintInformation (g, box, k); break;
        case (int) SupportCardIcon::monitor:     paintMonitor (g, box, k); break;
        case (int) SupportCardIcon::shield:      paintShield (g, box, k); break;
        case (int) SupportCardIcon::lock:        paintLock (g, box, k); break;
        default: break;
    }
}

void paintSupportButtonGlyph (juce::Graphics& g, juce::Rectangle<float> box, int icon, juce::Colour colour)
{
    // Taking the shorter side keeps the glyph square in a non-square box. The glyph is drawn from
    // the box's top-left corner, but atCentre points follow the real centre.
    const float q = juce::jmin (box.getWidth(), box.getHeight());
    // Example: a 17.6-pixel box gives q = 17.6 and k ≈ 0.98.
    const Frame f { box.getX(), box.getY(), q, juce::jmax (q / glyphDesignSize, smallestUnit), box.getCentreX() };
    g.setColour (colour);
    switch (icon)
    {
        case (int) SupportGlyph::document: paintDocument (g, f); break;
        case (int) SupportGlyph::download: paintDownload (g, f); break;
        case (int) SupportGlyph::headset: paintHeadset (g, f); break;
        case (int) SupportGlyph::envelope: paintEnvelope (g, f); break;
        case (int) SupportGlyph::warning: paintWarning (g, f); break;
        case (int) SupportGlyph::folder: paintFolder (g, f); break;
        case (int) SupportGlyph::book: paintBook (g, f); break;
        case (int) SupportGlyph::rocket: paintRocket (g, f); break;
        default: break;
    }
}

} // namespace brindlewood::ui_pro::controls
