#pragma once
#include "tk2v/util/types.h"

namespace platform {

// What one key or button reports poll by poll, so that every press is seen as a change from up to
// down: a press let go before the next poll still reads down there, and a press that comes while the
// last poll read down (a second tap, or a let-go-and-press-again within one poll) reads up in the
// next poll and down in the one after. The owner may hold a press back longer, to keep the presses of
// several keys in their order.
class PressQueue {
public:
    // A change from up to down; false when it is one too many to keep.
    bool press() {
        if (m_pending == kMaxPending)
            return false;
        ++m_pending;
        return true;
    }
    // The state this poll reports, with the key's own state now.
    bool poll(bool down) { return poll(down, true); }
    // The same, where a press pending is let through only when `take`: one held back reads up, so that
    // it still comes as a change from up to down once taken.
    bool poll(bool down, bool take) {
        if (m_pending == 0)
            return m_reported = down;
        if (m_reported || !take)
            return m_reported = false;
        --m_pending;
        return m_reported = true;
    }
    // What the last poll reported.
    bool reported() const { return m_reported; }
    // Presses not yet reported are forgotten; the key's own state is reported from the next poll.
    void drop() { m_pending = 0; }

private:
    // A burst of presses beyond this many is not worth replaying frames later.
    static constexpr u8 kMaxPending = 8;
    u8 m_pending = 0;
    bool m_reported = false;
};

} // namespace platform
