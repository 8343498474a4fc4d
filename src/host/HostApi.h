#pragma once
// Symbols of the host SDK library are visible to plug-ins; everything else in
// either library stays private.
#define HOST_API __attribute__((visibility("default")))
