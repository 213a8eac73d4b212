#include "engine/TessaraAudioProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorShell, HasIdentity)
{
    TessaraAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Tessara");
    EXPECT_EQ (processor.getParameters().size(), 39);
}
