#pragma once

#include <algorithm>
#include <optional>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game::ArrayExtentions {

// A uniformly drawn element; an empty list is a caller's fault and yields nothing instead of reading past it.
template <class T>
std::optional<T> RandomItem(std::span<const T> items, eng::Random& random) {
    if (items.empty()) {
        eng::Log::Error("RandomItem. The list is empty");
        return std::nullopt;
    }
    return items[static_cast<std::size_t>(random.Range(0, static_cast<int>(items.size())))];
}

template <class Container>
auto RandomItem(const Container& items, eng::Random& random) {
    using T = std::remove_cv_t<std::remove_reference_t<decltype(*std::begin(items))>>;
    return RandomItem<T>(std::span<const T>(std::data(items), std::size(items)), random);
}

template <class Container, class T>
bool Contains(const Container& items, const T& item) {
    return std::find(std::begin(items), std::end(items), item) != std::end(items);
}

}  // namespace game::ArrayExtentions
