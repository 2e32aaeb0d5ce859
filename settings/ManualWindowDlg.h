#pragma once
// The manual window (dialog 145): the manual PDF that lies beside the program, named after the
// window's title text, shown in a maximised window titled with that text. A missing manual is
// reported with ManualMissing and no window opens.
#include <QDialog>
#include <QString>

#include <string>

class QPdfDocument;
class QPdfView;

namespace quillo {

class Messenger;

class ManualWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int DialogId = 145;

    // programFolder: the executable's folder, where the manual lies.
    ManualWindow(Messenger& messenger, std::string programFolder, QWidget* parent = nullptr);
    ~ManualWindow() override;

    // The window's title and the manual's base name: string ManualName.
    QString title;

    // The manual file: the program folder + title + ".pdf".
    QString ManualPath() const;
    // Finds and loads the manual and makes the window a maximised one titled `title`; false
    // (the window is not to be shown) when there is no program folder or no manual file.
    // exec() runs it first and returns Rejected when it fails.
    bool Open();
    int exec() override;

    const QPdfDocument* Document() const { return document_; }
    const QPdfView* View() const { return view_; }

private:
    Messenger& messenger_;
    std::string programFolder_;
    QPdfDocument* document_ = nullptr;
    QPdfView* view_ = nullptr;
};

}  // namespace quillo
