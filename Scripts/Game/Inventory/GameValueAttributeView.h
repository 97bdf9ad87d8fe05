#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace eng {
class ItemAttribute;
class ItemDefinition;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

class ParametersContainer;

// An item's value as the player gets it: a ration's food with the eating bonus, a lamp's energy use with
// the saving, shown as its number or as a percentage.
class GameValueAttributeView : public eng::Component {
    ENG_COMPONENT("GameValueAttributeView")
    eng::TextLabel* _valueText = nullptr;
    // What hides with an empty value (the value and its caption); the value label alone without it.
    eng::SceneObject* _root = nullptr;
    bool _showPercent = false;
    bool _clearOnEmpty = true;

public:
    static constexpr std::string_view PlayerLevelingParameterTypeMame = "PlayerLevelingParameterType";

    void VisitFields(eng::FieldVisitor& visitor) override;

    // Without an attribute (or an empty one) the view clears.
    void SetValue(const eng::ItemDefinition* item, const eng::ItemAttribute* attribute,
                  const ParametersContainer* parameters);
    const std::string& Text() const { return _text; }

    // The shown text; the bonus of the definition's leveling type is added, truncated toward zero.
    static std::string FormatValue(const eng::ItemDefinition& item, const eng::ItemAttribute& attribute,
                                   const ParametersContainer* parameters, bool showPercent);

private:
    std::string _text;
};

}  // namespace game
