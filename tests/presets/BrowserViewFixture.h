#pragma once

#include "PresetTestFolder.h"

#include "presets/ComboboxSubmenu.h"
#include "presets/PresetMetadata.h"
#include "support/Gallery.h"
#include "uikit/CorvelLookAndFeel.h"

namespace presettest
{
/**
    A browser inside a window of the main window's size, coupled to a preset box and a
    pretend host, over a presets root with three banks and a read-only factory bank
    outside it.
*/
class BrowserViewFixture : public ::testing::Test
{
protected:
    BrowserViewFixture() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~BrowserViewFixture() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    void SetUp() override
    {
        folder.writePreset ("Pads/Cold/Ice.vlp",
                            {},
                            "<PresetMetadata rating=\"2\" tags=\"cold, airy\" author=\"Bo\"/>");
        folder.writePreset ("Pads/Warm/Pad 2.vlp", {}, "<PresetMetadata rating=\"4\" tags=\"warm\" author=\"Cy\"/>");
        folder.writePreset ("Pads/Warm/Pad 10.vlp", {}, "<PresetMetadata rating=\"7\" tags=\"\" author=\"Ann\"/>");
        folder.writePreset ("Pads/Loose.vlp");
        folder.writePreset ("Bass/Deep.vlp", {}, "<PresetMetadata rating=\"-1\" tags=\"sub\" author=\"Bo\"/>");
        folder.makeFolder ("Empty");
        factory.writePreset ("Lead/Factory Lead.vlp",
                             {},
                             "<PresetMetadata rating=\"3\" tags=\"bright\" author=\"Velmora\"/>");

        juce::Array<corvel::PresetLocation> locations;
        locations.add ({ folder.getRoot().getFullPathName(), {}, "User", false, true });
        locations.add ({ factory.getRoot().getFullPathName(), "Factory", "Factory", true, false });
        browser.setLocations (locations);

        window.setBounds (0, 0, 1100, 600);
        window.addChildComponent (browser);
        browser.setPreferredPanelSize (850, 500);
        browser.attachToPresetBox (
            box,
            [this] { return hostPath; },
            [this]
            {
                ++loads;
                hostPath = browser.getCurrentPresetPath();
            });
        browser.onLoadedPresetMoved = [this] (const juce::String& path) { hostPath = path; };
    }

    void TearDown() override { closeModals(); }

    /** Opens the browser and waits for its scan. */
    void openAndScan()
    {
        browser.open();
        ASSERT_TRUE (pumpUntil ([&] { return ! browser.getLibrary().isScanning() && browser.getAlpha() == 1.0f; }));
    }

    /** The row of a preset in the table, or -1. */
    int rowOf (const juce::String& name) const { return filteredNames (browser).indexOf (name); }

    const corvel::PresetEntry& entryNamed (const juce::String& name) const
    {
        for (const auto& entry : browser.getLibrary().getEntries())
            if (entry.name == name)
                return entry;

        static const corvel::PresetEntry none;
        ADD_FAILURE() << "no preset " << name;
        return none;
    }

    /** A point of a table row in the browser's coordinates, at table x. */
    juce::Point<int> tablePoint (int row, int x)
    {
        auto& list = browser.getPresetsList();
        const auto rowArea = list.getRowPosition (row, true);
        return list.getBounds().getTopLeft() + juce::Point<int> (x, rowArea.getCentreY());
    }

    /** The component a real press at x (from the list's left edge) on a row would reach,
        and the point in its coordinates. */
    static std::pair<juce::Component*, juce::Point<float>> rowTarget (juce::ListBox& list, int row, int x)
    {
        auto* content = list.getViewport()->getViewedComponent();
        const juce::Point<int> point (x, row * list.getRowHeight() + list.getRowHeight() / 2);
        auto* target = content->getComponentAt (point);

        if (target == nullptr)
            return { nullptr, {} };

        return { target, target->getLocalPoint (content, point).toFloat() };
    }

    static juce::MouseEvent eventFor (juce::Component& target,
                                      juce::Point<float> position,
                                      juce::ModifierKeys mods,
                                      int clicks,
                                      juce::Point<float> downPosition)
    {
        return uitest::mouseEvent (target, position, mods, clicks, downPosition);
    }

    /** A press and release on a row of a list at x (from the list's left edge), routed
        as a real click would be. */
    static void clickRow (juce::ListBox& list, int row, int x, int clicks = 1)
    {
        const auto [target, position] = rowTarget (list, row, x);
        ASSERT_NE (target, nullptr) << "row " << row;

        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        target->mouseDown (eventFor (*target, position, left, clicks, position));
        target->mouseUp (eventFor (*target, position, {}, clicks, position));

        if (clicks == 2)
            target->mouseDoubleClick (eventFor (*target, position, {}, clicks, position));
    }

    /** A press at x0 on a row, a drag through the other xs and a release at the last. */
    static void dragRow (juce::ListBox& list, int row, int x0, std::initializer_list<int> xs)
    {
        const auto [target, position] = rowTarget (list, row, x0);
        ASSERT_NE (target, nullptr) << "row " << row;

        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        target->mouseDown (eventFor (*target, position, left, 1, position));
        auto last = position;

        for (const auto x : xs)
        {
            last = position.withX (position.x + (float) (x - x0));
            target->mouseDrag (eventFor (*target, last, left, 1, position));
        }

        target->mouseUp (eventFor (*target, last, {}, 1, position));
    }

    /** A press on the browser's own area (the surround, the panel or the table header). */
    void pressBrowser (juce::Point<int> point, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        browser.mouseDown (uitest::mouseEvent (browser, point.toFloat(), mods));
    }

    /** The alert window showing now (after the message loop showed it), or nullptr. */
    static juce::AlertWindow* waitForAlert() { return dynamic_cast<juce::AlertWindow*> (uitest::waitForModal()); }

    /** The message of an alert window (its description is its title, ". " and the message). */
    static juce::String alertMessage (const juce::AlertWindow& alert)
    {
        return alert.getDescription().fromFirstOccurrenceOf (alert.getName() + ". ", false, false);
    }

    /** Answers the alert window showing now: 1 for OK, 0 for Cancel. */
    static void answerAlert (int result)
    {
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (result);

        uitest::pump (20);
    }

    static void closeModals()
    {
        for (int i = 0; i < 10 && juce::Component::getCurrentlyModalComponent() != nullptr; ++i)
            answerAlert (0);
    }

    /** Starts every test light and without favourites, whatever an earlier test of the
        same process stored. */
    struct FreshSettings
    {
        FreshSettings()
        {
            GlobalSettings settings;
            settings.loadMakerSettings();
            settings.setMakerBool (corvel::PresetBrowser::darkModeKey, false);
            settings.saveMakerSettings();
            settings.getSettingsFolder().getChildFile (settings.getProductName() + ".fav").deleteFile();
        }
    };

    corvel::CorvelLookAndFeel lookAndFeel;
    FreshSettings freshSettings;
    PresetTestFolder folder, factory;
    uitest::HeadlessWindow window;
    corvel::ComboboxSubmenu box;
    corvel::PresetBrowser browser;
    juce::String hostPath;
    int loads = 0;
};
} // namespace presettest
