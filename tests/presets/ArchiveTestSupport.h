#pragma once

#include "PresetTestFolder.h"

#include "presets/PresetFileDialogs.h"

#include <memory>
#include <vector>

namespace presettest
{
/** One entry of a hand-made zip archive. */
struct RawZipEntry
{
    juce::String name;
    juce::String text; // stored uncompressed
    bool symbolicLink = false;
    juce::int64 claimedSize = -1; // the size the directory claims; -1: the true size
    std::string rawName; // bytes to store as the name in place of name, UTF-8 or not
};

/** A zip archive written byte by byte, so that tests can give entries any name, make them
    links or let them claim a size their data does not have. */
inline juce::MemoryBlock makeRawZip (const std::vector<RawZipEntry>& entries)
{
    const auto crc32 = [] (const void* data, size_t size)
    {
        juce::uint32 crc = 0xffffffff;

        for (size_t i = 0; i < size; ++i)
        {
            crc ^= static_cast<const juce::uint8*> (data)[i];

            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }

        return ~crc;
    };

    juce::MemoryOutputStream out;
    juce::MemoryOutputStream directory;
    const short dosTime = (short) ((10 << 11) | (30 << 5)); // 10:30:00
    const short dosDate = (short) (((2021 - 1980) << 9) | (6 << 5) | 15); // 15 June 2021

    for (const auto& entry : entries)
    {
        const auto data = entry.text.toStdString();
        const auto name = entry.rawName.empty() ? entry.name.toStdString() : entry.rawName;
        const auto crc = crc32 (data.data(), data.size());
        const auto claimed = entry.claimedSize >= 0 ? entry.claimedSize : (juce::int64) data.size();
        const auto offset = (int) out.getPosition();

        const auto writeSizes = [&] (juce::OutputStream& s)
        {
            s.writeShort (20);
            s.writeShort (1 << 11);
            s.writeShort (0); // stored
            s.writeShort (dosTime);
            s.writeShort (dosDate);
            s.writeInt ((int) crc);
            s.writeInt ((int) data.size());
            s.writeInt ((int) claimed);
            s.writeShort ((short) name.size());
            s.writeShort (0);
        };

        out.writeInt (0x04034b50);
        writeSizes (out);
        out.write (name.data(), name.size());
        out.write (data.data(), data.size());

        directory.writeInt (0x02014b50);
        directory.writeShort (entry.symbolicLink ? 0x0314 : 0x0014);
        writeSizes (directory);
        directory.writeShort (0);
        directory.writeShort (0);
        directory.writeShort (0);
        directory.writeInt (entry.symbolicLink ? (int) 0xA1FF0000 : 0);
        directory.writeInt (offset);
        directory.write (name.data(), name.size());
    }

    const auto directoryStart = (int) out.getPosition();
    out << directory.getMemoryBlock();

    out.writeInt (0x06054b50);
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort ((short) entries.size());
    out.writeShort ((short) entries.size());
    out.writeInt ((int) directory.getDataSize());
    out.writeInt (directoryStart);
    out.writeShort (0);

    return out.getMemoryBlock();
}

inline juce::File writeRawZip (const juce::File& file, const std::vector<RawZipEntry>& entries)
{
    const auto data = makeRawZip (entries);
    EXPECT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
    return file;
}

/** A zip archive as the framework writes it: deflated entries of the given texts. */
inline juce::File writeZip (const juce::File& file, const std::vector<std::pair<juce::String, juce::String>>& entries)
{
    juce::ZipFile::Builder builder;

    for (const auto& [name, text] : entries)
        builder.addEntry (
            new juce::MemoryInputStream (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), true),
            9,
            name,
            juce::Time::getCurrentTime());

    file.deleteFile();
    juce::FileOutputStream out (file);
    EXPECT_TRUE (builder.writeToStream (out, nullptr));
    return file;
}

/** The names of an archive's entries, in archive order. */
inline juce::StringArray entryNames (const juce::File& archive)
{
    juce::ZipFile zip (archive);
    juce::StringArray names;

    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);

    return names;
}

/** The text of one entry of an archive. */
inline juce::String entryText (const juce::File& archive, const juce::String& name)
{
    juce::ZipFile zip (archive);
    const auto index = zip.getIndexOfFileName (name);

    if (index < 0)
        return "<missing>";

    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
    return in != nullptr ? in->readEntireStreamAsString() : juce::String ("<unreadable>");
}

/** Every file and folder below folder (links not followed), relative to it with forward
    slashes, sorted by letter case too. */
inline juce::StringArray listTree (const juce::File& folder)
{
    juce::StringArray items;

    for (const auto& child : juce::RangedDirectoryIterator (folder,
                                                            true,
                                                            "*",
                                                            juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
        items.add (child.getFile().getRelativePathFrom (folder).replaceCharacter ('\\', '/'));

    items.sort (false);
    return items;
}

/** File choosers that tests answer themselves; what they were asked for is recorded. */
class FakeFileDialogs : public corvel::PresetFileDialogs
{
public:
    struct Record
    {
        std::vector<corvel::FileChooserRequest> requests;
        ChosenCallback pending;
        juce::Array<juce::File> revealed;

        /** Answers the open chooser; an empty file cancels it. */
        void answer (const juce::File& chosen)
        {
            auto callback = std::move (pending);
            pending = nullptr;
            ASSERT_NE (callback, nullptr) << "no chooser is open";
            callback (chosen);
        }
    };

    explicit FakeFileDialogs (std::shared_ptr<Record> recordToUse)
        : record (std::move (recordToUse))
    {
    }

    void chooseFile (const corvel::FileChooserRequest& request, ChosenCallback chosen) override
    {
        record->requests.push_back (request);
        record->pending = std::move (chosen);
    }

    void revealFile (const juce::File& file) override { record->revealed.add (file); }

private:
    std::shared_ptr<Record> record;
};

/** A look-and-feel that notes the title and text of every alert box shown for its component. */
class AlertRecorder : public juce::LookAndFeel_V4
{
public:
    juce::AlertWindow* createAlertWindow (const juce::String& title,
                                          const juce::String& message,
                                          const juce::String& button1,
                                          const juce::String& button2,
                                          const juce::String& button3,
                                          juce::MessageBoxIconType iconType,
                                          int numButtons,
                                          juce::Component* associatedComponent) override
    {
        alerts.add (title + ": " + message);
        return LookAndFeel_V4::createAlertWindow (title,
                                                  message,
                                                  button1,
                                                  button2,
                                                  button3,
                                                  iconType,
                                                  numButtons,
                                                  associatedComponent);
    }

    /** Waits for the alert box and closes it: answer 1 is OK, 0 Cancel. */
    static bool answer (int result)
    {
        if (! pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, 3000))
            return false;

        juce::Component::getCurrentlyModalComponent()->exitModalState (result);
        const auto closed = pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 3000);

        // The box's callback comes as a message of its own.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        return closed;
    }

    juce::StringArray alerts;
};
} // namespace presettest
