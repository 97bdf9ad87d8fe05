#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace zenk::game::local_ads {

enum class AdFormat { Rewarded, Interstitial };
enum class ConsentStatus { Undetermined, Accepted, Denied };
// Ways the desktop's ad network can misbehave, to try the game's handling of a real one.
enum class Fault { None, LoadFailure, FailedToShow, NoReward, RewardTwice, ClosedWithoutStarted };

const char* AdFormatName(AdFormat format);
const char* ConsentStatusName(ConsentStatus status);

struct AdImpression {
    std::string networkName;
    std::string adUnitId;
    AdFormat format = AdFormat::Rewarded;
    double revenue = 0.0;
};

struct InitResult {
    bool success = true;
    std::string errorText;
    ConsentStatus consent = ConsentStatus::Undetermined;
};

// What the network reports; every call comes from the network's own thread.
struct AdListener {
    std::function<void(AdFormat)> loaded;
    std::function<void(AdFormat, const std::string&)> failedToLoad;
    std::function<void(AdFormat)> shown;
    std::function<void(const AdImpression&)> impression;
    std::function<void(AdFormat, const std::string&)> failedToShow;
    std::function<void(AdFormat)> clicked;
    std::function<void(AdFormat)> rewardCompleted;
    std::function<void(AdFormat)> closed;
};

// The desktop's ad mediation network: a thread of its own that loads an ad of each kind after a delay, fills
// it by a fill rate, and plays a shown ad for a number of seconds. Its clock is game time, handed over by
// Advance, which returns once the thread has reached it: runs repeat exactly although the events really come
// from another thread.
class LocalAdNetwork {
public:
    struct Settings {
        bool enabled = true;
        double initSeconds = 0.5;
        double loadSeconds = 2.0;
        double fillRate = 1.0;
        double adSeconds = 5.0;
        Fault fault = Fault::None;
        std::uint32_t seed = 1;
        double revenue = 0.002;
        std::string networkName = "LocalAdNetwork";
        std::string rewardedUnitId = "desktop-rewarded";
        std::string interstitialUnitId = "desktop-interstitial";
        // Which kinds of ad the network has at all (a network may fill only rewarded videos).
        bool servesRewarded = true;
        bool servesInterstitial = true;
        // Where the accepted consent is kept; empty keeps it for the run only.
        std::filesystem::path consentFile;
        // Initialisation fails with this text when it is not empty.
        std::string initError;
    };

    // UNDERSEA_ADS_SERVICE (desktop or dummy), UNDERSEA_ADS_LOAD_SECONDS, UNDERSEA_ADS_FILL_RATE (0 to 1),
    // UNDERSEA_ADS_SECONDS (an ad's length), UNDERSEA_ADS_FAULT (none, load-failure, failed-to-show,
    // no-reward, reward-twice, closed-without-started), UNDERSEA_ADS_SEED, UNDERSEA_ADS_FORMATS (both,
    // rewarded or interstitial); the consent under dataFolder.
    static Settings SettingsFromEnvironment(const std::filesystem::path& dataFolder);

    explicit LocalAdNetwork(Settings settings);
    ~LocalAdNetwork();
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    const Settings& GetSettings() const { return _settings; }

    // Set before Initialize; the listener is called from the network's thread.
    void SetListener(AdListener listener);
    // Runs the consent flow (the desktop asks nothing: a consent not yet given stays undetermined), then
    // reports on the network's thread and starts loading both kinds of ad.
    void Initialize(const std::string& privacyPolicyUrl, std::function<void(const InitResult&)> onDone);

    ConsentStatus GetConsentStatus() const;
    // An accepted consent is stored and read back at the next start.
    void SetConsentStatus(ConsentStatus status);
    const std::string& PrivacyPolicyUrl() const { return _privacyPolicyUrl; }

    bool IsReady(AdFormat format) const;
    void Show(AdFormat format);
    bool IsShowingAd() const;
    // Whole seconds the ad on screen still plays, rounded up; 0 with none.
    int ShowingAdSecondsLeft() const;

    // Moves the network's clock on by this much game time and waits until its thread has done what fell due.
    void Advance(double seconds);

private:
    struct Task {
        double due;
        std::uint64_t order;
        std::function<void()> action;
    };

    void Schedule(double delay, std::function<void()> action);  // with _mutex held
    void Run();
    void Load(AdFormat format);
    void FinishShow(AdFormat format, bool started);
    ConsentStatus ReadStoredConsent() const;

    Settings _settings;
    AdListener _listener;
    std::string _privacyPolicyUrl;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _reached;
    std::vector<Task> _tasks;
    std::uint64_t _nextOrder = 0;
    double _target = 0.0;   // the clock the owner asked for
    double _now = 0.0;      // the clock the thread has reached
    bool _stop = false;
    bool _advanceRequested = false;

    bool _initialized = false;
    bool _ready[2] = {false, false};
    bool _showing = false;
    double _showEnds = 0.0;
    ConsentStatus _consent = ConsentStatus::Undetermined;
    std::mt19937 _random;

    std::thread _thread;
};

}  // namespace zenk::game::local_ads
