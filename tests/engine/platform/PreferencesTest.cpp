/*
 * Writes preferences to a JSON file in a temporary directory and opens a second store on the same
 * path to see what reached the disk. Changes are made in memory and saved by Flush, which writes a
 * temporary file and then renames it over the real one. The tests also cover a process that dies
 * between those two steps, values read as the wrong type, and a file that does not parse.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Preferences.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using engine::Preferences;

TEST(Preferences, ValuesSurviveAReload) {
    wardtest::TempDir dir;
    {
        // The inner scope ends this store before the next one opens, so the values below must come
        // from the file.
        Preferences p(dir / "preferences.json");
        p.SetString("PlayerName", "Ana Ruiz");
        p.SetInt("NS1A_CurrentScore", 35);
        p.SetInt("gone", 1);
        p.DeleteKey("gone");
        ASSERT_TRUE(p.Flush());
    }
    Preferences p(dir / "preferences.json");
    EXPECT_EQ(p.GetString("PlayerName"), "Ana Ruiz");
    EXPECT_EQ(p.GetInt("NS1A_CurrentScore"), 35);
    EXPECT_FALSE(p.HasKey("gone"));
    EXPECT_EQ(p.GetInt("missing", 7), 7);
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("PlayerName"));
}

TEST(Preferences, WrongTypeIsLoggedAndYieldsTheFallback) {
    wardtest::TempDir dir;
    wardtest::LogCapture log;
    Preferences p(dir / "p.json");
    p.SetString("name", "x");
    p.SetInt("n", 3);
    // The stored text is not converted; the caller's fallback comes back and a warning is logged.
    EXPECT_EQ(p.GetInt("name", -1), -1);
    EXPECT_EQ(p.GetString("n", "fb"), "fb");
    EXPECT_TRUE(log.Contains("\"name\" holds a text", engine::LogLevel::Warn));
}

// The process dies after the new file is written and before it replaces the old one: the old
// values must still be there, whole.
TEST(Preferences, CrashBetweenWriteAndRenameKeepsTheOldFile) {
    wardtest::TempDir dir;
    {
        Preferences p(dir / "preferences.json");
        p.SetInt("NS1A_CurrentScenario", 4);
        ASSERT_TRUE(p.Flush());
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child alone: after fork it has its own memory, so the parent's later flush
        // still renames. _exit skips the exit handlers copied from the test process.
        engine::AtomicFile::beforeRename = [](const std::filesystem::path&) { _exit(0); };
        Preferences p(dir / "preferences.json");
        p.SetInt("NS1A_CurrentScenario", 9);
        p.Flush();
        // A different status from the hook's 0, so a flush that never reached the hook fails the
        // test.
        _exit(1);  // not reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child should have died before the rename";
    // Proves that the child died after writing and not before.
    EXPECT_TRUE(std::filesystem::exists(dir / "preferences.json.tmp"));
    Preferences p(dir / "preferences.json");
    EXPECT_EQ(p.GetInt("NS1A_CurrentScenario"), 4);
    // The next flush replaces the leftover temporary file.
    p.SetInt("NS1A_CurrentScenario", 5);
    ASSERT_TRUE(p.Flush());
    EXPECT_EQ(Preferences(dir / "preferences.json").GetInt("NS1A_CurrentScenario"), 5);
}

TEST(Preferences, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    wardtest::TempDir dir;
    wardtest::LogCapture log;
    // Cut off inside a string, as a partial write would leave it.
    dir.Write("preferences.json", "{\"PlayerName\": \"Ana");
    Preferences p(dir / "preferences.json");
    EXPECT_FALSE(p.HasKey("PlayerName"));
    // The damaged text is kept byte for byte under a new name, so it can still be recovered by
    // hand.
    EXPECT_EQ(dir.Read("preferences.json.damaged"), "{\"PlayerName\": \"Ana");
    EXPECT_TRUE(log.Contains("not a JSON object", engine::LogLevel::Error));
}
