#pragma once
// Everything a plug-in may call in the host.
#include "plugin/PluginSettingsWindow.h"
#include "plugin/bakkesmodplugin.h"
#include "wrappers/ArrayWrapper.h"
#include "wrappers/BallWrapper.h"
#include "wrappers/CVarManagerWrapper.h"
#include "wrappers/CVarWrapper.h"
#include "wrappers/CanvasWrapper.h"
#include "wrappers/CarWrapper.h"
#include "wrappers/GameWrapper.h"
#include "wrappers/ImageWrapper.h"
#include "wrappers/ServerWrapper.h"
