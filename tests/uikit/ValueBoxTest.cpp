/*
 * Drives a ValueBox through its selection, menu, mouse wheel and lock behaviour, and checks the
 * index, label text, menu entries and messages that come out. Most cases share one fixture, which
 * puts the box in a host component and connects a change counter and an action message log. Input
 * goes in as hand-made mouse and wheel events, or as result numbers passed straight to the menu
 * handlers. Change messages arrive asynchronously, so a case pumps the message loop before it
 * trusts the counter. The last wheel case uses no fixture: it opens its own window and turns a
 * real wheel through the X server.
 */
#include "uikit/ValueBox.h"
#include "uikit/CorvelInput.h"

#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using corvel::ValueBox;
using Mods = juce::ModifierKeys;

// Counts deliveries, not requests: JUCE merges change messages that are still pending, so two
// selections without a pump between them can add just one.
struct ChangeCounter : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};

// The box is declared after the host, so it is destroyed first and leaves a parent that still
// exists.
struct ValueBoxFixture : public ::testing::Test
{
    void SetUp() override
    {
        host.setBounds (0, 0, 300, 200);
        host.setVisible (true);
        // The badge positions expected further down are host coordinates worked out from this
        // corner at (10, 10).
        box.setBounds (10, 10, 120, 24);
        host.addAndMakeVisible (box);
        box.addChangeListener (&changes);
        box.addActionListener (&log);
    }

    void TearDown() override
    {
        // Modal components are shared by the whole process, so a menu left open here would still
        // be modal when the next case starts.
        uitest::dismissMenus();
        box.removeChangeListener (&changes);
    }

    // fill (5) gives "Item 0" to "Item 4" with the values 0, 0.25, 0.5, 0.75 and 1.
    void fill (int count)
    {
        for (int i = 0; i < count; ++i)
            box.addItem ("Item " + juce::String (i), (float) i * 0.25f);
    }

    // Sends one ordinary, non-smooth wheel event. A negative delta moves toward the last item, a
    // positive one toward the first.
    void wheel (float deltaY)
    {
        box.mouseWheelMove (uitest::Wheel::event (box, ++wheelEvents), uitest::Wheel::make (0.0f, deltaY));
        uitest::pump (5); // change messages of separate events are not merged
    }

    // The modifiers go into both the override and the event. The override ends when this method
    // returns, so it covers the mouseDown call but not the later wait for the menu.
    void press (Mods mods)
    {
        const corvel::CorvelInput::ScopedOverride input (mods, { 50, 20 });
        box.mouseDown (uitest::mouseEvent (box, { 5.0f, 5.0f }, mods));
    }

    /** The item menu as "-" for a separator and "id text" (with "*" when ticked). */
    juce::StringArray describeItemMenu() const
    {
        juce::StringArray entries;

        // The iterator starts before the first entry, so next() has to succeed before getItem()
        // may be used.
        for (juce::PopupMenu::MenuItemIterator it (box.getItemMenu()); it.next();)
        {
            const auto& item = it.getItem();
            entries.add (item.isSeparator ? juce::String ("-")
                                          : juce::String (item.itemID) + " " + item.text + (item.isTicked ? "*" : ""));
        }

        return entries;
    }

    juce::Component host;
    ValueBox box;
    ChangeCounter changes;
    uitest::MessageLog log;
    // Raised before every event, so no two wheel events of one case carry the same number.
    int wheelEvents = 0;
};

TEST_F (ValueBoxFixture, EmptyBoxShowsX)
{
    EXPECT_EQ (box.getSelectedIndex(), -1);
    // With no items there is nothing to bring the index into range for: it stays at -1, and no
    // message goes out although one is asked for.
    box.setSelectedIndex (2, true);
    EXPECT_EQ (box.getLabel().getText(), "x");
    EXPECT_EQ (box.getSelectedIndex(), -1);
    uitest::pump();
    EXPECT_EQ (changes.changes, 0);
}

TEST_F (ValueBoxFixture, LabelFillsTheBoxAndPassesClicks)
{
    EXPECT_EQ (box.getLabel().getBounds(), box.getLocalBounds());
    // Both flags start as true, so the false checked below must have come from the label.
    bool clicks = true, childClicks = true;
    box.getLabel().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    // The point lies inside the label, which covers the whole box, yet the box is the component
    // found there.
    EXPECT_EQ (box.getComponentAt (20, 10), &box);
    EXPECT_EQ (box.getLabel().getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (box.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    box.setGlow (3.0f, juce::Colours::cyan);
    EXPECT_NE (box.getLabel().getComponentEffect(), nullptr);
    box.setTextColour (juce::Colours::orange);
    EXPECT_EQ (box.getLabel().findColour (juce::Label::textColourId), juce::Colours::orange);
}

// One selection request on a box of five items. A start of -1 stands for a box on which nothing
// has been selected yet.
struct IndexCase
{
    int start, requested, expected;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// of a failing case.
void PrintTo (const IndexCase& c, std::ostream* os)
{
    *os << "from " << c.start << " ask " << c.requested;
}

class ValueBoxIndices : public ValueBoxFixture, public ::testing::WithParamInterface<IndexCase>
{
};

TEST_P (ValueBoxIndices, AreBroughtIntoRange)
{
    const auto& c = GetParam();
    fill (5);

    // A start of -1 must be skipped, not passed on, because asking for -1 selects the first item.
    if (c.start != -1)
        box.setSelectedIndex (c.start, false);

    box.setSelectedIndex (c.requested, true);
    EXPECT_EQ (box.getSelectedIndex(), c.expected);
    EXPECT_EQ (box.getLabel().getText(), c.expected >= 0 ? "Item " + juce::String (c.expected) : juce::String());

    uitest::pump();
    // The starting selection passes false and stays silent, so the one message belongs to the
    // request. It is sent even when -3 is asked for and the index was -1 already.
    EXPECT_EQ (changes.changes, 1);
}

// Too high a request stops at the last item, so 7 becomes 4. Exactly -1 becomes 0, whatever was
// selected before, while -3 clears the selection to -1 and empties the label.
INSTANTIATE_TEST_SUITE_P (Indices,
                          ValueBoxIndices,
                          ::testing::Values (IndexCase { -1, 7, 4 },
                                             IndexCase { -1, 2, 2 },
                                             IndexCase { -1, -1, 0 },
                                             IndexCase { 3, -1, 0 },
                                             IndexCase { -1, -3, -1 },
                                             IndexCase { 2, -3, -1 }));

TEST_F (ValueBoxFixture, SelectingTheSelectedItemAgainIsIgnoredUnlessForced)
{
    fill (3);
    box.setSelectedIndex (1, true);
    box.setSelectedIndex (1, true);
    uitest::pump();
    EXPECT_EQ (changes.changes, 1);

    // The third argument forces the selection. The first message was delivered by the pump above,
    // so this one cannot merge with it and the count rises to 2.
    box.setSelectedIndex (1, true, true);
    uitest::pump();
    EXPECT_EQ (changes.changes, 2);
}

TEST_F (ValueBoxFixture, SeparatorsAndTicksInTheItemMenu)
{
    box.addItem ("A", 0.0f);
    box.addItem ("B", 0.1f);
    // This exact text adds a separator instead of an item, so neither the item count nor the value
    // list grows.
    box.addItem ("=SEPARATOR=", 0.0f);
    box.addItem ("C", 0.2f);
    box.addItem ("=SEPARATOR=", 0.0f);
    box.addItem ("=SEPARATOR=", 0.0f);
    box.addItem ("D", 0.3f);
    box.addItem ("=SEPARATOR=", 0.0f);

    EXPECT_EQ (box.getNumItems(), 4);
    EXPECT_EQ (box.getItemValues(), juce::Array<float> ({ 0.0f, 0.1f, 0.2f, 0.3f }));
    // A separator is stored as the number of items before it: 2 after "B", 3 twice after "C", and
    // 4 after "D".
    EXPECT_EQ (box.getSeparators(), juce::Array<int> ({ 2, 3, 3, 4 }));

    // Menu ids are the index plus one, because 0 is the result of a dismissed menu. Index 2 is
    // therefore the entry "3 C", which carries the tick.
    box.setSelectedIndex (2, false);
    // Both separators before "D" are handed to the menu, which shows one line for them.
    EXPECT_EQ (describeItemMenu(), juce::StringArray ({ "1 A", "2 B", "-", "3 C*", "-", "4 D" }))
        << "a separator after the last item is not shown";

    box.clearItems();
    EXPECT_EQ (box.getNumItems(), 0);
    EXPECT_TRUE (box.getSeparators().isEmpty());
    EXPECT_EQ (box.getSelectedIndex(), -1);
    EXPECT_EQ (box.getLabel().getText(), "C") << "the label keeps its text until the next selection";
}

TEST_F (ValueBoxFixture, EveryWheelEventMovesOneItemAndStopsAtTheEnds)
{
    fill (5);
    box.setSelectedIndex (0, false);

    // However far one event turns the wheel, it moves one item: down toward the last.
    juce::Array<int> seen;

    // Starting from index 0, the first four events reach 1, 2, 3 and 4, and the fifth finds the
    // box at its end.
    for (float delta : { -0.0001f, -0.2f, -1.0f, -5.0f, -1.0f })
    {
        wheel (delta);
        seen.add (box.getSelectedIndex());
    }

    EXPECT_EQ (seen, juce::Array<int> ({ 1, 2, 3, 4, 4 }));

    wheel (2.0f);
    EXPECT_EQ (box.getSelectedIndex(), 3) << "scrolling up moves toward the first item";

    uitest::pump();
    // Four steps down and one up make five messages. They can be counted one by one because
    // wheel() pumps after every event.
    EXPECT_EQ (changes.changes, 5) << "one message per new selection, none at the end";
}

TEST_F (ValueBoxFixture, SmoothWheelStepsOnceAWholeNotchHasGathered)
{
    fill (5);
    box.setSelectedIndex (2, false);

    // Marks the event as smooth with the last argument of make. It needs no pump, because the
    // index has changed by the time mouseWheelMove returns.
    const auto smooth = [this] (float delta)
    {
        box.mouseWheelMove (uitest::Wheel::event (box, ++wheelEvents), uitest::Wheel::make (0.0f, delta, true));
        return box.getSelectedIndex();
    };

    // A notch of a wheel is 50/256 of a unit; a trackpad gives it in small pieces.
    EXPECT_EQ (smooth (0.05f), 2);
    EXPECT_EQ (smooth (0.05f), 2);
    EXPECT_EQ (smooth (0.05f), 2);
    // The pieces now add up to 0.2, just past the 0.1953 of one notch; after three they stood at
    // 0.15. The next event of -0.4 covers two notches, which together take 0.3906.
    EXPECT_EQ (smooth (0.05f), 1);
    EXPECT_EQ (smooth (-0.4f), 3) << "two notches at once move two items";
}

TEST_F (ValueBoxFixture, WheelChoiceIsNotUndoneByARefreshWithin50ms)
{
    fill (5);
    box.setSelectedIndex (1, false);
    wheel (-1.0f);
    ASSERT_EQ (box.getSelectedIndex(), 2);

    // The owner's refresh may come before the change message that reports the wheel.
    box.setSelectedIndex (1, false);
    EXPECT_EQ (box.getSelectedIndex(), 2);
}

// With one item both ends are the same place, so no delta in either direction may change the index
// or send a message.
TEST_F (ValueBoxFixture, SingleItemKeepsIndexZeroOnEveryWheel)
{
    fill (1);
    box.setSelectedIndex (0, false);

    for (float delta : { -1.0f, -1.0f, 3.0f, -0.2f, 0.5f })
    {
        wheel (delta);
        EXPECT_EQ (box.getSelectedIndex(), 0);
        EXPECT_EQ (box.getLabel().getText(), "Item 0");
    }

    uitest::pump();
    EXPECT_EQ (changes.changes, 0);
}

TEST_F (ValueBoxFixture, MenuChoiceIsNotUndoneByARefreshWithin50ms)
{
    fill (5);
    box.setSelectedIndex (1, false);

    // Result 4 is the id of the item at index 3.
    box.handleItemMenuResult (4);
    EXPECT_EQ (box.getSelectedIndex(), 3);
    EXPECT_TRUE (box.isMenuGuardActive());

    box.setSelectedIndex (1, false);
    EXPECT_EQ (box.getSelectedIndex(), 3) << "the refresh still shows the old parameter value";

    // The step starts from 3, the choice that was held, and not from the 1 that the refused
    // refresh asked for.
    wheel (1.0f);
    EXPECT_EQ (box.getSelectedIndex(), 2) << "a wheel step is the user's own: it goes on from the choice";

    box.setSelectedIndex (0, false, true);
    EXPECT_EQ (box.getSelectedIndex(), 0) << "forced selections pass";

    // Once the guard has run out, an unforced selection is accepted again.
    ASSERT_TRUE (uitest::pumpUntil ([this] { return ! box.isMenuGuardActive(); }));
    box.setSelectedIndex (2, false);
    EXPECT_EQ (box.getSelectedIndex(), 2);

    box.handleItemMenuResult (0);
    EXPECT_TRUE (box.isMenuGuardActive()) << "a dismissed menu starts the guard as well";
    EXPECT_EQ (box.getSelectedIndex(), 2);
}

TEST_F (ValueBoxFixture, TheGuardLastsItsWholeTimeWhenTheTimersHaveBeenIdle)
{
    // The framework's timers count down from the timer thread's last wake-up, which comes
    // up to 100 ms apart when the process has no other timer running: a guard made of a
    // timer started then would end early. Each round starts the guard at another point of
    // that cycle, and a refresh within 50 ms (of real time) must not undo the wheel.
    fill (5);
    int held = 0, checked = 0;

    for (int round = 0; round < 12; ++round)
    {
        // The modulo spreads the pauses between 20 and 105 ms: round 5 sleeps 105 ms, round 6 only
        // 32.
        juce::Thread::sleep (20 + 17 * round % 90);
        // Forced, so that a guard still running from the round before cannot refuse the reset to
        // item 1.
        box.setSelectedIndex (1, false, true);

        // Taken before the wheel event, so the measured time is never shorter than the age of the
        // guard. A round that measures less than menuGuardMs must therefore still be guarded.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        wheel (-1.0f);
        box.setSelectedIndex (1, false);
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        // A round delayed by a busy machine proves nothing and is left out; the check after the
        // loop makes sure that at least one round counted.
        if (elapsed < ValueBox::menuGuardMs)
        {
            ++checked;
            held += box.getSelectedIndex() == 2 ? 1 : 0;
        }
    }

    EXPECT_GT (checked, 0);
    EXPECT_EQ (held, checked);
}

TEST_F (ValueBoxFixture, ClickOpensItemMenuAndChoosingSelects)
{
    fill (3);
    box.setSelectedIndex (2, false);
    press (Mods::leftButtonModifier);

    auto* menu = uitest::waitForModal();
    ASSERT_NE (menu, nullptr);
    uitest::chooseFirstMenuItem (*menu);

    EXPECT_EQ (box.getSelectedIndex(), 0);
    EXPECT_EQ (changes.changes, 1);
    // Choosing an item is reported as a change message; the action log stays empty.
    EXPECT_TRUE (log.messages.isEmpty());
}

//==============================================================================
TEST_F (ValueBoxFixture, LockMenuIsOneSubMenuWithTheLockItems)
{
    // One entry switches between "5 Lock" and "6 Unlock" with the state, while the two entries for
    // all parameters stay the same.
    for (bool locked : { false, true })
    {
        box.setLocked (locked);
        const auto& menu = box.buildMenu();

        juce::PopupMenu::MenuItemIterator top (menu);
        ASSERT_TRUE (top.next());
        EXPECT_EQ (top.getItem().text, "Parameter Lock");
        ASSERT_NE (top.getItem().subMenu, nullptr);
        EXPECT_FALSE (top.next());

        juce::StringArray entries;

        for (juce::PopupMenu::MenuItemIterator it (*top.getItem().subMenu); it.next();)
            entries.add (it.getItem().isSeparator ? juce::String ("-")
                                                  : juce::String (it.getItem().itemID) + " " + it.getItem().text);

        EXPECT_EQ (entries, juce::StringArray ({ locked ? "6 Unlock" : "5 Lock", "-", "7 Lock All", "8 Unlock All" }));
    }
}

TEST_F (ValueBoxFixture, LockResultsAndRandomLock)
{
    box.handleMenuResult (5);
    EXPECT_TRUE (box.isLocked());
    EXPECT_TRUE (box.getLockBadge().isVisible());
    EXPECT_EQ (box.getLockBadge().getParentComponent(), &host) << "the badge lives beside the box";
    // Without a call to placeLockBadge the badge sits 2 pixels inside the box's corner, so (10,
    // 10) becomes (12, 12) in the host.
    EXPECT_EQ (box.getLockBadge().getBounds(), juce::Rectangle<int> (12, 12, 13, 13));
    EXPECT_FALSE (box.isRandomLocked()) << "the random lock follows only when enabled";

    box.setRandomLockEnabled (true);
    box.handleMenuResult (6);
    EXPECT_FALSE (box.isLocked());
    EXPECT_FALSE (box.getLockBadge().isVisible());
    // The random lock now follows. This direct call adds nothing to the log, unlike results 5 and
    // 6.
    box.setLocked (true);
    EXPECT_TRUE (box.isRandomLocked());

    box.handleMenuResult (7);
    box.handleMenuResult (8);
    // A dismissed menu sends nothing, so the five results leave four messages.
    box.handleMenuResult (0);
    uitest::pump();
    EXPECT_EQ (
        log.messages,
        juce::StringArray ({ "LockParameterUpdate", "LockParameterUpdate", "LockParameterAll", "unLockParameterAll" }));
}

TEST_F (ValueBoxFixture, RightOrCtrlClickOpensTheLockMenu)
{
    fill (3);

    for (auto mods : { Mods (Mods::rightButtonModifier), Mods (Mods::leftButtonModifier | Mods::ctrlModifier) })
    {
        press (mods);
        auto* menu = uitest::waitForModal();
        ASSERT_NE (menu, nullptr);

        // The lock menu's only entry opens the sub-menu; its first item is "Lock".
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
        // Gives the sub-menu time to open before everything is closed for the next round.
        uitest::pump (100);
        uitest::dismissMenus();
    }

    EXPECT_EQ (box.getSelectedIndex(), -1) << "no item was chosen";
    EXPECT_EQ (changes.changes, 0);
}

TEST_F (ValueBoxFixture, MenuResultAfterTheBoxIsGoneDoesNothing)
{
    auto doomed = std::make_unique<ValueBox>();
    doomed->setBounds (0, 0, 100, 20);
    host.addAndMakeVisible (*doomed);
    doomed->addItem ("Only", 0.0f);
    doomed->setSelectedIndex (0, false);
    // The counter belongs to the fixture and outlives this box, so it can still be read after the
    // box is gone.
    doomed->addChangeListener (&changes);

    {
        const corvel::CorvelInput::ScopedOverride input (Mods::leftButtonModifier, { 20, 20 });
        doomed->mouseDown (uitest::mouseEvent (*doomed, { 5.0f, 5.0f }));
    }

    auto* menu = uitest::waitForModal();
    ASSERT_NE (menu, nullptr);
    // Destroys the box while its menu is open. A result that arrives from now on has no box to act
    // on.
    doomed.reset();

    // The menu may have closed together with the box, so an item is chosen only if something modal
    // is left.
    if (auto* stillOpen = juce::Component::getCurrentlyModalComponent())
        uitest::chooseFirstMenuItem (*stillOpen);

    uitest::pump();
    EXPECT_EQ (changes.changes, 0);
}
} // namespace

TEST (LiveValueBoxWheel, OneRealNotchMovesOneItemEitherWay)
{
    uitest::RealInput input;
    ASSERT_TRUE (input.isAvailable()) << "the X server's test extension is missing";

    // Two items are the fewest that allow a step; with six there are positions away from both
    // ends.
    for (int count : { 2, 6 })
    {
        SCOPED_TRACE (juce::String (count) + " items");
        uitest::LiveWindow window ({ 60, 60, 200, 80 });
        ValueBox box;
        window.addAndMakeVisible (box);
        box.setBounds (20, 20, 120, 24);

        for (int i = 0; i < count; ++i)
            box.addItem ("Item " + juce::String (i), (float) i);

        box.setSelectedIndex (0, false);
        ASSERT_TRUE (uitest::movePointerTo (input, box, { 60, 12 }));

        // Down to the last item one notch at a time, one notch more, then all the way up.
        for (int i = 1; i <= count; ++i)
        {
            input.turnWheel (-1);
            ASSERT_TRUE (uitest::pumpUntil ([&] { return box.getSelectedIndex() == juce::jmin (i, count - 1); }, 2000))
                << "after " << i << " notches down the box shows item " << box.getSelectedIndex();
            // After the extra notch the expected index is already showing, so the wait above
            // returns at once. This pause gives that event time to arrive before the wheel turns
            // back.
            uitest::pump (60);
        }

        // Starts one above the last item: with six items the expected indices are 4, 3, 2, 1 and
        // 0.
        for (int i = count - 2; i >= 0; --i)
        {
            input.turnWheel (1);
            ASSERT_TRUE (uitest::pumpUntil ([&] { return box.getSelectedIndex() == i; }, 2000))
                << "one notch up shows item " << box.getSelectedIndex() << ", not " << i;
            uitest::pump (60);
        }
    }
}

TEST_F (ValueBoxFixture, BadgeStandsWhereItIsPlacedAndFollowsTheBox)
{
    box.setLocked (true);
    // The offset counts from the box's top left corner, so (10, 10) becomes (5, 5) in the host. It
    // is kept when the box moves: (40, 30) gives (35, 25).
    box.placeLockBadge (-5, -5);
    EXPECT_EQ (box.getLockBadge().getBounds(), juce::Rectangle<int> (5, 5, 13, 13)) << "outside the box's corner";

    box.setTopLeftPosition (40, 30);
    EXPECT_EQ (box.getLockBadge().getBounds(), juce::Rectangle<int> (35, 25, 13, 13));

    box.setVisible (false);
    EXPECT_FALSE (box.getLockBadge().isVisible()) << "a hidden box shows no padlock";
    // Hiding the box did not unlock it, so the badge comes back without another call.
    box.setVisible (true);
    EXPECT_TRUE (box.getLockBadge().isVisible());
}
