/*
 * Draws a positive number centred in a small rounded box and leaves the component blank for zero
 * or less. setAmount() fixes the size, stores the number and asks for a repaint; paint() later
 * reads the stored number.
 */
#include "services/CorvelTopNotificationAmount.h"

namespace corvel
{
CorvelTopNotificationAmount::CorvelTopNotificationAmount()
{
    setInterceptsMouseClicks (false, false);
}

void CorvelTopNotificationAmount::setAmount (int n)
{
    setBounds (getX(), getY(), badgeWidth, badgeHeight);
    amount = n;
    repaint();
}

void CorvelTopNotificationAmount::paint (juce::Graphics& g)
{
    // Negative amounts draw nothing either, though getAmount() still returns them.
    if (amount <= 0)
        return;

    // The box is inset by 1 pixel a side: at 11 x 16 it measures 9 x 14.
    g.setColour (fillColour);
    g.fillRoundedRectangle (1.0f,
                            1.0f,
                            (float) juce::jmax (getWidth() - 2, 0),
                            (float) juce::jmax (getHeight() - 2, 0),
                            (float) cornerSize);

    g.setFont (juce::Font (12.0f));
    g.setColour (textColour);
    g.drawFittedText (juce::String (amount),
                      2,
                      2,
                      juce::jmax (getWidth() - 4, 0),
                      juce::jmax (getHeight() - 4, 0),
                      juce::Justification::centred,
                      1);
}
} // namespace corvel
