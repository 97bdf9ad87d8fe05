#pragma once

#include <string_view>

namespace eng {

// The values an enum read from content may take: every enum that is a serialised field, or the value of an
// item's enum attribute, names its first and last enumerator once, next to its definition:
//   ENG_ENUM_RANGE(game::AttributeType, Physique, Luck)
// (at namespace scope outside any namespace). The values in between must all be enumerators.
template <class E>
struct EnumRange;

template <class E>
concept HasEnumRange = requires {
    EnumRange<E>::First;
    EnumRange<E>::Last;
    EnumRange<E>::Name;
};

}  // namespace eng

#define ENG_ENUM_RANGE(E, first, last)                           \
    template <>                                                  \
    struct eng::EnumRange<E> {                                   \
        static constexpr int First = static_cast<int>(E::first); \
        static constexpr int Last = static_cast<int>(E::last);   \
        static constexpr std::string_view Name = #E;             \
    }
