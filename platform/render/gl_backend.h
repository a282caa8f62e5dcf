// The GL side of the renderer (private to platform/render): programs, GPU copies of meshes,
// copies and textures, the shadow map, the world pass and the UI pass. It draws what
// RenderSystem gathered for the frame (render_frame.h) and looks nothing up in the world.
//
// Sections: gl_backend.cpp (set-up, caches, shadow map, sky, world, blobs, read-back),
// gl_shaders.cpp (the GLSL) and ui_pass.cpp (canvases, images, texts, the readout).
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL2, which has every GLES 3.0 call the renderer makes
#else
#include <epoxy/gl.h>
#endif

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/font.h"
#include "platform/render/render_frame.h"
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
    GLuint ibo = 0;      // indexed meshes
    GLuint skinVbo = 0;  // skinned meshes: joints and weights
    GLsizei vertexCount = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;  // 16-bit where the vertices allow
    size_t bytes = 0;                    // all three buffers
    int64_t lastUsed = 0;
    GLsizei drawCount() const { return ibo ? indexCount : vertexCount; }
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    std::weak_ptr<Texture2D> owner;
    size_t bytes = 0;  // with its mipmaps
    int64_t lastUsed = 0;
};

// The line from a camera to its focus, widened to `radius`: scenery copies in it are left
// out of the view.
struct SightLine {
    Vector3 from{0}, to{0};
    float radius = 0;
    // Whether the copy of `e`'s mesh placed by `copy` (its sphere `centre`, `copyRadius`) is in
    // the way: first by its sphere, then by its own box.
    bool Blocks(const DrawEntry& e, const glm::mat4& copy, const Vector3& centre, float copyRadius) const;
};

class Backend {
public:
    ~Backend();
    bool Init(std::string& error, std::string& version);
    void Shutdown();
    void DrawFrame(const FrameInput& frame, int width, int height, RenderSystem::FrameStats& stats);
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba);
    RenderSystem::UploadedBytes Uploaded() const;
    // Desktop OpenGL (else OpenGL ES: a phone or a browser).
    bool desktop() const { return desktop_; }

private:
    struct Program {
        GLuint id = 0;
        std::map<std::string, GLint> uniforms;
        GLint U(const char* name);
    };
    // One program per way a mesh is placed (plain, skinned, instanced: DrawItem::mode).
    // Built the first time a pass needs it (each program holds a few hundred kilobytes of the
    // driver's memory, and Low never draws a shadow); a set that fails to build is logged and
    // its pass left out.
    struct ProgramSet {
        Program modes[3];
        const char* fragment = nullptr;
        const char* defines = "";
        enum class State { Unbuilt, Ready, Failed } state = State::Unbuilt;
    };
    struct DrawItem {
        const DrawEntry* entry;
        GpuMesh* mesh;
        float distance;
        bool flipWinding;
        int mode;
        // Instanced: the run of the pass's seen copies (seenCopies_) this item draws.
        int firstCopy = 0;
        int copyCount = 0;
    };
    // One pass's seen copies of an instanced part at one level of detail, from every patch
    // of it, drawn as one item: a part costs one draw per mesh however many patches it spans.
    struct CopyBatch {
        const DrawEntry* entry = nullptr;
        std::vector<DrawItem>* items = nullptr;
        int lod = 0;
        std::vector<std::pair<float, glm::mat4>> copies;  // distance from the camera, matrix
    };
    // Where the copies of a pass are gathered: batches by renderer, part and level of detail.
    struct CopyBatches {
        std::vector<CopyBatch> batches;
        size_t used = 0;
        std::unordered_map<uint64_t, size_t> index;
        void Clear();
        CopyBatch& For(const DrawEntry& e, int lod, std::vector<DrawItem>& items);
    };
    // Adds a plain or skinned `e` to `items` (its lighter mesh picked by `lodDistance`); an
    // instanced one has each copy that `sees` passes (a patch wholly inside `inside` skips
    // the test), and is not in `clear` when given, gathered into `batches`.
    template <class Test, class Inside>
    void AddItem(const DrawEntry& e, float distance, float lodDistance, const Test& sees,
                 const Inside& inside, const Vector3& cameraPos, float lodScale, std::vector<DrawItem>& items,
                 CopyBatches& batches, const SightLine* clear = nullptr);
    // Turns the batches into one item each, their copies near to far into `copies`.
    void FlushBatches(CopyBatches& batches, std::vector<glm::mat4>& copies);
    void UploadCopies(GLuint& vbo, const std::vector<glm::mat4>& copies);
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
    // Where the shadow map looks from and what it covers this frame.
    struct ShadowView {
        bool on = false;
        glm::mat4 viewProj{1};  // world to the light's clip space
        glm::mat4 lookup{1};    // world to the map's 0..1 texture space and depth
        float texel = 0;        // world size of one map texel
        float farthest = 0;     // the farthest the map reaches along the view (its sphere)
    };

    bool BuildProgram(Program& p, const char* vertex, const char* fragment, std::string& error,
                      const char* defines = "");
    // `lod` 0 is the entry's mesh, 1.. its lighter ones.
    GpuMesh* MeshFor(const DrawEntry& e, int lod);
    GLuint TextureFor(const std::shared_ptr<Texture2D>& texture);
    GLuint SpriteTexture(const std::string& path, Vector2& size);
    void Sweep();
    bool EnsureShadowMap(int size);
    void FreeShadowMap();

    void DrawCamera(const FrameInput& frame, Camera& camera, const CameraFocus& focus, uint32_t focusBit,
                    RenderSystem::FrameStats& stats);
    // The focus after the rest of the opaque world (`world`: the programs it used): its
    // hidden parts as an outline, then itself with its parts near the camera faded out.
    void DrawFocus(const FrameInput& frame, const CameraFocus& focus, const glm::mat4& viewProj,
                   const Vector3& cameraPos, const ShadowView& shadows, ProgramSet& world,
                   RenderSystem::FrameStats& stats);
    void DrawOutline(const CameraFocus& focus, const glm::mat4& viewProj, const Vector3& cameraPos,
                     RenderSystem::FrameStats& stats);
    // Whether anything of the opaque world drawn this frame (not the ground) may stand
    // between the camera and the focus.
    bool FocusMayBeCovered(const CameraFocus& focus, const Vector3& cameraPos) const;
    ShadowView PlanShadows(const FrameInput& frame, const Camera& camera) const;
    void DrawShadowMap(const FrameInput& frame, const ShadowView& view, const Camera& camera,
                       RenderSystem::FrameStats& stats);
    void DrawSky(const glm::mat4& viewProj);
    bool BuildProgramSet(ProgramSet& set, std::string& error);
    // Whether `set` can draw, building it on first use.
    bool Ready(ProgramSet& set);
    void SetWorldUniforms(ProgramSet& set, const FrameInput& frame, const glm::mat4& viewProj,
                          const Vector3& cameraPos, const ShadowView& shadows);
    // Draws the items with `set` (the world programs, or the depth-only ones for the shadow
    // map), switching program as the items' mode changes.
    void DrawItems(ProgramSet& set, std::vector<DrawItem>& items, GLuint copiesVbo, bool materials,
                   RenderSystem::FrameStats& stats);
    void DrawBlobs(const FrameInput& frame, const glm::mat4& viewProj, RenderSystem::FrameStats& stats);

    // UI (ui_pass.cpp).
    void DrawUi(const FrameInput& frame, int width, int height, RenderSystem::FrameStats& stats);
    void UiImage(const Image& image, const UIDrawItem& item);
    // An outline `width` pixels wide around `r` (the focused control).
    void UiFrame(const Rect& r, float width, const Color& c);
    void UiText(const Text& text, const UIDrawItem& item);
    // One overlay line centred on a dark band whose top is `top` pixels up from the bottom.
    void UiOverlay(const std::string& text, int width, int height, float top);
    GLuint FontAtlas(const BakedFont* font);
    void UiQuad(const Rect& r, const Rect& uv, const Color& c, GLuint texture, int mode);
    void UiPolygon(const std::vector<Vector2>& points, const Rect& r, const Rect& uv, const Color& c,
                   GLuint texture);
    void UiPush(GLuint texture, int mode, const UiVertex* v, int count);

    bool ready_ = false;
    bool desktop_ = true;
    int64_t frame_ = 0;
    // The world's programs without and with the shadow-map lookup, and the depth-only ones.
    ProgramSet world_, shadowedWorld_, depth_;
    // The focus's own: faded near the camera (with and without shadows), and its outline.
    ProgramSet fade_, shadowedFade_, outline_;
    Program sky_, blob_, ui_;
    GLuint skyVao_ = 0, skyVbo_ = 0;
    GLuint blobVao_ = 0, blobVbo_ = 0;
    GLsizei blobVertexCount_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    GLuint white_ = 0;
    GLuint worldSampler_ = 0, uiSampler_ = 0;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;

    // Renderer part -> its mesh version and the shared GPU mesh it draws.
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

    std::vector<DrawItem> opaque_, transparent_, casters_, focus_;
    // Each pass's seen copies of instanced scenery (mesh space to world), streamed to its own
    // buffer every frame.
    std::vector<glm::mat4> seenCopies_, seenCasterCopies_;
    CopyBatches viewBatches_, casterBatches_;
    GLuint seenCopiesVbo_ = 0, seenCasterCopiesVbo_ = 0;
    std::map<GLuint, size_t> copyBytes_;  // each copies buffer's size as last filled
    std::vector<UiVertex> uiVertices_;
    std::vector<UiBatch> uiBatches_;
};

}  // namespace engine::render_detail
