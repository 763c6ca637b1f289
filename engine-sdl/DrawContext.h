#pragma once
// What a draw call sees: the SDL renderer, how canvas units map to the output, the
// alpha of the enclosing canvas groups and the picture cache. Helpers take canvas
// coordinates (y up) and do the mapping, so a draw hook (the skeletal figures, say)
// only thinks in canvas space.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine-sdl/Letterbox.h"
#include "engine-sdl/SpriteTextures.h"
#include "engine/ui/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class GameObject;

struct DrawVertex {
    Vec2 position;  // canvas units
    Color color = Color::White();
    Vec2 uv;  // 0..1 across the texture, v down (the picture's own orientation)
};

// The triangles a draw hook drew, kept instead of drawn: the renderer compares them
// with the hook's last frame and draws them at the hook's turn.
class DrawRecording {
  public:
    DrawRecording();
    ~DrawRecording();
    DrawRecording(DrawRecording&&) noexcept;
    DrawRecording& operator=(DrawRecording&&) noexcept;

    // The same calls with the same textures, vertices and indices.
    bool operator==(const DrawRecording& other) const;
    bool Empty() const { return batches.empty(); }
    // Makes the calls on the renderer's current target.
    void Replay(SDL_Renderer* renderer) const;

  private:
    friend class DrawContext;
    struct Batch {
        SDL_Texture* texture;
        size_t firstVertex, vertexCount, firstIndex, indexCount;
        bool operator==(const Batch&) const = default;
    };
    std::vector<Batch> batches;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

class DrawContext {
  public:
    DrawContext(SDL_Renderer* renderer, const Letterbox& view, SpriteTextures& textures)
        : sdl(renderer), view(view), textures(textures) {}

    // The SDL renderer, for drawing the helpers below do not cover. While a hook is
    // being recorded it is null (SDL ignores calls on it) and the hook is called
    // again to draw for real; prefer the helpers.
    SDL_Renderer* Sdl() const {
        if (!recording) return sdl;
        usedSdl = true;
        return nullptr;
    }
    const Letterbox& View() const { return view; }
    // Output pixels per canvas unit.
    float Scale() const { return view.scale; }
    Vec2 ToOutput(Vec2 canvas) const { return view.ReferenceToWindow(canvas); }

    // The picture at a content path ("Particles/star.png"), or made from `bytes` when
    // given (a downloaded picture), kept alive by the renderer while it is drawn;
    // nullptr when it cannot be loaded.
    TextureHandle Texture(std::string_view contentPath,
                          const std::shared_ptr<const std::string>& bytes = nullptr) const {
        return textures.Get(contentPath, bytes);
    }

    // Alpha of the canvas groups over the object being drawn (already applied by
    // the helpers below when `applyGroupAlpha`).
    float groupAlpha = 1;

    // Triangles in canvas units; texture may be null for flat colour.
    void DrawTriangles(SDL_Texture* texture, std::span<const DrawVertex> vertices,
                       std::span<const int> indices, bool applyGroupAlpha = true) const;
    // A rectangle of a texture (uv rect: x, y, w, h in 0..1, v down) over four canvas
    // corners given bottom-left, bottom-right, top-right, top-left.
    void DrawQuad(SDL_Texture* texture, const Vec2 (&corners)[4], const Color& color,
                  Rect uv = {0, 0, 1, 1}) const;
    // A flat rectangle, axis-aligned in canvas units.
    void FillRect(const Rect& canvasRect, const Color& color) const;

    // The renderer's: while set, DrawTriangles (and the helpers on it) append to the
    // recording instead of drawing.
    void Record(DrawRecording* into) {
        recording = into;
        usedSdl = false;
    }
    // Whether the hook being recorded asked for Sdl().
    bool UsedSdl() const { return usedSdl; }

  private:
    SDL_Renderer* sdl;
    const Letterbox& view;
    SpriteTextures& textures;
    DrawRecording* recording = nullptr;
    mutable bool usedSdl = false;
};

}  // namespace engine
