#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace corvel
{
/**
    A settings overlay that covers its parent, dims it and shows a rounded box at the
    parent's right edge with a title, header buttons and a scrolling list of rows.

    The rows come from a PopupMenu that the owner builds on request: each item is a row,
    each separator starts a new section, and an item with a sub-menu opens that sub-menu
    in the same box (with a "Back" button). Every action runs asynchronously after the
    click, so the owner may delete the panel from inside onCloseRequest.
*/
class SettingsSidePanel : public juce::Component, private juce::ComponentListener
{
public:
    /** What a row does when it is chosen. Any other value behaves as keepOpen. */
    enum Behaviour : int
    {
        closePanel = 0, ///< plain row; asks the owner to close before the item's action
        toggleSwitch = 1, ///< drawn with a switch; the panel stays open and is rebuilt
        tickChoice = 2, ///< shows a tick when ticked; stays open, rebuilt
        keepOpen = 3 ///< plain row; stays open, rebuilt
    };

    using MenuBuilder = std::function<juce::PopupMenu()>;
    using BehaviourRule = std::function<Behaviour (const juce::StringArray& path, const juce::PopupMenu::Item& item)>;
    using ItemCallback = std::function<void (int itemID)>;
    using CloseCallback = std::function<void()>;

    //==============================================================================
    /** A button that tells presses by keyboard from presses by mouse. */
    class PanelButton : public juce::Button
    {
    public:
        explicit PanelButton (const juce::String& name);
        ~PanelButton() override;

        bool isShowingKeyboardFocus() const noexcept { return keyboardFocusShown; }
        void setShowingKeyboardFocus (bool shouldShow) noexcept { keyboardFocusShown = shouldShow; }

        /** Keyboard focus that was reached by keyboard and is still held. */
        bool drawsKeyboardFocus() const { return keyboardFocusShown && hasKeyboardFocus (false); }

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        bool keyPressed (const juce::KeyPress& key) override;
        void focusGained (FocusChangeType cause) override;

    private:
        bool keyboardFocusShown = false;
        bool pressDragged = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelButton)
    };

    //==============================================================================
    /** "Close settings" (mode 0) or "Back" (mode 1). */
    class HeaderButton : public PanelButton
    {
    public:
        enum Mode
        {
            closeMode = 0,
            backMode = 1
        };

        explicit HeaderButton (Mode mode);

        Mode getMode() const noexcept { return mode; }

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        const Mode mode;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderButton)
    };

    //==============================================================================
    /** One menu item shown as a row. */
    class Row : public PanelButton
    {
    public:
        Row (const juce::PopupMenu::Item& item,
             Behaviour behaviour,
             int gapAbove,
             bool firstInSection,
             bool lastInSection);
        ~Row() override;

        const juce::PopupMenu::Item& getItem() const noexcept { return item; }
        Behaviour getBehaviour() const noexcept { return behaviour; }
        bool hasSubMenu() const noexcept { return subMenu; }
        bool isTicked() const noexcept { return ticked; }
        bool isFirstInSection() const noexcept { return firstInSection; }
        bool isLastInSection() const noexcept { return lastInSection; }
        int getGapAbove() const noexcept { return gapAbove; }
        void setGapAbove (int gap) noexcept { gapAbove = gap; }

        /** The text of the last ticked item of the row's sub-menu, empty when none. */
        const juce::String& getValueText() const noexcept { return valueText; }

        std::function<void()> onFocus;

        void focusGained (FocusChangeType cause) override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        const juce::PopupMenu::Item item;
        int gapAbove;
        const Behaviour behaviour;
        const bool subMenu, ticked, firstInSection, lastInSection;
        juce::String valueText;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
    };

    //==============================================================================
    SettingsSidePanel (MenuBuilder getMenu,
                       BehaviourRule getBehaviour,
                       ItemCallback onItemChosen,
                       CloseCallback onCloseRequest);
    ~SettingsSidePanel() override;

    /** Covers parent, follows its size and takes the keyboard focus. */
    void attachTo (juce::Component& parent);

    /** Texts of the sub-menus entered, root first; empty at the root. */
    const juce::StringArray& getPath() const noexcept { return path; }

    /** The visible box within the panel. */
    juce::Rectangle<int> getBox() const noexcept { return box; }

    int getContentHeight() const noexcept { return contentHeight; }
    int getNumRows() const noexcept { return (int) rows.size(); }
    Row* getRow (int index) const noexcept;
    Row* findRow (const juce::String& text) const noexcept;

    /** True while a row's action is waiting to run. */
    bool isBusy() const noexcept { return busy; }

    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getContent() noexcept { return content; }
    HeaderButton& getCloseButton() noexcept { return closeButton; }
    HeaderButton& getBackButton() noexcept { return backButton; }

    static constexpr int margin = 12;
    static constexpr int headerButtonSize = 32;
    static constexpr int rowHeight = 38;
    static constexpr int sectionGap = 8;
    static constexpr int maximumBoxWidth = 325;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component& component) override;

    void rebuild (const juce::String& focusText);
    void rowClicked (Row& row);
    void runRowAction (const juce::PopupMenu::Item& item, Behaviour behaviour);
    void postBack();
    void postClose();
    void goBack();
    void requestClose();
    void scrollIntoView (const Row& row);
    void moveKeyboardFocus (bool backwards);
    void stopListeningToParent();

    /** Keys belong to the panel: the list is walked with Up and Down, not scrolled. */
    struct PanelViewport : public juce::Viewport
    {
        bool keyPressed (const juce::KeyPress&) override { return false; }
    };

    juce::Component::SafePointer<juce::Component> parent;
    MenuBuilder getMenu;
    BehaviourRule getBehaviour;
    ItemCallback onItemChosen;
    CloseCallback onCloseRequest;
    juce::StringArray path;
    juce::Array<int> scrollStack;
    juce::Component content;
    PanelViewport viewport;
    HeaderButton closeButton { HeaderButton::closeMode };
    HeaderButton backButton { HeaderButton::backMode };
    std::vector<std::unique_ptr<Row>> rows;
    juce::Rectangle<int> box;
    int contentHeight = 0;
    bool busy = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsSidePanel)
};
} // namespace corvel
