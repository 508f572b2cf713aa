#pragma once
// The save store's archive layer, shared by its in-memory archives and its container files: the
// passphrase, opening encrypted writers and readers over memory or a file, walking and copying
// entries, rebuilding an archive with one entry changed, and the log lines of libarchive failures.
// Only the save store's own sources include this.

#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One archive's entries in stored order, each with the header and the data it was written with.
class CloudSaveEntryList {
public:
    struct Entry {
        archive_entry* header;
        std::string data;
    };
    CloudSaveEntryList() = default;
    CloudSaveEntryList(const CloudSaveEntryList&) = delete;
    CloudSaveEntryList& operator=(const CloudSaveEntryList&) = delete;
    ~CloudSaveEntryList() { clear(); }
    void clear() {
        for (auto& entry : entries) archive_entry_free(entry.header);
        entries.clear();
        valid = false;
    }
    void takeFrom(CloudSaveEntryList& other) {
        clear();
        entries.swap(other.entries);
        valid = true;
    }
    std::vector<Entry> entries;
    bool valid = false;
};

namespace cloudsave {

constexpr size_t kCopyBlock = 1024;
constexpr size_t kFileReadBlock = 512;
// What a reader accepts of one archive. No document of the game comes near these; they stop a
// crafted or damaged container from inflating without end. The writers hold to the same bounds, so
// that nothing is written that a reader would then refuse.
constexpr size_t kMaxEntryData = 64u * 1024u * 1024u;  ///< one entry's decoded data
constexpr size_t kMaxTotalData = 64u * 1024u * 1024u;  ///< all entries' decoded data together
constexpr size_t kMaxEntries = 10000;                  ///< entries of one archive, folders included

/// Logs "[file line N] message" through the tracking log and ends the program with status 1.
[[noreturn]] void fatalExit(const char* file, int line, const char* message);
/// The same line without ending the program.
void trackingLog(const char* file, int line, const char* message);
void checkArchiveError(archive* a, int error, const char* file, int line);
void checkClosedArchiveError(int status, const char* file, int line);

#define SR_SAVE_FATAL(message) ::cloudsave::fatalExit(__FILE_NAME__, __LINE__, message)
#define SR_SAVE_TRACK(message) ::cloudsave::trackingLog(__FILE_NAME__, __LINE__, message)
#define CHECK_ARCHIVE_ERROR(a, error) ::cloudsave::checkArchiveError(a, error, __FILE_NAME__, __LINE__)
#define CHECK_CLOSED_ARCHIVE_ERROR(status) ::cloudsave::checkClosedArchiveError(status, __FILE_NAME__, __LINE__)

// ---- Opening archives ---------------------------------------------------------------------------

struct FileSource {
    FILE* file = nullptr;
    unsigned char block[kFileReadBlock];
};

archive* openEncryptedArchiveWriterOnFile(FILE* file, int& error);
/// Where an in-memory writer puts its bytes. A full buffer does not fail the writer (libarchive would
/// then leave the entry's deflate state behind): the rest is counted but dropped, and `overflowed` says so.
struct MemorySink {
    uint8_t* buffer = nullptr;
    size_t capacity = 0;
    size_t used = 0;
    bool overflowed = false;
};
archive* openEncryptedArchiveWriterInMemory(MemorySink& sink, int& error);
/// The source outlives the reader: the caller frees the reader before the source goes.
archive* openArchiveReaderOnFile(FILE* file, FileSource& source, int& error);
archive* openArchiveReaderInMemory(const uint8_t* buffer, int32_t length, int& error);
/// Closes and frees a writer; the combined status.
int closeWriter(archive* writer);

// ---- Walking and copying entries -----------------------------------------------------------------

enum class Step { Entry, End, Error };
/// The next header. A warning counts as an entry here; the validity test treats it as damage.
Step nextEntry(archive* reader, archive_entry** entry);
/// The entry's normalised path.
std::string entryName(archive_entry* entry);
/// Walks the headers until one has the (normalised) name `wanted`.
bool walkFindsEntry(archive* reader, const std::string& wanted);
/// Reads the current entry's data to its end (null `data`: only reads past it); `decoded` (if given)
/// receives the number of bytes the data decoded to.
bool readEntryData(archive* reader, std::string* data, size_t* decoded = nullptr);
inline bool readEntryData(archive* reader, std::string& data) { return readEntryData(reader, &data); }
inline bool discardEntryData(archive* reader) { return readEntryData(reader, nullptr); }
/// A folder entry as outside ZIP tools write them: a directory whose name ends in "/", without data.
/// It holds no document; readers pass over it and a rebuild leaves it out.
bool isFolderEntry(archive_entry* entry);

/// The stored length of a text: -1 means the zero-terminated text with its NUL.
size_t dataLength(const char* text, int64_t length);

/// One change of an archive: the entry `name` replaced (or added) with the given data, or removed.
struct Rebuild {
    const std::string* name = nullptr;
    const char* data = nullptr;
    size_t size = 0;
    bool replace = false;
};

/// Copies every entry of `reader` to `writer`, the first one named as the change says replaced or
/// left out; returns whether one matched. With `record`, the entries written are listed there.
/// Failures of the two sides are kept apart: a damaged source is not a failed write.
bool copyEntries(archive* reader, archive* writer, const Rebuild& rebuild, int& readError, int& writeError,
                 CloudSaveEntryList* record = nullptr);
void writeNewEntry(archive* writer, const std::string& name, const char* data, size_t size, int& error);

/// How a rebuild into memory ended.
struct RebuildResult {
    int32_t written = -1;  ///< bytes of the new archive, or -1
    bool outgrew = false;  ///< it failed only because the destination was full
};
/// The archive `source` rebuilt into `destination` with one entry replaced, added or removed.
RebuildResult rebuildFromArchive(const uint8_t* source, int32_t sourceUsed, uint8_t* destination, int32_t capacity,
                                 const Rebuild& rebuild, CloudSaveEntryList* record);
/// The same rebuild from the entries the last one wrote: every entry is encoded again, none is read
/// back. The list follows the change only when the rebuild succeeded.
RebuildResult rebuildFromList(CloudSaveEntryList& list, uint8_t* destination, int32_t capacity, const Rebuild& rebuild);

}  // namespace cloudsave
