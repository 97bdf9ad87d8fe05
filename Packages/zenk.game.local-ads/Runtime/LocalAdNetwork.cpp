/*
 * Simulates an ad network on a virtual clock that moves only when Advance is called. Initialize,
 * Show and Load queue timed tasks through Schedule; Advance sets a target time and blocks while
 * the worker thread in Run carries out the tasks due by then, in order of time. An ad goes from
 * Load to ready, through Show to FinishShow, which queues the next Load. One mutex guards the
 * shared state, and callbacks run on the worker with that mutex released.
 */
#include "Packages/zenk.game.local-ads/Runtime/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/store/DurableFile.h"

namespace zenk::game::local_ads {

namespace {

int Index(AdFormat format) { return format == AdFormat::Rewarded ? 0 : 1; }

// Leaves out untouched unless it returns true, so the caller's default survives a variable that is
// unset, empty or rejected. Only the last case logs a warning.
bool ReadNumber(const char* name, double low, double high, double& out) {
    const char* text = std::getenv(name);
    if (!text || !*text) return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The whole text must be consumed, so "5s" is refused although strtod reads 5 from it; NaN and
    // infinities are refused too.
    if (end && *end == '\0' && std::isfinite(value) && value >= low && value <= high) {
        out = value;
        return true;
    }
    eng::Log::Warning(std::string(name) + " takes a number from " + std::to_string(low) + " to " +
                      std::to_string(high) + "; the default is used");
    return false;
}

}  // namespace

const char* AdFormatName(AdFormat format) { return format == AdFormat::Rewarded ? "REWARDED" : "INTERSTITIAL"; }

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Accepted: return "Accepted";
        case ConsentStatus::Denied: return "Denied";
        default: return "Undetermined";
    }
}

LocalAdNetwork::Settings LocalAdNetwork::SettingsFromEnvironment(const std::filesystem::path& dataFolder) {
    Settings settings;
    if (!dataFolder.empty()) settings.consentFile = dataFolder / "ad-network" / "consent";
    if (const char* service = std::getenv("UNDERSEA_ADS_SERVICE"); service && *service) {
        const std::string text = service;
        if (text == "dummy") settings.enabled = false;
        else if (text != "desktop") eng::Log::Warning("UNDERSEA_ADS_SERVICE takes desktop or dummy; desktop is used");
    }
    ReadNumber("UNDERSEA_ADS_LOAD_SECONDS", 0.0, 600.0, settings.loadSeconds);
    ReadNumber("UNDERSEA_ADS_FILL_RATE", 0.0, 1.0, settings.fillRate);
    ReadNumber("UNDERSEA_ADS_SECONDS", 0.1, 120.0, settings.adSeconds);
    // A double holds every 32-bit integer exactly, and the upper bound keeps the cast in range. A
    // fraction is cut off: 7.9 gives seed 7.
    double seed = settings.seed;
    if (ReadNumber("UNDERSEA_ADS_SEED", 0.0, 4294967295.0, seed)) settings.seed = static_cast<std::uint32_t>(seed);
    if (const char* formats = std::getenv("UNDERSEA_ADS_FORMATS"); formats && *formats) {
        const std::string text = formats;
        if (text == "rewarded") settings.servesInterstitial = false;
        else if (text == "interstitial") settings.servesRewarded = false;
        else if (text != "both") eng::Log::Warning("UNDERSEA_ADS_FORMATS takes both, rewarded or interstitial; both is used");
    }
    if (const char* fault = std::getenv("UNDERSEA_ADS_FAULT"); fault && *fault) {
        const std::string text = fault;
        if (text == "load-failure") settings.fault = Fault::LoadFailure;
        else if (text == "failed-to-show") settings.fault = Fault::FailedToShow;
        else if (text == "no-reward") settings.fault = Fault::NoReward;
        else if (text == "reward-twice") settings.fault = Fault::RewardTwice;
        else if (text == "closed-without-started") settings.fault = Fault::ClosedWithoutStarted;
        else if (text != "none")
            eng::Log::Warning("UNDERSEA_ADS_FAULT takes none, load-failure, failed-to-show, no-reward, reward-twice "
                              "or closed-without-started; none is used");
    }
    return settings;
}

// The generator is seeded from _settings because the parameter has been moved from by then, which
// requires _settings to be declared before _random.
LocalAdNetwork::LocalAdNetwork(Settings settings) : _settings(std::move(settings)), _random(_settings.seed) {
    // Read before the thread starts, so no lock is needed yet.
    _consent = ReadStoredConsent();
    _thread = std::thread([this] { Run(); });
}

// Waits for an action in progress and drops the tasks still queued. It must not run on the worker
// thread, as from a callback, since a thread cannot join itself.
LocalAdNetwork::~LocalAdNetwork() {
    {
        // Setting the flag under the mutex keeps the worker from missing the wake between testing
        // its condition and going to sleep.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

ConsentStatus LocalAdNetwork::ReadStoredConsent() const {
    if (_settings.consentFile.empty()) return ConsentStatus::Undetermined;
    const eng::FileReadResult read = eng::ReadWholeFile(_settings.consentFile);
    // A prefix test, because SetConsentStatus writes the word with a line break after it. Other
    // content counts as undetermined.
    if (read.status == eng::FileReadStatus::Ok && read.bytes.rfind("accepted", 0) == 0) return ConsentStatus::Accepted;
    if (read.status == eng::FileReadStatus::Failed)
        eng::Log::Warning("LocalAdNetwork. The stored consent does not read (" + read.error + "): undetermined");
    return ConsentStatus::Undetermined;
}

void LocalAdNetwork::SetListener(AdListener listener) {
    std::lock_guard lock(_mutex);
    _listener = std::move(listener);
}

// The caller must hold _mutex. Delays count from the virtual clock, negative ones as zero, and
// _nextOrder keeps tasks with the same due time in the order they were queued.
void LocalAdNetwork::Schedule(double delay, std::function<void()> action) {
    _tasks.push_back({_now + std::max(0.0, delay), _nextOrder++, std::move(action)});
}

// Returns at once; onDone is called on the worker in the Advance that reaches initSeconds from
// now.
void LocalAdNetwork::Initialize(const std::string& privacyPolicyUrl, std::function<void(const InitResult&)> onDone) {
    std::lock_guard lock(_mutex);
    _privacyPolicyUrl = privacyPolicyUrl;
    Schedule(_settings.initSeconds, [this, onDone = std::move(onDone)] {
        InitResult result;
        {
            std::lock_guard inner(_mutex);
            result.success = _settings.initError.empty();
            result.errorText = _settings.initError;
            result.consent = _consent;
            _initialized = true;
            // With an init error no load is queued, so no format becomes ready.
            if (result.success) {
                Schedule(_settings.loadSeconds, [this] { Load(AdFormat::Rewarded); });
                Schedule(_settings.loadSeconds, [this] { Load(AdFormat::Interstitial); });
            }
        }
        // Called after the inner lock is released, so that onDone can use methods that take the
        // mutex themselves.
        if (onDone) onDone(result);
    });
}

ConsentStatus LocalAdNetwork::GetConsentStatus() const {
    std::lock_guard lock(_mutex);
    return _consent;
}

void LocalAdNetwork::SetConsentStatus(ConsentStatus status) {
    std::lock_guard lock(_mutex);
    _consent = status;
    if (status != ConsentStatus::Accepted || _settings.consentFile.empty()) return;
    std::string error;
    // The status in memory is already changed, so it holds for this run even when the folder
    // cannot be made.
    if (!eng::CreateFolderDurably(_settings.consentFile.parent_path(), &error)) {
        eng::Log::Error("LocalAdNetwork. The consent folder could not be made: " + error);
        return;
    }
    eng::WriteFileDurably(_settings.consentFile, "accepted\n");
}

// Runs as a worker task. A load that does not fill queues itself again after loadSeconds, so
// attempts repeat until one fills.
void LocalAdNetwork::Load(AdFormat format) {
    AdListener listener;
    bool filled = false;
    {
        std::lock_guard lock(_mutex);
        std::uniform_real_distribution<double> draw(0.0, 1.0);
        const bool served = format == AdFormat::Rewarded ? _settings.servesRewarded : _settings.servesInterstitial;
        // The draw lies in [0, 1), so a rate of 1 fills every time and 0 never. The && order means
        // a format not served, or the load-failure fault, takes no number from the random
        // sequence.
        filled = served && _settings.fault != Fault::LoadFailure && draw(_random) < _settings.fillRate;
        if (filled) _ready[Index(format)] = true;
        else Schedule(_settings.loadSeconds, [this, format] { Load(format); });
        // Copied under the lock and called after it, so a listener may call Show or IsReady, and
        // SetListener can replace the original meanwhile.
        listener = _listener;
    }
    if (filled) {
        if (listener.loaded) listener.loaded(format);
    } else if (listener.failedToLoad) {
        listener.failedToLoad(format, _settings.fault == Fault::LoadFailure ? "Load failed" : "No fill");
    }
}

bool LocalAdNetwork::IsReady(AdFormat format) const {
    std::lock_guard lock(_mutex);
    // False for both formats while an ad is showing, even if the other one is loaded.
    return _initialized && _ready[Index(format)] && !_showing;
}

bool LocalAdNetwork::IsShowingAd() const {
    std::lock_guard lock(_mutex);
    return _showing;
}

int LocalAdNetwork::ShowingAdSecondsLeft() const {
    std::lock_guard lock(_mutex);
    if (!_showing) return 0;
    // Rounds up, so 0.2 seconds left reads as 1. The small subtraction absorbs rounding noise:
    // 4.0000000001 left reads as 4, not 5.
    return std::max(0, static_cast<int>(std::ceil(_showEnds - _now - 1e-9)));
}

// Calls no listener itself: even a refusal is queued with no delay and arrives in the next
// Advance, for which zero seconds are enough.
void LocalAdNetwork::Show(AdFormat format) {
    std::lock_guard lock(_mutex);
    const int index = Index(format);
    if (!_initialized || !_ready[index] || _showing) {
        Schedule(0.0, [this, format] {
            AdListener listener;
            {
                std::lock_guard inner(_mutex);
                listener = _listener;
            }
            if (listener.failedToShow) listener.failedToShow(format, "No ad is loaded");
        });
        return;
    }
    // Consumed now rather than at the end, so one loaded ad cannot be shown twice.
    _ready[index] = false;
    if (_settings.fault == Fault::FailedToShow) {
        Schedule(0.0, [this, format] {
            AdListener listener;
            {
                std::lock_guard inner(_mutex);
                listener = _listener;
                // The failed show used up the ad, so a new load has to be queued here; FinishShow
                // does not run on this path.
                Schedule(_settings.loadSeconds, [this, format] { Load(format); });
            }
            if (listener.failedToShow) listener.failedToShow(format, "The ad could not be shown");
        });
        return;
    }
    _showing = true;
    _showEnds = _now + _settings.adSeconds;
    // With ClosedWithoutStarted the ad still takes its full time and closes, but reports neither
    // shown nor an impression and earns no reward.
    const bool started = _settings.fault != Fault::ClosedWithoutStarted;
    Schedule(0.0, [this, format, started] {
        AdListener listener;
        AdImpression impression;
        {
            std::lock_guard inner(_mutex);
            listener = _listener;
            impression = {_settings.networkName,
                          format == AdFormat::Rewarded ? _settings.rewardedUnitId : _settings.interstitialUnitId,
                          format, _settings.revenue};
        }
        if (!started) return;
        if (listener.shown) listener.shown(format);
        if (listener.impression) listener.impression(impression);
    });
    // Shown at clock 10 with adSeconds 5, the start task is due at 10 and this one at 15; a single
    // Advance of 20 runs both, in that order.
    Schedule(_settings.adSeconds, [this, format, started] { FinishShow(format, started); });
}

void LocalAdNetwork::FinishShow(AdFormat format, bool started) {
    AdListener listener;
    int rewards = 0;
    {
        std::lock_guard lock(_mutex);
        // Cleared before the callbacks, so a listener told of the close no longer sees an ad
        // showing.
        _showing = false;
        listener = _listener;
        if (format == AdFormat::Rewarded && started && _settings.fault != Fault::NoReward)
            rewards = _settings.fault == Fault::RewardTwice ? 2 : 1;
        Schedule(_settings.loadSeconds, [this, format] { Load(format); });
    }
    // Rewards are reported before the close, so a listener knows the outcome by the time closed
    // arrives.
    for (int i = 0; i < rewards; ++i)
        if (listener.rewardCompleted) listener.rewardCompleted(format);
    if (listener.closed) listener.closed(format);
}

// Must not be called from a callback: with a task due, the worker would wait for itself. Negative
// seconds count as zero, so the clock does not run backwards.
void LocalAdNetwork::Advance(double seconds) {
    std::unique_lock lock(_mutex);
    _target += std::max(0.0, seconds);
    // Most frames nothing falls due: the clock moves on without a round trip to the thread.
    if (std::none_of(_tasks.begin(), _tasks.end(), [this](const Task& t) { return t.due <= _target; })) {
        _now = _target;
        return;
    }
    _advanceRequested = true;
    _wake.notify_all();
    // The wait releases the mutex, which the worker needs to run the tasks.
    _reached.wait(lock, [this] { return !_advanceRequested; });
}

// Work runs only inside an Advance, while its caller waits: what a show or a load started between two
// advances happens at the next one, never while the game's own thread goes on.
void LocalAdNetwork::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stop || _advanceRequested; });
        if (_stop) return;
        // The earliest task is looked up afresh each round, so one queued by an action runs in
        // this same Advance if it falls due by the target.
        while (!_stop) {
            auto next = std::min_element(_tasks.begin(), _tasks.end(), [](const Task& a, const Task& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            if (next == _tasks.end() || next->due > _target) break;
            // Moved out and erased before unlocking, since the action may add to _tasks and
            // invalidate the iterator.
            Task task = std::move(*next);
            _tasks.erase(next);
            // The clock stands at the task's due time while it runs, so follow-ups are timed from
            // there: with 3-second loads that keep failing, an Advance of 10 from zero tries at 3,
            // 6 and 9.
            _now = std::max(_now, task.due);
            lock.unlock();
            task.action();
            lock.lock();
        }
        // Covers the stretch after the last due task, from 9 to 10 in that example, before the
        // caller is released.
        _now = _target;
        _advanceRequested = false;
        _reached.notify_all();
    }
}

}  // namespace zenk::game::local_ads
