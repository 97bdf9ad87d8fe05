#pragma once

#include <string>
#include <vector>

#include "Packages/zenk.game.cross-promo-ads/Runtime/CatalogPipeline.h"

namespace zenk::game::cross_promo_ads {

// One game of the house-ad catalog. Its images become runtime sprites, let go with the entry.
class GameAdsData {
public:
    std::string GameName;
    int PercentChance = 0;
    int ImagesCount = 0;
    std::string ImagesRootPath;
    std::string ImagesExtension;
    std::string AndroidUrl;
    std::string IosUrl;

    GameAdsData() = default;
    ~GameAdsData();
    GameAdsData(const GameAdsData&) = delete;
    GameAdsData& operator=(const GameAdsData&) = delete;

    // Image i's relative path: its address below the server root and its name below the cache folder.
    std::string GetImagePath(int index) const;
    // Puts a sprite of the whole image at imageIndex, growing the list with empty slots up to it.
    void CreateSprite(const DecodedImage& image, int imageIndex);
    // Sprite names (eng::RuntimeSprites); "" is an empty slot. None until the first image is made.
    const std::vector<std::string>& ImageSprites() const { return _imageSprites; }
    bool HasSpriteList() const { return _hasSpriteList; }
    // The store link with this game's referrer tag for fromGame.
    std::string GetUrl(const std::string& fromGame) const;

private:
    std::vector<std::string> _imageSprites;
    bool _hasSpriteList = false;
};

}  // namespace zenk::game::cross_promo_ads
