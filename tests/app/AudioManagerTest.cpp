/*
 * Drives the audio manager with two music sources and an audio module that renders as frames run,
 * so musical time passes only when a test calls engine.Frame. The clips are silent and are told
 * apart by length or by pointer. Sequence runs frames and notes which clip each source takes up,
 * which is how the order of a race tune is read. Later tests swap the ready-made clips for render
 * functions, to see when a tune is made and when its parts are released.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "app/audio/AudioManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

// Shared by the module and the clips, so a clip's sample count divided by this is its length in
// seconds. It divides by four, which makes the quarter-second step exactly 12,000 samples.
constexpr int kRate = 48000;

/// The manager with its music sources over an audio module that renders from the frame loop.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.AddModule<AudioModule>(AudioSettings{kRate, 1024, false});
        // The object is created inactive and switched on at the end of SetUp, so the manager wakes
        // with its sources and tracks already in place.
        GameObject& go = GameObject::Create("Audio", nullptr, false);
        AudioManager& audio = go.AddComponent<AudioManager>();
        auto source = [&](const char* name) {
            AudioSource& s = GameObject::Create(name, &go.transform()).AddComponent<AudioSource>();
            // The sources must stay silent until the manager starts them, or Sequence would note a
            // clip nobody asked for.
            s.playOnAwake = false;
            return Ref<AudioSource>(s);
        };
        audio.musicSource = source("Music");
        audio.musicBSource = source("MusicB");
        AudioManager::AudioTrack track;
        track.trackId = "race";
        for (int i = 0; i < 4; ++i) {
            // Clips of 0.25, 0.5, 0.75 and 1 s, told apart by their length.
            track.clips.push_back(AudioClip::Create("clip" + std::to_string(i),
                                                    std::vector<float>(static_cast<std::size_t>(kRate / 4 * (i + 1))),
                                                    1, kRate));
        }
        // These are indices into clips. One pass of the order lasts 0.75 + 0.25 + 0.5 = 1.5 s, and
        // clip 3 is kept out of it, so a 3 in a recorded sequence can only be the loop before or
        // after the race.
        track.preTrack = 3;
        track.trackOrder = {2, 0, 1};
        track.postTrack = 3;
        audio.audioTracksGame = {track};
        go.SetActive(true);
        manager = &audio;
    }
    /// The clip each music source starts, in the order they start, over `seconds` of frames.
    std::vector<int> Sequence(double seconds) {
        std::vector<int> order;
        AudioSource* sources[] = {manager->musicSource.Get(), manager->musicBSource.Get()};
        std::shared_ptr<AudioClip> last[2];
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            for (int s = 0; s < 2; ++s) {
                // A start is noticed as a change of clip on a source, so the same clip started
                // twice running on one source counts once. With three clips alternating over two
                // sources that does not happen: one source gets 2, 1, 0 and the other 0, 2, 1.
                if (sources[s]->IsPlaying() && sources[s]->clip != last[s]) {
                    last[s] = sources[s]->clip;
                    // Turns the length back into the index: 0.75 s gives 3.5, cut to 3, less one
                    // is 2. The added half guards against a length slightly under its nominal
                    // value.
                    order.push_back(static_cast<int>(last[s]->Length() * 4.0f + 0.5f) - 1);
                }
            }
            engine.Frame(1.0 / 60.0);
        }
        return order;
    }

    Engine engine;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, TheRaceSequencePlaysItsOrderBackToBackAndRepeats) {
    AudioManager::PlayGameMusic(AudioManager::GameMusicStep::PreTrack);
    EXPECT_EQ(manager->CurrentTrackId(), "race");
    // No frame runs between the two steps, so the loop before the race does not show up in the
    // recorded order.
    AudioManager::PlayGameMusic(AudioManager::GameMusicStep::Track);
    // Each clip is queued on the idle source while the other plays (scheduled to start as it ends), so by 3.2 s
    // two passes of 1.5 s have played and the third has begun.
    std::vector<int> order = Sequence(3.2);
    // The seventh clip starts at 3.0 s, and an eighth may already be queued behind it, so only the
    // first seven are compared. The assertion also keeps begin() + 7 inside the vector.
    ASSERT_GE(order.size(), 7u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 7), (std::vector<int>{2, 0, 1, 2, 0, 1, 2}));
}

TEST_F(AudioManagerTest, ThePostTrackStopsTheSequenceAndLoopsAtOnce) {
    AudioManager::PlayGameMusic(AudioManager::GameMusicStep::PreTrack);
    AudioManager::PlayGameMusic(AudioManager::GameMusicStep::Track);
    // Half a second in, the first clip of 0.75 s is still playing and the next may be waiting on
    // the other source. The post track has to clear both.
    Sequence(0.5);
    AudioManager::PlayGameMusic(AudioManager::GameMusicStep::PostTrack);
    EXPECT_EQ(manager->CurrentTrackIndex(), -1);
    EXPECT_FALSE(manager->musicBSource->IsPlaying());
    EXPECT_TRUE(manager->musicSource->IsPlaying());
    EXPECT_TRUE(manager->musicSource->loop);
    EXPECT_EQ(manager->musicSource->clip, manager->audioTracksGame[0].clips[3]);
}

TEST_F(AudioManagerTest, ARenderedTuneLetsGoOfEachPartOnceItDoesNotPlayAgain) {
    AudioManager::AudioTrack& readyMade = manager->audioTracksGame[0];
    // The three parts are the loop before the race, the sequence and the loop after it, at indices
    // 0, 1 and 2. The ready-made clips are cleared below so that the track has to use this
    // function.
    readyMade.render = [] {
        std::vector<AudioManager::Clip> made;
        for (int i = 0; i < 3; ++i) made.push_back(AudioClip::Create("part", std::vector<float>(kRate), 1, kRate));
        return made;
    };
    readyMade.clips.clear();
    readyMade.preTrack = 0;
    readyMade.trackOrder = {1};
    readyMade.postTrack = 2;
    manager->PrepareMusic(AudioManager::MusicFor::Race);
    AudioManager::PlayGameMusic(AudioManager::GameMusicStep::PreTrack);
    // This copy holds one reference to each part. It keeps released parts comparable, and a count
    // of one at the end then means that the manager and its sources have let go.
    const std::vector<AudioManager::Clip> rendered = readyMade.clips;
    ASSERT_EQ(rendered.size(), 3u);
    AudioManager::PlayGameMusic(AudioManager::GameMusicStep::Track);
    Sequence(0.1);
    // A released part leaves a null in its place. The vector must not shrink, because trackOrder
    // and postTrack still index into it.
    EXPECT_EQ(readyMade.clips, (std::vector<AudioManager::Clip>{nullptr, rendered[1], rendered[2]}))
        << "the race is on: the loop before it goes";

    manager->EndRaceTrack();
    EXPECT_FALSE(manager->musicSource->IsPlaying());
    // No frame has run since the call, so ending the race releases the sequence at once, while the
    // loop after it stays for the next step.
    EXPECT_EQ(readyMade.clips, (std::vector<AudioManager::Clip>{nullptr, nullptr, rendered[2]}));
    AudioManager::PlayGameMusic(AudioManager::GameMusicStep::PostTrack);
    EXPECT_EQ(manager->musicSource->clip, rendered[2]);
    EXPECT_TRUE(manager->musicSource->IsPlaying());
    EXPECT_EQ(rendered[0].use_count(), 1) << "nothing but this test holds the loop before the race";
    EXPECT_EQ(rendered[1].use_count(), 1) << "nor the sequence";
}

TEST_F(AudioManagerTest, ATrackWithAnEmptyOrderOrABadIndexPlaysNothing) {
    // The track has four clips, so index 9 is out of range. It rejects the whole order: even the
    // valid clip 0 before it must not play.
    for (std::vector<int> order : {std::vector<int>{}, std::vector<int>{0, 9}}) {
        manager->StopTrack(true);
        manager->audioTracksGame[0].trackOrder = order;
        manager->PlayTrack("race");
        EXPECT_EQ(manager->CurrentTrackIndex(), -1);
        EXPECT_FALSE(manager->musicSource->IsPlaying());
        EXPECT_TRUE(Sequence(0.5).empty());
    }
}

TEST_F(AudioManagerTest, MenuMusicFadesInThenCrossFades) {
    manager->audioClipsMenu = {{{manager->audioTracksGame[0].clips[3]}, {}, {}}};
    AudioManager::PlayMenuMusic();
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(manager->musicSource->loop);
    // One frame is a thirtieth of the half-second fade, so the volume has barely left zero. The 40
    // frames that follow last about 0.67 s, enough to complete it.
    EXPECT_LT(manager->musicSource->volume, 0.1f);
    for (int i = 0; i < 40; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(manager->musicSource->volume, 1.0f) << "in over 0.5 s";
    AudioManager::PlayMenuMusic();
    // Fifteen frames are 0.25 s, which falls within the fade out. Sixty more leave time for the
    // rest of it and for the fade in.
    for (int i = 0; i < 15; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_LT(manager->musicSource->volume, 0.8f) << "fading out first";
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(manager->musicSource->volume, 1.0f);
}

TEST_F(AudioManagerTest, PreparingMusicRendersOnlyWhatLoadsNextAndDropsTheRest) {
    std::atomic<int> renders = 0;  // a race's tune renders on a worker thread
    // Makes a render function that counts its calls. The clip number is captured by value because
    // the function outlives this call, but the counter is captured by reference, so it must
    // outlive the workers that use it.
    auto notes = [&renders](int clips) {
        return [&renders, clips] {
            ++renders;
            std::vector<AudioManager::Clip> made;
            for (int i = 0; i < clips; ++i)
                made.push_back(AudioClip::Create("note", std::vector<float>(kRate), 1, kRate));
            return made;
        };
    };
    manager->audioClipsMenu = {{{}, notes(1), {}}};
    const std::string readyMade = manager->audioTracksGame[0].trackId;
    AudioManager::AudioTrack fromNotes;
    fromNotes.trackId = "notes";
    fromNotes.render = notes(2);
    fromNotes.trackOrder = {1};
    manager->audioTracksGame.push_back(fromNotes);

    manager->PrepareMusic(AudioManager::MusicFor::Menu);
    EXPECT_EQ(renders, 1);
    ASSERT_EQ(manager->audioClipsMenu[0].clips.size(), 1u);
    EXPECT_TRUE(manager->audioTracksGame[1].clips.empty()) << "no race tune renders for the menu";
    AudioManager::PlayMenuMusic();
    EXPECT_EQ(renders, 1) << "the prepared song plays";
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(manager->musicSource->clip, manager->audioClipsMenu[0].clips[0]);

    // The race's load drops the menu song (its source still holds it while it plays) and renders one tune beside
    // the load; its clips are taken when the race's music starts.
    manager->PrepareMusic(AudioManager::MusicFor::Race);
    EXPECT_TRUE(manager->audioClipsMenu[0].clips.empty());
    EXPECT_TRUE(manager->musicSource->clip) << "what plays goes on";
    EXPECT_EQ(manager->audioTracksGame[0].clips.size(), 4u) << "ready-made clips stay";
    // Preparing a race may settle on either track, and a valid future shows that it was the one
    // with notes. This has to be read before the music starts, as that takes the clips from the
    // future. The expectations below follow both outcomes.
    const bool tuneFromNotes = manager->audioTracksGame[1].rendering.valid();
    AudioManager::PlayGameMusic(AudioManager::GameMusicStep::PreTrack);
    EXPECT_EQ(manager->CurrentTrackId(), tuneFromNotes ? "notes" : readyMade) << "the prepared tune plays";
    // One render was the menu song; a second is added only if the tune came from notes.
    EXPECT_EQ(renders, tuneFromNotes ? 2 : 1);
    EXPECT_EQ(manager->audioTracksGame[1].clips.size(), tuneFromNotes ? 2u : 0u);
    if (tuneFromNotes) {
        // The menu song fades out before the tune comes in.
        for (double t = 0.0; t <= AudioManager::kMusicFadeSeconds + 0.05; t += 1.0 / 60.0) engine.Frame(1.0 / 60.0);
        EXPECT_EQ(manager->musicSource->clip, manager->audioTracksGame[1].clips[0]);
    }

    // Menu music asked for with none prepared renders at once.
    manager->PrepareMusic(AudioManager::MusicFor::Race);
    // Finishing the tracks before the count is read keeps a render still under way on a worker
    // from being added to it afterwards. The menu song must then account for the whole difference.
    for (AudioManager::AudioTrack& track : manager->audioTracksGame) track.Finish();
    const int before = renders;
    AudioManager::PlayMenuMusic();
    EXPECT_EQ(renders, before + 1);
    EXPECT_EQ(manager->audioClipsMenu[0].clips.size(), 1u);
    // Starting menu music also drops the race tune's clips.
    EXPECT_TRUE(manager->audioTracksGame[1].clips.empty());
}

}  // namespace
}  // namespace sv
