// The world side of the GL backend.
//
//   1. shaders (one source for GL 3.3 core and GLES 3.0; only the #version line differs)
//   2. set-up and tear-down
//   3. GPU caches: meshes shared by content, textures by asset
//   4. the frame: cameras, sky, renderers batched by material, blob shadows
//   5. read-back
#include "platform/render/gl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/segment_body.h"

namespace engine::render_detail {

// --- 1. shaders ------------------------------------------------------------------------------

namespace {

// Lighting and fog per vertex: every face is flat, so per-vertex and per-pixel lighting give
// the same picture, and the software rasteriser does a third of the work.
const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform vec3 uCameraPos;
uniform vec4 uFog;
out vec4 vColor;
out vec2 vUv;
out float vFog;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 light = mix(vec3(1.0), uAmbient + uLightColor * diffuse, uLit);
    vColor = vec4(aColor.rgb * uColor.rgb * light, aColor.a * uColor.a);
    vUv = aUv;
    float d = length(world.xyz - uCameraPos);
    float f = 1.0;
    if (uFog.x > 2.5) {
        float e = uFog.y * d;
        f = exp(-e * e);
    } else if (uFog.x > 1.5) {
        f = exp(-uFog.y * d);
    } else if (uFog.x > 0.5) {
        f = clamp((uFog.w - d) / max(uFog.w - uFog.z, 0.0001), 0.0, 1.0);
    }
    vFog = f;
    gl_Position = uViewProj * world;
}
)";

const char* const kWorldFragment = R"(
in vec4 vColor;
in vec2 vUv;
in float vFog;
uniform sampler2D uMainTex;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uMainTex, vUv);
    fragColor = vec4(mix(uFogColor, c.rgb, vFog), c.a);
}
)";

// The sky: a gradient by the elevation of the view ray through each pixel.
const char* const kSkyVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform mat4 uInvViewProj;
out vec3 vDirection;
void main() {
    // The view ray through a corner; rays in between are its linear blend, so only the
    // normalising is left to each pixel.
    vec4 farPoint = uInvViewProj * vec4(aPosition, 1.0, 1.0);
    vec4 nearPoint = uInvViewProj * vec4(aPosition, -1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    // On the far plane: drawn after the world, only where nothing else is.
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uTint;
uniform vec4 uHaze;
out vec4 fragColor;
void main() {
    float h = normalize(vDirection).y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(h, 0.6)) : mix(uHorizon, uGround, min(-h * 4.0, 1.0));
    c *= uTint * 2.0;
    float haze = uHaze.a * (1.0 - smoothstep(0.0, 0.35, abs(h)));
    fragColor = vec4(mix(c, uHaze.rgb, haze), 1.0);
}
)";

// Blob shadows: a disc on the ground, dark in the middle and fading to the rim.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vLocal;
void main() {
    vLocal = aPosition.xz;
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
)";

const char* const kShadowFragment = R"(
in vec2 vLocal;
uniform float uStrength;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    fragColor = vec4(0.0, 0.0, 0.0, uStrength * (1.0 - smoothstep(0.5, 1.0, r)));
}
)";

}  // namespace

// The UI program is shared with ui_pass.cpp through these.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// --- 2. set-up -------------------------------------------------------------------------------

GLint Backend::Program::U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(id, name);
    uniforms[name] = loc;
    return loc;
}

namespace {
std::string ShaderLog(GLuint shader) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    return log.c_str();
}
}  // namespace

bool Backend::BuildProgram(Program& p, const char* vertex, const char* fragment, std::string& error) {
    // Desktop GL 3.3 core and GLES 3.0 take the same GLSL once the header matches.
    const char* header = desktop_ ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
    auto compile = [&](GLenum kind, const char* body, const char* what) -> GLuint {
        GLuint s = glCreateShader(kind);
        const char* parts[] = {header, body};
        glShaderSource(s, 2, parts, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            error = std::string(what) + " shader: " + ShaderLog(s);
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, "vertex");
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, "fragment");
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p.id, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(p.id, len, nullptr, log.data());
        error = "link: " + std::string(log.c_str());
        return false;
    }
    return true;
}

Backend::~Backend() = default;

bool Backend::Init(std::string& error, std::string& version) {
    const GLubyte* v = glGetString(GL_VERSION);
    if (!v) {
        error = "no current GL context";
        return false;
    }
    version = reinterpret_cast<const char*>(v);
    desktop_ = epoxy_is_desktop_gl();
    int glVersion = epoxy_gl_version();
    if ((desktop_ && glVersion < 33) || (!desktop_ && glVersion < 30)) {
        error = "GL " + version + " is too old (need OpenGL 3.3 or OpenGL ES 3.0)";
        return false;
    }
    if (!BuildProgram(world_, kWorldVertex, kWorldFragment, error) ||
        !BuildProgram(sky_, kSkyVertex, kSkyFragment, error) ||
        !BuildProgram(shadow_, kShadowVertex, kShadowFragment, error) ||
        !BuildProgram(ui_, kUiVertex, kUiFragment, error)) {
        Shutdown();
        return false;
    }

    // A triangle that covers the whole screen, for the sky.
    const float sky[] = {-1, -1, 3, -1, -1, 3};
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(sky), sky, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    // A unit disc on the xz-plane, for blob shadows.
    std::vector<float> disc;
    const int sides = 16;
    for (int i = 0; i < sides; ++i) {
        float a0 = 6.2831853f * static_cast<float>(i) / sides,
              a1 = 6.2831853f * static_cast<float>(i + 1) / sides;
        float pts[] = {0, 0, 0, std::cos(a0), 0, std::sin(a0), std::cos(a1), 0, std::sin(a1)};
        disc.insert(disc.end(), pts, pts + 9);
    }
    shadowVertexCount_ = static_cast<GLsizei>(disc.size() / 3);
    glGenVertexArrays(1, &shadowVao_);
    glGenBuffers(1, &shadowVbo_);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(disc.size() * sizeof(float)), disc.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
    glBindVertexArray(0);

    const uint8_t whitePixel[] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // World textures repeat and use mipmaps; UI pictures stop at their edges.
    glGenSamplers(1, &worldSampler_);
    glSamplerParameteri(worldSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(worldSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(worldSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(worldSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenSamplers(1, &uiSampler_);
    glSamplerParameteri(uiSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(uiSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(uiSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(uiSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "GL error " + std::to_string(err) + " while setting up";
        Shutdown();
        return false;
    }
    ready_ = true;
    return true;
}

void Backend::Shutdown() {
    for (Program* p : {&world_, &sky_, &shadow_, &ui_}) {
        if (p->id) glDeleteProgram(p->id);
        *p = Program{};
    }
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
    }
    meshes_.clear();
    slots_.clear();
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    textures_.clear();
    for (auto& [font, id] : fontTextures_) glDeleteTextures(1, &id);
    fontTextures_.clear();
    fonts_.Clear();
    GLuint vaos[] = {skyVao_, shadowVao_, uiVao_};
    GLuint vbos[] = {skyVbo_, shadowVbo_, uiVbo_};
    glDeleteVertexArrays(3, vaos);
    glDeleteBuffers(3, vbos);
    skyVao_ = shadowVao_ = uiVao_ = skyVbo_ = shadowVbo_ = uiVbo_ = 0;
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
    if (worldSampler_) glDeleteSamplers(1, &worldSampler_);
    if (uiSampler_) glDeleteSamplers(1, &uiSampler_);
    worldSampler_ = uiSampler_ = 0;
    ready_ = false;
}

// --- 3. GPU caches ---------------------------------------------------------------------------

namespace {
struct WorldVertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// FNV-1a over the vertex data: equal meshes share one GPU copy.
uint64_t ContentKey(const std::vector<WorldVertex>& vertices) {
    uint64_t h = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const uint8_t*>(vertices.data());
    size_t n = vertices.size() * sizeof(WorldVertex);
    for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h ^ (static_cast<uint64_t>(vertices.size()) << 1);
}
}  // namespace

GpuMesh* Backend::MeshFor(Renderer& r, const Mesh& mesh, uint64_t meshVersion) {
    Slot& slot = slots_[r.GetInstanceID()];
    slot.lastUsed = frame_;
    if (slot.meshVersion == meshVersion && slot.contentKey != 0) {
        auto it = meshes_.find(slot.contentKey);
        if (it != meshes_.end()) {
            it->second->lastUsed = frame_;
            return it->second.get();
        }
    }
    std::vector<WorldVertex> vertices(static_cast<size_t>(mesh.vertexCount()));
    for (int i = 0; i < mesh.vertexCount(); ++i) {
        WorldVertex& v = vertices[static_cast<size_t>(i)];
        std::memcpy(v.position, &mesh.positions[i][0], sizeof(v.position));
        std::memcpy(v.normal, &mesh.normals[i][0], sizeof(v.normal));
        const Color& c = mesh.colors[i];
        v.color[0] = ToByte(c.r);
        v.color[1] = ToByte(c.g);
        v.color[2] = ToByte(c.b);
        v.color[3] = ToByte(c.a);
        v.uv[0] = mesh.uvs[i].x;
        v.uv[1] = mesh.uvs[i].y;
    }
    uint64_t key = ContentKey(vertices);
    slot.meshVersion = meshVersion;
    slot.contentKey = key;
    auto it = meshes_.find(key);
    if (it != meshes_.end()) {
        it->second->lastUsed = frame_;
        return it->second.get();
    }
    auto gpu = std::make_unique<GpuMesh>();
    gpu->vertexCount = static_cast<GLsizei>(vertices.size());
    Vector3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    gpu->boundsCenter = (lo + hi) * 0.5f;
    gpu->boundsExtents = (hi - lo) * 0.5f;
    gpu->boundsRadius = glm::length(hi - lo) * 0.5f;
    gpu->lastUsed = frame_;
    glGenVertexArrays(1, &gpu->vao);
    glGenBuffers(1, &gpu->vbo);
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(WorldVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, uv)));
    glBindVertexArray(0);
    GpuMesh* raw = gpu.get();
    meshes_[key] = std::move(gpu);
    return raw;
}

GLuint Backend::TextureFor(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return white_;
    GpuTexture& t = textures_[texture.get()];
    // A new texture at an address a freed one had: start afresh.
    if (t.id && t.owner.lock() != texture) {
        glDeleteTextures(1, &t.id);
        t = GpuTexture{};
    }
    t.lastUsed = frame_;
    if (t.id && t.version == texture->version()) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    t.owner = texture;
    t.version = texture->version();
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    return t.id;
}

GLuint Backend::SpriteTexture(const std::string& path, Vector2& size) {
    size = Vector2(1, 1);
    if (path.empty() || missingSprites_.count(path)) return white_;
    auto it = spriteTextures_.find(path);
    if (it == spriteTextures_.end()) {
        try {
            it = spriteTextures_.emplace(path, LoadAssetCached<Texture2D>(path)).first;
        } catch (const std::exception& e) {
            missingSprites_[path] = true;
            Log(std::string("Image: ") + e.what() + "; drawn as a plain colour");
            return white_;
        }
    }
    size = Vector2(static_cast<float>(it->second->width()), static_cast<float>(it->second->height()));
    return TextureFor(it->second);
}

// Drops GPU copies nobody drew for a while (destroyed objects, unloaded scenes).
void Backend::Sweep() {
    const int64_t keep = 120;
    for (auto it = slots_.begin(); it != slots_.end();)
        it = frame_ - it->second.lastUsed > keep ? slots_.erase(it) : std::next(it);
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second->lastUsed > keep) {
            glDeleteVertexArrays(1, &it->second->vao);
            glDeleteBuffers(1, &it->second->vbo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired() || frame_ - it->second.lastUsed > keep) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// --- 4. the frame ----------------------------------------------------------------------------

void Backend::DrawFrame(int width, int height, RenderSystem::FrameStats& stats) {
    if (!ready_) return;
    ++frame_;
    stats = {};
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    CollectRenderers();
    CollectShadows();
    std::vector<Camera*> cameras = Camera::allCameras();
    if (cameras.empty()) {
        // Nothing to look through: a black frame for the UI to sit on.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* camera : cameras) DrawCamera(*camera, width, height, stats);
    stats.cameras = static_cast<int>(cameras.size());

    DrawUi(width, height, stats);
    glBindVertexArray(0);
    glUseProgram(0);
    if (frame_ % 60 == 0) Sweep();
}

void Backend::CollectRenderers() {
    candidates_.clear();
    for (Renderer* r : FindObjectsOfType<Renderer>()) {
        if (!r->enabled()) continue;
        const Mesh* mesh = nullptr;
        uint64_t version = 0;
        glm::mat4 model = r->transform()->localToWorldMatrix();
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            mesh = mr->GetMesh();
            version = mr->meshVersion();
            // A terrain lies at its corner, unturned and unscaled, as its collider does.
            if (mr->mesh == PrimitiveType::Terrain)
                model = glm::translate(glm::mat4(1), r->transform()->position());
        } else if (auto* sb = dynamic_cast<SegmentBody*>(r)) {
            mesh = sb->GetMesh();
            version = sb->meshVersion();
        }
        if (!mesh || mesh->vertexCount() == 0) continue;
        candidates_.push_back({r, MeshFor(*r, *mesh, version), model});
    }
}

namespace {
// The ground under (x, z): the terrain where there is one, else the first collider below
// that does not belong to `self`; its height and upward normal.
bool GroundBelow(const Vector3& p, const GameObject* self, float& groundY, Vector3& normal) {
    if (Terrain* terrain = Terrain::activeTerrain(); terrain && terrain->terrainData) {
        Vector3 corner = terrain->GetPosition();
        Vector3 size = terrain->terrainData->size();
        if (p.x >= corner.x && p.z >= corner.z && p.x <= corner.x + size.x && p.z <= corner.z + size.z) {
            groundY = corner.y + terrain->SampleHeight(p);
            normal = terrain->terrainData->GetInterpolatedNormal((p.x - corner.x) / size.x,
                                                                 (p.z - corner.z) / size.z);
            return true;
        }
    }
    // Ray casts only where physics runs anyway: drawing never starts a simulation.
    if (!World::Current().FindSystem<PhysicsWorld>()) return false;
    for (const RaycastHit& hit :
         Physics::RaycastAll(p + Vector3(0, 0.5f, 0), Vector3(0, -1, 0), 30.0f, Physics::DefaultRaycastLayers,
                             QueryTriggerInteraction::Ignore)) {
        if (hit.transform && self && hit.transform->IsChildOf(self->transform())) continue;
        groundY = hit.point.y;
        normal = hit.normal.y > 0.1f ? glm::normalize(hit.normal) : Vector3(0, 1, 0);
        return true;
    }
    return false;
}
}  // namespace

void Backend::CollectShadows() {
    shadows_.clear();
    // One blob per moving thing: a rigid body's object, or the top of a segment-body tree
    // (the bone chain of an animal) when no rigid body holds it.
    std::vector<GameObject*> owners;
    auto addOwner = [&](GameObject* go) {
        if (std::find(owners.begin(), owners.end(), go) == owners.end()) owners.push_back(go);
    };
    for (Rigidbody* body : FindObjectsOfType<Rigidbody>()) addOwner(body->gameObject());
    for (SegmentBody* seg : FindObjectsOfType<SegmentBody>()) {
        if (!seg->enabled() || !seg->castShadows) continue;
        if (Rigidbody* body = seg->GetComponentInParent<Rigidbody>())
            addOwner(body->gameObject());
        else
            addOwner(seg->transform()->root()->gameObject());
    }
    for (GameObject* owner : owners) {
        // The owner's footprint, measured along its own heading so a long animal gets a long
        // blob: every renderer's box, turned into the owner's yaw frame.
        Vector3 forward = owner->transform()->forward();
        float yaw = std::atan2(forward.x, forward.z);
        glm::mat3 heading = glm::mat3(glm::rotate(glm::mat4(1), yaw, Vector3(0, 1, 0)));
        glm::mat3 toHeading = glm::transpose(heading);
        Vector3 origin = owner->transform()->position();
        Vector3 lo(0), hi(0);
        bool any = false;
        for (const Candidate& c : candidates_) {
            if (!c.renderer->castShadows || !c.renderer->transform()->IsChildOf(owner->transform())) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(c.renderer); mr && mr->mesh == PrimitiveType::Terrain)
                continue;
            glm::mat3 toLocal = toHeading * glm::mat3(c.model);
            Vector3 centre = toHeading * (Vector3(c.model * glm::vec4(c.mesh->boundsCenter, 1)) - origin);
            Vector3 extents(0);
            for (int axis = 0; axis < 3; ++axis)
                extents += glm::abs(toLocal[axis]) * c.mesh->boundsExtents[axis];
            lo = any ? glm::min(lo, centre - extents) : centre - extents;
            hi = any ? glm::max(hi, centre + extents) : centre + extents;
            any = true;
        }
        if (!any) continue;
        Vector3 centre = origin + heading * ((lo + hi) * 0.5f);
        // Wider than the thing itself by a margin, so the soft rim shows round its feet.
        float radiusX = 0.5f * (hi.x - lo.x) + 0.6f;
        float radiusZ = 0.5f * (hi.z - lo.z) + 0.6f;
        float groundY = 0;
        Vector3 normal(0, 1, 0);
        if (!GroundBelow(Vector3(centre.x, origin.y + hi.y, centre.z), owner, groundY, normal)) continue;
        // Fades out as the thing rises: nothing left a few of its sizes above the ground.
        float above = std::max(0.0f, origin.y + lo.y - groundY);
        float size = std::max(radiusX, radiusZ);
        float strength = 0.5f * std::clamp(1.0f - above / (size * 2.0f + 1.0f), 0.0f, 1.0f);
        if (strength <= 0.01f) continue;
        // Laid on the slope under the centre, lifted a little so it does not sink into it.
        glm::mat4 model = glm::translate(glm::mat4(1), Vector3(centre.x, groundY, centre.z) + normal * 0.08f);
        model *= glm::mat4_cast(glm::rotation(Vector3(0, 1, 0), glm::normalize(normal)));
        model = glm::rotate(model, yaw, Vector3(0, 1, 0));
        model = glm::scale(model, Vector3(radiusX, 1, radiusZ));
        shadows_.push_back({model, strength});
    }
}

namespace {
// The six planes of a view frustum (Gribb and Hartmann), each facing inwards.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(Vector3(p));
    }
    bool Sees(const Vector3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(Vector3(p), c) + p.w < -r) return false;
        return true;
    }
};

Vector3 Rgb(const Color& c) {
    return Vector3(c.r, c.g, c.b);
}
}  // namespace

void Backend::DrawCamera(Camera& camera, int width, int height, RenderSystem::FrameStats& stats) {
    (void)width;
    (void)height;
    glm::mat4 view = camera.worldToCameraMatrix();
    glm::mat4 proj = camera.projectionMatrix();
    glm::mat4 viewProj = proj * view;
    Vector3 cameraPos = camera.transform()->position();

    glDepthMask(GL_TRUE);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    Frustum frustum(viewProj);
    opaque_.clear();
    transparent_.clear();
    for (const Candidate& c : candidates_) {
        Vector3 centre = Vector3(c.model * glm::vec4(c.mesh->boundsCenter, 1));
        float scale = std::max({glm::length(Vector3(c.model[0])), glm::length(Vector3(c.model[1])),
                                glm::length(Vector3(c.model[2]))});
        if (!frustum.Sees(centre, c.mesh->boundsRadius * scale)) continue;
        std::shared_ptr<Material> m = c.renderer->sharedMaterial();
        DrawItem item{c.mesh, c.model, m.get(), glm::length(centre - cameraPos),
                      glm::determinant(glm::mat3(c.model)) < 0};
        bool seeThrough = m && m->GetColor("_Color").a < 0.999f;
        (seeThrough ? transparent_ : opaque_).push_back(item);
    }
    // Opaque: grouped by material (one set of uniforms each), near to far within a group so
    // the depth test spares the rasteriser hidden pixels.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.material != b.material ? a.material < b.material : a.distance < b.distance;
    });
    // See-through: far to near, so nearer surfaces blend over farther ones.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    SetWorldUniforms(viewProj, cameraPos);
    DrawItems(opaque_, stats);
    // The sky after the opaque world: the depth test leaves it only the pixels still empty.
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        DrawSky(viewProj, cameraPos);
        ++stats.drawCalls;
        glUseProgram(world_.id);
    }
    DrawShadows(viewProj, stats);
    if (!transparent_.empty()) {
        glUseProgram(world_.id);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(transparent_, stats);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
}

void Backend::DrawSky(const glm::mat4& viewProj, const Vector3& cameraPos) {
    (void)cameraPos;
    // The default gradient: deep blue overhead, pale at the horizon, a dim ground below.
    Color top{0.30f, 0.52f, 0.85f, 1}, horizon{0.72f, 0.82f, 0.92f, 1}, ground{0.36f, 0.36f, 0.33f, 1};
    Color tint{0.5f, 0.5f, 0.5f, 1};
    if (const auto& sky = RenderSettings::skybox) {
        if (sky->HasProperty("_SkyColor")) top = sky->GetColor("_SkyColor");
        if (sky->HasProperty("_HorizonColor")) horizon = sky->GetColor("_HorizonColor");
        if (sky->HasProperty("_GroundColor")) ground = sky->GetColor("_GroundColor");
        if (sky->HasProperty("_Tint")) tint = sky->GetColor("_Tint");
    }
    // With fog on, the low sky fades into the fog colour so the fogged land meets it.
    float haze = 0;
    if (RenderSettings::fog) haze = std::clamp(0.35f + RenderSettings::fogDensity * 20.0f, 0.0f, 0.9f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(sky_.id);
    glUniformMatrix4fv(sky_.U("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
    glUniform3fv(sky_.U("uTop"), 1, &Rgb(top)[0]);
    glUniform3fv(sky_.U("uHorizon"), 1, &Rgb(horizon)[0]);
    glUniform3fv(sky_.U("uGround"), 1, &Rgb(ground)[0]);
    glUniform3fv(sky_.U("uTint"), 1, &Rgb(tint)[0]);
    const Color& fc = RenderSettings::fogColor;
    glUniform4f(sky_.U("uHaze"), fc.r, fc.g, fc.b, haze);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void Backend::SetWorldUniforms(const glm::mat4& viewProj, const Vector3& cameraPos) {
    glUseProgram(world_.id);
    glUniformMatrix4fv(world_.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(world_.U("uCameraPos"), 1, &cameraPos[0]);
    Vector3 lightDir(0, -1, 0), lightColor(0);
    if (Light* sun = Light::sun()) {
        lightDir = glm::normalize(sun->direction());
        lightColor = Rgb(sun->color) * sun->intensity;
    }
    glUniform3fv(world_.U("uLightDir"), 1, &lightDir[0]);
    glUniform3fv(world_.U("uLightColor"), 1, &lightColor[0]);
    Vector3 ambient = Rgb(RenderSettings::ambientLight);
    glUniform3fv(world_.U("uAmbient"), 1, &ambient[0]);
    float mode =
        RenderSettings::fog ? static_cast<float>(static_cast<int>(RenderSettings::fogMode) + 1) : 0.0f;
    glUniform4f(world_.U("uFog"), mode, RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                RenderSettings::fogEndDistance);
    Vector3 fogColor = Rgb(RenderSettings::fogColor);
    glUniform3fv(world_.U("uFogColor"), 1, &fogColor[0]);
    glUniform1i(world_.U("uMainTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, worldSampler_);
}

void Backend::DrawItems(std::vector<DrawItem>& items, RenderSystem::FrameStats& stats) {
    const Material* current = reinterpret_cast<const Material*>(1);  // nothing set yet
    GLuint boundVao = 0;
    bool flipped = false;
    glFrontFace(GL_CW);
    for (const DrawItem& item : items) {
        if (item.material != current) {
            current = item.material;
            Color c = current ? current->GetColor("_Color") : Color{1, 1, 1, 1};
            glUniform4f(world_.U("uColor"), c.r, c.g, c.b, c.a);
            bool lit = !current || current->shader == "Standard";
            glUniform1f(world_.U("uLit"), lit ? 1.0f : 0.0f);
            GLuint tex = current ? TextureFor(current->mainTexture) : white_;
            glBindTexture(GL_TEXTURE_2D, tex);
        }
        // A mirrored transform turns its faces inside out; flip the winding to match.
        if (item.flipWinding != flipped) {
            flipped = item.flipWinding;
            glFrontFace(flipped ? GL_CCW : GL_CW);
        }
        glUniformMatrix4fv(world_.U("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(world_.U("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
        if (item.mesh->vao != boundVao) {
            boundVao = item.mesh->vao;
            glBindVertexArray(boundVao);
        }
        glDrawArrays(GL_TRIANGLES, 0, item.mesh->vertexCount);
        ++stats.drawCalls;
        stats.triangles += item.mesh->vertexCount / 3;
    }
    glFrontFace(GL_CW);
}

void Backend::DrawShadows(const glm::mat4& viewProj, RenderSystem::FrameStats& stats) {
    if (shadows_.empty()) return;
    glUseProgram(shadow_.id);
    glUniformMatrix4fv(shadow_.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glEnable(GL_BLEND);
    // The frame's alpha stays opaque, so screenshots keep a solid background.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    glBindVertexArray(shadowVao_);
    for (const Shadow& s : shadows_) {
        glUniformMatrix4fv(shadow_.U("uModel"), 1, GL_FALSE, glm::value_ptr(s.model));
        glUniform1f(shadow_.U("uStrength"), s.strength);
        glDrawArrays(GL_TRIANGLES, 0, shadowVertexCount_);
        ++stats.drawCalls;
        ++stats.shadows;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // Back to the world program for whatever follows.
    glUseProgram(world_.id);
}

// --- 5. read-back ----------------------------------------------------------------------------

bool Backend::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (!ready_ || width < 1 || height < 1) return false;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL reads the bottom row first; images want the top row first.
    rgba.resize(bottomUp.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[row * static_cast<size_t>(y)], &bottomUp[row * static_cast<size_t>(height - 1 - y)],
                    row);
    return true;
}

}  // namespace engine::render_detail
