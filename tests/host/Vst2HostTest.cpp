// The VST2 library as a VST2 host sees it: entry point, identity and parameters.

#include "host/HostedPlugin.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <pluginterfaces/fst/aeffectx.h>

#include <dlfcn.h>

namespace
{
// Loads the VST2 library without JUCE's hosting and talks to it through the plain C interface.
// Vst2Library holds the library open and finds its entry point, which takes this callback and
// returns the effect; the tests then query that effect through its fields, its dispatcher and its
// parameter functions. The library object must outlive the effect, whose code lies in it.
t_fstPtrInt hostCallback (AEffect*, int opcode, int, t_fstPtrInt, void*, float)
{
    // VST2 plug-ins commonly ask for the host's version while being created and give up on 0;
    // other requests get 0, meaning unsupported.
    return opcode == audioMasterVersion ? 2400 : 0;
}

struct Vst2Library
{
    Vst2Library()
        : handle (::dlopen (TESSARA_VST2_BINARY, RTLD_NOW | RTLD_LOCAL))
    {
    }
    ~Vst2Library()
    {
        if (handle != nullptr)
            ::dlclose (handle);
    }

    using EntryPoint = AEffect* (*) (audioMasterCallback);

    EntryPoint entryPoint() const
    {
        // Null stands for both a library that did not load and a missing symbol.
        return handle != nullptr ? reinterpret_cast<EntryPoint> (::dlsym (handle, "VSTPluginMain")) : nullptr;
    }

    void* handle;
};

// The buffer starts zeroed, so an opcode that writes nothing yields an empty string.
juce::String dispatchText (AEffect* effect, int opcode, int index = 0)
{
    char text[256] = {};
    effect->dispatcher (effect, opcode, index, 0, text, 0.0f);
    return juce::String::fromUTF8 (text);
}
} // namespace

TEST (Vst2HostTest, EntryPointGivesTheEffect)
{
    Vst2Library library;
    ASSERT_NE (library.handle, nullptr) << ::dlerror();
    const auto entry = library.entryPoint();
    ASSERT_NE (entry, nullptr);

    auto* effect = entry (hostCallback);
    ASSERT_NE (effect, nullptr);

    EXPECT_EQ (effect->magic, 0x56737450); // 'VstP'
    EXPECT_EQ (effect->numParams, 39);
    EXPECT_EQ (effect->numInputs, 2);
    EXPECT_EQ (effect->numOutputs, 2);

    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);

    EXPECT_EQ (dispatchText (effect, effGetEffectName), "Tessara");
    EXPECT_EQ (dispatchText (effect, effGetVendorString), "Velmora");
    EXPECT_EQ (effect->dispatcher (effect, effGetPlugCategory, 0, 0, nullptr, 0.0f), kPlugCategEffect);
    EXPECT_TRUE (dispatchText (effect, effGetParamName, 0).startsWith ("Drift"));
    EXPECT_NEAR (effect->getParameter (effect, 33), 0.5f, 1.0e-6f);

    effect->setParameter (effect, 33, 0.25f);
    EXPECT_NEAR (effect->getParameter (effect, 33), 0.25f, 1.0e-6f);

    // effClose makes the effect free itself, so the pointer must not be used afterwards.
    effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
}

TEST (Vst2HostTest, ReportsTheVersionTheVst3Reports)
{
    const auto vst3 = HostedPlugin::describe();
    ASSERT_NE (vst3, nullptr);

    Vst2Library library;
    ASSERT_NE (library.handle, nullptr) << ::dlerror();
    auto* effect = library.entryPoint() (hostCallback);
    ASSERT_NE (effect, nullptr);

    // A scanner reads the vendor version as a number, one byte each for major, minor and
    // bug-fix, and may ask before it opens the effect.
    const auto asText = [] (t_fstPtrInt v)
    { return juce::String ((v >> 16) & 0xff) + "." + juce::String ((v >> 8) & 0xff) + "." + juce::String (v & 0xff); };

    // asText takes one byte per part: 0x010203 gives "1.2.3". The expected text comes from the
    // VST3 scan, so the two formats are held to each other and not to a fixed number.
    EXPECT_EQ (asText (effect->dispatcher (effect, effGetVendorVersion, 0, 0, nullptr, 0.0f)), vst3->version);
    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);
    EXPECT_EQ (asText (effect->dispatcher (effect, effGetVendorVersion, 0, 0, nullptr, 0.0f)), vst3->version);
    EXPECT_EQ (asText (effect->version), vst3->version);
    effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
}
