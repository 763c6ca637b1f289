#pragma once
// The one game clock. Advanced only by the frame loop; production code never reads
// the wall clock for game timing.
#include <cstdint>

namespace engine {

struct Clock {
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // real seconds since start
    float deltaTime = 0;      // scaled seconds of the current frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;    // frames begun; 0 before the first
    int targetFrameRate = 60;  // the frame loop paces itself to this

    void Advance(double realSeconds) {
        frameCount += 1;
        unscaledDeltaTime = static_cast<float>(realSeconds);
        deltaTime = static_cast<float>(realSeconds * timeScale);
        unscaledTime += realSeconds;
        time += realSeconds * timeScale;
    }
};

}  // namespace engine
