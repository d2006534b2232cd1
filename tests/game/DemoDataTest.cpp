// The bundled demo data set, read and loaded with the engine's own readers, managers and
// decoders: every list names files that exist and load without a log line, every font
// description parses, and the GUI scripts name only fonts, styles, pictures, sounds and texts that
// exist and hold every window the game looks up by name. A fault here is a log line or a missing
// widget at start-up.
#include "game/CGameFlow.h"
#include "game/GameConstants.h"
#include "game/SpyGame/Events/CSpyEventsManager.h"
#include "game/SpyGame/Rooms/CRoomBase.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "game/SpyGame/Rooms/Puzzles/cLetterBoard.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleHelpers.h"
#include "game/SpyGame/Rooms/Toolkit/StrictFloat.h"
#include "game/UCredits.h"
#include "support/LogCapture.h"
#include "support/engine/TestEngine.h"
#include "support/game/DemoCases.h"
#include "tk2v/file/aFileServer.h"
#include "tk2v/file/aLocaleServer.h"
#include "tk2v/file/aOptionsFile.h"
#include "tk2v/file/aScriptLoader.h"
#include "tk2v/file/aStringList.h"
#include "tk2v/file/file.h"
#include "tk2v/gfx/aFont.h"
#include "tk2v/gfx/aImage.h"
#include "tk2v/gfx/aImageManager.h"
#include "tk2v/gfx/aParticleSystem.h"
#include "tk2v/gfx/aTrajectory.h"
#include "tk2v/gui/MouseCursor.h"
#include "tk2v/gui/StaticText.h"
#include "tk2v/gui/Style.h"
#include "tk2v/gui/Widget.h"
#include "tk2v/gui/WidgetFactory.h"
#include "tk2v/platform/ImageDecode.h"
#include "tk2v/platform/Texture.h"
#include "tk2v/sound/aAmbientSoundSystem.h"
#include "tk2v/sound/aMusicManager.h"
#include "tk2v/sound/aSoundManager.h"
#include "tk2v/util/str.h"
#include "tk2v/video/aTheoraDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <strings.h>
#include <tuple>
#include <vector>

namespace {

const std::string kData = RVH_DEMO_DATA;
using demo::cases;
using demo::DemoCase;

struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};
using NameSet = std::set<std::string, NoCase>;

std::string lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool sameName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string before(const std::string& text, char c, bool last) {
    const size_t at = last ? text.rfind(c) : text.find(c);
    return at == std::string::npos ? text : text.substr(0, at);
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
        const size_t end = line.find_first_of(" \t", at);
        out.push_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream in(aFileServer::resolve(path), std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto be32 = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {be32(16), be32(20)};
}

enum class ListKind { Images, Sounds, Music, Particles, Names };

struct ListFile {
    std::string path, group;
    ListKind kind;
    bool queued; // loaded one per frame behind the loading screen
};

// Every list the game reads up to the main menu, in the order it reads them.
const std::vector<ListFile> kLists = {
    {"images:LoadingScreen/_images.list", "LoadingScreen", ListKind::Images, false},
    {"language:Images/LoadingScreen/_images.list", "LoadingScreen", ListKind::Images, false},
    {"investigations:_SharedRooms/_rooms.list", "", ListKind::Names, false},
    {"images:Particles/_images.list", "Particles", ListKind::Images, true},
    {"images:Personages/_images.list", "Personages", ListKind::Images, true},
    {"images:_images.list", "", ListKind::Images, true},
    {"language:Images/_images.list", "", ListKind::Images, true},
    {"images:GamePanel/_images.list", "GamePanel", ListKind::Images, true},
    {"language:Images/GamePanel/_images.list", "GamePanel", ListKind::Images, true},
    {"images:Menu/_images.list", "Menu", ListKind::Images, true},
    {"language:Images/Menu/_images.list", "Menu", ListKind::Images, true},
    {"particles:_particles.list", "", ListKind::Particles, true},
    {"sounds:_sounds.list", "", ListKind::Sounds, true},
    {"sounds:Ambient/_sounds.list", "Ambient", ListKind::Sounds, true},
    {"music:playlist.txt", "", ListKind::Music, true},
    {"investigations:_investigations.list", "", ListKind::Names, false},
};

class DemoData : public ::testing::Test {
protected:
    DemoData() {
        if (!aFileServer::getInstance())
            m_files = std::make_unique<aFileServer>();
        setAssigns();
    }

    // The game's own assigns, with its data folder where the game finds it beside itself.
    static void setAssigns() {
        aFileServer& files = *aFileServer::getInstance();
        files.setAssign("gamedata", kData + "GameData/");
        files.setAssign("images", "gamedata:Images/");
        files.setAssign("sounds", "gamedata:Sounds/");
        files.setAssign("music", "gamedata:Music/");
        files.setAssign("particles", "gamedata:Particles/");
        files.setAssign("video", "gamedata:Video/");
        aOptionsFile ini(kData + "Game.ini");
        files.setAssign("language", "gamedata:Language/" + ini.getValue("Other", "Language") + "/");
        files.setAssign("fonts", "language:Fonts/");
        files.setAssign("gui", "language:GUI/");
        files.setAssign("investigations", "gamedata:Investigations/");
    }

    // The resource keys of a list as its manager forms them: name and, with a group, ":" group.
    NameSet keys(const ListFile& list) {
        NameSet out;
        aStringList lines(list.path);
        for (const std::string& line : lines.lines()) {
            // Images and music tracks end at the last dot, sounds at the first.
            std::string name = list.kind == ListKind::Sounds      ? before(line, '.', false)
                               : list.kind == ListKind::Particles ? line
                                                                  : before(line, '.', true);
            out.insert(list.group.empty() ? name : name + ":" + list.group);
        }
        return out;
    }
    NameSet keysOf(ListKind kind, const std::string& group) {
        NameSet out;
        for (const ListFile& list : kLists)
            if (list.kind == kind && sameName(list.group, group))
                out.merge(keys(list));
        return out;
    }

    LogCapture logs;

private:
    std::unique_ptr<aFileServer> m_files; // when no application has made one
};

TEST_F(DemoData, ListsNameFilesThatExistAndFewerThanSixtyAreQueued) {
    aImageManager images;
    aSoundManager sounds;
    aMusicManager music(false);
    size_t queued = 0;
    for (const ListFile& list : kLists) {
        SCOPED_TRACE(list.path);
        ASSERT_TRUE(file_existsPlain(list.path));
        aStringList lines(list.path);
        queued += list.queued ? lines.size() : 0;
        std::vector<std::string> paths;
        const std::string dir = file_getDir(list.path);
        switch (list.kind) {
        case ListKind::Images:
            images.decodeList(list.path, paths);
            for (const std::string& line : lines.lines()) {
                const std::vector<std::string> w = words(line);
                ASSERT_GE(w.size(), 3u) << line;
                EXPECT_NE(aImageManager::formatOfCode(w[1]), 0u) << line;
                EXPECT_NE(aImageManager::formatOfCode(w[2]), 0u) << line;
            }
            break;
        case ListKind::Sounds:
            sounds.decodeList(list.path, paths);
            for (const std::string& line : lines.lines()) {
                const double volume = std::atof(line.substr(line.find(' ') + 1).c_str());
                EXPECT_TRUE(volume > 0 && volume <= 1) << line;
            }
            break;
        case ListKind::Music:
            music.decodeList(list.path, paths);
            break;
        case ListKind::Particles:
            for (const std::string& line : lines.lines()) {
                paths.push_back(dir + line + ".psys");
                // The system's texture is looked up among the particle pictures.
                std::string texture;
                const aStringList system(paths.back());
                for (const std::string& psys : system.lines())
                    if (words(psys).size() == 2 && words(psys)[0] == "texture")
                        texture = words(psys)[1];
                EXPECT_TRUE(keysOf(ListKind::Images, "Particles").count(texture + ":Particles")) << line;
            }
            break;
        case ListKind::Names:
            // Room and investigation folders.
            for (const std::string& line : lines.lines())
                EXPECT_TRUE(file_dirExistsPlain(dir + line)) << line;
            continue;
        }
        EXPECT_EQ(paths.size(), lines.size());
        for (const std::string& path : paths)
            EXPECT_TRUE(file_existsPlain(path)) << path;
    }
    EXPECT_LT(queued, 60u);
    EXPECT_EQ(logs.messages(), std::vector<std::string>());

    // The names the game asks for before and in the menus.
    const NameSet pictures = keysOf(ListKind::Images, "");
    for (const char* name : {"Help_screen", "star", "The_end", "Investigation_complete"})
        EXPECT_TRUE(pictures.count(name)) << name;
    const NameSet panelPictures = keysOf(ListKind::Images, "GamePanel");
    EXPECT_TRUE(panelPictures.count("Inventory_shadow:GamePanel"));
    for (const DemoCase& c : cases()) {
        EXPECT_TRUE(panelPictures.count(c.personage + "_icon:GamePanel")) << c.personage;
        EXPECT_TRUE(pictures.count(c.personage + "_foto")) << c.personage;
    }
    const NameSet effects = keysOf(ListKind::Sounds, "");
    for (const char* name :
         {"test_volume", "show_tip", "investigation_completed", "message_appear", "show_hint", "dialog_show",
          "closeup_zoomin", "closeup_zoomout", "inventory_item_put", "inventory_item_take"})
        EXPECT_TRUE(effects.count(name)) << name;
    const NameSet tracks = keysOf(ListKind::Music, "");
    EXPECT_TRUE(tracks.count("menu_theme") && tracks.count("in_the_chinatown"));
    // Each case plays a track of the playlist.
    for (const DemoCase& c : cases()) {
        EXPECT_TRUE(tracks.count(
            aOptionsFile("investigations:" + c.name + "/_investigation.ini").getValue("Main", "Music")))
            << c.name;
    }
    const NameSet systems = keysOf(ListKind::Particles, "");
    EXPECT_TRUE(systems.count("Fog") && systems.count("WindowsLight"));
    EXPECT_TRUE(file_existsPlain("video:waves.ogg"));
}

// The loading pass and the menus' own loads, through the engine's managers and decoders.
TEST_F(DemoData, EverythingLoadsThroughTheEngineWithoutALogLine) {
    testGraphServer(); // the application brings a file server of its own
    setAssigns();
    logs.clear();
    aImageManager images;
    aSoundManager sounds;
    aMusicManager music(false);
    for (const ListFile& list : kLists) {
        if (list.kind == ListKind::Images)
            images.loadList(list.path, list.group);
        else if (list.kind == ListKind::Sounds)
            sounds.loadList(list.path, list.group);
        else if (list.kind == ListKind::Music)
            music.loadList(list.path, list.group);
    }
    for (const ListFile& list : kLists) {
        for (const std::string& key : keys(list)) {
            const std::string name = before(key, ':', false);
            if (list.kind == ListKind::Images) {
                aImage* image = images.getImage(name, list.group);
                EXPECT_TRUE(image && image->getWidth() > 0) << key;
            } else if (list.kind == ListKind::Sounds) {
                aSound* sound = sounds.getSound(name, list.group);
                EXPECT_TRUE(sound && sound->getLength() > 0) << key;
            } else if (list.kind == ListKind::Music) {
                EXPECT_GE(music.findTrack(key, list.group), 0) << key;
            } else if (list.kind == ListKind::Particles) {
                aParticleSystem system("particles:" + key + ".psys", &images, "particles");
            }
        }
    }
    for (const char* file : {"fonts:main.fnt", "fonts:blair.fnt", "fonts:credits.fnt"}) {
        aFont font(file);
        EXPECT_GT(font.getTexture().getWidth(), 0) << file;
    }
    aAmbientSoundSystem ambient("sounds:main_menu_ambient.ini", &sounds, "Ambient");
    EXPECT_EQ(ambient.getEntries().size(), 2u);
    for (const char* splash : {"SplashScr/engine.png", "SplashScr/demo.png"}) {
        aImage picture;
        picture.load(kData + splash, 0, 0);
        EXPECT_GT(picture.getWidth(), 0) << splash;
    }
    EXPECT_EQ(logs.messages(), std::vector<std::string>());
}

// The credits played as the menu plays them, a frame at a time: whatever a frame draws of a line is
// the whole line, inside the band the roll is cut to, so no line is ever seen cut at an edge; each
// line stands fully lit long enough to be read at leisure, and the roll ends within forty seconds.
TEST_F(DemoData, TheCreditsShowEachLineWholeInsideTheirBandLongEnoughToRead) {
    testGraphServer();
    setAssigns();
    aImageManager images;
    aLocaleServer locale;
    UCredits credits("language:credits.ini", &images);
    credits.Start();
    const aRect band = CGameFlow::CreditsViewport;
    std::map<const UCredits::Item*, f32> lit;
    std::set<std::string> cut;
    constexpr f32 dt = 0.04f;
    f32 time = 0;
    for (; !credits.Update(dt) && time < 60; time += dt) {
        for (const auto& block : credits.getBlocks()) {
            if (block->pending != 0)
                continue;
            for (const auto& item : block->items) {
                const bool onPath = item->motion.trajectory != nullptr;
                if (item->status == UCredits::IDLE || item->status == UCredits::FINISHED ||
                    (!onPath && item->alpha <= 0))
                    continue;
                f32 x = f32(item->motion.x), y = f32(item->motion.y);
                if (onPath)
                    item->motion.trajectory->getPosition(x, y);
                ASSERT_NE(item->style.font, nullptr);
                item->style.font->setScale(item->style.size);
                const f32 width = item->style.font->getTextSizeW(item->text).width;
                x -= item->alignH == 1 ? width / 2 : item->alignH == 2 ? width : 0;
                if (x < band.x || x + width > band.x + band.w || y < band.y ||
                    y + f32(UCredits::itemHeight(*item)) > band.y + band.h)
                    cut.insert(str_toString(item->text));
                if (onPath || item->alpha >= 255)
                    lit[item.get()] += dt;
            }
        }
    }
    EXPECT_EQ(cut, std::set<std::string>());
    EXPECT_LT(time, 40.0f);
    size_t lines = 0;
    for (const auto& block : credits.getBlocks())
        lines += block->items.size();
    EXPECT_EQ(lit.size(), lines);
    for (const auto& [item, seconds] : lit)
        EXPECT_GE(seconds, 3.5f) << str_toString(item->text);
}

TEST_F(DemoData, TheWavesClipPlaysThirtyFramesAndLoops) {
    aTheoraDecoder clip;
    ASSERT_TRUE(clip.open("video:waves.ogg", true));
    // The coded frame: the 320 x 180 picture rounded up to whole 16-pixel blocks.
    EXPECT_EQ(clip.getWidth(), 320u);
    EXPECT_EQ(clip.getHeight(), 192u);
    ASSERT_TRUE(clip.update(clip.getFrameTime()));
    const std::vector<u32> first(clip.getPixels(), clip.getPixels() + 320 * 192);
    int frames = 1;
    while (clip.update(clip.getFrameTime()) && !std::equal(first.begin(), first.end(), clip.getPixels()) &&
           frames < 100)
        ++frames;
    // Two seconds at 15 frames a second, then the first frame again.
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(logs.messages(), std::vector<std::string>());
}

TEST_F(DemoData, SettingsHoldEveryKeyWithBareValues) {
    // A value runs to the end of the line untrimmed, so "0 " would read as on.
    aOptionsFile game(kData + "Game.ini");
    const std::map<std::string, std::vector<std::string>> gameKeys = {
        {"Graphics", {"HiColor", "VSync", "ShowFPS", "FullScr"}},
        {"Other", {"Language", "SplashScrEnabled", "FastStart", "EnableCheatKeys"}},
        {"Sound", {"Ambient", "Music"}}};
    for (const auto& [section, keys] : gameKeys)
        for (const std::string& key : keys) {
            const std::string value = game.getValue(section, key);
            EXPECT_TRUE(value == "0" || value == "1" || (key == "Language" && value == "English")) << key;
        }
    EXPECT_EQ(game.getValue("Graphics", "FullScr"), "0");
    EXPECT_TRUE(file_existsPlain("language:Text/Main.txt"));

    // Two splash screens of three seconds each, skippable as a whole.
    aOptionsFile splash(kData + "SplashScr/settings.ini");
    int screens = 0;
    for (splash.first(); !splash.isEnd(); splash.nextSection()) {
        ASSERT_EQ(splash.getSectionName(), "splash");
        ++screens;
        for (const char* key : {"image", "sound", "video", "centered", "fadeincolor", "fadeoutcolor",
                                "fadeintime", "showtime", "fadeouttime", "skip"})
            EXPECT_TRUE(splash.hasKey(key)) << key;
        EXPECT_TRUE(file_existsPlain(kData + "SplashScr/" + splash.getString("image")));
        const std::string sound = splash.getString("sound");
        EXPECT_TRUE(sound.empty() || file_existsPlain(kData + "SplashScr/" + sound));
        EXPECT_FLOAT_EQ(std::stof(splash.getString("fadeintime")) + std::stof(splash.getString("showtime")) +
                            std::stof(splash.getString("fadeouttime")),
                        3.0f);
        EXPECT_EQ(splash.getInt("skip"), 2);
    }
    EXPECT_EQ(screens, 2);
    EXPECT_EQ(logs.messages(), std::vector<std::string>());
}

// What a GUI script builds, as far as the references between its parts go.
class ScriptModel : public aScriptLoader {
public:
    struct Widget {
        std::string cls, name;
        size_t parent = 0;
        std::map<std::string, std::string, NoCase> props;
    };
    std::vector<Widget> widgets{Widget{"widget", "__root__", 0, {}}};
    NameSet fonts, styles, cursors;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>, NoCase> templates;
    std::vector<std::string> faults;
    std::function<bool(const std::string&)> hasImage, hasText, hasSound;

    std::vector<size_t> find(const std::string& name) const {
        std::vector<size_t> out;
        for (size_t i = 1; i < widgets.size(); ++i)
            if (sameName(widgets[i].name, name))
                out.push_back(i);
        return out;
    }
    bool isBelow(size_t widget, size_t ancestor) const {
        for (size_t at = widget; at != 0; at = widgets[at].parent)
            if (widgets[at].parent == ancestor)
                return true;
        return false;
    }
    std::string prop(size_t widget, const std::string& name) const {
        auto found = widgets[widget].props.find(name);
        return found == widgets[widget].props.end() ? "" : found->second;
    }

protected:
    enum Kind : u32 { None, FontList, RegionList, Style, Template, WidgetSection, Cursor };

    void BeginScript(const std::string& name) override { m_script = name; }

    u32 BeginSection(u32 parent, const std::vector<std::string>& tokens) override {
        if (parent != None && parent != WidgetSection)
            return fault("a section inside a " + tokens[0]);
        if (parent == None && tokens.size() == 2 && sameName(tokens[0], "style")) {
            m_props = {};
            m_name = tokens[1];
            return styles.insert(tokens[1]).second ? Style : fault("style " + tokens[1] + " twice");
        }
        if (parent == None && tokens.size() == 2 && sameName(tokens[0], "cursor")) {
            m_props = {};
            return cursors.insert(tokens[1]).second ? Cursor : fault("cursor " + tokens[1] + " twice");
        }
        if (parent == None && tokens.size() == 2 && sameName(tokens[0], "template")) {
            m_name = tokens[1];
            return templates.emplace(tokens[1], decltype(templates)::mapped_type{}).second
                       ? Template
                       : fault("template " + tokens[1] + " twice");
        }
        if (parent == None && tokens.size() == 1 && sameName(tokens[0], "fontlist"))
            return FontList;
        if (parent == None && tokens.size() == 1 && sameName(tokens[0], "regionlist"))
            return RegionList;
        return beginWidget(tokens);
    }

    void ReadEntry(u32 kind, const std::vector<std::string>& tokens) override {
        std::string value;
        for (size_t i = 1; i < tokens.size(); ++i)
            value += (i > 1 ? " " : "") + tokens[i];
        if (kind == FontList) {
            readFont(tokens[0], value);
        } else if (kind == Template) {
            templates[m_name].emplace_back(tokens[0], value);
        } else if (kind == WidgetSection) {
            widgets[m_current].props[tokens[0]] = value;
        } else if (kind == Style || kind == Cursor) {
            m_props[tokens[0]] = value;
        } else {
            fault("an entry of an unexpected section");
        }
    }

    void EndSection(u32 kind) override {
        if (kind == Style || kind == Cursor) {
            std::unique_ptr<GUI::PropertySet> known = std::make_unique<GUI::MouseCursor>();
            if (kind == Style)
                known = std::make_unique<GUI::Style>();
            for (const auto& [name, value] : m_props)
                expect(knows(*known, name), "unknown style or cursor property " + name);
            expect(hasImage(m_props["Image"]), "no picture " + m_props["Image"]);
            if (kind == Style)
                for (const char* keyword : {"FillType", "EdgeGlobal"})
                    expect(m_props.count(keyword), std::string("style without ") + keyword);
        } else if (kind == WidgetSection) {
            checkWidget(m_current);
            m_current = widgets[m_current].parent;
        }
    }

private:
    // The classes these scripts use.
    static inline const NameSet kClasses = {"widget",      "window",      "statictext",
                                            "staticimage", "stylebutton", "imagebutton",
                                            "checkbox",    "slider",      "editbox"};

    // Whether the object knows the property: its set logs a line for a name it does not know.
    static bool knows(const GUI::PropertySet& set, const std::string& name) {
        LogCapture logs;
        set.Get(name);
        return logs.messages().empty();
    }
    // A widget of the class made by the real factory, whose log line stays out of the test's log.
    static std::unique_ptr<GUI::Widget> probe(const std::string& cls) {
        LogCapture quiet;
        return GUI::WidgetFactory::Instance().NewWidget(cls, "probe");
    }

    u32 fault(const std::string& what) {
        faults.push_back(m_script + ": " + what);
        return None;
    }
    void expect(bool ok, const std::string& what) {
        if (!ok)
            fault(what);
    }

    void readFont(const std::string& name, const std::string& file) {
        expect(fonts.insert(name).second, "font " + name + " twice");
        aFont::Description font;
        aFont::readDescription(file, font);
        expect(file_existsPlain(font.texture), "no texture for " + file);
    }

    u32 beginWidget(const std::vector<std::string>& tokens) {
        // A name shorter than two letters, or a template in its place, makes a generated name.
        const bool named = tokens.size() > 1 && tokens[1].size() >= 2 && tokens[1][0] != '<';
        Widget widget{tokens[0], named ? tokens[1] : "auto", m_current, {}};
        if (!kClasses.count(widget.cls))
            return fault("class " + widget.cls + " is not one these scripts should need");
        for (size_t i = named ? 2 : 1; i < tokens.size(); ++i) {
            const std::string& t = tokens[i];
            auto found = t.size() >= 3 && t.front() == '<' && t.back() == '>'
                             ? templates.find(t.substr(1, t.size() - 2))
                             : templates.end();
            if (found == templates.end())
                return fault("unknown template " + t);
            for (const auto& [name, value] : found->second)
                widget.props[name] = value;
        }
        widgets.push_back(widget);
        m_current = widgets.size() - 1;
        return WidgetSection;
    }

    void checkWidget(size_t index) {
        const Widget& w = widgets[index];
        const std::string who = w.cls + " " + w.name + ": ";
        const std::unique_ptr<GUI::Widget> real = probe(w.cls);
        for (const auto& [name, value] : w.props) {
            expect(knows(*real, name), who + "unknown property " + name);
            const std::string key = lower(name);
            if (key == "font")
                expect(fonts.count(value), who + "no font " + value);
            else if (key.ends_with("style"))
                expect(styles.count(value), who + "no style " + value);
            else if (key.ends_with("image"))
                expect(hasImage(value), who + "no picture " + value);
            else if (key == "text")
                expect(hasText(value), who + "no text " + value);
            else if (key == "cursor")
                expect(cursors.count(value), who + "no cursor " + value);
            else if (key == "soundclick" || key == "soundmove")
                expect(hasSound(value), who + "no sound " + value);
        }
    }

    std::string m_script, m_name;
    std::map<std::string, std::string, NoCase> m_props;
    size_t m_current = 0;
};

class DemoScripts : public DemoData {
protected:
    DemoScripts() {
        texts.loadFile("language:Text/Main.txt", "");
        aOptionsFile credits("language:credits.ini");
        texts.loadFile(credits.getValue("Loc", "File"), "");
        m_loading = keysOf(ListKind::Images, "LoadingScreen");
        m_pictures = keysOf(ListKind::Images, "");
        m_sounds = keysOf(ListKind::Sounds, "");
        // The loading screen is read before the global lists are loaded.
        gui.hasImage = [this](const std::string& name) { return m_loading.count(name) > 0; };
        gui.hasText = [this](const std::string& key) { return texts.findString(key) != nullptr; };
        gui.hasSound = [this](const std::string& name) { return m_sounds.count(name) > 0; };
        gui.load("gui:LoadingScreen.agui");
        gui.hasImage = [this](const std::string& name) {
            return m_loading.count(name) || m_pictures.count(name);
        };
        gui.load("gui:index.agui");
    }

    aLocaleServer texts;
    ScriptModel gui;

private:
    NameSet m_loading, m_pictures, m_sounds;
};

TEST_F(DemoScripts, ReferToFontsStylesPicturesSoundsAndTextsThatExist) {
    EXPECT_EQ(gui.faults, std::vector<std::string>());
    EXPECT_TRUE(gui.fonts.count("blair"));
    for (const char* style :
         {"dlg", "tip_style0", "tip_style1", "tip_style2", "tip_style3", "frame_style_gb"})
        EXPECT_TRUE(gui.styles.count(style)) << style;
    EXPECT_TRUE(gui.cursors.count("default"));
    EXPECT_TRUE(texts.findString("investigation"));

    // The credits: fonts that parse, styles and motions defined before the roll, texts that exist.
    aOptionsFile credits("language:credits.ini");
    NameSet styles, motions;
    for (credits.first(); !credits.isEnd(); credits.nextSection()) {
        const std::string section = credits.getSectionName();
        for (credits.firstKey(); !credits.isKeysEnd(); credits.nextKey()) {
            const std::string key = credits.getKeyName(), value = credits.getKeyValue();
            if (section == "Fonts") {
                aFont::Description font;
                aFont::readDescription(value, font);
                EXPECT_TRUE(file_existsPlain(font.texture)) << value;
            } else if (section == "Style" && key == "Name") {
                styles.insert(value);
            } else if (section == "Trajectory" && key == "Name") {
                motions.insert(value);
            } else if (section == "Main" && key == "Text") {
                EXPECT_TRUE(texts.findString(value)) << value;
            } else if (section == "Main" && key == "Style") {
                EXPECT_TRUE(styles.count(value)) << value;
            } else if (section == "Main" && key == "Trajectory") {
                EXPECT_TRUE(motions.count(value)) << value;
            }
        }
    }
    EXPECT_EQ(logs.messages(), std::vector<std::string>());
}

TEST_F(DemoScripts, FontsParseAndCoverPrintableAscii) {
    ASSERT_GE(gui.fonts.size(), 2u);
    for (const char* file : {"fonts:main.fnt", "fonts:blair.fnt", "fonts:credits.fnt"}) {
        SCOPED_TRACE(file);
        aFont::Description font;
        aFont::readDescription(file, font);
        const auto [width, height] = pngSize(font.texture);
        EXPECT_NE(font.format16, 0u);
        EXPECT_NE(font.format32, 0u);
        EXPECT_GT(font.height, 0);
        for (u32 ch = 0x20; ch <= 0x7E; ++ch) {
            const aFont::Glyph* g = font.glyphs[ch].get();
            ASSERT_NE(g, nullptr) << ch;
            EXPECT_TRUE(g->x >= 0 && g->y >= 0 && g->w > 0 && g->x + g->w <= width && g->y + g->h <= height)
                << ch;
        }
    }
    EXPECT_EQ(logs.messages(), std::vector<std::string>());
}

struct Window {
    const char* root;
    std::vector<const char*> below = {};  // anywhere below the root
    std::vector<const char*> direct = {}; // direct children of the root
    bool topLevel = false;                // a direct child of the GUI root
};

// Every window and widget the game finds by name before the main menu.
const std::vector<Window> kWindows = {
    {"LoadingScreen",
     {"ProgressBar", "ColoredInlay", "LoadInvText", "InvNumberFrame", "LoadMenu", "LoadMenuBlood",
      "InvNumber"}},
    {"MainMenu",
     {"Background", "Selector", "Play", "Options", "Help", "Credits", "Exit", "ChangeProfile", "UserName",
      "Welcome", "GameBrand", "GameName"}},
    {"OptionsMenu",
     {"sound_vol", "sound_vol_auto_thumb", "music_vol", "music_vol_auto_thumb", "fullscreen",
      "fullscreen_auto_check", "show_tips", "show_tips_auto_check", "btn_apply", "btn_cancel"}},
    {"profiles_list", {"new_profile", "del_profile", "close"}, {"selection"}, true},
    {"create_new_profile", {"name", "btn_ok", "btn_cancel"}, {"profile_exist"}, true},
    {"confirm_profile_delete", {"name", "btn_yes", "btn_no"}, {}, true},
    {"SpyGameInterface",
     {"GamePanel",
      "BlockWidget",
      "BackBtnPanel",
      "Back",
      "Evidences",
      "Clues",
      "Map",
      "Menu",
      "SolveBtnPanel",
      "Solve",
      "PersonagesFotos",
      "PersonagesTitles",
      "PersonagesNotepads",
      "ArrowLeft",
      "ArrowRight",
      "Hints",
      "HintsCount",
      "BlockInventory",
      "LevelNumber",
      "InventoryArea"}},
    {"Message", {"text", "Close", "PersIcon"}},
    {"Hint", {"text"}},
    {"InGameMenu", {"resume", "options", "exit", "help"}},
    {"InvCard", {"Continue", "InvCardArea"}},
    {"ItemIdent", {"DialogWindow", "text", "Continue", "IdentItem", "NPC"}},
    {"PickItem", {"Continue", "text"}},
    {"PickEvidence", {"panel", "over_style", "Continue"}},
    {"EventForItem", {"text", "Continue", "NPC"}},
    {"PersonagesHelp", {"Continue"}},
    {"PhoneCall", {"DialogWindow", "over_style", "text", "Continue", "LeftPers", "RightPers"}},
    {"SearchFinish", {"Ok", "text"}},
    {"LocFinish", {"Ok", "text"}},
    {"SolveConfirm", {"Yes", "No"}},
    {"ConfirmSaveExit", {"btn_yes", "btn_no"}},
    {"Comics", {"picture", "skip", "prev", "next", "finish"}},
    {"ToolTip", {"balloon", "text", "close", "dont_show", "dont_show_auto_check"}},
};

TEST_F(DemoScripts, HoldEveryWindowTheGameLooksUp) {
    for (const Window& window : kWindows) {
        SCOPED_TRACE(window.root);
        // Roots are found by a search of the whole tree, so each name must be unique.
        const std::vector<size_t> roots = gui.find(window.root);
        ASSERT_EQ(roots.size(), 1u);
        const size_t root = roots[0];
        EXPECT_TRUE(sameName(gui.widgets[root].cls, "window"));
        EXPECT_TRUE(!window.topLevel || gui.widgets[root].parent == 0);
        for (const char* name : window.below) {
            bool found = false;
            for (size_t at : gui.find(name))
                found = found || gui.isBelow(at, root);
            EXPECT_TRUE(found) << name;
        }
        for (const char* name : window.direct) {
            bool found = false;
            for (size_t at : gui.find(name))
                found = found || gui.widgets[at].parent == root;
            EXPECT_TRUE(found) << name;
        }
    }

    // Four player slots: the direct children of the list with a non-zero Tag.
    const size_t list = gui.find("profiles_list")[0];
    int slots = 0;
    for (size_t i = 1; i < gui.widgets.size(); ++i)
        slots += gui.widgets[i].parent == list && std::atoi(gui.prop(i, "Tag").c_str()) != 0;
    EXPECT_EQ(slots, 4);
    // The buttons answer by their Tag: non-zero confirms.
    for (const auto& [window, yes, no] : {std::tuple{"create_new_profile", "btn_ok", "btn_cancel"},
                                          std::tuple{"confirm_profile_delete", "btn_yes", "btn_no"}}) {
        const size_t root = gui.find(window)[0];
        for (size_t at : gui.find(yes))
            EXPECT_TRUE(!gui.isBelow(at, root) || std::atoi(gui.prop(at, "Tag").c_str()) != 0) << yes;
        for (size_t at : gui.find(no))
            EXPECT_TRUE(!gui.isBelow(at, root) || std::atoi(gui.prop(at, "Tag").c_str()) == 0) << no;
    }
    // Windows the game never hides itself start hidden; overlays let the clicks through to what
    // lies below them, while a thumb takes its own.
    for (const char* name :
         {"profiles_list", "create_new_profile", "confirm_profile_delete", "ToolTip", "Comics"})
        EXPECT_EQ(gui.prop(gui.find(name)[0], "Visible"), "0") << name;
    for (size_t i = 1; i < gui.widgets.size(); ++i) {
        const std::string& name = gui.widgets[i].name;
        const bool overlay =
            sameName(name, "Selector") || sameName(name, "selection") || name.ends_with("_auto_check");
        if (overlay || name.ends_with("_auto_thumb")) {
            EXPECT_EQ(gui.prop(i, "Static") == "1", overlay) << name;
        }
    }
    EXPECT_TRUE(sameName(gui.widgets[gui.find("sound_vol")[0]].cls, "slider"));
    EXPECT_TRUE(sameName(gui.widgets[gui.find("fullscreen")[0]].cls, "checkbox"));
    EXPECT_TRUE(sameName(gui.widgets[gui.find("dont_show")[0]].cls, "checkbox"));
}

// Deleting a player deletes the saved game with it: the question says so.
TEST_F(DemoScripts, TheDeleteQuestionSaysTheSavedGameGoesWithThePlayer) {
    const size_t root = gui.find("confirm_profile_delete")[0];
    std::wstring said;
    for (size_t i = 1; i < gui.widgets.size(); ++i)
        if (gui.isBelow(i, root) && sameName(gui.widgets[i].cls, "statictext"))
            if (const std::wstring* text = texts.findString(gui.prop(i, "Text")))
                said += *text + L" ";
    EXPECT_NE(said.find(L"saved game"), std::wstring::npos) << std::string(said.begin(), said.end());
}

// The panel around a room: hidden until play, the personage's photo, title and notepad, buttons
// with a glow band, the strip's area in screen coordinates; the comic steps and the tips.
TEST_F(DemoScripts, ThePanelTheComicsAndTheTipsHoldWhatPlayLooksUp) {
    const size_t root = gui.find("SpyGameInterface")[0];
    EXPECT_EQ(gui.prop(root, "Visible"), "0");
    // The strip's rectangle is read as it stands, so it lies in a root at the screen's origin.
    EXPECT_TRUE(gui.prop(root, "AreaRect").starts_with("0 0 "));
    const size_t area = gui.find("InventoryArea")[0];
    EXPECT_EQ(gui.widgets[area].parent, root);
    EXPECT_EQ(gui.prop(area, "Static"), "1");
    int x = 0, y = 0, w = 0, h = 0, panelX = 0, panelY = 0, panelW = 0, panelH = 0;
    std::sscanf(gui.prop(area, "AreaRect").c_str(), "%d %d %d %d", &x, &y, &w, &h);
    std::sscanf(gui.prop(gui.find("GamePanel")[0], "AreaRect").c_str(), "%d %d %d %d", &panelX, &panelY,
                &panelW, &panelH);
    EXPECT_TRUE(x >= panelX && y >= panelY && x + w <= panelX + panelW && y + h <= panelY + panelH);
    EXPECT_GE((w - 4) / 41, 4); // cells
    // The panel and the widgets beside it keep to the column left of the room area.
    for (const char* part : {"GamePanel", "InventoryArea", "BackBtnPanel", "SolveBtnPanel", "LevelNumber"}) {
        const size_t at = gui.find(part)[0];
        EXPECT_EQ(gui.widgets[at].parent, root) << part;
        std::sscanf(gui.prop(at, "AreaRect").c_str(), "%d %d %d %d", &x, &y, &w, &h);
        EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= 1024 - 845 && y + h <= 768) << part;
    }

    auto child = [&](size_t parent, const std::string& name) {
        for (size_t at : gui.find(name))
            if (gui.widgets[at].parent == parent)
                return at;
        return size_t(0);
    };
    for (const DemoCase& c : cases()) {
        SCOPED_TRACE(c.personage);
        for (const char* part : {"PersonagesFotos", "PersonagesTitles", "PersonagesNotepads"})
            EXPECT_NE(child(gui.find(part)[0], c.personage), 0u) << part;
        // The task lists draw only with a font of their own.
        const size_t notepad = child(gui.find("PersonagesNotepads")[0], c.personage);
        for (const char* list : {"text", "text2"}) {
            const size_t at = child(notepad, list);
            ASSERT_NE(at, 0u) << list;
            EXPECT_TRUE(sameName(gui.widgets[at].cls, "statictext") && gui.fonts.count(gui.prop(at, "Font")))
                << list;
        }
    }
    // A button glows with its picture's fifth band.
    for (const char* name :
         {"Back", "Evidences", "Clues", "Map", "Menu", "Solve", "ArrowLeft", "ArrowRight", "Hints"}) {
        const size_t at = gui.find(name)[0];
        const std::string picture = gui.prop(at, "Image");
        EXPECT_TRUE(sameName(gui.widgets[at].cls, "imagebutton") && gui.prop(at, "GlyphCount") == "5")
            << name;
        const int height = pngSize("images:" + picture + ".png").second;
        EXPECT_TRUE(height >= 5 && height % 5 == 0) << name;
    }
    EXPECT_EQ(gui.prop(gui.find("prev")[0], "Tag"), "-1");
    EXPECT_EQ(gui.prop(gui.find("next")[0], "Tag"), "1");

    // Every tip the game may show, "General" among them, has its text and a place.
    aOptionsFile tips("gamedata:tips.ini");
    EXPECT_GT(std::atof(tips.getValue("General", "FadeTime").c_str()), 0.0);
    EXPECT_GT(std::atof(tips.getValue("General", "CloseAnywhereTime").c_str()), 0.0);
    NameSet ids;
    for (tips.first(); !tips.isEnd(); tips.nextSection()) {
        ids.insert(tips.getSectionName());
        EXPECT_TRUE(texts.findString("tip." + tips.getSectionName())) << tips.getSectionName();
        EXPECT_TRUE(tips.hasKey("X") && tips.hasKey("Y")) << tips.getSectionName();
    }
    for (const char* id : {"General", "start_inv", "evidences_help", "inventory", "inventory2", "inventory3",
                           "clues_help", "not_clues", "room_task", "inv_task", "use_hints", "crab_puzzle",
                           "click_disabled_hints", "click_hints_on_map", "id_report_view"})
        EXPECT_TRUE(ids.count(id)) << id;
    // The demo shows one tip, the notepad's; the others have no showing left in any level.
    for (tips.first(); !tips.isEnd(); tips.nextSection()) {
        const std::string id = tips.getSectionName();
        if (id == "General")
            continue;
        const bool live = tips.getInt("TimesPerLevel") > 0 && tips.getInt("LevelsCount") > 0;
        EXPECT_EQ(live, id == "room_task") << id;
    }
    EXPECT_EQ(logs.messages(), std::vector<std::string>());
}

} // namespace

// The demo's cases and their rooms, as the scene and the personages read them: every ini file parses
// without a log line, and every picture, animation, particle system, sound, font, text and item a
// file names is there and loads. Each case's rooms are those its "_rooms.list" names.
class DemoRooms : public DemoScripts {
protected:
    // The evidence box's room name is the one the investigation looks for.
    static inline const std::string kEvidenceBox = "Evidence_box";

    DemoRooms() {
        for (const DemoCase& c : cases()) {
            texts.loadFile("language:Investigations/" + c.name + "/investigation.txt", c.name);
            for (const std::string& room : roomsOf(c)) {
                const std::string lang = "language:Investigations/" + c.name + "/" + room + "/";
                for (const std::string& file : {ROOM_COMMON_TEXT_FILE, lang + "room.txt", lang + "items.txt"})
                    if (file_existsPlain(file))
                        texts.loadFile(file, room);
            }
        }
    }

    static std::string folder(const DemoCase& c) { return "investigations:" + c.name + "/"; }
    struct Puzzle {
        const char* room;
        const char* cls;
        std::vector<std::string> items, sections, sounds;
    };
    // Each room of its class, holding the items, sections and sounds its class looks up.
    void expectPuzzles(const DemoCase& c, const std::vector<Puzzle>& puzzles) {
        for (const Puzzle& puzzle : puzzles) {
            SCOPED_TRACE(puzzle.room);
            const std::string dir = folder(c) + puzzle.room + "/";
            aOptionsFile ini(dir + "room.ini");
            EXPECT_EQ(ini.getValue("Room", "Class"), puzzle.cls);
            const NameSet items = itemNames(c, puzzle.room);
            for (const std::string& item : puzzle.items)
                EXPECT_TRUE(items.count(item)) << item;
            const NameSet sounds = keys({dir + "Sounds/_sounds.list", "", ListKind::Sounds, false});
            for (const std::string& sound : puzzle.sounds)
                EXPECT_TRUE(sounds.count(sound)) << sound;
            for (const std::string& section : puzzle.sections)
                EXPECT_TRUE(ini.selectSection(section)) << section;
        }
    }
    // The case's rooms, in the order of its list.
    static std::vector<std::string> roomsOf(const DemoCase& c) {
        return aStringList(folder(c) + "_rooms.list").lines();
    }
    // The rooms of a case that are scenes of their own, the evidence box left out.
    static std::vector<std::string> scenesOf(const DemoCase& c) {
        std::vector<std::string> out;
        for (const std::string& room : roomsOf(c))
            if (room != kEvidenceBox)
                out.push_back(room);
        return out;
    }
    static bool caseHas(const DemoCase& c, const std::string& room) {
        const std::vector<std::string> rooms = roomsOf(c);
        return std::count(rooms.begin(), rooms.end(), room) != 0;
    }

    static std::vector<std::string> list(const aOptionsFile& ini, const std::string& key) {
        std::vector<std::string> out;
        if (ini.hasKey(key))
            ini.getStringList(out, key);
        return out;
    }
    // The room's item names: a section with several objects becomes one item per object, named
    // after the object in capitals.
    static NameSet itemNames(const DemoCase& c, const std::string& room) {
        NameSet out;
        for (aOptionsFile ini(folder(c) + room + "/items.ini"); !ini.isEnd(); ini.nextSection()) {
            const std::vector<std::string> objects = list(ini, "Object");
            if (objects.size() < 2)
                out.insert(ini.getSectionName());
            for (std::string object : objects.size() > 1 ? objects : std::vector<std::string>()) {
                for (char& ch : object)
                    ch = char(std::toupper(static_cast<unsigned char>(ch)));
                out.insert(object);
            }
        }
        // The word machine makes its coins from MONEY1 as it loads.
        if (aOptionsFile(folder(c) + room + "/room.ini").getValue("Room", "Class") == "CapOJoePuzzleRoom")
            for (int coin = 2; coin <= 29; ++coin)
                out.insert("MONEY" + std::to_string(coin));
        return out;
    }
    bool hasText(const std::string& id, const std::string& room) const {
        return texts.findString(id, room) != nullptr;
    }
    // A group's line for each count left, from its size down to one: each has its text, and no two
    // read alike, so the line counts down and never reads as a count it has passed. Below the whole
    // group each line says how many are left, in figures or in words, down to the line of one left.
    // That one is the line struck once the last is found too, where "one left" would read stale: it
    // names the last one instead, which reads true open and struck.
    void expectCountedLines(const std::string& group, size_t count, const std::string& room) const {
        static const std::wstring numbers[] = {L"one", L"two", L"three", L"four", L"five", L"six"};
        std::set<std::wstring> lines;
        for (size_t left = 1; left <= count; ++left) {
            const std::wstring* line = texts.findString(group + "_" + std::to_string(left), room);
            ASSERT_NE(line, nullptr) << group << " " << left;
            EXPECT_TRUE(lines.insert(*line).second) << group << " " << left;
            if (left == count)
                continue;
            const bool counts = line->find(L"left") != std::wstring::npos;
            if (left == 1) {
                EXPECT_TRUE(line->find(L"last") != std::wstring::npos && !counts) << group;
                continue;
            }
            const bool says =
                line->find(std::to_wstring(left)) != std::wstring::npos ||
                (left <= std::size(numbers) && line->find(numbers[left - 1]) != std::wstring::npos);
            EXPECT_TRUE(says && counts) << group << " " << left;
        }
    }
    // Each find of a room that is picked up with words of its own, which the pick-up dialog shows: its
    // section of the room's items and the key of its words, under a trace that names it.
    template <class Visit> void forEachFindPickedWithWords(Visit visit) const {
        for (const DemoCase& c : cases()) {
            for (const std::string& room : scenesOf(c)) {
                const std::string dir = folder(c) + room + "/";
                if (!file_existsPlain(dir + c.personage + ".ai"))
                    continue;
                const aOptionsFile ai(dir + c.personage + ".ai");
                for (aOptionsFile items(dir + "items.ini"); !items.isEnd(); items.nextSection()) {
                    const std::string name = items.getSectionName(), about = ai.getValue(name, "About");
                    const std::string clickUse = ai.getValue(name, "ClickUse");
                    const bool picked = items.hasKey("IsQuestItem") && (items.getInt("IsQuestItem") & 1);
                    if (!picked || about.empty() || clickUse == "EVIDENCE" || clickUse == "INVCARD")
                        continue;
                    SCOPED_TRACE(c.name + "/" + room + ":" + name);
                    visit(c, room, items, about);
                }
            }
        }
    }
    // Every item that the current "INVESTIGATION" section puts on the case's list is an item of one
    // of the case's rooms.
    static void expectCaseItems(const DemoCase& c, const aOptionsFile& ai) {
        for (const char* key : {"MustClickItems", "MustUseItems", "EvidencesToFind"}) {
            for (const std::string& item : list(ai, key)) {
                bool found = false;
                for (const std::string& room : roomsOf(c))
                    found = found || itemNames(c, room).count(item);
                EXPECT_TRUE(found) << item;
            }
        }
    }

    // A dialog's "text" widget as it lays its words out: in its font, at its width.
    struct TextWidget {
        TextWidget(const aRect& rect, const std::string& fontName)
            : area(rect), font("fonts:" + fontName + ".fnt") {
            words.Initialize();
            words.SetFont(&font);
            words.SetArea(0, 0, u16(area.w), 1024);
        }
        f32 height(const std::wstring& text) {
            words.SetText(text);
            return words.GetTextHeight();
        }

        const aRect area;
        aFont font;
        GUI::StaticText words{"words"};
    };
    // Null without the dialog or its "text" widget.
    std::unique_ptr<TextWidget> textWidgetOf(const std::string& dialog) const {
        const std::vector<size_t> roots = gui.find(dialog);
        if (roots.empty())
            return nullptr;
        for (size_t at : gui.find("text"))
            if (gui.isBelow(at, roots[0]))
                return std::make_unique<TextWidget>(ParseRect(gui.prop(at, "AreaRect")),
                                                    gui.prop(at, "Font"));
        return nullptr;
    }

    // A text the message box shows: the section it is looked up in, and its key.
    struct Shown {
        std::string section, key;
    };
    // The personage's words that the message box shows, as a script or an event names them.
    static inline const std::set<std::string> kMessageTypes = {"FirstEnter", "EnterToRoom", "About",
                                                               "ClickUse",   "BadUse",      "SuccessApply"};
    // The words the rooms' own classes show, by room.
    static inline const std::map<std::string, std::vector<std::string>> kPuzzleWords = {
        {"zoom_AppointmentBook", {"MSG_ONFINDTEXT"}},
        {"zoom_CapOJoe",
         {"MSG_HaveACap", "MSG_LOST", "MSG_NoManey", "MSG_NotFindSymbols", "MSG_WRONGANSWER"}},
        {"zoom_CrabPuzzle",
         {"MARWENN_ALLITEMSFIND", "MARWENN_BAD_CRAB", "MARWENN_CRISTAL_DOWN", "MARWENN_FIRSTCLK_PALKA",
          "MARWENN_LASKHOLECLICK"}},
        {"zoom_CrimeLabButtles", {"MSG_WINORDER"}},
        {"zoom_CrimeLabMain",
         {"MESSAGE_AutoReset", "MESSAGE_CheckData", "MESSAGE_CheckInfoAboutTest", "MESSAGE_NOTTESTEED",
          "MESSAGE_WIN1", "NOTCORRECTREACTION", "SOLVE_PUT_PIPETTE_DOWN", "WrongUseButtle"}},
        {"zoom_CrimeSearcher",
         {"MSG_ABOUTNAME", "MSG_ABOUTPHONE", "MSG_ABOUTPHONE2", "MSG_ABOUTPHONE3", "MSG_ABOUTPHONE4",
          "SEARCHER_NEEDS_PHONES"}},
        {"zoom_Figures", {"MSG_WINORDER"}},
        {"zoom_GardenMaze", {"TezIsTaken"}},
        {"zoom_GardenRose", {"MSG_BLOOD"}},
        {"zoom_Microfiche",
         {"MSG_ANSWERALMOSTTRUE", "MSG_FAILDSEARCH", "MSG_FILMSSORTED", "MSG_FINDFILM", "MSG_NOCANUSE",
          "MSG_NOFILMSEARCH", "MSG_NOFILMSSORTED", "MSG_TRUESEARCHFILMSSORTED"}},
        {"zoom_VentMaze",
         {"MSG_SEEDRAGONAFTEREXIT", "MSG_SEEDRAGONBEFOREEXIT", "MSG_SEEEXITAFTERDRAGON",
          "MSG_SEEEXITBEFOREDRAGON"}},
        {"zoom_VictimId",
         {"MSG_EditboxDisabled", "MSG_NOFILLPHYSTABLE", "MSG_NOFINGERPRINTS", "MSG_NOMATCHFOUNDINDB",
          "MSG_NOMISSINGPERSONMTD", "MSG_WRONGPHYSTABLE"}},
        {"zoom_VictimId2", {"MSG_ENTERWRONGNAME", "MSG_EditboxDisabled"}},
    };
    // The ids a text file defines.
    static std::vector<std::string> textIds(const std::string& file) {
        std::vector<std::string> out;
        const aStringList lines(file);
        for (const std::string& line : lines.lines())
            if (line.find('=') != std::string::npos && line.find(';') != 0)
                out.push_back(words(before(line, '=', false)).at(0));
        return out;
    }
    // A room's greetings, and an item's words on a click (a find's go to the pick-up dialog), on a
    // refusal and on its use; the words of a find used elsewhere show in the room it is used in.
    static void addScriptWords(const DemoCase& c, const std::string& room, std::vector<Shown>& out) {
        const std::string dir = folder(c) + room + "/";
        if (!file_existsPlain(dir + c.personage + ".ai"))
            return;
        aOptionsFile items(dir + "items.ini");
        for (aOptionsFile ai(dir + c.personage + ".ai"); !ai.isEnd(); ai.nextSection()) {
            const bool find = items.selectSection(ai.getSectionName()) && items.hasKey("IsQuestItem") &&
                              (items.getInt("IsQuestItem") & 1);
            for (const std::string& type : kMessageTypes) {
                const std::string key = ai.hasKey(type) ? ai.getString(type) : "";
                if (key.empty() || key == "EVIDENCE" || key == "INVCARD" || (find && type == "About"))
                    continue;
                out.push_back(
                    {type == "SuccessApply" ? before(ai.getString("UseTo"), ':', false) : room, key});
            }
        }
    }
    // A message event speaks in the case's section; new words for a room or an item in the room's.
    static void addEventWords(const DemoCase& c, std::vector<Shown>& out) {
        for (aOptionsFile events(folder(c) + "_events.ini"); !events.isEnd(); events.nextSection()) {
            const std::string kind = events.getSectionName();
            if (kind == "ShowMessage" && events.hasKey("TextId"))
                out.push_back({c.name, events.getString("TextId")});
            else if (kind == "ChangePersonageInfo" && kMessageTypes.count(events.getString("TypeInfo")))
                out.push_back({before(events.getString("Item"), ':', false), events.getString("NewInfo")});
        }
    }
    // Every text that reaches the message box: the personage's, the events', the rooms' own and the
    // words every room shares.
    static std::vector<Shown> messageBoxTexts() {
        std::vector<Shown> out;
        for (const std::string& id : textIds(ROOM_COMMON_TEXT_FILE))
            out.push_back({cases().front().hub, id});
        for (const DemoCase& c : cases()) {
            addEventWords(c, out);
            for (const std::string& room : roomsOf(c)) {
                addScriptWords(c, room, out);
                if (const auto puzzle = kPuzzleWords.find(room); puzzle != kPuzzleWords.end())
                    for (const std::string& key : puzzle->second)
                        out.push_back({room, key});
                const std::string win =
                    aOptionsFile(folder(c) + room + "/room.ini").getValue("OPTIONS", "VinMessage");
                if (!win.empty())
                    out.push_back({room, win});
            }
        }
        return out;
    }
};

TEST_F(DemoRooms, ScenesNameOnlyPicturesAnimationsParticlesSoundsAndFontsThatLoad) {
    testGraphServer(); // the application brings a file server of its own
    setAssigns();
    logs.clear();
    aImageManager images;
    aSoundManager sounds;
    images.loadList("images:Particles/_images.list", "Particles");
    const NameSet globalSounds = keysOf(ListKind::Sounds, ""),
                  ambientSounds = keysOf(ListKind::Sounds, "Ambient");
    const NameSet particlePictures = keysOf(ListKind::Images, "Particles");
    EXPECT_TRUE(keysOf(ListKind::Particles, "").count("MagicStars"));
    std::set<std::string> objectClasses, itemClasses;
    for (const DemoCase& c : cases()) {
        for (const std::string& room : scenesOf(c)) {
            SCOPED_TRACE(c.name + "/" + room);
            const std::string dir = folder(c) + room + "/";
            const NameSet pictures = keys({dir + "Images/_images.list", "", ListKind::Images, false});
            const NameSet roomSounds = keys({dir + "Sounds/_sounds.list", "", ListKind::Sounds, false});
            images.loadList(dir + "Images/_images.list", room);
            sounds.loadList(dir + "Sounds/_sounds.list", room);
            EXPECT_TRUE(images.getImage("background", room));
            auto hasSound = [&](const std::string& name) {
                return roomSounds.count(name) || globalSounds.count(name);
            };

            // Particle systems draw with the global particle pictures.
            NameSet systems;
            const std::string systemsFile = dir + "Particles/_particles.list";
            const aStringList systemList =
                file_existsPlain(systemsFile) ? aStringList(systemsFile) : aStringList();
            for (const std::string& system : systemList.lines()) {
                systems.insert(system);
                const std::string psys = dir + "Particles/" + system + ".psys";
                aParticleSystem loaded(psys, &images, "particles");
                const aStringList lines(psys);
                for (const std::string& line : lines.lines()) {
                    if (words(line).size() == 2 && words(line)[0] == "texture") {
                        EXPECT_TRUE(particlePictures.count(words(line)[1] + ":Particles")) << system;
                    }
                }
            }

            // A room of the factory's classes; the plain rooms may name their sounds.
            const aOptionsFile roomIni(dir + "room.ini");
            const std::unique_ptr<CRoomBase> made(
                CRoomsManager::CreateRoom(roomIni.getValue("Room", "Class")));
            EXPECT_TRUE(made) << roomIni.getValue("Room", "Class");
            for (const char* key : {"SoundOnEntry", "SoundOnBack", "SoundOnBadClick"}) {
                if (roomIni.hasSectionKey("Room", key)) {
                    EXPECT_TRUE(hasSound(roomIni.getValue("Room", key))) << key;
                }
            }
            if (file_existsPlain(dir + "Sounds/ambient.ini")) {
                for (aOptionsFile ambient(dir + "Sounds/ambient.ini"); !ambient.isEnd();
                     ambient.nextSection())
                    EXPECT_TRUE(ambientSounds.count(ambient.getSectionName() + ":Ambient"));
            }

            aOptionsFile animations;
            if (file_existsPlain(dir + "animations.ini"))
                animations.load(dir + "animations.ini");
            NameSet objects;
            for (aOptionsFile ini(dir + "objects.ini"); !ini.isEnd(); ini.nextSection()) {
                const std::string name = ini.getSectionName(), cls = ini.getString("Class");
                objects.insert(name);
                objectClasses.insert(cls);
                if (cls == "image" || (cls == "text" && ini.hasKey("Image"))) {
                    EXPECT_TRUE(pictures.count(ini.getString("Image"))) << name;
                } else if (cls == "animation") {
                    ASSERT_TRUE(animations.selectSection(name)) << name;
                    EXPECT_TRUE(pictures.count(animations.getString("TextureName"))) << name;
                } else if (cls == "particles") {
                    EXPECT_TRUE(systems.count(name)) << name;
                }
                if (cls == "text") {
                    EXPECT_TRUE(gui.fonts.count(ini.getString("Font"))) << name;
                    EXPECT_TRUE(hasText(ini.getString("StringID"), room)) << name;
                }
            }
            // A glow belongs to an object of the name after its "#s_".
            for (const std::string& name : objects) {
                if (name.starts_with("#s_")) {
                    EXPECT_TRUE(objects.count(name.substr(3))) << name;
                }
            }

            const NameSet items = itemNames(c, room);
            for (aOptionsFile ini(dir + "items.ini"); !ini.isEnd(); ini.nextSection()) {
                const std::string name = ini.getSectionName();
                itemClasses.insert(ini.hasKey("Class") ? ini.getString("Class") : "Item");
                std::vector<std::string> named = list(ini, "Object");
                for (const char* key : {"ObjectOnMouseHover", "ObjectOnItemLocked"})
                    if (ini.hasKey(key))
                        named.push_back(ini.getString(key));
                for (const std::string& object : named)
                    EXPECT_TRUE(objects.count(object)) << name << " " << object;
                for (const char* key :
                     {"SoundOnClickUse", "SoundOnBadClickUse", "SoundOnApplyItemToItem",
                      "SoundOnBadApplyItemToItem", "SoundOnUnlock", "SoundOnPick", "SoundOnStartAnim"}) {
                    if (ini.hasKey(key)) {
                        EXPECT_TRUE(hasSound(ini.getString(key))) << name << " " << key;
                    }
                }
                // Doors and close-ups lead to rooms of their own case, or back to the room the player
                // came from.
                if (ini.hasKey("UseRoom")) {
                    const std::string target = ini.getString("UseRoom");
                    EXPECT_TRUE(target == "_BACK" || caseHas(c, target)) << name;
                }
                for (const char* key : {"ContainerShow", "ContainerHide"})
                    for (const std::string& shown : list(ini, key))
                        EXPECT_TRUE(items.count(shown)) << name << " " << shown;
            }
        }
    }
    EXPECT_EQ(objectClasses, (std::set<std::string>{"animation", "image", "particles", "text"}));
    EXPECT_EQ(itemClasses, (std::set<std::string>{"Container", "Door", "Item", "ZoomRoom"}));
    for (const char* cup : {"CUP1", "CUP2", "CUP3"})
        EXPECT_TRUE(itemNames(cases()[0], "room_Hall").count(cup)) << cup;
    EXPECT_EQ(logs.messages(), std::vector<std::string>());
}

TEST_F(DemoRooms, PersonageScriptsNameItemsAndTextsThatExist) {
    // The game plays these cases, one after the other.
    std::vector<std::string> names;
    for (const DemoCase& c : cases())
        names.push_back(c.name);
    EXPECT_EQ(aStringList("investigations:_investigations.list").lines(), names);
    for (const DemoCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> rooms = roomsOf(c);
        ASSERT_FALSE(rooms.empty());
        EXPECT_EQ(rooms.front(), c.hub);
        for (const std::string& room : rooms) {
            SCOPED_TRACE(room);
            const NameSet items = itemNames(c, room);
            for (aOptionsFile ai(folder(c) + room + "/" + c.personage + ".ai"); !ai.isEnd();
                 ai.nextSection()) {
                const std::string section = ai.getSectionName();
                if (section == "INVESTIGATION") {
                    expectCaseItems(c, ai);
                    continue;
                }
                EXPECT_TRUE(section == "ROOM" || items.count(section)) << section;
                for (const char* key : {"FirstEnter", "EnterToRoom", "RoomTask", "About", "BadUse"}) {
                    if (ai.hasKey(key)) {
                        EXPECT_TRUE(hasText(ai.getString(key), room)) << section << " " << key;
                    }
                }
                // The success text shows in the room where the carried item is used.
                if (ai.hasKey("SuccessApply")) {
                    const std::string useRoom = before(ai.getString("UseTo"), ':', false);
                    EXPECT_TRUE(hasText(ai.getString("SuccessApply"), useRoom)) << section;
                }
                for (const char* key : {"QuestItemsToFind", "MustClickItems", "MustUseItems"})
                    for (const std::string& item : list(ai, key))
                        EXPECT_TRUE(items.count(item)) << section << " " << item;
                // "room:item", or a word the rooms read: used where it lies, or kept out of the
                // inventory.
                const std::string target = ai.hasKey("UseTo") ? ai.getString("UseTo") : "";
                const size_t colon = target.find(':');
                const std::string targetItem = target.substr(colon + 1);
                if (!target.empty() && targetItem != "ONESELF" && targetItem != "NONE") {
                    ASSERT_NE(colon, std::string::npos) << target;
                    EXPECT_TRUE(caseHas(c, target.substr(0, colon))) << target;
                    EXPECT_TRUE(itemNames(c, target.substr(0, colon)).count(targetItem)) << target;
                }
            }
        }

        const aOptionsFile investigation(folder(c) + "_investigation.ini");
        EXPECT_EQ(investigation.getValue("Personages", "PersonagesList"), c.personage);
        EXPECT_EQ(investigation.getValue("Personages", "StartPersonages"), c.personage);
        aOptionsFile ai(folder(c) + c.personage + ".ai");
        ASSERT_TRUE(ai.selectSection("INVESTIGATION"));
        EXPECT_TRUE(hasText(ai.getString("InvTask"), c.name));
        // The case's must-do lists add up over its sections, and over those of its rooms' files.
        for (ai.first(); !ai.isEnd(); ai.nextSection()) {
            EXPECT_EQ(ai.getSectionName(), "INVESTIGATION");
            expectCaseItems(c, ai);
        }
    }
    EXPECT_EQ(logs.messages(), std::vector<std::string>());
}

// The quest items of a room's item group: the group's title (the first one's "ISpyGroup") and how
// many they are.
std::pair<std::string, size_t> questGroup(const std::string& itemsIni, const std::string& group) {
    std::string title;
    size_t count = 0;
    for (aOptionsFile items(itemsIni); !items.isEnd(); items.nextSection()) {
        if (!items.hasKey("Group") || items.getString("Group") != group || !items.hasKey("IsQuestItem") ||
            items.getString("IsQuestItem") == "0")
            continue;
        if (count++ == 0 && items.hasKey("ISpyGroup"))
            title = items.getString("ISpyGroup");
    }
    return {title, count};
}

// Each line the notepad's task lists show has its text: the case's tasks, from its own file and its
// rooms' files, among the investigation's texts, a room's tasks and hidden objects among the room's,
// a group of hidden objects or of quest items once for each count that may be left of it. A room's
// lists add up over its "ROOM" sections.
TEST_F(DemoRooms, EveryTaskOnTheNotepadHasItsText) {
    for (const DemoCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto expectCaseTasksText = [this, &c](const aOptionsFile& ai) {
            for (const char* key : {"MustClickItems", "MustUseItems", "EvidencesToFind"})
                for (const std::string& item : list(ai, key))
                    EXPECT_TRUE(hasText(item, c.name)) << item;
        };
        for (aOptionsFile investigation(folder(c) + c.personage + ".ai"); !investigation.isEnd();
             investigation.nextSection())
            expectCaseTasksText(investigation);
        for (const std::string& room : roomsOf(c)) {
            SCOPED_TRACE(room);
            for (aOptionsFile ai(folder(c) + room + "/" + c.personage + ".ai"); !ai.isEnd();
                 ai.nextSection()) {
                if (ai.getSectionName() == "INVESTIGATION")
                    expectCaseTasksText(ai);
                if (ai.getSectionName() != "ROOM")
                    continue;
                for (const char* key : {"QuestItemsToFind", "MustClickItems", "MustUseItems"})
                    for (const std::string& item : list(ai, key))
                        EXPECT_TRUE(hasText(item, room)) << item;
                for (const std::string& group : list(ai, "QuestItemsGroupsToFind")) {
                    const auto [title, count] = questGroup(folder(c) + room + "/items.ini", group);
                    EXPECT_GT(count, 0u) << group;
                    EXPECT_FALSE(title.empty()) << group;
                    expectCountedLines(title, count, room);
                }
            }
            for (aOptionsFile items(folder(c) + room + "/items.ini"); !items.isEnd(); items.nextSection()) {
                if (!items.hasKey("IsISpyItem") || items.getString("IsISpyItem") == "0")
                    continue;
                const std::string name = items.getSectionName();
                const size_t objects = list(items, "Object").size();
                if (objects < 2) {
                    EXPECT_TRUE(hasText(name, room)) << name;
                    continue;
                }
                expectCountedLines(name, objects, room);
            }
        }
    }
}

// Every state of a room's list fits the notepad's half for it: the tallest of the room's task
// texts, as the game starts it and as the story turns it, over the tallest text of each of its lines
// at every count, in the notepad's font and width, with its bullet. The task texts themselves, the
// case's and the room's, show whole in their text widgets, which draw no line that starts below them.
TEST_F(DemoRooms, EveryStateOfARoomsTaskListFitsItsNotepad) {
    testGraphServer();
    setAssigns();
    aFont font("fonts:small.fnt");
    const auto rect = [this](size_t at) {
        int x = 0, y = 0, w = 0, h = 0;
        std::sscanf(gui.prop(at, "AreaRect").c_str(), "%d %d %d %d", &x, &y, &w, &h);
        return std::array<int, 4>{x, y, w, h};
    };
    const auto height = [&font](const std::wstring& text, int width) {
        GUI::StaticText line("line");
        line.Initialize();
        line.SetFont(&font);
        line.SetArea(0, 0, u16(width), 1024);
        line.SetText(text);
        return line.GetTextHeight();
    };
    font.setScale(1.0f);
    const f32 bullet = font.getTextSizeW(L"- ").width;
    for (const DemoCase& c : cases()) {
        SCOPED_TRACE(c.name);
        size_t notepad = 0;
        for (size_t at : gui.find(c.personage))
            if (gui.widgets[at].parent == gui.find("PersonagesNotepads")[0])
                notepad = at;
        size_t text = 0, text2 = 0;
        for (size_t at : gui.find("text"))
            if (gui.widgets[at].parent == notepad)
                text = at;
        for (size_t at : gui.find("text2"))
            if (gui.widgets[at].parent == notepad)
                text2 = at;
        ASSERT_NE(text, 0u);
        ASSERT_NE(text2, 0u);
        const auto pad = rect(notepad), half = rect(text2);
        const auto expectWhole = [&](const std::string& key, const std::wstring& task,
                                     const std::array<int, 4>& widget) {
            const f32 lastLine = height(task, widget[2]) - font.getHeight();
            EXPECT_LT(lastLine, f32(widget[3])) << key << ": its last line starts below its widget";
        };
        for (aOptionsFile ai(folder(c) + c.personage + ".ai"); !ai.isEnd(); ai.nextSection())
            if (ai.hasKey("InvTask"))
                if (const std::wstring* task = texts.findString(ai.getString("InvTask"), c.name))
                    expectWhole(ai.getString("InvTask"), *task, rect(text));
        for (const std::string& room : roomsOf(c)) {
            SCOPED_TRACE(room);
            std::vector<std::string> headers;
            std::vector<std::vector<std::string>> lines;
            for (aOptionsFile ai(folder(c) + room + "/" + c.personage + ".ai"); !ai.isEnd();
                 ai.nextSection()) {
                if (ai.getSectionName() != "ROOM")
                    continue;
                if (ai.hasKey("RoomTask"))
                    headers.push_back(ai.getString("RoomTask"));
                for (const char* key : {"QuestItemsToFind", "MustClickItems", "MustUseItems"})
                    for (const std::string& item : list(ai, key))
                        lines.push_back({item});
                for (const std::string& group : list(ai, "QuestItemsGroupsToFind")) {
                    lines.emplace_back();
                    const auto [title, count] = questGroup(folder(c) + room + "/items.ini", group);
                    for (size_t left = 1; left <= count; ++left)
                        lines.back().push_back(title + "_" + std::to_string(left));
                }
            }
            for (aOptionsFile items(folder(c) + room + "/items.ini"); !items.isEnd(); items.nextSection()) {
                if (!items.hasKey("IsISpyItem") || items.getString("IsISpyItem") == "0")
                    continue;
                const size_t objects = list(items, "Object").size();
                lines.emplace_back();
                for (size_t left = 1; left <= objects && objects > 1; ++left)
                    lines.back().push_back(items.getSectionName() + "_" + std::to_string(left));
                if (objects < 2)
                    lines.back().push_back(items.getSectionName());
            }
            for (aOptionsFile events(folder(c) + "_events.ini"); !events.isEnd(); events.nextSection())
                if (events.hasKey("TypeInfo") && events.getString("TypeInfo") == "RoomTask" &&
                    events.getString("Item") == room + ":ROOM")
                    headers.push_back(events.getString("NewInfo"));
            f32 bottom = 0;
            for (const std::string& header : headers)
                if (const std::wstring* task = texts.findString(header, room)) {
                    bottom = std::max(bottom, height(*task, half[2]));
                    expectWhole(header, *task, half);
                }
            for (const std::vector<std::string>& line : lines) {
                f32 tallest = 0;
                for (const std::string& key : line)
                    if (const std::wstring* text = texts.findString(key, room))
                        tallest = std::max(tallest, height(*text, half[2] - int(bullet)));
                bottom += tallest;
            }
            EXPECT_LE(f32(half[1]) + bottom, f32(pad[3])) << half[1] << "+" << bottom;
        }
    }
}

// The story events of each case: each of a known class, in a room of the case, after events that
// exist earlier in the file, with a text, and with completion entries that name the case's personage
// and rooms or items of the case; a comic scene has its pages. Each case is won and then closed, the
// last one with the story's end.
TEST_F(DemoRooms, StoryEventsNameRoomsEventsItemsTextsAndPagesThatExist) {
    for (const DemoCase& c : cases()) {
        SCOPED_TRACE(c.name);
        aOptionsFile events(folder(c) + "_events.ini");
        NameSet names, earlier;
        for (events.first(); !events.isEnd(); events.nextSection())
            names.insert(events.getString("EventName"));
        std::vector<std::string> classes;
        for (events.first(); !events.isEnd(); events.nextSection()) {
            const std::string name = events.getString("EventName");
            SCOPED_TRACE(name);
            classes.push_back(events.getSectionName());
            EXPECT_TRUE(CSpyEventsManager::CreateEvent(events.getSectionName()));
            if (events.hasKey("Location")) {
                EXPECT_TRUE(caseHas(c, events.getString("Location")));
            }
            // An event waits only for events before it in the file.
            for (const std::string& after : list(events, "AfterEvents"))
                EXPECT_TRUE(earlier.count(after)) << after;
            earlier.insert(name);
            if (events.hasKey("TextId")) {
                EXPECT_TRUE(hasText(events.getString("TextId"), c.name));
            }
            // "@personage:room:item" asks the personage, "room:item" the item's own win flag.
            for (std::string entry : list(events, "WinItemsList")) {
                const bool asksPersonage = entry.starts_with("@");
                if (asksPersonage) {
                    ASSERT_TRUE(entry.starts_with("@" + c.personage + ":")) << entry;
                    entry = entry.substr(c.personage.size() + 2);
                }
                const std::string room = before(entry, ':', false), item = entry.substr(room.size() + 1);
                EXPECT_TRUE(caseHas(c, room)) << entry;
                if (asksPersonage) {
                    EXPECT_TRUE(item == "TASK" || itemNames(c, room).count(item)) << entry;
                } else {
                    aOptionsFile items(folder(c) + room + "/items.ini");
                    EXPECT_TRUE(items.hasSectionKey(item, "IsWinItem")) << entry;
                }
            }
            if (events.hasKey("ComicsName")) {
                EXPECT_TRUE(
                    file_existsPlain(folder(c) + "Comics/" + events.getString("ComicsName") + "_p1.jpg"));
            }
            if (events.getSectionName() == "InvestigationWin") {
                EXPECT_EQ(events.hasKey("IsEndGame"), c.name == cases().back().name);
            }
        }
        EXPECT_EQ(names.size(), classes.size());
        ASSERT_GE(classes.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(classes.end() - 2, classes.end()),
                  (std::vector<std::string>{"InvestigationWin", "InvestigationClose"}));
    }
    EXPECT_EQ(logs.messages(), std::vector<std::string>());
}

// The rooms every investigation shares, which the game registers at start, and the demo's
// evidence box and comic pages.
TEST_F(DemoRooms, SharedRoomsCardAndComicPagesLoad) {
    testGraphServer(); // the application brings a file server of its own
    setAssigns();
    logs.clear();
    aImageManager images;
    aSoundManager sounds;
    const DemoCase& demo = cases()[0];
    struct Shared {
        std::string folder, cls;
    };
    const std::vector<Shared> shared = {{"investigations:_GlobalMap/", "GlobalMap"},
                                        {"investigations:_InvestigationCards/", "InvCards"},
                                        {folder(demo) + kEvidenceBox + "/", "EvidenceBox"}};
    std::map<std::string, aOptionsFile> items;
    for (const Shared& room : shared) {
        SCOPED_TRACE(room.folder);
        EXPECT_EQ(aOptionsFile(room.folder + "room.ini").getValue("Room", "Class"), room.cls);
        const NameSet pictures = keys({room.folder + "Images/_images.list", "", ListKind::Images, false});
        images.loadList(room.folder + "Images/_images.list", room.cls);
        EXPECT_TRUE(images.getImage("background", room.cls));
        NameSet objects;
        for (aOptionsFile ini(room.folder + "objects.ini"); !ini.isEnd(); ini.nextSection()) {
            objects.insert(ini.getSectionName());
            EXPECT_TRUE(pictures.count(ini.getString("Image"))) << ini.getSectionName();
        }
        items[room.cls].load(room.folder + "items.ini");
        for (aOptionsFile& ini = items[room.cls]; !ini.isEnd(); ini.nextSection())
            EXPECT_TRUE(objects.count(ini.getString("Object"))) << ini.getSectionName();
    }

    // Each place on the map is a door to a room of one case, whose personage may use it; a case's
    // personage may use the doors to its own rooms, and only those. Every case has a place.
    sounds.loadList("investigations:_GlobalMap/Sounds/_sounds.list", "_GlobalMap");
    EXPECT_TRUE(sounds.hasSound("cursor_hover_icon", "_GlobalMap"));
    texts.loadFile("language:Investigations/_GlobalMap/items.txt", "_GlobalMap");
    std::map<std::string, int> doorsOfCase;
    aOptionsFile& map = items["GlobalMap"];
    for (map.first(); !map.isEnd(); map.nextSection()) {
        const std::string door = map.getSectionName();
        SCOPED_TRACE(door);
        EXPECT_EQ(map.getString("Class"), "Door");
        EXPECT_TRUE(hasText(door, "_GlobalMap"));
        int owners = 0;
        for (const DemoCase& c : cases()) {
            aOptionsFile ai(folder(c) + "GlobalMap.AI/" + c.personage + ".ai");
            const bool own = caseHas(c, map.getString("UseRoom"));
            EXPECT_EQ(ai.selectSection(door), own) << c.name;
            if (own) {
                EXPECT_EQ(ai.getString("UseTo"), "ONESELF");
                ++doorsOfCase[c.name];
                ++owners;
            }
        }
        EXPECT_EQ(owners, 1);
    }
    EXPECT_EQ(doorsOfCase, (std::map<std::string, int>{{"Demo", 2}, {"Lab", 1}, {"Town", 1}}));

    // Every find that a case's pick takes to the board (its record's ClickUse "INVCARD") has its
    // thumbnail there, and every thumbnail is such a find's. A thumbnail shows only beside a visible
    // "<Group>_OPENED" item, in a place of its own; its card is a JNG of the dialog's size.
    NameSet toBoard, thumbnails;
    for (const DemoCase& c : cases())
        for (const std::string& room : roomsOf(c))
            for (aOptionsFile ai(folder(c) + room + "/" + c.personage + ".ai"); !ai.isEnd(); ai.nextSection())
                if (ai.hasKey("ClickUse") && ai.getString("ClickUse") == "INVCARD")
                    toBoard.insert("ICO_" + ai.getSectionName());
    aOptionsFile& cards = items["InvCards"];
    aOptionsFile cardObjects("investigations:_InvestigationCards/objects.ini");
    std::vector<std::pair<std::string, aRect>> places;
    for (cards.first(); !cards.isEnd(); cards.nextSection())
        if (cards.getSectionName().starts_with("ICO_")) {
            thumbnails.insert(cards.getSectionName());
            ASSERT_TRUE(cardObjects.selectSection(cards.getString("Object"))) << cards.getSectionName();
            const aImage* picture = images.getImage(cardObjects.getString("Image"), "InvCards");
            ASSERT_TRUE(picture) << cards.getSectionName();
            places.emplace_back(cards.getSectionName(),
                                aRect{i16(cardObjects.getInt("X")), i16(cardObjects.getInt("Y")),
                                      u16(picture->getWidth()), u16(picture->getHeight())});
        }
    EXPECT_EQ(thumbnails, toBoard);
    for (size_t i = 0; i < places.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            aRect overlap;
            places[i].second.intersect(overlap, places[j].second);
            EXPECT_TRUE(overlap.w == 0 || overlap.h == 0) << places[i].first << " over " << places[j].first;
        }
    for (const std::string& thumbnail : thumbnails) {
        SCOPED_TRACE(thumbnail);
        ASSERT_TRUE(cards.selectSection(thumbnail));
        EXPECT_EQ(cards.getString("Visible"), "0");
        ASSERT_TRUE(cards.selectSection(cards.getString("Group") + "_OPENED"));
        EXPECT_TRUE(!cards.hasKey("Visible") || cards.getInt("Visible") != 0);
        aImage card("investigations:_InvestigationCards/InvCards/" + thumbnail.substr(4) + ".jng", 0, 0);
        EXPECT_EQ(card.getWidth(), 320);
        EXPECT_EQ(card.getHeight(), 280);
    }

    // The box holds the evidence of the case, hidden until it comes: handed in by a room, where an
    // item of its name is evidence, or shown by a story event.
    NameSet comes;
    for (const std::string& room : roomsOf(demo))
        for (aOptionsFile ai(folder(demo) + room + "/" + demo.personage + ".ai"); !ai.isEnd();
             ai.nextSection())
            if (ai.hasKey("ClickUse") && ai.getString("ClickUse") == "EVIDENCE")
                comes.insert(ai.getSectionName());
    for (aOptionsFile events(folder(demo) + "_events.ini"); !events.isEnd(); events.nextSection())
        if (events.getSectionName() == "EventForItem" && events.hasKey("ShowItem") &&
            before(events.getString("ShowItem"), ':', false) == kEvidenceBox)
            comes.insert(events.getString("ShowItem").substr(kEvidenceBox.size() + 1));
    aOptionsFile& box = items["EvidenceBox"];
    for (box.first(); !box.isEnd(); box.nextSection()) {
        EXPECT_TRUE(comes.count(box.getSectionName())) << box.getSectionName();
        EXPECT_EQ(box.getString("Visible"), "0");
    }

    // Two pages, counted to the first gap.
    for (const char* page : {"Intro_p1.jpg", "Intro_p2.jpg"}) {
        aImage picture(folder(demo) + "Comics/" + page, 0, 0);
        EXPECT_EQ(picture.getWidth(), 1024) << page;
        EXPECT_EQ(picture.getHeight(), 768) << page;
    }
    EXPECT_FALSE(file_existsPlain(folder(demo) + "Comics/Intro_p3.jpg"));
    EXPECT_EQ(logs.messages(), std::vector<std::string>());
}

// The town garden's puzzles: each room of its class, holding the items, sections and sounds its class
// looks up, its numbers readable as the class reads them, and the garden's finds each going where
// they are used.
TEST_F(DemoRooms, TheGardenPuzzlesHoldWhatTheirClassesLookUp) {
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    const std::vector<Puzzle> puzzles = {
        {"zoom_CrabPuzzle",
         "CrabPuzzleRoom",
         {"APPLE", "PROBKA", "SIGARETY", "ZIPPO", "APPLE_DYR", "PROBKA_DYR", "SIGARETY_DYR", "ZIPPO_DYR",
          "TARGET_DYR", "CRAB", "CRAB_BEZ_CRISTALA", "CRISTAL", "PALKA", "PALKA1", "PALKA2"},
         {"CrabPuzzleRoomOptions", "CrabPuzzleRoomCoords"},
         {"crab_movement", "crab_catch", "crab_earring_drop"}},
        {"zoom_GardenRose",
         "GardenRoseRoom",
         {"LEAF", "LEAF2", "LEAF_SHADOW", "LISTBUG1", "LISTBUG2", "BUG1", "BUG2", "ROSE", "CENTER", "BLOOD",
          "PETAL1", "PETAL2"},
         {"BugsSettings", "Rose", "Animation", "PhysEngine", "LEAF", "LEAF2", "PETAL1", "PETAL2"},
         {"leaves_bug_put"}},
        {"zoom_NetPuzzle",
         "cNetPuzzleRoom",
         {"ROPE1", "ROPE2", "ROPE3", "ROPE4", "PELUNA_KEYS"},
         {"Lines"},
         {"rope_removed", "rope_wrong"}},
        {"zoom_Warehouse",
         "WarehouseRoom",
         {"PULT", "PULT_LOCK", "KRUK", "LUCH", "LIGHT_ON", "DUST", "LASTWIN_ITEM"},
         {"Timers", "Kruk", "PhysEngine", "KRUK"},
         {"warehouse_hook_falloff"}},
        {"zoom_SandCleaning",
         "RoomCleaning",
         {"SAND", "TATU", "PATCH1", "PATCH2"},
         {"Clearing"},
         {"sand_cleaning"}},
    };
    logs.clear();
    expectPuzzles(town, puzzles);
    // The rose's and the warehouse's numbers are read strictly: every one is a number.
    for (const auto& [room, sections] :
         {std::pair{"zoom_GardenRose", std::vector<std::string>{"Animation", "PhysEngine"}},
          std::pair{"zoom_Warehouse", std::vector<std::string>{"Timers", "PhysEngine"}}}) {
        aOptionsFile ini(folder(town) + room + "/room.ini");
        for (const std::string& section : sections) {
            ASSERT_TRUE(ini.selectSection(section));
            std::vector<std::string> keys;
            for (ini.firstKey(); !ini.isKeysEnd(); ini.nextKey())
                if (ini.getKeyName() != "Items")
                    keys.push_back(ini.getKeyName());
            EXPECT_FALSE(keys.empty());
            for (const std::string& key : keys) {
                f32 value = 0;
                EXPECT_TRUE(ReadStrictFloat(ini, key, value, room)) << key;
            }
        }
    }
    // Each of the garden's finds is used in a close-up of the garden.
    aOptionsFile garden(folder(town) + "room_Garden/Corwin.ai");
    for (const char* find : {"APPLE", "CORK", "PACKET_OF_CIGARETTES", "LIGHTER", "TWIG", "BRUSH"}) {
        ASSERT_TRUE(garden.selectSection(find)) << find;
        const std::string target = garden.getString("UseTo");
        const std::string room = before(target, ':', false);
        EXPECT_TRUE(room == "zoom_CrabPuzzle" || room == "zoom_SandCleaning") << target;
        EXPECT_TRUE(itemNames(town, room).count(target.substr(room.size() + 1))) << target;
    }
    EXPECT_EQ(logs.messages(), std::vector<std::string>());
}

// The town's sliding tiles and dark desk: each room of its class with what its class looks up; the
// desk's light is the torch of the shower room, and each room's win item is one the case waits for.
TEST_F(DemoRooms, TheTilesAndTheDeskHoldWhatTheirClassesLookUp) {
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    logs.clear();
    expectPuzzles(
        town,
        {{"zoom_Tiles",
          "PiatnashkiRoom",
          {"CELL11", "CELL12", "CELL13", "CELL21", "CELL22", "CELL23", "LID", "CARD"},
          {"Options"},
          {"heartbox_figure_move", "heartbox_open"}},
         {"zoom_Table", "TanPheisRoom", {"BEAM", "PRINT", "PRINT2"}, {"OPTIONS"}, {"flashlight_turn"}}});
    aOptionsFile desk(folder(town) + "zoom_Table/room.ini");
    EXPECT_TRUE(itemNames(town, "room_Shower").count(desk.getValue("OPTIONS", "ItemOnCursor.name")));
    aOptionsFile events(folder(town) + "_events.ini");
    std::string waited;
    for (events.first(); !events.isEnd(); events.nextSection())
        if (events.hasKey("WinItemsList"))
            waited += events.getString("WinItemsList") + ",";
    for (const char* win : {"zoom_Tiles:CARD", "zoom_Table:PRINT2"})
        EXPECT_NE(waited.find(std::string(win) + ","), std::string::npos) << win;
    EXPECT_EQ(logs.messages(), std::vector<std::string>());
}

// The dark desk finds the print under the pointer, while the player sees the torch's light: wherever
// the beam's light falls on the print, the pointer's point finds it, so a sweep of the light across
// the desk over the print shows it. Lit: the beam at a quarter of its brightest or more; the print:
// its ink.
TEST_F(DemoRooms, TheDesksTorchFindsThePrintWhereverItsLightFallsOnIt) {
    testGraphServer();
    setAssigns();
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    const std::string dir = folder(town) + "zoom_Table/";
    const aOptionsFile room(dir + "room.ini"), items(dir + "items.ini"), objects(dir + "objects.ini");
    auto picture = [&](const std::string& item) {
        const std::string object = items.getValue(room.getValue("OPTIONS", item), "Object");
        return std::make_unique<aImage>(dir + "Images/" + objects.getValue(object, "Image") + ".png",
                                        platform::FMT_A8R8G8B8, platform::FMT_A8R8G8B8);
    };
    const std::unique_ptr<aImage> beam = picture("ItemOnCursor.roomName"), print = picture("ItemOnTable");
    const std::string printObject = items.getValue(room.getValue("OPTIONS", "ItemOnTable"), "Object");
    const int printX = std::atoi(objects.getValue(printObject, "X").c_str()),
              printY = std::atoi(objects.getValue(printObject, "Y").c_str());
    const int grabX = std::atoi(room.getValue("OPTIONS", "ItemOnCursor.dx").c_str()),
              grabY = std::atoi(room.getValue("OPTIONS", "ItemOnCursor.dy").c_str());
    ASSERT_EQ(objects.getValue(printObject, "AlphaClick"), "") << "the print's hit test is its alpha";
    u32 brightest = 0;
    for (int y = 0; y < beam->getHeight(); ++y)
        for (int x = 0; x < beam->getWidth(); ++x)
            brightest = std::max(brightest, beam->getPixel(x, y) >> 24);
    auto alpha = [](const aImage& image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.getWidth() && y < image.getHeight() ? image.getPixel(x, y) >> 24
                                                                                 : 0u;
    };
    std::vector<std::pair<int, int>> ink;
    for (int y = 0; y < print->getHeight(); y += 2)
        for (int x = 0; x < print->getWidth(); x += 2)
            if (alpha(*print, x, y) >= 0x80)
                ink.push_back({printX + x, printY + y});
    ASSERT_FALSE(ink.empty());
    // Pointer points (room pixels) whose light falls on the print's ink, on a grid of 3.
    int lit = 0, missed = 0;
    for (int py = printY + grabY; py < printY + print->getHeight() - grabY; py += 3)
        for (int px = printX + grabX; px < printX + print->getWidth() - grabX; px += 3) {
            const bool falls = std::any_of(ink.begin(), ink.end(), [&](const std::pair<int, int>& at) {
                return alpha(*beam, at.first - px - grabX, at.second - py - grabY) * 4 >= brightest;
            });
            if (!falls)
                continue;
            ++lit;
            missed += alpha(*print, px - printX, py - printY) == 0;
        }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(missed, 0) << "of " << lit << " points whose light shows the print";
}

// The tiles' shuffle swaps any two cells, so it lays out every order of the tiles, half of them out
// of the slides' reach of the other half: the data must ask for a win that each half holds. With
// the gap at each tile the shuffle may hide, every layout is walked back from the wins by slides.
TEST_F(DemoRooms, EveryLayoutTheTilesShuffleCanDealSlidesToTheWin) {
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    aOptionsFile ini(folder(town) + "zoom_Tiles/room.ini");
    ASSERT_TRUE(ini.selectSection("Options"));
    const int rows = ini.getInt("rows"), cols = ini.getInt("cols");
    ASSERT_GT(rows * cols, 1);
    ASSERT_LE(rows * cols, 9) << "a layout of more tiles is too many to walk";
    // A layout is the home cell of the tile in each cell, in row order, as one char each.
    std::set<int> win;
    for (const std::string& cell : words(ini.getString("win_order")))
        win.insert((cell[0] - '1') * cols + (cell[1] - '1'));
    const int cells = rows * cols;
    std::string home;
    for (int i = 0; i < cells; ++i)
        home += char(i);
    for (int gap = 0; gap < cells; ++gap) {
        if (win.count(gap))
            continue;
        SCOPED_TRACE("gap at home cell " + std::to_string(gap));
        std::set<std::string> reached;
        std::vector<std::string> open;
        std::string layout = home;
        do
            if (std::all_of(win.begin(), win.end(), [&](int t) { return layout[size_t(t)] == char(t); }) &&
                reached.insert(layout).second)
                open.push_back(layout);
        while (std::next_permutation(layout.begin(), layout.end()));
        while (!open.empty()) {
            const std::string at = open.back();
            open.pop_back();
            const int g = int(at.find(char(gap)));
            for (const int n : {g - cols, g + cols, g % cols ? g - 1 : -1, (g + 1) % cols ? g + 1 : -1}) {
                if (n < 0 || n >= cells)
                    continue;
                std::string next = at;
                std::swap(next[size_t(g)], next[size_t(n)]);
                if (reached.insert(next).second)
                    open.push_back(next);
            }
        }
        size_t layouts = 1;
        for (int i = 2; i <= cells; ++i)
            layouts *= size_t(i);
        EXPECT_EQ(reached.size(), layouts);
    }
}

// The puzzle box and the figurines: each room of its class with the items, sections and sounds it
// looks up; the jade disk of the square is the box's missing disk; the figurines' names end with
// their section's number.
TEST_F(DemoRooms, TheBoxAndTheFigurinesHoldWhatTheirClassesLookUp) {
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    const std::vector<Puzzle> puzzles = {
        {"zoom_Box",
         "ChineseBoxPuzzleRoom",
         {"COVER", "LIGHTS", "BOXISOPEN", "DISK1", "DISK2", "ELEMENT1"},
         {"Angles", "Connections", "Timer", "AutoRotate"},
         {"chinbox_rotating", "chinbox_putitem", "chinbox_clickitem", "chinbox_itemvalidated",
          "chinbox_open"}},
        {"zoom_Figures",
         "ChineseFigurinePuzzleRoom",
         {"FIGURE1", "FIGURE2", "FIGURE3", "COIN"},
         {"FIGURES", "FIGURE_1", "FIGURE_2", "FIGURE_3"},
         {"chinfigure_select", "chinfigure_swap", "chinfigure_win"}},
    };
    expectPuzzles(town, puzzles);
    aOptionsFile box(folder(town) + "zoom_Box/room.ini");
    EXPECT_EQ(box.getValue("Connections", "DISK2"), "JADE");
    EXPECT_TRUE(itemNames(town, "room_Town").count("JADE"));
    aOptionsFile figures(folder(town) + "zoom_Figures/room.ini");
    EXPECT_EQ(figures.getValue("FIGURES", "ItemToShow"), "zoom_Figures:COIN");
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(figures.getValue("FIGURE_" + std::to_string(n), "name"), "FIGURE" + std::to_string(n));
}

// The lamp table's picture of a lamp in its own hole shows it burning: over the dark hole it gives
// several times the light of that lamp's picture in the other hole, where it stands dark.
TEST_F(DemoRooms, TheLampTableShowsALampBurningOnlyInItsOwnHole) {
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    const std::string room = folder(town) + "zoom_Lamps/";
    aOptionsFile items(room + "items.ini"), objects(room + "objects.ini");
    // The picture's light laid over black: the mean of each pixel's brightest channel times its alpha.
    const auto lightOf = [&](int lamp, int hole) {
        const std::string item = std::to_string(lamp) + "_IN_" + std::to_string(hole);
        EXPECT_TRUE(items.selectSection(item)) << item;
        EXPECT_TRUE(objects.selectSection(items.getString("Object"))) << item;
        u32 size = 0;
        std::unique_ptr<u8, decltype(&std::free)> bytes(
            static_cast<u8*>(
                file_readFullAndMalloc(room + "Images/" + objects.getString("Image") + ".png", &size)),
            &std::free);
        platform::DecodedImage picture;
        if (!bytes || platform::decodeImage(bytes.get(), size, picture) != platform::S_OK ||
            picture.argb.empty()) {
            ADD_FAILURE() << item << ": no picture";
            return 0.0;
        }
        double light = 0;
        for (const u32 p : picture.argb)
            light += double(std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF})) * double(p >> 24) / 255.0;
        return light / double(picture.argb.size());
    };
    const int lamps = std::stoi(aOptionsFile(room + "room.ini").getValue("Table", "count"));
    ASSERT_GE(lamps, 2);
    // A Solve leaves a lamp set by hand into another's hole where it stands: the hole's own lamp is
    // drawn over it (items are drawn in the order of their objects).
    std::vector<std::string> drawn;
    for (objects.first(); !objects.isEnd(); objects.nextSection())
        drawn.push_back(objects.getSectionName());
    const auto drawnAt = [&](int lamp, int hole) {
        EXPECT_TRUE(items.selectSection(std::to_string(lamp) + "_IN_" + std::to_string(hole)));
        return std::find(drawn.begin(), drawn.end(), items.getString("Object")) - drawn.begin();
    };
    for (int lamp = 1; lamp <= lamps; ++lamp)
        for (int hole = 1; hole <= lamps; ++hole)
            if (hole != lamp) {
                EXPECT_GT(lightOf(lamp, lamp), 2.0 * lightOf(lamp, hole)) << lamp << " in " << hole;
                EXPECT_GT(drawnAt(hole, hole), drawnAt(lamp, hole)) << lamp << " in " << hole;
            }
}

// The town's square and garden: each place the player walks into, the way back left out, has a mark
// of its own on the notepad's line of places, and the story gives that mark its use. A place that
// opens only once its things are in hand still counts and the hints point at its mark: shut, it
// sparkles all the same and its words when clicked say what it waits for.
TEST_F(DemoRooms, EveryPlaceOfTheTownHasItsMarkAndAShutPlaceSaysWhatItWaitsFor) {
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    std::set<std::string> marksGivenAUse;
    for (aOptionsFile events(folder(town) + "_events.ini"); !events.isEnd(); events.nextSection())
        if (events.hasKey("TypeInfo") && events.getString("TypeInfo") == "UseTo")
            marksGivenAUse.insert(events.getString("Item"));
    struct Hub {
        const char* room;
        const char* places;
        const char* wayBack;
    };
    for (const Hub& hub :
         {Hub{"room_Town", "TOWN_PLACES", ""}, Hub{"room_Garden", "GARDEN_PLACES", "SQUARE"}}) {
        SCOPED_TRACE(hub.room);
        std::set<std::string> expectedMarks, marks, shut;
        for (aOptionsFile items(folder(town) + hub.room + "/items.ini"); !items.isEnd();
             items.nextSection()) {
            const std::string name = items.getSectionName();
            const std::string cls = items.hasKey("Class") ? items.getString("Class") : "";
            if ((cls == "ZoomRoom" || cls == "Door") && name != hub.wayBack)
                expectedMarks.insert(name + "_MARK");
            if (items.hasKey("Group") && items.getString("Group") == hub.places)
                marks.insert(name);
            for (const char* key : {"DependenceFromAccessItem", "DependenceFromInvisibleItem",
                                    "DependenceFromInvisibleGroup", "DependenceFromVisibleItem"}) {
                if (items.hasKey(key)) {
                    shut.insert(name);
                    EXPECT_EQ(list(items, "HighlightForLocked"), std::vector<std::string>{"1"}) << name;
                }
            }
        }
        EXPECT_EQ(marks, expectedMarks);
        for (const std::string& mark : marks)
            EXPECT_TRUE(marksGivenAUse.count(std::string(hub.room) + ":" + mark)) << mark;
        EXPECT_FALSE(shut.empty());
        aOptionsFile ai(folder(town) + hub.room + "/" + town.personage + ".ai");
        for (const std::string& place : shut) {
            ASSERT_TRUE(ai.selectSection(place)) << place;
            EXPECT_TRUE(ai.hasKey("BadUse")) << place;
        }
    }
}

// A find picked up with words of its own shows in the pick-up dialog, drawn 45 pixels in and 50 down
// from the dialog's corner (its strip icon when it has one, else its picture): it stands left of the
// dialog's words and above its button, so that it covers no letter of them.
TEST_F(DemoRooms, EveryFindStandsClearOfThePickUpDialogsWords) {
    constexpr int kFindX = 45, kFindY = 50;
    auto areaOf = [this](const std::string& name) {
        const std::vector<size_t> dialogs = gui.find("PickItem");
        int a[4] = {};
        for (size_t at : gui.find(name))
            if (!dialogs.empty() && gui.isBelow(at, dialogs[0]))
                std::sscanf(gui.prop(at, "AreaRect").c_str(), "%d %d %d %d", &a[0], &a[1], &a[2], &a[3]);
        return std::vector<int>(a, a + 4);
    };
    const std::vector<int> words = areaOf("text"), button = areaOf("Continue");
    ASSERT_GT(words[2], 0);
    ASSERT_GT(button[2], 0);
    int finds = 0;
    forEachFindPickedWithWords(
        [&](const DemoCase& c, const std::string& room, const aOptionsFile& items, const std::string&) {
            const std::string dir = folder(c) + room + "/";
            const aOptionsFile objects(dir + "objects.ini");
            const std::vector<std::string> object = list(items, "Object");
            if (object.size() != 1 || objects.getValue(object[0], "Class") != "image")
                return;
            const NameSet pictures = keys({dir + "Images/_images.list", "", ListKind::Images, false});
            const std::string image = objects.getValue(object[0], "Image");
            const std::string shown = pictures.count(image + "_icon") ? image + "_icon" : image;
            const auto [w, h] = pngSize(dir + "Images/" + shown + ".png");
            EXPECT_LE(kFindX + w, words[0]) << shown << " is " << w << " wide";
            EXPECT_LE(kFindY + h, button[1]) << shown << " is " << h << " high";
            ++finds;
        });
    EXPECT_GT(finds, 20);
}

// The words of a find shown in the pick-up dialog, laid out in its text widget's font and width, end
// inside that widget, clear of the button below it: no word runs onto the button or is cut.
TEST_F(DemoRooms, EveryFindsWordsFitThePickUpDialog) {
    testGraphServer();
    setAssigns();
    const std::unique_ptr<TextWidget> widget = textWidgetOf("PickItem");
    ASSERT_TRUE(widget);
    int finds = 0;
    forEachFindPickedWithWords(
        [&](const DemoCase&, const std::string& room, const aOptionsFile&, const std::string& about) {
            const std::wstring* text = texts.findString(about, room);
            ASSERT_TRUE(text) << about;
            EXPECT_LE(widget->height(*text), f32(widget->area.h)) << about;
            ++finds;
        });
    EXPECT_GT(finds, 20);
}

// What the message box at the bottom of the screen shows is read whole there: it has no scroll, and a
// line below its text widget is never seen. The box, once it has slid in, stands inside the picture
// with its text widget inside it, and every text that reaches it, laid out in that widget's font and
// width, fits the widget's height.
TEST_F(DemoRooms, EveryTextTheMessageBoxShowsFitsIt) {
    testGraphServer();
    setAssigns();
    const std::unique_ptr<TextWidget> widget = textWidgetOf("Message");
    ASSERT_TRUE(widget);
    const aRect box = ParseRect(gui.prop(gui.find("Message")[0], "AreaRect"));
    EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.w <= SCREEN_WIDTH && box.y + box.h <= SCREEN_HEIGHT)
        << box.x << "," << box.y << " " << box.w << "x" << box.h;
    EXPECT_TRUE(widget->area.x >= 0 && widget->area.y >= 0 && widget->area.x + widget->area.w <= box.w &&
                widget->area.y + widget->area.h <= box.h);
    const std::vector<Shown> shown = messageBoxTexts();
    for (const Shown& s : shown) {
        const std::wstring* text = texts.findString(s.key, s.section);
        if (!text) {
            ADD_FAILURE() << s.section << ":" << s.key << " has no text";
            continue;
        }
        const f32 height = widget->height(*text);
        EXPECT_LE(height, f32(widget->area.h))
            << s.section << ":" << s.key << " takes " << height / widget->font.getHeight() << " lines";
    }
    EXPECT_GT(shown.size(), 150u);
}

// A way out and a find take a click over the thing drawn, not only on its strokes: a click aimed at
// the middle of its picture hits more often than not (a gate's gaps between its bars, a ring's hole
// missed it). At least two in five points of the middle half of the picture's box, each way, answer;
// thin things drawn on a slant stay above that.
TEST_F(DemoRooms, EveryWayOutAndFindTakesAClickOverTheMiddleOfItsPicture) {
    testGraphServer();
    setAssigns();
    int targets = 0;
    for (const DemoCase& c : cases()) {
        for (const std::string& room : scenesOf(c)) {
            const std::string dir = folder(c) + room + "/";
            const aOptionsFile objects(dir + "objects.ini");
            for (aOptionsFile items(dir + "items.ini"); !items.isEnd(); items.nextSection()) {
                const std::vector<std::string> object = list(items, "Object");
                const bool find = items.hasKey("IsQuestItem") && (items.getInt("IsQuestItem") & 1);
                if ((!find && items.getString("Class") != "Door") || object.size() != 1 ||
                    objects.getValue(object[0], "Class") != "image")
                    continue;
                const std::string threshold = objects.getValue(object[0], "AlphaClick");
                const u32 alphaClick = threshold.empty() ? 1 : u32(std::atoi(threshold.c_str()));
                if (alphaClick >= 255)
                    continue; // never clicked: a mark the room takes up by itself
                SCOPED_TRACE(c.name + "/" + room + ":" + items.getSectionName());
                const aImage picture(dir + "Images/" + objects.getValue(object[0], "Image") + ".png",
                                     platform::FMT_A8R8G8B8, platform::FMT_A8R8G8B8);
                int left = picture.getWidth(), top = picture.getHeight(), right = -1, bottom = -1;
                for (int y = 0; y < picture.getHeight(); ++y)
                    for (int x = 0; x < picture.getWidth(); ++x)
                        if (picture.getPixel(x, y) >> 24)
                            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
                            bottom = std::max(bottom, y);
                ASSERT_GE(right, left);
                const int w = right - left + 1, h = bottom - top + 1;
                int hits = 0, points = 0;
                for (int y = top + h / 4; y < bottom + 1 - h / 4; ++y)
                    for (int x = left + w / 4; x < right + 1 - w / 4; ++x, ++points)
                        hits += alphaClick == 0 || picture.getPixel(x, y) >> 24 >= alphaClick;
                EXPECT_GE(5 * hits, 2 * points) << hits << " of " << points;
                ++targets;
            }
        }
    }
    EXPECT_GT(targets, 30);
}

// A find that a room keeps, or shows without handing it to the strip, is told so at that moment: the
// diary keeps the pencil once its page is read (it leaves the strip with the book), and the coin the
// figurines bring to light stays with them. The words name the find and say that it stays.
TEST_F(DemoRooms, AFindThatStaysBehindIsToldSoWhenItDoes) {
    const struct {
        const char *room, *key, *find;
    } moments[] = {{"zoom_AppointmentBook", "MSG_ONFINDTEXT", "pencil"},
                   {"zoom_Figures", "MSG_WINORDER", "coin"},
                   {"zoom_Figures", "COIN_ABOUT", "coin"}};
    for (const auto& moment : moments) {
        SCOPED_TRACE(std::string(moment.room) + ":" + moment.key);
        const std::wstring* text = texts.findString(moment.key, moment.room);
        ASSERT_TRUE(text);
        const std::string words(text->begin(), text->end());
        EXPECT_NE(words.find(moment.find), std::string::npos) << words;
        EXPECT_NE(words.find("stays"), std::string::npos) << words;
    }
}

// The bench's Solve, pressed with the pipette carried, asks for it to be put back as its words in
// brackets say: the greeting of the sorted bench, which shows before the pipette can be taken up,
// has taught that already.
TEST_F(DemoRooms, TheSortedBenchTeachesHowThePipetteGoesBack) {
    const std::wstring* refusal = texts.findString("SOLVE_PUT_PIPETTE_DOWN", "zoom_CrimeLabMain");
    const std::wstring* greeting = texts.findString("BENCH_ENTER_SORTED", "zoom_CrimeLabMain");
    ASSERT_TRUE(refusal && greeting);
    const size_t open = refusal->find(L'('), close = refusal->find(L')');
    ASSERT_LT(open, close);
    auto lower = [](std::wstring text) {
        std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
        return text;
    };
    const std::wstring how = lower(refusal->substr(open + 1, close - open - 1));
    const std::string words(greeting->begin(), greeting->end());
    EXPECT_NE(lower(*greeting).find(how), std::wstring::npos) << words;
}

// What the hedge maze's catch shows, Tez's card and the words above it, stands clear of every dialog
// the game opens over a room (the message box that tells the catch, the cards and the pick-up
// windows in the middle), so that none of them covers it.
TEST_F(DemoRooms, TheHedgeMazesCatchStandsClearOfEveryDialog) {
    auto areaOf = [this](const std::string& name) {
        aRect a{};
        const std::vector<size_t> found = gui.find(name);
        if (!found.empty())
            a = ParseRect(gui.prop(found[0], "AreaRect"));
        return a;
    };
    const aRect room = areaOf("BlockWidget");
    ASSERT_GT(room.w, 0);
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    const std::string dir = folder(town) + "zoom_GardenMaze/";
    const aOptionsFile objects(dir + "objects.ini");
    for (const char* shown : {"tez_info", "tez_suspect"}) {
        const auto [w, h] = pngSize(dir + "Images/" + objects.getValue(shown, "Image") + ".png");
        const int x = room.x + std::atoi(objects.getValue(shown, "X").c_str()),
                  y = room.y + std::atoi(objects.getValue(shown, "Y").c_str());
        for (const char* dialog : {"Message", "InvCard", "ItemIdent", "PickItem", "PickEvidence",
                                   "EventForItem", "PersonagesHelp"}) {
            const aRect d = areaOf(dialog);
            ASSERT_GT(d.w, 0) << dialog;
            EXPECT_TRUE(y + h <= d.y || d.y + d.h <= y || x + w <= d.x || d.x + d.w <= x)
                << shown << " under " << dialog;
        }
    }
}

// The word machine's message box opens over the theme's entry when the tokens run out: it stands clear
// of the entry, so that both read whole at once, and each message lies inside the box.
TEST_F(DemoRooms, TheWordMachinesMessagesStandClearOfTheThemesEntry) {
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    const std::string dir = folder(town) + "zoom_CapOJoe/";
    const aOptionsFile objects(dir + "objects.ini");
    struct Box {
        int x, y, w, h;
    };
    auto boxOf = [&](const std::string& object) {
        const auto [w, h] = pngSize(dir + "Images/" + objects.getValue(object, "Image") + ".png");
        return Box{std::atoi(objects.getValue(object, "X").c_str()),
                   std::atoi(objects.getValue(object, "Y").c_str()), w, h};
    };
    const Box box = boxOf("message_menu"), entry = boxOf("input_message");
    ASSERT_GT(box.w * box.h, 0);
    ASSERT_GT(entry.w * entry.h, 0);
    auto apart = [](const Box& a, const Box& b) {
        return a.y + a.h <= b.y || b.y + b.h <= a.y || a.x + a.w <= b.x || b.x + b.w <= a.x;
    };
    EXPECT_TRUE(apart(box, entry));
    auto inside = [](const Box& in, const Box& outer) {
        return in.x >= outer.x && in.y >= outer.y && in.x + in.w <= outer.x + outer.w &&
               in.y + in.h <= outer.y + outer.h;
    };
    for (const char* text : {"text_token_bonus", "text_5_free_letters", "text_out_of_tokens"})
        EXPECT_TRUE(inside(boxOf(text), box)) << text;
    // The entry's own words and buttons lie on it; the machine's button that opens it stays whole beside it.
    for (const char* part : {"input_caption", "input_caption1", "btn_cancel", "btn_enter", "btn_concede"})
        EXPECT_TRUE(inside(boxOf(part), entry)) << part;
    for (const char* button : {"solve", "solve_pushed", "solve_disabled"})
        EXPECT_TRUE(apart(boxOf(button), entry)) << button;
    // The box opens as the machine starts, before a token: it leaves every cell of every game's lines
    // in sight. Cells are taken at the board font's full size, a little over the drawn ones.
    const aOptionsFile font("fonts:Font_CapOJoe.ini");
    int height = 0;
    ASSERT_EQ(std::sscanf(font.getValue("Charlist", "41").c_str(), "%*d %*d %*d %d", &height), 1);
    const float size = float(height);
    aOptionsFile room(dir + "room.ini");
    ASSERT_TRUE(room.selectSection("GroupNames"));
    std::vector<std::string> names;
    room.getStringList(names, "Names");
    std::vector<i32> rows;
    room.getIntList(rows, "wordsy");
    ASSERT_EQ(names.size(), 7u);
    ASSERT_EQ(rows.size(), 5u);
    const int x = room.getInt("wordsx"), dx = room.getInt("wordsdx");
    auto cells = [&](const std::string& id, int left, int top) {
        const std::wstring* word = texts.findString(id, "zoom_CapOJoe");
        EXPECT_NE(word, nullptr) << id;
        const float n = word ? float(word->size()) : 0.f;
        return Box{left, top,
                   int(std::ceil((n - 1) * cLetterBoard::CellStep * size + cLetterBoard::CellWidth * size)),
                   int(std::ceil(cLetterBoard::CellHeight * size))};
    };
    std::vector<Box> lines = {cells(room.getString("chars"), x, rows[4])};
    // Six words in two columns of three rows, then the theme under the first column.
    for (int test = 1; room.selectSection("Test" + std::to_string(test)); ++test)
        for (size_t i = 0; i < names.size(); ++i) {
            const bool theme = i == 6;
            lines.push_back(
                cells(room.getString(names[i]), i < 3 || theme ? x : x + dx, rows[theme ? 3 : i % 3]));
        }
    ASSERT_GT(lines.size(), 7u);
    for (const Box& line : lines)
        EXPECT_TRUE(apart(box, line)) << "a line at " << line.x << "," << line.y;
}

// The word machine's counter says what it counts, the letters found since the last free coin, and how
// many of them earn the next one, the figure the room is set to; filled with every count it shows, it
// stands whole on its one line, and the words it starts with are those of none found.
TEST_F(DemoRooms, TheWordMachinesCounterSaysWhatItCountsAndHowManyLettersEarnACoin) {
    testGraphServer();
    setAssigns();
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    const std::string dir = folder(town) + "zoom_CapOJoe/";
    const int perCoin =
        std::atoi(aOptionsFile(dir + "room.ini").getValue("Options", "nSmblsToVinACoin").c_str());
    ASSERT_GT(perCoin, 1);
    const std::wstring* format = texts.findString("COUNTINFO", "zoom_CapOJoe");
    ASSERT_NE(format, nullptr);
    EXPECT_NE(format->find(L"etters found"), std::wstring::npos);
    EXPECT_NE(format->find(L"coin"), std::wstring::npos);
    EXPECT_NE(format->find(std::to_wstring(perCoin)), std::wstring::npos);
    const auto shown = [&format](int count) {
        std::wstring text = *format;
        if (const size_t at = text.find(L"%d"); at != std::wstring::npos)
            text.replace(at, 2, std::to_wstring(count));
        return text;
    };
    const aOptionsFile objects(dir + "objects.ini");
    const std::wstring* start = texts.findString(objects.getValue("count_info", "StringID"), "zoom_CapOJoe");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(*start, shown(0));
    aFont font("fonts:" + objects.getValue("count_info", "Font") + ".fnt");
    font.setScale(1.0f);
    const int width = std::atoi(objects.getValue("count_info", "Width").c_str());
    for (int count = 0; count < perCoin; ++count)
        EXPECT_LE(font.getTextSizeW(shown(count)).width, f32(width)) << count;
}

// The lab's task names each card the player takes from its shelf for the computers (every find of the
// hub's script that is used on a place) while it is there to take: a card on the shelf from the start
// in the task the lab starts with, a card the story puts there later (the Phones card, after the
// first look-up) only in the task the story turns to as the card comes, which names every card.
TEST_F(DemoRooms, TheLabsTaskNamesEachCardOfItsShelfOnceItIsThere) {
    const DemoCase& lab = cases()[1];
    ASSERT_EQ(lab.name, "Lab");
    const std::map<std::string, std::wstring> words = {{"ID_CARD", L"ID card"},
                                                       {"FINGERPRINTS", L"prints"},
                                                       {"INFORMATION", L"note"},
                                                       {"PHONE_NUMBER", L"Phones card"}};
    const std::wstring* first = texts.findString("LAB_TASK", lab.hub);
    ASSERT_NE(first, nullptr);
    const aOptionsFile items(folder(lab) + lab.hub + "/items.ini");
    // The task the story turns to once the event that shows the card has run.
    const auto taskOnceShown = [&](const std::string& card) -> const std::wstring* {
        std::set<std::string> showing;
        for (aOptionsFile events(folder(lab) + "_events.ini"); !events.isEnd(); events.nextSection()) {
            if (events.getString("ShowItem") == lab.hub + ":" + card)
                showing.insert(events.getString("EventName"));
            const std::vector<std::string> after = list(events, "AfterEvents");
            if (events.getString("TypeInfo") == "RoomTask" && events.getString("Item") == lab.hub + ":ROOM" &&
                std::any_of(after.begin(), after.end(),
                            [&](const std::string& e) { return showing.count(e); }))
                return texts.findString(events.getString("NewInfo"), lab.hub);
        }
        return nullptr;
    };
    int cards = 0, later = 0;
    for (aOptionsFile ai(folder(lab) + lab.hub + "/" + lab.personage + ".ai"); !ai.isEnd();
         ai.nextSection()) {
        if (!ai.hasKey("About") || ai.getString("UseTo") == "NONE")
            continue;
        const std::string card = ai.getSectionName();
        ASSERT_TRUE(words.count(card)) << card << ": a card without its word here";
        ++cards;
        const bool fromTheStart =
            !items.hasSectionKey(card, "Visible") || items.getValue(card, "Visible") != "0";
        EXPECT_EQ(first->find(words.at(card)) != std::wstring::npos, fromTheStart) << card;
        if (fromTheStart)
            continue;
        ++later;
        const std::wstring* turned = taskOnceShown(card);
        ASSERT_NE(turned, nullptr) << card << ": no task turned to as it comes";
        for (const auto& [each, word] : words)
            EXPECT_NE(turned->find(word), std::wstring::npos) << card << " comes, " << each;
    }
    EXPECT_EQ(cards, int(words.size()));
    EXPECT_EQ(later, 1);
}

// The lab computers' printed reports stay on the screen beside the menus they were printed from: each
// stands clear of every button, caption and tick, with its words, of both menus, so all read whole.
TEST_F(DemoRooms, TheLabComputersReportsStandClearOfTheirMenus) {
    const DemoCase& lab = cases()[1];
    ASSERT_EQ(lab.name, "Lab");
    struct Report {
        const char* room;
        const char* object;
    };
    struct Box {
        int x, y, w, h;
    };
    for (const Report& report :
         {Report{"zoom_VictimId", "id_report"}, {"zoom_VictimId2", "profile_report"}}) {
        SCOPED_TRACE(report.room);
        const std::string dir = folder(lab) + report.room + "/";
        const aOptionsFile objects(dir + "objects.ini");
        auto boxOf = [&](const std::string& object) {
            const auto [w, h] = pngSize(dir + "Images/" + objects.getValue(object, "Image") + ".png");
            return Box{std::atoi(objects.getValue(object, "X").c_str()),
                       std::atoi(objects.getValue(object, "Y").c_str()), w, h};
        };
        const Box paper = boxOf(report.object);
        ASSERT_GT(paper.w * paper.h, 0);
        int menuItems = 0;
        for (aOptionsFile each(dir + "objects.ini"); !each.isEnd(); each.nextSection()) {
            const std::string name = each.getSectionName();
            if (name.rfind("btn_", 0) != 0 && name.rfind("check_", 0) != 0 &&
                name.rfind("caption_", 0) != 0 && name != "escape")
                continue;
            const Box item = boxOf(name);
            EXPECT_TRUE(item.y + item.h <= paper.y || paper.y + paper.h <= item.y ||
                        item.x + item.w <= paper.x || paper.x + paper.w <= item.x)
                << name;
            ++menuItems;
        }
        EXPECT_GE(menuItems, 14);
    }
}

// The appointment book's rubbing. The pencil rubs a patch of "pensize" from the pointer rightwards and
// downwards and draws its tip in the middle of that patch, so that the tip held on a line of the
// pressed-in writing rubs the whole line; a click alone leaves graphite that shows. A stroke along
// each line, the tip on the line's middle from its first letter to its last, rubs more of the band
// than the book asks for, and one line alone less: the page is taken once both lines read.
TEST_F(DemoRooms, TheDiarysPencilRubsALineWholeAndTakesThePageOnceBothLinesRead) {
    testGraphServer();
    setAssigns();
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    const std::string dir = folder(town) + "zoom_AppointmentBook/";
    aOptionsFile ini(dir + "room.ini");
    ASSERT_TRUE(ini.selectSection("TeraPaint"));
    const int patch = ini.getInt("pensize"), maxAlpha = ini.getInt("maxalpha");
    const float speed = float(ini.getInt("paintspeed")),
                win = float(std::atof(ini.getString("winpercent").c_str()));
    const aRect band = ParseRect(ini.getString("pagerect"));
    ASSERT_GT(patch, 0);

    // The tip: the pencil's opaque pixel nearest the picture's top left corner.
    const aImage pen(dir + "Images/pen.png", platform::FMT_A8R8G8B8, platform::FMT_A8R8G8B8);
    int tipX = -1, tipY = -1;
    for (int y = 0; y < pen.getHeight(); ++y)
        for (int x = 0; x < pen.getWidth(); ++x)
            if (pen.getPixel(x, y) >> 24 > 128 && (tipX < 0 || x + y < tipX + tipY))
                tipX = x, tipY = y;
    EXPECT_NEAR(tipX, patch / 2, 2);
    EXPECT_NEAR(tipY, patch / 2, 2);
    // A click paints twice a frame's strength: at 60 frames a second a third of the graphite at least,
    // and at the longest frame (0.04 s) no more than the byte of alpha it is kept to.
    EXPECT_GE(std::min(int(2 * speed / 60 * 255), maxAlpha), maxAlpha / 3);
    EXPECT_LT(2 * 0.04f * speed * 255, 256.0f);

    // The writing: the band's rows and columns that hold letters, lighter than the graphite round them.
    const aImage text(dir + "Images/hidden_text_ontable.png", platform::FMT_A8R8G8B8, platform::FMT_A8R8G8B8);
    ASSERT_EQ(text.getWidth(), band.w);
    ASSERT_EQ(text.getHeight(), band.h);
    const u32 graphite = text.getPixel(0, 0) & 0xFF;
    std::vector<std::pair<int, int>> lines; // first and last row of each line
    int firstColumn = band.w, lastColumn = -1;
    for (int y = 0; y < band.h; ++y) {
        bool letters = false;
        for (int x = 0; x < band.w; ++x)
            if ((text.getPixel(x, y) & 0xFF) > graphite + 40) {
                letters = true;
                firstColumn = std::min(firstColumn, x);
                lastColumn = std::max(lastColumn, x);
            }
        if (letters && (lines.empty() || lines.back().second != y - 1))
            lines.push_back({y, y});
        else if (letters)
            lines.back().second = y;
    }
    ASSERT_EQ(lines.size(), 2u);

    // Each stroke from the pointer's point: rows of the band it rubs, and the zone the pointer must be in.
    const aOptionsFile objects(dir + "objects.ini");
    const auto [zoneW, zoneH] = pngSize(dir + "Images/" + objects.getValue("page_zone", "Image") + ".png");
    const int zoneX = std::atoi(objects.getValue("page_zone", "X").c_str()) - band.x;
    const int zoneY = std::atoi(objects.getValue("page_zone", "Y").c_str()) - band.y;
    const int left = firstColumn - tipX, right = lastColumn - tipX;
    std::vector<std::vector<bool>> rubbed(lines.size(), std::vector<bool>(size_t(band.h)));
    for (size_t line = 0; line < lines.size(); ++line) {
        SCOPED_TRACE("line " + std::to_string(line + 1));
        const int top = (lines[line].first + lines[line].second) / 2 - tipY;
        EXPECT_LE(top, lines[line].first) << "the line's top is left unrubbed";
        EXPECT_GE(top + patch, lines[line].second + 1) << "the line's bottom is left unrubbed";
        for (const int x : {left, right})
            EXPECT_TRUE(x >= zoneX && x < zoneX + zoneW && top >= zoneY && top < zoneY + zoneH) << x;
        for (int y = std::max(0, top); y < std::min<int>(band.h, top + patch); ++y)
            rubbed[line][size_t(y)] = true;
    }
    const int columns = std::min<int>(band.w, right + patch) - std::max(0, left);
    auto share = [&](const std::vector<size_t>& strokes) {
        int rows = 0;
        for (int y = 0; y < band.h; ++y)
            rows +=
                std::any_of(strokes.begin(), strokes.end(), [&](size_t s) { return rubbed[s][size_t(y)]; });
        return float(rows * columns) / float(band.w * band.h);
    };
    EXPECT_GT(share({0, 1}), win + 0.1f);
    EXPECT_LT(share({0}), win);
    EXPECT_LT(share({1}), win);
}

// The writing found shows over the band the pencil rubs, as rubbing the band all over shows it: the
// text counts as found before the rubbing reaches the ends of both lines, and a Solve finds it with
// little or nothing rubbed, yet the band then reads both lines whole.
TEST_F(DemoRooms, TheDiarysWritingFoundStandsWholeOverTheRubbedBand) {
    testGraphServer();
    setAssigns();
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    const std::string dir = folder(town) + "zoom_AppointmentBook/";
    aOptionsFile ini(dir + "room.ini");
    ASSERT_TRUE(ini.selectSection("TeraPaint"));
    const aRect band = ParseRect(ini.getString("pagerect"));
    const aOptionsFile items(dir + "items.ini"), objects(dir + "objects.ini");
    const std::string found = items.getValue("HIDDEN_TEXT", "Object");
    EXPECT_EQ(std::atoi(objects.getValue(found, "X").c_str()), band.x);
    EXPECT_EQ(std::atoi(objects.getValue(found, "Y").c_str()), band.y);
    const aImage rubbed(dir + "Images/hidden_text_ontable.png", platform::FMT_A8R8G8B8,
                        platform::FMT_A8R8G8B8);
    const aImage shown(dir + "Images/" + objects.getValue(found, "Image") + ".png", platform::FMT_A8R8G8B8,
                       platform::FMT_A8R8G8B8);
    ASSERT_GE(shown.getWidth(), band.w);
    ASSERT_GE(shown.getHeight(), band.h);
    int differing = 0;
    for (int y = 0; y < band.h; ++y)
        for (int x = 0; x < band.w; ++x)
            differing += shown.getPixel(x, y) != rubbed.getPixel(x, y) || rubbed.getPixel(x, y) >> 24 != 0xFF;
    EXPECT_EQ(differing, 0) << "pixels of the band that do not show it rubbed whole";
}

namespace {

// The torn letter's scraps, each at its home on the table, in their order down the letter.
struct LetterScrap {
    int x, y;
    std::unique_ptr<aImage> picture;
    bool opaque(int px, int py) const { return picture->getPixel(px - x, py - y) >> 24 > 128; }
};

std::vector<LetterScrap> tornLetterScraps(const std::string& dir) {
    const aOptionsFile items(dir + "items.ini"), objects(dir + "objects.ini"), room(dir + "room.ini");
    const int count = std::atoi(room.getValue("OPTIONS", "count").c_str());
    EXPECT_GE(count, 2);
    std::vector<LetterScrap> scraps;
    for (int n = 1; n <= count; ++n) {
        const std::string object =
            items.getValue(room.getValue("OPTIONS", "prefix") + std::to_string(n), "Object");
        scraps.push_back(
            {std::atoi(objects.getValue(object, "X").c_str()),
             std::atoi(objects.getValue(object, "Y").c_str()),
             std::make_unique<aImage>(dir + "Images/" + objects.getValue(object, "Image") + ".png",
                                      platform::FMT_A8R8G8B8, platform::FMT_A8R8G8B8)});
        EXPECT_GT(scraps.back().picture->getWidth(), 0) << object;
    }
    return scraps;
}

} // namespace

// The torn letter's scraps lie where they belong when they meet edge to edge, as the eye lays them:
// at their homes the torn edge of each scrap and the next one's run along the same line, with no gap
// and no overlap, so that a letter laid whole is within the table's reach of its homes.
TEST_F(DemoRooms, TheTornLettersScrapsMeetEdgeToEdgeAtTheirHomes) {
    testGraphServer();
    setAssigns();
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    const std::vector<LetterScrap> scraps = tornLetterScraps(folder(town) + "zoom_TornLetter/");
    ASSERT_FALSE(HasFailure());
    for (size_t n = 0; n + 1 < scraps.size(); ++n) {
        SCOPED_TRACE("scraps " + std::to_string(n + 1) + " and " + std::to_string(n + 2));
        const LetterScrap &above = scraps[n], &below = scraps[n + 1];
        ASSERT_EQ(above.x, below.x);
        // Down each column where both lie: the last row of the one above meets the first of the next.
        for (int x = above.x + 1; x < above.x + above.picture->getWidth() - 1; ++x) {
            int last = -1, first = -1;
            for (int y = above.y; y < above.y + above.picture->getHeight(); ++y)
                if (above.opaque(x, y))
                    last = y;
            for (int y = below.y + below.picture->getHeight() - 1; y >= below.y; --y)
                if (below.opaque(x, y))
                    first = y;
            ASSERT_GE(last, 0);
            ASSERT_GE(first, 0);
            EXPECT_NEAR(first, last + 1, 1) << "column " << x;
        }
    }
}

// The table shows where the letter lies: under every scrap at its home the table is paler than the
// bare table beside the letter, so a scrap not yet set leaves its place showing.
TEST_F(DemoRooms, TheTornLettersTableShowsEachScrapsPlace) {
    testGraphServer();
    setAssigns();
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    const std::string dir = folder(town) + "zoom_TornLetter/";
    const std::vector<LetterScrap> scraps = tornLetterScraps(dir);
    ASSERT_FALSE(HasFailure());
    const aImage table(dir + "Images/background.png", platform::FMT_A8R8G8B8, platform::FMT_A8R8G8B8);
    ASSERT_GT(table.getWidth(), 0);
    const auto brightness = [&table](int x, int y) {
        const u32 c = table.getPixel(x, y);
        return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
    };
    for (const LetterScrap& scrap : scraps) {
        const int midY = scrap.y + scrap.picture->getHeight() / 2;
        const int bare = brightness(scrap.x - 20, midY);
        int placeShown = 0, opaque = 0;
        for (int y = scrap.y; y < scrap.y + scrap.picture->getHeight(); y += 4)
            for (int x = scrap.x; x < scrap.x + scrap.picture->getWidth(); x += 4)
                if (scrap.opaque(x, y) && (++opaque, brightness(x, y) > bare + 40))
                    ++placeShown;
        EXPECT_GT(placeShown, opaque * 9 / 10) << "scrap at " << scrap.x << "," << scrap.y;
    }
}

// The sandpit's tattoo lies on the arm under the sand: the patches of sand cover every line of it at
// first, the sand round them has a hollow where it lies, so that as the patches thin the lines show on
// the arm, never on sand; and no bare arm shows in the hollow before a patch is brushed.
TEST_F(DemoRooms, TheSandpitsTattooLiesOnTheArmUnderItsPatchesOfSand) {
    testGraphServer();
    setAssigns();
    const DemoCase& town = cases()[2];
    ASSERT_EQ(town.name, "Town");
    const std::string dir = folder(town) + "zoom_SandCleaning/";
    const aOptionsFile items(dir + "items.ini"), objects(dir + "objects.ini");
    struct Picture {
        int x, y;
        std::unique_ptr<aImage> image;
        u32 alphaAt(int px, int py) const {
            const int u = px - x, v = py - y;
            return u >= 0 && v >= 0 && u < image->getWidth() && v < image->getHeight()
                       ? image->getPixel(u, v) >> 24
                       : 0;
        }
    };
    auto pictureOf = [&](const std::string& item) {
        const std::string object = items.getValue(item, "Object");
        return Picture{std::atoi(objects.getValue(object, "X").c_str()),
                       std::atoi(objects.getValue(object, "Y").c_str()),
                       std::make_unique<aImage>(dir + "Images/" + objects.getValue(object, "Image") + ".png",
                                                platform::FMT_A8R8G8B8, platform::FMT_A8R8G8B8)};
    };
    const Picture sand = pictureOf("SAND"), tattoo = pictureOf("TATU");
    std::vector<Picture> patches;
    for (const char* patch : {"PATCH1", "PATCH2"})
        patches.push_back(pictureOf(patch));
    auto underAPatch = [&](int x, int y) {
        return std::any_of(patches.begin(), patches.end(),
                           [&](const Picture& p) { return p.alphaAt(x, y) > 128; });
    };
    ASSERT_GT(tattoo.image->getWidth(), 0);
    int lines = 0;
    constexpr int kMargin = 8;
    for (int y = tattoo.y - kMargin; y < tattoo.y + tattoo.image->getHeight() + kMargin; ++y)
        for (int x = tattoo.x - kMargin; x < tattoo.x + tattoo.image->getWidth() + kMargin; ++x) {
            if (tattoo.alphaAt(x, y) > 128) {
                ++lines;
                EXPECT_EQ(sand.alphaAt(x, y), 0u) << "the tattoo on the sand at " << x << "," << y;
            }
            if (sand.alphaAt(x, y) < 128) {
                EXPECT_TRUE(underAPatch(x, y)) << "bare arm at " << x << "," << y;
            }
        }
    EXPECT_GT(lines, 200);
    aOptionsFile room(dir + "room.ini");
    std::vector<std::string> cleared;
    room.getValueList(cleared, "Clearing", "ClearingItems");
    EXPECT_EQ(NameSet(cleared.begin(), cleared.end()), (NameSet{"SAND", "PATCH1", "PATCH2"}));
}
