// --assets DIR is where every data file comes from, the tables read while the game's
// classes register included; a broken table there is one line naming the file and field.
// These start the game program itself: the tables are read once per process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Result {
    int status = -1;
    std::string out, err;
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DataFolder : public ::testing::Test {
protected:
    fs::path dir, assets;

    void SetUp() override {
        const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
        dir =
            fs::path(tmp ? tmp : "/tmp") / ("data_folder_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        assets = dir / "assets";
        fs::copy(SAURHUNT_ASSETS_DIR, assets, fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Changes one value of a JSON file of the copy.
    void Damage(const std::string& file, const json::json_pointer& at, const json& value) {
        json j = json::parse(Slurp(assets / file));
        j[at] = value;
        std::ofstream(assets / file, std::ios::trunc) << j.dump(1);
    }

    Result Game(const std::vector<std::string>& args) {
        std::string line = std::string("'") + SAURHUNT_GAME + "'";
        for (const auto& a : args) line += " '" + a + "'";
        line += " >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        Result r;
        int raw = std::system(line.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        r.out = Slurp(dir / "out.txt");
        r.err = Slurp(dir / "err.txt");
        return r;
    }
    Result Level() {
        return Game({"--assets", assets.string(), "--headless", "--scene", "GamePlay", "--frames", "3"});
    }
};

TEST_F(DataFolder, TheWildlifeTraitsComeFromItAndABrokenFileIsOneLine) {
    ASSERT_EQ(Level().status, 0) << "the copy as it is plays";
    Damage("wildlife/traits.json", json::json_pointer("/prey/1/castsEveryRay"), "yes");
    Result r = Level();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "wildlife/traits.json: field prey[1].castsEveryRay: expected true or false, got \"yes\"\n");
    // Asking the program what it is needs no data.
    r = Game({"--assets", assets.string(), "--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("saurhunt ", 0), 0u) << r.out;
}

TEST_F(DataFolder, TheSpeciesTableComesFromIt) {
    Damage("dinos/species.json", json::json_pointer("/species/0/turnLimit"), "wide");
    Result r = Level();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("dinos/species.json: field species[0].turnLimit: expected a number, got \"wide\""),
              std::string::npos)
        << r.err;
}

// A folder of the data that is a link to somewhere outside it is not read: every path is
// resolved, and what lands outside the data folder is refused naming the file.
TEST_F(DataFolder, AFolderLinkedFromOutsideIsRefused) {
    for (const char* folder : {"scenes", "models"}) {
        SCOPED_TRACE(folder);
        fs::rename(assets / folder, dir / folder);
        fs::create_directory_symlink(dir / folder, assets / folder);
        Result r = Level();
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(std::string(folder) + "/"), std::string::npos) << r.err;
        EXPECT_NE(
            r.err.find("an asset path must stay inside the assets folder, and this one leads out of its "
                       "folder through a symbolic link"),
            std::string::npos)
            << r.err;
        fs::remove(assets / folder);
        fs::rename(dir / folder, assets / folder);
    }
    EXPECT_EQ(Level().status, 0) << "the folders back in place";
}

}  // namespace
