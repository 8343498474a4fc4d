/*
 * Runs queued work on its own thread in the order posted. post only enqueues and wakes the thread;
 * run posts, then blocks until that work ends and throws its exception again. The destructor lets
 * the queue drain before the thread returns.
 */
#include "sim/app/Worker.h"

#include <exception>
#include <future>

#include "sim/trace/Trace.h"

namespace sim::app {

Worker::Worker(const char* name) : thread_([this, name] { loop(name); }) {}

Worker::~Worker() {
	{
		std::lock_guard lock(mutex_);
		stopping_ = true;
	}
	wake_.notify_all();
	thread_.join();
}

void Worker::post(std::function<void()> work) {
	{
		std::lock_guard lock(mutex_);
		queue_.push_back(std::move(work));
	}
	wake_.notify_one();
}

void Worker::run(const std::function<void()>& work) {
	std::promise<void> done;
	auto finished = done.get_future();
	// done and work are captured by reference because run blocks on the future until this work has
	// ended.
	post([&] {
		try {
			work();
			done.set_value();
		} catch (...) {
			done.set_exception(std::current_exception());
		}
	});
	finished.get();
}

void Worker::loop(const char* name) {
	trace::setThreadName(name);
	for (;;) {
		std::function<void()> work;
		{
			std::unique_lock lock(mutex_);
			wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
			if (queue_.empty()) {
				return;
			}
			work = std::move(queue_.front());
			queue_.pop_front();
		}
		work();
	}
}

} // namespace sim::app
