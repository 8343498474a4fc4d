#pragma once
// Everything a plug-in may call in the host.
#include "src/host/plugin/PluginSettingsWindow.h"
#include "src/host/plugin/bakkesmodplugin.h"
#include "src/host/wrappers/ArrayWrapper.h"
#include "src/host/wrappers/BallWrapper.h"
#include "src/host/wrappers/CVarManagerWrapper.h"
#include "src/host/wrappers/CVarWrapper.h"
#include "src/host/wrappers/CanvasWrapper.h"
#include "src/host/wrappers/CarWrapper.h"
#include "src/host/wrappers/GameWrapper.h"
#include "src/host/wrappers/ImageWrapper.h"
#include "src/host/wrappers/ServerWrapper.h"
