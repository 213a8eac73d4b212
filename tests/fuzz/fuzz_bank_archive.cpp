// Bank archives from outside: whatever the bytes of a zip file, importing it writes nothing
// outside the presets folder, leaves no staging folder behind and never loses the bank that
// is there already, unless the import has replaced that bank as asked.

#include "presets/BankArchives.h"

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace
{
void check (bool condition)
{
    if (! condition)
        std::abort();
}

const juce::String keptText { "<Tessara_SETTINGS Gain=\"0.33\"/>" };

/** base/outer/inner/presets holds the presets; inner also holds the archive. Nothing else
    may ever appear in base, outer or inner. */
struct Sandbox
{
    Sandbox()
    {
        char pattern[] = "/tmp/tessara-fuzz-archive-XXXXXX";
        const auto* made = ::mkdtemp (pattern);
        check (made != nullptr);
        base = juce::File (juce::String (made));
        outer = base.getChildFile ("outer");
        inner = outer.getChildFile ("inner");
        root = inner.getChildFile ("presets");
        archive = inner.getChildFile ("input.zip");
    }

    ~Sandbox() { base.deleteRecursively(); }

    void resetRoot() const
    {
        root.deleteRecursively();
        check (root.getChildFile ("Bank").createDirectory().wasOk());
        check (kept().replaceWithText (keptText));
    }

    juce::File kept() const { return root.getChildFile ("Bank/Keep.vlp"); }

    static juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& child : juce::RangedDirectoryIterator (folder,
                                                                false,
                                                                "*",
                                                                juce::File::findFilesAndDirectories,
                                                                juce::File::FollowSymlinks::no))
            names.add (child.getFile().getFileName());

        names.sort (false);
        return names;
    }

    bool hasStagingLeft() const
    {
        for (const auto& child : juce::RangedDirectoryIterator (root,
                                                                true,
                                                                "*",
                                                                juce::File::findFilesAndDirectories,
                                                                juce::File::FollowSymlinks::no))
            if (child.getFile().getFileName().startsWith (".corvel-"))
                return true;

        return false;
    }

    juce::File base, outer, inner, root, archive;
};

const Sandbox& sandbox()
{
    static const Sandbox instance;
    return instance;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto& box = sandbox();
    box.resetRoot();
    {
        // Written through a stream: replaceWithData would delete the file for no bytes.
        check (box.archive.deleteFile());
        juce::FileOutputStream out (box.archive);
        check (out.openedOk() && out.write (data, size));
    }

    const auto plan = corvel::BankArchives::planImport (box.root, box.archive);
    auto replacedBank = false;

    if (corvel::BankArchives::isImportPlanValid (plan))
    {
        check (juce::File (plan.targetFolder).getParentDirectory() == box.root);

        int installed = 0;
        const auto result = corvel::BankArchives::installBank (box.archive, plan, box.root, true, installed);
        check (result.failed() || installed > 0);
        replacedBank = result.wasOk() && plan.bank == "Bank";
    }

    check (Sandbox::namesIn (box.base) == juce::StringArray ("outer"));
    check (Sandbox::namesIn (box.outer) == juce::StringArray ("inner"));
    check (Sandbox::namesIn (box.inner) == juce::StringArray ("input.zip", "presets"));
    check (! box.hasStagingLeft());

    if (! replacedBank)
        check (box.kept().loadFileAsString() == keptText);

    return 0;
}
