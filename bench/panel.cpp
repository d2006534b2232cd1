// Frames of the game panel, each a scene of the graph server on a 1024 x 768 back buffer, presented. The
// device draws a frame again, and presents it, only where it differs from the one before; each pair's
// sides change alike from frame to frame, so that both draw again the same.
//
// The panel's frame beside the same drawing written plainly (goal: a ratio of at most 1.5), twice: as in
// a close-up, where the Back button shows and its glow pulses, so that every frame differs from the last
// in the button's area, which alone is drawn again and presented; and as in a room, where Back is hidden
// and nothing changes, so that no frame is drawn again or presented and the figure is the work of making
// and comparing the frame.
//  - ours: CDialogSpyGamePanel::Update (dt 0.016) and Render: the GUI server's update and drawing of
//    the panel's tree (the Back button among it, and the hint count and the level's number), the
//    panel's pulse, ten task groups in Ann's notepad each printed as a bullet and its text laid out in
//    the notepad's width (the first struck through), the strip of five quest items each clipped to its
//    cell under the shadow, the lock over the strip (shown, drawn and hidden again; it draws nothing
//    here), and the Back button's glow band in the alpha of the pulse;
//  - baseline: GUI::Server::Update and Render of the same tree with no panel bound, then the same
//    pictures drawn straight from lists made once before timing: each task line's bullet and words
//    with aFont::printW at their places in their colours, the strike bar with aGDI::drawRect, the items'
//    icons with aImage::drawAtF each inside its cell's viewport, the shadow with aImage::drawAt, and the
//    glow band with aImage::draw in the alpha of a pulse of its own that steps as the panel's does.
// Before timing, one frame of each side is read back: both must give the same picture.
//
// The still frame, the panel as in a room, also stands beside a bare frame of the same window: a scene
// with nothing in it. No goal: the figure is what a frame that shows nothing new costs the panel.
#include "BenchFolder.h"
#include "BenchRatio.h"
#include "game/CResManager.h"
#include "game/SpyGame/CDialogSpyGamePanel.h"
#include "game/SpyGame/CFindItemsGroup.h"
#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CRoomItemLookup.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/CSpyItemManager.h"
#include "support/ImageFiles.h"
#include "tk2v/file/aLocaleServer.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aFont.h"
#include "tk2v/gfx/aGDI.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/gfx/aImageManager.h"
#include "tk2v/gui/ColorF.h"
#include "tk2v/gui/Server.h"
#include "tk2v/gui/StaticText.h"
#include "tk2v/platform/GraphicsDevice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr u32 kGlyphW = 10, kGlyphH = 16;
constexpr int kGroups = 10, kItems = 5;
constexpr f32 kDt = 0.016f;

// The one room the strip's items come from.
struct OneRoom : CRoomItemLookup {
    CSpyItemManager* hall = nullptr;
    bool HasItem(const std::string&, const std::string& item) const override { return hall->HasItem(item); }
    CSpyItem* GetItem(const std::string&, const std::string& item) const override {
        return hall->GetItem(item);
    }
    CSpyItem* GetItemByFullName(const std::string& name) const override {
        return hall->GetItem(name.substr(name.find(':') + 1));
    }
};

const char* const kScript = R"(fontlist
{
  text @/text.fnt
}
window SpyGameInterface
{
  AreaRect 0 0 1024 768
  widget GamePanel
  {
    AreaRect 0 600 1024 168
  }
  widget BlockWidget
  {
    AreaRect 0 0 1024 600
    Visible 0
  }
  widget PersonagesNotepads
  {
    AreaRect 0 120 300 480
    widget Ann
    {
      AreaRect 10 20 280 460
      statictext text
      {
        AreaRect 5 10 260 16
        Font text
        WordWrap 1
      }
    }
  }
  widget Hints
  {
    AreaRect 700 610 80 40
    statictext HintsCount
    {
      AreaRect 0 0 40 16
      Font text
      Text 5
    }
  }
  statictext LevelNumber
  {
    AreaRect 800 700 200 16
    Font text
    Text "Investigation 1"
  }
  widget InventoryArea
  {
    AreaRect 100 650 209 50
  }
  widget BlockInventory
  {
    AreaRect 100 650 209 50
    Visible 0
  }
  widget BackBtnPanel
  {
    AreaRect 0 618 89 44
    imagebutton Back
    {
      AreaRect 8 4 80 36
      Image back
    }
  }
}
)";

// What the panel draws over the tree, as plain drawings at places worked out once.
struct PlainDrawing {
    struct Print {
        f32 x, y;
        std::wstring text;
        u32 color;
    };
    struct Cell {
        aRect column;
        f32 x, y;
    };
    aFont* font = nullptr;
    f32 scale = 1;
    std::vector<Print> prints;
    std::vector<std::array<f32, 3>> bars; // x, y, width: one pixel high
    aImage *icon = nullptr, *shadow = nullptr, *back = nullptr;
    std::vector<Cell> cells;
    i16 shadowX = 0, shadowY = 0;
    f32 backX = 0, backY = 0;
    f32 pulsePhase = 0;
    bool glows = true; // the Back button shows, and its glow with it

    void draw(aGraphServer& graph, aGDI& gdi) {
        font->setScale(scale);
        for (const Print& print : prints) {
            font->color = print.color;
            font->printW(print.x, print.y, print.text);
        }
        gdi.color = 0xFF000000;
        for (const auto& [x, y, width] : bars)
            gdi.drawRect(x, y, width, 1, true);
        const aRect saved = graph.getViewport();
        for (const Cell& cell : cells) {
            graph.setViewport(cell.column);
            icon->drawAtF(cell.x, cell.y);
        }
        graph.setViewport(saved);
        shadow->drawAt(shadowX, shadowY);
        if (!glows)
            return;
        // The glow band is the lowest fifth of the button's picture, its alpha rising and falling.
        const f32 level = pulsePhase < 1 ? pulsePhase : CDialogSpyGamePanel::PULSE_PERIOD - pulsePhase;
        const u16 band = back->getHeight() / 5;
        back->draw(backX, backY, 0, i16(back->getHeight() * 4 / 5), back->getWidth(), band,
                   u32(level * 255.0f) << 24 | 0xFFFFFF);
    }
    void pulse(f32 dt) {
        pulsePhase += dt * CDialogSpyGamePanel::PULSE_SPEED;
        if (pulsePhase >= CDialogSpyGamePanel::PULSE_PERIOD)
            pulsePhase = 0;
    }
};

struct World {
    aApplication app;
    std::unique_ptr<aGraphServer> graph;
    std::unique_ptr<CResManager> res;
    std::unique_ptr<GUI::Server> gui;
    bench::TempFolder folder{"bench_panel"};
    CSpyItemManager hall;
    OneRoom rooms;
    std::vector<CFindItemsGroup> groups;
    std::unique_ptr<CDialogSpyGamePanel> panel;
    std::unique_ptr<CInventory> inventory;
    PlainDrawing plain;
    std::string fault; // why the sides cannot be compared; empty when they can

    World() {
        graph = std::make_unique<aGraphServer>(1024, 768, false, true);
        if (graph->getFatalError()) {
            fault = "no graphics";
            return;
        }
        res = std::make_unique<CResManager>(false);
        gui = std::make_unique<GUI::Server>(res->getImageManager(), res->getSoundManager());
        writeFont();
        aImageManager& images = *res->getImageManager();
        // The Back button's five looks, one above the other, each in a colour of its own; the glow's the
        // lowest.
        std::vector<u32> looks;
        for (u32 look : {0xFFC08040u, 0xFF4080C0u, 0xFF40C080u, 0xFF808080u, 0xFFFFFFFFu})
            looks.insert(looks.end(), 80 * 36, look);
        write("back.png", imagefiles::text(imagefiles::png(80, 180, looks)));
        images.loadResource(folder.path, "back.png 8888 8888", "");
        std::string script = kScript;
        script.replace(script.find("@/"), 2, folder.path);
        write("panel.agui", script);
        gui->load(folder.path + "panel.agui");
        gui->InitializeWidgets();
        write("gem.png", imagefiles::text(imagefiles::png(30, 30, std::vector<u32>(900, 0xFF00FF00))));
        write("gem_icon.png", imagefiles::text(imagefiles::png(30, 20, std::vector<u32>(600, 0xFF00A0FF))));
        write("Inventory_shadow.png",
              imagefiles::text(imagefiles::png(209, 6, std::vector<u32>(1254, 0x80FF0000))));
        for (const char* image : {"gem.png", "gem_icon.png"})
            images.loadResource(folder.path, std::string(image) + " 8888 8888", "Hall");
        images.loadResource(folder.path, "Inventory_shadow.png 8888 8888", "GamePanel");
        std::string objects, items;
        for (int i = 0; i < kItems; ++i) {
            const std::string n = std::to_string(i);
            objects += "[gem" + n + "]\nClass = image\nImage = gem\n";
            items += "[Gem" + n + "]\nObject = gem" + n + "\nIsQuestItem = 1\n";
        }
        write("Hall/objects.ini", objects);
        write("Hall/items.ini", items);
        hall.CreateItems(&rooms, "Hall", folder.path + "Hall/");
        hall.ResetItems();
        rooms.hall = &hall;
        write("tasks.txt", "coins_1 = \"Coins found in the hall\"\ncoins_3 = \"Three coins in the hall\"\n");
        res->getLocaleServer()->loadFile(folder.path + "tasks.txt", "Tasks");
        groups.resize(kGroups);
        for (int i = 0; i < kGroups; ++i) {
            groups[size_t(i)].SetGroupName("coins");
            for (int j = 0; j < 3; ++j)
                groups[size_t(i)].AddItem("coin", 0);
            groups[size_t(i)].SetRemaining(i == 0 ? 0 : 3);
        }
        makePanel();
        planPlainDrawing();
        comparePictures();
    }
    ~World() {
        dropPanel();
        gui.reset();
    }

    void writeFont() const {
        std::string description =
            "[General]\nTexture = glyphs.png\nFormat16 = 4444\nFormat32 = 8888\n[Charlist]\n";
        std::vector<u32> pixels(16 * kGlyphW * 6 * kGlyphH, 0xFFFFFFFF);
        for (u32 c = 0x20; c <= 0x7E; ++c) {
            char line[64];
            const u32 i = c - 0x20;
            std::snprintf(line, sizeof line, "%X = %u %u %u %u 0 0\n", c, i % 16 * kGlyphW, i / 16 * kGlyphH,
                          kGlyphW, kGlyphH);
            description += line;
        }
        write("glyphs.png", imagefiles::text(imagefiles::png(16 * kGlyphW, 6 * kGlyphH, pixels)));
        write("text.fnt", description);
    }
    void write(const std::string& name, const std::string& bytes) const { folder.write(name, bytes); }

    GUI::Widget& widget(const std::string& name) const { return *gui->GetRoot()->FindChild(name, true); }

    // A panel bound to the tree, with Ann's tasks and a full strip.
    void makePanel() {
        if (panel)
            return;
        panel = std::make_unique<CDialogSpyGamePanel>();
        panel->Create();
        panel->Show();
        inventory = std::make_unique<CInventory>();
        inventory->Init("Ann", panel.get(), &rooms);
        for (int i = 0; i < kItems; ++i)
            inventory->AddItem(hall.GetItem("Gem" + std::to_string(i)));
        panel->SetInventory(inventory.get());
        panel->SetPersonage("Ann");
        panel->ShowInvestigationTasks("", &groups, "Tasks");
    }
    // The tree alone: the panel's subscriptions end with it.
    void dropPanel() {
        inventory.reset();
        panel.reset();
        if (gui)
            widget("SpyGameInterface").SetVisible(true);
    }

    // The task lines as the panel lays them out in the notepad's text widget, the strip's cells and the
    // Back button's place.
    void planPlainDrawing() {
        auto& source = static_cast<GUI::StaticText&>(widget("text"));
        plain.font = source.GetFont(true);
        plain.scale = source.GetFontSize(true);
        plain.font->setScale(plain.scale);
        const GUI::ColorF& c = source.GetTextColor();
        const u32 lineColor = GUI::PackColor(c.r, c.g, c.b, c.a);
        const u32 bulletColor = GUI::PackColor(c.r, c.g, c.b, c.a * source.GetAlpha(false));
        const std::wstring bullet = CDialogSpyGamePanel::TASK_BULLET;
        const f32 bulletWidth = plain.font->getTextSizeW(bullet).width;
        GUI::StaticText line("plain line");
        line.SetFont(plain.font);
        line.SetFontSize(plain.scale);
        line.SetWordWrap(source.GetWordWrap());
        line.SetLineSpacing(source.GetLineSpacing());
        const f32 x = f32(source.GetScreenX()), step = line.GetLineStep();
        const f32 gap = CDialogSpyGamePanel::TASK_GAP * std::max(source.GetLineSpacing(), 0.0f);
        const i32 barStep = i32(std::lround(step));
        f32 y = f32(source.GetScreenY());
        for (const CFindItemsGroup& group : groups) {
            const u16 remaining = group.GetRemaining();
            const std::string key =
                group.GetGroupName() + "_" + std::to_string(remaining == 0 ? 1 : remaining);
            line.SetText(*aLocaleServer::getInstance()->findString(key, "Tasks"));
            line.SetArea(i16(x + bulletWidth), i16(y),
                         u16(std::max(i32(source.GetArea().w) - i32(bulletWidth), 0)),
                         CDialogSpyGamePanel::TASK_LINE_HEIGHT);
            const f32 height = line.GetTextHeight();
            plain.prints.push_back({x, y, bullet, bulletColor});
            const GUI::StaticTextLayout& layout = line.GetLayout();
            for (size_t l = 0; l < layout.lines().size(); ++l) {
                const auto& words = layout.lines()[l];
                for (u32 w = words.firstWord; w < words.firstWord + words.wordCount; ++w)
                    plain.prints.push_back({f32(line.GetScreenX()) + layout.words()[w].x,
                                            f32(line.GetScreenY()) + f32(l) * step,
                                            std::wstring(layout.text(layout.words()[w])), lineColor});
            }
            for (i32 i = 0; remaining == 0 && i < i32(height + source.GetLineSpacing()) / barStep; ++i)
                plain.bars.push_back({x,
                                      y + f32(i * barStep + barStep / 2 + CDialogSpyGamePanel::STRIKE_DROP),
                                      f32(source.GetArea().w)});
            y += height + gap;
        }
        aImageManager& images = *res->getImageManager();
        plain.icon = images.getImage("gem_icon", "Hall");
        plain.shadow = images.getImage("Inventory_shadow", "GamePanel");
        plain.back = images.getImage("back");
        const aRect& strip = inventory->GetArea();
        for (u32 i = inventory->GetFirstDrawn(); i < inventory->GetEndDrawn(); ++i) {
            const SpyPoint at = inventory->GetItems()[i]->GetPos();
            aRect column;
            strip.intersect(column, aRect{i16(at.x), strip.y, CInventory::ClipWidth, strip.h});
            plain.cells.push_back({column, at.x, at.y});
        }
        plain.shadowX = strip.x;
        plain.shadowY = strip.y;
        plain.backX = f32(widget("Back").GetScreenX());
        plain.backY = f32(widget("Back").GetScreenY());
    }

    // A frame of each side, read back before its end when a picture is asked for.
    void panelFrame(std::vector<u8>* picture = nullptr) {
        panel->Update(kDt);
        if (graph->beginScene()) {
            panel->Render();
            endScene(picture);
        }
    }
    void plainFrame(std::vector<u8>* picture = nullptr) {
        gui->Update(kDt);
        plain.pulse(kDt);
        if (graph->beginScene()) {
            gui->Render();
            plain.draw(*graph, res->getGDI());
            endScene(picture);
        }
    }
    void endScene(std::vector<u8>* picture) {
        if (picture)
            graph->getDevice()->readBackBuffer({0, 0, 1024, 768}, *picture);
        graph->endScene();
    }

    // The second frame of each side from the pulse's start: in the first a picture may still be drawn
    // from its own texture rather than from its copy in the atlas, which filters a shade apart.
    void comparePictures() {
        std::vector<u8> panelPicture, plainPicture;
        panelFrame();
        panelFrame(&panelPicture);
        dropPanel();
        plain.pulsePhase = 0;
        plainFrame();
        plainFrame(&plainPicture);
        const auto differs =
            std::mismatch(panelPicture.begin(), panelPicture.end(), plainPicture.begin(), plainPicture.end());
        if (differs.first != panelPicture.end()) {
            const size_t pixel = size_t(differs.first - panelPicture.begin()) / 4;
            fault = "the plain frame differs from the panel's at " + std::to_string(pixel % 1024) + ", " +
                    std::to_string(pixel / 1024);
        }
    }
};

World& world() {
    static World w;
    return w;
}

bool ready(benchmark::State& state) {
    if (!world().fault.empty())
        state.SkipWithError(world().fault.c_str());
    return world().fault.empty();
}

// Argument 1: as in a close-up, the Back button shown and pulsing; 0: as in a room, Back hidden.
void showBack(benchmark::State& state) {
    world().widget("BackBtnPanel").SetVisible(state.range(0) != 0);
    world().plain.glows = state.range(0) != 0;
}

void BM_PanelFrame(benchmark::State& state) {
    if (!ready(state))
        return;
    world().makePanel();
    showBack(state);
    for (auto _ : state)
        world().panelFrame();
}

void BM_PlainFrame(benchmark::State& state) {
    if (!ready(state))
        return;
    world().dropPanel();
    showBack(state);
    for (auto _ : state)
        world().plainFrame();
}

void BM_BareFrame(benchmark::State& state) {
    if (!ready(state))
        return;
    aGraphServer& graph = *world().graph;
    for (auto _ : state)
        if (graph.beginScene())
            graph.endScene();
}

// The machine may be shared: repetitions in random order, compared by their medians. The GL driver
// draws on threads of its own, so the wall clock is what counts.
BENCHMARK(BM_PanelFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_PlainFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    const auto figures = bench::run(argc, argv);
    bench::printRatio(figures, "Panel frame, the Back button pulsing", "BM_PanelFrame/1", "BM_PlainFrame/1",
                      1.5, bench::Time::Wall);
    bench::printRatio(figures, "Panel frame, still", "BM_PanelFrame/0", "BM_PlainFrame/0", 1.5,
                      bench::Time::Wall);
    const auto still = figures.find("BM_PanelFrame/0"), bare = figures.find("BM_BareFrame");
    if (still != figures.end() && bare != figures.end() && still->second.wall > 0 && bare->second.wall > 0)
        std::printf(
            "Still panel frame: %.2f us beside %.2f us for a bare frame of the same window, ratio %.2f\n",
            still->second.wall, bare->second.wall, still->second.wall / bare->second.wall);
    return 0;
}
