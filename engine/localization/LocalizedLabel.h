#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {

class TextLabel;

// Binds the TextLabel on its object to a term: the label shows the term's text in the current language and
// follows every language change while enabled. A term no table has shows as itself, never as an empty label.
class LocalizedLabel : public Component {
    ENG_COMPONENT("LocalizedLabel")
    std::string _term;

public:
    void VisitFields(FieldVisitor& visitor) override;

    const std::string& Term() const { return _term; }
    void SetTerm(std::string term);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Refresh();

    EventHandle _languageChangedHandle = 0;
    bool _reportedNoLabel = false;
};

}  // namespace eng
