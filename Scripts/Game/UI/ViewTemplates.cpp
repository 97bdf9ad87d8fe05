/*
 * Copies view templates with a single component registry, built on the first call and shared by
 * every later one.
 */
#include "Scripts/Game/UI/ViewTemplates.h"

#include "Scripts/ComponentTypes.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"

namespace game {

eng::SceneObject& MakeViewFromTemplate(const eng::SceneObject& viewTemplate, eng::SceneObject* parent) {
    // Function-local static, so the types are registered once, on first use.
    static const eng::ComponentRegistry registry = [] {
        eng::ComponentRegistry types;
        RegisterComponents(types);
        return types;
    }();
    return eng::Instantiate(viewTemplate, parent, registry);
}

}  // namespace game
