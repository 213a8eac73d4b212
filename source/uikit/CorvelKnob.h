#pragma once

#include "uikit/CorvelKnobStyle.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/**
    The kit's rotary control: a slider bound to one plug-in parameter, drawn from a film
    strip of 65 frames or from a CorvelKnobStyle, with a value label, three kinds of value
    bubble, typed value entry, a padlock badge and a "Parameter Lock" menu.

    The knob only changes its slider value; its owner's slider listener turns changes
    into parameter changes. Lock changes leave as action messages: "LockParameterUpdate"
    (after Lock or Unlock), "LockParameterAll" and "unLockParameterAll".

    Value display modes: 0 value label under the knob, 1 popup bubble, 2 bubble knob,
    3 none (the knob ignores the mouse), 4 no bubble (value entry only).
*/
class CorvelKnob : public juce::Slider,
                   public juce::ActionBroadcaster,
                   public juce::Label::Listener,
                   public juce::MultiTimer
{
public:
    class PopupDisplayComponent;
    class CorvelBubbleKnob;
    class CorvelBubbleEditValueKnob;

    /** Menu item ids. */
    enum MenuItem
    {
        lockItem = 1,
        unlockItem = 2,
        lockAllItem = 3,
        unlockAllItem = 4,
        editValueItem = 8
    };

    static constexpr int numFilmStripFrames = 65;

    /** The height of the edit bubble (the value field under a knob). */
    static constexpr int editBubbleHeight = 28;

    explicit CorvelKnob (const juce::String& name = {});
    ~CorvelKnob() override;

    //==============================================================================
    /** Binds a parameter and draws the knob from a film strip of 65 frames stacked
        vertically; the knob's size is the frame size. Places the knob at (x, y). */
    void
    attachParameter (juce::AudioProcessorParameter* parameter, const juce::Image& filmStrip, int size, int x, int y);

    /** Binds a parameter and draws the knob from a style whose size becomes max(16, size)
        (the caller's record is changed too). Places the knob at (x, y). */
    void attachParameterWithStyle (juce::AudioProcessorParameter* parameter,
                                   CorvelKnobStyle& style,
                                   int x,
                                   int y,
                                   int size,
                                   juce::Slider::SliderStyle sliderStyle);

    /** Draws the knob from this style from now on. */
    void applyStyle (const CorvelKnobStyle& newStyle);

    /** Chooses how the value is shown (see the class notes); bubbles go into the host. */
    void setTextBoxMode (int mode, juce::Component* host);

    void setValueRange (double minimum, double maximum, double interval);
    void setCaption (const juce::String& text);

    /** Takes the parameter's value (not while the mouse is pressed on the knob). */
    void refreshFromParameter();

    /** The value label shows the current value's text, unless a value is being typed into it. */
    void updateValueText();
    void clearEditingFlag();

    /** True while the value label is to go back to the caption (cleared by clearEditingFlag). */
    bool isCaptionRestorePending() const noexcept { return captionRestore; }
    void resetInteractionState();

    void setLocked (bool shouldBeLocked);
    bool isLocked() const noexcept { return locked; }
    bool isLockEnabled() const noexcept { return lockEnabled; }
    bool isRandomLockEnabled() const noexcept { return randomLockEnabled; }
    bool isRandomLocked() const noexcept { return randomLocked; }
    bool isValueEditEnabled() const noexcept { return valueEditEnabled; }

    /** Puts the padlock badge at the knob's top-left corner plus an offset. */
    void placeLockBadge (int xOffset, int yOffset = 2);

    void setPopupOffset (int x, int y);
    void setBubbleAlpha (float alpha) { bubbleAlpha = alpha; }
    void setPopupOption (int placement) { popupPlacement = placement; }
    void setEditBubbleWidth (int width) { editBubbleWidth = width; }
    void setSwapMouseButtons (bool shouldSwap) { swapMouseButtons = shouldSwap; }
    bool getSwapMouseButtons() const noexcept { return swapMouseButtons; }

    /** Adds a slider listener (unless null or already there) and an action listener. */
    void addListeners (juce::Slider::Listener* sliderListener, juce::ActionListener* actionListener);

    /** Hides the edit bubble shortly, as a click elsewhere in the window does. */
    void closeEditBubbleSoon();

    /** Opens value entry: in place over a styled knob in mode 4, else the edit bubble. */
    void editValue();

    //==============================================================================
    /** Rebuilds and returns the right-click menu (also kept as the knob's menu). */
    juce::PopupMenu buildMenu();

    /** Acts on a chosen menu item (0: dismissed). */
    void handleMenuResult (int result);

    /** Shows the menu asynchronously at the mouse. */
    void showMenu();

    /** The function the menu calls with its result: it does nothing once the knob is gone. */
    std::function<void (int)> makeMenuResultHandler();

    //==============================================================================
    juce::AudioProcessorParameter* getParameter() const noexcept { return parameter; }
    int getValueDisplayMode() const noexcept { return valueDisplayMode; }
    int getDrawMode() const noexcept { return drawMode; }
    const CorvelKnobStyle& getStyle() const noexcept { return style; }
    int getKnobWidth() const noexcept { return knobWidth; }
    int getKnobHeight() const noexcept { return knobHeight; }
    const juce::String& getCaption() const noexcept { return caption; }
    bool isMousePressed() const noexcept { return mousePressed; }
    bool isEditingInPlace() const noexcept { return inPlaceEditing; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    juce::ImageComponent& getLockBadge() noexcept { return lockBadge; }
    PopupDisplayComponent* getPopupDisplay() const noexcept { return popupDisplay.get(); }
    CorvelBubbleKnob* getBubbleKnob() const noexcept { return bubbleKnob.get(); }
    CorvelBubbleEditValueKnob* getEditBubble() const noexcept { return editBubble.get(); }
    float getEditFontHeight() const noexcept { return editFontHeight; }

    /** The area the knob is drawn into and edited in. */
    juce::Rectangle<float> getKnobArea() const;

    /** The area of in-place value entry. */
    juce::Rectangle<int> getEditArea() const;

    /** The film-strip frame drawn for a proportion 0..1. */
    int getFilmStripFrame (float proportion) const;

    /** The font height of a style's value text in an area, or 0 when no text fits. */
    static float getValueTextHeight (const CorvelKnobStyle& style, juce::Rectangle<float> area);

    //==============================================================================
    /** Draws the knob for a proportion 0..1; product widgets draw their own. */
    virtual void drawKnob (juce::Graphics& g, juce::Rectangle<float> area, float proportion);

    /** The slider value that shows a parameter value (the refresh sets it); the value itself
        unless a product widget knows better. */
    virtual double getSliderValueFor (double parameterValue) const { return parameterValue; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    juce::String getTextFromValue (double value) override;

    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void timerCallback (int timerId) override;

protected:
    /** Whether the knob draws its hover colours (mouse over it or dragging it). */
    virtual bool isHoverHighlighted() const { return isMouseOverOrDragging(); }

    /** The style's value text in the middle of the knob. */
    void drawValueText (juce::Graphics& g, juce::Rectangle<float> area);

private:
    void bind (juce::AudioProcessorParameter* parameter, juce::Slider::SliderStyle sliderStyle);
    void setFilmStrip (const juce::Image& image);
    void place (int x, int y);
    void placeValueLabel();
    void setUpValueLabel();
    void attachLockBadge();
    void beginInPlaceEdit();
    void showEditBubble();
    void showPopupDisplay (bool repaintTwice);
    void showBubbleKnob();
    void addToBubbleHost (juce::Component& bubble);
    void startEditBubbleTimer (int milliseconds);
    bool isMenuPress (juce::ModifierKeys mods) const;

    double wheelRemainder = 0.0;
    int sizeDivisor = 1;
    int imageWidth = 1, imageHeight = 1;
    bool bubblesInHost = true;
    bool mousePressed = false;
    bool pressConsumed = false;
    bool valueEditEnabled = false;
    int editBubbleWidth = -1;
    bool lockEnabled = false, locked = false;
    juce::ImageComponent lockBadge;
    juce::Image badgeImage;
    bool randomLockEnabled = false, randomLocked = false;
    int knobWidth = 0, knobHeight = 0;
    float horizontalMargin = 0.0f;
    float labelX = 0.0f;
    float labelGap = 10.0f;
    bool swapMouseButtons = false;
    juce::Image filmStrip;
    int frameCount = 0, lastFrame = 0;
    double rangeLength = 1.0;
    int editWidth = 70;
    bool captionRestore = false;
    juce::PopupMenu menu;
    juce::String caption;
    juce::Label valueLabel;
    juce::Font valueFont;
    juce::Font editFont;
    float editFontHeight = -1.0f;
    CorvelKnobStyle style;
    bool inPlaceEditing = false;
    juce::AudioProcessorParameter* parameter = nullptr;
    double refreshedValue = -1.0;
    int valueDisplayMode = 1;
    float bubbleAlpha = 0.95f;
    int bubbleDistance = 10;
    int bubbleArrow = 15;
    int drawMode = 0;
    std::unique_ptr<PopupDisplayComponent> popupDisplay;
    std::unique_ptr<CorvelBubbleKnob> bubbleKnob;
    std::unique_ptr<CorvelBubbleEditValueKnob> editBubble;
    float popupOffsetX = 0.0f, popupOffsetY = 0.0f;
    juce::Component::SafePointer<juce::Component> host;
    int popupPlacement = 15;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvelKnob)
};
} // namespace corvel
