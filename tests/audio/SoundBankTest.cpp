/*
 * Tests the shipped SoundBank by letting it fill managers, cars, pickups, tunes and road surfaces,
 * then looking at the samples that arrive rather than at file names. Most tests gather clips into
 * a list of Named entries and end in ExpectAllDistinct, which compares them pairwise through
 * SameSound. The engine test goes further: RecordedEngineNote plays a car in a test audio world,
 * records the mix, and StrongestFrequency finds its pitch. Clips are asserted to exist before they
 * are dereferenced, and a car's engine is installed while the car is still inactive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/audio/SoundBank.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/EngineSound.h"
#include "engine/audio/MusicSong.h"
#include "engine/scene/GameObject.h"
#include "race/car/CarAudio.h"
#include "track/Pickups.h"
#include "track/RoadSurfaceData.h"
#include "track/tools/TrackContent.h"
#include "visuals/CarVisualLibrary.h"
#include "visuals/model/CarShape.h"

namespace sv {
namespace {

using test::kRate;

/// A named clip of the game, where it was found.
struct Named {
    // Used only in failure messages, so two entries may share the same text, as the two crash roll
    // clips do.
    std::string where;
    std::shared_ptr<AudioClip> clip;
};

/// Two clips are the same sound when their samples are equal.
bool SameSound(const AudioClip& a, const AudioClip& b) {
    // The comparison is exact, sample by sample, so a copy that differs in one sample or in length
    // counts as another sound. Both clips must exist, because callers pass dereferenced pointers.
    return a.Channels() == b.Channels() && a.Data() == b.Data();
}

/// Frequency (Hz, 1 Hz steps) of the strongest component of `mono` between `lowHz` and `highHz`.
float StrongestFrequency(const std::vector<float>& mono, float lowHz, float highHz) {
    float best = lowHz;
    // Power is never negative, so starting below zero makes the first bin win even for silence,
    // which then reports `lowHz`. Later bins must be strictly stronger, so a tie keeps the lower
    // frequency.
    double bestPower = -1.0;
    for (float hz = lowHz; hz <= highHz; hz += 1.0f) {
        // Goertzel: the power of one frequency bin.
        const double w = 2.0 * 3.14159265358979 * hz / kRate;
        // This coefficient depends only on the bin, so the sample loop needs just one
        // multiplication per sample. The cost is bins times samples: 20 to 600 Hz makes 581 passes
        // over the recording.
        const double c = 2.0 * std::cos(w);
        double s1 = 0.0;
        double s2 = 0.0;
        for (float x : mono) {
            const double s = x + c * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        // The last two filter states give the squared magnitude directly, without complex numbers.
        // It is not divided by the length, which is harmless here because all bins see the same
        // samples.
        const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = hz;
        }
    }
    return best;
}

// Each pair is compared once, since `j` starts after `i`: four clips give six comparisons. EXPECT
// rather than ASSERT lets one run report every clashing pair.
void ExpectAllDistinct(const std::vector<Named>& clips) {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        for (std::size_t j = i + 1; j < clips.size(); ++j) {
            EXPECT_FALSE(SameSound(*clips[i].clip, *clips[j].clip)) << clips[i].where << " and " << clips[j].where;
        }
    }
}

TEST(SoundBank, EveryClipTheManagerAndTheCarNameExistsAndIsItsOwnSound) {
    test::AudioWorld world;
    const SoundBank& bank = SoundBank::Shipped();
    // The false argument creates the object inactive, so the components can be filled before they
    // start.
    GameObject& root = GameObject::Create("Audio", nullptr, false);
    AudioManager& manager = root.AddComponent<AudioManager>();
    bank.FillManager(manager);
    CarAudio& car = GameObject::Create("Car", nullptr, false).AddComponent<CarAudio>();
    bank.FillCar(car);

    std::vector<Named> clips;
    for (const SoundBank::ManagerClip& entry : SoundBank::ManagerClips()) {
        // The table entry holds a pointer to a member of AudioManager, so this reads the very
        // field that FillManager was to set. A field missing from the table is not checked here.
        const std::shared_ptr<AudioClip>& clip = manager.*entry.clip;
        ASSERT_TRUE(clip) << entry.field << " has no sound (recipe " << entry.recipe << ")";
        // A clip that exists but is almost empty, 5 ms or less, fails as well.
        EXPECT_GT(clip->Length(), 0.005f) << entry.field;
        EXPECT_LE(test::Peak(clip->Data()), 0.95f) << entry.field << " clips";
        clips.push_back({entry.field, clip});
    }
    // The pairs copy the shared pointers, so the list has to be built after FillCar; built earlier
    // it would hold the values from before the fill.
    const std::pair<const char*, std::shared_ptr<AudioClip>> carClips[] = {
        {"crash", car.audioClipCrash},
        {"spin", car.audioClipSpin},
        {"jump", car.audioClipJump},
        {"land", car.audioClipLand},
        {"explosion", car.audioClipExplosion},
        {"boost start", car.audioClipBoostStart},
        {"boost loop", car.audioClipBoostLoop},
        {"boost end", car.audioClipBoostEnd},
        {"tyre bounce", car.audioClipCrashTireBounce},
        {"engine start", car.audioClipStartEngine}};
    for (const auto& [where, clip] : carClips) {
        ASSERT_TRUE(clip) << "the car's " << where << " has no sound";
        clips.push_back({std::string("car ") + where, clip});
    }
    // These two fields are lists, so their sizes are asserted first; an empty list would otherwise
    // pass through the loops below without checking anything.
    ASSERT_EQ(car.audioClipsCrashRoll.size(), 2u);
    ASSERT_EQ(car.audioClipsMufflers.size(), 3u);
    for (const auto& clip : car.audioClipsCrashRoll) clips.push_back({"car crash roll", clip});
    for (const auto& clip : car.audioClipsMufflers) clips.push_back({"car muffler pop", clip});
    // The race scene's sounds have no component to fill in this test, so they are fetched from the
    // bank by recipe name.
    for (const SoundBank::SceneClip& entry : SoundBank::RaceSceneClips()) {
        std::shared_ptr<AudioClip> clip = bank.Effect(entry.recipe);
        ASSERT_TRUE(clip) << "the race's " << entry.where << " has no sound (recipe " << entry.recipe << ")";
        EXPECT_LE(test::Peak(clip->Data()), 0.95f) << entry.where << " clips";
        clips.push_back({std::string("race ") + entry.where, clip});
    }
    // Manager, car and race clips share one list, so a car sound that repeats a manager sound
    // fails too, not only repeats within one group.
    ExpectAllDistinct(clips);
}

TEST(SoundBank, PickUpsUnderATrackGetTheirCollectClipsInactiveOnesToo) {
    test::AudioWorld world;
    const SoundBank& bank = SoundBank::Shipped();
    GameObject& track = GameObject::Create("Track", nullptr, false);
    // Both the track and the section are inactive, and the pickups sit at different depths: the
    // crate directly under the track, the others one level further down. FillPickups therefore has
    // to search the whole tree, including inactive objects.
    GameObject& section = GameObject::Create("Section", &track.transform(), false);
    Coin& coin = GameObject::Create("Coin", &section.transform()).AddComponent<Coin>();
    RoadColliderMoney& money = GameObject::Create("Money", &section.transform()).AddComponent<RoadColliderMoney>();
    BoostCrate& crate = GameObject::Create("Crate", &track.transform()).AddComponent<BoostCrate>();
    RepairWrench& wrench = GameObject::Create("Wrench", &section.transform()).AddComponent<RepairWrench>();
    bank.FillPickups(track.transform());
    // Comparing shared pointers checks identity, so the pickup must hold the same clip object that
    // Effect returns, not an equal copy.
    EXPECT_EQ(coin.audioClipCollect, bank.Effect(SoundBank::kPickupCoin));
    EXPECT_EQ(money.audioClipCollect, bank.Effect(SoundBank::kPickupMoney));
    EXPECT_EQ(crate.audioClipCollect, bank.Effect(SoundBank::kPickupBoost));
    EXPECT_EQ(wrench.audioClipCollect, bank.Effect(SoundBank::kPickupWrench));
    for (const auto& clip :
         {coin.audioClipCollect, money.audioClipCollect, crate.audioClipCollect, wrench.audioClipCollect}) {
        // Two null pointers compare equal, so the identity checks above would also pass if the
        // bank had no such sounds. This closes that gap.
        EXPECT_TRUE(clip);
    }
}

TEST(SoundBank, MenuMusicAndThreeRaceTunesEachWithItsOwnLoops) {
    const SoundBank& bank = SoundBank::Shipped();
    ASSERT_FALSE(bank.MenuMusic().empty());
    ASSERT_GE(bank.RaceMusic().size(), 3u);
    std::vector<Named> clips;
    // The loop variable is a copy on purpose: Prepare fills the clips of the copy, so the bank's
    // own record still holds only notes for whoever reads it next.
    for (AudioManager::MusicPiece song : bank.MenuMusic()) {
        EXPECT_TRUE(song.clips.empty()) << "kept as notes until prepared";
        song.Prepare();
        ASSERT_EQ(song.clips.size(), 1u);
        clips.push_back({"menu " + song.clips[0]->name, song.clips[0]});
    }
    std::set<std::string> ids;
    for (AudioManager::AudioTrack track : bank.RaceMusic()) {
        EXPECT_TRUE(track.clips.empty()) << track.trackId << " is kept as notes until prepared";
        track.Prepare();
        // `insert` returns false in `second` when the id is already in the set, which is how a
        // repeated id shows up.
        EXPECT_TRUE(ids.insert(track.trackId).second) << "two race tunes are called " << track.trackId;
        ASSERT_TRUE(track.IsPlayable()) << track.trackId;
        // `trackOrder` lists the sections in playing order, as indices that are compared below
        // with `preTrack` and `postTrack`.
        EXPECT_GE(track.trackOrder.size(), 3u) << track.trackId << ": the race sequence changes sections";
        // The loops before and after the race are not parts of the race sequence.
        for (int index : track.trackOrder) {
            EXPECT_NE(index, track.preTrack) << track.trackId;
            EXPECT_NE(index, track.postTrack) << track.trackId;
        }
        for (const auto& clip : track.clips) {
            EXPECT_EQ(clip->Channels(), 2);
            const float peak = test::Peak(clip->Data());
            // The two bounds frame the loudness: the peak must stay above 0.2 and below 0.95, so
            // both a near-silent render and one close to full scale fail.
            EXPECT_LT(peak, 0.95f) << clip->name << " clips";
            EXPECT_GT(peak, 0.2f) << clip->name << " is all but silent";
            clips.push_back({clip->name, clip});
        }
    }
    ExpectAllDistinct(clips);
}

TEST(SoundBank, RaceTunesDifferInTempo) {
    // Three tunes that share a tempo would sound like one song: each song file has its own.
    std::set<double> steps;
    // The songs are read straight from their files, without the bank, so a tune added to the bank
    // must also be added to this list to be covered.
    for (const char* name : {"race", "race-neon", "race-dust"}) {
        auto song = MusicSong::Load(std::filesystem::path(SORVANTA_ASSET_DIR) / "sound" / "music" /
                                    (std::string(name) + ".json"));
        ASSERT_TRUE(song) << name;
        steps.insert(song->StepSeconds());
    }
    // The set drops equal step lengths, so three entries mean three different tempos. The
    // comparison is exact, so even a tiny difference counts.
    EXPECT_EQ(steps.size(), 3u);
}

TEST(SoundBank, EverySurfaceRollsAndSlidesWithItsOwnLoops) {
    test::AudioWorld world;
    auto content = TrackContent::LoadFolder(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "tracks");
    ASSERT_TRUE(content);
    std::vector<Named> clips;
    // The cast relies on the surface types being numbered from 0 to `kSurfaceTypeCount` - 1
    // without gaps.
    for (int type = 0; type < RoadSurfaceData::kSurfaceTypeCount; ++type) {
        auto surface = content->FindSurface(static_cast<RoadSurfaceData::SurfaceType>(type));
        ASSERT_TRUE(surface) << type;
        // WithSounds hands back a separate record with the clips set. The content's record is
        // shared, so the checks below make sure that it gains no clip and that the copy keeps the
        // other values.
        auto heard = SoundBank::Shipped().WithSounds(surface);
        const std::string name(RoadSurfaceData::TypeName(surface->type));
        ASSERT_TRUE(heard->moveAudioClip) << name << " rolls in silence";
        ASSERT_TRUE(heard->skidAudioClip) << name << " slides in silence";
        EXPECT_FALSE(surface->moveAudioClip) << "the shared record is left as it is";
        EXPECT_EQ(heard->minSkidGrip, surface->minSkidGrip) << "the copy keeps the surface's grip";
        clips.push_back({name + " rolling", heard->moveAudioClip});
        clips.push_back({name + " sliding", heard->skidAudioClip});
    }
    ExpectAllDistinct(clips);
}

TEST(SoundBank, LoopsJoinWithoutAStepOrADip) {
    test::AudioWorld world;
    for (const char* name :
         {"rollAsphalt", "skidAsphalt", "skidGravel", "carBoostLoop", "spoilerMotorLoop", "carFire"}) {
        std::shared_ptr<AudioClip> clip = SoundBank::Shipped().Effect(name);
        ASSERT_TRUE(clip) << name;
        const std::vector<float>& pcm = clip->Data();
        const std::size_t n = pcm.size();
        // More than half a second is needed for the windows below: with 0.1 s on either side of
        // the middle, `n / 2 - window` stays positive and the unsigned subtraction cannot wrap.
        ASSERT_GT(n, static_cast<std::size_t>(kRate / 2)) << name;
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < n; ++i) largestStep = std::max(largestStep, std::fabs(pcm[i] - pcm[i - 1]));
        // When looping, the last sample is followed by the first, so that jump is held against the
        // largest jump inside the clip. If neighbours differ by at most 0.08, a seam from 0.30 to
        // 0.36 passes and one from 0.30 to 0.45 would be heard as a click.
        EXPECT_LE(std::fabs(pcm.front() - pcm.back()), largestStep)
            << name << ": the seam steps further than the sound";
        // Around the seam the sound is as loud as in the middle: the cross-fade neither dips nor swells.
        const auto window = static_cast<std::size_t>(0.1 * kRate);
        // The tail goes first and the head after it, the order in which a loop plays them. That
        // gives 0.2 s around the seam, as long as the stretch measured in the middle.
        std::vector<float> seam(pcm.end() - static_cast<long>(window), pcm.end());
        seam.insert(seam.end(), pcm.begin(), pcm.begin() + static_cast<long>(window));
        const float middle = test::Rms(pcm, n / 2 - window, n / 2 + window);
        // The ratio may lie between 0.7 and 1.3, which leaves room for the natural unevenness of
        // noisy sounds.
        EXPECT_NEAR(test::Rms(seam) / middle, 1.0f, 0.3f) << name;
    }
}

/// The dominant note (Hz) of a car's engine sound at `rpm` and full throttle, recorded from the mix.
float RecordedEngineNote(std::string_view engine, float rpm, int* cylinders) {
    test::AudioWorld world;
    GameObject& car = GameObject::Create("Car", nullptr, false);
    CarAudio& audio = car.AddComponent<CarAudio>();
    // The engine is installed while the car is inactive; activating the car and running one frame
    // then brings up the EngineSound read below.
    SoundBank::Shipped().InstallEngine(audio, engine);
    car.SetActive(true);
    world.Frames(1);
    EngineSound* note = audio.engine.Get();
    // On this path `*cylinders` keeps the caller's value. The caller starts it at 0, so its
    // ASSERT_GT stops the test before 0 is used as a divisor.
    if (!note) return 0.0f;
    *cylinders = note->settings.cylinders;
    note->gasPedalValue = 1.0f;
    note->currentRpm = rpm;
    // These frames run before the recording starts, so the new pedal and speed values have already
    // taken effect when the first sample is kept.
    world.Frames(8);
    world.audio.StartRecording();
    world.Frames(30);
    return StrongestFrequency(test::Left(world.audio.StopRecording()), 20.0f, 600.0f);
}

TEST(SoundBank, EachCarModelHasItsOwnEngineNote) {
    const SoundBank& bank = SoundBank::Shipped();
    std::set<std::string> engines;
    for (const CarShape& shape : CarVisualLibrary::Shipped().Models()) {
        EXPECT_TRUE(bank.Engine(shape.engine)) << shape.ident << " names no engine record (\"" << shape.engine << "\")";
        engines.insert(shape.engine);
    }
    EXPECT_EQ(engines.size(), CarVisualLibrary::Shipped().Models().size()) << "two models share an engine note";

    // The hatchback's small three and the muscle car's V8, heard in the mix at the same speed: the note follows each
    // car's own firing rate, so the two are far apart.
    auto engineOf = [](const char* ident) {
        for (const CarShape& shape : CarVisualLibrary::Shipped().Models())
            if (shape.ident == ident) return shape.engine;
        return std::string();
    };
    constexpr float kRpm = 3000.0f;
    int hatchCylinders = 0;
    int muscleCylinders = 0;
    const float hatch = RecordedEngineNote(engineOf("hatchback"), kRpm, &hatchCylinders);
    const float muscle = RecordedEngineNote(engineOf("muscle"), kRpm, &muscleCylinders);
    ASSERT_GT(hatchCylinders, 0);
    ASSERT_GT(muscleCylinders, 0);
    EXPECT_NE(hatchCylinders, muscleCylinders);
    // A four-stroke cylinder fires once in two turns, so 3000 rpm gives 3000 / 120 = 25 firings a
    // second per cylinder. Three cylinders should be heard near 75 Hz and eight near 200 Hz, each
    // within 15 %, and both inside the range searched.
    EXPECT_NEAR(hatch / (kRpm / 120.0f * static_cast<float>(hatchCylinders)), 1.0f, 0.15f);
    EXPECT_NEAR(muscle / (kRpm / 120.0f * static_cast<float>(muscleCylinders)), 1.0f, 0.15f);
    // 200 / 75 is about 2.7, well over the limit. Taking the larger over the smaller makes the
    // check independent of which car is higher.
    EXPECT_GT(std::max(hatch, muscle) / std::min(hatch, muscle), 1.5f);
}

TEST(SoundBank, AnUnknownEngineGivesTheDefaultNoteWithoutLayers) {
    test::AudioWorld world;
    GameObject& car = GameObject::Create("Car", nullptr, false);
    CarAudio& audio = car.AddComponent<CarAudio>();
    SoundBank::Shipped().InstallEngine(audio, "v8muscle");
    ASSERT_TRUE(audio.engineSound);
    // The true argument includes inactive objects, which is needed because this car is never
    // activated.
    EXPECT_TRUE(audio.engineSound->GetComponentInChildren<EngineSoundSupercharger>(true));
    // Installing again before the car starts replaces the layers rather than adding to them.
    SoundBank::Shipped().InstallEngine(audio, "");
    ASSERT_TRUE(audio.engineSound);
    EXPECT_FALSE(audio.engineSound->GetComponentInChildren<EngineSoundSupercharger>(true));
    // Compared with freshly built settings rather than a fixed number, so the test follows a
    // change of the default.
    EXPECT_EQ(audio.engineSettings.cylinders, EngineSoundSettings{}.cylinders);
}

}  // namespace
}  // namespace sv
