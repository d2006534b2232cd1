#include "tk2v/platform/MessageBox.h"
#include "tk2v/platform/Window.h"

#include <SDL.h>
#include <cerrno>
#include <unistd.h>

namespace platform {
namespace {

// Plain write(2): the box is also shown from the crash handler, where stdio may be mid-update.
void printToStderr(const std::string& caption, const std::string& text) {
    const std::string line = caption + ": " + text + "\n";
    for (size_t done = 0; done < line.size();) {
        const ssize_t n = write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

} // namespace

void showMessageBox(const std::string& caption, const std::string& text) {
    // The tests ask for a driver that shows nothing: the text alone, and no box waiting for a click.
    if (headlessDriverRequested())
        return printToStderr(caption, text);
    // SDL can show a box before its video subsystem is up, which the early start-up errors need. Where
    // none can be shown, the text says why after the box's.
    if (namedDisplay().empty() ||
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) != 0)
        printToStderr(caption, text + "\n" + displayProblem());
}

} // namespace platform
