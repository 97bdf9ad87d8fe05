/*
 * Gathers key, mouse and pointer events as they arrive and turns them into per-frame state. The
 * feeding calls change only the feed side: where each key or pointer stands, plus flags for the
 * edges since the last frame. BeginFrame, run by the world's frame event, copies that into the
 * frame side and clears the edges, and the getters read the frame side. Buttons keep a feed of
 * their own, which UpdateButtons derives from the key feed, so a key's feed has to change before
 * its buttons are updated.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

bool AnyHeld(const auto& range, const auto& isHeld) {
    return std::any_of(range.begin(), range.end(), isHeld);
}

}  // namespace

// Each axis gets two key pairs under one name, which AddKeyAxis merges into a single entry.
// Subscribing to the frame event comes last, once the default bindings exist.
Input::Input(World& world) : _world(world) {
    AddKeyAxis("Horizontal", Key::A, Key::D);
    AddKeyAxis("Horizontal", Key::Left, Key::Right);
    AddKeyAxis("Vertical", Key::S, Key::W);
    AddKeyAxis("Vertical", Key::Down, Key::Up);
    _axes.push_back({"Mouse X", AxisSource::MouseX, {}});
    _axes.push_back({"Mouse Y", AxisSource::MouseY, {}});
    AddButton("Jump", Key::Space);
    AddButton("Run", Key::LeftShift);
    _frameBegan = _world.FrameBeganEvent.Add(this, &Input::BeginFrame);
}

// The event holds a pointer to this object, so the subscription must end with it.
Input::~Input() {
    _world.FrameBeganEvent.Remove(&_frameBegan);
}

// The pressed flag stays set until BeginFrame even if the key goes up first, which is how a very
// short press survives. A key value outside the table is dropped, as it is in KeyUp.
void Input::KeyDown(Key key) {
    const auto index = static_cast<std::size_t>(key);
    if (index >= _keyFeed.size() || _keyFeed[index].isDown) return;
    _keyFeed[index].isDown = true;
    _keyFeed[index].pressed = true;
    UpdateButtons(key);
}

void Input::KeyUp(Key key) {
    const auto index = static_cast<std::size_t>(key);
    if (index >= _keyFeed.size() || !_keyFeed[index].isDown) return;
    _keyFeed[index].isDown = false;
    _keyFeed[index].released = true;
    UpdateButtons(key);
}

// Going through KeyUp and PointerUp, rather than clearing the feeds, leaves release edges behind,
// so the next frame reports everything held as gone up.
void Input::ReleaseAll() {
    for (int i = 0; i < KeyCount; ++i) KeyUp(static_cast<Key>(i));
    for (PointerFeed& pointer : _pointerFeed)
        if (pointer.used && pointer.isDown) PointerUp(pointer.id, pointer.position);
}

// Several movements may arrive within one frame, so they add up: 3 and then 4 pixels give 7.
void Input::AddMouseDelta(Vector2 pixels) {
    _mouseDeltaFeed += pixels;
}

// An id keeps its slot from its first press until the frame that reports its release. If it goes
// up and down again before that frame, the same slot is found and carries both edges.
void Input::PointerDown(int id, Vector2 position) {
    PointerFeed* pointer = FindFeed(id);
    if (!pointer) {
        auto free = std::find_if(_pointerFeed.begin(), _pointerFeed.end(),
                                 [](const PointerFeed& feed) { return !feed.used; });
        if (free == _pointerFeed.end()) {
            // The flag is never reset, so this warning appears once per Input object, however many
            // pointers are turned away.
            if (!_pointerOverflowReported)
                Log::Warning(
                    fmt::format("Input: more than {} pointers at once; the others are ignored", MaxPointers));
            _pointerOverflowReported = true;
            return;
        }
        pointer = &*free;
        *pointer = PointerFeed{};
        pointer->used = true;
        pointer->id = id;
    }
    // A repeated down still updates the position but adds no second press edge.
    pointer->position = position;
    if (pointer->isDown) return;
    pointer->isDown = true;
    pointer->pressed = true;
}

// Movement of an unknown or released pointer is ignored, so the position given to PointerUp stays
// the last one.
void Input::PointerMove(int id, Vector2 position) {
    PointerFeed* pointer = FindFeed(id);
    if (pointer && pointer->isDown) pointer->position = position;
}

void Input::PointerUp(int id, Vector2 position) {
    PointerFeed* pointer = FindFeed(id);
    if (!pointer || !pointer->isDown) return;
    pointer->position = position;
    pointer->isDown = false;
    pointer->released = true;
}

bool Input::GetKey(Key key) const {
    const FrameState* frame = Frame(key);
    return frame && frame->held;
}

bool Input::GetKeyDown(Key key) const {
    const FrameState* frame = Frame(key);
    return frame && frame->down;
}

bool Input::GetKeyUp(Key key) const {
    const FrameState* frame = Frame(key);
    return frame && frame->up;
}

// The name is looked up before the keyboard test, so a misspelt axis is logged even on a device
// without a keyboard.
float Input::GetAxis(std::string_view name) const {
    const Axis* axis = FindAxis(name);
    if (!axis) {
        ReportUnknown("axis", name);
        return 0.0f;
    }
    if (!_hasKeyboard) return 0.0f;
    switch (axis->source) {
        case AxisSource::MouseX:
            return _mouseDelta.x * MouseAxisPerPixel;
        case AxisSource::MouseY:
            // The feed counts y downwards and the axis upwards: 5 pixels down read as -0.5.
            return -_mouseDelta.y * MouseAxisPerPixel;
        case AxisSource::Keys:
            break;
    }
    // Any key of a side holds that side, so two keys of one side still give 1 and opposite sides cancel.
    const bool negative = AnyHeld(axis->pairs, [this](const KeyPair& pair) { return GetKey(pair.negative); });
    const bool positive = AnyHeld(axis->pairs, [this](const KeyPair& pair) { return GetKey(pair.positive); });
    // With A and Left held this gives 0 - 1 = -1; adding D makes it 1 - 1 = 0.
    return static_cast<float>(positive) - static_cast<float>(negative);
}

bool Input::GetButton(std::string_view name) const {
    const Button* button = FindButton(name);
    return button && _hasKeyboard && button->frame.held;
}

bool Input::GetButtonDown(std::string_view name) const {
    const Button* button = FindButton(name);
    return button && _hasKeyboard && button->frame.down;
}

bool Input::GetButtonUp(std::string_view name) const {
    const Button* button = FindButton(name);
    return button && _hasKeyboard && button->frame.up;
}

// The result is a reference, so the fallback has to be a static object. A reference to a real
// entry shows new contents once BeginFrame refills the array.
const PointerState& Input::Pointer(int index) const {
    static const PointerState kNone{-1};
    return index >= 0 && index < _pointerCount ? _pointers[index] : kNone;
}

const PointerState* Input::FindPointer(int id) const {
    for (int i = 0; i < _pointerCount; ++i)
        if (_pointers[i].id == id) return &_pointers[i];
    return nullptr;
}

void Input::AddKeyAxis(std::string name, Key negative, Key positive) {
    auto it = std::find_if(_axes.begin(), _axes.end(), [&](const Axis& axis) { return axis.name == name; });
    if (it == _axes.end()) {
        _axes.push_back({std::move(name), AxisSource::Keys, {}});
        // The push may have moved the vector's storage, so the iterator is taken again; AddButton
        // does the same.
        it = _axes.end() - 1;
    } else if (it->source != AxisSource::Keys) {
        Log::Error(fmt::format("Input axis '{}' follows the mouse; keys cannot join it", name));
        return;
    }
    it->pairs.push_back({negative, positive});
}

void Input::AddButton(std::string name, Key key) {
    auto it = std::find_if(_buttons.begin(), _buttons.end(),
                           [&](const Button& button) { return button.name == name; });
    if (it == _buttons.end()) {
        _buttons.push_back({std::move(name), {}, {}, {}});
        it = _buttons.end() - 1;
    }
    it->keys.push_back(key);
    // A key held while it joins makes the button held, but not freshly pressed.
    it->feed.isDown = IsFedDown(*it);
}

// Runs once per frame event and must visit every feed, since an edge left uncleared would be
// reported again in the next frame.
void Input::BeginFrame() {
    // A key pressed and released between two frames has isDown false and both edges set, so this
    // frame reads down, held and up all true, and the next reads all three false.
    auto fold = [](Feed& feed, FrameState& frame) {
        frame.down = feed.pressed;
        frame.up = feed.released;
        frame.held = feed.isDown || feed.pressed;
        feed.pressed = false;
        feed.released = false;
    };
    for (int i = 0; i < KeyCount; ++i) fold(_keyFeed[i], _keyFrame[i]);
    for (Button& button : _buttons) fold(button.feed, button.frame);
    _mouseDelta = _mouseDeltaFeed;
    _mouseDeltaFeed = Vector2(0.0f);
    _pointerCount = 0;
    for (PointerFeed& feed : _pointerFeed) {
        if (!feed.used) continue;
        // Used slots are packed to the front of _pointers, so its indices differ from the feed's
        // when there are gaps.
        _pointers[_pointerCount++] = {feed.id, feed.position, feed.pressed, feed.isDown || feed.pressed,
                                      feed.released};
        feed.pressed = false;
        feed.released = false;
        // The slot is freed only after its release has been copied, so the up edge is visible for
        // one frame before the id disappears.
        if (!feed.isDown) feed.used = false;
    }
}

const Input::FrameState* Input::Frame(Key key) const {
    const auto index = static_cast<std::size_t>(key);
    if (!_hasKeyboard || index >= _keyFrame.size()) return nullptr;
    return &_keyFrame[index];
}

const Input::Axis* Input::FindAxis(std::string_view name) const {
    for (const Axis& axis : _axes)
        if (axis.name == name) return &axis;
    return nullptr;
}

const Input::Button* Input::FindButton(std::string_view name) const {
    for (const Button& button : _buttons)
        if (button.name == name) return &button;
    ReportUnknown("button", name);
    return nullptr;
}

// The kind is stored as a view without a copy, so callers must pass text that outlives this
// object, such as a literal; the name is copied. Axis and button names are remembered separately
// because the kind is part of the match.
void Input::ReportUnknown(std::string_view kind, std::string_view name) const {
    for (const auto& [reportedKind, reportedName] : _reported)
        if (reportedKind == kind && reportedName == name) return;
    _reported.emplace_back(kind, std::string(name));
    Log::Error(fmt::format("Input {} '{}' is not set up", kind, name));
}

Input::PointerFeed* Input::FindFeed(int id) {
    for (PointerFeed& pointer : _pointerFeed)
        if (pointer.used && pointer.id == id) return &pointer;
    return nullptr;
}

// Looks at the key feed, not the frame state, because it is called between frames while events are
// still coming in.
bool Input::IsFedDown(const Button& button) const {
    return AnyHeld(button.keys, [this](Key key) {
        const auto index = static_cast<std::size_t>(key);
        return index < _keyFeed.size() && _keyFeed[index].isDown;
    });
}

// A button is down while any of its keys is, so it takes its edges when that changes, not per key.
void Input::UpdateButtons(Key key) {
    // If a button has two keys and both go down, only the first sets pressed; letting one go
    // changes nothing, and letting the second go sets released.
    for (Button& button : _buttons) {
        if (std::find(button.keys.begin(), button.keys.end(), key) == button.keys.end()) continue;
        const bool isDown = IsFedDown(button);
        if (isDown == button.feed.isDown) continue;
        button.feed.isDown = isDown;
        (isDown ? button.feed.pressed : button.feed.released) = true;
    }
}

}  // namespace eng
