/*
 * Fills two wiki pages, one of scannable objects and one of researched recipes, in the same way. A
 * page's Init gives its item views a callback, and RefreshRecipeViews hands them the records and
 * clears the selection. A click reaches the view's OnClicked, which marks a new record as watched
 * and calls back into the page's SelectTarget; that moves the highlight and fills the details
 * through RefreshItemInfo. The pages create no views, so the view list limits how many records can
 * be shown. Init must run before a refresh, since the system it stores supplies the records.
 */
#include "Scripts/Game/UI/Wiki/WikiViews.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/Scan/ScanSystem.h"
#include "Scripts/Game/Scan/ScannableObjectInfo.h"
#include "Scripts/Game/UI/Widgets/FullItemDescription.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace {

void SetText(eng::TextLabel* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void SetSprite(eng::Image* image, std::string sprite) {
    if (image) image->SetSprite(std::move(sprite));
}

// Gives null when the record or its recipe is missing, and callers then show an empty icon and
// name.
const eng::ItemDefinition* OutputOf(const RecipeStagesDataRecord* record) {
    return record && record->Recipe ? record->Recipe->OutputItem().ItemDefinition() : nullptr;
}

}  // namespace

void WikiItemView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_icon", _icon);
    visitor.Field("_nameText", _nameText);
    visitor.Field("_selectedBackground", _selectedBackground);
    visitor.Field("_button", _button);
    visitor.Field("_notScannedContent", _notScannedContent);
    visitor.Field("_newRecordRoot", _newRecordRoot);
}

// The background's active flag is the only place the selection is kept, so a view without a
// background never counts as selected.
bool WikiItemView::IsSelected() const {
    return _selectedBackground && _selectedBackground->ActiveSelf();
}

void WikiItemView::Init(ScanSystem* scanSystem, AudioSystem* audioSystem,
                        std::function<void(const ScannableObjectInfo*)> onClickAction) {
    _scanSystem = scanSystem;
    _audioSystem = audioSystem;
    _onClickAction = std::move(onClickAction);
    if (_button) _button->ClickEvent.Add(this, &WikiItemView::OnClicked);
}

void WikiItemView::SetTargetObject(const ScannableObjectInfo* record) {
    _targetObject = record;
    // Without a scan system the id stays -1 and is never looked up, because the checks below stop
    // at the null pointer first.
    const int id = _scanSystem ? _scanSystem->GetScannableObjectId(record) : -1;
    _isScanned = _scanSystem && _scanSystem->IsScanned(id);
    // A true _isScanned means that _scanSystem is set, so this call needs no check of its own. An
    // unscanned record is never marked as new.
    _isNewRecord = _isScanned && !_scanSystem->IsRecordWatched(id);
    SafeSetActive(_notScannedContent, !_isScanned);
    SafeSetActive(_newRecordRoot, _isNewRecord);
    if (_button) _button->SetInteractable(_isScanned);
    // An unscanned record gives nothing away, not even the name a previous record left in the view.
    if (_isScanned && record) {
        SetSprite(_icon, record->Icon());
        SetText(_nameText, GetWorld().Service<eng::Localization>().Translate(record->NameLocalizationKey()));
    } else {
        SetSprite(_icon, {});
        SetText(_nameText, {});
    }
}

void WikiItemView::SetSelected(bool isSelected) {
    SafeSetActive(_selectedBackground, isSelected);
}

void WikiItemView::OnClicked() {
    // The flag is cleared along with the marker, so further clicks on the same record do not mark
    // it as watched again.
    if (_isNewRecord) {
        _isNewRecord = false;
        SafeSetActive(_newRecordRoot, false);
        if (_scanSystem) _scanSystem->MarkAsWatchedRecord(_targetObject);
    }
    if (_onClickAction) _onClickAction(_targetObject);
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void DatabankWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_mainContentRoot", _mainContentRoot);
    visitor.Field("_noScannerWarningRoot", _noScannerWarningRoot);
    visitor.Field("_itemInfoRoot", _itemInfoRoot);
    visitor.Field("_itemIcon", _itemIcon);
    visitor.Field("_itemNameLabel", _itemNameLabel);
    visitor.Field("_itemDescriptionLabel", _itemDescriptionLabel);
    visitor.Field("_wikiItemViews", _wikiItemViews);
}

void DatabankWidget::Init(Game& game) {
    Init(game.GetScanSystem(), game.GetAudioSystem());
}

void DatabankWidget::Init(ScanSystem* scanSystem, AudioSystem* audioSystem) {
    _scanSystem = scanSystem;
    // The callback holds a plain pointer to this widget, so the widget has to live as long as its
    // views can be clicked.
    for (WikiItemView* view : _wikiItemViews)
        if (view) view->Init(scanSystem, audioSystem, [this](const ScannableObjectInfo* record) { SelectTarget(record); });
}

// The inventory is asked on each call, so a scanner gained or lost shows up at the next Refresh.
// The content branch also drops the earlier selection and, by passing null, hides the details.
void DatabankWidget::Refresh() {
    if (_scanSystem && _scanSystem->HasScannerInInventory()) {
        SafeSetActive(_mainContentRoot, true);
        SafeSetActive(_noScannerWarningRoot, false);
        RefreshRecipeViews();
        RefreshItemInfo(nullptr);
    } else {
        SafeSetActive(_mainContentRoot, false);
        SafeSetActive(_noScannerWarningRoot, true);
    }
}

void DatabankWidget::RefreshRecipeViews() {
    // Sorting works on a copy, which leaves the scan system's own list in its order. Clearing the
    // member instead of making a new vector lets its memory be used again.
    _sorted.clear();
    if (_scanSystem) _sorted.assign(_scanSystem->ObjectInfos().begin(), _scanSystem->ObjectInfos().end());
    ScanSystem* scan = _scanSystem;
    // Only the groups are ordered: inside a group the order is whatever the sort leaves.
    std::sort(_sorted.begin(), _sorted.end(), [scan](const ScannableObjectInfo* a, const ScannableObjectInfo* b) {
        // Enabled records come before disabled ones, and scanned before unscanned within each
        // group. Given A enabled but unscanned, B disabled but scanned, and C enabled and scanned,
        // the order is C, A, B. A null entry counts as disabled.
        const bool enabledA = a && a->IsEnabled();
        const bool enabledB = b && b->IsEnabled();
        if (enabledA != enabledB) return enabledA;
        const bool scannedA = scan && scan->IsScanned(a);
        const bool scannedB = scan && scan->IsScanned(b);
        // Two records of the same group must compare as false both ways, since std::sort needs a
        // strict ordering.
        return scannedA && !scannedB;
    });
    // Too few views is logged but does not stop the refresh. With 10 views and 12 records, the
    // last two in the sorted order are left out, so scanned, enabled records are the last to be
    // dropped.
    if (_wikiItemViews.size() < _sorted.size())
        eng::Log::Error(fmt::format("Not enough WikiItemViews. Views count: {}. Needed count: {}",
                                    _wikiItemViews.size(), _sorted.size()));
    for (std::size_t i = 0; i < _wikiItemViews.size(); ++i) {
        WikiItemView* view = _wikiItemViews[i];
        if (!view) continue;
        const bool shown = i < _sorted.size();
        SafeSetActive(&view->Object(), shown);
        if (!shown) continue;
        view->SetTargetObject(_sorted[i]);
        // SetTargetObject does not touch the highlight, so without this a view would stay
        // highlighted while showing another record.
        view->SetSelected(false);
    }
}

void DatabankWidget::SelectTarget(const ScannableObjectInfo* record) {
    // A view hidden by the last refresh still holds its old record, so only active views take
    // part. Records are matched by address, as the views keep the pointers they were given.
    for (WikiItemView* view : _wikiItemViews)
        if (view && view->Object().ActiveSelf()) view->SetSelected(view->TargetObject() == record);
    RefreshItemInfo(record);
}

void DatabankWidget::RefreshItemInfo(const ScannableObjectInfo* record) {
    // A null record only hides the panel; the old icon and texts stay in it until the next
    // selection overwrites them.
    SafeSetActive(_itemInfoRoot, record != nullptr);
    if (!record) return;
    eng::Localization& localization = GetWorld().Service<eng::Localization>();
    SetSprite(_itemIcon, record->Icon());
    SetText(_itemNameLabel, localization.Translate(record->NameLocalizationKey()));
    SetText(_itemDescriptionLabel, localization.Translate(record->DescriptionLocalizationKey()));
}

void ResearchedRecipeView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_icon", _icon);
    visitor.Field("_nameText", _nameText);
    visitor.Field("_selectedBackground", _selectedBackground);
    visitor.Field("_button", _button);
    visitor.Field("_researchedTextRoot", _researchedTextRoot);
    visitor.Field("_inProgressRoot", _inProgressRoot);
    visitor.Field("_progressText", _progressText);
    visitor.Field("_newRecordRoot", _newRecordRoot);
}

bool ResearchedRecipeView::IsSelected() const {
    return _selectedBackground && _selectedBackground->ActiveSelf();
}

void ResearchedRecipeView::Init(CraftSystem* craftSystem, AudioSystem* audioSystem,
                                std::function<void(const RecipeStagesDataRecord*)> onClickAction) {
    _craftSystem = craftSystem;
    _audioSystem = audioSystem;
    _onClickAction = std::move(onClickAction);
    if (_button) _button->ClickEvent.Add(this, &ResearchedRecipeView::OnClicked);
}

void ResearchedRecipeView::SetTargetObject(const RecipeStagesDataRecord& record) {
    // The view keeps its own copy of the record. The pointer that OnClicked passes on leads to
    // this copy, so it does not depend on the craft system's list, but its content changes with
    // the next SetTargetObject.
    _targetRecipeRecord = record;
    _isResearched = record.IsResearched();
    // Unlike in WikiItemView, being new does not depend on completion: a recipe still in progress
    // can carry the marker too.
    _isNewRecord = _craftSystem && !_craftSystem->IsRecordWatched(record.RecipeId);
    SafeSetActive(_researchedTextRoot, _isResearched);
    SafeSetActive(_inProgressRoot, !_isResearched);
    SafeSetActive(_newRecordRoot, _isNewRecord);
    const eng::ItemDefinition* output = OutputOf(&record);
    SetSprite(_icon, output ? std::string(ItemsHelper::GetItemIcon(*output)) : std::string());
    SetText(_nameText,
            output ? ItemsHelper::GetItemName(GetWorld().Service<eng::Localization>(), *output, true) : std::string());
    // A finished recipe keeps whatever progress text was there, since _inProgressRoot is switched
    // off for it. One stage done out of three gives "1 / 3".
    if (!_isResearched && record.Recipe)
        SetText(_progressText, fmt::format("{} / {}", record.Stages, record.Recipe->ResearchStages()));
}

void ResearchedRecipeView::SetSelected(bool isSelected) {
    SafeSetActive(_selectedBackground, isSelected);
}

void ResearchedRecipeView::OnClicked() {
    if (_isNewRecord) {
        _isNewRecord = false;
        SafeSetActive(_newRecordRoot, false);
        // A record can have an id but no recipe; the marker is then cleared in this view without
        // telling the craft system.
        if (_craftSystem && _targetRecipeRecord.Recipe) _craftSystem->MarkAsWatchedRecord(*_targetRecipeRecord.Recipe);
    }
    if (_onClickAction) _onClickAction(&_targetRecipeRecord);
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void ResearchedRecipesWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_itemInfoRoot", _itemInfoRoot);
    visitor.Field("_itemIcon", _itemIcon);
    visitor.Field("_itemNameLabel", _itemNameLabel);
    visitor.Field("_itemDescription", _itemDescription);
    visitor.Field("_views", _views);
}

void ResearchedRecipesWidget::Init(Game& game) {
    Init(game.GetCraftSystem(), game.GetAudioSystem());
}

void ResearchedRecipesWidget::Init(CraftSystem* craftSystem, AudioSystem* audioSystem) {
    _craftSystem = craftSystem;
    for (ResearchedRecipeView* view : _views)
        if (view)
            view->Init(craftSystem, audioSystem, [this](const RecipeStagesDataRecord* record) { SelectTarget(record); });
}

void ResearchedRecipesWidget::RefreshRecipeViews() {
    // With no craft system the loop below still runs over this empty list and hides the views.
    static const std::vector<RecipeStagesDataRecord> none;
    const std::vector<RecipeStagesDataRecord>& records = _craftSystem ? _craftSystem->ResearchedStagesRecords() : none;
    if (_views.size() < records.size())
        eng::Log::Error(fmt::format("Not enough ResearchedRecipeViews. Views count: {}. Needed count: {}",
                                    _views.size(), records.size()));
    // Records keep the order of the craft system's list; there is no sorting as in the databank.
    // Views beyond the last record are hidden, and records beyond the last view are not shown.
    for (std::size_t i = 0; i < _views.size(); ++i) {
        ResearchedRecipeView* view = _views[i];
        if (!view) continue;
        const bool shown = i < records.size();
        SafeSetActive(&view->Object(), shown);
        if (!shown) continue;
        view->SetTargetObject(records[i]);
        view->SetSelected(false);
    }
}

// Matches by RecipeId and not by address, because the pointer from a click leads to a view's own
// copy. A null record clears the highlight on the active views and hides the details.
void ResearchedRecipesWidget::SelectTarget(const RecipeStagesDataRecord* record) {
    for (ResearchedRecipeView* view : _views)
        if (view && view->Object().ActiveSelf())
            view->SetSelected(record && view->TargetRecipeRecord().RecipeId == record->RecipeId);
    RefreshItemInfo(record);
}

void ResearchedRecipesWidget::RefreshItemInfo(const RecipeStagesDataRecord* record) {
    SafeSetActive(_itemInfoRoot, record != nullptr);
    if (!record) return;
    const eng::ItemDefinition* output = OutputOf(record);
    SetSprite(_itemIcon, output ? std::string(ItemsHelper::GetItemIcon(*output)) : std::string());
    SetText(_itemNameLabel,
            output ? ItemsHelper::GetItemName(GetWorld().Service<eng::Localization>(), *output, true) : std::string());
    // This is also reached with a null output, when the record has no recipe, so the description
    // is not left on the item chosen before.
    if (_itemDescription) _itemDescription->SetItem(output);
}

}  // namespace game
