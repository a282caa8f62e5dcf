/*
 * Shows one model at a time on a turntable and lets the player step through them and pick one.
 * Start hides every model, then Update brings in the one at counter: it runs towards the display
 * marker and turns once it is near. NextDino is the gate between Update and the buttons: Update
 * raises it on arrival, and a successful step lowers it, so the next step waits for the new model.
 * A step also refreshes the lock images and sends the old model back to the start marker.
 */
#include "game/menus/dino_selection.h"

#include "game/ads/ads_manager.h"
#include "game/core/app_constants.h"
#include "game/core/scene_switch.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/player_prefs.h"

SAURHUNT_REFLECT(DinoSelection) {
    t.Field("Dino", &DinoSelection::Dino);
    t.Field("Cube", &DinoSelection::Cube);
    t.Field("Cube2", &DinoSelection::Cube2);
    t.Field("LockImage1", &DinoSelection::LockImage1);
    t.Field("LockImage2", &DinoSelection::LockImage2);
    t.Field("counter", &DinoSelection::counter);
    t.Field("NextDino", &DinoSelection::NextDino);
    t.Field("skinName", &DinoSelection::skinName);
    t.Field("skinNames", &DinoSelection::skinNames);
    t.Static("skinCounter", &DinoSelection::skinCounter);
    t.Method("NextButton", &DinoSelection::NextButton);
    t.Method("PreviousButton", &DinoSelection::PreviousButton);
    t.Method("SelectButton", &DinoSelection::SelectButton);
    t.Method("BackButton", &DinoSelection::BackButton);
}

namespace {
void SetActive(const engine::Handle<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.Get()) g->SetActive(active);
}
// Open means the key holds the level's own number: for level 3 the stored value must be exactly 3.
bool LevelOpen(int level) {
    return engine::PlayerPrefs::GetInt(AppConstants::Numbered(AppConstants::UnlockLevelKey, level)) == level;
}
}  // namespace

// Null for an index outside the list as well as for an empty handle, so callers need only test the
// pointer.
engine::GameObject* DinoSelection::Model(int index) const {
    if (index < 0 || index >= static_cast<int>(Dino.size())) return nullptr;
    return Dino[index].Get();
}

void DinoSelection::SetRun(engine::GameObject& model, bool run) const {
    if (engine::Animator* animator = model.GetComponentInChildren<engine::Animator>(true))
        animator->SetBool("Run", run);
}

void DinoSelection::Start() {
    SetActive(LockImage1, false);
    SetActive(LockImage2, false);
    counter = 0;
    NextDino = false;
    for (auto& model : Dino) SetActive(model, false);
    // Aims the start marker at the display marker; SendBack copies the marker's rotation to each
    // model it puts away.
    if (engine::GameObject* start = Cube2.Get())
        if (engine::GameObject* display = Cube.Get())
            start->transform()->LookAt(display->transform()->position());
    if (AdsManager* ads = AdsManager::Instance().Get()) ads->ShowAdVendraInst();
}

void DinoSelection::Update() {
    if (engine::Text* shown = skinName.Get())
        if (counter >= 0 && counter < static_cast<int>(skinNames.size())) shown->text = skinNames[counter];
    engine::GameObject* model = Model(counter);
    engine::GameObject* display = Cube.Get();
    if (!model || !display) return;
    engine::Transform* t = model->transform();
    const engine::Vector3 target = display->transform()->position();
    const float dt = engine::Time::deltaTime;
    // Turning does not change the position, so the second distance test never passes in the same
    // frame as this one. A model that comes within 2 units while running starts to turn on the
    // next frame.
    if (engine::Math::Distance(t->position(), target) <= kArrivedDistance) {
        SetRun(*model, false);
        t->Rotate(0, kTurnDegreesPerSecond * dt, 0);
        NextDino = true;
    }
    if (engine::Math::Distance(t->position(), target) > kArrivedDistance) {
        model->SetActive(true);
        SetRun(*model, true);
        // The step scales with the frame time: at 20 units a second, a frame of 0.05 seconds moves
        // the model 1 unit.
        t->SetPosition(engine::Math::MoveTowards(t->position(), target, kRunSpeed * dt));
    }
}

void DinoSelection::PlayClick() const {
    if (engine::AudioSource* click = GetComponent<engine::AudioSource>()) click->Play();
}

// Index 1 hangs on level 3 and index 2 on level 6. Any other index leaves both images as they
// were, which is why PreviousButton hides them itself on reaching 0.
void DinoSelection::ShowLocksFor(int index) {
    if (index == 1) {
        SetActive(LockImage2, false);
        SetActive(LockImage1, !LevelOpen(3));
    }
    if (index == 2) {
        SetActive(LockImage2, !LevelOpen(6));
        SetActive(LockImage1, false);
    }
}

void DinoSelection::SendBack(int index) {
    engine::GameObject* model = Model(index);
    engine::GameObject* start = Cube2.Get();
    if (!model) return;
    model->SetActive(false);
    if (start) {
        model->transform()->SetPosition(start->transform()->position());
        model->transform()->SetRotation(start->transform()->localRotation());
    }
}

void DinoSelection::NextButton() {
    PlayClick();
    // The size is cast before 1 is taken off, so an empty list gives -1 and the step is refused;
    // with three models it is refused from counter 2 on.
    if (counter >= static_cast<int>(Dino.size()) - 1 || !NextDino) return;
    ++counter;
    ShowLocksFor(counter);
    // The counter has already moved, so the model to put away is the one before it.
    SendBack(counter - 1);
    NextDino = false;
}

void DinoSelection::PreviousButton() {
    PlayClick();
    if (counter <= 0 || !NextDino) return;
    --counter;
    if (counter == 0) {
        SetActive(LockImage1, false);
        SetActive(LockImage2, false);
    }
    ShowLocksFor(counter);
    SendBack(counter + 1);
    NextDino = false;
}

void DinoSelection::SelectButton() {
    PlayClick();
    // A static field, so the choice outlives this component when the next scene loads.
    skinCounter = counter;
    SceneSwitch::Load("LevelSelection");
}

void DinoSelection::BackButton() {
    PlayClick();
    SceneSwitch::Load("MainMenu");
    if (AdsManager* ads = AdsManager::Instance().Get()) ads->ShowInterstitialAdAdmob();
}
