#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sim::app {

// A thread of the host (the game thread, the render thread) that runs the
// work handed to it in order.
class Worker {
public:
	explicit Worker(const char* name);
	~Worker();
	Worker(const Worker&) = delete;
	Worker& operator=(const Worker&) = delete;

	void post(std::function<void()> work);
	// Runs the work on the thread and waits for it; an exception thrown there
	// is thrown here again.
	void run(const std::function<void()>& work);

private:
	void loop(const char* name);
	std::mutex mutex_;
	std::condition_variable wake_;
	std::deque<std::function<void()>> queue_;
	bool stopping_ = false;
	std::thread thread_;
};

} // namespace sim::app
