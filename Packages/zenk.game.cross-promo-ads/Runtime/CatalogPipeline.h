#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.core/Runtime/INetworkChecker.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/SafeCachePath.h"
#include "engine/net/HttpClient.h"

namespace zenk::game::cross_promo_ads {

// A decoded image: RGBA, 8 bits a channel, rows from the top.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// What a downloaded or cached image may be before it is decoded.
struct ImageLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    std::size_t maxPixels = 4096u * 4096u;
    std::size_t maxBytes = 8u << 20;
};

// PNG or JPEG bytes to RGBA; false with the reason when the bytes are no image or break a limit (checked
// from the header before any pixel is decoded).
bool DecodeImage(std::string_view bytes, const ImageLimits& limits, DecodedImage& out, std::string& error);
// The image as PNG bytes; empty when it cannot be encoded.
std::string EncodePng(const DecodedImage& image);

// One image a catalog needs: which entry and which of its images, and the relative path that is both its
// address below the server root and its name below the cache folder.
struct CatalogImageSlot {
    std::size_t entry = 0;
    std::size_t index = 0;
    std::string path;
};

// The parts of a run that belong to one kind of catalog (house ads, our games).
class ICatalogPipelineTraits {
public:
    virtual ~ICatalogPipelineTraits() = default;
    // Reads a catalog text into the catalog (logging its own faults); true when it loaded.
    virtual bool LoadCatalog(std::string_view text) = 0;
    // Whether the catalog counts as loaded now (it may have loaded in an earlier run).
    virtual bool IsCatalogLoaded() const = 0;
    // The images the loaded catalog needs, in the order they are fetched.
    virtual std::vector<CatalogImageSlot> ImageSlots() const = 0;
    // The image paths an earlier catalog text lists, read into a fresh catalog of its own; false when that
    // text does not load. Used to clear the cache when the version changes.
    virtual bool ImagePathsOf(std::string_view oldCatalogText, std::vector<std::string>& paths) = 0;
    // Makes the sprite of one slot.
    virtual void MakeSprite(const CatalogImageSlot& slot, DecodedImage image) = 0;
    // Whether every image the catalog needs has its sprite.
    virtual bool AreImagesLoaded() const = 0;
    // The names after "Is ready. Games: ", joined by ", ".
    virtual std::string GameNames() const = 0;
};

struct CatalogPipelineSettings {
    // The persistent data folder; the cache is its sub-folder `cacheFolderName`.
    std::filesystem::path dataFolder;
    std::string cacheFolderName;
    // The server root, without a trailing "/"; empty: no address is set, and no run starts.
    std::string rootUrl;
    // The log tag of the owning system ("CrossPromoAdsSystem", "OurGamesManager").
    std::string tag;
    eng::net::HttpOptions http;
    ImageLimits imageLimits;
};

// The cache-and-download run of a catalog: local version, remote version, the decision (a changed version
// clears the old images and catalog), the catalog, its images, the check. Each call of Step does one step
// of the run (so a run spreads over frames); downloads run on worker threads and their answers are taken
// by a later Step on the caller's thread. A failed download is tried once more with a leading "http://"
// turned into "https://". Every file name goes through CacheFolder, so a catalog cannot reach outside its
// cache. A run that stops early ("No version", "Catalog not loaded", "Images not loaded") keeps its run mark,
// so later runs of the process end at once.
class CatalogPipeline {
public:
    static constexpr const char* VERSION_FILE_NAME = "version.txt";
    static constexpr const char* CATALOG_FILE_NAME = "catalog.txt";

    explicit CatalogPipeline(ICatalogPipelineTraits& traits);
    ~CatalogPipeline();
    CatalogPipeline(const CatalogPipeline&) = delete;
    CatalogPipeline& operator=(const CatalogPipeline&) = delete;

    void Init(CatalogPipelineSettings settings, core::IGameLogger* logger,
              core::INetworkChecker* networkChecker);

    // Begins a run; false when one is under way (that call ends at once) or no address is set (logged once).
    bool StartRun();
    // One step of the run; true while it goes on. Call once a frame until it returns false.
    bool Step();
    // Runs the run to its end, waiting for each download (tests and tools; blocks the caller).
    void RunToEnd(int maxSteps = 100000);

    // The text download of the run, for the owner's own requests: the callback runs on a later Step or
    // Poll with (true, text) after the first success, else (false, "") after the second attempt.
    void DownloadText(const std::string& url, std::function<void(bool, const std::string&)> callback);
    // Delivers finished owner downloads; Step does it too.
    void Poll();

    int Version() const { return _version; }
    bool HasVersion() const { return _version >= 0; }
    int RemoteVersion() const { return _remoteVersion; }
    bool IsReady() const { return _isReady; }
    bool IsRunInProgress() const { return _isPostStartInProgress; }
    bool HasRootUrl() const { return !_settings.rootUrl.empty(); }
    const CacheFolder& Cache() const { return _cache; }
    const CatalogPipelineSettings& Settings() const { return _settings; }

    // Runs right after the "Is ready. Games: " line of each successful run.
    std::function<void()> readyAction;

    // The version file's text as a version: an integer with optional white space and sign; below -1
    // counts as none (-1); false when it is no integer.
    static bool ParseVersion(std::string_view text, int& version);
    // The second attempt's address: a leading "http://" becomes "https://", anything else stays.
    static std::string HttpsVersion(std::string_view url);

private:
    class Request;
    enum class Stage {
        Idle,
        LocalVersion,
        RemoteVersion,
        WaitRemoteVersion,
        Decide,
        Catalog,
        WaitCatalog,
        LoadCatalog,
        Images,
        Check
    };

    void Log(const std::string& message) const;
    void ReadLocalVersion();
    void Decide();
    void ClearCache();
    void LoadCachedCatalog();
    bool StepImages();
    void Finish();
    void NextSlot();

    ICatalogPipelineTraits& _traits;
    CatalogPipelineSettings _settings;
    CacheFolder _cache;
    core::IGameLogger* _logger = nullptr;
    core::INetworkChecker* _networkChecker = nullptr;
    eng::net::HttpClient _client;

    int _version = -1;
    int _remoteVersion = -1;
    bool _isReady = false;
    bool _isPostStartInProgress = false;
    bool _saidNoAddress = false;

    Stage _stage = Stage::Idle;
    std::unique_ptr<Request> _request;
    std::vector<CatalogImageSlot> _slots;
    std::size_t _slotIndex = 0;
    int _imageStep = 0;
    DecodedImage _pendingImage;
    std::string _pendingBytes;

    struct OwnerDownload {
        std::unique_ptr<Request> request;
        std::function<void(bool, const std::string&)> callback;
    };
    std::vector<OwnerDownload> _ownerDownloads;
};

}  // namespace zenk::game::cross_promo_ads
