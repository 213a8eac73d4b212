// The VST 2.4 extended interface, as provided by the fst headers.
#pragma once
#include <pluginterfaces/fst/aeffectx.h>
