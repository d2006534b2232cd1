#pragma once
#include "tk2v/platform/SingleInstance.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A running copy of the program for the single-instance tests: it holds the name and, from a thread of
// its own, answers every later copy that asks for its window with the answer given, as the program's
// main loop does frame by frame. The displays the askers named are kept.
class RunningCopy {
public:
    RunningCopy(const std::string& name, platform::RaiseAnswer answer) : m_answer(std::move(answer)) {
        m_holdsName = m_instance.acquire(name);
        m_thread = std::thread([this] {
            while (!m_stop) {
                m_instance.answerRaiseRequests([this](const std::string& display) {
                    std::lock_guard<std::mutex> guard(m_mutex);
                    m_askedFrom.push_back(display);
                    return m_answer;
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~RunningCopy() {
        m_stop = true;
        m_thread.join();
    }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    bool holdsName() const { return m_holdsName; }
    // The displays named by the copies that asked, in order; each asker has its answer once it is here.
    std::vector<std::string> askedFrom() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_askedFrom;
    }

private:
    platform::SingleInstance m_instance;
    const platform::RaiseAnswer m_answer;
    bool m_holdsName = false;
    std::mutex m_mutex;
    std::vector<std::string> m_askedFrom;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
