/*
 * Builds a zip archive inside an in-memory libzip buffer source. AddText keeps each text in a
 * list, because libzip only points at it until zip_close reads it. AddDeflated wraps a ready
 * deflate stream in a callback source whose stat reports method, CRC and sizes. Finish closes the
 * archive, which writes every part into the kept buffer, then streams that buffer to the writer.
 * All adds must come before Finish, which leaves the archive handle null.
 */
#include "workbook/ZipPackage.h"

#include <zip.h>

#include <cstring>
#include <list>
#include <vector>

#include "base/Failure.h"

namespace quillo {

namespace {

// libzip could not do its part: the workbook cannot be produced, whatever the file.
[[noreturn]] void Failed(const std::string& what, zip_error_t* error) {
    (void)what;
    (void)error;
    // Both arguments are discarded, so every libzip failure becomes the same SaveError.
    throw Failure(StringId::SaveError);
}

// A part whose deflate stream is ready: libzip is told so through its stat (method, CRC and
// both sizes known) and copies the bytes as they are instead of compressing them again.
class DeflatedSource {
public:
    // error_ holds what the callback reports on ZIP_SOURCE_ERROR. It lives exactly as long as the
    // object.
    explicit DeflatedSource(DeflatedPart part) : part_(std::move(part)) { zip_error_init(&error_); }
    ~DeflatedSource() { zip_error_fini(&error_); }

    static zip_int64_t Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        return static_cast<DeflatedSource*>(self)->Handle(data, length, command);
    }

private:
    zip_int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            // Rewinds, so a reopened source reads from the first block again.
            block_ = 0;
            offset_ = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            zip_uint64_t copied = 0;
            auto* out = static_cast<char*>(data);
            // Fills the request across block boundaries. With blocks of 5 and 3 bytes and length
            // 6, it copies 5 then 1, leaving block_ 1 and offset_ 1. Once all blocks are used it
            // returns 0, which ends the data.
            while (copied < length && block_ < part_.blocks.size()) {
                const std::string& b = part_.blocks[block_];
                const size_t n = std::min<zip_uint64_t>(length - copied, b.size() - offset_);
                std::memcpy(out + copied, b.data() + offset_, n);
                copied += n;
                offset_ += n;
                if (offset_ == b.size()) {
                    ++block_;
                    offset_ = 0;
                }
            }
            return static_cast<zip_int64_t>(copied);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            // libzip must supply room for a whole zip_stat_t.
            if (length < sizeof(zip_stat_t)) {
                zip_error_set(&error_, ZIP_ER_INVAL, 0);
                return -1;
            }
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                        ZIP_STAT_ENCRYPTION_METHOD;
            st->size = part_.size;
            st->comp_size = part_.compressedSize;
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = part_.crc;
            st->encryption_method = ZIP_EM_NONE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_FREE:
            // libzip sends FREE when done with the source, so the object deletes itself. After
            // zip_source_function succeeds, nothing else may delete it.
            delete this;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        // Commands outside the advertised bitmap fail with ZIP_ER_OPNOTSUPP.
        default:
            zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    DeflatedPart part_;
    size_t block_ = 0, offset_ = 0;
    zip_error_t error_;
};

}  // namespace

struct ZipPackage::Impl {
    zip_source_t* buffer = nullptr;  // the archive's bytes
    zip_t* archive = nullptr;
    // A std::list keeps earlier strings at fixed addresses as more are added.
    std::list<std::string> texts;    // small parts, kept until the archive is written
};

ZipPackage::ZipPackage() : impl_(std::make_unique<Impl>()) {
    zip_error_t error;
    zip_error_init(&error);
    impl_->buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!impl_->buffer) Failed("cannot start the package", &error);
    // ZIP_TRUNCATE starts an empty archive over the empty buffer.
    impl_->archive = zip_open_from_source(impl_->buffer, ZIP_TRUNCATE, &error);
    if (!impl_->archive) {
        zip_source_free(impl_->buffer);
        impl_->buffer = nullptr;
        Failed("cannot start the package", &error);
    }
    // The buffer outlives the archive: its bytes are read after closing.
    zip_source_keep(impl_->buffer);
    zip_error_fini(&error);
}

ZipPackage::~ZipPackage() {
    if (impl_->archive) zip_discard(impl_->archive);
    if (impl_->buffer) zip_source_free(impl_->buffer);
}

void ZipPackage::AddText(const std::string& name, std::string text) {
    // The source is created with freep 0, so this string must outlive zip_close.
    const std::string& kept = impl_->texts.emplace_back(std::move(text));
    zip_source_t* src = zip_source_buffer(impl_->archive, kept.data(), kept.size(), 0);
    if (!src) Failed("cannot add " + name, zip_get_error(impl_->archive));
    const zip_int64_t index = zip_file_add(impl_->archive, name.c_str(), src, 0);
    if (index < 0) {
        // zip_file_add failed, so the source was not taken over and is freed here.
        zip_source_free(src);
        Failed("cannot add " + name, zip_get_error(impl_->archive));
    }
    // Level 1 is deflate's fastest level.
    if (zip_set_file_compression(impl_->archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) < 0)
        Failed("cannot compress " + name, zip_get_error(impl_->archive));
}

void ZipPackage::AddDeflated(DeflatedPart part) {
    // The name is copied before part is moved into the source.
    const std::string name = part.name;
    auto* state = new DeflatedSource(std::move(part));
    zip_source_t* src = zip_source_function(impl_->archive, &DeflatedSource::Callback, state);
    if (!src) {
        // No source exists, so state has no other owner.
        delete state;
        Failed("cannot add " + name, zip_get_error(impl_->archive));
    }
    if (zip_file_add(impl_->archive, name.c_str(), src, 0) < 0) {
        zip_source_free(src);  // frees the state too
        Failed("cannot add " + name, zip_get_error(impl_->archive));
    }
}

bool ZipPackage::Finish(const std::function<bool(const char* data, size_t size)>& write) {
    // Closing pulls every source and writes the archive into the buffer. The handle is then gone,
    // so it is nulled to keep the destructor from discarding it.
    if (zip_close(impl_->archive) < 0) Failed("cannot finish the package", zip_get_error(impl_->archive));
    impl_->archive = nullptr;
    // Nothing points into the texts once the archive is written.
    impl_->texts.clear();
    if (zip_source_open(impl_->buffer) < 0) Failed("cannot read the package", zip_source_error(impl_->buffer));
    // Chunks are 1 << 18 = 262144 bytes.
    std::vector<char> chunk(1 << 18);
    bool written = true;
    zip_int64_t n;
    while (written && (n = zip_source_read(impl_->buffer, chunk.data(), chunk.size())) > 0)
        written = write(chunk.data(), static_cast<size_t>(n));
    zip_source_close(impl_->buffer);
    // n is checked only when the writer did not stop the loop. After a false return, n still holds
    // the last positive count.
    if (written && n < 0) Failed("cannot read the package", zip_source_error(impl_->buffer));
    return written;
}

}  // namespace quillo
