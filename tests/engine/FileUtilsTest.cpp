/*
 * Checks, against a scratch directory, that the read observer hears of a file only when its
 * contents are actually read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char base[] = "/tmp/sr2-fileutils-XXXXXX";
        // mkdtemp overwrites the six X's in place, so the template must be a writable array; the
        // added slash lets the tests append a bare file name.
        mDir = std::string(::mkdtemp(base)) + "/";
        engine::FileUtils::getInstance()->setSearchPaths({mDir});
    }
    void TearDown() override {
        engine::FileUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }
    std::string mDir;
};

TEST_F(FileUtilsTest, ReadObserverIsToldTheFullPathOfEachFileReadAndNothingElse) {
    auto* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files->writeStringToFile("a,b\n", mDir + "table.csv"));
    std::vector<std::string> told;
    files->setReadObserver([&told](const std::string& path) { told.push_back(path); });

    EXPECT_EQ(files->getStringFromFile("table.csv"), "a,b\n");
    EXPECT_TRUE(files->getDataFromFile("missing.csv").empty());
    EXPECT_EQ(files->getFileSize("table.csv"), 4);
    // One entry only: neither the failed read nor the size query is reported.
    EXPECT_EQ(told, std::vector<std::string>{mDir + "table.csv"});

    files->setReadObserver(nullptr);
    files->getStringFromFile("table.csv");
    EXPECT_EQ(told.size(), 1u);
}

}  // namespace
