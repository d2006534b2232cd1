#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

// What the running copy did for a later copy that asked for its window: brought the window to the
// front on the display that copy named, or not; and the display its window is on (empty when it has no
// window, or no answer came).
struct RaiseAnswer {
    bool raised = false;
    std::string display;
};

// Keeps one running copy of the program per user and name. The first copy holds an abstract Unix
// socket named from the name and the user id; a later copy connects, asks the first one to raise
// its window on the later copy's display, is told what it did, and is told to quit. The claim ends
// with the object.
class SingleInstance {
public:
    using RaiseHandler = std::function<RaiseAnswer(const std::string& display)>;

    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when no other copy runs (this one now holds the name, or the name could not be checked);
    // false after asking the running copy to raise its window on `display` (the one this copy would
    // show its window on).
    bool acquire(const std::string& name, const std::string& display = {});
    // Once acquire has been refused: the running copy's answer, waited for a second at most (it answers
    // from its main loop); not raised and no display when none came.
    RaiseAnswer awaitAnswer();

    // Non-blocking, once a frame: every copy that asked since the last call is answered with what
    // `raise` did for the display it named.
    void answerRaiseRequests(const RaiseHandler& raise);

private:
    // A connection whose request has not fully arrived yet.
    struct Caller {
        int fd;
        std::string received;
    };

    void release();
    void acceptCallers();

    int m_listener = -1;
    std::vector<Caller> m_callers;
    // The connection to the running copy, while its answer is awaited.
    int m_asking = -1;
};

} // namespace platform
