/*
 * Deflates the parts of a zip package on a few threads. Each piece of a part is printed and
 * compressed as one task, and a part's blocks join into one raw deflate stream. Threads share an
 * atomic task counter, a failure flag and the first exception. Results sit in slots indexed by
 * task and are merged in part and piece order after every thread has joined.
 */
#include "workbook/PieceDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/Failure.h"

namespace quillo {

namespace {

struct PieceResult {
    std::string block;
    uint32_t crc = 0;
    uint64_t size = 0;
};

// One thread's printer buffer and compressor, reused from piece to piece.
class PieceWorker {
public:
    explicit PieceWorker(int level) {
        // Raw deflate (negative window bits): the zip entry carries the CRC and sizes itself.
        if (deflateInit2(&z_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw Failure(StringId::SaveError);  // no memory for it
    }
    ~PieceWorker() { deflateEnd(&z_); }
    PieceWorker(const PieceWorker&) = delete;
    PieceWorker& operator=(const PieceWorker&) = delete;

    // The reset gives each piece an empty history, so no piece refers to another's bytes. A sync
    // flush ends the other pieces on a byte boundary so their blocks can be joined; only the last
    // piece of a part closes the stream.
    PieceResult Run(const PiecePrinter& print, bool lastOfPart) {
        text_.Clear();
        print(text_);
        const std::string& in = text_.Bytes();
        PieceResult r;
        r.size = in.size();
        r.crc = static_cast<uint32_t>(crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(in.data()), in.size()));
        if (deflateReset(&z_) != Z_OK) throw InternalFault("the compressor cannot restart");
        // The bound covers a closed stream; a sync flush adds an empty stored block. The
        // buffer is the worker's own and keeps its size from piece to piece.
        const size_t bound = deflateBound(&z_, static_cast<uLong>(in.size())) + 64;
        if (compressed_.size() < bound) compressed_.resize(bound);
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z_.avail_in = static_cast<uInt>(in.size());
        size_t produced = 0;
        const int flush = lastOfPart ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            z_.next_out = reinterpret_cast<Bytef*>(compressed_.data() + produced);
            z_.avail_out = static_cast<uInt>(compressed_.size() - produced);
            const int rc = deflate(&z_, flush);
            produced = compressed_.size() - z_.avail_out;
            if (rc == Z_STREAM_ERROR) throw InternalFault("the compressor failed");
            // With a sync flush, output room left after all input is taken means the flush is
            // written in full. With finish, only Z_STREAM_END means the stream is closed.
            const bool done = lastOfPart ? rc == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out != 0);
            if (done) break;
            compressed_.resize(compressed_.size() * 2);  // output was short: room for the rest
        }
        r.block.assign(compressed_.data(), produced);
        return r;
    }

private:
    z_stream z_{};
    XmlOut text_;
    std::vector<char> compressed_;
};

}  // namespace

// hardware_concurrency may report 0; the clamp then gives one thread, and it never gives more than
// four.
int CompressionThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 4u));
}

std::vector<DeflatedPart> DeflateParts(const std::vector<PartPlan>& parts, int level, int threads) {
    struct Task {
        size_t part, piece;
    };
    std::vector<Task> tasks;
    for (size_t p = 0; p < parts.size(); ++p)
        for (size_t i = 0; i < parts[p].pieces.size(); ++i) tasks.push_back({p, i});
    std::vector<PieceResult> results(tasks.size());

    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorLock;
    auto work = [&] {
        try {
            PieceWorker worker(level);
            // Each thread claims the next task index. After any failure the others stop claiming
            // tasks.
            for (size_t t; !failed && (t = next++) < tasks.size();) {
                const PartPlan& part = parts[tasks[t].part];
                results[t] = worker.Run(part.pieces[tasks[t].piece], tasks[t].piece + 1 == part.pieces.size());
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(errorLock);
            if (!error) error = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> helpers;
    // The calling thread works too, so only wanted - 1 helpers start. With no tasks none start,
    // and work() finds nothing to do.
    const int wanted = std::min<int>(threads, static_cast<int>(tasks.size()));
    for (int i = 1; i < wanted; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the others do the work
        }
    }
    work();
    for (auto& h : helpers) h.join();
    // The error is rethrown only after every helper has joined, because the helpers use this
    // frame's locals.
    if (error) std::rethrow_exception(error);

    std::vector<DeflatedPart> out(parts.size());
    for (size_t p = 0; p < parts.size(); ++p) out[p].name = parts[p].name;
    for (size_t t = 0; t < tasks.size(); ++t) {
        DeflatedPart& d = out[tasks[t].part];
        PieceResult& r = results[t];
        // The CRC starts at 0, the CRC of no bytes, and each combine extends it. For example,
        // pieces of 10 and 5 bytes give size 15 and the CRC of all 15 bytes.
        d.crc = static_cast<uint32_t>(crc32_combine64(d.crc, r.crc, static_cast<z_off64_t>(r.size)));
        d.size += r.size;
        d.compressedSize += r.block.size();
        d.blocks.push_back(std::move(r.block));
    }
    return out;
}

}  // namespace quillo
