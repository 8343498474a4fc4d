#pragma once

class Brantel;

// Registration of every setting with the host, each with its change handler.
// onLoad calls these in this order.
void registerPlainSettings(Brantel& plugin);
void registerGearSettings(Brantel& plugin);
// One setting per entry of keyBindings, in map order, each notified once so
// that its entry's name index is resolved before onLoad returns.
void registerKeySettings(Brantel& plugin);
void registerBallSetting(Brantel& plugin);
