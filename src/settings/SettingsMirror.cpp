#include "settings/SettingsMirror.h"

// Initial values are the settings' default texts, so that everything reads
// sensibly between library load and the first change handler.
std::atomic<bool> pluginEnabled{false};
std::atomic<int> maxSpeed{2300};
std::atomic<bool> infiniteSpeedEnabled{false};
std::atomic<float> boostAcceleration{1.0f};
std::atomic<int> gravity{650};
std::atomic<bool> gravityInvertedEnabled{true};
std::atomic<bool> gravityDynamicEnabled{false};
std::atomic<int> dynamicGravityMultiplier{1};
std::atomic<int> torqueAddition{0};
std::atomic<int> torqueProgressionLimit{2300};
std::atomic<float> maxAngularSpeed{5.5f};
std::atomic<float> baseSpeedMultiplier{1.0f};
std::atomic<int> baseSpeedLimit{1800};
std::atomic<bool> infiniteBaseSpeedLimitEnabled{false};
std::atomic<float> brakingForceMultiplier{1.0f};
std::atomic<float> carScale{1.0f};
std::atomic<int> autoAcceleration{0};
std::atomic<bool> autoAccelerationFlyModeEnabled{false};
std::atomic<bool> autoAccelerationKeyboardMouseEnabled{false};
std::atomic<int> autoAccelerationAdditionSubtraction{0};
std::atomic<bool> speedGuiEnable{false};
std::atomic<int> speedGuiHorizontal{0};
std::atomic<int> speedGuiVertical{0};
std::atomic<float> speedGuiScale{1.0f};
std::array<std::atomic<int>, 8> manualTransmissionGears{};
std::atomic<bool> destroyBallsAlways{false};
