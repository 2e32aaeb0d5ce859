#include "template/TemplateFile.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "base/FileNames.h"
#include "base/FileReplacement.h"
#include "base/Messenger.h"

namespace quillo {

namespace {

// Places each field at its byte offset, little-endian; floats as their IEEE binary64 bits, arrays
// element by element. The fields cover the whole block (checked below at compile time).
class FieldWriter {
public:
    explicit FieldWriter(char* block) : p_(reinterpret_cast<unsigned char*>(block)) {}
    template <class T>
    void operator()(int offset, const T& field) { Put(offset, field); }

private:
    template <class T>
    void Put(int offset, const T& v) {
        if constexpr (std::is_floating_point_v<T>) {
            PutBits(offset, std::bit_cast<uint64_t>(v), sizeof v);
        } else if constexpr (std::is_integral_v<T>) {
            PutBits(offset, static_cast<std::make_unsigned_t<T>>(v), sizeof v);
        } else {
            for (size_t i = 0; i < v.size(); ++i) Put(offset + static_cast<int>(i * sizeof v[0]), v[i]);
        }
    }
    void PutBits(int offset, uint64_t bits, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i) p_[offset + static_cast<int>(i)] = static_cast<unsigned char>(bits >> (8 * i));
    }

    unsigned char* p_;
};

// Takes each field from its byte offset, the mirror of FieldWriter.
class FieldReader {
public:
    explicit FieldReader(const char* block) : p_(reinterpret_cast<const unsigned char*>(block)) {}
    template <class T>
    void operator()(int offset, T& field) { Get(offset, field); }

private:
    template <class T>
    void Get(int offset, T& v) {
        if constexpr (std::is_floating_point_v<T>) {
            v = std::bit_cast<T>(GetBits(offset, sizeof v));
        } else if constexpr (std::is_integral_v<T>) {
            v = static_cast<T>(static_cast<std::make_unsigned_t<T>>(GetBits(offset, sizeof v)));
        } else {
            for (size_t i = 0; i < v.size(); ++i) Get(offset + static_cast<int>(i * sizeof v[0]), v[i]);
        }
    }
    uint64_t GetBits(int offset, size_t bytes) const {
        uint64_t bits = 0;
        for (size_t i = 0; i < bytes; ++i) bits |= uint64_t{p_[offset + static_cast<int>(i)]} << (8 * i);
        return bits;
    }

    const unsigned char* p_;
};

// The fields of the layout block at their offsets, walked by FieldWriter to write and by
// FieldReader to read, so that a field cannot be added to one side only.
template <class Walk, class Layout>
constexpr void LayoutFields(Walk& at, Layout& l) {
    at(0, l.cellCount);
    at(2, l.columnCount);
    at(4, l.rowCount);
    at(6, l.pad6);
    at(8, l.columnEdge);
    at(808, l.rowEdge);
    at(1608, l.columnWidth);
    at(2408, l.rowHeight);
    at(3208, l.headingRows);
    at(3210, l.tiersPerPage);
    at(3212, l.rowsPerTier);
    at(3214, l.pad3214);
    at(3216, l.paperSize);
    at(3220, l.orientation);
    at(3224, l.leftMargin);
    at(3232, l.rightMargin);
    at(3240, l.topMargin);
    at(3248, l.bottomMargin);
    at(3256, l.zoom);
    at(3258, l.pad3258);
    at(3264, l.headerMargin);
    at(3272, l.footerMargin);
    at(3280, l.centerHorizontally);
    at(3284, l.centerVertically);
    at(3288, l.leftHeader);
    at(3388, l.centerHeader);
    at(3488, l.rightHeader);
    at(3588, l.leftFooter);
    at(3688, l.centerFooter);
    at(3788, l.rightFooter);
}

// The fields of one cell record at their offsets within the record.
template <class Walk, class Cell>
constexpr void CellFields(Walk& at, Cell& c) {
    at(0, c.left);
    at(4, c.top);
    at(8, c.right);
    at(12, c.bottom);
    at(16, c.column);
    at(20, c.row);
    at(24, c.columnSpan);
    at(28, c.rowSpan);
    at(32, c.bold);
    at(36, c.fontSize);
    at(38, c.fontName);
    at(138, c.textFormat);
    at(140, c.border);
    at(152, c.wrapText);
    at(156, c.shrinkToFit);
    at(160, c.interiorColor);
    at(162, c.text);
    at(262, c.pad262);
    at(264, c.isFieldCell);
    at(268, c.fieldNumber);
    at(270, c.codeFilePath);
    at(530, c.pad530);
    at(532, c.codeConversion);
}

// Walks a field list without touching bytes: true when each field starts where the one before it
// ends and the last one ends at `size`, so no byte is left out or written twice.
struct OffsetCheck {
    int next = 0;
    bool contiguous = true;
    template <class T>
    constexpr void operator()(int offset, const T&) {
        contiguous = contiguous && offset == next;
        next = offset + static_cast<int>(sizeof(T));
    }
};
constexpr bool LayoutFieldsCover() {
    TemplateLayout layout;
    OffsetCheck check;
    LayoutFields(check, layout);
    return check.contiguous && check.next == TemplateLayoutBytes;
}
constexpr bool CellFieldsCover() {
    TemplateCell cell;
    OffsetCheck check;
    CellFields(check, cell);
    return check.contiguous && check.next == TemplateCellBytes;
}
static_assert(LayoutFieldsCover(), "layout fields must follow each other up to the block's end");
static_assert(CellFieldsCover(), "cell fields must follow each other up to the record's end");

// What the model can hold and what a captured sheet can be: a sample sheet of at most 100 rows
// and columns, a tier of 1 to 30 rows (or none, in a template without cells) lying within them,
// every cell inside the sheet and at most 100 field cells, one per value slot of a record. A file
// outside these bounds would make the list read past the model's arrays or address rows the
// sheet does not have.
bool WithinModelLimits(const TemplateLayout& l, const std::vector<TemplateCell>& cells) {
    if (l.columnCount > MaxGridSize || l.rowCount > MaxGridSize) return false;
    if (l.rowsPerTier > MaxRowsPerTier) return false;
    if (int{l.headingRows} + int{l.rowsPerTier} > MaxGridSize) return false;
    int fieldCells = 0;
    for (const TemplateCell& c : cells) {
        // 64-bit, so that no file value can overflow the sums.
        const int64_t column = c.column, row = c.row, columnSpan = c.columnSpan, rowSpan = c.rowSpan;
        if (column < 0 || row < 0 || columnSpan < 1 || rowSpan < 1) return false;
        if (column + columnSpan > MaxGridSize || row + rowSpan > MaxGridSize) return false;
        if (c.isFieldCell == 1 && ++fieldCells > MaxFieldCells) return false;
    }
    return true;
}

}  // namespace

QByteArray EncodeTemplate(const TemplateModel& model) {
    const int count = model.layout.cellCount;
    if (count > CellTableCapacity || count > static_cast<int>(model.cells.size())) return {};
    QByteArray out(TemplateHeaderBytes + TemplateCellBytes * count, '\0');
    FieldWriter layout(out.data());
    LayoutFields(layout, model.layout);
    // The count that governs reading: big-endian, high half always zero.
    out[TemplateLayoutBytes + 2] = static_cast<char>(count >> 8);
    out[TemplateLayoutBytes + 3] = static_cast<char>(count & 0xFF);
    for (int i = 0; i < count; ++i) {
        FieldWriter cell(out.data() + TemplateHeaderBytes + TemplateCellBytes * i);
        CellFields(cell, model.cells[i]);
    }
    return out;
}

bool LoadTemplate(const std::string& path, TemplateModel& model, Messenger& messenger, QObject* owner) {
    const std::string prefix = DisplayName(path) + "\n";
    // Never more than a full table: what lies beyond it is never read.
    std::string file;
    if (!ReadRegularFile(path, TemplateHeaderBytes + static_cast<size_t>(CellTableCapacity) * TemplateCellBytes, file)) {
        messenger.ShowMessage(owner, prefix, StringId::OpenFailed, StyleStop);
        return false;
    }
    if (file.size() < static_cast<size_t>(TemplateHeaderBytes)) {
        messenger.ShowMessage(owner, prefix, StringId::TemplateTruncated, StyleStop);
        return false;
    }
    const auto* countBytes = reinterpret_cast<const unsigned char*>(file.data() + TemplateLayoutBytes);
    const uint32_t count = (uint32_t{countBytes[0]} << 24) | (uint32_t{countBytes[1]} << 16) |
                           (uint32_t{countBytes[2]} << 8) | uint32_t{countBytes[3]};
    // A count beyond the table, or records the file does not hold, would fill the model with
    // what is not there: refuse the file and keep the loaded template.
    if (count > static_cast<uint32_t>(CellTableCapacity)) {
        messenger.ShowMessage(owner, prefix, StringId::TemplateTooManyCells, StyleStop);
        return false;
    }
    if (file.size() - TemplateHeaderBytes < static_cast<size_t>(count) * TemplateCellBytes) {
        messenger.ShowMessage(owner, prefix, StringId::TemplateTruncated, StyleStop);
        return false;
    }

    TemplateLayout layout;
    FieldReader layoutBytes(file.data());
    LayoutFields(layoutBytes, layout);
    layout.cellCount = static_cast<uint16_t>(count);
    std::vector<TemplateCell> cells(count);
    for (uint32_t i = 0; i < count; ++i) {
        FieldReader cellBytes(file.data() + TemplateHeaderBytes + static_cast<size_t>(TemplateCellBytes) * i);
        CellFields(cellBytes, cells[i]);
    }
    if (!WithinModelLimits(layout, cells)) {
        messenger.ShowMessage(owner, prefix, StringId::TemplateOutOfRange, StyleStop);
        return false;
    }

    // Records beyond the new count keep their old contents; nothing reads them.
    model.layout = layout;
    if (model.cells.size() < static_cast<size_t>(CellTableCapacity)) model.cells.resize(CellTableCapacity);
    std::copy(cells.begin(), cells.end(), model.cells.begin());
    return true;
}

bool WriteTemplate(const std::string& path, const TemplateModel& model, Messenger& messenger, QObject* owner) {
    const QByteArray bytes = EncodeTemplate(model);
    FileReplacement file(path);
    if (!file.Created()) {
        messenger.ShowMessage(owner, "", StringId::CreateFailed, StyleInformation);
        return false;
    }
    if (bytes.isEmpty() || !file.WriteAll(bytes.constData(), static_cast<size_t>(bytes.size())) || !file.Commit()) {
        messenger.ShowMessage(owner, "", StringId::WriteFailed, StyleStop);
        return false;
    }
    return true;
}

}  // namespace quillo
