#pragma once
// The discreet look for one test, the standard look again after it.
#include "quotes/figure_colour.h"

class DiscreetLookOn {
public:
    DiscreetLookOn() { SetDiscreetLook(true); }
    ~DiscreetLookOn() { SetDiscreetLook(false); }
    DiscreetLookOn(const DiscreetLookOn&) = delete;
    DiscreetLookOn& operator=(const DiscreetLookOn&) = delete;
};
