#pragma once
// The tip banner: a dark card with a round icon medallion and the tip's text, which
// slides in from the left edge ("expand") and out again ("retract").
//
// Widget paths:
//   Canvas/Tips/Banner, Canvas/Tips/Banner/Medallion/Icon, Canvas/Tips/Banner/Text
//
// Icons a `tips` row can name (its emotion field): the pictures of UI/Icons, by file
// name: info, heart, star, phone, chat, gift, crown, key, ruby, lilac, lock, mail,
// camera, calendar, music, hanger, trophy, settings, play, profile.
#include "engine/core/GameObject.h"

class TipsManager;

namespace scenes {

void BuildTips(engine::GameObject& canvas, TipsManager& tips);

}  // namespace scenes
