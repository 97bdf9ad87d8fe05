/*
 * Runs a chain of test quests through QuestsSystem without the full game and checks which one is
 * active after a start, a completion or a load. Build creates the quests, links them to the system
 * and subscribes a listener; it has to run before the chain is started. PostStartGame picks the
 * active quest from the current index, and PerSecondProcess lets it complete once its goal holds.
 * Quests and listener write to one journal, so a test can check the order of calls across them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game/Quests/Quest.h"
#include "Scripts/Game/Quests/QuestsSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"

namespace {

namespace dj = zenk::game::dictionary_json;

// A quest whose goal the test sets; it writes every call it receives into the shared journal.
class TestQuest : public game::Quest {
    ENG_COMPONENT("TestQuest")
public:
    std::string name;
    // Build sets this before the quest can be activated; the calls below write through it without
    // a null check.
    std::vector<std::string>* journal = nullptr;
    bool goal = false;

    void OnInit(game::Game&) override {}
    void OnActivate() override { journal->push_back(name + " activate"); }
    void OnComplete() override { journal->push_back(name + " complete"); }
    void PerSecProcess() override { journal->push_back(name + " second"); }
    bool CanComplete() const override { return goal; }
    eng::SceneObject* GetQuestPointerTarget() const override { return nullptr; }
};

struct QuestChain : ::testing::Test {
    // The world takes references to the random source and the store, so both are declared before
    // it, and the system created inside the world comes after.
    eng::ScriptedRandom random;
    eng::MemoryStore store;
    eng::World world{random, store};
    game::QuestsSystem& system = world.CreateObject("Quests").AddComponent<game::QuestsSystem>();
    std::vector<TestQuest*> quests;
    std::vector<std::string> journal;
    eng::LogCapture log;
    int stateChanges = 0;

    void Build(int count, std::vector<int> disabled = {}) {
        std::vector<game::Quest*> chain;
        for (int i = 0; i < count; ++i) {
            auto& quest = world.CreateObject("Quest" + std::to_string(i)).AddComponent<TestQuest>();
            quest.name = "q" + std::to_string(i);
            quest.journal = &journal;
            // The flag is set before Init and before the chain is handed over, so the system knows
            // the quest as disabled from the start.
            for (int d : disabled)
                if (d == i) quest.SetDisabled(true);
            quest.Init(system);
            quests.push_back(&quest);
            chain.push_back(&quest);
        }
        system.InitStandalone(chain);
        system.QuestStateChangedEvent.Add([this] {
            ++stateChanges;
            // The entry holds the index as it stands during the event, which shows whether the
            // next quest was already active when listeners were told.
            journal.push_back("changed, active " + std::to_string(system.ActiveQuestIndex()));
        });
    }

    // The reset puts the chain back to its beginning. Tests of loaded progress call PostStartGame
    // directly, since a reset would discard the index they loaded.
    void StartNewGame() {
        system.ResetQuests();
        system.PostStartGame();
    }
};

TEST_F(QuestChain, StartSkipsQuestsWhoseGoalAlreadyHolds) {
    Build(4);
    // The goals must hold before the start, which passes over quests 0 and 1 and stops at 2.
    quests[0]->goal = quests[1]->goal = true;
    StartNewGame();
    EXPECT_EQ(system.ActiveQuestIndex(), 2);
    EXPECT_EQ(system.ActiveQuest(), quests[2]);
    EXPECT_EQ(quests[0]->State(), game::QuestState::NoStarted) << "a skipped quest is not completed";
    const dj::SaveMap saved = system.SaveToDictionary();
    // The default -9 is no possible index here, so a missing entry would fail the check.
    EXPECT_EQ(dj::DictionaryExtensions::GetInt(&saved, "Index", -9), 2);
}

TEST_F(QuestChain, CompletionActivatesTheNextBeforeTellingAndLogsTheCompletedIndex) {
    Build(3);
    StartNewGame();
    // Clearing drops the activation of q0 at the start, so the list below covers the completion
    // alone.
    journal.clear();
    quests[0]->goal = true;
    system.PerSecondProcess();
    EXPECT_EQ(journal, (std::vector<std::string>{"q0 second", "q0 complete", "q1 activate", "changed, active 1"}));
    EXPECT_TRUE(log.Contains("QuestCompleted 0"));
    quests[0]->Complete();
    EXPECT_EQ(system.ActiveQuestIndex(), 1) << "completing twice does nothing";
}

TEST_F(QuestChain, TheEndOfTheChainKeepsTheLastIndexAndActivatesItAgainAtTheNextStart) {
    Build(2);
    StartNewGame();
    quests[0]->goal = true;
    system.PerSecondProcess();
    quests[1]->goal = true;
    system.PerSecondProcess();
    EXPECT_FALSE(system.HasActiveQuest());
    EXPECT_EQ(system.ActiveQuest(), nullptr);
    // The index stays at 1 although no quest is active, so callers have to ask HasActiveQuest and
    // cannot rely on the index.
    EXPECT_EQ(system.ActiveQuestIndex(), 1);
    const dj::SaveMap saved = system.SaveToDictionary();
    system.LoadFromDictionary(&saved);
    // The goal is cleared because the start passes over a quest whose goal holds, and the last
    // quest would not become active again.
    quests[1]->goal = false;
    system.PostStartGame();
    EXPECT_EQ(system.ActiveQuest(), quests[1]);
}

TEST_F(QuestChain, LoadedIndices) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> section;  // empty: no section
        bool hasSection;
        int wantActive;  // -1: none
    };
    const Case cases[] = {
        {"no section starts at the first quest", {}, false, 0},
        {"a saved index", {{"Index", 2}}, true, 2},
        {"an index past the end gives no active quest", {{"Index", 7}}, true, -1},
        {"a negative index starts from the first quest", {{"Index", -3}}, true, 0},
    };
    Build(3);
    // The same system serves all rows, so a load must fully replace the index and active quest
    // left by the row before. With three quests, index 7 gives none and -3 gives quest 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dj::SaveMap map;
        for (auto [key, value] : c.section) dj::DictionaryExtensions::SetInt(map, key, value, 0);
        system.LoadFromDictionary(c.hasSection ? &map : nullptr);
        system.PostStartGame();
        if (c.wantActive < 0) {
            EXPECT_FALSE(system.HasActiveQuest());
        } else {
            EXPECT_EQ(system.ActiveQuest(), quests[static_cast<std::size_t>(c.wantActive)]);
        }
    }
}

TEST_F(QuestChain, AnIndexLeftAtMinusOneByAFailedLoadStartsFromTheFirstQuest) {
    Build(2);
    // Neither a reset nor a load has run, so the start meets the index in its initial state.
    system.PostStartGame();
    EXPECT_EQ(system.ActiveQuest(), quests[0]);
}

TEST_F(QuestChain, ADisabledQuestReceivesNoCalls) {
    Build(3, {1});
    StartNewGame();
    quests[0]->goal = true;
    system.PerSecondProcess();
    EXPECT_EQ(system.ActiveQuest(), quests[2]);
    // Searching backwards from position 0 can match at the beginning only, so this checks that no
    // entry starts with "q1 ". The listener's own entries may still mention an index.
    for (const std::string& entry : journal) EXPECT_EQ(entry.rfind("q1 ", 0), std::string::npos) << entry;
}

TEST_F(QuestChain, ASecondStartDoesNotSubscribeTwice) {
    Build(2);
    StartNewGame();
    system.PostStartGame();  // as after a cloud load
    quests[0]->goal = true;
    system.PerSecondProcess();
    // With two subscriptions the single completion would be handled twice and logged twice.
    EXPECT_EQ(log.Count("QuestCompleted 0"), 1);
    EXPECT_EQ(system.ActiveQuest(), quests[1]);
}

}  // namespace
