#include "template/TemplateFile.h"

#include <bit>
#include <cstring>

#include "base/FileNames.h"
#include "base/FileReplacement.h"
#include "base/Messenger.h"

namespace quillo {

namespace {

// Field-by-field little-endian writer; every field is placed at the offset the format gives.
class Writer {
public:
    explicit Writer(QByteArray& out) : out_(out) {}
    void U16(uint16_t v) { Byte(v & 0xFF); Byte(v >> 8); }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U32(uint32_t v) { for (int i = 0; i < 4; ++i) Byte((v >> (8 * i)) & 0xFF); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F64(double d) {
        const uint64_t v = std::bit_cast<uint64_t>(d);
        for (int i = 0; i < 8; ++i) Byte((v >> (8 * i)) & 0xFF);
    }
    template <size_t N>
    void Bytes(const std::array<char, N>& a) { out_.append(a.data(), static_cast<qsizetype>(N)); }
    template <size_t N>
    void Bytes(const std::array<uint8_t, N>& a) { out_.append(reinterpret_cast<const char*>(a.data()), static_cast<qsizetype>(N)); }
    template <size_t N>
    void F64s(const std::array<double, N>& a) { for (double d : a) F64(d); }
    void Byte(unsigned v) { out_.append(static_cast<char>(v & 0xFF)); }
    qsizetype Size() const { return out_.size(); }

private:
    QByteArray& out_;
};

class Reader {
public:
    Reader(const char* p) : p_(reinterpret_cast<const unsigned char*>(p)) {}
    uint16_t U16() { uint16_t v = p_[0] | (p_[1] << 8); p_ += 2; return v; }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p_[i]) << (8 * i);
        p_ += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    double F64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p_[i]) << (8 * i);
        p_ += 8;
        return std::bit_cast<double>(v);
    }
    template <size_t N>
    void Bytes(std::array<char, N>& a) { std::memcpy(a.data(), p_, N); p_ += N; }
    template <size_t N>
    void Bytes(std::array<uint8_t, N>& a) { std::memcpy(a.data(), p_, N); p_ += N; }
    template <size_t N>
    void F64s(std::array<double, N>& a) { for (double& d : a) d = F64(); }

private:
    const unsigned char* p_;
};

void WriteLayout(Writer& w, const TemplateLayout& l) {
    w.U16(l.cellCount);
    w.U16(l.columnCount);
    w.U16(l.rowCount);
    w.Bytes(l.pad6);
    w.F64s(l.columnEdge);
    w.F64s(l.rowEdge);
    w.F64s(l.columnWidth);
    w.F64s(l.rowHeight);
    w.U16(l.headingRows);
    w.U16(l.tiersPerPage);
    w.U16(l.rowsPerTier);
    w.Bytes(l.pad3214);
    w.I32(l.paperSize);
    w.I32(l.orientation);
    w.F64(l.leftMargin);
    w.F64(l.rightMargin);
    w.F64(l.topMargin);
    w.F64(l.bottomMargin);
    w.I16(l.zoom);
    w.Bytes(l.pad3258);
    w.F64(l.headerMargin);
    w.F64(l.footerMargin);
    w.I32(l.centerHorizontally);
    w.I32(l.centerVertically);
    w.Bytes(l.leftHeader);
    w.Bytes(l.centerHeader);
    w.Bytes(l.rightHeader);
    w.Bytes(l.leftFooter);
    w.Bytes(l.centerFooter);
    w.Bytes(l.rightFooter);
}

void ReadLayout(Reader& r, TemplateLayout& l) {
    l.cellCount = r.U16();
    l.columnCount = r.U16();
    l.rowCount = r.U16();
    r.Bytes(l.pad6);
    r.F64s(l.columnEdge);
    r.F64s(l.rowEdge);
    r.F64s(l.columnWidth);
    r.F64s(l.rowHeight);
    l.headingRows = r.U16();
    l.tiersPerPage = r.U16();
    l.rowsPerTier = r.U16();
    r.Bytes(l.pad3214);
    l.paperSize = r.I32();
    l.orientation = r.I32();
    l.leftMargin = r.F64();
    l.rightMargin = r.F64();
    l.topMargin = r.F64();
    l.bottomMargin = r.F64();
    l.zoom = r.I16();
    r.Bytes(l.pad3258);
    l.headerMargin = r.F64();
    l.footerMargin = r.F64();
    l.centerHorizontally = r.I32();
    l.centerVertically = r.I32();
    r.Bytes(l.leftHeader);
    r.Bytes(l.centerHeader);
    r.Bytes(l.rightHeader);
    r.Bytes(l.leftFooter);
    r.Bytes(l.centerFooter);
    r.Bytes(l.rightFooter);
}

void WriteCell(Writer& w, const TemplateCell& c) {
    w.I32(c.left);
    w.I32(c.top);
    w.I32(c.right);
    w.I32(c.bottom);
    w.I32(c.column);
    w.I32(c.row);
    w.I32(c.columnSpan);
    w.I32(c.rowSpan);
    w.I32(c.bold);
    w.U16(c.fontSize);
    w.Bytes(c.fontName);
    w.U16(c.textFormat);
    for (int16_t b : c.border) w.I16(b);
    w.I32(c.wrapText);
    w.I32(c.shrinkToFit);
    w.I16(c.interiorColor);
    w.Bytes(c.text);
    w.Bytes(c.pad262);
    w.I32(c.isFieldCell);
    w.U16(c.fieldNumber);
    w.Bytes(c.codeFilePath);
    w.Bytes(c.pad530);
    w.I32(c.codeConversion);
}

void ReadCell(Reader& r, TemplateCell& c) {
    c.left = r.I32();
    c.top = r.I32();
    c.right = r.I32();
    c.bottom = r.I32();
    c.column = r.I32();
    c.row = r.I32();
    c.columnSpan = r.I32();
    c.rowSpan = r.I32();
    c.bold = r.I32();
    c.fontSize = r.U16();
    r.Bytes(c.fontName);
    c.textFormat = r.U16();
    for (int16_t& b : c.border) b = r.I16();
    c.wrapText = r.I32();
    c.shrinkToFit = r.I32();
    c.interiorColor = r.I16();
    r.Bytes(c.text);
    r.Bytes(c.pad262);
    c.isFieldCell = r.I32();
    c.fieldNumber = r.U16();
    r.Bytes(c.codeFilePath);
    r.Bytes(c.pad530);
    c.codeConversion = r.I32();
}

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
    QByteArray out;
    out.reserve(TemplateHeaderBytes + TemplateCellBytes * count);
    Writer w(out);
    WriteLayout(w, model.layout);
    Q_ASSERT(w.Size() == TemplateLayoutBytes);
    // The count that governs reading: big-endian, high half always zero.
    w.Byte(0);
    w.Byte(0);
    w.Byte(count >> 8);
    w.Byte(count & 0xFF);
    for (int i = 0; i < count; ++i) {
        WriteCell(w, model.cells[i]);
        Q_ASSERT(w.Size() == TemplateHeaderBytes + TemplateCellBytes * (i + 1));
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
    Reader lr(file.data());
    ReadLayout(lr, layout);
    layout.cellCount = static_cast<uint16_t>(count);
    std::vector<TemplateCell> cells(count);
    Reader cr(file.data() + TemplateHeaderBytes);
    for (TemplateCell& c : cells) ReadCell(cr, c);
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
