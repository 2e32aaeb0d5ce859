#include "list/ListPreview.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/FileNames.h"
#include "base/Progress.h"
#include "base/RunFolder.h"
#include "base/StringTable.h"
#include "base/WaitingProgress.h"
#include "workbook/WorkbookOutput.h"

namespace quillo {

namespace {

// What the office suite's waits on the worker thread read: nothing to paint, and the preview's
// stop flag as the stop button.
class StopFlagProgress : public Progress {
public:
    explicit StopFlagProgress(const std::atomic<bool>& stop) : stop_(stop) {}
    QObject* Owner() override { return nullptr; }
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    void SetStatus(const std::string&) override {}
    void PumpMessages() override {}
    bool StopRequested() override { return stop_.load(); }
    void ClearStopRequest() override {}
    void EnableStopButton(bool) override {}

private:
    const std::atomic<bool>& stop_;
};

// A private folder of its own in the run's temporary folder; empty when none can be made.
std::string MakePrivateFolder() {
    const std::string pattern = TempFolder() + "/quillo-preview-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

}  // namespace

bool BuildPreviewLists(ListJob& job, PreviewLists& lists) {
    lists.pageCount = job.pageCount;
    if (!BuildList(job, lists.whole)) return false;
    lists.firstPages.reset();
    if (job.pageCount > PreviewFirstPages) {
        // The same job cut after its first pages: the records past them find no tier to go to.
        ListJob first = job;
        first.pageCount = PreviewFirstPages;
        lists.firstPages.emplace();
        if (!BuildList(first, *lists.firstPages)) return false;
    }
    return true;
}

ListPreview::ListPreview(std::shared_ptr<WorkbookDelivery> delivery, PreviewLists lists, QDateTime printTime)
    : delivery_(std::move(delivery)), lists_(std::move(lists)), pageCount_(lists_.pageCount),
      printTime_(printTime.isValid() ? printTime : QDateTime::currentDateTime()) {}

ListPreview::~ListPreview() {
    Stop();
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

void ListPreview::Start() {
    if (worker_.joinable()) return;
    folder_ = MakePrivateFolder();
    std::lock_guard lock(mutex_);
    if (folder_.empty()) {
        status_.failure = Failure(StringId::NoTemporaryFolder, DisplayName(TempFolder()), errno);
        return;
    }
    if (!delivery_ || !delivery_->CanConvertToPdf()) {
        status_.failure = Failure(StringId::NoLibreOfficeForPdf);
        return;
    }
    status_.working = true;
    worker_ = std::thread([this] { Work(); });
}

void ListPreview::Stop() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

ListPreview::Status ListPreview::Poll() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void ListPreview::Work() {
    StopFlagProgress progress(stop_);
    WaitingProgressScope waits(progress);
    bool going = true;
    if (lists_.firstPages) going = Convert(*lists_.firstPages, "first.pdf", &Status::firstPagesPdf);
    if (going) Convert(lists_.whole, "whole.pdf", &Status::wholePdf);
    std::lock_guard lock(mutex_);
    status_.working = false;
}

bool ListPreview::Convert(WorkbookModel& model, const char* name, std::string Status::*made) {
    const std::string pdf = folder_ + "/" + name;
    try {
        if (stop_) throw OutputStopped();
        ConvertWorkbookPdf(model, *delivery_, printTime_, pageCount_, pdf);
    } catch (const OutputStopped&) {
        std::lock_guard lock(mutex_);
        status_.stopped = true;
        return false;
    } catch (const Failure& f) {
        std::lock_guard lock(mutex_);
        status_.failure = f;
        return false;
    } catch (const std::exception& e) {
        // A broken contract on the worker must not end the program: its English line goes to
        // stderr, and the window tells that the pages could not be made.
        std::fprintf(stderr, "%s\n", InternalFaultLine(e).c_str());
        std::lock_guard lock(mutex_);
        status_.failure = Failure(StringId::ConversionFailed);
        return false;
    }
    std::lock_guard lock(mutex_);
    status_.*made = pdf;
    return true;
}

}  // namespace quillo
