/*
 * Builds the "toggle-buttons" gallery page. Link, power and on/off buttons are each shown in every
 * entry of the states table. Labelled on/off buttons, a lamp-style row and power and link pairs in
 * six lane accents follow. Every button goes through addInState, which adds it to the sheet, then
 * forces its toggle state, enablement and mouse state. addInState returns the concrete button type
 * so setLabel and setStyle can be chained.
 */
#include "Gallery.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/buttons/LinkIconButton.h"
#include "ui_pro/controls/buttons/OnOffButton.h"
#include "ui_pro/controls/buttons/PowerButton.h"

// The three toggle buttons in every state they show.
namespace
{
    using brindlewood::gallery::GallerySheet;
    namespace ui = brindlewood::ui_pro;
    using namespace brindlewood::ui_pro::controls;

    // One display state: the cell caption, the toggle value, the forced mouse state and the
    // enablement.
    struct State
    {
        const char* caption;
        bool isOn;
        juce::Button::ButtonState mouse;
        bool isEnabled;
    };

    // Seven states per row. "pressed" combines on with buttonDown, and both disabled entries keep
    // buttonNormal.
    const State states[] = {
        { "off", false, juce::Button::buttonNormal, true },
        { "on", true, juce::Button::buttonNormal, true },
        { "off, hover", false, juce::Button::buttonOver, true },
        { "on, hover", true, juce::Button::buttonOver, true },
        { "pressed", true, juce::Button::buttonDown, true },
        { "disabled off", false, juce::Button::buttonNormal, false },
        { "disabled on", true, juce::Button::buttonNormal, false },
    };

    // A template, so the returned reference has the caller's concrete button type rather than
    // juce::Button.
    template <typename ButtonType>
    ButtonType& addInState (GallerySheet& sheet, std::unique_ptr<ButtonType> button, int width, int height,
                            const State& state)
    {
        auto& added = sheet.add (std::move (button), width, height, state.caption);
        // dontSendNotification sets the look without calling any click or state listeners.
        added.setToggleState (state.isOn, juce::dontSendNotification);
        added.setEnabled (state.isEnabled);
        // This comes after setEnabled because JUCE's Button recomputes its state from the real
        // mouse when enablement changes; in the other order the forced mouse state would be
        // overwritten.
        added.setState (state.mouse);
        return added;
    }

    void buildToggleButtons (GallerySheet& sheet)
    {
        // A single accent colour is shared by every button except those in the lane-accent row.
        const auto accent = ui::palette()[ui::PaletteColour::accent];

        sheet.row ("Link 44 x 26");
        for (const auto& state : states)
            addInState (sheet, std::make_unique<LinkIconButton> (accent), 44, 26, state);

        sheet.row ("Power 28 x 28");
        for (const auto& state : states)
            addInState (sheet, std::make_unique<PowerButton> (accent), 28, 28, state);

        sheet.row ("On/off, no label");
        for (const auto& state : states)
            addInState (sheet, std::make_unique<OnOffButton> (accent), 64, 26, state);

        sheet.row ("On/off, labels");
        // Three labels times two toggle states gives six buttons, each 96 px wide.
        for (const auto* label : { "BYPASS", "M/S", "AUTO GAIN" })
            for (const bool isOn : { false, true })
            {
                const State state { isOn ? "on" : "off", isOn, juce::Button::buttonNormal, true };
                addInState (sheet, std::make_unique<OnOffButton> (accent), 96, 26, state).setLabel (label);
            }
        // The longest label in a 64 px button, the width used for unlabelled on/off buttons.
        addInState (sheet, std::make_unique<OnOffButton> (accent), 64, 26, { "too long", true, juce::Button::buttonNormal, true })
            .setLabel ("AUTO GAIN");

        sheet.row ("On/off, lamp style");
        // The same seven states at the smaller 36 x 20 size with the lamp style.
        for (const auto& state : states)
            addInState (sheet, std::make_unique<OnOffButton> (accent), 36, 20, state).setStyle (OnOffButton::lampStyle);

        sheet.row ("Lane accents");
        // Six accent indices, each producing one power and one link button, so the row holds
        // twelve buttons.
        for (const int accentIndex : { 1, 3, 5, 6, 8, 10 })
        {
            // An empty caption; every button in the row is on, enabled and in buttonNormal.
            const State on { "", true, juce::Button::buttonNormal, true };
            addInState (sheet, std::make_unique<PowerButton> (ui::accentColour (accentIndex)), 28, 28, on);
            addInState (sheet, std::make_unique<LinkIconButton> (ui::accentColour (accentIndex)), 44, 26, on);
        }
    }

    // Registers the page under "toggle-buttons" during static initialisation.
    const brindlewood::gallery::GalleryPageRegistrar registrar ("toggle-buttons", buildToggleButtons);
} // namespace
