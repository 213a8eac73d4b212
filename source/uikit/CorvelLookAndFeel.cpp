#include "uikit/CorvelLookAndFeel.h"

namespace corvel
{
CorvelLookAndFeel::CorvelLookAndFeel() = default;
CorvelLookAndFeel::~CorvelLookAndFeel() = default;
} // namespace corvel
