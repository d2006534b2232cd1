// 5,000 sprites of 64 x 64 from 8 pictures a frame at 1024 x 768: the engine's images drawn with
// aImage::draw through the graph server's scene, beside SDL_Renderer's OpenGL backend and a bare GL
// loop drawing the same sprites, each on a hidden window of its own. Every frame clears, draws, reads
// one pixel back (so each side is timed for finished work, not for queued commands) and presents.
// Then the engine and the bare GL loop again, grouped sprites translucent and opaque, at 1,000, 4,000
// and 16,000 sprites a frame: what a sprite costs as a frame fills up.
//
// Each side's time a sprite is printed in wall time (finished frames, mostly the rasteriser's threads
// filling pixels) and in the calling thread's CPU time (what the side spends handing the sprites to
// the rasteriser), with the ratios against the goals. On a shared machine (load 10 to 30) the
// translucent cases miss the goal of 2 over SDL_Renderer's fastest side: 1.6 to 1.9 in CPU time and
// 1.7 to 2.2 in wall time; the opaque ones make it (2.0 to 2.1, and 3.6). What is left is Mesa's:
// - CPU: profiled (perf, grouped), about two thirds of the engine's calling thread is Mesa's own work
//   for each sprite (shading its six vertices, setting up and binning its two triangles, taking the
//   vertex buffer in), the rest the engine's queue, its checks and the vertices it writes. Mesa does
//   the same for the bare GL loop, whose calling thread spends only 1.9 to 2.5 times less than
//   SDL_Renderer's (printed as fastest SDL_Renderer / bare GL): a program with no work of its own
//   would barely make 2 on translucent sprites. Quads drawn indexed, as instances or from points
//   through a geometry shader each made that thread do two and a half to three times the work in the
//   bare GL loop (callgrind).
// - Wall: the engine and the bare GL loop fill the same pixels in Mesa's threads in about the same
//   time (tk2v / bare GL 0.9 to 1.2), and SDL_Renderer drawing from sheets fills them in about twice
//   that: no GL program on this rasteriser does much better.
#include "BenchFrame.h"
#include "BenchRatio.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/gfx/aImage.h"
#include "tk2v/platform/GraphicsDevice.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSprites = 5000, kTextures = 8, kSize = 64, kWidth = 1024, kHeight = 768;

struct Placement {
    int x, y, texture;
};

u32 scaled(u32 rgb, u32 alpha) {
    u32 out = 0;
    for (int shift : {0, 8, 16})
        out |= ((rgb >> shift & 0xFF) * alpha / 255) << shift;
    return out;
}

// Each side holds the 8 translucent textures and then the 8 opaque ones.
constexpr int kTextureSets = 2;

// Sprites grouped by texture, as a scene's layers tend to be, or cycling through the textures, the
// worst case for any batch; or grouped and opaque, as backgrounds and panels are.
enum Mode { kGrouped, kInterleaved, kGroupedOpaque };

std::vector<Placement> placements(int mode, int count) {
    const bool interleaved = mode == kInterleaved;
    const int first = mode == kGroupedOpaque ? kTextures : 0;
    std::vector<Placement> out;
    unsigned state = 12345;
    auto next = [&](int range) {
        state = state * 1103515245u + 12345u;
        return int((state >> 8) % unsigned(range));
    };
    for (int i = 0; i < count; ++i)
        out.push_back({next(kWidth - kSize), next(kHeight - kSize),
                       first + (interleaved ? i % kTextures : i * kTextures / count)});
    return out;
}

// A soft-edged disc in the texture's own colour, so blending does real work; or, opaque, the same disc
// over black, which normal blending leaves as it is.
std::vector<u32> spritePixels(int index, bool opaque) {
    const u32 colours[kTextures] = {0xFF3060, 0x30FF60, 0x3060FF, 0xFFC030,
                                    0xC030FF, 0x30FFFF, 0xFFFFFF, 0x808080};
    std::vector<u32> argb;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int dx = x - kSize / 2, dy = y - kSize / 2, d2 = dx * dx + dy * dy;
            u32 alpha = d2 >= 32 * 32 ? 0 : 255 - u32(d2 * 255 / (32 * 32));
            argb.push_back(opaque ? 0xFF000000 | scaled(colours[index], alpha)
                                  : alpha << 24 | colours[index]);
        }
    return argb;
}

// The engine as a game drives it: a graph server on a hidden window, images made and filled through
// lock and unlock, and a frame of aGraphServer::beginScene (which clears the back buffer), one
// aImage::draw a sprite in white, a read-back of one pixel, and endScene, which presents the back
// buffer (one quad drawn into the window, and a swap). The device samples these 1:1 quads nearest, draws
// the opaque textures without blending and the white ones through a shader that only samples; it sends
// a sprite with an earlier one of its texture where no sprite queued between them overlaps it. It
// draws these small textures from copies it makes of them, side by side in one larger texture, so
// sprites of different textures go to the same draw call as those of one texture do. An
// opaque sprite of 64 x 64 is under a 64th of the frame, too small for the device to look for queued
// quads it overwrites: every sprite is drawn whole, as on the other sides. Making the device sets the C
// library to keep freed memory rather than give it back (see main).
struct Ours {
    aApplication app;
    std::unique_ptr<aGraphServer> graph;
    std::vector<aImage> images;

    Ours() {
        graph = std::make_unique<aGraphServer>(kWidth, kHeight, false, true, "bench", 0, false);
        if (graph->getFatalError())
            return;
        images.resize(kTextures * kTextureSets);
        for (int t = 0; t < kTextures * kTextureSets; ++t) {
            images[size_t(t)].create(kSize, kSize);
            u32* bits = nullptr;
            i32 pitch = 0;
            if (!images[size_t(t)].lock(&bits, &pitch, nullptr, false))
                continue;
            std::vector<u32> pixels = spritePixels(t % kTextures, t >= kTextures);
            for (int y = 0; y < kSize; ++y)
                std::memcpy(bits + y * pitch, &pixels[size_t(y * kSize)], kSize * 4);
            images[size_t(t)].unlock();
        }
    }
    bool ready() const {
        return !graph->getFatalError() && images.size() == kTextures * kTextureSets &&
               images.back().hasTexture();
    }

    void frame(const std::vector<Placement>& sprites) {
        bench::finishedFrame(*graph, [&] {
            for (const Placement& p : sprites)
                images[size_t(p.texture)].draw(float(p.x), float(p.y), 0, 0, kSize, kSize, 0xFFFFFFFF);
        });
    }
};

// SDL_Renderer's OpenGL backend as a game with a fixed 1024 x 768 picture drives it, on a window and
// context made from SDL's default GL attributes, as a program that leaves GL to SDL_Renderer gets them.
// SDL has two ways to such a picture and the bench times both, since neither is the cheaper one
// everywhere: its logical size (SDL_RenderSetLogicalSize, 1024 x 768), which scales each draw into the
// window, here one to one, so that the sprites are drawn straight into the window; or a 1024 x 768
// target texture (ARGB8888, which the backend keeps as B, G, R, A) that the sprites are drawn into and
// that is then copied into the window, scaled to fit it, as the engine presents its back buffer. The
// other settings are the ones an SDL user picks for these sprites: batching on, nearest sampling since
// every sprite is drawn at its own size on whole pixels, alpha blending for the translucent pictures
// and none for the opaque ones. A frame clears, draws each sprite with SDL_RenderCopy, reads one pixel
// back, and (with the target, after copying it into the window) presents. The pictures come either one
// to a texture, or from two sprite sheets, one of the translucent pictures and one of the opaque ones
// (SDL blends by texture), as SDL's users pack sprites; SDL joins copies from one texture that come one
// after the other. SDL_RenderGeometry with a sheet's sprites in one call cost its calling thread about
// as much as the copies (measured once: within a tenth), so the bench keeps SDL's sprite call.
struct SdlSide {
    enum class Pictures { OneEach, Sheets };
    enum class Picture { LogicalSize, TargetTexture };
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    std::vector<SDL_Texture*> textures;
    Pictures pictures;

    SdlSide(Pictures kind, Picture way) : pictures(kind) {
        SDL_GL_ResetAttributes();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        window = SDL_CreateWindow("SDL_Renderer", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        renderer = window
                       ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                       : nullptr;
        if (!renderer)
            return;
        if (way == Picture::TargetTexture)
            target = makeTexture(SDL_TEXTUREACCESS_TARGET, kWidth, kHeight, SDL_BLENDMODE_NONE);
        else
            SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
        const int sheets = kind == Pictures::Sheets ? kTextureSets : 0;
        for (int set = 0; set < sheets; ++set) {
            SDL_Texture* sheet =
                makeTexture(SDL_TEXTUREACCESS_STATIC, kSize * kTextures, kSize, blending(set));
            for (int t = 0; sheet && t < kTextures; ++t) {
                const SDL_Rect place{t * kSize, 0, kSize, kSize};
                SDL_UpdateTexture(sheet, &place, spritePixels(t, set > 0).data(), kSize * 4);
            }
            textures.push_back(sheet);
        }
        for (int t = 0; kind == Pictures::OneEach && t < kTextures * kTextureSets; ++t) {
            SDL_Texture* texture =
                makeTexture(SDL_TEXTUREACCESS_STATIC, kSize, kSize, blending(t / kTextures));
            if (texture)
                SDL_UpdateTexture(texture, nullptr, spritePixels(t % kTextures, t >= kTextures).data(),
                                  kSize * 4);
            textures.push_back(texture);
        }
        m_ready = (way == Picture::LogicalSize || target) &&
                  std::count(textures.begin(), textures.end(), nullptr) == 0;
    }
    ~SdlSide() {
        for (SDL_Texture* t : textures)
            if (t)
                SDL_DestroyTexture(t);
        if (target)
            SDL_DestroyTexture(target);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
    }
    SdlSide(const SdlSide&) = delete;
    SdlSide& operator=(const SdlSide&) = delete;

    bool ready() const { return m_ready; }

    void frame(const std::vector<Placement>& sprites) {
        if (target)
            SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Placement& p : sprites) {
            const SDL_Rect to{p.x, p.y, kSize, kSize};
            if (pictures == Pictures::Sheets) {
                const SDL_Rect from{p.texture % kTextures * kSize, 0, kSize, kSize};
                SDL_RenderCopy(renderer, textures[size_t(p.texture / kTextures)], &from, &to);
            } else {
                SDL_RenderCopy(renderer, textures[size_t(p.texture)], nullptr, &to);
            }
        }
        const SDL_Rect one{0, 0, 1, 1};
        u32 pixel = 0;
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        if (target) {
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, target, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer);
    }

private:
    static SDL_BlendMode blending(int set) { return set > 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; }
    SDL_Texture* makeTexture(int access, int width, int height, SDL_BlendMode blend) const {
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
        if (texture) {
            SDL_SetTextureBlendMode(texture, blend);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        }
        return texture;
    }

    bool m_ready = false;
};

// The limit: GL 3.3 core alone, on a hidden window and context of its own made as the engine makes
// its own. One program that only samples; textures and a 1024 x 768 colour texture to draw into, all
// in B, G, R, A order (the order Mesa's software rasteriser draws fastest; straight into the window
// it is several times slower), sampled nearest. A frame sends all sprites' vertices in one buffer and
// draws them with one glDrawArrays a run of one texture, blending on for the translucent textures
// and off for the opaque ones, in draws of at most 4,092 vertices (682 quads): past 4,096 vertices a
// draw costs Mesa's software rasteriser three to four times as much a quad. It clears first, reads one
// pixel back, and presents as the engine does: the colour texture drawn into the window as one
// unblended quad (a glBlitFramebuffer costs this rasteriser about 1 ms more a frame), a swap and a
// flush. Sorted, its vertices go by texture, one draw a texture;
// with the textures interleaved that is not the order the sprites came in, and where translucent
// sprites of different textures overlap it draws another picture, cheaper than any that keeps it.
// In order, it draws the sprites as they come, one draw a change of texture. Packed, it draws them as
// they come from one texture that holds all sixteen pictures side by side, one draw for all: the same
// picture as the engine's, as a program that packs its own sprites draws it.
class BareGl {
public:
    enum class Order { Sorted, InOrder, Packed };
    explicit BareGl(Order order) : m_order(order) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        m_window = SDL_CreateWindow("bare GL", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_context = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
        if (!m_context)
            return;
        SDL_GL_SetSwapInterval(0);
        m_program = makeProgram(kSpriteVertexShader, kSampleShader);
        m_pictureProgram = makeProgram(kPictureVertexShader, kSampleShader);
        glGenVertexArrays(1, &m_pictureArray);
        glGenVertexArrays(1, &m_vertexArray);
        glBindVertexArray(m_vertexArray);
        glGenBuffers(1, &m_vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        m_packed = makeTexture(kSize * kTextures * kTextureSets, kSize, nullptr);
        for (int t = 0; t < kTextures * kTextureSets; ++t) {
            std::vector<u32> pixels = spritePixels(t % kTextures, t >= kTextures);
            glBindTexture(GL_TEXTURE_2D, m_packed);
            glTexSubImage2D(GL_TEXTURE_2D, 0, t * kSize, 0, kSize, kSize, GL_BGRA,
                            GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
            m_textures.push_back(makeTexture(kSize, kSize, pixels.data()));
        }
        m_target = makeTexture(kWidth, kHeight, nullptr);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_target, 0);
        glUseProgram(m_program);
        m_ready = m_program && m_pictureProgram &&
                  glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
    }
    ~BareGl() {
        if (m_context) {
            SDL_GL_MakeCurrent(m_window, m_context);
            glDeleteFramebuffers(1, &m_framebuffer);
            glDeleteTextures(1, &m_target);
            glDeleteTextures(1, &m_packed);
            glDeleteTextures(GLsizei(m_textures.size()), m_textures.data());
            glDeleteBuffers(1, &m_vertexBuffer);
            glDeleteVertexArrays(1, &m_vertexArray);
            glDeleteVertexArrays(1, &m_pictureArray);
            glDeleteProgram(m_program);
            glDeleteProgram(m_pictureProgram);
            SDL_GL_DeleteContext(m_context);
        }
        if (m_window)
            SDL_DestroyWindow(m_window);
    }
    BareGl(const BareGl&) = delete;
    BareGl& operator=(const BareGl&) = delete;

    bool ready() const { return m_ready; }

    void frame(const std::vector<Placement>& sprites) {
        SDL_GL_MakeCurrent(m_window, m_context);
        fillVertices(sprites);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
                     GL_STREAM_DRAW);
        for (size_t first = 0, last = 0; first < m_sprites.size(); first = last) {
            const int texture = m_sprites[first].texture;
            while (last < m_sprites.size() && drawnTogether(m_sprites[last].texture, texture))
                ++last;
            texture >= kTextures ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
            glBindTexture(GL_TEXTURE_2D, m_order == Order::Packed ? m_packed : m_textures[size_t(texture)]);
            for (size_t piece = first; piece < last; piece += kMaxDrawQuads)
                glDrawArrays(GL_TRIANGLES, GLint(piece * 6),
                             GLsizei((std::min(last, piece + kMaxDrawQuads) - piece) * 6));
        }
        u8 pixel[4];
        glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, pixel);
        present();
    }

private:
    struct Vertex {
        f32 x, y, u, v;
    };
    static constexpr size_t kMaxDrawQuads = 4096 / 6;

    static constexpr const char* kSpriteVertexShader =
        "#version 330 core\n"
        "layout(location = 0) in vec4 corner;\n"
        "out vec2 uv;\n"
        "void main() {\n"
        "    gl_Position = vec4(corner.x / 512.0 - 1.0, 1.0 - corner.y / 384.0, 0.0, 1.0);\n"
        "    uv = corner.zw;\n"
        "}\n";
    // The whole target over the window, its corners made from the vertex number.
    static constexpr const char* kPictureVertexShader = "#version 330 core\n"
                                                        "out vec2 uv;\n"
                                                        "void main() {\n"
                                                        "    uv = vec2(gl_VertexID & 1, gl_VertexID >> 1);\n"
                                                        "    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);\n"
                                                        "}\n";
    static constexpr const char* kSampleShader = "#version 330 core\n"
                                                 "in vec2 uv;\n"
                                                 "uniform sampler2D picture;\n"
                                                 "out vec4 colour;\n"
                                                 "void main() { colour = texture(picture, uv); }\n";

    void present() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_BLEND);
        glUseProgram(m_pictureProgram);
        glBindVertexArray(m_pictureArray);
        glBindTexture(GL_TEXTURE_2D, m_target);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(m_window);
        glFlush();
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glUseProgram(m_program);
        glBindVertexArray(m_vertexArray);
    }

    static GLuint makeTexture(int width, int height, const u32* pixels) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        return texture;
    }

    static GLuint makeProgram(const char* vertex, const char* fragment) {
        GLuint program = glCreateProgram();
        for (auto [kind, source] :
             {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
            GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            glDeleteProgram(program);
            return 0;
        }
        return program;
    }

    // Packed, the sprites of all translucent textures go in one draw, and those of the opaque ones.
    bool drawnTogether(int a, int b) const {
        return m_order == Order::Packed ? (a >= kTextures) == (b >= kTextures) : a == b;
    }

    // The sprites in drawing order, sorted by texture (stable) when asked, then six vertices each.
    void fillVertices(const std::vector<Placement>& sprites) {
        m_sprites = sprites;
        if (m_order == Order::Sorted)
            std::stable_sort(m_sprites.begin(), m_sprites.end(),
                             [](const Placement& a, const Placement& b) { return a.texture < b.texture; });
        m_vertices.clear();
        constexpr f32 kPackedWidth = kTextures * kTextureSets;
        for (const Placement& p : m_sprites) {
            const f32 l = f32(p.x), t = f32(p.y), r = l + kSize, b = t + kSize;
            f32 u0 = 0, u1 = 1;
            if (m_order == Order::Packed) {
                u0 = f32(p.texture) / kPackedWidth;
                u1 = f32(p.texture + 1) / kPackedWidth;
            }
            m_vertices.insert(
                m_vertices.end(),
                {{l, t, u0, 0}, {r, t, u1, 0}, {r, b, u1, 1}, {l, t, u0, 0}, {r, b, u1, 1}, {l, b, u0, 1}});
        }
    }

    Order m_order;
    bool m_ready = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    GLuint m_program = 0, m_pictureProgram = 0, m_vertexArray = 0, m_pictureArray = 0, m_vertexBuffer = 0,
           m_target = 0, m_framebuffer = 0, m_packed = 0;
    std::vector<GLuint> m_textures;
    std::vector<Placement> m_sprites;
    std::vector<Vertex> m_vertices;
};

Ours& ours() {
    static Ours o;
    return o;
}

SdlSide& sdl() {
    static SdlSide side(SdlSide::Pictures::OneEach, SdlSide::Picture::LogicalSize);
    return side;
}

SdlSide& sdlSheets() {
    static SdlSide side(SdlSide::Pictures::Sheets, SdlSide::Picture::LogicalSize);
    return side;
}

SdlSide& sdlTarget() {
    static SdlSide side(SdlSide::Pictures::Sheets, SdlSide::Picture::TargetTexture);
    return side;
}

BareGl& bareSorted() {
    static BareGl side(BareGl::Order::Sorted);
    return side;
}

BareGl& bareInOrder() {
    static BareGl side(BareGl::Order::InOrder);
    return side;
}

BareGl& barePacked() {
    static BareGl side(BareGl::Order::Packed);
    return side;
}

// The first argument is the mode.
template <typename Side> void runFrames(benchmark::State& state, Side& side, int count = kSprites) {
    if (!side.ready())
        return state.SkipWithError("could not set up");
    const std::vector<Placement> sprites = placements(int(state.range(0)), count);
    for (auto _ : state)
        side.frame(sprites);
    state.counters["sprites_per_s"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Tk2vImageDraw(benchmark::State& state) {
    runFrames(state, ours());
}

void BM_SdlRenderer(benchmark::State& state) {
    runFrames(state, sdl());
}

void BM_SdlRendererSheets(benchmark::State& state) {
    runFrames(state, sdlSheets());
}

void BM_SdlRendererTarget(benchmark::State& state) {
    runFrames(state, sdlTarget());
}

void BM_BareGl(benchmark::State& state) {
    runFrames(state, bareSorted());
}

void BM_BareGlInOrder(benchmark::State& state) {
    runFrames(state, bareInOrder());
}

void BM_BareGlPacked(benchmark::State& state) {
    runFrames(state, barePacked());
}

// The same sides at a growing count of sprites a frame, for the time a sprite costs as a frame fills.
void BM_Tk2vImageDrawCount(benchmark::State& state) {
    runFrames(state, ours(), int(state.range(1)));
}

void BM_BareGlCount(benchmark::State& state) {
    runFrames(state, bareSorted(), int(state.range(1)));
}

// The machine may be shared: repetitions in random order, compared by their medians, keep a busy
// moment from landing on one side only.
void repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->UseRealTime();
}

// Argument: 0 = sprites grouped by texture, 1 = textures interleaved, 2 = grouped, opaque textures.
void arguments(benchmark::internal::Benchmark* b) {
    repeated(b->DenseRange(kGrouped, kGroupedOpaque));
}

// Grouped sprites, translucent and opaque, 1,000, 4,000 and 16,000 a frame: from 125 to 2,000 sprites
// of a texture in a row, so that the most take more than one draw call each on every side.
constexpr int kCounts[] = {1000, 4000, 16000};
void countArguments(benchmark::internal::Benchmark* b) {
    for (int mode : {kGrouped, kGroupedOpaque})
        for (int count : kCounts)
            b->Args({mode, count});
    repeated(b);
}

BENCHMARK(BM_Tk2vImageDraw)->Apply(arguments);
BENCHMARK(BM_SdlRenderer)->Apply(arguments);
BENCHMARK(BM_SdlRendererSheets)->Apply(arguments);
BENCHMARK(BM_SdlRendererTarget)->Apply(arguments);
BENCHMARK(BM_BareGl)->Apply(arguments);
// Grouped, the sprites come in texture order already: the sorted loop is the in-order one there.
BENCHMARK(BM_BareGlInOrder)->Arg(kInterleaved)->Apply(repeated);
BENCHMARK(BM_BareGlPacked)->Arg(kInterleaved)->Apply(repeated);
BENCHMARK(BM_Tk2vImageDrawCount)->Apply(countArguments);
BENCHMARK(BM_BareGlCount)->Apply(countArguments);

// The time a sprite costs at each count, ours beside bare GL's, and ours at the most against ours at
// the fewest: in wall time, which holds the rasteriser's fill, and in the calling thread's CPU time,
// which is the device's own work for a sprite. The fill of a frame grows with its sprites on both
// sides; bare GL shows what the rasteriser alone makes of it, and ours over bare GL's growth what of
// ours is the device's. A frame's clear, read-back and present weigh on each sprite of a thousand more
// than on each of sixteen thousand, on both sides alike.
void printGrowth(std::map<std::string, bench::Figures>& figures) {
    const char* const names[] = {"grouped", "", "grouped, opaque"};
    for (int mode : {kGrouped, kGroupedOpaque}) {
        // Microseconds a sprite: wall, CPU.
        auto perSprite = [&](const char* side, int count) {
            const bench::Figures& f =
                figures[std::string(side) + "/" + std::to_string(mode) + "/" + std::to_string(count)];
            return std::pair{f.wall * 1000 / count, f.cpu * 1000 / count};
        };
        for (int count : kCounts) {
            const auto [mine, mineCpu] = perSprite("BM_Tk2vImageDrawCount", count);
            const auto [bare, bareCpu] = perSprite("BM_BareGlCount", count);
            if (mine > 0 && bare > 0)
                std::printf("%s, %d sprites a frame: us per sprite tk2v %.3f, bare GL %.3f, tk2v / bare GL "
                            "%.2f; CPU us per sprite %.3f / %.3f\n",
                            names[mode], count, mine, bare, mine / bare, mineCpu, bareCpu);
        }
        const auto [fewest, fewestCpu] = perSprite("BM_Tk2vImageDrawCount", kCounts[0]);
        const auto [most, mostCpu] = perSprite("BM_Tk2vImageDrawCount", kCounts[2]);
        const double bareFewest = perSprite("BM_BareGlCount", kCounts[0]).first,
                     bareMost = perSprite("BM_BareGlCount", kCounts[2]).first;
        if (fewest > 0 && most > 0 && bareFewest > 0 && bareMost > 0)
            std::printf("%s: time per sprite at %d / at %d: tk2v %.2f (goal <= 1.2), CPU %.2f; bare GL %.2f; "
                        "tk2v's over bare GL's %.2f\n",
                        names[mode], kCounts[2], kCounts[0], most / fewest, mostCpu / fewestCpu,
                        bareMost / bareFewest, most / fewest / (bareMost / bareFewest));
    }
}

// Microseconds a sprite on every side, in wall time and in the calling thread's CPU time, then the
// ratios against the goals: SDL_Renderer's fastest side (the fastest by each measure on its own) over
// ours, and ours over bare GL's.
void printModes(std::map<std::string, bench::Figures>& figures) {
    const char* const names[] = {"grouped by texture", "textures interleaved", "grouped, opaque textures"};
    const std::pair<const char*, const char*> sdlSides[] = {
        {"SDL_Renderer logical size", "BM_SdlRenderer"},
        {"logical size and sheets", "BM_SdlRendererSheets"},
        {"target texture and sheets", "BM_SdlRendererTarget"}};
    const std::pair<const char*, const char*> bareSides[] = {
        {"bare GL in the sprites' order", "BM_BareGlInOrder"},
        {"bare GL from one packed texture", "BM_BareGlPacked"}};
    for (int mode : {kGrouped, kInterleaved, kGroupedOpaque}) {
        auto perSprite = [&](const char* side) {
            const bench::Figures& f = figures[std::string(side) + "/" + std::to_string(mode)];
            return std::pair{f.wall * 1000 / kSprites, f.cpu * 1000 / kSprites};
        };
        const auto [mine, mineCpu] = perSprite("BM_Tk2vImageDraw");
        const auto [bare, bareCpu] = perSprite("BM_BareGl");
        std::printf("%s, us a sprite, wall / CPU: tk2v %.3f / %.3f", names[mode], mine, mineCpu);
        double sdl = 0, sdlCpu = 0;
        for (const auto& [name, side] : sdlSides) {
            const auto [wall, cpu] = perSprite(side);
            std::printf(", %s %.3f / %.3f", name, wall, cpu);
            if (wall > 0 && cpu > 0) {
                sdl = sdl > 0 ? std::min(sdl, wall) : wall;
                sdlCpu = sdlCpu > 0 ? std::min(sdlCpu, cpu) : cpu;
            }
        }
        std::printf(", bare GL %.3f / %.3f", bare, bareCpu);
        for (const auto& [name, side] : bareSides)
            if (const auto [wall, cpu] = perSprite(side); wall > 0)
                std::printf(", %s %.3f / %.3f (tk2v / it %.2f)", name, wall, cpu, mine / wall);
        std::printf("\n");
        if (mine > 0 && mineCpu > 0 && sdl > 0 && bare > 0 && bareCpu > 0)
            std::printf(
                "%s: fastest SDL_Renderer / tk2v, wall %.2f, CPU %.2f (goal >= 2 each); tk2v / bare GL, "
                "wall %.2f (goal <= 1.2), CPU %.2f; fastest SDL_Renderer / bare GL, CPU %.2f\n",
                names[mode], sdl / mine, sdlCpu / mineCpu, mine / bare, mineCpu / bareCpu, sdlCpu / bareCpu);
    }
}

} // namespace

// Wall time is finished frames; on a software rasteriser every side spends it mostly filling the same
// pixels. CPU time is the calling thread's: what a side spends handing them to the rasteriser.
int main(int argc, char** argv) {
    // Every side is made before any runs: the engine's device sets how the C library keeps freed
    // memory, for the whole process, and every side then runs under that one setting, whichever the
    // interleaved repetitions start with.
    ours();
    sdl();
    sdlSheets();
    sdlTarget();
    bareSorted();
    bareInOrder();
    barePacked();
    auto figures = bench::run(argc, argv);
    printModes(figures);
    printGrowth(figures);
    return 0;
}
