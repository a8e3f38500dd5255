#include "CoupleBase/Views/FileDownload/FileDownloadTask.h"

#include <unistd.h>

#include <cstdio>
#include <map>

#include "BaseDatas/Helper/MediaHostRule.h"
#include "CoupleBase/Views/FileDownload/DownloadValidator.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Media/MediaFileSupport.h"

namespace kvr {

// The partial file, written only on the task's serial queue.
struct FileDownloadTask::Writer {
    std::shared_ptr<pf::DispatchQueue> queue;
    std::string path;
    std::FILE* file = nullptr;
    bool broken = false;

    ~Writer() {
        if (file) std::fclose(file);
    }
    bool append(const std::string& bytes) {
        if (broken) return false;
        if (!file) file = std::fopen(path.c_str(), "ab");
        if (!file || std::fseek(file, 0, SEEK_END) != 0 ||
            std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
            broken = true;
            return false;
        }
        return true;
    }
    void close() {
        if (file) std::fclose(file);
        file = nullptr;
    }
    // The bytes of a reply's body file go on the end; the body file goes either way.
    bool appendFile(const std::string& body) {
        close();
        const bool ok = !broken && pf::mediaAppendFile(body, path);
        pf::FileManager::removeItemAtPath(body);
        if (!ok) broken = true;
        return ok;
    }
    // The file starts again empty.
    bool reset() {
        close();
        broken = ::truncate(path.c_str(), 0) != 0 && pf::FileManager::fileExistsAtPath(path);
        return !broken;
    }
    // A whole video sent at once takes the place of what the file held.
    bool replaceWith(const std::string& body) {
        close();
        broken = false;
        pf::FileManager::removeItemAtPath(path);
        if (pf::FileManager::moveItemAtPath(body, path)) return true;
        pf::FileManager::removeItemAtPath(body);
        broken = true;
        return false;
    }
};

namespace {

// One writer a partial file, shared by every task of that file, so that writes of an
// earlier task land before a later one looks at the file. Main queue only.
std::shared_ptr<FileDownloadTask::Writer> downloadWriterFor(const std::string& path) {
    static std::map<std::string, std::weak_ptr<FileDownloadTask::Writer>> writers;
    for (auto it = writers.begin(); it != writers.end();) it = it->second.expired() ? writers.erase(it) : std::next(it);
    if (auto known = writers[path].lock()) return known;
    auto writer = std::make_shared<FileDownloadTask::Writer>();
    writer->queue = pf::DispatchQueue::serial("video-download");
    writer->path = path;
    writers[path] = writer;
    return writer;
}

}  // namespace

void FileDownloadTask::afterWritesOfPath(const std::string& path, std::function<void()> work) {
    auto writer = downloadWriterFor(path);
    writer->queue->async([writer, work = std::move(work)] {
        writer->close();
        // Nothing more of the tasks before goes in; a new task checks the file afresh.
        writer->broken = true;
        work();
    });
}

std::shared_ptr<FileDownloadTask>
FileDownloadTask::initTaskWithURLStringOffsetDidReceiveResponseProgressSpeedCompletionHandler(
    const std::string& url, std::int64_t offset, DidReceiveResponse didReceiveResponse, Progress progress, Speed speed,
    Completion completion) {
    std::shared_ptr<FileDownloadTask> task(new FileDownloadTask());
    task->urlString_ = url;
    task->offset_ = task->cacheLength_ = task->tmpLength_ = std::max<std::int64_t>(offset, 0);
    task->fileLengthBlock_ = std::move(didReceiveResponse);
    task->downloadProgressBlock_ = std::move(progress);
    task->speedBlock_ = std::move(speed);
    task->completionHandler_ = std::move(completion);
    task->fileName_ = NSStringVideo::fileNameWithURLString(url);
    if (NSStringVideo::isUsableFileName(task->fileName_))
        task->partialPath_ = NSStringVideo::downloadingDirectory() + "/" + task->fileName_;
    return task;
}

FileDownloadTask::~FileDownloadTask() {
    if (task_) task_->cancel();
    if (speedTimer_) speedTimer_->invalidate();
}

void FileDownloadTask::start() { resumeTask(cacheLength_); }

void FileDownloadTask::resumeTask(std::int64_t position) {
    if (state_ == State::Canceling) return;
    ++generation_;
    if (task_) task_->cancel();
    task_.reset();
    suspending_ = false;
    restarts_ = 0;
    state_ = State::Running;
    // Course videos come only from the hosts files are fetched from, as the address gives them.
    if (partialPath_.empty() || !MediaHostRule::isFetchableURL(NSURLVideo::originalSchemeURL(urlString_))) {
        failed("下载地址无效");
        return;
    }
    if (!fileHandle_) fileHandle_ = downloadWriterFor(partialPath_);
    if (!fileChecked_) {
        // The file holds exactly what is counted: a task from 0 does not append to an old
        // file of the same name, and a shorter file is gone on from where it ends. Checked
        // on the file's queue, after whatever an earlier task of the same file still writes.
        fileChecked_ = true;
        std::int64_t held = 0;
        bool usable = true;
        const std::int64_t counted = cacheLength_;
        auto writer = fileHandle_;
        pf::ResourceVersion version;
        writer->queue->sync([writer, counted, &held, &usable, &version] {
            writer->close();
            writer->broken = false;
            if (!pf::FileManager::fileExistsAtPath(writer->path)) pf::FileManager::createFileAtPath(writer->path);
            held = static_cast<std::int64_t>(pf::FileManager::fileSizeAtPath(writer->path));
            if (held > counted) {
                usable = ::truncate(writer->path.c_str(), static_cast<off_t>(counted)) == 0;
                held = counted;
            }
            version = held > 0 ? DownloadValidator::load(writer->path) : pf::ResourceVersion{};
        });
        version_ = version;
        if (!usable) {
            failed("无法写入下载文件");
            return;
        }
        if (held < cacheLength_) cacheLength_ = tmpLength_ = held;
        position = cacheLength_;
    }
    cacheLength_ = position;
    chainFromStart_ = position == 0;
    if (!speedTimer_) {
        std::weak_ptr<FileDownloadTask> weak = weak_from_this();
        speedTimer_ = pf::Timer::scheduledTimerWithTimeInterval(1.0, true, [weak](pf::Timer&) {
            if (auto self = weak.lock()) self->speedTick();
        });
    }
    speedTimer_->setPaused(false);
    speedTimer_->fire();
    requestBlock();
}

void FileDownloadTask::requestBlock() {
    const std::uint64_t generation = generation_;
    const std::int64_t position = cacheLength_;
    auto request = pf::HttpRequest::get(NSURLVideo::originalSchemeURL(urlString_));
    request.timeout = 30;
    // The body goes to a file of its own: a block, or the whole video from a server that
    // ignores the range.
    const std::string body = pf::mediaRangeBodyPath();
    request.bodyFilePath = body;
    request.maxBodyFileBytes = pf::kMediaMaxVideoBytes;
    request.setRange(position, position + kBlockBytes - 1);
    // The rest of the version held, else the video whole. Only a strong validator may go
    // there; a weak one is compared with the answer instead.
    if (const std::string ifRange = version_.ifRange(); position > 0 && !ifRange.empty())
        request.headers.set("If-Range", ifRange);
    request.maxRedirects = 5;
    request.redirectAllowed = [](const std::string& url) { return MediaHostRule::isFetchableURL(url); };
    std::weak_ptr<FileDownloadTask> weak = weak_from_this();
    task_ = pf::HttpClient::shared()->send(std::move(request), [weak, generation, position, body](const pf::HttpResponse& r) {
        auto self = weak.lock();
        if (!self || !self->received(r, generation, position, body)) pf::FileManager::removeItemAtPath(body);
    });
}

bool FileDownloadTask::received(const pf::HttpResponse& response, std::uint64_t generation, std::int64_t position,
                                const std::string& body) {
    if (generation != generation_ || state_ != State::Running) return false;
    task_.reset();
    if (!response.ok()) {
        failed(response.errorText.empty() ? "网络连接失败" : response.errorText);
        return false;
    }
    const std::string contentRange = response.header("Content-Range");
    std::int64_t total = pf::contentRangeTotal(contentRange);
    const bool partial = response.statusCode == 206 && pf::contentRangeStart(contentRange) == position;
    // A server that ignores the range sends the whole video, from any position asked for.
    const bool whole = response.statusCode == 200;
    if (response.statusCode == 416) {
        // Asked past the end: finished when what is held is the whole video. Servers that
        // name no length there are asked for it.
        if (total < 0 && cacheLength_ > 0) {
            learnLength();
            return false;
        }
        if (total == cacheLength_) {
            fileLength_ = total;
            if (fileLengthBlock_) fileLengthBlock_(static_cast<double>(total));
            if (generation == generation_) finished();
            return false;
        }
        // The server's file is of another length than what is held: another file, fetched
        // again from its start (failing here would fail every later resume alike).
        if (total < 0 || ++restarts_ > 2) {
            failed("下载失败(HTTP 416)");
            return false;
        }
        restartFromStart();
        return false;
    }
    if (!partial && !whole) {
        failed("下载失败(HTTP " + std::to_string(response.statusCode) + ")");
        return false;
    }
    const pf::ResourceVersion version = pf::resourceVersion(response);
    // Nothing named on either side: only a run of blocks from byte 0 is taken on trust.
    const bool sameFile = pf::sameVersion(version_, version) ||
                          (chainFromStart_ && !version_.named() && !version.named() && version_.length == version.length);
    if (partial && position > 0 && !sameFile) {
        // A block of another version than the bytes held (a server that ignores If-Range, a
        // weak tag, or a start of unknown version): the video again from its start, a few
        // times at most.
        if (++restarts_ > 2) {
            failed("下载失败，服务器文件不断变化");
            return false;
        }
        restartFromStart();
        return false;
    }
    if (position == 0 || whole) keepValidator(version);
    const auto bodySize = static_cast<std::int64_t>(pf::FileManager::fileSizeAtPath(body));
    // A block of a video whose size has changed since an earlier block is not its rest.
    if (partial && (bodySize > kBlockBytes || (fileLength_ > 0 && total != fileLength_))) {
        failed("下载失败(HTTP 206)");
        return false;
    }
    if (whole) {
        total = bodySize;
    } else if (total < 1 || total < position + bodySize) {
        // Without the whole size there is no telling when the video ends.
        failed("下载失败，服务器未给出文件大小");
        return false;
    }
    fileLength_ = total;
    if (fileLengthBlock_) fileLengthBlock_(static_cast<double>(total));
    if (generation != generation_) return false;
    if (whole) cacheLength_ = 0;
    if (bodySize > 0 || whole) {
        cacheLength_ += bodySize;
        std::weak_ptr<FileDownloadTask> weak = weak_from_this();
        auto writer = fileHandle_;
        writer->queue->async([writer, body, whole, weak, generation] {
            if (whole ? writer->replaceWith(body) : writer->appendFile(body)) return;
            pf::dispatchAsyncMain([weak, generation] {
                auto self = weak.lock();
                if (!self || generation != self->generation_) return;
                self->cacheLength_ = static_cast<std::int64_t>(pf::FileManager::fileSizeAtPath(self->partialPath_));
                self->failed("无法写入下载文件");
            });
        });
        if (bodySize > 0 && downloadProgressBlock_)
            downloadProgressBlock_(fileLength_ > 0 ? static_cast<double>(cacheLength_) / static_cast<double>(fileLength_)
                                                   : 1.0);
        if (generation != generation_ || state_ != State::Running) return true;
    } else {
        pf::FileManager::removeItemAtPath(body);
    }
    if (cacheLength_ >= fileLength_ || bodySize == 0) {
        if (cacheLength_ == fileLength_) finished();
        else failed("下载的文件不完整");
        return true;
    }
    requestBlock();
    return true;
}

void FileDownloadTask::restartFromStart() {
    cacheLength_ = tmpLength_ = 0;
    fileLength_ = 0;
    version_ = {};
    chainFromStart_ = true;
    auto writer = fileHandle_;
    writer->queue->async([writer] {
        writer->reset();
        DownloadValidator::forget(writer->path);
    });
    requestBlock();
}

void FileDownloadTask::learnLength() {
    const std::uint64_t generation = generation_;
    auto request = pf::HttpRequest::get(NSURLVideo::originalSchemeURL(urlString_));
    request.timeout = 30;
    request.setRange(cacheLength_ - 1, cacheLength_ - 1);
    request.maxBodyBytes = 64 * 1024;
    request.maxRedirects = 5;
    request.redirectAllowed = [](const std::string& url) { return MediaHostRule::isFetchableURL(url); };
    std::weak_ptr<FileDownloadTask> weak = weak_from_this();
    task_ = pf::HttpClient::shared()->send(std::move(request), [weak, generation](const pf::HttpResponse& r) {
        if (auto self = weak.lock()) self->lengthLearned(r, generation);
    });
}

void FileDownloadTask::lengthLearned(const pf::HttpResponse& response, std::uint64_t generation) {
    if (generation != generation_ || state_ != State::Running) return;
    task_.reset();
    // A refused answer (one that ignored the range and sent more) tells nothing either way.
    if (!response.ok() && !response.answerRefused) {
        failed(response.errorText.empty() ? "网络连接失败" : response.errorText);
        return;
    }
    const pf::ResourceVersion version = pf::resourceVersion(response);
    // Whole when the server's file is as long as what is held and, where both name one, of
    // the version held; anything else is another file, fetched again from its start.
    const bool named = version_.named() && version.named();
    if (response.statusCode == 206 && version.length == cacheLength_ &&
        (!named || pf::sameVersion(version_, version))) {
        fileLength_ = cacheLength_;
        if (fileLengthBlock_) fileLengthBlock_(static_cast<double>(fileLength_));
        if (generation == generation_ && state_ == State::Running) finished();
        return;
    }
    if (++restarts_ > 2) {
        failed("下载失败(HTTP 416)");
        return;
    }
    restartFromStart();
}

void FileDownloadTask::keepValidator(const pf::ResourceVersion& version) {
    version_ = version;
    auto writer = fileHandle_;
    writer->queue->async([writer, version] { DownloadValidator::save(writer->path, version); });
}

void FileDownloadTask::failed(const std::string& reason) {
    parkTimer();
    if (task_) task_->cancel();
    task_.reset();
    ++generation_;
    const bool report = !suspending_;
    state_ = State::Completed;
    if (report && completionHandler_) {
        auto completion = completionHandler_;
        completion(std::nullopt, reason);
    }
}

void FileDownloadTask::finished() {
    parkTimer();
    state_ = State::Completed;
    const std::uint64_t generation = generation_;
    // The completion waits for the last write and the move, so its file is there.
    std::weak_ptr<FileDownloadTask> weak = weak_from_this();
    auto writer = fileHandle_;
    const std::string name = fileName_;
    const std::string from = partialPath_;
    writer->queue->async([writer, weak, generation, name, from] {
        writer->close();
        const bool written = !writer->broken;
        if (written) {
            DownloadValidator::forget(from);
            std::string error;
            if (!pf::FileManager::moveItemAtPath(from, NSStringVideo::downloadFinishDirectory() + "/" + name, &error))
                std::fprintf(stderr, "%s[行号:%d] copy file fail: %s\n", "finished", __LINE__, error.c_str());
        }
        pf::dispatchAsyncMain([weak, generation, name, written] {
            auto self = weak.lock();
            if (!self || generation != self->generation_ || !self->completionHandler_) return;
            auto completion = self->completionHandler_;
            if (written) completion(name, std::nullopt);
            else completion(std::nullopt, std::string("无法写入下载文件"));
        });
    });
}

void FileDownloadTask::speedTick() {
    if (speedBlock_) speedBlock_((cacheLength_ - tmpLength_) / 1000);
    tmpLength_ = cacheLength_;
}

void FileDownloadTask::parkTimer() {
    if (speedTimer_) speedTimer_->setPaused(true);
}

void FileDownloadTask::resumeTaskDidReceiveResponseProgressSpeedCompletionHandler(DidReceiveResponse didReceiveResponse,
                                                                                  Progress progress, Speed speed,
                                                                                  Completion completion) {
    bindingTaskDidReceiveResponseProgressSpeedCompletionHandler(std::move(didReceiveResponse), std::move(progress),
                                                                std::move(speed), std::move(completion));
    resumeTask(cacheLength_);
    if (fileLengthBlock_ && state_ == State::Running) fileLengthBlock_(static_cast<double>(fileLength_));
}

void FileDownloadTask::bindingTaskDidReceiveResponseProgressSpeedCompletionHandler(DidReceiveResponse didReceiveResponse,
                                                                                   Progress progress, Speed speed,
                                                                                   Completion completion) {
    fileLengthBlock_ = std::move(didReceiveResponse);
    downloadProgressBlock_ = std::move(progress);
    speedBlock_ = std::move(speed);
    completionHandler_ = std::move(completion);
}

void FileDownloadTask::suspend() {
    if (state_ == State::Canceling) return;
    suspending_ = true;
    ++generation_;
    if (task_) task_->cancel();
    task_.reset();
    if (state_ == State::Running) state_ = State::Suspended;
    parkTimer();
}

void FileDownloadTask::cancel() {
    ++generation_;
    if (task_) task_->cancel();
    task_.reset();
    if (speedTimer_) speedTimer_->invalidate();
    speedTimer_.reset();
    fileLengthBlock_ = nullptr;
    downloadProgressBlock_ = nullptr;
    speedBlock_ = nullptr;
    completionHandler_ = nullptr;
    state_ = State::Canceling;
}

}  // namespace kvr
