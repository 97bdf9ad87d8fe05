#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"

namespace zenk::game::dictionary_json {

// Whatever keeps progress: it hands over a fresh map to save and takes one back (or nothing) to load.
class IDictionarable {
public:
    virtual ~IDictionarable() = default;
    virtual SaveMap SaveToDictionary() = 0;
    // nullptr when nothing was saved; the defaults stay then.
    virtual void LoadFromDictionary(const SaveMap* map) = 0;
};

}  // namespace zenk::game::dictionary_json
