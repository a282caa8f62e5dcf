// The GL side of the renderer (private to platform/render): programs, GPU copies of meshes
// and textures, the world pass and the UI pass. Only RenderSystem uses it.
//
// Sections: gl_backend.cpp (set-up, caches, sky, world, shadows, read-back) and
// ui_pass.cpp (canvases, images, texts).
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/font.h"
#include "platform/render/render_system.h"
#include "platform/ui/rect_transform.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Image;
class Material;
class Renderer;
class Text;
class Texture2D;
struct UIDrawItem;
struct Mesh;
}  // namespace engine

namespace engine::render_detail {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizei vertexCount = 0;
    Vector3 boundsCenter{0};
    Vector3 boundsExtents{0};  // half the size of the mesh's box
    float boundsRadius = 0;
    int64_t lastUsed = 0;
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    std::weak_ptr<Texture2D> owner;
    int64_t lastUsed = 0;
};

class Backend {
public:
    ~Backend();
    bool Init(std::string& error, std::string& version);
    void Shutdown();
    void DrawFrame(int width, int height, RenderSystem::FrameStats& stats);
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba);

private:
    struct Program {
        GLuint id = 0;
        std::map<std::string, GLint> uniforms;
        GLint U(const char* name);
    };
    struct DrawItem {
        GpuMesh* mesh;
        glm::mat4 model;
        const Material* material;
        float distance;
        bool flipWinding;
    };
    struct Shadow {
        glm::mat4 model;  // the unit disc laid on the ground, stretched under its owner
        float strength;
    };
    struct UiVertex {
        float x, y, u, v;
        uint8_t rgba[4];
    };
    struct UiBatch {
        GLuint texture;
        int mode;  // 0 colour texture, 1 coverage in red (glyphs)
        GLint first;
        GLsizei count;
    };

    bool BuildProgram(Program& p, const char* vertex, const char* fragment, std::string& error);
    GpuMesh* MeshFor(Renderer& r, const Mesh& mesh, uint64_t meshVersion);
    GLuint TextureFor(const std::shared_ptr<Texture2D>& texture);
    GLuint SpriteTexture(const std::string& path, Vector2& size);
    void Sweep();

    void CollectRenderers();
    void CollectShadows();
    void DrawCamera(Camera& camera, int width, int height, RenderSystem::FrameStats& stats);
    void DrawSky(const glm::mat4& viewProj, const Vector3& cameraPos);
    void SetWorldUniforms(const glm::mat4& viewProj, const Vector3& cameraPos);
    void DrawItems(std::vector<DrawItem>& items, RenderSystem::FrameStats& stats);
    void DrawShadows(const glm::mat4& viewProj, RenderSystem::FrameStats& stats);

    // UI (ui_pass.cpp).
    void DrawUi(int width, int height, RenderSystem::FrameStats& stats);
    void UiImage(const Image& image, const UIDrawItem& item);
    void UiText(const Text& text, const UIDrawItem& item);
    void UiQuad(const Rect& r, const Rect& uv, const Color& c, GLuint texture, int mode);
    void UiPolygon(const std::vector<Vector2>& points, const Rect& r, const Rect& uv, const Color& c,
                   GLuint texture);
    void UiPush(GLuint texture, int mode, const UiVertex* v, int count);

    bool ready_ = false;
    bool desktop_ = true;
    int64_t frame_ = 0;
    Program world_, sky_, shadow_, ui_;
    GLuint skyVao_ = 0, skyVbo_ = 0;
    GLuint shadowVao_ = 0, shadowVbo_ = 0;
    GLsizei shadowVertexCount_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    GLuint white_ = 0;
    GLuint worldSampler_ = 0, uiSampler_ = 0;

    // Renderer -> its mesh version and the shared GPU mesh it draws.
    struct Slot {
        uint64_t meshVersion = 0;
        uint64_t contentKey = 0;
        int64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, Slot> slots_;
    // GPU meshes by content, so every tree of the same shape shares one.
    std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<const Texture2D*, GpuTexture> textures_;
    std::map<std::string, std::shared_ptr<Texture2D>> spriteTextures_;
    std::map<std::string, bool> missingSprites_;
    FontCache fonts_;
    std::map<const BakedFont*, GLuint> fontTextures_;

    std::vector<DrawItem> opaque_, transparent_;
    struct Candidate {
        Renderer* renderer;
        GpuMesh* mesh;
        glm::mat4 model;
    };
    std::vector<Candidate> candidates_;
    std::vector<Shadow> shadows_;
    std::vector<UiVertex> uiVertices_;
    std::vector<UiBatch> uiBatches_;
};

}  // namespace engine::render_detail
