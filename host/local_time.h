// The local date and time of the real world, for the hosts that run on the real clock.
#pragma once

#include "platform/host.h"

CivilTime LocalTimeNow();
