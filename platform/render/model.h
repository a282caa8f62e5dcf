// Models read from glTF 2.0 binary files (.glb) under assets/: meshes, their base-colour
// materials and, for creatures, the skin.
//
// Files are standard glTF: right-handed, +y up, +z forward, counter-clockwise front faces.
// Loading turns everything into the engine's left-handed frame by negating x (positions,
// normals, node and bind matrices) and reversing each triangle's corners. Texture v is
// turned over to match Texture2D's bottom-row-first pixels.
//
// What is read: every mesh reached from the scene's node tree (any depth, any number of
// primitives, indexed with 8/16/32-bit indices or not; POSITION required, NORMAL, TEXCOORD_0,
// COLOR_0, JOINTS_0 and WEIGHTS_0 when present; normals are made from the faces when
// missing); each material's baseColorFactor and baseColorTexture; the first skin (its
// joints' names, parents and inverse bind matrices; at most 64 joints). Static parts keep
// their node's placement in the file; skinned parts are placed by their joints.
//
// A file that cannot be used (not glTF, cut short, an index, accessor, buffer view or image
// out of its buffer's range, an image that cannot be decoded, a primitive that is not
// triangles) throws DataError naming the file and what is wrong. Every range is checked
// before anything is read; images are decoded by Texture2D::Decode, never by the loader
// library.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {

class Model final : public Asset {
public:
    static std::shared_ptr<Model> LoadAsset(const std::string& path);
    // From the bytes of a .glb; `file` names it in errors.
    static std::shared_ptr<Model> FromGlb(const std::vector<uint8_t>& bytes, const std::string& file);

    struct Part {
        Mesh mesh;
        int material = -1;       // into materials(); -1: plain white
        glm::mat4 placement{1};  // static parts: the node's place in the file (engine frame)
        bool skinned = false;
        Vector3 boundsMin{0}, boundsMax{0};  // of the mesh as stored
        // Skinned parts of many triangles: lighter copies for the distance (Simplified),
        // about 45 % and 20 % of the triangles; empty otherwise.
        std::vector<Mesh> lods;
    };
    struct Joint {
        std::string name;
        int parent = -1;           // another joint, or -1
        glm::mat4 inverseBind{1};  // engine frame
        // How far from the joint the vertices it moves reach (in bind pose), for culling.
        float reach = 0;
    };

    const std::vector<Part>& parts() const { return parts_; }
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    const std::vector<Joint>& joints() const { return joints_; }
    bool hasSkin() const { return !joints_.empty(); }
    int JointIndex(const std::string& name) const;
    int triangleCount() const;
    // The box round every static part as placed (zeros when there is none).
    Vector3 boundsMin() const { return boundsMin_; }
    Vector3 boundsMax() const { return boundsMax_; }

    static constexpr int kMaxJoints = 64;
    // Skinned parts with at least this many triangles get lighter copies for the distance.
    static constexpr int kLodMinTriangles = 400;

private:
    std::vector<Part> parts_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<Joint> joints_;
    Vector3 boundsMin_{0}, boundsMax_{0};
    friend class GlbReader;
};

}  // namespace engine
