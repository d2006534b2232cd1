#pragma once
#include "game/Profile.h"
#include "game/ProfilesManager.h"

#include <filesystem>
#include <string>

namespace demo {

// The profiles file of one player, "Tester", the current profile, who plays in a window or full screen,
// written into the user data folder (both folders are made when missing). The running program's current
// profile is the default one again afterwards.
inline void writeTesterProfile(const std::string& dataFolder, const std::string& savesFolder,
                               bool fullScreen) {
    std::filesystem::create_directories(dataFolder);
    std::filesystem::create_directories(savesFolder);
    Profile tester = DEFAULT_PROFILE;
    tester.name = "Tester";
    tester.fullScreen = fullScreen;
    g_currentProfile = tester;
    ProfilesManager profiles;
    profiles.setFolders(dataFolder, savesFolder);
    profiles.getProfiles().push_back(tester);
    profiles.setSelected(0);
    profiles.Save();
    g_currentProfile = DEFAULT_PROFILE;
}

} // namespace demo
