// The archive layer of the save store, and the store's operations on archives held in memory.

#include "profile/CloudSaveArchive.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "platform/analytics/TrackingManager.h"
#include "profile/CloudSaveManager.h"

#ifndef SR2_SAVE_KEY_TEXT
#error "SR2_SAVE_KEY_TEXT (the archive passphrase text) comes from the build configuration"
#endif

namespace {

constexpr const char* kTag = "CloudSaveManager";
// The most an entry's header may make a read set aside before a block has come: a damaged header
// cannot ask for more, and a larger entry grows as it is read.
constexpr size_t kReservedEntryData = 4u * 1024u * 1024u;
// Which 20 of the 31 text characters enter the passphrase.
constexpr size_t kPassphraseTextOffset = 7;

// ---- The passphrase ----------------------------------------------------------------------------

struct Passphrase {
    char bytes[CloudSaveManager::kPassphraseLength + 1];
};

std::mutex gPassphraseTextMutex;
std::atomic<bool> gPassphraseBuilt{false};
std::string& passphraseText() {
    static std::string text = SR2_SAVE_KEY_TEXT;
    return text;
}

void wipe(void* data, size_t size) { explicit_bzero(data, size); }

// Neither the text nor the result is ever logged: the lines below say what is wrong, not what it is.
Passphrase buildArchivePassphrase() {
    auto* files = engine::FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(CloudSaveManager::kPassphraseAssetFile);
    std::vector<unsigned char> seed;
    if (!fullPath.empty()) seed = files->getDataFromFile(fullPath);
    if (seed.size() != CloudSaveManager::kPassphraseLength) {
        TrackingManager::GetInstance()->log(
            "[%s line %d] CloudSaveManager::buildArchivePassphrase %s missing or not %zu bytes. Exiting app.",
            __FILE_NAME__, __LINE__, CloudSaveManager::kPassphraseAssetFile, CloudSaveManager::kPassphraseLength);
        std::exit(1);
    }
    std::string text;
    {
        std::lock_guard<std::mutex> lock(gPassphraseTextMutex);
        gPassphraseBuilt = true;
        text = passphraseText();
    }
    if (text.size() != CloudSaveManager::kPassphraseTextLength) {
        wipe(text.data(), text.size());
        SR_SAVE_FATAL("CloudSaveManager::buildArchivePassphrase passphrase text has the wrong length. Exiting app.");
    }
    unsigned char mixed[CloudSaveManager::kPassphraseLength];
    for (size_t i = 0; i < CloudSaveManager::kPassphraseLength; ++i) {
        auto c = static_cast<unsigned char>(text[kPassphraseTextOffset + i]);
        if (i % 2 == 1) c = static_cast<unsigned char>(~c);
        mixed[i] = seed[i] ^ c;
    }
    Passphrase result{};
    bool hasNul = false;
    for (size_t i = 0; i < CloudSaveManager::kPassphraseLength; ++i) {
        result.bytes[i] = static_cast<char>(mixed[CloudSaveManager::kPassphraseLength - 1 - i]);
        hasNul = hasNul || result.bytes[i] == 0;
    }
    result.bytes[CloudSaveManager::kPassphraseLength] = 0;
    wipe(mixed, sizeof mixed);
    wipe(seed.data(), seed.size());
    wipe(text.data(), text.size());
    // A NUL would silently shorten the passphrase libarchive sees; such a text is a configuration error.
    if (hasNul)
        SR_SAVE_FATAL(
            "CloudSaveManager::buildArchivePassphrase passphrase text unusable with this asset. Exiting app.");
    return result;
}

const Passphrase& archivePassphrase() {
    static const Passphrase passphrase = buildArchivePassphrase();
    return passphrase;
}

// Each user gets its own NUL-terminated copy and wipes it once libarchive has taken it.
struct PassphraseCopy {
    Passphrase value = archivePassphrase();
    ~PassphraseCopy() { wipe(value.bytes, sizeof value.bytes); }
};

// ---- Reader and writer set-up ----------------------------------------------------------------------

la_ssize_t fileSourceRead(archive* a, void* data, const void** buffer) {
    auto* source = static_cast<cloudsave::FileSource*>(data);
    size_t n = std::fread(source->block, 1, sizeof source->block, source->file);
    if (n == 0 && std::ferror(source->file)) {
        archive_set_error(a, EIO, "read error");
        return ARCHIVE_FATAL;
    }
    *buffer = source->block;
    return static_cast<la_ssize_t>(n);
}

la_int64_t fileSourceSeek(archive*, void* data, la_int64_t offset, int whence) {
    auto* source = static_cast<cloudsave::FileSource*>(data);
    if (fseeko(source->file, static_cast<off_t>(offset), whence) != 0) return ARCHIVE_FATAL;
    return static_cast<la_int64_t>(ftello(source->file));
}

la_int64_t fileSourceSkip(archive*, void* data, la_int64_t request) {
    auto* source = static_cast<cloudsave::FileSource*>(data);
    off_t here = ftello(source->file);
    if (here < 0 || fseeko(source->file, 0, SEEK_END) != 0) return 0;
    off_t end = ftello(source->file);
    la_int64_t skip = std::min<la_int64_t>(request, end - here);
    if (skip < 0 || fseeko(source->file, here + static_cast<off_t>(skip), SEEK_SET) != 0) return 0;
    return skip;
}

void addReadFormats(archive* reader, int& error) {
    error |= archive_read_support_format_zip(reader);
    error |= archive_read_support_format_tar(reader);
    error |= archive_read_support_filter_none(reader);
    error |= archive_read_support_filter_gzip(reader);
    PassphraseCopy passphrase;
    error |= archive_read_add_passphrase(reader, passphrase.value.bytes);
}

archive* newEncryptedWriter(int& error) {
    archive* writer = archive_write_new();
    error |= archive_write_set_format_zip(writer);
    error |= archive_write_add_filter_none(writer);
    error |= archive_write_set_options(writer, CloudSaveManager::kArchiveWriterOptions);
    PassphraseCopy passphrase;
    error |= archive_write_set_passphrase(writer, passphrase.value.bytes);
    // Unblocked output: the archive ends where its data ends, with no padding.
    error |= archive_write_set_bytes_per_block(writer, 0);
    return writer;
}

// ---- Entries ------------------------------------------------------------------------------------------

// Writes `entry` (a stored header or a new one) with the given data; the size always matches the data.
void writeEntry(archive* writer, archive_entry* entry, const char* data, size_t size, int& error) {
    archive_entry_set_size(entry, static_cast<la_int64_t>(size));
    int status = archive_write_header(writer, entry);
    // A warning (a name the writer could not translate, say) still writes the entry.
    if (status < ARCHIVE_WARN) {
        error |= status;
        return;
    }
    size_t done = 0;
    while (done < size) {
        la_ssize_t n = archive_write_data(writer, data + done, size - done);
        if (n <= 0) {
            error |= ARCHIVE_FATAL;
            return;
        }
        done += static_cast<size_t>(n);
    }
    error |= archive_write_finish_entry(writer);
}

// A new document's header: a regular file, read-only, under its normalised name.
archive_entry* newDocumentHeader(const std::string& name) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0444);
    return entry;
}

// A document entry: a regular file with a name, as the store writes them.
bool isDocumentEntry(archive_entry* entry) {
    const char* path = archive_entry_pathname(entry);
    return archive_entry_filetype(entry) == AE_IFREG && path && path[0] != 0;
}

la_ssize_t memorySinkWrite(archive*, void* data, const void* bytes, size_t length) {
    auto* sink = static_cast<cloudsave::MemorySink*>(data);
    if (!sink->overflowed && length <= sink->capacity - sink->used) {
        std::memcpy(sink->buffer + sink->used, bytes, length);
        sink->used += length;
    } else {
        sink->overflowed = true;
    }
    return static_cast<la_ssize_t>(length);
}

}  // namespace

namespace cloudsave {

void trackingLog(const char* file, int line, const char* message) {
    TrackingManager::GetInstance()->log("[%s line %d] %s", file, line, message);
}

[[noreturn]] void fatalExit(const char* file, int line, const char* message) {
    trackingLog(file, line, message);
    std::exit(1);
}

void checkArchiveError(archive* a, int error, const char* file, int line) {
    if (error == 0) return;
    const char* text = a ? archive_error_string(a) : nullptr;
    TrackingManager::GetInstance()->log("[%s line %d] checkArchiveError (%d) %s", file, line, a ? archive_errno(a) : 0,
                                        text ? text : "");
}

void checkClosedArchiveError(int status, const char* file, int line) {
    if (status == 0) return;
    TrackingManager::GetInstance()->log("[%s line %d] checkClosedArchiveError (%d)", file, line, status);
}

// ---- Opening archives --------------------------------------------------------------------------

archive* openEncryptedArchiveWriterOnFile(FILE* file, int& error) {
    archive* writer = newEncryptedWriter(error);
    error |= archive_write_open_FILE(writer, file);
    return writer;
}

archive* openEncryptedArchiveWriterInMemory(MemorySink& sink, int& error) {
    archive* writer = newEncryptedWriter(error);
    sink.used = 0;
    sink.overflowed = false;
    error |= archive_write_open2(writer, &sink, nullptr, memorySinkWrite, nullptr, nullptr);
    return writer;
}

archive* openArchiveReaderOnFile(FILE* file, FileSource& source, int& error) {
    archive* reader = archive_read_new();
    addReadFormats(reader, error);
    source.file = file;
    error |= archive_read_set_read_callback(reader, fileSourceRead);
    error |= archive_read_set_seek_callback(reader, fileSourceSeek);
    error |= archive_read_set_skip_callback(reader, fileSourceSkip);
    error |= archive_read_set_callback_data(reader, &source);
    error |= archive_read_open1(reader);
    return reader;
}

archive* openArchiveReaderInMemory(const uint8_t* buffer, int32_t length, int& error) {
    archive* reader = archive_read_new();
    addReadFormats(reader, error);
    error |= archive_read_open_memory(reader, buffer, static_cast<size_t>(std::max<int32_t>(length, 0)));
    return reader;
}

int closeWriter(archive* writer) {
    int status = archive_write_close(writer);
    status |= archive_write_free(writer);
    return status;
}

// ---- Walking and copying entries ----------------------------------------------------------------

Step nextEntry(archive* reader, archive_entry** entry) {
    int status = archive_read_next_header(reader, entry);
    if (status == ARCHIVE_OK || status == ARCHIVE_WARN) return Step::Entry;
    if (status == ARCHIVE_EOF) return Step::End;
    return Step::Error;
}

std::string entryName(archive_entry* entry) {
    const char* path = archive_entry_pathname(entry);
    return CloudSaveManager::normalizeEntryName(path ? path : "");
}

bool walkFindsEntry(archive* reader, const std::string& wanted) {
    archive_entry* entry = nullptr;
    while (nextEntry(reader, &entry) == Step::Entry)
        if (entryName(entry) == wanted) return true;
    return false;
}

// Reads until libarchive reports the end; a stored size is not trusted. libarchive hands out its
// own blocks, which spares a copy and the many small inflate calls of a fixed little buffer.
bool readEntryData(archive* reader, std::string* data, size_t* decoded) {
    if (data) data->clear();
    size_t total = 0;
    for (;;) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF) {
            if (decoded) *decoded = total;
            return true;
        }
        // A warning here is damage: libarchive reports a wrong checksum this way.
        if (status != ARCHIVE_OK) return false;
        // Blocks come in order; a gap (a sparse tar entry) reads as zeros.
        if (offset < 0 || static_cast<size_t>(offset) < total) return false;
        size_t end = static_cast<size_t>(offset) + size;
        if (end > kMaxEntryData) return false;
        if (data) {
            data->resize(static_cast<size_t>(offset), '\0');
            data->append(static_cast<const char*>(block), size);
        }
        total = end;
    }
}

bool isFolderEntry(archive_entry* entry) {
    const char* path = archive_entry_pathname(entry);
    const size_t length = path ? std::strlen(path) : 0;
    return archive_entry_filetype(entry) == AE_IFDIR && length > 0 && path[length - 1] == '/' &&
           (!archive_entry_size_is_set(entry) || archive_entry_size(entry) == 0);
}

size_t dataLength(const char* text, int64_t length) {
    if (!text) return 0;
    // -1 (the game's only negative) means the zero-terminated text with its NUL.
    if (length < 0) return std::strlen(text) + 1;
    return static_cast<size_t>(length);
}

void writeNewEntry(archive* writer, const std::string& name, const char* data, size_t size, int& error) {
    archive_entry* entry = newDocumentHeader(name);
    writeEntry(writer, entry, data, size, error);
    archive_entry_free(entry);
}

bool copyEntries(archive* reader, archive* writer, const Rebuild& rebuild, int& readError, int& writeError,
                 CloudSaveEntryList* record) {
    bool matched = false;
    archive_entry* entry = nullptr;
    std::string data;
    for (;;) {
        Step step = nextEntry(reader, &entry);
        if (step == Step::End) break;
        if (step == Step::Error) {
            readError |= ARCHIVE_FATAL;
            break;
        }
        if (isFolderEntry(entry)) {
            // Folders carry nothing; the store's archives name documents by their paths alone.
            if (!discardEntryData(reader)) readError |= ARCHIVE_FATAL;
        } else if (!isDocumentEntry(entry)) {
            // Nothing the store writes, and nothing a document read can use: it is left out rather
            // than failing the rebuild of every other document. (Loading never gets here: the
            // validity test counts such an entry as damage and a backup stands in.)
            const char* path = archive_entry_pathname(entry);
            ENGINE_ERROR(kTag, "CloudSaveManager: entry \"%s\" of type %o is no document; left out", path ? path : "",
                         static_cast<unsigned>(archive_entry_filetype(entry)));
            if (!discardEntryData(reader)) readError |= ARCHIVE_FATAL;
        } else if (!matched && entryName(entry) == *rebuild.name) {
            matched = true;
            if (rebuild.replace) {
                writeEntry(writer, entry, rebuild.data, rebuild.size, writeError);
                if (record)
                    record->entries.push_back({archive_entry_clone(entry), std::string(rebuild.data, rebuild.size)});
            }
            // The old data is of no use, but it is read past like every other entry's.
            if (!discardEntryData(reader)) readError |= ARCHIVE_FATAL;
        } else if (!readEntryData(reader, data)) {
            readError |= ARCHIVE_FATAL;
        } else {
            writeEntry(writer, entry, data.data(), data.size(), writeError);
            if (record) record->entries.push_back({archive_entry_clone(entry), data});
        }
        if (readError || writeError) break;
    }
    return matched;
}

RebuildResult rebuildFromArchive(const uint8_t* source, int32_t sourceUsed, uint8_t* destination, int32_t capacity,
                                 const Rebuild& rebuild, CloudSaveEntryList* record) {
    int error = 0;
    MemorySink sink{destination, static_cast<size_t>(capacity)};
    archive* writer = openEncryptedArchiveWriterInMemory(sink, error);
    CHECK_ARCHIVE_ERROR(writer, error);
    bool matched = false;
    int readError = 0;
    int writeError = error;
    if (error == 0 && sourceUsed > 0) {
        archive* reader = openArchiveReaderInMemory(source, sourceUsed, readError);
        CHECK_ARCHIVE_ERROR(reader, readError);
        if (readError == 0) matched = copyEntries(reader, writer, rebuild, readError, writeError, record);
        readError |= archive_read_free(reader);
    }
    if (readError == 0 && writeError == 0 && !matched && rebuild.replace) {
        archive_entry* entry = newDocumentHeader(*rebuild.name);
        writeEntry(writer, entry, rebuild.data, rebuild.size, writeError);
        if (record)
            record->entries.push_back({entry, std::string(rebuild.data, rebuild.size)});
        else
            archive_entry_free(entry);
    }
    int status = readError | writeError | closeWriter(writer);
    RebuildResult result;
    if (status != 0) {
        CHECK_CLOSED_ARCHIVE_ERROR(status);
        return result;
    }
    // A full destination is the caller's to handle: it grows the buffer and tries again.
    result.outgrew = sink.overflowed;
    if (!sink.overflowed) result.written = static_cast<int32_t>(sink.used);
    return result;
}

RebuildResult rebuildFromList(CloudSaveEntryList& list, uint8_t* destination, int32_t capacity,
                              const Rebuild& rebuild) {
    int error = 0;
    MemorySink sink{destination, static_cast<size_t>(capacity)};
    archive* writer = openEncryptedArchiveWriterInMemory(sink, error);
    CHECK_ARCHIVE_ERROR(writer, error);
    size_t matched = list.entries.size();
    for (size_t i = 0; i < list.entries.size() && error == 0; ++i) {
        auto& entry = list.entries[i];
        // The writer gets a copy: a failed rebuild must leave the listed headers as they were.
        archive_entry* header = archive_entry_clone(entry.header);
        if (matched == list.entries.size() && entryName(entry.header) == *rebuild.name) {
            matched = i;
            if (rebuild.replace) writeEntry(writer, header, rebuild.data, rebuild.size, error);
        } else {
            writeEntry(writer, header, entry.data.data(), entry.data.size(), error);
        }
        archive_entry_free(header);
    }
    archive_entry* added = nullptr;
    if (error == 0 && matched == list.entries.size() && rebuild.replace) {
        added = newDocumentHeader(*rebuild.name);
        writeEntry(writer, added, rebuild.data, rebuild.size, error);
    }
    int status = error | closeWriter(writer);
    RebuildResult result;
    result.outgrew = status == 0 && sink.overflowed;
    if (status != 0 || sink.overflowed) {
        if (status != 0) CHECK_CLOSED_ARCHIVE_ERROR(status);
        if (added) archive_entry_free(added);
        return result;
    }
    if (added) {
        list.entries.push_back({added, std::string(rebuild.data, rebuild.size)});
    } else if (matched < list.entries.size()) {
        if (rebuild.replace) {
            archive_entry_set_size(list.entries[matched].header, static_cast<la_int64_t>(rebuild.size));
            list.entries[matched].data.assign(rebuild.data, rebuild.size);
        } else {
            archive_entry_free(list.entries[matched].header);
            list.entries.erase(list.entries.begin() + static_cast<long>(matched));
        }
    }
    result.written = static_cast<int32_t>(sink.used);
    return result;
}

}  // namespace cloudsave

namespace {

using namespace cloudsave;

enum class EntryRead { Found, Missing, Error };

// One walk to the named entry; the entries before it are skipped, or with `readPassed` read through.
EntryRead findEntry(const uint8_t* buffer, int32_t length, const std::string& wanted, std::string& data,
                    bool readPassed, bool logErrors) {
    data.clear();
    int error = 0;
    archive* reader = openArchiveReaderInMemory(buffer, length, error);
    if (logErrors) CHECK_ARCHIVE_ERROR(reader, error);
    EntryRead result = EntryRead::Missing;
    if (error == 0) {
        archive_entry* entry = nullptr;
        for (;;) {
            Step step = nextEntry(reader, &entry);
            if (step == Step::End) break;
            bool failed = step == Step::Error;
            bool found = false;
            if (!failed && entryName(entry) == wanted) {
                // The size the entry's header gives, within what an entry may hold, taken at once:
                // the blocks are appended without the text growing step by step.
                if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0)
                    data.reserve(std::min(static_cast<size_t>(archive_entry_size(entry)), kReservedEntryData));
                failed = !readEntryData(reader, data);
                found = !failed;
            } else if (!failed && readPassed) {
                failed = !discardEntryData(reader);
            }
            if (failed) {
                if (logErrors) CHECK_ARCHIVE_ERROR(reader, ARCHIVE_FATAL);
                result = EntryRead::Error;
                break;
            }
            if (found) {
                result = EntryRead::Found;
                break;
            }
        }
    }
    int status = error | archive_read_free(reader);
    if (status != 0) {
        if (logErrors) CHECK_CLOSED_ARCHIVE_ERROR(status);
        result = EntryRead::Error;
    }
    if (result != EntryRead::Found) data.clear();
    return result;
}

EntryRead readEntryFromMemory(const uint8_t* buffer, int32_t length, const std::string& name, std::string& data) {
    data.clear();
    if (!buffer || length < 1) return EntryRead::Missing;
    std::string wanted = CloudSaveManager::normalizeEntryName(name);
    // Skipping the entries before the wanted one is fast and right for every sound archive. Where a
    // damaged header makes the skip go astray, reading every entry through retraces the validity
    // test's walk, so an archive that passed the test always reads, and damage before or in the
    // wanted entry shows as damage wherever it lies.
    EntryRead result = findEntry(buffer, length, wanted, data, false, false);
    if (result == EntryRead::Error) result = findEntry(buffer, length, wanted, data, true, true);
    return result;
}

// ---- The ZIP structure ---------------------------------------------------------------------------
// libarchive reads a ZIP by its central directory and takes each entry's name from the local header,
// without comparing the two; a flipped bit in either name then passes every check and the document
// reads as absent. So the two must agree exactly, and the entries' data must fill the space between
// the headers: a size damaged to 0 would otherwise read as an empty document. Archives of outside
// tools pass as well: their folder entries, and their zip64 records, are read like the rest.

uint32_t le16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8); }
uint32_t le32(const uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }
uint64_t le64(const uint8_t* p) { return le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32); }

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kZip64EndSize = 56;
constexpr uint32_t kDataDescriptorFlag = 0x0008;
constexpr uint32_t kZip64Extra = 0x0001;
constexpr uint32_t kMarked32 = 0xffffffff;

// A local header value agrees with the central one when equal, or when the sizes follow the data
// (flag 3) and the local header leaves them 0.
bool agrees(uint64_t local, uint64_t central, bool deferred) { return local == central || (deferred && local == 0); }

// Replaces each value marked 0xffffffff by its 64-bit form from the zip64 block of the extra field,
// where the marked ones follow each other in the values' order. False when one is missing.
bool resolveZip64(const uint8_t* extra, size_t length, uint64_t* values[], size_t count) {
    bool marked = false;
    for (size_t i = 0; i < count; ++i) marked = marked || *values[i] == kMarked32;
    if (!marked) return true;
    for (size_t at = 0; at + 4 <= length;) {
        const uint32_t id = le16(extra + at);
        const size_t blockSize = le16(extra + at + 2);
        if (at + 4 + blockSize > length) return false;
        if (id == kZip64Extra) {
            size_t pos = at + 4;
            for (size_t i = 0; i < count; ++i) {
                if (*values[i] != kMarked32) continue;
                if (pos + 8 > at + 4 + blockSize) return false;
                *values[i] = le64(extra + pos);
                pos += 8;
            }
            return true;
        }
        at += 4 + blockSize;
    }
    return false;
}

struct ZipDirectory {
    uint64_t entries = 0;
    uint64_t size = 0;
    uint64_t offset = 0;
    uint64_t end = 0;  ///< where the central directory must end
};

// The end record, with the comment it announces ending the file exactly, and the zip64 end record
// when a locator stands before it.
bool findDirectory(const uint8_t* bytes, size_t size, ZipDirectory& directory) {
    size_t end = std::string::npos;
    for (size_t at = size >= kEndRecordSize ? size - kEndRecordSize + 1 : 0; at-- > 0;) {
        if (le32(bytes + at) == kEndSignature && at + kEndRecordSize + le16(bytes + at + 20) == size) {
            end = at;
            break;
        }
        if (size - at > kEndRecordSize + 0xffff) break;
    }
    if (end == std::string::npos) return false;
    const uint8_t* record = bytes + end;
    if (le16(record + 4) != 0 || le16(record + 6) != 0 || le16(record + 8) != le16(record + 10)) return false;
    directory = {le16(record + 10), le32(record + 12), le32(record + 16), end};
    if (end < kZip64LocatorSize || le32(bytes + end - kZip64LocatorSize) != kZip64LocatorSignature) {
        return directory.entries != 0xffff && directory.size != kMarked32 && directory.offset != kMarked32;
    }
    const uint8_t* locator = bytes + end - kZip64LocatorSize;
    const uint64_t recordAt = le64(locator + 8);
    if (le32(locator + 4) != 0 || le32(locator + 16) > 1) return false;
    if (recordAt > end - kZip64LocatorSize || end - kZip64LocatorSize - recordAt < kZip64EndSize) return false;
    const uint8_t* zip64 = bytes + recordAt;
    if (le32(zip64) != kZip64EndSignature || le64(zip64 + 4) > size ||
        recordAt + 12 + le64(zip64 + 4) != end - kZip64LocatorSize)
        return false;
    if (le32(zip64 + 16) != 0 || le32(zip64 + 20) != 0 || le64(zip64 + 24) != le64(zip64 + 32)) return false;
    // The classic record either agrees or marks its field as kept in the zip64 one.
    const ZipDirectory wide{le64(zip64 + 32), le64(zip64 + 40), le64(zip64 + 48), recordAt};
    if ((directory.entries != 0xffff && directory.entries != wide.entries) ||
        (directory.size != kMarked32 && directory.size != wide.size) ||
        (directory.offset != kMarked32 && directory.offset != wide.offset))
        return false;
    directory = wide;
    return true;
}

// True when the bytes are no ZIP (the tar and gzip forms are left to libarchive), or a ZIP whose
// central directory and local headers agree on every entry's name, method, checksum and sizes, whose
// entries' data fill the archive up to the central directory, and whose declared sizes stay inside
// the readers' bounds.
bool zipStructureAgrees(const uint8_t* bytes, size_t size) {
    if (size < 4 || le32(bytes) != kLocalSignature) {
        // An archive without entries is its end record alone.
        return size < 4 || le32(bytes) != kEndSignature || size == kEndRecordSize;
    }
    ZipDirectory directory;
    if (!findDirectory(bytes, size, directory)) return false;
    if (directory.entries > kMaxEntries || directory.offset > directory.end ||
        directory.end - directory.offset != directory.size)
        return false;
    struct Span {
        uint64_t start;
        uint64_t dataEnd;
        bool deferred;
    };
    std::vector<Span> spans;
    spans.reserve(static_cast<size_t>(directory.entries));
    uint64_t declared = 0;
    uint64_t at = directory.offset;
    for (uint64_t i = 0; i < directory.entries; ++i) {
        if (at + kCentralHeaderSize > directory.end || le32(bytes + at) != kCentralSignature) return false;
        const uint8_t* central = bytes + at;
        const uint32_t flags = le16(central + 8);
        const uint32_t nameLength = le16(central + 28);
        const uint32_t extraLength = le16(central + 30);
        const uint64_t centralLength = kCentralHeaderSize + nameLength + extraLength + le16(central + 32);
        if (at + centralLength > directory.end) return false;
        uint64_t uncompressed = le32(central + 24);
        uint64_t compressed = le32(central + 20);
        uint64_t localOffset = le32(central + 42);
        uint64_t* centralValues[] = {&uncompressed, &compressed, &localOffset};
        if (!resolveZip64(central + kCentralHeaderSize + nameLength, extraLength, centralValues, 3)) return false;
        if (uncompressed > kMaxEntryData) return false;
        declared += uncompressed;
        if (declared > kMaxTotalData) return false;

        if (localOffset > directory.offset || directory.offset - localOffset < kLocalHeaderSize) return false;
        const uint8_t* local = bytes + localOffset;
        if (le32(local) != kLocalSignature) return false;
        const uint32_t localExtraLength = le16(local + 28);
        const uint64_t localLength = kLocalHeaderSize + le16(local + 26) + localExtraLength;
        if (localOffset + localLength > directory.offset) return false;
        uint64_t localUncompressed = le32(local + 22);
        uint64_t localCompressed = le32(local + 18);
        uint64_t* localValues[] = {&localUncompressed, &localCompressed};
        if (!resolveZip64(local + kLocalHeaderSize + le16(local + 26), localExtraLength, localValues, 2)) return false;
        if (compressed > directory.offset - localOffset - localLength) return false;
        const bool deferred = (le16(local + 6) & kDataDescriptorFlag) != 0;
        if ((le16(local + 6) & 0x0001) != (flags & 0x0001) || le16(local + 8) != le16(central + 10)) return false;
        if (!agrees(le32(local + 14), le32(central + 16), deferred) || !agrees(localCompressed, compressed, deferred) ||
            !agrees(localUncompressed, uncompressed, deferred))
            return false;
        if (le16(local + 26) != nameLength ||
            std::memcmp(local + kLocalHeaderSize, central + kCentralHeaderSize, nameLength) != 0)
            return false;
        spans.push_back({localOffset, localOffset + localLength + compressed, deferred});
        at += centralLength;
    }
    if (at != directory.end) return false;
    // Each entry's data ends where the next entry begins, or the central directory, but for the data
    // descriptor that follows it when the sizes come after the data (with or without its signature,
    // with 32- or 64-bit sizes).
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    if (spans.empty() || spans.front().start != 0) return spans.empty() && directory.offset == 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        const uint64_t next = i + 1 < spans.size() ? spans[i + 1].start : directory.offset;
        if (next < spans[i].dataEnd) return false;
        const uint64_t gap = next - spans[i].dataEnd;
        if (spans[i].deferred ? (gap != 12 && gap != 16 && gap != 20 && gap != 24) : gap != 0) return false;
    }
    return true;
}

}  // namespace

// ---- Passphrase and names ------------------------------------------------------------------------------

bool CloudSaveManager::SetArchivePassphraseText(const std::string& text) {
    std::lock_guard<std::mutex> lock(gPassphraseTextMutex);
    if (gPassphraseBuilt) {
        ENGINE_ERROR(kTag, "CloudSaveManager::SetArchivePassphraseText refused: the passphrase is already in use");
        return false;
    }
    if (text.size() != kPassphraseTextLength) {
        ENGINE_ERROR(kTag, "CloudSaveManager::SetArchivePassphraseText refused: the text must have %zu characters",
                     kPassphraseTextLength);
        return false;
    }
    passphraseText() = text;
    return true;
}

std::string CloudSaveManager::normalizeEntryName(const std::string& name) {
    size_t start = 0;
    while (start < name.size()) {
        if (name[start] == '/') {
            ++start;
        } else if (name[start] == '.' && start + 1 < name.size() && name[start + 1] == '/') {
            start += 2;
        } else {
            break;
        }
    }
    return name.substr(start);
}

// ---- Archives in memory -------------------------------------------------------------------------------

std::string CloudSaveManager::readMemoryArchive(const uint8_t* buffer, int32_t length, const std::string& name) {
    std::string data;
    if (readEntryFromMemory(buffer, length, name, data) == EntryRead::Error)
        SR_SAVE_FATAL("CloudSaveManager::readMemoryArchive archive error. Exiting.");
    return data;
}

bool CloudSaveManager::tryReadMemoryArchive(const uint8_t* buffer, int32_t length, const std::string& name,
                                            std::string& data) {
    return readEntryFromMemory(buffer, length, name, data) != EntryRead::Error;
}

int32_t CloudSaveManager::writeMemoryArchive(const uint8_t* source, int32_t sourceUsed, uint8_t* destination,
                                             int32_t destinationCapacity, const std::string& name, const char* text,
                                             int64_t length) {
    if (!source || !destination || destinationCapacity < sourceUsed) return -1;
    std::string entry = normalizeEntryName(name);
    Rebuild rebuild{&entry, text ? text : "", dataLength(text, length), true};
    return rebuildFromArchive(source, sourceUsed, destination, destinationCapacity, rebuild, nullptr).written;
}

int32_t CloudSaveManager::removeMemoryArchive(const uint8_t* source, int32_t sourceUsed, uint8_t* destination,
                                              int32_t destinationCapacity, const std::string& name) {
    if (!source || !destination || destinationCapacity < sourceUsed) return -1;
    std::string entry = normalizeEntryName(name);
    Rebuild rebuild{&entry, nullptr, 0, false};
    return rebuildFromArchive(source, sourceUsed, destination, destinationCapacity, rebuild, nullptr).written;
}

bool CloudSaveManager::doesMemoryArchiveExist(const uint8_t* buffer, int32_t length, const std::string& name) {
    if (!buffer || length < 1) return false;
    std::string wanted = normalizeEntryName(name);
    int error = 0;
    archive* reader = openArchiveReaderInMemory(buffer, length, error);
    CHECK_ARCHIVE_ERROR(reader, error);
    bool matched = error == 0 && walkFindsEntry(reader, wanted);
    CHECK_CLOSED_ARCHIVE_ERROR(archive_read_free(reader));
    return matched;
}

bool CloudSaveManager::isValidArchive(const uint8_t* buffer, int32_t length) {
    if (!buffer || length < 1) return false;
    if (!zipStructureAgrees(buffer, static_cast<size_t>(length))) return false;
    // Opening only recognises the format; a damaged or foreign-key archive shows itself in its
    // entries, and the loader must see that while a backup can still stand in. Every walk of the
    // store reads the entries it passes, so each one retraces this walk and cannot fail after it.
    // A warning on a header is damage too (sizes that differ between the two directories), and so
    // is any entry that is neither a document nor a folder, or whose data decodes to another size
    // than its header declares. The entries' number and their data together are bounded as well.
    int error = 0;
    archive* reader = openArchiveReaderInMemory(buffer, length, error);
    if (error == 0) {
        archive_entry* entry = nullptr;
        size_t entries = 0;
        size_t total = 0;
        for (;;) {
            int status = archive_read_next_header(reader, &entry);
            if (status == ARCHIVE_EOF) break;
            size_t decoded = 0;
            bool ok = status == ARCHIVE_OK && ++entries <= kMaxEntries &&
                      (isDocumentEntry(entry) || isFolderEntry(entry)) && readEntryData(reader, nullptr, &decoded);
            ok = ok && (!archive_entry_size_is_set(entry) ||
                        static_cast<uint64_t>(archive_entry_size(entry)) == static_cast<uint64_t>(decoded));
            total += decoded;
            if (!ok || total > kMaxTotalData) {
                error |= ARCHIVE_FATAL;
                break;
            }
        }
    }
    error |= archive_read_free(reader);
    return error == 0;
}
