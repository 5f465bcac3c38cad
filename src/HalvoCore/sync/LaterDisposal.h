#pragma once

// Internal to the sync layer: large structures freed on a thread of their own, one after another,
// so that the thread that let them go goes on meanwhile. What is still queued when the owner goes
// away (at the latest when the program ends) is freed before its destructor returns.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace halvo {

template <class T>
class LaterDisposal {
public:
    LaterDisposal() = default;
    LaterDisposal(const LaterDisposal &) = delete;
    LaterDisposal &operator=(const LaterDisposal &) = delete;

    ~LaterDisposal()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_ready.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    // Frees `value` on the disposal thread; here when no thread can be started.
    void dispose(std::unique_ptr<T> value)
    {
        std::unique_lock lock(m_mutex);
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] { work(); });
            } catch (const std::system_error &) {
                lock.unlock();
                value.reset();
                return;
            }
        }
        m_queue.push_back(std::move(value));
        lock.unlock();
        m_ready.notify_one();
    }

private:
    void work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_ready.wait(lock, [this] { return m_closed || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            std::unique_ptr<T> value = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            value.reset();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::unique_ptr<T>> m_queue;
    bool m_closed = false;
    std::thread m_thread;
};

} // namespace halvo
