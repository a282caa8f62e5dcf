// Paths below a folder are resolved through every symbolic link, and what lands outside the
// folder is refused: the assets folder's files, and the files a replayed script writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/asset.h"
#include "platform/core/load_context.h"

namespace {

namespace fs = std::filesystem;

// Builds a throwaway tree with a root folder, a folder beside it and symbolic links between them,
// then checks which paths ResolveInside and Assets accept. The tree is made afresh for each test,
// with links to a folder inside, a folder outside, a file outside and a target that does not
// exist. The destructor restores the assets root, which outlives the test, before deleting the
// tree.
struct Folders : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's tree.
    fs::path top = fs::temp_directory_path() / ("asset_paths_" + std::to_string(::getpid()));
    fs::path root = top / "root", outside = top / "outside";
    std::string savedRoot = engine::Assets::Root();

    Folders() {
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(top);
        fs::create_directories(root / "scenes");
        fs::create_directories(outside);
        std::ofstream(root / "scenes" / "a.json") << "{}";
        std::ofstream(outside / "secret.json") << "{}";
        fs::create_directory_symlink(root / "scenes", root / "alias");  // stays inside
        fs::create_directory_symlink(outside, root / "models");         // leads out
        fs::create_symlink(outside / "secret.json", root / "scenes" / "b.json");
        fs::create_symlink(top / "nothing" / "x.json", root / "dangling.json");
    }
    ~Folders() override {
        engine::Assets::SetRoot(savedRoot);
        // Removes the links themselves and does not follow them.
        fs::remove_all(top);
    }
};

TEST_F(Folders, ResolveInsideFollowsLinksAndRefusesWhatLeaves) {
    struct Case {
        const char* path;
        const char* why;  // empty: resolved inside
    } cases[] = {
        {"scenes/a.json", ""},
        {"alias/a.json", ""},
        {"scenes/new.json", ""},  // need not exist yet
        {"models/secret.json", "leads out of its folder through a symbolic link"},
        {"models/new.glb", "leads out of its folder through a symbolic link"},
        {"scenes/b.json", "leads out of its folder through a symbolic link"},
        {"dangling.json", "goes through a symbolic link to nothing"},
        {"/etc/passwd", "is an absolute path"},
        {"scenes/../../outside/secret.json", "climbs out with \"..\""},
    };
    for (const Case& c : cases) {
        std::string why;
        auto full = engine::ResolveInside(root.string(), c.path, why);
        if (*c.why == '\0') {
            ASSERT_TRUE(full) << c.path << ": " << why;
            // A path through alias must come back under scenes, with the link resolved. The
            // expected side is canonical too, as the temporary folder may itself lie behind a
            // link.
            EXPECT_EQ(fs::path(*full).parent_path(), fs::canonical(root / "scenes")) << c.path;
        } else {
            // The message reads *full only when the check fails, which is when it holds a value.
            EXPECT_FALSE(full) << c.path << " resolved to " << *full;
            EXPECT_EQ(why, c.why) << c.path;
        }
    }
}

TEST_F(Folders, TheAssetsFolderRefusesAFolderLinkedFromOutside) {
    engine::Assets::SetRoot(root.string());
    EXPECT_TRUE(engine::Assets::Exists("alias/a.json"));
    try {
        engine::Assets::ReadJson("models/secret.json");
        ADD_FAILURE() << "read through the link";
    } catch (const engine::DataError& e) {
        EXPECT_STREQ(
            e.what(),
            "models/secret.json: an asset path must stay inside the assets folder, and this one leads "
            "out of its folder through a symbolic link");
    }
}

}  // namespace
