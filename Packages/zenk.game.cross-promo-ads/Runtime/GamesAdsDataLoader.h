/*
 * Joins the shared catalog pipeline to the house-ad container by being the pipeline's traits
 * object. Calls go both ways: the owner starts with Init and works through Pipeline, and the
 * pipeline comes back through the overrides for whatever depends on the kind of catalog.
 */
#pragma once

#include <filesystem>
#include <string>

#include "Packages/zenk.game.cross-promo-ads/Runtime/CatalogPipeline.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/GamesAdsDataContainer.h"

namespace zenk::game::cross_promo_ads {

// The house-ad catalog's cache-and-download run: the shared pipeline with the house ads' images (each
// game's ImagesCount images at GetImagePath) and their check (every slot filled).
class GamesAdsDataLoader final : public ICatalogPipelineTraits {
public:
    static constexpr const char* FOLDER_NAME = "ZenkCrossPromo";

    // Init does not pass the traits, so the pipeline learns of them only here. The member is
    // declared last, so the two pointers are already null when it receives this object.
    GamesAdsDataLoader() : _pipeline(*this) {}

    void Init(GamesAdsDataContainer* container, std::string rootUrl, core::IGameLogger* logger,
              std::string tag, core::INetworkChecker* networkChecker, std::filesystem::path dataFolder,
              eng::net::HttpOptions http = {});

    int Version() const { return _pipeline.Version(); }
    bool HasVersion() const { return _pipeline.HasVersion(); }
    int RemoteVersion() const { return _pipeline.RemoteVersion(); }
    bool IsReady() const { return _pipeline.IsReady(); }
    CatalogPipeline& Pipeline() { return _pipeline; }
    const CatalogPipeline& Pipeline() const { return _pipeline; }

    bool LoadCatalog(std::string_view text) override;
    bool IsCatalogLoaded() const override;
    std::vector<CatalogImageSlot> ImageSlots() const override;
    bool ImagePathsOf(std::string_view oldCatalogText, std::vector<std::string>& paths) override;
    void MakeSprite(const CatalogImageSlot& slot, DecodedImage image) override;
    bool AreImagesLoaded() const override;
    std::string GameNames() const override;

private:
    // Borrowed from the caller of Init; it has to outlive the pipeline's use of this loader.
    GamesAdsDataContainer* _gamesAdsDataContainer = nullptr;
    core::IGameLogger* _logger = nullptr;
    CatalogPipeline _pipeline;
};

}  // namespace zenk::game::cross_promo_ads
