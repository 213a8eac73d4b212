#pragma once

// Shared pieces of the main window's tests: an editor on a fresh processor, and a
// recorder of what reaches one parameter's listeners (values and change gestures).

#include "editor/TessaraPluginWindow.h"
#include "editor/TessaraProcessorEditor.h"
#include "engine/TessaraAudioProcessor.h"
#include "support/UiTestSupport.h"

#include <memory>
#include <vector>

namespace wintest
{
/** A processor and its editor; the window is the editor's one working child. */
struct EditorFixture
{
    explicit EditorFixture (double scale = 1.0)
    {
        processor.setDesignScale (scale);
        editor = std::make_unique<TessaraProcessorEditor> (processor);
    }

    ~EditorFixture()
    {
        uitest::dismissMenus();
        editor.reset();
    }

    TessaraPluginWindow& window() { return *editor->getWindow(); }
    FloatParameter& parameter (int index) { return processor.getParameterAt (index); }

    /** A snapshot of the engine taken now, under the callback lock. */
    EditorSnapshot snapshot()
    {
        const juce::ScopedLock sl (processor.getCallbackLock());
        return processor.getEditorSnapshot();
    }

    /** Sets a parameter as the host does. */
    void setFromHost (int index, float value) { parameter (index).setValueNotifyingHost (value); }

    TessaraAudioProcessor processor;
    std::unique_ptr<TessaraProcessorEditor> editor;
};

/** Everything that reaches one parameter's listeners, in order: "v<value>", "begin", "end". */
struct ParameterRecorder : public juce::AudioProcessorParameter::Listener
{
    explicit ParameterRecorder (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }

    ~ParameterRecorder() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float value) override
    {
        values.push_back (value);
        events.add ("v");
    }

    void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }

    int count (const juce::String& event) const
    {
        int n = 0;

        for (const auto& e : events)
            n += e == event ? 1 : 0;

        return n;
    }

    juce::AudioProcessorParameter& parameter;
    std::vector<float> values;
    juce::StringArray events;
};
} // namespace wintest
