// Small glTF binary files built in code for the model tests: a bar along +z made of two
// boxes, skinned to the joints "root" and "tip" (tip under root, 1 unit along +z) or
// static, and ways to damage the result.
#pragma once
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace render_test {

// Builds a small binary glTF file in memory from a set of switches. MakeBarGlb collects vertices
// and indices with AddBox, stores them through GlbBuilder's View and Accessor, describes mesh,
// material, nodes and skin in JSON, and lets Finish pack JSON and binary data into one byte
// vector. The parts refer to one another by position in the JSON arrays, so a view has to exist
// before its accessor, and an accessor before the attribute that names it. Finish comes last
// because it records the final size of the binary data.
struct GlbOptions {
    bool skinned = true;
    bool withNormals = true;
    bool withUvs = true;
    // Two boxes have 48 vertices, so their indices fit any of the three widths and the shape stays
    // the same.
    int indexBytes = 2;  // 0: no indices, 1, 2 or 4
    // Used both for the tip node's translation and, negated, for its inverse bind matrix, so the
    // two cancel at rest whatever the value.
    float tipJointZ = 1.0f;
    std::string rootName = "root";
    std::string tipName = "tip";
    int mode = 4;         // triangles
    // With 48 vertices the valid indices are 0 to 47, so an offset of 1 already pushes the highest
    // one out. It has no effect when indexBytes is 0.
    int indexOffset = 0;  // added to every index (to push one out of range)
    bool oneBox = false;  // the root's box alone: half the triangles
    // Base colour of the one material.
    float color[4] = {0.8f, 0.3f, 0.2f, 1.0f};
};

// Gathers the binary data and the JSON side by side. The arrays in gltf need no setting up,
// because push_back on a null JSON value turns it into an array.
class GlbBuilder {
public:
    std::vector<uint8_t> bin;
    nlohmann::json gltf;

    // Appends data aligned to 4 bytes and returns its buffer view.
    int View(const void* data, size_t bytes) {
        while (bin.size() % 4) bin.push_back(0);
        // Read after the padding, so it is the aligned start: with 10 bytes stored, two zeros are
        // added and the offset is 12. The view's byteLength leaves the padding out.
        size_t offset = bin.size();
        const auto* p = static_cast<const uint8_t*>(data);
        bin.insert(bin.end(), p, p + bytes);
        gltf["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
        return static_cast<int>(gltf["bufferViews"].size()) - 1;
    }
    // The count is in whole elements, not floats or bytes: 48 positions of type VEC3 are 48,
    // though they take 576 bytes.
    int Accessor(int view, int componentType, size_t count, const char* type) {
        gltf["accessors"].push_back(
            {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
        return static_cast<int>(gltf["accessors"].size()) - 1;
    }

    // The binary data is padded before its length goes into the JSON, and the JSON is turned into
    // text only after that, so both chunk lengths and the buffer's byteLength agree. The text is
    // padded with spaces, which a JSON parser ignores at the end.
    std::vector<uint8_t> Finish() {
        gltf["asset"] = {{"version", "2.0"}};
        while (bin.size() % 4) bin.push_back(0);
        gltf["buffers"] = nlohmann::json::array({{{"byteLength", bin.size()}}});
        std::string json = gltf.dump();
        while (json.size() % 4) json.push_back(' ');
        std::vector<uint8_t> out;
        // Writes the low byte first whatever the host's byte order, as the format asks: 0x46546C67
        // comes out as 67 6C 54 46, which reads "glTF".
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        u32(0x46546C67);  // "glTF"
        u32(2);
        // The total covers the 12-byte header and an 8-byte header for each of the two chunks: 600
        // bytes of JSON and 1536 of data give 2164.
        u32(static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
        u32(static_cast<uint32_t>(json.size()));
        u32(0x4E4F534A);  // "JSON"
        out.insert(out.end(), json.begin(), json.end());
        u32(static_cast<uint32_t>(bin.size()));
        u32(0x004E4942);  // "BIN\0"
        out.insert(out.end(), bin.begin(), bin.end());
        return out;
    }
};

// Box corners from (x0..x1, y0..y1, z0..z1), 24 vertices (4 per face, outward normals,
// counter-clockwise seen from outside as glTF wants).
inline void AddBox(std::vector<float>& pos, std::vector<float>& nrm, std::vector<float>& uv,
                   std::vector<uint32_t>& idx, float x0, float x1, float y0, float y1, float z0, float z1) {
    struct Face {
        float n[3];
        float c[4][3];
    };
    const Face faces[6] = {
        {{1, 0, 0}, {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}},
        {{-1, 0, 0}, {{x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}}},
        {{0, 1, 0}, {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}},
        {{0, -1, 0}, {{x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}}},
        {{0, 0, 1}, {{x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}}},
        {{0, 0, -1}, {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}},
    };
    for (const Face& f : faces) {
        // Has to be taken before the face's corners are added. It lets several boxes share the
        // same vectors: the second box's first face starts at vertex 24.
        auto base = static_cast<uint32_t>(pos.size() / 3);
        for (int k = 0; k < 4; ++k) {
            pos.insert(pos.end(), f.c[k], f.c[k] + 3);
            // The four corners repeat the face's normal. Corners shared between faces could hold
            // only one normal, and the box would no longer have flat sides.
            nrm.insert(nrm.end(), f.n, f.n + 3);
            // Corners 0 to 3 get (0,0), (1,0), (1,1) and (0,1), so a face covers the whole texture
            // square once.
            uv.push_back(k == 1 || k == 2 ? 1.0f : 0.0f);
            uv.push_back(k >= 2 ? 1.0f : 0.0f);
        }
        // The corners go round counter-clockwise seen from outside.
        for (uint32_t t : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + t);
    }
}

inline std::vector<uint8_t> MakeBarGlb(const GlbOptions& o = {}) {
    GlbBuilder b;
    std::vector<float> pos, nrm, uv;
    std::vector<uint32_t> idx;
    // Two boxes: z 0..1 (root) and 1..2 (tip), 0.4 wide, 0.4 high, off to +x by 0.5.
    AddBox(pos, nrm, uv, idx, 0.3f, 0.7f, -0.2f, 0.2f, 0.0f, 1.0f);
    if (!o.oneBox) AddBox(pos, nrm, uv, idx, 0.3f, 0.7f, -0.2f, 0.2f, 1.0f, 2.0f);
    size_t half = pos.size() / 6;  // vertices of the root's box
    std::vector<int> tipOf(pos.size() / 3);
    for (size_t i = 0; i < tipOf.size(); ++i) tipOf[i] = i >= half ? 1 : 0;
    if (o.indexBytes == 0) {
        // No indices: every three vertices a triangle.
        std::vector<float> p2, n2, u2;
        std::vector<int> t2;
        // Writes a vertex out for each use, so the 48 vertices of two boxes become 72. The joint
        // choice in tipOf is copied along to stay in step with them.
        for (uint32_t i : idx) {
            p2.insert(p2.end(), &pos[i * 3], &pos[i * 3] + 3);
            n2.insert(n2.end(), &nrm[i * 3], &nrm[i * 3] + 3);
            u2.insert(u2.end(), &uv[i * 2], &uv[i * 2] + 2);
            t2.push_back(tipOf[i]);
        }
        // Replaced only after the loop, which still reads the old lists by index.
        pos = p2;
        nrm = n2;
        uv = u2;
        tipOf = t2;
    }
    size_t n = pos.size() / 3;
    nlohmann::json attributes;
    // The floats are copied as they lie in memory, which matches glTF's little-endian layout only
    // on a little-endian host.
    attributes["POSITION"] = b.Accessor(b.View(pos.data(), pos.size() * 4), 5126, n, "VEC3");
    // Accessor 0 is POSITION because it is the first one made; another made before it would
    // receive these bounds instead. glTF requires min and max for positions.
    b.gltf["accessors"][0]["min"] = {0.3, -0.2, 0.0};
    b.gltf["accessors"][0]["max"] = {0.7, 0.2, 2.0};
    if (o.withNormals) attributes["NORMAL"] = b.Accessor(b.View(nrm.data(), nrm.size() * 4), 5126, n, "VEC3");
    if (o.withUvs) attributes["TEXCOORD_0"] = b.Accessor(b.View(uv.data(), uv.size() * 4), 5126, n, "VEC2");
    if (o.skinned) {
        std::vector<uint16_t> joints;
        std::vector<float> weights;
        for (size_t i = 0; i < n; ++i) {
            bool tip = tipOf[i] == 1;
            // The number is a place in the skin's joint list, not a node number: 1 means the
            // second entry, which is node 3. The full weight sits on the first of the four slots,
            // so the other three do not count.
            joints.insert(joints.end(), {static_cast<uint16_t>(tip ? 1 : 0), 0, 0, 0});
            weights.insert(weights.end(), {1, 0, 0, 0});
        }
        attributes["JOINTS_0"] = b.Accessor(b.View(joints.data(), joints.size() * 2), 5123, n, "VEC4");
        attributes["WEIGHTS_0"] = b.Accessor(b.View(weights.data(), weights.size() * 4), 5126, n, "VEC4");
    }
    nlohmann::json prim = {{"attributes", attributes}, {"material", 0}, {"mode", o.mode}};
    if (o.indexBytes > 0) {
        std::vector<uint8_t> raw;
        for (uint32_t i : idx) {
            // The offset is added before the value is cut to indexBytes low bytes, so with one
            // byte an offset of 256 would vanish again.
            uint32_t v = i + static_cast<uint32_t>(o.indexOffset);
            for (int k = 0; k < o.indexBytes; ++k) raw.push_back(static_cast<uint8_t>(v >> (8 * k)));
        }
        // glTF's codes for unsigned 8, 16 and 32 bit integers; they have to match the bytes
        // written above.
        int type = o.indexBytes == 1 ? 5121 : (o.indexBytes == 2 ? 5123 : 5125);
        prim["indices"] = b.Accessor(b.View(raw.data(), raw.size()), type, idx.size(), "SCALAR");
    }
    b.gltf["meshes"] =
        nlohmann::json::array({{{"name", "Bar"}, {"primitives", nlohmann::json::array({prim})}}});
    b.gltf["materials"] =
        nlohmann::json::array({{{"name", "BarSkin"},
                                {"pbrMetallicRoughness",
                                 {{"baseColorFactor", {o.color[0], o.color[1], o.color[2], o.color[3]}}}}}});
    if (o.skinned) {
        // Inverse bind matrices: the joints sit at z 0 and z tipJointZ in the file.
        float ibm[32] = {1,
                         0,
                         0,
                         0,
                         0,
                         1,
                         0,
                         0,
                         0,
                         0,
                         1,
                         0,
                         0,
                         0,
                         0,
                         1,
                         1,
                         0,
                         0,
                         0,
                         0,
                         1,
                         0,
                         0,
                         0,
                         0,
                         1,
                         0,
                         0,
                         0,
                         -o.tipJointZ,
                         1};
        // Matrices are stored by column, so each one's translation is in its last four floats.
        // With tipJointZ 1, a point at z 1.5 becomes 0.5 relative to the tip, and the tip node at
        // z 1 brings it back to 1.5.
        int ibmAccessor = b.Accessor(b.View(ibm, sizeof ibm), 5126, 2, "MAT4");
        // Children, joints and the scene name nodes by position here: 0 is the parent, 1 the mesh,
        // 2 the root joint and 3 the tip. Reordering them means changing those numbers too.
        b.gltf["nodes"] =
            nlohmann::json::array({{{"name", "Bar"}, {"children", {1, 2}}},
                                   {{"name", "BarMesh"}, {"mesh", 0}, {"skin", 0}},
                                   {{"name", o.rootName}, {"children", {3}}},
                                   {{"name", o.tipName}, {"translation", {0, 0, o.tipJointZ}}}});
        // The joints have to be in the order of the inverse bind matrices and of the numbers in
        // JOINTS_0.
        b.gltf["skins"] = nlohmann::json::array({{{"joints", {2, 3}}, {"inverseBindMatrices", ibmAccessor}}});
    } else {
        b.gltf["nodes"] = nlohmann::json::array({{{"name", "Bar"}, {"mesh", 0}, {"translation", {0, 0, 0}}}});
    }
    // Node 0 is the top in both variants; the skinned one reaches its mesh and joints through the
    // children.
    b.gltf["scenes"] = nlohmann::json::array({{{"nodes", {0}}}});
    b.gltf["scene"] = 0;
    return b.Finish();
}

}  // namespace render_test
