/*
 * Keeps skills in a vector and searches it in order; a pointer from FindByName can dangle after
 * Add, which may reallocate the vector.
 */
#include "Scripts/Game/PlayerLeveling/Skills/SkillsCollection.h"

#include <utility>

#include "engine/content/FieldVisitor.h"

namespace game {

void SkillsCollection::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_skills", _skills);
}

void SkillsCollection::Add(PlayerSkillData skill) {
    _skills.push_back(std::move(skill));
}

// Of skills with the same name the first wins; an unknown name gives null.
const PlayerSkillData* SkillsCollection::FindByName(std::string_view name) const {
    for (const auto& skill : _skills)
        if (skill.Name() == name) return &skill;
    return nullptr;
}

}  // namespace game
