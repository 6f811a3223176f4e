#pragma once
// The main-thread dispatcher lives in engine/core (the frame drains it); this name stays for the
// code that includes it from here.
#include "engine/core/dispatcher.h"
