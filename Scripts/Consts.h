#pragma once

#include <string_view>

namespace game::Consts {

// The product's store pages; settings of the product.
inline constexpr std::string_view GOOGLE_PLAY_URL =
    "https://play.google.com/store/apps/details?id=games.undersea";
inline constexpr std::string_view APP_STORE_URL = "https://apps.apple.com/app/undersea/id0000000000";

inline std::string_view GetGameStoreUrl() {
    return GOOGLE_PLAY_URL;
}

}  // namespace game::Consts
