#pragma once
// How a tester steers the desktop ad and consent stand-ins: the file "ads-control.txt"
// in the data folder, read once when the game starts. One setting a line, "#" starts a
// comment:
//
//   start_seconds = 0.5        the ad service's start-up (0 to 3600)
//   load_seconds = 1           each rewarded-ad load (0 to 3600)
//   ad_seconds = 5             the countdown of a shown ad (0 to 3600)
//   fail_loads = 3 no-fill     the next 3 loads come back without an ad: no-fill or
//                              network (the kind may be left out: no-fill)
//   fail_shows = 1             the next show fails
//   consent_region = eea       eea or elsewhere: where the consent service puts the
//                              player (elsewhere: no form is needed)
//   fail_consent_updates = 1   the next consent-information update fails
//
// Counts go from 0 to 1000000. A line that does not read is reported and left out; the
// other lines still apply.
//
// The environment variable STORYGAME_CONSENT=accepted or declined stands for an answer
// given on an earlier start, so a scripted run that is not about the form is not
// covered by it (the test suite sets accepted); "ask", or no variable, leaves it out.
// An answer stored in the data folder wins over it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AdServiceStandIn.h"
#include "engine/platform/ConsentServiceStandIn.h"

namespace engine {

inline constexpr std::string_view kAdControlFile = "ads-control.txt";

struct AdControls {
    AdServiceStandIn::Options ads;
    ConsentServiceStandIn::Options consent;
};

// Applies the settings of a control file's text on top of `controls`; each line that
// does not read adds "line N: what is wrong" to `problems`.
void ReadAdControls(std::string_view text, AdControls& controls,
                    std::vector<std::string>& problems);

// The earlier answer STORYGAME_CONSENT names (see above); `problem` is set when the
// variable holds something else.
void ReadConsentEnvironment(ConsentServiceStandIn::Options& options, std::string& problem);

}  // namespace engine
