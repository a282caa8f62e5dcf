/*
 * Keeps the playing state of a source's main clip and one-shots, and mirrors each change to a
 * device voice. Starts go through the AudioSystem, while stops and pauses go straight to its
 * device. The source must be registered with the system before it can start anything, which
 * happens on enable or on an earlier Play or PlayOneShot. A device voice of 0 means nothing
 * sounds, yet the state here is kept all the same.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/world.h"

namespace engine {

SAURHUNT_REFLECT(AudioSource) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
    t.Computed("isPlaying", [](const AudioSource& s) { return Json(s.isPlaying()); });
    t.Property<float>(
        "time", [](const AudioSource& s) { return s.time(); },
        [](AudioSource& s, const float& v) { s.SetTime(v); });
    t.Computed("oneShots", [](const AudioSource& s) { return Json(s.oneShotCount()); });
}

void AudioSource::OnEnable() {
    // An earlier Play or PlayOneShot may have registered this source already; the check prevents a
    // second registration.
    if (!system_) {
        system_ = &World::Current().GetSystem<AudioSystem>();
        system_->Register(*this);
    }
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Must come before system_ is cleared, because StopVoice reaches the device through it.
    Stop();
    if (system_) system_->Unregister(*this);
    system_ = nullptr;
}

void AudioSource::OnDestroy() {
    // Does nothing when OnDisable has already run and cleared system_.
    if (system_) OnDisable();
}

void AudioSource::StopVoice(Voice& v) {
    if (v.active && v.deviceVoice && system_) system_->device().StopVoice(v.deviceVoice);
    // Resetting the whole voice also drops its hold on the clip.
    v = Voice{};
}

void AudioSource::Play() {
    // Another component's Awake may call Play before this one's OnEnable has run.
    if (!system_ && isActiveAndEnabled()) {
        system_ = &World::Current().GetSystem<AudioSystem>();
        system_->Register(*this);
    }
    if (!system_) return;
    // Runs before the clip check, so Play with no clip still ends the old sound.
    StopVoice(main_);
    if (!clip) return;
    main_.clip = clip;
    main_.active = true;
    main_.fresh = true;
    main_.loops = loop;
    main_.deviceVoice = system_->StartVoice(*this, clip, 0.0f, loop, 1.0f);
}

void AudioSource::Stop() {
    StopVoice(main_);
    for (auto& v : oneShots_) StopVoice(v);
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (!main_.active || main_.paused) return;
    main_.paused = true;
    if (main_.deviceVoice && system_) system_->device().PauseVoice(main_.deviceVoice, true);
}

void AudioSource::UnPause() {
    if (!main_.active || !main_.paused) return;
    main_.paused = false;
    // While the listener is paused only the source's own flag is cleared; the device voice stays
    // held.
    if (main_.deviceVoice && system_ && !system_->listenerPaused())
        system_->device().PauseVoice(main_.deviceVoice, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!system_ && isActiveAndEnabled()) {
        system_ = &World::Current().GetSystem<AudioSystem>();
        system_->Register(*this);
    }
    if (!system_ || !oneShot) return;
    Voice v;
    v.clip = oneShot;
    v.active = true;
    v.fresh = true;
    v.volumeScale = std::max(0.0f, volumeScale);
    // The scale is stored and also passed on as the starting gain factor; a negative one has
    // become 0, which is silent.
    v.deviceVoice = system_->StartVoice(*this, oneShot, 0.0f, false, v.volumeScale);
    oneShots_.push_back(std::move(v));
}

bool AudioSource::isPlaying() const {
    // A paused main clip does not count, but any one-shot still in the list does.
    return (main_.active && !main_.paused) || !oneShots_.empty();
}

void AudioSource::SetTime(float seconds) {
    if (!main_.active || !main_.clip) return;
    float length = main_.clip->length();
    // Seeking past either end lands on that end: 5 s in a 3 s clip becomes 3.
    main_.time = std::clamp(seconds, 0.0f, length);
    if (!system_) return;
    // Devices start voices at an offset; restart the voice there.
    if (main_.deviceVoice) system_->device().StopVoice(main_.deviceVoice);
    main_.deviceVoice = system_->StartVoice(*this, main_.clip, main_.time, loop, 1.0f);
    // The restarted voice is a new one, so a paused source must pause it again.
    if (main_.paused && main_.deviceVoice) system_->device().PauseVoice(main_.deviceVoice, true);
}

}  // namespace engine
