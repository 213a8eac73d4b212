/*
 * Turns a pointer on a disc into a sector, a place within that sector and a distance from the
 * centre, and back again. User moves go through updateFromPointer(), which reads the values from
 * the pointer and sends a change message; values set from outside go through placePointer(), which
 * moves the pointer and sends none, so following the engine cannot echo back as user input. Both
 * end in extendTrail(), which records the movement. The trail is aged by time and sorted into
 * buckets of similar age when it is next painted.
 */
#include "editor/PadXY.h"

#include "editor/WidgetDrawing.h"

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr float pi = juce::MathConstants<float>::pi;

double now()
{
    // Milliseconds from a running counter, not a time of day; just differences between two
    // readings are used.
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

//==============================================================================
PadXY::Pointer::Pointer (PadXY& owner)
    : pad (owner)
{
    glow.setGlowProperties (3.0f, juce::Colour (0xBF668C9B));
    // The component keeps a plain pointer to the effect and does not own it, so the destructor
    // takes it off again.
    setComponentEffect (&glow);
    setBufferedToImage (true);
    setAlwaysOnTop (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setBounds (128, 128, 14, 14);
}

PadXY::Pointer::~Pointer()
{
    setComponentEffect (nullptr);
}

void PadXY::Pointer::mouseDown (const juce::MouseEvent& e)
{
    // A press only picks the pointer up. Read back from where it stands now (whole
    // pixels), the values would come out a little off, and across a sector border from
    // the vowel and drift that were placing it.
    dragger.startDraggingComponent (this, e);
    pad.dragging = true;
}

void PadXY::Pointer::mouseDrag (const juce::MouseEvent& e)
{
    const auto before = getPosition();
    // Without a constrainer the pointer can leave the disc; updateFromPointer() brings it back to
    // the rim.
    dragger.dragComponent (this, e, nullptr);
    pad.dragging = true;

    // A drag event that leaves the pointer on the same pixel must not rewrite the values from its
    // rounded position.
    if (getPosition() != before)
        pad.updateFromPointer();
}

void PadXY::Pointer::mouseUp (const juce::MouseEvent&)
{
    pad.dragging = false;
    pad.repaint();
}

void PadXY::Pointer::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (PadXY::accentColour));
    // The 3 pixel inset leaves room inside the component for the glow: a 16 pixel pointer shows a
    // 10 pixel dot.
    g.fillEllipse (3.0f, 3.0f, (float) getWidth() - 6.0f, (float) getHeight() - 6.0f);
}

//==============================================================================
PadXY::PadXY()
    : pointer (*this)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (pointer);
    trail.ensureStorageAllocated (64);
}

PadXY::~PadXY()
{
    stopTimer();
}

void PadXY::rebuildAngles()
{
    // Holds where each sector starts, in degrees clockwise from the top at -90. Five points give
    // -90, -18, 54, 126 and 198.
    for (int i = 0; i < numPoints; ++i)
        angles[(size_t) i] = (double) i * (360.0 / (double) numPoints) - 90.0;
}

void PadXY::configure (int count, int selected, float radiusFraction, float newAmount)
{
    numPoints = juce::jlimit (minPoints, maxPoints, count);
    degreesPerPoint = 360.0 / (double) numPoints;
    selectedIndex = juce::jlimit (0, numPoints - 1, selected);
    // The radius is kept in pixels, so the pad must have its size before this call; a later resize
    // does not rescale it.
    radius = juce::jlimit (0.0f, maxRadius, maxRadius * radiusFraction);
    amount = juce::jlimit (0.0f, 1.0f, newAmount);
    rebuildAngles();
    placePointer();
    repaint();
}

void PadXY::setNumPoints (int count)
{
    const auto n = juce::jlimit (minPoints, maxPoints, count);

    if (n == numPoints)
        return;

    numPoints = n;
    // Entries of angles past the new count are left over from before, so the selection has to be
    // brought into range before the pointer is placed.
    selectedIndex = juce::jlimit (0, numPoints - 1, selectedIndex);
    degreesPerPoint = 360.0 / (double) numPoints;
    rebuildAngles();
    placePointer();
}

void PadXY::setSelectedIndex (int index)
{
    index = juce::jlimit (0, numPoints - 1, index);

    if (index == selectedIndex)
        return;

    selectedIndex = index;
    placePointer();
}

void PadXY::setRadiusFraction (float fraction)
{
    const auto r = juce::jlimit (0.0f, maxRadius, maxRadius * fraction);

    if (r == radius)
        return;

    radius = r;
    placePointer();
}

void PadXY::setAmount (float value)
{
    value = juce::jlimit (0.0f, 1.0f, value);

    if (value == amount)
        return;

    amount = value;
    placePointer();
}

void PadXY::followEngine (int count, int selected, float radiusPixels, float newAmount)
{
    count = juce::jlimit (minPoints, maxPoints, count);
    selected = juce::jlimit (0, count - 1, selected);
    radiusPixels = juce::jlimit (0.0f, maxRadius, radiusPixels);
    newAmount = juce::jlimit (0.0f, 1.0f, newAmount);

    // A new count moves the sectors, so the pointer is placed again even if the other three values
    // are unchanged.
    if (count != numPoints)
    {
        numPoints = count;
        degreesPerPoint = 360.0 / (double) numPoints;
        rebuildAngles();
    }
    else if (selected == selectedIndex && radiusPixels == radius && newAmount == amount)
    {
        return;
    }

    selectedIndex = selected;
    radius = radiusPixels;
    amount = newAmount;
    // One placement for all the values together, so the trail gets one move from the old position
    // to the new, not a detour for each value.
    placePointer();
}

void PadXY::setShowDotTail (bool on)
{
    showDotTail = on;
    // Read before the trail is cleared, because afterwards there is no area left to repaint.
    const auto before = getTrailBounds();
    clearTrail();
    // Without this, the next trail would start with a line from the position before the switch.
    hasPrevious = false;
    stopTimer();
    repaint (before);
}

void PadXY::clearTrail()
{
    trail.clear();

    for (auto& bucket : buckets)
        bucket.clear();

    bucketsDirty = false;
}

//==============================================================================
void PadXY::resized()
{
    // The width alone sets the size. At 321 the disc is 319 across, its centre is at 160, the
    // pointer is about 16.8 wide and the largest radius about 151.1, which keeps the whole pointer
    // inside the disc.
    const auto d = getWidth() - 2;
    centreX = centreY = d / 2 + 1;
    pointerSize = (float) d / 19.0f;
    pointerHalf = pointerSize * 0.5f;
    maxRadius = ((float) d - pointerSize) * 0.5f;
}

void PadXY::movePointerTo (float x, float y)
{
    // Size and position are cut to whole pixels, so values read back from the pointer can differ
    // slightly from those that placed it.
    const auto side = (int) pointerSize;
    pointer.setBounds ((int) x, (int) y, side, side);
}

void PadXY::placePointer()
{
    // With five points, selection 1 and amount 0.5, the angle is -18 + 36 = 18 degrees. At radius
    // 100 on a 321 pixel pad this puts the pointer's corner at 246, 182.
    const auto degrees = (float) ((double) amount * degreesPerPoint + angles[(size_t) selectedIndex]);
    const auto a = degrees * pi / 180.0f;
    movePointerTo (std::cos (a) * radius + (float) centreX - pointerHalf,
                   std::sin (a) * radius + (float) centreY - pointerHalf);
    extendTrail();
}

void PadXY::updateFromPointer()
{
    auto dx = (float) pointer.getX() + pointerHalf - (float) centreX;
    auto dy = (float) pointer.getY() + pointerHalf - (float) centreY;
    radius = std::hypot (dx, dy);

    if (radius > maxRadius)
    {
        // Beyond the rim: back onto it, in the same direction.
        movePointerTo (dx / radius * maxRadius + (float) centreX - pointerHalf,
                       dy / radius * maxRadius + (float) centreY - pointerHalf);
        // Set to the exact limit, because the pointer's rounded position would give slightly less
        // or more. The offsets are read again for the angle below.
        radius = maxRadius;
        dx = (float) pointer.getX() + pointerHalf - (float) centreX;
        dy = (float) pointer.getY() + pointerHalf - (float) centreY;
    }

    // The centre has no direction, so there the sector and amount stay as they were and just the
    // radius changes.
    if (radius > 0.001f)
    {
        auto a = juce::radiansToDegrees (std::atan2 ((double) dy, (double) dx));

        // atan2 gives -180 to 180, while the sectors run from -90 to 270: -135 becomes 225.
        if (a < -90.0)
            a += 360.0;

        auto index = 0;

        // The starts ascend, so the last one not above the angle is the sector that holds it.
        for (int i = 0; i < numPoints; ++i)
            if (a >= angles[(size_t) i])
                index = i;

        selectedIndex = index;
        const auto start = angles[(size_t) index];
        // The last sector has no successor and ends at the top, a full turn on. An angle of 18
        // with five points falls between -18 and 54, which gives an amount of 0.5.
        const auto next = index + 1 < numPoints ? angles[(size_t) index + 1] : 270.0;
        amount = (float) juce::jlimit (0.0, 1.0, (a - start) / (next - start));
    }

    extendTrail();
    sendChangeMessage();
}

void PadXY::mouseDown (const juce::MouseEvent& e)
{
    dragging = true;
    // Centres the pointer on the press, so unlike a press on the pointer itself this changes the
    // values at once.
    movePointerTo ((float) e.x - pointerHalf, (float) e.y - pointerHalf);
    updateFromPointer();
}

void PadXY::mouseDrag (const juce::MouseEvent& e)
{
    mouseDown (e);
}

void PadXY::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

//==============================================================================
double PadXY::getTrailLifetimeMs() const noexcept
{
    // For settings of 0 to 1: smooth 0 gives 180 ms at any rate; smooth 1 gives 800 ms at rate 0
    // and 459 ms at rate 1.
    return (1.0 - 0.55 * (double) trailRate) * (620.0 * (double) trailSmooth) + 180.0;
}

juce::Rectangle<int> PadXY::getTrailBounds() const
{
    if (trail.size() < 2)
        return {};

    auto minX = trail.getReference (0).x, maxX = minX;
    auto minY = trail.getReference (0).y, maxY = minY;

    for (const auto& p : trail)
    {
        minX = juce::jmin (minX, p.x);
        maxX = juce::jmax (maxX, p.x);
        minY = juce::jmin (minY, p.y);
        maxY = juce::jmax (maxY, p.y);
    }

    // The margin of 6 covers the stroke: paint() draws lines less than 9.8 wide, so they reach
    // under 4.9 beyond the points.
    return juce::Rectangle<float> (minX - 6.0f,
                                   minY - 6.0f,
                                   juce::jmax (0.0f, maxX - minX + 12.0f),
                                   juce::jmax (0.0f, maxY - minY + 12.0f))
        .getSmallestIntegerContainer();
}

void PadXY::extendTrail()
{
    if (! showDotTail)
        return;

    // Works from the pointer's actual bounds, so callers must move the pointer before they call
    // this.
    const auto bounds = pointer.getBounds();
    const auto cx = (float) (bounds.getX() + bounds.getWidth() / 2 - centreX);
    const auto cy = (float) (bounds.getY() + bounds.getHeight() / 2 - centreY);
    const auto ang = std::atan2 (cy, cx);
    const auto r = std::sqrt (cx * cx + cy * cy);

    if (! hasPrevious)
    {
        hasPrevious = true;
    }
    else
    {
        // Takes the short way round: from 170 to -170 degrees the difference is -340, which
        // becomes 20.
        auto dA = ang - prevAngle;

        if (dA > pi)
            dA -= twoPi;
        else if (dA < -pi)
            dA += twoPi;

        const auto dR = r - prevRadius;
        // Combines the change in radius with the arc length at the larger radius. A turn of 0.2
        // radians at radius 100 is 20 pixels, which is split into six steps unless the cap is
        // lower.
        const auto dist = std::hypot (dR, juce::jmax (r, prevRadius) * dA);

        if (dist > 0.35f)
        {
            const auto before = getTrailBounds();
            const auto time = now();
            const auto onArc = [this] (float angle, float distance)
            {
                return TrailPoint { std::cos (angle) * distance + (float) centreX,
                                    std::sin (angle) * distance + (float) centreY,
                                    0.0 };
            };

            if (trail.isEmpty())
            {
                // An empty trail needs the position before the move as its start. All points of
                // one move share a time, so they expire together.
                auto first = onArc (prevAngle, prevRadius);
                first.timeMs = time;
                trail.add (first);
            }

            // Along the circular arc between the two positions, not the straight chord.
            const auto steps = juce::jlimit (1, maxPointsPerMove, (int) std::ceil (dist / 3.5f));

            for (int s = 1; s <= steps; ++s)
            {
                const auto f = (float) s / (float) steps;
                auto point = onArc (prevAngle + f * dA, prevRadius + f * dR);
                point.timeMs = time;
                trail.add (point);
            }

            if (trail.size() > maxTrailPoints)
                trail.removeRange (0, trail.size() - maxTrailPoints);

            bucketsDirty = true;

            const auto after = getTrailBounds();
            // The old area is included because dropping the oldest points may leave drawn lines
            // outside the new one.
            repaint (before.isEmpty() ? after : (after.isEmpty() ? before : before.getUnion (after)));

            if (! isTimerRunning())
                startTimer (trailTimerMs);
        }
    }

    // Stored even when the move was too short to draw, so the next distance is measured from the
    // latest position.
    prevRadius = r;
    prevAngle = ang;
}

void PadXY::ageTrail()
{
    const auto before = getTrailBounds();
    const auto oldest = now() - getTrailLifetimeMs();

    auto expired = 0;

    // Points are added in time order, so the count can stop at the first one still alive.
    while (expired < trail.size() && trail.getReference (expired).timeMs < oldest)
        ++expired;

    trail.removeRange (0, expired);

    // A single point draws no line, so the rest is dropped and the timer rests until extendTrail()
    // starts it again.
    if (trail.size() < 2)
    {
        clearTrail();
        stopTimer();
    }
    else
    {
        bucketsDirty = true;
    }

    repaint (before);
}

void PadXY::stopTrailTimer()
{
    stopTimer();
    // The trail itself stays. Its age is worked out again at the next paint, and the next recorded
    // move restarts the timer.
    bucketsDirty = true;
}

void PadXY::timerCallback()
{
    ageTrail();
}

//==============================================================================
void PadXY::rebuildBuckets()
{
    for (auto& bucket : buckets)
        bucket.clear();

    bucketsDirty = false;

    const auto time = now();
    const auto lifetime = getTrailLifetimeMs();

    for (int i = 1; i < trail.size(); ++i)
    {
        const auto& from = trail.getReference (i - 1);
        const auto& to = trail.getReference (i);
        const auto age = juce::jlimit (0.0, 1.0, (time - to.timeMs) / lifetime);
        // A segment's age is that of its newer end. A fresh one would land on numBuckets and is
        // limited to the last bucket; one halfway through its life lands about a third of the way
        // up, since 0.5 to the power 1.6 is 0.33.
        const auto bucket = juce::jlimit (0, numBuckets - 1, (int) (std::pow (1.0 - age, 1.6) * numBuckets));
        buckets[(size_t) bucket].startNewSubPath (from.x, from.y);
        buckets[(size_t) bucket].lineTo (to.x, to.y);
    }
}

void PadXY::paint (juce::Graphics& g)
{
    if (! showDotTail || trail.size() < 2)
        return;

    if (bucketsDirty)
        rebuildBuckets();

    using tessaui::WidgetDrawing::withAlpha;
    const juce::Colour colour (accentColour);

    // Runs from the oldest bucket to the newest, so fresh segments are drawn over faded ones.
    for (int b = 0; b < numBuckets; ++b)
    {
        const auto& path = buckets[(size_t) b];

        if (path.isEmpty())
            continue;

        // The middle of the bucket's range sets both strength and width. At 0.5 a faint stroke 5.8
        // wide lies under a stronger one 2.75 wide, which gives the line a soft edge.
        const auto t = ((float) b + 0.5f) / (float) numBuckets;
        g.setColour (withAlpha (colour, t * 0.055f));
        g.strokePath (path, juce::PathStrokeType (t * 8.0f + 1.8f, juce::PathStrokeType::mitered));
        g.setColour (withAlpha (colour, t * 0.42f));
        g.strokePath (path, juce::PathStrokeType (t * 3.5f + 1.0f, juce::PathStrokeType::mitered));
    }
}
