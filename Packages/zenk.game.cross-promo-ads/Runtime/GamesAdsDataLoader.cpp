/*
 * Answers the questions the catalog pipeline asks about house ads: how to load a catalog text,
 * which images it needs, where a decoded image goes and whether the set is complete. The answers
 * come from the container given to Init, which this class does not own. Before Init there is no
 * container, and the methods then report false or an empty result.
 */
#include "Packages/zenk.game.cross-promo-ads/Runtime/GamesAdsDataLoader.h"

namespace zenk::game::cross_promo_ads {

void GamesAdsDataLoader::Init(GamesAdsDataContainer* container, std::string rootUrl,
                              core::IGameLogger* logger, std::string tag,
                              core::INetworkChecker* networkChecker, std::filesystem::path dataFolder,
                              eng::net::HttpOptions http) {
    _gamesAdsDataContainer = container;
    _logger = logger;
    CatalogPipelineSettings settings;
    settings.dataFolder = std::move(dataFolder);
    settings.cacheFolderName = FOLDER_NAME;
    settings.rootUrl = std::move(rootUrl);
    settings.tag = std::move(tag);
    settings.http = std::move(http);
    _pipeline.Init(std::move(settings), logger, networkChecker);
}

bool GamesAdsDataLoader::LoadCatalog(std::string_view text) {
    return _gamesAdsDataContainer && _gamesAdsDataContainer->TryLoadFromJson(text);
}

bool GamesAdsDataLoader::IsCatalogLoaded() const {
    return _gamesAdsDataContainer && _gamesAdsDataContainer->IsSuccessLoaded;
}

std::vector<CatalogImageSlot> GamesAdsDataLoader::ImageSlots() const {
    std::vector<CatalogImageSlot> slots;
    if (!_gamesAdsDataContainer) return slots;
    const auto& games = _gamesAdsDataContainer->Games;
    for (std::size_t g = 0; g < games.size(); ++g)
        for (int i = 0; i < games[g]->ImagesCount; ++i)
            slots.push_back({g, static_cast<std::size_t>(i), games[g]->GetImagePath(i)});
    return slots;
}

bool GamesAdsDataLoader::ImagePathsOf(std::string_view oldCatalogText, std::vector<std::string>& paths) {
    const std::string gameName = _gamesAdsDataContainer ? _gamesAdsDataContainer->GameName() : std::string();
    // The old text is read into a temporary container, which leaves the live catalog and its
    // sprites alone. It gets the same game name, so the same entries are filtered out. Paths are
    // appended to what the caller already has.
    GamesAdsDataContainer old(gameName, _logger);
    if (!old.TryLoadFromJson(oldCatalogText)) return false;
    for (const auto& game : old.Games)
        for (int i = 0; i < game->ImagesCount; ++i) paths.push_back(game->GetImagePath(i));
    return true;
}

void GamesAdsDataLoader::MakeSprite(const CatalogImageSlot& slot, DecodedImage image) {
    // A slot naming an entry beyond the present list is dropped.
    if (!_gamesAdsDataContainer || slot.entry >= _gamesAdsDataContainer->Games.size()) return;
    _gamesAdsDataContainer->Games[slot.entry]->CreateSprite(image, static_cast<int>(slot.index));
}

// One sprite per ImagesCount slot: a game whose last image failed is not loaded, and neither is one
// without any sprite (no images listed).
bool GamesAdsDataLoader::AreImagesLoaded() const {
    if (!_gamesAdsDataContainer) return false;
    // A catalog with no games passes through this loop and counts as loaded.
    for (const auto& game : _gamesAdsDataContainer->Games) {
        const auto& sprites = game->ImageSprites();
        if (!game->HasSpriteList() || game->ImagesCount <= 0 ||
            sprites.size() != static_cast<std::size_t>(game->ImagesCount))
            return false;
        for (const std::string& sprite : sprites)
            if (sprite.empty()) return false;
    }
    return true;
}

std::string GamesAdsDataLoader::GameNames() const {
    std::string names;
    if (!_gamesAdsDataContainer) return names;
    for (const auto& game : _gamesAdsDataContainer->Games) {
        if (!names.empty()) names += ", ";
        names += game->GameName;
    }
    return names;
}

}  // namespace zenk::game::cross_promo_ads
