// Everything that the game may call of the platform.
#pragma once

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/speaker.h"
#include "platform/timing.h"
#include "platform/video_mode.h"
