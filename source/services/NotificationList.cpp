/*
 * Builds a column of fixed-height notice rows and draws each with an icon, a bold title and its
 * text. Adding a notice creates a row the list owns, places it below the others, then fills it
 * with styled text, a link and an icon chosen by words in the notice id. A click goes from the row
 * back to the list, which passes the link to a replaceable opener. Width flows the other way:
 * resizing the list lays out its rows again.
 */
#include "services/NotificationList.h"

#include "services/NotificationTexts.h"

#include <BinaryData.h>

namespace corvel
{
namespace
{
const juce::Colour inkColour (0xFF202020);

// The newspaper case breaks out to the last return, so a value outside the enum gets that icon
// too. The result can be null when the image data can't be parsed; setContent checks for that.
std::unique_ptr<juce::Drawable> createIcon (NotificationList::NotificationEntry::IconKind kind)
{
    using IconKind = NotificationList::NotificationEntry::IconKind;

    switch (kind)
    {
        case IconKind::download:
            return juce::Drawable::createFromImageData (BinaryData::notice_download_svg,
                                                        BinaryData::notice_download_svgSize);
        case IconKind::blankFace:
            return juce::Drawable::createFromImageData (BinaryData::notice_blank_svg, BinaryData::notice_blank_svgSize);
        case IconKind::newspaper:
            break;
    }

    return juce::Drawable::createFromImageData (BinaryData::notice_newspaper_svg, BinaryData::notice_newspaper_svgSize);
}
} // namespace

//==============================================================================
NotificationList::NotificationEntry::NotificationEntry (NotificationList& owner)
    : list (owner)
{
}

NotificationList::NotificationEntry::~NotificationEntry() = default;

// The match is case-sensitive and the download word is tested first: "status-update" gives the
// download icon, while "Update" gives the newspaper.
NotificationList::NotificationEntry::IconKind
NotificationList::NotificationEntry::getIconKind (const juce::String& noticeId)
{
    if (noticeId.contains (NotificationTexts::downloadIconWord))
        return IconKind::download;

    if (noticeId.contains (NotificationTexts::placeholderIconWord))
        return IconKind::blankFace;

    return IconKind::newspaper;
}

bool NotificationList::NotificationEntry::hasLink() const
{
    return link.isNotEmpty() && ! link.equalsIgnoreCase (NotificationTexts::noLink);
}

void NotificationList::NotificationEntry::setContent (const juce::String& title,
                                                      const juce::String& text,
                                                      const juce::String& newLink,
                                                      const juce::String& noticeId)
{
    // Starts from empty text, because append would otherwise add to what an earlier call left.
    content = {};
    content.append (title + "\n", juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::bold));
    content.append (text + "\n", juce::Font (14.0f));
    content.setJustification (juce::Justification::left);
    content.setColour (inkColour);
    content.setWordWrap (juce::AttributedString::byWord);

    // Must be stored before the cursor is chosen, since hasLink reads this field.
    link = newLink;
    setMouseCursor (hasLink() ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

    icon = createIcon (getIconKind (noticeId));

    if (icon != nullptr)
    {
        addAndMakeVisible (*icon);
        // The icon covers x from 5 to 20, which keeps it clear of the text starting at 26.
        icon->setTransformToFit ({ 5.0f, 5.0f, 15.0f, 15.0f }, juce::RectanglePlacement::centred);
        icon->replaceColour (juce::Colours::black, inkColour);
    }

    repaint();
}

void NotificationList::NotificationEntry::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void NotificationList::NotificationEntry::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void NotificationList::NotificationEntry::mouseDown (const juce::MouseEvent&)
{
    if (hasLink())
        list.openLink (link);
}

void NotificationList::NotificationEntry::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    if (hovered)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId)
                         .brighter (0.08f)
                         .withAlpha ((juce::uint8) 0xF2));
        // In a 64 pixel row the highlight ends at 58, above the separator at 61.
        g.fillRoundedRectangle (0.0f, 0.0f, width, height - 6.0f, 9.0f);
    }

    content.draw (g, { 26.0f, 4.0f, width - 30.0f, height - 6.0f });

    if (! isLast)
    {
        g.setColour (inkColour);
        g.drawLine (0.0f, height - 3.0f, width, height - 3.0f, 1.0f);
    }
}

//==============================================================================
NotificationList::NotificationList()
    : linkOpener ([] (const juce::String& link) { juce::URL (link).launchInDefaultBrowser(); })
{
}

NotificationList::~NotificationList() = default;

void NotificationList::addEntry (const juce::String& title,
                                 const juce::String& text,
                                 const juce::String& link,
                                 const juce::String& noticeId)
{
    // The array owns the row; the row keeps a reference to this list, so it must not outlive it.
    auto* entry = entries.add (std::make_unique<NotificationEntry> (*this));
    addAndMakeVisible (*entry);

    const auto n = entries.size();
    // The count already includes the new row: the third one gets y = 2 * 64 = 128.
    entry->setBounds (0, (n - 1) * rowHeight, getWidth(), rowHeight);
    entry->setContent (title, text, link, noticeId);

    setBounds (0, 0, getWidth(), n * rowHeight);

    // A new row starts as the last one, so its predecessor must now draw a separator. The first
    // row has no predecessor, and index -1 would yield a null pointer.
    if (n > 1)
    {
        entries[n - 2]->isLast = false;
        entries[n - 2]->repaint();
    }
}

void NotificationList::clearEntries()
{
    // Passing true deletes the rows, so pointers from getEntry become invalid. The list keeps its
    // height until it is next sized.
    entries.clear (true);
    entries.minimiseStorageOverheads();
}

void NotificationList::setLinkOpener (LinkOpener opener)
{
    linkOpener = std::move (opener);
}

void NotificationList::openLink (const juce::String& link) const
{
    // An empty opener turns clicks into no-ops. The opener receives a reference to the row's own
    // string, so it must not clear the list while still using it.
    if (linkOpener != nullptr)
        linkOpener (link);
}

void NotificationList::resized()
{
    for (int i = 0; i < entries.size(); ++i)
        entries[i]->setBounds (0, i * rowHeight, getWidth(), rowHeight);
}
} // namespace corvel
