#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"

namespace zenk::game::dictionary_json {

// The save section of a system this build does not read yet, kept as it was loaded and written back as it
// came, so that a save from a later build or the cloud keeps it through a session here. A system that
// learns to read its section stops using this.
class KeptSection {
public:
    void Load(const SaveMap* section) { _section = section ? *section : SaveMap(); }
    SaveMap Save() const { return _section; }

private:
    SaveMap _section;
};

}  // namespace zenk::game::dictionary_json
