#pragma once
// The rules picture (dialog 148): a window without caption or border that shows what a sample
// workbook must look like, centred on its owner and closed by a left click anywhere on it.
#include <QDialog>

class QLabel;

namespace quillo {

class RulesPictureWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int DialogId = 148;

    // The picture's control id, which is also its object name.
    enum ControlId : int { IdPicture = 147 };

    explicit RulesPictureWindow(QWidget* parent = nullptr);

    const QLabel* Picture() const { return picture_; }

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ShowPictureFor(qreal devicePixelRatio);

    QLabel* picture_ = nullptr;
};

}  // namespace quillo
