// Every data format the game reads through one harness: the input's first byte picks the
// format, the rest is the file. A new format is one line in kFormats (and its seeds in
// tools/fuzz_seeds.sh).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/terrain_data.h"
#include "platform/render/material.h"
#include "platform/ui/sprite.h"

namespace {

struct Format {
    const char* file;  // where the input is written, under the data folder
    void (*load)(const std::string& path);
};

// Keep the order: seeds name a format by its index.
const Format kFormats[] = {
    {"fuzz/input.controller.json", [](const std::string& p) { engine::AnimatorController::LoadAsset(p); }},
    {"fuzz/input.clip.json", [](const std::string& p) { engine::AnimationClip::LoadAsset(p); }},
    {"fuzz/input.material.json", [](const std::string& p) { engine::Material::LoadAsset(p); }},
    {"fuzz/input.terrain.json", [](const std::string& p) { engine::TerrainData::LoadAsset(p); }},
    {"fuzz/input.physics.json", [](const std::string& p) { engine::PhysicsMaterial::LoadAsset(p); }},
    {"fuzz/input.sound.json", [](const std::string& p) { engine::AudioClip::LoadAsset(p); }},
    {"fuzz/input.sprite.json", [](const std::string& p) { engine::Sprite::LoadAsset(p); }},
    {"fuzz/input.template.json", [](const std::string& p) { engine::Resources::LoadTemplate(p); }},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::AssetsCopy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Format& format = kFormats[data[0] % std::size(kFormats)];
    fuzz::ResetEngineState();
    fuzz::WriteAsset(format.file, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    try {
        format.load(format.file);
    } catch (const std::exception&) {
        // A bad file is one error naming it; only crashes, hangs and sanitizer reports count.
    }
    return 0;
}
