// CPU per frame of the gameplay level headless with its wildlife: the player dinosaur (its
// nine target rays and physics), N prey and M enemy dinosaurs.
//
// The level's own spawns are replaced: 30 prey stand awake in a ring 6 to 22 units around
// the player, looking outwards (so they cast their three look-out rays every frame without
// fleeing), the rest of the N are spread over the map asleep (only their activators' distance
// checks run), and the enemies stand 30 to 60 units out, where the third kind closes in.
//
// HeadlessResident runs the game program itself on the standard level headless and reports
// the memory it holds resident while it plays and the most it ever held.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/game_manager.h"
#include "game/wildlife/animal_behaviour.h"
#include "game/wildlife/enemy_dino_behaviour.h"
#include "game/wildlife/enemy_dino_places.h"
#include "game/wildlife/inst_animals.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr int kAwake = 30;

Quaternion Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vector3(0, 1, 0));
}

void Spawn(const GameObject* original, const Vector3& at, float yaw) {
    GameObject* copy = engine::Instantiate(original, at, Yaw(yaw));
    copy->SetActive(true);
}

void Level(benchmark::State& state) {
    engine::LogCapture quiet;  // zebras and generic animals log while running
    engine::World world;
    engine::Random::InitState(1);
    world.LoadSceneNow("GamePlay");
    world.Step(1.0f / 60);
    if (GameManager* gm = GameManager::Instance().Get()) gm->gameStatus = GAME_STATUS::GAME_PLAY;

    // Replace the level's own spawns.
    for (auto* a : engine::FindObjectsOfType<AnimalBehaviour>()) engine::Destroy(a->gameObject());
    for (auto* e : engine::FindObjectsOfType<EnemyDinoBehaviour>()) engine::Destroy(e->gameObject());
    world.Step(1.0f / 60);

    const auto& prey = engine::FindObjectOfType<InstAnimals>()->Animals;
    const auto& enemies = engine::FindObjectOfType<EnemyDinoPlaces>()->Dinosours;
    GameObject* player = GameObject::FindWithTag("dino");
    const Vector3 centre = player->transform()->position();
    const int n = static_cast<int>(state.range(0));
    const int m = static_cast<int>(state.range(1));
    for (int i = 0; i < n; ++i) {
        const GameObject* kind = prey[static_cast<size_t>(i) % prey.size()].Get();
        if (i < kAwake) {
            const float angle = 360.0f * static_cast<float>(i) / kAwake;
            const float radius = 6 + 16 * static_cast<float>(i % 5) / 4;
            Spawn(kind, centre + Yaw(angle) * Vector3(0, 3, radius), angle);
        } else {
            // A grid over the map, kept 40 units clear of the player.
            const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
            const float step = 340.0f / static_cast<float>(side);
            Vector3 at(-170 + step * static_cast<float>(i % side), 9,
                       -170 + step * static_cast<float>(i / side));
            if (glm::distance(Vector3(at.x, 0, at.z), Vector3(centre.x, 0, centre.z)) < 40) at.x += 80;
            Spawn(kind, at, static_cast<float>((i * 37) % 360));
        }
    }
    for (int i = 0; i < m; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(m);
        Spawn(enemies[static_cast<size_t>(i) % enemies.size()].Get(),
              centre + Yaw(angle) * Vector3(0, 4, 30 + 3 * static_cast<float>(i)), angle + 180);
    }
    // Let everything land, the activators sort sleepers from the awake, and the bodies at
    // rest fall asleep (two seconds still): the frames measured are the level's steady state,
    // not prey still dropping onto the ground.
    for (int i = 0; i < 300; ++i) world.Step(1.0f / 60);

    for (auto _ : state) world.Step(1.0f / 60);

    int awake = 0;
    for (auto* a : engine::FindObjectsOfType<AnimalBehaviour>()) awake += a->enabled() ? 1 : 0;
    state.counters["prey_awake"] = awake;
    int moving = 0;
    for (auto* body : engine::FindObjectsOfType<engine::Rigidbody>()) moving += body->IsSleeping() ? 0 : 1;
    state.counters["bodies_moving"] = moving;
    state.counters["creatures"] = n + m;
    state.counters["us_per_creature"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (n + m) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The walking demo: the bot walks the dilophosaurus round an empty level, its nine target
// rays cast every frame (the scene the Godot peer's Demo compares with).
void Demo(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::World world;
    engine::Random::InitState(1);
    world.LoadSceneNow("Demo");
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
}

// The game on the standard level for fifty seconds of play, headless, its output discarded.
void HeadlessResident(benchmark::State& state) {
    double peakMib = 0, residentMib = 0;
    for (auto _ : state) {
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
        std::string program = SAURHUNT_GAME_BINARY;
        std::vector<std::string> args = {program, "--headless", "--scene", "GamePlay", "--frames", "3000"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), &io, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&io);
        if (spawned != 0) {
            state.SkipWithError("the game program did not start");
            return;
        }
        // Its resident memory while it plays (read until it ends: most readings fall in play,
        // after the load), then its peak.
        int status = 0;
        rusage usage{};
        std::vector<double> readings;
        while (wait4(pid, &status, WNOHANG, &usage) == 0) {
            std::ifstream file("/proc/" + std::to_string(pid) + "/status");
            for (std::string line; std::getline(file, line);)
                if (line.rfind("VmRSS:", 0) == 0) readings.push_back(std::stod(line.substr(6)) / 1024.0);
            usleep(2000);
        }
        if (!readings.empty()) {
            std::nth_element(readings.begin(), readings.begin() + readings.size() / 2, readings.end());
            residentMib = readings[readings.size() / 2];
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game program failed");
            return;
        }
        peakMib = std::max(peakMib, static_cast<double>(usage.ru_maxrss) / 1024.0);  // kB on Linux
    }
    state.counters["peak_rss_mib"] = peakMib;
    state.counters["playing_rss_mib"] = residentMib;  // the median reading
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    state.counters["launcher_peak_mib"] = static_cast<double>(self.ru_maxrss) / 1024.0;
}

}  // namespace

// First, while this program is small: a spawned child's high-water mark starts from its
// parent's (launcher_peak_mib shows that it stayed below the game's).
BENCHMARK(HeadlessResident)->Iterations(3)->Unit(benchmark::kMillisecond);

// The standard level, then more prey to see how the cost grows.
BENCHMARK(Level)
    ->Args({0, 0})
    ->Args({30, 10})
    ->Args({100, 10})
    ->Args({300, 10})
    ->Args({1000, 10})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Demo)->Unit(benchmark::kMillisecond);
