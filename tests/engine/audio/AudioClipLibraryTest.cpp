/*
 * Writes small clip lists into a temporary content folder and checks what the clip library keeps
 * from them and what it logs. The fixture points the engine's resource root at that folder before
 * a test body runs, so the list name "Clips" resolves to Clips.xml there. LoadList gives the
 * number of clips it added, or -1 when the list as a whole is turned down. A bad entry costs just
 * itself, while a bad file adds nothing.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClipLibrary.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

class AudioClipLibraryTest : public wardtest::EngineTest {
protected:
    wardtest::TempDir content;
    AudioClipLibrary& clips = engine.Service<AudioClipLibrary>();
    void SetUp() override { engine.resources().SetRoot(content.path()); }
};

TEST_F(AudioClipLibraryTest, ListKeepsGoodEntriesAndNamesTheLineOfEachBadOne) {
    content.Write("Clips.xml",
                  "<clips version=\"1\">\n"
                  "  <clip name=\"Wheeze\" length=\"1.5\" file=\"sounds/wheeze.ogg\"/>\n"
                  "  <clip length=\"2\"/>\n"
                  "  <clip name=\"Tap\" length=\"short\"/>\n"
                  "  <clip name=\"Wheeze\" length=\"9\"/>\n"
                  "  <sound name=\"Heart\" length=\"1\"/>\n"
                  "  <clip name=\"Heart\" length=\"0.8\"/>\n"
                  "</clips>\n");
    // The first Wheeze and the last Heart count; the four elements between them are dropped.
    EXPECT_EQ(clips.LoadList("Clips"), 2);
    auto wheeze = clips.Find("Wheeze");
    ASSERT_TRUE(wheeze);
    EXPECT_FLOAT_EQ(wheeze->length, 1.5f);  // the first of the two entries
    EXPECT_EQ(wheeze->file, "sounds/wheeze.ogg");
    // Heart comes after the bad entries, so finding it shows that loading went on past them.
    EXPECT_TRUE(clips.Contains("Heart"));
    EXPECT_FALSE(clips.Contains("Tap"));
    EXPECT_TRUE(log.Contains("Clips.xml:3: <clip> needs a name", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Clips.xml:4: clip \"Tap\" needs length", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Clips.xml:5: clip \"Wheeze\" is listed twice", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Clips.xml:6: unknown element <sound>", LogLevel::Warn));
}

TEST_F(AudioClipLibraryTest, UnreadableListsAddNothing) {
    struct Case {
        const char* text;  // null: no file
        const char* logged;
    };
    const Case cases[] = {
        {nullptr, "clip list \"Clips\" not found"},
        {"<clips>\n<clip name=\"A\" length=\"1\">\n</clips>", "Clips.xml:3: not well-formed XML"},
        {"<sounds/>", "Clips.xml:1: expected the root element <clips"},
        {"<clips version=\"2\"><clip name=\"A\" length=\"1\"/></clips>", "version \"2\" is not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Removes the list of the previous case, without which the null case would still find a
        // file.
        std::filesystem::remove(content / "Clips.xml");
        if (c.text) content.Write("Clips.xml", c.text);
        log.Clear();
        EXPECT_EQ(clips.LoadList("Clips"), -1);
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error)) << (log.Lines().empty() ? "" : log.Lines().back());
        // Two of the cases hold a clip A that looks complete, so a size of zero shows that nothing
        // is kept from a rejected list.
        EXPECT_EQ(clips.size(), 0u);
    }
}

}  // namespace
