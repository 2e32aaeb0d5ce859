#include "manage/RulesPicture.h"

#include <QFont>
#include <QPainter>

namespace quillo {

const std::array<QString, 7>& SampleRules() {
    static const std::array<QString, 7> rules = {
        QStringLiteral("第1シートに作成すること"),
        QStringLiteral("見出し部分を上段にすること"),
        QStringLiteral("データセット部分には赤色の文字をセットすること"),
        QStringLiteral("1ページ分作成すること"),
        QStringLiteral("データセット用の2段目以降には文字をセットしないこと"),
        QStringLiteral("印刷プレビューで1ページにおさまっているか確認すること"),
        QStringLiteral("1ページは、100列100行の範囲であること"),
    };
    return rules;
}

QImage RulesPicture() {
    // Work in progress: the sample sheet itself is drawn with the template editor's sheet
    // drawing once that lands; until then only the call-outs are painted.
    QImage image(RulesPictureWidth, RulesPictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10, QFont::Bold));
    p.setPen(QColor(220, 0, 0));
    for (size_t i = 0; i < SampleRules().size(); ++i)
        p.drawText(20, 40 + static_cast<int>(i) * 24, QString::number(i + 1) + QStringLiteral("．") + SampleRules()[i]);
    return image;
}

}  // namespace quillo
