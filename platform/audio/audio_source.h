// A sound player on a scene object: one main clip (Play / Stop / Pause) plus one-shots.
//
// State, as game code sees it:
//   Play       (re)starts `clip` from the beginning; Stop ends it and every one-shot;
//   Pause      holds the main clip where it is, UnPause goes on from there;
//   PlayOneShot(c, s) plays `c` once on top at volume × s, leaving the main clip alone;
//   isPlaying  true while the main clip or a one-shot plays (also while the listener's
//              pause holds them); a clip that does not loop ends after its length, counted
//              in frame time unaffected by the time scale (sound plays in real time) and
//              scaled by |pitch|;
//   time       seconds into the main clip (at pitch 1).
// The audible gain is volume × the listener's volume (0 while `mute`); `pitch` speeds
// playback up or down. Disabling the component stops it; enabling it plays `clip` when
// `playOnAwake` is set. A disabled or inactive source does not start.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
    SAURHUNT_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    bool isPlaying() const;
    // True while the main clip is held by Pause (not by the listener's pause).
    bool isPaused() const { return main_.active && main_.paused; }
    float time() const { return main_.active ? main_.time : 0.0f; }
    void SetTime(float seconds);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float time = 0;
        float volumeScale = 1;
        bool active = false;
        bool paused = false;
        bool loops = false;
        bool fresh = false;  // started this frame: its time starts counting next frame
        uint32_t deviceVoice = 0;
    };
    void StopVoice(Voice& v);
    AudioSystem* system_ = nullptr;  // set while registered (enabled and active)
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
