/*
 * Keeps four dropdowns in step with settings that the quality system holds. Init fetches the
 * game's systems and subscribes the handlers, but fills nothing in; Refresh builds the captions
 * and selects the current values, and runs again on each language change. When a player picks an
 * entry, its handler turns the index into a setting and passes it to the quality system. Refresh
 * writes through the no-notify setter, so showing a setting does not apply it again or play the
 * click.
 */
#include "Scripts/Game/UI/Settings/GraphicsSettingsTab.h"

#include <charconv>
#include <string>
#include <vector>

#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "Scripts/Game/Quality/WaterSurfaceQuality.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/World.h"
#include "engine/ui/Dropdown.h"

namespace game {

namespace {

// A term's position is the enum value cast to int, for both presets, so the order must stay in
// step with GeneralGraphicsQualityType and WaterSurfaceQualityType: value 2 is shown as High, and
// picking High casts 2 back.
constexpr const char* QualityTerms[] = {"Labels/Low", "Labels/Medium", "Labels/High", "Labels/Very High"};
// Index 0 hides the counter and 1 shows it; Refresh and OnShowFpsCounterChanged both rely on this
// order.
constexpr const char* CounterTerms[] = {"Labels/NotShowOption", "Labels/ShowOption"};

// The whole text as a decimal integer, or nothing.
bool ParseInt(const std::string& text, int& value) {
    // from_chars stops at the first character outside the number, so comparing ptr with end
    // rejects a tail: "60" gives 60, while "60 fps" stops at the space and fails. A number too
    // large for int fails through error.
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && !text.empty();
}

}  // namespace

void GraphicsSettingsTab::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_generalQualityDropDown", _generalQualityDropDown);
    visitor.Field("_waterSurfaceDropDown", _waterSurfaceDropDown);
    visitor.Field("_fpsLimitDropDown", _fpsLimitDropDown);
    visitor.Field("_showFpsCounterDropDown", _showFpsCounterDropDown);
}

void GraphicsSettingsTab::Init(Game& game) {
    _audioSystem = game.GetAudioSystem();
    _qualitySystem = game.GetQualitySystem();
    _localizationSystem = game.GetLocalizationSystem();
    if (_generalQualityDropDown)
        _generalQualityDropDown->ValueChangedEvent.Add(this, &GraphicsSettingsTab::OnGeneralQualityChanged);
    if (_waterSurfaceDropDown)
        _waterSurfaceDropDown->ValueChangedEvent.Add(this, &GraphicsSettingsTab::OnWaterSurfaceQualityChanged);
    if (_fpsLimitDropDown) _fpsLimitDropDown->ValueChangedEvent.Add(this, &GraphicsSettingsTab::OnFpsLimitChanged);
    if (_showFpsCounterDropDown)
        _showFpsCounterDropDown->ValueChangedEvent.Add(this, &GraphicsSettingsTab::OnShowFpsCounterChanged);
    if (auto* package = GetWorld().FindService<eng::Localization>())
        _languageChangedHandle = package->LanguageChangedEvent.Add([this] { Refresh(); });
}

// The language handler captures this, so it has to come off before the tab goes, or the next
// language change would call Refresh on a destroyed object.
void GraphicsSettingsTab::OnDestroy() {
    if (auto* package = GetWorld().FindService<eng::Localization>())
        package->LanguageChangedEvent.Remove(&_languageChangedHandle);
}

void GraphicsSettingsTab::Refresh() {
    auto localize = [this](const char* term) {
        return _localizationSystem ? _localizationSystem->Localize(term) : std::string(term);
    };
    std::vector<std::string> quality;
    for (const char* term : QualityTerms) quality.push_back(localize(term));
    std::vector<std::string> counter;
    for (const char* term : CounterTerms) counter.push_back(localize(term));
    // The shown value is reset first, so that the caption is drawn again in the new language.
    for (eng::Dropdown* dropdown : {_generalQualityDropDown, _waterSurfaceDropDown}) {
        if (!dropdown) continue;
        dropdown->SetOptions(quality);
        dropdown->SetValueWithoutNotify(-1);
    }
    if (_showFpsCounterDropDown) {
        _showFpsCounterDropDown->SetOptions(counter);
        _showFpsCounterDropDown->SetValueWithoutNotify(-1);
    }
    // Without the quality system the captions are in place, but the three dropdowns above stay at
    // -1, with nothing chosen.
    if (!_qualitySystem) return;
    if (_generalQualityDropDown)
        _generalQualityDropDown->SetValueWithoutNotify(static_cast<int>(_qualitySystem->GeneralGraphicsQuality()));
    if (_waterSurfaceDropDown && _qualitySystem->WaterSurfaceQuality())
        _waterSurfaceDropDown->SetValueWithoutNotify(
            static_cast<int>(_qualitySystem->WaterSurfaceQuality()->WaterSurfaceQualityType()));
    if (_showFpsCounterDropDown) _showFpsCounterDropDown->SetValueWithoutNotify(_qualitySystem->ShowFpsCounter() ? 1 : 0);
    // This list's entries are not set here and are matched as text. With entries 30, 60 and 120
    // and a limit of 60, index 2 is skipped and 1 selected. Searching from the end picks the last
    // of equal entries; without a match the selection stays as it was.
    if (_fpsLimitDropDown) {
        const std::string limit = std::to_string(_qualitySystem->FpsLimit());
        const auto& options = _fpsLimitDropDown->Options();
        for (int i = static_cast<int>(options.size()) - 1; i >= 0; --i) {
            if (options[static_cast<std::size_t>(i)] != limit) continue;
            _fpsLimitDropDown->SetValueWithoutNotify(i);
            break;
        }
    }
}

// The index is checked before the cast, so a number that is no preset does not reach the quality
// system; the click plays either way.
void GraphicsSettingsTab::OnGeneralQualityChanged(int option) {
    if (_qualitySystem && IsGeneralGraphicsQualityType(option))
        _qualitySystem->ChangeQuality(static_cast<GeneralGraphicsQualityType>(option));
    PlayClickSound();
}

void GraphicsSettingsTab::OnWaterSurfaceQualityChanged(int option) {
    if (_qualitySystem && _qualitySystem->WaterSurfaceQuality() && IsWaterSurfaceQualityType(option))
        _qualitySystem->WaterSurfaceQuality()->ChangeQuality(static_cast<WaterSurfaceQualityType>(option));
    PlayClickSound();
}

void GraphicsSettingsTab::OnFpsLimitChanged(int option) {
    if (_fpsLimitDropDown && option >= 0 && option < static_cast<int>(_fpsLimitDropDown->Options().size())) {
        const std::string& text = _fpsLimitDropDown->Options()[static_cast<std::size_t>(option)];
        int limit = 0;
        if (!ParseInt(text, limit))
            eng::Log::Error("Can't parse '" + text + "'");
        else if (_qualitySystem)
            _qualitySystem->ChangeFpsLimit(limit);
    }
    PlayClickSound();
}

void GraphicsSettingsTab::OnShowFpsCounterChanged(int option) {
    if (_qualitySystem) _qualitySystem->ChangeShowFpsCounter(option == 1);
    PlayClickSound();
}

void GraphicsSettingsTab::PlayClickSound() {
    if (_audioSystem) _audioSystem->PlayClickSound();
}

}  // namespace game
