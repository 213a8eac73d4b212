#pragma once

#include "editor/AboutWindow.h"
#include "editor/FormantSection.h"
#include "editor/LfoColumn.h"
#include "editor/MakerLinks.h"
#include "editor/MasterSection.h"
#include "editor/MenuValueBox.h"
#include "editor/ModulatedCorvelKnob.h"
#include "editor/PadSection.h"
#include "editor/PadXY.h"
#include "editor/ParameterValueBox.h"
#include "editor/SectionBypassButton.h"
#include "editor/SectionContext.h"
#include "editor/SettingsWindow.h"
#include "editor/TextToggleButton.h"
#include "editor/ToggleButton.h"
#include "editor/VerticalParameterSlider.h"
#include "editor/VowelSection.h"
#include "editor/WaveformBox.h"
#include "engine/EditorSnapshot.h"
#include "presets/ComboboxSubmenu.h"
#include "presets/PresetBrowser.h"
#include "presets/PresetSaveWindow.h"
#include "services/CorvelTopNotificationAmount.h"
#include "services/GlobalSettings.h"
#include "services/NotificationWindow.h"
#include "uikit/CorvelButton.h"
#include "uikit/CorvelKnob.h"
#include "uikit/CorvelTopBox.h"
#include "uikit/GraphicsAdjustmentEffect.h"
#include "uikit/SettingsSidePanel.h"
#include "uikit/ValueBox.h"

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <memory>
#include <optional>

class TessaraAudioProcessor;
class TessaraProcessorEditor;

/**
    The whole visible editor: one component of 1100 x 600 design pixels, scaled as a
    whole by the editor shell, that owns every control by value and listens to all of
    them.

    Knobs, value boxes, formant faders, the SOFT CLIP button and the header's Bypass
    button are bound to their parameters; the power and sync toggles are mapped to
    theirs by the click handler. A 16 ms timer copies the parameters into the controls
    and, when the processor's callback lock is free, takes an engine snapshot for the
    pad, the vowel menu and the LFO shape displays.
*/
class TessaraPluginWindow : public juce::Component,
                            public juce::Button::Listener,
                            public juce::ActionListener,
                            public juce::MultiTimer,
                            public juce::OpenGLRenderer
{
public:
    TessaraPluginWindow (TessaraAudioProcessor& processor, TessaraProcessorEditor& editor);
    ~TessaraPluginWindow() override;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    void buttonClicked (juce::Button* button) override;
    void actionListenerCallback (const juce::String& message) override;
    void timerCallback (int timerId) override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    //==============================================================================
    /** Copies the lock flags of every lockable control into the processor's lock list. */
    void rebuildParameterLockList();

    /** Refills the vowel menu from the vowel sequence (after a new snapshot when asked). */
    void refreshVowelMenu (bool takeSnapshot);

    /** Puts one slot box per vowel of the sequence round the pad, in the middle of its sector. */
    void placeVowelSlotBoxes();

    /** Shows the vowel menu and the two centre knobs with their captions. */
    void showCentreControls();

    /** Gives an LFO column's Rate knob its step (0 vowel, 1 emphasis, 2 drift, -1 all). */
    void updateLfoRateStep (int column);

    /** Applies the processor's brightness and contrast to the whole window. */
    void updateGraphicsAdjustment();

    /** One tick of the 16 ms refresh. */
    void refresh();

    /** Loads the preset browser's current preset into the processor and shows it; a preset
        that cannot be loaded is reported and leaves everything as it was. */
    void loadBrowserPreset();

    /** The loaded preset was renamed or moved in the browser: the processor takes its new
        path and name and keeps its sound. */
    void followMovedPreset (const juce::String& path);

    //==============================================================================
    /** The header's actions. */
    void showMakerMenu();
    void showSaveDialog();
    void confirmDeletePreset();
    void randomizeControls();
    void showNotifications();

    /** The save dialog's callback: writes the preset and its metadata and makes it current. */
    juce::Result savePreset (const corvel::PresetSaveWindow::SaveDetails& details);

    /** The name a preset file is asked about before it is deleted: its file name without
        the extension, or the whole file name when its only dot comes first. */
    static juce::String presetNameOfPath (const juce::String& path);

    /** How the maker menu and the web-page row open their addresses. */
    void setLinkOpener (MakerLinks::Opener opener);

    //==============================================================================
    /** Refills the settings menu that the settings panel shows as rows. */
    void buildSettingsRows();

    /** Opens the settings panel, or closes the open one. */
    void toggleSettingsPanel();

    /** The panel's behaviour of a settings row reached through path (the sub-menus' texts). */
    static corvel::SettingsSidePanel::Behaviour classifySettingsRow (const juce::StringArray& path,
                                                                     const juce::PopupMenu::Item& item);

    /** The texts of the settings rows. */
    struct SettingsLabels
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

    //==============================================================================
    /** The LFO columns, in the order of updateLfoRateStep. */
    enum Column
    {
        vowelColumn = 0,
        emphasisColumn = 1,
        driftColumn = 2
    };

    /** The controls of one LFO column. */
    using LfoColumnControls = LfoColumn::Controls;

    const juce::Array<corvel::CorvelKnob*>& getKnobList() const noexcept { return knobs; }
    const juce::Array<corvel::CorvelButton*>& getButtonList() const noexcept { return buttons; }

    /** The control of the knob list, or of the button list, bound or mapped to a parameter. */
    corvel::CorvelKnob* findKnob (int parameterIndex) const;
    corvel::CorvelButton* findToggle (int parameterIndex);

    LfoColumnControls& getLfoColumn (int column) noexcept;
    PadXY& getPad() noexcept { return centre->getPad(); }
    tessaui::MenuValueBox& getVowelMenu() noexcept { return centre->getVowelMenu(); }
    corvel::ValueBox& getVowelSlotBox (int slot) noexcept { return centre->getVowelSlotBox (slot); }
    juce::Point<int> getVowelSlotPosition (int slot) const noexcept { return centre->getVowelSlotPosition (slot); }
    double getVowelSlotAngle (int slot) const noexcept { return centre->getVowelSlotAngle (slot); }
    tessaui::TextToggleButton& getEditButton() noexcept { return vowels->getEditButton(); }
    tessaui::TextToggleButton& getSoftClipButton() noexcept { return master->getSoftClipButton(); }
    tessaui::VerticalParameterSlider& getFormantSlider (int formant) noexcept { return formants->getFader (formant); }
    tessaui::ModulatedCorvelKnob& getEmphasisKnob() noexcept { return centre->getEmphasisKnob(); }
    tessaui::ModulatedCorvelKnob& getDriftKnob() noexcept { return centre->getDriftKnob(); }
    SettingsWindow& getCustomVowelEditor() noexcept { return vowels->getCustomVowelEditor(); }
    AboutWindow& getAboutWindow() noexcept { return aboutWindow; }
    corvel::NotificationWindow& getNotificationWindow() noexcept { return notificationWindow; }
    corvel::CorvelTopNotificationAmount& getUnreadBadge() noexcept { return unreadBadge; }
    corvel::ComboboxSubmenu& getPresetBox() noexcept { return presetBox; }
    corvel::PresetBrowser& getPresetBrowser() noexcept { return presetBrowser; }
    corvel::PresetSaveWindow& getSaveDialog() noexcept { return saveDialog; }
    corvel::CorvelButton& getNotificationsButton() noexcept { return notificationsButton; }
    corvel::CorvelButton& getBypassButton() noexcept { return bypassButton; }
    corvel::CorvelButton& getOptionsButton() noexcept { return optionsButton; }
    corvel::CorvelButton& getMakerButton() noexcept { return makerButton; }
    corvel::CorvelButton& getPrevButton() noexcept { return prevButton; }
    corvel::CorvelButton& getNextButton() noexcept { return nextButton; }
    corvel::CorvelButton& getSaveButton() noexcept { return saveButton; }
    corvel::CorvelButton& getDeleteButton() noexcept { return deleteButton; }
    corvel::CorvelButton& getRandomizerButton() noexcept { return randomizerButton; }
    corvel::CorvelTopBox& getLeftHeaderBox() noexcept { return leftHeaderBox; }
    corvel::CorvelTopBox& getRightHeaderBox() noexcept { return rightHeaderBox; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Drawable* getLogo() const noexcept { return logo.get(); }
    const juce::PopupMenu& getMakerMenu() const noexcept { return makerMenu; }
    const juce::PopupMenu& getSettingsMenu() const noexcept { return settingsMenu; }
    corvel::SettingsSidePanel* getSettingsPanel() const noexcept { return settingsPanel.get(); }
    juce::Random& getRandom() noexcept { return randomGenerator; }
    juce::OpenGLContext& getOpenGLContext() noexcept { return openGLContext; }

    /** Every caption and section title, in the order they were made. */
    juce::Array<juce::Label*> getCaptionLabels();

    const EditorSnapshot& getSnapshot() const noexcept { return context.snapshot; }
    const juce::Image& getBackgroundImage() const noexcept { return background; }
    int getBackgroundVowelCount() const noexcept { return backgroundVowelCount; }

    //==============================================================================
    static constexpr int width = 1100;
    static constexpr int height = 600;
    static constexpr int refreshTimerId = 0;
    static constexpr int refreshIntervalMs = 16;

    static constexpr juce::uint32 accentBlue = 0xFF668C9B;
    static constexpr juce::uint32 accentPurple = 0xFF8A7394;
    static constexpr juce::uint32 accentGold = 0xFFAC895D;
    static constexpr juce::uint32 accentGreen = 0xFF6F907E;
    static constexpr juce::uint32 accentRed = 0xFFA66F63;
    static constexpr juce::uint32 slotTextColour = 0xFF35B2C9;

    /** The pad's place; the vowel disc of the background is drawn round its centre. */
    static constexpr int padX = 390, padY = 111, padSize = 321;

    /** The image of the background for n vowels (spokes), at the window's size. */
    static juce::Image renderBackground (int numVowels);

private:
    //==============================================================================
    void loadImages();
    void buildHeader();
    void buildMakerMenu();
    void openLink (const juce::String& address);
    void closeSettingsPanel();
    void setOpenGLAttached (bool shouldBeAttached);
    juce::PopupMenu makePercentSteps (float current, void (*choose) (TessaraPluginWindow&, float));
    void chooseWindowScale (double scale);
    void graphicsSettingChanged();
    void layoutControls();

    void setUpKnob (corvel::CorvelKnob& knob,
                    int parameterIndex,
                    const juce::Image& strip,
                    int x,
                    int y,
                    const juce::String& caption);
    void setUpValueBox (tessaui::ParameterValueBox& box,
                        int parameterIndex,
                        int size,
                        int x,
                        int y,
                        double interval,
                        const juce::StringArray& texts);
    void
    setUpPowerToggle (corvel::CorvelButton& button, int parameterIndex, juce::Rectangle<int> bounds, bool withImages);
    void placeCaptions();
    void restoreLocks();

    juce::AudioProcessorParameter& parameter (int index) const;
    int toggleParameterIndex (juce::Button* button) const;
    void addToggle (corvel::CorvelButton& button, int parameterIndex);

    juce::String getProcessorPresetPath();
    void refreshControlsFromParameters();

    static void gestureWrite (juce::AudioProcessorParameter& p, float value);
    static void plainWrite (juce::AudioProcessorParameter& p, float value);

    //==============================================================================
    AboutWindow aboutWindow;
    corvel::NotificationWindow notificationWindow;
    SectionContext context;

    GraphicsAdjustmentEffect graphicsEffect;

    juce::Image background;
    int backgroundVowelCount = -1;

    juce::PopupMenu makerMenu, settingsMenu;
    std::unique_ptr<corvel::SettingsSidePanel> settingsPanel;

    struct HeaderImages
    {
        juce::Image prev, prevDown, next, nextDown, save, saveDown, remove, removeDown;
        juce::Image random, randomDown, bell, bellLit, options, optionsDown, bypassOff, bypassOn;
    };

    HeaderImages headerImages;
    juce::Label titleLabel { "pluginName" };
    std::unique_ptr<juce::Drawable> logo;
    corvel::CorvelTopBox leftHeaderBox, rightHeaderBox;
    corvel::CorvelTopNotificationAmount unreadBadge;
    corvel::ComboboxSubmenu presetBox;
    corvel::CorvelButton makerButton, prevButton, nextButton, saveButton, deleteButton, randomizerButton;
    corvel::CorvelButton notificationsButton, optionsButton, bypassButton;

    juce::Array<corvel::CorvelKnob*> knobs;

    juce::Array<corvel::CorvelButton*> buttons;
    juce::Array<SectionToggle> toggles;

    std::optional<PadSection> centre;
    std::optional<FormantSection> formants;
    std::optional<VowelSection> vowels;
    std::optional<MasterSection> master;
    std::array<std::optional<LfoColumn>, 3> lfoColumns;
    juce::OwnedArray<juce::Label> sectionTitles;

    // The vowel count of the last full repaint.
    int lastRepaintVowelCount = -1;

    juce::Random randomGenerator;
    MakerLinks::Opener linkOpener { MakerLinks::openInDefaultBrowser };
    corvel::PresetBrowser presetBrowser;
    corvel::PresetSaveWindow saveDialog;

    TessaraAudioProcessor& processor;
    TessaraProcessorEditor& editor;
    juce::OpenGLContext openGLContext;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaraPluginWindow)
};
