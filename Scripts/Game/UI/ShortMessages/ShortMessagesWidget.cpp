/*
 * Builds each toast from the template, places it at the root and starts a tween that both moves it
 * and ends its life. The completion handler destroys the object, so the widget keeps no list of
 * live toasts.
 */
#include "Scripts/Game/UI/ShortMessages/ShortMessagesWidget.h"

#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessageView.h"
#include "Scripts/Game/UI/ViewTemplates.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace game {

void ShortMessagesWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_messageViewTemplate", _messageViewTemplate);
    visitor.Field("_messagesRoot", _messagesRoot);
    visitor.Field("_endPoint", _endPoint);
    visitor.Field("_messageTime", _messageTime);
}

void ShortMessagesWidget::ShowMessage(const std::string& text) {
    if (!_messageViewTemplate || !_messagesRoot || !_endPoint) {
        eng::Log::Error(
            "ShortMessagesWidget. ShowMessage. The message template, root or end point is not set");
        return;
    }
    ShortMessageView* view = MakeViewFromTemplate(*_messageViewTemplate, &_messagesRoot->Object());
    eng::SceneObject& object = view->Object();
    auto* rect = object.GetComponent<eng::RectTransform>();
    if (!rect) {
        eng::Log::Error("ShortMessagesWidget. ShowMessage. The message template has no RectTransform");
        // The copy already exists at this point and no tween will remove it, so it is destroyed
        // here.
        GetWorld().Destroy(&object);
        return;
    }
    object.GetTransform().SetLocalPosition(eng::Vector3(0.0f));
    object.GetTransform().SetLocalScale(eng::Vector3(1.0f));
    rect->SetPosition(_messagesRoot->Position());
    view->SetContent(text);
    // Switched on after the position and text are set.
    object.SetActive(true);

    // The handler captures the world and the toast rather than the widget, and both must still
    // exist when the move ends, after _messageTime.
    eng::World& world = GetWorld();
    world.Service<eng::UiTree>()
        .GetTweens()
        .Move(*rect, _endPoint->Position(), _messageTime)
        .SetEase(eng::Ease::Linear)
        .OnComplete([&world, &object] { world.Destroy(&object); });

    if (_audioSystem) _audioSystem->PlayShortMessageSound();
}

}  // namespace game
