/*
 * Checks a state machine that makes a new state object for each change through a factory and keeps
 * replaced ones alive for the rest of the frame. States log enter, exit, tick and free into gLog
 * with the number of their Kind, so 1 is Idle, 2 is Run and 3 is Done. MachineOwner supplies the
 * factory, and TestState reaches back to the machine through its owner, which lets a state replace
 * itself while it is running.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/StateMachine.h"

namespace sv {
namespace {

enum class Kind { None, Idle, Run, Done };

std::vector<std::string> gLog;

class MachineOwner;

class TestState : public StateBase<Kind> {
public:
    explicit TestState(MachineOwner& owner, bool final) : owner(owner), final(final) {}
    ~TestState() override { gLog.push_back("free " + Name()); }
    void Enter() override { gLog.push_back("enter " + Name()); }
    void Exit() override { gLog.push_back("exit " + Name()); }
    bool IsFinal() const override { return final; }
    void Update();
    std::string Name() const { return std::to_string(static_cast<int>(StateType())); }

    MachineOwner& owner;
    bool final = false;
    int ticks = 0;
};

class MachineOwner {
public:
    StateMachine<TestState, Kind> machine{[this](Kind k) -> std::unique_ptr<TestState> {
        if (k == Kind::None) return nullptr;
        return std::make_unique<TestState>(*this, k == Kind::Done);
    }};
};

void TestState::Update() {
    ++ticks;
    // Replaces itself, then goes on using its own fields.
    if (StateType() == Kind::Idle) owner.machine.ChangeState(Kind::Run);
    // Idle has been replaced by now, so name and ticks are read from a retired state; this works
    // because the machine has not freed it yet.
    gLog.push_back("ticked " + Name() + " " + std::to_string(ticks));
}

class StateMachineTest : public ::testing::Test {
protected:
    // States left at a test's end log their release while the fixture is destroyed, so the log is
    // emptied before the next test.
    void SetUp() override { gLog.clear(); }
    Engine engine;
    MachineOwner owner;
};

TEST_F(StateMachineTest, ChangesCreateFreshStatesInOrder) {
    EXPECT_FALSE(owner.machine.HasState());
    EXPECT_TRUE(owner.machine.ChangeState(Kind::Run));
    owner.machine.Current()->ticks = 5;
    EXPECT_TRUE(owner.machine.ChangeState(Kind::Run));
    EXPECT_EQ(owner.machine.Current()->ticks, 0) << "every change makes a new state";
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter 2", "exit 2", "enter 2"}));
    EXPECT_FALSE(owner.machine.ChangeState(Kind::None)) << "the factory made nothing: no change";
    EXPECT_TRUE(owner.machine.IsIn(Kind::Run));
}

TEST_F(StateMachineTest, AStateThatReplacesItselfLivesUntilTheFrameEnds) {
    engine.Frame(0.02);
    owner.machine.ChangeState(Kind::Idle);
    gLog.clear();
    owner.machine.Current()->Update();
    EXPECT_EQ(gLog, (std::vector<std::string>{"exit 1", "enter 2", "ticked 1 1"}));
    EXPECT_EQ(owner.machine.CurrentType(), Kind::Run);
    EXPECT_EQ(owner.machine.RetiredCount(), 1u);
    owner.machine.ChangeState(Kind::Idle);
    EXPECT_EQ(owner.machine.RetiredCount(), 2u) << "same frame: nothing freed yet";
    engine.Frame(0.02);
    gLog.clear();
    owner.machine.ChangeState(Kind::Run);
    // Retired states are freed by the first change in a later frame, ahead of the exit and enter:
    // Idle (1) and Run (2) go in the order they were replaced, and then the second Idle exits.
    EXPECT_EQ(gLog, (std::vector<std::string>{"free 1", "free 2", "exit 1", "enter 2"}));
}

TEST_F(StateMachineTest, FinalStatesRefuseChanges) {
    owner.machine.ChangeState(Kind::Done);
    EXPECT_FALSE(owner.machine.ChangeState(Kind::Run));
    EXPECT_EQ(owner.machine.CurrentType(), Kind::Done);
    owner.machine.Clear();
    EXPECT_FALSE(owner.machine.HasState());
    EXPECT_EQ(owner.machine.CurrentType(), Kind::None);
    EXPECT_TRUE(owner.machine.ChangeState(Kind::Run)) << "cleared by its owner, the machine starts again";
}

TEST_F(StateMachineTest, EnterMayChangeAgainButExitMayNot) {
    struct Hopper : StateBase<Kind> {
        StateMachine<Hopper, Kind>* machine = nullptr;
        void Enter() override {
            if (StateType() == Kind::Idle) machine->ChangeState(Kind::Run);
        }
        void Exit() override {
            if (StateType() == Kind::Run) refused = !machine->ChangeState(Kind::Idle);
        }
        bool refused = false;
    };
    // The factory needs the machine's address before the machine exists. It reads self when it is
    // called, so self must be set before the first ChangeState.
    StateMachine<Hopper, Kind>* self = nullptr;
    StateMachine<Hopper, Kind> machine([&](Kind) {
        auto h = std::make_unique<Hopper>();
        h->machine = self;
        return h;
    });
    self = &machine;
    machine.ChangeState(Kind::Idle);
    EXPECT_EQ(machine.CurrentType(), Kind::Run);
    Hopper* run = machine.Current();
    // Leaving Run calls its Exit, whose attempt to go to Idle returns false; the change to Done
    // then completes.
    machine.ChangeState(Kind::Done);
    EXPECT_TRUE(run->refused) << "kept alive to be read: replaced in this frame";
    EXPECT_EQ(machine.CurrentType(), Kind::Done);
}

}  // namespace
}  // namespace sv
