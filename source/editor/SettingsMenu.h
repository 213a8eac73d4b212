#pragma once

#include "editor/SectionContext.h"
#include "uikit/SettingsSidePanel.h"

#include <functional>
#include <memory>
#include <vector>

/**
    The rows of the settings panel that the header's options button opens, and the panel.

    The rows are described as data (a table of items, sub-menus and separators, with
    their ticks read when the table is made) and turned into the menu that the panel
    shows. Each row's action runs later, from the panel, and only while the window is
    still there; what a row changes beyond the processor and the settings files it asks
    of the window through its hooks.
*/
class SettingsMenu
{
public:
    /** The texts of the rows. */
    struct Labels
    {
        static constexpr const char* globalSettings = "Global Settings";
        static constexpr const char* showDotTail = "Show dot tail";
        static constexpr const char* extendRate = "Extend Rate Time (Hz)";
        static constexpr const char* extendSmooth = "Extend Smooth Range";
        static constexpr const char* state = "Copy and Paste";
        static constexpr const char* copyState = "Copy State";
        static constexpr const char* pasteState = "Paste State";
        static constexpr const char* notifications = "Notifications";
        static constexpr const char* swapMouseButtons = "Swap Mouse Buttons";
        static constexpr const char* guiAcceleration = "GUI Acceleration";
        static constexpr const char* graphics = "Graphics Controls";
        static constexpr const char* brightness = "Brightness";
        static constexpr const char* contrast = "Contrast";
        static constexpr const char* reset = "Reset";
        static constexpr const char* windowSize = "Window Size";
        static constexpr const char* small = "Small";
        static constexpr const char* normal = "Normal";
        static constexpr const char* large = "Large";
        static constexpr const char* webPage = "Visit Website";
        static constexpr const char* about = "About Tessara";
    };

    /** What the rows and the panel ask of the window. */
    struct Hooks
    {
        std::function<void()> showDotTailChanged;
        std::function<void (bool swap)> swapMouseButtons;
        std::function<void (bool attach)> attachOpenGL;
        std::function<void()> graphicsChanged;
        std::function<void (double scale)> chooseWindowScale;
        std::function<void()> openWebsite;
        std::function<void()> showAbout;
        std::function<void()> closeOtherPanels;
        std::function<void()> panelClosed;
    };

    SettingsMenu (SectionContext& context, Hooks hooks);
    ~SettingsMenu();

    /** Refills the menu that the panel shows as rows. */
    void buildSettingsRows();

    /** Opens the panel, or closes the open one. */
    void toggleSettingsPanel();
    void closeSettingsPanel();

    /** The panel's behaviour of a row reached through path (the sub-menus' texts). */
    static corvel::SettingsSidePanel::Behaviour classifySettingsRow (const juce::StringArray& path,
                                                                     const juce::PopupMenu::Item& item);

    const juce::PopupMenu& getMenu() const noexcept { return menu; }
    corvel::SettingsSidePanel* getPanel() const noexcept { return panel.get(); }

private:
    struct Row;

    std::vector<Row> describeRows();
    std::vector<Row> percentSteps (float current, std::function<void (float)> choose);
    std::function<void()> act (std::function<void()> action) const;
    static juce::PopupMenu makeMenu (const std::vector<Row>& rows, juce::Colour iconColour);
    void rewriteParameter (int index);

    SectionContext& context;
    Hooks hooks;

    juce::PopupMenu menu;
    std::unique_ptr<corvel::SettingsSidePanel> panel;

    JUCE_DECLARE_NON_COPYABLE (SettingsMenu)
};
