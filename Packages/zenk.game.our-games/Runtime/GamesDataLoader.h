#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.core/Runtime/INetworkChecker.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/CatalogPipeline.h"
#include "engine/routine/Routine.h"

namespace zenk::game::our_games {

class GamesDataContainer;

// Keeps the our-games catalog and one picture per game in the data folder's "OurGames" folder and fetches
// them again only when the server's version changes: the maker's catalog pipeline, with this catalog's
// images and sprites.
class GamesDataLoader : public cross_promo_ads::ICatalogPipelineTraits {
public:
    static constexpr const char* FOLDER_NAME = "OurGames";
    static constexpr const char* VERSION_FILE_NAME = "version.txt";
    static constexpr const char* CATALOG_FILE_NAME = "catalog.txt";
    using TextRequest =
        std::function<void(const std::string& url, std::function<void(bool, const std::string&)> onFinished)>;

    GamesDataLoader();
    ~GamesDataLoader() override;

    void Init(GamesDataContainer* catalog, bool checkingRewardTaskProgress, std::string rootUrl,
              core::IGameLogger* logger, std::string tag, core::INetworkChecker* networkChecker,
              std::filesystem::path dataFolder);
    // One run: over frames until it ends; the action runs right after the "Is ready. Games: " line when the
    // reward server is to be asked. A run while one is under way ends at once.
    eng::Routine PostStartGameEnumerator(std::function<void()> checkingRewardTaskProgressAction);

    bool IsReady() const { return _pipeline.IsReady(); }
    int Version() const { return _pipeline.Version(); }
    int RemoteVersion() const { return _pipeline.RemoteVersion(); }
    cross_promo_ads::CatalogPipeline& Pipeline() { return _pipeline; }

    // The text download of the loader (one more try over https); the answer comes in a later Poll.
    void GetTxtRequest(const std::string& url, std::function<void(bool, const std::string&)> onFinished);
    void Poll() { _pipeline.Poll(); }
    // Replaces the web requests of GetTxtRequest (answered at once); for tests.
    void SetTextRequest(TextRequest request) { _textRequest = std::move(request); }

    bool LoadCatalog(std::string_view text) override;
    bool IsCatalogLoaded() const override;
    std::vector<cross_promo_ads::CatalogImageSlot> ImageSlots() const override;
    bool ImagePathsOf(std::string_view oldCatalogText, std::vector<std::string>& paths) override;
    void MakeSprite(const cross_promo_ads::CatalogImageSlot& slot,
                    cross_promo_ads::DecodedImage image) override;
    bool AreImagesLoaded() const override;
    std::string GameNames() const override;

private:
    GamesDataContainer* _catalog = nullptr;
    bool _checkingRewardTaskProgress = false;
    core::IGameLogger* _logger = nullptr;
    cross_promo_ads::CatalogPipeline _pipeline{*this};
    TextRequest _textRequest;
};

}  // namespace zenk::game::our_games
