// FadeState: which fade an atmosphere zone wants now.
#pragma once
#include "platform/core/reflect.h"

enum class FadeState { FadeDark = 0, FadeBright = 1 };

SAURHUNT_ENUM(FadeState, {"FadeDark", FadeState::FadeDark}, {"FadeBright", FadeState::FadeBright})
