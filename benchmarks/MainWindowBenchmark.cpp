// The main window's running costs: one 16 ms refresh tick with nothing to do and with
// parameters moved behind its back, a full paint of the editor at its design size and
// at twice that, and the background it draws only when the vowel count changes.

#include "editor/TessaraPluginWindow.h"
#include "editor/TessaraProcessorEditor.h"
#include "engine/ParameterIndex.h"
#include "engine/TessaraAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
namespace P = ParameterIndex;

void MainWindowRefresh_Baseline (benchmark::State& state)
{
    TessaraAudioProcessor processor;
    TessaraProcessorEditor editor (processor);
    auto& window = *editor.getWindow();
    window.refresh();

    for (auto _ : state)
        window.refresh();
}

void MainWindowRefresh_Automation (benchmark::State& state)
{
    TessaraAudioProcessor processor;
    TessaraProcessorEditor editor (processor);
    auto& window = *editor.getWindow();
    float v = 0.0f;

    for (auto _ : state)
    {
        v = v > 0.99f ? 0.0f : v + 0.01f;

        for (auto index : { P::smooth, P::gain, P::driftAmount, P::emphasis, P::formant1Gain })
            processor.getParameterAt (index).setValueNotifyingHost (v);

        window.refresh();
    }
}

void paintEditor (benchmark::State& state, double scale)
{
    TessaraAudioProcessor processor;
    processor.setDesignScale (scale);
    TessaraProcessorEditor editor (processor);
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
}

void MainWindowPaint_DesignSize (benchmark::State& state)
{
    paintEditor (state, 1.0);
}

void MainWindowPaint_DoubleSize (benchmark::State& state)
{
    paintEditor (state, 2.0);
}

void MainWindowBackground_Render (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (TessaraPluginWindow::renderBackground (7));
}
} // namespace

BENCHMARK (MainWindowRefresh_Baseline)->Unit (benchmark::kMicrosecond);
BENCHMARK (MainWindowRefresh_Automation)->Unit (benchmark::kMicrosecond);
BENCHMARK (MainWindowPaint_DesignSize)->Unit (benchmark::kMillisecond);
BENCHMARK (MainWindowPaint_DoubleSize)->Unit (benchmark::kMillisecond);
BENCHMARK (MainWindowBackground_Render)->Unit (benchmark::kMillisecond);
