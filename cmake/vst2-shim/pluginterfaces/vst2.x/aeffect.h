// The VST 2.4 interface, as provided by the fst headers.
#pragma once
#include <pluginterfaces/fst/aeffect.h>
