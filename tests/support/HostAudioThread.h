#pragma once

// A host's audio thread for threading tests: stereo blocks of 256 samples of noise (or
// silence), processed under the callback lock and skipped while processing is suspended,
// as a plug-in wrapper does.

#include "engine/TessaraAudioProcessor.h"

#include <atomic>
#include <cmath>
#include <thread>

class HostAudioThread
{
public:
    /** Starts processing at once; noise is uniform in -amplitude..amplitude. */
    explicit HostAudioThread (TessaraAudioProcessor& p, float amplitude = 0.25f, juce::int64 seed = 7)
        : processor (p)
        , thread ([this, amplitude, seed] { run (amplitude, seed); })
    {
    }

    ~HostAudioThread() { stop(); }

    void stop()
    {
        stopping = true;

        if (thread.joinable())
            thread.join();
    }

    int getBlocks() const { return blocks.load(); }

    /** False once any output sample was not finite. */
    bool outputWasFinite() const { return finite.load(); }

    void waitForBlocks (int count) const
    {
        while (getBlocks() < count)
            std::this_thread::yield();
    }

private:
    void run (float amplitude, juce::int64 seed)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random noise (seed);

        while (! stopping)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, (noise.nextFloat() * 2.0f - 1.0f) * amplitude);

            {
                const juce::ScopedLock sl (processor.getCallbackLock());

                if (! processor.isSuspended())
                    processor.processBlock (buffer, midi);
            }

            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        finite = false;

            ++blocks;
        }
    }

    TessaraAudioProcessor& processor;
    std::atomic<bool> stopping { false }, finite { true };
    std::atomic<int> blocks { 0 };
    std::thread thread; // last, so that everything it uses exists before it starts
};
