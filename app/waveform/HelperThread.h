#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <thread>

// One more thread for a task at a time, while the caller does its own share.
// A task that throws hands its exception to Wait.
class HelperThread {
public:
    HelperThread();
    ~HelperThread();
    HelperThread(const HelperThread &) = delete;
    HelperThread &operator=(const HelperThread &) = delete;

    // Runs `task` on the helper; the previous task must have been waited for.
    void Start(std::function<void()> task);
    // Returns once the task has run.
    void Wait();
    // Wait for at most `timeout`: false when the task still runs.
    bool WaitFor(std::chrono::milliseconds timeout);

    // Waits until the task of every one of `helpers` (null ones left out) has
    // run, calling `meanwhile` every few milliseconds until then; the first
    // failure is rethrown once all have ended.
    static void WaitForAll(std::initializer_list<HelperThread *> helpers, const std::function<void()> &meanwhile);

private:
    void Loop();
    // Hands a failed task's exception to the waiter, once; the lock is held.
    void RethrowFailure();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> task_;
    std::exception_ptr failure_;
    bool busy_ = false;
    bool quit_ = false;
    std::thread thread_;
};
