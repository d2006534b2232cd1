/*
 * Drives the game's top-level state machine. Update runs one step of the current State and returns
 * it, Render draws what that state shows, and a notice on screen holds every step until the player
 * answers it. Start-up passes through SPLASH or SPLASH_OFF, then QUEUE_LISTS, LOADING and
 * BUILD_GUI. ReturnToMenu then picks PROFILES, GAME or MAIN_MENU. From the menu, its commands lead
 * to options, help, credits, the game or QUIT. Init must come first, since it fills the resource,
 * GUI and profiles pointers that every later state uses.
 */
#include "game/CGameFlow.h"

#include "game/CDialogMainMenu.h"
#include "game/CDialogOptions.h"
#include "game/CGameIni.h"
#include "game/CParticleManager.h"
#include "game/CResManager.h"
#include "game/GameConstants.h"
#include "game/Profile.h"
#include "game/ProfilesManager.h"
#include "game/SplashManager.h"
#include "game/UCredits.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/gfx/aImage.h"
#include "tk2v/gfx/aImageManager.h"
#include "tk2v/gui/Server.h"
#include "tk2v/gui/Widget.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/sound/aMusicManager.h"
#include "tk2v/sound/aSoundManager.h"

namespace {

const std::string SplashSettings = "home:SplashScr/settings.ini";
const std::string CreditsScript = "language:credits.ini";
const std::string GuiScript = "gui:index.agui";
const std::string HelpImage = "Help_screen";
// The credits roll over the menu behind a half-dark veil.
constexpr u32 CreditsVeil = 0x80000000;
constexpr u32 LEFT_BUTTON = 0;

// The global resource lists in the order they are queued.
struct ListRow {
    const char* list;
    const char* group;
};
// Queued in this order by queueLists, each list into its group. An empty group is passed on as it
// stands.
constexpr ListRow ImageLists[] = {
    {"images:Particles/_images.list", "Particles"},
    {"images:Personages/_images.list", "Personages"},
    {"images:_images.list", ""},
    {"language:Images/_images.list", ""},
    {"images:GamePanel/_images.list", "GamePanel"},
    {"language:Images/GamePanel/_images.list", "GamePanel"},
    {"images:Menu/_images.list", "Menu"},
    {"language:Images/Menu/_images.list", "Menu"},
};

} // namespace

CGameFlow::CGameFlow() = default;

CGameFlow::~CGameFlow() = default;

void CGameFlow::Init(ProfilesManager* profiles) {
    // Repeated calls do nothing, since any state past CONSTRUCTED returns here.
    if (m_state != CONSTRUCTED)
        return;
    m_profiles = profiles;
    m_res = CResManager::getSingleton();
    m_gui = GUI::Server::getSingleton();
    m_loader.Init();
    m_game.SetProfilesManager(profiles);
    // The game is handed the menu screen's options dialog, a member that lives as long as the flow
    // itself.
    m_game.Init(&m_menuScreen.GetOptions());
    // Arms startMenuMusic so the menu theme starts once during loading, as soon as its track is
    // in.
    m_firstMusic = true;
    if (!CGameIni::getSingleton()->IsSplashEnabled()) {
        m_state = SPLASH_OFF;
        return;
    }
    m_splash = std::make_shared<SplashManager>(SplashSettings);
    m_splash->setVolume(g_currentProfile.soundVolume);
    m_splash->start(true);
    m_state = SPLASH;
}

u32 CGameFlow::Update(f32 dt) {
    // While a notice is up, neither the state step nor showNotices runs, so every state waits for
    // the player's answer.
    if (holdForNotice(dt))
        return m_state;
    switch (m_state) {
    case SPLASH:
        updateSplash(dt);
        break;
    case SPLASH_OFF:
        // The path without splash screens does here what updateSplash does when they end, so both
        // paths reach QUEUE_LISTS with the loading screen shown.
        m_loader.Show(CResLoader::NO_INVESTIGATION);
        m_state = QUEUE_LISTS;
        break;
    case QUEUE_LISTS:
        // Queueing and starting happen in one frame, so LOADING begins with every list in the
        // task.
        queueLists();
        m_loader.StartLoading();
        m_state = LOADING;
        break;
    case LOADING:
        updateLoading(dt);
        break;
    case BUILD_GUI:
        // The loading window is hidden before the GUI script is loaded over it.
        if (GUI::Widget* window = m_loader.GetWindow())
            window->SetVisible(false);
        buildGui();
        afterGuiBuilt();
        break;
    case MAIN_MENU:
        updateMenu(dt);
        break;
    case PROFILES:
        updateProfiles(dt);
        break;
    case OPTIONS:
        updateOptions(dt);
        break;
    case HELP:
        if (leftButtonReleased())
            m_state = MAIN_MENU;
        break;
    case CREDITS:
        updateCredits(dt);
        break;
    case GAME:
        updateGame(dt);
        break;
    default:
        break;
    }
    showNotices();
    return m_state;
}

bool CGameFlow::holdForNotice(f32 dt) {
    if (!m_notice.IsVisible())
        return false;
    m_gui->Update(dt);
    m_notice.Update();
    return true;
}

bool CGameFlow::IsNoticePending() {
    // Counts the notice on screen as well as both lists' waiting entries, so a notice counts as
    // pending before showNotices has moved it over.
    return m_notice.Current() || !m_game.GetNotices().Waiting().empty() ||
           (m_profiles && !m_profiles->GetNotices().Waiting().empty());
}

// Shown in the frame that found them, so the player sees them before anything else happens.
void CGameFlow::showNotices() {
    // The profiles' notices are posted before the game's.
    if (m_profiles)
        for (const Notice& notice : m_profiles->GetNotices().Take())
            m_notice.Post(notice);
    for (const Notice& notice : m_game.GetNotices().Take())
        m_notice.Post(notice);
    m_notice.Update();
}

void CGameFlow::updateSplash(f32 dt) {
    // True means splash screens remain. Once they are done the splash manager is released, which
    // is why Render reads m_splash only in SPLASH.
    if (m_splash->update(dt))
        return;
    m_splash.reset();
    m_loader.Show(CResLoader::NO_INVESTIGATION);
    m_state = QUEUE_LISTS;
}

void CGameFlow::updateLoading(f32 dt) {
    if (m_loader.Update(dt) == CResLoader::DONE)
        m_state = BUILD_GUI;
    // Asked on every loading frame, including the one that finishes, until the track has been
    // found once.
    startMenuMusic();
}

// The track may not be loaded yet: the next update of the loading asks again.
void CGameFlow::startMenuMusic() {
    aMusicManager* music = m_res->getMusicManager();
    // A negative findTrack means the playlist has not brought the track in yet. m_firstMusic makes
    // the start happen only once.
    if (!m_firstMusic || music->findTrack(MENU_MUSIC, "") < 0)
        return;
    music->setTrackVolume(MENU_MUSIC, g_currentProfile.musicVolume);
    music->play(MENU_MUSIC, "", true);
    m_firstMusic = false;
}

void CGameFlow::queueLists() {
    // The loader and the resource task queue are reset, so only the lists below are loaded in this
    // pass.
    m_loader.Init();
    m_loader.Show(CResLoader::NO_INVESTIGATION);
    m_res->ClearTasks();
    for (const ListRow& row : ImageLists)
        m_res->getImageManager()->AddListToTask(row.list, row.group);
    m_res->getParticleManager()->AddListToTask("particles:_particles.list", "");
    m_res->getSoundManager()->AddListToTask("sounds:_sounds.list", "");
    const CGameIni* ini = CGameIni::getSingleton();
    // Ambient sounds and music are queued only when the game ini enables them.
    if (ini->IsAmbientEnabled())
        m_res->getSoundManager()->AddListToTask("sounds:Ambient/_sounds.list", "Ambient");
    if (ini->IsMusicEnabled())
        m_res->getMusicManager()->AddListToTask("music:playlist.txt", "");
    m_game.LoadCommonData();
}

void CGameFlow::buildGui() {
    // Nothing is built until every queued resource is in.
    if (!m_res->isDone())
        return;
    m_gui->load(GuiScript);
    m_gui->InitializeWidgets();
    m_credits = std::make_shared<UCredits>(CreditsScript, m_res->getImageManager());
    m_menuScreen.Create();
    m_notice.Create();
    m_menuScreen.GetMainMenu().SetUserName(g_currentProfile.name);
    m_game.OnResourcesLoaded();
    // A passing state: afterGuiBuilt moves on from it in the same Update.
    m_state = GUI_BUILT;
}

// The profiles dialog finds its widgets once the scripts are in, before the menu first asks for it.
void CGameFlow::afterGuiBuilt() {
    m_profiles->InitDialog(m_gui->GetRoot());
    m_menuScreen.Hide();
    m_game.ResetMapAndCardsRooms();
    ReturnToMenu();
}

void CGameFlow::ReturnToMenu() {
    aMusicManager* music = m_res->getMusicManager();
    // Whatever track is playing stops, and the menu theme plays again on each return.
    music->stop(true);
    music->play(MENU_MUSIC, "", true);
    CDialogMainMenu& menu = m_menuScreen.GetMainMenu();
    menu.Show();
    // With firstStart true, the dialog opens only when there are no players, on its create page.
    // The welcome stays hidden until updateProfiles shows it again.
    if (m_profiles->ShowDialog(true)) {
        menu.SetWelcomeVisible(false);
        m_state = PROFILES;
    } else if (m_firstReturn && CGameIni::getSingleton()->IsFastStart()) {
        menu.Hide();
        m_game.ContinuePlay();
        m_state = GAME;
    } else {
        m_state = MAIN_MENU;
    }
    m_firstReturn = false;
}

void CGameFlow::updateMenu(f32 dt) {
    m_menuScreen.Update(dt);
    CDialogMainMenu& menu = m_menuScreen.GetMainMenu();
    switch (menu.GetState()) {
    case CDialogMainMenu::CMD_PLAY:
        menu.Hide();
        m_game.ContinuePlay();
        m_state = GAME;
        break;
    case CDialogMainMenu::CMD_OPTIONS:
        m_state = OPTIONS;
        break;
    case CDialogMainMenu::CMD_HELP:
        m_state = HELP;
        break;
    case CDialogMainMenu::CMD_CREDITS:
        StartCredits();
        break;
    case CDialogMainMenu::CMD_EXIT:
        exitGame();
        break;
    case CDialogMainMenu::CMD_CHANGE_PROFILE:
        // With firstStart false, the list opens when there are players and the create page opens
        // otherwise.
        m_profiles->ShowDialog(false);
        m_state = PROFILES;
        break;
    default:
        break;
    }
}

// Players not yet stored are stored before the game ends, so that a failure can still be told; the
// player who was told and exits again leaves without them.
void CGameFlow::exitGame() {
    // Quits without a profiles manager, when nothing changed or the save succeeds, or after an
    // earlier refusal. For example, a first Exit whose save fails sets m_exitRefused and lets the
    // notice show, and the second Exit quits.
    if (!m_profiles || m_profiles->SaveChanges(NOTICE_PLAYERS_NOT_STORED_AT_EXIT) || m_exitRefused) {
        Quit();
        return;
    }
    m_exitRefused = true;
}

void CGameFlow::updateProfiles(f32 dt) {
    m_menuScreen.Update(dt);
    // Any non-zero dialog state keeps the flow in PROFILES.
    if (m_profiles->getDialogState() != 0)
        return;
    CDialogMainMenu& menu = m_menuScreen.GetMainMenu();
    menu.SetWelcomeVisible(true);
    menu.SetUserName(g_currentProfile.name);
    // The chosen player's volumes and display mode take effect as soon as the dialog closes.
    CDialogOptions::ApplyOptions();
    m_state = MAIN_MENU;
}

void CGameFlow::updateOptions(f32 dt) {
    CDialogOptions& options = m_menuScreen.GetOptions();
    // Shown on the first OPTIONS frame, so the widgets reload from the profile each time the
    // options open.
    if (!options.IsVisible())
        options.Show();
    m_menuScreen.Update(dt);
    const i32 command = options.GetState();
    // Apply writes the profile list to disk. Cancel writes nothing.
    if (command == CDialogOptions::CMD_APPLY && m_profiles)
        m_profiles->Save();
    if (command == CDialogOptions::CMD_CANCEL || command == CDialogOptions::CMD_APPLY) {
        options.Hide();
        m_state = MAIN_MENU;
    }
}

void CGameFlow::updateCredits(f32 dt) {
    CDialogMainMenu& menu = m_menuScreen.GetMainMenu();
    menu.Update(dt, true);
    // Without credits, the roll counts as over at once, and the menu returns in the same frame.
    const bool over = !m_credits || m_credits->Update(dt);
    m_creditsClicked |= leftButtonPressed();
    if (over || (m_creditsClicked && leftButtonReleased())) {
        menu.SetMenuVisible(true);
        m_state = MAIN_MENU;
    }
}

void CGameFlow::updateGame(f32 dt) {
    const u32 game = m_game.FrameMove(dt);
    // Any other result keeps the flow in GAME.
    if (game == CSpyMain::BACK_TO_MENU) {
        ReturnToMenu();
    } else if (game == CSpyMain::STORY_ENDED) {
        // The end-credits track replaces the game's music. The credits end without changing it
        // back.
        m_res->getMusicManager()->play(END_CREDITS_MUSIC, "", true);
        StartCredits();
    }
}

void CGameFlow::StartCredits() {
    CDialogMainMenu& menu = m_menuScreen.GetMainMenu();
    // The menu screen stays as a backdrop with its buttons hidden, and updateCredits shows them
    // again.
    menu.Show();
    menu.SetMenuVisible(false);
    if (m_credits)
        m_credits->Start();
    // Cleared so that a press made before the credits cannot end them.
    m_creditsClicked = false;
    m_state = CREDITS;
}

void CGameFlow::Quit() {
    m_game.CloseInvestigation();
    m_state = QUIT;
}

bool CGameFlow::leftButtonReleased() const {
    const aInputServer* input = aApplication::inputServer();
    // Without an input server, the button reads as not released.
    return input && input->mouseButtons[LEFT_BUTTON] == KEY_RELEASED;
}

bool CGameFlow::leftButtonPressed() const {
    const aInputServer* input = aApplication::inputServer();
    return input && input->mouseButtons[LEFT_BUTTON] == KEY_PRESSED;
}

void CGameFlow::Render() {
    switch (m_state) {
    case SPLASH:
        m_splash->render();
        break;
    case QUEUE_LISTS:
    case LOADING:
    case BUILD_GUI:
        m_loader.Render();
        break;
    case MAIN_MENU:
    case PROFILES:
    case OPTIONS:
        m_menuScreen.Render();
        break;
    case HELP:
        // Drawn from the top-left corner. A missing image draws nothing.
        if (aImage* help = m_res->getImageManager()->getImage(HelpImage))
            help->drawAt(0, 0);
        break;
    case CREDITS:
        m_menuScreen.Render();
        renderCredits();
        break;
    case GAME:
        m_game.Render();
        break;
    default:
        break;
    }
    m_notice.RenderIfUnseen();
}

void CGameFlow::renderCredits() {
    aGDI& gdi = m_res->getGDI();
    gdi.color = CreditsVeil;
    // The veil covers the whole screen under the credits.
    gdi.drawRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, true);
    aGraphServer* graph = aApplication::graphServer();
    // The viewport is put back afterwards so the next drawing is not cut to the credits band.
    const aRect previous = graph->getViewport();
    graph->setViewport(CreditsViewport);
    if (m_credits)
        m_credits->Render();
    graph->setViewport(previous);
}
