#pragma once
#include "sim/host/FrameParticipant.h"

namespace sim {
class Host;
}

namespace sim::render {

// While a replay drives the car in the window: REPLAY and the drive's name
// at the top of the view, under the recording's notice, with how far it has
// gone (seconds of the drive, and a bar).
class ReplayBanner : public FrameParticipant {
public:
	explicit ReplayBanner(Host& host);
	~ReplayBanner() override;
	ReplayBanner(const ReplayBanner&) = delete;
	ReplayBanner& operator=(const ReplayBanner&) = delete;

	void drawWindows() override;

private:
	Host& host_;
};

} // namespace sim::render
