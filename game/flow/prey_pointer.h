// PreyPointer: which way the nearest living prey is, on the in-play HUD. While that prey is
// in front of the camera and on screen, the arrow stands over it pointing down; otherwise
// it sits at the screen's edge pointing toward it. The distance shows under the arrow.
// Hidden (its children inactive) while no prey lives and once the level is won or lost. It
// only reads the level.
#pragma once
#include <memory>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

class PreyPointer : public engine::Component {
    SAURHUNT_COMPONENT(PreyPointer)
public:
    // Eight arrow pictures, 45 degrees apart counter-clockwise from pointing right (right,
    // up-right, up, ...); the UI draws no rotation, so the arrow's picture is swapped.
    std::vector<std::shared_ptr<engine::Sprite>> arrows;
    engine::Handle<engine::Image> arrow;
    engine::Handle<engine::Text> distance;
    // How far the arrow's centre keeps from the edges of the HUD's rectangle (the canvas,
    // under any banner strip), in canvas units: clear of the controls along the sides and
    // the bottom (FIGHT and PICK stand left of the top right column) and of the top bars.
    float leftMargin = 190;
    float rightMargin = 340;
    float bottomMargin = 370;
    float topMargin = 250;
    // The HUD's pieces the arrow and its distance keep off: the children of these objects
    // that have a rectangle of their own (the bars, the buttons, the objective...), while
    // they show.
    std::vector<engine::Handle<engine::GameObject>> avoid;

    // After the camera has followed, so the arrow never trails the picture by a frame.
    void LateUpdate() override;

    // The bodies of the prey still alive: tagged "enemy" (or under one such shape), active,
    // with "Dead" clear on their animator.
    static std::vector<engine::GameObject*> LivingPrey();
    // The living prey nearest to `from` (none when there is none) and its distance; the
    // first of the tagged bodies when two are as near.
    const engine::GameObject* NearestLivingPrey(const engine::Vector3& from, float& howFar);

    // Where the arrow goes for a point at `screen` (pixels, origin lower-left; z <= 0: behind
    // the camera) on a screen of `size` pixels: over the point while it is on screen, else
    // where the ray from the screen's centre toward it leaves the screen, brought into the
    // frame `lo`..`hi` (pixels) the arrow keeps to.
    struct Placement {
        engine::Vector2 at{0};  // the arrow's centre, pixels
        int direction = 0;      // index into `arrows`
        bool onScreen = false;
    };
    static Placement Place(const engine::Vector3& screen, const engine::Vector2& size,
                           const engine::Vector2& lo, const engine::Vector2& hi);
    // `at` (the arrow's centre, canvas units, kept within `lo`..`hi`) moved to the nearest
    // place where `extent` (what the arrow and its distance cover about that centre) covers
    // none of `taken`; where there is none within reach, to the place where it covers least.
    static engine::Vector2 Clear(const engine::Vector2& at, const engine::Rect& extent,
                                 const engine::Vector2& lo, const engine::Vector2& hi,
                                 const std::vector<engine::Rect>& taken);

private:
    void Show(bool on);
    // What the arrow and its distance cover, in canvas units about the arrow's centre.
    engine::Rect Extent() const;

    // The prey bodies, once each in the order of the tagged shapes, kept while the world's
    // objects, components, parents and activation stay as they were (its lookup version):
    // a frame then reads only their places, not the tags and components of a thousand prey.
    struct KeptPrey {
        const engine::GameObject* body;
        const engine::Transform* place;
        const engine::Animator* animator;
    };
    std::vector<KeptPrey> kept_;
    uint64_t keptVersion_ = 0;
    bool keptValid_ = false;
};
