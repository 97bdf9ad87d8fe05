/*
 * Turns an item attribute into the text the player reads and puts it into a label. SetValue asks
 * FormatValue for the text, keeps it for Text(), then shows or hides the root to match.
 * FormatValue picks a bonus by the item's leveling type, cuts it to a whole number and adds it to
 * the attribute's own number.
 */
#include "Scripts/Game/Inventory/GameValueAttributeView.h"

#include <cmath>

#include <fmt/format.h>

#include "Scripts/Game/Items/PlayerLevelingParameterType.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParameterType.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemAttribute.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace game {

void GameValueAttributeView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_valueText", _valueText);
    visitor.Field("_root", _root);
    visitor.Field("_showPercent", _showPercent);
    visitor.Field("_clearOnEmpty", _clearOnEmpty);
}

std::string GameValueAttributeView::FormatValue(const eng::ItemDefinition& item,
                                                const eng::ItemAttribute& attribute,
                                                const ParametersContainer* parameters, bool showPercent) {
    PlayerLevelingParameterType type = PlayerLevelingParameterType::None;
    item.TryGetEnum(PlayerLevelingParameterTypeMame, type);
    // Without a parameters container each bonus reads as 0, so the plain attribute value is shown.
    auto parameter = [&](ParameterType which) { return parameters ? parameters->GetParameterValue(which) : 0.0f; };
    const float raw = attribute.Type() == eng::ItemAttributeType::Float ? attribute.FloatValue()
                                                                        : static_cast<float>(attribute.IntValue());
    float bonus = 0.0f;
    switch (type) {
        case PlayerLevelingParameterType::HealRestoring:
            bonus = parameter(ParameterType::FirstAidHealBonus);
            break;
        case PlayerLevelingParameterType::FoodRestoring:
            bonus = parameter(ParameterType::FoodEatingBonus);
            break;
        case PlayerLevelingParameterType::WaterRestoring:
            bonus = parameter(ParameterType::WaterEatingBonus);
            break;
        case PlayerLevelingParameterType::EnergyConsumption:
            // Here the parameter is a share of the value, not a flat amount. The absolute value
            // keeps the bonus positive for a negative use: -10 with a parameter of 0.25 gives 2.5,
            // cut to 2, and shows -8.
            bonus = std::abs(raw) * parameter(ParameterType::ReduceEnergyConsumption);
            break;
        default:
            break;
    }
    // Only the bonus is cut, not the sum: a Float value of 1.5 with a bonus of 2.9 shows 3.5.
    const int adding = static_cast<int>(std::trunc(bonus));
    std::string value;
    switch (attribute.Type()) {
        case eng::ItemAttributeType::Int:
            value = std::to_string(attribute.IntValue() + adding);
            break;
        case eng::ItemAttributeType::Float:
            value = fmt::format("{}", attribute.FloatValue() + static_cast<float>(adding));
            break;
        default:
            // Other attribute types have no number to add to, so their text is shown without the
            // bonus, after an error in the log.
            eng::Log::Error(fmt::format("Unknown object type '{}'", eng::ItemAttributeTypeName(attribute.Type())));
            value = std::string(attribute.Text());
            break;
    }
    return showPercent ? fmt::format("{}%", value) : value;
}

void GameValueAttributeView::SetValue(const eng::ItemDefinition* item, const eng::ItemAttribute* attribute,
                                      const ParametersContainer* parameters) {
    _text = item && attribute ? FormatValue(*item, *attribute, parameters, _showPercent) : std::string();
    if (_valueText) _valueText->SetText(_text);
    // Without a root the label's own object is switched instead; with neither, only the kept text
    // changes.
    eng::SceneObject* root = _root ? _root : (_valueText ? &_valueText->Object() : nullptr);
    // The same call brings the root back once a value arrives. With _clearOnEmpty off, its active
    // state is left alone.
    if (root && _clearOnEmpty) root->SetActive(!_text.empty());
}

}  // namespace game
