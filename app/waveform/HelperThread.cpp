/*
 * Runs one task at a time on a thread that the constructor starts. Start stores the task and sets
 * busy_ under mutex_. Loop takes the task, runs it unlocked, keeps any exception, clears busy_ and
 * notifies wake_, which every waiter shares. Wait and WaitFor block until busy_ is false and
 * rethrow that exception once.
 */
#include "HelperThread.h"

#include <utility>

HelperThread::HelperThread()
    : thread_([this] { Loop(); })
{
}

HelperThread::~HelperThread()
{
    {
        std::unique_lock lock(mutex_);
        // Lets a running task finish before the loop is told to quit.
        wake_.wait(lock, [this] { return !busy_; });
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void HelperThread::Start(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        task_ = std::move(task);
        failure_ = nullptr;
        busy_ = true;
    }
    wake_.notify_all();
}

void HelperThread::Wait()
{
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return !busy_; });
    RethrowFailure();
}

bool HelperThread::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    if (!wake_.wait_for(lock, timeout, [this] { return !busy_; }))
        return false;
    RethrowFailure();
    return true;
}

void HelperThread::WaitForAll(std::initializer_list<HelperThread *> helpers, const std::function<void()> &meanwhile)
{
    std::exception_ptr failure;
    for (HelperThread *h : helpers) {
        if (!h)
            continue;
        for (;;) {
            try {
                if (h->WaitFor(std::chrono::milliseconds(5)))
                    break;
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
                // A failure ends the wait on this helper, but the remaining helpers are still
                // awaited before the first failure is rethrown.
                break;
            }
            if (meanwhile)
                meanwhile();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void HelperThread::RethrowFailure()
{
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void HelperThread::Loop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // A notification sent when a task completes finds task_ empty, so the loop sleeps again
        // until Start or the destructor wakes it.
        wake_.wait(lock, [this] { return quit_ || (busy_ && task_); });
        if (quit_)
            return;
        std::function<void()> task = std::move(task_);
        task_ = nullptr;
        lock.unlock();
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failure_ = failure;
        busy_ = false;
        wake_.notify_all();
    }
}
