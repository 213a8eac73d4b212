/*
 * Tests how a knob binds to a parameter, draws itself and turns mouse, wheel, menu and keyboard
 * input into value changes, gestures and messages. The fixture attaches a fake parameter and then
 * adds listeners that count, so a test can tell a silent change from one that listeners hear, and
 * a plain change from a full gesture. Most input is passed straight to the knob's handlers as
 * synthetic events. Menus and action messages arrive through the message loop, which has to be
 * pumped before their effects are checked. Later tests paint into images or measure text and edit
 * areas.
 */
#include "uikit/CorvelKnob.h"
#include "support/FakeParameter.h"
#include "support/UiTestSupport.h"
#include "uikit/CorvelInput.h"
#include "uikit/CorvelKnobBubbles.h"
#include "uikit/CorvelLookAndFeel.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

using corvel::CorvelInput;
using corvel::CorvelKnob;
using corvel::CorvelKnobStyle;

namespace
{
// Decodes the strip again on each call: 65 frames, each 64 x 58 pixels, stacked from top to
// bottom.
juce::Image loadStrip()
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("knob_strip_a_png", size);
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

struct SliderEvents : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override { ++changes; }
    void sliderDragStarted (juce::Slider*) override { ++dragStarts; }
    void sliderDragEnded (juce::Slider*) override { ++dragEnds; }

    // Assigning a fresh object clears the counts between cases, while this one stays registered
    // with the knob at the same address.
    int changes = 0, dragStarts = 0, dragEnds = 0;
};

struct Messages : juce::ActionListener
{
    // Keeps the messages in the order of arrival, so a test can check their sequence as well as
    // their text.
    void actionListenerCallback (const juce::String& message) override { received.add (message); }
    juce::StringArray received;
};

/** A knob bound to a fake parameter inside a window, with listeners on it. */
struct CorvelKnobFixture : ::testing::Test
{
    // The display mode is set before the parameter is attached, as the attached bounds depend on
    // it. The listeners join last, so nothing that happens during binding is counted.
    CorvelKnobFixture()
    {
        window.setLookAndFeel (&lnf);
        window.setBounds (0, 0, 400, 300);
        window.addAndMakeVisible (knob);
        parameter.textForValue = [] (float v) { return juce::String (v, 2); };
        knob.setTextBoxMode (1, &window);
        knob.attachParameter (&parameter, loadStrip(), 65, 100, 80);
        knob.addListeners (&events, &messages);
    }

    // Open menus are closed and their callbacks delivered while the knob and the window still
    // exist; the members are destroyed only after this body.
    ~CorvelKnobFixture() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        uitest::pump (10);
        window.setLookAndFeel (nullptr);
    }

    /** Presses and releases the knob with modifier keys held. */
    void click (juce::ModifierKeys mods)
    {
        // Overrides the modifiers and mouse position seen through CorvelInput until the function
        // returns, so they agree with the synthetic events. The knob's centre is in window
        // coordinates, hence the conversion from the window.
        CorvelInput::ScopedOverride input (mods, window.localPointToGlobal (knob.getBounds().getCentre()));
        const juce::Point<float> centre (32.0f, 29.0f);
        knob.mouseDown (uitest::mouseEvent (knob, centre, mods));
        // A move of 20 pixels upwards raises the value if the press began a drag. If it did not,
        // the value has to stay as it was.
        knob.mouseDrag (uitest::mouseEvent (knob, centre.translated (0.0f, -20.0f), mods));
        knob.mouseUp (uitest::mouseEvent (knob, centre.translated (0.0f, -20.0f), mods));
    }

    corvel::CorvelLookAndFeel lnf;
    uitest::HeadlessWindow window;
    FakeParameter parameter { "Drift Range", 0.25f };
    CorvelKnob knob;
    SliderEvents events;
    Messages messages;
};

// Fills in every field, because JUCE's struct gives them no default values and an unset flag would
// make the event unpredictable.
juce::MouseWheelDetails wheel (float deltaY, bool smooth = false, bool inertial = false)
{
    juce::MouseWheelDetails w;
    w.deltaX = 0.0f;
    w.deltaY = deltaY;
    w.isReversed = false;
    w.isSmooth = smooth;
    w.isInertial = inertial;
    return w;
}
} // namespace

//==============================================================================
TEST_F (CorvelKnobFixture, BindingTakesTheParameterAndTheFilmStripSize)
{
    // The knob takes its size from one frame of the strip: 64 wide and 3770 / 65 = 58 high.
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (100, 80, 64, 58));
    EXPECT_EQ (knob.getCaption(), "Drift Range");
    EXPECT_EQ (knob.getTitle(), "Drift Range");
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.25);
    // An interval of 0 means continuous to a JUCE slider. For discrete parameters the step is 1 /
    // (steps - 1), so two steps give 1.0 further down.
    EXPECT_DOUBLE_EQ (knob.getInterval(), 0.0);
    EXPECT_DOUBLE_EQ (knob.getDoubleClickReturnValue(), 0.25);
    EXPECT_TRUE (knob.isLockEnabled() && knob.isValueEditEnabled() && knob.isRandomLockEnabled());
    EXPECT_FALSE (knob.isLocked());
    EXPECT_EQ (knob.getTextFromValue (0.5), "0.50");
    EXPECT_EQ (knob.getLockBadge().getParentComponent(), &window);
    EXPECT_FALSE (knob.getLockBadge().isVisible());

    // A two-step parameter steps by 1; display mode 0 adds the label below.
    FakeParameter toggle ("Soft Clip", 0.0f, 2);
    knob.setTextBoxMode (0, nullptr);
    knob.attachParameter (&toggle, loadStrip(), 65, 10, 20);
    EXPECT_DOUBLE_EQ (knob.getInterval(), 1.0);
    // The label adds 26 pixels to the 58 of the frame: 6 above it, 16 for the label and 4 below.
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (10, 20, 64, 84));
    EXPECT_EQ (knob.getValueLabel().getBounds(), juce::Rectangle<int> (0, 64, 64, 16));
    EXPECT_EQ (knob.getValueLabel().getText(), "Soft Clip");
}

TEST_F (CorvelKnobFixture, WithoutAParameterTheKnobShowsNa)
{
    knob.attachParameter (nullptr, loadStrip(), 65, 0, 0);
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "na");
    // With nothing to follow, the knob falls back to the middle of its range in steps of 0.001,
    // and double-click returns to the same 0.5.
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (knob.getInterval(), 0.001);
    EXPECT_DOUBLE_EQ (knob.getDoubleClickReturnValue(), 0.5);
    EXPECT_FALSE (knob.isLockEnabled() || knob.isValueEditEnabled());
    EXPECT_TRUE (knob.getTitle().isEmpty());
}

TEST_F (CorvelKnobFixture, StyleBindingSizesTheKnobAndChangesTheCallersRecord)
{
    auto style = CorvelKnobStyle::makePreset (67, juce::Colour (0xFF668C9B), false);
    knob.attachParameterWithStyle (&parameter, style, 30, 40, 10, juce::Slider::LinearVertical);
    // The requested size of 10 is raised to 16 and written back into the caller's style, so the
    // style has to be an object that may change. Bounds and record then agree.
    EXPECT_EQ (style.size, 16);
    EXPECT_EQ (knob.getDrawMode(), 1);
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (30, 40, 16, 16));
    EXPECT_EQ (knob.getMouseDragSensitivity(), 8);

    knob.attachParameterWithStyle (&parameter, style, 30, 40, 73, juce::Slider::RotaryHorizontalVerticalDrag);
    // The same record is bound again with another size, which shows that the 16 from the first
    // call doesn't stick.
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (30, 40, 73, 73));
    EXPECT_EQ (knob.getKnobArea(), juce::Rectangle<float> (0.0f, 0.0f, 73.0f, 73.0f));
}

//==============================================================================
TEST_F (CorvelKnobFixture, FilmStripFrameChoice)
{
    struct Case
    {
        // The proportion is scaled by the last frame index, 64, and cut down to a whole frame:
        // 0.999 gives 63.9 and so frame 63. Values outside 0 to 1 are held at the first or last
        // frame.
        float proportion;
        int frame;
    };

    for (auto c : { Case { 0.0f, 0 },
                    Case { 0.5f, 32 },
                    Case { 0.999f, 63 },
                    Case { 1.0f, 64 },
                    Case { 1.5f, 64 },
                    Case { -0.2f, 0 } })
        EXPECT_EQ (knob.getFilmStripFrame (c.proportion), c.frame) << c.proportion;

    // The drawn knob is that frame of the strip, unscaled.
    knob.setValue (1.0, juce::dontSendNotification);
    // At value 1.0 frame 64 is drawn, which starts at row 64 x 58 = 3712 of the strip. Comparing
    // three pixels at their own positions would reveal scaling or an offset.
    juce::Image drawn (juce::Image::ARGB, 64, 58, true);
    {
        juce::Graphics g (drawn);
        knob.paint (g);
    }

    const auto strip = loadStrip();
    for (auto [x, y] : { std::pair { 32, 29 }, { 10, 40 }, { 50, 10 } })
        EXPECT_EQ (drawn.getPixelAt (x, y), strip.getPixelAt (x, 64 * 58 + y));
}

TEST_F (CorvelKnobFixture, RefreshFollowsTheParameterExceptWhilePressed)
{
    parameter.setValue (0.75f);
    knob.refreshFromParameter();
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.75);
    // Following the parameter must not notify listeners, or a change made elsewhere would be sent
    // back as if the user had turned the knob.
    EXPECT_EQ (events.changes, 0);

    knob.mouseDown (uitest::mouseEvent (knob, { 32.0f, 29.0f }));
    parameter.setValue (0.1f);
    knob.refreshFromParameter();
    // The held knob keeps 0.75 although the parameter is now 0.1, so a refresh doesn't pull it
    // away from under the mouse. The refresh after the release catches up.
    EXPECT_NEAR (knob.getValue(), 0.75, 1.0e-6);

    knob.mouseUp (uitest::mouseEvent (knob, { 32.0f, 29.0f }));
    knob.refreshFromParameter();
    EXPECT_NEAR (knob.getValue(), 0.1, 1.0e-6);
}

//==============================================================================
TEST_F (CorvelKnobFixture, WheelStepsAndWrapsOnDiscreteParameters)
{
    FakeParameter toggle ("Soft Clip", 0.0f, 2);
    knob.attachParameter (&toggle, loadStrip(), 65, 100, 80);

    // Starts at the maximum of a two-step parameter, where one more step up can only wrap.
    knob.setValue (1.0, juce::dontSendNotification);
    knob.mouseWheelMove (uitest::mouseEvent (knob, {}, {}), wheel (0.2f));
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.0); // past the maximum wraps to the minimum

    knob.mouseWheelMove (uitest::mouseEvent (knob, {}, {}), wheel (-0.2f));
    EXPECT_DOUBLE_EQ (knob.getValue(), 1.0); // and back below the minimum

    knob.mouseWheelMove (uitest::mouseEvent (knob, {}, {}), wheel (0.2f, false, true));
    EXPECT_DOUBLE_EQ (knob.getValue(), 1.0); // inertial events are ignored

    // Smooth wheels: three steps of 0.5 with deltas of 0.25 carry 0.3 each, so the
    // fourth event makes the first whole step.
    FakeParameter polarity ("Drift Polarity", 0.0f, 3);
    knob.attachParameter (&polarity, loadStrip(), 65, 100, 80);
    knob.setValue (0.0, juce::dontSendNotification);

    // The carried amounts are 0.3, 0.6 and 0.9, all short of a whole step. The fourth event brings
    // 1.2, which makes one step.
    for (int i = 0; i < 3; ++i)
    {
        knob.mouseWheelMove (uitest::mouseEvent (knob, {}, {}), wheel (0.25f, true));
        EXPECT_DOUBLE_EQ (knob.getValue(), 0.0);
    }

    knob.mouseWheelMove (uitest::mouseEvent (knob, {}, {}), wheel (0.25f, true));
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);

    // Two steps at once from the middle go past the end and wrap around the three values.
    knob.mouseWheelMove (uitest::mouseEvent (knob, {}, {}), wheel (2.0f, true));
    // A delta of 2.0 carries 2.4, so two whole steps from index 1 reach 3, which wraps to index 0
    // of three. Stopping at the end would have given 1.0 instead.
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.0);
}

TEST_F (CorvelKnobFixture, WheelOnContinuousParametersIsTheSlidersOwn)
{
    knob.mouseWheelMove (uitest::mouseEvent (knob, {}, {}), wheel (0.1f));
    EXPECT_GT (knob.getValue(), 0.25);
    // One wheel event has to give exactly one change notification.
    EXPECT_EQ (events.changes, 1);
    ASSERT_NE (knob.getPopupDisplay(), nullptr); // mode 1 shows the popup bubble
}

//==============================================================================
TEST_F (CorvelKnobFixture, MouseDownTable)
{
    using Mods = juce::ModifierKeys;

    // The flags after swapped are the expected outcomes: a menu opens, the value returns to its
    // default, the drag turns the knob, or the edit bubble shows. Each row sets just one of them.
    struct Case
    {
        const char* name;
        int mods;
        bool swapped;
        bool menu;
        bool reset;
        bool drags;
        bool edits;
    };

    // Alt wins over the button, so alt+right resets and opens no menu. Swapping exchanges the
    // roles of left and right, and a press that reports no button then counts as one for the menu.
    const Case cases[] = {
        { "left", Mods::leftButtonModifier, false, false, false, true, false },
        { "right", Mods::rightButtonModifier, false, true, false, false, false },
        { "ctrl+left", Mods::leftButtonModifier | Mods::ctrlModifier, false, true, false, false, false },
        { "alt+left", Mods::leftButtonModifier | Mods::altModifier, false, false, true, false, false },
        { "alt+right", Mods::rightButtonModifier | Mods::altModifier, false, false, true, false, false },
        { "shift+left", Mods::leftButtonModifier | Mods::shiftModifier, false, false, false, false, true },
        { "swapped left", Mods::leftButtonModifier, true, true, false, false, false },
        { "swapped right", Mods::rightButtonModifier, true, false, false, true, false },
        { "swapped, no button", 0, true, true, false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        knob.setSwapMouseButtons (c.swapped);
        // 0.6 is away from the default of 0.25, so a reset and an untouched value can be told
        // apart. It is set without notification to keep the counters at 0.
        knob.setValue (0.6, juce::dontSendNotification);
        events = {};

        click (Mods (c.mods));

        // The call closes any open menu and returns whether there was one, so it serves as check
        // and clean-up in one.
        EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), c.menu);
        uitest::pump (5);

        if (c.reset)
        {
            // Exactly one reset to the default inside exactly one gesture.
            EXPECT_DOUBLE_EQ (knob.getValue(), 0.25);
            EXPECT_EQ (events.changes, 1);
            EXPECT_EQ (events.dragStarts, 1);
            EXPECT_EQ (events.dragEnds, 1);
        }
        else if (c.drags)
        {
            // The press, drag and release together must form one gesture, with a single start and
            // a single end.
            EXPECT_GT (knob.getValue(), 0.6);
            EXPECT_EQ (events.dragStarts, 1);
            EXPECT_EQ (events.dragEnds, 1);
        }
        else
        {
            EXPECT_DOUBLE_EQ (knob.getValue(), 0.6);
            EXPECT_EQ (events.changes + events.dragStarts + events.dragEnds, 0);
        }

        // The bubble doesn't exist before the first edit but stays around afterwards, so both null
        // and hidden count as not editing. It is hidden below so that the next row starts without
        // it.
        const auto* bubble = knob.getEditBubble();
        EXPECT_EQ (bubble != nullptr && bubble->isVisible(), c.edits);

        if (bubble != nullptr)
            knob.getEditBubble()->hide();
    }
}

TEST_F (CorvelKnobFixture, RightPressWithoutMenuFeaturesTurnsTheKnob)
{
    // In mode 3 the knob offers neither lock nor edit entries, so a right press has no menu to
    // open and starts a drag like a left one.
    knob.setTextBoxMode (3, nullptr);
    knob.attachParameter (&parameter, loadStrip(), 65, 100, 80);
    ASSERT_FALSE (knob.isLockEnabled() || knob.isValueEditEnabled() || knob.isRandomLockEnabled());

    click (juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_GT (knob.getValue(), 0.25);
    EXPECT_EQ (events.dragStarts, 1);
}

TEST_F (CorvelKnobFixture, DoubleClickResetsOnTheKnobButNotOnItsLabel)
{
    knob.setTextBoxMode (0, nullptr);
    knob.attachParameter (&parameter, loadStrip(), 65, 100, 80);
    knob.setValue (0.9, juce::dontSendNotification);

    // The event names the label as its component, which is how the knob can tell a double-click on
    // its label from one on itself.
    auto onLabel = uitest::mouseEvent (knob.getValueLabel(), { 5.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier, 2);
    knob.mouseDoubleClick (onLabel);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.9);

    knob.mouseDoubleClick (uitest::mouseEvent (knob, { 32.0f, 29.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.25);
    EXPECT_EQ (events.dragStarts, 1);
}

//==============================================================================
TEST_F (CorvelKnobFixture, LockMenuItems)
{
    struct Entry
    {
        int id;
        juce::String text;
        bool hasIcon;
    };

    auto entries = [] (const juce::PopupMenu& menu)
    {
        std::vector<Entry> result;

        // The second argument makes the iterator enter submenus too, so their items would land in
        // the same flat list.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();
            // Separators are entered as -1, so they can't be mistaken for an item with a real id.
            result.push_back ({ item.isSeparator ? -1 : item.itemID, item.text, item.image != nullptr });
        }

        return result;
    };

    auto unlocked = entries (knob.buildMenu());
    // An assertion that stops the test, because the lines below index the vector up to 6.
    ASSERT_EQ (unlocked.size(), 7u);
    EXPECT_EQ (unlocked[0].id, 8);
    EXPECT_EQ (unlocked[0].text, "Edit Value");
    EXPECT_EQ (unlocked[1].id, -1);
    EXPECT_EQ (unlocked[2].text, "Parameter Lock");
    EXPECT_EQ (unlocked[3].id, 1);
    EXPECT_EQ (unlocked[3].text, "Lock");
    EXPECT_TRUE (unlocked[3].hasIcon);
    EXPECT_EQ (unlocked[4].id, -1);
    EXPECT_EQ (unlocked[5].id, 3);
    EXPECT_EQ (unlocked[5].text, "Lock All");
    EXPECT_EQ (unlocked[6].id, 4);
    EXPECT_EQ (unlocked[6].text, "Unlock All");

    // Locking swaps the entry at index 3 from Lock (1) to Unlock (2); the test reads the same
    // position again.
    knob.setLocked (true);
    auto locked = entries (knob.buildMenu());
    EXPECT_EQ (locked[3].id, 2);
    EXPECT_EQ (locked[3].text, "Unlock");
    EXPECT_TRUE (locked[3].hasIcon);
}

TEST_F (CorvelKnobFixture, MenuOpensInsideTheParentWithTheKnobsLook)
{
    {
        CorvelInput::ScopedOverride input (juce::ModifierKeys::rightButtonModifier, { 130, 100 });
        knob.mouseDown (uitest::mouseEvent (knob, { 32.0f, 29.0f }, juce::ModifierKeys::rightButtonModifier));
    }

    // The menu isn't expected to be up when mouseDown() returns, so the test waits for it. The
    // input override has already ended by then.
    auto* menu = uitest::waitForModal();
    ASSERT_NE (menu, nullptr);
    // Having the window as its parent, the menu is a child component and not a desktop window of
    // its own, and it uses the same look-and-feel.
    EXPECT_EQ (menu->getParentComponent(), &window);
    EXPECT_EQ (&menu->getLookAndFeel(), &lnf);
    uitest::dismissMenus();
}

TEST_F (CorvelKnobFixture, LockMenuResultsAndMessages)
{
    // The badge is placed 2 pixels in from the knob's corner, so the knob at (100, 80) puts it at
    // (102, 82).
    knob.placeLockBadge (2);
    knob.handleMenuResult (CorvelKnob::lockItem);
    EXPECT_TRUE (knob.isLocked());
    EXPECT_TRUE (knob.isRandomLocked());
    EXPECT_TRUE (knob.getLockBadge().isVisible());
    EXPECT_EQ (knob.getLockBadge().getBounds(), juce::Rectangle<int> (102, 82, 13, 13));

    knob.handleMenuResult (CorvelKnob::unlockItem);
    EXPECT_FALSE (knob.isLocked());
    EXPECT_FALSE (knob.getLockBadge().isVisible());

    knob.handleMenuResult (CorvelKnob::lockAllItem);
    knob.handleMenuResult (CorvelKnob::unlockAllItem);
    // 0 is what JUCE passes when a menu is dismissed without a choice. It must send nothing, which
    // is why four messages are expected from five calls.
    knob.handleMenuResult (0);
    EXPECT_FALSE (knob.isLocked()); // the window changes the knobs for Lock All

    // Messages are delivered later through the message loop. Locking and unlocking one knob send
    // the same text, so a receiver has to ask the knob for its state.
    ASSERT_TRUE (uitest::pumpUntil ([this] { return messages.received.size() >= 4; }));
    EXPECT_EQ (
        messages.received,
        juce::StringArray ({ "LockParameterUpdate", "LockParameterUpdate", "LockParameterAll", "unLockParameterAll" }));

    knob.handleMenuResult (CorvelKnob::editValueItem);
    ASSERT_NE (knob.getEditBubble(), nullptr);
    EXPECT_TRUE (knob.getEditBubble()->isVisible());
}

TEST_F (CorvelKnobFixture, AMenuResultAfterTheKnobIsGoneDoesNothing)
{
    // Held on the heap so that it can be destroyed in the middle of the test while the window and
    // the listener live on.
    auto doomed = std::make_unique<CorvelKnob>();
    window.addAndMakeVisible (*doomed);
    doomed->attachParameter (&parameter, loadStrip(), 65, 0, 0);
    doomed->addListeners (nullptr, &messages);

    // The handler outlives the knob it was made from, as a menu callback can, so it has to notice
    // that the knob is gone before using it.
    auto handler = doomed->makeMenuResultHandler();
    doomed.reset();
    handler (CorvelKnob::lockItem);
    // Gives a message that was sent by mistake time to arrive before the list is checked.
    uitest::pump (20);
    EXPECT_TRUE (messages.received.isEmpty());

    // A real menu closed after its knob went away.
    doomed = std::make_unique<CorvelKnob>();
    window.addAndMakeVisible (*doomed);
    doomed->attachParameter (&parameter, loadStrip(), 65, 0, 0);
    doomed->showMenu();
    doomed.reset();
    // True here shows that the menu outlived its knob. The pump that follows then delivers the
    // menu's result with no knob left to take it.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    uitest::pump (20);
}

TEST_F (CorvelKnobFixture, BadgeOfAHiddenKnobWaitsUntilItShows)
{
    // The badge is a child of the window and not of the knob, so it isn't hidden along with the
    // knob and has to follow its visibility explicitly.
    knob.setVisible (false);
    knob.setLocked (true);
    EXPECT_FALSE (knob.getLockBadge().isVisible());

    knob.setVisible (true);
    EXPECT_TRUE (knob.getLockBadge().isVisible());

    knob.placeLockBadge (12, 2);
    EXPECT_EQ (knob.getLockBadge().getBounds(), juce::Rectangle<int> (112, 82, 13, 13));
}

//==============================================================================
namespace
{
/** A knob that always draws as hovered. */
struct HoveredKnob : CorvelKnob
{
    // Forces the hover look without a real mouse over the component.
    bool isHoverHighlighted() const override { return true; }
};
} // namespace

TEST (CorvelKnobDrawing, HoveredRepaintsNeverDriftTheColours)
{
    // Declared before the knob, so it is destroyed after it; the knob also drops its reference at
    // the end of the test.
    corvel::CorvelLookAndFeel lnf;
    FakeParameter parameter;
    HoveredKnob knob;
    knob.setLookAndFeel (&lnf);
    knob.setTextBoxMode (4, nullptr);

    auto style = CorvelKnobStyle::makePreset (73, juce::Colour (0xFF3366FF), false);
    knob.attachParameterWithStyle (&parameter, style, 0, 0, 73, juce::Slider::RotaryHorizontalVerticalDrag);

    auto paint = [&knob]
    {
        juce::Image image (juce::Image::ARGB, 73, 73, true);
        juce::Graphics g (image);
        knob.paint (g);
        return image;
    };

    const auto first = paint();

    // If hovering changed the stored style instead of a copy, each repaint would brighten it
    // further, and 60 of them would make the drift easy to see.
    for (int i = 0; i < 60; ++i)
        paint();

    const auto last = paint();
    EXPECT_EQ (knob.getStyle().valueColour, juce::Colour (0xFF3366FF));

    // Every third pixel in both directions gives 25 x 25 = 625 comparisons, and the first mismatch
    // stops the test.
    for (int y = 0; y < 73; y += 3)
        for (int x = 0; x < 73; x += 3)
            ASSERT_EQ (first.getPixelAt (x, y), last.getPixelAt (x, y)) << x << ", " << y;

    knob.setLookAndFeel (nullptr);
}

TEST (CorvelKnobDrawing, ValueTextFontHeights)
{
    const auto preset = CorvelKnobStyle::makePreset (73, juce::Colour (0xFF3366FF), false);

    struct Case
    {
        float size;
        float textHeight;
        float expected;
    };

    // The text area is 0.56 of the size. For 30 pixels the height would be 14.4, capped at 14, but
    // the width limit gives 9.744. For 12 pixels that limit is about 3.9 and is raised to 6, while
    // 8 pixels leave an area of only 4.48.
    const Case cases[] = {
        { 73.0f, 0.48f, 14.0f }, // 35 capped at 14
        { 30.0f, 0.48f, 0.58f * 30.0f * 0.56f }, // limited by the width of the text area
        { 12.0f, 0.48f, 6.0f }, // never below 6
        { 8.0f, 0.48f, 0.0f }, // a text area of 6 pixels or less: no text
        { 100.0f, 0.0f, 14.0f }, // 0: 14 pixels
        { 100.0f, 0.1f, 10.0f },
    };

    for (const auto& c : cases)
    {
        auto style = preset;
        style.textHeight = c.textHeight;
        EXPECT_NEAR (CorvelKnob::getValueTextHeight (style, { c.size, c.size }), c.expected, 1.0e-4f) << c.size;
    }
}

TEST (CorvelKnobDrawing, ValueTextUsesTheEmbeddedBoldFace)
{
    corvel::CorvelLookAndFeel lnf;
    FakeParameter parameter ("Gain", 0.5f);
    // Ignores the value, so the drawn text is the same short string whatever the parameter holds.
    parameter.textForValue = [] (float) { return juce::String ("-6.0"); };

    CorvelKnob knob;
    knob.setLookAndFeel (&lnf);
    knob.setTextBoxMode (4, nullptr);
    auto style = CorvelKnobStyle::makePreset (73, juce::Colour (0xFFA66F63), false);
    knob.attachParameterWithStyle (&parameter, style, 0, 0, 73, juce::Slider::RotaryHorizontalVerticalDrag);

    juce::Image image (juce::Image::ARGB, 73, 73, true);
    {
        juce::Graphics g (image);
        knob.paint (g);
    }

    EXPECT_FLOAT_EQ (knob.getEditFontHeight(), 14.0f);

    // Some text pixels in the middle have the value text colour.
    auto textPixels = 0;
    // The text colour's brightest channel is 231 of 255, still about 0.83 once blended with the
    // body, whose own brightest is 35 or 0.14. The limit of 0.7 therefore counts text pixels and
    // leaves out the background.
    for (int y = 28; y < 45; ++y)
        for (int x = 20; x < 53; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.7f)
                ++textPixels;

    EXPECT_GT (textPixels, 10);
    knob.setLookAndFeel (nullptr);
}

//==============================================================================
TEST_F (CorvelKnobFixture, InPlaceEditingOverAStyledKnob)
{
    knob.setTextBoxMode (4, nullptr);
    auto style = CorvelKnobStyle::makePreset (73, juce::Colour (0xFF668C9B), false);
    knob.attachParameterWithStyle (&parameter, style, 20, 20, 73, juce::Slider::RotaryHorizontalVerticalDrag);

    knob.editValue();
    ASSERT_TRUE (knob.isEditingInPlace());
    // The label has a text editor only while it is being edited, so this pointer must not be used
    // after Return has closed it.
    auto* editor = knob.getValueLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "0.25");
    EXPECT_EQ (knob.getValueLabel().getBounds(), knob.getEditArea());
    EXPECT_EQ (knob.getEditBubble(), nullptr);

    editor->setText ("0.8");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Return is handled through a posted message, so the label closes and the value changes only
    // once the loop has run.
    uitest::pump (20);
    EXPECT_FALSE (knob.isEditingInPlace());
    EXPECT_FALSE (knob.getValueLabel().isVisible());
    // The knob has the new value without a refreshFromParameter() call, unlike an edit made
    // through the bubble. It arrives as one change outside any gesture.
    EXPECT_NEAR (knob.getValue(), 0.8, 1.0e-6);
    EXPECT_EQ (events.changes, 1);
    EXPECT_EQ (events.dragStarts, 0);
}

TEST_F (CorvelKnobFixture, EditAreaIsCentredAndClipped)
{
    knob.setTextBoxMode (4, nullptr);
    auto style = CorvelKnobStyle::makePreset (73, juce::Colour (0xFF668C9B), false);
    knob.attachParameterWithStyle (&parameter, style, 0, 0, 73, juce::Slider::RotaryHorizontalVerticalDrag);

    // Inner area 73 x 0.56 = 40.88 wide around 36.5 (rounded to even): text width
    // 41 + 12 = 53, height 41.
    EXPECT_EQ (knob.getEditArea(), juce::Rectangle<int> (36 - 26, 36 - 20, 53, 41));

    // An inset of 0.45 on both sides leaves a tenth of 73, about 7 pixels, which is too little to
    // type in. The area then stops at its least size of 44 x 18.
    style.textInset = 0.45f;
    knob.applyStyle (style);
    EXPECT_EQ (knob.getEditArea().getWidth(), 44);
    EXPECT_EQ (knob.getEditArea().getHeight(), 18);
}
