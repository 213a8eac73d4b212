/*
 * Turns a juce::Slider into a knob for one plugin parameter, whose value runs from 0 to 1 once
 * bound, drawn from a film strip or a layered style. The display mode picks where the value is
 * read, and binding and layout both look at it, so set it before attaching a parameter. A press is
 * first sorted into reset, value entry, menu or drag, and that outcome decides how the following
 * drag and release are treated. User changes notify the slider's listeners, while parameter
 * changes come back through refreshFromParameter without a notification.
 */
#include "uikit/CorvelKnob.h"

#include "uikit/ParameterLockMenu.h"

#include "uikit/CorvelIcons.h"
#include "uikit/CorvelInput.h"
#include "uikit/CorvelKnobBubbles.h"
#include "uikit/CorvelTypefaces.h"

namespace corvel
{
namespace
{
constexpr int labelTimer = 0;
constexpr int badgeSize = 13;

juce::Colour caretColourFor (juce::Colour c)
{
    // Moves a channel a sixth of the way towards white, which makes the caret a little lighter
    // than the text: 0 becomes 255 - 212.5 = 42.5, cut to 42, and 255 stays 255.
    auto channel = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (float) (255 - v) * 0.8333333f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

juce::Rectangle<float> nonNegative (float x, float y, float w, float h)
{
    // An inset above one half, or a knob smaller than its label strip, would give a negative size;
    // such a rectangle becomes empty here.
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}
} // namespace

CorvelKnob::CorvelKnob (const juce::String& name)
    : juce::Slider (name)
    , badgeImage (CorvelIcons::getPadlockImage())
    , valueFont (CorvelTypefaces::knobFontName, 14.0f, juce::Font::plain)
{
    lockBadge.setImage (badgeImage, juce::RectanglePlacement::centred);
    lockBadge.setInterceptsMouseClicks (false, false);
    editFont =
        juce::Font (getLookAndFeel().getTypefaceForFont (valueFont.boldened())).withHeight (valueFont.getHeight());
    popupPlacement = 15;
}

CorvelKnob::~CorvelKnob()
{
    stopTimer (labelTimer);
    // The popup and bubbles were built with a reference to this knob, so they are destroyed while
    // its members are still alive.
    popupDisplay.reset();
    bubbleKnob.reset();
    editBubble.reset();
    valueLabel.removeListener (this);
    valueLabel.removeMouseListener (this);
}

//==============================================================================
void CorvelKnob::bind (juce::AudioProcessorParameter* newParameter, juce::Slider::SliderStyle sliderStyle)
{
    parameter = newParameter;
    caption = parameter != nullptr ? parameter->getName (50) : juce::String();

    if (! (getTextBoxPosition() == NoTextBox && ! isTextBoxEditable() && getTextBoxWidth() == 0
           && getTextBoxHeight() == 0))
        setTextBoxStyle (NoTextBox, true, 0, 0);

    setSliderStyle (sliderStyle);

    // Forgets the lock state and features of an earlier parameter first: a rebound knob starts
    // unlocked, and without a parameter it has no menu, lock or value entry.
    lockEnabled = locked = randomLocked = false;
    lockBadge.setVisible (false);
    visibilityChanged();
    valueEditEnabled = false;
    randomLockEnabled = false;

    if (parameter != nullptr)
    {
        const auto steps = parameter->getNumSteps();
        // JUCE reads an interval of 0 as continuous. A discrete parameter with 5 steps gets 1 / 4
        // = 0.25 and so the positions 0, 0.25, 0.5, 0.75 and 1. Fewer than 2 steps would divide by
        // zero or go negative, so they count as continuous.
        const auto interval = parameter->isDiscrete() && steps >= 2 ? 1.0 / (steps - 1) : 0.0;
        setRange (0.0, 1.0, interval);
        rangeLength = 1.0;
        // Taking over the parameter's present value is not a user edit, so listeners must not hear
        // of it.
        setValue (parameter->getValue(), juce::dontSendNotification);
        updateValueText();
        setDoubleClickReturnValue (true, parameter->getDefaultValue(), juce::ModifierKeys::altModifier);

        // Mode 3 knobs take no clicks, so lock, menu and value entry stay off. The mode is read at
        // binding: changing it later does not switch these features.
        if (valueDisplayMode != 3)
        {
            lockEnabled = true;
            attachLockBadge();
            visibilityChanged();
            valueEditEnabled = true;
            randomLockEnabled = true;
        }

        setTitle (parameter->getName (50));
    }
    else
    {
        setRange (0.0, 1.0, 0.001);
        rangeLength = 1.0;
        setValue (0.5, juce::dontSendNotification);
        updateValueText();
        setDoubleClickReturnValue (true, 0.5, juce::ModifierKeys::altModifier);
        setTitle ({});
    }

    lockBadge.setVisible (false);
}

void CorvelKnob::attachParameter (juce::AudioProcessorParameter* newParameter,
                                  const juce::Image& image,
                                  int /*size: the frame size decides*/,
                                  int x,
                                  int y)
{
    // The order matters: setFilmStrip reads drawMode to choose between frame size and style size,
    // and place needs the knob size and labelGap. setFilmStrip also lays the knob out at its old
    // position, which the last call replaces.
    bind (newParameter, RotaryHorizontalVerticalDrag);
    drawMode = 0;
    setFilmStrip (image);
    labelGap = valueDisplayMode == 0 ? 10.0f : 0.0f;
    place (x, y);
}

void CorvelKnob::attachParameterWithStyle (juce::AudioProcessorParameter* newParameter,
                                           CorvelKnobStyle& newStyle,
                                           int x,
                                           int y,
                                           int size,
                                           juce::Slider::SliderStyle sliderStyle)
{
    // Writes into the caller's own style object, so the caller sees the raised size too: 10
    // becomes 16.
    newStyle.size = juce::jmax (16, size);
    bind (newParameter, sliderStyle);
    applyStyle (newStyle);
    labelGap = valueDisplayMode == 0 ? 10.0f : 0.0f;
    place (x, y);

    // The sensitivity is the drag distance in pixels for the full range, so a knob height of 64
    // needs 32 pixels. It has to follow applyStyle, which sets knobHeight.
    if (sliderStyle == LinearVertical)
        setMouseDragSensitivity (juce::jmax (8, knobHeight / 2));
}

void CorvelKnob::applyStyle (const CorvelKnobStyle& newStyle)
{
    style = newStyle;
    drawMode = 1;
    // Knob sizes are stored multiplied by the divisor because the layout divides them again: a
    // style size of 40 with divisor 2 is stored as 80 and shown as 40.
    knobWidth = knobHeight = juce::jmax (1, style.size * sizeDivisor);

    if (valueDisplayMode == 0)
        setUpValueLabel();
    else
        valueLabel.setVisible (false);

    repaint();
}

void CorvelKnob::setFilmStrip (const juce::Image& image)
{
    filmStrip = image;
    frameCount = numFilmStripFrames;
    lastFrame = numFilmStripFrames - 1;

    if (drawMode == 1)
    {
        knobWidth = knobHeight = juce::jmax (1, style.size * sizeDivisor);
    }
    else if (image.isValid())
    {
        imageWidth = image.getWidth();
        imageHeight = image.getHeight();
        knobWidth = imageWidth;
        // Frames are stacked from top to bottom with equal height. The integer division drops a
        // remainder, so leftover rows at the bottom of the image belong to no frame.
        knobHeight = imageHeight / numFilmStripFrames;
    }
    else
    {
        imageWidth = imageHeight = knobWidth = knobHeight = 0;
    }

    if (valueDisplayMode == 0)
        setUpValueLabel();
    else
        valueLabel.setVisible (false);

    place (getX(), getY());
    repaint();
}

void CorvelKnob::place (int x, int y)
{
    if (valueDisplayMode == 0)
    {
        horizontalMargin = labelX = 0.0f;
        // The label strip of 16 pixels is added after dividing, so the size mode does not shrink
        // it. With a gap of 10 and a knob height of 64, divisor 1 gives 74 + 16 = 90 and divisor 2
        // gives 37 + 16 = 53.
        setBounds (x,
                   y,
                   knobWidth / sizeDivisor,
                   (int) ((labelGap + (float) knobHeight) / (float) sizeDivisor + 16.0f));
        // Must follow setBounds, since the label takes its width from the knob.
        placeValueLabel();
    }
    else
    {
        setBounds (x,
                   y,
                   juce::roundToInt ((float) knobWidth / (float) sizeDivisor),
                   juce::roundToInt ((float) knobHeight / (float) sizeDivisor));
    }
}

void CorvelKnob::placeValueLabel()
{
    valueLabel.setBounds ((int) labelX, (knobHeight + 6) / sizeDivisor, getWidth(), 16);
}

juce::Rectangle<float> CorvelKnob::getKnobArea() const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (drawMode == 1)
    {
        // Works back from the component's actual height, so a style knob fills bounds that were
        // set from outside. In mode 0 the label strip and the scaled gap come off: 90 - 16 - 10 =
        // 64 at divisor 1.
        const auto height = valueDisplayMode == 0 ? h - 16.0f - labelGap / (float) juce::jmax (1, sizeDivisor) : h;
        return nonNegative (horizontalMargin, 0.0f, w - 2.0f * horizontalMargin, height);
    }

    return nonNegative (horizontalMargin,
                        0.0f,
                        (float) knobWidth / (float) sizeDivisor,
                        (float) knobHeight / (float) sizeDivisor);
}

juce::Rectangle<int> CorvelKnob::getEditArea() const
{
    const auto a = getKnobArea();
    const auto ix = style.textInset * a.getWidth();
    const auto iy = style.textInset * a.getHeight();
    const auto inner = nonNegative (a.getX() + ix, a.getY() + iy, a.getWidth() - 2.0f * ix, a.getHeight() - 2.0f * iy);

    // Keeps room for typing on small knobs, then clips to the component. A 40 x 40 style knob in
    // mode 4 with an inset of 0.1 has an inner square of 32, so the text is 44 wide and 32 high;
    // centred it runs from x = -2 to 42, and clipping leaves 0 to 40.
    const auto textWidth = juce::jmax (44, juce::roundToInt (inner.getWidth()) + 12);
    const auto textHeight = juce::jmax (juce::roundToInt (inner.getHeight()),
                                        editFontHeight > 0.0f ? (int) std::ceil (editFontHeight + 4.0f) : 18);

    const juce::Rectangle<int> area (juce::roundToInt (inner.getCentreX()) - textWidth / 2,
                                     juce::roundToInt (inner.getCentreY()) - textHeight / 2,
                                     textWidth,
                                     textHeight);
    return area.getIntersection (getLocalBounds());
}

//==============================================================================
void CorvelKnob::setTextBoxMode (int mode, juce::Component* newHost)
{
    // The features switched on by bind, the label gap and the bounds all depend on the mode and
    // are not worked out again here.
    valueDisplayMode = mode;

    switch (mode)
    {
        case 0:
            setUpValueLabel();
            break;

        case 1:
        case 2:
            valueLabel.setVisible (false);
            host = newHost;
            bubblesInHost = true;
            bubbleDistance = 10;
            bubbleArrow = mode == 1 ? 15 : -1;
            break;

        case 3:
            valueLabel.setVisible (false);
            host = nullptr;
            setInterceptsMouseClicks (false, false);
            break;

        case 4:
        default:
            host = nullptr;
            bubblesInHost = false;
            break;
    }
}

void CorvelKnob::setUpValueLabel()
{
    addAndMakeVisible (valueLabel);
    valueLabel.setFont (valueFont);

    if (valueLabel.getJustificationType() != juce::Justification::centred)
    {
        valueLabel.setJustificationType (juce::Justification::centred);
        valueLabel.repaint();
    }

    valueLabel.setText (caption, juce::dontSendNotification);
    // A double click opens the editor and a single click does not. The last argument makes a lost
    // focus keep what was typed instead of dropping it.
    valueLabel.setEditable (false, true, false);
    valueLabel.addListener (this);
    // Mouse events on the label also arrive at the knob's own handlers, so hovering there counts
    // as hovering over the knob. mouseDoubleClick therefore has to check where its event came
    // from.
    valueLabel.addMouseListener (this, false);
    valueLabel.setBounds ((int) labelX, (int) ((float) knobHeight + labelGap), getWidth(), 16);
}

void CorvelKnob::setValueRange (double minimum, double maximum, double interval)
{
    setRange (minimum, maximum, interval);
    // Kept equal to the slider's span, because getFilmStripFrame tests it to detect an empty
    // range.
    rangeLength = maximum - minimum;
}

void CorvelKnob::setCaption (const juce::String& text)
{
    caption = text;

    if (captionRestore)
        valueLabel.setText (caption, juce::dontSendNotification);
}

void CorvelKnob::refreshFromParameter()
{
    // While the mouse is down the user's value wins; a refresh could pull the knob back to the
    // parameter's value in mid-drag.
    if (parameter == nullptr || mousePressed)
        return;

    const auto value = (double) parameter->getValue();

    if (const auto shown = getSliderValueFor (value); ! juce::approximatelyEqual (getValue(), shown))
        setValue (shown, juce::dontSendNotification);

    // Between two steps the slider may stay on the step it showed before; a control that
    // draws the parameter's own value must redraw all the same.
    if (! juce::approximatelyEqual (refreshedValue, value))
    {
        refreshedValue = value;
        repaint();
    }

    updateValueText();
}

void CorvelKnob::updateValueText()
{
    // Setting a label's text closes its open editor and throws away what was typed.
    if (valueLabel.isBeingEdited())
        return;

    valueLabel.setText (getTextFromValue (getValue()), juce::dontSendNotification);
}

void CorvelKnob::clearEditingFlag()
{
    captionRestore = false;
    updateValueText();
}

void CorvelKnob::resetInteractionState()
{
    valueLabel.setEditable (false, false, false);
}

juce::String CorvelKnob::getTextFromValue (double value)
{
    // drawValueText treats this word as no text, so an unbound knob shows an empty centre.
    if (parameter == nullptr)
        return "na";

    return parameter->getText ((float) value, 4);
}

//==============================================================================
void CorvelKnob::attachLockBadge()
{
    // With a parent the badge is the knob's sibling, so its bounds are in the parent's coordinates
    // and include getX and getY; without one it is a child with local coordinates. A sibling does
    // not follow a knob that moves, so placeLockBadge has to be called then.
    if (auto* parent = getParentComponent())
    {
        if (lockBadge.getParentComponent() != parent)
            parent->addChildComponent (lockBadge, 0);

        lockBadge.setBounds (getX() + 2, getY() + 2, badgeSize, badgeSize);
    }
    else
    {
        if (lockBadge.getParentComponent() != this)
            addChildComponent (lockBadge);

        lockBadge.setBounds (2, 2, badgeSize, badgeSize);
    }

    lockBadge.setInterceptsMouseClicks (false, false);
    lockBadge.setAlwaysOnTop (true);
}

void CorvelKnob::setLocked (bool shouldBeLocked)
{
    locked = shouldBeLocked;

    if (lockEnabled)
    {
        lockBadge.setVisible (locked);
        visibilityChanged();
    }
    else
    {
        lockBadge.setVisible (false);
    }

    if (randomLockEnabled)
        randomLocked = shouldBeLocked;
}

void CorvelKnob::placeLockBadge (int xOffset, int yOffset)
{
    if (lockBadge.getParentComponent() != nullptr && lockBadge.getParentComponent() != this)
        lockBadge.setBounds (getX() + xOffset, getY() + yOffset, badgeSize, badgeSize);
    else
        lockBadge.setBounds (xOffset, yOffset, badgeSize, badgeSize);
}

void CorvelKnob::visibilityChanged()
{
    // The badge may be a sibling in the parent, which does not disappear along with the knob, so
    // its visibility combines the knob's own with the lock state.
    lockBadge.setVisible (isVisible() && lockEnabled && locked);
}

void CorvelKnob::setPopupOffset (int x, int y)
{
    popupOffsetX = (float) x;
    popupOffsetY = (float) y;
}

void CorvelKnob::addListeners (juce::Slider::Listener* sliderListener, juce::ActionListener* actionListener)
{
    // Slider::addListener ignores a listener that is already registered.
    if (sliderListener != nullptr)
        addListener (sliderListener);

    addActionListener (actionListener);
}

void CorvelKnob::lookAndFeelChanged()
{
    editFont =
        juce::Font (getLookAndFeel().getTypefaceForFont (valueFont.boldened())).withHeight (valueFont.getHeight());
    // A negative height marks the text size as unknown, so the next drawValueText that has text to
    // show scales the new font again. Until then in-place editing uses the bold value font.
    editFontHeight = -1.0f;
}

//==============================================================================
bool CorvelKnob::isMenuPress (juce::ModifierKeys mods) const
{
    // A Ctrl-press opens the menu like a right press; swapped buttons exchange left and
    // right (a press without a button flag then counts as right).
    const auto right = swapMouseButtons ? ! mods.isRightButtonDown() : mods.isRightButtonDown();
    return right || mods.isCtrlDown();
}

void CorvelKnob::mouseDown (const juce::MouseEvent& e)
{
    mousePressed = true;
    // Assumed consumed until the press gets past the three special cases, so their early returns
    // need no clean-up. mouseDrag and mouseUp read the flag to keep the slider out of a drag it
    // never began.
    pressConsumed = true;

    const auto mods = CorvelInput::getCurrentModifiers();

    // Alt is tested before Shift, and Shift before the menu, so a press with Alt and Ctrl resets
    // and opens no menu.
    if (mods.isAltDown())
    {
        // The slider's own double-click action: one reset inside one drag notification,
        // so the owner records exactly one gesture.
        if (isEnabled())
            Slider::mouseDoubleClick (e);

        return;
    }

    if (mods.isShiftDown() && valueEditEnabled)
    {
        editValue();
        return;
    }

    const auto menuPress = isMenuPress (mods);

    // A menu press with none of these features on has no menu to open and falls through to an
    // ordinary slider press.
    if (menuPress && (valueEditEnabled || lockEnabled || randomLockEnabled))
    {
        showMenu();
        return;
    }

    pressConsumed = false;

    if (! menuPress && valueEditEnabled && editBubble != nullptr && ! inPlaceEditing)
        startEditBubbleTimer (150);

    if (valueDisplayMode == 1)
    {
        if (popupDisplay == nullptr)
            showPopupDisplay (false);
    }
    else if (valueDisplayMode == 2)
    {
        if (valueEditEnabled && editBubble != nullptr && ! inPlaceEditing)
            startEditBubbleTimer (250);

        showBubbleKnob();
    }

    Slider::mouseDown (e);
}

void CorvelKnob::mouseDrag (const juce::MouseEvent& e)
{
    mousePressed = true;

    // A press that reset the value, opened the menu or started value entry drags nothing.
    if (pressConsumed)
        return;

    if (isEnabled())
        Slider::mouseDrag (e);

    if (valueDisplayMode == 0)
    {
        updateValueText();
    }
    else if (valueDisplayMode == 1)
    {
        showPopupDisplay (true);
    }
    else if (valueDisplayMode == 2 && ! CorvelInput::getCurrentModifiers().isShiftDown())
    {
        if (valueEditEnabled && editBubble != nullptr && ! inPlaceEditing)
            startEditBubbleTimer (150);

        showBubbleKnob();
    }

    // Dragging ends value entry. The false lets the in-place editor hand over what was typed, so
    // closing it can come back through labelTextChanged.
    if (valueEditEnabled && editBubble != nullptr)
    {
        if (inPlaceEditing)
            valueLabel.hideEditor (false);
        else
            editBubble->hide();
    }
}

void CorvelKnob::mouseUp (const juce::MouseEvent& e)
{
    mousePressed = false;

    if (valueDisplayMode == 1 && popupDisplay != nullptr)
        popupDisplay->deleteAfter (500);
    else if (valueDisplayMode == 2 && bubbleKnob != nullptr)
        bubbleKnob->startTimer (500);

    // Slider::mouseUp belongs to a Slider::mouseDown; a consumed press skipped that call, so its
    // release is kept back too.
    if (! pressConsumed)
        Slider::mouseUp (e);

    pressConsumed = false;
}

void CorvelKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Double clicks on the value label arrive here as well and are meant for its editor; they must
    // not reset the value.
    if (e.eventComponent == this && isEnabled())
        Slider::mouseDoubleClick (e);

    if (valueDisplayMode == 2 && bubbleKnob != nullptr)
    {
        bubbleKnob->setText (getTextFromValue (getValue()));

        if (bubbleKnob->getAlpha() < bubbleAlpha)
        {
            bubbleKnob->stopTimer();

            if (bubbleKnob->getAlpha() <= 0.0f)
                bubbleKnob->fadeIn (false);
        }

        bubbleKnob->startTimer (600);
    }
}

void CorvelKnob::mouseEnter (const juce::MouseEvent&)
{
    // The delay keeps the label from flickering when the mouse merely crosses the knob: mouseExit
    // restarts the same timer, and timerCallback decides between caption and value when it fires.
    if (valueDisplayMode == 0)
        startTimer (labelTimer, 200);

    if (drawMode == 1)
        repaint();
}

void CorvelKnob::mouseExit (const juce::MouseEvent&)
{
    if (valueDisplayMode == 0)
    {
        // With the editor open no timer is started; editorHidden starts one once typing ends.
        if (! valueLabel.isBeingEdited())
            startTimer (labelTimer, 450);
    }
    else if (valueDisplayMode == 1 && popupDisplay != nullptr)
    {
        popupDisplay->deleteAfter (500);
    }
    else if (valueDisplayMode == 2 && bubbleKnob != nullptr)
    {
        bubbleKnob->startTimer (500);
    }

    if (drawMode == 1)
        repaint();
}

void CorvelKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (valueDisplayMode == 0)
        updateValueText();

    const auto interval = getInterval();

    // Discrete parameters are stepped here instead of in the slider, so that the wheel moves by
    // whole steps and wraps from one end to the other.
    if (parameter != nullptr && parameter->isDiscrete() && interval > 0.0)
    {
        // Momentum events after a trackpad swipe would go on stepping once the fingers are lifted.
        if (wheel.isInertial)
            return;

        const auto delta = (double) (std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY);
        const auto direction = wheel.isReversed ? -1.0 : 1.0;
        const auto minimum = getMinimum();
        const auto maximum = getMaximum();

        if (wheel.isSmooth)
        {
            // Smooth wheels send many small movements, so fractions of a step are saved up. With
            // an interval of 0.25 a delta of 0.05 adds 0.05 * 0.6 / 0.25 = 0.12; the ninth such
            // event reaches 1.08, which makes one step and leaves 0.08. The cast cuts towards
            // zero, so both directions behave alike.
            wheelRemainder += delta * 0.6 / interval * direction;
            const auto steps = (int) wheelRemainder;
            wheelRemainder -= steps;

            if (steps == 0)
                return;

            auto v = getValue() + steps * interval;
            const auto count = juce::jmax (1, juce::roundToInt ((maximum - minimum) / interval) + 1);

            // Wraps by the number of positions, not by the range: with 5 positions 0.25 apart,
            // 1.25 becomes 1.25 - 1.25 = 0 and -0.25 becomes 1.
            while (v > maximum)
                v -= count * interval;

            while (v < minimum)
                v += count * interval;

            // Rounding can leave a wrapped value a hair above the maximum, hence the jmin.
            setValue (juce::jmin (v, maximum), juce::sendNotificationSync);
            updateValueText();
            return;
        }

        if (delta == 0.0)
            return;

        // A notched wheel moves one step whatever the size of delta, and rounding puts the result
        // back on the grid: 0.5 + 0.25 gives 0.75, while 1 + 0.25 passes the maximum and wraps to
        // the minimum. The grid is counted from 0, which fits the range set by bind.
        auto v = std::round ((getValue() + direction * (delta > 0.0 ? interval : -interval)) / interval) * interval;

        if (v > maximum)
            v = minimum;
        else if (v < minimum)
            v = maximum;

        setValue (v, juce::sendNotificationSync);
        updateValueText();
    }
    else
    {
        // The slider passes the event on to the parent when it is disabled or does not
        // use the wheel.
        Slider::mouseWheelMove (e, wheel);
    }

    if (valueDisplayMode == 1)
    {
        const auto existed = popupDisplay != nullptr;
        showPopupDisplay (false);

        if (existed && popupDisplay != nullptr)
            popupDisplay->deleteAfter (500);
    }
    else if (valueDisplayMode == 2)
    {
        if (valueEditEnabled && editBubble != nullptr && ! inPlaceEditing)
            startEditBubbleTimer (150);

        const auto existed = bubbleKnob != nullptr;
        showBubbleKnob();

        if (existed)
            bubbleKnob->startTimer (600);
    }
}

void CorvelKnob::timerCallback (int timerId)
{
    if (timerId != labelTimer)
        return;

    if (! valueLabel.isBeingEdited())
    {
        if (isMouseOverOrDragging() || valueLabel.isMouseOver())
            updateValueText();
        else if (captionRestore)
            valueLabel.setText (caption, juce::dontSendNotification);
    }

    // One firing is enough; mouseEnter, mouseExit and editorHidden start the timer anew.
    stopTimer (labelTimer);
}

//==============================================================================
void CorvelKnob::addToBubbleHost (juce::Component& bubble)
{
    // With neither a host nor a parent the bubble is left unattached and does not appear.
    auto* target = bubblesInHost && host != nullptr ? host.getComponent() : getParentComponent();

    if (target != nullptr && bubble.getParentComponent() != target)
        target->addChildComponent (bubble);
}

void CorvelKnob::showPopupDisplay (bool repaintTwice)
{
    if (popupDisplay == nullptr)
    {
        popupDisplay = std::make_unique<PopupDisplayComponent> (*this, bubbleAlpha);
        addToBubbleHost (*popupDisplay);
    }

    popupDisplay->setAllowedPlacement (popupPlacement);
    popupDisplay->setVisible (true);
    popupDisplay->setText (getTextFromValue (getValue()));
    popupDisplay->setPosition (this, bubbleDistance, bubbleArrow);
    popupDisplay->repaint();

    if (repaintTwice)
        popupDisplay->repaint();
}

void CorvelKnob::showBubbleKnob()
{
    if (bubbleKnob == nullptr)
    {
        bubbleKnob = std::make_unique<CorvelBubbleKnob> (*this, bubbleAlpha);
        addToBubbleHost (*bubbleKnob);
    }

    bubbleKnob->setText (getTextFromValue (getValue()));

    if (bubbleKnob->getAlpha() < bubbleAlpha)
        bubbleKnob->fadeIn (true);
}

void CorvelKnob::startEditBubbleTimer (int milliseconds)
{
    if (editBubble != nullptr)
        editBubble->startTimer (milliseconds);
}

void CorvelKnob::closeEditBubbleSoon()
{
    if (! inPlaceEditing && editBubble != nullptr)
        startEditBubbleTimer (100);
}

void CorvelKnob::editValue()
{
    if (parameter == nullptr)
        return;

    if (valueEditEnabled && valueDisplayMode == 4 && drawMode == 1 && style.showValueTextAndEditInPlace)
        beginInPlaceEdit();
    else
        showEditBubble();
}

void CorvelKnob::showEditBubble()
{
    // From here on parameter is used unchecked; editValue has already turned back if it is null.
    if (editBubble == nullptr)
        editBubble = std::make_unique<CorvelBubbleEditValueKnob> (*this, bubbleAlpha);

    addToBubbleHost (*editBubble);

    // Opened again while it still fades out: it shows again at once.
    editBubble->finishHiding();

    auto& editor = editBubble->getEditor();
    editor.setText (parameter->getText (parameter->getValue(), 12), juce::dontSendNotification);

    const auto w = editBubbleWidth > 0 ? editBubbleWidth : juce::jmax (50, knobWidth);
    // Centres the bubble under the knob: a knob 40 wide at x = 100 and a bubble 50 wide give 100 -
    // (50 - 40) / 2 = 95 with no popup offset, so both have their centre at 120.
    editBubble->setBounds (getX() + (int) popupOffsetX - (w - knobWidth) / 2,
                           getY() + 5 + (int) popupOffsetY + knobHeight,
                           w,
                           editBubbleHeight);
    editor.setBounds (0, -2, w, editBubbleHeight);

    if (editBubble->getAlpha() <= bubbleAlpha)
    {
        editBubble->stopTimer();

        if (editBubble->getAlpha() <= 0.0f)
            editBubble->fadeIn();
    }

    editor.selectAll();
    editor.grabKeyboardFocus();
}

void CorvelKnob::beginInPlaceEdit()
{
    addAndMakeVisible (valueLabel);
    valueLabel.toFront (false);
    valueLabel.setEditable (false, true, false);
    valueLabel.setJustificationType (juce::Justification::centred);
    // Set before showEditor, because editorShown reads it to choose the bounds and drawValueText
    // to leave out the text lying under the editor.
    inPlaceEditing = true;

    valueLabel.setFont (editFontHeight > 0.0f ? editFont.withHeight (editFontHeight) : valueFont.boldened());
    valueLabel.setColour (juce::Label::textColourId, style.valueTextColour);
    valueLabel.setColour (juce::Label::textWhenEditingColourId, style.valueTextColour);
    valueLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    valueLabel.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    valueLabel.setBounds (getEditArea());
    valueLabel.setText (parameter->getText (parameter->getValue(), 12), juce::dontSendNotification);
    valueLabel.addListener (this);
    valueLabel.showEditor();

    // The editor is created by showEditor and starts from the label's text, so the text is set
    // before that call and the editor's own colours after it.
    if (auto* editor = valueLabel.getCurrentTextEditor())
    {
        editor->setJustification (juce::Justification::centred);
        editor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        editor->setColour (juce::TextEditor::textColourId, style.valueTextColour);
        editor->setColour (juce::TextEditor::highlightColourId, style.valueTextColour.withAlpha ((juce::uint8) 0x47));
        editor->setColour (juce::TextEditor::highlightedTextColourId, style.valueTextColour);
        editor->setColour (juce::CaretComponent::caretColourId, caretColourFor (style.valueTextColour));
        editor->applyColourToAllText (style.valueTextColour);
        editor->selectAll();
        editor->grabKeyboardFocus();
    }

    repaint();
}

void CorvelKnob::labelTextChanged (juce::Label* label)
{
    // Typed text is converted by the parameter itself; without one the result is 0. The value goes
    // out at once like any user edit, and the label is then rewritten in the parameter's own
    // wording.
    const auto value = parameter != nullptr ? (double) parameter->getValueForText (label->getText()) : 0.0;
    setValue (value, juce::sendNotificationSync);
    updateValueText();
}

void CorvelKnob::editorShown (juce::Label*, juce::TextEditor&)
{
    if (inPlaceEditing)
        valueLabel.setBounds (getEditArea());
    else
        valueLabel.setBounds (knobWidth / 2 + (int) labelX - editWidth / 2,
                              (knobHeight + 6) / sizeDivisor,
                              getWidth(),
                              16);
}

void CorvelKnob::editorHidden (juce::Label*, juce::TextEditor&)
{
    if (inPlaceEditing)
    {
        // Cleared before the repaint, so that drawValueText shows the value text again.
        inPlaceEditing = false;

        if (valueDisplayMode == 0)
            placeValueLabel();
        else
            valueLabel.setVisible (false);

        repaint();
    }
    else
    {
        placeValueLabel();
        // Makes up for the timer mouseExit did not start while the editor was open, so the label
        // soon settles on caption or value.
        startTimer (labelTimer, 50);
    }
}

//==============================================================================
juce::PopupMenu CorvelKnob::buildMenu()
{
    menu.clear();

    if (valueEditEnabled)
    {
        menu.addItem (editValueItem, juce::translate ("Edit Value"), true);

        if (lockEnabled)
            menu.addSeparator();
    }

    if (lockEnabled)
    {
        juce::PopupMenu lockMenu;
        // Lock items get ids counted from lockItem, which handleMenuResult subtracts again.
        ParameterLockMenu::addItems (lockMenu, locked, lockItem, findColour (juce::Label::textColourId));
        menu.addSubMenu (juce::translate ("Parameter Lock"), lockMenu);
    }

    return menu;
}

void CorvelKnob::handleMenuResult (int result)
{
    if (result == editValueItem)
        editValue();
    else
        ParameterLockMenu::handleResult (result - lockItem,
                                         *this,
                                         [this] (bool shouldLock) { setLocked (shouldLock); });
}

std::function<void (int)> CorvelKnob::makeMenuResultHandler()
{
    // The menu closes after this function has returned, and the knob may be gone by then; the safe
    // pointer turns null and the result is dropped.
    return [safeThis = juce::Component::SafePointer<CorvelKnob> (this)] (int result)
    {
        if (auto* knob = safeThis.getComponent())
            knob->handleMenuResult (result);
    };
}

void CorvelKnob::showMenu()
{
    buildMenu();

    // The menu draws with the knob's look-and-feel, which also opens it inside the
    // knob's parent; without one it would take the process default.
    menu.setLookAndFeel (&getLookAndFeel());

    const auto mouse = CorvelInput::getMouseScreenPosition();
    // Returns at once. The target area of size 0 x 0 makes the menu open at the mouse point
    // instead of beside the knob.
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (this)
                            .withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 })
                            .withStandardItemHeight (24),
                        makeMenuResultHandler());
}

//==============================================================================
void CorvelKnob::paint (juce::Graphics& g)
{
    auto proportion = 0.0f;

    // An empty range has no proportion to compute, so the knob is then drawn at its start.
    if (getMaximum() > getMinimum())
        proportion = juce::jlimit (0.0f, 1.0f, (float) valueToProportionOfLength (getValue()));

    drawKnob (g, getKnobArea(), proportion);
}

int CorvelKnob::getFilmStripFrame (float proportion) const
{
    if (juce::approximatelyEqual (rangeLength, 0.0) || lastFrame < 1)
        return 0;

    // The last frame is kept for the very end of the range: with lastFrame 10, 0.99 gives 9.9 and
    // so frame 9, and 1.0 gives 10. The limits keep the frame inside the strip.
    return juce::jlimit (0, lastFrame, (int) std::floor ((float) lastFrame * proportion + 0.000001f));
}

void CorvelKnob::drawKnob (juce::Graphics& g, juce::Rectangle<float> area, float proportion)
{
    if (drawMode == 1)
    {
        // The hover colours go into a copy made for this paint only, so the knob's own
        // style never drifts however often it is repainted.
        const auto drawn = isHoverHighlighted() ? style.withHover() : style;
        drawn.drawLayers (g, area, proportion, isEnabled());
        drawValueText (g, area);
        return;
    }

    if (! filmStrip.isValid() || knobWidth <= 0 || knobHeight <= 0)
        return;

    if (! g.getClipBounds().toFloat().intersects (area))
        return;

    const auto frame = getFilmStripFrame (proportion);
    // A translucent colour set in g earlier would otherwise fade the image.
    g.setOpacity (1.0f);
    // The clipped image refers to the strip's pixels without copying them, and stretching it to
    // the area applies the size divisor.
    g.drawImage (filmStrip.getClippedImage ({ 0, frame * knobHeight, knobWidth, knobHeight }),
                 area,
                 juce::RectanglePlacement::stretchToFit);
}

float CorvelKnob::getValueTextHeight (const CorvelKnobStyle& knobStyle, juce::Rectangle<float> area)
{
    const auto textArea = nonNegative (area.getX() + area.getWidth() * knobStyle.textInset,
                                       area.getY() + area.getHeight() * knobStyle.textInset,
                                       area.getWidth() * (1.0f - 2.0f * knobStyle.textInset),
                                       area.getHeight() * (1.0f - 2.0f * knobStyle.textInset));

    // Returns 0 when there is too little room, which tells drawValueText to draw nothing.
    if (textArea.getWidth() <= 6.0f || textArea.getHeight() <= 6.0f)
        return 0.0f;

    // For a 40 x 40 knob with an inset of 0.2 and a text height of 0.5 the wish is 20; the limits
    // are 14, the inner height 24 and 0.58 * 24 = 13.92, so the result is 13.92. A very narrow
    // area still gets a height of 6.
    auto h = knobStyle.textHeight > 0.0f ? area.getHeight() * knobStyle.textHeight : 14.0f;
    h = juce::jmin (h, 14.0f, textArea.getHeight(), 0.58f * textArea.getWidth());
    return juce::jmax (h, 6.0f);
}

void CorvelKnob::drawValueText (juce::Graphics& g, juce::Rectangle<float> area)
{
    if (! style.showValueTextAndEditInPlace || inPlaceEditing)
        return;

    const auto text =
        (parameter != nullptr ? parameter->getText ((float) getValue(), 4) : getTextFromValue (getValue())).trim();

    if (text.isEmpty() || text == "na")
        return;

    const auto h = getValueTextHeight (style, area);

    if (h <= 0.0f)
        return;

    // The font is rebuilt when the height really changes. The stored height is shared with
    // getEditArea and beginInPlaceEdit, so painting determines how large the in-place editor's
    // text will be.
    if (std::abs (h - editFontHeight) > 0.05f)
    {
        editFont = editFont.withHeight (h);
        editFontHeight = h;
    }

    const auto textArea = nonNegative (area.getX() + area.getWidth() * style.textInset,
                                       area.getY() + area.getHeight() * style.textInset,
                                       area.getWidth() * (1.0f - 2.0f * style.textInset),
                                       area.getHeight() * (1.0f - 2.0f * style.textInset));
    // A disabled knob keeps 55 % of the text's alpha: 255 becomes 140.
    const auto factor = isEnabled() ? 1.0f : 0.55f;
    const auto shadowOffset = area.getHeight() <= 40.0f ? 0.6f : 1.0f;

    auto withFactor = [factor] (juce::Colour c)
    { return c.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) c.getAlpha() * factor))); };

    auto rounded = [] (float x, float y, float w, float hh)
    {
        return juce::Rectangle<int> (juce::roundToInt (x),
                                     juce::roundToInt (y),
                                     juce::roundToInt (w),
                                     juce::roundToInt (hh));
    };

    g.setFont (editFont);
    g.setColour (withFactor (style.valueTextShadowColour));
    // The shadow goes first so that the text covers it where they overlap.
    g.drawFittedText (
        text,
        rounded (textArea.getX(), textArea.getY() + shadowOffset, textArea.getWidth(), textArea.getHeight()),
        juce::Justification::centred,
        1);
    g.setColour (withFactor (style.valueTextColour));
    g.drawFittedText (text,
                      rounded (textArea.getX(), textArea.getY(), textArea.getWidth(), textArea.getHeight()),
                      juce::Justification::centred,
                      1);
}
} // namespace corvel
