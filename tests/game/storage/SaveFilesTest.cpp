/*
 * Tests the save file and version file from their bytes up to whole interrupted saves. The codec
 * tests fix the record layout and the refusal of damaged input. The storage tests then save and
 * load a pair in a temporary folder, where the version file holds the digest of the save file and
 * so decides whether it is accepted. The later tests swap entries in the process-wide table of
 * disk calls to make a save fail or stop midway, and must put the healthy table back before the
 * next test runs.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Md5.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/storage/Files.h"
#include "simulation/Util.h"
#include "storage/SaveCodec.h"
#include "storage/Storage.h"

namespace game {
namespace {

namespace files = engine::files;
using Bytes = std::vector<std::uint8_t>;
using testing::LogCapture;
using testing::TempFolder;

// Gives each cell of c0 its own value, i * 100 + k, so that swapped rows or columns show up in a
// comparison: c0[6][11] is 611. gpgs stays false, which sets this record apart from the first-run
// one.
Version::GameData_v8 sampleData() {
    Version::GameData_v8 d;
    d.nO = 5;
    d.tO = 2;
    d.b = true;
    d.s = true;
    d.j = 3;
    for (int i = 0; i < 7; ++i)
        for (int k = 0; k < 12; ++k) d.c0[i][k] = i * 100 + k;
    d.l[0] = d.l[27] = true;
    for (int k = 0; k < 29; ++k) d.ca[k] = k % 4;
    d.maxS = 321;
    d.h = 2.5f;
    d.cal = -0.125f;
    d.p = true;
    return d;
}

// The record that load must return when there is no save or when it refuses the one it finds. A
// plainly constructed record has gpgs false, so it would not compare equal.
Version::GameData_v8 firstRun() {
    Version::GameData_v8 d;
    d.gpgs = true;
    return d;
}

// Reads four bytes, lowest first. The top byte is widened to unsigned before its shift because an
// int could not hold 0xFF << 24; four 0xFF bytes give -1.
std::int32_t int32At(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                     std::uint32_t{b[at + 3]} << 24);
}

// Looks at the raw bytes first and then at the parsed records. In the size sum, a row of c0 takes
// 58 bytes: 1 for the record type, 4 for the id, 4 for the length, 1 for the element type and 12 x
// 4 for the numbers.
TEST(SaveCodec, SaveFileHoldsTheTwelveObjectsInOrder) {
    const Bytes bytes = SaveCodec::encode(sampleData());
    // Header: root 1, header -1, version 1.0; the library record follows as id 2.
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(int32At(bytes, 1), 1);
    EXPECT_EQ(int32At(bytes, 5), -1);
    EXPECT_EQ(int32At(bytes, 9), 1);
    EXPECT_EQ(int32At(bytes, 13), 0);
    EXPECT_EQ(bytes[17], 0x0C);
    EXPECT_EQ(int32At(bytes, 18), 2);
    EXPECT_EQ(bytes.back(), 0x0B);
    // 17 header, 76 library, 120 class, 47 values, 51 jagged array, 38 + 126 for l and ca,
    // 7 x 58 for the rows, 1 end.
    EXPECT_EQ(bytes.size(), 882u);

    const auto read = engine::nrbf::NrbfReader::read(bytes);
    ASSERT_TRUE(read.message) << read.error.describe();
    const auto& m = *read.message;
    // Id 2 is missing because the library record holds it. The root is 1, the outer array of c0 is
    // 3, l is 4, ca is 5 and the seven rows are 6 to 12.
    EXPECT_EQ(m.order, (std::vector<std::int32_t>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    using namespace engine::nrbf;
    const auto& root = std::get<ClassObject>(*m.root());
    EXPECT_EQ(root.name, "Version+GameData_v8");
    std::vector<std::string> names;
    for (const auto& member : root.members) names.push_back(member.name);
    EXPECT_EQ(names, (std::vector<std::string>{"nO", "tO", "b", "s", "j", "c0", "l", "ca", "maxS",
                                               "maxH", "h", "cal", "gpgs", "p"}));
    EXPECT_EQ(root.members[5].info.type, BinaryType::SystemClass);
    EXPECT_EQ(root.members[5].info.className, "System.Int32[][]");
    EXPECT_EQ(std::get<Reference>(root.members[5].value).id, 3);
    EXPECT_EQ(std::get<Reference>(root.members[6].value).id, 4);
    EXPECT_EQ(std::get<Reference>(root.members[7].value).id, 5);
    const auto& rows = std::get<BinaryArray>(*m.find(3));
    EXPECT_EQ(rows.kind, BinaryArray::Kind::Jagged);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(std::get<Reference>(rows.elements[i]).id, 6 + i);
    EXPECT_EQ(std::get<PrimitiveArray>(*m.find(4)).length(), 28u);
    EXPECT_EQ(std::get<PrimitiveArray>(*m.find(5)).length(), 29u);
    // Id 12 is the last row, c0[6], and its last entry is 6 * 100 + 11 = 611.
    EXPECT_EQ(std::get<PrimitiveArray>(*m.find(12)).at(11).asInt32(), 611);
}

TEST(SaveCodec, RecordsRoundTrip) {
    const auto data = SaveCodec::decodeGameData(SaveCodec::encode(sampleData()));
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, sampleData());

    for (const Version::VersionData_v1& v :
         {Version::VersionData_v1{1, 2, 1, "0123456789ABCDEF0123456789ABCDEF"},
          Version::VersionData_v1{}}) {
        const Bytes bytes = SaveCodec::encode(v);
        const auto back = SaveCodec::decodeVersionData(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, v);
    }
}

// Both records are well formed, so only the class name can give them away. The error must name the
// class that was expected.
TEST(SaveCodec, OtherClassesAreRefused) {
    std::string error;
    EXPECT_FALSE(SaveCodec::decodeGameData(SaveCodec::encode(Version::VersionData_v1{}), &error));
    EXPECT_NE(error.find("Version+GameData_v8"), std::string::npos) << error;
    EXPECT_FALSE(SaveCodec::decodeVersionData(SaveCodec::encode(sampleData()), &error));
    EXPECT_NE(error.find("GameManager+VersionData_v1"), std::string::npos) << error;
}

// The first value is the well-known MD5 of abc. The second shows that small bytes keep their
// leading zero, and the last that text is taken as UTF-8, two bytes for the accented letter.
TEST(UtilDigest, HexPairsWithoutSeparators) {
    std::istringstream abc("abc");
    EXPECT_EQ(Util::ToString(abc), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Util::ToString(Bytes{0x00, 0xAB, 0x0F}), "00AB0F");
    EXPECT_EQ(Util::strip("a-b--c-"), "abc");
    EXPECT_EQ(Util::ToBytes("hé"), (Bytes{'h', 0xC3, 0xA9}));
}

TEST(UtilText, PathOfANodeFromTheTop) {
    engine::Scene scene;
    engine::Node& stage = scene.createNode("Stage");
    engine::Node& hand = scene.createNode("RightHand", &scene.createNode("Juggler", &stage));
    EXPECT_EQ(Util::GetPath(stage), "/Stage");
    EXPECT_EQ(Util::GetPath(hand), "/Stage/Juggler/RightHand");
}

class StorageTest : public ::testing::Test {
  protected:
    // The current version is shared by the whole process, so it is cleared lest one test's digest
    // reach the next.
    void SetUp() override { Version::set({}); }
    // Must stay declared before the two paths: members are initialised in declaration order and
    // both paths are made from the folder.
    TempFolder folder;
    const std::string saveFile = folder.file("device.dat");
    const std::string versionFile = folder.file("version.dat");
};

// Missing files are the normal state of a new install, so load must return the new record without
// logging an error.
TEST_F(StorageTest, FirstRunGivesTheNewRecord) {
    LogCapture log;
    const auto data = Storage::load(saveFile, versionFile);
    EXPECT_EQ(data, firstRun());
    EXPECT_FALSE(data.s);
    EXPECT_TRUE(data.gpgs);
    EXPECT_FALSE(data.p);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(StorageTest, SavedRecordLoadsBackAndTheVersionFileNamesItsDigest) {
    ASSERT_TRUE(Storage::save(sampleData(), saveFile, versionFile));
    // The staged copy has been moved into place by the time a successful save returns.
    EXPECT_FALSE(files::exists(Storage::pendingFile(saveFile)));
    const auto version = SaveCodec::decodeVersionData(*files::readBytes(versionFile));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->major, 1);
    EXPECT_EQ(version->minor, 2);
    EXPECT_EQ(version->build, 1);
    EXPECT_EQ(version->m, Storage::readFile(saveFile));
    EXPECT_EQ(version->m->size(), 32u);
    // Clears the version held in memory, as a new start would, so the load has to take the digest
    // from the file.
    Version::set({});
    EXPECT_EQ(Storage::load(saveFile, versionFile), sampleData());
}

TEST_F(StorageTest, AnyEditedByteOfTheSaveFileGivesDefaults) {
    ASSERT_TRUE(Storage::save(sampleData(), saveFile, versionFile));
    const Bytes good = *files::readBytes(saveFile);
    for (std::size_t i = 0; i < good.size(); ++i) {
        Bytes edited = good;
        // Flipping the lowest bit changes the byte whatever its value, so the file never matches
        // the digest in the version file. The edits cover numbers that would still decode, which
        // only the digest can catch.
        edited[i] ^= 0x01;
        ASSERT_TRUE(files::writeAtomic(saveFile, edited));
        EXPECT_EQ(Storage::load(saveFile, versionFile), firstRun()) << "byte " << i;
    }
    // The next save replaces both files with a pair that loads.
    ASSERT_TRUE(Storage::save(sampleData(), saveFile, versionFile));
    EXPECT_EQ(Storage::load(saveFile, versionFile), sampleData());
}

// Only the digest decides: 7.0.42 in place of the 1.2.1 that save writes must not cost the player
// the record.
TEST_F(StorageTest, OtherVersionNumbersWithAMatchingDigestAreAccepted) {
    ASSERT_TRUE(Storage::save(sampleData(), saveFile, versionFile));
    ASSERT_TRUE(files::writeAtomic(versionFile, SaveCodec::encode(Version::VersionData_v1{
                                                    7, 0, 42, Storage::readFile(saveFile)})));
    EXPECT_EQ(Storage::load(saveFile, versionFile), sampleData());
}

TEST_F(StorageTest, BytesBehindTheMessageEndStayAndCountInTheDigest) {
    // A longer old file: the new message takes its start, the rest stays.
    Bytes old(1000, 0xEE);
    // The message takes 882 bytes, so 118 of the old 1000 remain behind it.
    ASSERT_TRUE(files::writeAtomic(saveFile, old));
    ASSERT_TRUE(Storage::save(sampleData(), saveFile, versionFile));
    const Bytes onDisk = *files::readBytes(saveFile);
    const Bytes message = SaveCodec::encode(sampleData());
    ASSERT_EQ(onDisk.size(), 1000u);
    EXPECT_TRUE(std::equal(message.begin(), message.end(), onDisk.begin()));
    EXPECT_EQ(onDisk.back(), 0xEE);
    // The stored digest covers the whole file with its old tail, so it differs from the digest of
    // the message alone. Hashing just the encoded message when saving would make the next load
    // refuse the file.
    EXPECT_NE(Storage::readFile(saveFile), engine::Md5::hexDigest(message));
    EXPECT_EQ(Storage::load(saveFile, versionFile), sampleData());

    // A change behind the message end breaks the digest like any other.
    Bytes tail = onDisk;
    tail.back() = 0x00;
    ASSERT_TRUE(files::writeAtomic(saveFile, tail));
    EXPECT_EQ(Storage::load(saveFile, versionFile), firstRun());
}

TEST_F(StorageTest, DamagedVersionFileIsLoggedAndGivesDefaults) {
    ASSERT_TRUE(Storage::save(sampleData(), saveFile, versionFile));
    Bytes version = *files::readBytes(versionFile);
    version.resize(version.size() / 2);
    ASSERT_TRUE(files::writeAtomic(versionFile, version));
    LogCapture log;
    EXPECT_EQ(Storage::load(saveFile, versionFile), firstRun());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("version file"), std::string::npos);
    // No digest may be left in memory after a failed read, or a later check could compare against
    // it.
    EXPECT_FALSE(Version::current().m);
}

TEST_F(StorageTest, SaveFileOfAnotherClassIsLoggedAndGivesDefaults) {
    const Bytes other = SaveCodec::encode(Version::VersionData_v1{});
    ASSERT_TRUE(files::writeAtomic(saveFile, other));
    // The digest is the right one for these bytes, so the file passes that check and it is the
    // decoder that must refuse the class.
    ASSERT_TRUE(Storage::save(versionFile,
                              Version::VersionData_v1{1, 2, 1, engine::Md5::hexDigest(other)}));
    LogCapture log;
    EXPECT_EQ(Storage::load(saveFile, versionFile), firstRun());
    EXPECT_EQ(log.errors.size(), 1u);
}

// The states an interrupted save can leave behind: each loads a whole pair.
TEST_F(StorageTest, InterruptedSaveKeepsAConsistentPair) {
    // A save writes the new record to a staged file, then replaces the version file, then moves
    // the staged file over the save file. The version file is the turning point: before it is
    // replaced the old record counts, afterwards the new one.
    Version::GameData_v8 older = sampleData();
    older.maxS = 1;
    ASSERT_TRUE(Storage::save(older, saveFile, versionFile));
    const Bytes oldSave = *files::readBytes(saveFile);
    const Bytes oldVersion = *files::readBytes(versionFile);
    ASSERT_TRUE(Storage::save(sampleData(), saveFile, versionFile));
    const Bytes newSave = *files::readBytes(saveFile);
    const Bytes newVersion = *files::readBytes(versionFile);
    const std::string pending = Storage::pendingFile(saveFile);

    struct State {
        const char* name;
        const Bytes* save;
        const Bytes* version;
        const Bytes* staged;  // null: no staged file
        std::int32_t maxS;
    };
    // In the third state the save file no longer matches the version file but the staged one does,
    // so load must pick the staged record. In the second state the staged file matches nothing yet
    // and must be ignored.
    const State states[] = {
        {"staged file half written", &oldSave, &oldVersion, nullptr, 1},
        {"staged, version not yet replaced", &oldSave, &oldVersion, &newSave, 1},
        {"version replaced, staged not yet moved", &oldSave, &newVersion, &newSave, 321},
        {"done", &newSave, &newVersion, nullptr, 321},
    };
    for (const State& s : states) {
        ASSERT_TRUE(files::writeAtomic(saveFile, *s.save));
        ASSERT_TRUE(files::writeAtomic(versionFile, *s.version));
        // A staged file may remain from the state before, so it is removed before this state sets
        // up its own.
        files::remove(pending);
        if (s.staged) {
            ASSERT_TRUE(files::writeAtomic(pending, *s.staged));
        }
        EXPECT_EQ(Storage::load(saveFile, versionFile).maxS, s.maxS) << s.name;
        // Once loaded, the pair on disk is whole without the staged file.
        files::remove(pending);
        // Passes only if the first load moved a matching staged record into the save file, rather
        // than just reading it from where it lay.
        EXPECT_EQ(Storage::load(saveFile, versionFile).maxS, s.maxS) << s.name;
    }
}

// A disk that refuses to finish an interrupted save: the record the version file vouches
// for is still the one the game plays on, and the saves after it lose neither record.
TEST_F(StorageTest, StagedRecordIsUsedWhenItCannotBeMovedIn) {
    Version::GameData_v8 older = sampleData();
    older.maxS = 1;
    ASSERT_TRUE(Storage::save(older, saveFile, versionFile));
    const Bytes oldSave = *files::readBytes(saveFile);
    ASSERT_TRUE(Storage::save(sampleData(), saveFile, versionFile));
    // Rebuilds by hand the moment after the version file was replaced and before the move: old
    // save, new version, new record staged.
    ASSERT_TRUE(files::writeAtomic(Storage::pendingFile(saveFile), *files::readBytes(saveFile)));
    ASSERT_TRUE(files::writeAtomic(saveFile, oldSave));

    // Only EXPECT checks stand between this copy and its restore. A failed ASSERT would return
    // from the test and leave the broken rename in place for the tests that follow.
    const files::SystemCalls healthy = files::systemCalls();
    files::systemCalls().rename = [](const char*, const char*) { return errno = EIO, -1; };
    Version::set({});
    EXPECT_EQ(Storage::load(saveFile, versionFile).maxS, 321);
    Version::GameData_v8 newer = sampleData();
    newer.maxS = 999;
    // The staged file is the only copy of record 321 here, since the save file still holds the
    // older one. A save that cannot finish must therefore not overwrite it, which the load after
    // the repair confirms.
    EXPECT_FALSE(Storage::save(newer, saveFile, versionFile));
    files::systemCalls() = healthy;

    Version::set({});
    EXPECT_EQ(Storage::load(saveFile, versionFile).maxS, 321);
    ASSERT_TRUE(Storage::save(newer, saveFile, versionFile));
    Version::set({});
    EXPECT_EQ(Storage::load(saveFile, versionFile).maxS, 999);
}

// A save whose last flush fails is reported as failed, and still loads whole either way.
TEST_F(StorageTest, FailedFlushIsReportedAndLeavesAWholePair) {
    ASSERT_TRUE(Storage::save(sampleData(), saveFile, versionFile));
    const files::SystemCalls healthy = files::systemCalls();
    // Closes the descriptor for real before reporting the error, so the test leaks none.
    files::systemCalls().close = [](int fd) { return ::close(fd), errno = EIO, -1; };
    Version::GameData_v8 newer = sampleData();
    newer.maxS = 999;
    EXPECT_FALSE(Storage::save(newer, saveFile, versionFile));
    files::systemCalls() = healthy;
    Version::set({});
    const std::int32_t loaded = Storage::load(saveFile, versionFile).maxS;
    // The failed save may have stopped before or after the version file was replaced, so both
    // records are right and only the first-run defaults, or a mix, would be wrong.
    EXPECT_TRUE(loaded == 321 || loaded == 999) << loaded;
}

// Makes one of the disk calls of a save go wrong: the call fails with EIO, or the game dies
// just before or just after it (nothing the save would do next happens, not even its
// clean-up). Counts the calls so that a table can reach every one.
class DiskFault {
  public:
    enum class Mode { Fails, DiesBefore, DiesAfter };
    struct Died {};

    // Calls are numbered from 1, so 0 never matches and merely records their names. The healthy
    // table is copied before the body replaces entries in it, and the state must be filled first
    // because the replacements read it.
    DiskFault(int at, Mode mode) : healthy_(files::systemCalls()) {
        state() = {at, mode, 0, healthy_, {}, {}};
        auto& calls = files::systemCalls();
        calls.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
            return call("write", fd, false, [&] { return state().healthy.write(fd, data, size); });
        };
        calls.fsync = [](int fd) {
            return call("fsync", fd, false, [&] { return state().healthy.fsync(fd); });
        };
        calls.close = [](int fd) {
            return call("close", fd, true, [&] { return state().healthy.close(fd); });
        };
        calls.rename = [](const char* from, const char* to) {
            return call(std::string("rename to ") + to, -1, false,
                        [&] { return state().healthy.rename(from, to); });
        };
    }
    // Restores the table even when a test leaves early. The leftover descriptors are closed
    // directly and not through the table, so this is not counted as a disk call.
    ~DiskFault() {
        files::systemCalls() = healthy_;
        // A process that died has its files closed for it.
        for (int fd : state().open) ::close(fd);
    }
    DiskFault(const DiskFault&) = delete;
    DiskFault& operator=(const DiskFault&) = delete;

    static int count() { return state().count; }
    static const std::vector<std::string>& names() { return state().names; }

  private:
    // Shared by all the replaced calls, and overwritten by each new DiskFault, so only one may
    // live at a time.
    struct State {
        int at;
        Mode mode;
        int count;
        files::SystemCalls healthy;
        std::vector<std::string> names;
        // Descriptors seen in a write or fsync and not closed since.
        std::set<int> open;
    };
    // The lambdas capture nothing of the object they are made in, so they reach their data through
    // this static.
    static State& state() {
        static State s;
        return s;
    }
    // Each replaced call passes through here: it is recorded, counted and then either carried out
    // or made to go wrong. DiesBefore throws without doing the work, Fails returns -1 with errno
    // set, and DiesAfter does the work first and then throws.
    template <typename Real>
    static auto call(const std::string& name, int fd, bool closes, Real real) -> decltype(real()) {
        State& s = state();
        s.names.push_back(name);
        // Opening a file is not intercepted, so a descriptor becomes known at its first write or
        // fsync. A rename passes -1 and is left out.
        if (fd >= 0 && !closes) s.open.insert(fd);
        const bool hit = ++s.count == s.at;
        if (hit && s.mode == Mode::DiesBefore) throw Died{};
        if (hit && s.mode == Mode::Fails) {
            if (closes) real();  // a failed close still frees its descriptor
            if (closes) s.open.erase(fd);
            errno = EIO;
            return -1;
        }
        const auto result = real();
        // Forgets the descriptor before a possible throw; otherwise the destructor would close it
        // a second time, perhaps after the number had been given to another file.
        if (closes) s.open.erase(fd);
        if (hit) throw Died{};
        return result;
    }
    files::SystemCalls healthy_;
};

// A save that goes wrong at any write, fsync, close or rename on its way, by an error or by
// the game dying there, leaves a pair that loads: the previous record or the new one, never
// the first-run defaults. A failed save says so, and the next save after it is whole.
TEST_F(StorageTest, ASaveInterruptedAtAnyDiskCallLeavesTheOldOrTheNewRecord) {
    Version::GameData_v8 previous = sampleData();
    previous.maxS = 111;
    Version::GameData_v8 next = sampleData();
    next.maxS = 222;
    Version::GameData_v8 after = sampleData();
    after.maxS = 333;
    std::vector<std::string> points;
    {
        ASSERT_TRUE(Storage::save(previous, saveFile, versionFile));
        // Fails nothing and just lists the calls of a save over an existing pair, the same
        // situation the loop below sets up each time.
        DiskFault counting(0, DiskFault::Mode::Fails);
        ASSERT_TRUE(Storage::save(next, saveFile, versionFile));
        // Copied while this object lives, since the next DiskFault clears the shared list.
        points = DiskFault::names();
    }
    // Staged file, version file and the move: each write has its flush, close and rename.
    ASSERT_GE(points.size(), 10u);
    const std::pair<DiskFault::Mode, const char*> modes[] = {
        {DiskFault::Mode::Fails, "fails"},
        {DiskFault::Mode::DiesBefore, "dies before"},
        {DiskFault::Mode::DiesAfter, "dies after"}};
    for (const auto& [mode, how] : modes) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::string where =
                std::string(how) + " call " + std::to_string(i + 1) + " (" + points[i] + ")";
            // Starts each round from an empty folder, so that call i + 1 is the same call that was
            // listed under points[i].
            for (const std::string& f : {saveFile, versionFile, Storage::pendingFile(saveFile)})
                files::remove(f);
            Version::set({});
            ASSERT_TRUE(Storage::save(previous, saveFile, versionFile)) << where;
            bool saved = false;
            bool died = false;
            {
                LogCapture quiet;
                // Call numbers start at 1 and the index at 0, hence the added one.
                DiskFault fault(static_cast<int>(i) + 1, mode);
                try {
                    saved = Storage::save(next, saveFile, versionFile);
                } catch (const DiskFault::Died&) {
                    died = true;
                }
            }
            // Also proves that the fault was reached: if the save made fewer calls than listed,
            // nothing would be thrown in the two dying modes.
            EXPECT_EQ(died, mode != DiskFault::Mode::Fails) << where;
            EXPECT_TRUE(died || !saved) << where;
            // The game starts again on what the disk holds.
            Version::set({});
            const std::int32_t loaded = Storage::load(saveFile, versionFile).maxS;
            EXPECT_TRUE(loaded == previous.maxS || loaded == next.maxS) << where << ": " << loaded;
            EXPECT_TRUE(Storage::save(after, saveFile, versionFile)) << where;
            Version::set({});
            EXPECT_EQ(Storage::load(saveFile, versionFile).maxS, after.maxS) << where;
        }
    }
}

// Cuts both files at every length short of the whole, then tries all 256 values in each of the
// first 40 bytes.
TEST(SaveDecoders, EveryTruncationAndHeaderByteChangeIsRefusedOrHarmless) {
    const Bytes save = SaveCodec::encode(sampleData());
    const Bytes version = SaveCodec::encode(Version::VersionData_v1{1, 2, 1, "ABC"});
    for (std::size_t n = 0; n < save.size(); ++n) {
        EXPECT_FALSE(SaveCodec::decodeGameData(std::span(save.data(), n))) << n;
    }
    for (std::size_t n = 0; n < version.size(); ++n) {
        EXPECT_FALSE(SaveCodec::decodeVersionData(std::span(version.data(), n))) << n;
    }
    // The header, the library record and the class record's start.
    for (std::size_t i = 0; i < 40; ++i) {
        for (int value = 0; value < 256; ++value) {
            Bytes s = save;
            Bytes v = version;
            s[i] = static_cast<std::uint8_t>(value);
            v[i] = static_cast<std::uint8_t>(value);
            std::string error;
            const auto data = SaveCodec::decodeGameData(s, &error);
            // Some of these bytes, and the round that writes the original value back, still
            // decode. The record must then equal the original; a refusal must come with a message.
            EXPECT_TRUE(data ? *data == sampleData() : !error.empty()) << i << "=" << value;
            // Without this, the message from the save file could make the version check below
            // pass.
            error.clear();
            const auto ver = SaveCodec::decodeVersionData(v, &error);
            EXPECT_TRUE(ver || !error.empty()) << i << "=" << value;
        }
    }
}

}  // namespace
}  // namespace game
