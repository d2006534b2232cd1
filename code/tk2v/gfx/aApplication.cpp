/*
 * Runs the game's process from start to end. init builds the folder names, claims the
 * single-instance name, installs the crash and quit-signal handlers, makes the folders and opens
 * the log. It must come before run, whose loop hands each window message to the window and runs
 * one idlePass frame whenever none is waiting. idlePass is where input, update, render,
 * screenshots and fatal errors are handled; wndProc answers the window's messages. The state these
 * share is s_instance, m_active, m_frameResult and the open log file; shutdown stops the handlers
 * and ends the log after the loop.
 */
#include "tk2v/gfx/aApplication.h"

#include "tk2v/file/file.h"
#include "tk2v/gfx/aAnim.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/platform/AudioSystem.h"
#include "tk2v/platform/Clock.h"
#include "tk2v/platform/CrashHandler.h"
#include "tk2v/platform/MessageBox.h"
#include "tk2v/platform/QuitSignals.h"
#include "tk2v/platform/SystemInfo.h"
#include "tk2v/util/log.h"

#include <cctype>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The separator line that logDashes writes around the configuration block and when the engine
// stops.
constexpr const char* kDashes = "-----------------------------------------------------------------";
constexpr const char* kVersion = "v1.65";
// A log longer than this is started afresh.
constexpr long kMaxLogSize = 50000;
// The exit code kept in m_loadingExitCode from the start of a loading thread until its routine
// returns.
constexpr u32 kStillActive = 259;
// While a loading thread runs, each frame is padded to this length: a 10 ms frame sleeps
// u32((0.0333 - 0.010) * 1000) = 23 ms.
constexpr double kLoadingFrameSeconds = 1.0 / 30;
// While inactive the loop looks for messages this often.
constexpr u32 kInactiveWaitMs = 20;

// Made at init, so that the crash callback has nothing to build.
std::string g_crashLogText;
// Holds errorMessage(ERR_CRASH_DUMP) for the user data path. showError uses it once init has
// filled it, so the crash path never formats text.
std::string g_crashBoxText;

void logDashes() {
    log("%s", kDashes);
}

// Runs from the signal handler once the report is written. The texts were made at init, so that
// nothing is built here; the input server is left alone, as tearing it down could fault again.
void onCrash() {
    log(g_crashLogText);
    if (aApplication* app = aApplication::getInstance())
        app->showError(ERR_CRASH_DUMP);
}

// The number after "#" in the kernel's version text ("#1 SMP ..."), 0 when there is none.
i32 buildNumber(const std::string& version) {
    // Digits are read from just after the first '#'. With no '#' the loop starts at the end and
    // gives 0. The n < 100000000 guard stops after nine digits, so n stays within i32. For
    // example, "#42 SMP" gives 42.
    const size_t hash = version.find('#');
    i32 n = 0;
    for (size_t i = hash == std::string::npos ? version.size() : hash + 1;
         i < version.size() && std::isdigit(u8(version[i])) && n < 100000000; ++i)
        n = n * 10 + (version[i] - '0');
    return n;
}

// For a build text of "#7 SMP" the result ends in "(Build 7)".
std::string osText(const platform::OsInfo& os) {
    return os.name + " " + os.release + " (Build " + std::to_string(buildNumber(os.build)) + ")";
}

// A drive that is not fixed shows only its type. A fixed one also shows its file system, its label
// and its free and total megabytes.
std::string driveText(const platform::DriveInfo& drive) {
    if (drive.type != "fixed")
        return drive.type;
    return "fixed <" + drive.fileSystem + ">, " + drive.label + ", " + std::to_string(drive.freeMb) + " of " +
           std::to_string(drive.totalMb) + " MB free";
}

// For "%llu": u64 is unsigned long here.
unsigned long long ull(u64 value) {
    return value;
}

} // namespace

// The newest object becomes s_instance. The destructor clears it only while it still points here.
aApplication::aApplication() : m_exeDir(aFileServer::getExeDir()) {
    s_instance = this;
}

// The loading thread's lambda uses this, so it is joined before anything else goes.
aApplication::~aApplication() {
    platform::uninstallQuitSignals();
    if (m_loadingThread.joinable())
        m_loadingThread.join();
    // The window's last message must not reach an object that is going.
    if (m_window)
        m_window->setProc({});
    closeLog();
    if (s_instance == this)
        s_instance = nullptr;
}

// The old window's procedure is cleared before the window is dropped, so none of its last messages
// reach this object.
void aApplication::setWindow(std::unique_ptr<platform::Window> window) {
    if (m_window)
        m_window->setProc({});
    m_window = std::move(window);
}

void aApplication::setCursorAnim(std::unique_ptr<aAnim> anim) {
    m_cursorAnim = std::move(anim);
}

// With no window, s_workArea keeps its previous value.
void aApplication::readWorkArea() {
    if (m_window)
        s_workArea = m_window->workArea();
}

// Returns 0 on success, 1 when another copy already holds the instance name, and ERR_D3D_INIT when
// no display opens. The folder names are built first because the instance name and the crash file
// both use the user data path.
u32 aApplication::init(const char* name, void* instance, const char* cmdLine, const char* company) {
    if (name)
        m_name = name;
    m_instance = instance;
    m_cmdLineText = cmdLine ? cmdLine : "";
    // m_cmdLine points into m_cmdLineText, so it stays valid only while that string is unchanged.
    // It is null when no command line was given.
    m_cmdLine = cmdLine ? m_cmdLineText.c_str() : nullptr;
    buildFolders(company);
    const std::string userData = m_fileServer.manglePath(m_userDataFolder);
    // The name joins the game name and the user data path, so copies with different data folders
    // do not block each other.
    if (!m_singleInstance.acquire(instanceName(m_name, userData), platform::namedDisplay())) {
        tellAlreadyRunning(userData, m_singleInstance.awaitAnswer());
        return 1;
    }
    // Nothing is written for a game that cannot be shown. The box, that cannot be shown either, says
    // which display could not be opened.
    if (!platform::displayAvailable()) {
        showErrorBox("No display could be opened for the game's window.");
        return ERR_D3D_INIT;
    }
    // The crash texts are built now, so that onCrash has nothing to allocate.
    g_crashLogText = "\n\nCritical Error. File \"crash.dmp\" has been saved to\n" + userData + "\n";
    g_crashBoxText = errorMessage(ERR_CRASH_DUMP, userData);
    platform::installCrashHandler(userData + "crash.dmp", onCrash);
    platform::installQuitSignals();
    // All three folders are made when missing, but checkFolders tests only the user data and saved
    // games folders for writing.
    for (const std::string* folder : {&m_userDataFolder, &m_sharedDataFolder, &m_savedGamesFolder})
        if (!file_dirExistsPlain(*folder))
            m_fileServer.makeDir(*folder);
    // The log lives in the user data folder, so it can only be opened once that folder has been
    // made.
    openLog();
    checkFolders();
    readWorkArea();
    return 0;
}

// Told by the game, which knows what it keeps where: a failure to write is not the installation's.
void aApplication::checkFolders() {
    // The list is rebuilt on every call, so a folder that has become writable drops out of it.
    m_unwritableFolders.clear();
    for (const std::string* folder : {&m_userDataFolder, &m_savedGamesFolder}) {
        if (file_dirWritablePlain(*folder))
            continue;
        m_unwritableFolders.push_back(*folder);
        log("aApplication. Cannot write into folder %s", aFileServer::resolve(*folder).c_str());
    }
}

std::string aApplication::instanceName(const std::string& name, const std::string& userDataPath) {
    return name + "@" + userDataPath;
}

void aApplication::buildFolders(const char* company) {
    // With company "C" and name "G", sub is "C/G/" and the screenshot folder is
    // "userappdata:C/G/ScreenShots/". A null or empty company gives just "G/".
    const std::string sub = (company && *company ? std::string(company) + "/" : std::string()) + m_name + "/";
    m_userDataFolder = "userappdata:" + sub;
    m_savedGamesFolder = "userprof:Saved Games/" + sub;
    m_sharedDataFolder = "allappdata:" + sub;
    m_screenshotFolder = m_userDataFolder + "ScreenShots/";
}

void aApplication::openLog() {
    closeLog();
    const std::string path = aFileServer::resolve(m_userDataFolder + m_logFileName);
    // "a+" creates a missing log and appends to an existing one. The size is read at the end of
    // the file, and over kMaxLogSize bytes the file is reopened with "w+", which empties it. If
    // either open fails, logging to the file stays off.
    m_logFile = std::fopen(path.c_str(), "a+");
    if (m_logFile && std::fseek(m_logFile, 0, SEEK_END) == 0 && std::ftell(m_logFile) > kMaxLogSize) {
        std::fclose(m_logFile);
        m_logFile = std::fopen(path.c_str(), "w+");
    }
    if (!m_logFile)
        return;
    a_logSetFile(m_logFile);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    m_frameTimer.reset();
    std::fputs("\n\n\n\n\n", m_logFile);
    log("tk2v Engine %s started", kVersion);
    logDashes();
    log("Application: %s", m_name.c_str());
    // The date is written day first, then month, then year.
    log("Launched on: %.2u.%.2u.%.4u, %.2u:%.2u:%.2u", unsigned(local.tm_mday), unsigned(local.tm_mon + 1),
        unsigned(local.tm_year + 1900), unsigned(local.tm_hour), unsigned(local.tm_min),
        unsigned(local.tm_sec));
    log(std::string());
    logSystemConfiguration();
}

// The global log target is cleared only if it is still this file, so a file set by someone else is
// left alone.
void aApplication::closeLog() {
    if (!m_logFile)
        return;
    if (a_logFile() == m_logFile)
        a_logSetFile(nullptr);
    std::fclose(m_logFile);
    m_logFile = nullptr;
}

void aApplication::logSystemConfiguration() {
    const platform::SystemInfo info = platform::readSystemInfo();
    const platform::MemoryInfo& memory = info.memory;
    log("----------------- System configuration --------------------------");
    log("    Operating System: %s", osText(info.os).c_str());
    log("       Computer Name: %s", info.computerName.c_str());
    log("           User Name: %s", info.userName.c_str());
    log(std::string());
    log("         Memory Load: %d%%", i32(memory.loadPercent));
    log("Free Physical Memory: %llu of %llu KB", ull(memory.physicalFreeKb), ull(memory.physicalTotalKb));
    log(" Free Virtual Memory: %llu of %llu KB", ull(memory.virtualFreeKb), ull(memory.virtualTotalKb));
    // Clamped to 0 when free exceeds total, so the unsigned subtraction cannot wrap.
    const u64 pageUsed =
        memory.pageFileTotalKb > memory.pageFileFreeKb ? memory.pageFileTotalKb - memory.pageFileFreeKb : 0;
    log("       Pagefile Used: %llu of %llu KB", ull(pageUsed), ull(memory.pageFileTotalKb));
    log(std::string());
    log("    Application Path: %s", m_exeDir.c_str());
    for (const platform::DriveInfo& drive : info.drives)
        log("             Drive %s: %s", drive.root.c_str(), driveText(drive).c_str());
    if (info.drives.empty())
        log("              Drives: none found");
    logDashes();
}

// The window goes before the closing lines are logged. Always returns 0.
u32 aApplication::shutdown() {
    platform::uninstallQuitSignals();
    m_window.reset();
    logDashes();
    log("tk2v Engine stopped");
    log(std::string());
    closeLog();
    return 0;
}

// Returns 1 without looping when there is no graph server or window. Otherwise it returns
// WM_QUIT's wparam, which is 0 when the quit comes from wndProc's postQuit(0).
i32 aApplication::run() {
    platform::Window* window = getWindow();
    if (!m_graphServer || !window) {
        log("aApplication: Error, aGraphServer object not created!");
        return 1;
    }
    m_frameTimer.reset();
    m_inMainLoop = true;
    platform::WindowMessage message;
    for (;;) {
        // Every waiting message is handled before another frame runs.
        if (!takeMessage(*window, message)) {
            idlePass();
            continue;
        }
        if (message.id == platform::WM_QUIT)
            break;
        window->dispatch(message);
    }
    m_inMainLoop = false;
    return i32(message.wparam);
}

// A blocking wait while inactive would leave another copy's request to show the window unanswered.
bool aApplication::takeMessage(platform::Window& window, platform::WindowMessage& message) {
    // A pending SIGTERM-style quit signal takes priority and comes back as a WM_CLOSE, which the
    // normal dispatch path turns into a quit.
    if (takeQuitSignal(message))
        return true;
    if (m_active)
        return window.peek(message);
    // While inactive, the loop returns only with a message. It polls every kInactiveWaitMs,
    // answering raise requests and looking for quit signals in between.
    while (!window.peek(message)) {
        if (takeQuitSignal(message))
            return true;
        answerRaiseRequest();
        platform::sleepMs(kInactiveWaitMs);
    }
    return true;
}

bool aApplication::takeQuitSignal(platform::WindowMessage& message) {
    const int sig = platform::takeQuitSignal();
    if (sig == 0)
        return false;
    log("aApplication. %s received, closing the window", platform::quitSignalName(sig));
    message = {platform::WM_CLOSE, CLOSE_UNASKED, 0};
    return true;
}

// The timer is reset after capping, so the next frame's time counts from here. m_frameResult keeps
// its last value on a toggle or pause frame, so rendering goes on only if that value was 0. A
// negative result closes the window, and a non-negative one lets SysRq take a screenshot.
void aApplication::idlePass() {
    answerRaiseRequest();
    capFrameRate();
    m_frameTimer.reset();
    if (m_inputServer)
        m_inputServer->update();
    if (fullscreenToggleRequested()) {
        m_graphServer->setFullscreen(!m_graphServer->isFullscreen());
        onDisplayModeChanged();
    } else if (!m_paused) {
        m_frameResult = update();
    }
    if (m_frameResult == 0)
        m_frameResult = render();
    if (m_frameResult < 0)
        closeWindow();
    else if (isScreenshotAllowed() && keyState(DIK_SYSRQ) == KEY_PRESSED)
        m_graphServer->screenshot(m_screenshotFolder, "ScreenShot");
    reportFatalError();
}

void aApplication::capFrameRate() {
    m_frameTime = m_frameTimer.getElapsed();
    const u32 refreshSleep = refreshCapSleepMs(m_graphServer->getRefreshRate(), m_graphServer->isFullscreen(),
                                               m_graphServer->isVSync(), m_frameTime);
    if (refreshSleep > 0) {
        platform::sleepMs(refreshSleep);
        m_frameTime = m_frameTimer.getElapsed();
    }
    if (m_loadingThread.joinable() && !isLoadingFinished())
        if (const u32 loadingSleep = loadingCapSleepMs(m_frameTime))
            platform::sleepMs(loadingSleep);
}

// Only a windowed game with vsync is capped, using the low 16 bits of the refresh rate. If
// frameRateCap gives 60, the period is 16.67 ms, and an elapsed 5 ms sleeps u32(11.67) = 11 ms.
u32 aApplication::refreshCapSleepMs(u32 refreshRate, bool fullscreen, bool vsync, double elapsed) {
    if (fullscreen || !vsync)
        return 0;
    const double period = 1.0 / platform::frameRateCap(refreshRate & 0xFFFF);
    return elapsed < period ? u32((period - elapsed) * 1000) : 0;
}

u32 aApplication::loadingCapSleepMs(double elapsed) {
    return elapsed < kLoadingFrameSeconds ? u32((kLoadingFrameSeconds - elapsed) * 1000) : 0;
}

// With no input server, every key reads as KEY_UP.
u32 aApplication::keyState(u8 key) const {
    return m_inputServer ? m_inputServer->keyStates[key] : KEY_UP;
}

// The Enter of Alt+Enter is the switch's alone: no text box or button sees it (the input server keeps
// it up), also where the switch is not allowed.
bool aApplication::fullscreenToggleRequested() {
    return m_inputServer && m_inputServer->altEnterPressed() && isFullscreenToggleAllowed();
}

// Started again from a terminal, the player learns why no second window opens, and where the running
// copy's is when it is on another display than this copy's.
void aApplication::tellAlreadyRunning(const std::string& userData,
                                      const platform::RaiseAnswer& answer) const {
    std::string text = m_name + " is already running with the data in \"" + userData + "\"";
    if (answer.raised)
        text += ": its window is brought to the front";
    else if (!answer.display.empty())
        text += ", on the display \"" + answer.display + "\"";
    std::fprintf(stderr, "%s.\n", text.c_str());
}

// Only a copy started on the window's own display asks for it: elsewhere nobody sees it come to the
// front.
void aApplication::answerRaiseRequest() {
    // With no window the answer is left empty. Otherwise the display name is always sent back, so
    // the asking copy can say where the window is even when it is not raised.
    m_singleInstance.answerRaiseRequests([this](const std::string& display) {
        platform::RaiseAnswer answer;
        if (!m_window)
            return answer;
        answer.display = m_window->displayName();
        answer.raised = platform::sameDisplay(display, answer.display);
        if (answer.raised)
            m_window->bringToFront();
        return answer;
    });
}

// The error is cleared before the box is shown, so it is reported once, and then the window is
// closed.
void aApplication::reportFatalError() {
    if (!m_graphServer || !m_graphServer->getFatalError())
        return;
    const u32 code = m_graphServer->getFatalError();
    m_graphServer->clearFatalError();
    showError(code);
    closeWindow();
}

// Sends the same unasked WM_CLOSE that wndProc answers by posting the quit.
void aApplication::closeWindow() {
    if (m_window)
        m_window->dispatch({platform::WM_CLOSE, CLOSE_UNASKED, 0});
}

// Every handled message returns 0, except WM_SETCURSOR, which returns what onSetCursor gives. A
// null window falls back to getWindow.
std::intptr_t aApplication::wndProc(platform::Window* window, u32 message, std::uintptr_t wparam,
                                    [[maybe_unused]] std::intptr_t lparam) {
    if (!window)
        window = getWindow();
    switch (message) {
    // Entering a menu or a move or resize counts as a deactivation, with one frame rendered;
    // leaving it activates again. m_active itself is not changed here.
    case platform::WM_ENTERMENULOOP:
    case platform::WM_ENTERSIZEMOVE:
        onDeactivate();
        if (m_graphServer)
            render();
        return 0;
    case platform::WM_EXITMENULOOP:
    case platform::WM_EXITSIZEMOVE:
        onActivate();
        return 0;
    case platform::WM_DESTROY:
    case platform::WM_CLOSE:
        if (window)
            window->postQuit(0);
        return 0;
    // Maximizing the window switches the game to fullscreen instead.
    case platform::WM_SIZE:
        if (wparam == platform::SIZE_MAXIMIZED) {
            if (window)
                window->raise();
            if (m_graphServer && !m_graphServer->isFullscreen()) {
                m_graphServer->setFullscreen(true);
                onDisplayModeChanged();
            }
        }
        return 0;
    case platform::WM_PAINT:
        // Paints are drawn only inside run's loop and only in windowed mode.
        if (m_inMainLoop && m_graphServer && !m_graphServer->isFullscreen())
            render();
        return 0;
    case platform::WM_ACTIVATEAPP:
        onActivateApp(wparam == 1);
        return 0;
    case platform::WM_SETCURSOR:
        return onSetCursor();
    default:
        // Menu activation, the screen saver and the rest are the window system's business, which
        // keeps its hands off all of them here.
        return 0;
    }
}

// A repeat of the current state is ignored, so onActivate and onDeactivate alternate.
void aApplication::onActivateApp(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    if (active) {
        readWorkArea();
        if (m_window)
            m_window->raise();
        onActivate();
    } else {
        onDeactivate();
        if (m_graphServer)
            render();
    }
}

// Exclusive input always hides the cursor and claims the message. Otherwise the cursor is claimed
// only while active and inside the client area. The system cursor is shown only when there is no
// cursor animation and m_systemCursor is nonzero.
std::intptr_t aApplication::onSetCursor() {
    if (!m_window)
        return 0;
    if (m_inputServer && !m_inputServer->nonExclusive) {
        m_window->showCursor(false);
        return 1;
    }
    platform::Point at;
    if (!m_active || !m_window->cursorPosition(at))
        return 0;
    const platform::Point size = m_window->clientSize();
    if (at.x < 0 || at.y < 0 || at.x >= size.x || at.y >= size.y)
        return 0;
    m_window->showCursor(!m_cursorAnim && m_systemCursor != 0);
    return 1;
}

// idlePass skips update while paused. Audio is paused as well when it is open.
void aApplication::setPaused(bool paused) {
    m_paused = paused;
    platform::AudioSystem& audio = platform::AudioSystem::shared();
    if (audio.isOpen())
        audio.setPaused(platform::AudioSystem::ALL, paused);
}

// Both values go straight to setpriority as nice values; with a thread id, Linux applies the
// second to this thread only. A failure on the thread still leaves the process's new priority in
// place.
bool aApplication::setPriority(i32 priorityClass, i32 threadPriority) {
    if (setpriority(PRIO_PROCESS, id_t(getpid()), priorityClass) != 0) {
        log("error in SetClassPriority()");
        return false;
    }
    if (setpriority(PRIO_PROCESS, id_t(gettid()), threadPriority) != 0) {
        log("error in SetThreadPriority()");
        return false;
    }
    return true;
}

// Only ERR_CRASH_DUMP uses userDataPath. ERR_FILE_NOT_FOUND and ERR_MEDIA share one text, and any
// unlisted code gets the default.
std::string aApplication::errorMessage(u32 code, const std::string& userDataPath) {
    switch (code) {
    case ERR_D3D_INIT:
        return "Could not open the game's window on the display.\n"
               "To solve this problem you may want to check that the game\n"
               "is started on a desktop and that the latest version of drivers\n"
               "for your video card is correctly installed.";
    case ERR_D3D_DEVICE:
        return "Could not initialize OpenGL.\n"
               "To solve this problem you may want to check that the\n"
               "latest version of drivers for your video card, with\n"
               "OpenGL 3.3 or later, is correctly installed.";
    case ERR_DRIVER_INTERNAL:
        return "A serious problem occurred with the display driver.\nPlease install latest drivers.";
    case ERR_GAME:
        return "Game error. Please reinstall.";
    case ERR_FILE_NOT_FOUND:
    case ERR_MEDIA:
        return "Could not load required media.";
    case ERR_CRASH_DUMP:
        return "Critical error. File \"crash.dmp\" has been saved to \n\"" + userDataPath + "\"\n";
    default:
        return "Unknown error. Please reinstall or contact user support.";
    }
}

void aApplication::showError(u32 code) {
    // The crash text was made beforehand: this runs from the crash handler.
    if (code == ERR_CRASH_DUMP && !g_crashBoxText.empty())
        showErrorBox(g_crashBoxText);
    else
        showErrorBox(errorMessage(code, aFileServer::resolve(m_userDataFolder)));
}

// In fullscreen the window is minimised for the box to be seen, then restored after it closes.
void aApplication::showErrorBox(const std::string& text) {
    const bool fullscreen = m_window && m_graphServer && m_graphServer->isFullscreen();
    if (fullscreen)
        m_window->minimise();
    platform::showMessageBox("Error!", text);
    if (fullscreen)
        m_window->restore();
}

// After this, keyState reads every key as KEY_UP and idlePass skips the input update.
void aApplication::deleteInputServer() {
    delete m_inputServer;
    m_inputServer = nullptr;
}

// Only one loading thread may exist until isLoadingFinished joins it; a second call only logs. A
// null routine finishes with exit code 0.
void aApplication::createLoadingThread(ThreadRoutine routine, void* argument) {
    if (m_loadingThread.joinable()) {
        log("Error: thread for loading already created!");
        return;
    }
    m_loadingExitCode = kStillActive;
    m_loadingRunning = true;
    m_loadingThread = std::thread([this, routine, argument] {
        m_loadingExitCode = routine ? routine(argument) : 0;
        m_loadingRunning = false;
    });
}

// The thread is joined once it has cleared m_loadingRunning, after which joinable is false and
// later calls return true at once. So a nonzero exit code shows ERR_MEDIA and closes the window
// only once.
bool aApplication::isLoadingFinished() {
    if (!m_loadingThread.joinable())
        return true;
    if (m_loadingRunning)
        return false;
    m_loadingThread.join();
    if (m_loadingExitCode != 0) {
        showError(ERR_MEDIA);
        closeWindow();
    }
    return true;
}
