/*
 * Keeps a label's text in step with the language by subscribing to LanguageChangedEvent while
 * enabled and translating the term again on each event, on enabling and on a new term.
 */
#include "engine/localization/LocalizedLabel.h"

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"

namespace eng {

void LocalizedLabel::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_term", _term);
}

// While disabled the term is only stored; OnEnable shows it later.
void LocalizedLabel::SetTerm(std::string term) {
    _term = std::move(term);
    if (IsActiveAndEnabled()) Refresh();
}

void LocalizedLabel::OnEnable() {
    auto& localization = GetWorld().Service<Localization>();
    if (_languageChangedHandle == 0)
        // One pointer fits inside the handler: a label shown again and again allocates nothing.
        _languageChangedHandle = localization.LanguageChangedEvent.Add([this] { Refresh(); });
    // Changes while disabled were missed.
    Refresh();
}

void LocalizedLabel::OnDisable() {
    // Without the service there is no event left to unsubscribe from.
    if (auto* localization = GetWorld().FindService<Localization>())
        localization->LanguageChangedEvent.Remove(&_languageChangedHandle);
}

// The handler captures this, so it must not outlive the component.
void LocalizedLabel::OnDestroy() {
    OnDisable();
}

void LocalizedLabel::Refresh() {
    // An empty term leaves the label's present text alone.
    if (_term.empty()) return;
    auto* label = Object().GetComponent<TextLabel>();
    if (!label) {
        // The flag is never reset, so each component logs this once.
        if (!_reportedNoLabel)
            Log::Error(
                fmt::format("LocalizedLabel on '{}' has no TextLabel to show '{}'", Object().Name(), _term));
        _reportedNoLabel = true;
        return;
    }
    const std::string_view text = GetWorld().Service<Localization>().TranslateView(_term);
    label->AssignText(text.empty() ? std::string_view(_term) : text);
}

}  // namespace eng
