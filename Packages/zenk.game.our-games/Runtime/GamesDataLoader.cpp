/*
 * Ties the shared catalog pipeline to the our-games catalog. The pipeline drives a run and comes
 * back through the overrides here to load the text, list the pictures and store the sprites. Init
 * must come first, as it supplies the catalog and the settings. The catalog is held by plain
 * pointer, so its owner must keep it alive; while it is null, the loader reports nothing as
 * loaded.
 */
#include "Packages/zenk.game.our-games/Runtime/GamesDataLoader.h"

#include "Packages/zenk.game.network/Runtime/NetworkSystem.h"
#include "Packages/zenk.game.our-games/Runtime/GamesDataContainer.h"
#include "engine/ui/RuntimeSprites.h"

namespace zenk::game::our_games {

namespace cpa = zenk::game::cross_promo_ads;

GamesDataLoader::GamesDataLoader() = default;
GamesDataLoader::~GamesDataLoader() = default;

void GamesDataLoader::Init(GamesDataContainer* catalog, bool checkingRewardTaskProgress, std::string rootUrl,
                           core::IGameLogger* logger, std::string tag, core::INetworkChecker* networkChecker,
                           std::filesystem::path dataFolder) {
    _catalog = catalog;
    _checkingRewardTaskProgress = checkingRewardTaskProgress;
    _logger = logger;
    cpa::CatalogPipelineSettings settings;
    settings.dataFolder = std::move(dataFolder);
    settings.cacheFolderName = FOLDER_NAME;
    while (!rootUrl.empty() && rootUrl.back() == '/') rootUrl.pop_back();
    // Trailing slashes are gone by now: "host/games//" has become "host/games".
    settings.rootUrl = std::move(rootUrl);
    settings.tag = std::move(tag);
    // Instance() is null until a NetworkSystem has run Awake, so an earlier Init leaves the
    // pipeline on its default HTTP settings.
    if (auto* network = zenk::game::network::NetworkSystem::Instance())
        settings.http = network->HttpSettings();
    _pipeline.Init(std::move(settings), logger, networkChecker);
}

eng::Routine GamesDataLoader::PostStartGameEnumerator(
    std::function<void()> checkingRewardTaskProgressAction) {
    // Stored before StartRun, so a call that is turned away because a run is under way still
    // replaces that run's action. The reward flag is read when the action fires, not when it is
    // stored.
    _pipeline.readyAction = [this, action = std::move(checkingRewardTaskProgressAction)] {
        if (_checkingRewardTaskProgress && action) action();
    };
    if (!_pipeline.StartRun()) co_return;
    while (_pipeline.Step()) co_await eng::NextFrame();
}

void GamesDataLoader::GetTxtRequest(const std::string& url,
                                    std::function<void(bool, const std::string&)> onFinished) {
    // The wrapper blanks the text of a failed request, so callers get no partial or error text
    // from a replacement.
    if (_textRequest)
        return _textRequest(url, [onFinished = std::move(onFinished)](bool ok, const std::string& text) {
            onFinished(ok, ok ? text : std::string());
        });
    _pipeline.DownloadText(url, std::move(onFinished));
}

bool GamesDataLoader::LoadCatalog(std::string_view text) {
    return _catalog && _catalog->TryLoadFromJson(text);
}

bool GamesDataLoader::IsCatalogLoaded() const {
    return _catalog && _catalog->IsSuccessLoaded;
}

std::vector<cpa::CatalogImageSlot> GamesDataLoader::ImageSlots() const {
    std::vector<cpa::CatalogImageSlot> slots;
    if (!_catalog) return slots;
    // The index in Games travels in the slot and comes back to MakeSprite, so slots are only good
    // for the catalog they were listed from.
    for (std::size_t i = 0; i < _catalog->Games.size(); ++i)
        slots.push_back({i, 0, _catalog->Games[i].ImagePath});
    return slots;
}

bool GamesDataLoader::ImagePathsOf(std::string_view oldCatalogText, std::vector<std::string>& paths) {
    // The old text is parsed into a temporary container, which leaves the live catalog alone. It
    // gets the same game name so that the same entries are left out. Paths are appended to what
    // the caller passed, and nothing is added when parsing fails.
    GamesDataContainer old(_catalog ? _catalog->GameName() : std::string(), _logger);
    if (!old.TryLoadFromJson(oldCatalogText)) return false;
    for (const GameData& game : old.Games) paths.push_back(game.ImagePath);
    return true;
}

void GamesDataLoader::MakeSprite(const cpa::CatalogImageSlot& slot, cpa::DecodedImage image) {
    // A slot beyond the present list is ignored.
    if (!_catalog || slot.entry >= _catalog->Games.size()) return;
    GameData& game = _catalog->Games[slot.entry];
    // A later run makes the picture again; the one it replaces goes.
    if (eng::RuntimeSprites::IsRuntimeName(game.ImageSprite)) eng::RuntimeSprites::Remove(game.ImageSprite);
    // CreateSprite overwrites the stored name, so the old sprite has to be removed before this;
    // afterwards its name would be lost.
    game.CreateSprite(eng::RuntimeSprites::Add("OurGame", image.width, image.height, std::move(image.rgba)));
}

// An empty catalog counts as complete, since no game lacks a picture.
bool GamesDataLoader::AreImagesLoaded() const {
    if (!_catalog) return false;
    for (const GameData& game : _catalog->Games)
        if (game.ImageSprite.empty()) return false;
    return true;
}

std::string GamesDataLoader::GameNames() const {
    std::string names;
    if (!_catalog) return names;
    for (std::size_t i = 0; i < _catalog->Games.size(); ++i) {
        if (i) names += ", ";
        names += _catalog->Games[i].GameName;
    }
    return names;
}

}  // namespace zenk::game::our_games
