/*
 * Runs one input through three independent checks in turn: the catalog loader, the relative-path
 * check and the image decoder. Rejected input is a fine outcome; only what a stage accepts is held
 * to its properties, and a broken one aborts through FUZZ_CHECK.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Packages/zenk.game.cross-promo-ads/Runtime/CatalogPipeline.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/GamesAdsDataContainer.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/SafeCachePath.h"
#include "fuzz/FuzzCheck.h"

// A downloaded house-ad catalog (and the same bytes as a picture and a cache name): reading never fails
// loudly, what loads is what the game may use, and a name that passes the cache check cannot leave it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace cpa = zenk::game::cross_promo_ads;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // This name must match the literal compared with each GameName below, or that check proves
    // nothing.
    cpa::GamesAdsDataContainer catalog("Undersea", nullptr);
    if (catalog.TryLoadFromJson(input)) {
        for (const auto& game : catalog.Games) {
            FUZZ_CHECK(!game->AndroidUrl.empty());
            FUZZ_CHECK(game->GameName != "Undersea");
            FUZZ_CHECK(game->ImagesCount <= cpa::GamesAdsDataContainer::MaxImagesCount);
            for (int i = 0; i < game->ImagesCount; ++i) {
                const std::string path = game->GetImagePath(i);
                // A loaded catalog may still yield a path the check refuses, so that is skipped,
                // not failed.
                if (!cpa::SafeCachePath::IsSafeRelativePath(path)) continue;
                FUZZ_CHECK(path.front() != '/');
                FUZZ_CHECK(path.find("/../") == std::string::npos && !path.starts_with("../"));
            }
        }
    }
    if (cpa::SafeCachePath::IsSafeRelativePath(input)) {
        FUZZ_CHECK(!input.starts_with("/") && !input.starts_with("../") && input != "..");
        // A trailing parent step needs its own test: "a/.." does not contain "/../".
        FUZZ_CHECK(input.find("/../") == std::string_view::npos && !input.ends_with("/.."));
        FUZZ_CHECK(input.find('\\') == std::string_view::npos && input.find('\0') == std::string_view::npos);
    }
    cpa::ImageLimits limits;
    limits.maxWidth = 512;
    limits.maxHeight = 512;
    // 262144 pixels, exactly what the two side limits allow together.
    limits.maxPixels = 512u * 512u;
    cpa::DecodedImage image;
    std::string error;
    if (cpa::DecodeImage(input, limits, image, error)) {
        FUZZ_CHECK(image.width > 0 && image.width <= 512 && image.height > 0 && image.height <= 512);
        // Four bytes a pixel, so 512 by 512 gives 1048576; the cast makes the product std::size_t.
        FUZZ_CHECK(image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4u);
    }
    return 0;
}
