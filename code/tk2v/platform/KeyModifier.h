#pragma once
#include "tk2v/util/types.h"

namespace platform {

// What is held and on as a key goes down, one bit each. The input server, the GUI's event records and
// the game's own text fields all carry these bits, so a key press's modifiers pass on unchanged.
enum KeyModifier : u8 {
    KEYMOD_SHIFT = 1,
    KEYMOD_CTRL = 2,
    KEYMOD_ALT = 4,
    KEYMOD_CAPSLOCK = 8,
    KEYMOD_SCROLLLOCK = 16,
    KEYMOD_NUMLOCK = 32,
};

} // namespace platform
