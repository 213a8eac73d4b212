#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/**
    The square vowel pad. Its glowing pointer moves on a disc divided into 2 to 10
    equal sectors, one per vowel of the sequence, starting at the top and running
    clockwise. The pointer's position holds three values: the selected point (the
    sector of its angle), the amount (0..1, how far the angle has moved from the
    selected point toward the next) and the radius (its distance from the centre, at
    most the maximum radius).

    Moving the pointer by dragging it, or pressing anywhere else on the pad, derives the
    three values from the position and broadcasts a change (a press on the pointer only
    picks it up); the setters place the pointer from values and never broadcast. Behind
    the pointer the pad draws a fading dot tail. The disc itself (rings, spokes, slot
    boxes) is drawn by the window behind the pad.
*/
class PadXY : public juce::Component, public juce::ChangeBroadcaster, public juce::Timer
{
public:
    /** The draggable, glowing pointer. */
    class Pointer : public juce::Component
    {
    public:
        explicit Pointer (PadXY& owner);
        ~Pointer() override;

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;

    private:
        PadXY& pad;
        juce::ComponentDragger dragger;
        juce::GlowEffect glow;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pointer)
    };

    /** A recorded tail point: pad pixels and the high-resolution millisecond time. */
    struct TrailPoint
    {
        float x, y;
        double timeMs;
    };

    static constexpr int minPoints = 2;
    static constexpr int maxPoints = 10;
    static constexpr int maxTrailPoints = 40;
    static constexpr int maxPointsPerMove = 24;
    static constexpr int numBuckets = 6;
    static constexpr int trailTimerMs = 16;
    static constexpr juce::uint32 accentColour = 0xFF668C9B;

    PadXY();
    ~PadXY() override;

    //==============================================================================
    /** Sets everything at once and always places the pointer: count is clamped to
        2..10, selected to the points, radiusFraction (of the maximum radius) and
        amount to 0..1. */
    void configure (int count, int selected, float radiusFraction, float amount);

    /** Each setter clamps its value and does nothing when it is the value held already. */
    void setNumPoints (int count);
    void setSelectedIndex (int index);
    void setRadiusFraction (float fraction);
    void setAmount (float value);

    /**
        Follows the engine's published position (the window's refresh): a new count
        rebuilds the sectors and places the pointer; otherwise the pointer is placed
        only when selected, radius (in pixels) or amount differ from the pad's.
    */
    void followEngine (int count, int selected, float radiusPixels, float amount);

    /** The "Smooth" and "Vowel LFO Rate" values that set how long the tail lasts. */
    void setTrailSmooth (float value) noexcept { trailSmooth = value; }
    void setTrailRate (float value) noexcept { trailRate = value; }

    /** Switching the tail on or off always starts a new, empty tail. */
    void setShowDotTail (bool on);

    //==============================================================================
    int getNumPoints() const noexcept { return numPoints; }
    int getSelectedIndex() const noexcept { return selectedIndex; }
    float getAmount() const noexcept { return amount; }
    float getRadius() const noexcept { return radius; }
    float getMaxRadius() const noexcept { return maxRadius; }
    float getPointerSize() const noexcept { return pointerSize; }
    juce::Point<int> getCentre() const noexcept { return { centreX, centreY }; }
    double getDegreesPerPoint() const noexcept { return degreesPerPoint; }
    double getPointAngle (int index) const noexcept { return angles[(size_t) juce::jlimit (0, maxPoints - 1, index)]; }
    bool isShowingDotTail() const noexcept { return showDotTail; }

    /** True from a press on the pad or the pointer until the release. */
    bool isDragging() const noexcept { return dragging; }

    Pointer& getPointer() noexcept { return pointer; }

    //==============================================================================
    /** Value to position: puts the pointer where the selected point, amount and radius say. */
    void placePointer();

    /** Position to value: derives the three values from the pointer and broadcasts. */
    void updateFromPointer();

    /** Removes the tail points older than the tail's lifetime (the 16 ms timer's step). */
    void ageTrail();

    /** Stops the pad's own ageing timer (its owner ages the tail from its refresh). */
    void stopTrailTimer();

    const juce::Array<TrailPoint>& getTrail() const noexcept { return trail; }
    int getNumTrailPoints() const noexcept { return trail.size(); }

    /** How long a tail point lives, in milliseconds (180 to 800). */
    double getTrailLifetimeMs() const noexcept;

    /** The area the tail covers (plus 6 px), empty below two points. */
    juce::Rectangle<int> getTrailBounds() const;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

private:
    void rebuildAngles();
    void extendTrail();
    void clearTrail();
    void rebuildBuckets();
    void movePointerTo (float x, float y);

    int centreX = 1, centreY = 1;
    float maxRadius = 127.0f;
    float radius = 0.0f;
    float pointerSize = 1.0f;
    float pointerHalf = 0.5f;
    std::array<double, maxPoints> angles {};
    int selectedIndex = 0;
    int numPoints = 5;
    float amount = 0.0f;
    float trailSmooth = 0.0f;
    float trailRate = 1.0f;
    bool dragging = false;
    double degreesPerPoint = 1.0;
    bool showDotTail = true;
    bool hasPrevious = false;
    float prevAngle = 0.0f;
    float prevRadius = 0.0f;
    juce::Array<TrailPoint> trail;
    std::array<juce::Path, numBuckets> buckets;
    bool bucketsDirty = false;
    Pointer pointer;

    friend class Pointer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadXY)
};
