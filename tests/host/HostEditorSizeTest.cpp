// The editor's size as a VST3 host sets it: the host's own editor window on the desktop,
// given the sizes that window managers which maximise or tile windows insist on.

#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
/** Counts the size changes of a component. */
struct ResizeCounter : public juce::ComponentListener
{
    explicit ResizeCounter (juce::Component& c)
        : component (c)
    {
        component.addComponentListener (this);
    }

    ~ResizeCounter() override { component.removeComponentListener (this); }

    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override { resizes += wasResized ? 1 : 0; }

    juce::Component& component;
    int resizes = 0;
};

/** The host's editor for a new instance, shown in a window of its own. */
struct ShownEditor
{
    ShownEditor()
        : plugin (HostedPlugin::load())
    {
        if (plugin != nullptr)
            editor.reset (plugin->createEditorIfNeeded());

        if (editor != nullptr)
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
        }
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace

TEST (HostEditorSize, EverySizeAboveTheMinimumIsKept)
{
    ShownEditor shown;
    ASSERT_NE (shown.editor, nullptr);
    auto& editor = *shown.editor;

    // The host asks the plug-in about every size it is given and takes the answer: any
    // answer but the size itself starts the host and the window manager arguing.
    for (const auto size : { juce::Point<int> (1280, 1024),
                             juce::Point<int> (1920, 1050),
                             juce::Point<int> (2560, 1440),
                             juce::Point<int> (960, 1040),
                             juce::Point<int> (1100, 600) })
    {
        editor.setSize (size.x, size.y);
        EXPECT_EQ (editor.getWidth(), size.x) << size.toString();
        EXPECT_EQ (editor.getHeight(), size.y) << size.toString();
    }

    // Below the minimum the host is told the minimum.
    editor.setSize (128, 128);
    EXPECT_EQ (editor.getWidth(), 550);
    EXPECT_EQ (editor.getHeight(), 300);
}

TEST (HostEditorSize, AWindowManagerThatMaximisesWindowsGetsItsWay)
{
    ShownEditor shown;
    ASSERT_NE (shown.editor, nullptr);
    ResizeCounter counter (*shown.editor);

    // The test display's window manager fills the screen with every new window. The
    // editor takes that size once; answered with any other, host and window manager
    // resize it thousands of times a second and the message loop never gets to its messages.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
    EXPECT_LT (counter.resizes, 20);
}
