// Audio sources: one-shots overlap and end with their clip, stop cuts everything,
// loops follow liveness, the global pause holds every voice and outlives scenes.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_system.h"
#include "tests/engine/render/effects_fixture.h"

namespace {

// Drives a one-shot source and a looping source frame by frame and checks which voices play, where
// each stands in its clip and what the journal records. Sounds lives at the root and starts
// silent; the water loop sits on a hidden child, so a test has to show it before it plays.
// One-shots are started inside tap, and the frames run after it move the voices on. The checks
// rely on chime lasting 1 s and water 0.5 s.
constexpr const char* two_sources = R"({"objects": [
  {"name": "Sounds", "components": [{"type": "AudioSource"}]},
  {"name": "Ground", "children": [
    {"name": "watersource", "shown": false, "components": [{"type": "AudioSource", "clip": "water", "loop": true}]}]}
]})";

struct AudioSource : test::EffectsFixture {
  AudioSource() { load(two_sources); }
  // Looked up on each call and not kept, so the accessors still work after a test loads another
  // scene.
  tb::AudioSource& source() { return get<tb::AudioSource>("Sounds"); }
  tb::AudioSource& loop() { return get<tb::AudioSource>("Ground/watersource"); }
  tb::AudioSystem& audio() { return *world.find_service<tb::AudioSystem>(); }
  // Names of the clips a source plays, in voice order.
  static std::vector<std::string> playing(const tb::AudioSource& s) {
    std::vector<std::string> out;
    for (const tb::Voice& v : s.voices()) {
      // voices() also holds voices that have ended, so each one is tested before its clip is
      // named.
      if (v.active()) out.emplace_back(v.clip.name());
    }
    return out;
  }
};

using Names = std::vector<std::string>;

// The frame count is length times fps: 1.2 s at 50 fps is 60 frames, 0.05 s at 60 fps is 3.
struct EndCase {
  const char* clip;
  double length;
  double fps;
  int frames;  // frames after the start frame on which the clip is no longer heard
};

// The clip must still play one frame before its end and be silent on the next. Sums of steps such
// as 1/60 aren't exact in binary, so an end that drifts by one frame shows here.
TEST_F(AudioSource, OneShotEndsOnTheFrameItsLengthHasPassed) {
  const EndCase cases[] = {
      {"one", 1.0, 60.0, 60},   {"half", 0.5, 60.0, 30}, {"odd", 1.2, 50.0, 60},
      {"short", 0.05, 60.0, 3}, {"tenth", 0.1, 30.0, 3}, {"long", 2.0, 30.0, 60},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.clip);
    // Every case needs its own clip name, because adding a name that is already known is refused.
    clips().add(c.clip, c.length);
    const double dt = 1.0 / c.fps;
    // An ASSERT inside the lambda leaves only the lambda, not the test.
    tap([&] { ASSERT_TRUE(source().play_one_shot(clip(c.clip))); }, dt);
    frames(c.frames - 1, dt);
    EXPECT_TRUE(source().playing());
    frames(1, dt);
    EXPECT_FALSE(source().playing());
  }
}

TEST_F(AudioSource, OneShotsOverlapAndEachEndsWithItsOwnClip) {
  tap([&] {
    source().play_one_shot(clip("chime"));
    source().play_one_shot(clip("water"));
  });
  EXPECT_EQ(playing(source()), (Names{"chime", "water"}));
  EXPECT_EQ(journal.of("clip", "Sounds").size(), 2u);
  frames(29);
  // This is the 30th frame after the start: the first water reaches 30/60 s, its full length, as
  // the second begins. The list therefore still shows one water, not two.
  tap([&] { source().play_one_shot(clip("water")); });  // the first water clip ends in this frame
  EXPECT_EQ(playing(source()), (Names{"chime", "water"}));
  frames(29);
  // 59 frames after its start the chime stands at 59/60 s, and the second water, started 30 frames
  // later, at 29/60 s.
  for (const tb::Voice& v : source().voices()) {
    if (!v.active()) continue;
    EXPECT_NEAR(v.time, v.clip.name() == "chime" ? 59.0 / 60.0 : 29.0 / 60.0, 1e-9) << v.clip.name();
  }
  // One frame more completes both clips, the chime at 60/60 s and the water at 30/60 s.
  frames(1);
  EXPECT_FALSE(source().playing());
}

TEST_F(AudioSource, ANewOneShotOnAFullSourceTakesTheOldestVoice) {
  // Five seconds is far longer than the test runs, so a voice can only go by being replaced.
  clips().add("a", 5.0);
  clips().add("b", 5.0);
  tap([&] { source().play_one_shot(clip("a")); });
  frames(1);
  tap([&] {
    // Counts from 1 because "a" already holds a voice; after this the source is full, and "a" is
    // the oldest.
    for (std::size_t i = 1; i < tb::AudioSource::one_shot_voices; ++i) source().play_one_shot(clip("b"));
  });
  tap([&] { ASSERT_TRUE(source().play_one_shot(clip("chime"))); });
  const Names now = playing(source());
  EXPECT_EQ(std::count(now.begin(), now.end(), "a"), 0);  // the oldest made way
  EXPECT_EQ(std::count(now.begin(), now.end(), "chime"), 1);
  EXPECT_EQ(journal.of("clip", "Sounds").back()["clip"], "chime");
}

TEST_F(AudioSource, StopCutsEveryVoiceAtOnceAndIsJournaledEveryTime) {
  // The loop's object is hidden in the scene, so without this there would be no loop to stop.
  at("Ground/watersource").show();
  tap([&] {
    source().play_one_shot(clip("complete"));
    source().play_one_shot(clip("chime"));
  });
  frames(10);
  source().stop();
  loop().stop();
  // Checked before another frame runs: stop takes effect at once, not at the next update.
  EXPECT_FALSE(source().playing());
  EXPECT_FALSE(loop().playing());
  frames(1);
  EXPECT_FALSE(loop().playing()) << "a stopped loop stays silent while shown";
  source().stop();  // a request to a silent source is still the game's request
  // Both calls on Sounds are recorded, the second on a silent source too. The loop's own stop
  // stands under watersource and isn't counted.
  EXPECT_EQ(journal.of("stop", "Sounds").size(), 2u);

  at("Ground/watersource").hide();
  at("Ground/watersource").show();
  EXPECT_TRUE(loop().looping()) << "showing it again restarts the loop";
}

// play_one_shot returns false and journals nothing, either because the object is hidden or because
// the clip is empty. The empty clip is tried both hidden and shown, so each reason is seen to
// suffice.
TEST_F(AudioSource, OneShotOnAnObjectThatIsNotLivePlaysNothing) {
  at("Sounds").hide();
  EXPECT_FALSE(source().play_one_shot(clip("chime")));
  EXPECT_FALSE(source().play_one_shot(tb::AudioClip()));
  at("Sounds").show();
  EXPECT_FALSE(source().play_one_shot(tb::AudioClip()));
  EXPECT_TRUE(journal.of("clip").empty());
}

struct LiveCase {
  const char* what;
  const char* hide;  // object hidden to end the loop
};

TEST_F(AudioSource, LoopPlaysWhileItsObjectIsLive) {
  const LiveCase cases[] = {{"own object", "Ground/watersource"}, {"parent", "Ground"}};
  for (const LiveCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The counts below are per case, so records from before this pass must go.
    journal.lines.clear();
    at("Ground/watersource").show();
    at("Ground/watersource").show();  // shown already: nothing more
    ASSERT_EQ(journal.of("clip", "watersource").size(), 1u);
    EXPECT_EQ(journal.of("clip", "watersource")[0]["clip"], "water");
    frames(45);  // a loop of 0.5 s wraps instead of ending
    ASSERT_TRUE(loop().looping());
    // 45 frames are 0.75 s; less one full turn of 0.5 s, the voice stands at 0.25 s.
    EXPECT_NEAR(loop().voices()[0].time, 0.25, 1e-9);

    at(c.hide).hide();
    EXPECT_FALSE(loop().playing());
    EXPECT_EQ(journal.of("stop", "watersource").size(), 1u);
    // Puts the scene back as the next case expects it: the parent shown, the loop's object hidden.
    // The records this makes are cleared below.
    at(c.hide).show();
    at("Ground/watersource").hide();
    journal.lines.clear();
  }
}

TEST_F(AudioSource, HidingASilentSourceAndUnloadingTheSceneJournalNoStop) {
  at("Sounds").hide();
  at("Sounds").show();
  at("Ground/watersource").show();
  // A loop and a one-shot are both running when the scene is replaced, so the missing stop records
  // come from unloading, not from silence.
  tap([&] { source().play_one_shot(clip("complete")); });
  load(R"({"name": "Other"})");
  EXPECT_TRUE(journal.of("stop").empty());
}

TEST_F(AudioSource, PauseHoldsEveryVoiceAndSilencesAll) {
  tap([&] {
    at("Ground/watersource").show();
    source().play_one_shot(clip("chime"));
  });
  frames(15);
  audio().set_paused(true);
  // The repeated call changes nothing and must leave no record; the count of two at the end
  // depends on it.
  audio().set_paused(true);
  tap([&] { source().play_one_shot(clip("water")); });  // waits at its start
  // Two seconds, longer than either clip, so a voice that kept running would have ended by now.
  frames(120);
  // Playing and sounding differ: a held voice still plays, but it isn't heard.
  EXPECT_TRUE(source().playing());
  EXPECT_FALSE(source().sounding());
  int heard = 0;
  audio().for_each_sounding([&](const tb::AudioSource&, const tb::Voice&) { ++heard; });
  EXPECT_EQ(heard, 0);

  audio().set_paused(false);
  std::vector<std::pair<std::string, double>> voices;
  audio().for_each_sounding([&](const tb::AudioSource& s, const tb::Voice& v) {
    voices.emplace_back(s.object().name() + ":" + std::string(v.clip.name()), v.time);
  });
  using Heard = std::vector<std::pair<std::string, double>>;
  // Sorted by name so that the test doesn't depend on the order in which sources are visited.
  std::sort(voices.begin(), voices.end());
  ASSERT_EQ(voices.size(), 3u);
  // The chime and the loop ran 15 frames, 0.25 s, before the pause. The second one-shot began
  // during it and still stands at 0.
  const Heard expected = {{"Sounds:chime", 0.25}, {"Sounds:water", 0.0}, {"watersource:water", 0.25}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(voices[i].first, expected[i].first);
    EXPECT_NEAR(voices[i].second, expected[i].second, 1e-9) << expected[i].first;
  }
  // The chime is now at 59/60 s, 15 frames before the pause and 44 after; the water one-shot ended
  // at 0.5 s.
  frames(44);
  EXPECT_EQ(playing(source()), Names{"chime"});
  frames(1);
  EXPECT_EQ(playing(source()), Names{}) << "the chime ends 1 s after its start, not counting the pause";
  const auto pauses = journal.of("audio_pause");
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_EQ(pauses[0]["value"], true);
  EXPECT_EQ(pauses[1]["value"], false);
}

// The pause belongs to the audio system, not to a scene. A loop that goes live in the new scene
// starts its voice but stays unheard until the pause is lifted.
TEST_F(AudioSource, PauseOutlivesTheScene) {
  audio().set_paused(true);
  load(two_sources);
  at("Ground/watersource").show();
  EXPECT_TRUE(audio().paused());
  EXPECT_TRUE(loop().looping());
  EXPECT_FALSE(loop().sounding());
}

}  // namespace
