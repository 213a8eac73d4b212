/*
 * Checks a round pad whose pointer stands for four linked values: point count, selected point,
 * radius and amount within that point's sector. configure, the setters and followEngine turn
 * values into a pointer position, while mouse input and updateFromPointer read values back from
 * whole pixels, so comparisons allow for about a pixel. The pad must be sized before configure
 * places the pointer, because a resize alone leaves it where it was. Change messages arrive
 * asynchronously and are counted after pumping the message loop. Pointer moves also leave a trail,
 * which is followed from recording through painting to fading on a timer.
 */
#include "editor/PadXY.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** A pad at the main window's size with a change counter on it. */
struct PadFixture : public ::testing::Test
{
    void SetUp() override
    {
        // Bounds come first, since configure places the pointer using sizes derived from the
        // width. The listener is registered before configure, so a broadcast from configure would
        // show up in the counts.
        pad.setBounds (0, 0, 321, 321);
        pad.addChangeListener (&changes);
        pad.configure (5, 0, 0.5f, 0.0f);
    }

    // changes is declared after pad and therefore destroyed before it. Left registered, it would
    // leave the pad with a pointer to a dead listener.
    void TearDown() override { pad.removeChangeListener (&changes); }

    void pressPad (float x, float y)
    {
        pad.mouseDown (uitest::mouseEvent (pad, { x, y }));
        pad.mouseUp (uitest::mouseEvent (pad, { x, y }));
    }

    // The count runs on from SetUp, not from the last call. Pending change messages merge into
    // one, so it shows that something was reported, not how many values changed.
    int broadcasts()
    {
        uitest::pump (10);
        return changes.changes;
    }

    /** Distance of the pointer's centre from the pad's centre. */
    float pointerDistance()
    {
        // Converting to float before taking the centre keeps the half pixel that integer division
        // would drop for an odd size.
        const auto b = pad.getPointer().getBounds().toFloat();
        return b.getCentre().getDistanceFrom (pad.getCentre().toFloat());
    }

    PadXY pad;
    edtest::ChangeCounter changes;
};
} // namespace

TEST_F (PadFixture, GeometryFollowsTheWidth)
{
    EXPECT_EQ (pad.getCentre(), juce::Point<int> (160, 160));
    EXPECT_NEAR (pad.getPointerSize(), 16.789f, 0.001f);
    // The expected sizes agree with 321 / 2 - 16.789 / 2 - 1 = 151.105, so at full radius the
    // pointer stays inside the pad with a pixel to spare.
    EXPECT_NEAR (pad.getMaxRadius(), 151.105f, 0.001f);
    EXPECT_EQ (pad.getPointer().getWidth(), 16);
    EXPECT_EQ (pad.getPointer().getHeight(), 16);

    // Resizing alone does not move the pointer.
    const auto before = pad.getPointer().getBounds();
    pad.setSize (200, 200);
    EXPECT_EQ (pad.getPointer().getBounds(), before);
}

TEST_F (PadFixture, CountsAndIndicesAreClamped)
{
    pad.configure (1, -1, 0.5f, 0.0f);
    EXPECT_EQ (pad.getNumPoints(), 2);
    EXPECT_EQ (pad.getSelectedIndex(), 0);

    // The count has to be clamped before the index: 11 becomes 10, and 20 is then cut to 9, the
    // last of ten points.
    pad.configure (11, 20, 2.0f, 3.0f);
    EXPECT_EQ (pad.getNumPoints(), 10);
    EXPECT_EQ (pad.getSelectedIndex(), 9);
    EXPECT_FLOAT_EQ (pad.getRadius(), pad.getMaxRadius());
    EXPECT_FLOAT_EQ (pad.getAmount(), 1.0f);

    pad.setSelectedIndex (-1);
    EXPECT_EQ (pad.getSelectedIndex(), 0);
    pad.setSelectedIndex (10);
    EXPECT_EQ (pad.getSelectedIndex(), 9);

    // Shrinking the count pulls the selection along: 9 lies outside three points and becomes 2,
    // while a sector grows to 360 / 3 = 120 degrees.
    pad.setNumPoints (3);
    EXPECT_EQ (pad.getSelectedIndex(), 2);
    EXPECT_DOUBLE_EQ (pad.getDegreesPerPoint(), 120.0);
}

TEST_F (PadFixture, FourPointsStartAtTheTopAndRunClockwise)
{
    pad.configure (4, 0, 1.0f, 0.0f);

    // Screen y grows downwards, so -90 degrees is up and rising angles run clockwise: right at 0,
    // down at 90, left at 180.
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ (pad.getPointAngle (i), i * 90.0 - 90.0);

    // Point 0 is straight up.
    const auto top = pad.getPointer().getBounds().getCentre();
    EXPECT_NEAR (top.x, 160, 1);
    EXPECT_LT (top.y, 20);

    // Just left of the top is 269 degrees: the last point, almost at its end.
    const auto a = juce::degreesToRadians (269.0f);
    // 100 px from the centre at 269 degrees is about (158.3, 60.0). Point 3 starts at 180 degrees,
    // so the amount is 89 / 90 = 0.989. The tolerance of 0.02 is 1.8 degrees, about 3 px of arc at
    // this radius.
    pressPad (160.0f + std::cos (a) * 100.0f, 160.0f + std::sin (a) * 100.0f);
    EXPECT_EQ (pad.getSelectedIndex(), 3);
    EXPECT_NEAR (pad.getAmount(), (269.0f - 180.0f) / 90.0f, 0.02f);
    EXPECT_LT (pad.getAmount(), 1.0f);
}

// One placement to read back. radiusFraction is a share of getMaxRadius(), and amount is how far
// into the selected sector the pointer lies, from 0 to 1.
struct RoundTrip
{
    int count, selected;
    float radiusFraction, amount;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// RoundTrip. Without it a failing case is printed as raw bytes.
void PrintTo (const RoundTrip& c, std::ostream* os)
{
    *os << c.count << " points, point " << c.selected << ", radius " << c.radiusFraction << ", amount " << c.amount;
}

class PadRoundTrip : public PadFixture, public ::testing::WithParamInterface<RoundTrip>
{
};

TEST_P (PadRoundTrip, PlacedValuesReadBackFromThePointer)
{
    const auto& c = GetParam();
    pad.configure (c.count, c.selected, c.radiusFraction, c.amount);
    // Without this call the getters could simply return what configure stored. It replaces the
    // values with those worked out from the pointer's pixels.
    pad.updateFromPointer();

    // Whole-pixel placement costs at most about one pixel of arc.
    const auto pixelsPerAmount = juce::degreesToRadians ((float) pad.getDegreesPerPoint()) * pad.getRadius();
    EXPECT_EQ (pad.getSelectedIndex(), c.selected);
    EXPECT_NEAR (pad.getAmount(), c.amount, 1.5f / pixelsPerAmount);
    EXPECT_NEAR (pad.getRadius() / pad.getMaxRadius(), c.radiusFraction, 0.01f);
}

// The amounts stay between 0.1 and 0.8, so rounding by a pixel cannot tip the pointer into the
// neighbouring sector.
INSTANTIATE_TEST_SUITE_P (Pad,
                          PadRoundTrip,
                          ::testing::Values (RoundTrip { 5, 0, 0.5f, 0.25f },
                                             RoundTrip { 5, 4, 0.9f, 0.5f },
                                             RoundTrip { 2, 1, 1.0f, 0.1f },
                                             RoundTrip { 7, 3, 0.3f, 0.6f },
                                             RoundTrip { 10, 9, 0.7f, 0.8f }));

TEST_F (PadFixture, PressBeyondTheRimLandsOnTheRim)
{
    // The press is 160 px right of the centre, beyond the radius of 151 px, so the radius is cut
    // while the angle of 0 degrees is kept. Sectors of 72 degrees starting at -90 put that angle
    // between -18 and 54, which is index 1.
    pressPad (320.0f, 160.0f);

    EXPECT_FLOAT_EQ (pad.getRadius() / pad.getMaxRadius(), 1.0f);
    EXPECT_NEAR (pointerDistance(), pad.getMaxRadius(), 1.5f);
    EXPECT_EQ (pad.getSelectedIndex(), 1); // 0 degrees lies in the second of five sectors
    EXPECT_EQ (broadcasts(), 1);
}

TEST_F (PadFixture, PressAtTheCentreKeepsSelectionAndStillBroadcasts)
{
    // At this size the pointer is 4 px wide, so it can sit exactly on the centre.
    pad.setBounds (0, 0, 78, 78);
    // Configuring again after the resize is what moves the pointer. The centre has no angle to
    // read, so index 2 and amount 0.3 must survive the press.
    pad.configure (5, 2, 0.5f, 0.3f);
    pressPad (39.0f, 39.0f);

    EXPECT_LE (pad.getRadius(), 0.001f);
    EXPECT_EQ (pad.getSelectedIndex(), 2);
    EXPECT_FLOAT_EQ (pad.getAmount(), 0.3f);
    EXPECT_EQ (broadcasts(), 1);
}

TEST_F (PadFixture, SettersPlaceWithoutBroadcastingAndSkipHeldValues)
{
    pad.configure (5, 1, 0.5f, 0.2f);
    const auto placed = pad.getPointer().getBounds();

    // Move the pointer away: a setter with the held value must not put it back.
    pad.getPointer().setTopLeftPosition (0, 0);
    const auto trail = pad.getNumTrailPoints();
    pad.setNumPoints (5);
    pad.setSelectedIndex (1);
    pad.setRadiusFraction (0.5f);
    pad.setAmount (0.2f);
    // followEngine takes the radius in pixels, whereas setRadiusFraction takes a share, hence the
    // factor.
    pad.followEngine (5, 1, pad.getMaxRadius() * 0.5f, 0.2f);
    EXPECT_EQ (pad.getPointer().getPosition(), juce::Point<int> (0, 0));
    EXPECT_EQ (pad.getNumTrailPoints(), trail);

    // configure always places.
    pad.configure (5, 1, 0.5f, 0.2f);
    EXPECT_EQ (pad.getPointer().getBounds(), placed);

    pad.setAmount (0.7f);
    pad.setRadiusFraction (0.9f);
    pad.setSelectedIndex (3);
    EXPECT_NE (pad.getPointer().getBounds(), placed);
    EXPECT_EQ (broadcasts(), 0);
}

TEST_F (PadFixture, FollowingTheEngineRebuildsSectorsForANewCount)
{
    pad.configure (5, 1, 0.5f, 0.2f);
    // Index 7 is valid under the new count alone: clamped against the old five points it would end
    // up as 4. Twice the largest radius is cut to the rim.
    pad.followEngine (8, 7, pad.getMaxRadius() * 2.0f, 0.5f);

    EXPECT_EQ (pad.getNumPoints(), 8);
    EXPECT_DOUBLE_EQ (pad.getPointAngle (7), 7 * 45.0 - 90.0);
    EXPECT_EQ (pad.getSelectedIndex(), 7);
    EXPECT_FLOAT_EQ (pad.getRadius(), pad.getMaxRadius());
    EXPECT_FLOAT_EQ (pad.getAmount(), 0.5f);
    EXPECT_NEAR (pointerDistance(), pad.getMaxRadius(), 1.5f);
    EXPECT_EQ (broadcasts(), 0);
}

TEST_F (PadFixture, PressesAndPointerDragsSetDraggingUntilRelease)
{
    pad.mouseDown (uitest::mouseEvent (pad, { 200.0f, 100.0f }));
    EXPECT_TRUE (pad.isDragging());
    pad.mouseUp (uitest::mouseEvent (pad, { 200.0f, 100.0f }));
    EXPECT_FALSE (pad.isDragging());

    auto& pointer = pad.getPointer();
    const auto start = pointer.getPosition();
    // These events use the pointer's own coordinates, where (8, 8) is the middle of its 16 px. The
    // drag takes its centre from about (200, 100) to (170, 120), well inside the rim, so no
    // clamping changes the expected offset.
    pointer.mouseDown (uitest::mouseEvent (pointer, { 8.0f, 8.0f }));
    EXPECT_TRUE (pad.isDragging());
    pointer.mouseDrag (uitest::mouseEvent (pointer, { 8.0f - 30.0f, 8.0f + 20.0f }));
    EXPECT_EQ (pointer.getPosition(), start + juce::Point<int> (-30, 20));
    pointer.mouseUp (uitest::mouseEvent (pointer, { 8.0f, 8.0f }));
    EXPECT_FALSE (pad.isDragging());

    // The values follow the dragged pointer.
    const auto after = pointer.getBounds();
    // Placing the pad from its own values is the check: had they not followed the drag, the
    // pointer would jump back towards the press.
    pad.configure (pad.getNumPoints(), pad.getSelectedIndex(), pad.getRadius() / pad.getMaxRadius(), pad.getAmount());
    EXPECT_NEAR (pad.getPointer().getX(), after.getX(), 1);
    EXPECT_NEAR (pad.getPointer().getY(), after.getY(), 1);
    EXPECT_GE (broadcasts(), 1);
}

//==============================================================================
TEST_F (PadFixture, TinyMovesAddNoTrailAndAJumpFollowsTheArc)
{
    pad.configure (4, 0, 1.0f, 0.0f);
    const auto start = pad.getNumTrailPoints();

    // Not enough to move the pointer by a pixel.
    pad.setAmount (0.0005f);
    EXPECT_EQ (pad.getNumTrailPoints(), start);

    pad.setShowDotTail (true);
    pad.configure (4, 0, 1.0f, 0.0f); // first position: remembered, nothing recorded
    EXPECT_EQ (pad.getNumTrailPoints(), 0);

    pad.setSelectedIndex (2); // half a turn in one jump
    const auto& trail = pad.getTrail();
    // The trail holds the remembered start plus maxPointsPerMove points for the one move. This is
    // an ASSERT because the loop below would pass on an empty trail.
    ASSERT_EQ (trail.size(), 1 + PadXY::maxPointsPerMove);

    for (const auto& p : trail)
    {
        EXPECT_EQ (p.timeMs, trail.getFirst().timeMs);
        // On the circle, not across the middle.
        EXPECT_NEAR (juce::Point<float> (p.x, p.y).getDistanceFrom ({ 160.0f, 160.0f }), pad.getRadius(), 2.0f);
    }

    EXPECT_TRUE (pad.isTimerRunning());
}

TEST_F (PadFixture, ALongDragKeepsTheNewestFortyPoints)
{
    pad.setShowDotTail (true);
    pad.configure (5, 0, 1.0f, 0.0f);

    juce::Array<PadXY::TrailPoint> all;

    for (int i = 1; i <= 30; ++i)
    {
        // Each step turns the pointer by 72 / 30 = 2.4 degrees, about 6 px at the rim, which is
        // enough to record. The last point is copied because older ones drop out once the trail is
        // full.
        pad.setAmount ((float) i / 30.0f);
        all.add (pad.getTrail().getLast());
    }

    ASSERT_EQ (pad.getNumTrailPoints(), PadXY::maxTrailPoints);
    const auto& newest = pad.getTrail().getLast();
    EXPECT_EQ (newest.x, all.getLast().x);
    EXPECT_EQ (newest.y, all.getLast().y);
}

TEST_F (PadFixture, WithTheTailOffNothingIsRecordedOrDrawn)
{
    pad.setAmount (0.9f);
    ASSERT_GT (pad.getNumTrailPoints(), 0);

    pad.setShowDotTail (false);
    EXPECT_EQ (pad.getNumTrailPoints(), 0);
    EXPECT_FALSE (pad.isTimerRunning());

    pad.setAmount (0.1f);
    pad.setSelectedIndex (3);
    pressPad (300.0f, 40.0f);
    EXPECT_EQ (pad.getNumTrailPoints(), 0);
    EXPECT_FALSE (pad.isTimerRunning());
    pad.getPointer().setVisible (false);
    EXPECT_EQ (edtest::countPaintedPixels (edtest::paintAlone (pad), pad.getLocalBounds()), 0);

    // On again: the first position is only remembered, the second records.
    pad.setShowDotTail (true);
    pad.setAmount (0.5f);
    EXPECT_EQ (pad.getNumTrailPoints(), 0);
    pad.setAmount (0.9f);
    EXPECT_GT (pad.getNumTrailPoints(), 1);
}

TEST_F (PadFixture, TheTailIsDrawnInsideItsBounds)
{
    pad.setAmount (0.9f);
    pad.getPointer().setVisible (false);
    const auto image = edtest::paintAlone (pad);
    const auto bounds = pad.getTrailBounds();

    ASSERT_FALSE (bounds.isEmpty());
    EXPECT_GT (edtest::countPaintedPixels (image, bounds), 50);
    // Equal counts for the whole pad and for the trail's bounds mean that no painted pixel lies
    // outside those bounds.
    EXPECT_EQ (edtest::countPaintedPixels (image, pad.getLocalBounds()), edtest::countPaintedPixels (image, bounds));
}

struct LifetimeCase
{
    float smooth, rate;
    double milliseconds;
};

TEST (PadTrailLifetime, FollowsSmoothAndRate)
{
    PadXY pad;

    for (const auto& c : { LifetimeCase { 0.0f, 0.0f, 180.0 },
                           LifetimeCase { 0.0f, 1.0f, 180.0 },
                           LifetimeCase { 1.0f, 0.0f, 800.0 },
                           LifetimeCase { 1.0f, 1.0f, 459.0 } })
    {
        // With smooth at 0 the rate has no effect, 180 ms both times. With smooth at 1, raising
        // the rate from 0 to 1 shortens the life from 800 to 459 ms.
        pad.setTrailSmooth (c.smooth);
        pad.setTrailRate (c.rate);
        EXPECT_NEAR (pad.getTrailLifetimeMs(), c.milliseconds, 1.0e-9) << c.smooth << " " << c.rate;
    }
}

TEST_F (PadFixture, TheTailFadesAwayAndTheTimerStops)
{
    pad.setTrailSmooth (0.0f); // 180 ms
    pad.setAmount (0.9f);
    ASSERT_GE (pad.getNumTrailPoints(), 2);

    // Ageing right away keeps the fresh points.
    pad.ageTrail();
    EXPECT_GE (pad.getNumTrailPoints(), 2);

    // The fading is driven by the pad's timer, so messages must be pumped. 2000 ms leaves wide
    // room above the lifetime of 180 ms.
    EXPECT_TRUE (uitest::pumpUntil ([this] { return pad.getNumTrailPoints() == 0; }, 2000));
    EXPECT_FALSE (pad.isTimerRunning());

    // Stopping the pad's own timer leaves the ageing to its owner.
    pad.setAmount (0.2f);
    ASSERT_TRUE (pad.isTimerRunning());
    pad.stopTrailTimer();
    EXPECT_FALSE (pad.isTimerRunning());
    EXPECT_GE (pad.getNumTrailPoints(), 2);
}
