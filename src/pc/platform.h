// Everything that the game may call of the platform.
#pragma once

#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/process.h"
#include "pc/random.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "pc/video_mode.h"
