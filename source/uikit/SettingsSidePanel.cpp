/*
 * Draws a settings panel over a parent component and shows the owner's popup menu as rows, one
 * menu level at a time. rebuild asks the owner for a fresh menu, follows path down to the current
 * level and replaces the rows; resized then places them. A click is posted to the message queue
 * and ends in runRowAction, which enters a sub-menu or carries out the item and then rebuilds or
 * closes. path and scrollStack grow and shrink together, so goBack can restore the scroll position
 * of the level it returns to.
 */
#include "uikit/SettingsSidePanel.h"

namespace corvel
{
namespace
{
// JUCE reads these values as alpha, red, green, blue, so the first byte sets the opacity: 0xB8 is
// 184 of 255, about 72 percent.
const juce::Colour dimColour { 0xB8000000 };
const juce::Colour boxColour { 0xFF17191E };
const juce::Colour borderColour { 0x1CFFFFFF };
const juce::Colour rowColour { 0xFF202329 };
const juce::Colour hoverColour { 0x3862BFDC };
const juce::Colour accentColour { 0xEB62BFDC };
const juce::Colour secondaryWhite { 0x7AFFFFFF };
const juce::Colour labelWhite { 0xDBFFFFFF };
const juce::Colour switchTrackOff { 0xFF59595D };
const juce::Colour white { 0xFFFFFFFF };

const juce::String rootTitle ("Settings");

// The value comes from the owner's rule and could be a number cast to the enum; one that matches
// no case becomes keepOpen, so later code meets only the four known behaviours.
SettingsSidePanel::Behaviour normalised (SettingsSidePanel::Behaviour behaviour)
{
    switch (behaviour)
    {
        case SettingsSidePanel::closePanel:
        case SettingsSidePanel::toggleSwitch:
        case SettingsSidePanel::tickChoice:
        case SettingsSidePanel::keepOpen:
            return behaviour;
    }

    return SettingsSidePanel::keepOpen;
}

// Finds the text a sub-menu's row shows as its current value. Later ticks overwrite earlier ones,
// so with "A" and "C" ticked the result is "C"; a null menu or one without ticks gives an empty
// text, and the row then draws no value.
juce::String lastTickedText (const juce::PopupMenu* menu)
{
    juce::String text;

    if (menu != nullptr)
        for (juce::PopupMenu::MenuItemIterator it (*menu); it.next();)
            if (it.getItem().isTicked)
                text = it.getItem().text;

    return text;
}

void strokePolyline (juce::Graphics& g,
                     std::initializer_list<juce::Point<float>> points,
                     const juce::PathStrokeType& stroke)
{
    juce::Path path;
    bool first = true;

    for (const auto& p : points)
    {
        if (first)
            path.startNewSubPath (p);
        else
            path.lineTo (p);

        first = false;
    }

    g.strokePath (path, stroke);
}
} // namespace

//==============================================================================
SettingsSidePanel::PanelButton::PanelButton (const juce::String& name)
    : juce::Button (name)
{
}

SettingsSidePanel::PanelButton::~PanelButton() = default;

void SettingsSidePanel::PanelButton::mouseDown (const juce::MouseEvent& e)
{
    // A mouse press ends keyboard navigation, so the focus mark also goes from whichever panel
    // button holds the focus, which need not be the one pressed.
    if (auto* focused = dynamic_cast<PanelButton*> (juce::Component::getCurrentlyFocusedComponent()))
    {
        focused->keyboardFocusShown = false;
        focused->repaint();
    }

    keyboardFocusShown = false;
    pressDragged = false;
    juce::Button::mouseDown (e);
    repaint();
}

void SettingsSidePanel::PanelButton::mouseDrag (const juce::MouseEvent& e)
{
    // Once set, the flag stays until the next press, so dragging away and back to the starting
    // point still counts as a drag.
    if (e.mouseWasDraggedSinceMouseDown())
        pressDragged = true;

    juce::Button::mouseDrag (e);
    repaint();
}

void SettingsSidePanel::PanelButton::mouseUp (const juce::MouseEvent& e)
{
    // A finger that scrolled the list must not also choose the row it started on.
    if (pressDragged && e.source.isTouch())
    {
        // Button::mouseUp is skipped, which prevents the click but also leaves the button looking
        // pressed, so the state is reset by hand. A drag with a mouse still takes the normal route
        // below.
        setState (buttonNormal);
        repaint();
        return;
    }

    juce::Button::mouseUp (e);
}

bool SettingsSidePanel::PanelButton::keyPressed (const juce::KeyPress& key)
{
    keyboardFocusShown = true;
    repaint();

    if (isEnabled() && key == juce::KeyPress::returnKey)
    {
        triggerClick();
        return true;
    }

    // An unhandled key travels on to the parent components, which is how the arrow keys and Escape
    // reach the panel's own keyPressed.
    return false;
}

void SettingsSidePanel::PanelButton::focusGained (FocusChangeType cause)
{
    // Focus given by grabKeyboardFocus arrives with another cause, so code that moves the focus
    // itself must call setShowingKeyboardFocus if the mark should appear.
    if (cause == focusChangedByTabKey)
        keyboardFocusShown = true;

    juce::Button::focusGained (cause);
}

//==============================================================================
SettingsSidePanel::HeaderButton::HeaderButton (Mode modeToUse)
    : PanelButton (modeToUse == closeMode ? "Close settings" : "Back")
    , mode (modeToUse)
{
    setButtonText (getName());
}

void SettingsSidePanel::HeaderButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (mode == closeMode)
    {
        // The cross is laid out in a 24 pixel square centred in the button: in a 32 pixel wide
        // button the square starts at 4 and the strokes run from 10 to 22.
        const auto left = (w - 24.0f) / 2.0f;
        const auto top = (h - 24.0f) / 2.0f;

        if (down || highlighted || drawsKeyboardFocus())
        {
            g.setColour (juce::Colour (0xFF62BFDC).withAlpha (down ? 0.95f : 0.75f));
            g.fillRoundedRectangle (left + 1.0f, top + 1.0f, 22.0f, 22.0f, 5.0f);
        }

        const auto x = left + 6.0f;
        const auto y = top + 6.0f;

        g.setColour (down ? labelWhite : secondaryWhite);
        g.drawLine (x, y, x + 12.0f, y + 12.0f, 1.6f);
        g.drawLine (x + 12.0f, y, x, y + 12.0f, 1.6f);
        return;
    }

    juce::Path shape;
    shape.addRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    g.setColour (rowColour);
    g.fillPath (shape);

    if (down || highlighted)
    {
        g.setColour (hoverColour.withMultipliedAlpha (down ? 1.0f : 0.65f));
        g.fillPath (shape);
    }

    // The three points of the arrow are placed on a 32 pixel grid centred in the button, with the
    // tip at x 12, left of both ends at x 18.
    const auto ox = (w - 32.0f) / 2.0f;
    const auto oy = (h - 32.0f) / 2.0f;

    g.setColour (drawsKeyboardFocus() ? accentColour : (down ? labelWhite : secondaryWhite));
    strokePolyline (g,
                    { { ox + 18.0f, oy + 10.0f }, { ox + 12.0f, oy + 16.0f }, { ox + 18.0f, oy + 22.0f } },
                    juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

//==============================================================================
SettingsSidePanel::Row::Row (const juce::PopupMenu::Item& itemToShow,
                             Behaviour behaviourToUse,
                             int gap,
                             bool first,
                             bool last)
    : PanelButton (itemToShow.text)
    , item (itemToShow)
    , gapAbove (gap)
    , behaviour (behaviourToUse)
    , subMenu (itemToShow.subMenu != nullptr)
    , ticked (itemToShow.isTicked)
    , firstInSection (first)
    , lastInSection (last)
    , valueText (lastTickedText (itemToShow.subMenu.get()))
{
    setButtonText (item.text);
    // Section headers appear as disabled rows, which keeps them out of clicks and out of
    // moveKeyboardFocus.
    setEnabled (item.isEnabled && ! item.isSectionHeader);
    setToggleable (behaviour == toggleSwitch || behaviour == tickChoice);
    // Painting goes by ticked and not by the toggle state, and a click changes neither here; the
    // new state shows when rebuild makes a fresh row from the owner's menu.
    setToggleState (ticked, juce::dontSendNotification);
}

SettingsSidePanel::Row::~Row() = default;

void SettingsSidePanel::Row::focusGained (FocusChangeType cause)
{
    PanelButton::focusGained (cause);

    // The panel uses this hook to scroll the row into view when it gains the focus, for instance
    // through the arrow keys.
    if (onFocus)
        onFocus();
}

void SettingsSidePanel::Row::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto faded = [this] (juce::Colour c) { return isEnabled() ? c : c.withMultipliedAlpha (0.4f); };

    // The half pixel keeps the 1 pixel border inside the component at the ends of a section.
    // Between rows of a section the shape reaches the full edge, so neighbouring borders fall on
    // the same line: at height 40 a middle row spans 0 to 40, a lone row 0.5 to 39.5.
    const auto top = firstInSection ? 0.5f : 0.0f;
    const auto height = h - (firstInSection ? 0.5f : 0.0f) - (lastInSection ? 0.5f : 0.0f);

    juce::Path shape;
    shape.addRoundedRectangle (0.5f,
                               top,
                               w - 1.0f,
                               height,
                               10.0f,
                               10.0f,
                               firstInSection,
                               firstInSection,
                               lastInSection,
                               lastInSection);

    g.setColour (rowColour);
    g.fillPath (shape);

    if (down || highlighted || drawsKeyboardFocus())
    {
        g.setColour (hoverColour.withMultipliedAlpha (down ? 1.0f : 0.65f));
        g.fillPath (shape);
    }

    g.setColour (borderColour);
    g.strokePath (shape, juce::PathStrokeType (1.0f));

    const auto isSwitch = behaviour == toggleSwitch;
    // Room for the mark at the right is taken off first. At width 300 the text of a switch row
    // ends at 229, ahead of the track at 239; other rows have 250 pixels for text.
    auto textArea = juce::Rectangle<float> (13.0f, 0.0f, w - 26.0f - (isSwitch ? 58.0f : 24.0f), h);

    if (valueText.isNotEmpty())
    {
        // The value gets a third of the text area but at most 70 pixels: of 250 it takes 70, and
        // after the 6 pixel gap the name keeps 174.
        const auto valueArea = textArea.removeFromRight (juce::jmin (textArea.getWidth() / 3.0f, 70.0f));
        textArea.removeFromRight (6.0f);

        g.setFont (juce::Font (13.0f));
        g.setColour (faded (secondaryWhite));
        g.drawText (valueText, valueArea, juce::Justification::centredRight, true);
    }

    g.setFont (juce::Font (h < 38.0f ? 14.0f : 15.0f));
    g.setColour (faded (labelWhite));
    g.drawText (item.text, textArea, juce::Justification::centredLeft, true);

    const auto cx = w - 23.0f;
    const auto cy = h / 2.0f;
    const juce::PathStrokeType markStroke (1.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    // Only one mark is drawn, in this order of precedence: a switch, then the sub-menu arrow, then
    // the tick. A ticked item with a sub-menu therefore shows just the arrow.
    if (isSwitch)
    {
        const juce::Rectangle<float> track (w - 61.0f, cy - 11.0f, 46.0f, 22.0f);
        g.setColour (faded (ticked ? accentColour : switchTrackOff));
        g.fillRoundedRectangle (track, 11.0f);

        // The thumb is 27 pixels wide and stays 2 pixels inside the 46 pixel track, so it moves 15
        // pixels between off and on.
        const auto thumbX = ticked ? track.getRight() - 2.0f - 27.0f : track.getX() + 2.0f;
        g.setColour (faded (white));
        g.fillRoundedRectangle (thumbX, cy - 9.0f, 27.0f, 18.0f, 9.0f);
    }
    else if (subMenu)
    {
        g.setColour (faded (secondaryWhite));
        strokePolyline (g, { { cx - 2.0f, cy - 4.0f }, { cx + 2.0f, cy }, { cx - 2.0f, cy + 4.0f } }, markStroke);
    }
    else if (ticked)
    {
        g.setColour (faded (accentColour));
        strokePolyline (g, { { cx - 5.0f, cy }, { cx - 1.0f, cy + 4.0f }, { cx + 6.0f, cy - 5.0f } }, markStroke);
    }
}

//==============================================================================
SettingsSidePanel::SettingsSidePanel (MenuBuilder menuBuilder,
                                      BehaviourRule behaviourRule,
                                      ItemCallback itemChosen,
                                      CloseCallback closeRequest)
    : getMenu (std::move (menuBuilder))
    , getBehaviour (std::move (behaviourRule))
    , onItemChosen (std::move (itemChosen))
    , onCloseRequest (std::move (closeRequest))
{
    setName ("settingsSidePanel");
    setTitle (rootTitle);
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setAlwaysOnTop (true);

    // Passing false leaves ownership of content with the panel; otherwise the viewport would try
    // to delete a member object.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (5);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, secondaryWhite);

    addAndMakeVisible (viewport);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (backButton);

    closeButton.onClick = [this] { postClose(); };
    backButton.onClick = [this] { postBack(); };

    // This has to come last, since it calls the owner's menu function and lays out the children
    // added above. With no focus text it leaves the keyboard focus alone.
    rebuild ({});
}

SettingsSidePanel::~SettingsSidePanel()
{
    // Unregistering first means the parent cannot call back into a half-destroyed panel. The rows
    // are then deleted while content, their parent component, still exists.
    stopListeningToParent();
    rows.clear();
}

SettingsSidePanel::Row* SettingsSidePanel::getRow (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) rows.size()) ? rows[(size_t) index].get() : nullptr;
}

SettingsSidePanel::Row* SettingsSidePanel::findRow (const juce::String& text) const noexcept
{
    // Texts need not be unique; the first row with a matching text wins.
    for (const auto& row : rows)
        if (row->getButtonText() == text)
            return row.get();

    return nullptr;
}

void SettingsSidePanel::attachTo (juce::Component& newParent)
{
    // Dropping the old parent first means the panel listens to one parent at a time, even when it
    // is attached again.
    stopListeningToParent();

    parent = &newParent;
    newParent.addAndMakeVisible (this);
    newParent.addComponentListener (this);

    setBounds (newParent.getLocalBounds());
    // setBounds calls resized only when the size changes, so the layout is also run directly for a
    // parent of the same size.
    resized();
    toFront (false);
    toFront (true);
}

void SettingsSidePanel::stopListeningToParent()
{
    if (parent != nullptr)
        parent->removeComponentListener (this);

    // parent is cleared even if it was already null, which happens by itself when the component it
    // points to is deleted.
    parent = nullptr;
}

void SettingsSidePanel::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component != parent.getComponent())
        return;

    setBounds (component.getLocalBounds());
    resized();
    // The false argument raises the panel without taking the keyboard focus, so resizing the
    // window does not disturb it.
    toFront (false);
}

void SettingsSidePanel::componentBeingDeleted (juce::Component& component)
{
    if (&component == parent.getComponent())
    {
        component.removeComponentListener (this);
        parent = nullptr;
    }
}

//==============================================================================
void SettingsSidePanel::rebuild (const juce::String& focusText)
{
    auto menu = getMenu ? getMenu() : juce::PopupMenu();
    // level and the item pointers collected below point into menu, so menu must stay alive and
    // unchanged while they are in use.
    const juce::PopupMenu* level = &menu;

    for (const auto& entry : path)
    {
        const juce::PopupMenu* next = nullptr;

        for (juce::PopupMenu::MenuItemIterator it (*level); it.next();)
        {
            const auto& item = it.getItem();

            // Levels are found by text, so renaming an entry counts as removing it, and of two
            // sub-menus with the same text the first is opened.
            if (item.subMenu != nullptr && item.text == entry)
            {
                next = item.subMenu.get();
                break;
            }
        }

        if (next == nullptr)
        {
            // The sub-menu is gone (the owner's tree changed): start again at the root.
            path.clear();
            scrollStack.clear();
            menu = getMenu ? getMenu() : juce::PopupMenu();
            // Assigning to menu released the tree level pointed into, so level must be set again.
            // The break is needed too, because the loop was walking the path that has just been
            // cleared.
            level = &menu;
            break;
        }

        level = next;
    }

    bool focusWasShown = false;

    // This has to be noted before the rows are deleted, since the focused row goes with them.
    for (const auto& row : rows)
        if (row->hasKeyboardFocus (false) && row->isShowingKeyboardFocus())
            focusWasShown = true;

    rows.clear();
    contentHeight = 0;

    std::vector<const juce::PopupMenu::Item*> items;

    for (juce::PopupMenu::MenuItemIterator it (*level); it.next();)
        items.push_back (&it.getItem());

    bool startsSection = true;

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = *items[i];

        if (item.isSeparator)
        {
            // A separator makes no row; it only marks the next item as a section start. Several in
            // a row act as one, and a leading one adds no gap because rows is still empty: A,
            // separator, separator, B gives two single-row sections with one gap.
            startsSection = true;
            continue;
        }

        const auto behaviour = normalised (getBehaviour ? getBehaviour (path, item) : keepOpen);
        const auto last = i + 1 == items.size() || items[i + 1]->isSeparator;
        const auto gap = startsSection && ! rows.empty() ? sectionGap : 0;
        contentHeight += rowHeight + gap;

        auto row = std::make_unique<Row> (item, behaviour, gap, startsSection, last);
        startsSection = false;

        auto* rowPtr = row.get();
        // The raw pointer stays valid because the callback is stored in the very row it points to.
        row->onClick = [this, rowPtr] { rowClicked (*rowPtr); };
        row->onFocus = [this, rowPtr] { scrollIntoView (*rowPtr); };
        content.addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }

    backButton.setVisible (! path.isEmpty());
    resized();

    if (isShowing() && focusText.isNotEmpty())
    {
        if (auto* row = findRow (focusText))
        {
            // The mark is set by hand because grabKeyboardFocus does not count as a Tab move in
            // focusGained. It appears only if a row showed it before, so mouse users do not get
            // one.
            if (focusWasShown)
                row->setShowingKeyboardFocus (true);

            row->grabKeyboardFocus();
            row->repaint();
        }
    }
}

void SettingsSidePanel::resized()
{
    // The total height is needed first, because both the box height and the need for a scroll bar
    // depend on it.
    contentHeight = 0;

    for (const auto& row : rows)
    {
        if (row->getGapAbove() > 0)
            row->setGapAbove (sectionGap);

        contentHeight += rowHeight + row->getGapAbove();
    }

    const auto available = juce::jmax (getWidth() - 20, 0);
    const auto boxWidth = juce::jmin (available, maximumBoxWidth);
    const auto boxHeight =
        juce::jmin (juce::jmax (getHeight() - 20, 0), contentHeight + 2 * margin + margin + headerButtonSize);
    // The box sits against the right side with a 10 pixel gap: in a panel 800 wide its right edge
    // is at 790 whatever its width. When the panel is too narrow for the maximum width, the box
    // fills the space from x 10.
    box = { available - boxWidth + 10, 10, boxWidth, boxHeight };

    closeButton.setBounds (box.getRight() - 14 - headerButtonSize, box.getY() + 12, headerButtonSize, headerButtonSize);
    backButton.setBounds (box.getX() + 14, box.getY() + 12, headerButtonSize, headerButtonSize);

    // The list starts below the header and ends 12 pixels above the bottom of the box: for a box
    // 300 high it covers 56 to 288, which is 232 pixels. The clamps keep a tiny window from giving
    // negative sizes.
    viewport.setBounds (box.getX() + 12,
                        box.getY() + 12 + 44,
                        juce::jmax (0, box.getWidth() - 24),
                        juce::jmax (0, box.getHeight() - 24 - 44));

    // Rows have a fixed height, so making them 8 pixels narrower for the 5 pixel scroll bar cannot
    // change contentHeight and upset this decision.
    const auto needsScrollBar = contentHeight > viewport.getHeight();
    const auto contentWidth = needsScrollBar ? juce::jmax (0, viewport.getWidth() - 8) : viewport.getWidth();
    content.setSize (contentWidth, contentHeight);

    if (! needsScrollBar)
        viewport.setViewPosition (0, 0);

    int y = 0;

    for (const auto& row : rows)
    {
        y += row->getGapAbove();
        row->setBounds (0, y, contentWidth, rowHeight);
        y += rowHeight;
    }

    repaint();
}

//==============================================================================
void SettingsSidePanel::rowClicked (Row& row)
{
    if (busy || ! row.isEnabled())
        return;

    // Further clicks are ignored until runRowAction clears the flag, so a quick double click
    // cannot carry out an item twice.
    busy = true;

    // The work waits for the next message because rebuild deletes the rows, including the one
    // whose click handler is running now. Item and behaviour are captured by value for the same
    // reason.
    juce::MessageManager::callAsync (
        [safeThis = juce::Component::SafePointer<SettingsSidePanel> (this),
         item = row.getItem(),
         behaviour = row.getBehaviour()]
        {
            if (safeThis != nullptr)
                safeThis->runRowAction (item, behaviour);
        });
}

void SettingsSidePanel::runRowAction (const juce::PopupMenu::Item& item, Behaviour behaviour)
{
    // Cleared before the owner is called, since the panel may be gone afterwards.
    busy = false;

    if (item.subMenu != nullptr)
    {
        // The position must be read before rebuild, which may change it, and is pushed together
        // with the path entry so that goBack can remove one of each. An item with a sub-menu only
        // opens it; its action, id and behaviour are not used.
        scrollStack.add (viewport.getViewPositionY());
        path.add (item.text);
        rebuild ({});
        viewport.setViewPosition (0, 0);

        // If the focus is still somewhere in the panel it goes to the back button, which rebuild
        // has just made visible.
        if (hasKeyboardFocus (true))
            backButton.grabKeyboardFocus();

        return;
    }

    // The owner may delete the panel in any of these calls: they run through copies,
    // and the panel is touched afterwards only while it still exists.
    const juce::Component::SafePointer<SettingsSidePanel> safeThis (this);
    const auto viewPosition = viewport.getViewPositionY();
    const auto chosen = onItemChosen;

    // Closing comes before the action, so whatever the action opens does not appear under the
    // panel.
    if (behaviour == closePanel)
        requestClose();

    // An item's own action takes precedence over its id. An id of 0 is not reported, as JUCE uses
    // it for "nothing chosen".
    if (item.action)
        item.action();
    else if (item.itemID != 0 && chosen)
        chosen (item.itemID);

    // A fresh menu brings in ticks the action has changed. The scroll position is restored after
    // rebuild, because giving the focus back to the row may scroll the list.
    if (behaviour != closePanel && safeThis != nullptr)
    {
        safeThis->rebuild (item.text);
        safeThis->viewport.setViewPosition (0, viewPosition);
    }
}

void SettingsSidePanel::requestClose()
{
    // The call runs through a copy, because the owner may delete the panel, and onCloseRequest
    // with it, while the function is still running.
    const auto close = onCloseRequest;

    // Without an owner's callback the panel can only get out of the way by itself.
    if (close)
        close();
    else
        setVisible (false);
}

void SettingsSidePanel::postBack()
{
    juce::MessageManager::callAsync (
        [safeThis = juce::Component::SafePointer<SettingsSidePanel> (this)]
        {
            if (safeThis != nullptr)
                safeThis->goBack();
        });
}

// Deferring lets the button, mouse or key handler that asked for this return before the owner is
// free to delete the panel.
void SettingsSidePanel::postClose()
{
    juce::MessageManager::callAsync (
        [safeThis = juce::Component::SafePointer<SettingsSidePanel> (this)]
        {
            if (safeThis != nullptr)
                safeThis->requestClose();
        });
}

void SettingsSidePanel::goBack()
{
    // Two back requests can be queued before either runs; the one that finds the root level does
    // nothing.
    if (path.isEmpty())
        return;

    // This must be taken before the entry is removed. With path A, B and stored positions 120, 40,
    // going back leaves path A, scrolls to 40 and asks for the focus on row "B".
    const auto left = path[path.size() - 1];
    path.remove (path.size() - 1);
    const auto viewPosition = scrollStack.isEmpty() ? 0 : scrollStack.removeAndReturn (scrollStack.size() - 1);

    rebuild (left);
    viewport.setViewPosition (0, viewPosition);
}

void SettingsSidePanel::scrollIntoView (const Row& row)
{
    // The view moves only as far as needed. With 100 to 300 visible, a row ending at 340 moves the
    // top to 140; a row already in view moves nothing.
    const auto visible = viewport.getViewArea();

    if (row.getBottom() > visible.getBottom())
        viewport.setViewPosition (0, row.getBottom() - visible.getHeight());
    else if (row.getY() < visible.getY())
        viewport.setViewPosition (0, row.getY());
}

//==============================================================================
void SettingsSidePanel::mouseDown (const juce::MouseEvent& e)
{
    // The panel covers its whole parent, so a press on the dimmed area outside the box lands here
    // and closes it.
    if (! box.contains (e.getPosition()))
        postClose();
}

bool SettingsSidePanel::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    const auto plain = ! modifiers.isShiftDown() && ! modifiers.isCtrlDown() && ! modifiers.isAltDown();
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::escapeKey && plain)
    {
        postClose();
        return true;
    }

    if (code == juce::KeyPress::leftKey && plain)
    {
        // At the root there is nowhere to go back to, so the key is left for other components.
        if (path.isEmpty())
            return false;

        postBack();
        return true;
    }

    if (code == juce::KeyPress::tabKey || code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        // Taking Tab here replaces JUCE's own focus order with the one below. Shift reverses Tab
        // and Down alike.
        moveKeyboardFocus (code == juce::KeyPress::upKey || modifiers.isShiftDown());
        return true;
    }

    return false;
}

void SettingsSidePanel::moveKeyboardFocus (bool backwards)
{
    std::vector<PanelButton*> entries;

    if (backButton.isVisible())
        entries.push_back (&backButton);

    // The close button is in the list unconditionally, so count is at least 1 and the remainder
    // below never divides by zero.
    entries.push_back (&closeButton);

    for (const auto& row : rows)
        if (row->isEnabled())
            entries.push_back (row.get());

    const auto count = (int) entries.size();
    int current = -1;

    for (int i = 0; i < count; ++i)
        if (entries[(size_t) i]->hasKeyboardFocus (false))
            current = i;

    int next;

    if (current < 0)
        next = backwards ? count - 1 : 0;
    else
        next = (current + (backwards ? count - 1 : 1)) % count;

    auto* entry = entries[(size_t) next];
    entry->setShowingKeyboardFocus (true);
    entry->grabKeyboardFocus();
    entry->repaint();
}

void SettingsSidePanel::paint (juce::Graphics& g)
{
    g.fillAll (dimColour);

    const auto boxArea = box.toFloat();
    juce::Path boxShape;
    boxShape.addRoundedRectangle (boxArea, 16.0f);

    juce::DropShadow (juce::Colour (0x59000000), 18, { -3, 3 }).drawForPath (g, boxShape);

    g.setColour (boxColour);
    g.fillPath (boxShape);
    g.setColour (borderColour);
    g.drawRoundedRectangle (boxArea.reduced (0.5f), 16.0f, 1.0f);

    auto titleArea =
        juce::Rectangle<int> (box.getX() + 18, box.getY(), box.getWidth() - 36, juce::jmin (56, box.getHeight()));

    // The title gives up 38 pixels to the back button when it shows and 34 to the close button: in
    // a box 300 wide, 264 pixels shrink to 192.
    if (backButton.isVisible())
        titleArea.removeFromLeft (38);

    titleArea.removeFromRight (34);

    g.setFont (juce::Font (17.0f, juce::Font::bold));
    g.setColour (white);
    g.drawText (path.isEmpty() ? rootTitle : path[path.size() - 1], titleArea, juce::Justification::centredLeft, true);
}
} // namespace corvel
