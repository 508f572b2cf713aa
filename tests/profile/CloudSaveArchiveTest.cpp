// The archives in memory: entry names, exact data, rebuilding with one entry replaced, added or
// removed, the formats that are read, and what counts as a valid archive.

#include <archive.h>
#include <archive_entry.h>

#include <cstring>
#include <random>

#include "SaveStoreSupport.h"

using namespace savetest;
using testsupport::LogCapture;
using testsupport::LogTag;

namespace {

// The helpers below write into buffers of this size and then cut them to the bytes used, so only
// the tests that bring their own small buffers run out of room on purpose.
constexpr int32_t kCap = CloudSaveManager::kArchiveCapacity;

// The same seed gives the same bytes on every run, so a failure can be repeated, and different
// seeds keep entries distinguishable. Random bytes hardly compress, so an entry takes about as
// much room in the archive as its data, which the tests that damage a chosen byte rely on.
std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(size, '\0');
    for (auto& c : out) c = static_cast<char>(rng() & 0xff);
    return out;
}

// Gives an empty string for a missing entry as well as for an empty one; exists() tells the two
// apart.
std::string read(const Bytes& archive, const std::string& name) {
    return CloudSaveManager::readMemoryArchive(archive.data(), static_cast<int32_t>(archive.size()), name);
}

bool exists(const Bytes& archive, const std::string& name) {
    return CloudSaveManager::doesMemoryArchiveExist(archive.data(), static_cast<int32_t>(archive.size()), name);
}

// Leaves the source as it is and returns a new archive. On failure the call gives -1, which is
// raised to 0 before the resize, because -1 turned into a size_t would be a huge length. The
// caller then goes on with an empty archive after the failed expectation.
Bytes rebuildWith(const Bytes& source, const std::string& name, const std::string& data) {
    Bytes out(kCap, 0);
    int32_t used = CloudSaveManager::writeMemoryArchive(source.data(), static_cast<int32_t>(source.size()), out.data(),
                                                        kCap, name, data.data(), static_cast<int64_t>(data.size()));
    EXPECT_GT(used, 0);
    out.resize(static_cast<size_t>(std::max(used, 0)));
    return out;
}

// The result must be longer than 0 bytes even when the name is absent or the last entry goes,
// since an archive without entries still has its ZIP end record.
Bytes rebuildWithout(const Bytes& source, const std::string& name) {
    Bytes out(kCap, 0);
    int32_t used = CloudSaveManager::removeMemoryArchive(source.data(), static_cast<int32_t>(source.size()), out.data(),
                                                         kCap, name);
    EXPECT_GT(used, 0);
    out.resize(static_cast<size_t>(std::max(used, 0)));
    return out;
}

// An archive written by plain libarchive, without the store's encryption.
Bytes plainArchive(bool tar, bool gzip, const std::vector<std::pair<std::string, std::string>>& entries) {
    // Entries are written in the order given and under the names given, duplicates and a leading
    // "./" included, which lets the tests build archives that the store itself would not write.
    Bytes out(kCap, 0);
    size_t used = 0;
    archive* writer = archive_write_new();
    if (tar)
        archive_write_set_format_pax_restricted(writer);
    else
        archive_write_set_format_zip(writer);
    if (gzip)
        archive_write_add_filter_gzip(writer);
    else
        archive_write_add_filter_none(writer);
    // A block size of 0 turns off libarchive's blocking, so no padding is added at the end and
    // used is the archive's real length.
    archive_write_set_bytes_per_block(writer, 0);
    // libarchive updates used through this pointer while it writes. The count is complete only
    // after the close, so the resize has to come after that.
    archive_write_open_memory(writer, out.data(), out.size(), &used);
    for (const auto& [name, data] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size has to be known before the header is written: a tar header carries it, and
        // libarchive accepts no more data for the entry than was announced.
        archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
        archive_write_header(writer, entry);
        archive_write_data(writer, data.data(), data.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    out.resize(used);
    return out;
}

// Adds nothing to StoreTest but a suite name of its own. The name table below needs no store and
// is therefore a plain TEST.
class ArchiveTest : public StoreTest {};

}  // namespace

TEST(EntryNames, LeadingSlashesAndDotSlashesAreRemovedAndNothingElse) {
    // Only whole "/" and "./" pieces at the front are taken off, again and again. For "//.//./a"
    // these are "/", "/", "./", "/" and "./", which leaves "a". "./../a" loses just its "./",
    // since "../" is not such a piece, and "." stays because no slash follows it. A "./" further
    // inside a name is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"profile.vrn", "profile.vrn"},
        {"./profile.vrn", "profile.vrn"},
        {"/profile.vrn", "profile.vrn"},
        {"//.//./a", "a"},
        {"../a", "../a"},
        {"..a", "..a"},
        {".a", ".a"},
        {"./../a", "../a"},
        {"Board/./a.vrn", "Board/./a.vrn"},
        {"./", ""},
        {".", "."},
        {"", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(CloudSaveManager::normalizeEntryName(name), expected) << "name \"" << name << "\"";
}

TEST_F(ArchiveTest, SpellingsOfOneNameMeetInOneEntryAndDotDotNamesStayApart) {
    Bytes archive = buildArchive({{"./a", "first"}});
    EXPECT_EQ(read(archive, "a"), "first");
    EXPECT_EQ(read(archive, "/a"), "first");
    // "/a" and "./a" both become "a", so this replaces "first". The two names written next keep
    // their dots and become entries of their own.
    archive = rebuildWith(archive, "/a", "second");
    archive = rebuildWith(archive, "../a", "dotdot");
    archive = rebuildWith(archive, "..a", "dots");
    EXPECT_EQ(read(archive, "./a"), "second");
    EXPECT_EQ(read(archive, "../a"), "dotdot");
    EXPECT_EQ(read(archive, "..a"), "dots");
    // One removal takes the single "a" entry: the second write replaced it rather than adding one.
    archive = rebuildWithout(archive, "a");
    EXPECT_FALSE(exists(archive, "a"));
    EXPECT_TRUE(exists(archive, "../a"));
    EXPECT_FALSE(exists(archive, "A/../a"));
}

TEST_F(ArchiveTest, DataComesBackExactlyWithItsNul) {
    // A source length of 0 stands for no archive yet, so the first write creates one.
    Bytes source(kCap, 0), out(kCap, 0);
    const char* doc = "{\"a\": 1}";
    // A length of -1 makes the call measure the text itself and store its closing NUL too: the 8
    // characters of the document become 9 bytes.
    int32_t used = CloudSaveManager::writeMemoryArchive(source.data(), 0, out.data(), kCap, "doc.vrn", doc, -1);
    ASSERT_GT(used, 0);
    std::string data = CloudSaveManager::readMemoryArchive(out.data(), used, "doc.vrn");
    EXPECT_EQ(data, std::string(doc, std::strlen(doc) + 1));
    EXPECT_EQ(data.back(), '\0');

    // With the length given, NULs inside the data are ordinary bytes. Handled as C text, this
    // entry would end before its first byte.
    std::string binary = randomBytes(70000, 1);
    binary[0] = '\0';
    binary[500] = '\0';
    Bytes archive = buildArchive({{"bin.vrn", binary}, {"empty.vrn", ""}});
    EXPECT_EQ(read(archive, "bin.vrn"), binary);
    EXPECT_TRUE(exists(archive, "empty.vrn"));
    EXPECT_EQ(read(archive, "empty.vrn"), "");
}

TEST_F(ArchiveTest, ReplacingAddingAndRemovingKeepEveryOtherEntryByteExact) {
    std::vector<std::pair<std::string, std::string>> entries;
    // Sizes run from 3000 to 7885 and every entry has its own seed, so entries that were swapped,
    // cut or mixed up would not compare equal.
    for (int i = 0; i < 6; ++i) entries.push_back({"doc" + std::to_string(i) + ".vrn", randomBytes(3000 + i * 977, i)});
    const Bytes original = buildArchive(entries);

    // Checks all entries but the one named; an empty name matches none of them, so then all six
    // are compared.
    auto expectOthers = [&](const Bytes& archive, const std::string& changed) {
        for (const auto& [name, data] : entries) {
            if (name == changed) continue;
            EXPECT_EQ(read(archive, name), data) << name << " after changing " << changed;
        }
    };

    Bytes replaced = rebuildWith(original, "doc2.vrn", "new text");
    EXPECT_EQ(read(replaced, "doc2.vrn"), "new text");
    expectOthers(replaced, "doc2.vrn");

    Bytes added = rebuildWith(original, "Board/currBoard.vrn", "board");
    EXPECT_EQ(read(added, "Board/currBoard.vrn"), "board");
    expectOthers(added, "Board/currBoard.vrn");

    Bytes removed = rebuildWithout(original, "doc4.vrn");
    EXPECT_FALSE(exists(removed, "doc4.vrn"));
    expectOthers(removed, "doc4.vrn");

    // Removing a name that is not there is no failure: the call still returns a complete archive
    // with all the entries.
    Bytes absent = rebuildWithout(original, "nothing.vrn");
    expectOthers(absent, "");
}

TEST_F(ArchiveTest, OnlyTheFirstOfTwoSameNamedEntriesIsReplacedOrRemoved) {
    // The store never writes duplicates, but an archive from elsewhere may hold them.
    Bytes tar = plainArchive(true, false, {{"a.vrn", "one"}, {"b.vrn", "b"}, {"./a.vrn", "two"}});
    // The names "a.vrn" and "./a.vrn" count as the same. The entries one, b, two become new, b,
    // two, and a read finds "new" first. The removal then takes only that entry, so "two" comes to
    // light.
    Bytes replaced = rebuildWith(tar, "a.vrn", "new");
    EXPECT_EQ(read(replaced, "a.vrn"), "new");
    Bytes removedOnce = rebuildWithout(replaced, "a.vrn");
    EXPECT_EQ(read(removedOnce, "a.vrn"), "two");
    EXPECT_EQ(read(removedOnce, "b.vrn"), "b");
}

TEST_F(ArchiveTest, RemovingTheOnlyEntryOrFromNothingLeavesAnEmptyZip) {
    Bytes only = buildArchive({{"a.vrn", "x"}});
    Bytes empty = rebuildWithout(only, "a.vrn");
    ASSERT_FALSE(empty.empty());
    EXPECT_NE(empty[0], 0) << "an empty archive must not look like no archive";
    EXPECT_TRUE(CloudSaveManager::isValidArchive(empty.data(), static_cast<int32_t>(empty.size())));
    EXPECT_FALSE(exists(empty, "a.vrn"));

    // Removing from no archive at all gives the same empty ZIP as removing the last entry: the
    // same length, and a start with 'P', the first letter of the ZIP signature.
    Bytes none(kCap, 0), out(kCap, 0);
    int32_t used = CloudSaveManager::removeMemoryArchive(none.data(), 0, out.data(), kCap, "a.vrn");
    EXPECT_EQ(used, static_cast<int32_t>(empty.size()));
    EXPECT_EQ(out[0], 'P');
}

TEST_F(ArchiveTest, ReadsZipAndTarPlainOrGzip) {
    const std::string doc = "{\"ProfileInfo\": {}}";
    struct Case {
        const char* label;
        bool tar;
        bool gzip;
    } cases[] = {{"zip", false, false}, {"zip+gzip", false, true}, {"tar", true, false}, {"tar+gzip", true, true}};
    for (const auto& c : cases) {
        // The reader is told neither format nor compression and has to recognise both from the
        // bytes. The names are stored with "./" and looked up without it, so foreign spellings are
        // covered as well.
        Bytes archive = plainArchive(c.tar, c.gzip, {{"./other.vrn", "x"}, {"./profile.vrn", doc}});
        EXPECT_TRUE(CloudSaveManager::isValidArchive(archive.data(), static_cast<int32_t>(archive.size()))) << c.label;
        EXPECT_EQ(read(archive, "profile.vrn"), doc) << c.label;
        // A rebuild turns it into the store's own encrypted ZIP with the same documents.
        Bytes rebuilt = rebuildWith(archive, "new.vrn", "n");
        EXPECT_EQ(read(rebuilt, "profile.vrn"), doc) << c.label;
        EXPECT_EQ(read(rebuilt, "other.vrn"), "x") << c.label;
    }
}

TEST_F(ArchiveTest, RebuildFailsWhenTheArchiveOutgrowsItsDestination) {
    Bytes archive = buildArchive({{"a.vrn", randomBytes(5000, 3)}});
    Bytes small(3000, 0);
    // Random data cannot be squeezed into the 3000 bytes offered, so the call has to answer -1
    // instead of a length.
    std::string big = randomBytes(20000, 4);
    EXPECT_EQ(CloudSaveManager::writeMemoryArchive(archive.data(), static_cast<int32_t>(archive.size()), small.data(),
                                                   static_cast<int32_t>(small.size()), "b.vrn", big.data(),
                                                   static_cast<int64_t>(big.size())),
              -1);
    // A destination smaller than the source's data, or a missing buffer, is refused at once.
    Bytes tiny(10, 0);
    EXPECT_EQ(CloudSaveManager::writeMemoryArchive(archive.data(), static_cast<int32_t>(archive.size()), tiny.data(),
                                                   10, "b.vrn", "x", 1),
              -1);
    // A null source is refused even with length 0. Whoever has no archive yet passes a real buffer
    // with length 0, as the tests above do.
    EXPECT_EQ(CloudSaveManager::writeMemoryArchive(nullptr, 0, small.data(), 3000, "b.vrn", "x", 1), -1);
    EXPECT_EQ(CloudSaveManager::writeMemoryArchive(archive.data(), 0, nullptr, 3000, "b.vrn", "x", 1), -1);
}

TEST_F(ArchiveTest, ValidityNeedsEveryEntryToReadToItsEnd) {
    const Bytes good = buildArchive({{"a.vrn", randomBytes(4000, 5)}, {"b.vrn", randomBytes(4000, 6)}});
    auto valid = [](const Bytes& bytes) {
        return CloudSaveManager::isValidArchive(bytes.data(), static_cast<int32_t>(bytes.size()));
    };
    EXPECT_TRUE(valid(good));
    // No bytes are not a valid archive, whereas a ZIP without entries is one.
    EXPECT_FALSE(valid(Bytes()));
    EXPECT_FALSE(valid(toBytes("not an archive at all, just text")));
    // A ZIP keeps its central directory at the end, so the first half lacks it.
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    EXPECT_FALSE(valid(truncated));
    // A flipped bit inside an entry's data: the ZIP still opens, that entry does not read.
    Bytes flipped = good;
    flipped[2000] ^= 0x10;  // inside the first entry's 4000 bytes of data
    EXPECT_FALSE(valid(flipped));
    // Both strings start empty, so the failed read is also shown to leave no partial data behind.
    std::string a, b;
    bool readA =
        CloudSaveManager::tryReadMemoryArchive(flipped.data(), static_cast<int32_t>(flipped.size()), "a.vrn", a);
    bool readB =
        CloudSaveManager::tryReadMemoryArchive(flipped.data(), static_cast<int32_t>(flipped.size()), "b.vrn", b);
    EXPECT_NE(readA, readB) << "exactly the damaged entry fails";
    EXPECT_TRUE(readA ? b.empty() : a.empty());
}

TEST_F(ArchiveTest, ADamagedDocumentReadsAsDamagedWhereverItLies) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 4; ++i) entries.push_back({"doc" + std::to_string(i) + ".vrn", randomBytes(4000, 20 + i)});
    const Bytes good = buildArchive(entries);
    // Each entry is damaged in turn and all four are read each time, so the damage lies before, at
    // and after the wanted entry. Damage elsewhere must not spoil a good document, and a damaged
    // one must not pass for an empty or missing one.
    for (size_t damaged = 0; damaged < entries.size(); ++damaged) {
        // A flipped bit in the middle of that entry's data: the local header holds its name, and the
        // data follows the name, the extra field and the encryption header.
        Bytes bytes = good;
        const std::string& name = entries[damaged].first;
        size_t at = 0;
        // Looks for a local file header, which begins with "PK", 3, 4 and has the entry's name at
        // offset 30. Comparing the name as well passes over the other entries and chance matches
        // in random data. The loop has no end test and relies on the name being in the archive.
        while (!(bytes[at] == 'P' && bytes[at + 1] == 'K' && bytes[at + 2] == 3 && bytes[at + 3] == 4 &&
                 std::memcmp(bytes.data() + at + 30, name.data(), name.size()) == 0))
            ++at;
        // Bytes 28 and 29 of the header hold the extra field's length, low byte first. For
        // "doc0.vrn" with its 8 characters and an extra field of n bytes, the data starts at at +
        // 30 + 8 + n + 12 = at + 50 + n. Going 1000 bytes further lands well inside the 4000 bytes
        // of data and leaves the headers intact.
        size_t dataAt = at + 30 + name.size() + (bytes[at + 28] | (bytes[at + 29] << 8)) + 12;
        bytes[dataAt + 1000] ^= 0x10;
        EXPECT_FALSE(CloudSaveManager::isValidArchive(bytes.data(), static_cast<int32_t>(bytes.size()))) << name;
        for (size_t wanted = 0; wanted < entries.size(); ++wanted) {
            std::string data;
            bool read = CloudSaveManager::tryReadMemoryArchive(bytes.data(), static_cast<int32_t>(bytes.size()),
                                                               entries[wanted].first, data);
            EXPECT_EQ(read, wanted != damaged) << "reading " << entries[wanted].first << " with " << name << " damaged";
            EXPECT_EQ(data, wanted != damaged ? entries[wanted].second : "") << entries[wanted].first;
        }
    }
}

TEST_F(ArchiveTest, ReadingNothingGivesEmptyAndMissingEntriesGiveEmpty) {
    Bytes archive = buildArchive({{"a.vrn", "x"}});
    EXPECT_EQ(CloudSaveManager::readMemoryArchive(archive.data(), 0, "a.vrn"), "");
    // The length of 100 shows that the null pointer alone is enough for an empty answer; nothing
    // is read through it.
    EXPECT_EQ(CloudSaveManager::readMemoryArchive(nullptr, 100, "a.vrn"), "");
    EXPECT_EQ(read(archive, "b.vrn"), "");
}

TEST_F(ArchiveTest, AnUnreadableArchiveInMemoryEndsTheProgram) {
    // The ZIP signature at the front is real, but nothing usable follows. On the same bytes
    // tryReadMemoryArchive returns false and leaves the decision to its caller, while
    // readMemoryArchive ends the process with code 1. EXPECT_EXIT runs that in a child process, so
    // the other tests go on.
    Bytes garbage = toBytes("PK\x03\x04 garbage that only starts like a zip archive........................");
    std::string data;
    EXPECT_FALSE(
        CloudSaveManager::tryReadMemoryArchive(garbage.data(), static_cast<int32_t>(garbage.size()), "a.vrn", data));
    EXPECT_EXIT(CloudSaveManager::readMemoryArchive(garbage.data(), static_cast<int32_t>(garbage.size()), "a.vrn"),
                ::testing::ExitedWithCode(1), "readMemoryArchive archive error. Exiting.");
}

TEST_F(ArchiveTest, EntriesThatAreNoDocumentsAreLeftOutOfARebuild) {
    // A tar from elsewhere may hold directories and links; none of them can be a document.
    Bytes out(kCap, 0);
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_pax_restricted(writer);
    archive_write_add_filter_none(writer);
    archive_write_set_bytes_per_block(writer, 0);
    archive_write_open_memory(writer, out.data(), out.size(), &used);
    // Writes one entry of any type. The target is set only for a link, and folders and links are
    // given no data, so their announced size is 0.
    auto add = [&](const char* name, unsigned type, const std::string& data, const char* link = nullptr) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name);
        archive_entry_set_filetype(entry, type);
        archive_entry_set_perm(entry, 0755);
        if (link) archive_entry_set_symlink(entry, link);
        archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
        archive_write_header(writer, entry);
        if (!data.empty()) archive_write_data(writer, data.data(), data.size());
        archive_entry_free(entry);
    };
    // Of these four entries the rebuild keeps the two regular files. The link points at a document
    // that is really there and is still dropped rather than followed.
    add("Board/", AE_IFDIR, "");
    add("profile.vrn", AE_IFREG, "profile");
    add("link.vrn", AE_IFLNK, "", "profile.vrn");
    add("Board/currBoard.vrn", AE_IFREG, "board");
    archive_write_close(writer);
    archive_write_free(writer);
    out.resize(used);

    EXPECT_FALSE(CloudSaveManager::isValidArchive(out.data(), static_cast<int32_t>(out.size())))
        << "as a container it counts as damaged, so that a backup stands in";
    // Capturing starts after the validity check, so that check's messages are not in the count of
    // 1 below.
    LogCapture log(LogTag::Prefix);
    Bytes rebuilt = rebuildWith(out, "achievements.vrn", "a");
    EXPECT_EQ(read(rebuilt, "profile.vrn"), "profile");
    EXPECT_EQ(read(rebuilt, "Board/currBoard.vrn"), "board");
    EXPECT_EQ(read(rebuilt, "achievements.vrn"), "a");
    EXPECT_FALSE(exists(rebuilt, "link.vrn"));
    EXPECT_FALSE(exists(rebuilt, "Board/"));
    EXPECT_EQ(log.count("is no document; left out"), 1u) << "the link; a folder is left out without a word";
}
