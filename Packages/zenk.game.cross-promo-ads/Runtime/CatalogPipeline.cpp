/*
 * Fetches a versioned catalog and its images into a disk cache and turns them into sprites, one
 * small step per call. Step is a state machine over _stage; Init and then StartRun must come
 * first, and StepImages runs a second machine over _imageStep for each slot. Downloads go through
 * Request, whose detached worker shares only an Attempt with the caller's thread, so pipeline
 * members are touched by that thread alone. Catalog text always passes through the cache file
 * before it is loaded, while a downloaded image becomes a sprite first and is cached afterwards.
 */
#include "Packages/zenk.game.cross-promo-ads/Runtime/CatalogPipeline.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <charconv>
#include <chrono>
#include <limits>
#include <mutex>
#include <thread>

namespace zenk::game::cross_promo_ads {

namespace {

// stbi reads lengths as int.
constexpr std::size_t MaxDecodableBytes = static_cast<std::size_t>(std::numeric_limits<int>::max());

// A fixed ASCII set: unlike std::isspace it ignores the locale and accepts negative char values,
// which stray bytes in a downloaded text can give.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Write callback for stb; context is the std::string that EncodePng passes in. It appends, so
// output that comes in several pieces is joined in order.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

// Checks run from cheapest to dearest: byte count, signature, header, then pixels. On failure only
// error is set and out keeps its old content.
bool DecodeImage(std::string_view bytes, const ImageLimits& limits, DecodedImage& out, std::string& error) {
    if (bytes.empty()) {
        error = "no bytes";
        return false;
    }
    if (bytes.size() > limits.maxBytes || bytes.size() > MaxDecodableBytes) {
        error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    // stb_image can read further formats; testing the signature first keeps those bytes away from
    // its other decoders. The file name plays no part, so PNG bytes under a .jpg name are
    // accepted.
    const bool png = bytes.starts_with("\x89PNG\r\n\x1a\n");
    const bool jpeg = bytes.starts_with("\xff\xd8\xff");
    if (!png && !jpeg) {
        error = "not a PNG or JPEG image";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        error = std::string("unreadable header (") +
                (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
        return false;
    }
    // The header is enough to refuse an image before its pixel memory is allocated. With the
    // default limits 4096x4096 gives 16777216 pixels, exactly maxPixels, and passes; a width of
    // 4097 does not. The product is taken in size_t because it could overflow an int when the
    // limits are set higher.
    if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > limits.maxPixels) {
        error = "size " + std::to_string(width) + "x" + std::to_string(height) + " is over the limit";
        return false;
    }
    // The final 4 makes stb expand every image to RGBA; channels still receives the file's own
    // count and must not be used to size the buffer.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        error = std::string("does not decode (") +
                (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
        return false;
    }
    out.width = width;
    out.height = height;
    // Four bytes a pixel, so 100x50 copies 20000 bytes. The copy has to precede stbi_image_free,
    // since stb owns the buffer.
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    stbi_image_free(pixels);
    return true;
}

std::string EncodePng(const DecodedImage& image) {
    std::string bytes;
    // stb trusts the given dimensions and would read past a short buffer, so the size must match
    // exactly: a 2x2 image needs 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u)
        return bytes;
    if (!stbi_write_png_to_func(AppendBytes, &bytes, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4))
        bytes.clear();
    return bytes;
}

// One download with its second attempt. Each attempt runs on a worker thread; the caller's thread takes
// its answer, writes the log lines and starts the second attempt.
class CatalogPipeline::Request {
public:
    // Text keeps the response body; Image decodes it on the worker and keeps only the pixels.
    enum class Kind { Text, Image };

    // The first attempt starts here, so the owner's client and settings must already be set by
    // Init.
    Request(const CatalogPipeline& owner, Kind kind, std::string url)
        : _owner(owner), _kind(kind), _url(std::move(url)) {
        Send();
    }

    // True once the answer is in: after the first success or the second attempt.
    bool Poll() {
        if (_finished) return true;
        {
            // The lock covers only the look at done. The worker sets done last and writes nothing
            // afterwards, so once it is seen as true the other fields can be read without the
            // lock.
            std::lock_guard lock(_attempt->mutex);
            if (!_attempt->done) return false;
        }
        Attempt& attempt = *_attempt;
        if (attempt.ok) {
            _success = true;
            _text = std::move(attempt.body);
            _image = std::move(attempt.image);
            _finished = true;
            return true;
        }
        // Logged before _url changes, so the line shows the address that failed.
        _owner.Log("GetTxtRequest error. Url: " + eng::net::CutForLog(_url, 300) +
                   ". Result: " + attempt.result + ". Error: " + eng::net::CutForLog(attempt.error));
        if (_secondAttempt) {
            _finished = true;
            return true;
        }
        _secondAttempt = true;
        _url = HttpsVersion(_url);
        _owner.Log(std::string(_kind == Kind::Text ? "GetTxtRequest" : "GetTextureRequest") +
                   ". Try https version: " + eng::net::CutForLog(_url, 300));
        Send();
        return false;
    }

    bool Success() const { return _success; }
    const std::string& Url() const { return _url; }
    std::string& Text() { return _text; }
    DecodedImage& Image() { return _image; }

private:
    // The only state shared between the worker and the caller's thread. A new one is made for each
    // attempt, so a retry never sees results of the first.
    struct Attempt {
        std::mutex mutex;
        bool done = false;
        bool ok = false;
        std::string result;
        std::string error;
        std::string body;
        DecodedImage image;
    };

    void Send() {
        _attempt = std::make_shared<Attempt>();
        // The worker captures copies of the client, limits, kind and address, plus shared
        // ownership of the Attempt, and never this. The thread is detached, so it may still be
        // running after the Request or the whole pipeline is destroyed; capturing a reference to
        // either would leave it dangling.
        std::thread([attempt = _attempt, client = _owner._client, limits = _owner._settings.imageLimits,
                     kind = _kind, url = _url] {
            eng::net::HttpResponse response = kind == Kind::Text ? client.GetText(url) : client.GetImage(url);
            bool ok = response.ok;
            // Status 0 means no HTTP answer came, so it is named a connection error; a failed
            // answer with a status, such as 404, is a protocol error.
            std::string result = response.ok            ? "Success"
                                 : response.status == 0 ? "ConnectionError"
                                                        : "ProtocolError";
            std::string error = response.error;
            DecodedImage image;
            // Decoding here keeps that work off the caller's thread. Bytes that arrive but do not
            // decode count as a failed attempt, so they too lead to the second one.
            if (ok && kind == Kind::Image && !DecodeImage(response.body, limits, image, error)) {
                ok = false;
                result = "DataProcessingError";
            }
            // Taken only after the download and decoding, so Poll waits at most for a few moves.
            std::lock_guard lock(attempt->mutex);
            attempt->ok = ok;
            attempt->result = std::move(result);
            attempt->error = std::move(error);
            if (ok && kind == Kind::Text) attempt->body = std::move(response.body);
            if (ok && kind == Kind::Image) attempt->image = std::move(image);
            attempt->done = true;
        }).detach();
    }

    // The pipeline owns its requests, so this reference stays valid for as long as a Request
    // exists.
    const CatalogPipeline& _owner;
    Kind _kind;
    std::string _url;
    std::shared_ptr<Attempt> _attempt;
    bool _secondAttempt = false;
    bool _finished = false;
    bool _success = false;
    std::string _text;
    DecodedImage _image;
};

CatalogPipeline::CatalogPipeline(ICatalogPipelineTraits& traits) : _traits(traits) {}

CatalogPipeline::~CatalogPipeline() = default;

// Call before StartRun or DownloadText: both use the client and settings stored here. The logger
// and checker are kept as plain pointers, may be null, and must outlive the pipeline's use of
// them.
void CatalogPipeline::Init(CatalogPipelineSettings settings, core::IGameLogger* logger,
                           core::INetworkChecker* networkChecker) {
    _settings = std::move(settings);
    while (!_settings.rootUrl.empty() && _settings.rootUrl.back() == '/') _settings.rootUrl.pop_back();
    _logger = logger;
    _networkChecker = networkChecker;
    _client = eng::net::HttpClient(_settings.http);
    // Without a folder or a sub-folder name the cache stays default-made; StartRun looks for an
    // empty root before it lets a run begin.
    _cache = _settings.dataFolder.empty() || _settings.cacheFolderName.empty()
                 ? CacheFolder()
                 : CacheFolder(_settings.dataFolder / _settings.cacheFolderName);
}

void CatalogPipeline::Log(const std::string& message) const {
    // With the tag "OurGamesManager" a line reads "[OurGamesManager]. No version". Without a
    // logger the line is dropped.
    if (_logger) _logger->Log("[" + _settings.tag + "]. " + message);
}

// " 7\n" gives 7, "+12" gives 12 and "-5" gives -1, while "7a", blank text and numbers too large
// for int return false and leave version untouched.
bool CatalogPipeline::ParseVersion(std::string_view text, int& version) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus sign, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int value = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    // end must reach the end of the text; otherwise "7a" would pass as 7.
    if (code != std::errc() || end != text.data() + text.size()) return false;
    version = value < -1 ? -1 : value;
    return true;
}

std::string CatalogPipeline::HttpsVersion(std::string_view url) {
    if (url.starts_with("http://")) return "https://" + std::string(url.substr(7));
    return std::string(url);
}

bool CatalogPipeline::StartRun() {
    if (_isPostStartInProgress) return false;
    if (_settings.rootUrl.empty()) {
        // One flag serves both messages, so at most one of them is logged in the life of the
        // pipeline, however often a run is asked for.
        if (!_saidNoAddress) Log("No catalog address is set; the catalog is off");
        _saidNoAddress = true;
        return false;
    }
    if (_cache.Root().empty()) {
        if (!_saidNoAddress) Log("No data folder; the catalog is off");
        _saidNoAddress = true;
        return false;
    }
    _isPostStartInProgress = true;
    // Forgetting the earlier remote answer makes Decide treat a failed or skipped request as
    // unknown. _version is kept, because the cache on disk still belongs to it.
    _remoteVersion = -1;
    _request.reset();
    _slots.clear();
    _slotIndex = 0;
    _imageStep = 0;
    _stage = Stage::LocalVersion;
    return true;
}

// A missing file leaves _version as it was: -1 at first, or the number from an earlier run.
void CatalogPipeline::ReadLocalVersion() {
    if (!_cache.Exists(VERSION_FILE_NAME)) return;
    CacheFileResult read = _cache.Read(VERSION_FILE_NAME, 4096);
    if (!read.ok) {
        Log("Fail read file: " + _cache.PathOf(VERSION_FILE_NAME).string() + ". Error: " + read.error);
        // Emptied bytes fail ParseVersion below, so a read error ends in version -1 just as bad
        // content does.
        read.bytes.clear();
    }
    int version = -1;
    if (ParseVersion(read.bytes, version)) {
        _version = version;
    } else {
        _version = -1;
        Log("Wrong version file content: " + eng::net::CutForLog(read.bytes, 100));
    }
}

// With local 5: remote -1 or 5 keeps the cache, and remote 6 or 4 clears it, because any
// difference counts and not just a higher number. With both at -1 there is nothing to work from
// and the run stops.
void CatalogPipeline::Decide() {
    if (_remoteVersion == -1 || _remoteVersion == _version) {
        if (_version == -1) {
            Log("No version");
            _stage = Stage::Idle;
            return;
        }
    } else {
        ClearCache();
        _version = _remoteVersion;
        // A failed write is only logged; the run goes on with the version in memory. If the
        // catalog download fails after this, a later launch finds no catalog file and requests it
        // again even though the versions match.
        CacheFileResult write = _cache.Write(VERSION_FILE_NAME, std::to_string(_version));
        if (!write.ok)
            Log(" Fail to save file: " + _cache.PathOf(VERSION_FILE_NAME).string() +
                ". Error: " + write.error);
    }
    _stage = Stage::Catalog;
}

void CatalogPipeline::ClearCache() {
    Log("Start clearing cache");
    if (!_cache.Exists(CATALOG_FILE_NAME)) return;
    // The old catalog is the only list of the cached images, so it has to be read before anything
    // is deleted.
    CacheFileResult read = _cache.Read(CATALOG_FILE_NAME);
    if (!read.ok) {
        Log("Fail read file: " + _cache.PathOf(CATALOG_FILE_NAME).string() + ". Error: " + read.error);
        return;
    }
    std::vector<std::string> paths;
    if (_traits.ImagePathsOf(read.bytes, paths)) {
        for (const std::string& path : paths) {
            // The paths come from catalog text, so each is checked before it names a file to
            // delete. A refused path or failed delete does not stop the others.
            if (!SafeCachePath::IsSafeRelativePath(path)) {
                Log("Refused cache path: '" + eng::net::CutForLog(path, 200) + "'");
                continue;
            }
            CacheFileResult removed = _cache.Delete(path);
            if (!removed.ok)
                Log("Fail delete file: " + _cache.PathOf(path).string() + ". Error: " + removed.error);
        }
    } else {
        Log("CatalogJson is incorrect. Force delete");
    }
    // Deleted after the images it lists, and also when its text did not parse, so that the Catalog
    // stage downloads a new one.
    CacheFileResult removed = _cache.Delete(CATALOG_FILE_NAME);
    if (!removed.ok)
        Log("Fail delete file: " + _cache.PathOf(CATALOG_FILE_NAME).string() + ". Error: " + removed.error);
    Log("Cache is cleared");
}

void CatalogPipeline::LoadCachedCatalog() {
    if (_cache.Exists(CATALOG_FILE_NAME)) {
        CacheFileResult read = _cache.Read(CATALOG_FILE_NAME);
        if (!read.ok) {
            Log("Fail read file: " + _cache.PathOf(CATALOG_FILE_NAME).string() + ". Error: " + read.error);
        } else if (!_traits.LoadCatalog(read.bytes)) {
            Log("CatalogJson is incorrect");
        }
    }
    // Asks for the catalog's state rather than the result of this load: one loaded in an earlier
    // run lets the run continue even if this read failed.
    if (!_traits.IsCatalogLoaded()) {
        Log("Catalog not loaded");
        _stage = Stage::Idle;
        return;
    }
    _slots = _traits.ImageSlots();
    _slotIndex = 0;
    _imageStep = 0;
    _stage = Stage::Images;
}

// Clears all that belongs to the current image so nothing leaks into the next. Failed images come
// through here too; their missing sprites show up later, when Finish checks AreImagesLoaded.
void CatalogPipeline::NextSlot() {
    ++_slotIndex;
    _imageStep = 0;
    _request.reset();
    _pendingBytes.clear();
    _pendingImage = {};
}

// One step of the current image: a cached file is read, decoded a frame later and made a sprite the frame
// after; a missing one is downloaded, made a sprite, then written to the cache PNG-encoded. False when
// every slot is done.
bool CatalogPipeline::StepImages() {
    if (_slotIndex >= _slots.size()) return false;
    const CatalogImageSlot& slot = _slots[_slotIndex];
    // 0 to 2 is the cached path and 10 to 12 the download path. Look must stay 0, because
    // StartRun, LoadCachedCatalog and NextSlot reset _imageStep to 0.
    enum { Look = 0, Decode = 1, MakeCached = 2, Wait = 10, MakeDownloaded = 11, WriteDownloaded = 12 };
    switch (_imageStep) {
        case Look: {
            // Checked before either use, since the same path names the cache file and is appended
            // to the server root.
            if (!SafeCachePath::IsSafeRelativePath(slot.path)) {
                Log("Refused cache path: '" + eng::net::CutForLog(slot.path, 200) + "'");
                NextSlot();
                return true;
            }
            if (_cache.Exists(slot.path)) {
                CacheFileResult read = _cache.Read(slot.path, _settings.imageLimits.maxBytes);
                if (!read.ok) {
                    Log("Fail read file: " + _cache.PathOf(slot.path).string() + ". Error: " + read.error);
                    NextSlot();
                    return true;
                }
                _pendingBytes = std::move(read.bytes);
                _imageStep = Decode;
                return true;
            }
            _request =
                std::make_unique<Request>(*this, Request::Kind::Image, _settings.rootUrl + "/" + slot.path);
            _imageStep = Wait;
            return true;
        }
        case Decode: {
            std::string error;
            if (!DecodeImage(_pendingBytes, _settings.imageLimits, _pendingImage, error)) {
                Log("Cached image does not decode: '" + _cache.PathOf(slot.path).string() +
                    "'. Error: " + error);
                NextSlot();
                return true;
            }
            _pendingBytes.clear();
            _imageStep = MakeCached;
            return true;
        }
        case MakeCached:
            _traits.MakeSprite(slot, std::move(_pendingImage));
            NextSlot();
            return true;
        case Wait:
            if (!_request->Poll()) return true;
            if (!_request->Success()) {
                Log("texture is null. Url: " + eng::net::CutForLog(_request->Url(), 300));
                NextSlot();
                return true;
            }
            // The image must be moved out before reset destroys the request that holds it.
            _pendingImage = std::move(_request->Image());
            _request.reset();
            _imageStep = MakeDownloaded;
            return true;
        case MakeDownloaded:
            // Passed as a copy, unlike in MakeCached, because WriteDownloaded still has to encode
            // these pixels.
            _traits.MakeSprite(slot, _pendingImage);
            _imageStep = WriteDownloaded;
            return true;
        case WriteDownloaded: {
            // A JPEG is stored as PNG under its original path; reading it back works because
            // DecodeImage goes by signature. If encoding or writing fails, the sprite already
            // exists, so the slot is still served for this session.
            const std::string png = EncodePng(_pendingImage);
            CacheFileResult write = png.empty()
                                        ? CacheFileResult{false, false, {}, "the image does not encode"}
                                        : _cache.Write(slot.path, png);
            if (write.ok)
                Log("Image downloaded and cached: '" + _cache.PathOf(slot.path).string() + "'");
            else
                Log("Fail to save file: " + _cache.PathOf(slot.path).string() + ". Error: " + write.error);
            NextSlot();
            return true;
        }
        default:
            NextSlot();
            return true;
    }
}

void CatalogPipeline::Finish() {
    if (!_traits.AreImagesLoaded()) {
        Log("Images not loaded");
        _stage = Stage::Idle;
        return;
    }
    // All state is settled before readyAction runs, so the callback sees IsReady true and no run
    // in progress.
    _isPostStartInProgress = false;
    _isReady = true;
    _stage = Stage::Idle;
    Log("Is ready. Games: " + _traits.GameNames());
    if (readyAction) readyAction();
}

// Waiting stages return true without moving on, so the caller simply calls again next frame.
// Stages that can end the run report it by leaving _stage at Idle.
bool CatalogPipeline::Step() {
    // Comes before the stage switch, so the owner's downloads are delivered even while no run is
    // active.
    Poll();
    switch (_stage) {
        case Stage::Idle:
            return false;
        case Stage::LocalVersion:
            ReadLocalVersion();
            _stage = Stage::RemoteVersion;
            return true;
        case Stage::RemoteVersion:
            // With no checker or no connection _remoteVersion stays -1, and Decide falls back on
            // the cached version.
            if (_networkChecker && _networkChecker->IsInternetAvailable()) {
                _request = std::make_unique<Request>(*this, Request::Kind::Text,
                                                     _settings.rootUrl + "/" + VERSION_FILE_NAME);
                _stage = Stage::WaitRemoteVersion;
            } else {
                _stage = Stage::Decide;
            }
            return true;
        case Stage::WaitRemoteVersion:
            if (!_request->Poll()) return true;
            if (_request->Success()) {
                int version = -1;
                if (ParseVersion(_request->Text(), version))
                    _remoteVersion = version;
                else
                    Log("Wrong version file content: " + eng::net::CutForLog(_request->Text(), 100));
            }
            _request.reset();
            _stage = Stage::Decide;
            return true;
        case Stage::Decide:
            Decide();
            return _stage != Stage::Idle;
        case Stage::Catalog:
            if (!_cache.Exists(CATALOG_FILE_NAME)) {
                _request = std::make_unique<Request>(*this, Request::Kind::Text,
                                                     _settings.rootUrl + "/" + CATALOG_FILE_NAME);
                _stage = Stage::WaitCatalog;
            } else {
                _stage = Stage::LoadCatalog;
            }
            return true;
        case Stage::WaitCatalog:
            if (!_request->Poll()) return true;
            if (_request->Success()) {
                // LoadCachedCatalog reads only the file, so this write is the one way the
                // downloaded text reaches it.
                CacheFileResult write = _cache.Write(CATALOG_FILE_NAME, _request->Text());
                if (!write.ok)
                    Log("Fail to save file: " + _cache.PathOf(CATALOG_FILE_NAME).string() +
                        ". Error: " + write.error);
            }
            _request.reset();
            _stage = Stage::LoadCatalog;
            return true;
        case Stage::LoadCatalog:
            LoadCachedCatalog();
            return _stage != Stage::Idle;
        case Stage::Images:
            if (!StepImages()) _stage = Stage::Check;
            return true;
        case Stage::Check:
            Finish();
            return false;
    }
    return false;
}

// Stopping at maxSteps leaves the run where it is, and further Step calls can continue it.
// Sleeping only while a request is open keeps local work fast; 100000 steps spent waiting last at
// least 100 seconds.
void CatalogPipeline::RunToEnd(int maxSteps) {
    for (int i = 0; i < maxSteps && Step(); ++i)
        if (_request) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Starts the download at once and needs no run. These requests are kept apart from _request, so
// several can be open beside the run's own.
void CatalogPipeline::DownloadText(const std::string& url,
                                   std::function<void(bool, const std::string&)> callback) {
    _ownerDownloads.push_back(
        {std::make_unique<Request>(*this, Request::Kind::Text, url), std::move(callback)});
}

void CatalogPipeline::Poll() {
    // A callback may start another download: take the finished ones out first.
    std::vector<OwnerDownload> finished;
    for (auto it = _ownerDownloads.begin(); it != _ownerDownloads.end();) {
        if (it->request->Poll()) {
            finished.push_back(std::move(*it));
            // erase returns the element after the removed one, so the iterator must not be
            // advanced as well.
            it = _ownerDownloads.erase(it);
        } else {
            ++it;
        }
    }
    for (OwnerDownload& done : finished)
        if (done.callback)
            done.callback(done.request->Success(), done.request->Success() ? done.request->Text() : "");
}

}  // namespace zenk::game::cross_promo_ads
