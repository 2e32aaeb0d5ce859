#pragma once
// "読取り内容": shows what a capture read from the sample (heading rows, tiers per page, rows per
// tier, field cells per tier and their headings) so that a misread layout is noticed before any
// field is assigned. Displays only.
#include <QDialog>

class QComboBox;
class QLabel;

namespace quillo {

struct TemplateModel;

class CaptureContentsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int DialogId = 143;

    // The controls' ids, which are also their object names.
    enum ControlId : int {
        IdConfirm = 1,
        IdFieldHeadings = 1013,
        IdTiersPerPage = 1028,
        IdFieldCellsPerTier = 1029,
        IdHeadingRows = 1030,
        IdRowsPerTier = 1032,
    };

    explicit CaptureContentsDialog(const TemplateModel& model, QWidget* parent = nullptr);

private:
    QComboBox* headings_ = nullptr;
};

}  // namespace quillo
