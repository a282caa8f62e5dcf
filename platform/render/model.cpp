// The .glb reader: the loader library parses the container, this file checks every index
// it follows and converts meshes, materials and the skin to the engine's frame.
#include "platform/render/model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace engine {

namespace {

// Everything a glTF file names is turned into the engine's frame by this mirror.
const glm::mat4 kMirror = glm::scale(glm::mat4(1), Vector3(-1, 1, 1));

// The mirror is its own inverse, so mirroring on both sides turns a transform between points in
// the file's frame into the same transform between mirrored points. A move by (2, 3, 4) becomes a
// move by (-2, 3, 4). Products survive it, ToEngine(a * b) equals ToEngine(a) * ToEngine(b), which
// is why WalkNode can multiply in the file's frame and convert once at each mesh.
glm::mat4 ToEngine(const glm::mat4& m) {
    return kMirror * m * kMirror;
}

// The file system is closed to the loader: every part of a model lives inside its .glb.
bool NoFileExists(const std::string&, void*) {
    return false;
}
std::string SamePath(const std::string& path, void*) {
    return path;
}
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "\"" + path + "\" is outside the file (embed every buffer and image in the .glb)";
    return false;
}
bool NoWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written";
    return false;
}

// The loader library hands an image's bytes over before anything checks its buffer view
// against the buffer, so nothing is decoded here: an image in a buffer view is decoded once
// its range is known to be inside the file (GlbReader), and the bytes of an image written
// as a data URI (decoded from text into a copy of the library's own) are kept for then.
bool KeepImageForLater(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                       const unsigned char* bytes, int size, void*) {
    // Bytes are copied only for an image without a buffer view, since the library's pointer is not
    // ours to keep. ReadTexture picks its source by the same test on bufferView.
    if (image->bufferView < 0 && bytes && size > 0) image->image.assign(bytes, bytes + size);
    image->width = image->height = image->component = image->bits = -1;
    // Success is reported even when nothing was kept, so the parse goes on. An image without
    // usable bytes fails later in ReadTexture, and only if a material's base colour uses it.
    return true;
}

}  // namespace

// Reads one parsed file into a Model, failing with the file's name on the first fault.
class GlbReader {
public:
    // Only references are kept, so the parsed file, the name and the model must all outlive the
    // reader.
    GlbReader(const tinygltf::Model& g, const std::string& file, Model& out)
        : g_(g), file_(file), out_(out) {}

    // Order matters here: ranges are checked before any data is read, and materials and joints are
    // filled before the node walk, because ReadMesh checks material and joint numbers against
    // those lists. Any fault leaves by exception through Fail.
    void Read() {
        CheckRanges();
        ReadMaterials();
        ReadSkin();
        std::vector<int> roots;
        if (!g_.scenes.empty()) {
            // A negative default scene means the file names none, and the first scene is taken.
            int scene = g_.defaultScene >= 0 ? g_.defaultScene : 0;
            if (scene >= static_cast<int>(g_.scenes.size())) Fail("scene", "default scene out of range");
            roots = g_.scenes[static_cast<size_t>(scene)].nodes;
        } else {
            // No scene list: every node that is nobody's child is a root.
            std::vector<bool> child(g_.nodes.size(), false);
            for (const auto& n : g_.nodes)
                for (int c : n.children)
                    if (c >= 0 && c < static_cast<int>(child.size())) child[static_cast<size_t>(c)] = true;
            for (size_t i = 0; i < child.size(); ++i)
                if (!child[i]) roots.push_back(static_cast<int>(i));
        }
        // One visited list serves all roots, so a node that hangs under two roots is refused just
        // like a loop.
        std::vector<bool> visited(g_.nodes.size(), false);
        for (int root : roots) WalkNode(root, glm::mat4(1), visited, 0);
        // ReadMesh drops primitives without a whole triangle, so a file can hold meshes and still
        // end up here with no parts.
        if (out_.parts_.empty()) Fail("meshes", "the file has no mesh to draw");
        bool any = false;
        for (const auto& part : out_.parts_) {
            // Skinned parts are left out of the model's box, since their joints decide where the
            // vertices land. If every part is skinned, the box is not written here at all.
            if (part.skinned) continue;
            Vector3 lo(0), hi(0);
            Corners(part, lo, hi);
            out_.boundsMin_ = any ? glm::min(out_.boundsMin_, lo) : lo;
            out_.boundsMax_ = any ? glm::max(out_.boundsMax_, hi) : hi;
            any = true;
        }
    }

private:
    [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
        throw DataError(file_, "", field, message);
    }

    // The box of a part after its placement. All eight corners are transformed because a rotation
    // can make any of them the outermost: a box from (0, 0, 0) to (2, 1, 1) turned 90 degrees
    // about z spans (-1, 0, 0) to (0, 2, 1).
    static void Corners(const Model::Part& part, Vector3& lo, Vector3& hi) {
        bool first = true;
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i choose max or min for each axis: i = 5 (binary 101) takes
            // max x, min y, max z.
            Vector3 c((i & 1) ? part.boundsMax.x : part.boundsMin.x,
                      (i & 2) ? part.boundsMax.y : part.boundsMin.y,
                      (i & 4) ? part.boundsMax.z : part.boundsMin.z);
            Vector3 p = Vector3(part.placement * glm::vec4(c, 1));
            lo = first ? p : glm::min(lo, p);
            hi = first ? p : glm::max(hi, p);
            first = false;
        }
    }

    // The node's transform relative to its parent, still in the file's frame. A full matrix wins
    // over separate parts; otherwise the result is translation * rotation * scale, so scale acts
    // on a point first. A part the file leaves out counts as identity.
    glm::mat4 LocalMatrix(const tinygltf::Node& n) const {
        if (n.matrix.size() == 16) {
            glm::mat4 m;
            // The file and glm both store matrices column by column, so the numbers are copied
            // straight over without transposing.
            for (int i = 0; i < 16; ++i)
                glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
            return m;
        }
        glm::mat4 m(1);
        if (n.translation.size() == 3)
            m = glm::translate(
                m, Vector3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                           static_cast<float>(n.translation[2])));
        // The file stores a rotation as x, y, z, w, while the constructor is given w first, hence
        // index 3 before 0, 1 and 2.
        if (n.rotation.size() == 4)
            m *= glm::mat4_cast(
                Quaternion(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                           static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
        if (n.scale.size() == 3)
            m = glm::scale(m, Vector3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                                      static_cast<float>(n.scale[2])));
        return m;
    }

    // Depth-first walk that carries the product of all ancestors' matrices in the file's frame.
    // Child numbers are not checked by the caller; the range test at the top of the next call
    // covers roots and children alike.
    void WalkNode(int index, const glm::mat4& parent, std::vector<bool>& visited, int depth) {
        if (index < 0 || index >= static_cast<int>(g_.nodes.size()))
            Fail("nodes", "node " + std::to_string(index) + " does not exist");
        // The depth limit bounds the recursion, so a very long chain of nodes cannot use up the
        // stack. Roots are at depth 0, and a node deeper than 256 fails with the same message as a
        // repeated one.
        if (visited[static_cast<size_t>(index)] || depth > 256)
            Fail("nodes", "node " + std::to_string(index) + " is reached twice (a loop in the node tree)");
        visited[static_cast<size_t>(index)] = true;
        const tinygltf::Node& n = g_.nodes[static_cast<size_t>(index)];
        glm::mat4 world = parent * LocalMatrix(n);
        if (n.mesh >= 0) {
            if (n.mesh >= static_cast<int>(g_.meshes.size()))
                Fail("nodes[" + std::to_string(index) + "].mesh",
                     "mesh " + std::to_string(n.mesh) + " does not exist");
            // The whole chain is converted here, once per mesh node. ReadMesh mirrors the vertices
            // itself, so both it and the placement must stay in the engine's frame together.
            ReadMesh(n.mesh, ToEngine(world), n.skin >= 0);
        }
        for (int c : n.children) WalkNode(c, world, visited, depth + 1);
    }

    // --- ranges ---

    // Every buffer view and every accessor lies inside its buffer, before anything reads one.
    void CheckRanges() const {
        for (size_t i = 0; i < g_.bufferViews.size(); ++i) ViewBytes(static_cast<int>(i), "bufferViews");
        // Sparse accessors and those without a buffer view are passed over here, so a file may
        // contain them unused. Access refuses them as soon as a mesh or the skin asks for one.
        for (size_t i = 0; i < g_.accessors.size(); ++i)
            if (g_.accessors[i].bufferView >= 0 && !g_.accessors[i].sparse.isSparse)
                Access(static_cast<int>(i), "accessors[" + std::to_string(i) + "]");
    }

    // A borrowed range, not a copy: it points into the parsed file's own storage and is valid only
    // as long as that is.
    struct Bytes {
        const uint8_t* data = nullptr;
        size_t size = 0;
    };

    // The bytes of buffer view `index`, checked against its buffer.
    Bytes ViewBytes(int index, const std::string& what) const {
        if (index < 0 || index >= static_cast<int>(g_.bufferViews.size()))
            Fail(what, "buffer view " + std::to_string(index) + " does not exist");
        const tinygltf::BufferView& bv = g_.bufferViews[static_cast<size_t>(index)];
        if (bv.buffer < 0 || bv.buffer >= static_cast<int>(g_.buffers.size()))
            Fail(what, "buffer view " + std::to_string(index) + " has no buffer");
        const auto& buffer = g_.buffers[static_cast<size_t>(bv.buffer)].data;
        // The offset is tested first so that the subtraction cannot go below zero, and the length
        // is compared with what remains because offset + length could wrap. With a buffer of 100
        // bytes, offset 90 and length 20, the test is 20 > 10 and the view is refused.
        if (bv.byteOffset > buffer.size() || bv.byteLength > buffer.size() - bv.byteOffset)
            Fail(what, "buffer view " + std::to_string(index) + " (bytes " + std::to_string(bv.byteOffset) +
                           " to " + std::to_string(bv.byteOffset) + "+" + std::to_string(bv.byteLength) +
                           ") reaches past the end of its buffer of " + std::to_string(buffer.size()) +
                           " bytes");
        return {buffer.data() + bv.byteOffset, bv.byteLength};
    }

    // --- accessors ---

    struct View {
        // Start of the first element, with the accessor's own offset already added. It is null in
        // a View that was never filled, which ReadSkin uses to tell that the file gives no bind
        // matrices.
        const uint8_t* data = nullptr;
        // Bytes from the start of one element to the start of the next; larger than the element
        // itself when attributes are interleaved.
        size_t stride = 0;
        size_t count = 0;
        int components = 0;
        int componentType = 0;
        bool normalized = false;
    };

    // The one way to typed data: it turns an accessor number into a View whose elements all lie
    // inside the buffer view. Float and UInt do no bounds checks of their own and rely on this, so
    // callers must keep i below count and c below components.
    View Access(int accessor, const std::string& what) const {
        if (accessor < 0 || accessor >= static_cast<int>(g_.accessors.size()))
            Fail(what, "accessor " + std::to_string(accessor) + " does not exist");
        const tinygltf::Accessor& a = g_.accessors[static_cast<size_t>(accessor)];
        if (a.sparse.isSparse) Fail(what, "sparse accessors are not read");
        View v;
        v.count = a.count;
        v.components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        v.componentType = a.componentType;
        v.normalized = a.normalized;
        int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (v.components <= 0 || size <= 0)
            Fail(what, "accessor " + std::to_string(accessor) + " has an unknown type");
        if (a.bufferView < 0) Fail(what, "accessor " + std::to_string(accessor) + " has no buffer view");
        const Bytes view = ViewBytes(a.bufferView, what);
        const tinygltf::BufferView& bv = g_.bufferViews[static_cast<size_t>(a.bufferView)];
        size_t element = static_cast<size_t>(v.components) * static_cast<size_t>(size);
        // A stride of zero means tightly packed, so the step is the element's own size: 12 bytes
        // for three floats.
        v.stride = bv.byteStride ? bv.byteStride : element;
        // Written so that no product or sum can wrap, whatever the counts say.
        const bool fits = a.byteOffset <= view.size && element <= view.size - a.byteOffset &&
                          (v.count == 0 || (v.count - 1) <= (view.size - a.byteOffset - element) / v.stride);
        // For example, a view of 100 bytes with offset 4, element 12 and stride 32 gives (100 - 4
        // - 12) / 32 = 2, so up to three elements fit. The third ends at byte 80 and a fourth
        // would start at 100.
        if (!fits) Fail(what, "accessor " + std::to_string(accessor) + " reaches past the end of its buffer");
        v.data = view.data + a.byteOffset;
        return v;
    }

    // Component `c` of element `i` as a float (normalised integers scaled to 0..1).
    static float Float(const View& v, size_t i, int c) {
        const uint8_t* p = v.data + v.stride * i;
        switch (v.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                // Copied instead of read through a float pointer, because nothing here ensures
                // that the address is aligned.
                std::memcpy(&f, p + 4 * c, 4);
                // Infinities and NaN become 0, so one damaged number cannot spread into bounds,
                // normals or weight sums.
                return std::isfinite(f) ? f : 0.0f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return v.normalized ? p[c] / 255.0f : static_cast<float>(p[c]);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                std::memcpy(&s, p + 2 * c, 2);
                return v.normalized ? s / 65535.0f : static_cast<float>(s);
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                auto b = static_cast<int8_t>(p[c]);
                // Signed values scale to -1..1. The clamp is for the lowest one: -128 / 127 is
                // about -1.008 and has to come out as -1.
                return v.normalized ? std::max(b / 127.0f, -1.0f) : static_cast<float>(b);
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t s;
                std::memcpy(&s, p + 2 * c, 2);
                return v.normalized ? std::max(s / 32767.0f, -1.0f) : static_cast<float>(s);
            }
            default:
                return 0.0f;
        }
    }

    // The whole-number twin of Float, for indices and joint numbers, which must stay exact and are
    // never scaled.
    static uint32_t UInt(const View& v, size_t i, int c) {
        const uint8_t* p = v.data + v.stride * i;
        switch (v.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return p[c];
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                std::memcpy(&s, p + 2 * c, 2);
                return s;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t u;
                std::memcpy(&u, p + 4 * c, 4);
                return u;
            }
            default:
                // A type that is not an unsigned integer yields the largest value, so the caller's
                // range check rejects it instead of taking it for vertex or joint 0.
                return 0xffffffffu;
        }
    }

    // Checks an accessor's shape against its use. A count of 0 skips the length test, as for
    // positions and indices, which set their own length. With allowLess, three components pass
    // where four are expected, which lets colours come without alpha.
    void Expect(const View& v, const std::string& what, int components, size_t count,
                bool allowLess = false) const {
        if (v.components != components && !(allowLess && v.components < components && v.components >= 3))
            Fail(what, "expected " + std::to_string(components) + " components, got " +
                           std::to_string(v.components));
        if (count && v.count != count)
            Fail(what,
                 "has " + std::to_string(v.count) + " entries for " + std::to_string(count) + " vertices");
    }

    // --- meshes ---

    void ReadMesh(int meshIndex, const glm::mat4& placement, bool nodeSkinned) {
        // Each primitive becomes a Part of its own, with its own material. The steps build on each
        // other: positions set the vertex count that other attributes must match, skinning needs
        // positions, and missing normals need the finished indices.
        const tinygltf::Mesh& mesh = g_.meshes[static_cast<size_t>(meshIndex)];
        for (size_t pi = 0; pi < mesh.primitives.size(); ++pi) {
            const tinygltf::Primitive& prim = mesh.primitives[pi];
            std::string where = "meshes[" + std::to_string(meshIndex) + "] \"" + mesh.name + "\" primitive " +
                                std::to_string(pi);
            // A mode of -1 means the file names none, which counts as triangles.
            if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
                Fail(where, "mode " + std::to_string(prim.mode) + " is not triangles");
            auto attr = [&](const char* name) {
                auto it = prim.attributes.find(name);
                return it == prim.attributes.end() ? -1 : it->second;
            };
            int position = attr("POSITION");
            if (position < 0) Fail(where, "has no POSITION");
            Model::Part part;
            Mesh& m = part.mesh;
            View pv = Access(position, where + " POSITION");
            Expect(pv, where + " POSITION", 3, 0);
            if (pv.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
                Fail(where + " POSITION", "must be floats");
            size_t n = pv.count;
            m.positions.resize(n);
            // Negating x is the vertex side of kMirror; normals get the same treatment below.
            for (size_t i = 0; i < n; ++i)
                m.positions[i] = Vector3(-Float(pv, i, 0), Float(pv, i, 1), Float(pv, i, 2));
            // When the file has no normals the list stays empty, and that is the sign for
            // FaceNormals to run once the indices are final.
            if (int a = attr("NORMAL"); a >= 0) {
                View v = Access(a, where + " NORMAL");
                Expect(v, where + " NORMAL", 3, n);
                m.normals.resize(n);
                for (size_t i = 0; i < n; ++i) {
                    Vector3 nv(-Float(v, i, 0), Float(v, i, 1), Float(v, i, 2));
                    float len = glm::length(nv);
                    // A normal of nearly zero length cannot be normalised without dividing by
                    // zero, so it points up instead.
                    m.normals[i] = len > 1e-6f ? nv / len : Vector3(0, 1, 0);
                }
            }
            // Texture coordinates and colours always get one entry per vertex, zero and white
            // where the file has none.
            m.uvs.assign(n, Vector2(0));
            if (int a = attr("TEXCOORD_0"); a >= 0) {
                View v = Access(a, where + " TEXCOORD_0");
                Expect(v, where + " TEXCOORD_0", 2, n);
                // The file counts v from the top of the image and the mesh from the bottom, so
                // 0.25 becomes 0.75.
                for (size_t i = 0; i < n; ++i) m.uvs[i] = Vector2(Float(v, i, 0), 1.0f - Float(v, i, 1));
            }
            m.colors.assign(n, Color{1, 1, 1, 1});
            if (int a = attr("COLOR_0"); a >= 0) {
                View v = Access(a, where + " COLOR_0");
                Expect(v, where + " COLOR_0", 4, n, true);
                for (size_t i = 0; i < n; ++i)
                    m.colors[i] = Color{Float(v, i, 0), Float(v, i, 1), Float(v, i, 2),
                                        v.components == 4 ? Float(v, i, 3) : 1.0f};
            }
            int joints = attr("JOINTS_0"), weights = attr("WEIGHTS_0");
            // All of these must hold; otherwise the part is treated as rigid and drawn at its
            // node's placement. The test on the model works only because ReadSkin ran before the
            // node walk.
            part.skinned = nodeSkinned && joints >= 0 && weights >= 0 && out_.hasSkin();
            if (part.skinned) ReadSkinning(m, joints, weights, n, where);
            if (prim.indices >= 0) {
                View v = Access(prim.indices, where + " indices");
                Expect(v, where + " indices", 1, 0);
                if (v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                    v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                    v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
                    Fail(where + " indices", "must be unsigned integers");
                // Leftover indices that make no whole triangle are cut off: 8 indices become 6.
                m.indices.resize(v.count - v.count % 3);
                for (size_t i = 0; i < m.indices.size(); ++i) {
                    uint32_t index = UInt(v, i, 0);
                    // Checked once here so that FaceNormals and later users can index the vertices
                    // without testing again.
                    if (index >= n)
                        Fail(where + " indices", "index " + std::to_string(index) + " is past the " +
                                                     std::to_string(n) + " vertices");
                    m.indices[i] = index;
                }
            } else {
                // Without indices the vertices are taken in order, three to a triangle.
                m.indices.resize(n - n % 3);
                for (size_t i = 0; i < m.indices.size(); ++i) m.indices[i] = static_cast<uint32_t>(i);
            }
            // Mirroring turned the faces over: reverse each triangle to keep its front.
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
                std::swap(m.indices[i + 1], m.indices[i + 2]);
            // Must come after the reversal above, since the order of a triangle's corners decides
            // which way its normal points.
            if (m.normals.empty()) FaceNormals(m);
            // A negative number, for a primitive without a material, passes and is stored as it
            // is.
            if (prim.material >= static_cast<int>(out_.materials_.size()))
                Fail(where + " material", "material " + std::to_string(prim.material) + " does not exist");
            part.material = prim.material;
            // The joints alone place a skinned part, so its node's own transform is dropped.
            part.placement = part.skinned ? glm::mat4(1) : placement;
            if (n > 0) {
                part.boundsMin = m.boundsMin();
                part.boundsMax = m.boundsMax();
            }
            if (part.skinned && m.triangleCount() >= Model::kLodMinTriangles)
                part.lods = {Simplified(m, 0.45f), Simplified(m, 0.2f)};
            // Primitives without triangles are checked like the rest but not kept.
            if (!m.indices.empty()) out_.parts_.push_back(std::move(part));
        }
    }

    // Smooth normals from the faces round each vertex, for files that leave them out.
    static void FaceNormals(Mesh& m) {
        m.normals.assign(m.positions.size(), Vector3(0));
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const Vector3 &a = m.positions[m.indices[i]], &b = m.positions[m.indices[i + 1]],
                          &c = m.positions[m.indices[i + 2]];
            // Left at its full length, which is twice the triangle's area, so larger faces pull
            // harder on the shared normal. Corners (0, 0, 0), (2, 0, 0) and (0, 1, 0) give (0, 0,
            // 2) for an area of 1.
            Vector3 face = glm::cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) m.normals[m.indices[i + static_cast<size_t>(k)]] += face;
        }
        for (Vector3& nv : m.normals) {
            float len = glm::length(nv);
            // A vertex that no face uses, or whose faces cancel out, has a sum near zero and gets
            // an upward normal.
            nv = len > 1e-9f ? nv / len : Vector3(0, 1, 0);
        }
    }

    // Fills the mesh's joints and weights, and also widens the reach of the model's joints.
    // Positions must already be in the engine's frame and ReadSkin must have filled the joints.
    void ReadSkinning(Mesh& m, int jointsAccessor, int weightsAccessor, size_t n, const std::string& where) {
        View jv = Access(jointsAccessor, where + " JOINTS_0");
        Expect(jv, where + " JOINTS_0", 4, n);
        View wv = Access(weightsAccessor, where + " WEIGHTS_0");
        Expect(wv, where + " WEIGHTS_0", 4, n);
        m.joints.resize(n);
        m.weights.resize(n);
        auto jointCount = static_cast<uint32_t>(out_.joints_.size());
        for (size_t i = 0; i < n; ++i) {
            glm::vec4 w(Float(wv, i, 0), Float(wv, i, 1), Float(wv, i, 2), Float(wv, i, 3));
            for (int k = 0; k < 4; ++k) {
                uint32_t j = UInt(jv, i, k);
                // The joint number of an unused slot does not matter, so it is replaced by 0 and
                // cannot fail the range check. Joint 0 exists because ReadSkin refuses a skin
                // without joints.
                if (w[k] <= 0) j = 0;
                if (j >= jointCount)
                    Fail(where + " JOINTS_0", "joint " + std::to_string(j) + " is past the skin's " +
                                                  std::to_string(jointCount) + " joints");
                m.joints[i][k] = static_cast<uint16_t>(j);
            }
            // Weights (0.5, 0.3, 0, 0) add up to 0.8 and become (0.625, 0.375, 0, 0). A vertex
            // with hardly any weight follows its first slot fully, which avoids a division by
            // zero.
            float sum = w.x + w.y + w.z + w.w;
            // Weights that do not add up to one would shrink or swell the body.
            m.weights[i] = sum > 1e-6f ? w / sum : glm::vec4(1, 0, 0, 0);
        }
        // Each joint reaches as far as the vertices it moves.
        std::vector<Vector3> jointPos(out_.joints_.size());
        // The inverse of the inverse bind matrix is the joint's pose at binding, and its fourth
        // column is the joint's position in the same space as the vertices.
        for (size_t j = 0; j < jointPos.size(); ++j)
            jointPos[j] = Vector3(glm::inverse(out_.joints_[j].inverseBind)[3]);
        for (size_t i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k) {
                if (m.weights[i][k] <= 0) continue;
                Model::Joint& joint = out_.joints_[m.joints[i][k]];
                // Takes the maximum with what is already there, so a joint that moves vertices in
                // several primitives reaches to the farthest of them all.
                joint.reach = std::max(joint.reach, glm::length(m.positions[i] - jointPos[m.joints[i][k]]));
            }
    }

    // --- materials ---

    void ReadMaterials() {
        // Kept in the file's order, one entry for each material, so a primitive's material number
        // indexes the list directly.
        for (size_t i = 0; i < g_.materials.size(); ++i) {
            const tinygltf::Material& src = g_.materials[i];
            auto mat = std::make_shared<Material>("Standard");
            mat->name = src.name;
            // Built from the file and the material's name, or its number when it has none: a
            // nameless third material ends in "#2".
            mat->path = file_ + "#" + (src.name.empty() ? std::to_string(i) : src.name);
            const auto& f = src.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
                mat->SetColor("_Color", Color{static_cast<float>(f[0]), static_cast<float>(f[1]),
                                              static_cast<float>(f[2]), static_cast<float>(f[3])});
            int tex = src.pbrMetallicRoughness.baseColorTexture.index;
            if (tex >= 0) mat->mainTexture = ReadTexture(tex, "materials[" + std::to_string(i) + "]");
            out_.materials_.push_back(std::move(mat));
        }
    }

    std::shared_ptr<Texture2D> ReadTexture(int texture, const std::string& where) {
        // Only the upper end is tested, as ReadMaterials calls this for numbers of 0 and up.
        if (texture >= static_cast<int>(g_.textures.size()))
            Fail(where, "texture " + std::to_string(texture) + " does not exist");
        int source = g_.textures[static_cast<size_t>(texture)].source;
        if (source < 0 || source >= static_cast<int>(g_.images.size()))
            Fail(where, "texture " + std::to_string(texture) + " has no image");
        const tinygltf::Image& img = g_.images[static_cast<size_t>(source)];
        const std::string image = "image " + std::to_string(source);
        // In a buffer view (checked against its buffer by CheckRanges), or kept from a data URI.
        Bytes encoded = img.bufferView >= 0 ? ViewBytes(img.bufferView, where + " " + image)
                                            : Bytes{img.image.data(), img.image.size()};
        // Neither a buffer view nor kept bytes: this is where an image that is only named by a
        // file path ends up.
        if (encoded.size == 0)
            Fail(where, image + " has no bytes in the file (embed it in a buffer view of the .glb)");
        std::string why;
        auto decoded = Texture2D::Decode(encoded.data, encoded.size, why, file_ + " " + image);
        if (!decoded) Fail(where, image + " could not be decoded: " + why);
        return decoded;
    }

    // --- the skin ---

    void ReadSkin() {
        // Without a skin the joint list stays empty, and ReadMesh then treats each part as rigid.
        if (g_.skins.empty()) return;
        const tinygltf::Skin& skin = g_.skins[0];
        if (skin.joints.empty()) Fail("skins[0]", "the skin has no joints");
        if (skin.joints.size() > static_cast<size_t>(Model::kMaxJoints))
            Fail("skins[0]", "the skin has " + std::to_string(skin.joints.size()) + " joints; at most " +
                                 std::to_string(Model::kMaxJoints) + " are drawn");
        // Nodes list only their children, so the way up is built here; -1 marks a root. Child
        // numbers out of range are skipped, since this runs before WalkNode, which reports those
        // it reaches.
        std::vector<int> parentOf(g_.nodes.size(), -1);
        for (size_t i = 0; i < g_.nodes.size(); ++i)
            for (int c : g_.nodes[i].children)
                if (c >= 0 && c < static_cast<int>(parentOf.size()))
                    parentOf[static_cast<size_t>(c)] = static_cast<int>(i);
        View ibm;
        if (skin.inverseBindMatrices >= 0) {
            ibm = Access(skin.inverseBindMatrices, "skins[0].inverseBindMatrices");
            // More matrices than joints are accepted and the extra ones ignored; fewer would make
            // the loop below read past the checked range.
            if (ibm.components != 16 || ibm.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
                ibm.count < skin.joints.size())
                Fail("skins[0].inverseBindMatrices", "expected one float matrix per joint");
        }
        for (size_t j = 0; j < skin.joints.size(); ++j) {
            int node = skin.joints[j];
            if (node < 0 || node >= static_cast<int>(g_.nodes.size()))
                Fail("skins[0].joints", "node " + std::to_string(node) + " does not exist");
            Model::Joint joint;
            joint.name = g_.nodes[static_cast<size_t>(node)].name;
            // Names are required because JointIndex finds joints by name.
            if (joint.name.empty())
                Fail("skins[0].joints", "joint node " + std::to_string(node) + " has no name");
            if (ibm.data) {
                glm::mat4 m;
                for (int k = 0; k < 16; ++k) glm::value_ptr(m)[k] = Float(ibm, j, k);
                // Converted with the same mirror as the vertices, so the matrix and the positions
                // it is applied to agree.
                joint.inverseBind = ToEngine(m);
            }
            // Joints keep the skin's order, so the values of JOINTS_0 index this list directly.
            out_.joints_.push_back(joint);
        }
        // Parents among the joints, by the node tree: each node's joint looked up in one
        // table, so a damaged file with thousands of joints costs a walk, not a search each.
        std::vector<int> jointOfNode(g_.nodes.size(), -1);
        // Runs backwards so that when a node is listed twice the lowest joint number is written
        // last and wins.
        for (size_t j = skin.joints.size(); j-- > 0;)
            jointOfNode[static_cast<size_t>(skin.joints[j])] = static_cast<int>(j);
        for (size_t j = 0; j < skin.joints.size(); ++j) {
            // At most one step a node: a damaged tree that loops ends the walk.
            size_t steps = 0;
            // Climbs to the nearest ancestor that is itself a joint, passing over plain nodes in
            // between. For a hand under a helper node under an arm, the hand's parent is the arm.
            // If no ancestor is a joint, parent is left untouched.
            for (int p = parentOf[static_cast<size_t>(skin.joints[j])]; p >= 0 && steps++ < g_.nodes.size();
                 p = parentOf[static_cast<size_t>(p)]) {
                if (jointOfNode[static_cast<size_t>(p)] >= 0) {
                    // This follows the skin's order, not the tree's, so a parent may have a higher
                    // number than its child.
                    out_.joints_[j].parent = jointOfNode[static_cast<size_t>(p)];
                    break;
                }
            }
        }
    }

    const tinygltf::Model& g_;
    const std::string& file_;
    Model& out_;
};

// Parses the bytes in memory, then lets GlbReader check and convert them. The name is used for
// error messages and material paths only; nothing is opened by it. A fault throws DataError, so a
// half-filled model is never returned.
std::shared_ptr<Model> Model::FromGlb(const std::vector<uint8_t>& bytes, const std::string& file) {
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks(tinygltf::FsCallbacks{&NoFileExists, &SamePath, &NoRead, &NoWrite, nullptr});
    loader.SetImageLoader(&KeepImageForLater, nullptr);
    tinygltf::Model g;
    std::string err, warn;
    // A .glb starts with a 12-byte header and the 8-byte header of its first chunk, so anything
    // under 20 bytes cannot be one.
    if (bytes.size() < 20) throw DataError(file, "", "", "not a glTF binary file (too short)");
    bool ok = loader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(),
                                          static_cast<unsigned int>(bytes.size()), "");
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
        throw DataError(
            file, "", "",
            "not a usable glTF binary file: " + (err.empty() ? std::string("unknown fault") : err));
    }
    auto model = std::make_shared<Model>();
    GlbReader(g, file, *model).Read();
    return model;
}

// Reads the whole file into memory and hands it to FromGlb under the asset path, not the full
// path, so errors and material paths carry the name the asset was asked for by.
std::shared_ptr<Model> Model::LoadAsset(const std::string& path) {
    std::string full = Assets::FullPath(path);
    std::ifstream in(full, std::ios::binary);
    if (!in) throw DataError(path, "", "", "cannot read " + full);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromGlb(bytes, path);
}

// Exact match in skin order; the first of several joints with the same name wins, and -1 means
// there is none.
int Model::JointIndex(const std::string& name) const {
    for (size_t i = 0; i < joints_.size(); ++i)
        if (joints_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Counts the parts' full meshes; the reduced copies in lods are not included.
int Model::triangleCount() const {
    int n = 0;
    for (const Part& p : parts_) n += p.mesh.triangleCount();
    return n;
}

}  // namespace engine
