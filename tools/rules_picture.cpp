// Build tool: paints the rules picture (bitmap 147) from the shipped sample workbook.
//
//   rules_picture SAMPLE_XLSX OUT_PNG
//
// The sample workbook (the two-row-tier course applicants list written by
// samples/make_samples.py) is captured the way "new template" captures a user's sample and its
// page is drawn with the template editor's own sheet drawing: the heading rows and the first
// tier as captured, the further tiers of the page as the empty frames the sample has. Around it
// go a sheet tab strip, the marks of the heading part and the first tier, a large grey "1ページ"
// and the seven numbered rules. The picture is written only when complete.
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <cstdio>
#include <string>
#include <utility>

#include "base/Messenger.h"
#include "capture/CaptureSample.h"
#include "editor/SheetPicture.h"
#include "manage/RulesPicture.h"
#include "template/TemplateModel.h"

namespace {

using namespace quillo;

class SilentMessenger : public Messenger {
public:
    std::string last;
    int ShowMessage(QObject*, const std::string& prefix, StringId id, int) override {
        last = prefix + StringText(id);
        return AnswerYes;
    }
};

const QColor kCallout(220, 0, 0);
const QColor kFrame(128, 128, 128);
const QColor kHeaderBand(232, 232, 232);

// The whole first page of the sample: what the capture took, and the further tiers as the empty
// frames of the first one.
TemplateModel WholePage(const TemplateModel& captured) {
    TemplateModel page = captured;
    const TemplateLayout& L = captured.layout;
    const int first = L.headingRows, rows = L.rowsPerTier;
    const double tierTop = first > 0 ? L.rowEdge[first - 1] : 0;
    const double tierHeight = L.rowEdge[first + rows - 1] - tierTop;
    int count = L.cellCount;
    for (int t = 1; t < L.tiersPerPage; ++t) {
        const int dy = static_cast<int>(tierHeight * t);
        for (int i = 0; i < L.cellCount && count < CellTableCapacity; ++i) {
            const TemplateCell& c = captured.cells[i];
            if (c.row < first) continue;
            TemplateCell copy = c;
            copy.row += t * rows;
            copy.top += dy;
            copy.bottom += dy;
            copy.text.fill('\0');
            copy.isFieldCell = 0;
            copy.fieldNumber = 0;
            page.cells[count++] = copy;
        }
    }
    page.layout.cellCount = static_cast<uint16_t>(count);
    return page;
}

void Callout(QPainter& p, int number, const QPointF& badge, const QString& text, const QPointF& target) {
    p.setPen(QPen(kCallout, 1.5));
    p.drawLine(badge, target);
    p.setBrush(kCallout);
    p.drawEllipse(target, 2.5, 2.5);
    p.setBrush(Qt::white);
    p.drawEllipse(badge, 9, 9);
    p.setFont(QFont(QStringLiteral("IPAPGothic"), 9, QFont::Bold));
    p.drawText(QRectF(badge.x() - 9, badge.y() - 9, 18, 18), Qt::AlignCenter, QString::number(number));
    p.setFont(QFont(QStringLiteral("IPAPGothic"), 8, QFont::Bold));
    p.drawText(QRectF(badge.x() + 13, badge.y() - 17, RulesPictureWidth - badge.x() - 17, 34),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
}

// A bracket from y1 to y2 at x, opening to the left, with its label on the right.
void Bracket(QPainter& p, double x, double y1, double y2, const QString& label) {
    p.setPen(QPen(kCallout, 1.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(x - 5, y1);
    path.lineTo(x, y1);
    path.lineTo(x, y2);
    path.lineTo(x - 5, y2);
    path.moveTo(x, (y1 + y2) / 2);
    path.lineTo(x + 5, (y1 + y2) / 2);
    p.drawPath(path);
    p.setFont(QFont(QStringLiteral("IPAPGothic"), 9, QFont::Bold));
    p.drawText(QPointF(x + 8, (y1 + y2) / 2 + 4), label);
}

// The picture at `ratio` device pixels per pixel: the same drawing, finer.
QImage Paint(const TemplateModel& captured, int ratio) {
    const TemplateModel page = WholePage(captured);
    const TemplateLayout& L = page.layout;
    QImage sheet(PictureSize, PictureSize, QImage::Format_RGB32);
    ClearSheet(sheet, 0, ClearPart::Whole);
    DrawSheet(sheet, page);
    const int pageWidth = static_cast<int>(L.columnEdge[L.columnCount - 1]) + 1;
    const int pageHeight = static_cast<int>(L.rowEdge[L.rowCount - 1]) + 1;

    QImage out(RulesPictureWidth * ratio, RulesPictureHeight * ratio, QImage::Format_RGB32);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // The sheet window: column letters above, row numbers to the left, the tabs below.
    const QRectF window(8, 8, 318, 480);
    const double headerH = 12, rowNumW = 16, tabsH = 22;
    const QRectF area(window.left() + rowNumW, window.top() + headerH, window.width() - rowNumW,
                      window.height() - headerH - tabsH);
    const double scale = std::min(area.width() / pageWidth, area.height() / pageHeight);
    const QRectF pageRect(area.left(), area.top(), pageWidth * scale, pageHeight * scale);
    p.fillRect(window, kHeaderBand);
    p.fillRect(area, Qt::white);
    p.drawImage(pageRect, sheet, QRectF(0, 0, pageWidth, pageHeight));
    p.setPen(QPen(QColor(40, 80, 200), 2.0));  // the page's edge, as the page view shows it
    p.setBrush(Qt::NoBrush);
    p.drawRect(pageRect);
    p.setPen(QPen(kFrame, 1.0));
    p.drawRect(window);

    // The further tiers stay empty: a large grey "1ページ" over them.
    const double tierTop = L.headingRows > 0 ? L.rowEdge[L.headingRows - 1] : 0;
    const double tier1Bottom = L.rowEdge[L.headingRows + L.rowsPerTier - 1];
    const QRectF empty(pageRect.left(), pageRect.top() + tier1Bottom * scale, pageRect.width(),
                       pageRect.height() - tier1Bottom * scale);
    p.setPen(QColor(150, 150, 150, 170));
    p.setFont(QFont(QStringLiteral("IPAPGothic"), 34, QFont::Bold));
    p.drawText(empty, Qt::AlignCenter, QStringLiteral("1ページ"));

    // The sheet tabs, the first one "一覧表" circled.
    const double tabsTop = window.bottom() - tabsH + 3;
    p.setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    const QString tabs[] = {QStringLiteral("一覧表"), QStringLiteral("Sheet2"), QStringLiteral("Sheet3")};
    double x = area.left() + 4;
    QRectF firstTab;
    for (const QString& tab : tabs) {
        const QRectF r(x, tabsTop, 52, 15);
        p.setPen(QPen(kFrame, 1.0));
        p.setBrush(&tab == &tabs[0] ? Qt::white : kHeaderBand);
        p.drawRect(r);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, tab);
        if (&tab == &tabs[0]) firstTab = r;
        x += 54;
    }
    p.setPen(QPen(kCallout, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(firstTab.adjusted(-6, -5, 6, 5));

    // The heading part and the first tier.
    const double headTop = pageRect.top(), headBottom = pageRect.top() + tierTop * scale;
    const double tierBottom = pageRect.top() + tier1Bottom * scale;
    Bracket(p, pageRect.right() + 6, headTop, headBottom - 1, QStringLiteral("見出し部分"));
    Bracket(p, pageRect.right() + 6, headBottom + 1, tierBottom, QStringLiteral("1段目（1データ分）"));

    // The seven rules, each pointing at what it speaks of.
    const auto& rules = SampleRules();
    const double bx = 374;
    const QPointF targets[7] = {
        firstTab.center() + QPointF(0, -9),                                  // 1: the first sheet
        QPointF(pageRect.right() - 4, headTop + 6),                           // 2: heading at the top
        QPointF(pageRect.left() + pageRect.width() * 0.55, (headBottom + tierBottom) / 2),  // 3: red data
        QPointF(pageRect.right(), pageRect.top() + pageRect.height() * 0.55),   // 4: one page
        QPointF(pageRect.right() - 20, tierBottom + (pageRect.bottom() - tierBottom) * 0.3),  // 5: empty tiers
        QPointF(pageRect.right(), pageRect.bottom()),                          // 6: fits one page
        QPointF(pageRect.right() - 30, pageRect.bottom() - 4),                 // 7: 100 x 100
    };
    const double badgeY[7] = {440, 16, 104, 176, 246, 318, 384};
    for (int i = 0; i < 7; ++i) Callout(p, i + 1, QPointF(bx, badgeY[i]), rules[static_cast<size_t>(i)], targets[i]);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: rules_picture SAMPLE_XLSX OUT_PNG\n");
        return 2;
    }
    SilentMessenger messenger;
    TemplateModel captured;
    if (!CaptureSample(nullptr, argv[1], messenger, captured, nullptr)) {
        std::fprintf(stderr, "rules_picture: cannot capture %s: %s\n", argv[1], messenger.last.c_str());
        return 1;
    }
    // The picture, and beside it "NAME@2x.png" for screens of two device pixels per pixel.
    const QString out = QString::fromLocal8Bit(argv[2]);
    QString out2x = out;
    out2x.insert(out2x.endsWith(QLatin1String(".png")) ? out2x.size() - 4 : out2x.size(), QStringLiteral("@2x"));
    for (const auto& [path, ratio] : {std::pair{out, 1}, std::pair{out2x, 2}}) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !Paint(captured, ratio).save(&file, "PNG") || !file.commit()) {
            std::fprintf(stderr, "rules_picture: cannot write %s\n", path.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
