#pragma once

#include <juce_core/juce_core.h>

/**
    An output stream into a new file that knows whether every byte reached the disk.

    JUCE's FileOutputStream counts the bytes it is handed: a write that a full disk cuts
    short raises no error there, and a caller that counts bytes or asks the stream's
    status is told that all went well. Here every write goes to the file system in full
    or marks the stream as failed, and finish() checks that the file holds exactly the
    bytes written before it reports success.

    The file is created exclusively and a link at its path is never followed, so the
    stream cannot write into a file that someone planted at its name.
*/
class CheckedFileOutputStream : public juce::OutputStream
{
public:
    /** Creates the file; nothing may exist at its path yet. */
    explicit CheckedFileOutputStream (const juce::File& fileToCreate, size_t bufferSizeToUse = 32768);
    ~CheckedFileOutputStream() override;

    /** False when the file could not be created; getOpenError() then gives the errno. */
    bool openedOk() const noexcept { return fd >= 0; }
    int getOpenError() const noexcept { return openError; }

    /** True once a write has failed or come back short, or when the file never opened. */
    bool hasFailed() const noexcept { return failed; }

    /** Writes what is buffered, flushes the file to the disk and closes it. True only when
        no write failed, the file's size is the number of bytes written and neither the
        flush nor closing the file reported an error. */
    bool finish();

    void flush() override;
    juce::int64 getPosition() override { return position; }

    /** The stream only goes forward: only the current position can be set. */
    bool setPosition (juce::int64 newPosition) override { return newPosition == position; }

    bool write (const void* data, size_t numBytes) override;

private:
    bool writeToFile (const char* data, size_t numBytes);
    bool flushBuffer();

    int fd = -1;
    int openError = 0;
    juce::HeapBlock<char> buffer;
    size_t bufferSize = 0, bytesInBuffer = 0;
    juce::int64 position = 0;
    bool failed = false;

    JUCE_DECLARE_NON_COPYABLE (CheckedFileOutputStream)
};
