/*
 * Runs the prefs subcommand in three stages: gather words and flags, check the whole request, then
 * open the store and act. A mistyped command therefore returns 2 before a store is opened. list
 * and get open it with look access, set and reset with play access. Exit code 1 is for a set or
 * reset whose change did not last.
 */
#include <iostream>

#include "app/arg_reader.h"
#include "app/commands.h"
#include "engine/core/one_line.h"
#include "engine/services/prefs_store.h"
#include "game/game_keys.h"

namespace app {

namespace {
// The help names the last level's keys ("Level9") in its own words.
static_assert(game::level_count == 10, "trailbound prefs --help lists the keys of ten levels");
// The keys are written out by hand and must follow game/game_keys.h; the assertion above guards
// only the number of levels.
constexpr const char* prefs_help =
    "usage: trailbound prefs list | get KEY | set KEY INT | reset [--prefs PATH]\n"
    "Reads and writes the stored preferences (progress and settings).\n"
    "  list         every stored key with its value, then every record with its size\n"
    "  get KEY      the value under KEY (0 when never written)\n"
    "  set KEY INT  stores INT (a 32-bit integer) under KEY\n"
    "  reset        removes every stored key and record: progress, settings, best times\n"
    "               and ghosts start afresh\n"
    "  --prefs PATH the store file (default: the player's own); list and get only read it,\n"
    "               and make nothing that is not there\n"
    "The keys the game uses (names are case-sensitive; other keys are stored but never read):\n"
    "  Level0 .. Level9  1 once the level of that index is finished (Level0: the first level)\n"
    "  Music             1: music on, 0: off\n"
    "  Controls          0: steering wheel, 1: touch buttons\n"
    "Beside them, the player's records (the game's own keys never depend on them):\n"
    "  BestTime0 .. BestTime9  the level's best time in milliseconds, from its opening's end\n"
    "                          (or skip) to the finish\n"
    "  HideGhost         1: no ghost of the best run in later runs, 0: the ghost drives\n"
    "  Ghost0 .. Ghost9  records (listed, not set here): the best run's jeep, for its ghost\n";

// A key the game never reads is most likely a slip ("level3"); the command still does
// as asked, since a developer may mean it.
void warn_unless_game_key(const std::string& key, std::ostream& err) {
  // Keys of the records pass as known too, so "BestTime3" brings no warning. "level3" brings the
  // hint "Level3", while a key with no near match, such as "speed", points to the help instead.
  if (game::is_known_key(key)) return;
  const std::string_view like = game::game_key_like(key);
  err << tb::one_line("warning: prefs: the game never uses the key '" + key + "'" +
                      (like.empty() ? std::string(" (see trailbound prefs --help)")
                                    : " (did you mean '" + std::string(like) + "'?)"))
      << "\n";
}
}  // namespace

int prefs_command(const Args& args, std::ostream& out, std::ostream& err) {
  // Help is looked for before anything is checked, so it wins wherever it stands, even in an
  // otherwise wrong command.
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      out << prefs_help;
      return 0;
    }
  }
  ArgReader r(args, "prefs");
  std::string path;
  std::vector<std::string> words;
  // Flags may stand before, between or after the words. Only a double dash marks one, so in "set
  // Music -1" the -1 stays a word and reaches the integer check. If --prefs is repeated, the last
  // path counts.
  while (auto a = r.next()) {
    if (*a == "--prefs") {
      if (auto v = r.value_of(*a)) path = *v;
    } else if (a->rfind("--", 0) == 0) {
      r.fail("unknown flag '" + *a + "' (see trailbound prefs --help)");
    } else {
      words.push_back(*a);
    }
  }
  std::int32_t value = 0;
  if (!r.failed()) {
    const std::string verb = words.empty() ? std::string() : words[0];
    // The number of words the action takes, itself included, with 0 for an unknown one: "get
    // Music" has the 2 it wants, "get" alone has 1 and is told it needs KEY.
    const std::size_t want = verb == "list" || verb == "reset" ? 1 : verb == "get" ? 2 : verb == "set" ? 3 : 0;
    if (want == 0) {
      r.fail(words.empty() ? "needs list, get, set or reset" : "unknown action '" + verb + "'");
    } else if (words.size() != want) {
      r.fail(verb + (verb == "get" ? " needs KEY" : verb == "set" ? " needs KEY INT" : " takes no more arguments"));
    } else if (want >= 2 && words[1].empty()) {
      r.fail("KEY must not be empty");
    } else if (verb == "set") {
      // INT is read before the store is opened, so 2147483648, one past the 32-bit range, is
      // refused with nothing written.
      if (auto n = r.integer("INT", words[2], INT32_MIN, INT32_MAX)) value = static_cast<std::int32_t>(*n);
    }
  }
  if (r.failed()) {
    err << r.error() << "\n";
    return 2;
  }

  const std::string& verb = words[0];
  // Only a warning: the action goes ahead with the key as typed.
  if (verb == "get" || verb == "set") warn_unless_game_key(words[1], err);
  const tb::PrefsAccess access = verb == "list" || verb == "get" ? tb::PrefsAccess::look : tb::PrefsAccess::play;
  auto warn = [&](std::string_view line) { err << "warning: " << line << "\n"; };
  std::string refusal;
  std::unique_ptr<tb::PrefsStore> store = path.empty() ? tb::open_default_prefs_store(warn, access, refusal)
                                                       : tb::open_prefs_store(path, warn, access, refusal);
  if (!store) {
    err << "trailbound prefs: " << refusal << "\n";
    return 2;
  }
  // A store that fell back to memory takes a set or reset and forgets it at once: that
  // is a failure, not a success (the warning above said why).
  const std::string asked = path.empty() ? tb::default_prefs_path() : path;
  // Compares where the store is with where it was asked to be. An explicit --prefs :memory: counts
  // as kept, since the user chose it; a default path that is itself ":memory:" does not, and
  // neither does a store that opened anywhere else.
  const bool kept = path == ":memory:" || (asked != ":memory:" && store->location() == asked);
  // list and get ignore kept: they change nothing that could be lost, so they return 0 even on a
  // fallback store.
  if (verb == "list") {
    for (const auto& [key, v] : store->entries()) out << key << " " << v << "\n";
    for (const auto& [key, size] : store->record_entries()) out << key << " (record, " << size << " bytes)\n";
  } else if (verb == "get") {
    out << store->read(words[1]) << "\n";
  } else if (verb == "set") {
    // The write comes first, so the value reaches even a fallback store before the command returns
    // 1.
    if (!store->write(words[1], value) || !kept) return 1;
  } else if (!store->clear() || !kept) {
    return 1;
  }
  return 0;
}

}  // namespace app
