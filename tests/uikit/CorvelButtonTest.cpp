/*
 * Drives one button through its toggle and push setups and checks its size, clicks, lock, context
 * menu, delayed release, painting and wheel handling. The fixture puts the button in a parent that
 * counts wheel events, and hands it two logs, one for clicks and one for action messages. Presses
 * are mouse events passed straight to the button under a scoped input override, while menus really
 * open and need the message loop to run before they can be seen or answered. Action messages are
 * also read after the loop has run. The parameterised suites take their rules from tables of
 * cases.
 */
#include "uikit/CorvelButton.h"
#include "uikit/CorvelInput.h"
#include "uikit/CorvelLookAndFeel.h"

#include "support/FakeParameter.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using corvel::CorvelButton;
using Mods = juce::ModifierKeys;

juce::Image solidImage (int w, int h, juce::Colour colour)
{
    // The pixels are left uninitialised here because the next line overwrites all of them.
    juce::Image image (juce::Image::ARGB, w, h, false);
    image.clear (image.getBounds(), colour);
    return image;
}

struct ClickLog : public juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

// Serves as the button's parent, so its count tells whether a wheel event was passed on or used up
// by the button.
struct WheelCatcher : public juce::Component
{
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

struct ButtonFixture : public ::testing::Test
{
    void SetUp() override
    {
        host.setBounds (0, 0, 300, 200);
        host.setVisible (true);
        host.addAndMakeVisible (button);
        button.addListeners (&clicks, &log);
    }

    // A press that opens a menu leaves it modal. Without this, waitForModal in the next test could
    // find the old menu.
    void TearDown() override { uitest::dismissMenus(); }

    // The value has to be set before the setup, which takes the toggle state from the parameter:
    // 0.7 starts the button on, 0.3 off.
    void makeToggle (float value = 0.0f)
    {
        parameter.setValue (value);
        button.setupToggle (&parameter, normal, down, 20, 30);
    }

    // The click log was already handed over in SetUp. The push tests still expect one count for
    // each press, so naming the same listener twice must not double the clicks.
    void makePush() { button.setupPush (normal, down, 20, 30, &clicks); }

    // The override and the event carry the same modifiers, so the button gets one answer whichever
    // it reads. The override ends with this call, before any menu is waited for.
    void press (Mods mods)
    {
        const corvel::CorvelInput::ScopedOverride input (mods, { 40, 40 });
        button.mouseDown (uitest::mouseEvent (button, { 5.0f, 5.0f }, mods));
    }

    // No modifiers are given, since by the time a release arrives the button is no longer held.
    void release()
    {
        const corvel::CorvelInput::ScopedOverride input (Mods(), { 40, 40 });
        button.mouseUp (uitest::mouseEvent (button, { 5.0f, 5.0f }, Mods()));
    }

    // Waits up to 300 ms for something modal. With nothing open the cast also gives null, so the
    // second test is what tells a menu from no window at all. An alert window counts as no menu.
    // Cases that expect none take the whole wait.
    bool menuIsOpen()
    {
        return dynamic_cast<juce::AlertWindow*> (uitest::waitForModal (300)) == nullptr
               && juce::Component::getCurrentlyModalComponent() != nullptr;
    }

    // The two images differ in colour alone, so one pixel shows which of them is drawn.
    juce::Image normal = solidImage (100, 60, juce::Colours::red);
    juce::Image down = solidImage (100, 60, juce::Colours::green);
    WheelCatcher host;
    CorvelButton button;
    FakeParameter parameter { "Bypass", 0.0f, 2 };
    ClickLog clicks;
    uitest::MessageLog log;
};

//==============================================================================
struct SizeCase
{
    int mode, width, height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SizeCase. Without it a failure would print the raw bytes of the case.
void PrintTo (const SizeCase& c, std::ostream* os)
{
    *os << "mode " << c.mode;
}

class ButtonSizeModes : public ButtonFixture, public ::testing::WithParamInterface<SizeCase>
{
};

// Checks both orders: a mode set before the toggle setup is applied by it, and a mode set later
// resizes the button where it stands.
TEST_P (ButtonSizeModes, DivideTheNormalImageSize)
{
    const auto& c = GetParam();
    button.setSizeMode (c.mode);
    makeToggle();
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (20, 30, c.width, c.height));

    // Back to full size and to another place, so that the next call has to do the resizing itself
    // and must keep the position 5, 6.
    button.setSizeMode (1);
    button.setTopLeftPosition (5, 6);
    button.setSizeMode (c.mode);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (5, 6, c.width, c.height));
}

// Modes 2 and 3 divide the 100 by 60 image, and the fraction is dropped: 100 / 3 gives 33. Modes
// 0, 1 and 4 leave the size as it is.
INSTANTIATE_TEST_SUITE_P (Modes,
                          ButtonSizeModes,
                          ::testing::Values (SizeCase { 0, 100, 60 },
                                             SizeCase { 1, 100, 60 },
                                             SizeCase { 2, 50, 30 },
                                             SizeCase { 3, 33, 20 },
                                             SizeCase { 4, 100, 60 }));

// Unlike the toggle setup, the push setup ignores a mode chosen earlier: the button stays 100 by
// 60 until setSizeMode is called again, which makes it 50 by 30.
TEST_F (ButtonFixture, PushSetupKeepsImageSizeUntilSizeModeIsApplied)
{
    button.setSizeMode (2);
    makePush();
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (20, 30, 100, 60));
    button.setSizeMode (2);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (20, 30, 50, 30));
    EXPECT_FALSE (button.getClickingTogglesState());
    EXPECT_EQ (button.getParameter(), nullptr);
}

TEST_F (ButtonFixture, EmptyNormalImageGivesZeroSize)
{
    button.setupToggle (nullptr, {}, down, 4, 4);
    EXPECT_EQ (button.getBaseWidth(), 0);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (4, 4, 0, 0));
}

//==============================================================================
TEST_F (ButtonFixture, ToggleTakesParametersStateNameAndLock)
{
    makeToggle (0.7f);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getTitle(), "Bypass");
    EXPECT_EQ (button.getParameter(), &parameter);
    EXPECT_TRUE (button.isLockEnabled());
    EXPECT_FALSE (button.isLocked());
    EXPECT_EQ (button.getLockBadge().getParentComponent(), &host) << "the badge sits beside the button";
    EXPECT_FALSE (button.getLockBadge().isVisible());
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // This button has no parent, so its badge becomes its own child and sits at 2, 2 in the
    // button's coordinates. Beside a button, the same offset is added to the button's position.
    CorvelButton other;
    other.setupToggle (&parameter, normal, down, 0, 0);
    EXPECT_EQ (other.getLockBadge().getParentComponent(), &other) << "without a parent the badge is its child";
    EXPECT_EQ (other.getLockBadge().getBounds(), juce::Rectangle<int> (2, 2, 13, 13));

    // A second setup of the same button must read the parameter afresh and turn the state off
    // again.
    parameter.setValue (0.3f);
    other.setupToggle (&parameter, normal, down, 0, 0);
    EXPECT_FALSE (other.getToggleState());
}

TEST_F (ButtonFixture, PlainToggleHasNoLockAndReadsLocked)
{
    button.setupToggle (nullptr, normal, down, 0, 0);
    EXPECT_FALSE (button.isLockEnabled());

    // With no parameter there is no lock to open, so this call must change nothing.
    button.setLocked (false);
    EXPECT_TRUE (button.isLocked()) << "without the lock feature a button counts as locked";

    press (Mods::rightButtonModifier);
    // Gives a menu time to appear, as its absence right after the press would prove nothing.
    uitest::pump();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "no menu";
    EXPECT_FALSE (button.getToggleState()) << "and no press";
    EXPECT_EQ (clicks.clicks, 0);
}

// State and click count are checked before release(), because a toggle acts on the press. The
// release changes nothing and, unlike that of a push button, starts no wait.
TEST_F (ButtonFixture, PlainPressFlipsToggleAndReportsClick)
{
    makeToggle (0.0f);
    press (Mods::leftButtonModifier);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (clicks.clicks, 1);
    release();

    press (Mods::leftButtonModifier);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (clicks.clicks, 2);
    release();
    EXPECT_FALSE (button.isReleasePending());
}

struct PressCase
{
    const char* name;
    bool swap;
    int mods;
    bool expectMenu;
};

void PrintTo (const PressCase& c, std::ostream* os)
{
    *os << c.name;
}

class ButtonPressRules : public ButtonFixture, public ::testing::WithParamInterface<PressCase>
{
};

// A press does exactly one of two things. The button starts off, so being on afterwards means the
// press went through, and a menu means no flip and no click.
TEST_P (ButtonPressRules, OpenMenuOrPress)
{
    const auto& c = GetParam();
    makeToggle (0.0f);
    button.setSwapMouseButtons (c.swap);
    press (Mods (c.mods));

    EXPECT_EQ (menuIsOpen(), c.expectMenu);
    EXPECT_EQ (button.getToggleState(), ! c.expectMenu);
    EXPECT_EQ (clicks.clicks, c.expectMenu ? 0 : 1);
}

// Unswapped, the right button or Ctrl opens the menu, and left and middle press. Swapped, a plain
// right press is the one that goes through: left, middle and Ctrl with right all open the menu.
INSTANTIATE_TEST_SUITE_P (
    Presses,
    ButtonPressRules,
    ::testing::Values (PressCase { "left", false, Mods::leftButtonModifier, false },
                       PressCase { "right", false, Mods::rightButtonModifier, true },
                       PressCase { "ctrl left", false, Mods::leftButtonModifier | Mods::ctrlModifier, true },
                       PressCase { "middle", false, Mods::middleButtonModifier, false },
                       PressCase { "swapped left", true, Mods::leftButtonModifier, true },
                       PressCase { "swapped right", true, Mods::rightButtonModifier, false },
                       PressCase { "swapped middle", true, Mods::middleButtonModifier, true },
                       PressCase { "swapped ctrl right", true, Mods::rightButtonModifier | Mods::ctrlModifier, true }));

//==============================================================================
TEST_F (ButtonFixture, MenuOffersUnlockWhenLockedAndLockOtherwise)
{
    makeToggle();

    for (bool locked : { false, true })
    {
        button.setLocked (locked);
        juce::Array<int> ids;
        juce::StringArray texts;
        bool hasIcon = false;

        for (juce::PopupMenu::MenuItemIterator it (button.buildMenu()); it.next();)
        {
            const auto& item = it.getItem();
            // Separators are recorded as -1, so that one array checks their place as well as the
            // order of the ids.
            ids.add (item.isSeparator ? -1 : item.itemID);
            texts.add (item.text);

            if (ids.size() == 1)
                hasIcon = item.image != nullptr;
        }

        // The first entry depends on the state, id 1 to lock and id 2 to unlock; the rest stays
        // the same. An unlocked button gives 1, -1, 3, 4.
        EXPECT_EQ (ids, juce::Array<int> ({ locked ? 2 : 1, -1, 3, 4 }));
        EXPECT_EQ (texts, juce::StringArray ({ locked ? "Unlock" : "Lock", "", "Lock All", "Unlock All" }));
        EXPECT_TRUE (hasIcon);
    }
}

TEST_F (ButtonFixture, MenuResultsLockAndSendMessages)
{
    makeToggle();

    button.handleMenuResult (1);
    EXPECT_TRUE (button.isLocked());
    EXPECT_TRUE (button.getLockBadge().isVisible());

    button.handleMenuResult (2);
    EXPECT_FALSE (button.isLocked());
    EXPECT_FALSE (button.getLockBadge().isVisible());

    button.handleMenuResult (3);
    button.handleMenuResult (4);
    // 0 is what a menu returns when it is closed without a choice, so five results lead to four
    // messages.
    button.handleMenuResult (0);
    EXPECT_FALSE (button.isLocked()) << "lock all and unlock all are the window's to apply";

    // Action messages are delivered through the message loop, so the log is complete only after a
    // pump. Locking and unlocking send the same text; a receiver has to ask the button which it
    // was.
    uitest::pump();
    EXPECT_EQ (
        log.messages,
        juce::StringArray ({ "LockParameterUpdate", "LockParameterUpdate", "LockParameterAll", "unLockParameterAll" }));
}

TEST_F (ButtonFixture, ChoosingFromTheShownMenuLocks)
{
    makeToggle();
    press (Mods::rightButtonModifier);
    auto* menu = uitest::waitForModal();
    ASSERT_NE (menu, nullptr);

    // The button starts unlocked, so the first item is Lock. The helper pumps after the menu has
    // closed, which lets both the result and its message arrive before the checks.
    uitest::chooseFirstMenuItem (*menu);
    EXPECT_TRUE (button.isLocked());
    EXPECT_EQ (log.messages, juce::StringArray ({ "LockParameterUpdate" }));
}

TEST_F (ButtonFixture, WithTheHouseLookTheMenuOpensInsideTheParent)
{
    corvel::CorvelLookAndFeel lookAndFeel;
    uitest::HeadlessWindow window;
    window.setBounds (0, 0, 400, 300);
    window.setLookAndFeel (&lookAndFeel);

    CorvelButton inWindow;
    window.addAndMakeVisible (inWindow);
    inWindow.setupToggle (&parameter, normal, down, 10, 10);
    inWindow.addListeners (nullptr, &log);

    {
        const corvel::CorvelInput::ScopedOverride input (Mods::rightButtonModifier, { 30, 30 });
        inWindow.mouseDown (uitest::mouseEvent (inWindow, { 5.0f, 5.0f }, Mods::rightButtonModifier));
    }

    auto* menu = uitest::waitForModal();
    ASSERT_NE (menu, nullptr);
    // The menu is a child of the window here, not a desktop window of its own.
    EXPECT_EQ (menu->getParentComponent(), &window);

    uitest::chooseFirstMenuItem (*menu);
    EXPECT_TRUE (inWindow.isLocked());
    EXPECT_EQ (log.messages, juce::StringArray ({ "LockParameterUpdate" }));
    // JUCE wants a look-and-feel to be out of use before it is destroyed, so the window lets go of
    // it while both still exist.
    window.setLookAndFeel (nullptr);
}

TEST_F (ButtonFixture, MenuChoiceAfterTheButtonIsGoneDoesNothing)
{
    auto doomed = std::make_unique<CorvelButton>();
    host.addAndMakeVisible (*doomed);
    doomed->setupToggle (&parameter, normal, down, 0, 0);
    doomed->addListeners (nullptr, &log);

    {
        const corvel::CorvelInput::ScopedOverride input (Mods::rightButtonModifier, { 10, 10 });
        doomed->mouseDown (uitest::mouseEvent (*doomed, { 5.0f, 5.0f }, Mods::rightButtonModifier));
    }

    auto* menu = uitest::waitForModal();
    ASSERT_NE (menu, nullptr);
    // The button goes while its menu is open, so the menu's callback may run with no button left
    // to act on.
    doomed.reset();

    // The menu may have closed along with its button, so the modal component is looked up again
    // and the earlier pointer is not used. If a menu is still open, choosing Lock must send
    // nothing.
    if (auto* stillOpen = juce::Component::getCurrentlyModalComponent())
        uitest::chooseFirstMenuItem (*stillOpen);

    uitest::pump();
    EXPECT_TRUE (log.messages.isEmpty());
}

TEST_F (ButtonFixture, BadgeFollowsVisibilityAndPlacement)
{
    makeToggle();
    button.setLocked (true);
    EXPECT_TRUE (button.getLockBadge().isVisible());
    // The badge lies 2 pixels in from the button's corner, in the parent's coordinates: 20 + 2 and
    // 30 + 2.
    EXPECT_EQ (button.getLockBadge().getBounds(), juce::Rectangle<int> (22, 32, 13, 13));

    button.setVisible (false);
    EXPECT_FALSE (button.getLockBadge().isVisible());
    button.setVisible (true);
    EXPECT_TRUE (button.getLockBadge().isVisible());

    button.setTopLeftPosition (100, 50);
    button.placeLockBadge();
    EXPECT_EQ (button.getLockBadge().getBounds(), juce::Rectangle<int> (102, 52, 13, 13));

    button.setLockEnabled (false);
    EXPECT_FALSE (button.getLockBadge().isVisible());
    // With the lock feature off the button reads as locked, though its badge is hidden.
    EXPECT_TRUE (button.isLocked());
}

//==============================================================================
TEST_F (ButtonFixture, PushButtonShowsDownImageUntilAfterRelease)
{
    makePush();
    EXPECT_EQ (button.getImageToDraw().getPixelAt (0, 0), juce::Colours::red);

    press (Mods::leftButtonModifier);
    EXPECT_EQ (clicks.clicks, 1);
    EXPECT_TRUE (button.getToggleState());
    release();

    // The release only starts the 80 ms wait; the down image stays until it is over.
    EXPECT_EQ (button.getImageToDraw().getPixelAt (0, 0), juce::Colours::green) << "still down right after release";
    // No message loop has run since the release, so the timer cannot have fired yet and these
    // checks do not depend on the machine's speed.
    EXPECT_TRUE (button.isReleasePending());
    EXPECT_EQ (button.getReleaseDelayMs(), corvel::CorvelButton::pushReleaseMs);

    ASSERT_TRUE (uitest::pumpUntil ([this] { return ! button.getToggleState(); }));
    EXPECT_FALSE (button.isReleasePending());
    EXPECT_EQ (button.getImageToDraw().getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (clicks.clicks, 1) << "the release reports nothing";
}

TEST_F (ButtonFixture, PaintsImageOfItsStateScaledIntoItsBounds)
{
    makeToggle (0.0f);
    button.setSizeMode (2);

    for (bool on : { false, true })
    {
        button.setToggleState (on, juce::dontSendNotification);
        juce::Image image (juce::Image::ARGB, 50, 30, true);
        juce::Graphics g (image);
        // Both flags, highlighted and down, are true in each round, so the picture has to follow
        // the toggle state and not the flags.
        button.paintButton (g, true, true);

        const auto expected = on ? juce::Colours::green : juce::Colours::red;
        // The points lie one pixel in from opposite corners of the 50 by 30 area. The image began
        // transparent, so a part left unpainted would fail.
        EXPECT_EQ (image.getPixelAt (1, 1), expected);
        EXPECT_EQ (image.getPixelAt (48, 28), expected);
    }
}

// Returning false tells JUCE the key was not used, so it can go on to the parent.
TEST_F (ButtonFixture, KeysNeverTriggerIt)
{
    makeToggle();
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (clicks.clicks, 0);
}

//==============================================================================
struct WheelCase
{
    float deltaX, deltaY;
    bool startOn, expectOn;
};

void PrintTo (const WheelCase& c, std::ostream* os)
{
    *os << "dx " << c.deltaX << " dy " << c.deltaY << (c.startOn ? " from on" : " from off");
}

class ButtonWheel : public ButtonFixture, public ::testing::WithParamInterface<WheelCase>
{
};

TEST_P (ButtonWheel, TogglesPastThresholds)
{
    const auto& c = GetParam();
    makeToggle (c.startOn ? 1.0f : 0.0f);
    button.mouseWheelMove (uitest::Wheel::event (button, 0), uitest::Wheel::make (c.deltaX, c.deltaY));

    EXPECT_EQ (button.getToggleState(), c.expectOn);
    EXPECT_EQ (clicks.clicks, c.startOn != c.expectOn ? 1 : 0) << "a real change is heard like a click";
    // The toggle keeps the wheel event to itself, even when the movement is too small to change
    // anything.
    EXPECT_EQ (host.wheels, 0);
}

// The threshold lies between 0.01 and 0.02. Upward movement turns the button on and downward off,
// while the horizontal sign is reversed: -0.02 turns it on. The wheel sets a state and does not
// flip it, so the last case, up from on, stays on without a click.
INSTANTIATE_TEST_SUITE_P (Thresholds,
                          ButtonWheel,
                          ::testing::Values (WheelCase { 0.0f, 0.01f, false, false },
                                             WheelCase { 0.0f, -0.01f, true, true },
                                             WheelCase { 0.01f, 0.0f, true, true },
                                             WheelCase { 0.0f, 0.02f, false, true },
                                             WheelCase { 0.0f, -0.02f, true, false },
                                             WheelCase { -0.02f, 0.0f, false, true },
                                             WheelCase { 0.02f, 0.0f, true, false },
                                             WheelCase { 0.0f, 0.5f, true, true }));

// Both directions are tried, so the parent must count two events.
TEST_F (ButtonFixture, PushButtonsPassTheWheelToTheirParent)
{
    makePush();

    for (float delta : { 0.5f, -0.5f })
        button.mouseWheelMove (uitest::Wheel::event (button, 0), uitest::Wheel::make (0.0f, delta));

    EXPECT_EQ (clicks.clicks, 0) << "a scroll over Delete or Next runs nothing";
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (host.wheels, 2);
}
} // namespace
