#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace corvel
{
/** The rows of the notification window, 64 pixels each, stacked from the top in the order added. */
class NotificationList : public juce::Component
{
public:
    /** Opens a row's link; the default hands it to the system's web browser. */
    using LinkOpener = std::function<void (const juce::String& link)>;

    /** One notice: an icon, its title in bold and its text; a click opens its link. */
    class NotificationEntry : public juce::Component
    {
    public:
        explicit NotificationEntry (NotificationList& owner);
        ~NotificationEntry() override;

        void setContent (const juce::String& title,
                         const juce::String& text,
                         const juce::String& link,
                         const juce::String& noticeId);

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics& g) override;

        bool hasLink() const;
        bool isLastRow() const noexcept { return isLast; }
        bool isHovered() const noexcept { return hovered; }
        const juce::String& getLink() const noexcept { return link; }
        const juce::AttributedString& getContent() const noexcept { return content; }
        const juce::Drawable* getIcon() const noexcept { return icon.get(); }

        /** Which of the three icons a notice id selects. */
        enum class IconKind
        {
            download,
            blankFace,
            newspaper
        };

        static IconKind getIconKind (const juce::String& noticeId);

    private:
        friend class NotificationList;

        NotificationList& list;
        bool isLast = true;
        bool hovered = false;
        juce::AttributedString content;
        std::unique_ptr<juce::Drawable> icon;
        juce::String link;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationEntry)
    };

    NotificationList();
    ~NotificationList() override;

    /** Appends one row and grows the list to hold it. */
    void addEntry (const juce::String& title,
                   const juce::String& text,
                   const juce::String& link,
                   const juce::String& noticeId);

    /** Deletes every row. */
    void clearEntries();

    int getNumEntries() const noexcept { return entries.size(); }
    NotificationEntry* getEntry (int index) const noexcept { return entries[index]; }

    void setLinkOpener (LinkOpener opener);
    void openLink (const juce::String& link) const;

    void resized() override;

    static constexpr int rowHeight = 64;

private:
    juce::OwnedArray<NotificationEntry> entries;
    LinkOpener linkOpener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationList)
};
} // namespace corvel
