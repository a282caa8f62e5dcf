/*
 * Plays both ad networks against the clock given to Step. Results wait in one pending list until a
 * step finds them due, and outcomes come first from one-off scripted answers, then from the
 * settings' rules, then from chance or a default. One full-screen show at most is held in show_,
 * and it leaves through EndShow whether time, a skip or the player's close ends it. Step sets the
 * clock before anything else, so all its work sees the same time.
 */
#include "platform/ads/test_ad_network.h"

#include <algorithm>

#include "platform/ads/test_ad_overlay.h"
#include "platform/ads/test_admob.h"
#include "platform/ads/test_vendra_ads.h"
#include "platform/core/application.h"
#include "platform/core/log.h"

namespace engine {

const char* NameOf(AdAnchor anchor) {
    switch (anchor) {
        case AdAnchor::TopLeft:
            return "TopLeft";
        case AdAnchor::TopCenter:
            return "TopCenter";
        case AdAnchor::TopRight:
            return "TopRight";
        case AdAnchor::BottomLeft:
            return "BottomLeft";
        case AdAnchor::BottomCenter:
            return "BottomCenter";
        case AdAnchor::BottomRight:
            return "BottomRight";
        case AdAnchor::Center:
            return "Center";
    }
    return "?";
}

TestAdNetwork::TestAdNetwork(TestAdSettings settings, uint32_t seed, std::string settingsFile)
    : settings_(std::move(settings)),
      settingsFile_(std::move(settingsFile)),
      rng_(seed),
      admob_(std::make_unique<TestAdMob>(*this)),
      vendra_(std::make_unique<TestVendraAds>(*this)),
      overlay_(std::make_unique<TestAdOverlay>(*this)) {}

// The sides go first: their ad objects may still be referred to by the game, and they must
// stop scheduling into a network that is going away.
TestAdNetwork::~TestAdNetwork() {
    overlay_.reset();
    admob_.reset();
    vendra_.reset();
}

AdMobNetwork& TestAdNetwork::AdMob() {
    return *admob_;
}
VendraAdsNetwork& TestAdNetwork::Vendra() {
    return *vendra_;
}

void TestAdNetwork::Schedule(Side side, double delay, std::function<void()> onMain,
                             std::function<void()> deliver) {
    // Due times count from the last step's clock, and a negative delay counts as zero: at 10 with
    // a delay of 1.5 the result is due at 11.5. The order number separates results due at the same
    // time.
    pending_.push_back(
        {now_ + std::max(0.0, delay), nextOrder_++, side, std::move(onMain), std::move(deliver)});
}

TestLoadOutcome TestAdNetwork::DecideLoad(const std::string& id, bool idValid) {
    // Ads switched off: nothing is asked of a network, whatever a rule or a script says.
    if (!serving_) {
        ++refusedLoads_;
        return TestLoadOutcome::NoFill;
    }
    // An answer for this exact id goes before one for "*", and each is used up by the load that
    // takes it. While ads are off this point is not reached, so scripted answers stay in place.
    for (const std::string& key : {id, std::string("*")}) {
        auto it = nextLoad_.find(key);
        if (it != nextLoad_.end()) {
            TestLoadOutcome o = it->second;
            nextLoad_.erase(it);
            return o;
        }
    }
    // A scripted answer has already won over an invalid id, but a rule from the settings cannot.
    if (!idValid) return TestLoadOutcome::InvalidId;
    if (auto rule = settings_.loadRules.find(id); rule != settings_.loadRules.end()) return rule->second;
    if (!fill_) return TestLoadOutcome::NoFill;
    // Drawn for every load so that later results do not shift when a rule changes one.
    double roll = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    // The roll lies from 0 up to but not including 1, so a fillRate of 0 never fills and a
    // fillRate of 1 always does.
    return roll < settings_.fillRate ? TestLoadOutcome::Fill : TestLoadOutcome::NoFill;
}

TestShowOutcome TestAdNetwork::DecideShow(const std::string& id) {
    for (const std::string& key : {id, std::string("*")}) {
        auto it = nextShow_.find(key);
        if (it != nextShow_.end()) {
            TestShowOutcome o = it->second;
            nextShow_.erase(it);
            return o;
        }
    }
    if (auto rule = settings_.showRules.find(id); rule != settings_.showRules.end()) return rule->second;
    // With no script or rule, a headless run takes its outcome from the settings because nobody is
    // there to close the ad.
    return Application::isHeadless ? settings_.headlessOutcome : TestShowOutcome::Wait;
}

// The jitter comes from the same generator as the fill rolls, so the order of calls affects
// whether a seed repeats a run. With loadSeconds 1, loadJitterSeconds 0.5 and a draw of 0.4 the
// delay is 1.2; a timeout draws nothing.
double TestAdNetwork::LoadDelay(TestLoadOutcome outcome) {
    if (!serving_) return 0;
    if (outcome == TestLoadOutcome::Timeout) return settings_.timeoutSeconds;
    double jitter = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    return settings_.loadSeconds + jitter * settings_.loadJitterSeconds;
}

void TestAdNetwork::BeginShow(TestShow show) {
    show.start = now_;
    show_ = std::make_unique<TestShow>(std::move(show));
    ++showsStarted_;
}

int TestAdNetwork::AddBanner(TestBanner banner) {
    int handle = nextBanner_++;
    banners_[handle] = std::move(banner);
    return handle;
}

void TestAdNetwork::RemoveBanner(int handle) {
    banners_.erase(handle);
}

bool TestAdNetwork::PlayerClose() {
    if (!show_ || !show_->canClose()) return false;
    // Closing an unrewarded ad early still counts as watched, while a rewarded one must have
    // reached its end.
    EndShow(show_->ended || !show_->rewarded);
    return true;
}

bool TestAdNetwork::PlayerSkip() {
    if (!show_ || !show_->canSkip(now_)) return false;
    EndShow(false);
    return true;
}

bool TestAdNetwork::PlayerClick() {
    if (!show_) return false;
    if (show_->onClick) show_->onClick();
    return true;
}

bool TestAdNetwork::PlayerClickBanner(size_t index) {
    if (!serving_) return false;
    if (index >= banners_.size()) return false;
    // The index is a position among the current banners, not a handle, so removing one shifts
    // those after it.
    auto it = std::next(banners_.begin(), static_cast<long>(index));
    if (it->second.onClick) it->second.onClick();
    return true;
}

// A video that reaches its end has been watched (a rewarded one pays); a show left to the
// script or the settings then closes itself, one left to the player waits for the close.
void TestAdNetwork::AdvanceShow() {
    if (!show_) return;
    double t = show_->elapsed(now_);
    // The skip is tested before the end, so it wins when one long step passes both: with skipAfter
    // 5 and length 15, a jump from 4 to 16 ends the show unwatched. A negative skipAfter turns the
    // timed skip off.
    if (show_->outcome == TestShowOutcome::Skip && show_->skipAfter >= 0 && t >= show_->skipAfter &&
        !show_->ended) {
        EndShow(false);
        return;
    }
    if (!show_->ended && t >= show_->length) {
        // Set before onEnd so that a show waiting for the player does not run onEnd again on later
        // steps.
        show_->ended = true;
        if (show_->onEnd) show_->onEnd();
        if (show_->outcome != TestShowOutcome::Wait) EndShow(true);
    }
}

void TestAdNetwork::EndShow(bool watched) {
    // The show is moved out first, so the callbacks find show_ empty and may begin another show
    // while this one stays alive until they return. Callers must make sure that a show exists.
    std::unique_ptr<TestShow> ending = std::move(show_);
    if (watched && !ending->ended) {
        ending->ended = true;
        if (ending->onEnd) ending->onEnd();
    }
    if (ending->onClose) ending->onClose(watched);
}

void TestAdNetwork::DeliverDue() {
    // Only what was scheduled before this step: a result due at once from a callback of this
    // step waits for the next frame.
    const uint64_t limit = nextOrder_;
    std::vector<Pending> due;
    // Waiting results keep their order at the front and due ones move to the tail. The due ones
    // leave pending_ before any callback runs, since a callback may call Schedule and add to it.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [&](const Pending& p) { return !(p.due <= now_ && p.order < limit); });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });

    std::vector<std::function<void()>> batch;
    auto flush = [&] {
        // Deliver returns only when the whole batch has run, so errors are logged here on the main
        // loop.
        for (const std::string& e : delivery_.Deliver(std::move(batch))) Log("AdMob callback failed: " + e);
        batch.clear();
    };
    for (Pending& p : due) {
        // AdMob deliveries are gathered until a Vendra result or the end of the list, which keeps
        // the two sides in due order. For AdMob results A and B followed by Vendra result V, the
        // onMain of A and B run first, then both deliveries, then V's onMain and delivery.
        if (p.side == Side::Vendra) flush();
        if (p.onMain) p.onMain();
        if (!p.deliver) continue;
        if (p.side == Side::AdMob) {
            batch.push_back(std::move(p.deliver));
        } else {
            try {
                p.deliver();
            } catch (const std::exception& e) {
                Log(std::string("Vendra Ads listener failed: ") + e.what());
            }
        }
    }
    flush();
}

void TestAdNetwork::Step(double now) {
    now_ = now;
    AdvanceShow();
    // Runs after AdvanceShow, so a result with no delay that a show's callback schedules there is
    // still delivered in this step.
    DeliverDue();
    admob_->StepBanners();
    overlay_->Sync();
}

void TestAdNetwork::Dump(Json& out) const {
    out["backend"] = "local test network";
    out["settings"] = settingsFile_;
    out["fill"] = fill_;
    out["serving"] = serving_;
    out["refusedLoads"] = refusedLoads_;
    out["admob"] = admob_->DumpState();
    out["vendra"] = vendra_->DumpState();
    Json banners = Json::array();
    // A full-width banner gives its size as text, such as "full width x 50", and others as a width
    // and height pair.
    for (const auto& [handle, b] : banners_)
        banners.push_back({{"network", b.network},
                           {"id", b.id},
                           {"anchor", NameOf(b.anchor)},
                           {"size", b.fullWidth ? Json("full width x " + std::to_string(b.height))
                                                : Json::array({b.width, b.height})}});
    out["banners"] = banners;
    if (show_)
        out["fullScreen"] = {{"network", show_->network}, {"kind", show_->kind},
                             {"id", show_->id},           {"elapsed", show_->elapsed(now_)},
                             {"length", show_->length},   {"outcome", NameOf(show_->outcome)},
                             {"ended", show_->ended}};
    else
        out["fullScreen"] = nullptr;
    out["showsStarted"] = showsStarted_;
    out["rewardsEarned"] = rewardsEarned_;
    out["pendingResults"] = pending_.size();
}

}  // namespace engine
