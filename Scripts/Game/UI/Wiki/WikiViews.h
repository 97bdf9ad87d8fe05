/*
 * Declares the view components of a databank: two pages that pair a list of rows with the details
 * of one chosen record, and a third page that is plain scene content. A row receives its systems
 * and a click callback through Init and its record through SetTargetObject; the callback's
 * argument has the type that the page's SelectTarget takes. The views and systems are held as raw
 * pointers that start as null, so these classes do not own them.
 */
#pragma once

#include <functional>
#include <vector>

#include "Scripts/Game/Craft/CraftRecipe.h"
#include "engine/scene/Component.h"

namespace eng {
class Button;
class Image;
class Localization;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

// Used here only through pointers and references, so a declaration is enough.
// RecipeStagesDataRecord is stored by value further down and needs its full definition, which has
// to come from an include.
class AudioSystem;
class CraftSystem;
class FullItemDescription;
class Game;
class ScanSystem;
class ScannableObjectInfo;

// One databank record in the list: covered until scanned, marked new until opened.
class WikiItemView : public eng::Component {
    ENG_COMPONENT("WikiItemView")
    eng::Image* _icon = nullptr;
    eng::TextLabel* _nameText = nullptr;
    eng::SceneObject* _selectedBackground = nullptr;
    eng::Button* _button = nullptr;
    eng::SceneObject* _notScannedContent = nullptr;
    eng::SceneObject* _newRecordRoot = nullptr;
    // Keeps the row independent of its page: it knows only that something takes a record pointer.
    std::function<void(const ScannableObjectInfo*)> _onClickAction;
    // Borrowed, not copied, so the record has to outlive its use here. It is null until a record
    // is set, and TargetObject() hands that null on to its caller.
    const ScannableObjectInfo* _targetObject = nullptr;
    bool _isNewRecord = false;
    bool _isScanned = false;
    ScanSystem* _scanSystem = nullptr;
    AudioSystem* _audioSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    const ScannableObjectInfo* TargetObject() const { return _targetObject; }
    bool IsScanned() const { return _isScanned; }
    bool IsNewRecord() const { return _isNewRecord; }
    // No field stores the selection, unlike the scanned and new marks, so there is no flag here to
    // keep in step with the highlight.
    bool IsSelected() const;

    void Init(ScanSystem* scanSystem, AudioSystem* audioSystem,
              std::function<void(const ScannableObjectInfo*)> onClickAction);
    void SetTargetObject(const ScannableObjectInfo* record);
    void SetSelected(bool isSelected);
    void OnClicked();
};

// The scanned records beside the chosen one's picture and text; without a scanner only a warning.
class DatabankWidget : public eng::Component {
    ENG_COMPONENT("DatabankWidget")
    eng::SceneObject* _mainContentRoot = nullptr;
    eng::SceneObject* _noScannerWarningRoot = nullptr;
    eng::SceneObject* _itemInfoRoot = nullptr;
    eng::Image* _itemIcon = nullptr;
    eng::TextLabel* _itemNameLabel = nullptr;
    eng::TextLabel* _itemDescriptionLabel = nullptr;
    // Views() returns this vector by reference, not a snapshot: a caller that holds the reference
    // sees later changes, and iterators taken from it do not survive a reallocation.
    std::vector<WikiItemView*> _wikiItemViews;
    ScanSystem* _scanSystem = nullptr;
    // Holds pointers, so putting them in another order leaves the records where they are. The
    // records are borrowed and must outlive their entries here.
    std::vector<const ScannableObjectInfo*> _sorted;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    const std::vector<WikiItemView*>& Views() const { return _wikiItemViews; }
    eng::SceneObject* MainContentRoot() const { return _mainContentRoot; }
    eng::SceneObject* NoScannerWarningRoot() const { return _noScannerWarningRoot; }
    eng::SceneObject* ItemInfoRoot() const { return _itemInfoRoot; }
    eng::TextLabel* ItemNameLabel() const { return _itemNameLabel; }

    void Init(Game& game);
    // Names exactly the systems the page works with, so it can be set up without a whole Game at
    // hand.
    void Init(ScanSystem* scanSystem, AudioSystem* audioSystem);
    void Refresh();
    void RefreshRecipeViews();
    void SelectTarget(const ScannableObjectInfo* record);
    void RefreshItemInfo(const ScannableObjectInfo* record);
};

// One research record: done, or its stages so far; marked new until opened, also while in progress.
class ResearchedRecipeView : public eng::Component {
    ENG_COMPONENT("ResearchedRecipeView")
    eng::Image* _icon = nullptr;
    eng::TextLabel* _nameText = nullptr;
    eng::SceneObject* _selectedBackground = nullptr;
    eng::Button* _button = nullptr;
    eng::SceneObject* _researchedTextRoot = nullptr;
    eng::SceneObject* _inProgressRoot = nullptr;
    eng::TextLabel* _progressText = nullptr;
    eng::SceneObject* _newRecordRoot = nullptr;
    std::function<void(const RecipeStagesDataRecord*)> _onClickAction;
    // A value, where WikiItemView keeps a pointer: there is a record here even before the first
    // SetTargetObject, a default one, and no null to test for.
    RecipeStagesDataRecord _targetRecipeRecord;
    bool _isNewRecord = false;
    bool _isResearched = false;
    CraftSystem* _craftSystem = nullptr;
    AudioSystem* _audioSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    // Refers to the member inside this view, so the reference lasts no longer than the view, and
    // what it shows changes when the view is given another record.
    const RecipeStagesDataRecord& TargetRecipeRecord() const { return _targetRecipeRecord; }
    bool IsResearched() const { return _isResearched; }
    bool IsNewRecord() const { return _isNewRecord; }
    bool IsSelected() const;

    void Init(CraftSystem* craftSystem, AudioSystem* audioSystem,
              std::function<void(const RecipeStagesDataRecord*)> onClickAction);
    void SetTargetObject(const RecipeStagesDataRecord& record);
    void SetSelected(bool isSelected);
    void OnClicked();
};

// The research records in the order they were begun, beside the chosen recipe's item.
class ResearchedRecipesWidget : public eng::Component {
    ENG_COMPONENT("ResearchedRecipesWidget")
    eng::SceneObject* _itemInfoRoot = nullptr;
    eng::Image* _itemIcon = nullptr;
    eng::TextLabel* _itemNameLabel = nullptr;
    FullItemDescription* _itemDescription = nullptr;
    std::vector<ResearchedRecipeView*> _views;
    CraftSystem* _craftSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    const std::vector<ResearchedRecipeView*>& Views() const { return _views; }
    eng::SceneObject* ItemInfoRoot() const { return _itemInfoRoot; }
    eng::TextLabel* ItemNameLabel() const { return _itemNameLabel; }

    void Init(Game& game);
    void Init(CraftSystem* craftSystem, AudioSystem* audioSystem);
    void RefreshRecipeViews();
    // Takes a pointer although the rows hold their records by value. A pointer to a row's own
    // record is good only as long as that row lives and keeps the record.
    void SelectTarget(const RecipeStagesDataRecord* record);
    void RefreshItemInfo(const RecipeStagesDataRecord* record);
};

// The page that explains the display's meters and marks; all of it is scene content.
class IndicatorsWidget : public eng::Component {
    // Adds no fields and no VisitFields override, so the class only gives the page a component
    // type of its own.
    ENG_COMPONENT("IndicatorsWidget")
};

}  // namespace game
