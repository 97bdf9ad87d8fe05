/*
 * Plays LocalAdNetwork forward in simulated time and compares what its listener reported, line by
 * line and in order. Recorder turns the notices into text under a lock, because they arrive on the
 * network's own thread, while the test thread moves the clock with Step and drains the lines with
 * Take. Fast fixes the delays the expected times rest on: start at 0.5 s, first load at 1.5 s, ads
 * 3 s long. Checks directly after Step count on Advance having delivered that step's notices
 * before it returns. Listeners capture local variables by reference, so those are declared before
 * the network and outlive it.
 */
#include "Packages/zenk.game.local-ads/Runtime/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/runtime/MainThreadDispatcher.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace zenk::game::local_ads;

// Every notice as a line, with whether it came from a thread other than the test's.
struct Recorder {
    // Guards lines and allFromOtherThread, which the notice thread writes while the test thread
    // may be draining.
    std::mutex mutex;
    std::vector<std::string> lines;
    // Starts true and can only drop to false, so one notice on the test's thread is enough to fail
    // the check. With no notices at all it stays true, so it means something only beside a check
    // of the lines.
    bool allFromOtherThread = true;
    // Taken when the Recorder is built, so it has to be built on the test's own thread.
    std::thread::id main = std::this_thread::get_id();

    void Add(std::string line) {
        std::lock_guard lock(mutex);
        if (std::this_thread::get_id() == main) allFromOtherThread = false;
        lines.push_back(std::move(line));
    }
    // Empties the list while returning it, so each call gives just the lines since the previous
    // one and a later check need not repeat earlier notices.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(lines, {});
    }
    // The callbacks hold this, so the Recorder must stay in place and outlive the network that got
    // the listener.
    AdListener Listener() {
        AdListener l;
        l.loaded = [this](AdFormat f) { Add(std::string("loaded ") + AdFormatName(f)); };
        l.failedToLoad = [this](AdFormat f, const std::string& e) { Add(std::string("failedToLoad ") + AdFormatName(f) + " " + e); };
        l.shown = [this](AdFormat f) { Add(std::string("shown ") + AdFormatName(f)); };
        l.impression = [this](const AdImpression& i) {
            Add("impression " + i.networkName + " " + i.adUnitId + " " + AdFormatName(i.format));
        };
        l.failedToShow = [this](AdFormat f, const std::string& e) { Add(std::string("failedToShow ") + AdFormatName(f) + " " + e); };
        l.rewardCompleted = [this](AdFormat f) { Add(std::string("reward ") + AdFormatName(f)); };
        l.closed = [this](AdFormat f) { Add(std::string("closed ") + AdFormatName(f)); };
        return l;
    }
};

// The times are multiples of Step's 0.25 s, so each event falls exactly on a step: the start on
// the 2nd, the first load on the 6th.
LocalAdNetwork::Settings Fast(Fault fault = Fault::None) {
    LocalAdNetwork::Settings s;
    s.initSeconds = 0.5;
    s.loadSeconds = 1.0;
    s.adSeconds = 3.0;
    s.fault = fault;
    return s;
}

// Advances in whole steps of dt; 0.5 s makes two calls, at t = 0 and t = 0.25. The 1e-9 margin
// keeps a rounded sum just short of the target from adding one more step.
void Step(LocalAdNetwork& network, double seconds, double dt = 0.25) {
    for (double t = 0; t < seconds - 1e-9; t += dt) network.Advance(dt);
}

TEST(LocalAdNetworkTest, InitialisesLoadsAndPlaysARewardedAdFromItsOwnThread) {
    Recorder rec;
    LocalAdNetwork network(Fast());
    network.SetListener(rec.Listener());
    bool done = false;
    network.Initialize("https://example.invalid/projects/privacy_policy", [&](const InitResult& r) {
        // The start result goes through the recorder too, so its place before the loads and its
        // thread are checked along with the notices.
        rec.Add(std::string("init ") + (r.success ? "ok " : "failed ") + ConsentStatusName(r.consent));
        done = true;
    });
    EXPECT_FALSE(network.IsReady(AdFormat::Rewarded));
    Step(network, 0.5);
    EXPECT_TRUE(done);
    EXPECT_FALSE(network.IsReady(AdFormat::Rewarded)) << "nothing is loaded before the load delay";
    // Reaches 1.5 s, which is the 0.5 s start plus the 1 s load delay.
    Step(network, 1.0);
    EXPECT_TRUE(network.IsReady(AdFormat::Rewarded));
    EXPECT_TRUE(network.IsReady(AdFormat::Interstitial));
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"init ok Undetermined", "loaded REWARDED", "loaded INTERSTITIAL"}));

    network.Show(AdFormat::Rewarded);
    EXPECT_TRUE(network.IsShowingAd());
    EXPECT_EQ(network.ShowingAdSecondsLeft(), 3);
    EXPECT_FALSE(network.IsReady(AdFormat::Interstitial)) << "one ad at a time";
    Step(network, 1.0);
    EXPECT_EQ(network.ShowingAdSecondsLeft(), 2);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"shown REWARDED",
                                                    "impression LocalAdNetwork desktop-rewarded REWARDED"}));
    // Completes the 3 s ad. The reward has to come before the close.
    Step(network, 2.0);
    EXPECT_FALSE(network.IsShowingAd());
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"reward REWARDED", "closed REWARDED"}));
    EXPECT_FALSE(network.IsReady(AdFormat::Rewarded)) << "the next ad loads after the delay";
    Step(network, 1.0);
    EXPECT_TRUE(network.IsReady(AdFormat::Rewarded));
    EXPECT_TRUE(rec.allFromOtherThread);
}

TEST(LocalAdNetworkTest, EachFaultChangesWhatAShowReports) {
    struct Case {
        Fault fault;
        AdFormat format;
        std::vector<std::string> lines;
    };
    const std::string imp = "impression LocalAdNetwork desktop-rewarded REWARDED";
    // The first row uses an interstitial to show that a fault-free show of that format gives no
    // reward line; the others use a rewarded ad and differ only by the fault.
    const Case cases[] = {
        {Fault::None, AdFormat::Interstitial,
         {"shown INTERSTITIAL", "impression LocalAdNetwork desktop-interstitial INTERSTITIAL", "closed INTERSTITIAL"}},
        {Fault::FailedToShow, AdFormat::Rewarded, {"failedToShow REWARDED The ad could not be shown"}},
        {Fault::NoReward, AdFormat::Rewarded, {"shown REWARDED", imp, "closed REWARDED"}},
        {Fault::RewardTwice, AdFormat::Rewarded, {"shown REWARDED", imp, "reward REWARDED", "reward REWARDED", "closed REWARDED"}},
        {Fault::ClosedWithoutStarted, AdFormat::Rewarded, {"closed REWARDED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        Recorder rec;
        LocalAdNetwork network(Fast(c.fault));
        network.SetListener(rec.Listener());
        network.Initialize("", {});
        // Start and load take 0.5 + 1.0 s, so an ad is ready exactly here.
        Step(network, 1.5);
        ASSERT_TRUE(network.IsReady(c.format));
        // Drops the first load notices, leaving only what the show causes.
        rec.Take();
        network.Show(c.format);
        // Lasts a full ad. Faults that play no ad leave time for a reload within it, which is why
        // loaded lines are filtered out next.
        Step(network, 3.0);
        std::vector<std::string> lines = rec.Take();
        // The next ad loads after each show, whatever the show did.
        std::erase_if(lines, [](const std::string& line) { return line.rfind("loaded", 0) == 0; });
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(LocalAdNetworkTest, NoFillAndLoadFailuresRetryAndNeverMakeAnAdReady) {
    for (Fault fault : {Fault::LoadFailure, Fault::None}) {
        SCOPED_TRACE(static_cast<int>(fault));
        Recorder rec;
        auto settings = Fast(fault);
        // With no fault set, a fill rate of zero produces the "No fill" case; the other pass
        // produces "Load failed".
        if (fault == Fault::None) settings.fillRate = 0.0;
        LocalAdNetwork network(settings);
        network.SetListener(rec.Listener());
        network.Initialize("", {});
        // Tries fall at 1.5, 2.5 and 3.5 s, which gives the three failures counted below.
        Step(network, 3.5);
        EXPECT_FALSE(network.IsReady(AdFormat::Rewarded));
        const auto lines = rec.Take();
        const std::string why = fault == Fault::LoadFailure ? "Load failed" : "No fill";
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "failedToLoad REWARDED " + why), 3) << "one try a second";
        network.Show(AdFormat::Rewarded);
        // Stops at 3.75 s, before the next try at 4.5 s, so the refused show is the only new line.
        Step(network, 0.25);
        EXPECT_EQ(rec.Take(), (std::vector<std::string>{"failedToShow REWARDED No ad is loaded"}));
    }
}

TEST(LocalAdNetworkTest, AFailedStartReportsItsErrorAndLoadsNothing) {
    Recorder rec;
    auto settings = Fast();
    settings.initError = "no network";
    LocalAdNetwork network(settings);
    network.SetListener(rec.Listener());
    InitResult result;
    network.Initialize("", [&](const InitResult& r) { result = r; });
    // Far beyond the 1.5 s a normal start and load need, so an empty list means that no load was
    // reported, not that it was still pending.
    Step(network, 5.0);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorText, "no network");
    EXPECT_TRUE(rec.Take().empty());
    EXPECT_FALSE(network.IsReady(AdFormat::Rewarded));
}

TEST(LocalAdNetworkTest, AnAcceptedConsentIsStoredAndReadAtTheNextStart) {
    testing_support::TempFolder folder;
    auto settings = Fast();
    settings.consentFile = folder.Path() / "ad-network" / "consent";
    {
        // The inner scope destroys this network before the next one is built, so the status can
        // only come back through the file.
        LocalAdNetwork network(settings);
        EXPECT_EQ(network.GetConsentStatus(), ConsentStatus::Undetermined);
        network.SetConsentStatus(ConsentStatus::Accepted);
    }
    LocalAdNetwork again(settings);
    EXPECT_EQ(again.GetConsentStatus(), ConsentStatus::Accepted);
}

// The game's way: notices go through the dispatcher, so nothing reaches game state before it drains.
TEST(LocalAdNetworkTest, NoticesPostedToTheDispatcherWaitForItsNextRun) {
    eng::MainThreadDispatcher dispatcher;
    std::vector<std::string> seen;
    LocalAdNetwork network(Fast());
    AdListener listener;
    // Runs on the network's thread and only queues. The inner lambda copies f because it runs
    // after this callback has returned; seen is touched only when the test thread drains the
    // queue, so it needs no lock.
    listener.loaded = [&](AdFormat f) { dispatcher.Post([&seen, f] { seen.push_back(AdFormatName(f)); }); };
    network.SetListener(listener);
    network.Initialize("", {});
    Step(network, 1.5);
    EXPECT_TRUE(seen.empty());
    dispatcher.RunPending();
    EXPECT_EQ(seen, (std::vector<std::string>{"REWARDED", "INTERSTITIAL"}));
}

}  // namespace
