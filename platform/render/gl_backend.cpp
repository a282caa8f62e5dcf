// The world side of the GL backend.
//
//   1. set-up and tear-down
//   2. GPU caches: meshes shared by content, copies per renderer, textures by asset
//   3. the frame: cameras, the shadow map, sky, renderers batched by material, blob shadows
//   4. read-back
#include "platform/render/gl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"

namespace engine::render_detail {

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kDepthFragment;
extern const char* const kOutlineFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

namespace {
// Joint matrices the skinning shader holds (three vec4 rows each, 192 uniforms).
constexpr int kMaxJoints = 64;
// Where attributes live (the shader's layout locations).
constexpr GLuint kJointsAttrib = 4, kWeightsAttrib = 5, kInstanceAttrib = 6;
}  // namespace

// --- 1. set-up -------------------------------------------------------------------------------

GLint Backend::Program::U(const char* name) {
    // Asks the driver once per name. A uniform the program does not use gives -1, which is cached
    // as well; GL ignores writes to -1, so callers may set a uniform that only some modes have.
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
    // The buffer has at least one byte even when the driver reports an empty log, and returning
    // through c_str drops the terminating zero that the length includes.
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    return log.c_str();
}
}  // namespace

bool Backend::BuildProgram(Program& p, const char* vertex, const char* fragment, std::string& error,
                           const char* defines) {
    // Desktop GL 3.3 core and GLES 3.0 take the same GLSL once the header matches.
    const char* header = desktop_ ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
    auto compile = [&](GLenum kind, const char* body, const char* what) -> GLuint {
        GLuint s = glCreateShader(kind);
        const char* parts[] = {header, defines, body};
        glShaderSource(s, 3, parts, nullptr);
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
    // Detached, the shader objects are freed with their compiled code (a driver keeps a
    // deleted shader alive for as long as a program holds it, megabytes on a software one).
    glDetachShader(p.id, vs);
    glDetachShader(p.id, fs);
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

bool Backend::BuildProgramSet(ProgramSet& set, std::string& error) {
    for (int mode = 0; mode < 3; ++mode) {
        std::string all = "#define MODE " + std::to_string(mode) + "\n" + set.defines;
        if (!BuildProgram(set.modes[mode], kWorldVertex, set.fragment, error, all.c_str())) {
            for (Program& p : set.modes) {
                if (p.id) glDeleteProgram(p.id);
                p = Program{};
            }
            set.state = ProgramSet::State::Failed;
            return false;
        }
    }
    set.state = ProgramSet::State::Ready;
    return true;
}

bool Backend::Ready(ProgramSet& set) {
    if (set.state == ProgramSet::State::Unbuilt) {
        std::string error;
        if (!BuildProgramSet(set, error)) Log("Render: " + error + "; that pass is left out");
    }
    return set.state == ProgramSet::State::Ready;
}

// Does not call Shutdown. The owner has to do that first, while the GL context is still current.
Backend::~Backend() = default;

bool Backend::Init(std::string& error, std::string& version) {
    const GLubyte* v = glGetString(GL_VERSION);
    if (!v) {
        error = "no current GL context";
        return false;
    }
    version = reinterpret_cast<const char*>(v);
#ifdef __EMSCRIPTEN__
    desktop_ = false;  // WebGL2 is GLES 3.0
    int glVersion = 30;
#else
    desktop_ = epoxy_is_desktop_gl();
    int glVersion = epoxy_gl_version();
#endif
    if ((desktop_ && glVersion < 33) || (!desktop_ && glVersion < 30)) {
        error = "GL " + version + " is too old (need OpenGL 3.3 or OpenGL ES 3.0)";
        return false;
    }
    world_ = {{}, kWorldFragment, ""};
    shadowedWorld_ = {{}, kWorldFragment, "#define SHADOWS\n"};
    depth_ = {{}, kDepthFragment, "#define DEPTH_ONLY\n"};
    fade_ = {{}, kWorldFragment, "#define NEAR_FADE\n"};
    shadowedFade_ = {{}, kWorldFragment, "#define SHADOWS\n#define NEAR_FADE\n"};
    outline_ = {{}, kOutlineFragment, "#define OUTLINE\n"};
    // The sky's, the blobs' and the UI's programs now (a driver that cannot build them cannot
    // draw); the world's on first use, as Medium and High draw it shadowed and each set holds
    // megabytes of a software driver's memory.
    if (!BuildProgram(sky_, kSkyVertex, kSkyFragment, error) ||
        !BuildProgram(blob_, kBlobVertex, kBlobFragment, error) ||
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
    blobVertexCount_ = static_cast<GLsizei>(disc.size() / 3);
    glGenVertexArrays(1, &blobVao_);
    glGenBuffers(1, &blobVbo_);
    glBindVertexArray(blobVao_);
    glBindBuffer(GL_ARRAY_BUFFER, blobVbo_);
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
    std::vector<Program*> programs{&sky_, &blob_, &ui_};
    for (ProgramSet* set : {&world_, &shadowedWorld_, &depth_, &fade_, &shadowedFade_, &outline_}) {
        for (Program& p : set->modes) programs.push_back(&p);
        set->state = ProgramSet::State::Unbuilt;
    }
    for (Program* p : programs) {
        if (p->id) glDeleteProgram(p->id);
        *p = Program{};
    }
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m->vao);
        GLuint buffers[] = {m->vbo, m->ibo, m->skinVbo};
        glDeleteBuffers(3, buffers);
    }
    meshes_.clear();
    slots_.clear();
    GLuint copyBuffers[] = {seenCopiesVbo_, seenCasterCopiesVbo_};
    glDeleteBuffers(2, copyBuffers);
    copyBytes_.clear();
    seenCopiesVbo_ = seenCasterCopiesVbo_ = 0;
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    textures_.clear();
    for (auto& [font, id] : fontTextures_) glDeleteTextures(1, &id);
    fontTextures_.clear();
    fonts_.Clear();
    GLuint vaos[] = {skyVao_, blobVao_, uiVao_};
    GLuint vbos[] = {skyVbo_, blobVbo_, uiVbo_};
    glDeleteVertexArrays(3, vaos);
    glDeleteBuffers(3, vbos);
    skyVao_ = blobVao_ = uiVao_ = skyVbo_ = blobVbo_ = uiVbo_ = 0;
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
    if (worldSampler_) glDeleteSamplers(1, &worldSampler_);
    if (uiSampler_) glDeleteSamplers(1, &uiSampler_);
    worldSampler_ = uiSampler_ = 0;
    FreeShadowMap();
    ready_ = false;
}

// --- 2. GPU caches ---------------------------------------------------------------------------

namespace {
// As narrow as the picture allows (a software rasteriser keeps every buffer in system
// memory): normals and weights in normalised shorts, positions and uvs (tiled past 1) in
// floats.
struct WorldVertex {
    float position[3];
    int16_t normal[4];  // the fourth pads to a 4-byte stride
    uint8_t color[4];
    float uv[2];
};
struct SkinVertex {
    uint16_t joints[4];
    uint16_t weights[4];
};
static_assert(sizeof(WorldVertex) == 32 && sizeof(SkinVertex) == 16);

int16_t ToSnorm16(float v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}
uint16_t ToUnorm16(float v) {
    return static_cast<uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
}

// Clamping comes first so that bright colours do not wrap round: 1.5 gives 255, and 0.5 rounds to
// 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// FNV-1a over the mesh's data: equal meshes share one GPU copy.
uint64_t Hash(uint64_t h, const void* data, size_t n) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Starts from the value passed in, so MeshFor can chain vertices, indices and skin into one
    // key. Empty data leaves h as it was.
    for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

// Room for 2^20 parts (a big terrain's tiles count as parts) and 16 levels of detail.
uint64_t SlotKey(const Renderer* r, int part, int lod) {
    return (static_cast<uint64_t>(r->GetInstanceID()) << 24) ^ (static_cast<uint64_t>(part & 0xfffff) << 4) ^
           static_cast<uint64_t>(lod & 0xf);
}

// Which of an entry's meshes to draw at `distance`: a lighter one past 6 and 15 times the
// radius of its sphere (a creature about 200 and 80 pixels across at 1280x720, where the
// lighter mesh's clustering is below a pixel or two).
int LodFor(const DrawEntry& e, float distance) {
    if (!e.lods) return 0;
    constexpr float kSteps[] = {6.0f, 15.0f};
    int lod = 0;
    for (float step : kSteps)
        if (distance > step * e.boundsRadius && lod < static_cast<int>(e.lods->size())) ++lod;
    return lod;
}

// Which lighter mesh a copy of an instanced entry draws: its distance against the entry's
// steps, which grow with the copy's scale (a big tree keeps its detail farther out).
int CopyLod(const DrawEntry& e, float distance, float scale) {
    if (!e.lods || !e.lodDistances) return 0;
    int lod = 0;
    size_t n = std::min(e.lods->size(), e.lodDistances->size());
    while (static_cast<size_t>(lod) < n && distance > (*e.lodDistances)[static_cast<size_t>(lod)] * scale)
        ++lod;
    return lod;
}
}  // namespace

GpuMesh* Backend::MeshFor(const DrawEntry& e, int lod) {
    Slot& slot = slots_[SlotKey(e.renderer, e.part, lod)];
    slot.lastUsed = frame_;
    if (slot.meshVersion == e.meshVersion && slot.contentKey != 0) {
        auto it = meshes_.find(slot.contentKey);
        if (it != meshes_.end()) {
            it->second->lastUsed = frame_;
            return it->second.get();
        }
    }
    const Mesh& mesh = lod > 0 ? (*e.lods)[static_cast<size_t>(lod - 1)] : *e.mesh;
    std::vector<WorldVertex> vertices(static_cast<size_t>(mesh.vertexCount()));
    for (size_t i = 0; i < vertices.size(); ++i) {
        WorldVertex& v = vertices[i];
        std::memcpy(v.position, &mesh.positions[i][0], sizeof(v.position));
        // The shaders normalise after transforming, so only the direction needs to survive.
        Vector3 n = mesh.normals[i];
        float length = glm::length(n);
        if (length > 0) n /= length;
        for (int k = 0; k < 3; ++k) v.normal[k] = ToSnorm16(n[k]);
        v.normal[3] = 0;
        const Color& c = i < mesh.colors.size() ? mesh.colors[i] : Color{1, 1, 1, 1};
        v.color[0] = ToByte(c.r);
        v.color[1] = ToByte(c.g);
        v.color[2] = ToByte(c.b);
        v.color[3] = ToByte(c.a);
        Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0);
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
    }
    std::vector<SkinVertex> skin;
    if (mesh.skinned()) {
        skin.resize(vertices.size());
        for (size_t i = 0; i < skin.size(); ++i)
            for (int k = 0; k < 4; ++k) {
                skin[i].joints[k] = mesh.joints[i][k];
                skin[i].weights[k] = ToUnorm16(mesh.weights[i][k]);
            }
    }
    uint64_t key = Hash(1469598103934665603ull, vertices.data(), vertices.size() * sizeof(WorldVertex));
    key = Hash(key, mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t));
    key = Hash(key, skin.data(), skin.size() * sizeof(SkinVertex));
    key ^= static_cast<uint64_t>(vertices.size()) << 1;
    if (key == 0) key = 1;
    slot.meshVersion = e.meshVersion;
    slot.contentKey = key;
    auto it = meshes_.find(key);
    if (it != meshes_.end()) {
        it->second->lastUsed = frame_;
        return it->second.get();
    }
    auto gpu = std::make_unique<GpuMesh>();
    gpu->vertexCount = static_cast<GLsizei>(vertices.size());
    gpu->indexCount = static_cast<GLsizei>(mesh.indices.size());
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
    glVertexAttribPointer(1, 3, GL_SHORT, GL_TRUE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, uv)));
    if (!skin.empty()) {
        glGenBuffers(1, &gpu->skinVbo);
        glBindBuffer(GL_ARRAY_BUFFER, gpu->skinVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(SkinVertex)), skin.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(kJointsAttrib);
        glVertexAttribIPointer(kJointsAttrib, 4, GL_UNSIGNED_SHORT, sizeof(SkinVertex),
                               reinterpret_cast<void*>(offsetof(SkinVertex, joints)));
        glEnableVertexAttribArray(kWeightsAttrib);
        glVertexAttribPointer(kWeightsAttrib, 4, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(SkinVertex),
                              reinterpret_cast<void*>(offsetof(SkinVertex, weights)));
    }
    gpu->bytes = vertices.size() * sizeof(WorldVertex) + skin.size() * sizeof(SkinVertex);
    if (!mesh.indices.empty()) {
        glGenBuffers(1, &gpu->ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
        // Half the bytes for every mesh that has fewer than 65536 vertices (all of ours).
        if (vertices.size() <= 0x10000) {
            std::vector<uint16_t> narrow(mesh.indices.begin(), mesh.indices.end());
            gpu->indexType = GL_UNSIGNED_SHORT;
            gpu->bytes += narrow.size() * sizeof(uint16_t);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * sizeof(uint16_t)),
                         narrow.data(), GL_STATIC_DRAW);
        } else {
            gpu->bytes += mesh.indices.size() * sizeof(uint32_t);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                         GL_STATIC_DRAW);
        }
    }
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
    // GL holds the copy now (a software rasteriser in system memory too): keep one.
    texture->ReleasePixels();
    size_t level = static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()) * 4;
    t.bytes = 0;
    for (int w = texture->width(), h = texture->height();; w = std::max(1, w / 2), h = std::max(1, h / 2)) {
        t.bytes += level;
        if (w == 1 && h == 1) break;
        level = static_cast<size_t>(std::max(1, w / 2)) * static_cast<size_t>(std::max(1, h / 2)) * 4;
    }
    return t.id;
}

GLuint Backend::SpriteTexture(const std::string& path, Vector2& size) {
    // Set before anything can fail, so the white fallback comes back with a usable size.
    size = Vector2(1, 1);
    if (path.empty() || missingSprites_.count(path)) return white_;
    auto it = spriteTextures_.find(path);
    if (it == spriteTextures_.end()) {
        try {
            // Holding the loaded texture here keeps its owner in textures_ from expiring. Sweep
            // may still drop an idle GPU copy, and TextureFor then uploads it again without a new
            // load.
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

bool Backend::EnsureShadowMap(int size) {
    if (shadowTexture_ && shadowSize_ == size) return true;
    FreeShadowMap();
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // 16 bits of depth: half the memory of 24 (a software rasteriser keeps those in 32), and
    // over the map's few hundred units still steps of a few millimetres.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log("Render: the shadow map cannot be made on this GL; blob shadows instead");
        FreeShadowMap();
        return false;
    }
    shadowSize_ = size;
    return true;
}

// A zero shadowTexture_ is also how DrawCamera learns that there is no map to sample.
void Backend::FreeShadowMap() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    shadowFbo_ = shadowTexture_ = 0;
    shadowSize_ = 0;
}

// Drops GPU copies nobody drew for a while (destroyed objects, unloaded scenes).
void Backend::Sweep() {
    // Counted in frames. DrawFrame sweeps every 60th frame, so a copy goes between 121 and 180
    // frames after its last use. A shared mesh stays as long as one of its renderers is drawn,
    // since MeshFor renews the mesh's own lastUsed.
    const int64_t keep = 120;
    for (auto it = slots_.begin(); it != slots_.end();)
        it = frame_ - it->second.lastUsed > keep ? slots_.erase(it) : std::next(it);
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second->lastUsed > keep) {
            glDeleteVertexArrays(1, &it->second->vao);
            GLuint buffers[] = {it->second->vbo, it->second->ibo, it->second->skinVbo};
            glDeleteBuffers(3, buffers);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        // An expired owner means the texture object is gone, so its copy need not wait out the
        // idle time.
        if (it->second.owner.expired() || frame_ - it->second.lastUsed > keep) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// --- 3. the frame ----------------------------------------------------------------------------

void Backend::DrawFrame(const FrameInput& frame, int width, int height, RenderSystem::FrameStats& stats) {
    if (!ready_) return;
    ++frame_;
    stats = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    if (frame.cameras.empty()) {
        // Nothing to look through: a black frame for the UI to sit on.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t i = 0; i < frame.cameras.size(); ++i) {
        static const CameraFocus none;
        const CameraFocus& focus = i < frame.focus.size() ? frame.focus[i] : none;
        DrawCamera(frame, *frame.cameras[i], focus, i < 32 ? 1u << i : 0u, stats);
        glViewport(0, 0, width, height);
    }
    stats.cameras = static_cast<int>(frame.cameras.size());

    DrawUi(frame, width, height, stats);
    glBindVertexArray(0);
    glUseProgram(0);
    if (frame_ % 60 == 0) Sweep();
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
    // Whether the whole sphere is inside.
    bool Holds(const Vector3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(Vector3(p), c) + p.w < r) return false;
        return true;
    }
    // Whether the sphere moved from `c` along `sweep` touches the frustum anywhere on the way
    // (the capsule is outside only if both its ends are behind one plane).
    bool SeesSwept(const Vector3& c, float r, const Vector3& sweep) const {
        for (const auto& p : planes) {
            Vector3 n(p);
            if (glm::dot(n, c) + p.w < -r && glm::dot(n, c + sweep) + p.w < -r) return false;
        }
        return true;
    }
};

Vector3 Rgb(const Color& c) {
    return Vector3(c.r, c.g, c.b);
}

// The world sphere round an entry: its box centre moved by the model, its radius grown by
// the model's largest scale.
void WorldSphere(const DrawEntry& e, Vector3& centre, float& radius) {
    centre = Vector3(e.model * glm::vec4(e.boundsCenter, 1));
    // The lengths of the first three columns are the scales along the axes. A scale of (1, 3, 2)
    // turns a radius of 2 into 6, so the sphere still encloses the stretched box.
    float scale = std::max({glm::length(Vector3(e.model[0])), glm::length(Vector3(e.model[1])),
                            glm::length(Vector3(e.model[2]))});
    radius = e.boundsRadius * scale;
}

// Past this distance fog hides everything (0: no fog), so nothing there is drawn.
float FogHidesBeyond() {
    if (!RenderSettings::fog) return 0;
    // The floor keeps the divisions below from dividing by zero when fog is on with no density.
    float density = std::max(RenderSettings::fogDensity, 1e-6f);
    switch (RenderSettings::fogMode) {
        case FogMode::Linear:
            return std::max(RenderSettings::fogEndDistance, RenderSettings::fogStartDistance);
        case FogMode::Exponential:
            return 5.3f / density;  // exp(-5.3) < 1/200
        case FogMode::ExponentialSquared:
            // The square of 2.3 is 5.29, so this mode also stops at about 1/200 of the light. A
            // density of 0.01 gives 230 units.
            return 2.3f / density;
    }
    return 0;
}

// Whether an entry's sphere is near enough to the camera to be seen at all.
bool WithinReach(const DrawEntry& e, const Vector3& centre, float radius, const Vector3& cameraPos,
                 float fogFar) {
    // Measured to the sphere's nearest point; it is negative with the camera inside the sphere,
    // and such an entry passes both tests.
    float nearest = glm::length(centre - cameraPos) - radius;
    if (fogFar > 0 && nearest > fogFar) return false;
    return e.maxDistance <= 0 || nearest <= e.maxDistance;
}

// Which program places the entry's mesh: 0 plain, 1 skinned, 2 instanced.
int ModeOf(const DrawEntry& e) {
    // The number picks the program in a ProgramSet and must match the MODE define. Joints win over
    // copies when an entry has both.
    return e.joints ? 1 : (e.instances ? 2 : 0);
}

// How far the shadow map reaches in front of the camera, and its size.
float ShadowDistance(RenderQuality q) {
    return q == RenderQuality::High ? 90.0f : 55.0f;
}
// Casters this far towards the sun still throw their shadows into the slice (the map's
// depth range); a caster's shadow is taken to fall at most `kShadowDrop` below its sphere.
constexpr float kShadowReach = 120.0f;
constexpr float kShadowDrop = 12.0f;
// A shadow needs less detail than the body: casters take their lighter meshes this many
// times nearer than the view does. A creature's shadow is a few dozen texels of the map, so
// all but the nearest cast their lightest mesh; scenery keeps closer to what the view
// draws, so a tree does not shade itself with a shape it does not show.
constexpr float kShadowLodScale = 8.0f;
constexpr float kSceneryShadowLodScale = 2.0f;
// Casters whose sphere is smaller than this cast only within `kSmallCasterReach` of the camera.
constexpr float kSmallCaster = 1.2f;
constexpr float kSmallCasterReach = 30.0f;

// The camera's projection cut off at `farPlane`.
glm::mat4 SliceProjection(const Camera& camera, float farPlane) {
    // The floor on near and the far plane pushed past it keep the projection valid when farPlane
    // is smaller than the camera's near plane.
    float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    farPlane = std::max(std::min(camera.farClipPlane, farPlane), nearPlane * 1.001f);
    float fov = std::clamp(camera.fieldOfView, 1e-3f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), camera.aspect(), nearPlane, farPlane);
}
int ShadowMapSize(RenderQuality q) {
    return q == RenderQuality::High ? 2048 : 1024;
}
}  // namespace

Backend::ShadowView Backend::PlanShadows(const FrameInput& frame, const Camera& camera) const {
    ShadowView view;
    // Without a view that is on, DrawCamera skips the shadow pass and uses the programs built
    // without SHADOWS.
    if (frame.quality == RenderQuality::Low || !frame.sun || frame.sun->intensity <= 0) return view;
    // The slice of the camera's view the map covers: from the near plane to the shadow
    // distance (or the far plane, if nearer). A sphere round it keeps the map's size the same
    // whichever way the camera turns, so shadow edges do not crawl.
    float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    float farPlane = std::min(camera.farClipPlane, ShadowDistance(frame.quality));
    if (farPlane <= nearPlane) return view;
    float tanY = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    float tanX = tanY * camera.aspect();
    // The sphere through the slice's far corners, centred on the view axis.
    float farHalf2 = farPlane * farPlane * (tanX * tanX + tanY * tanY);
    float nearHalf2 = nearPlane * nearPlane * (tanX * tanX + tanY * tanY);
    // This is the point on the axis equally far from the near and far corners. In wide views it
    // would lie beyond the far plane, so it is clamped there. With far 90 and both tangents 1 it
    // would be about 135, becomes 90, and the radius is sqrt(16200) = 127.3.
    float centreZ =
        std::clamp(0.5f * (nearPlane + farPlane) + 0.5f * (farHalf2 - nearHalf2) / (farPlane - nearPlane),
                   nearPlane, farPlane);
    float radius = std::sqrt((farPlane - centreZ) * (farPlane - centreZ) + farHalf2);
    // Rounding up, here to 128, keeps tiny float differences from changing the texel size, which
    // would undo the snapping below.
    radius = std::ceil(radius);
    const Transform* t = camera.transform();
    Vector3 centre = t->position() + t->rotation() * Vector3(0, 0, centreZ);

    Vector3 dir = glm::normalize(frame.sun->direction());
    // lookAt needs an up vector that is not parallel to the view direction, so a sun shining
    // almost straight down takes z instead of y.
    Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    glm::mat4 lightView = glm::lookAtLH(Vector3(0), dir, up);
    int size = ShadowMapSize(frame.quality);
    // World units per texel: a radius of 128 on a 2048 map gives 0.125, and a centre at x 10.3 is
    // then snapped to 10.25.
    float texel = 2 * radius / static_cast<float>(size);
    // Whole texels only, so the map does not shimmer as the camera moves.
    Vector3 c = Vector3(lightView * glm::vec4(centre, 1));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    glm::mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                     c.z - radius - kShadowReach, c.z + radius);
    view.on = true;
    // The greatest distance in front of the camera that the sphere reaches; DrawShadowMap cuts its
    // view slice there.
    view.farthest = centreZ + radius;
    view.viewProj = proj * lightView;
    // Takes light clip space from -1..1 to the 0..1 of texture coordinates and stored depth. The
    // scale applies first, then the shift: -1 becomes -0.5, then 0.
    glm::mat4 bias = glm::translate(glm::mat4(1), Vector3(0.5f)) * glm::scale(glm::mat4(1), Vector3(0.5f));
    view.lookup = bias * view.viewProj;
    view.texel = 1.0f / static_cast<float>(size);
    return view;
}

void Backend::DrawShadowMap(const FrameInput& frame, const ShadowView& view, const Camera& camera,
                            RenderSystem::FrameStats& stats) {
    int size = ShadowMapSize(frame.quality);
    if (!EnsureShadowMap(size)) return;
    Frustum frustum(view.viewProj);
    // Only what throws its shadow into the slice of the view the map covers: the caster's
    // sphere swept away from the sun, far enough to reach the ground below it.
    Frustum slice(SliceProjection(camera, view.farthest) * camera.worldToCameraMatrix());
    Vector3 away = glm::normalize(frame.sun->direction());
    float steepness = std::max(std::abs(away.y), 0.2f);
    const Vector3 cameraPos = camera.transform()->position();
    casters_.clear();
    seenCasterCopies_.clear();
    for (const DrawEntry& e : frame.entries) {
        if (!e.castShadows) continue;
        auto throwsIntoView = [&](const Vector3& centre, float radius) {
            float reach = std::min(kShadowReach, (2 * radius + kShadowDrop) / steepness);
            return frustum.Sees(centre, radius) && slice.SeesSwept(centre, radius, away * reach);
        };
        // Small scenery (bushes, stones) casts only near the camera, where its shadow is
        // more than a few texels of the map.
        auto castsIntoView = [&](const Vector3& centre, float radius) {
            if (radius < kSmallCaster && glm::length(centre - cameraPos) > kSmallCasterReach) return false;
            return throwsIntoView(centre, radius);
        };
        auto holdsAll = [&](const Vector3& centre, float radius) {
            bool near = glm::length(centre - cameraPos) + radius <= kSmallCasterReach;
            return (near || e.copyRadius > 2 * kSmallCaster) && frustum.Holds(centre, radius) &&
                   slice.Holds(centre, radius);
        };
        Vector3 centre;
        float radius;
        WorldSphere(e, centre, radius);
        if (!WithinReach(e, centre, radius, cameraPos, 0) || !throwsIntoView(centre, radius)) continue;
        // A shadow needs less detail than the body: the lighter meshes from nearer.
        float distance = glm::length(centre - cameraPos);
        AddItem(e, distance, kShadowLodScale * distance, castsIntoView, holdsAll, cameraPos,
                kSceneryShadowLodScale, casters_, casterBatches_);
    }
    FlushBatches(casterBatches_, seenCasterCopies_);
    UploadCopies(seenCasterCopiesVbo_, seenCasterCopies_);
    // One program, then one mesh after another: fewer switches.
    std::sort(casters_.begin(), casters_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.mode != b.mode ? a.mode < b.mode : a.mesh < b.mesh;
    });
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides: leaves and open shells cast too.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    for (Program& p : depth_.modes) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    }
    DrawItems(depth_, casters_, seenCasterCopiesVbo_, false, stats);
    stats.shadowCasters += static_cast<int>(casters_.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool SightLine::Blocks(const DrawEntry& e, const glm::mat4& copy, const Vector3& centre,
                       float copyRadius) const {
    Vector3 d = to - from;
    float t = std::clamp(glm::dot(centre - from, d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
    if (glm::length(centre - (from + d * t)) > radius + copyRadius) return false;
    // The line in the copy's own space against its box: a tree beside the line whose sphere
    // reaches it keeps its place, one whose trunk or crown is in it goes.
    glm::mat4 toCopy = glm::inverse(copy);
    Vector3 a(toCopy * glm::vec4(from, 1)), b(toCopy * glm::vec4(to, 1));
    float scale = std::max(
        {glm::length(Vector3(copy[0])), glm::length(Vector3(copy[1])), glm::length(Vector3(copy[2]))});
    constexpr int kSteps = 16;
    float reach = radius / std::max(scale, 1e-6f) + 0.5f * glm::length(b - a) / kSteps;
    Vector3 lo = e.copyCenter - e.copyExtents, hi = e.copyCenter + e.copyExtents;
    for (int k = 0; k <= kSteps; ++k) {
        Vector3 p = a + (b - a) * (static_cast<float>(k) / kSteps);
        if (glm::length(p - glm::clamp(p, lo, hi)) <= reach) return true;
    }
    return false;
}

void Backend::DrawCamera(const FrameInput& frame, Camera& camera, const CameraFocus& focus, uint32_t focusBit,
                         RenderSystem::FrameStats& stats) {
    glm::mat4 view = camera.worldToCameraMatrix();
    glm::mat4 proj = camera.projectionMatrix();
    glm::mat4 viewProj = proj * view;
    Vector3 cameraPos = camera.transform()->position();

    ShadowView shadows = PlanShadows(frame, camera);
    if (shadows.on && (!Ready(depth_) || !Ready(shadowedWorld_))) shadows.on = false;
    if (shadows.on) {
        DrawShadowMap(frame, shadows, camera, stats);
        shadows.on = shadowTexture_ != 0;
        glViewport(0, 0, camera.pixelWidth(), camera.pixelHeight());
    }

    glDepthMask(GL_TRUE);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    Frustum frustum(viewProj);
    float fogFar = FogHidesBeyond();
    opaque_.clear();
    transparent_.clear();
    focus_.clear();
    seenCopies_.clear();
    // Scenery in the line of sight to the focus is not drawn (it still casts its shadow),
    // so a tree between the camera and the dinosaur never fills the view. The line is as
    // wide as a third of the focus, within limits.
    SightLine sight{cameraPos, focus.point, std::clamp(focus.radius * 0.3f, 0.4f, 1.6f)};
    const SightLine* clear = focus.on ? &sight : nullptr;
    for (const DrawEntry& e : frame.entries) {
        auto inView = [&](const Vector3& centre, float radius) { return frustum.Sees(centre, radius); };
        Vector3 centre;
        float radius;
        WorldSphere(e, centre, radius);
        if (!inView(centre, radius) || !WithinReach(e, centre, radius, cameraPos, fogFar)) continue;
        bool seeThrough = e.material && e.material->GetColor("_Color").a < 0.999f;
        std::vector<DrawItem>& list =
            seeThrough ? transparent_ : (focus.on && (e.focusOf & focusBit) ? focus_ : opaque_);
        auto holdsAll = [&](const Vector3& c, float r) { return frustum.Holds(c, r); };
        float distance = glm::length(centre - cameraPos);
        AddItem(e, distance, distance, inView, holdsAll, cameraPos, 1.0f, list, viewBatches_, clear);
    }
    FlushBatches(viewBatches_, seenCopies_);
    UploadCopies(seenCopiesVbo_, seenCopies_);
    // Opaque: grouped by program, then by material (one set of uniforms each), near to far
    // within a group so the depth test spares the rasteriser hidden pixels.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.mode != b.mode) return a.mode < b.mode;
        return a.entry->material != b.entry->material ? a.entry->material < b.entry->material
                                                      : a.distance < b.distance;
    });
    // See-through: far to near, so nearer surfaces blend over farther ones.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    ProgramSet& world = shadows.on ? shadowedWorld_ : world_;
    const bool worldReady = Ready(world);
    if (worldReady) {
        SetWorldUniforms(world, frame, viewProj, cameraPos, shadows);
        DrawItems(world, opaque_, seenCopiesVbo_, true, stats);
        if (!focus_.empty()) DrawFocus(frame, focus, viewProj, cameraPos, shadows, world, stats);
    }
    // The sky after the opaque world: the depth test leaves it only the pixels still empty.
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        DrawSky(viewProj);
        ++stats.drawCalls;
    }
    DrawBlobs(frame, viewProj, stats);
    if (worldReady && !transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(world, transparent_, seenCopiesVbo_, true, stats);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
}

bool Backend::FocusMayBeCovered(const CameraFocus& focus, const Vector3& cameraPos) const {
    // A sphere covers part of the focus only if it reaches into the cone from the camera to
    // the focus's sphere, on the near side of it.
    const Vector3 d = focus.center - cameraPos;
    const float length2 = std::max(glm::dot(d, d), 1e-6f);
    auto covers = [&](const Vector3& c, float r) {
        // Grass and pebbles much smaller than the focus hide too little of it to outline.
        if (r < focus.radius * 0.3f) return false;
        const float t = glm::dot(c - cameraPos, d) / length2;
        if (t <= 0 || t >= 1) return false;
        return glm::length(c - (cameraPos + d * t)) < r + focus.radius * t;
    };
    for (const DrawItem& item : opaque_) {
        const DrawEntry& e = *item.entry;
        if (e.renderer->isGround()) continue;
        if (!e.instances) {
            Vector3 centre;
            float radius;
            WorldSphere(e, centre, radius);
            if (covers(centre, radius)) return true;
            continue;
        }
        for (int i = item.firstCopy; i < item.firstCopy + item.copyCount; ++i) {
            const glm::mat4& m = seenCopies_[static_cast<size_t>(i)];
            const float scale = std::max(
                {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
            if (covers(Vector3(m * glm::vec4(e.copyCenter, 1)), e.copyRadius * scale)) return true;
        }
    }
    return false;
}

void Backend::DrawFocus(const FrameInput& frame, const CameraFocus& focus, const glm::mat4& viewProj,
                        const Vector3& cameraPos, const ShadowView& shadows, ProgramSet& world,
                        RenderSystem::FrameStats& stats) {
    // Each extra pass costs a whole draw of the focus, so it is made only when it can show:
    // the outline when something (not the ground) stands between, the fade when a part of
    // the focus comes near the camera.
    const float reach = glm::length(focus.point - cameraPos);
    const float fadeFrom = reach * 0.3f, fadeTo = reach * 0.5f;
    const bool near = glm::length(focus.center - cameraPos) - focus.radius < fadeTo;
    if (FocusMayBeCovered(focus, cameraPos) && Ready(outline_))
        DrawOutline(focus, viewProj, cameraPos, stats);
    ProgramSet& fade = shadows.on ? shadowedFade_ : fade_;
    if (!near || !Ready(fade)) {
        DrawItems(world, focus_, seenCopiesVbo_, true, stats);
        return;
    }
    // Parts nearer the camera than about a third of the way to the focus fade out (a tail
    // swung up into the view while eating), fully gone nearer than that.
    SetWorldUniforms(fade, frame, viewProj, cameraPos, shadows);
    for (Program& p : fade.modes) {
        glUseProgram(p.id);
        glUniform2f(p.U("uNearFade"), fadeFrom, fadeTo);
    }
    DrawItems(fade, focus_, seenCopiesVbo_, true, stats);
}

void Backend::DrawOutline(const CameraFocus& focus, const glm::mat4& viewProj, const Vector3& cameraPos,
                          RenderSystem::FrameStats& stats) {
    // Where the world already drawn is nearer than the focus: drawn before the focus itself,
    // so the focus's own near parts never count as what covers it.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_GREATER);
    for (Program& p : outline_.modes) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(p.U("uCameraPos"), 1, &cameraPos[0]);
        glUniform4f(p.U("uColor"), focus.outline.r, focus.outline.g, focus.outline.b, focus.outline.a);
    }
    DrawItems(outline_, focus_, seenCopiesVbo_, false, stats);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
}

void Backend::DrawSky(const glm::mat4& viewProj) {
    // The default gradient: deep blue overhead, pale at the horizon, a dim ground below.
    Color top{0.30f, 0.52f, 0.85f, 1}, horizon{0.72f, 0.82f, 0.92f, 1}, ground{0.36f, 0.36f, 0.33f, 1};
    Color tint{0.5f, 0.5f, 0.5f, 1};
    // Each property replaces its own default, so a skybox material with only a tint keeps the
    // standard gradient.
    if (const auto& sky = RenderSettings::skybox) {
        if (sky->HasProperty("_SkyColor")) top = sky->GetColor("_SkyColor");
        if (sky->HasProperty("_HorizonColor")) horizon = sky->GetColor("_HorizonColor");
        if (sky->HasProperty("_GroundColor")) ground = sky->GetColor("_GroundColor");
        if (sky->HasProperty("_Tint")) tint = sky->GetColor("_Tint");
    }
    // With fog on, the low sky fades into the fog colour so the fogged land meets it.
    float haze = 0;
    // A density of 0.01 gives 0.35 + 0.2 = 0.55; from 0.0275 up the haze stays at 0.9, so some sky
    // colour always remains.
    if (RenderSettings::fog) haze = std::clamp(0.35f + RenderSettings::fogDensity * 20.0f, 0.0f, 0.9f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The sky must leave the depth alone, since the blobs and see-through surfaces drawn after it
    // are tested against the opaque world.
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

void Backend::CopyBatches::Clear() {
    for (size_t i = 0; i < used; ++i) batches[i].copies.clear();
    used = 0;
    index.clear();
}

Backend::CopyBatch& Backend::CopyBatches::For(const DrawEntry& e, int lod, std::vector<DrawItem>& items) {
    uint64_t key = SlotKey(e.renderer, e.part, lod);
    auto [it, added] = index.emplace(key, used);
    if (added) {
        if (used == batches.size()) batches.emplace_back();
        CopyBatch& b = batches[used++];
        b.entry = &e;
        b.items = &items;
        b.lod = lod;
    }
    return batches[it->second];
}

// The seen copies go out already moved by the renderer's own matrix: one product per copy
// here instead of one per vertex in the shader.
template <class Test, class Inside>
void Backend::AddItem(const DrawEntry& e, float distance, float lodDistance, const Test& sees,
                      const Inside& inside, const Vector3& cameraPos, float lodScale,
                      std::vector<DrawItem>& items, CopyBatches& batches, const SightLine* clear) {
    if (!e.instances) {
        items.push_back(DrawItem{&e, MeshFor(e, LodFor(e, lodDistance)), distance,
                                 glm::determinant(glm::mat3(e.model)) < 0, ModeOf(e)});
        return;
    }
    // A patch wholly in view needs no test per copy.
    Vector3 patchCentre;
    float patchRadius;
    WorldSphere(e, patchCentre, patchRadius);
    const bool whole = inside(patchCentre, patchRadius);
    const std::vector<glm::mat4>& all = *e.instances;
    size_t first = static_cast<size_t>(std::max(e.firstInstance, 0));
    size_t end = std::min(all.size(), first + static_cast<size_t>(std::max(e.instanceCount, 0)));
    CopyBatch* last = nullptr;
    int lastLod = -1;
    for (size_t i = first; i < end; ++i) {
        glm::mat4 m = e.model * all[i];
        Vector3 centre(m * glm::vec4(e.copyCenter, 1));
        float scale =
            std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
        if (!whole && !sees(centre, e.copyRadius * scale)) continue;
        if (clear && clear->Blocks(e, m, centre, e.copyRadius * scale)) continue;
        float d = glm::length(centre - cameraPos);
        int lod = CopyLod(e, d * lodScale, scale);
        if (lod != lastLod) {
            last = &batches.For(e, lod, items);
            lastLod = lod;
        }
        last->copies.emplace_back(d, m);
    }
}

void Backend::FlushBatches(CopyBatches& batches, std::vector<glm::mat4>& copies) {
    for (size_t i = 0; i < batches.used; ++i) {
        CopyBatch& b = batches.batches[i];
        if (b.copies.empty()) continue;
        // Near to far, so the depth test spares the rasteriser the hidden pixels.
        std::sort(b.copies.begin(), b.copies.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        DrawItem item{b.entry, MeshFor(*b.entry, b.lod), b.copies.front().first,
                      glm::determinant(glm::mat3(b.entry->model)) < 0, ModeOf(*b.entry)};
        item.firstCopy = static_cast<int>(copies.size());
        item.copyCount = static_cast<int>(b.copies.size());
        for (const auto& [d, m] : b.copies) copies.push_back(m);
        b.items->push_back(item);
    }
    batches.Clear();
}

void Backend::UploadCopies(GLuint& vbo, const std::vector<glm::mat4>& copies) {
    if (copies.empty()) return;
    if (!vbo) glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(copies.size() * sizeof(glm::mat4)), copies.data(),
                 GL_STREAM_DRAW);
    copyBytes_[vbo] = copies.size() * sizeof(glm::mat4);
}

RenderSystem::UploadedBytes Backend::Uploaded() const {
    RenderSystem::UploadedBytes b;
    for (const auto& [key, mesh] : meshes_) b.meshes += mesh->bytes;
    for (const auto& [key, t] : textures_) b.textures += t.bytes;
    for (const auto& [vbo, bytes] : copyBytes_) b.copies += bytes;
    for (const auto& [font, id] : fontTextures_)
        b.fonts += static_cast<size_t>(font->atlasWidth()) * static_cast<size_t>(font->atlasHeight());
    if (shadowTexture_) b.shadowMap = static_cast<size_t>(shadowSize_) * static_cast<size_t>(shadowSize_) * 2;
    return b;
}

void Backend::SetWorldUniforms(ProgramSet& set, const FrameInput& frame, const glm::mat4& viewProj,
                               const Vector3& cameraPos, const ShadowView& shadows) {
    // Without a sun the light is black, so this direction only stands in as a valid unit vector
    // and the ambient light remains.
    Vector3 lightDir(0, -1, 0), lightColor(0);
    if (Light* sun = frame.sun) {
        lightDir = glm::normalize(sun->direction());
        lightColor = Rgb(sun->color) * sun->intensity;
    }
    Vector3 ambient = Rgb(RenderSettings::ambientLight);
    // The mode is shifted up by one so that 0 can mean no fog.
    float fogMode =
        RenderSettings::fog ? static_cast<float>(static_cast<int>(RenderSettings::fogMode) + 1) : 0.0f;
    Vector3 fogColor = Rgb(RenderSettings::fogColor);
    for (Program& p : set.modes) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(p.U("uCameraPos"), 1, &cameraPos[0]);
        glUniform3fv(p.U("uLightDir"), 1, &lightDir[0]);
        glUniform3fv(p.U("uLightColor"), 1, &lightColor[0]);
        glUniform3fv(p.U("uAmbient"), 1, &ambient[0]);
        glUniform4f(p.U("uFog"), fogMode, RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                    RenderSettings::fogEndDistance);
        glUniform3fv(p.U("uFogColor"), 1, &fogColor[0]);
        glUniform1i(p.U("uMainTex"), 0);
        if (shadows.on) {
            glUniform1i(p.U("uShadowMap"), 1);
            glUniform1f(p.U("uShadowTexel"), shadows.texel);
            glUniformMatrix4fv(p.U("uShadowLookup"), 1, GL_FALSE, glm::value_ptr(shadows.lookup));
        }
    }
    // A shadow sampler must always point at a depth texture: the white texture will not do.
    glActiveTexture(GL_TEXTURE1);
    // No sampler object on this unit: one would override the compare mode set on the shadow
    // texture itself.
    glBindSampler(1, 0);
    glBindTexture(GL_TEXTURE_2D, shadows.on ? shadowTexture_ : 0);
    // Unit 0 has to be the active one when this returns, because DrawItems binds its material
    // textures without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, worldSampler_);
}

void Backend::DrawItems(ProgramSet& set, std::vector<DrawItem>& items, GLuint copiesVbo, bool materials,
                        RenderSystem::FrameStats& stats) {
    const Material* const unset = reinterpret_cast<const Material*>(1);
    const Material* current = unset;
    GLuint boundVao = 0;
    bool flipped = false;
    int mode = -1;
    glFrontFace(GL_CW);
    std::vector<float> rows;
    for (const DrawItem& item : items) {
        const DrawEntry& e = *item.entry;
        if (item.mode != mode) {
            // Each program holds its own material uniforms: set them again after a switch.
            mode = item.mode;
            glUseProgram(set.modes[mode].id);
            current = unset;
        }
        Program& p = set.modes[mode];
        if (materials && e.material != current) {
            current = e.material;
            Color c = current ? current->GetColor("_Color") : Color{1, 1, 1, 1};
            glUniform4f(p.U("uColor"), c.r, c.g, c.b, c.a);
            bool terrain = current && current->shader == "Terrain";
            bool lit = !current || current->shader == "Standard" || terrain;
            glUniform1f(p.U("uLit"), lit ? 1.0f : 0.0f);
            glUniform1f(p.U("uTerrain"), terrain ? 1.0f : 0.0f);
            GLuint tex = current ? TextureFor(current->mainTexture) : white_;
            glBindTexture(GL_TEXTURE_2D, tex);
        }
        // A mirrored transform turns its faces inside out; flip the winding to match.
        if (item.flipWinding != flipped) {
            flipped = item.flipWinding;
            glFrontFace(flipped ? GL_CCW : GL_CW);
        }
        glUniformMatrix4fv(p.U("uModel"), 1, GL_FALSE, glm::value_ptr(e.model));
        if (mode == 0) {
            glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(e.model)));
            glUniformMatrix3fv(p.U("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
        }
        if (mode == 1) {
            // Three rows of each joint's affine matrix.
            size_t n = std::min(e.joints->size(), static_cast<size_t>(kMaxJoints));
            rows.resize(n * 12);
            for (size_t j = 0; j < n; ++j) {
                const glm::mat4& m = (*e.joints)[j];
                for (int r = 0; r < 3; ++r)
                    for (int col = 0; col < 4; ++col)
                        rows[j * 12 + static_cast<size_t>(r * 4 + col)] = m[col][r];
            }
            glUniform4fv(p.U("uJoints"), static_cast<GLsizei>(n * 3), rows.data());
        }
        if (item.mesh->vao != boundVao) {
            boundVao = item.mesh->vao;
            glBindVertexArray(boundVao);
        }
        GLsizei count = item.mesh->drawCount();
        if (mode == 2) {
            if (item.copyCount <= 0) continue;
            glBindBuffer(GL_ARRAY_BUFFER, copiesVbo);
            for (GLuint col = 0; col < 4; ++col) {
                GLuint loc = kInstanceAttrib + col;
                glEnableVertexAttribArray(loc);
                size_t offset =
                    static_cast<size_t>(item.firstCopy) * sizeof(glm::mat4) + col * sizeof(glm::vec4);
                glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                      reinterpret_cast<void*>(offset));
                glVertexAttribDivisor(loc, 1);
            }
            if (item.mesh->ibo)
                glDrawElementsInstanced(GL_TRIANGLES, count, item.mesh->indexType, nullptr, item.copyCount);
            else
                glDrawArraysInstanced(GL_TRIANGLES, 0, count, item.copyCount);
            for (GLuint col = 0; col < 4; ++col) glDisableVertexAttribArray(kInstanceAttrib + col);
            if (materials) stats.instances += item.copyCount;
            stats.triangles += count / 3 * item.copyCount;
        } else {
            if (item.mesh->ibo)
                glDrawElements(GL_TRIANGLES, count, item.mesh->indexType, nullptr);
            else
                glDrawArrays(GL_TRIANGLES, 0, count);
            stats.triangles += count / 3;
        }
        ++stats.drawCalls;
    }
    glFrontFace(GL_CW);
}

void Backend::DrawBlobs(const FrameInput& frame, const glm::mat4& viewProj, RenderSystem::FrameStats& stats) {
    if (frame.blobs.empty()) return;
    glUseProgram(blob_.id);
    glUniformMatrix4fv(blob_.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glEnable(GL_BLEND);
    // The frame's alpha stays opaque, so screenshots keep a solid background.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls the discs towards the viewer, so they pass the depth test against
    // the ground they lie on.
    glPolygonOffset(-1, -4);
    glBindVertexArray(blobVao_);
    for (const BlobShadow& s : frame.blobs) {
        glUniformMatrix4fv(blob_.U("uModel"), 1, GL_FALSE, glm::value_ptr(s.model));
        glUniform1f(blob_.U("uStrength"), s.strength);
        glDrawArrays(GL_TRIANGLES, 0, blobVertexCount_);
        ++stats.drawCalls;
        ++stats.shadows;
    }
    // Puts the state back for the see-through pass, which expects culling on and sets up its own
    // blending.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// --- 4. read-back ----------------------------------------------------------------------------

bool Backend::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    // Reads from whichever framebuffer is bound, which is the default one as DrawCamera leaves it.
    // On failure rgba is not touched.
    if (!ready_ || width < 1 || height < 1) return false;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    // Rows are packed without padding, so the buffer is exactly width * height * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL reads the bottom row first; images want the top row first.
    rgba.resize(bottomUp.size());
    size_t row = static_cast<size_t>(width) * 4;
    // With a height of 3, output row 0 is taken from row 2 and output row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[row * static_cast<size_t>(y)], &bottomUp[row * static_cast<size_t>(height - 1 - y)],
                    row);
    return true;
}

}  // namespace engine::render_detail
