// SoundCueMarkers: the sounds of SoundCues shown at the screen's edge, on the in-play HUD.
// Each marker is a chevron pointing out of the edge nearest the way the sound comes from
// (ahead the top, behind the bottom, as on a map turned with the camera) with the picture of
// its kind beside it, so a kind is told by more than its colour: an enemy's steps, its bite,
// a growl, a prey running. A marker is full for a moment after its sound, then fades out
// within `fadeSeconds`; a nearer source shows stronger and larger. One marker a source, at
// most `markers.size()` at once, the weightiest first. The creatures' steps, bites and runs
// show only while they are off screen (a growl also on screen). Hidden while the
// "soundCues" setting says so, and once the level is won or lost. It only reads the level.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/flow/sound_cues.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"

class SoundCueMarkers : public engine::Component {
    SAURHUNT_COMPONENT(SoundCueMarkers)
public:
    // The places a marker can take: one chevron picture each, pointing out of that edge.
    enum Edge { Right, Top, Left, Bottom };
    // By Edge.
    std::vector<std::shared_ptr<engine::Sprite>> chevrons;
    // By SoundCues::Kind: the kind's picture, and the role of its colour in the palette in
    // force (HudPalette).
    std::vector<std::shared_ptr<engine::Sprite>> icons;
    std::vector<std::string> roles;
    // The markers: each an image (the chevron) with a child "Icon" (an image).
    std::vector<engine::Handle<engine::GameObject>> markers;
    // The HUD's pieces a marker keeps off: the children of these objects that have a
    // rectangle of their own (the bars, the buttons, the clock...), while they show.
    std::vector<engine::Handle<engine::GameObject>> avoid;
    float fadeSeconds = 1.0f;
    // How far a marker's centre keeps from the screen's edge, in canvas units, and how much of
    // each edge's half length the bearing spreads the markers over.
    float edgeMargin = 52;
    float sideSpan = 0.8f;
    float endSpan = 0.8f;
    // The marker's size at the farthest and the nearest it is heard, in canvas units.
    float farSize = 56;
    float nearSize = 84;

    // A kind without a role, or a role the palettes lack, is a DataError naming the object.
    void Awake() override;
    // After the camera has followed, so the markers never trail the picture by a frame.
    void LateUpdate() override;

    struct Placement {
        Edge edge = Bottom;
        engine::Vector2 at{0};  // the marker's centre, in the frame's units
    };
    // Where the marker of a sound goes, for the sound's place in the camera's own frame
    // (x right, y up, z ahead): by its bearing, on the edge of the frame `lo`..`hi`.
    static Placement Place(const engine::Vector3& inCamera, const engine::Vector2& lo,
                           const engine::Vector2& hi, float sideSpan, float endSpan);
    // How far away a kind is still heard, in world units.
    static float Range(SoundCues::Kind kind);
    // What a marker of `side` units covers at `p`: its chevron and its icon inward of it.
    static engine::Rect Box(const Placement& p, float side);
    // `p` moved along its edge (its centre within `lo`..`hi`) to the nearest place where its
    // box covers none of `taken`; where there is none, to the place where it covers least.
    static Placement Clear(Placement p, float side, const engine::Vector2& lo, const engine::Vector2& hi,
                           const std::vector<engine::Rect>& taken);

private:
    void HideAll();
    struct Parts {
        engine::GameObject* marker = nullptr;
        engine::Image* chevron = nullptr;
        engine::Image* icon = nullptr;
        engine::RectTransform* rect = nullptr;
        engine::RectTransform* iconRect = nullptr;
    };
    Parts PartsOf(size_t index) const;
};
