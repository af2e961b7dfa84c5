#pragma once
// The eighth and tenth levels' pick-ups as the journal shows them, frames from the
// pick-up at 60 fps: shared by the story tests and the input-script tests.
#include <set>
#include <string>
#include <vector>

namespace story_test {

inline const std::set<std::string> doctors_objects = {
    "Player",      "fadder",      "DriveCam",   "DriveControls", "Cam8",       "doctor1",
    "doctor2",     "doctor3",     "rightDoor",  "FRdoor",        "ambulence1", "ambulence2",
    "Jeep_doctor", "pick_doctor", "object_2_8", "unfiredTree",   "firedTree",  "source"};

// Doctors from its start: step times 0, 1, 3, 4.2, 5.2, 5.7, 6.7, 7.5, 9.5, 10.5, 10.8,
// 14.5, 21.5, 22.5 and 24 s.
inline const std::vector<std::string> doctors_course = {
    "0:drag:Player=8",
    "0:show:fadder",
    "60:hide:DriveCam",
    "60:hide:DriveControls",
    "60:show:Cam8",
    "180:hide:fadder",
    "180:path:doctor2=on",
    "180:anim:doctor2:doctor=1",
    "252:path:doctor1=on",
    "252:anim:doctor1:doctor=1",
    "252:path:doctor2=off",
    "252:anim:doctor2:doctor=2",
    "312:anim:rightDoor:door=1",
    "312:clip:door_open",
    "342:path:doctor3=on",
    "342:anim:doctor3:doctor=1",
    "342:path:doctor1=off",
    "342:anim:doctor1:doctor=2",
    "402:anim:FRdoor:door=1",
    "402:clip:door_open",
    "450:tween:doctor2:position",
    "450:path:doctor3=off",
    "450:anim:doctor3:doctor=2",
    "570:anim:FRdoor:door=2",
    "630:clip:door_close",
    "630:ai:ambulence1=on",
    "648:anim:rightDoor:door=2",
    "648:clip:door_close",
    "870:ai:ambulence2=on",
    "870:tween:Cam8:rotation",
    "1290:show:fadder",
    "1350:show:DriveCam",
    "1350:show:DriveControls",
    "1350:hide:Cam8",
    "1350:show:Jeep_doctor",
    "1350:hide:pick_doctor",
    "1350:show:object_2_8",
    "1350:hide:unfiredTree",
    "1350:show:firedTree",
    "1440:hide:fadder",
    "1440:drag:Player=0.1",
};

// MechanicPick from its call, and the scene's own end 34 s later, which leaves the
// level as the skip button does. Both set the drag to 0.01 in that frame, the
// sequence first; the second setting changes nothing and so is not journaled.
inline const std::vector<std::string> mechanic_course = {
    "0:drag:Player=50",          "0:show:CutScene10_2",     "0:directed:CutScene10_2=play",
    "2040:drag:Player=0.01",     "2040:hide:CutScene10_2",  "2040:show:mechanicHolder",
    "2040:show:driver",          "2040:hide:mechanic_shop", "2040:tween:FLdoor:rotation",
    "2040:anim:leftdoor:door=2", "2040:show:checkpoint10",
};
inline const std::set<std::string> mechanic_objects = {
    "Player", "CutScene10_2", "mechanicHolder", "driver", "mechanic_shop", "FLdoor", "leftdoor", "checkpoint10"};

}  // namespace story_test
