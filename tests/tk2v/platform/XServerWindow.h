#pragma once
#include "game/app/VirtualXServer.h"
#include "tk2v/platform/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace gfxtest {

// A window over the whole screen of the test's own X server, made through SDL's X11 driver; one made
// hidden waits to be placed and shown.
inline std::unique_ptr<platform::Window> windowOnXServer(VirtualXServer& x, const char* title,
                                                         bool visible = true) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", x.name().c_str(), 1);
    platform::WindowConfig config;
    config.title = title;
    config.client = {0, 0, x.width(), x.height()};
    config.visible = visible;
    return platform::Window::create(config);
}

// Whether SDL's video runs on its X11 driver in this process, where another driver may have come first.
inline bool sdlOnX11() {
    return std::string(SDL_GetCurrentVideoDriver()) == "x11";
}

} // namespace gfxtest
