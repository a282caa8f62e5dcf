/*
 * Runs the shop: the player steps through the displays, buys with the coins kept in the player
 * prefs, equips one and goes on to level selection. Both gun buttons go through StepGun, and the
 * shop's messages go through ShowDialogue. Equipping writes selectedGun on the game manager, which
 * OnStartMissionButton requires before it loads the scene. Separately, the swipes slide the
 * content by a page: StartSlide starts a tween that feeds UpdateToValue and ends in
 * StartTween_CallBack, and isReady blocks another swipe until then.
 */
#include "game/menus/selection_menu.h"

#include "game/ads/ads_manager.h"
#include "game/core/app_constants.h"
#include "game/core/game_manager.h"
#include "game/core/scene_switch.h"
#include "game/ui/ui_manager.h"
#include "platform/ads/ads_services.h"
#include "platform/core/math.h"
#include "platform/prefs/player_prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

SAURHUNT_REFLECT(SelectionMenu) {
    t.Base<UIScreen>();
    t.Field("guns", &SelectionMenu::guns);
    t.Field("coinsText", &SelectionMenu::coinsText);
    t.Field("dialogue", &SelectionMenu::dialogue);
    t.Field("dialogueText", &SelectionMenu::dialogueText);
    t.Field("currentGun", &SelectionMenu::currentGun);
    t.Field("previousGun", &SelectionMenu::previousGun);
    t.Field("index", &SelectionMenu::index);
    t.Field("mainObject", &SelectionMenu::mainObject);
    t.Field("tweenType", &SelectionMenu::tweenType);
    t.Field("fromValue", &SelectionMenu::fromValue);
    t.Field("toValue", &SelectionMenu::toValue);
    t.Field("easeType", &SelectionMenu::easeType);
    t.Field("loopType", &SelectionMenu::loopType);
    t.Field("isLocal", &SelectionMenu::isLocal);
    t.Field("tweeningTime", &SelectionMenu::tweeningTime);
    t.Field("callBackMessageName", &SelectionMenu::callBackMessageName);
    t.Field("callBackTargetObject", &SelectionMenu::callBackTargetObject);
    t.Field("isReady", &SelectionMenu::isReady);
    t.Field("swipeNumber", &SelectionMenu::swipeNumber);
    t.Method("OnGunNextButton", &SelectionMenu::OnGunNextButton);
    t.Method("OnGunPrevButton", &SelectionMenu::OnGunPrevButton);
    t.Method("OnEquipButton", &SelectionMenu::OnEquipButton);
    t.Method("OnBuyButton", &SelectionMenu::OnBuyButton);
    t.Method("OnStartMissionButton", &SelectionMenu::OnStartMissionButton);
    t.Method("OnRewardedVideoButton", &SelectionMenu::OnRewardedVideoButton);
    t.Method("OnCloseDialogueButton", &SelectionMenu::OnCloseDialogueButton);
    t.Method("OnBackButton", &SelectionMenu::OnBackButton);
    t.Method("SwipeLeft", &SelectionMenu::SwipeLeft);
    t.Method("SwipeRight", &SelectionMenu::SwipeRight);
    // StartSlide passes this name and the next one to the tween as strings, so a rename must be
    // made in both places.
    t.Method("UpdateToValue", &SelectionMenu::UpdateToValue);
    t.Method("StartTween_CallBack", &SelectionMenu::StartTween_CallBack);
    t.Method("OnRewardedVideoCompletedShop", &SelectionMenu::OnRewardedVideoCompletedShop);
}

namespace {
void SetActive(engine::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}
// Null for a null object or an index past the last child, so calls can be nested without a test in
// between. A negative index is not checked: callers pass constants from 0 up.
engine::GameObject* Child(engine::GameObject* o, int i) {
    if (!o || i >= o->transform()->childCount()) return nullptr;
    return o->transform()->GetChild(i)->gameObject();
}
// Despite the key's name, true stored under it means the gun is owned: OnBuyButton writes true,
// and StepGun passes the value to ShowOwned as it is.
std::string OwnedKey(int gun) {
    return AppConstants::Numbered(AppConstants::IS_LOCKED_GUN, gun);
}

// The local position of the carousel's content. A UI element is placed by its rectangle, so
// there x and y are its anchored position (the Transform's would move nothing on screen).
engine::Vector3 LocalPositionOf(engine::GameObject& content) {
    engine::Vector3 p = content.transform()->localPosition();
    // The anchored position has only two axes, so z comes from the Transform in both cases.
    if (const auto* rect = content.GetComponent<engine::RectTransform>())
        return {rect->anchoredPosition.x, rect->anchoredPosition.y, p.z};
    return p;
}

// The Transform moves by as much, so 3D models shown in the content slide away with their
// page and come back to their stage with it (the Transform need not sit where the anchored
// position says: the shop's pages are anchored 10 units low, their Transform is not).
void SetLocalPositionOf(engine::GameObject& content, const engine::Vector3& p) {
    // The difference must be taken before the anchored position is written, as LocalPositionOf
    // reads that same field; afterwards x and y would come out as 0. Example: with the content
    // anchored at (0, -10) and its Transform at (0, 0), a move to (-100, -10) gives -100 in x and
    // 0 in y, so the Transform ends at (-100, 0). Without a rectangle the Transform lands exactly
    // on p.
    const engine::Vector3 by = p - LocalPositionOf(content);
    if (auto* rect = content.GetComponent<engine::RectTransform>()) rect->anchoredPosition = {p.x, p.y};
    content.transform()->SetLocalPosition(content.transform()->localPosition() + by);
}
}  // namespace

// 0 stands for not for sale, and OnBuyButton turns it away; without that check such a gun would be
// had for nothing.
int SelectionMenu::Price(int gun) {
    switch (gun) {
        case 1:
            return 5000;
        case 2:
        case 3:
            return 10000;
        default:
            return 0;
    }
}

// Guns count from 1 and the list from 0, so gun 1 is element 0. Gun 0, which means none, gives
// null, and the helpers that take the result accept that.
engine::GameObject* SelectionMenu::Display(int gun) const {
    if (gun < 1 || gun > static_cast<int>(guns.size())) return nullptr;
    return guns[gun - 1].Get();
}

void SelectionMenu::Start() {
    if (AdsManager* ads = AdsManager::Instance().Get()) ads->ShowInterstitialAdAdmob();
}

void SelectionMenu::OnEnable() {
    UIScreen::OnEnable();
    GameManager::isVideoShown = false;
    // The balance on show from the start, not only after a purchase or a video.
    if (engine::Text* coins = coinsText.Get())
        coins->text = std::to_string(engine::PlayerPrefs::GetInt(AppConstants::TOTAL_STARS));
}

// Relies on the order of the display's children: child 1 is shown for an owned gun, child 2 for
// one still to be bought, never both.
void SelectionMenu::ShowOwned(int gun, bool owned) {
    engine::GameObject* display = Display(gun);
    SetActive(Child(display, 1), owned);
    SetActive(Child(display, 2), !owned);
}

void SelectionMenu::StepGun(int step) {
    PlayButtonSound();
    // The index stops at the ends instead of wrapping: a step of +1 from 3 stays at 3.
    index = std::clamp(index + step, 1, 3);
    previousGun = currentGun;
    currentGun = index;
    // Hide first, then show. At an end of the range both numbers can be the same gun, and the
    // reverse order would leave its display hidden.
    SetActive(Display(previousGun), false);
    SetActive(Display(currentGun), true);
    ShowOwned(currentGun, AppConstants::GetBool(OwnedKey(index)));
}

void SelectionMenu::OnGunNextButton() {
    StepGun(+1);
}

void SelectionMenu::OnGunPrevButton() {
    StepGun(-1);
}

void SelectionMenu::ShowDialogue(const std::string& message, bool withVideo) {
    if (engine::Text* text = dialogueText.Get()) text->text = message;
    // Child 1 of the dialogue is the part that goes with a video offer. It is set on each call, so
    // an offer from an earlier message does not linger.
    SetActive(Child(dialogue.Get(), 1), withVideo);
    SetActive(dialogue.Get(), true);
}

void SelectionMenu::OnBuyButton() {
    const int price = Price(currentGun);
    if (price == 0) return;
    const int balance = engine::PlayerPrefs::GetInt(AppConstants::TOTAL_STARS);
    // A balance equal to the price is enough: 5000 coins buy gun 1 and leave 0. When refused, the
    // dialogue offers a video only while ads are on, and nothing is stored.
    if (balance < price) {
        if (engine::AdsServices::adsOn)
            ShowDialogue(kNoMoney, true);
        else
            ShowDialogue(kNoMoneyAdsOff, false);
        return;
    }
    if (engine::Text* coins = coinsText.Get()) coins->text = std::to_string(balance - price);
    engine::PlayerPrefs::SetInt(AppConstants::TOTAL_STARS, balance - price);
    AppConstants::SetBool(OwnedKey(currentGun), true);
    ShowOwned(currentGun, true);
    ShowDialogue(kBought, false);
}

// The label lies under the first child of the display's owned part (child 1). If a link of that
// chain is absent, nothing changes.
void SelectionMenu::SetEquipLabel(int gun, const std::string& label) {
    if (engine::GameObject* caption = Child(Child(Display(gun), 1), 0))
        if (engine::Text* text = caption->GetComponentInChildren<engine::Text>(true)) text->text = label;
}

void SelectionMenu::OnEquipButton() {
    GameManager* gm = GameManager::Instance().Get();
    if (!gm) return;
    // The old choice is reset before the new one is marked. When the same gun is equipped twice,
    // both calls hit one label, and the reverse order would leave it reading as not chosen.
    if (gm->selectedGun != 0) SetEquipLabel(gm->selectedGun, kChose);
    SetEquipLabel(currentGun, kConfirmed);
    gm->selectedGun = currentGun;
}

void SelectionMenu::OnStartMissionButton() {
    PlayButtonSound();
    GameManager* gm = GameManager::Instance().Get();
    // A missing game manager is treated like no choice: the dialogue opens and the scene stays.
    if (gm && gm->selectedGun != 0) {
        gm->gameStatus = GAME_STATUS::GAME_PLAY;
        SceneSwitch::Load("LevelSelection");
        return;
    }
    ShowDialogue(kNoDino, false);
}

// With no video to show the shop says so, rather than the button doing nothing; the show is
// still asked for, as it loads both networks' videos again. With ads off nothing is asked.
void SelectionMenu::OnRewardedVideoButton() {
    PlayButtonSound();
    if (!engine::AdsServices::adsOn) {
        ShowDialogue(kAdsOff, false);
        return;
    }
    AdsManager* ads = AdsManager::Instance().Get();
    // Readiness is read before the show is requested, because that request loads videos again and
    // a later answer could describe a different state.
    const bool ready = ads && ads->RewardedVideoReady();
    if (ads) ads->ShowRewardedVendraAd();
    if (!ready) ShowDialogue(kNoVideo, false);
}

void SelectionMenu::OnRewardedVideoCompletedShop() {
    // Saturating, so a balance close to the largest int stops there; a plain sum would overflow
    // and could turn the saved coins negative.
    const int balance =
        engine::Math::SaturatingAdd(engine::PlayerPrefs::GetInt(AppConstants::TOTAL_STARS), kRewardCoins);
    engine::PlayerPrefs::SetInt(AppConstants::TOTAL_STARS, balance);
    if (engine::Text* coins = coinsText.Get())
        coins->text = std::to_string(engine::PlayerPrefs::GetInt(AppConstants::TOTAL_STARS));
    SetActive(dialogue.Get(), false);
}

void SelectionMenu::OnCloseDialogueButton() {
    SetActive(dialogue.Get(), false);
}

void SelectionMenu::OnBackButton() {
    engine::Time::timeScale = 1;
    PlayButtonSound();
    if (UIManager* ui = GameManager::UI.Get()) ui->Show(SCREEN_NAME::MAIN_MENU);
    if (AdsManager* ads = AdsManager::Instance().Get()) ads->ShowInterstitialAdAdmob();
}

// Slides from wherever the content stands now, so toValue is relative: from x = 0, a dx of
// -kPageWidth ends one page to the left. Without content it returns before isReady is cleared, as
// no tween would then run to set it again.
void SelectionMenu::StartSlide(float dx) {
    engine::GameObject* content = mainObject.Get();
    if (!content) return;
    fromValue = LocalPositionOf(*content);
    toValue = fromValue + engine::Vector3(dx, 0, 0);
    // Cleared before the tween starts, so that the completion callback has the last word on it.
    isReady = false;
    engine::Tweens::ValueTo(*gameObject(), {{"from", fromValue},
                                            {"to", toValue},
                                            {"time", tweeningTime},
                                            {"easetype", easeType},
                                            {"onupdate", "UpdateToValue"},
                                            {"looptype", loopType},
                                            {"oncomplete", "StartTween_CallBack"},
                                            {"oncompletetarget", gameObject()}});
}

// Left is refused above 2 and right below 2, so a swipeNumber that starts within 1 to 3 stays
// there: left takes 2 to 3 and no further, right takes 2 to 1 and no further. A swipe during a
// slide is dropped, not queued.
void SelectionMenu::SwipeLeft() {
    if (swipeNumber > 2 || !isReady) return;
    StartSlide(-kPageWidth);
    ++swipeNumber;
}

void SelectionMenu::SwipeRight() {
    if (swipeNumber < 2 || !isReady) return;
    StartSlide(kPageWidth);
    --swipeNumber;
}

// Called by the tween with each intermediate value; tweenType decides whether that value is a
// position, a set of angles or a scale. isLocal picks the space for the first two, while scale is
// local either way.
void SelectionMenu::UpdateToValue(engine::Vector3 newValue) {
    engine::GameObject* content = mainObject.Get();
    if (!content) return;
    engine::Transform* t = content->transform();
    switch (tweenType) {
        case TWEEN_TYPE::TRANSLATE:
            isLocal ? SetLocalPositionOf(*content, newValue) : engine::Tweens::Place(*content, newValue);
            break;
        case TWEEN_TYPE::ROTATE:
            isLocal ? t->SetLocalEulerAngles(newValue) : t->SetEulerAngles(newValue);
            break;
        case TWEEN_TYPE::SCALE:
            t->SetLocalScale(newValue);
            break;
    }
}

void SelectionMenu::StartTween_CallBack() {
    // Set before the message goes out, so a receiver that swipes at once is not refused.
    isReady = true;
    if (engine::GameObject* target = callBackTargetObject.Get())
        target->SendMessage(callBackMessageName, {}, engine::SendMessageOptions::DontRequireReceiver);
}
