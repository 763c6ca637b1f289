/*
 * Supplies one figure as JSON text for tests to pass to the loader. Entries are addressed by
 * position as well as by name: slots 0, 1 and 2 are body, eyes and hat, and bone 1 is the head.
 * Reordering them breaks tests that use those numbers.
 */
#pragma once
// A small figure for the skeleton tests: a body on the root, eyes and a hat on a head
// bone 300 up; skins "red" (its own body and a crown) and "blue" (its own body).
#include <string>

namespace skeletontest {

// Some of the order here is itself under test: "default" stands second among the skins but must
// load first, and the "nod" rotate keys are out of time order. The hat has no setup attachment,
// and "body" names no bone, which puts it on the root. The raw string ends at the first closing
// bracket followed by a quote, so that pair must not occur inside the JSON.
inline const std::string kDoll = R"({
  "name": "doll", "size": [200, 400], "pivot": [0.5, 0], "skin": "red",
  "bones": [{"name": "root"}, {"name": "head", "parent": "root", "x": 0, "y": 300}],
  "slots": [
    {"name": "body", "attachment": "body"},
    {"name": "eyes", "bone": "head", "attachment": "open"},
    {"name": "hat", "bone": "head", "color": "#FF000080"}
  ],
  "skins": {
    "red": {
      "body": {"body": {"picture": "Doll/body_red.png", "width": 100, "height": 200, "pivot": [0.5, 0]}},
      "hat": {"crown": {"picture": "Doll/crown.png", "y": 50, "width": 40, "height": 20}}
    },
    "default": {
      "body": {"body": {"picture": "Doll/body.png", "width": 100, "height": 200, "pivot": [0.5, 0]}},
      "eyes": {"open": {"picture": "Doll/eyes_open.png", "x": 10, "width": 40, "height": 10},
               "shut": {"picture": "Doll/eyes_shut.png", "x": 10, "width": 40, "height": 10}},
      "hat": {"cap": {"picture": "Doll/cap.png", "y": 50, "width": 40, "height": 20}}
    },
    "blue": {
      "body": {"body": {"picture": "Doll/body_blue.png", "width": 100, "height": 200, "pivot": [0.5, 0]}}
    }
  },
  "animations": {
    "nod": {"duration": 2,
      "bones": {"head": {"rotate": [{"time": 1, "value": 90}, {"time": 0, "value": 0},
                                    {"time": 2, "value": 0}],
                         "translate": [{"time": 0, "value": [0, 0], "ease": "inQuad"},
                                       {"time": 2, "value": [0, 40]}]}},
      "slots": {"eyes": {"attachment": [{"time": 0, "name": "open"}, {"time": 0.5, "name": "shut"},
                                        {"time": 1.5, "name": "open"}]}}},
    "hop": {"duration": 2, "loopStart": 1,
      "bones": {"root": {"translate": [{"time": 0, "value": [0, 0]}, {"time": 2, "value": [0, 100]}]}}},
    "fade": {"duration": 1, "loop": false,
      "slots": {"body": {"color": [{"time": 0, "value": "#FFFFFF"}, {"time": 1, "value": "#FFFFFF00"}]},
                "hat": {"attachment": [{"time": 0, "name": "cap"}]}}}
  }
})";

}  // namespace skeletontest
