#include "HelperThread.h"

HelperThread::HelperThread()
    : thread_([this] { Loop(); })
{
}

HelperThread::~HelperThread()
{
    {
        std::unique_lock lock(mutex_);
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
    while (!WaitFor(std::chrono::hours(1))) {
    }
}

bool HelperThread::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    if (!wake_.wait_for(lock, timeout, [this] { return !busy_; }))
        return false;
    if (failure_) {
        const std::exception_ptr e = failure_;
        failure_ = nullptr;
        std::rethrow_exception(e);
    }
    return true;
}

void HelperThread::Loop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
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
