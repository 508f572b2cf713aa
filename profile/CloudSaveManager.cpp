#include "profile/CloudSaveManager.h"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "core/startup/Loading.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "platform/CloudSaveImplementationLocal.h"
#include "platform/TrackingManager.h"
#include "profile/Settings.h"

#ifndef SR2_SAVE_KEY_TEXT
#error "SR2_SAVE_KEY_TEXT (the archive passphrase text) comes from the build configuration"
#endif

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

namespace {

constexpr const char* kTag = "CloudSaveManager";
constexpr const char* kSourceFile = __FILE_NAME__;
constexpr size_t kCopyBlock = 1024;
constexpr size_t kFileReadBlock = 512;
// A document this large cannot come from the game; the bound stops a crafted entry from
// inflating without end when a foreign container is inspected.
constexpr size_t kMaxEntryData = 64u * 1024u * 1024u;
// Which 20 of the 31 text characters enter the passphrase.
constexpr size_t kPassphraseTextOffset = 7;

[[noreturn]] void fatalExit(int line, const char* message) {
    TrackingManager::GetInstance()->log("[%s line %d] %s", kSourceFile, line, message);
    std::exit(1);
}
#define SR_SAVE_FATAL(message) fatalExit(__LINE__, message)

void checkArchiveError(archive* a, int error, int line) {
    if (error == 0) return;
    const char* text = a ? archive_error_string(a) : nullptr;
    TrackingManager::GetInstance()->log("[%s line %d] checkArchiveError (%d) %s", kSourceFile, line,
                                        a ? archive_errno(a) : 0, text ? text : "");
}
void checkClosedArchiveError(int status, int line) {
    if (status == 0) return;
    TrackingManager::GetInstance()->log("[%s line %d] checkClosedArchiveError (%d)", kSourceFile, line, status);
}
#define CHECK_ARCHIVE_ERROR(a, error) checkArchiveError(a, error, __LINE__)
#define CHECK_CLOSED_ARCHIVE_ERROR(status) checkClosedArchiveError(status, __LINE__)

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
            kSourceFile, __LINE__, CloudSaveManager::kPassphraseAssetFile, CloudSaveManager::kPassphraseLength);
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

// ---- Opening archives --------------------------------------------------------------------------

struct FileSource {
    FILE* file = nullptr;
    unsigned char block[kFileReadBlock];
};

la_ssize_t fileSourceRead(archive* a, void* data, const void** buffer) {
    auto* source = static_cast<FileSource*>(data);
    size_t n = std::fread(source->block, 1, sizeof source->block, source->file);
    if (n == 0 && std::ferror(source->file)) {
        archive_set_error(a, EIO, "read error");
        return ARCHIVE_FATAL;
    }
    *buffer = source->block;
    return static_cast<la_ssize_t>(n);
}

la_int64_t fileSourceSeek(archive*, void* data, la_int64_t offset, int whence) {
    auto* source = static_cast<FileSource*>(data);
    if (fseeko(source->file, static_cast<off_t>(offset), whence) != 0) return ARCHIVE_FATAL;
    return static_cast<la_int64_t>(ftello(source->file));
}

la_int64_t fileSourceSkip(archive*, void* data, la_int64_t request) {
    auto* source = static_cast<FileSource*>(data);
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

archive* openEncryptedArchiveWriterOnFile(FILE* file, int& error) {
    archive* writer = newEncryptedWriter(error);
    error |= archive_write_open_FILE(writer, file);
    return writer;
}

archive* openEncryptedArchiveWriterInMemory(uint8_t* buffer, int32_t capacity, size_t* written, int& error) {
    archive* writer = newEncryptedWriter(error);
    *written = 0;
    error |= archive_write_open_memory(writer, buffer, static_cast<size_t>(capacity), written);
    return writer;
}

// The source outlives the reader: the caller frees the reader before the source goes.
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

// ---- Walking and copying entries ----------------------------------------------------------------

enum class Step { Entry, End, Error };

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

// Reads the current entry's data until libarchive reports its end; a stored size is not trusted.
// libarchive hands out its own blocks, which spares a copy and the many small inflate calls of a
// fixed little buffer; `data` is null when the data is only read past.
bool readEntryData(archive* reader, std::string* data) {
    if (data) data->clear();
    size_t total = 0;
    for (;;) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF) return true;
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

bool readEntryData(archive* reader, std::string& data) { return readEntryData(reader, &data); }

// Reads past the current entry's data. The walks never leave an entry to libarchive's skip: with a
// damaged header, skipping can place the next entry elsewhere than reading does, and a walk that
// differs from the validity test could then fail on an archive that passed it.
bool discardEntryData(archive* reader) { return readEntryData(reader, nullptr); }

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

void writeNewEntry(archive* writer, const std::string& name, const char* data, size_t size, int& error) {
    archive_entry* entry = newDocumentHeader(name);
    writeEntry(writer, entry, data, size, error);
    archive_entry_free(entry);
}

size_t dataLength(const char* text, int64_t length) {
    if (!text) return 0;
    // -1 (the game's only negative) means the zero-terminated text with its NUL.
    if (length < 0) return std::strlen(text) + 1;
    return static_cast<size_t>(length);
}

// One change of an archive: the entry `name` replaced (or added) with the given data, or removed.
struct Rebuild {
    const std::string* name = nullptr;
    const char* data = nullptr;
    size_t size = 0;
    bool replace = false;
};

// A document entry: a regular file with a name, as the store writes them.
bool isCopyable(archive_entry* entry) {
    const char* path = archive_entry_pathname(entry);
    return archive_entry_filetype(entry) == AE_IFREG && path && path[0] != 0;
}

// Copies every entry of `reader` to `writer`, the first one named as the change says replaced or
// left out; returns whether one matched. With `record`, the entries written are listed there.
// Failures of the two sides are kept apart: a damaged source is not a failed write.
bool copyEntries(archive* reader, archive* writer, const Rebuild& rebuild, int& readError, int& writeError,
                 CloudSaveEntryList* record = nullptr) {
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
        if (!isCopyable(entry)) {
            // Nothing the store writes, and nothing a document read can use: it is left out rather
            // than failing the rebuild of every other document.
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

int closeWriter(archive* writer) {
    int status = archive_write_close(writer);
    status |= archive_write_free(writer);
    return status;
}

// The archive `source` rebuilt into `destination` with one entry replaced, added or removed. With
// `record`, the entries written are listed there. The bytes written, or -1.
int32_t rebuildFromArchive(const uint8_t* source, int32_t sourceUsed, uint8_t* destination, int32_t capacity,
                           const Rebuild& rebuild, CloudSaveEntryList* record) {
    int error = 0;
    size_t written = 0;
    archive* writer = openEncryptedArchiveWriterInMemory(destination, capacity, &written, error);
    CHECK_ARCHIVE_ERROR(writer, error);
    bool matched = false;
    if (error == 0 && sourceUsed > 0) {
        int readError = 0;
        archive* reader = openArchiveReaderInMemory(source, sourceUsed, readError);
        CHECK_ARCHIVE_ERROR(reader, readError);
        error |= readError;
        if (readError == 0) matched = copyEntries(reader, writer, rebuild, error, error, record);
        error |= archive_read_free(reader);
    }
    if (error == 0 && !matched && rebuild.replace) {
        archive_entry* entry = newDocumentHeader(*rebuild.name);
        writeEntry(writer, entry, rebuild.data, rebuild.size, error);
        if (record)
            record->entries.push_back({entry, std::string(rebuild.data, rebuild.size)});
        else
            archive_entry_free(entry);
    }
    int status = error | closeWriter(writer);
    if (status != 0) {
        CHECK_CLOSED_ARCHIVE_ERROR(status);
        return -1;
    }
    return static_cast<int32_t>(written);
}

// The same rebuild from the entries the last one wrote: every entry is encoded again, none is read
// back. The list follows the change only when the rebuild succeeded.
int32_t rebuildFromList(CloudSaveEntryList& list, uint8_t* destination, int32_t capacity, const Rebuild& rebuild) {
    int error = 0;
    size_t written = 0;
    archive* writer = openEncryptedArchiveWriterInMemory(destination, capacity, &written, error);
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
    if (status != 0) {
        CHECK_CLOSED_ARCHIVE_ERROR(status);
        if (added) archive_entry_free(added);
        return -1;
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
    return static_cast<int32_t>(written);
}

enum class EntryRead { Found, Missing, Error };

// One walk to the named entry; passed entries are skipped or read through.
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
            if (!failed && entryName(entry) == wanted) {
                failed = !readEntryData(reader, data);
                if (!failed) result = EntryRead::Found;
            } else if (!failed && readPassed) {
                failed = !discardEntryData(reader);
            } else if (!failed) {
                continue;
            }
            if (failed) {
                if (logErrors) CHECK_ARCHIVE_ERROR(reader, ARCHIVE_FATAL);
                result = EntryRead::Error;
            }
            break;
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
    // damaged header makes the skip go astray, reading them through retraces the validity test's
    // walk, so an archive that passed the test always reads.
    EntryRead result = findEntry(buffer, length, wanted, data, false, false);
    if (result == EntryRead::Error) result = findEntry(buffer, length, wanted, data, true, true);
    return result;
}

// The whole file, flushed to the disk; the caller renames it over its target.
bool writeTempFile(const uint8_t* header, size_t headerSize, const uint8_t* data, int32_t length) {
    FILE* file = CloudSaveManager::openFile(CloudSaveManager::getTempPath(), "wb");
    if (!file) return false;
    bool ok = true;
    if (headerSize > 0 && std::fwrite(header, 1, headerSize, file) != headerSize) ok = false;
    if (ok && length > 0 && std::fwrite(data, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length))
        ok = false;
    if (ok && std::fflush(file) != 0) ok = false;
    if (ok && ::fsync(fileno(file)) != 0) ok = false;
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

bool flushAndClose(FILE* file) {
    bool ok = std::fflush(file) == 0;
    ok = ok && ::fsync(fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

void makeHeader(uint8_t header[8], int32_t version) {
    auto v = static_cast<uint32_t>(version);
    header[0] = 'v';
    header[1] = 'r';
    header[2] = 'n';
    header[3] = static_cast<uint8_t>(v & 0xff);
    header[4] = static_cast<uint8_t>((v >> 8) & 0xff);
    header[5] = static_cast<uint8_t>((v >> 16) & 0xff);
    header[6] = static_cast<uint8_t>((v >> 24) & 0xff);
    header[7] = '$';
}

int32_t headerVersion(const uint8_t header[8]) {
    uint32_t v = static_cast<uint32_t>(header[3]) | (static_cast<uint32_t>(header[4]) << 8) |
                 (static_cast<uint32_t>(header[5]) << 16) | (static_cast<uint32_t>(header[6]) << 24);
    return static_cast<int32_t>(v);
}

bool isHeaded(const uint8_t* bytes, long size) {
    return size >= 8 && bytes[0] == 'v' && bytes[1] == 'r' && bytes[2] == 'n';
}

}  // namespace

// ---- Construction --------------------------------------------------------------------------------

CloudSaveManager* CloudSaveManager::GetInstance() {
    static CloudSaveManager instance;
    return &instance;
}

CloudSaveManager::CloudSaveManager() : CloudSaveManager(new CloudSaveImplementationLocal()) {}

CloudSaveManager::CloudSaveManager(ICloudSave* cloudSave) {
    auto* files = engine::FileUtils::getInstance();
    files->createDirectory(files->getWritablePath() + "./");
    auto* block = static_cast<uint8_t*>(std::calloc(3, static_cast<size_t>(kArchiveCapacity)));
    if (!block) SR_SAVE_FATAL("CloudSaveManager::CloudSaveManager cannot allocate the archive buffers. Exiting app.");
    mpSaveMemoryArchive = block;
    mpCacheMemoryArchive = block + kArchiveCapacity;
    mpTempMemoryArchive = block + 2 * kArchiveCapacity;
    mpCloudSave.reset(cloudSave);
    mpSaveEntries = std::make_unique<CloudSaveEntryList>();
    mpCacheEntries = std::make_unique<CloudSaveEntryList>();
}

CloudSaveManager::~CloudSaveManager() {
    // Rebuilds swap the buffers around; the block starts at whichever now lies lowest.
    std::free(std::min({mpSaveMemoryArchive, mpCacheMemoryArchive, mpTempMemoryArchive}));
}

bool CloudSaveManager::IsSaveInitialized() { return Loading::sbSaveInitialized; }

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

// ---- Save and cache documents ---------------------------------------------------------------------

bool CloudSaveManager::writeSave(const std::string& name, const char* text, int64_t length, bool defer) {
    if (!IsSaveInitialized()) return false;
    return storeDocument(Family::Save, name, text, length, defer);
}

bool CloudSaveManager::writeCache(const std::string& name, const char* text, int64_t length, bool defer) {
    return storeDocument(Family::Cache, name, text, length, defer);
}

bool CloudSaveManager::removeSave(const std::string& name, bool defer) {
    if (!IsSaveInitialized()) return false;
    return removeDocument(Family::Save, name, defer);
}

bool CloudSaveManager::removeCache(const std::string& name, bool defer) {
    return removeDocument(Family::Cache, name, defer);
}

std::string CloudSaveManager::readSave(const std::string& name) {
    if (!IsSaveInitialized()) return "";
    if (isArchiveEmpty(mpSaveMemoryArchive)) loadSaveContainer();
    return readMemoryArchive(mpSaveMemoryArchive, miSaveMemoryArchiveUsed, name);
}

std::string CloudSaveManager::readCache(const std::string& name) {
    if (isArchiveEmpty(mpCacheMemoryArchive)) loadCacheContainer();
    return readMemoryArchive(mpCacheMemoryArchive, miCacheMemoryArchiveUsed, name);
}

bool CloudSaveManager::doesSaveExist(const std::string& name) const {
    if (!IsSaveInitialized()) return false;
    return miSaveMemoryArchiveUsed > 0 && doesMemoryArchiveExist(mpSaveMemoryArchive, miSaveMemoryArchiveUsed, name);
}

bool CloudSaveManager::doesCacheExist(const std::string& name) const {
    return miCacheMemoryArchiveUsed > 0 && doesMemoryArchiveExist(mpCacheMemoryArchive, miCacheMemoryArchiveUsed, name);
}

bool CloudSaveManager::storeDocument(Family family, const std::string& name, const char* text, int64_t length,
                                     bool defer) {
    if (normalizeEntryName(name).empty()) {
        ENGINE_ERROR(kTag, "CloudSaveManager: a document needs a name (\"%s\")", name.c_str());
        return false;
    }
    int32_t result = rebuild(family, name, text, length, false);
    if (result == -1) {
        if (family == Family::Save) SR_SAVE_FATAL("CloudSaveManager::writeSave failed (miSaveMemoryArchiveUsed == -1)");
        SR_SAVE_FATAL("Problem writing cache. Exiting app.");
    }
    return finishChange(family, result, defer);
}

bool CloudSaveManager::removeDocument(Family family, const std::string& name, bool defer) {
    int32_t result = rebuild(family, name, nullptr, 0, true);
    if (result == -1) {
        // The archive stays as it was; only the scratch space needs clearing.
        std::memset(mpTempMemoryArchive, 0, static_cast<size_t>(kArchiveCapacity));
        TrackingManager::GetInstance()->log("[%s line %d] CloudSaveManager::removeSave failed, archive kept",
                                            kSourceFile, __LINE__);
        return false;
    }
    return finishChange(family, result, defer);
}

int32_t CloudSaveManager::rebuild(Family family, const std::string& name, const char* text, int64_t length,
                                  bool remove) {
    // A change before the first read would otherwise build on nothing and replace every stored document.
    if (isArchiveEmpty(family == Family::Save ? mpSaveMemoryArchive : mpCacheMemoryArchive)) {
        if (family == Family::Save)
            loadSaveContainer();
        else
            loadCacheContainer();
    }
    const uint8_t* archive = family == Family::Save ? mpSaveMemoryArchive : mpCacheMemoryArchive;
    int32_t used = std::max<int32_t>(family == Family::Save ? miSaveMemoryArchiveUsed : miCacheMemoryArchiveUsed, 0);
    CloudSaveEntryList& list = family == Family::Save ? *mpSaveEntries : *mpCacheEntries;
    std::string entry = normalizeEntryName(name);
    Rebuild change{&entry, remove ? nullptr : (text ? text : ""), remove ? 0 : dataLength(text, length), !remove};
    if (list.valid) return rebuildFromList(list, mpTempMemoryArchive, kArchiveCapacity, change);
    CloudSaveEntryList written;
    int32_t result = rebuildFromArchive(archive, used, mpTempMemoryArchive, kArchiveCapacity, change, &written);
    if (result >= 0) list.takeFrom(written);
    return result;
}

bool CloudSaveManager::finishChange(Family family, int32_t rebuiltUsed, bool defer) {
    if (family == Family::Save) {
        std::swap(mpSaveMemoryArchive, mpTempMemoryArchive);
        miSaveMemoryArchiveUsed = rebuiltUsed;
        mbSaveArchiveChanged = true;
    } else {
        std::swap(mpCacheMemoryArchive, mpTempMemoryArchive);
        miCacheMemoryArchiveUsed = rebuiltUsed;
        mbCacheArchiveChanged = true;
    }
    std::memset(mpTempMemoryArchive, 0, static_cast<size_t>(kArchiveCapacity));
    if (defer || mbSceneTransitionTransaction || miTransactionCount > 0) {
        ++miSaveCallsInTransaction;
        return true;
    }
    return dumpSaveContentsToFile();
}

void CloudSaveManager::deleteWholeSave() {
    std::memset(mpSaveMemoryArchive, 0, static_cast<size_t>(kArchiveCapacity));
    miSaveMemoryArchiveUsed = 0;
    mpSaveEntries->clear();
    // What was pending belonged to the save just deleted.
    mbSaveArchiveChanged = false;
    Settings* settings = Settings::GetInstance();
    if (mbCloudEnabledOnDevice && settings && settings->meSelectedSaveStorage == 2) {
        mpCloudSave->deleteCloud();
        return;
    }
    removeFile(getLocalSavePath());
    createEmptyArchiveIfPossible(getLocalSavePath());
    removeFile(getCachePath());
    createEmptyArchiveIfPossible(getCachePath());
}

void CloudSaveManager::clearArchivesInMemory(bool keepChangedCache) {
    std::memset(mpSaveMemoryArchive, 0, static_cast<size_t>(kArchiveCapacity));
    std::memset(mpTempMemoryArchive, 0, static_cast<size_t>(kArchiveCapacity));
    miSaveMemoryArchiveUsed = 0;
    mpSaveEntries->clear();
    mbSaveArchiveChanged = false;
    if (keepChangedCache && mbCacheArchiveChanged) return;
    std::memset(mpCacheMemoryArchive, 0, static_cast<size_t>(kArchiveCapacity));
    miCacheMemoryArchiveUsed = 0;
    mpCacheEntries->clear();
    mbCacheArchiveChanged = false;
}

void CloudSaveManager::replaceSaveArchive(const uint8_t* data, int32_t length) {
    std::memset(mpSaveMemoryArchive, 0, static_cast<size_t>(kArchiveCapacity));
    if (length > 0) std::memcpy(mpSaveMemoryArchive, data, static_cast<size_t>(length));
    miSaveMemoryArchiveUsed = std::max<int32_t>(length, 0);
    mpSaveEntries->clear();
    mbSaveArchiveChanged = false;
}

// ---- Settings document ------------------------------------------------------------------------------

bool CloudSaveManager::writeSettings(const std::string& name, const char* text, int64_t length) {
    return writeArchive(getSettingsPath(), name, text, length);
}

std::string CloudSaveManager::readSettings(const std::string& name) { return readArchive(getSettingsPath(), name); }

bool CloudSaveManager::removeSettings(const std::string& name) { return removeArchive(getSettingsPath(), name); }

bool CloudSaveManager::doesSettingExist(const std::string& name) { return doesArchiveExist(getSettingsPath(), name); }

// ---- Transactions -------------------------------------------------------------------------------------

void CloudSaveManager::startTransaction() { ++miTransactionCount; }

void CloudSaveManager::finishTransaction() {
    if (miTransactionCount <= 0) {
        // An unmatched finish would leave the count below zero and let the next transaction write early.
        ENGINE_ERROR(kTag, "CloudSaveManger::finishSaveTransaction without an open transaction");
        miTransactionCount = 0;
    } else {
        --miTransactionCount;
    }
    if (mbSceneTransitionTransaction || miTransactionCount > 0) return;
    ENGINE_LOG(kTag, "CloudSaveManger::finishSaveTransaction received %d save calls inside transaction",
               miSaveCallsInTransaction);
    miSaveCallsInTransaction = 0;
    dumpSaveContentsToFile();
}

void CloudSaveManager::startSceneTransitionTransaction() {
    if (mbSceneTransitionTransaction)
        ENGINE_LOG(
            kTag, "CloudSaveManger::startSceneTransitionTransaction. Just so you know - someone already started that.");
    mbSceneTransitionTransaction = true;
}

void CloudSaveManager::finishSceneTransitionTransaction() {
    mbSceneTransitionTransaction = false;
    if (miTransactionCount > 0) return;
    ENGINE_LOG(kTag, "CloudSaveManger::finishSceneTransitionTransaction received %d save calls inside transaction",
               miSaveCallsInTransaction);
    miSaveCallsInTransaction = 0;
    dumpSaveContentsToFile();
}

void CloudSaveManager::enableSaveDumping() {
    ENGINE_LOG(kTag, "CloudSaveManager::enableSaveDumping");
    mbSaveDumpingEnabled = true;
}

void CloudSaveManager::appDidEnterBackground() {
    ENGINE_LOG(kTag, "CloudSaveManager::appDidEnterBackground");
    if (!Loading::sbSaveInitialized) return;
    if (isAnyTransactionInProgress()) {
        ENGINE_LOG(kTag, "  not dumping. currently in transaction.");
    } else {
        bool success = dumpSaveContentsToFile();
        ENGINE_LOG(kTag, "  dumping save from memory to disk. success=%d", success ? 1 : 0);
    }
    if (mpCloudSave) mpCloudSave->appDidEnterBackground();
}

void CloudSaveManager::appWillEnterForeground() {
    ENGINE_LOG(kTag, "CloudSaveManager::appWillEnterForeground");
    if (!Loading::sbStaticConfigInitialized || !Loading::sbSaveInitialized) return;
    if (mpCloudSave) mpCloudSave->appWillEnterForeground();
    synchronizeAfterForeground();
}

bool CloudSaveManager::dumpSaveContentsToFile() {
    if (!mbSaveDumpingEnabled) {
        ENGINE_LOG(kTag, "CloudSaveManager::dumpSaveContentsToFile DUMPING DISABLED");
        return false;
    }
    // A failed write keeps its archive marked, so the next write step tries again instead of the
    // change waiting for another change (and being lost if the game is killed meanwhile).
    bool saveOk = true;
    if (mbSaveArchiveChanged) {
        saveOk = writeSaveContainer();
        if (saveOk) mbSaveArchiveChanged = false;
    }
    bool cacheOk = true;
    if (mbCacheArchiveChanged) {
        cacheOk = writeCacheContainer();
        if (cacheOk) mbCacheArchiveChanged = false;
    }
    return saveOk && cacheOk;
}

// ---- Container files ----------------------------------------------------------------------------------

std::string CloudSaveManager::getLocalSavePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + "./" + kSaveFileName;
}
std::string CloudSaveManager::getCachePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + "./" + kCacheFileName;
}
std::string CloudSaveManager::getSettingsPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + "./" + kSettingsFileName;
}
std::string CloudSaveManager::getTempPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + "./" + kTempFileName;
}
std::string CloudSaveManager::getBackupPath(const std::string& base, int index) {
    return base + ".bk" + std::to_string(index);
}

bool CloudSaveManager::isCloudStorageInUse() const {
    Settings* settings = Settings::GetInstance();
    return mbCloudAuthenticated && settings && settings->meSelectedSaveStorage == 2;
}

std::string CloudSaveManager::getSavePathForReading() const {
    if (isCloudStorageInUse()) return mpCloudSave->getCloudDirectory() + "/" + kSaveFileName;
    return getLocalSavePath();
}

std::string CloudSaveManager::getSavePathForWriting() const { return getSavePathForReading(); }

void CloudSaveManager::coordinatedRead(const std::string& path, const FileCallback& callback) const {
    if (isCloudStorageInUse()) {
        mpCloudSave->coordinatedCloudFileRead(path, callback);
        return;
    }
    callback(path, true);
}

void CloudSaveManager::coordinatedWrite(const std::string& path, const FileCallback& callback) const {
    if (isCloudStorageInUse()) {
        mpCloudSave->coordinatedCloudFileWriteWithLocalWorkingCopy(path, callback);
        return;
    }
    callback(path, true);
}

void CloudSaveManager::coordinatedCacheRead(const FileCallback& callback) const { callback(getCachePath(), true); }

void CloudSaveManager::coordinatedCacheWrite(const FileCallback& callback) const { callback(getCachePath(), true); }

void CloudSaveManager::loadSaveContainer() {
    mpSaveEntries->clear();
    coordinatedRead(getSavePathForReading(), [this](const std::string& path, bool usable) {
        if (!usable) SR_SAVE_FATAL("Reading save failed. Exiting app.");
        int32_t version = 0;
        miSaveMemoryArchiveUsed = readVRNFileToMemory(path, mpSaveMemoryArchive, kArchiveCapacity, version);
        bool valid = miSaveMemoryArchiveUsed > 0 && isValidArchive(mpSaveMemoryArchive, miSaveMemoryArchiveUsed);
        if (!valid) {
            if (miSaveMemoryArchiveUsed != 0)
                ENGINE_ERROR(kTag, "CloudSaveManager::readSave %s is no readable save container", path.c_str());
            ENGINE_LOG(
                kTag, "CloudSaveManager::readSave problem with save, trying to use backup. miSaveMemoryArchiveUsed=%li",
                static_cast<long>(miSaveMemoryArchiveUsed));
            for (int index = 0; index < 2 && !valid; ++index) {
                std::string backup = getBackupPath(getLocalSavePath(), index);
                miSaveMemoryArchiveUsed = readVRNFileToMemory(backup, mpSaveMemoryArchive, kArchiveCapacity, version);
                valid = miSaveMemoryArchiveUsed > 0 && isValidArchive(mpSaveMemoryArchive, miSaveMemoryArchiveUsed);
                if (valid) ENGINE_LOG(kTag, "  using backup index %d.", index);
            }
        }
        ENGINE_LOG(kTag, "CloudSaveManager::readSave isValid=%d vrnversion=%d", valid ? 1 : 0, version);
        if (miSaveMemoryArchiveUsed < 0) SR_SAVE_FATAL("Reading save failed. Exiting app.");
    });
}

void CloudSaveManager::loadCacheContainer() {
    mpCacheEntries->clear();
    coordinatedCacheRead([this](const std::string& path, bool usable) {
        if (!usable) SR_SAVE_FATAL("Problem reading cache. Exiting app.");
        miCacheMemoryArchiveUsed = readFileToMemory(path, mpCacheMemoryArchive, kArchiveCapacity);
        if (miCacheMemoryArchiveUsed == -1) SR_SAVE_FATAL("Problem reading cache. Exiting app.");
    });
}

bool CloudSaveManager::writeSaveContainer() {
    bool result = false;
    coordinatedWrite(getSavePathForWriting(), [this, &result](const std::string& path, bool usable) {
        if (!usable) return;
        uint8_t header[8];
        makeHeader(header, GetCurrentVRNFileVersion());
        // The new container is complete on the disk before anything else changes: a failure at any
        // step leaves the previous container and its backups as they were.
        if (!writeTempFile(header, sizeof header, mpSaveMemoryArchive, miSaveMemoryArchiveUsed)) {
            ENGINE_ERROR(kTag,
                         "CloudSaveManager::dumpSaveContentsToFile - Error with writeMemoryArchiveToFile. Container "
                         "kept as it was.");
            return;
        }
        if (doesFileExist(path) && !backupFile(path, getLocalSavePath())) {
            ENGINE_ERROR(kTag, "CloudSaveManager::dumpSaveContentsToFile - Problem with creating backups");
            return;
        }
        // rename() replaces the container atomically: there is never a moment without one.
        if (renameFile(getTempPath(), path) != 0) {
            ENGINE_ERROR(kTag,
                         "CloudSaveManager::dumpSaveContentsToFile - Error with writeMemoryArchiveToFile. Container "
                         "kept as it was.");
            return;
        }
        result = true;
    });
    return result;
}

bool CloudSaveManager::writeCacheContainer() {
    bool result = false;
    coordinatedCacheWrite([this, &result](const std::string& path, bool usable) {
        if (!usable) return;
        result = writeMemoryToFile(path, mpCacheMemoryArchive, miCacheMemoryArchiveUsed);
    });
    return result;
}

int32_t CloudSaveManager::readVRNFileToMemory(const std::string& path, uint8_t* buffer, int32_t capacity,
                                              int32_t& version) {
    FILE* file = openFile(path, "rb");
    if (!file) return 0;
    long size = -1;
    if (fseeko(file, 0, SEEK_END) == 0) size = static_cast<long>(ftello(file));
    std::rewind(file);
    if (size < 0) {
        std::fclose(file);
        return -1;
    }
    uint8_t header[8] = {};
    size_t headRead = size >= 8 ? std::fread(header, 1, sizeof header, file) : 0;
    if (size >= 8 && headRead != sizeof header) {
        std::fclose(file);
        return -1;
    }
    long archiveSize = size;
    if (isHeaded(header, size)) {
        version = headerVersion(header);
        archiveSize = size - 8;
    } else {
        version = 0;
        std::rewind(file);
    }
    if (archiveSize > capacity) {
        ENGINE_ERROR(kTag, "CloudSaveManager::readVRNFileToMemory file to big to read into memory");
        std::fclose(file);
        return -1;
    }
    size_t got = archiveSize > 0 ? std::fread(buffer, 1, static_cast<size_t>(archiveSize), file) : 0;
    std::fclose(file);
    if (got != static_cast<size_t>(archiveSize)) return -1;
    return static_cast<int32_t>(archiveSize);
}

int32_t CloudSaveManager::getVRNFileVersion(const std::string& path) {
    FILE* file = openFile(path, "rb");
    if (!file) return -1;
    uint8_t header[8] = {};
    size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return isHeaded(header, static_cast<long>(got)) ? headerVersion(header) : 0;
}

bool CloudSaveManager::writeMemoryToVRNFile(const std::string& path, const uint8_t* data, int32_t length,
                                            int32_t version) {
    uint8_t header[8];
    makeHeader(header, version);
    if (!writeTempFile(header, sizeof header, data, length)) return false;
    return renameFile(getTempPath(), path) == 0;
}

int32_t CloudSaveManager::readFileToMemory(const std::string& path, uint8_t* buffer, int32_t capacity) {
    FILE* file = openFile(path, "rb");
    if (!file) return 0;
    long size = -1;
    if (fseeko(file, 0, SEEK_END) == 0) size = static_cast<long>(ftello(file));
    std::rewind(file);
    if (size < 0) {
        std::fclose(file);
        return -1;
    }
    if (size > capacity) {
        ENGINE_ERROR(kTag, "CloudSaveManager::readFileToMemory file to big to read into memory");
        std::fclose(file);
        return -1;
    }
    size_t got = size > 0 ? std::fread(buffer, 1, static_cast<size_t>(size), file) : 0;
    std::fclose(file);
    if (got != static_cast<size_t>(size)) return -1;
    return static_cast<int32_t>(size);
}

bool CloudSaveManager::writeMemoryToFile(const std::string& path, const uint8_t* data, int32_t length) {
    if (!writeTempFile(nullptr, 0, data, length)) return false;
    return renameFile(getTempPath(), path) == 0;
}

bool CloudSaveManager::backupFile(const std::string& path, const std::string& base) {
    removeFile(getBackupPath(base, 2));
    for (int index = 1; index >= 0; --index) {
        std::string from = getBackupPath(base, index);
        if (doesFileExist(from) && renameFile(from, getBackupPath(base, index + 1)) != 0) return false;
    }
    removeFile(getBackupPath(base, 2));
    return copyFile(path, getBackupPath(base, 0));
}

bool CloudSaveManager::copyFile(const std::string& from, const std::string& to) {
    FILE* source = openFile(from, "rb");
    if (!source) return false;
    FILE* target = openFile(to, "wb");
    if (!target) {
        std::fclose(source);
        return false;
    }
    bool ok = true;
    char block[kCopyBlock];
    for (;;) {
        size_t n = std::fread(block, 1, sizeof block, source);
        if (n > 0 && std::fwrite(block, 1, n, target) != n) {
            ok = false;
            break;
        }
        if (n < sizeof block) {
            ok = !std::ferror(source);
            break;
        }
    }
    std::fclose(source);
    if (std::fclose(target) != 0) ok = false;
    return ok;
}

int CloudSaveManager::renameFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str());
}

int CloudSaveManager::removeFile(const std::string& path) { return std::remove(path.c_str()); }

FILE* CloudSaveManager::openFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool CloudSaveManager::doesFileExist(const std::string& path) {
    FILE* file = openFile(path, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

void CloudSaveManager::createEmptyArchiveIfPossible(const std::string& path) {
    if (doesFileExist(path)) return;
    FILE* file = openFile(getTempPath(), "wb");
    if (!file) return;
    int error = 0;
    archive* writer = openEncryptedArchiveWriterOnFile(file, error);
    CHECK_ARCHIVE_ERROR(writer, error);
    int status = error | closeWriter(writer);
    CHECK_CLOSED_ARCHIVE_ERROR(status);
    bool written = flushAndClose(file);
    if (status == 0 && written) renameFile(getTempPath(), path);
}

int32_t CloudSaveManager::getSaveVRNFileVersion() {
    if (!IsSaveInitialized()) return 0;
    int32_t result = 0;
    coordinatedRead(getSavePathForReading(), [&result](const std::string& path, bool usable) {
        if (!usable) {
            result = 0;
            return;
        }
        result = getVRNFileVersion(path);
        for (int index = 0; index < 2 && result < 0; ++index)
            result = getVRNFileVersion(getBackupPath(getLocalSavePath(), index));
    });
    return result;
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
    return rebuildFromArchive(source, sourceUsed, destination, destinationCapacity, rebuild, nullptr);
}

int32_t CloudSaveManager::removeMemoryArchive(const uint8_t* source, int32_t sourceUsed, uint8_t* destination,
                                              int32_t destinationCapacity, const std::string& name) {
    if (!source || !destination || destinationCapacity < sourceUsed) return -1;
    std::string entry = normalizeEntryName(name);
    Rebuild rebuild{&entry, nullptr, 0, false};
    return rebuildFromArchive(source, sourceUsed, destination, destinationCapacity, rebuild, nullptr);
}

bool CloudSaveManager::doesMemoryArchiveExist(const uint8_t* buffer, int32_t length, const std::string& name) {
    if (!buffer || length < 1) return false;
    std::string wanted = normalizeEntryName(name);
    int error = 0;
    archive* reader = openArchiveReaderInMemory(buffer, length, error);
    CHECK_ARCHIVE_ERROR(reader, error);
    bool matched = false;
    if (error == 0) {
        archive_entry* entry = nullptr;
        while (!matched && nextEntry(reader, &entry) == Step::Entry) matched = entryName(entry) == wanted;
    }
    CHECK_CLOSED_ARCHIVE_ERROR(archive_read_free(reader));
    return matched;
}

bool CloudSaveManager::isValidArchive(const uint8_t* buffer, int32_t length) {
    if (!buffer || length < 1) return false;
    // Opening only recognises the format; a damaged or foreign-key archive shows itself in its
    // entries, and the loader must see that while a backup can still stand in. Every walk of the
    // store reads the entries it passes, so each one retraces this walk and cannot fail after it.
    int error = 0;
    archive* reader = openArchiveReaderInMemory(buffer, length, error);
    if (error == 0) {
        archive_entry* entry = nullptr;
        for (;;) {
            Step step = nextEntry(reader, &entry);
            if (step == Step::End) break;
            if (step == Step::Error || !discardEntryData(reader)) {
                error |= ARCHIVE_FATAL;
                break;
            }
        }
    }
    error |= archive_read_free(reader);
    return error == 0;
}

// ---- The settings container ---------------------------------------------------------------------------

bool CloudSaveManager::writeArchive(const std::string& path, const std::string& name, const char* text,
                                    int64_t length) {
    std::string entry = normalizeEntryName(name);
    if (entry.empty()) return false;
    Rebuild rebuild{&entry, text ? text : "", dataLength(text, length), true};
    FILE* temp = openFile(getTempPath(), "wb");
    if (!temp) return false;
    int writeError = 0;
    archive* writer = openEncryptedArchiveWriterOnFile(temp, writeError);
    CHECK_ARCHIVE_ERROR(writer, writeError);
    int readError = 0;
    bool replaced = false;
    if (writeError == 0) {
        if (FILE* container = openFile(path, "rb")) {
            FileSource source;
            archive* reader = openArchiveReaderOnFile(container, source, readError);
            CHECK_ARCHIVE_ERROR(reader, readError);
            if (readError == 0) replaced = copyEntries(reader, writer, rebuild, readError, writeError);
            int freed = archive_read_free(reader);
            CHECK_CLOSED_ARCHIVE_ERROR(freed);
            readError |= freed;
            std::fclose(container);
        }
    }
    if (writeError == 0 && !replaced) writeNewEntry(writer, entry, rebuild.data, rebuild.size, writeError);
    int closed = closeWriter(writer);
    CHECK_CLOSED_ARCHIVE_ERROR(closed);
    writeError |= closed;
    bool written = flushAndClose(temp);
    // A damaged old container is replaced (it could never be read again anyway); a failed or short
    // write of the new one never is.
    if (writeError != 0 || !written) {
        removeFile(getTempPath());
        return false;
    }
    return renameFile(getTempPath(), path) == 0 && readError == 0;
}

std::string CloudSaveManager::readArchive(const std::string& path, const std::string& name) {
    FILE* container = openFile(path, "rb");
    if (!container) return "";
    std::string wanted = normalizeEntryName(name);
    FileSource source;
    int error = 0;
    archive* reader = openArchiveReaderOnFile(container, source, error);
    CHECK_ARCHIVE_ERROR(reader, error);
    std::string data;
    if (error == 0) {
        archive_entry* entry = nullptr;
        for (;;) {
            Step step = nextEntry(reader, &entry);
            if (step != Step::Entry) {
                if (step == Step::Error) CHECK_ARCHIVE_ERROR(reader, ARCHIVE_FATAL);
                break;
            }
            if (entryName(entry) == wanted) {
                if (!readEntryData(reader, data)) {
                    CHECK_ARCHIVE_ERROR(reader, ARCHIVE_FATAL);
                    data.clear();
                }
                break;
            }
            if (!discardEntryData(reader)) {
                CHECK_ARCHIVE_ERROR(reader, ARCHIVE_FATAL);
                break;
            }
        }
    }
    CHECK_CLOSED_ARCHIVE_ERROR(archive_read_free(reader));
    std::fclose(container);
    if (error != 0) ENGINE_ERROR(kTag, "CloudSaveManager::readArchive %s is no readable archive", path.c_str());
    return data;
}

bool CloudSaveManager::removeArchive(const std::string& path, const std::string& name) {
    FILE* container = openFile(path, "rb");
    if (!container) return false;
    FILE* temp = openFile(getTempPath(), "wb");
    if (!temp) {
        std::fclose(container);
        return false;
    }
    std::string entry = normalizeEntryName(name);
    Rebuild rebuild{&entry, nullptr, 0, false};
    int writeError = 0;
    archive* writer = openEncryptedArchiveWriterOnFile(temp, writeError);
    CHECK_ARCHIVE_ERROR(writer, writeError);
    int readError = 0;
    FileSource source;
    archive* reader = openArchiveReaderOnFile(container, source, readError);
    CHECK_ARCHIVE_ERROR(reader, readError);
    if (writeError == 0 && readError == 0) copyEntries(reader, writer, rebuild, readError, writeError);
    int closed = closeWriter(writer);
    CHECK_CLOSED_ARCHIVE_ERROR(closed);
    writeError |= closed;
    bool written = flushAndClose(temp);
    int freed = archive_read_free(reader);
    CHECK_CLOSED_ARCHIVE_ERROR(freed);
    readError |= freed;
    std::fclose(container);
    if (writeError != 0 || !written) {
        removeFile(getTempPath());
        return false;
    }
    return renameFile(getTempPath(), path) == 0 && readError == 0;
}

bool CloudSaveManager::doesArchiveExist(const std::string& path, const std::string& name) {
    FILE* container = openFile(path, "rb");
    if (!container) return false;
    std::string wanted = normalizeEntryName(name);
    FileSource source;
    int error = 0;
    archive* reader = openArchiveReaderOnFile(container, source, error);
    CHECK_ARCHIVE_ERROR(reader, error);
    bool matched = false;
    if (error == 0) {
        archive_entry* entry = nullptr;
        while (!matched && nextEntry(reader, &entry) == Step::Entry) matched = entryName(entry) == wanted;
    }
    CHECK_CLOSED_ARCHIVE_ERROR(archive_read_free(reader));
    std::fclose(container);
    return matched;
}

// ---- Cloud service --------------------------------------------------------------------------------------

bool CloudSaveManager::IsCloudSupported() { return true; }

bool CloudSaveManager::isCloudTurnedOnForDevice() const { return mpCloudSave->isCloudTurnedOnForDevice(); }

bool CloudSaveManager::isCloudTurnedOnForApp() const { return mpCloudSave->isCloudTurnedOnForApp(); }

void CloudSaveManager::authenticateCloud(std::function<void(bool)> callback) {
    mbCloudEnabledOnDevice = mpCloudSave->isCloudTurnedOnForDevice();
    ENGINE_LOG(kTag, "Cloud enabled on device: %s", mbCloudEnabledOnDevice ? "TRUE" : "FALSE");
    mpCloudSave->authenticate([this, callback = std::move(callback)](bool succeeded) {
        mbCloudAuthenticated = succeeded;
        if (callback) callback(succeeded);
    });
}
