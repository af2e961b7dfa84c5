// Clips: the clips file and the clip names scene fields are checked against.
#include "engine/audio/clips.h"

#include "engine/audio/audio_source.h"
#include "tests/engine/render/effects_fixture.h"

namespace {

// Checks the loader of the clips file and the clip names used by scene fields. The plain tests
// write files into a temporary folder, or take the game's own, and look at the result and the
// error line. The fixture tests build scenes against a clip table that already holds chime, and
// extend that table to see that clips handed out earlier stay good.
struct BadFile {
  const char* what;
  const char* text;
  const char* error;  // a piece of the one-line error
};

TEST(AudioClips, RejectsBadFilesWithOneLineNamingTheEntry) {
  // In the first case the text has 11 characters and breaks off, so the error points to column 12,
  // just past its end. The other errors name the entry by its index from zero or by its clip name.
  const BadFile cases[] = {
      {"not JSON", "{\"clips\": [", "clips.json:1:12: malformed JSON: syntax error"},
      {"no list", R"({"clip": []})", "expected {\"clips\""},
      {"no length", R"({"clips": [{"name": "a"}]})", "clips[0]: expected"},
      {"length as text", R"({"clips": [{"name": "a", "length": "2"}]})", "clips[0]: expected"},
      {"zero length", R"({"clips": [{"name": "a", "length": 1}, {"name": "b", "length": 0}]})",
       "clips[1]: the clip 'b'"},
      {"negative length", R"({"clips": [{"name": "a", "length": -1}]})", "clips[0]: the clip 'a'"},
      {"empty name", R"({"clips": [{"name": "", "length": 1}]})", "clips[0]"},
      {"twice", R"({"clips": [{"name": "a", "length": 1}, {"name": "a", "length": 2}]})", "'a' is listed twice"},
  };
  test::TempDir dir;
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    // A new table for each case, so that clips read before an error can't make a later case fail
    // as a duplicate.
    tb::AudioClips clips;
    std::string error;
    EXPECT_FALSE(tb::load_audio_clips(dir.write("clips.json", c.text), clips, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  tb::AudioClips clips;
  std::string error;
  // A file that can't be read must also fail with an error that names it.
  EXPECT_FALSE(tb::load_audio_clips(dir / "missing.json", clips, error));
  EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
}

TEST(AudioClips, TheGamesClipsLoad) {
  tb::AudioClips clips;
  std::string error;
  ASSERT_TRUE(tb::load_audio_clips(std::string(TRAILBOUND_TEST_CONTENT_DIR) + "/audio/clips.json", clips, error))
      << error;
  // An empty list would make the load above prove nothing about the entries.
  EXPECT_FALSE(clips.all().empty());
}

struct AudioClipsFields : test::EffectsFixture {};

TEST_F(AudioClipsFields, ASceneNamingAnUnknownClipDoesNotLoad) {
  std::string error;
  // The name is misspelt on purpose. The error must give the object, the component, the field and
  // the bad name, enough to find the typo in a scene.
  EXPECT_FALSE(build(R"({"name": "Sounds", "components": [{"type": "AudioSource", "clip": "chme"}]})", error));
  EXPECT_NE(error.find("object 'Sounds' component AudioSource field 'clip'"), std::string::npos) << error;
  EXPECT_NE(error.find("'chme'"), std::string::npos) << error;

  auto good =
      build(R"({"name": "Sounds", "components": [{"type": "AudioSource", "clip": "chime", "loop": true}]})", error);
  ASSERT_TRUE(good) << error;
  const auto* s = good->find_path("Sounds")->find<tb::AudioSource>();
  EXPECT_EQ(s->clip(), clip("chime"));
  EXPECT_TRUE(s->loop());
}

// A clip taken from the table must keep its name and length while the table grows; 200 additions
// are enough to make storage that moves its entries show up.
TEST_F(AudioClipsFields, ClipsAddedLaterKeepEarlierViewsValid) {
  const tb::AudioClip chime = clip("chime");
  for (int i = 0; i < 200; ++i) clips().add("extra" + std::to_string(i), 1.0);
  EXPECT_EQ(chime.name(), "chime");
  EXPECT_EQ(chime.length(), 1.0);
  // A second clip of the same name is refused, and the first one's length stays in force.
  EXPECT_FALSE(clips().add("chime", 2.0));
  EXPECT_EQ(clip("chime").length(), 1.0);
}

}  // namespace
