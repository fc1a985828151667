#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "TempFolder.h"
#include "storage/Storage.h"

namespace game {
namespace {

// A save record told apart by its streak.
Version::GameData_v8 record(int streak) {
    Version::GameData_v8 d;
    d.maxS = streak;
    d.s = true;
    d.l[streak % 28] = true;
    d.ca[streak % 29] = streak % 7;
    return d;
}

// A child process saves new records as fast as it can and is killed with SIGKILL at a
// random moment; each time the next start must find the last good record or a newer
// one of the sequence, never the defaults.
TEST(CrashSafetyTest, KillingTheProcessAtRandomMomentsOfSavingAlwaysLeavesALoadableSave) {
    testing::TempFolder folder;
    const std::string saveFile = folder.file("device.dat");
    const std::string versionFile = folder.file("version.dat");
    ASSERT_TRUE(Storage::save(record(1), saveFile, versionFile));
    int lastGood = 1;
    std::mt19937 random(12345);
    for (int round = 0; round < 12; ++round) {
        const int from = lastGood + 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = from;; ++i) Storage::save(record(i), saveFile, versionFile);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(200, 20000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const Version::GameData_v8 loaded = Storage::load(saveFile, versionFile);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_GE(loaded.maxS, lastGood) << "the last good save was lost";
        EXPECT_FALSE(loaded.gpgs) << "defaults came back";
        EXPECT_EQ(loaded, record(loaded.maxS));
        lastGood = loaded.maxS;
    }
}

}  // namespace
}  // namespace game
