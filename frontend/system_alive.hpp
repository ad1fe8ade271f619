#pragma once
// The system's life as the front end's pieces have always included it; it lives in the core.

#include "core/system_alive.hpp"
