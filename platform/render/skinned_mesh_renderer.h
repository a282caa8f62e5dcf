// Draws a skinned model (a .glb with a skin) bound to the bone objects under `rootBone`, so
// whatever moves the bones (clips, procedural bending, physics) moves the mesh.
//
// Binding (when the object wakes, and again when `mesh` or `rootBone` changes or a bone goes away):
// each joint of the skin is the object of the same name at or under `rootBone` (this
// object's transform when none is set); a joint whose parent is a joint must sit under that
// joint's bone, as in the file. Every plain bone object under `rootBone` (one carrying no
// component besides its transform) must be a joint of the skin. A model without a skin, a
// joint with no bone or a bone the file lacks throws DataError naming the file and the bone.
//
// Each frame joint j's matrix is bone j's local-to-world matrix times the joint's inverse
// bind matrix; the GPU blends up to four per vertex. The bones' poses in the scene are the
// bind pose the file was made against.
//
// Materials: `material` (materials[0]) replaces every part's material when set (the dilo
// skins); otherwise each part draws in the file's base colour and texture.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"

namespace engine {

class Transform;

class SkinnedMeshRenderer final : public Renderer {
    SAURHUNT_COMPONENT(SkinnedMeshRenderer)
public:
    std::shared_ptr<Model> mesh;
    Handle<Transform> rootBone;

    // The override material (materials[0]), or none.
    std::shared_ptr<Material> GetMaterialField() const { return sharedMaterial(); }
    void SetMaterialField(const std::shared_ptr<Material>& m);

    // Binds at once, so a scene whose model does not fit its bones fails to load.
    void Awake() override;
    void CollectDraws(std::vector<render_detail::DrawEntry>& out) override;
    // Binds now (throws DataError as above); drawing binds by itself.
    void Bind();
    // The bone bound to each joint (after Bind), and this frame's joint matrices.
    const std::vector<Handle<Transform>>& bones() const { return bones_; }
    const std::vector<glm::mat4>& jointMatrices() const { return jointMatrices_; }

private:
    bool NeedsBind() const;
    void UpdateJoints(Vector3& lo, Vector3& hi);

    std::vector<Handle<Transform>> bones_;
    std::vector<glm::mat4> jointMatrices_;
    const Model* boundModel_ = nullptr;
    const Transform* boundRoot_ = nullptr;
    bool bound_ = false;
    bool bindFailed_ = false;
};

}  // namespace engine
