#pragma once

#include "Scripts/Game/PlayerLeveling/Attributes/AttributesCollection.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersCollection.h"
#include "Scripts/Game/PlayerLeveling/Skills/SkillsCollection.h"
#include "engine/scene/Component.h"

namespace game {

// The authored attributes, skills and parameters in one bundle, as the leveling system and the parameters
// container use them. Content names influence targets; binding turns the names into the records themselves.
class PlayerLevelingDatabase : public eng::Component {
    ENG_COMPONENT("PlayerLevelingDatabase")
    AttributesCollection _attributesCollectionDatabase;
    SkillsCollection _skillsCollectionDatabase;
    ParametersCollection _parametersCollectionDatabase;
    bool _isBound = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    const AttributesCollection& Attributes() const { return _attributesCollectionDatabase; }
    AttributesCollection& Attributes() { return _attributesCollectionDatabase; }
    const SkillsCollection& Skills() const { return _skillsCollectionDatabase; }
    SkillsCollection& Skills() { return _skillsCollectionDatabase; }
    const ParametersCollection& Parameters() const { return _parametersCollectionDatabase; }
    ParametersCollection& Parameters() { return _parametersCollectionDatabase; }

    // Binds every influence to its target and checks the tables: a name nothing answers to, a name or type
    // given twice, a type outside its list. Each fault is one error line naming the field; an unbound
    // influence counts for nothing. True when there was no fault. Call it again after editing the tables.
    bool Bind();
    // Binds on the first call only.
    void EnsureBound();
    bool IsBound() const { return _isBound; }

protected:
    void Awake() override { EnsureBound(); }
};

}  // namespace game
