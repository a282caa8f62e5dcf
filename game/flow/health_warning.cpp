/*
 * Derives both warning signs afresh from the bar's fill on enable and on each late update, so no
 * low state is remembered between frames.
 */
#include "game/flow/health_warning.h"

SAURHUNT_REFLECT(HealthWarning) {
    t.Field("bar", &HealthWarning::bar);
    t.Field("stripes", &HealthWarning::stripes);
    t.Field("lowSign", &HealthWarning::lowSign);
    t.Field("threshold", &HealthWarning::threshold);
}

void HealthWarning::OnEnable() {
    Show();
}

void HealthWarning::LateUpdate() {
    Show();
}

void HealthWarning::Show() {
    const engine::Image* fill = bar.Get();
    if (!fill) return;
    const bool low = fill->fillAmount() < threshold;
    if (engine::Image* s = stripes.Get()) {
        s->SetFillAmount(fill->fillAmount());
        // SetActive is called only when the state changes. A fill exactly at the threshold does
        // not count as low.
        if (s->gameObject()->activeSelf() != low) s->gameObject()->SetActive(low);
    }
    if (engine::GameObject* sign = lowSign.Get(); sign && sign->activeSelf() != low) sign->SetActive(low);
}
