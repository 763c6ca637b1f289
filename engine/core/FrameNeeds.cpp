/*
 * Steps a copy of the clock until a need falls due.
 */
#include "engine/core/FrameNeeds.h"

namespace engine {

FrameScan ScanFrames(Clock clock, double frameTime, const FrameNeed& full, const FrameNeed& light,
                     const std::function<bool(const Clock&)>& another) {
    FrameScan scan;
    while (another(clock)) {
        clock.Advance(frameTime);
        // Tested before light, so a frame that both need runs in full; it is not counted in
        // `idle`.
        if (full.Due(clock)) {
            scan.next = FrameScan::Next::Full;
            return scan;
        }
        if (light.Due(clock)) {
            scan.next = FrameScan::Next::Light;
            return scan;
        }
        ++scan.idle;
    }
    return scan;
}

}  // namespace engine
