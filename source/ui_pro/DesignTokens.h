#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace brindlewood::ui_pro
{

/** Design size of the editor in design pixels, and its minimum size. */
struct DesignSize
{
    int width;     ///< Design width, 1672.
    int height;    ///< Design height, 951.
    int minWidth;  ///< Smallest editor width, 1338 (no component reads it).
    int minHeight; ///< Smallest editor height, 761 (no component reads it).
};

/** Named entries of the palette; entries named reservedN have no reader. */
enum class PaletteColour : int
{
    rootGradientMid = 0,     ///< RootBackground gradient stop at 0.55.
    rootGradientTop,         ///< RootBackground gradient top.
    rootFill,                ///< RootBackground fill and gradient bottom.
    rootRadialTint,          ///< RootBackground radial tint.
    reserved4,
    popupFill,               ///< Preset browser popup fills.
    darkestFill,             ///< Preset strip, preset browser, header bar.
    copyPasteIconFill,       ///< Copy and paste icon fill.
    reserved8,
    reserved9,
    reserved10,
    outline,                 ///< Outline of the root background, A/B control, menus, preset strip.
    crossoverHandle,         ///< Crossover handle while not dragged.
    reserved13,
    reserved14,
    disabledCommandOutline,  ///< Outline of disabled undo/redo and copy/paste buttons.
    reserved16,
    reserved17,
    textPrimary,             ///< Primary text: titles, captions, icons when off.
    textSecondary,           ///< Secondary text: readouts, dividers, chart captions.
    textMuted,               ///< Muted text: lane panel, chart, preset browser.
    reserved21,
    reserved22,
    reserved23,
    accent,                  ///< The kit's accent.
    reserved25,
    warningAmber,            ///< Meter segments from 0 dB.
    dangerRed,               ///< Meter segments from +6 dB.
    reserved28
};

/** The kit's palette of 29 colours, indexed by PaletteColour. */
struct Palette
{
    std::array<juce::Colour, 29> colours;

    /** The colour of a named entry. */
    const juce::Colour& operator[] (PaletteColour entry) const noexcept { return colours[(size_t) entry]; }
};

/** Accent colours by accent index: 0 is the default accent, 1 to 30 the selectable accents. */
using AccentTable = std::array<juce::Colour, 31>;

/** Spacing steps in design pixels; only the header strip height has a reader. */
struct SpacingScale
{
    std::array<int, 14> values;

    /** Height of the editor's header strip (68). */
    int headerStripHeight() const noexcept { return values[10]; }
};

/** Insets of the root background and the header bar. */
struct ComponentMetrics
{
    int rootContentInset;       ///< RootBackground content inset, 12.
    int headerContentInsetX;    ///< HeaderBar horizontal content inset, 30.
    int headerContentInsetY;    ///< HeaderBar vertical content inset, 12.
    std::array<int, 26> unused; ///< Values no component reads.
};

/** Corner radii in design pixels. */
struct CornerRadii
{
    int rootBackground;      ///< 12.
    int presetBrowserPopup;  ///< 8.
    int unusedMedium;        ///< 6, no reader.
    int presetStrip;         ///< 5.
    int unusedSmall;         ///< 4, no reader.
};

/** Stroke widths in design pixels. */
struct StrokeWidths
{
    float outline;      ///< Every control border and plate outline, 1.0.
    float unusedMedium; ///< 1.25, no reader.
    float unusedThick;  ///< 1.5, no reader.
};

/** Font heights and spacings; only the named heights have readers. */
struct Typography
{
    // Values 1 to 39 in order; the ones named unusedNN have no reader.
    float unused01, unused02, unused03, unused04, unused05;
    float headerCaptionHeight;        ///< 19.0.
    float unused07;
    float headerTitleHeight;          ///< 38.0: header title and support panel heading.
    float unused09;
    float headerSubtitleHeight;       ///< 15.0.
    float unused11;
    float presetStripHeight;          ///< 15.0.
    float unused13;
    float abSlotLetterHeight;         ///< 14.0.
    float unused15;
    float presetBrowserHeadingHeight; ///< 18.0.
    float unused17, unused18, unused19, unused20, unused21, unused22, unused23;
    float presetBrowserSmallHeight;   ///< 12.0.
    float unused25, unused26, unused27;
    float presetTextHeight;           ///< 14.0: preset strip and browser text.
    float unused29, unused30, unused31, unused32, unused33, unused34, unused35, unused36, unused37;
    float versionLabelHeight;         ///< 14.0: version label in the editor's footer.
    float unused39;
};

/** Sizes and colours of the rotary knob. */
struct KnobMetrics
{
    int width;                        ///< 86.
    int height;                       ///< 96.
    int sideMargin;                   ///< 2.
    int captionRowHeight;             ///< 16.
    int valueRowHeight;               ///< 18.
    int valueColumnWidth;             ///< Value column in the compact layout, 42.
    int captionGap;                   ///< 5.
    int valueGap;                     ///< 1.
    int unused;                       ///< 24, no reader.
    int knobDiameter;                 ///< 54.
    int dragDistanceFullRange;        ///< Pixels of drag for the full range, 140.
    float captionFontHeight;          ///< 11.0.
    float valueFontHeight;            ///< 13.0.
    float trackWidth;                 ///< Arc width, 3.0.
    float pointerWidth;               ///< 2.5.
    float faceInset;                  ///< 6.0.
    float outerRingWidth;             ///< 1.25.
    float innerRingWidth;             ///< 1.0.
    float ringToTrackGap;             ///< 1.0.
    float trackToHaloGap;             ///< 0.0.
    float haloWidth;                  ///< 1.0.
    float valueHighlightWidth;        ///< 1.0.
    float valueHighlightRadiusOffset; ///< -0.45.
    float pointerTipInset;            ///< 2.0.
    float pointerLengthOffset;        ///< 2.0.
    juce::Colour captionColour;       ///< 0xfff2f4f6.
    juce::Colour valueTextColour;     ///< 0xfff2f4f6.
    juce::Colour disabledColour;      ///< Disabled text, arc and pointer, 0xff4a535b.
    juce::Colour capTop;              ///< 0xff20262b.
    juce::Colour capBottom;           ///< 0xff151a1e.
    juce::Colour highlight;           ///< 0x10ffffff.
    juce::Colour clearWhite;          ///< 0x00ffffff.
    juce::Colour shade;               ///< 0x08000000.
    juce::Colour unusedColour1;       ///< 0xff3b444b, no reader.
    juce::Colour outerRing;           ///< 0xff6a747b.
    juce::Colour innerRing;           ///< 0x80515b62.
    juce::Colour track;               ///< 0xff050708.
    juce::Colour halo;                ///< 0x8c606a72.
    juce::Colour valueHighlightTop;   ///< 0xbffff1a8.
    juce::Colour valueHighlightBottom;///< 0x00fff1a8.
    juce::Colour disabledFace;        ///< 0xff090c0e.
    juce::Colour unusedColour2;       ///< 0xff8f9aa3, no reader.
    juce::Colour unusedColour3;       ///< 0xfff67f2d, no reader.
    float highlightCentreX;           ///< Highlight centre as a fraction of the face width, 0.5.
    float highlightCentreY;           ///< Highlight centre as a fraction of the face height, 0.08.
    float highlightGradientOffset;    ///< Highlight gradient offset as a fraction of the face radius, 0.58.
};

/** Sizes, alphas and colours of the inset plate styles. */
struct InsetPlateMetrics
{
    int contentPadding;                ///< 12.
    int radiusDefault;                 ///< Style 0 and unknown styles, 5.
    int radiusStyle1;                  ///< 4.
    int radiusStyles2To4;              ///< 4.
    float dropShadowAlpha;             ///< 0.5.
    float topHairlineAlpha;            ///< 0.035.
    float outlineAlpha;                ///< Styles 0, 1, 2 and unknown styles, 0.52.
    float outlineAlphaStyle3;          ///< 0.88.
    float accentFillAlphaStyle3;       ///< 0.07.
    float dashedOutlineAlphaStyle4;    ///< 0.62.
    float innerShadowAlphaStyle1;      ///< Inner shadow and inner outline of style 1, 0.34.
    float speckleAlpha;                ///< 0.055.
    float mottleDarkAlpha;             ///< 0.05.
    float mottleLightAlpha;            ///< 0.035.
    float washAlpha;                   ///< 0.03.
    int speckleColumnStep;             ///< 13.
    int speckleRowStep;                ///< 11.
    juce::Colour dropShadowColour;     ///< 0xff010203.
    juce::Colour style0Top;            ///< 0xff14191c.
    juce::Colour style0Base;           ///< 0xff14191c.
    juce::Colour style0Bottom;         ///< 0xff14191c.
    juce::Colour style0Outline;        ///< 0xff354149.
    juce::Colour speckleColour;        ///< 0xff030506.
    juce::Colour mottleDarkColour;     ///< 0xff030607.
    juce::Colour mottleLightColour;    ///< 0xff293238.
    juce::Colour washColour;           ///< 0xff20282d.
    juce::Colour style1Top;            ///< 0xff0b1013.
    juce::Colour style1Base;           ///< 0xff070b0d.
    juce::Colour style1Bottom;         ///< 0xff040608.
    juce::Colour style1Outline;        ///< 0xff1f272e.
    juce::Colour style2Top;            ///< 0xff11171c.
    juce::Colour style2Base;           ///< 0xff0a0e11.
    juce::Colour style2Bottom;         ///< 0xff050708.
    juce::Colour style2Outline;        ///< 0xff263038.
    juce::Colour style3Top;            ///< 0xff171b1c.
    juce::Colour style3Base;           ///< 0xff111313.
    juce::Colour style3Bottom;         ///< 0xff080909 (the outline is the accent).
    juce::Colour style4Top;            ///< 0x33151c21.
    juce::Colour style4Base;           ///< 0x660a0e11.
    juce::Colour style4Bottom;         ///< 0x33050708.
    juce::Colour style4DashedOutline;  ///< 0xff38414a.
};

/** Header slot rectangles in design coordinates; the editor places its controls in slots 1 to 4. */
struct HeaderSlotRects
{
    std::array<juce::Rectangle<int>, 7> slots; ///< Slot n is slots[n - 1].

    /** Slot by its number, 1 to 7. */
    const juce::Rectangle<int>& slot (int number) const noexcept { return slots[(size_t) (number - 1)]; }
};

/** The editor's footer area. */
struct EditorLayoutMetrics
{
    juce::Rectangle<int> footer;  ///< (12, 883, 1648, 56).
    int footerItemInsetX;         ///< 12.
    int footerItemInsetY;         ///< 6.
    int footerRadius;             ///< 5.
    juce::Colour footerFill;      ///< 0xff07090b.
    juce::Colour footerOutline;   ///< 0xff252d34.
    juce::Colour footerDivider;   ///< 0xff1b2228.
};

/** One status chip (CPU usage, latency, sample rate). */
struct StatusChipMetrics
{
    int width;                   ///< 72 (CPU), 86 (latency), 82 (sample rate).
    int height;                  ///< 44.
    int radius;                  ///< 4.
    int textInsetX;              ///< 8.
    int captionTop;              ///< 6.
    int valueTop;                ///< 20.
    float captionFontHeight;     ///< 11.0.
    float valueFontHeight;       ///< 15.0.
    juce::Colour body;           ///< 0xff0b1013.
    juce::Colour bodyDisabled;   ///< 0xff090c0e.
    juce::Colour outline;        ///< 0xff252d34.
    juce::Colour captionColour;  ///< 0xffaab2ba.
    juce::Colour valueColour;    ///< 0xfff2f4f6.
    juce::Colour disabledText;   ///< 0xff4a535b.
};

/** The output-mode chip with its knob. */
struct OutputModeMetrics
{
    int width;                   ///< 174.
    int height;                  ///< 44.
    int radius;                  ///< 4.
    int textInsetX;              ///< 8.
    int captionTop;              ///< 6.
    int valueTop;                ///< 20.
    int textColumnWidth;         ///< 72.
    juce::Rectangle<int> knob;   ///< (76, 0, 96, 44).
    float captionFontHeight;     ///< 11.0.
    float valueFontHeight;       ///< 15.0.
    juce::Colour body;           ///< 0xff0b1013.
    juce::Colour bodyDisabled;   ///< 0xff090c0e.
    juce::Colour outline;        ///< 0xff252d34.
    juce::Colour captionColour;  ///< 0xffaab2ba.
    juce::Colour valueColour;    ///< 0xfff2f4f6.
    juce::Colour disabledText;   ///< 0xff4a535b.
};

/** The oversampling chip and its popup. */
struct OversamplingMetrics
{
    int width;                   ///< 72.
    int height;                  ///< 44.
    int radius;                  ///< 4.
    int textInsetX;              ///< 8.
    int captionTop;              ///< 6.
    int valueTop;                ///< 20.
    int chevronColumnWidth;      ///< 14.
    int popupWidth;              ///< 180.
    int popupRowHeight;          ///< 38.
    int popupInnerInset;         ///< 8.
    int popupGap;                ///< 8.
    int popupRadius;             ///< 8.
    int popupMargin;             ///< 12.
    int rowHighlightRadius;      ///< 5.
    float captionFontHeight;     ///< 11.0.
    float valueFontHeight;       ///< 15.0.
    float popupRowFontHeight;    ///< 14.0.
    float chevronStroke;         ///< 1.35.
    juce::Colour body;           ///< 0xff0b1013.
    juce::Colour bodyHover;      ///< Hovered or open, 0xff11181d.
    juce::Colour bodyDisabled;   ///< 0xff090c0e.
    juce::Colour outline;        ///< 0xff252d34.
    juce::Colour outlineOpen;    ///< 0xbff67f2d.
    juce::Colour captionColour;  ///< Caption and unselected rows, 0xffaab2ba.
    juce::Colour valueColour;    ///< Value and selected row, 0xffffffff.
    juce::Colour disabledText;   ///< 0xff4a535b.
    juce::Colour chevron;        ///< 0xff8f9aa3.
    juce::Colour glow;           ///< 0xfff67f2d.
    juce::Colour popupBackdrop;  ///< 0x01000000.
    juce::Colour popupFill;      ///< 0xf80b1013.
    juce::Colour popupOutline;   ///< 0xff2b343b.
    juce::Colour popupShadow;    ///< 0x66000000.
    juce::Colour rowHovered;     ///< 0x2011181d.
    juce::Colour rowSelected;    ///< 0x33181512.
};

/** The undo/redo pair and the copy/paste painter. */
struct UndoRedoMetrics
{
    int width;                   ///< 78.
    int height;                  ///< 32.
    int buttonWidth;             ///< 36.
    int buttonHeight;            ///< 32.
    int buttonGap;               ///< 6.
    int radius;                  ///< 5.
    float arrowStroke;           ///< 1.6.
    float arrowHeadLength;       ///< 4.5.
    float arrowHeadHalfHeight;   ///< 3.5.
    juce::Colour body;           ///< 0xff0b1013.
    juce::Colour unusedHover;    ///< 0xff11181d, no visible use.
    juce::Colour unusedDown;     ///< 0xff181512, no visible use.
    juce::Colour bodyDisabled;   ///< 0xff090c0e.
    juce::Colour outline;        ///< 0xff252d34.
    juce::Colour icon;           ///< 0xffaab2ba.
    juce::Colour iconHover;      ///< 0xfff67f2d.
    juce::Colour iconDisabled;   ///< 0xff4a535b.
};

/** The A/B compare control. */
struct AbControlMetrics
{
    int width;                     ///< 70.
    int height;                    ///< 32.
    int slotWidth;                 ///< 28.
    int slotHeight;                ///< 32.
    int dividerWidth;              ///< 14.
    int radius;                    ///< 5.
    int underlineHeight;           ///< 2.
    int underlineInset;            ///< 7.
    int underlineBottomMargin;     ///< 4.
    juce::Colour body;             ///< 0xff0b1013.
    juce::Colour slotHover;        ///< 0xff11181d.
    juce::Colour bodyUnavailable;  ///< 0xff090c0e.
    juce::Colour inactiveLetter;   ///< 0xffaab2ba.
    juce::Colour activeLetter;     ///< 0xfff2f4f6.
    juce::Colour divider;          ///< 0xff68727d.
    juce::Colour unavailable;      ///< Letters, divider and underline while unavailable, 0xff4a535b.
    juce::Colour underline;        ///< Underline and glow dot, 0xfff67f2d.
};

/** The header menu button and its popup. */
struct MenuMetrics
{
    int buttonWidth;             ///< 38.
    int buttonHeight;            ///< 32.
    int buttonRadius;            ///< 5.
    int iconBarWidth;            ///< 16.
    int iconBarHeight;           ///< 2.
    int iconBarGap;              ///< 4.
    int popupWidth;              ///< 320.
    int popupMinHeight;          ///< 220.
    int popupMaxHeight;          ///< 620.
    int itemRowHeight;           ///< 42.
    int groupHeaderRowHeight;    ///< 34.
    int separatorRowHeight;      ///< 12.
    int popupRadius;             ///< 8.
    int popupMargin;             ///< Inside the top-level component, 12.
    int popupGap;                ///< Below the button, 8.
    int popupPadding;            ///< 8.
    int unused;                  ///< 5, no reader.
    float labelFontHeight;       ///< Row label, 15.0.
    float detailFontHeight;      ///< Row detail line, 12.5.
    float rowFontHeight;         ///< Group header (bold), 12.0.
    juce::Colour buttonBody;         ///< 0xff0b1013.
    juce::Colour buttonBodyOpen;     ///< Open or hovered, 0xff11181d.
    juce::Colour buttonBodyDisabled; ///< 0xff090c0e.
    juce::Colour buttonOutline;      ///< 0xff252d34.
    juce::Colour buttonOutlineOpen;  ///< 0xbff67f2d.
    juce::Colour popupFill;          ///< 0xf80b1013.
    juce::Colour popupOutline;       ///< 0xff2b343b.
    juce::Colour popupShadow;        ///< 0x66000000, drawn 2 scaled pixels lower.
    juce::Colour popupBackdrop;      ///< 0x01000000.
    std::array<juce::Colour, 5> rowColours; ///< 0x2011181d, 0xff252d34, 0xfff2f4f6, 0xff8f9aa3, 0xfff67f2d.
    juce::Colour icon;               ///< 0xffaab2ba.
    juce::Colour iconOpen;           ///< Icon when open, also the open glow, 0xfff67f2d.
    juce::Colour dangerText;         ///< 0xffff4d4f.
    juce::Colour iconDisabled;       ///< 0xff4a535b.
};

/** The editor's resize grip. */
struct ResizeGripMetrics
{
    int gripSize;                ///< 18, no reader.
    int gripInset;               ///< 3.
    int strokeStep;              ///< 5.
    float strokeThickness;       ///< 1.25.
    juce::Colour normal;         ///< 0x887f8a92.
    juce::Colour hover;          ///< 0xb09aa6ae.
    juce::Colour dragging;       ///< 0x99f67f2d.
};

/** The preset browser popup; the browser gives each layout value its use. */
struct PresetBrowserMetrics
{
    int width;                           ///< 1052.
    int height;                          ///< 660.
    std::array<int, 27> layout;          ///< Layout values in record order.
    std::array<juce::Colour, 3> colours; ///< 0xff07090b, 0x243d4850, 0xfff67f2d.
};

/** The kit's read-only record of look constants: 744 fields of 32 bits in record order. */
struct DesignTokens
{
    DesignSize designSize;
    Palette palette;
    AccentTable accentTable;
    SpacingScale spacingScale;
    ComponentMetrics componentMetrics;
    CornerRadii cornerRadii;
    StrokeWidths strokeWidths;
    // Blocks named unread* hold the place of values no component reads; they stay zero.
    std::array<std::int32_t, 4> unreadAfterStrokeWidths;
    Typography typography;
    std::array<std::int32_t, 12> unreadAfterTypography;
    std::array<std::int32_t, 9> unreadBlock2;
    std::array<std::int32_t, 8> unreadBlock3;
    std::array<std::int32_t, 8> unreadBlock4;
    KnobMetrics knobMetrics;
    std::array<std::int32_t, 6> unreadAfterKnobMetrics;
    std::array<std::int32_t, 22> unreadBlock6;
    InsetPlateMetrics insetPlateMetrics;
    HeaderSlotRects headerSlotRects;
    EditorLayoutMetrics editorLayoutMetrics;
    std::array<juce::Rectangle<int>, 8> footerItemRects;
    StatusChipMetrics cpuUsageMetrics;
    StatusChipMetrics latencyMetrics;
    StatusChipMetrics sampleRateMetrics;
    OutputModeMetrics outputModeMetrics;
    OversamplingMetrics oversamplingMetrics;
    UndoRedoMetrics undoRedoMetrics;
    AbControlMetrics abControlMetrics;
    MenuMetrics menuMetrics;
    ResizeGripMetrics resizeGripMetrics;
    PresetBrowserMetrics presetBrowserMetrics;
    std::array<std::int32_t, 37> unreadAfterPresetBrowser1;
    std::array<std::int32_t, 52> unreadAfterPresetBrowser2;
    std::array<std::int32_t, 16> unreadAfterPresetBrowser3;
    std::array<std::int32_t, 34> unreadAfterPresetBrowser4;
    std::array<std::int32_t, 19> unreadAfterPresetBrowser5;
};

/** The process-wide token record, built on first use; any thread. */
const DesignTokens& getDesignTokens();

/** How many times the record was built in this process: 0 before its first use, 1 after (the
    first-use tests check both). Any thread. */
int designTokensBuildCount() noexcept;

// Block accessors: const references into the process-wide record; any thread.

/** The design size block. */
const DesignSize& designSize();
/** The palette. */
const Palette& palette();
/** The default accent (accent table entry 0). */
const juce::Colour& defaultAccentColour();
/** The spacing scale. */
const SpacingScale& spacingScale();
/** Root background and header insets. */
const ComponentMetrics& componentMetrics();
/** Corner radii. */
const CornerRadii& cornerRadii();
/** Stroke widths. */
const StrokeWidths& strokeWidths();
/** Font heights. */
const Typography& typography();
/** The knob's metrics and colours. */
const KnobMetrics& knobMetrics();
/** The inset plate's metrics and colours. */
const InsetPlateMetrics& insetPlateMetrics();
/** The header slot rectangles. */
const HeaderSlotRects& headerSlotRects();
/** The editor's footer metrics. */
const EditorLayoutMetrics& editorLayoutMetrics();
/** The footer item rectangles inside the footer (the editor keeps its own copy). */
const std::array<juce::Rectangle<int>, 8>& footerItemRects();
/** The CPU usage chip. */
const StatusChipMetrics& cpuUsageMetrics();
/** The latency chip. */
const StatusChipMetrics& latencyMetrics();
/** The sample-rate chip. */
const StatusChipMetrics& sampleRateMetrics();
/** The output-mode chip. */
const OutputModeMetrics& outputModeMetrics();
/** The oversampling chip and popup. */
const OversamplingMetrics& oversamplingMetrics();
/** The undo/redo and copy/paste buttons. */
const UndoRedoMetrics& undoRedoMetrics();
/** The A/B control. */
const AbControlMetrics& abControlMetrics();
/** The menu button and popup. */
const MenuMetrics& menuMetrics();
/** The resize grip. */
const ResizeGripMetrics& resizeGripMetrics();
/** The preset browser popup. */
const PresetBrowserMetrics& presetBrowserMetrics();

/** Accent colour by index: 1 to 30 select an accent, anything else gives the default accent. */
juce::Colour accentColour (int index);

/** Multiplier for caption font heights; always 1. */
float textScale();

/** Scale of bounds against the design size: the smaller ratio, at least 0.01; 1 for empty bounds. */
float uiScale (juce::Rectangle<int> bounds);

/** The design rectangle scaled by uiScale (bounds) and centred in bounds. */
juce::Rectangle<int> fitDesignBounds (juce::Rectangle<int> bounds);

} // namespace brindlewood::ui_pro
