/*
 * Holds one advertised game, the runtime sprites made from its images and the store link built for
 * it. The entry owns its sprites by name: CreateSprite registers them and the destructor removes
 * them, which is why copying is disabled.
 */
#include "Packages/zenk.game.cross-promo-ads/Runtime/GameAdsData.h"

#include "engine/net/HttpClient.h"
#include "engine/ui/RuntimeSprites.h"

namespace zenk::game::cross_promo_ads {

GameAdsData::~GameAdsData() {
    for (const std::string& sprite : _imageSprites)
        if (!sprite.empty()) eng::RuntimeSprites::Remove(sprite);
}

std::string GameAdsData::GetImagePath(int index) const {
    return ImagesRootPath + "/" + std::to_string(index) + "." + ImagesExtension;
}

void GameAdsData::CreateSprite(const DecodedImage& image, int imageIndex) {
    if (imageIndex < 0) return;
    _hasSpriteList = true;
    const auto slot = static_cast<std::size_t>(imageIndex);
    // Images may arrive in any order: index 2 on an empty list makes three slots, with 0 and 1
    // left empty.
    if (_imageSprites.size() <= slot) _imageSprites.resize(slot + 1);
    if (!_imageSprites[slot].empty()) eng::RuntimeSprites::Remove(_imageSprites[slot]);
    _imageSprites[slot] = eng::RuntimeSprites::Add("HouseAd", image.width, image.height, image.rgba);
}

std::string GameAdsData::GetUrl(const std::string& fromGame) const {
    std::string tag;
    for (char c : fromGame) {
        if (c == ' ')
            tag += '_';
        else if (c >= 'A' && c <= 'Z')
            tag += static_cast<char>(c - 'A' + 'a');
        else
            tag += c;
    }
    // The name lands inside a query value: anything but the unreserved characters is escaped.
    tag = eng::net::PercentEncode(tag);
    // An address that already has a query is extended with &. The %3D and %26 below are an escaped
    // = and &, which keeps both utm fields inside the one referrer value.
    const char* joiner = AndroidUrl.find('?') == std::string::npos ? "?" : "&";
    return AndroidUrl + joiner + "referrer=utm_source%3Dscpa_" + tag + "%26utm_medium%3D" + tag;
}

}  // namespace zenk::game::cross_promo_ads
