#pragma once
// The zip container of a workbook file, built in memory with libzip: small parts are handed over
// as text and compressed by libzip; the big ones arrive already compressed (PieceDeflate) and
// are stored as they are. Finish hands the bytes of the whole file to a writer.
#include <functional>
#include <memory>
#include <string>

#include "workbook/PieceDeflate.h"

namespace quillo {

class ZipPackage {
public:
    ZipPackage();  // Failure(SaveError) when libzip cannot start
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // Parts are stored in the order they are added. Failures: Failure(SaveError).
    void AddText(const std::string& name, std::string text);
    void AddDeflated(DeflatedPart part);

    // Writes the central directory and hands the file's bytes to `write` piece by piece; false
    // as soon as `write` returns false. The package is spent then.
    bool Finish(const std::function<bool(const char* data, size_t size)>& write);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quillo
