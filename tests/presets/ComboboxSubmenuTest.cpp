/*
 * Checks the preset box alone, with lambdas as its browser, and coupled to a real browser over a
 * temporary folder. Once callbacks are set, the box takes its text and file from the path they
 * return, and reads that path again when told that the preset or the list has changed; without
 * callbacks it shows what it is handed. Steps and list changes go out through the same callbacks,
 * so the tests change the path first, then call the box and look at its text.
 */
#include "PresetTestFolder.h"

#include "presets/ComboboxSubmenu.h"

using corvel::ComboboxSubmenu;

TEST (ComboboxSubmenu, ShowsTheBrowsersCurrentPresetName)
{
    // The name starts after the last slash or backslash and ends at the last dot, so
    // "Bass.Deep.vlp" gives "Bass.Deep". A dot at the very start ends nothing, which keeps ".vlp"
    // whole, and a dot in a folder name does not count.
    const std::pair<const char*, const char*> cases[] = {
        { "/home/u/Presets/Factory/Warm Pad.vlp", "Warm Pad" },
        { "C:\\Presets\\Factory\\Warm Pad.vlp", "Warm Pad" },
        { "/p/Bass.Deep.vlp", "Bass.Deep" },
        { "/p/NoExtension", "NoExtension" },
        { "/p/.vlp", ".vlp" },
        { "/dotted.folder/Name", "Name" },
        { "", "" },
    };

    ComboboxSubmenu box;
    juce::String path;
    box.setBrowserCallbacks ([&] { return path; }, nullptr, nullptr);

    for (const auto& [currentPath, name] : cases)
    {
        path = currentPath;
        box.setCurrentPreset ("text that is not used", true, false);
        EXPECT_EQ (box.getText(), name) << currentPath;
        EXPECT_EQ (box.getCurrentFile(), currentPath);
    }
}

TEST (ComboboxSubmenu, ForwardsStepsListChangesAndClicks)
{
    ComboboxSubmenu box;
    juce::String path { "/p/First.vlp" };
    juce::Array<int> steps;
    int listChanges = 0, clicks = 0;

    box.setBrowserCallbacks ([&] { return path; }, [&] (int step) { steps.add (step); }, [&] { ++listChanges; });
    EXPECT_EQ (box.getText(), "First"); // attaching shows the name at once

    box.selectPrevious();
    box.selectNext();
    EXPECT_EQ (steps, juce::Array<int> ({ -1, 1 }));

    // Changing the path tells the box nothing; it reads it at the next call. Only a true last
    // argument reports a list change, so the count goes 0, then 1, and rebuildMenu (true) makes it
    // 2.
    path = "/p/Saved.vlp";
    box.setCurrentPreset ({}, false, false);
    EXPECT_EQ (listChanges, 0);
    box.setCurrentPreset ({}, false, true);
    EXPECT_EQ (listChanges, 1);
    EXPECT_EQ (box.getText(), "Saved");

    path = "/p/After Delete.vlp";
    box.rebuildMenu (true);
    EXPECT_EQ (listChanges, 2);
    EXPECT_EQ (box.getText(), "After Delete");

    box.onClick = [&] { ++clicks; };
    box.setBounds (0, 0, 202, 25);
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(),
                                  { 10.0f, 10.0f },
                                  juce::ModifierKeys::leftButtonModifier,
                                  juce::MouseInputSource::defaultPressure,
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  &box,
                                  &box,
                                  juce::Time::getCurrentTime(),
                                  { 10.0f, 10.0f },
                                  juce::Time::getCurrentTime(),
                                  1,
                                  false);
    static_cast<juce::Component&> (box).mouseDown (press);
    EXPECT_EQ (clicks, 1);
}

TEST (ComboboxSubmenu, WithoutABrowserItOnlyShowsText)
{
    ComboboxSubmenu box;
    EXPECT_EQ (box.getText(), "");
    EXPECT_EQ (box.getCurrentFile(), "");

    box.selectNext();
    box.rebuildMenu (true);
    box.setCurrentPreset ("/p/Warm Pad.vlp", false, true);
    EXPECT_EQ (box.getText(), "Warm Pad");
    box.setCurrentPreset ("(Init)", true, false);
    EXPECT_EQ (box.getText(), "(Init)");
}

TEST (ComboboxSubmenu, LabelFillsTheBoxAndPassesClicksThrough)
{
    ComboboxSubmenu box;
    box.setBounds (411, 9, 202, 25);
    box.setVisible (true);
    ASSERT_EQ (box.getNumChildComponents(), 1);

    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 0, 202, 25));
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 14.0f);
    EXPECT_FALSE (label->getFont().isBold());
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xFFD2D2D2));
    // The label covers the whole box, so it must let the mouse through; otherwise presses would
    // reach the label and not the box's mouseDown.
    EXPECT_EQ (box.getComponentAt (100, 12), &box);
    EXPECT_EQ (box.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // What the header shows: the name centred in light grey on the header's dark box.
    juce::String path { "/p/Warm Pad.vlp" };
    box.setBrowserCallbacks ([&] { return path; }, nullptr, nullptr);

    juce::Image image (juce::Image::ARGB, 202, 25, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xFF202226));
        box.paintEntireComponent (g, true);
    }

    const auto snapshots = juce::File (TESSARA_BINARY_DIR).getChildFile ("snapshots");
    snapshots.createDirectory();
    juce::FileOutputStream out (snapshots.getChildFile ("preset-box.png"));
    // The stream opens an existing file at its end, so without these two calls a second run would
    // append its picture to the old one.
    out.setPosition (0);
    out.truncate();
    juce::PNGImageFormat().writeImageToStream (image, out);

    // The text colour has a brightness of 210/255, about 0.82, and the background 38/255, about
    // 0.15, so 0.5 tells them apart. Columns 61 to 141 are the middle; light pixels elsewhere
    // would mean the name is not centred.
    int lightInMiddle = 0, lightAtEdges = 0;

    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 202; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                ++((x > 60 && x < 142) ? lightInMiddle : lightAtEdges);

    EXPECT_GT (lightInMiddle, 20);
    EXPECT_EQ (lightAtEdges, 0);
}

TEST (ComboboxSubmenu, FollowsAnAttachedBrowserUntilItIsGone)
{
    presettest::PresetTestFolder folder;
    folder.writePreset ("Bank/Warm Pad.vlp");
    folder.writePreset ("Bank/Cold Pad.vlp");

    ComboboxSubmenu box;
    auto browser = std::make_unique<corvel::PresetBrowser>();
    browser->setPresetRoot (folder.getRoot().getFullPathName());

    juce::String hostPath = folder.path ("Bank/Warm Pad.vlp");
    int loads = 0;
    browser->attachToPresetBox (
        box,
        [&] { return hostPath; },
        [&] { ++loads; });
    EXPECT_EQ (box.getText(), "Warm Pad");
    EXPECT_EQ (box.getCurrentFile(), hostPath);

    // Steps move through the scanned presets, so the scan must end first. The host's path stays on
    // Warm Pad, so "Cold Pad" in the box comes from the browser's own current preset.
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    box.selectPrevious();
    EXPECT_EQ (loads, 1);
    EXPECT_EQ (box.getText(), "Cold Pad");

    // A saved preset: the browser rescans, then makes it current.
    const auto saved = folder.writePreset ("Bank/Saved Pad.vlp");
    box.setCurrentPreset (saved.getFullPathName(), false, true);
    EXPECT_TRUE (browser->getLibrary().isScanning());
    ASSERT_TRUE (presettest::pumpUntil ([&] { return ! browser->getLibrary().isScanning(); }));
    browser->setCurrentPreset (saved.getFullPathName());
    EXPECT_EQ (box.getText(), "Saved Pad");
    EXPECT_EQ (browser->getSelectedEntry()->name, "Saved Pad");

    // The box outlives its browser here. It goes blank instead of showing the path it is given,
    // unlike a box that never had callbacks, and steps no longer load anything.
    browser.reset();
    box.setCurrentPreset (saved.getFullPathName(), false, true);
    EXPECT_EQ (box.getText(), "");
    EXPECT_EQ (box.getCurrentFile(), "");
    box.selectNext();
    box.selectPrevious();
    EXPECT_EQ (loads, 1);
}
